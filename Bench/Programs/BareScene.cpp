/*
 * Draws a fixed board scene with plain SDL calls, as a yardstick for the game's own drawing. The
 * constructor loads just the backdrop, and the first DrawBoard loads the picture and the text.
 * Each DrawBoard then paints backdrop, tiles and text in that order, and the caller presents.
 */
#include "BareScene.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <vector>

namespace {

// Splits the quad into triangles 0-1-2 and 0-2-3, six vertices because no index list is used. With
// uv set, the points must run bottom left, top left, top right, bottom right to match corners.
void Quad(std::vector<SDL_Vertex>& out, const SDL_FPoint (&p)[4], SDL_Color color, bool uv) {
    static const SDL_FPoint corners[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({p[i], color, uv ? corners[i] : SDL_FPoint{0, 0}});
}

// A picture scaled once to the output size, as a game that keeps pictures at their drawn size.
SDL_Texture* ScaledToOutput(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    // These defaults hold if the size query fails.
    int w = BareScene::Width, h = BareScene::Height;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, loaded->format->format);
    SDL_BlitScaled(loaded, nullptr, scaled, nullptr);
    SDL_FreeSurface(loaded);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, scaled);
    SDL_FreeSurface(scaled);
    return texture;
}

} // namespace

BareScene::BareScene(SDL_Renderer* renderer, const std::string& resources, const std::string& fontPath)
    : renderer_(renderer), resources_(resources), fontPath_(fontPath) {
    backdrop_ = ScaledToOutput(renderer, resources + "/Sprites/Backgrounds/Game.png");
}

void BareScene::LoadBoard() {
    // Set before loading, so a missing picture or font isn't tried again on every frame.
    boardLoaded_ = true;
    if (SDL_Surface* surface = IMG_Load((resources_ + "/Sprites/Monsters/Monster1.png").c_str())) {
        picture_ = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
    }
    if (!TTF_WasInit()) TTF_Init();
    if (TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), 32)) {
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Level 30", SDL_Color{255, 255, 255, 255});
        text_ = SDL_CreateTextureFromSurface(renderer_, line);
        SDL_FreeSurface(line);
        TTF_CloseFont(font);
    }
}

BareScene::~BareScene() {
    if (text_) SDL_DestroyTexture(text_);
    if (picture_) SDL_DestroyTexture(picture_);
    if (backdrop_) SDL_DestroyTexture(backdrop_);
}

void BareScene::DrawBackdrop() {
    // DrawBoard leaves its scale on the renderer, so it is reset here. The blend mode set next
    // also governs the untextured tile faces drawn later.
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
}

void BareScene::DrawBoard() {
    if (!boardLoaded_) LoadBoard();
    DrawBackdrop();
    int w = Width, h = Height;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Must follow DrawBackdrop, which resets the scale. A 1080 x 2340 output gives a factor of 2
    // both ways.
    SDL_RenderSetScale(renderer_, static_cast<float>(w) / Width, static_cast<float>(h) / Height);
    std::vector<SDL_Vertex> faces, pictureQuad;
    for (int i = 0; i < 150; ++i) {
        // Tiles are 48 wide and 58 high but only 44 and 30 apart, so later ones cover parts of
        // earlier ones and the drawing order matters.
        float x = static_cast<float>(60 + (i % 10) * 44), y = static_cast<float>(260 + (i / 10) * 30);
        faces.clear();
        Quad(faces, {{x, y + 50}, {x + 4, y}, {x + 44, y}, {x + 46, y + 50}}, {230, 210, 180, 255}, false);
        Quad(faces, {{x, y + 50}, {x + 46, y + 50}, {x + 46, y + 58}, {x, y + 58}}, {180, 150, 120, 255},
             false);
        Quad(faces, {{x + 46, y + 50}, {x + 44, y}, {x + 47, y + 2}, {x + 48, y + 56}}, {200, 170, 140, 255},
             false);
        SDL_RenderGeometry(renderer_, nullptr, faces.data(), static_cast<int>(faces.size()), nullptr, 0);
        pictureQuad.clear();
        Quad(pictureQuad, {{x + 6, y + 42}, {x + 8, y + 6}, {x + 40, y + 6}, {x + 42, y + 42}},
             {255, 255, 255, 255}, true);
        SDL_RenderGeometry(renderer_, picture_, pictureQuad.data(), static_cast<int>(pictureQuad.size()),
                           nullptr, 0);
    }
    SDL_FRect where{200, 60, 140, 40};
    SDL_RenderCopyF(renderer_, text_, nullptr, &where);
}
