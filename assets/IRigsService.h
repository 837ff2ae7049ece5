#pragma once
// The rigs interface lives with the cut-scene engine, which asks for it: cutscenes/IRigsService.h.
// This forwards for the shell overlays, which include it by this name.
#include "cutscenes/IRigsService.h"
