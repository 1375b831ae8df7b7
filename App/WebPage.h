#pragma once
#include "App/Options.h"

namespace Velmora::App {

class Application;

// The game in a browser page: the browser's animation frames drive the frame loop (no blocking
// loop, and no work in a frame while nothing moves, as the desktop's sleeping window), the tab's
// life cycle reaches the game (hidden: paused; leaving the page: quitting), and the store's
// folder is kept in IndexedDB after every frame that wrote to it (web/page-runtime.js).
class WebPage {
public:
    // The options the address asks for (?seed=S&autoplay=N&monkey=N&store=NAME&analytics=URL),
    // read with the desktop's command line rules.
    static Options OptionsFromAddress();

    explicit WebPage(Application& app);
    // Starts the frame loop and returns; the page runs on from the browser's event loop.
    void Run();

    // From the page's life-cycle listeners.
    void SetHidden(bool hidden);
    void Leave();

private:
    static void Tick(void* page);
    void Frame();
    // An automatic run steps fixed frames for a slice of each animation frame, drawing the first.
    bool StepAutomatic();
    void End();

    Application& app_;
    bool sleeping_ = false;
    double wakeAt_ = 0; // seconds, on the browser's clock
    bool over_ = false;
};

} // namespace Velmora::App
