// Writes the desktop's icon set: OUT/hicolor/NxN/apps/ID.png for each size, drawn from the game's art.
// Usage: make-icons RESOURCE_DIR OUT_DIR ID
#include "App/GameIcon.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <filesystem>
#include <string>

// Works through the sizes in order and stops at the first failure, leaving the icons already
// written in place.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-icons RESOURCE_DIR OUT_DIR ID\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        // For size 48 and the ID "game" the file becomes OUT_DIR/hicolor/48x48/apps/game.png.
        const fs::path folder = fs::path(argv[2]) / "hicolor" / name / "apps";
        fs::create_directories(folder);
        SDL_Surface* icon = Velmora::App::DrawGameIcon(argv[1], size);
        if (!icon) return 1;
        const fs::path file = folder / (std::string(argv[3]) + ".png");
        // The result is kept in a variable so the surface can be freed once, before the success
        // and failure paths part.
        const bool written = IMG_SavePNG(icon, file.string().c_str()) == 0;
        SDL_FreeSurface(icon);
        if (!written) {
            std::fprintf(stderr, "make-icons: %s could not be written: %s\n", file.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
