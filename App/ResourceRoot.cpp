/*
 * Tries folders relative to the executable in order and takes the first that holds VLManager.json;
 * the build's own path is returned unchecked.
 */
#include "App/ResourceRoot.h"

#include "SourceResources.h"

#include <SDL.h>
#include <vector>

namespace Velmora::App {

namespace fs = std::filesystem;

fs::path FindResourceRoot() {
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        const fs::path folder(base);
        SDL_free(base);
        candidates.push_back((folder / VELMORA_INSTALLED_DATA).lexically_normal());
        candidates.push_back(folder / "resources");
    }
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as no match instead of throwing.
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate / "VLManager.json", ec)) return candidate;
    return fs::path(VELMORA_RESOURCE_DIR);
}

} // namespace Velmora::App
