#pragma once
// ScrollRect: moves its content inside a viewport by dragging or scrolling.
// Content follows the pointer while dragged. With inertia it keeps the speed
// it had when the drag ended and slows down: decelerationRate is the part of
// the speed left after one second (0 stops at once). Clamped content stops at
// its edges. Elastic content can be dragged past an edge with growing
// resistance and, once let go, springs back to the edge within `elasticity`
// seconds (eased out). Unrestricted content goes anywhere. The wheel moves
// content up to its edges for both kinds.
//
// With snapping on, once a drag or scroll has come to rest (the coasting speed
// fallen under SnapSpeed) the child of the content nearest the viewport's
// centre is centred in snapDuration seconds (see CenterOn). All of this runs on
// the unscaled stepped clock, so pausing the game does not freeze a list.
// Normalized position is 0..1 per axis: x 0 shows the left edge, y 0 the
// bottom edge (1 the top). Content smaller than the viewport sits by its pivot.
//
// onSnapped tells which item a snap centred, once it has arrived there (a snap
// cut short by a drag or another centring tells nothing).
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

    // Coasting slower than this (view units per second) counts as stopped.
    static constexpr float StopSpeed = 1;
    // Snapping takes over from coasting below this speed.
    static constexpr float SnapSpeed = 60;

    ScrollRect() = default;
    // A copy keeps the settings and references, not a drag or centring in progress.
    ScrollRect(const ScrollRect& other);

    LocalEvent<void(Vector2)> onValueChanged;
    // Not copied with the component: its listeners belong to the original.
    LocalEvent<void(RectTransform*)> onSnapped;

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
    bool inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    // 0..1 (clamped): the part of the speed kept after a second of coasting.
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value);
    // Seconds an elastic overshoot takes to spring back; not negative (0: at once).
    float elasticity() const { return _elasticity; }
    void SetElasticity(float seconds);
    bool snapToItems() const { return _snapToItems; }
    void SetSnapToItems(bool value) { _snapToItems = value; }
    float snapDuration() const { return _snapDuration; }
    void SetSnapDuration(float seconds);

    // The coasting speed in view units per second (measured while dragging).
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(const Vector2& value) { _velocity = Masked(value); }
    // Ends coasting, springing back and centring where the content is now.
    void StopMovement();
    bool isDragging() const { return _dragging; }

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
    void LateUpdate() override;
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
    // The direct child of the content whose centre is nearest the view's centre; null when none.
    RectTransform* NearestItem() const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _scrollSensitivity = 1;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _elasticity = 0.1f;
    bool _snapToItems = false;
    float _snapDuration = 0.2f;

    bool _dragging = false;
    Vector2 _dragStartLocal;
    Vector2 _contentStart;
    Vector2 _velocity;
    Vector2 _previousPosition;
    // Springing back per axis: the overshoot it started from and the time since.
    bool _bouncing[2] = {false, false};
    float _bounceFrom[2] = {0, 0};
    double _bounceElapsed[2] = {0, 0};
    // A drag or scroll moved the content and snapping has not answered it yet.
    bool _settlePending = false;

    bool _centering = false;
    // Set while the callback of a centring that arrived runs.
    bool _centerArrived = false;
    Vector2 _centerFrom;
    Vector2 _centerTo;
    double _centerElapsed = 0;
    double _centerDuration = 0;
    Delegate<void()> _centerDone;

public:
    ENGINE_JSON_BASE(ScrollRect, _content, _viewport, _horizontal, _vertical, _movementType,
                     _scrollSensitivity, _inertia, _decelerationRate, _elasticity, _snapToItems, _snapDuration)
};

} // namespace Engine
