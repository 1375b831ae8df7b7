/*
 * Binds the asset's texts and creatives to named fields and puts a number into a countdown text.
 */
#include "GameUtils/Scripts/Ads/HouseAdCreatives.h"

#include "Engine/FieldIO.h"
#include "Engine/Render/Texture.h"

namespace Velmora::GameUtils {

void HouseAdCreatives::Creative::Fields(Engine::FieldIO& io) {
    io("id", id);
    io("picture", picture);
    io("line", line);
    io("clickedLine", clickedLine);
}

void HouseAdCreatives::Fields(Engine::FieldIO& io) {
    io("label", label);
    io("rewardCountdown", rewardCountdown);
    io("rewardEarned", rewardEarned);
    io("closeCountdown", closeCountdown);
    io("creatives", creatives);
}

std::string HouseAdCreatives::Format(const std::string& text, int seconds) {
    std::string out = text;
    const std::string mark = "{0}";
    // Only the first {0} is replaced, and a text without one comes back unchanged: "Close in {0}"
    // with 3 gives "Close in 3".
    if (auto at = out.find(mark); at != std::string::npos)
        out.replace(at, mark.size(), std::to_string(seconds));
    return out;
}

} // namespace Velmora::GameUtils
