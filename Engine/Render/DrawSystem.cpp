/*
 * Draws a world through an SDL renderer by painting back to front, and repaints only the screen
 * areas that changed. Run lets a Frame record the scene as a list of commands, each with pixel
 * bounds and a hash of what it draws. Difference compares that list with the previous frame's,
 * Cover reduces the changed bounds to a few rectangles, and Redraw clears each one and issues the
 * commands that touch it. Commands refer to the shared vertex list by index, so both lists are
 * rebuilt together in each drawn frame. The gathered scene is kept until the world or its revision
 * changes.
 */
#include "Engine/Render/DrawSystem.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Node.h"
#include "Engine/Render/FontCache.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

namespace {

// Shade darkens or lightens the colour but leaves alpha alone. Channels are clamped and rounded to
// the nearest step: 0.5 gives 127.5 + 0.5, so 128.
SDL_Color ToSdl(const Color& c, float shade = 1.0f) {
    auto to8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {to8(c.r * shade), to8(c.g * shade), to8(c.b * shade), to8(c.a)};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Drawable {
    float distance;
    DrawSystem::Drawn drawn;
    glm::mat4 toWorld; // blocks: worked out once for the sort and the drawing
};

// Faces of a unit box: outward normal and corners (indices into the 8 corners below).
struct Face {
    glm::vec3 normal;
    // Listed in order round the face, so corners 0 and 2 are diagonal: DrawBlock takes their
    // middle as the face's centre, and Quad splits the face along that line.
    std::array<int, 4> corners;
};
// Corner i has x = bit 0, y = bit 1, z = bit 2 (0: min, 1: max).
constexpr std::array<Face, 6> BoxFaces = {{
    {{0, 1, 0}, {2, 3, 7, 6}},
    {{0, -1, 0}, {0, 4, 5, 1}},
    {{1, 0, 0}, {1, 5, 7, 3}},
    {{-1, 0, 0}, {0, 2, 6, 4}},
    {{0, 0, 1}, {4, 6, 7, 5}},
    {{0, 0, -1}, {0, 1, 3, 2}},
}};

// Points from the scene towards the light, since DrawBlock brightens the faces whose normals lean
// this way.
const glm::vec3 LightDirection = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));

// 64-bit FNV-1a over bytes, for draw command keys.
// (4 bytes a step; the tail byte-wise.)
struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    void Bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            // Copied rather than read through a cast pointer, because the data need not be aligned
            // for a 32-bit read.
            uint32_t word;
            std::memcpy(&word, p + i, 4);
            h = (h ^ word) * 1099511628211ULL;
        }
        for (; i < size; ++i)
            h = (h ^ p[i]) * 1099511628211ULL;
    }
    // Hashes the raw bytes of the value, so it suits only types without padding. A string has to
    // go through Bytes, or its pointer would be hashed in place of its text.
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

// What the frame needs to know of a component, found once per component type.
enum class Part { None, Renderer, Camera, Canvas };
// The chain of casts runs once per concrete type; later components of that type cost one map
// lookup. A type that matched several parts would count as the first one tested.
Part PartOf(Component& c) {
    static std::unordered_map<const std::type_info*, Part> known;
    const std::type_info* type = &typeid(c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    Part part = dynamic_cast<Renderer*>(&c) ? Part::Renderer
                : dynamic_cast<Camera*>(&c) ? Part::Camera
                : dynamic_cast<Canvas*>(&c) ? Part::Canvas
                                            : Part::None;
    known.emplace(type, part);
    return part;
}

// Bounds decide what is repainted, so they must not be too small. Edges at 10.2 and 20.5 give left
// 9 and right 22, a width of 13.
SDL_Rect Bounds(float x0, float y0, float x1, float y1) {
    // A pixel of margin: renderers may round an edge either way.
    int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    return {left, top, right - left, bottom - top};
}

// Splits the quad into triangles 0-1-2 and 0-2-3, which cover it only if the corners run round its
// edge. Untextured callers leave uv at zero.
void Quad(std::vector<SDL_Vertex>& out, const std::array<glm::vec2, 4>& p, SDL_Color color,
          const std::array<glm::vec2, 4>& uv = {}) {
    auto v = [&](int i) { return SDL_Vertex{{p[i].x, p[i].y}, color, {uv[i].x, uv[i].y}}; };
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back(v(i));
}

// Tells DrawImage whether a plain rectangle copy will do, as such a copy can't show a turned or
// skewed picture. Differences below a hundredth of a pixel count as rounding.
bool AxisAligned(const std::array<glm::vec3, 4>& c) {
    // bottom-left, top-left, top-right, bottom-right
    return std::abs(c[0].x - c[1].x) < 0.01f && std::abs(c[2].x - c[3].x) < 0.01f &&
           std::abs(c[1].y - c[2].y) < 0.01f && std::abs(c[0].y - c[3].y) < 0.01f;
}

} // namespace

