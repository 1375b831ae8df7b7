/*
 * Sends each address to one replaceable process-wide handler, which starts out as the SDL-based
 * one.
 */
#include "Engine/Device/Browser.h"

#include "Engine/Log.h"

#include <SDL.h>

namespace Engine {

namespace {
void SystemOpen(const std::string& url) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("no display: the web address is not opened", url);
        return;
    }
    // SDL_OpenURL returns 0 on success; a failure is only logged, so the caller of Open never
    // learns of it.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning(std::string("the web address could not be opened: ") + SDL_GetError(), url);
}

Browser::Handler& Current() {
    static Browser::Handler handler = SystemOpen;
    return handler;
}
} // namespace

void Browser::Open(const std::string& url) {
    Current()(url);
}

void Browser::SetHandler(Handler handler) {
    // The slot never holds an empty function, which would throw when Open calls it.
    Current() = handler ? std::move(handler) : Handler(SystemOpen);
}

} // namespace Engine
