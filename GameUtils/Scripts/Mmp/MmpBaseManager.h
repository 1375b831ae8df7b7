#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <string>

namespace Velmora::GameUtils {

// Base of an attribution service's manager; each operation does nothing here.
class MmpBaseManager : public BaseManager {
public:
    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SetConsent(bool /*consent*/) {}
};

} // namespace Velmora::GameUtils