// Records one frame: the constructor refreshes the gathered scene if needed and picks what is
// visible, then Draw appends commands and vertices to the owner in painting order. Nothing reaches
// the output here; Redraw issues the commands afterwards.
class DrawSystem::Frame {
public:
    Frame(DrawSystem& owner, World& world) : o_(owner) {
        if (!o_.scene_.gathered || o_.scene_.world != &world || o_.scene_.revision != world.SceneRevision())
            o_.GatherScene(world);
        Pick();
    }

    void Draw() {
        // The sort is stable, so canvases with equal sorting orders keep the order in which they
        // were gathered.
        std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(),
                         [](const RootCanvas* a, const RootCanvas* b) {
                             return a->canvas->sortingOrder < b->canvas->sortingOrder;
                         });
        // Screen canvases with a negative sorting order are backdrops, behind the 3D view.
        auto front = std::find_if(screenCanvases_.begin(), screenCanvases_.end(),
                                  [](const RootCanvas* c) { return c->canvas->sortingOrder >= 0; });
        for (auto it = screenCanvases_.begin(); it != front; ++it)
            DrawCanvas(**it);
        DrawWorld();
        // World canvases come after every block and sprite, and there is no depth test, so nothing
        // in the 3D view can cover them.
        for (const RootCanvas* c : worldCanvases_)
            DrawCanvas(*c);
        for (auto it = front; it != screenCanvases_.end(); ++it)
            DrawCanvas(**it);
    }

