// The screens as laid out on windows of several sizes: each named area keeps its own rectangle,
// the battle's units read at a glance, and the end screens' texts sit on their own card. Every
// check reads the layout's rectangles (screen elements, and blocks and pictures through the
// camera), the same ones the drawing uses.
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/Ads/HouseAdView.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/ResultPanel.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/PlaceCounters.h"
#include "Tests/Game/Menus/MenuScene.h"
#include "Tests/Game/Menus/ScreenAreas.h"

#include <glm/gtc/quaternion.hpp>
#include <map>

namespace {

using Testing::Area;
using Velmora::Monster;
using Velmora::States;

struct WindowSize {
    int w, h;
    const char* what;
};
// Width to height runs from 0.45 (1080 x 2400) to about 1.78 (1280 x 720), upright and landscape,
// so a layout that fits only the reference phone fails here. The text names the size in failure
// messages.
const WindowSize Sizes[] = {
    {1248, 2688, "reference phone"}, {1080, 2400, "tall phone"},  {540, 1170, "small phone"},
    {1536, 2048, "tablet"},          {768, 1024, "small tablet"}, {1024, 768, "small tablet, landscape"},
    {2400, 1350, "16:9 landscape"},  {1280, 720, "16:9 window"},  {2048, 1536, "4:3 landscape"}};

// The game with the house advertisements it ships with, so every layout is taken with the
// advertising banner on the screen.
class ScreenLayoutTest : public Testing::MenuScene {
protected:
    // The service is registered before a test calls Start, which brings up the tool kit that uses
    // it. The base SetUp goes first because it opens the environment.
    void SetUp() override {
        MenuScene::SetUp();
        Velmora::GameUtils::HouseAdService::Register();
    }
    // The registration is not held by the fixture, so it is taken back by name; otherwise later
    // tests in the same process would run with advertisements.
    void TearDown() override {
        MenuScene::TearDown();
        Velmora::GameUtils::AdsMediationServices::Unregister(
            Velmora::GameUtils::HouseAdService::RegisteredName);
    }
    // The banner's strip, once it has loaded and shows.
    Area Banner() {
        // The cast gives null when another service, or none, is in use. The failure is reported
        // here because the empty area returned overlaps nothing, and a check for overlap alone
        // would then pass.
        auto* house =
            dynamic_cast<Velmora::GameUtils::HouseAdService*>(toolkit()->adsManager->MediationService());
        if (!house || !house->Banner() || !house->Banner()->GetNode()->ActiveInHierarchy()) {
            ADD_FAILURE() << "no banner on the screen";
            return {};
        }
        return Testing::ScreenArea(house->Banner()->bBanner->GetNode());
    }
    // The banner does not show at once; two seconds of game time let it load. Call it after Start
    // or Play and before the first use of Banner.
    void WaitForTheBanner() { h.Seconds(2); }
    Engine::Camera& camera() const { return *Velmora::VLBehaviour::CAM->vlCamera; }
    Velmora::Map* map() const { return game()->map.Get(); }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }

