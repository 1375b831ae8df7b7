#pragma once

namespace Velmora::App {

// The Escape key, or the back key of an Android device: closes the topmost open window (the
// tool kit's settings window and its pages first, then the game's), or on the game screen with
// nothing open does what its back button does. False when it did nothing.
bool PressBack();

} // namespace Velmora::App
