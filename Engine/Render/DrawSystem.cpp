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

namespace Engine {

namespace {

SDL_Color ToSdl(const Color& c, float shade = 1.0f) {
    auto to8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {to8(c.r * shade), to8(c.g * shade), to8(c.b * shade), to8(c.a)};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Drawable {
    float distance;
    Renderer* renderer;
};

// Faces of a unit box: outward normal and corners (indices into the 8 corners below).
struct Face {
    glm::vec3 normal;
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

const glm::vec3 LightDirection = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));

void Quad(std::vector<SDL_Vertex>& out, const std::array<glm::vec2, 4>& p, SDL_Color color,
          const std::array<glm::vec2, 4>& uv = {}) {
    auto v = [&](int i) { return SDL_Vertex{{p[i].x, p[i].y}, color, {uv[i].x, uv[i].y}}; };
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back(v(i));
}

bool AxisAligned(const std::array<glm::vec3, 4>& c) {
    // bottom-left, top-left, top-right, bottom-right
    return std::abs(c[0].x - c[1].x) < 0.01f && std::abs(c[2].x - c[3].x) < 0.01f &&
           std::abs(c[1].y - c[2].y) < 0.01f && std::abs(c[0].y - c[3].y) < 0.01f;
}

} // namespace

class DrawSystem::Frame {
public:
    Frame(DrawSystem& owner, World& world) : o_(owner), r_(owner.renderer_) { Gather(world); }

    void Draw() {
        std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(),
                         [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        // Screen canvases with a negative sorting order are backdrops, behind the 3D view.
        auto front = std::find_if(screenCanvases_.begin(), screenCanvases_.end(),
                                  [](Canvas* c) { return c->sortingOrder >= 0; });
        for (auto it = screenCanvases_.begin(); it != front; ++it)
            DrawCanvas(**it);
        DrawWorld();
        for (Canvas* c : worldCanvases_)
            DrawCanvas(*c);
        for (auto it = front; it != screenCanvases_.end(); ++it)
            DrawCanvas(**it);
    }

private:
    void Gather(World& world) {
        std::vector<Node*> roots = world.RootNodes();
        for (Node* p : world.PersistentRootNodes())
            roots.push_back(p);
        for (Node* root : roots) {
            root->VisitSubtree(false, [&](Node& n) {
                for (size_t i = 0; i < n.ComponentCount(); ++i) {
                    Component* c = n.ComponentAt(i);
                    if (!c->Enabled() || !c->IsAlive()) continue;
                    if (auto* r = dynamic_cast<Renderer*>(c)) {
                        if (r->visible) renderers_.push_back(r);
                    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
                        if (!camera_) camera_ = cam;
                    } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                        Node* parent = n.Parent();
                        if (parent && parent->GetComponentInParent<Canvas>())
                            continue; // drawn with its root canvas
                        (canvas->renderMode == RenderMode::WorldSpace ? worldCanvases_ : screenCanvases_)
                            .push_back(canvas);
                    }
                }
                return true;
            });
        }
    }

    glm::vec3 ToScreen(const glm::vec3& world) const { return camera_->WorldToScreenPoint(world); }

    void DrawWorld() {
        if (!camera_) return;
        glm::vec3 eye = camera_->GetNode()->Position();
        std::vector<Drawable> order;
        order.reserve(renderers_.size());
        for (Renderer* r : renderers_) {
            glm::vec3 center = r->GetNode()->Position();
            if (auto* m = dynamic_cast<MeshRenderer*>(r)) center = r->GetNode()->TransformPoint(m->center);
            order.push_back({glm::length(center - eye), r});
        }
        // A lower sorting order is drawn first (marks on the ground under figures), then far to near.
        std::stable_sort(order.begin(), order.end(), [](const Drawable& a, const Drawable& b) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            return a.distance > b.distance;
        });
        for (auto& d : order) {
            if (auto* m = dynamic_cast<MeshRenderer*>(d.renderer))
                DrawBlock(*m, eye);
            else if (auto* s = dynamic_cast<SpriteRenderer*>(d.renderer))
                DrawPicture(*s);
        }
        Flush();
    }