    // The frames let the layout and the camera follow the new size before any rectangle is read.
    void Resize(const WindowSize& size) {
        Engine::Screen::SetSize(size.w, size.h);
        h.Frames(2);
    }
    Area Screen() const {
        Area a;
        a.Add(glm::vec2(0));
        a.Add(glm::vec2(Engine::Screen::Width(), Engine::Screen::Height()));
        return a;
    }
    // The path starts at the parent shared by the screens, as in "MenuHome/Logo". A missing node
    // fails the test and gives an empty area, so the remaining areas are still checked.
    Area Element(const std::string& path) const {
        Engine::Node* node = game()->menuHome->GetNode()->Parent()->Find(path);
        EXPECT_TRUE(node) << path;
        return Testing::ScreenArea(node);
    }
    // One rectangle around all tiles together, so anything in a gap between two tiles also counts
    // as lying on the board.
    Area Board() const {
        Area a;
        for (auto* tile : map()->GetNode()->GetComponentsInChildren<Velmora::Mahjong>())
            a.Add(Testing::BlockArea(*tile->GetNode()->GetComponent<Engine::MeshRenderer>(), camera()));
        return a;
    }
    // Entries whose enemy has been destroyed are skipped; with no enemy left the area is empty,
    // which ExpectApart reports as a failure.
    Area Enemies() const {
        Area a;
        for (const auto& enemy : map()->enemies)
            if (enemy) a.Add(Body(enemy.Get()));
        return a;
    }
    // Measures the picture on the child named "Body" as it is drawn. Every unit passed in must
    // have that child.
    Area Body(const Monster* unit) const {
        return Testing::PictureArea(*unit->GetNode()->Find("Body")->GetComponent<Engine::SpriteRenderer>(),
                                    camera());
    }
    Area Places() const {
        Area a;
        for (const auto& place : player()->places)
            a.Add(Testing::BlockArea(*place->GetComponent<Engine::MeshRenderer>(), camera()));
        return a;
    }
    // Checks each pair once by starting the inner loop after the outer entry: ten areas give 45
    // pairs. Empty areas fail first, since they would overlap nothing and hide a missing element.
    // Areas may touch but not share any surface, and may leave the screen by half a pixel at most,
    // the slack of Inside.
    static void ExpectApart(const std::map<std::string, Area>& areas, const Area& screen) {
        for (auto a = areas.begin(); a != areas.end(); ++a) {
            EXPECT_FALSE(a->second.Empty()) << a->first;
            EXPECT_TRUE(a->second.Inside(screen))
                << a->first << " " << a->second.Describe() << " leaves the screen";
            for (auto b = std::next(a); b != areas.end(); ++b)
                EXPECT_EQ(a->second.Overlap(b->second), 0.0f)
                    << a->first << " " << a->second.Describe() << " overlaps " << b->first << " "
                    << b->second.Describe();
        }
    }
    // Dinosaurs of the given kinds on the first places, as the tile phase leaves them.
    void Team(const std::vector<int>& kinds) {
        // Kind i goes to place i as its child, so there must be no more kinds than places. Call it
        // after Play, when the places exist, and before ToTheFight, which lets the fight begin.
        for (size_t i = 0; i < kinds.size(); ++i) {
            auto* kind =
                Velmora::AResourcesManager::Load<Monster>("Monsters/Monster" + std::to_string(kinds[i]));
            Engine::Node* place = player()->places[i].Get();
            h.world.Instantiate(*kind, place, place->Position(), place->Rotation());
        }
    }
    // The overlay hangs beside the menu screens under the same parent, not inside one of them.
    Velmora::BattleHud* Hud() const {
        return game()->menuHome->GetNode()->Parent()->Find("BattleHud")->GetComponent<Velmora::BattleHud>();
    }
    // Takes every tile off the board, as if the player had cleared it, and waits until the fight
    // has started.
    void ToTheFight() {
        // Ordinary and special tiles are kept in two lists and both must be emptied. Destroying
        // the nodes alone would leave dead entries in the lists.
        for (auto* list : {&map()->mahjongs, &map()->mahjongSpecials}) {
            for (const auto& tile : *list)
                if (tile) h.world.Destroy(tile->GetNode());
            list->clear();
        }
        // The player's delay and the map's delay run one after the other; the extra 0.6 seconds
        // puts the tests past the start of the fight.
        h.Seconds(Velmora::Player::EndDelay + Velmora::Map::FightDelay + 0.6);
    }
    void FightToTheEnd() {
        // The limit of 5400 frames, 90 seconds at 60 frames a second, keeps a fight that never
        // ends from hanging the test; the assertion below then reports it.
        for (int frame = 0; frame < 60 * 90 && game()->state() == States::Playing; ++frame)
            h.Frames(1);
        ASSERT_NE(game()->state(), States::Playing);
        h.Seconds(1.5);
    }
    // The name picks both the screen's node and its button: bNext on "MenuWin", bRetry on any
    // other. The banner must be showing and the fight over before this is called.
    void ExpectEndScreenReadable(const char* screen) {
        const std::string p = std::string(screen) + "/";
        const Area banner = Element(p + "Banner"), card = Element(p + "Card");
        const Area button = Element(p + (std::string(screen) == "MenuWin" ? "bNext" : "bRetry"));
        ExpectApart(
            {{"banner", banner}, {"card", card}, {"button", button}, {"advertising banner", Banner()}},
            Screen());
        // Every line of text lies on the ribbon or on the opaque card, which hides the game under it.
        Engine::Node* root = game()->menuHome->GetNode()->Parent()->Find(screen);
        for (auto* text : root->GetComponentsInChildren<Engine::Text>()) {
            // Each text has to fit wholly into one of the two areas; a line lying partly on the
            // ribbon and partly on the card fails.
            const Area a = Testing::ScreenArea(text->GetNode());
            EXPECT_TRUE(a.Inside(banner) || a.Inside(card)) << text->GetNode()->Name();
        }
        EXPECT_EQ(root->Find("Card")->GetComponent<Engine::Image>()->color.a, 1.0f);
        // Nothing of the fight's own overlay is left over the screen.
        Engine::Node* overlay = Hud()->GetNode();
        Engine::Node* bars = overlay->Find("Bars");
        // Bars may stay behind as hidden children, so only their visibility counts, while the
        // numbers must be gone altogether.
        for (size_t i = 0; i < bars->ChildCount(); ++i)
            EXPECT_FALSE(bars->Child(i)->ActiveInHierarchy()) << "a health bar is left";
        EXPECT_EQ(overlay->Find("Numbers")->ChildCount(), 0u) << "a damage number is left";
    }
};

