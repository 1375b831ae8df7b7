#pragma once
#include "Engine/Color.h"
#include "Engine/Render/Texture.h"

#include <memory>

class VlTexture2DExtensions {
public:
    // A new texture of the same size holding a copy of the pixels.
    static std::shared_ptr<Engine::Texture> Duplicate(const Engine::Texture& that);
    // The texture drawn into a temporary offscreen render target and read back into a new texture of the same
    // size; the renderer's previous target is restored and the temporary one released. Null (logged) when the
    // drawing backend fails.
    static std::shared_ptr<Engine::Texture> DuplicateReadable(const Engine::Texture& that);
    // Every pixel equal to color (squared RGBA distance below 1e-10) becomes colorReplace.
    static void ReplaceColor(Engine::Texture& that, const Engine::Color& color,
                             const Engine::Color& colorReplace);
};
