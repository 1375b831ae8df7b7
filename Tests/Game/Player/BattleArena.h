#pragma once
#include "BuildPaths.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/Camera/Camera.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterAnim.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Testing {

// A level in play over the content of Tests/Fixtures/Battle: the game with its camera, a player
// side of three places at z = -4 (x = -2, 0, 2) and a board whose enemy team is one Brute at
// (0, 0, 4). The board's one tile is never touched, so the tile phase goes on until a test ends
// it or starts the battle itself. The tool kit root plays the fight's sounds. Both kinds carry an
// animation controller whose 0.3 s attack hits at 0.15 s, a look-at constraint and a MonsterAnim:
// Raptor (id 1: hp 10, force 4, speed 0.1, cooldown 0.5, range 1) and Brute (id 2: hp 12,
// force 3, speed 0.08, cooldown 0.6, range 1). A fresh settings store per test.
class BattleArena : public GameFixture {
protected:
    void SetUp() override {
        OpenEnvironment(std::filesystem::path(TESTS_FIXTURES) / "Battle", "velmora-battle", 7);
        // Both kinds met already: units show no new-kind effect.
        Velmora::ADataManager::SetBool("Save1", true);
        Velmora::ADataManager::SetBool("Save2", true);
        h.world.Instantiate(*Engine::Resources::LoadTemplate("Toolkit/VLManager"));
        ASSERT_TRUE(h.world.LoadScene("Scenes/Arena"));
        h.Frames(1);
        ASSERT_TRUE(game() && map() && player());
        game()->state(Velmora::States::Playing);
    }
    void TearDown() override { CloseEnvironment(); }

    Velmora::Game* game() const { return Velmora::VLBehaviour::GAME.Get(); }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }
    Velmora::Map* map() const { return game() ? game()->map.Get() : nullptr; }
    Velmora::GameUtils::SoundManager* sound() const {
        return Velmora::VLBehaviour::VLMANAGER->soundManager.Get();
    }
    Engine::Node* cameraNode() const { return Velmora::VLBehaviour::CAM->vlCamera->GetNode(); }
    Velmora::Monster* enemy(size_t i) const { return map()->enemies[i].Get(); }

    // A dinosaur of the kind standing on place i, made the way a merge makes one.
    Velmora::Monster* OnPlace(size_t i, const std::string& kind = "Raptor") {
        Engine::Node* place = player()->places[i].Get();
        return h.world.Instantiate(*Template(kind), place, place->Position(), place->Rotation());
    }
    // One more enemy at a world position, listed after the board's own.
    Velmora::Monster* AddEnemy(const glm::vec3& at, const std::string& kind = "Brute") {
        Velmora::Monster* unit = h.world.Instantiate(*Template(kind), map()->enemiesParent.Get(), at);
        unit->isEnemy = true;
        map()->enemies.emplace_back(unit);
        return unit;
    }
    static Velmora::Monster* Template(const std::string& kind) {
        return Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/" + kind);
    }
    // Effects made so far under the board, by name, in creation order.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        Engine::Node* board = map()->GetNode();
        for (size_t i = 0; i < board->ChildCount(); ++i)
            if (board->Child(i)->Name().ends_with("Fx")) names.push_back(board->Child(i)->Name());
        return names;
    }
    // Whether an effect has played: its sound channel exists.
    bool Played(const std::string& name) const {
        Engine::Node* channels = sound()->GetNode();
        for (size_t i = 0; i < channels->ChildCount(); ++i)
            if (channels->Child(i)->Name() == "AudioSourceEffects-" + name) return true;
        return false;
    }
    // How many of the three punch sounds have played.
    int Punches() const { return Played("Punch1") + Played("Punch2") + Played("Punch3"); }
    static bool Walking(Velmora::Monster* unit) { return unit->_animator->GetBool("walk"); }

    Harness h;
};

} // namespace Testing
