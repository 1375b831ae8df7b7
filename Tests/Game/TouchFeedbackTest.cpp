// What a player sees and hears when a touch cannot do anything: the rules stay as they are.
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/Sound/AudioSource.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/FirstTips.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/Menus/MenuScene.h"
#include "Tests/Support/CountingHaptics.h"

namespace {

using Velmora::Mahjong;

// Plays levels inside the full menu scene, so that the battle display, the tips and the sound
// manager are there to be watched. The helpers look their objects up anew on each call and keep no
// pointers between steps.
class TouchFeedbackTest : public Testing::MenuScene {
protected:
    Velmora::Map* map() const { return game()->map.Get(); }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }
    // Takes the first listed tile with the wanted lock state, passing over entries whose tile is
    // gone; null when there is none.
    Mahjong* FirstTile(bool locked) const {
        for (const auto& tile : map()->mahjongs)
            if (tile && tile->isLock == locked) return tile.Get();
        return nullptr;
    }
    // The battle display is a sibling of the home menu, so it is reached through their common
    // parent.
    Engine::Node* Hud() const { return game()->menuHome->GetNode()->Parent()->Find("BattleHud"); }
    // Sound voices playing under the sound manager.
    size_t Voices() const {
        size_t playing = 0;
        // IsPlaying adds one for each sounding source, so equal counts before and after a press
        // mean that no further voice is playing.
        for (auto* source :
             toolkit()->soundManager->GetNode()->GetComponentsInChildren<Velmora::GameUtils::AudioSource>(
                 true))
            playing += source->IsPlaying();
        return playing;
    }
};

TEST_F(TouchFeedbackTest, ACoveredTileDoesNothingAtAllWhereAFreeOneClicksAndBuzzes) {
    Testing::CountingHaptics haptics;
    Engine::Haptics::SetCurrent(&haptics);
    Play(3);
    auto* sound = toolkit()->soundManager.Get();
    Mahjong* covered = FirstTile(true);
    ASSERT_TRUE(covered) << "level 3 has covered tiles";
    // Position, tile count and voices are noted before the press, so anything it changes shows up
    // in the comparisons.
    const glm::vec3 at = covered->GetNode()->Position();
    const size_t onBoard = map()->mahjongs.size();
    const size_t voices = Voices();
    EXPECT_NE(covered->spriteRenderer->color, Engine::Color::White()) << "a covered tile's picture is dimmed";
    covered->bSelect->Press();
    h.Frames(1);
    EXPECT_TRUE(haptics.played.empty()) << "no haptic";
    EXPECT_EQ(Voices(), voices) << "no sound";
    EXPECT_FALSE(Engine::Tweens::IsTweening(covered->GetNode())) << "no shake";
    EXPECT_EQ(covered->GetNode()->Position(), at);
    EXPECT_TRUE(covered->isLock);
    EXPECT_FALSE(covered->isSelected);
    EXPECT_EQ(map()->mahjongs.size(), onBoard);
    for (const auto& place : player()->places)
        EXPECT_EQ(place->ChildCount(), 0u);

    // The counterpart to the silence above: the same press on a free tile is recorded, which
    // proves that the haptics counter and the sound check do pick up a touch.
    FirstTile(false)->bSelect->Press();
    EXPECT_EQ(haptics.played, std::vector<std::string>{"LightImpact"}) << "a free tile still answers";
    EXPECT_TRUE(sound->GetEffectAudioSource("SelectCard"));
    // The counter is a local of this test, so the global pointer to it has to be cleared before it
    // goes out of scope.
    Engine::Haptics::SetCurrent(nullptr);
}

TEST_F(TouchFeedbackTest, AFreeTileNoPlaceCanTakeMakesThePlacesFlash) {
    Play();
    auto* kind = Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster13");
    // A dinosaur on each place leaves none that could take a tile.
    for (const auto& place : player()->places)
        h.world.Instantiate(*kind, place.Get(), place->Position(), place->Rotation());
    h.Frames(1);
    auto* pad = player()->places[0]->GetComponent<Engine::MeshRenderer>();
    // Copied before the flash, as the material's own colour is about to change.
    const Engine::Color base = pad->materials[0].color;
    Mahjong* tile = FirstTile(false);
    ASSERT_TRUE(tile);
    tile->bSelect->Press();
    EXPECT_NE(pad->materials[0].color, base) << "flashes";
    // A second flash that took the current flashing colour for the pad's own would settle on the
    // wrong one.
    tile->bSelect->Press(); // again while it flashes
    h.Seconds(1);
    EXPECT_EQ(pad->materials[0].color, base) << "and settles back on its own colour";
    EXPECT_EQ(tile->GetNode()->Parent(), map()->GetNode()) << "the tile stays on the board";
}

