#pragma once
#include <optional>
#include <string>

namespace Engine {

// What the application says about itself: set once by the executable at start.
class ApplicationInfo {
public:
    static const std::string& Identifier();
    static const std::string& Version();
    // The store that installed the application; none for a build installed by hand.
    static const std::optional<std::string>& InstallerName();
    static void Set(std::string identifier, std::string version,
                    std::optional<std::string> installerName = std::nullopt);
};

} // namespace Engine
