#pragma once
#include "Engine/Color.h"
#include "Engine/System.h"

#include <SDL_rect.h>
#include <SDL_render.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class TextureCache;
class FontCache;
class World;
class Renderer;
class MeshRenderer;
class SpriteRenderer;
class Camera;
class Canvas;
class RectTransform;
class Image;
class Text;

// Draws the world through SDL's renderer: the 3D view (blocks and pictures, far to near, through
// the first active camera), then the screen canvases (images and texts) in sorting order. The
// same code draws with the GPU in a window and with the software renderer offscreen.
//
// Each frame is first written as a list of draw commands and compared with the last one; only
// the rectangles where they differ are drawn again (clipped, with every command that touches
// them, so the pixels are the same as a full redraw), and an unchanged frame draws nothing.
class DrawSystem final : public System {
public:
    // keptOutput: the renderer's output keeps its pixels between frames (a software renderer on
    // a surface or window). Otherwise the frame is kept in a render target and copied out
    // whenever it changes.
    explicit DrawSystem(SDL_Renderer* renderer, bool keptOutput = true);
    ~DrawSystem() override;

    void Run(World& world) override;

    Color background{0.55f, 0.78f, 0.43f, 1.0f};
    // Off: every frame is drawn whole (comparisons, measurements).
    bool partialRedraw = true;
    // Off: frames are stepped but not drawn, and the output keeps the last drawn one (an
    // automatic run in a page shows one frame of many).
    bool drawing = true;

    // What the last frame drew (for tests and benchmarks).
    struct Stats {
        int blocks = 0, pictures = 0, images = 0, texts = 0;
    };
    const Stats& LastFrame() const { return stats_; }
    // Where the last frame changed the output, in pixels; empty when it changed nothing.
    const std::vector<SDL_Rect>& Changed() const { return changed_; }
    // Copies the kept frame to the output again (a window uncovered); no-op for kept outputs.
    void ShowAgain();

    // One draw: a rectangle copy or a list of triangles, with what identifies its pixels.
    struct Command {
        SDL_Texture* texture = nullptr; // triangles without a texture are plain colour
        bool copy = false;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color mod{255, 255, 255, 255}; // texture colour and alpha modulation
        SDL_Rect src{};
        SDL_FRect dst{};
        uint32_t first = 0, count = 0; // vertices of triangles
        SDL_Rect bounds{};             // output pixels it may touch
        uint64_t key = 0;              // equal keys draw equal pixels
    };

    // A renderer of the 3D view, with its kind.
    struct Drawn {
        Renderer* renderer = nullptr;
        MeshRenderer* mesh = nullptr;
        SpriteRenderer* sprite = nullptr;
    };

private:
    class Frame;
    // What frames draw from, gathered by walking the scene again only when its structure
    // changed (World::SceneRevision): the 3D view's enabled renderers and the first camera, and
    // the root canvases with their elements, all in tree order.
    struct Element {
        RectTransform* rect;
        Image* image;
        Text* text;
    };
    struct RootCanvas {
        Canvas* canvas;
        std::vector<Element> elements;
    };
    struct Gathered {
        bool gathered = false;
        World* world = nullptr;
        uint64_t revision = 0;
        std::vector<Drawn> renderers;
        Camera* camera = nullptr;
        std::vector<RootCanvas> canvases;
    };
    void GatherScene(World& world);
    void Redraw(const std::vector<SDL_Rect>& rects);
    void Issue(const Command& c);

    SDL_Renderer* renderer_;
    bool keptOutput_;
    SDL_Texture* frame_ = nullptr; // the kept frame when the output does not keep it
    int width_ = 0, height_ = 0;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    Stats stats_;
    std::vector<Command> commands_, previous_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Rect> changed_;
    Gathered scene_;
    SDL_Color drawnBackground_{0, 0, 0, 0};
};

} // namespace Engine
