#pragma once
#include "Engine/Color.h"
#include "Engine/System.h"

#include <memory>

struct SDL_Renderer;

namespace Engine {

class TextureCache;
class FontCache;

// Draws the world through SDL's renderer: the 3D view (blocks and pictures, far to near, through
// the first active camera), then the screen canvases (images and texts) in sorting order. The
// same code draws with the GPU in a window and with the software renderer offscreen.
class DrawSystem final : public System {
public:
    explicit DrawSystem(SDL_Renderer* renderer);
    ~DrawSystem() override;

    void Run(World& world) override;

    Color background{0.55f, 0.78f, 0.43f, 1.0f};
    // What the last frame drew (for tests and benchmarks).
    struct Stats {
        int blocks = 0, pictures = 0, images = 0, texts = 0;
    };
    const Stats& LastFrame() const { return stats_; }

private:
    class Frame;
    SDL_Renderer* renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    Stats stats_;
};

} // namespace Engine