private:
    // What this frame draws of the gathered scene: the fields a component may change at any
    // time (a renderer's visibility, a canvas's mode) are read here, every frame.
    void Pick() {
        const Gathered& scene = o_.scene_;
        camera_ = scene.camera;
        for (const Drawn& d : scene.renderers)
            if (d.renderer->visible) renderers_.push_back(d);
        // The two lists hold pointers into the gathered scene, which therefore must not be
        // gathered again while this frame is being recorded.
        for (const RootCanvas& c : scene.canvases)
            (c.canvas->renderMode == RenderMode::WorldSpace ? worldCanvases_ : screenCanvases_).push_back(&c);
        // Set up once per frame and used for every projected corner. It stays empty when the scene
        // has no camera.
        if (camera_) projection_.emplace(*camera_);
    }

    // Needs a camera: DrawWorld returns early without one, and ScreenCorners comes here only for
    // camera_. Callers give up when z is zero or less, since x and y mean nothing there.
    glm::vec3 ToScreen(const glm::vec3& world) const { return (*projection_)(world); }

    // Triangles added to the frame's vertices since `first`, as one command.
    void Triangles(size_t first, const TextureCache::Copy& texture, SDL_Color mod = {255, 255, 255, 255}) {
        auto& v = o_.vertices_;
        // A block with no face towards the eye adds no vertices, and so makes no command.
        if (v.size() == first) return;
        Command c;
        c.texture = texture.gpu;
        c.mod = mod;
        // An index rather than a pointer, because vertices_ may move in memory as later drawing
        // makes it grow.
        c.first = static_cast<uint32_t>(first);
        c.count = static_cast<uint32_t>(v.size() - first);
        bool opaque = true;
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        Hasher h;
        // One pass collects the bounds, the opacity and the hash. The position in the list (first)
        // is deliberately kept out of the key: it shifts when something earlier gains or loses
        // vertices, though this command's pixels stay the same.
        for (size_t i = first; i < v.size(); ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
            opaque = opaque && v[i].color.a == 255;
            h.Add(v[i].position);
            h.Add(v[i].color);
            // Texture coordinates change the pixels only where there is a texture.
            if (texture.gpu) h.Add(v[i].tex_coord);
        }
        // Plain opaque faces need no blending (and SDL's software path blends through a
        // temporary surface per triangle).
        c.blend = !texture.gpu && opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        c.bounds = Bounds(x0, y0, x1, y1);
        // The serial stands for the texture's pixels in the key. The pointer would not do, as an
        // address can be used again for another texture.
        h.Add(texture.serial);
        h.Add(c.mod);
        h.Add(c.blend);
        c.key = h.h;
        o_.commands_.push_back(c);
    }

    // Records a rectangle copy. The identity names the source pixels for the key: DrawImage passes
    // the cached copy's serial, DrawText a hash of what was rendered, so a line rendered again to
    // another texture still counts as unchanged.
    void Copy(const TextureCache::Copy& texture, uint64_t identity, const SDL_Rect& src, const SDL_FRect& dst,
              SDL_Color mod) {
        Command c;
        c.texture = texture.gpu;
        c.copy = true;
        c.mod = mod;
        c.src = src;
        c.dst = dst;
        bool untinted = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
        // Blending can be left out only if neither the picture nor the tint lets the background
        // through; every tinted copy is blended.
        c.blend = texture.opaque && untinted ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        c.bounds = Bounds(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        Hasher h;
        h.Add(identity);
        h.Add(c.mod);
        h.Add(c.blend);
        h.Add(c.src);
        h.Add(c.dst);
        // Keeps the keys of copies apart from those Triangles makes with the same hasher.
        c.key = h.h ^ 0x9e3779b97f4a7c15ULL;
        o_.commands_.push_back(c);
    }

    // Paints blocks and sprites in one common order, which alone settles what hides what, as there
    // is no depth buffer.
    void DrawWorld() {
        if (!camera_) return;
        glm::vec3 eye = camera_->GetNode()->Position();
        std::vector<Drawable> order;
        order.reserve(renderers_.size());
        for (const Drawn& d : renderers_) {
            if (d.mesh) {
                const glm::mat4& toWorld = d.renderer->GetNode()->LocalToWorld();
                // Blocks are measured from their centre in the world, which may lie away from the
                // node's position; the other renderers are measured from the node itself.
                glm::vec3 center = glm::vec3(toWorld * glm::vec4(d.mesh->center, 1.0f));
                order.push_back({glm::length(center - eye), d, toWorld});
            } else {
                order.push_back({glm::length(d.renderer->GetNode()->Position() - eye), d, glm::mat4(1.0f)});
            }
        }
        // A lower sorting order is drawn first (marks on the ground under figures), then far to near.
        std::stable_sort(order.begin(), order.end(), [](const Drawable& a, const Drawable& b) {
            if (a.drawn.renderer->sortingOrder != b.drawn.renderer->sortingOrder)
                return a.drawn.renderer->sortingOrder < b.drawn.renderer->sortingOrder;
            // With equal sorting orders, a drawable 9 units away is painted before one at 5, which
            // then covers it. Equal distances keep the gathered order.
            return a.distance > b.distance;
        });
        for (auto& d : order) {
            if (d.drawn.mesh)
                DrawBlock(*d.drawn.mesh, d.toWorld, eye);
            else if (d.drawn.sprite)
                DrawPicture(*d.drawn.sprite);
        }
    }

    // Projects the eight corners and records the faces turned to the eye, at most three from
    // outside the box, as one flat-shaded command.
    void DrawBlock(const MeshRenderer& m, const glm::mat4& toWorld, const glm::vec3& eye) {
        const Node& n = *m.GetNode();
        std::array<glm::vec3, 8> world;
        std::array<glm::vec3, 8> screen;
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the side on each axis: corner 5 (binary 101) is at +x, -y, +z.
            // BoxFaces relies on this numbering.
            glm::vec3 local =
                m.center +
                (glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * m.size);
            world[i] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
            screen[i] = ToScreen(world[i]);
            // There is no clipping at the camera plane, so a single corner behind it drops the
            // whole block.
            if (screen[i].z <= 0) return; // behind the camera
        }
        Color body = m.materials.empty() ? Color::White() : m.materials[0].color;
        // A second material tints the top face only, multiplied with the first one's colour.
        Color top = m.materials.size() > 1 ? Multiply(body, m.materials[1].color) : body;
        glm::quat rotation = n.Rotation();
        size_t first = o_.vertices_.size();
        for (const Face& f : BoxFaces) {
            // Only the rotation is applied, so the node's scale doesn't change the normal's length
            // and with it the shading.
            glm::vec3 normal = rotation * f.normal;
            glm::vec3 faceCenter = (world[f.corners[0]] + world[f.corners[2]]) * 0.5f;
            // A face is kept if the eye lies on its outer side; edge-on counts as hidden. The kept
            // faces of a convex box don't overlap on screen, so they need no order among
            // themselves.
            if (glm::dot(normal, eye - faceCenter) <= 0) continue;
            // Shades run from 0.55 for faces turned from the light to 1 for faces straight towards
            // it. The top of an unrotated block has a dot product of about 0.84, giving about
            // 0.93.
            float shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(normal, LightDirection));
            // Tested on the face's local normal: a block lying on its side keeps the top colour on
            // its own +Y face.
            bool isTop = f.normal.y > 0.5f;
            std::array<glm::vec2, 4> p;
            for (int k = 0; k < 4; ++k)
                p[k] = glm::vec2(screen[f.corners[k]]);
            Quad(o_.vertices_, p, ToSdl(isTop ? top : body, shade));
        }
        Triangles(first, {});
        ++o_.stats_.blocks;
    }

    void DrawPicture(const SpriteRenderer& s) {
        if (!s.sprite) return;
        const Node& n = *s.GetNode();
        glm::vec2 half = s.size * 0.5f;
        float aspect = s.sprite->Height() > 0 ? s.sprite->Width() / s.sprite->Height() : 1.0f;
        // Shrinks one side so that the picture keeps its proportions inside a square size: with
        // size 2 x 2, a 64 x 32 sprite gets half extents of 1 and 0.5.
        if (aspect > 1)
            half.y /= aspect;
        else
            half.x *= aspect;
        glm::vec3 right, up, center = n.Position();
        glm::vec3 scale = n.LossyScale();
        if (s.billboard) {
            // Taking the camera's own right and up axes keeps the picture parallel to the view.
            // Only the magnitude of the scale counts here, so a negative scale doesn't mirror a
            // billboard.
            glm::quat camRotation = camera_->GetNode()->Rotation();
            right = camRotation * glm::vec3(1, 0, 0) * std::abs(scale.x);
            up = camRotation * glm::vec3(0, 1, 0) * std::abs(scale.y);
        } else {
            right = n.TransformDirection({1, 0, 0}) * scale.x;
            up = n.TransformDirection({0, 1, 0}) * scale.y;
        }
        // Reversing this axis swaps the left and right corners, while the texture coordinates stay
        // with their corners, so the picture is mirrored.
        if (s.flipX) right = -right;
        std::array<glm::vec3, 4> corners = {
            center - right * half.x - up * half.y, center - right * half.x + up * half.y,
            center + right * half.x + up * half.y, center + right * half.x - up * half.y};
        std::array<glm::vec2, 4> p;
        for (int k = 0; k < 4; ++k) {
            glm::vec3 sp = ToScreen(corners[k]);
            // As with blocks, one corner behind the camera drops the whole picture.
            if (sp.z <= 0) return;
            p[k] = glm::vec2(sp);
        }
        Color tint = Multiply(s.color, s.materials.empty() ? Color::White() : s.materials[0].color);
        DrawTextured(*s.sprite, p, tint);
        ++o_.stats_.pictures;
    }

    // Corners: bottom-left, top-left, top-right, bottom-right of the picture.
    void DrawTextured(const Sprite& sprite, const std::array<glm::vec2, 4>& p, const Color& tint,
                      SDL_Color mod = {255, 255, 255, 255}) {
        if (tint.a <= 0.001f) return;
        // Drawn at half its size or less (a 256-pixel dinosaur on a 40-pixel tile): from a copy
        // halved until halving again would make it smaller than drawn, so the full picture is
        // never kept and the renderer samples fewer pixels.
        int sw = static_cast<int>(sprite.Width()), sh = static_cast<int>(sprite.Height());
        // The longer of two opposite edges counts, so a picture narrowed at one end by perspective
        // still gets enough detail for its wide end.
        float across = std::max(glm::length(p[3] - p[0]), glm::length(p[2] - p[1]));
        float down = std::max(glm::length(p[1] - p[0]), glm::length(p[2] - p[3]));
        int w = sw, h = sh;
        // A 256 x 256 picture drawn 40 pixels wide and high is halved to 128 and then 64, and
        // stops there because 32 would be less than 40. Both sides must allow a halving.
        while (w >= 2 && h >= 2 && static_cast<float>(w / 2) >= across && static_cast<float>(h / 2) >= down) {
            w /= 2;
            h /= 2;
        }
        TextureCache::Copy texture;
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        // Both sides are halved together, so comparing the widths is enough. A scaled copy holds
        // just the sprite's rectangle and is used from 0 to 1; the full texture may hold more, so
        // the coordinates have to pick out the sprite's part.
        if (w != sw) {
            texture = o_.textures_->GetScaled(
                sprite.GetTexture(), {static_cast<int>(sprite.X()), static_cast<int>(sprite.Y()), sw, sh}, w,
                h);
        } else {
            texture = o_.textures_->Get(sprite.GetTexture());
            float tw = static_cast<float>(sprite.GetTexture()->Width()),
                  th = static_cast<float>(sprite.GetTexture()->Height());
            u0 = sprite.X() / tw, u1 = (sprite.X() + sprite.Width()) / tw;
            v0 = sprite.Y() / th, v1 = (sprite.Y() + sprite.Height()) / th;
        }
        if (!texture) return;
        size_t first = o_.vertices_.size();
        // v grows downwards in the picture, so the bottom corners take v1 and the top ones v0.
        Quad(o_.vertices_, p, ToSdl(tint),
             {glm::vec2(u0, v1), glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1)});
        Triangles(first, texture, mod);
    }

    // Corners of an element where it is drawn, in screen pixels.
    bool ScreenCorners(const RectTransform& rt, const Canvas& canvas, std::array<glm::vec3, 4>& out) const {
        // Corners on an overlay canvas are already in pixels; the other modes have to be projected
        // by a camera.
        out = rt.WorldCorners();
        if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) return true;
        // The canvas's own camera comes first, then the scene's. With neither, or with a corner
        // behind the camera, the element isn't drawn.
        Camera* cam = canvas.WorldCamera() ? canvas.WorldCamera() : camera_;
        if (!cam) return false;
        for (auto& c : out) {
            // The scene's camera has its projection prepared for this frame, so only another
            // camera has to be asked for each point.
            c = cam == camera_ ? ToScreen(c) : cam->WorldToScreenPoint(c);
            if (c.z <= 0) return false;
        }
        return true;
    }

    // Later elements cover earlier ones, and a node's text lies over its own image. Enabled is
    // read here because GatherScene lists images and texts whatever their state.
    void DrawCanvas(const RootCanvas& root) {
        for (const Element& e : root.elements) {
            if (e.image && e.image->Enabled()) DrawImage(*e.image, *e.rect, *root.canvas);
            if (e.text && e.text->Enabled()) DrawText(*e.text, *e.rect, *root.canvas);
        }
    }

    void DrawImage(const Image& image, const RectTransform& rt, const Canvas& canvas) {
        if (image.color.a <= 0.001f) return;
        std::array<glm::vec3, 4> c;
        if (!ScreenCorners(rt, canvas, c)) return;
        if (!image.sprite) {
            // No picture: the rectangle in the image's colour (dims, bars, backdrops).
            size_t first = o_.vertices_.size();
            Quad(o_.vertices_, {glm::vec2(c[0]), glm::vec2(c[1]), glm::vec2(c[2]), glm::vec2(c[3])},
                 ToSdl(image.color));
            Triangles(first, {});
            ++o_.stats_.images;
            return;
        }
        if (image.preserveAspect && image.sprite->Height() > 0) {
            float aspect = image.sprite->Width() / image.sprite->Height();
            glm::vec3 mid = (c[0] + c[2]) * 0.5f;
            // Fits the picture inside the rectangle about its middle. For a square sprite in 200 x
            // 100, w / h is 2 against an aspect of 1, so the width is scaled by 100 / 200 and the
            // result is 100 x 100.
            float w = glm::length(c[3] - c[0]), h = glm::length(c[1] - c[0]);
            float scale = (w / h > aspect) ? (h * aspect) / w : 1.0f;
            float scaleY = (w / h > aspect) ? 1.0f : (w / aspect) / h;
            for (auto& p : c)
                p = mid + glm::vec3((p.x - mid.x) * scale, (p.y - mid.y) * scaleY, 0);
        }
        auto flat = [&](const std::array<glm::vec3, 4>& q) {
            return std::array<glm::vec2, 4>{glm::vec2(q[0]), glm::vec2(q[1]), glm::vec2(q[2]),
                                            glm::vec2(q[3])};
        };
        // The shadow is recorded first, so the picture covers it. Offsets are in canvas units with
        // y upwards, while pixels count downwards: an offset of (2, -2) at scale factor 1.5 moves
        // it 3 pixels right and 3 down.
        if (image.shadow) {
            float k = canvas.ScaleFactor();
            auto shadow = c;
            for (auto& p : shadow)
                p += glm::vec3(image.shadowOffset.x * k, -image.shadowOffset.y * k, 0);
            Color sc = image.shadowColor;
            // The shadow fades together with its image.
            sc.a *= image.color.a;
            // The picture's shape in one colour.
            DrawTextured(*image.sprite, flat(shadow), {1, 1, 1, sc.a}, {0, 0, 0, 255});
        }
        // An upright overlay image can be copied as a rectangle; any other goes through textured
        // triangles.
        if (AxisAligned(c) && canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
            const Sprite& sprite = *image.sprite;
            SDL_Rect src{static_cast<int>(sprite.X()), static_cast<int>(sprite.Y()),
                         static_cast<int>(sprite.Width()), static_cast<int>(sprite.Height())};
            float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
            float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            // Drawn at another size than its own: copied 1:1 from a copy kept at that size
            // (SDL's software renderer places copies at whole pixels, so that is the size).
            int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
            TextureCache::Copy texture;
            if (w != src.w || h != src.h) {
                texture = o_.textures_->GetScaled(sprite.GetTexture(), {src.x, src.y, src.w, src.h}, w, h);
                src = {0, 0, w, h};
                // Position and size are cut to whole pixels to match the scaled copy: a target at
                // x 10.6 and 40.7 wide becomes 40 pixels at 10.
                dst = {std::trunc(dst.x), std::trunc(dst.y), static_cast<float>(w), static_cast<float>(h)};
            } else {
                texture = o_.textures_->Get(sprite.GetTexture());
            }
            if (!texture) return;
            Copy(texture, texture.serial, src, dst, ToSdl(image.color));
        } else {
            DrawTextured(*image.sprite, flat(c), image.color);
        }
        ++o_.stats_.images;
    }

    void DrawText(const Text& text, const RectTransform& rt, const Canvas& canvas) {
        if (text.text.empty() || text.color.a <= 0.001f) return;
        std::array<glm::vec3, 4> c;
        if (!ScreenCorners(rt, canvas, c)) return;
        float height = glm::length(c[1] - c[0]);
        float width = glm::length(c[3] - c[0]);
        float refHeight = rt.LocalRect().Size().y;
        // Pixels per layout unit, for the font size: a rectangle 50 units high that covers 75
        // pixels gives 1.5. One without height falls back to the canvas's scale factor.
        float scale = refHeight > 0 ? height / refHeight : canvas.ScaleFactor();
        const FontCache::Fitted fit = o_.fonts_->Fit(text, width, height, scale);
        const int pixelSize = fit.pixelSize, wrap = fit.wrapWidth;
        FontCache::Line line =
            o_.fonts_->Render(text.text, text.font, pixelSize, text.outline, wrap, text.alignment);
        if (!line.texture) return;
        // The smaller coordinates are the left and top edges, because screen y grows downwards.
        float left = std::min(c[0].x, c[2].x), top = std::min(c[1].y, c[0].y);
        float x = left;
        // The rendered texture may be narrower than the rectangle. With 200 pixels for a 120-pixel
        // line, centring starts it 40 pixels in and right alignment 80. Vertically it is always
        // centred.
        if (text.alignment == TextAlignment::Center) x = left + (width - line.width) * 0.5f;
        if (text.alignment == TextAlignment::Right) x = left + width - line.width;
        float y = top + (height - line.height) * 0.5f;
        SDL_FRect dst{x, y, static_cast<float>(line.width), static_cast<float>(line.height)};
        // A rendered line's pixels follow from what was rendered.
        Hasher h;
        // Every argument given to Render has to be in this hash, or a changed text could keep its
        // old key and stay on screen. The colour is left out because it is applied as a tint,
        // which Copy adds to the key.
        h.Bytes(text.text.data(), text.text.size());
        h.Bytes(text.font.data(), text.font.size());
        h.Add(pixelSize);
        h.Add(text.outline);
        h.Add(wrap);
        h.Add(static_cast<int>(text.alignment));
        // Marked as not opaque, so that the letters are blended with what lies behind them.
        TextureCache::Copy texture{line.texture, h.h, false};
        Copy(texture, h.h, {0, 0, line.width, line.height}, dst, ToSdl(text.color));
        ++o_.stats_.texts;
    }

    DrawSystem& o_;
    Camera* camera_ = nullptr;
    std::optional<ScreenProjection> projection_;
    std::vector<Drawn> renderers_;
    std::vector<const RootCanvas*> screenCanvases_, worldCanvases_;
};

