/*
 * Paints the icon into a memory surface with SDL's software renderer, so no window is needed: the
 * tile art fills the square and the dinosaur is laid centred over it. Sizes below the direct limit
 * call the same function for twice the size and shrink the result. A failure at any step ends in a
 * null surface with everything made so far freed.
 */
#include "App/GameIcon.h"

#include "Engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <string>

namespace Velmora::App {

namespace {
constexpr const char* TilePicture = "Sprites/Tiles/TileTop.png";
constexpr const char* DinosaurPicture = "Sprites/Monsters/Monster1.png";
constexpr float DinosaurShare = 0.8f; // of the tile's side
constexpr int LargestDirect = 96;     // smaller icons are halved down from twice their size

SDL_Texture* LoadTexture(SDL_Renderer* renderer, const std::filesystem::path& file) {
    SDL_Surface* picture = IMG_Load(file.string().c_str());
    if (!picture) {
        Engine::Log::Error(std::string("icon art could not be read: ") + IMG_GetError(), file.string());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    // The texture holds its own copy of the pixels, so the surface can go whether or not the
    // texture was made.
    SDL_FreeSurface(picture);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}
} // namespace

SDL_Surface* DrawGameIcon(const std::filesystem::path& resourceRoot, int size) {
    // Linear filtering only averages neighbours, so a small icon is halved down from a larger
    // one instead of sampling the art far apart.
    if (size < LargestDirect) {
        // For size 24 this asks for 48, which asks for 96; that one is drawn directly and then
        // halved twice. The size must be positive, or doubling would not reach the limit.
        SDL_Surface* larger = DrawGameIcon(resourceRoot, size * 2);
        if (!larger) return nullptr;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        if (icon) SDL_SoftStretchLinear(larger, nullptr, icon, nullptr);
        SDL_FreeSurface(larger);
        return icon;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    // Each step runs only if the one before succeeded, so a non-null dinosaur means that the
    // surface, the renderer and the tile exist too.
    SDL_Renderer* renderer = icon ? SDL_CreateSoftwareRenderer(icon) : nullptr;
    SDL_Texture* tile = renderer ? LoadTexture(renderer, resourceRoot / TilePicture) : nullptr;
    SDL_Texture* dinosaur = tile ? LoadTexture(renderer, resourceRoot / DinosaurPicture) : nullptr;
    bool drawn = false;
    if (dinosaur) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, tile, nullptr, nullptr);
        // Adding 0.5 rounds to the nearest pixel: for size 128, 102.4 becomes 102, leaving a
        // margin of 13 on each side.
        const int side = static_cast<int>(static_cast<float>(size) * DinosaurShare + 0.5f);
        const SDL_Rect inner{(size - side) / 2, (size - side) / 2, side, side};
        SDL_RenderCopy(renderer, dinosaur, nullptr, &inner);
        // SDL may queue draw commands; flushing makes sure that they have reached the surface
        // before it is handed out.
        SDL_RenderFlush(renderer);
        drawn = true;
    }
    // Textures go before their renderer, because destroying a renderer also frees the textures
    // that belong to it.
    if (dinosaur) SDL_DestroyTexture(dinosaur);
    if (tile) SDL_DestroyTexture(tile);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (!drawn && icon) {
        SDL_FreeSurface(icon);
        icon = nullptr;
    }
    return icon;
}

} // namespace Velmora::App
