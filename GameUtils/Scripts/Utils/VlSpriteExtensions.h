#pragma once
#include "Engine/Render/Texture.h"

#include <memory>

class VlSpriteExtensions {
public:
    // A sprite over a copy of the sprite's texture, covering all of it, pivot at its centre. Null (logged)
    // for a sprite without texture.
    static std::shared_ptr<Engine::Sprite> Duplicate(const Engine::Sprite& that);
};
