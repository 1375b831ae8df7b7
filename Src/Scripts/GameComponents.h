#pragma once

namespace Velmora {

// Registers every game component type with the engine's registry, so templates can name
// them; safe to call more than once.
void RegisterGameComponents();

} // namespace Velmora
