/*
 * Checks how the settings manager gets its window: from the configuration's template when that
 * overrides the default and holds a SettingsWindow, otherwise from the default template, and none
 * at all when neither is there. Make builds a small tree of root and manager by hand, and the
 * creation steps then choose the template and make the window as a child of the manager's node.
 * The tests look at that child, at the log and at what Show does. The root pointer VLMANAGER is
 * static, so it is cleared before and after each test.
 */
#include "BuildPaths.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Velmora::GameUtils::SettingManager;
using Velmora::GameUtils::SettingsWindow;
using Velmora::GameUtils::VLConfig;
using Velmora::GameUtils::VLManager;

// A root built by hand with a settings manager under it, over the shipped window template.
class SettingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VLManager::VLMANAGER = nullptr;
        // Templates are cached, so those loaded from another root would still be handed out after
        // the change. The cache is dropped only when the root really differs, which spares the
        // following tests a reload.
        if (Engine::Resources::Root() != VELMORA_RESOURCE_DIR) {
            Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
            Engine::Resources::ClearCache();
        }
        Engine::RegisterEngineComponents();
        Velmora::GameUtils::RegisterGameUtilsComponents();
    }
    void TearDown() override { VLManager::VLMANAGER = nullptr; }

    // Gives null both when the template cannot be loaded and when its root node carries no
    // SettingsWindow.
    static SettingsWindow* Template(const std::string& path) {
        Engine::Node* root = Engine::Resources::LoadTemplate(path);
        return root ? root->GetComponent<SettingsWindow>() : nullptr;
    }
    // The root and its manager, created (their creation steps run) with this configuration.
    SettingManager& Make(std::shared_ptr<VLConfig> config, SettingsWindow* defaultTemplate) {
        Engine::Node* rootNode = h.world.CreateNode("VLManager");
        // While the node is inactive the creation steps wait. Configuration and default template
        // can so be filled in first; on an active node the steps would run inside AddComponent,
        // before either is set.
        rootNode->SetActive(false);
        rootNode->AddComponent<VLManager>()->vlConfig = std::move(config);
        auto* manager = rootNode->CreateChild("SettingManager")->AddComponent<SettingManager>();
        manager->defaultSettingsWindowTemplate = defaultTemplate;
        // Activating the root runs the creation steps of both components, so the window has been
        // made, or refused, when Make returns.
        rootNode->SetActive(true);
        return *manager;
    }

    Testing::Harness h;
};

TEST_F(SettingManagerTest, MakesItsWindowHiddenUnderItsNodeAndShowsIt) {
    SettingManager& manager = Make(std::make_shared<VLConfig>(), Template("SettingsWindow"));
    EXPECT_EQ(VLManager::VLMANAGER->settingManager.Get(), &manager);
    SettingsWindow* window = manager.settingsWindow.Get();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetNode()->Parent(), manager.GetNode());
    EXPECT_FALSE(window->GetNode()->ActiveSelf());

    manager.Show();
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    // The window has two ways out, the close button and the dark background behind it. It is shown
    // again on each pass because the press before has hidden it.
    for (Engine::Button* close : {window->bClose.Get(), window->bCloseBlackBG.Get()}) {
        ASSERT_TRUE(close);
        manager.Show();
        close->Press();
        EXPECT_FALSE(window->GetNode()->ActiveSelf()) << close->GetNode()->Name();
    }
}

TEST_F(SettingManagerTest, TheConfigurationsOwnWindowIsUsedWhenItOverridesTheDefault) {
    auto config = std::make_shared<VLConfig>();
    config->overrideSettingsWindow = true;
    config->newSettingsWindowTemplate = Engine::Resources::LoadTemplate("SettingsWindow");
    // There is no default to fall back on, so a window under the manager can only come from the
    // configuration's template.
    SettingManager& manager = Make(config, nullptr);
    ASSERT_TRUE(manager.settingsWindow);
    EXPECT_EQ(manager.GetNode()->ChildCount(), 1u);
}

TEST_F(SettingManagerTest, AnOverridingTemplateWithoutAWindowFallsBackToTheDefault) {
    auto config = std::make_shared<VLConfig>();
    config->overrideSettingsWindow = true;
    config->newSettingsWindowTemplate = Engine::Resources::LoadTemplate("Effects/Hit");
    // The template must load and merely lack the component. If it were absent, the fallback would
    // be tested for a different reason.
    ASSERT_TRUE(config->newSettingsWindowTemplate);
    // Capturing has to begin before Make, because the message is logged while the manager is being
    // created.
    Testing::LogCapture logs;
    SettingManager& manager = Make(config, Template("SettingsWindow"));
    EXPECT_TRUE(logs.Contains("the game's settings window has no SettingsWindow"));
    ASSERT_TRUE(manager.settingsWindow);
    EXPECT_EQ(manager.settingsWindow->GetNode()->Name(), "SettingsWindow");
}

TEST_F(SettingManagerTest, WithoutATemplateShowingLogsNothingMoreAndDoesNothing) {
    Testing::LogCapture logs;
    SettingManager& manager = Make(std::make_shared<VLConfig>(), nullptr);
    EXPECT_TRUE(logs.Contains("no settings window template"));
    EXPECT_FALSE(manager.settingsWindow);
    // Show must cope with a missing window: it returns without making one, so the manager's node
    // still has no child.
    manager.Show();
    EXPECT_EQ(manager.GetNode()->ChildCount(), 0u);
}

} // namespace
