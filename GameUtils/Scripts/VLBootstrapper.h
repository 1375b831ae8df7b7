#pragma once

namespace Velmora::GameUtils {

// The tool kit's start-up hook: the application calls ExecuteVLManager() once, after the world
// is current and before the first scene loads.
class VLBootstrapper {
public:
    VLBootstrapper() = delete;

    static constexpr const char* TemplateName = "VLManager";

    // Copies the root template "VLManager" into the world (running the creation steps of the
    // root and of every manager on it) and keeps it across scene loads; nothing when a root exists.
    static void ExecuteVLManager();
};

} // namespace Velmora::GameUtils