// Walks the ordinary and the persistent roots and lists what frames draw. It filters components by
// their state at this moment; what a frame must read afresh is left to Pick and DrawCanvas.
void DrawSystem::GatherScene(World& world) {
    scene_ = {};
    scene_.gathered = true;
    scene_.world = &world;
    scene_.revision = world.SceneRevision();
    std::vector<Node*> roots = world.RootNodes();
    for (Node* p : world.PersistentRootNodes())
        roots.push_back(p);
    for (Node* root : roots) {
        root->VisitSubtree(false, [&](Node& n) {
            for (size_t i = 0; i < n.ComponentCount(); ++i) {
                Component* c = n.ComponentAt(i);
                if (!c->Enabled() || !c->IsAlive()) continue;
                Part part = PartOf(*c);
                if (part == Part::Renderer) {
                    auto* r = static_cast<Renderer*>(c);
                    scene_.renderers.push_back(
                        {r, dynamic_cast<MeshRenderer*>(r), dynamic_cast<SpriteRenderer*>(r)});
                } else if (part == Part::Camera) {
                    // The first enabled camera met in the walk is the one used; later ones are
                    // ignored.
                    if (!scene_.camera) scene_.camera = static_cast<Camera*>(c);
                } else if (part == Part::Canvas) {
                    Node* parent = n.Parent();
                    // The search starts at the parent, since starting at this node would find the
                    // canvas itself.
                    if (parent && parent->GetComponentInParent<Canvas>())
                        continue; // drawn with its root canvas
                    scene_.canvases.push_back({static_cast<Canvas*>(c), {}});
                }
            }
            return true;
        });
    }
    // Collects each root canvas's elements in visiting order, which becomes their painting order.
    // Nodes under a nested canvas are included, and so are drawn with the root's mode and scale.
    for (RootCanvas& root : scene_.canvases)
        root.canvas->GetNode()->VisitSubtree(false, [&](Node& n) {
            auto* rt = n.GetComponent<RectTransform>();
            if (!rt) return true;
            Image* image = n.GetComponent<Image>();
            Text* text = n.GetComponent<Text>();
            if (image || text) root.elements.push_back({rt, image, text});
            return true;
        });
}

