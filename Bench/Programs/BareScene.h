#pragma once
#include <SDL.h>

#include <string>

// What the bare anchors draw: the game's backdrop at the output's size, 150 tiles (three opaque
// faces and a picture each, as triangles) laid out as on a 540 x 1170 phone, and a line of text.
class BareScene {
public:
    static constexpr int Width = 540, Height = 1170;

    // Loads the backdrop from the resource folder; the board's picture and the font at fontPath
    // (no text without it) wait for the first board, so a first paint does no more than it needs.
    BareScene(SDL_Renderer* renderer, const std::string& resources, const std::string& fontPath);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    bool Loaded() const { return backdrop_; }
    // The backdrop over the whole output: the first paint.
    void DrawBackdrop();
    // The backdrop and the board (scaled from 540 x 1170 to the output), without presenting.
    void DrawBoard();

private:
    void LoadBoard();

    SDL_Renderer* renderer_;
    std::string resources_, fontPath_;
    bool boardLoaded_ = false;
    SDL_Texture* backdrop_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* text_ = nullptr;
};
