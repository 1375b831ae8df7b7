// The battle as it is drawn while it is fought: both teams in their own lines, every unit's
// picture at least partly in sight, health bars that never meet, an enemy that reads as one
// beside a player's dinosaur of the same kind, and a slowed last fall before the end screen.
// Checked from the layout's own rectangles (bars on the screen canvas, pictures through the camera).
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/ResultPanel.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterAnim.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/BattleStage.h"
#include "Tests/Game/Menus/MenuScene.h"
#include "Tests/Game/Menus/ScreenAreas.h"

namespace {

using Testing::Area;
using Velmora::Monster;
using Velmora::States;

class BattleStagingTest : public Testing::MenuScene {
protected:
    Engine::Camera& camera() const { return *Velmora::VLBehaviour::CAM->vlCamera; }
    Velmora::Map* map() const { return game()->map.Get(); }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }
    Velmora::BattleHud* Hud() const {
        return game()->menuHome->GetNode()->Parent()->Find("BattleHud")->GetComponent<Velmora::BattleHud>();
    }
    static Engine::SpriteRenderer& Picture(const Monster* unit) {
        return *unit->GetNode()->Find("Body")->GetComponent<Engine::SpriteRenderer>();
    }
    Area Body(const Monster* unit) const { return Testing::PictureArea(Picture(unit), camera()); }

    // A full row of dinosaurs on the places: the enemies' own kinds first (so both sides show the
    // same pictures), then larger ones, as the tile phase leaves them; then the board is taken
    // away and the fight starts.
    void FullTeamToTheFight(size_t firstPlace = 0) {
        std::vector<int> kinds;
        for (const auto& enemy : map()->enemies)
            kinds.push_back(enemy->id);
        for (int extra : {4, 7, 10, 13, 16, 19})
            kinds.push_back(extra);
        for (size_t i = 0; firstPlace + i < player()->places.size() && i < kinds.size(); ++i) {
            auto* kind =
                Velmora::AResourcesManager::Load<Monster>("Monsters/Monster" + std::to_string(kinds[i]));
            Engine::Node* place = player()->places[firstPlace + i].Get();
            h.world.Instantiate(*kind, place, place->Position(), place->Rotation());
        }
        // Tougher enemies than the level's own, so the crowd lasts a while.
        for (const auto& enemy : map()->enemies)
            enemy->hp *= 4;
        h.Frames(2);
        // The board's tiles go; any waiting on a place stays there.
        for (auto* list : {&map()->mahjongs, &map()->mahjongSpecials}) {
            for (const auto& tile : *list)
                if (tile && !tile->GetNode()->GetComponentInParent<Velmora::Player>())
                    h.world.Destroy(tile->GetNode());
            list->clear();
        }
        h.Seconds(Velmora::Player::EndDelay + Velmora::Map::FightDelay + 0.6);
    }
    std::vector<Monster*> Fighters() const {
        std::vector<Monster*> units;
        for (auto* list : {&player()->playerTeam, &map()->enemies})
            for (const auto& unit : *list)
                if (unit && unit->hp > 0) units.push_back(unit.Get());
        return units;
    }
    // The share of a unit's picture no picture drawn after it covers, and on the screen
    // (pictures are drawn by sorting order, then far to near).
    float VisibleShare(const Monster* unit, const std::vector<Monster*>& all) const {
        const Engine::SpriteRenderer& mine = Picture(unit);
        const glm::vec3 eye = camera().GetNode()->Position();
        auto drawnAfter = [&](const Engine::SpriteRenderer& other) {
            if (other.sortingOrder != mine.sortingOrder) return other.sortingOrder > mine.sortingOrder;
            return glm::distance(other.GetNode()->Position(), eye) <
                   glm::distance(mine.GetNode()->Position(), eye);
        };
        std::vector<Area> over;
        for (const Monster* other : all)
            if (other != unit && drawnAfter(Picture(other))) over.push_back(Body(other));
        const Area body = Body(unit);
        constexpr int Steps = 24;
        int seen = 0;
        for (int i = 0; i < Steps; ++i)
            for (int j = 0; j < Steps; ++j) {
                const glm::vec2 p =
                    body.min + (body.max - body.min) * glm::vec2((i + 0.5f) / Steps, (j + 0.5f) / Steps);
                bool hidden =
                    p.x < 0 || p.y < 0 || p.x > Engine::Screen::Width() || p.y > Engine::Screen::Height();
                for (const Area& a : over)
                    hidden = hidden || (p.x > a.min.x && p.x < a.max.x && p.y > a.min.y && p.y < a.max.y);
                seen += !hidden;
            }
        return static_cast<float>(seen) / (Steps * Steps);
    }
    // One instant of the fight: what the player must be able to read.
    void ExpectReadable() {
        const std::vector<Monster*> units = Fighters();
        std::vector<std::pair<const Monster*, Area>> bars;
        for (const Monster* unit : units) {
            Engine::Node* bar = Hud()->BarOf(unit);
            ASSERT_TRUE(bar) << unit->GetNode()->Name();
            bars.emplace_back(unit, Testing::ScreenArea(bar));
            EXPECT_GE(VisibleShare(unit, units), 0.2f) << unit->GetNode()->Name() << " hidden behind others";
        }
        for (size_t a = 0; a < bars.size(); ++a)
            for (size_t b = a + 1; b < bars.size(); ++b)
                EXPECT_EQ(bars[a].second.Overlap(bars[b].second), 0.0f)
                    << bars[a].first->GetNode()->Name() << "'s bar " << bars[a].second.Describe() << " meets "
                    << bars[b].first->GetNode()->Name() << "'s " << bars[b].second.Describe();
        // The lines face each other: every player unit stands nearer the player than every enemy.
        for (const Monster* ours : units)
            for (const Monster* theirs : units) {
                if (ours->isEnemy || !theirs->isEnemy) continue;
                const auto shown = [&](const Monster* u) {
                    return camera()
                        .WorldToScreenPoint(
                            u->GetNode()->GetComponent<Velmora::MonsterAnim>()->ShownPosition())
                        .y;
                };
                EXPECT_GT(shown(ours), shown(theirs)) << ours->GetNode()->Name() << " on the enemies' side";
            }
    }
};