namespace {

// Redraw goes through the whole command list once per rectangle, so their number is kept small.
constexpr size_t MaxRects = 8;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

long long Area(const SDL_Rect& r) {
    // Widened before multiplying, because the product of two large int sides may not fit an int.
    return static_cast<long long>(r.w) * r.h;
}

// A few rectangles covering the given ones: overlapping ones merge, and while there are too
// many, the pair whose union adds the least area.
std::vector<SDL_Rect> Cover(std::vector<SDL_Rect> rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        // After each merge the search starts over, as the grown rectangle may now touch one that
        // was already passed. Each merge removes a rectangle, so this ends, and the ones left
        // don't overlap.
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
        if (!merged && rects.size() > MaxRects) {
            size_t bi = 0, bj = 1;
            long long best = std::numeric_limits<long long>::max();
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    // The area the union would cover beyond the pair: two 10 x 10 squares with a
                    // gap of 10 between them give 300 - 200 = 100.
                    long long added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                    if (added < best) best = added, bi = i, bj = j;
                }
            // bi is less than bj, so erasing bj leaves the merged rectangle where it is.
            rects[bi] = Union(rects[bi], rects[bj]);
            rects.erase(rects.begin() + static_cast<long>(bj));
            merged = true;
        }
    }
    return rects;
}

