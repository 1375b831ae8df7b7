/*
 * Plays the shipped game with the house advertisements and checks what the rewarded, interstitial
 * and banner kinds do to it. The service is registered before a test starts the game and is then
 * reached through the ads manager. A rewarded card stops game time and wins the level only if its
 * countdown ran out before it was closed. An interstitial holds back the start of a level until it
 * is closed, and the player's progress and the time since the last one decide whether it appears.
 * The banner stays up from screen to screen.
 */
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/Ads/HouseAdView.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/Game/MenuScene.h"
#include "Tests/Game/ScreenAreas.h"

namespace {

using Velmora::States;
using Velmora::GameUtils::HouseAdService;

// The shipped game with the house advertisements it ships with (VLConfigData: 1.5 s to load,
// a 5 s reward countdown, 3 s before an interstitial can be closed; no interstitial in a first
// launch's first five minutes nor before a player's fifth level, then 90 s between them).
class HouseAdsInGameTest : public Testing::MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        HouseAdService::Register();
    }
    void TearDown() override {
        MenuScene::TearDown();
        // The registration is not part of the scene, so tearing the scene down does not remove it;
        // left in place, it would carry over into later tests of the same process.
        Velmora::GameUtils::AdsMediationServices::Unregister(HouseAdService::RegisteredName);
    }
    Velmora::GameUtils::AdsManager& Ads() { return *toolkit()->adsManager; }
    // Works only while the house service is the active one: for a service of another type the cast
    // gives null.
    HouseAdService& House() { return *dynamic_cast<HouseAdService*>(Ads().MediationService()); }
    Velmora::GameUtils::HouseAdView& Card() { return *House().Card(); }
    // Plays the level, waits for the rewarded advertisement to load and presses skip.
    void Skip() {
        Play();
        // Longer than the 1.5 s an advertisement takes to load, so the rewarded one is ready for
        // the skip button.
        h.Seconds(2);
        ASSERT_TRUE(Ads().IsRewardedAdReady());
        Touch(play()->bSkip.Get());
        h.Frames(2);
        ASSERT_TRUE(House().CardShown());
        ASSERT_TRUE(Ads()._rewardedVisible);
    }
};

TEST_F(HouseAdsInGameTest, SkipWatchedToTheEndWinsTheLevel) {
    Skip();
    EXPECT_FLOAT_EQ(h.world.TimeScale(), 0) << "game time stands still under the advertisement";
    EXPECT_NE(House().DescribeState().find("rewarded on screen"), std::string::npos)
        << House().DescribeState();
    EXPECT_NE(ButtonOver(play()->bBack.Get()), play()->bBack.Get()) << "the card takes every touch";
    Touch(play()->bBack.Get());
    // The back button leads to Home, so the unchanged state shows that the touch did not get
    // through the card.
    EXPECT_EQ(game()->state(), States::Playing);
    Touch(Card().bCard.Get());
    h.Frames(1);
    EXPECT_EQ(Card().tLine->text, "Play on to meet it!") << "a tap on the card answers";
    // The default of 0 stands in when no click was recorded, so a missing event fails the
    // comparison instead of the lookup.
    EXPECT_EQ(toolkit()->analyticsManager->GetSession().events.value("rewarded_click", 0), 1);
    // The countdown moves on although the time scale is 0, so it does not run on game time. The
    // extra 0.1 s carries it clear of the 5 s mark.
    h.Seconds(5.1);
    EXPECT_EQ(Card().tCountdown->text, "Reward earned!");
    Touch(Card().bClose.Get());
    h.Frames(2);
    EXPECT_FALSE(House().CardShown());
    EXPECT_EQ(game()->state(), States::Win);
    EXPECT_FLOAT_EQ(h.world.TimeScale(), 1);
    EXPECT_EQ(Level(), 2);
    // The banner (0.00004) and the rewarded advertisement (0.006).
    EXPECT_NE(House().DescribeState().find("revenue 0.00604 USD over 2 impressions"), std::string::npos)
        << House().DescribeState();
}

TEST_F(HouseAdsInGameTest, ClosingTheSkipAdvertisementEarlyKeepsTheLevel) {
    Skip();
    h.Seconds(2);
    // 5 s less the 2 s just waited leaves about 3, shown as a whole number.
    EXPECT_EQ(Card().tCountdown->text, "Reward in 3");
    Touch(Card().bClose.Get());
    // Longer than the rest of the countdown, so a reward that still arrived after the early close
    // would be noticed.
    h.Seconds(6);
    EXPECT_FALSE(House().CardShown());
    EXPECT_EQ(game()->state(), States::Playing);
    EXPECT_FLOAT_EQ(h.world.TimeScale(), 1);
    EXPECT_EQ(Level(), 1);
}

