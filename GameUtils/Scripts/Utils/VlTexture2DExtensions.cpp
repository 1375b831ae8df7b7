#include "GameUtils/Scripts/Utils/VlTexture2DExtensions.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

std::shared_ptr<Engine::Texture> VlTexture2DExtensions::Duplicate(const Engine::Texture& that) {
    auto copy = std::make_shared<Engine::Texture>(that.Width(), that.Height());
    copy->MutablePixels() = that.Pixels();
    return copy;
}

void VlTexture2DExtensions::ReplaceColor(Engine::Texture& that, const Engine::Color& color,
                                         const Engine::Color& colorReplace) {
    const std::array<float, 4> target{color.r, color.g, color.b, color.a};
    const std::array<std::uint8_t, 4> replacement{ToByte(colorReplace.r), ToByte(colorReplace.g),
                                                  ToByte(colorReplace.b), ToByte(colorReplace.a)};
    std::vector<std::uint8_t>& pixels = that.MutablePixels();
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        float distance = 0.0f;
        for (std::size_t c = 0; c < 4; ++c) {
            const float difference = pixels[i + c] / 255.0f - target[c];
            distance += difference * difference;
        }
        if (distance < 1e-10f)
            std::copy(replacement.begin(), replacement.end(),
                      pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
