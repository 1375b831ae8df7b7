#pragma once
// Planted: the executable reaching into the tests.
#include "Src/Scripts/Game.h"
#include "Tests/Support/Harness.h"
