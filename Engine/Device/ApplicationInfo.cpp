/*
 * Holds one process-wide record of the application's identity, written as a whole by Set and read
 * through references; until then the strings are empty and there is no installer.
 */
#include "Engine/Device/ApplicationInfo.h"

namespace Engine {
namespace {
struct Info {
    std::string identifier, version;
    std::optional<std::string> installer;
};
Info& Current() {
    static Info info;
    return info;
}
} // namespace

const std::string& ApplicationInfo::Identifier() {
    return Current().identifier;
}
const std::string& ApplicationInfo::Version() {
    return Current().version;
}
const std::optional<std::string>& ApplicationInfo::InstallerName() {
    return Current().installer;
}
void ApplicationInfo::Set(std::string identifier, std::string version,
                          std::optional<std::string> installerName) {
    // This assigns into the same object, so references returned earlier stay valid and show the
    // new values.
    Current() = {std::move(identifier), std::move(version), std::move(installerName)};
}

} // namespace Engine
