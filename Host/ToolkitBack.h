#pragma once

namespace Velmora::Host {

// The tool kit's part of the back key (Escape, a phone's back key, a pad's B): closes a
// full-screen advertisement once its close button shows (before that it keeps the key), else the
// settings window's topmost page. False when neither was open: the game's own windows come next.
bool ToolkitBack();

} // namespace Velmora::Host
