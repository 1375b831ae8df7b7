#pragma once
#include "App/Options.h"

union SDL_Event;

namespace Velmora::App {

class Application;

// The game in a browser page: the browser's animation frames drive the frame loop (no blocking
// loop). While nothing moves the loop stops asking for frames, as the desktop's window sleeps,
// until an event reaches SDL, the tab shows again or the next timed step is due. The tab's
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
    static int OnEvent(void* page, SDL_Event* event);
    static void OnTimer(void* page);
    void Frame();
    // An automatic run steps fixed frames for a slice of each animation frame, drawing the first.
    bool StepAutomatic();
    // No animation frames until Wake; a finite due (seconds) sets a timer for it.
    void Sleep(double due);
    void Wake();
    void End();

    Application& app_;
    bool sleeping_ = false;
    long timer_ = 0; // the browser's timeout for the next timed step, 0 when none
    bool over_ = false;
};

} // namespace Velmora::App
