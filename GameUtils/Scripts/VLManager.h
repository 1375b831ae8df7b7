#pragma once
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/VLConfig.h"

#include <memory>

namespace Velmora::GameUtils {

// The tool kit's root: lives for the whole run and holds every manager.
class VLManager : public BaseManager {
    ENGINE_COMPONENT(VLManager)
public:
    static Engine::Ref<VLManager> instance;
    std::shared_ptr<VLConfig> vlConfig;
};

} // namespace Velmora::GameUtils
