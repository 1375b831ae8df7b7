#pragma once
#include <filesystem>

struct SDL_Surface;

namespace Velmora::App {

// The game's icon, drawn from its own art (a porcelain tile bearing the first dinosaur) at any
// size: the window's icon and the desktop's icon set (tools/make-icons) are the same picture.
// Null, logged, when the art is missing. The caller frees the surface.
SDL_Surface* DrawGameIcon(const std::filesystem::path& resourceRoot, int size);

} // namespace Velmora::App
