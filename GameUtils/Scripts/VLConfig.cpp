#include "GameUtils/Scripts/VLConfig.h"

namespace Velmora::GameUtils {

void VLConfig::Fields(Engine::FieldIO& io) { io("activeLogs", activeLogs); }

} // namespace Velmora::GameUtils
