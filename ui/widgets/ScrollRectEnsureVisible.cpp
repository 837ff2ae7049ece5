/*
 * Scrolls a scroll view until a given item is centred in the mask's rectangle. CenterOnItem
 * replaces any running routine with Center, which waits for layout, measures item and mask in the
 * view's local space, converts the distance to a normalized position and moves there at once or
 * over ScrollDuration. It relies on the parts that FindParts looked up in Awake.
 */
#include "ui/widgets/ScrollRectEnsureVisible.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Mask.h"

#include <cmath>

namespace Brasswick::UI {
namespace {

// The middle of a rectangle in the local space of `space`.
Engine::Vector3 CentreIn(const Engine::RectTransform& rect, const Engine::Transform& space) {
    const auto corners = rect.GetWorldCorners();
    Engine::Vector3 sum;
    for (const auto& corner : corners) sum = sum + corner;
    // The mean of the four corners is the centre even when the rectangle is rotated or scaled, so
    // one conversion is enough.
    return space.InverseTransformPoint(sum * 0.25f);
}

} // namespace

void ScrollRectEnsureVisible::Awake() { FindParts(); }

void ScrollRectEnsureVisible::FindParts() {
    _scrollRect = gameObject()->GetComponent<Engine::ScrollRect>();
    _scrollTransform = gameObject()->GetComponent<Engine::RectTransform>();
    // A mask that is already assigned wins over the search.
    if (MaskTransform) return;
    if (auto* mask = gameObject()->GetComponentInChildren<Engine::Mask>(true))
        MaskTransform = mask->gameObject()->GetComponent<Engine::RectTransform>();
    else if (auto* clip = gameObject()->GetComponentInChildren<Engine::RectMask2D>(true))
        MaskTransform = clip->gameObject()->GetComponent<Engine::RectTransform>();
}

void ScrollRectEnsureVisible::CenterOnItem(Engine::RectTransform* target, bool fromCurrent,
                                           std::function<void()> onComplete) {
    StopAllRoutines();
    StartRoutine(Center(Engine::Ref<Engine::RectTransform>(target), fromCurrent, std::move(onComplete)));
}

Engine::Task<void> ScrollRectEnsureVisible::Center(Engine::Ref<Engine::RectTransform> target, bool fromCurrent,
                                                   std::function<void()> onComplete) {
    co_await Engine::Frames(2);
    // Looked up after the wait, because any of these objects may have gone in those two frames. If
    // one is missing the routine ends without calling onComplete.
    Engine::ScrollRect* scroll = _scrollRect.Get();
    Engine::RectTransform* view = _scrollTransform.Get();
    Engine::RectTransform* mask = MaskTransform.Get();
    Engine::RectTransform* item = target.Get();
    if (scroll == nullptr || view == nullptr || mask == nullptr || item == nullptr) co_return;

    const Engine::Vector3 targetCentre = CentreIn(*item, *view);
    const Engine::Vector3 maskCentre = CentreIn(*mask, *view);
    // An axis the view does not scroll gets no offset, so its position is kept apart from the
    // clamping below.
    const float dx = scroll->horizontal() ? maskCentre.x - targetCentre.x : 0;
    const float dy = scroll->vertical() ? maskCentre.y - targetCentre.y : 0;
    const Engine::RectTransform* content = scroll->content();
    const float ex = content != nullptr ? content->rect().width - view->rect().width : 0;
    const float ey = content != nullptr ? content->rect().height - view->rect().height : 0;
    const Engine::Vector2 current = scroll->normalizedPosition();
    // Normalized position spans only the part of the content that overflows the view. With content
    // 1000 wide in a view of 400, an item 150 right of the mask's centre gives -150 / 600, so x
    // rises by 0.25. The near-zero test avoids dividing when there is no overflow.
    Engine::Vector2 goal{current.x - (std::fabs(ex) < 0.0001f ? 0 : dx / ex),
                         current.y - (std::fabs(ey) < 0.0001f ? 0 : dy / ey)};
    // Clamping means that an item near the content's edge may stop short of the middle.
    if (scroll->movementType() != Engine::ScrollRect::MovementType::Unrestricted) {
        goal.x = Engine::Mathf::Clamp01(goal.x);
        goal.y = Engine::Mathf::Clamp01(goal.y);
    }
    if (std::fabs(ScrollDuration) < 0.0001f) {
        scroll->SetNormalizedPosition(goal);
        if (onComplete) onComplete();
        co_return;
    }
    const Engine::Vector2 start = fromCurrent ? current : Engine::Vector2{0, 1};
    // Must follow the measuring above: goal is relative to the position the view had then.
    scroll->SetNormalizedPosition(start);
    float remaining = ScrollDuration;
    while (true) {
        co_await Engine::NextFrame();
        if (remaining > 0) {
            // With a duration of 0.75 and frames of 0.25, t is 0, 1/3 and 2/3, and the fourth
            // frame writes goal exactly. The clamp also covers ScrollDuration being changed
            // midway.
            const float t = Engine::Mathf::Clamp01(1 - remaining / ScrollDuration);
            scroll->SetNormalizedPosition(start + (goal - start) * t);
            remaining -= Engine::Time::deltaTime();
            continue;
        }
        scroll->SetNormalizedPosition(goal);
        if (onComplete) onComplete();
        co_return;
    }
}

ENGINE_COMPONENT(ScrollRectEnsureVisible);

} // namespace Brasswick::UI
