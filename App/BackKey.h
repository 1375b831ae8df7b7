#pragma once

namespace Velmora::App {

// The back key of the game: the tool kit's windows first (Host::ToolkitBack), then the game's
// windows, else what the screen's own button does. False when it did nothing.
bool PressBack();

} // namespace Velmora::App
