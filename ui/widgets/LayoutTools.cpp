/*
 * Refreshes a layout group after a frame delay, sets a gate's slider from its bound value, and
 * rewrites a rectangle's anchors, corners or parent. These helpers share no state: the refresher
 * is a coroutine started in Awake, the gate acts when its object is set, and the anchor tools are
 * static functions.
 */
#include "ui/widgets/LayoutTools.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace Brasswick::UI {

void LayoutGroupRefresher::Awake() { StartRoutine(ForceRefresh()); }

Engine::Task<void> LayoutGroupRefresher::ForceRefresh() {
    if (gameObject()->GetComponent<Engine::LayoutGroup>() == nullptr) co_return;
    // A delay of 0 or less skips the loop, so the layout follows without a wait.
    for (int i = 0; i < CreationFrameDelay; ++i) co_await Engine::EndOfFrame();
    // Looked up again: the group may have gone while waiting.
    if (auto* group = gameObject()->GetComponent<Engine::LayoutGroup>()) {
        group->CalculateLayoutInputHorizontal();
        group->CalculateLayoutInputVertical();
        group->SetLayoutHorizontal();
        group->SetLayoutVertical();
    }
}

void GatedProgressBarGate::OnObjectSet() {
    if (!GateSlider) GateSlider = gameObject()->GetComponent<Engine::Slider>();
    const GatedProgressBarGateInfo* info = Info();
    Engine::Slider* slider = GateSlider.Get();
    if (info == nullptr || slider == nullptr) return;
    // The range goes in before the value: on a slider that clamps, setting 40 while the range is
    // still 0 to 1 would leave 1.
    slider->SetMinValue(info->MinValue);
    slider->SetMaxValue(info->MaxValue);
    slider->SetValue(info->Value);
}

void RectAnchorTools::AnchorsToCorners(Engine::RectTransform* transform) {
    if (transform == nullptr) return;
    const Engine::RectTransform* parent = transform->parentRect();
    if (parent == nullptr) return;
    const Engine::Rect area = parent->rect();
    // The offsets are divided by these sizes below, so a parent with no width or height leaves the
    // transform untouched.
    if (area.width == 0 || area.height == 0) return;
    const Engine::Vector2 offsetMin = transform->offsetMin();
    const Engine::Vector2 offsetMax = transform->offsetMax();
    // An offset becomes a fraction of the parent. With a parent 200 wide, anchor 0.5 and offset
    // -50, the new anchor is 0.5 - 0.25 = 0.25; both put the edge at 50.
    const Engine::Vector2 min = transform->anchorMin() + Engine::Vector2{offsetMin.x / area.width, offsetMin.y / area.height};
    const Engine::Vector2 max = transform->anchorMax() + Engine::Vector2{offsetMax.x / area.width, offsetMax.y / area.height};
    transform->SetAnchors(min, max);
    transform->SetOffsetMin({0, 0});
    transform->SetOffsetMax({0, 0});
}

// Unlike AnchorsToCorners, this moves or resizes the rectangle unless its offsets are already 0.
void RectAnchorTools::CornersToAnchors(Engine::RectTransform* transform) {
    if (transform == nullptr) return;
    transform->SetOffsetMin({0, 0});
    transform->SetOffsetMax({0, 0});
}

void RectAnchorTools::SetParentKeepingRect(Engine::Transform* child, Engine::Transform* parent) {
    if (child == nullptr) return;
    auto* rect = dynamic_cast<Engine::RectTransform*>(child);
    if (rect == nullptr) {
        child->SetParent(parent, true);
        return;
    }
    const Engine::Rect before = rect->rect();
    const Engine::Vector3 position = rect->position();
    rect->SetParent(parent, true);
    // A refused move (logged by the transform) leaves the rect as it was.
    if (rect->parent() != parent) return;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, before.width);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, before.height);
    // Restored last, so any shift caused by the resizing is undone.
    rect->SetPosition(position);
}

ENGINE_COMPONENT(LayoutGroupRefresher);
ENGINE_COMPONENT(GatedProgressBarGate);

} // namespace Brasswick::UI
