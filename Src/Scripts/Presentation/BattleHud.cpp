/*
 * Shows the battle on screen and keeps its report: hit point bars, damage numbers, the
 * end-of-tiles banner, the strength panel and where the fighters are drawn. LateUpdate drives it
 * all, starting over when the map changes and tracking both teams from the first frame in which a
 * unit fights. Blows are found by comparing hit points with those of the previous sample, so the
 * units never report to it. The tracked list feeds the bars, the numbers and the final count, and
 * its entries outlive their units so that losses can still be counted.
 */
#include "Src/Scripts/Presentation/BattleHud.h"

#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterAnim.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/GameTexts.h"

#include <algorithm>

namespace Velmora {

namespace {
const Engine::Color HitOnEnemy{1.0f, 0.88f, 0.3f, 1.0f};
const Engine::Color HitOnPlayer{1.0f, 0.45f, 0.4f, 1.0f};

// Callers ask every frame, so a node already in the wanted state is left alone. An empty reference
// is allowed.
void SetActive(const Engine::Ref<Engine::Node>& node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

bool Alive(const Engine::Ref<Monster>& unit) {
    return unit && unit->hp > 0;
}
} // namespace

void BattleHud::Fields(Engine::FieldIO& io) {
    io("endBanner", endBanner);
    io("tEnd", tEnd);
    io("vsPanel", vsPanel);
    io("tTeam", tTeam);
    io("tEnemy", tEnemy);
    io("bars", bars);
    io("numbers", numbers);
    io("barSize", barSize);
    io("barBorder", barBorder);
    io("numberSize", numberSize);
    io("numberRise", numberRise);
    io("numberLife", numberLife);
    io("endMessageTime", endMessageTime);
    io("vsAfterFight", vsAfterFight);
    io("barHeight", barHeight);
    io("barBack", barBack);
    io("barGap", barGap);
    io("numberGroup", numberGroup);
    io("stageFollow", stage.follow);
    io("stageSideGap", stage.sideGap);
    io("stageRounds", stage.rounds);
    io("fieldMargin", fieldMargin);
    io("finalePace", finalePace);
    io("finaleSeconds", finaleSeconds);
}

// ShowEnd takes an inactive vsPanel as its cue to fill and animate it, so the panel has to start
// hidden.
void BattleHud::Start() {
    SetActive(endBanner, false);
    SetActive(vsPanel, false);
}

// Returns the summed hit points in x and the summed force in y. Hit points below zero count as 0
// but the force is still added: units with 30 and -5 hit points and forces 4 and 6 give (30, 10).
glm::ivec2 BattleHud::Strength(const std::vector<Monster*>& team) {
    glm::ivec2 total(0);
    for (const Monster* unit : team)
        if (unit) total += glm::ivec2(std::max(unit->hp, 0), unit->force);
    return total;
}

// Three stars need the whole team alive, two at least half of it. Doubling the survivors avoids
// rounding: of 5 units, 3 survivors give 6 >= 5 and two stars, while 2 give 4 and one star. A
// board without a fight earns one.
int BattleHud::Stars(const Report& report) {
    if (!report.fought || report.team <= 0) return 1;
    if (report.survivors >= report.team) return 3;
    return report.survivors * 2 >= report.team ? 2 : 1;
}

// Must clear all state tied to the previous map, since the tracked units and the field belong to
// it. Destroying a bar takes its fill along, the fill being its child.
void BattleHud::Reset(Map* map) {
    map_ = map;
    for (const auto& t : tracked_)
        if (t.bar) GetWorld()->Destroy(t.bar.Get());
    for (const auto& n : numbers_)
        if (n.node) GetWorld()->Destroy(n.node.Get());
    tracked_.clear();
    numbers_.clear();
    report_ = {};
    fieldSet_ = finaleDone_ = false;
    ended_ = false;
    sinceEnd_ = 0;
    // Negative means no fight yet: LateUpdate does not advance it, and ShowEnd's upper limit on it
    // does not close the panel.
    sinceFight_ = -1;
    SetActive(endBanner, false);
    SetActive(vsPanel, false);
}

// One fighting unit on either side is enough. LateUpdate stops asking once the report says the
// battle was fought.
bool BattleHud::FightStarted() const {
    if (PLAYER)
        for (const auto& unit : PLAYER->playerTeam)
            if (unit && unit->_isFighting) return true;
    if (map_)
        for (const auto& unit : map_->enemies)
            if (unit && unit->_isFighting) return true;
    return false;
}

// The hit points at this moment become the full bar, so a unit has to be tracked before its losses
// are sampled. The entry is added even without a bar container; damage is then still counted but
// no number appears.
void BattleHud::Track(Monster* unit) {
    Tracked t;
    t.unit = unit;
    // At least 1, because PlaceBars divides by it.
    t.maxHp = std::max(unit->hp, 1);
    t.lastHp = unit->hp;
    t.enemy = unit->isEnemy;
    if (bars) {
        Engine::World* world = GetWorld();
        Engine::Node* bar = world->CreateNode("Bar", bars.Get());
        bar->AddComponent<Engine::RectTransform>()->sizeDelta = barSize;
        bar->AddComponent<Engine::Image>()->color = barBack;
        Engine::Node* fill = world->CreateNode("Fill", bar);
        auto* rt = fill->AddComponent<Engine::RectTransform>();
        rt->anchorMin = glm::vec2(0);
        rt->anchorMax = glm::vec2(1);
        // Scaled along x about its left edge as the unit loses hit points.
        rt->pivot = glm::vec2(0, 0.5f);
        // The inset on all sides leaves the bar's own colour visible as a border.
        rt->SetOffsets(glm::vec2(barBorder), glm::vec2(-barBorder));
        auto* anim = unit->GetNode()->GetComponent<MonsterAnim>();
        fill->AddComponent<Engine::Image>()->color = anim ? anim->SideColor() : Engine::Color::White();
        t.bar = bar;
        t.fill = fill;
    }
    tracked_.push_back(std::move(t));
}

// Compares each unit's hit points with the last seen value and then stores the new one, so a
// second call in the same frame finds nothing more. A rise in hit points only moves the stored
// value.
void BattleHud::Sample() {
    for (auto& t : tracked_) {
        if (!t.unit) continue;
        const int hp = t.unit->hp;
        if (hp < t.lastHp) {
            // Only the hit points the unit still had count as damage; the number shows the blow.
            const int lost = t.lastHp - std::max(hp, 0);
            // From 10 to -5 hit points adds 10 here while the number shows 15. A further blow from
            // -5 to -8 gives -5 - 0, which the clamp turns into no damage.
            if (t.enemy) report_.damageDealt += std::max(lost, 0);
            Spawn(t, t.lastHp - hp);
        }
        t.lastHp = hp;
    }
}

// Estimates the width at 0.62 of the font size per character, minus sign included. With a size of
// 50 and a gap of 4, a damage of 12 is drawn as "-12" and takes 0.62 * 50 * 3 + 8 = 101.
glm::vec2 BattleHud::NumberSize(int damage) const {
    // The drawn figures ("-" and the digits), not the text's box.
    const float characters = static_cast<float>(std::to_string(-damage).size());
    return glm::vec2(0.62f * numberSize * characters + 2.0f * barGap, numberSize);
}

// Looks for a place where a new number overlaps no living one. It tries the wanted spot, then
// right and left of it, then the same three one row further, for four rows; away (1 or -1) decides
// whether rows go up or down. If all twelve are taken, the fifth row is used unchecked.
glm::vec2 BattleHud::FreeSpot(const glm::vec2& at, const glm::vec2& size, float away) const {
    auto clear = [&](const glm::vec2& spot) {
        for (const auto& n : numbers_) {
            if (!n.node || n.age >= numberLife) continue;
            const glm::vec2 other = n.node->GetComponent<Engine::RectTransform>()->anchoredPosition;
            // Two centred boxes overlap when their centres are closer than half the summed sizes
            // on both axes. Widths of 100 and 80 with a gap of 4 therefore need 94 between centres
            // along x.
            const glm::vec2 reach = 0.5f * (size + NumberSize(n.damage)) + glm::vec2(barGap);
            if (std::abs(spot.x - other.x) < reach.x && std::abs(spot.y - other.y) < reach.y) return false;
        }
        return true;
    };
    // Beside first (a number further on would meet the one drifting after it), then further away.
    const float dx = size.x + barGap, dy = away * (size.y + barGap);
    for (int row = 0; row < 4; ++row)
        for (const float side : {0.0f, 1.0f, -1.0f}) {
            const glm::vec2 spot = at + glm::vec2(side * dx, static_cast<float>(row) * dy);
            if (clear(spot)) return spot;
        }
    return at + glm::vec2(0, 4.0f * dy);
}

// Enemy numbers start above the bar, the player's below the unit's feet, or below its bar when
// there is no camera or MonsterAnim. The bar and the unit must both exist; Spawn and Sample check
// them beforehand.
glm::vec2 BattleHud::NumberStart(const Tracked& t) const {
    const glm::vec2 bar = t.bar->GetComponent<Engine::RectTransform>()->anchoredPosition;
    if (t.enemy) return bar + glm::vec2(0, numberSize * 0.6f);
    Engine::Camera* camera = CAM && CAM->vlCamera ? CAM->vlCamera.Get() : nullptr;
    const auto* anim = t.unit->GetNode()->GetComponent<MonsterAnim>();
    if (!camera || !anim) return bar - glm::vec2(0, numberSize * 0.6f);
    // The ring's edge nearest the player, on the ground.
    const glm::vec3 feet = anim->ShownPosition() - glm::vec3(0, 0, anim->Footprint());
    const glm::vec3 screen = camera->WorldToScreenPoint(feet);
    return ToLayout(numbers.Get(), glm::vec2(screen)) - glm::vec2(0, numberSize * 0.6f);
}

void BattleHud::Spawn(const Tracked& t, int damage) {
    if (!numbers || !t.bar) return;
    // Quick blows on one unit make one number that keeps counting.
    for (auto& n : numbers_) {
        // Matches by unit and by the time since its last blow, so a number older than numberGroup
        // is left to fade and a new one is made.
        if (!n.node || n.unit.Get() != t.unit.Get() || n.age >= numberGroup) continue;
        n.damage += damage;
        // Restarting the age keeps the number open for the next blow and brings it back to full
        // opacity, as AgeNumbers derives the fade from it. Blows of 5 and 7 in quick succession
        // read "-12".
        n.age = 0;
        if (auto* text = n.node->GetComponent<Engine::Text>()) text->text = std::to_string(-n.damage);
        n.node->SetLocalScale(glm::vec3(1.4f));
        Engine::Tweens::Scale(n.node.Get(), 1.0f, 0.2f).SetEase(Engine::Ease::OutQuad);
        return;
    }
    const float away = t.enemy ? 1.0f : -1.0f;
    Engine::Node* node = GetWorld()->CreateNode("Damage", numbers.Get());
    auto* rt = node->AddComponent<Engine::RectTransform>();
    rt->sizeDelta = glm::vec2(260, numberSize * 1.4f);
    rt->anchoredPosition = FreeSpot(NumberStart(t), NumberSize(damage), away);
    auto* text = node->AddComponent<Engine::Text>();
    text->text = std::to_string(-damage);
    text->fontSize = numberSize;
    text->color = t.enemy ? HitOnEnemy : HitOnPlayer;
    node->SetLocalScale(glm::vec3(1.4f));
    Engine::Tweens::Scale(node, 1.0f, 0.2f).SetEase(Engine::Ease::OutQuad);
    numbers_.push_back({node, t.unit, damage, 0, away});
}

void BattleHud::AgeNumbers(float dt) {
    // Numbers belong to the fight: the end screens start clean.
    const bool playing = GAME && GAME->state() == States::Playing;
    for (auto& n : numbers_) {
        if (!n.node) continue;
        // Puts the number at the end of its life, so it is destroyed further down in this same
        // pass.
        if (!playing) n.age = numberLife;
        n.age += dt;
        auto* rt = n.node->GetComponent<Engine::RectTransform>();
        rt->anchoredPosition.y += n.away * numberRise * dt;
        // Holds for the first half, then fades.
        const float fade = std::clamp(2.0f * (1.0f - n.age / numberLife), 0.0f, 1.0f);
        if (auto* text = n.node->GetComponent<Engine::Text>()) text->color.a = fade;
        if (n.age >= numberLife) GetWorld()->Destroy(n.node.Get());
    }
    // Testing the age as well drops the entries whose nodes were destroyed in the loop above,
    // without relying on their references being empty already.
    std::erase_if(numbers_, [this](const Number& n) { return !n.node || n.age >= numberLife; });
}

// Turns a screen point into a position measured from the centre of the container's rectangle,
// undoing the container's scale and offset on the way. Without a RectTransform the point comes
// back unchanged.
glm::vec2 BattleHud::ToLayout(Engine::Node* container, const glm::vec2& screen) const {
    auto* rt = container ? container->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return screen;
    const glm::vec4 local = glm::inverse(rt->WorldMatrix()) * glm::vec4(screen, 0, 1);
    return glm::vec2(local) - rt->LocalRect().Center();
}

// Works out where the fighters are drawn, from the end of the tile phase until play stops. Nothing
// here moves a unit's node: the result goes to its MonsterAnim as an offset and a direction to
// face.
void BattleHud::Stage(float dt) {
    const bool staged =
        map_ && PLAYER && PLAYER->TilePhaseEnded() && GAME && GAME->state() == States::Playing;
    if (!staged) return;
    std::vector<Monster*> units = PLAYER->GetNode()->GetComponentsInChildren<Monster>();
    for (const auto& enemy : map_->enemies)
        if (enemy) units.push_back(enemy.Get());
    // The loops below use MonsterAnim without a check and rely on this filter. It also removes the
    // fallen, so a unit whose target has died finds no index for it.
    std::erase_if(units,
                  [](const Monster* m) { return m->hp <= 0 || !m->GetNode()->GetComponent<MonsterAnim>(); });
    auto ground = [](const glm::vec3& p) { return glm::vec2(p.x, p.z); };
    if (!fieldSet_) {
        // The places' row and the enemies' line as they stand when the phase ends: the camera
        // shows all of it.
        fieldSet_ = true;
        // Starts inside out, so the first point widened sets both corners.
        field_ = {glm::vec2(1e9f), glm::vec2(-1e9f)};
        auto widen = [this](const glm::vec2& p, float margin) {
            // The margin applies along x only; in depth the field reaches just to the outermost
            // points.
            field_.min = glm::min(field_.min, p - glm::vec2(margin, 0));
            field_.max = glm::max(field_.max, p + glm::vec2(margin, 0));
        };
        // Half the spacing of the first two places is added at each end, so the row counts from
        // edge to edge. Places from x = 0 to 6 spaced by 2, with a margin of 1, span -2 to 8.
        const float step = PLAYER->places.size() > 1 && PLAYER->places[0] && PLAYER->places[1]
                               ? glm::distance(PLAYER->places[0]->Position(), PLAYER->places[1]->Position())
                               : 1.0f;
        for (const auto& place : PLAYER->places)
            if (place) widen(ground(place->Position()), 0.5f * step + fieldMargin);
        for (const Monster* unit : units)
            widen(ground(unit->GetNode()->Position()), fieldMargin);
    }
    std::vector<BattleStage::Unit> stageUnits;
    std::vector<MonsterAnim*> anims;
    for (const Monster* unit : units) {
        auto* anim = unit->GetNode()->GetComponent<MonsterAnim>();
        BattleStage::Unit u;
        u.position = ground(unit->GetNode()->Position());
        u.offset = ground(anim->StageOffset());
        u.radius = anim->Footprint();
        u.enemy = unit->isEnemy;
        // Targets are passed as indices into units, with -1 for none. That holds only while units,
        // stageUnits, anims and offsets share one order.
        const auto found = std::find(units.begin(), units.end(), unit->target.Get());
        u.target = found == units.end() ? -1 : static_cast<int>(found - units.begin());
        stageUnits.push_back(u);
        anims.push_back(anim);
    }
    const std::vector<glm::vec2> offsets = BattleStage::Step(stageUnits, field_, dt, stage);
    for (size_t i = 0; i < anims.size(); ++i) {
        const glm::vec2 shown = stageUnits[i].position + offsets[i];
        const int t = stageUnits[i].target;
        // Measured between the drawn positions, both with their new offsets, so units face each
        // other where the player sees them. Without a target the direction is zero.
        const glm::vec2 towards = t >= 0 ? stageUnits[t].position + offsets[t] - shown : glm::vec2(0.0f);
        anims[i]->Stage(glm::vec3(offsets[i].x, 0, offsets[i].y), glm::vec3(towards.x, 0, towards.y));
    }
}

// Places the bars in three passes: find each living unit's spot on screen, push overlapping bars
// apart, then write the positions back.
void BattleHud::PlaceBars() {
    Engine::Camera* camera = CAM && CAM->vlCamera ? CAM->vlCamera.Get() : nullptr;
    const bool shown = camera && GAME && GAME->state() == States::Playing;
    struct Wanted {
        Tracked* t;
        glm::vec2 at;
    };
    std::vector<Wanted> wanted;
    for (auto& t : tracked_) {
        if (!t.bar) continue;
        if (!Alive(t.unit)) {
            GetWorld()->Destroy(t.bar.Get());
            // Only the bar goes. The entry stays in the list because Result counts the fallen from
            // it.
            t.bar = nullptr;
            continue;
        }
        Engine::Node* unit = t.unit->GetNode();
        auto* anim = unit->GetComponent<MonsterAnim>();
        const glm::vec3 top =
            anim ? anim->TopPoint() : unit->Position() + glm::vec3(0, barHeight * unit->LossyScale().y, 0);
        // The depth of -1 stands for "not visible", so a missing camera or the end of play hides
        // the bar through the same test as a point behind the camera.
        const glm::vec3 screen = shown ? camera->WorldToScreenPoint(top) : glm::vec3(0, 0, -1);
        SetActive(t.bar, screen.z > 0);
        if (screen.z <= 0) continue;
        // Keeps a pointer into tracked_, which is valid because nothing is added to or removed
        // from that list during this method.
        wanted.push_back({&t, ToLayout(bars.Get(), glm::vec2(screen)) + glm::vec2(0, barSize.y)});
        const float share =
            std::clamp(static_cast<float>(t.unit->hp) / static_cast<float>(t.maxHp), 0.0f, 1.0f);
        if (t.fill) t.fill->SetLocalScale(glm::vec3(share, 1, 1));
    }
    // Lowest first; a bar that would meet one already placed goes up just above it.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Wanted& a, const Wanted& b) { return a.at.y < b.at.y; });
    std::vector<glm::vec2> spots;
    for (const auto& w : wanted)
        spots.push_back(w.at);
    // StackBars compares a spot only with those before it, hence the sort from low to high. The
    // spots keep the order of wanted, so they can be copied back by index.
    StackBars(spots, barSize, barGap);
    for (size_t i = 0; i < wanted.size(); ++i)
        wanted[i].t->bar->GetComponent<Engine::RectTransform>()->anchoredPosition = spots[i];
}

// Raises each spot until it is clear of all earlier ones; x never changes. With size (100, 10) and
// gap 2, the spots (0, 0), (20, 5) and (10, 6) end at heights 0, 12 and 24: the third first rises
// to 12, meets the second there and rises again.
void BattleHud::StackBars(std::vector<glm::vec2>& spots, const glm::vec2& size, float gap) {
    for (size_t i = 0; i < spots.size(); ++i) {
        glm::vec2& at = spots[i];
        // Each move goes strictly up to one of finitely many heights, so this ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (size_t j = 0; j < i; ++j) {
                const glm::vec2& p = spots[j];
                const float above = p.y + size.y + gap;
                // Rounding could make a spot that already sits at the computed height still look
                // too close; requiring a real rise stops it from being moved there for ever.
                if (std::abs(at.x - p.x) < size.x + gap && std::abs(at.y - p.y) < size.y + gap &&
                    above > at.y) {
                    at.y = above;
                    moved = true;
                }
            }
        }
    }
}

