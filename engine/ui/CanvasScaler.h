#pragma once
// CanvasScaler: on a root screen-space canvas, chooses how many screen pixels
// one canvas unit is, so a layout made for one resolution fits others.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class CanvasScaler : public ComponentImpl<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    // ConstantPixelSize: the factor itself.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    // ScaleWithScreenSize: the resolution the layout was made for.
    const Vector2& referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height, values between blend (logarithmically).
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    // The factor for a screen of this size (always > 0).
    float ComputeScaleFactor(const Vector2& screenSize) const;

private:
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1;
    Vector2 _referenceResolution{800, 600};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0;

public:
    ENGINE_JSON_BASE(CanvasScaler, _scaleMode, _scaleFactor, _referenceResolution, _matchMode, _match)
};

} // namespace Engine
