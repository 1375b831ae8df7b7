#pragma once

namespace Velmora::App {

// The Escape key, or the back key of an Android device: closes the topmost open window (a
// full-screen advertisement once its close button shows, which otherwise keeps the key; the tool
// kit's settings window and its pages; then the game's windows), or does what the screen's own
// button does. False when it did nothing.
bool PressBack();

} // namespace Velmora::App