struct Battle {
    int w, h, level;
};
void PrintTo(const Battle& b, std::ostream* out) {
    *out << b.w << "x" << b.h << ", level " << b.level;
}

class BattleInstants : public BattleStagingTest, public ::testing::WithParamInterface<Battle> {};

TEST_P(BattleInstants, ReadAtEveryInstant) {
    Engine::Screen::SetSize(GetParam().w, GetParam().h);
    Play(GetParam().level);
    FullTeamToTheFight();
    ASSERT_FALSE(player()->playerTeam.empty());
    int instants = 0;
    for (; instants < 24 && game()->state() == States::Playing && !HasFailure(); ++instants) {
        ExpectReadable();
        h.Seconds(0.35);
    }
    EXPECT_GE(instants, 3) << "the fight lasted a few instants";
}

INSTANTIATE_TEST_SUITE_P(PhoneAndLandscape, BattleInstants,
                         ::testing::Values(Battle{1248, 2688, 1}, Battle{1248, 2688, 21},
                                           Battle{1248, 2688, 30}, Battle{2400, 1350, 1},
                                           Battle{2400, 1350, 21}, Battle{2400, 1350, 30}),
                         [](const auto& info) {
                             return std::string(info.param.w > info.param.h ? "Landscape" : "Phone") +
                                    "Level" + std::to_string(info.param.level);
                         });

TEST_F(BattleStagingTest, AnEnemyReadsAsOneBesideAPlayersDinosaurOfItsKind) {
    Play();
    FullTeamToTheFight();
    const Monster* enemy = map()->enemies.at(0).Get();
    const Monster* ours = nullptr;
    for (const auto& unit : player()->playerTeam)
        if (unit->id == enemy->id) ours = unit.Get();
    ASSERT_TRUE(ours) << "the same kind on both sides";
    const Engine::SpriteRenderer &theirs = Picture(enemy), &mine = Picture(ours);
    EXPECT_EQ(theirs.sprite, mine.sprite);
    // Beyond the ring: mirrored, facing the other way, and a darker wash over the whole picture.
    EXPECT_TRUE(theirs.flipX);
    EXPECT_FALSE(mine.flipX);
    const auto light = [](const Engine::Color& c) { return c.r + c.g + c.b; };
    EXPECT_LT(light(theirs.color), 0.8f * light(mine.color));
    // And on the other side of the screen, under a bar of its own colour.
    EXPECT_LT(Body(enemy).max.y, Body(ours).min.y + 0.5f * Body(ours).Height());
    const auto fill = [&](const Monster* u) {
        return Hud()->BarOf(u)->Find("Fill")->GetComponent<Engine::Image>()->color;
    };
    EXPECT_NE(fill(enemy), fill(ours));
}

TEST_F(BattleStagingTest, TilesLeftOnThePlacesGiveTheGroundUpToTheFight) {
    Play();
    Velmora::Mahjong* tile = nullptr;
    for (const auto& t : map()->mahjongs)
        if (t && !t->isLock) tile = t.Get();
    ASSERT_TRUE(tile);
    player()->Select(tile);
    h.Seconds(1.0);
    Engine::Ref<Engine::Node> waiting(tile->GetNode());
    ASSERT_TRUE(waiting->GetComponentInParent<Velmora::Player>()) << "on a place";
    FullTeamToTheFight(1);
    ASSERT_FALSE(player()->playerTeam.empty());
    EXPECT_TRUE(!waiting || waiting->LocalScale().x < 0.01f) << "no tile hangs on behind the fight";
}

