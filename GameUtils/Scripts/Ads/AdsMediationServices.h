#pragma once
#include "GameUtils/Scripts/Ads/AdsMediationService.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Node;
}

namespace Velmora::GameUtils {

// The mediation services linked into this build, by the name the configuration gives
// (VLConfig::AdsMediation). The executable registers the ones it ships; tests their own.
class AdsMediationServices {
public:
    // parent: the advertising manager's node, under which a service may put what it draws.
    using Factory = std::function<std::unique_ptr<AdsMediationService>(Engine::Node& parent)>;

    static void Register(const std::string& name, Factory factory);
    static void Unregister(const std::string& name);
    // Null when no service of that name is linked.
    static std::unique_ptr<AdsMediationService> Create(const std::string& name, Engine::Node& parent);
};

} // namespace Velmora::GameUtils
