#pragma once
#include <filesystem>

namespace Engine {

// The folder holding the application's own data files. It starts as a scratch folder in the
// system's temporary directory; the application (or a test) points it at the player's folder.
class DataFolder {
public:
    static const std::filesystem::path& Path();
    static void SetPath(std::filesystem::path path);
};

} // namespace Engine
