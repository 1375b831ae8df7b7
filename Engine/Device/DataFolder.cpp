#include "Engine/Device/DataFolder.h"

#include <utility>

namespace Engine {
namespace {
std::filesystem::path& Current() {
    static std::filesystem::path path = VELMORA_RESOURCE_DIR;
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
