#pragma once
#include <filesystem>

namespace Velmora::App {

// The folder of the game's data when --resources names none: the installed copy, found relative
// to the executable (so an installed prefix may be moved), else a "resources" folder beside it (an
// unpacked archive), else the checkout the build came from.
std::filesystem::path FindResourceRoot();

} // namespace Velmora::App
