#pragma once
#include <filesystem>

namespace Engine {

// The folder holding the application's own data files. It starts as the packed resources folder;
// a host (or a test) points it elsewhere.
class DataFolder {
public:
    static const std::filesystem::path& Path();
    static void SetPath(std::filesystem::path path);
};

} // namespace Engine
