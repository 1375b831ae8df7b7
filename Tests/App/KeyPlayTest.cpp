/*
 * Feeds SDL key and pad events to the controls of a running menu scene, then checks the focus ring
 * and the game state. Key and Pad each require the controls to claim the event and then run one
 * frame, so the next line sees its effect. FocusOn steps the ring to a wanted button and
 * ChooseTile picks a tile from the current targets; the first test repeats the two until the level
 * is over. Each test calls Start before it sends input.
 */
#include "App/BackKey.h"
#include "Engine/Input/FocusNavigation.h"
#include "Host/Controls.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"
#include "Tests/Game/Menus/MenuScene.h"

#include <SDL.h>
#include <algorithm>
#include <map>

namespace {

using Velmora::States;

// The shipped game played by keys alone: every touch comes from a key through the controls and
// the focus ring, as a player at a keyboard would play it.
class KeyPlayTest : public Testing::MenuScene {
protected:
    // A key that the controls do not claim fails the test here, so keys that should be ignored
    // have to go to controls.Handle directly.
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        EXPECT_TRUE(controls.Handle(e, h.world)) << SDL_GetKeyName(key);
        h.Frames(1);
    }
    void Pad(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(button);
        EXPECT_TRUE(controls.Handle(e, h.world));
        h.Frames(1);
    }
    Engine::FocusNavigation& Focus() { return Engine::FocusNavigation::Of(h.world); }
    std::vector<Engine::FocusNavigation::Target> Targets() { return Focus().Targets(); }
    // Right until the ring is on the button; false when a whole round never reaches it.
    bool FocusOn(const Engine::Button* button) {
        // With no focus yet, one press brings up the ring, wherever it lands.
        if (!Focus().Focused()) Key(SDLK_RIGHT);
        // The limit allows one press more than there are targets, so a button outside the ring
        // ends the search instead of looping forever. The targets are counted again before each
        // press because a frame can change them.
        for (size_t i = 0; i <= Targets().size() && Focus().Focused() != button; ++i)
            Key(SDLK_RIGHT);
        return Focus().Focused() == button;
    }
    static Velmora::Mahjong* TileOf(const Engine::Button* button) {
        return button->GetNode()->GetComponentInParent<Velmora::Mahjong>();
    }
    // What a player looking at the board would take: a tile that completes a waiting place,
    // else one of the kind most often free.
    const Engine::Button* ChooseTile() {
        // Only targets that sit under a tile count, so menu buttons in the ring are passed over.
        // With no tile to take the result is null, and the caller just lets time pass.
        std::vector<const Engine::Button*> tiles;
        std::map<Velmora::Kind, int> free;
        for (const auto& t : Targets())
            if (Velmora::Mahjong* tile = TileOf(t.button)) {
                tiles.push_back(t.button);
                ++free[tile->Picture()];
            }
        if (tiles.empty()) return nullptr;
        const auto places = Velmora::ReadPlaces(player()->places);
        auto score = [&](const Engine::Button* b) {
            const Velmora::Kind kind = TileOf(b)->Picture();
            const bool waits = std::any_of(places.begin(), places.end(),
                                           [&](const auto& p) { return p.Waiting() && p.kind == kind; });
            // The 100 puts a tile that a waiting place needs ahead of the usual counts: with two
            // free tiles of its kind it scores 102, while a kind with four free tiles and no
            // waiting place scores 4. On equal scores the first target wins.
            return (waits ? 100 : 0) + free[kind];
        };
        return *std::max_element(tiles.begin(), tiles.end(),
                                 [&](auto* a, auto* b) { return score(a) < score(b); });
    }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }

    Velmora::Host::Controls controls{Velmora::App::PressBack};
};

TEST_F(KeyPlayTest, ALevelIsStartedAndWonByKeysAlone) {
    Start();
    EXPECT_FALSE(std::any_of(Targets().begin(), Targets().end(), [](const auto& t) {
        return TileOf(t.button);
    })) << "the board's tiles take no focus before the level starts";
    ASSERT_TRUE(FocusOn(home()->bPlay.Get()));
    Key(SDLK_RETURN);
    h.Seconds(1);
    ASSERT_EQ(game()->state(), States::Playing);

    // The limit of 200 moves ends a level that makes no progress. Even moves press Return and odd
    // ones Space, so both keys have to take tiles.
    for (int move = 0; move < 200 && game()->state() == States::Playing; ++move) {
        if (const Engine::Button* tile = ChooseTile()) {
            ASSERT_TRUE(FocusOn(tile));
            Key(move % 2 ? SDLK_SPACE : SDLK_RETURN);
        }
        h.Seconds(0.5);
    }
    // The loop also ends on a loss or after 600 seconds; the check for Win below tells these apart
    // from a victory.
    for (int second = 0; second < 600 && game()->state() == States::Playing; ++second)
        h.Seconds(1); // the battle fights on its own
    ASSERT_EQ(game()->state(), States::Win);
    h.Seconds(2);
    ASSERT_TRUE(FocusOn(game()->menuWin->bNext.Get()));
    Key(SDLK_RETURN);
    h.Seconds(2);
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_EQ(Level(), 2);
}

TEST_F(KeyPlayTest, APadMovesTouchesAndGoesBackAsTheKeysDo) {
    Start();
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_TRUE(Focus().Focused());
    // The same bounded walk as FocusOn, but with pad presses, so the pad alone has to reach the
    // button.
    for (size_t i = 0; i <= Targets().size() && Focus().Focused() != home()->bDex.Get(); ++i)
        Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(Focus().Focused(), home()->bDex.Get());
    Pad(SDL_CONTROLLER_BUTTON_A);
    h.Frames(2);
    ASSERT_TRUE(Dex()->ActiveInHierarchy());
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Dex()->ActiveInHierarchy());
    // With the dex closed, Escape must still be claimed, as Key checks, and yet leave the game on
    // the home screen.
    Key(SDLK_ESCAPE);
    EXPECT_EQ(game()->state(), States::Home);
}

TEST_F(KeyPlayTest, ATouchHidesTheRingAndOtherKeysAreLeftAlone) {
    Start();
    Key(SDLK_DOWN);
    ASSERT_TRUE(Focus().Focused());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // The controls drop the focus but answer false, which tells the caller that the event is not
    // used up.
    EXPECT_FALSE(controls.Handle(e, h.world)) << "the touch itself goes on to the touch routing";
    h.Frames(1);
    EXPECT_FALSE(Focus().Focused());
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_q;
    EXPECT_FALSE(controls.Handle(e, h.world));
}

} // namespace