// One running game is resized through all the sizes, so this also shows that the layout adapts
// again after each change and not only when the scene loads.
TEST_F(ScreenLayoutTest, HomeAreasKeepApartAtEveryWindowSize) {
    Start();
    WaitForTheBanner();
    for (const WindowSize& size : Sizes) {
        SCOPED_TRACE(size.what);
        Resize(size);
        ExpectApart({{"logo", Element("MenuHome/Logo")},
                     {"level", Element("MenuHome/Level")},
                     {"play", Element("MenuHome/bPlay")},
                     {"settings", Element("MenuHome/bSetting")},
                     {"team", Element("MenuHome/bTeam")},
                     {"collection", Element("MenuHome/bDex")},
                     {"enemies", Enemies()},
                     {"board", Board()},
                     {"places", Places()},
                     {"advertising banner", Banner()}},
                    Screen());
    }
}

TEST_F(ScreenLayoutTest, GameAreasKeepApartAtEveryWindowSize) {
    // Level 4 is needed because the bonus bar is not offered in the first three levels, and an
    // element that is not laid out could not be judged.
    Play(4);
    WaitForTheBanner();
    for (const WindowSize& size : Sizes) {
        SCOPED_TRACE(size.what);
        Resize(size);
        // While tiles are played the view holds the board and the places; the enemies join it
        // for the fight.
        ExpectApart({{"back", Element("MenuGame/bBack")},
                     {"level", Element("MenuGame/Level")},
                     {"reload", Element("MenuGame/bReload")},
                     {"skip", Element("MenuGame/bSkip")},
                     {"collection", Element("MenuGame/bDex")},
                     {"board", Board()},
                     {"places", Places()},
                     {"bonus bar", Element("MenuGame/bannerBonuses")},
                     {"advertising banner", Banner()}},
                    Screen());
    }
}