// Where two command lists draw different pixels. Commands found in both, in the same order
// (the longest such run), draw the same pixels wherever no other command touches; every other
// command's bounds, old and new, are redrawn.
std::vector<SDL_Rect> Difference(const std::vector<DrawSystem::Command>& before,
                                 const std::vector<DrawSystem::Command>& now) {
    // Drawing runs on one thread; the scratch lists keep their capacity between frames.
    static std::vector<std::pair<uint64_t, int>> byKey;
    static std::vector<bool> used;
    static std::vector<int> match, tails, tailAt, parent;
    byKey.clear();
    for (size_t i = 0; i < before.size(); ++i)
        byKey.emplace_back(before[i].key, static_cast<int>(i));
    // Pairs sort by key and then by index, so commands with equal keys stay in drawing order.
    std::sort(byKey.begin(), byKey.end());
    used.assign(byKey.size(), false);
    match.assign(now.size(), -1);
    for (size_t j = 0; j < now.size(); ++j) {
        // The first unused old command with the same key (equal keys keep their order).
        auto it = std::lower_bound(byKey.begin(), byKey.end(), std::make_pair(now[j].key, -1));
        for (; it != byKey.end() && it->first == now[j].key; ++it) {
            size_t at = static_cast<size_t>(it - byKey.begin());
            if (used[at]) continue;
            used[at] = true;
            match[j] = it->second;
            break;
        }
    }
    // Longest increasing run of matched old indices (patience sorting).
    tails.clear();
    tailAt.clear();
    parent.assign(now.size(), -1);
    // tails[k] is the smallest old index that ends an increasing run of k + 1 matches, tailAt the
    // new command holding it, and parent links each command to the one before it in its run.
    // Matches 0, 2, 1, 3 leave tails at 0, 1, 3: those three are kept and the command matched to 2
    // is redrawn.
    for (size_t j = 0; j < now.size(); ++j) {
        if (match[j] < 0) continue;
        auto pos = std::lower_bound(tails.begin(), tails.end(), match[j]) - tails.begin();
        if (pos > 0) parent[j] = tailAt[static_cast<size_t>(pos - 1)];
        if (static_cast<size_t>(pos) == tails.size()) {
            tails.push_back(match[j]);
            tailAt.push_back(static_cast<int>(j));
        } else {
            tails[static_cast<size_t>(pos)] = match[j];
            tailAt[static_cast<size_t>(pos)] = static_cast<int>(j);
        }
    }
    // Matching keys alone are not enough: two overlapping commands that swap places keep their
    // keys but change the pixels. Only commands on the longest common run count as kept.
    std::vector<bool> keptNow(now.size(), false), keptBefore(before.size(), false);
    for (int j = tailAt.empty() ? -1 : tailAt.back(); j >= 0; j = parent[static_cast<size_t>(j)]) {
        keptNow[static_cast<size_t>(j)] = true;
        keptBefore[static_cast<size_t>(match[static_cast<size_t>(j)])] = true;
    }
    std::vector<SDL_Rect> rects;
    // A command that moved has a new key, so both its new and its old bounds are listed: one to
    // paint it, the other to uncover what was behind it.
    for (size_t j = 0; j < now.size(); ++j)
        if (!keptNow[j]) rects.push_back(now[j].bounds);
    for (size_t i = 0; i < before.size(); ++i)
        if (!keptBefore[i]) rects.push_back(before[i].bounds);
    return rects;
}

} // namespace

