#pragma once
// ContentSizeFitter: sizes its own rect to its content's min or preferred
// size (a label's text, a layout group's children) on each axis it fits.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

class ContentSizeFitter : public ComponentImpl<ContentSizeFitter>, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _horizontalFit; }
    FitMode verticalFit() const { return _verticalFit; }
    void SetHorizontalFit(FitMode mode) { Set(0, mode); }
    void SetVerticalFit(FitMode mode) { Set(1, mode); }

    void SetLayoutHorizontal() override { ApplyFit(0); }
    void SetLayoutVertical() override { ApplyFit(1); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Runs pending layout (text changed since the last frame).
    void LateUpdate() override;

private:
    void Set(int axis, FitMode mode);
    void ApplyFit(int axis);
    void SetDirty();

    FitMode& ModeOf(int axis) { return axis == 0 ? _horizontalFit : _verticalFit; }

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;

public:
    ENGINE_JSON_BASE(ContentSizeFitter, _horizontalFit, _verticalFit)
};

} // namespace Engine
