/*
 * Copies the texture through VlTexture2DExtensions first, then builds a sprite over the copy's
 * full size, so painting on the duplicate leaves the source pixels alone.
 */
#include "GameUtils/Scripts/Utils/VlSpriteExtensions.h"

#include "Engine/Log.h"
#include "GameUtils/Scripts/Utils/VlTexture2DExtensions.h"

std::shared_ptr<Engine::Sprite> VlSpriteExtensions::Duplicate(const Engine::Sprite& that) {
    if (!that.GetTexture()) {
        Engine::Log::Error("Cannot duplicate a sprite without texture", "VlSpriteExtensions");
        return nullptr;
    }
    std::shared_ptr<Engine::Texture> texture = VlTexture2DExtensions::Duplicate(*that.GetTexture());
    // The size is read before the next line moves the texture pointer away.
    const auto width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
    return std::make_shared<Engine::Sprite>(std::move(texture), 0.0f, 0.0f, width, height, 0.5f, 0.5f);
}