// The parts are nested in the bar and lie over one another, so they are not compared among
// themselves as in ExpectApart; each is held against the screen, the advertising banner and the
// places.
TEST_F(ScreenLayoutTest, TheBonusBarItsButtonsAndBannersStayInsideAndClearOfTheBanner) {
    Play(4);
    WaitForTheBanner();
    Engine::Node* bar = game()->menuGame->bannerBonuses.Get();
    ASSERT_TRUE(bar->ActiveInHierarchy());
    // Every control the bar can show: the uses, the counts, the rewards and the legendary choice.
    for (auto* button : bar->GetComponentsInChildren<Engine::Button>(true))
        button->GetNode()->SetActive(true);
    for (const WindowSize& size : Sizes) {
        SCOPED_TRACE(size.what);
        Resize(size);
        const Area screen = Screen(), banner = Banner(), places = Places();
        std::vector<Engine::Node*> parts;
        bar->VisitSubtree(false, [&](Engine::Node& n) {
            if (n.GetComponent<Engine::RectTransform>()) parts.push_back(&n);
            return true;
        });
        // These two banners belong to the game screen and not to the bar, so the walk through the
        // bar does not reach them.
        for (const char* name : {"bannerEvolve", "bannerSwitch"})
            parts.push_back(game()->menuGame->GetNode()->Find(name));
        for (Engine::Node* part : parts) {
            // A hidden part is shown only while it is measured and then put back, so that
            // measuring one part does not change what the next size starts from.
            const bool wasActive = part->ActiveSelf();
            part->SetActive(true);
            const Area a = Testing::ScreenArea(part);
            EXPECT_TRUE(a.Inside(screen)) << part->Name() << " " << a.Describe() << " leaves the screen";
            EXPECT_EQ(a.Overlap(banner), 0.0f) << part->Name() << " " << a.Describe() << " on the banner";
            EXPECT_EQ(a.Overlap(places), 0.0f) << part->Name() << " " << a.Describe() << " on the places";
            part->SetActive(wasActive);
        }
    }
}

TEST_F(ScreenLayoutTest, BattleUnitsAreLargeMarkedAndCarryTheirHealth) {
    Play();
    Team({4, 7});
    h.Frames(2);
    // Taken before the fight, as the measure for the growth checked below.
    const float onPlace = Body(player()->places[0]->GetComponentInChildren<Monster>()).Height();
    ToTheFight();
    // Without this an empty team would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(player()->playerTeam.empty());
    for (const auto& unit : player()->playerTeam) {
        const Area body = Body(unit.Get());
        // About three times what a unit used to be drawn on the reference screen (65 pixels).
        EXPECT_GT(body.Height(), 190.0f) << unit->GetNode()->Name();
        EXPECT_GT(body.Height(), 1.6f * onPlace) << "units grow for the fight";
    }
    const std::map<std::string, Area> topBar = {{"back", Element("MenuGame/bBack")},
                                                {"level", Element("MenuGame/Level")},
                                                {"reload", Element("MenuGame/bReload")},
                                                {"skip", Element("MenuGame/bSkip")},
                                                {"collection", Element("MenuGame/bDex")}};
    for (const auto& unit : map()->enemies) {
        EXPECT_GT(Body(unit.Get()).Height(), 110.0f) << "the farther line still reads";
        for (const auto& [name, area] : topBar)
            EXPECT_EQ(Body(unit.Get()).Overlap(area), 0.0f) << "an enemy under the " << name << " button";
    }
    for (auto* list : {&player()->playerTeam, &map()->enemies})
        for (const auto& unit : *list) {
            Engine::Node* bar = Hud()->BarOf(unit.Get());
            ASSERT_TRUE(bar) << unit->GetNode()->Name();
            const Area barArea = Testing::ScreenArea(bar), body = Body(unit.Get());
            // With y pointing down, the bar's lower edge may reach at most a tenth of the body's
            // height below its top: for a body from 400 to 600 the bar must end by 420. The next
            // two checks only ask that bar and body share some width, not that they are centred.
            EXPECT_LE(barArea.max.y, body.min.y + 0.1f * body.Height()) << "the bar floats over the head";
            EXPECT_GT(barArea.max.x, body.min.x);
            EXPECT_LT(barArea.min.x, body.max.x);
        }
}

