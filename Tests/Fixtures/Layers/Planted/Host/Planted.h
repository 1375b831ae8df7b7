#pragma once
// Planted: the host reaching up into the game.
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Game.h"
