/*
 * Reports each font as not on its way, whatever its name.
 */
#include "Engine/Render/FontSource.h"

namespace Engine {

bool FontSource::Fetching(const std::string&) {
    return false;
}

} // namespace Engine
