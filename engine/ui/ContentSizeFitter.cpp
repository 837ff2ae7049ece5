/*
 * Resizes an object's rect to the minimum or preferred size its content reports, one axis at a
 * time. Changing a mode, enabling or disabling marks the rect for rebuild, and LateUpdate runs the
 * pending rebuilds.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::Set(int axis, FitMode mode) {
    FitMode& field = ModeOf(axis);
    if (field == mode) return;
    field = mode;
    SetDirty();
}

// Axis 0 is horizontal and any other value vertical, as in ModeOf. An Unconstrained axis keeps its
// size, as does an object whose transform is not a RectTransform.
void ContentSizeFitter::ApplyFit(int axis) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    const FitMode mode = ModeOf(axis);
    if (rect == nullptr || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                      : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetDirty() {
    if (auto* rect = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ContentSizeFitter::Awake() { RectTransform::Require(gameObject()); }
void ContentSizeFitter::OnEnable() { SetDirty(); }
void ContentSizeFitter::OnDisable() { SetDirty(); }
void ContentSizeFitter::LateUpdate() { LayoutRebuilder::RebuildDirty(); }

ENGINE_COMPONENT(ContentSizeFitter);

} // namespace Engine
