#pragma once
// The old place of the composition root, now game/main/MainGameInstaller.h (the game layer).
// Kept only for the cut-scene preview, which still includes it by this path; include
// game/main/MainGameInstaller.h.
#include "game/main/MainGameInstaller.h"
