// A window that loses the focus or is minimised holds the game clock and the sound, the same
// either way; only minimising tells the game it went to the background.
#include "App/Application.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"
#include "Tests/Support/ScratchFolderTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class BackgroundHold : public ScratchFolderTest {
protected:
    static void Send(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
    }
};

TEST_F(BackgroundHold, FocusLossAndMinimisingStopTheGameClockAndTheSound) {
    Velmora::App::Options options;
    options.dataDir = (folder / "data").string();
    options.analyticsUrl = "http://127.0.0.1:9/v"; // a closed port: sessions wait in the outbox
    Velmora::App::Application app(options);
    ASSERT_TRUE(app.Start());
    for (int i = 0; i < 5; ++i)
        app.Frame();
    for (auto [away, back] : {std::pair{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                              std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(away);
        auto framesUntil = [&](bool suspended) {
            // A pushed event may reach the loop a frame late; a few frames are allowed for it.
            for (int i = 0; i < 3 && Velmora::GameUtils::SoundOutput::Device().Suspended() != suspended; ++i)
                app.Frame();
            return Velmora::GameUtils::SoundOutput::Device().Suspended() == suspended;
        };
        Send(away);
        app.Frame();
        ASSERT_TRUE(framesUntil(true));
        const double heldAt = app.World().GameTime();
        for (int i = 0; i < 3; ++i)
            app.Frame(); // each waits for events a while
        EXPECT_EQ(app.World().GameTime(), heldAt);
        Send(back);
        ASSERT_TRUE(framesUntil(false));
        EXPECT_GT(app.World().GameTime(), heldAt) << "the game goes on once it is back";
    }
}

} // namespace
