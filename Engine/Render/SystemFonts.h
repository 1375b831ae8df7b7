#pragma once
#include <filesystem>
#include <string>

namespace Engine {

// The system's font file named stem (".ttf" / ".ttc" / ".otf" file without its extension), as
// fontconfig knows it, wherever the system keeps its fonts; empty when fontconfig has none.
std::filesystem::path FindSystemFont(const std::string& stem);

} // namespace Engine
