#pragma once
#include <functional>
#include <string>

namespace Engine {

// Opens web addresses in the system's browser (through SDL). Without a display there is none to
// hand them to: the address is logged instead. Tests put their own handler.
class Browser {
public:
    using Handler = std::function<void(const std::string& url)>;

    static void Open(const std::string& url);
    // Null puts the system's browser back.
    static void SetHandler(Handler handler);
};

} // namespace Engine
