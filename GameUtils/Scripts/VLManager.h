#pragma once
#include "GameUtils/Scripts/BaseManager.h"

namespace Velmora::GameUtils {

// The tool kit's root: lives for the whole run and holds every manager.
class VLManager : public BaseManager {
    ENGINE_COMPONENT(VLManager)
public:
    static Engine::Ref<VLManager> instance;
};

} // namespace Velmora::GameUtils
