/*
 * Moves a content rect inside a view. Input handlers move the content at once; Update advances a
 * timed centring, and LateUpdate measures drag speed, coasts, springs back and starts snaps, but
 * returns early while a drag or a centring is on. Steps are worked out in view space, limited by
 * CalculateOffset and converted to the space of the content's parent before SetContentPosition
 * applies them and raises onValueChanged. _settlePending links the end of a drag or a wheel turn
 * to the later snap. Listeners and completion callbacks run inside these calls, so they can change
 * the component's state halfway through a method.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <exception>

namespace Engine {

namespace {

// Frame lengths are floats: a centring of exactly N frames must not miss its end by rounding.
constexpr double TimeSlack = 1e-4;

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content dragged `overshoot` past an edge shows: it follows less the
// further it goes, and never more than `viewSize`.
float Rubber(float overshoot, float viewSize) {
    if (!(viewSize > 0)) return 0;
    // In a view of 100, an overshoot of 100 gives k = 55 and shows about 35; an overshoot of 1000
    // gives k = 550 and shows about 85.
    const float k = 0.55f * std::fabs(overshoot);
    return std::copysign(viewSize * k / (k + viewSize), overshoot);
}

float EaseOutCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

} // namespace

ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentImpl<ScrollRect>(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      IScrollHandler(other),
      onValueChanged(other.onValueChanged),
      _content(other._content),
      _viewport(other._viewport),
      _horizontal(other._horizontal),
      _vertical(other._vertical),
      _movementType(other._movementType),
      _scrollSensitivity(other._scrollSensitivity),
      _inertia(other._inertia),
      _decelerationRate(other._decelerationRate),
      _elasticity(other._elasticity),
      _snapToItems(other._snapToItems),
      _snapDuration(other._snapDuration) {}

void ScrollRect::SetDecelerationRate(float value) {
    if (!std::isfinite(value)) {
        Log::Error("ScrollRect \"" + name() + "\": deceleration rate must be finite");
        return;
    }
    _decelerationRate = Mathf::Clamp01(value);
}

void ScrollRect::SetElasticity(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("ScrollRect \"" + name() + "\": elasticity must be a time of 0 or more");
        return;
    }
    _elasticity = seconds;
}

void ScrollRect::SetSnapDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("ScrollRect \"" + name() + "\": snap duration must be a time of 0 or more");
        return;
    }
    _snapDuration = seconds;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    return view != nullptr ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* view = ViewRect();
    RectTransform* content = _content.Get();
    if (view == nullptr || content == nullptr) return {};
    view->SyncWorldPlacement();
    Vector2 lo, hi;
    const auto corners = content->GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 p(view->InverseTransformPoint(corners[i]));
        lo = i == 0 ? p : Vector2::Min(lo, p);
        hi = i == 0 ? p : Vector2::Max(hi, p);
    }
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    const Vector2 viewSize = view->rect().size();
    for (int axis = 0; axis < 2; ++axis) {
        const float diff = At(viewSize, axis) - (At(hi, axis) - At(lo, axis));
        if (diff > 0) {
            // Example: a view 100 wide and content 60 wide with pivot x 0.5 leave diff = 40, so
            // the box grows by 20 on both sides. With pivot x 0 it grows by 40 on the right, which
            // keeps the content at the view's left edge.
            At(lo, axis) -= diff * At(content->pivot(), axis);
            At(hi, axis) += diff * (1 - At(content->pivot(), axis));
        }
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float ScrollRect::NormalizedOn(int axis) const {
    if (_content.Get() == nullptr || ViewRect() == nullptr) return 0;
    const Rect c = ContentBounds(), v = ViewBounds();
    const float hidden = At(c.size(), axis) - At(v.size(), axis);
    if (hidden <= 0 || Mathf::Approximately(hidden, 0)) return At(v.min(), axis) > At(c.min(), axis) ? 1.0f : 0.0f;
    return (At(v.min(), axis) - At(c.min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
    if (_content.Get() == nullptr || ViewRect() == nullptr) return;
    if (!std::isfinite(value)) {
        Log::Error("ScrollRect \"" + name() + "\": normalized position must be finite");
        return;
    }
    const Rect c = ContentBounds(), v = ViewBounds();
    const float hidden = At(c.size(), axis) - At(v.size(), axis);
    // Inverse of NormalizedOn: with 200 units hidden, 0.25 puts the content's low edge 50 below
    // the view's. The value is not clamped to 0..1, and the move bypasses Masked, so it also works
    // on an axis that cannot be dragged.
    const float wantedMin = At(v.min(), axis) - value * hidden;
    Vector2 delta;
    At(delta, axis) = wantedMin - At(c.min(), axis);
    if (std::fabs(At(delta, axis)) < 1e-4f) return;
    const Vector2 step = ViewToContentParent(delta);
    SetContentPosition(_content->anchoredPosition() + step);
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalizedOn(0, value.x);
    SetNormalizedOn(1, value.y);
}

Vector2 ScrollRect::Masked(Vector2 viewDelta) const {
    if (!_horizontal) viewDelta.x = 0;
    if (!_vertical) viewDelta.y = 0;
    return viewDelta;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted || _content.Get() == nullptr) return offset;
    const Rect c = ContentBounds(), v = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        const float min = At(c.min(), axis) + At(delta, axis), max = At(c.max(), axis) + At(delta, axis);
        // View 0..100, content -10..290 and a delta of 30 give min = 20, so minOffset = -20 and
        // the corrected move is 10. Both edges cannot be wrong at once, because ContentBounds
        // makes the content at least view-sized. The small tolerances below keep rounding from
        // counting as an overshoot.
        const float minOffset = At(v.min(), axis) - min, maxOffset = At(v.max(), axis) - max;
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

Vector2 ScrollRect::ViewToContentParent(const Vector2& delta) const {
    RectTransform* view = ViewRect();
    const Transform* parent = _content ? _content->parent() : nullptr;
    if (view == nullptr || parent == nullptr || parent == view) return delta;
    view->SyncWorldPlacement();
    // A delta is a direction, not a point: transforming both it and the origin and subtracting
    // cancels the translation and leaves rotation and scale. When the content sits directly in the
    // view the two spaces are the same, hence the early return.
    const Vector3 a = view->TransformPoint(Vector3::zero()), b = view->TransformPoint(Vector3(delta));
    return Vector2(parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a));
}

Vector2 ScrollRect::ContentParentToView(const Vector2& delta) const {
    RectTransform* view = ViewRect();
    const Transform* parent = _content ? _content->parent() : nullptr;
    if (view == nullptr || parent == nullptr || parent == view) return delta;
    view->SyncWorldPlacement();
    const Vector3 a = parent->TransformPoint(Vector3::zero()), b = parent->TransformPoint(Vector3(delta));
    return Vector2(view->InverseTransformPoint(b) - view->InverseTransformPoint(a));
}

void ScrollRect::SetContentPosition(const Vector2& anchoredPosition) {
    RectTransform* content = _content.Get();
    if (content == nullptr) return;
    if (content->anchoredPosition() == anchoredPosition) return;
    content->SetAnchoredPosition(anchoredPosition);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContentBy(const Vector2& viewDelta) {
    if (_content.Get() == nullptr) return;
    const Vector2 d = Masked(viewDelta);
    if (d.sqrMagnitude() < 1e-10f) return;
    SetContentPosition(_content->anchoredPosition() + ViewToContentParent(d));
}

void ScrollRect::StopMovement() {
    _velocity = Vector2::zero();
    _bouncing[0] = _bouncing[1] = false;
    _settlePending = false;
    // Comes last so that whatever the callback starts, such as new coasting, is not wiped by the
    // resets above.
    if (_centering) FinishCentering();
}

void ScrollRect::CenterOn(RectTransform* item, float seconds, Delegate<void()> onComplete) {
    if (_centering) FinishCentering();
    RectTransform* content = _content.Get();
    RectTransform* view = ViewRect();
    if (item == nullptr || content == nullptr || view == nullptr || !item->IsChildOf(content)) {
        Log::Error("ScrollRect \"" + name() + "\": CenterOn needs an item inside the content");
        if (onComplete) onComplete();
        return;
    }
    // The item's centre in view space.
    Vector2 lo, hi;
    const auto corners = item->GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 p(view->InverseTransformPoint(corners[i]));
        lo = i == 0 ? p : Vector2::Min(lo, p);
        hi = i == 0 ? p : Vector2::Max(hi, p);
    }
    Vector2 delta = Masked(view->rect().center() - (lo + hi) / 2);
    // Example: with view 0..100, content 0..300 and an item centred at 20, the wanted move is 30.
    // That would open a gap at the low edge, so an offset of -30 cancels it and the item stays off
    // centre.
    delta += CalculateOffset(delta);
    _centerFrom = content->anchoredPosition();
    _centerTo = _centerFrom + ViewToContentParent(Masked(delta));
    // The timed path depends on Update, so a disabled component jumps straight to the target.
    // Writing !(seconds > 0) sends NaN this way as well.
    if (!(seconds > 0) || !isActiveAndEnabled()) {
        SetContentPosition(_centerTo);
        _centerArrived = true;
        if (onComplete) onComplete();
        _centerArrived = false;
        return;
    }
    _centering = true;
    _centerElapsed = 0;
    _centerDuration = seconds;
    _centerDone = std::move(onComplete);
}

void ScrollRect::FinishCentering() {
    _centering = false;
    // The callback is moved out and _centering cleared before it runs, so it can call CenterOn
    // itself without its new callback being overwritten. A std::exception it throws is logged here
    // and does not reach Update or the drag handlers.
    Delegate<void()> done = std::move(_centerDone);
    _centerDone = {};
    if (!done) return;
    try {
        done();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void ScrollRect::Update() {
    if (!_centering) return;
    _centerElapsed += Time::unscaledDeltaTime();
    const bool arrived = _centerElapsed + TimeSlack >= _centerDuration;
    const float t = arrived ? 1.0f : static_cast<float>(_centerElapsed / _centerDuration);
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    SetContentPosition(arrived ? _centerTo : Vector2::LerpUnclamped(_centerFrom, _centerTo, eased));
    // _centering is read again because SetContentPosition runs onValueChanged listeners, and one
    // that calls StopMovement has already finished this centring.
    if (arrived && _centering) {
        _centerArrived = true;
        FinishCentering();
        _centerArrived = false;
    }
}

RectTransform* ScrollRect::NearestItem() const {
    RectTransform* view = ViewRect();
    RectTransform* content = _content.Get();
    if (view == nullptr || content == nullptr) return nullptr;
    const Vector2 centre = view->rect().center();
    RectTransform* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* item = dynamic_cast<RectTransform*>(content->GetChild(i));
        if (item == nullptr || !item->gameObject()->activeSelf()) continue;
        Vector2 lo, hi;
        const auto corners = item->GetWorldCorners();
        for (size_t c = 0; c < corners.size(); ++c) {
            const Vector2 p(view->InverseTransformPoint(corners[c]));
            lo = c == 0 ? p : Vector2::Min(lo, p);
            hi = c == 0 ? p : Vector2::Max(hi, p);
        }
        // Masking the difference ignores an axis that cannot scroll; otherwise an item's sideways
        // position in a vertical list could decide the choice. On a tie the earlier child wins, as
        // the comparison is strict.
        const float distance = Masked((lo + hi) / 2 - centre).sqrMagnitude();
        if (best == nullptr || distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    return best;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    const float dt = static_cast<float>(Time::unscaledDeltaTime());
    if (content == nullptr || ViewRect() == nullptr || !(dt > 0)) return;
    if (_dragging) {
        // The speed the content is dragged at, smoothed over a few frames so one jittery move does not fling.
        const Vector2 moved = ContentParentToView(content->anchoredPosition() - _previousPosition);
        // The weight grows with the frame time: at 0.016 s the new speed counts for 16%, and from
        // 0.1 s up it replaces the old one.
        _velocity = Vector2::Lerp(_velocity, Masked(moved / dt), Mathf::Clamp01(dt * 10));
        _previousPosition = content->anchoredPosition();
        return;
    }
    if (_centering) return;
    const Vector2 offset = CalculateOffset(Vector2::zero());
    Vector2 step;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) {
            At(_velocity, axis) = 0;
            continue;
        }
        const float over = At(offset, axis);
        if (_movementType == MovementType::Elastic && std::fabs(over) > 0.001f) {
            // Spring back: the overshoot left follows an ease-out from where it began to nothing.
            At(_velocity, axis) = 0;
            if (!_bouncing[axis] || (over > 0) != (_bounceFrom[axis] > 0)) {
                _bouncing[axis] = true;
                _bounceFrom[axis] = over;
                _bounceElapsed[axis] = 0;
            }
            _bounceElapsed[axis] += dt;
            const float t = _elasticity > 0 ? Mathf::Clamp01(static_cast<float>(_bounceElapsed[axis] / _elasticity)) : 1;
            const float left = t >= 1 - static_cast<float>(TimeSlack) ? 0 : _bounceFrom[axis] * (1 - EaseOutCubic(t));
            // The step is the difference between the overshoot measured now and the one that
            // should be left. Halfway through a bounce that began at 40, 40 * 0.125 = 5 should be
            // left, so the step is over - 5. Measuring afresh each frame also absorbs content that
            // was resized or moved in between.
            At(step, axis) = over - left;
            continue;
        }
        _bouncing[axis] = false;
        float& v = At(_velocity, axis);
        if (!_inertia || std::fabs(v) < StopSpeed) {
            v = 0;
            continue;
        }
        // Raising the rate to the power dt makes the slowdown independent of the frame rate: at
        // 0.135, 600 units per second become 81 after one second, however many frames that took.
        v *= std::pow(_decelerationRate, dt);
        if (std::fabs(v) < StopSpeed) v = 0;
        At(step, axis) = v * dt;
    }
    if (_movementType == MovementType::Clamped) {
        // The correction also covers content that was already outside, for example after a resize:
        // with a step of 0 the clamp alone brings it back in one frame.
        const Vector2 clamp = CalculateOffset(step);
        for (int axis = 0; axis < 2; ++axis)
            if (At(clamp, axis) != 0) At(_velocity, axis) = 0;
        step += clamp;
    }
    MoveContentBy(step);

    if (_snapToItems && _settlePending && !_bouncing[0] && !_bouncing[1] && _velocity.magnitude() < SnapSpeed) {
        _settlePending = false;
        // LateUpdate does not slow the content during a centring, so any speed left here would
        // resume as coasting after the snap.
        _velocity = Vector2::zero();
        if (RectTransform* item = NearestItem()) {
            Ref<RectTransform> snapped(item);
            CenterOn(item, _snapDuration, [this, snapped]() {
                // CenterOn also calls back when it is cut short, so _centerArrived is what
                // separates a real arrival from an interruption.
                if (_centerArrived && snapped) onSnapped.Invoke(snapped.Get());
            });
        }
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    (void)eventData;
    // A finger on coasting content catches it.
    _velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (view == nullptr || _content.Get() == nullptr) return;
    // Done before _contentStart is read, because the completion callback may move the content.
    if (_centering) FinishCentering();
    if (!view->ScreenPointToLocalPoint(eventData.position, _dragStartLocal)) return;
    _contentStart = _content->anchoredPosition();
    _previousPosition = _contentStart;
    _velocity = Vector2::zero();
    _bouncing[0] = _bouncing[1] = false;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (!_dragging || view == nullptr || _content.Get() == nullptr) return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(eventData.position, local)) return;
    const Vector2 already = ContentParentToView(_content->anchoredPosition() - _contentStart);
    // Measured from the start of the drag rather than from the last event, so rounding does not
    // add up and the content returns to its place when the pointer does.
    Vector2 delta = Masked(local - _dragStartLocal) - Masked(already);
    const Vector2 offset = CalculateOffset(delta);
    delta += offset;
    if (_movementType == MovementType::Elastic) {
        // Past the edge the content follows with resistance rather than stopping.
        const Vector2 viewSize = ViewBounds().size();
        // At this point delta ends at the edge and offset points back inside. With the pointer 100
        // past the low edge of a view of 100, offset is -100 and Rubber gives about -35;
        // subtracting that leaves the content about 35 past the edge.
        for (int axis = 0; axis < 2; ++axis) At(delta, axis) -= Rubber(At(offset, axis), At(viewSize, axis));
    }
    MoveContentBy(delta);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    (void)eventData;
    if (!_dragging) return;
    _dragging = false;
    if (!_inertia) _velocity = Vector2::zero();
    _settlePending = true;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (_centering) FinishCentering();
    Vector2 delta = eventData.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    if (_vertical && !_horizontal) {
        // When one axis is enabled, the stronger wheel direction drives it. y is already negated
        // here, so in the horizontal case below a scrollDelta of (0, 1) becomes a move of (-1, 0)
        // before sensitivity.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    delta = delta * _scrollSensitivity;
    delta += CalculateOffset(delta);
    MoveContentBy(delta);
    _settlePending = true;
}

void ScrollRect::Awake() { RectTransform::Require(gameObject()); }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::zero();
    _bouncing[0] = _bouncing[1] = false;
    _settlePending = false;
    if (_centering) FinishCentering();
}

ENGINE_COMPONENT(ScrollRect);

} // namespace Engine
