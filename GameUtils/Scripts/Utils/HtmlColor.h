#pragma once
#include "Engine/Color.h"

#include <optional>
#include <string_view>

namespace Velmora::GameUtils {

// Reads a colour as HTML writes it: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or a
// basic colour name ("red", "navy", "grey", ...; any case). Alpha is 1 when the text gives none.
class HtmlColor {
public:
    static std::optional<Engine::Color> Parse(std::string_view text);
};

} // namespace Velmora::GameUtils