TEST_F(HouseAdsInGameTest, ANewPlayerMeetsNoInterstitialEarlyAndThenOnlyEveryInterval) {
    Play(); // the run's first request shows nothing
    Touch(play()->bBack.Get());
    ASSERT_EQ(game()->state(), States::Home);
    // A first launch waits five minutes, and the first levels show none even after it.
    h.Seconds(301, 0.1);
    // The five minutes, 300 s, are over by now, so from here only the level count holds
    // interstitials back. The opening Play() and these three rounds make four levels, one short of
    // the fifth.
    for (int level = 0; level < 3; ++level) {
        Touch(home()->bPlay.Get());
        h.Frames(2);
        EXPECT_FALSE(House().CardShown()) << "level " << level;
        ASSERT_EQ(game()->state(), States::Playing);
        Touch(play()->bBack.Get());
        ASSERT_EQ(game()->state(), States::Home);
    }
    // Sets the count directly instead of playing further levels; the very next press on play must
    // then bring the interstitial.
    toolkit()->dataManager->SetPlayerGameCount(5);
    Touch(home()->bPlay.Get());
    h.Frames(2);
    ASSERT_TRUE(House().CardShown()) << "from the fifth level on";
    EXPECT_EQ(game()->state(), States::Home) << "the level starts once the advertisement closes";
    EXPECT_FALSE(Card().bClose->GetNode()->ActiveInHierarchy()) << "closable after 3 s";
    h.Seconds(3.1);
    ASSERT_TRUE(Card().bClose->GetNode()->ActiveInHierarchy());
    Touch(Card().bClose.Get());
    h.Frames(2);
    EXPECT_EQ(game()->state(), States::Playing);
    Touch(play()->bBack.Get());
    EXPECT_EQ(game()->state(), States::Home) << "the wait starts again from the close";
    EXPECT_FALSE(House().CardShown());
    // 85 s after the close is still inside the 90 s wait; the 6 s added further down bring it to
    // about 91 s.
    h.Seconds(85, 0.1);
    Touch(home()->bPlay.Get());
    h.Frames(2);
    EXPECT_FALSE(House().CardShown()) << "a minute and a half between interstitials";
    Touch(play()->bBack.Get());
    h.Seconds(6, 0.1);
    Touch(home()->bPlay.Get());
    h.Frames(2);
    // Had the refused request at 85 s restarted the wait, nothing would show here, only 6 s later.
    EXPECT_TRUE(House().CardShown());
}

TEST_F(HouseAdsInGameTest, TheCardFitsALandscapeWindow) {
    Skip();
    // The card is already open when the size changes, so its layout has to follow. The last size
    // is upright again, which checks the way back from landscape.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(540, 1170)}) {
        Engine::Screen::SetSize(size.x, size.y);
        h.Frames(1);
        Testing::Area screen;
        // Two opposite corners, the origin and the full size, are enough to span the window's
        // rectangle.
        screen.Add(glm::vec2(0));
        screen.Add(glm::vec2(size));
        for (Engine::Node* part : {Card().bCard->GetNode(), Card().countdown.Get(), Card().tLine->GetNode()})
            EXPECT_TRUE(Testing::ScreenArea(part).Inside(screen))
                << part->Name() << " " << Testing::ScreenArea(part).Describe() << " at " << size.x << "x"
                << size.y;
    }
}

TEST_F(HouseAdsInGameTest, TheBannerStandsAtTheBottomOfEveryScreen) {
    Start();
    // Gives the banner time to load, 1.5 s, before it is looked for.
    h.Seconds(2);
    auto* banner = House().Banner();
    ASSERT_TRUE(banner);
    ASSERT_TRUE(banner->GetNode()->ActiveInHierarchy());
    auto corners = banner->bBanner->GetNode()->GetComponent<Engine::RectTransform>()->WorldCorners();
    // Screen y grows downwards, so the smaller value is the top. Taking the minimum and maximum
    // makes the order of the two corners irrelevant.
    float top = std::min(corners[0].y, corners[1].y), bottom = std::max(corners[0].y, corners[1].y);
    // On a screen 2688 high the banner must begin below 2419.2, within the lowest tenth, and must
    // not run past the edge.
    EXPECT_GT(top, 2688 * 0.9f);
    EXPECT_LE(bottom, 2688.0f);
    EXPECT_TRUE(Ads().iBanner->GetNode()->ActiveInHierarchy());
    EXPECT_NE(ButtonOver(home()->bPlay.Get()), nullptr) << "the play button stays clear of the banner";
    EXPECT_EQ(ButtonOver(home()->bPlay.Get()), home()->bPlay.Get());

    // It stays while the level is played: the game screen's bar and controls stand above it.
    Touch(home()->bPlay.Get());
    ASSERT_EQ(game()->state(), States::Playing);
    // The same banner object is checked on both screens, so it has to survive the state changes
    // and not merely be replaced.
    EXPECT_TRUE(banner->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(Ads().iBanner->GetNode()->ActiveInHierarchy());
    Touch(play()->bBack.Get());
    ASSERT_EQ(game()->state(), States::Home);
    EXPECT_TRUE(banner->GetNode()->ActiveInHierarchy());
}

} // namespace
