/*
 * Works out how many screen pixels one canvas unit takes, either as a fixed factor or by comparing
 * the screen with a reference resolution. Each accepted setter call bumps the layout change
 * counter, even when the value is the same. The setters reject non-positive sizes and factors, so
 * the divisions in ComputeScaleFactor have a usable divisor.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

void CanvasScaler::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with zero and negatives.
    if (!(factor > 0)) {
        Log::Error("CanvasScaler: scale factor must be positive; keeping " + std::to_string(_scaleFactor));
        return;
    }
    _scaleFactor = factor;
    ChangeCounters::BumpLayout();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    _scaleMode = mode;
    ChangeCounters::BumpLayout();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    _matchMode = mode;
    ChangeCounters::BumpLayout();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Mathf::Clamp01(match);
    ChangeCounters::BumpLayout();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    if (!(resolution.x > 0) || !(resolution.y > 0)) {
        Log::Error("CanvasScaler: reference resolution must be positive; got " + resolution.ToString());
        return;
    }
    _referenceResolution = resolution;
    ChangeCounters::BumpLayout();
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return 1;
    const float wide = screenSize.x / _referenceResolution.x;
    const float tall = screenSize.y / _referenceResolution.y;
    float factor = 1;
    // With an 800x600 reference, a 1600x600 screen gives wide 2 and tall 1: Expand yields 1,
    // Shrink 2, and a match of 0.5 about 1.41.
    switch (_matchMode) {
    case ScreenMatchMode::MatchWidthOrHeight:
        // Blending in log space keeps a 2x and a 0.5x screen symmetric.
        factor = std::exp2(std::log2(wide) + (std::log2(tall) - std::log2(wide)) * _match);
        break;
    case ScreenMatchMode::Expand: factor = std::fmin(wide, tall); break;
    case ScreenMatchMode::Shrink: factor = std::fmax(wide, tall); break;
    }
    return factor > 0 ? factor : 1;
}

ENGINE_COMPONENT(CanvasScaler);

} // namespace Engine
