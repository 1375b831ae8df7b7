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
}

void BattleHud::Start() {
    SetActive(endBanner, false);
    SetActive(vsPanel, false);
}

glm::ivec2 BattleHud::Strength(const std::vector<Monster*>& team) {
    glm::ivec2 total(0);
    for (const Monster* unit : team)
        if (unit) total += glm::ivec2(std::max(unit->hp, 0), unit->force);
    return total;
}

int BattleHud::Stars(const Report& report) {
    if (!report.fought || report.team <= 0) return 1;
    if (report.survivors >= report.team) return 3;
    return report.survivors * 2 >= report.team ? 2 : 1;
}

void BattleHud::Reset(Map* map) {
    map_ = map;
    for (const auto& t : tracked_)
        if (t.bar) GetWorld()->Destroy(t.bar.Get());
    for (const auto& n : numbers_)
        if (n.node) GetWorld()->Destroy(n.node.Get());
    tracked_.clear();
    numbers_.clear();
    report_ = {};
    ended_ = false;
    sinceEnd_ = 0;
    sinceFight_ = -1;
    SetActive(endBanner, false);
    SetActive(vsPanel, false);
}

bool BattleHud::FightStarted() const {
    if (PLAYER)
        for (const auto& unit : PLAYER->playerTeam)
            if (unit && unit->_isFighting) return true;
    if (map_)
        for (const auto& unit : map_->enemies)
            if (unit && unit->_isFighting) return true;
    return false;
}

void BattleHud::Track(Monster* unit) {
    Tracked t;
    t.unit = unit;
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
        rt->SetOffsets(glm::vec2(barBorder), glm::vec2(-barBorder));
        auto* anim = unit->GetNode()->GetComponent<MonsterAnim>();
        fill->AddComponent<Engine::Image>()->color = anim ? anim->SideColor() : Engine::Color::White();
        t.bar = bar;
        t.fill = fill;
    }
    tracked_.push_back(std::move(t));
}

void BattleHud::Sample() {
    for (auto& t : tracked_) {
        if (!t.unit) continue;
        const int hp = t.unit->hp;
        if (hp < t.lastHp) {
            // Only the hit points the unit still had count as damage; the number shows the blow.
            const int lost = t.lastHp - std::max(hp, 0);
            if (t.enemy) report_.damageDealt += std::max(lost, 0);
            Spawn(t, t.lastHp - hp);
        }
        t.lastHp = hp;
    }
}

void BattleHud::Spawn(const Tracked& t, int damage) {
    if (!numbers || !t.bar) return;
    auto* barRect = t.bar->GetComponent<Engine::RectTransform>();
    Engine::Node* node = GetWorld()->CreateNode("Damage", numbers.Get());
    auto* rt = node->AddComponent<Engine::RectTransform>();
    rt->sizeDelta = glm::vec2(260, numberSize * 1.4f);
    rt->anchoredPosition = barRect->anchoredPosition + glm::vec2(0, numberSize * 0.6f);
    auto* text = node->AddComponent<Engine::Text>();
    text->text = std::to_string(-damage);
    text->fontSize = numberSize;
    text->color = t.enemy ? HitOnEnemy : HitOnPlayer;
    node->SetLocalScale(glm::vec3(1.4f));
    Engine::Tweens::Scale(node, 1.0f, 0.2f).SetEase(Engine::Ease::OutQuad);
    numbers_.push_back({node, 0});
}

void BattleHud::AgeNumbers(float dt) {
    // Numbers belong to the fight: the end screens start clean.
    const bool playing = GAME && GAME->state() == States::Playing;
    for (auto& n : numbers_) {
        if (!n.node) continue;
        if (!playing) n.age = numberLife;
        n.age += dt;
        auto* rt = n.node->GetComponent<Engine::RectTransform>();
        rt->anchoredPosition.y += numberRise * dt;
        // Holds for the first half, then fades.
        const float fade = std::clamp(2.0f * (1.0f - n.age / numberLife), 0.0f, 1.0f);
        if (auto* text = n.node->GetComponent<Engine::Text>()) text->color.a = fade;
        if (n.age >= numberLife) GetWorld()->Destroy(n.node.Get());
    }
    std::erase_if(numbers_, [this](const Number& n) { return !n.node || n.age >= numberLife; });
}

