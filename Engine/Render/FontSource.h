#pragma once
#include <string>

namespace Engine {

// Where a font that is not at hand comes from. The desktop has every font with the game or the
// system, so nothing is ever fetched; the page fetches its large CJK font only once a text
// needs it (Engine/Platform/WebFontSource.cpp).
class FontSource {
public:
    // Asks for the named font (once); true while it is on its way, so that texts needing it are
    // drawn again each frame until it arrives.
    static bool Fetching(const std::string& name);
};

} // namespace Engine
