#pragma once
// ScrollRect: moves its content inside a viewport by dragging or scrolling.
// It has no inertia and no rubber band: content follows the pointer and,
// unless unrestricted, stops at its edges (Elastic behaves as Clamped).
// Normalized position is 0..1 per axis: x 0 shows the left edge, y 0 the
// bottom edge (1 the top). Content smaller than the viewport sits by its pivot.
//
// CenterOn scrolls an item of the content to the viewport's centre (as far as
// the edges allow) over a time on the unscaled stepped clock, eased out.
// Every CenterOn calls back exactly once: when it arrives, or at once when it
// is cut short (another CenterOn, a drag, StopMovement, disabling), or when it
// cannot start (no item inside the content: logged).
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/LocalEvent.h"

namespace Engine {

class ScrollRect : public ComponentImpl<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    // A copy keeps the settings and references, not a drag or centring in progress.
    ScrollRect(const ScrollRect& other);

    LocalEvent<void(Vector2)> onValueChanged;

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // Null: the scroll rect's own rect is the viewport.
    RectTransform* viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() const { return NormalizedOn(0); }
    float verticalNormalizedPosition() const { return NormalizedOn(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }
    // Always zero: nothing here coasts.
    Vector2 velocity() const { return Vector2::zero(); }
    void StopMovement();

    void CenterOn(RectTransform* item, float seconds, Delegate<void()> onComplete = {});
    bool isCentering() const { return _centering; }
    // Where the current centring ends (content anchoredPosition).
    Vector2 centeringTarget() const { return _centerTo; }

    // The content's bounds and the viewport's rect, in viewport space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    RectTransform* ViewRect() const;
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float value);
    Vector2 Masked(Vector2 viewDelta) const;
    // How far a move by `delta` would overshoot the edges, as a correction.
    Vector2 CalculateOffset(const Vector2& delta) const;
    Vector2 ViewToContentParent(const Vector2& delta) const;
    Vector2 ContentParentToView(const Vector2& delta) const;
    void MoveContentBy(const Vector2& viewDelta);
    void SetContentPosition(const Vector2& anchoredPosition);
    void FinishCentering();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _scrollSensitivity = 1;

    bool _dragging = false;
    Vector2 _dragStartLocal;
    Vector2 _contentStart;

    bool _centering = false;
    Vector2 _centerFrom;
    Vector2 _centerTo;
    double _centerElapsed = 0;
    double _centerDuration = 0;
    Delegate<void()> _centerDone;

public:
    ENGINE_JSON_BASE(ScrollRect, _content, _viewport, _horizontal, _vertical, _movementType,
                     _scrollSensitivity)
};
ENGINE_COMPONENT(ScrollRect);

} // namespace Engine
