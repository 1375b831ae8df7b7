#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Texture;

// GPU copies of pictures for one SDL renderer, made on first draw and refreshed when the
// picture changes; copies of pictures nobody holds any more are released.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    void ReleaseUnused();

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* gpu = nullptr;
        uint64_t version = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
};

} // namespace Engine