void BattleHud::Finale() {
    // The battle's last fall plays slowly a moment; the end screens wait for it.
    if (finaleDone_ || !report_.fought || !GAME || GAME->state() == States::Playing) return;
    // Set before the state is looked at, so the first state after play uses up the chance even if
    // it is neither a win nor a loss.
    finaleDone_ = true;
    if (GAME->state() == States::Win || GAME->state() == States::Lose)
        GetWorld()->SlowMotion(finalePace, finaleSeconds);
}

// Runs a short timeline from the end of the tile phase: the banner for endMessageTime seconds,
// then the strength panel until the fight has lasted vsAfterFight seconds. Both are hidden as soon
// as play stops.
void BattleHud::ShowEnd(float dt) {
    const bool playing = GAME && GAME->state() == States::Playing;
    if (playing && !ended_ && PLAYER && PLAYER->TilePhaseEnded()) {
        ended_ = true;
        sinceEnd_ = 0;
        bool tilesLeft = false;
        if (map_) {
            // A reference that still points to a tile means the board was not emptied. Special
            // tiles count too, so a board with only those left reads "NoMoreRoom".
            for (const auto& tile : map_->mahjongs)
                tilesLeft = tilesLeft || static_cast<bool>(tile);
            for (const auto& tile : map_->mahjongSpecials)
                tilesLeft = tilesLeft || static_cast<bool>(tile);
        }
        if (tEnd) tEnd->text = GameTexts::Get(tilesLeft ? "NoMoreRoom" : "BoardCleared");
        if (endBanner) {
            endBanner->SetLocalScale(glm::vec3(0.6f));
            Engine::Tweens::Scale(endBanner.Get(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack);
        }
    } else if (ended_) {
        sinceEnd_ += dt;
    }
    SetActive(endBanner, playing && ended_ && sinceEnd_ < endMessageTime);
    const bool vs = playing && ended_ && sinceEnd_ >= endMessageTime && sinceFight_ < vsAfterFight;
    // True just on the frame the panel opens, as it is activated at the end of this method. The
    // strengths are therefore read once and do not follow later losses.
    if (vs && vsPanel && !vsPanel->ActiveSelf()) {
        std::vector<Monster*> team =
            PLAYER ? PLAYER->GetNode()->GetComponentsInChildren<Monster>() : std::vector<Monster*>{};
        std::vector<Monster*> enemies;
        if (map_)
            for (const auto& unit : map_->enemies)
                if (unit) enemies.push_back(unit.Get());
        const glm::ivec2 ours = Strength(team), theirs = Strength(enemies);
        auto show = [](const std::vector<Engine::Ref<Engine::Text>>& lines, const glm::ivec2& strength) {
            if (lines.size() > 0 && lines[0])
                lines[0]->text = GameTexts::Get("TeamHealth", {std::to_string(strength.x)});
            if (lines.size() > 1 && lines[1])
                lines[1]->text = GameTexts::Get("TeamAttack", {std::to_string(strength.y)});
        };
        show(tTeam, ours);
        show(tEnemy, theirs);
        // Tiles left waiting on the places take no part in the fight: they give the ground up.
        if (PLAYER)
            for (Mahjong* tile : PLAYER->GetNode()->GetComponentsInChildren<Mahjong>())
                Engine::Tweens::Scale(tile->GetNode(), 0.0f, 0.3f).SetEase(Engine::Ease::InBack);
        vsPanel->SetLocalScale(glm::vec3(0.7f));
        Engine::Tweens::Scale(vsPanel.Get(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack);
    }
    SetActive(vsPanel, vs);
}

// The map check comes first so that nothing below works with units of a previous board.
void BattleHud::LateUpdate() {
    Map* map = GAME ? GAME->map.Get() : nullptr;
    if (map != map_.Get()) Reset(map);
    const float dt = GetWorld()->DeltaTime();
    if (!report_.fought && map_ && FightStarted()) {
        report_.fought = true;
        sinceFight_ = 0;
        // Tracking comes before Sample in the same frame, so the first comparison starts from the
        // hit points found here. Units joining later are not tracked.
        if (PLAYER)
            for (const auto& unit : PLAYER->playerTeam)
                if (unit) Track(unit.Get());
        for (const auto& unit : map_->enemies)
            if (unit) Track(unit.Get());
        // The team sizes are fixed now; Stars later measures the survivors against them.
        for (const auto& t : tracked_)
            ++(t.enemy ? report_.enemies : report_.team);
    } else if (sinceFight_ >= 0) {
        sinceFight_ += dt;
    }
    ShowEnd(dt);
    Finale();
    // Has to run before PlaceBars, which destroys the bar of a fallen unit: Spawn needs that bar,
    // and without it the fatal blow would show no number.
    Sample();
    Stage(dt);
    PlaceBars();
    AgeNumbers(dt);
}

// Samples once more so that blows since the last frame are included. The survivors are recounted
// from zero, so repeated calls do not add up; a destroyed unit counts as lost.
BattleHud::Report BattleHud::Result() {
    Sample();
    report_.survivors = report_.enemiesLeft = 0;
    for (const auto& t : tracked_)
        if (Alive(t.unit)) ++(t.enemy ? report_.enemiesLeft : report_.survivors);
    return report_;
}

// Leaves out numbers hidden by an inactive parent.
std::vector<Engine::Node*> BattleHud::Numbers() const {
    std::vector<Engine::Node*> out;
    for (const auto& n : numbers_)
        if (n.node && n.node->ActiveInHierarchy()) out.push_back(n.node.Get());
    return out;
}

// Gives null for a unit that is not tracked, has lost its bar by falling, or whose bar is hidden
// at the moment.
Engine::Node* BattleHud::BarOf(const Monster* unit) const {
    for (const auto& t : tracked_)
        if (t.unit.Get() == unit && t.bar && t.bar->ActiveInHierarchy()) return t.bar.Get();
    return nullptr;
}

} // namespace Velmora
