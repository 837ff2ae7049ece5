#pragma once
// The two gameplay tuning assets as gameplay code reads them: the
// configuration service's while the game runs, otherwise (no container, or
// an asset that failed to load) a fresh asset with the default values, so a
// level still runs with the defaults.
#include "kernel/GameplayConfig.h"
#include "kernel/GameplayConfigBase.h"

namespace Brasswick::Core::GameplayTuning {

const GameplayConfig& Config();
const GameplayConfigBase& ConfigBase();
// The orthographic size of a camera of `aspect` (width over height) by the
// aspect-ratio curve; `fallback` when the curve has no keys.
float OrthoSizeForAspect(float aspect, float fallback);

} // namespace Brasswick::Core::GameplayTuning