// keptOutput says whether the output still shows the last frame when the next is drawn. If not,
// Run keeps the picture in a texture of its own.
DrawSystem::DrawSystem(SDL_Renderer* renderer, bool keptOutput)
    : renderer_(renderer), keptOutput_(keptOutput), textures_(std::make_unique<TextureCache>(renderer)),
      fonts_(std::make_unique<FontCache>(renderer)) {}

DrawSystem::~DrawSystem() {
    // The renderer has to outlive this object, because destroying an SDL renderer frees its
    // textures too.
    if (frame_) SDL_DestroyTexture(frame_);
}

void DrawSystem::Issue(const Command& c) {
    if (c.texture) {
        // Tint and blend mode belong to the texture, which several commands may share, so they are
        // set for each command and put back to neutral after it.
        SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(c.texture, c.mod.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
    } else {
        // Geometry without a texture takes its blend mode from the renderer.
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
    }
    if (c.copy)
        SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
    else
        SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.first, static_cast<int>(c.count),
                           nullptr, 0);
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    }
}

void DrawSystem::Redraw(const std::vector<SDL_Rect>& rects) {
    SDL_Color bg = ToSdl(background);
    bg.a = 255;
    for (const SDL_Rect& r : rects) {
        // Each rectangle is built up again from the background, since blending over the old pixels
        // would count them twice. The clip keeps commands that reach beyond it from blending again
        // into areas that are not being repainted.
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &r);
        for (const Command& c : commands_)
            if (SDL_HasIntersection(&c.bounds, &r)) Issue(c);
    }
    // The clip has to go, or the copy of the finished frame to the output would be cut too.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The stored alpha is 255 from the first redraw on; Run takes 0 to mean that nothing has been
    // drawn yet.
    drawnBackground_ = bg;
}

