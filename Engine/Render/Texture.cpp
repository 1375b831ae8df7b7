#include "Engine/Render/Texture.h"

#include "Engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <fstream>

namespace Engine {

Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

namespace {

// No screen the game draws on needs a picture wider or taller than this; a header claiming more
// (damaged, or made to exhaust memory) is refused before anything is decoded.
constexpr int LargestSide = 4096;

// Width and height from a PNG's header; false when the file is not a PNG.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
                                (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// The file's size from its header when it is a PNG the game can draw; false (logged) otherwise.
bool CheckedSize(const std::filesystem::path& file, int& width, int& height) {
    if (!ReadPngSize(file, width, height)) {
        Log::Error("picture is not a PNG file", file.string());
        return false;
    }
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide) {
        Log::Error("picture claims " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, beyond the " + std::to_string(LargestSide) +
                       " a side the game can draw: refused",
                   file.string());
        return false;
    }
    return true;
}

// The whole picture as RGBA rows; empty (logged) when it cannot be decoded.
std::vector<uint8_t> DecodeFile(const std::filesystem::path& file, int& width, int& height) {
    std::vector<uint8_t> pixels;
    if (!CheckedSize(file, width, height)) return pixels;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error(std::string("picture could not be decoded: ") + IMG_GetError(), file.string());
        return pixels;
    }
    // Pictures already in RGBA order skip the conversion (one full copy less at the peak).
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        Log::Error(std::string("picture could not be converted: ") + SDL_GetError(), file.string());
        return pixels;
    }
    width = rgba->w;
    height = rgba->h;
    const auto* rows = static_cast<const uint8_t*>(rgba->pixels);
    if (rgba->pitch == width * 4) {
        pixels.assign(rows, rows + static_cast<size_t>(width) * height * 4);
    } else {
        pixels.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * width * 4,
                        rows + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

} // namespace

std::shared_ptr<Texture> Texture::LoadFromFile(const std::filesystem::path& file) {
    int width = 0, height = 0;
    if (!CheckedSize(file, width, height)) return nullptr;
    auto texture = std::make_shared<Texture>(0, 0);
    texture->width_ = width;
    texture->height_ = height;
    texture->source_ = file;
    texture->file_ = file;
    return texture;
}

bool Texture::ReleasePixels() {
    if (file_.empty() || version_ != 0 || !source_.empty()) return false;
    std::vector<uint8_t>().swap(pixels_);
    source_ = file_;
    return true;
}

void Texture::Decode() const {
    if (source_.empty()) return;
    std::filesystem::path file = std::move(source_);
    source_.clear();
    int width = width_, height = height_;
    pixels_ = DecodeFile(file, width, height);
    // A picture that fails now (or changed size on disk) reads as transparent at its known size.
    if (width != width_ || height != height_ || pixels_.empty())
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    Decode();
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
