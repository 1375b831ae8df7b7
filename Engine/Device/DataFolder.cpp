#include "Engine/Device/DataFolder.h"

#include <utility>

namespace Engine {
namespace {
std::filesystem::path& Current() {
    // Never the resources: until a host chooses, data goes to a scratch folder.
    static std::filesystem::path path = std::filesystem::temp_directory_path() / "velmora-data";
    return path;
}
} // namespace

const std::filesystem::path& DataFolder::Path() {
    return Current();
}

void DataFolder::SetPath(std::filesystem::path path) {
    Current() = std::move(path);
}

} // namespace Engine
