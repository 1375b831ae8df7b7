#pragma once
#include "BuildPaths.h"
#include "Engine/Camera/Camera.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Testing {

// The game's main loop over the fixture content of Tests/Fixtures/Game: a scene with the game,
// its managers, a camera looking down on the board, five places with swap controls between
// them, and two boards (Map0: three tiles in a row; Map1: four tiles under three). Kinds:
// Monster1 evolves into Monster2; Monster3 does not evolve. A fresh settings store per test.
class GameScene : public GameFixture {
protected:
    void SetUp() override {
        OpenEnvironment(std::filesystem::path(TESTS_FIXTURES) / "Game", "velmora-game", 11);
        Engine::Screen::SetSize(1248, 2688);
    }
    void TearDown() override { CloseEnvironment(); }

    // The tool kit root with the two managers that level reports need.
    Velmora::GameUtils::VLManager* AddToolkit() {
        Engine::Node* root = h.world.Instantiate(*Engine::Resources::LoadTemplate("Toolkit/VLManager"));
        return root->GetComponent<Velmora::GameUtils::VLManager>();
    }

    // Loads the scene at the stored level and runs its first frame (home state, board built).
    void Start(int level = 1) {
        Velmora::ADataManager::SetInt("LEVEL", level);
        ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
        h.Frames(1);
        ASSERT_TRUE(game() && map());
    }
    // Starts and enters the playing state, with every uncovered tile unlocked.
    void Play(int level = 1) {
        Start(level);
        game()->state(Velmora::States::Playing);
        h.Frames(3);
    }

    Velmora::Game* game() const { return Velmora::VLBehaviour::GAME.Get(); }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }
    Velmora::Map* map() const { return game() ? game()->map.Get() : nullptr; }
    Engine::Node* place(size_t i) const { return player()->places[i].Get(); }
    Velmora::Mahjong* tile(const std::string& name) const {
        Engine::Node* n = map()->GetNode()->Find("Tiles/" + name);
        return n ? n->GetComponent<Velmora::Mahjong>() : nullptr;
    }
    static Velmora::Monster* Kind(int id) {
        return Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster" + std::to_string(id));
    }
    // Gives the named tiles these kinds, in order (the deal is random).
    void Deal(const std::vector<std::string>& names, const std::vector<int>& kinds) {
        for (size_t i = 0; i < names.size(); ++i) {
            Velmora::Mahjong* m = tile(names[i]);
            ASSERT_TRUE(m) << names[i];
            m->monster = Kind(kinds[i]);
            m->Init();
        }
    }
    // A touch on the tile's top, through the camera and the touch routing, delivered next frame.
    void Touch(Velmora::Mahjong* m) {
        ASSERT_TRUE(m);
        Engine::Camera* camera = Velmora::VLBehaviour::CAM->vlCamera.Get();
        const glm::vec3 p = camera->WorldToScreenPoint(m->GetNode()->Position() + glm::vec3(0, 0.27f, 0));
        Engine::TouchInput::Of(h.world).Touch({p.x, p.y});
        h.Frames(1);
    }
    void Touch(const std::string& name) { Touch(tile(name)); }
    // The dinosaurs standing on a place (tiles being destroyed are not counted once gone).
    std::vector<Velmora::Monster*> Dinosaurs(size_t i) const {
        return place(i)->GetComponentsInChildren<Velmora::Monster>();
    }
    bool Listed(Velmora::Mahjong* m) const {
        for (const auto& entry : map()->mahjongs)
            if (entry.Get() == m) return true;
        return false;
    }

    Harness h;
};

} // namespace Testing
