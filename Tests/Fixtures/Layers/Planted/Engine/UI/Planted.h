#pragma once
// Planted: the engine reaching up into the game.
#include "Engine/Node.h"
#include "Src/Scripts/Game.h"
