#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <string>

namespace Velmora::GameUtils {

// Local notifications exist on the other platform only; here the manager answers with nothing.
class PushNotificationManager : public BaseManager {
    ENGINE_COMPONENT(PushNotificationManager)
public:
    void Awake() override;
    static std::string GetStatus() { return ""; }
    static void DeleteNotification(const std::string& /*key*/) {}
};

} // namespace Velmora::GameUtils
