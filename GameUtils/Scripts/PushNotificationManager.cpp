/*
 * Registers this component with the tool kit's root on waking, if there is one.
 */
#include "GameUtils/Scripts/PushNotificationManager.h"

#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

void PushNotificationManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->pushNotificationManager = this;
}

} // namespace Velmora::GameUtils