TEST_F(TouchFeedbackTest, TheTilePhaseEndsWithAMessageThenBothTeamsStrength) {
    Play();
    auto* kind = Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster4");
    Engine::Node* place = player()->places[0].Get();
    // The only dinosaur on the places, so its hp is the whole health figure expected for the team.
    h.world.Instantiate(*kind, place, place->Position(), place->Rotation());
    // The phase ends when no tiles are left, so ordinary and special ones are both removed.
    // Entries may already be empty, hence the check before each Destroy.
    for (auto* list : {&map()->mahjongs, &map()->mahjongSpecials}) {
        for (const auto& t : *list)
            if (t) h.world.Destroy(t->GetNode());
        list->clear();
    }
    h.Frames(2);
    Engine::Node* end = Hud()->Find("End");
    Engine::Node* vs = Hud()->Find("Vs");
    ASSERT_TRUE(end->ActiveInHierarchy());
    EXPECT_EQ(end->Find("tEnd")->GetComponent<Engine::Text>()->text, "Board cleared!");
    EXPECT_FALSE(vs->ActiveInHierarchy());
    // Past the end delay, the closing message must have given way to the comparison of both teams.
    h.Seconds(Velmora::Player::EndDelay + 0.2);
    EXPECT_FALSE(end->ActiveInHierarchy());
    ASSERT_TRUE(vs->ActiveInHierarchy()) << "while the board clears";
    EXPECT_EQ(vs->Find("Team/tHealth")->GetComponent<Engine::Text>()->text,
              "Health " + std::to_string(kind->hp));
    // The enemy side may have several members, so its figure is the sum of their hp.
    int enemyHp = 0;
    for (const auto& enemy : map()->enemies)
        enemyHp += enemy->hp;
    EXPECT_EQ(vs->Find("Enemy/tHealth")->GetComponent<Engine::Text>()->text,
              "Health " + std::to_string(enemyHp));
    // Once the fight delay is over too, the comparison is hidden and the player's team has been
    // filled.
    h.Seconds(Velmora::Map::FightDelay + 1);
    EXPECT_FALSE(vs->ActiveInHierarchy()) << "gone once the fight is on";
    EXPECT_FALSE(player()->playerTeam.empty());
}

TEST_F(TouchFeedbackTest, AFirstTimeTipShowsOncePerPlayerAndNeverAgain) {
    Play();
    auto* tips = game()->menuHome->GetNode()->Parent()->Find("Tips")->GetComponent<Velmora::FirstTips>();
    Engine::Node* bubble = tips->bubble.Get();
    h.Frames(1);
    EXPECT_FALSE(bubble->ActiveInHierarchy()) << "nothing new on screen yet";
    player()->ActiveSwapTeam(1);
    h.Frames(1);
    // A swap may not be possible straight away; in that case the tip has to hold back, and the
    // wait gives the swap time to become allowed.
    if (!player()->SwapAllowed()) {
        EXPECT_FALSE(bubble->ActiveInHierarchy()) << "no tip while a swap cannot be made";
        h.Seconds(1.1);
    }
    ASSERT_TRUE(player()->SwapAllowed());
    EXPECT_EQ(tips->Showing(), Velmora::StoreKeys::TipSwap);
    EXPECT_TRUE(bubble->ActiveInHierarchy());
    EXPECT_EQ(tips->tTip->text, "Touch to swap two places");
    // Stored while the tip is still up, so a game closed before it fades doesn't show it again.
    EXPECT_TRUE(Velmora::ADataManager::GetBool(Velmora::StoreKeys::TipSwap, false)) << "stored at once";
    // Follows the component's own display time, with 0.1 s to spare.
    h.Seconds(tips->showTime + 0.1);
    EXPECT_FALSE(bubble->ActiveInHierarchy());
    // The same control on a later board: no tip.
    player()->ResetAll();
    h.Frames(1);
    // Another swap control comes up after the reset, and half a second gives a repeated tip time
    // to appear if the stored flag were ignored.
    player()->ActiveSwapTeam(2);
    h.Seconds(0.5);
    EXPECT_FALSE(bubble->ActiveInHierarchy());
}

} // namespace
