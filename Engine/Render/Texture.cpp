#include "Engine/Render/Texture.h"

#include "Engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>

namespace Engine {

Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error(std::string("picture could not be decoded: ") + IMG_GetError(), file.string());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("picture could not be converted: ") + SDL_GetError(), file.string());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    auto& pixels = texture->MutablePixels();
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return texture;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    uint8_t* p = &MutablePixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = to8(c.r);
    p[1] = to8(c.g);
    p[2] = to8(c.b);
    p[3] = to8(c.a);
}

Sprite::Sprite(std::shared_ptr<Texture> texture, float x, float y, float width, float height, float pivotX,
               float pivotY)
    : texture_(std::move(texture)), x_(x), y_(y), width_(width), height_(height), pivotX_(pivotX),
      pivotY_(pivotY) {}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::filesystem::path& file) {
    auto texture = Texture::LoadFromFile(file);
    if (!texture) return nullptr;
    auto w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return std::make_shared<Sprite>(std::move(texture), 0.0f, 0.0f, w, h);
}

} // namespace Engine
