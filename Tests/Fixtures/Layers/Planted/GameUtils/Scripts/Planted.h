#pragma once
// Planted: the tool kit reaching up into the executable.
#include "GameUtils/Scripts/VLManager.h"
#include "App/Options.h"
