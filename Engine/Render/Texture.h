#pragma once
#include "Engine/Color.h"
#include "Engine/Resources/Resource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Engine {

// A picture: RGBA8 pixels, row-major from the top. Loaded from PNG; only the size is read at
// load, the pixels are decoded when first used (headless runs never decode). Drawing backends
// keep their own GPU copy keyed by the texture.
class Texture : public Resource {
public:
    static constexpr const char* Extensions[] = {".png"};
    static std::shared_ptr<Texture> LoadFromFile(const std::filesystem::path& file);

    Texture(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    const std::vector<uint8_t>& Pixels() const {
        Decode();
        return pixels_;
    }
    std::vector<uint8_t>& MutablePixels() {
        Decode();
        ++version_;
        return pixels_;
    }
    // Bumped on every change, so cached GPU copies know to refresh.
    uint64_t Version() const { return version_; }
    // Frees the decoded pixels of a picture read from a file and never changed (a drawing
    // backend holds its own copy); they are decoded again if asked for. False when kept.
    bool ReleasePixels();

private:
    // Fills pixels_ from source_ the first time they are needed.
    void Decode() const;

    int width_, height_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::filesystem::path source_; // set while the pixels wait to be decoded
    std::filesystem::path file_;           // where the pixels come from; empty if made in memory
    uint64_t version_ = 0;
};

// A rectangle of a texture with a pivot, as shown by picture renderers and images. Loaded from
// a PNG path as a sprite covering the whole picture; the same path gives the same sprite, so
// sprites compare by identity.
class Sprite : public Resource {
public:
    static constexpr const char* Extensions[] = {".png"};
    static std::shared_ptr<Sprite> LoadFromFile(const std::filesystem::path& file);

    Sprite(std::shared_ptr<Texture> texture, float x, float y, float width, float height, float pivotX = 0.5f,
           float pivotY = 0.5f);
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    float X() const { return x_; }
    float Y() const { return y_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    float PivotX() const { return pivotX_; }
    float PivotY() const { return pivotY_; }

private:
    std::shared_ptr<Texture> texture_;
    float x_, y_, width_, height_, pivotX_, pivotY_;
};

} // namespace Engine
