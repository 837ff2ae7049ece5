#pragma once
// Small layout helpers: a layout group laid out again some frames after creation (or
// on request), gates placed along a progress bar, and moving a rectangle's anchors
// onto its corners or its corners onto its anchors.
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/FillableBar.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Brasswick::UI {

class LayoutGroupRefresher : public Engine::ComponentImpl<LayoutGroupRefresher> {
public:
    int CreationFrameDelay = 1;

    void Awake() override;
    // Waits for the end of CreationFrameDelay frames, then lays the group on this
    // object out (horizontal input, vertical input, horizontal, vertical). Completes at
    // once without a layout group.
    Engine::Task<void> ForceRefresh();

    ENGINE_JSON_BASE(LayoutGroupRefresher, CreationFrameDelay)
};

// The value bound to a gate: where it sits on the bar.
struct GatedProgressBarGateInfo {
    float MinValue = 0;
    float MaxValue = 1;
    float Value = 0;
    virtual ~GatedProgressBarGateInfo() = default;
};

class GatedProgressBarGate : public Engine::ComponentImpl<GatedProgressBarGate, ComponentListItem> {
public:
    Engine::Ref<Engine::Slider> GateSlider;

    // The bound value, when it is gate information.
    const GatedProgressBarGateInfo* Info() const { return ListObject().As<GatedProgressBarGateInfo>(); }
    Engine::RectTransform* GateTransform() const { return GateSlider ? GateSlider->handleRect() : nullptr; }

    ENGINE_JSON_FIELDS(GatedProgressBarGate, ComponentListItem, GateSlider)

protected:
    // Places the slider: minimum, maximum, then value.
    void OnObjectSet() override;
};

// A list of gates along a progress bar.
template <class T = GatedProgressBarGate>
class GatedProgressBar : public ComponentList<T> {
public:
    Engine::Ref<FillableBar> BaseProgressBar;
    FillableBar* ProgressBar() const { return BaseProgressBar.Get(); }
};

class RectAnchorTools {
public:
    // Anchors onto the rectangle's corners, keeping its place; needs a rectangular parent.
    static void AnchorsToCorners(Engine::RectTransform* transform);
    // Corners onto the anchors (both offsets 0).
    static void CornersToAnchors(Engine::RectTransform* transform);
    // Moves `child` under `parent` keeping its place and its size on screen. The anchors stay;
    // a rect that stretches with its parent takes its new parent's span out of its size, so it
    // does not grow or shrink to the new parent. A plain transform just keeps its world place.
    static void SetParentKeepingRect(Engine::Transform* child, Engine::Transform* parent);
};

} // namespace Brasswick::UI
