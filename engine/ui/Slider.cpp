/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rects.
 * Setters, presses and drags funnel through Set, which clamps, moves the anchors and then
 * notifies. Pointer input runs the mapping backwards: a screen point becomes a fraction of the
 * track, and the fraction becomes a value. Enabling clamps the stored value directly instead, so
 * it raises no event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

namespace {
bool IsHorizontal(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft; }
bool IsReversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
} // namespace

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value)) {
        Log::Error("Slider \"" + name() + "\": min value must be finite");
        return;
    }
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value)) {
        Log::Error("Slider \"" + name() + "\": max value must be finite");
        return;
    }
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The bounds may be crossed: min 10 and max 0 still clamp to 0..10, while the fraction runs
    // from 0 at value 10 to 1 at value 0.
    const float lo = Mathf::Min(_minValue, _maxValue), hi = Mathf::Max(_minValue, _maxValue);
    float v = std::isnan(value) ? lo : Mathf::Clamp(value, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = ClampValue(value);
    // The comparison uses the clamped value, so dragging on past an end raises no repeated events.
    if (v == _value) {
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it shows as 0.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, normalized));
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = IsHorizontal(_direction) ? 0 : 1;
    const bool reverse = IsReversed(_direction);
    const float n = normalizedValue();
    auto at = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    // The fill stretches from the starting edge to the value. Right to left at fraction 0.25, its
    // anchors span x 0.75 to 1, and the handle sits at x 0.75.
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 min = Vector2::zero(), max = Vector2::one();
        if (reverse)
            at(min) = 1 - n;
        else
            at(max) = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 min = Vector2::zero(), max = Vector2::one();
        at(min) = at(max) = reverse ? 1 - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateFromPointer(const Vector2& screenPoint) {
    // Presses are measured in the rect the handle (or fill) moves in.
    RectTransform* area = nullptr;
    if (RectTransform* h = _handleRect.Get()) area = h->parentRect();
    if (area == nullptr)
        if (RectTransform* f = _fillRect.Get()) area = f->parentRect();
    // When neither rect yields a parent area, the slider's own rect serves as the track.
    if (area == nullptr) area = dynamic_cast<RectTransform*>(transform());
    if (area == nullptr) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(screenPoint, local)) return;
    const Rect r = area->rect();
    const bool horizontal = IsHorizontal(_direction);
    const float size = horizontal ? r.width : r.height;
    if (size <= 0) return;
    // With width 200, xMin -100 and local x 50, the fraction is 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float n = Mathf::Clamp01(((horizontal ? local.x - r.xMin() : local.y - r.yMin())) / size);
    if (IsReversed(_direction)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) UpdateFromPointer(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateFromPointer(eventData.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    _value = ClampValue(_value);
    UpdateVisuals();
}

ENGINE_COMPONENT(Slider);

} // namespace Engine
