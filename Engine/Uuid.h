#pragma once
#include <string>

namespace Engine {

// A random (version 4) UUID in its 36-character text form. Drawn from the system's entropy, not
// the seeded game random: identifiers must differ between devices and runs.
std::string NewUuid();

} // namespace Engine
