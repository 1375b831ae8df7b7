// The page's device description: what the browser tells of itself (user agent, screen, memory
// and cores where it gives them).
#include "Engine/Device/HardwareInfo.h"

#include <emscripten.h>

#include <cstdlib>

namespace Engine {
namespace {

// A malloc'ed UTF-8 copy of one of the browser's texts (0: user agent, 1: platform, 2: screen).
EM_JS(char*, web_device_text, (int which), {
    var n = typeof navigator == "object" ? navigator : {};
    var s = typeof screen == "object" ? screen : {};
    var dpr = typeof devicePixelRatio == "number" ? devicePixelRatio : 1;
    var text = which == 0   ? (n.userAgent || "")
               : which == 1 ? ((n.userAgentData && n.userAgentData.platform) || n.platform || "")
                            : (s.width ? s.width + "x" + s.height + " @" + dpr : "");
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// 0: memory in MB (navigator.deviceMemory, in GB and rounded by the browser), 1: cores.
EM_JS(int, web_device_number, (int which), {
    var n = typeof navigator == "object" ? navigator : {};
    return which == 0 ? Math.round((n.deviceMemory || 0) * 1024) : (n.hardwareConcurrency || 0);
});

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

} // namespace

HardwareInfo HardwareInfo::Read(const std::filesystem::path&) {
    HardwareInfo info;
    const std::string screen = Take(web_device_text(2));
    info.model = "browser" + (screen.empty() ? std::string() : " " + screen);
    info.osVersion = Take(web_device_text(0));
    info.processorType = Take(web_device_text(1));
    info.memoryMb = web_device_number(0);
    info.processorCount = web_device_number(1);
    return info;
}

} // namespace Engine