TEST_F(BattleStagingTest, TheLastFallPlaysSlowlyBeforeTheEndScreenAnswers) {
    Play();
    FullTeamToTheFight();
    for (const auto& enemy : map()->enemies)
        enemy->hp = 1;
    for (int frame = 0; frame < 60 * 30 && game()->state() == States::Playing; ++frame)
        h.Frames(1);
    ASSERT_EQ(game()->state(), States::Win);
    h.Frames(1);
    EXPECT_LT(h.world.SlowMotionFactor(), 1.0f) << "the last fall is slowed";
    auto* next = game()->menuWin->bNext.Get();
    EXPECT_FALSE(next->interactable) << "the end screen waits for it";
    h.Seconds(Hud()->finaleSeconds + 0.1);
    EXPECT_EQ(h.world.SlowMotionFactor(), 1.0f);
    EXPECT_TRUE(next->interactable);
    EXPECT_EQ(game()->menuWin->GetNode()->GetComponent<Velmora::ResultPanel>()->StarsShown(), 3);
}

TEST(BattleStage, KeepsUnitsApartAndOnTheirSidesOfTheFront) {
    using Velmora::BattleStage;
    const BattleStage::Settings settings;
    const BattleStage::Field field{{-3, -5}, {3, 5}};
    auto unit = [](glm::vec2 at, bool enemy, int target = -1) {
        BattleStage::Unit u;
        u.position = at;
        u.enemy = enemy;
        u.target = target;
        return u;
    };
    const struct {
        const char* what;
        std::vector<BattleStage::Unit> units;
    } cases[] = {
        {"two allies on one spot", {unit({0, 0}, false), unit({0, 0}, false)}},
        {"an attacker standing on its target", {unit({0, 1}, false, 1), unit({0, 1}, true, 0)}},
        {"an attacker past its target", {unit({0, 2}, false, 1), unit({0, 1}, true, 0)}},
        {"a crowd on one enemy",
         {unit({0, 1}, false, 3), unit({0.1f, 1}, false, 3), unit({-0.1f, 1}, false, 3),
          unit({0, 1.1f}, true, 0)}},
        {"a unit beyond the field's side", {unit({9, 0}, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BattleStage::Unit> units = c.units;
        // A few frames: the shown positions settle where the rules allow.
        for (int frame = 0; frame < 10; ++frame) {
            const std::vector<glm::vec2> offsets = BattleStage::Step(units, field, 1.0f / 60, settings);
            ASSERT_EQ(offsets.size(), units.size());
            for (size_t i = 0; i < units.size(); ++i)
                units[i].offset = offsets[i];
        }
        for (size_t i = 0; i < units.size(); ++i) {
            const glm::vec2 p = units[i].position + units[i].offset;
            EXPECT_GE(p.x, field.min.x + units[i].radius - 1e-3f);
            EXPECT_LE(p.x, field.max.x - units[i].radius + 1e-3f);
            for (size_t j = i + 1; j < units.size(); ++j) {
                const glm::vec2 q = units[j].position + units[j].offset;
                EXPECT_GE(glm::distance(p, q), units[i].radius + units[j].radius - 0.05f) << i << " on " << j;
                if (units[i].enemy != units[j].enemy) {
                    EXPECT_LT(units[i].enemy ? q.y : p.y, units[i].enemy ? p.y : q.y) << "across the front";
                }
            }
        }
        EXPECT_EQ(BattleStage::Step(units, field, 1.0f / 60, settings),
                  BattleStage::Step(units, field, 1.0f / 60, settings))
            << "the same units give the same stage";
    }
}

} // namespace

namespace {

// Bars stacked from the lowest: none meets another, and a spot far out on the screen (a unit
// at the camera's near plane), where a bar's height is lost in rounding, ends the stacking.
TEST(BattleHudBars, StackWithoutMeetingAndEndFarOut) {
    const glm::vec2 size{150, 22};
    const float gap = 3;
    const struct {
        const char* what;
        std::vector<glm::vec2> spots;
    } cases[] = {
        {"three on one spot", {{0, 0}, {0, 0}, {0, 0}}},
        {"overlapping side by side", {{0, 0}, {100, 5}, {-100, 10}}},
        {"apart already", {{0, 0}, {400, 0}}},
        {"far out", {{0, 1e9f}, {10, 1e9f}, {20, 1e9f}}},
    };
    for (const auto& c : cases) {
        std::vector<glm::vec2> spots = c.spots;
        Velmora::BattleHud::StackBars(spots, size, gap);
        for (size_t i = 0; i < spots.size(); ++i) {
            EXPECT_GE(spots[i].y, c.spots[i].y) << c.what;
            EXPECT_EQ(spots[i].x, c.spots[i].x) << c.what;
            if (c.spots[i].y > 1e6f) continue; // no room to stack out there
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(std::abs(spots[i].x - spots[j].x) < size.x + gap &&
                             std::abs(spots[i].y - spots[j].y) < size.y + gap)
                    << c.what << ": bars " << j << " and " << i << " meet";
        }
    }
}

} // namespace
