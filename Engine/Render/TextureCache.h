#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Texture;

// GPU copies of pictures for one SDL renderer, made on first draw and refreshed when the
// picture changes; copies of pictures nobody holds any more are released. Pictures drawn
// upright at another size than their own are also kept scaled to that size, so each frame
// copies them 1:1 instead of scaling them again; pictures drawn far smaller than their size
// are kept halved once or more instead of whole.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Copy {
        SDL_Texture* gpu = nullptr;
        // Changes whenever the pixels behind gpu change (a new upload, another picture).
        uint64_t serial = 0;
        // Every pixel is fully opaque: drawing it untinted needs no blending.
        bool opaque = false;
        explicit operator bool() const { return gpu != nullptr; }
    };
    Copy Get(const std::shared_ptr<Texture>& texture);
    // The rectangle (x, y, w, h) of the picture scaled to width x height pixels.
    Copy GetScaled(const std::shared_ptr<Texture>& texture, const std::tuple<int, int, int, int>& rect,
                   int width, int height);
    // Drops copies of pictures nobody holds and scaled copies unused since the last call.
    void ReleaseUnused();

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        Copy copy;
        uint64_t version = 0;
    };
    using ScaledKey = std::tuple<const Texture*, std::tuple<int, int, int, int>, int, int>;
    struct Scaled {
        std::weak_ptr<Texture> source;
        Copy copy;
        uint64_t version = 0;
        bool used = true;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
    std::map<ScaledKey, Scaled> scaled_;
    uint64_t nextSerial_ = 1;
};

} // namespace Engine
