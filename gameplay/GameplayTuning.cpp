/*
 * Looks the tuning asset up again on every call, so callers move from the built-in defaults to the
 * loaded asset as soon as Instance() returns one.
 */
#include "gameplay/GameplayTuning.h"

#include <memory>

namespace Brasswick::Core::GameplayTuning {

const GameplayConfig& Config() {
    static const GameplayConfig defaults;
    std::shared_ptr<const GameplayConfig> config = GameplayConfig::Instance();
    // The service keeps the asset alive while the game runs.
    return config ? *config : defaults;
}

const GameplayConfigBase& ConfigBase() {
    static const GameplayConfigBase defaults;
    std::shared_ptr<const GameplayConfigBase> config = GameplayConfigBase::Instance();
    return config ? *config : defaults;
}

float OrthoSizeForAspect(float aspect, float fallback) {
    const Engine::AnimationCurve& curve = ConfigBase().AspectRatioToOrthoSizeCurve;
    // The key count is tested first, so a curve without keys yields the caller's size and Evaluate
    // is not asked.
    return curve.length() == 0 ? fallback : curve.Evaluate(aspect);
}

} // namespace Brasswick::Core::GameplayTuning
