#include "Engine/Device/Screen.h"

namespace Engine {
namespace {
// A phone-shaped default until a window or offscreen target reports its size.
int g_width = 540, g_height = 1170;
} // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    g_width = width;
    g_height = height;
}

} // namespace Engine
