#pragma once

namespace Engine {

// How a looping tween plays again: from its start each time, or alternately forwards and back.
enum class LoopType { Restart, Yoyo };

} // namespace Engine