    void DrawBlock(const MeshRenderer& m, const glm::vec3& eye) {
        const Node& n = *m.GetNode();
        glm::mat4 toWorld = n.LocalToWorld();
        std::array<glm::vec3, 8> world;
        std::array<glm::vec3, 8> screen;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 local =
                m.center +
                (glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * m.size);
            world[i] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
            screen[i] = ToScreen(world[i]);
            if (screen[i].z <= 0) return; // behind the camera
        }
        Color body = m.materials.empty() ? Color::White() : m.materials[0].color;
        Color top = m.materials.size() > 1 ? Multiply(body, m.materials[1].color) : body;
        glm::quat rotation = n.Rotation();
        for (const Face& f : BoxFaces) {
            glm::vec3 normal = rotation * f.normal;
            glm::vec3 faceCenter = (world[f.corners[0]] + world[f.corners[2]]) * 0.5f;
            if (glm::dot(normal, eye - faceCenter) <= 0) continue;
            float shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(normal, LightDirection));
            bool isTop = f.normal.y > 0.5f;
            std::array<glm::vec2, 4> p;
            for (int k = 0; k < 4; ++k)
                p[k] = glm::vec2(screen[f.corners[k]]);
            Quad(batch_, p, ToSdl(isTop ? top : body, shade));
        }
        ++o_.stats_.blocks;
    }

    void DrawPicture(const SpriteRenderer& s) {
        if (!s.sprite) return;
        const Node& n = *s.GetNode();
        glm::vec2 half = s.size * 0.5f;
        float aspect = s.sprite->Height() > 0 ? s.sprite->Width() / s.sprite->Height() : 1.0f;
        if (aspect > 1)
            half.y /= aspect;
        else
            half.x *= aspect;
        glm::vec3 right, up, center = n.Position();
        glm::vec3 scale = n.LossyScale();
        if (s.billboard) {
            glm::quat camRotation = camera_->GetNode()->Rotation();
            right = camRotation * glm::vec3(1, 0, 0) * std::abs(scale.x);
            up = camRotation * glm::vec3(0, 1, 0) * std::abs(scale.y);
        } else {
            right = n.TransformDirection({1, 0, 0}) * scale.x;
            up = n.TransformDirection({0, 1, 0}) * scale.y;
        }
        if (s.flipX) right = -right;
        std::array<glm::vec3, 4> corners = {
            center - right * half.x - up * half.y, center - right * half.x + up * half.y,
            center + right * half.x + up * half.y, center + right * half.x - up * half.y};
        std::array<glm::vec2, 4> p;
        for (int k = 0; k < 4; ++k) {
            glm::vec3 sp = ToScreen(corners[k]);
            if (sp.z <= 0) return;
            p[k] = glm::vec2(sp);
        }
        Color tint = Multiply(s.color, s.materials.empty() ? Color::White() : s.materials[0].color);
        DrawTextured(*s.sprite, p, tint);
        ++o_.stats_.pictures;
    }

    // Corners: bottom-left, top-left, top-right, bottom-right of the picture.
    void DrawTextured(const Sprite& sprite, const std::array<glm::vec2, 4>& p, const Color& tint) {
        SDL_Texture* texture = o_.textures_->Get(sprite.GetTexture());
        if (!texture || tint.a <= 0.001f) return;
        Flush();
        float tw = static_cast<float>(sprite.GetTexture()->Width()),
              th = static_cast<float>(sprite.GetTexture()->Height());
        float u0 = sprite.X() / tw, u1 = (sprite.X() + sprite.Width()) / tw;
        float v0 = sprite.Y() / th, v1 = (sprite.Y() + sprite.Height()) / th;
        std::vector<SDL_Vertex> v;
        Quad(v, p, ToSdl(tint), {glm::vec2(u0, v1), glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1)});
        SDL_RenderGeometry(r_, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
    }

    void Flush() {
        if (batch_.empty()) return;
        SDL_RenderGeometry(r_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
        batch_.clear();
    }

    // Corners of an element where it is drawn, in screen pixels.
    bool ScreenCorners(const RectTransform& rt, const Canvas& canvas, std::array<glm::vec3, 4>& out) const {
        out = rt.WorldCorners();
        if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) return true;
        Camera* cam = canvas.WorldCamera() ? canvas.WorldCamera() : camera_;
        if (!cam) return false;
        for (auto& c : out) {
            c = cam->WorldToScreenPoint(c);
            if (c.z <= 0) return false;
        }
        return true;
    }

    void DrawCanvas(Canvas& canvas) {
        canvas.GetNode()->VisitSubtree(false, [&](Node& n) {
            auto* rt = n.GetComponent<RectTransform>();
            if (!rt) return true;
            if (auto* image = n.GetComponent<Image>(); image && image->Enabled())
                DrawImage(*image, *rt, canvas);
            if (auto* text = n.GetComponent<Text>(); text && text->Enabled()) DrawText(*text, *rt, canvas);
            return true;
        });
    }

    void DrawImage(const Image& image, const RectTransform& rt, const Canvas& canvas) {
        if (image.color.a <= 0.001f) return;
        std::array<glm::vec3, 4> c;
        if (!ScreenCorners(rt, canvas, c)) return;
        if (!image.sprite) {
            // No picture: the rectangle in the image's colour (dims, bars, backdrops).
            Quad(batch_, {glm::vec2(c[0]), glm::vec2(c[1]), glm::vec2(c[2]), glm::vec2(c[3])},
                 ToSdl(image.color));
            Flush();
            ++o_.stats_.images;
            return;
        }
        if (image.preserveAspect && image.sprite->Height() > 0) {
            float aspect = image.sprite->Width() / image.sprite->Height();
            glm::vec3 mid = (c[0] + c[2]) * 0.5f;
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
        if (image.shadow) {
            float k = canvas.ScaleFactor();
            auto shadow = c;
            for (auto& p : shadow)
                p += glm::vec3(image.shadowOffset.x * k, -image.shadowOffset.y * k, 0);
            Color sc = image.shadowColor;
            sc.a *= image.color.a;
            DrawSilhouette(*image.sprite, flat(shadow), sc);
        }
        if (AxisAligned(c) && canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
            SDL_Texture* texture = o_.textures_->Get(image.sprite->GetTexture());
            if (!texture) return;
            Flush();
            SDL_Color col = ToSdl(image.color);
            SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(texture, col.a);
            SDL_Rect src{static_cast<int>(image.sprite->X()), static_cast<int>(image.sprite->Y()),
                         static_cast<int>(image.sprite->Width()), static_cast<int>(image.sprite->Height())};
            float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
            float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopyF(r_, texture, &src, &dst);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        } else {
            DrawTextured(*image.sprite, flat(c), image.color);
        }
        ++o_.stats_.images;
    }

    // The picture's shape in one colour (shadows and silhouettes).
    void DrawSilhouette(const Sprite& sprite, const std::array<glm::vec2, 4>& p, const Color& color) {
        SDL_Texture* texture = o_.textures_->Get(sprite.GetTexture());
        if (!texture) return;
        SDL_SetTextureColorMod(texture, 0, 0, 0);
        DrawTextured(sprite, p, {1, 1, 1, color.a});
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    }

    void DrawText(const Text& text, const RectTransform& rt, const Canvas& canvas) {
        if (text.text.empty() || text.color.a <= 0.001f) return;
        std::array<glm::vec3, 4> c;
        if (!ScreenCorners(rt, canvas, c)) return;
        float height = glm::length(c[1] - c[0]);
        float width = glm::length(c[3] - c[0]);
        float refHeight = rt.LocalRect().Size().y;
        float scale = refHeight > 0 ? height / refHeight : canvas.ScaleFactor();
        int pixelSize = std::max(6, static_cast<int>(std::lround(text.fontSize * scale)));
        FontCache::Line line =
            o_.fonts_->Render(text.text, text.font, pixelSize, text.outline, static_cast<int>(width));
        if (!line.texture) return;
        Flush();
        SDL_Color col = ToSdl(text.color);
        SDL_SetTextureColorMod(line.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(line.texture, col.a);
        float left = std::min(c[0].x, c[2].x), top = std::min(c[1].y, c[0].y);
        float x = left;
        if (text.alignment == TextAlignment::Center) x = left + (width - line.width) * 0.5f;
        if (text.alignment == TextAlignment::Right) x = left + width - line.width;
        float y = top + (height - line.height) * 0.5f;
        SDL_FRect dst{x, y, static_cast<float>(line.width), static_cast<float>(line.height)};
        SDL_RenderCopyF(r_, line.texture, nullptr, &dst);
        ++o_.stats_.texts;
    }

    DrawSystem& o_;
    SDL_Renderer* r_;
    Camera* camera_ = nullptr;
    std::vector<Renderer*> renderers_;
    std::vector<Canvas*> screenCanvases_, worldCanvases_;
    std::vector<SDL_Vertex> batch_;
};

DrawSystem::DrawSystem(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(std::make_unique<TextureCache>(renderer)),
      fonts_(std::make_unique<FontCache>(renderer)) {}

DrawSystem::~DrawSystem() = default;

void DrawSystem::Run(World& world) {
    stats_ = {};
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && (w != Screen::Width() || h != Screen::Height()))
        Screen::SetSize(w, h);
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    Frame(*this, world).Draw();
    fonts_->EndFrame();
    if (world.FrameCount() % 300 == 0) textures_->ReleaseUnused();
}

} // namespace Engine
