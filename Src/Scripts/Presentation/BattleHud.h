#pragma once
#include "Engine/Color.h"
#include "Src/Scripts/Presentation/BattleStage.h"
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

// What a player sees of a battle beyond the units' own pictures, on a screen canvas: a short
// message when the tile phase ends, a "vs" card with both teams' strength while the board
// clears, then a health bar over every fighting unit (stacked upwards where two would meet) and
// damage numbers that drift away from the front and fade (set apart, and one number for quick
// blows on one unit), so no number lands on the other line.
// It stages the units (BattleStage) from the end of the tile phase, and slows the game's clock a
// moment when the last unit falls. It only watches the units; the battle itself runs without
// it. It also keeps the battle's figures (survivors, damage dealt) for the end screens.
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
    // Per second, away from the front: up from an enemy's bar, down from a player unit's feet.
    float numberRise = 160.0f;
    // Seconds.
    float numberLife = 0.9f;
    float endMessageTime = 1.6f;
    float vsAfterFight = 0.6f;
    // World units above a unit's node, at its scale, where its bar floats when it has no picture.
    float barHeight = 1.45f;
    // A bar's fill takes its unit's side colour (the ring's); this is its backing.
    Engine::Color barBack{0.08f, 0.08f, 0.1f, 0.85f};
    // Reference pixels between two stacked bars, or two numbers set apart.
    float barGap = 3.0f;
    // Seconds within which blows on one unit add up into one number.
    float numberGroup = 0.3f;
    // The stage: how the units are shown, and the field they keep to (world units beyond the
    // places' row at the sides).
    BattleStage::Settings stage;
    float fieldMargin = 0.3f;
    // The last fall: the game's pace, and its length in real seconds (the end screens wait it).
    float finalePace = 0.3f;
    float finaleSeconds = 0.9f;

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
    // The damage numbers shown now.
    std::vector<Engine::Node*> Numbers() const;

    // Bars at these spots (lowest first) made not to meet: each one that would meet one before
    // it goes up just above it. A spot so far out that a bar's height is lost in its rounding
    // stays where it is rather than climbing for ever.
    static void StackBars(std::vector<glm::vec2>& spots, const glm::vec2& size, float gap);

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
        Engine::Ref<Monster> unit;
        int damage = 0;
        float age = 0;
        float away = 1; // +1 drifts up (an enemy's), -1 down (a player unit's)
    };

    void Reset(Map* map);
    void Track(Monster* unit);
    void Sample();
    void Stage(float dt);
    void PlaceBars();
    void Spawn(const Tracked& t, int damage);
    // Where a new number of this size goes: the first spot near `at`, or further `away`, clear
    // of every other one.
    glm::vec2 FreeSpot(const glm::vec2& at, const glm::vec2& size, float away) const;
    // Where a new number starts: over an enemy's bar, under a player unit's ring.
    glm::vec2 NumberStart(const Tracked& t) const;
    glm::vec2 NumberSize(int damage) const;
    void Finale();
    void AgeNumbers(float dt);
    void ShowEnd(float dt);
    bool FightStarted() const;
    // Screen pixels to the anchored position of a centred child of the given container.
    glm::vec2 ToLayout(Engine::Node* container, const glm::vec2& screen) const;

    Engine::Ref<Map> map_;
    std::vector<Tracked> tracked_;
    std::vector<Number> numbers_;
    Report report_;
    BattleStage::Field field_;
    bool fieldSet_ = false;
    bool finaleDone_ = false;
    bool ended_ = false; // the end of the tile phase has been seen on this board
    float sinceEnd_ = 0; // seconds since then
    float sinceFight_ = -1;
};

} // namespace Velmora
