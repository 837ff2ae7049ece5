#pragma once
// The old place of the actors' action vocabulary, now gameplay/ActionEnum.h. Kept only for
// the cut-scene files that still include it by this path; include gameplay/ActionEnum.h.
#include "gameplay/ActionEnum.h"