// The health is set directly, without a hit, so the overlay has to notice the change by itself
// within one frame. With 100 points, 25 remain: the bar shrinks to 0.25 and the number reads
// "-75".
TEST_F(ScreenLayoutTest, HealthBarsDropWithHitsAndNumbersDriftAndFade) {
    Play();
    Team({4});
    h.Frames(2);
    ToTheFight();
    Monster* ours = player()->playerTeam[0].Get();
    Engine::Node* fill = Hud()->BarOf(ours)->Find("Fill");
    const int full = ours->hp;
    ours->hp = full / 4;
    h.Frames(1);
    // The tolerance covers the whole-number division: a quarter of 50 points is 12, which fills
    // 0.24 of the bar.
    EXPECT_NEAR(fill->LocalScale().x, 0.25f, 0.02f);
    Engine::Node* numbers = Hud()->GetNode()->Find("Numbers");
    ASSERT_GE(numbers->ChildCount(), 1u);
    // The last child is the newest number; earlier ones may come from hits already exchanged in
    // the fight. It is held in a Ref so that its removal can be seen at the end.
    Engine::Ref<Engine::Node> number(numbers->Child(numbers->ChildCount() - 1));
    EXPECT_EQ(number->GetComponent<Engine::Text>()->text, std::to_string(full / 4 - full));
    // A player unit's number shows under it and sinks, away from the enemies' line.
    const float start = Testing::ScreenArea(number.Get()).min.y;
    // Positions grow downwards, so a larger value is lower on the screen. The number may start up
    // to a fifth of the body's height above its lower edge.
    EXPECT_GT(start, Body(ours).max.y - 0.2f * Body(ours).Height()) << "under the unit";
    // Read at 0.6 seconds, while the number is still on its way, and again at 1.1 seconds, when it
    // must have been removed.
    h.Seconds(0.6);
    ASSERT_TRUE(number);
    EXPECT_GT(Testing::ScreenArea(number.Get()).min.y, start + 50) << "sinks";
    EXPECT_LT(number->GetComponent<Engine::Text>()->color.a, 1.0f) << "fades";
    h.Seconds(0.5);
    EXPECT_FALSE(number) << "and goes";
}

// Two strong units against the first level make the win and the lack of losses certain enough to
// expect exact texts: both survive, which gives three stars.
TEST_F(ScreenLayoutTest, WinScreenSaysWhyOverTheDimmedGame) {
    Play();
    Team({58, 56}); // legendary: the level's enemy stands no chance
    h.Frames(2);
    ToTheFight();
    FightToTheEnd();
    ASSERT_EQ(game()->state(), States::Win);
    WaitForTheBanner();
    for (const WindowSize& size : Sizes) {
        SCOPED_TRACE(size.what);
        Resize(size);
        ExpectEndScreenReadable("MenuWin");
    }
    Engine::Node* screen = game()->menuWin->GetNode();
    auto* result = screen->GetComponent<Velmora::ResultPanel>();
    EXPECT_EQ(result->StarsShown(), 3) << "nobody lost";
    EXPECT_EQ(screen->Find("Card/tStat0")->GetComponent<Engine::Text>()->text, "Survivors: 2 of 2");
    // Only the beginning of the line is compared, because the amount depends on how the fight
    // went.
    EXPECT_NE(screen->Find("Card/tStat1")->GetComponent<Engine::Text>()->text.find("Damage dealt: "),
              std::string::npos);
    EXPECT_FALSE(screen->Find("Card/tRule")->GetComponent<Engine::Text>()->text.empty())
        << "the stars' rule is shown";
}

TEST_F(ScreenLayoutTest, LoseScreenSaysWhyOverTheDimmedGame) {
    Play();
    Team({1});
    // Raised before the fight starts, so the single unit cannot bring down any enemy and the loss
    // is sure. That is why the line below expects all of them to be left, for example "2 of 2".
    for (const auto& enemy : map()->enemies)
        enemy->hp = 100000;
    h.Frames(2);
    ToTheFight();
    FightToTheEnd();
    ASSERT_EQ(game()->state(), States::Lose);
    WaitForTheBanner();
    for (const WindowSize& size : Sizes) {
        SCOPED_TRACE(size.what);
        Resize(size);
        ExpectEndScreenReadable("MenuLose");
    }
    Engine::Node* screen = game()->menuLose->GetNode();
    EXPECT_EQ(screen->Find("Card/tStat0")->GetComponent<Engine::Text>()->text,
              "Enemies left: " + std::to_string(map()->enemies.size()) + " of " +
                  std::to_string(map()->enemies.size()));
}