// Puts the last finished frame on the output without recording anything. An output that keeps its
// picture needs no such copy.
void DrawSystem::ShowAgain() {
    if (keptOutput_ || !frame_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
}

void DrawSystem::Run(World& world) {
    stats_ = {};
    // The command list is left alone while drawing is off, so the next drawn frame is still
    // compared with the one last recorded.
    if (!drawing) {
        changed_.clear();
        return;
    }
    int w = 0, h = 0;
    // With a texture as target, SDL would report that texture's size and not the output's.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && (w != Screen::Width() || h != Screen::Height()))
        Screen::SetSize(w, h);
    bool whole = !partialRedraw || w != width_ || h != height_;
    // A new texture has undefined contents, so all of it must be painted. If it can't be created,
    // frames are drawn straight to the output, in full, and creation is tried again in the next
    // drawn frame.
    if (!keptOutput_ && (!frame_ || w != width_ || h != height_)) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   std::max(1, w), std::max(1, h));
        if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        whole = true;
    }
    width_ = w;
    height_ = h;

    // Swapping keeps both lists' memory in use. From here on only the keys and bounds in previous_
    // are good, because its vertex indices refer to a list that is now cleared.
    previous_.swap(commands_);
    commands_.clear();
    vertices_.clear();
    Frame(*this, world).Draw();
    fonts_->EndFrame();
    if (world.FrameCount() % 300 == 0) textures_->ReleaseUnused();

    SDL_Color bg = ToSdl(background);
    // A new background colour shows wherever no command draws, which the comparison of commands
    // can't see.
    whole = whole || bg.r != drawnBackground_.r || bg.g != drawnBackground_.g || bg.b != drawnBackground_.b ||
            drawnBackground_.a == 0;
    SDL_Rect screen{0, 0, w, h};
    std::vector<SDL_Rect> rects;
    if (!whole) {
        rects = Cover(Difference(previous_, commands_));
        // Cover's rectangles don't overlap, so their clipped areas add up without counting a pixel
        // twice.
        long long area = 0;
        for (SDL_Rect& r : rects) {
            SDL_IntersectRect(&r, &screen, &r);
            area += Area(r);
        }
        // Changes wholly outside the screen have been clipped to nothing.
        std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
        // Mostly changed: one pass over everything is cheaper than several clipped ones.
        whole = area * 2 > Area(screen);
    }
    // On an 800 x 600 screen of 480,000 pixels, more than 240,000 changed ones lead to a full
    // redraw.
    if (whole) rects = {screen};
    changed_ = rects;
    // Nothing is copied to the output for an unchanged frame; ShowAgain can do that if it is
    // needed.
    if (rects.empty()) return;
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    Redraw(rects);
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // Only the changed parts were painted into the texture, but all of it is copied, as the
        // output may have lost the rest.
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
}

} // namespace Engine
