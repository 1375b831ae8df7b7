/*
 * Offers the back key to the advertisement manager, then to the settings window, and stops at the
 * first that handles it; a missing object counts as not handling it.
 */
#include "Host/ToolkitBack.h"

#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::Host {

bool ToolkitBack() {
    GameUtils::VLManager* root = GameUtils::VLManager::VLMANAGER.Get();
    if (root && root->adsManager && root->adsManager->Back()) return true;
    GameUtils::SettingManager* settings = root ? root->settingManager.Get() : nullptr;
    return settings && settings->settingsWindow && settings->settingsWindow->Back();
}

} // namespace Velmora::Host