// Calls the rule directly on made-up reports, so no scene is started. A full team gives 3 stars, 2
// of 4 gives 2, and 1 of 3 gives 1. One star is the least: it also stands for a team with no
// survivors and for a level without a fight, where the team is 0 and no share can be taken.
TEST_F(ScreenLayoutTest, StarsFollowTheShareOfTheTeamThatSurvived) {
    const struct {
        bool fought;
        int team, survivors, stars;
    } cases[] = {{true, 3, 3, 3}, {true, 4, 2, 2}, {true, 3, 1, 1}, {true, 1, 0, 1}, {false, 0, 0, 1}};
    for (const auto& c : cases) {
        Velmora::BattleHud::Report r;
        r.fought = c.fought;
        r.team = c.team;
        r.survivors = c.survivors;
        EXPECT_EQ(Velmora::BattleHud::Stars(r), c.stars) << c.survivors << " of " << c.team;
    }
}

TEST_F(ScreenLayoutTest, PlacesShowHowManyOfThreeTheirStacksHold) {
    Play();
    // Two alike free tiles go to place 0; a third kind to place 1.
    std::vector<Velmora::Mahjong*> free;
    for (const auto& tile : map()->mahjongs)
        if (tile && !tile->isLock) free.push_back(tile.Get());
    ASSERT_GE(free.size(), 2u);
    Velmora::Mahjong* first = free[0];
    Velmora::Mahjong* alike = nullptr;
    // Tiles count as alike when they show the same picture. The board may offer no second free
    // one, so the step to "2/3" below is made only if one was found.
    for (auto* tile : free)
        if (tile != first && tile->Picture() == first->Picture()) alike = tile;
    auto* counters = Hud()->GetNode()->Find("Counters")->GetComponent<Velmora::PlaceCounters>();
    // Select is called directly instead of through a touch, so the tile is chosen no matter what
    // the camera shows.
    player()->Select(first);
    h.Frames(1);
    ASSERT_TRUE(counters->BadgeOf(0));
    EXPECT_EQ(counters->BadgeOf(0)->Child(0)->GetComponent<Engine::Text>()->text, "1/3");
    // A place without tiles has no badge at all, rather than one reading "0/3".
    EXPECT_FALSE(counters->BadgeOf(1));
    if (alike) {
        player()->Select(alike);
        h.Frames(1);
        EXPECT_EQ(counters->BadgeOf(0)->Child(0)->GetComponent<Engine::Text>()->text, "2/3");
    }
}

TEST_F(ScreenLayoutTest, TilesSitSquareOnEveryPlace) {
    Play(9);
    // Free tiles of different kinds, one per place, as far as the board gives them.
    for (int round = 0; round < 6; ++round) {
        for (const auto& tile : map()->mahjongs)
            if (tile && !tile->isLock && !tile->isSelected) {
                // One tile a round. The loop is left straight after the call, since selecting may
                // change the very list being walked.
                player()->Select(tile.Get());
                break;
            }
        // Time for the board to react, so that the next round sees the tiles this choice has
        // freed.
        h.Seconds(0.3);
    }
    // The last tile must have come to rest before positions are compared.
    h.Seconds(1);
    int checked = 0;
    for (const auto& place : player()->places)
        for (size_t i = 0; i < place->ChildCount(); ++i) {
            Engine::Node* tile = place->Child(i);
            // A place can have children other than tiles, which are passed over.
            if (!tile->GetComponent<Velmora::Mahjong>()) continue;
            ++checked;
            // Only x and z are compared; the height above the place is left open.
            EXPECT_NEAR(tile->Position().x, place->Position().x, 1e-3f) << place->Name();
            EXPECT_NEAR(tile->Position().z, place->Position().z, 1e-3f) << place->Name();
            // The product is the turn that leads from the place's rotation to the tile's; its
            // angle, in radians, is near zero when both point the same way.
            EXPECT_LT(glm::angle(tile->Rotation() * glm::inverse(place->Rotation())), 1e-3f) << place->Name();
        }
    // At least three tiles must have been compared, or the loops could pass with nothing on the
    // places.
    EXPECT_GT(checked, 2);
}

} // namespace
