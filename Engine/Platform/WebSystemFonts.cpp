#include "Engine/Render/SystemFonts.h"

namespace Engine {

// A page has no system fonts it may read: its fonts are packed with it or fetched on demand.
std::filesystem::path FindSystemFont(const std::string&) { return {}; }

} // namespace Engine
