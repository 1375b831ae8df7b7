#pragma once
// Planted: the game reading the test paths.
#include "Engine/Node.h"
#include "BuildPaths.h"
