#pragma once
#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Testing {

// The shipped game as a player meets it: the tool kit's root and the main scene from the real
// resources, on a screen of the reference size (1248 x 2688, so screen pixels are layout units),
// with a fresh settings store and data folder per test. Buttons are pressed by touches at their
// centres, delivered in the next frame.
class MenuScene : public GameFixture {
protected:
    void SetUp() override {
        OpenEnvironment(VELMORA_RESOURCE_DIR, "velmora-menus", 5);
        Engine::Screen::SetSize(1248, 2688);
    }
    void TearDown() override { CloseEnvironment(); }

    // The tool kit and the scene at the stored level, through the first frame (home state).
    void Start(int level = 1) {
        Velmora::ADataManager::SetInt("LEVEL", level);
        Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
        ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
        h.Frames(2);
        ASSERT_TRUE(game());
        ASSERT_EQ(game()->state(), Velmora::States::Home);
    }
    // Starts and presses play.
    void Play(int level = 1) {
        Start(level);
        Touch(home()->bPlay.Get());
        ASSERT_EQ(game()->state(), Velmora::States::Playing);
    }

    static glm::vec2 Centre(const Engine::Component* element) {
        auto* rt = element->GetNode()->GetComponent<Engine::RectTransform>();
        auto c = rt->WorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Touch(const glm::vec2& point) {
        Engine::TouchInput::Of(h.world).Touch(point);
        h.Frames(1);
    }
    void Touch(const Engine::Button* button) {
        ASSERT_TRUE(button);
        Touch(Centre(button));
    }
    // The button a touch at the element's centre reaches now.
    Engine::Button* ButtonOver(const Engine::Component* element) {
        return Engine::TouchInput::Of(h.world).ButtonAt(Centre(element));
    }

    Velmora::Game* game() const { return Velmora::VLBehaviour::GAME.Get(); }
    Velmora::MenuHome* home() const { return game()->menuHome.Get(); }
    Velmora::MenuGame* play() const { return game()->menuGame.Get(); }
    Velmora::GameUtils::VLManager* toolkit() const { return Velmora::GameUtils::VLManager::VLMANAGER.Get(); }
    int Level() const { return Velmora::VLBehaviour::DATAMANAGER->GetLevel(); }
    Engine::Node* Dex() const { return game()->menuDex.Get(); }
    static bool Shown(const Engine::Component* c) { return c && c->GetNode()->ActiveInHierarchy(); }
    // Which of the four screens are active: home, game, lose, win.
    std::vector<bool> Screens() const {
        return {Shown(game()->menuHome.Get()), Shown(game()->menuGame.Get()), Shown(game()->menuLose.Get()),
                Shown(game()->menuWin.Get())};
    }

    Harness h;
};

} // namespace Testing
