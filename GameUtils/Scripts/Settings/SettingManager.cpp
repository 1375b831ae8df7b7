/*
 * Creates the settings window when the component awakes, preferring the template named by the
 * configuration and falling back to the default one, then runs its Init. The result is kept in
 * settingsWindow, which stays null when no template yields a window, and Show then does nothing.
 */
#include "GameUtils/Scripts/Settings/SettingManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

void SettingManager::Fields(Engine::FieldIO& io) {
    io("defaultSettingsWindowTemplate", defaultSettingsWindowTemplate);
}

void SettingManager::Awake() {
    VLManager* root = VLMANAGER.Get();
    if (root) root->settingManager = this;
    Engine::World* world = GetWorld();
    const VLConfig* config = root ? root->vlConfig.get() : nullptr;
    if (config && config->overrideSettingsWindow && config->newSettingsWindowTemplate) {
        Engine::Node* copy = world->Instantiate(*config->newSettingsWindowTemplate, GetNode());
        // This template is a plain node, so its window component has to be looked up; a copy
        // without one is destroyed and settingsWindow stays null, which lets the default template
        // below take over.
        settingsWindow = copy->GetComponent<SettingsWindow>();
        if (!settingsWindow) {
            Engine::Log::Error(
                "[GameUtils] SettingManager : the game's settings window has no SettingsWindow",
                copy->Name());
            world->Destroy(copy);
        }
    }
    if (!settingsWindow && defaultSettingsWindowTemplate)
        settingsWindow = world->Instantiate(*defaultSettingsWindowTemplate, GetNode());
    if (!settingsWindow) {
        Engine::Log::Error("[GameUtils] SettingManager : no settings window template");
        return;
    }
    settingsWindow->Init();
}

void SettingManager::Show() {
    if (settingsWindow) settingsWindow->Show();
}

} // namespace Velmora::GameUtils
