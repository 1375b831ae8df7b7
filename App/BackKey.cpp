#include "App/BackKey.h"

#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora::App {

bool PressBack() {
    GameUtils::VLManager* root = GameUtils::VLManager::instance.Get();
    if (root && root->adsManager && root->adsManager->Back()) return true;
    GameUtils::SettingManager* settings = root ? root->settingManager.Get() : nullptr;
    if (settings && settings->settingsWindow && settings->settingsWindow->Back()) return true;
    return AMenu::Back();
}

} // namespace Velmora::App