glm::vec2 BattleHud::ToLayout(Engine::Node* container, const glm::vec2& screen) const {
    auto* rt = container ? container->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return screen;
    const glm::vec4 local = glm::inverse(rt->WorldMatrix()) * glm::vec4(screen, 0, 1);
    return glm::vec2(local) - rt->LocalRect().Center();
}

void BattleHud::PlaceBars() {
    Engine::Camera* camera = CAM && CAM->vlCamera ? CAM->vlCamera.Get() : nullptr;
    const bool shown = camera && GAME && GAME->state() == States::Playing;
    for (auto& t : tracked_) {
        if (!t.bar) continue;
        if (!Alive(t.unit)) {
            GetWorld()->Destroy(t.bar.Get());
            t.bar = nullptr;
            continue;
        }
        Engine::Node* unit = t.unit->GetNode();
        auto* anim = unit->GetComponent<MonsterAnim>();
        const glm::vec3 top =
            anim ? anim->TopPoint() : unit->Position() + glm::vec3(0, barHeight * unit->LossyScale().y, 0);
        const glm::vec3 screen = shown ? camera->WorldToScreenPoint(top) : glm::vec3(0, 0, -1);
        SetActive(t.bar, screen.z > 0);
        if (screen.z <= 0) continue;
        t.bar->GetComponent<Engine::RectTransform>()->anchoredPosition =
            ToLayout(bars.Get(), glm::vec2(screen)) + glm::vec2(0, barSize.y);
        const float share =
            std::clamp(static_cast<float>(t.unit->hp) / static_cast<float>(t.maxHp), 0.0f, 1.0f);
        if (t.fill) t.fill->SetLocalScale(glm::vec3(share, 1, 1));
    }
}

void BattleHud::ShowEnd(float dt) {
    const bool playing = GAME && GAME->state() == States::Playing;
    if (playing && !ended_ && PLAYER && PLAYER->TilePhaseEnded()) {
        ended_ = true;
        sinceEnd_ = 0;
        bool tilesLeft = false;
        if (map_) {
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
        vsPanel->SetLocalScale(glm::vec3(0.7f));
        Engine::Tweens::Scale(vsPanel.Get(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack);
    }
    SetActive(vsPanel, vs);
}

void BattleHud::LateUpdate() {
    Map* map = GAME ? GAME->map.Get() : nullptr;
    if (map != map_.Get()) Reset(map);
    const float dt = GetWorld()->DeltaTime();
    if (!report_.fought && map_ && FightStarted()) {
        report_.fought = true;
        sinceFight_ = 0;
        if (PLAYER)
            for (const auto& unit : PLAYER->playerTeam)
                if (unit) Track(unit.Get());
        for (const auto& unit : map_->enemies)
            if (unit) Track(unit.Get());
        for (const auto& t : tracked_)
            ++(t.enemy ? report_.enemies : report_.team);
    } else if (sinceFight_ >= 0) {
        sinceFight_ += dt;
    }
    ShowEnd(dt);
    Sample();
    PlaceBars();
    AgeNumbers(dt);
}

BattleHud::Report BattleHud::Result() {
    Sample();
    report_.survivors = report_.enemiesLeft = 0;
    for (const auto& t : tracked_)
        if (Alive(t.unit)) ++(t.enemy ? report_.enemiesLeft : report_.survivors);
    return report_;
}

Engine::Node* BattleHud::BarOf(const Monster* unit) const {
    for (const auto& t : tracked_)
        if (t.unit.Get() == unit && t.bar && t.bar->ActiveInHierarchy()) return t.bar.Get();
    return nullptr;
}

} // namespace Velmora
