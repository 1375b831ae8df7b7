#pragma once

namespace Velmora::GameUtils {

// Registers every tool kit component type with Engine::ComponentRegistry, so templates can
// create them; safe to call more than once.
void RegisterGameUtilsComponents();

} // namespace Velmora::GameUtils
