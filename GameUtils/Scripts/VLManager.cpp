#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

Engine::Ref<VLManager> BaseManager::VLMANAGER;
Engine::Ref<VLManager> VLManager::instance;

} // namespace Velmora::GameUtils
