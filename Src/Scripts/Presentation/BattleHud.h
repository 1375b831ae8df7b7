#pragma once
#include "Engine/Color.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Node;
class Text;
} // namespace Engine

namespace Velmora {

class Map;
class Monster;

// What a player sees of a battle beyond the units themselves, on a screen canvas: a short
// message when the tile phase ends, a "vs" card with both teams' strength while the board
// clears, then a health bar over every fighting unit and damage numbers that rise and fade.
// It only watches the units' hit points; the battle itself runs without it. It also keeps the
// battle's figures (survivors, damage dealt) for the end screens.
class BattleHud : public VLBehaviour {
    ENGINE_COMPONENT(BattleHud)
public:
    // The message at the end of the tile phase ("No more room!" / "Board cleared!").
    Engine::Ref<Engine::Node> endBanner;
    Engine::Ref<Engine::Text> tEnd;
    // The card shown while the board clears, until shortly after the fight starts.
    Engine::Ref<Engine::Node> vsPanel;
    // Each side's total health, then its total attack.
    std::vector<Engine::Ref<Engine::Text>> tTeam;
    std::vector<Engine::Ref<Engine::Text>> tEnemy;
    // Bars and numbers are made under these (the bars below the numbers).
    Engine::Ref<Engine::Node> bars;
    Engine::Ref<Engine::Node> numbers;
    // Reference pixels.
    glm::vec2 barSize{150.0f, 22.0f};
    float barBorder = 4.0f;
    float numberSize = 58.0f;
    float numberRise = 160.0f;
    // Seconds.
    float numberLife = 0.9f;
    float endMessageTime = 1.6f;
    float vsAfterFight = 0.6f;
    // World units above a unit's node, at its scale, where its bar floats when it has no picture.
    float barHeight = 1.45f;
    // A bar's fill takes its unit's side colour (the ring's); this is its backing.
    Engine::Color barBack{0.08f, 0.08f, 0.1f, 0.85f};

    // The battle's figures so far (a finished battle keeps its own until the next board).
    struct Report {
        bool fought = false;
        int team = 0;      // the player's units that entered the battle
        int survivors = 0; // of them, alive now
        int enemies = 0;
        int enemiesLeft = 0;
        int damageDealt = 0; // hit points the enemies lost
    };
    // Catches the hits of this frame first (the last hit ends the battle before the late step).
    Report Result();
    // Total hit points and force of a team.
    static glm::ivec2 Strength(const std::vector<Monster*>& team);
    // Stars for a won battle: 3 when no unit was lost, 2 when at least half survived, else 1.
    static int Stars(const Report& report);

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
    void LateUpdate() override;

    // The bar drawn over a unit now, if any (tests and the layout checks).
    Engine::Node* BarOf(const Monster* unit) const;

private:
    struct Tracked {
        Engine::Ref<Monster> unit;
        Engine::Ref<Engine::Node> bar;
        Engine::Ref<Engine::Node> fill;
        int maxHp = 1;
        int lastHp = 0;
        bool enemy = false;
    };
    struct Number {
        Engine::Ref<Engine::Node> node;
        float age = 0;
    };

    void Reset(Map* map);
    void Track(Monster* unit);
    void Sample();
    void PlaceBars();
    void Spawn(const Tracked& t, int damage);
    void AgeNumbers(float dt);
    void ShowEnd(float dt);
    bool FightStarted() const;
    // Screen pixels to the anchored position of a centred child of the given container.
    glm::vec2 ToLayout(Engine::Node* container, const glm::vec2& screen) const;

    Engine::Ref<Map> map_;
    std::vector<Tracked> tracked_;
    std::vector<Number> numbers_;
    Report report_;
    bool ended_ = false; // the end of the tile phase has been seen on this board
    float sinceEnd_ = 0; // seconds since then
    float sinceFight_ = -1;
};

} // namespace Velmora
