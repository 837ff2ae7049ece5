#pragma once
// RectTransform: the transform of a UI object. Adding it to an object replaces
// the plain Transform (the tree position is kept), so transform() is the rect.
//
// Coordinate conventions of the UI:
//  - Screen space is pixels of the drawing area, origin at the BOTTOM LEFT,
//    x to the right, y UP. Input events and the RenderDevice use window pixels
//    with the origin top left and y down; the UI converts at those two edges
//    (UiInput::WindowToScreen / ScreenToWindow).
//  - A screen-space canvas is placed so that its world space IS screen space:
//    world positions of everything under it are screen pixels.
//  - Anchors are fractions of the parent's rect: (0,0) its bottom-left corner,
//    (1,1) its top-right. Equal min and max anchor a point; different ones
//    stretch the rect with the parent.
//  - The pivot is a fraction of the rect's own size, (0,0) bottom left,
//    (0.5,0.5) the centre. rect() is relative to the pivot; rotation and scale
//    happen about it.
//  - anchoredPosition is the pivot's offset from the anchor reference point
//    (the point between the anchors, interpolated by the pivot).
//    sizeDelta is the size minus the anchors' span of the parent.
//    offsetMin / offsetMax are the bottom-left / top-right corners relative to
//    anchorMin / anchorMax.
// The transform's localPosition follows from these; writing localPosition or
// position directly (a tween, SetParent keeping the world position) moves the
// anchoredPosition with it. SetParent keeping the local position keeps the
// anchoredPosition.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>

namespace Engine {

class Canvas;

class RectTransform : public ComponentImpl<RectTransform, Transform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // A new UI object (with a RectTransform) under `parent`.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The object's rect transform, made on demand (replacing a plain Transform).
    static RectTransform* Require(GameObject* object);

    const Vector2& anchorMin() const { return _anchorMin; }
    const Vector2& anchorMax() const { return _anchorMax; }
    const Vector2& pivot() const { return _pivot; }
    const Vector2& sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);

    // Anchors at the parent's corners with zero offsets: fills the parent.
    void StretchToParent();
    // Keeps the anchors and sets the size on one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` in from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rect in local space (relative to the pivot, unscaled).
    Rect rect() const;
    // The parent's rect transform, or null.
    RectTransform* parentRect() const;

    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The world-space bounding rect (screen pixels under a screen-space canvas).
    Rect GetWorldRect() const;
    // The screen-space bounding rect, through the root canvas; the world rect
    // when the object is under no canvas.
    Rect GetScreenRect() const;
    // A screen point in this rect's local space (relative to the pivot); false
    // when the point cannot be mapped (zero scale).
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // The canvas this rect is drawn by (the nearest enabled one above), and its root.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Brings localPosition of this rect and its rect ancestors in line with
    // their anchors (a root screen-space canvas with the screen first). The
    // getters above call it; it is cheap when nothing moved.
    void SyncWorldPlacement() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The anchor reference point in the parent's space.
    Vector2 Reference() const;
    Vector2 MovedAnchoredPosition(const Vector2& reference) const;
    void AdoptExternalMove();
    void SyncOwnLocalPosition();
    void LayoutChanged();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition;
    // The localPosition last written from the anchors; a different reading
    // means someone moved the transform directly.
    Vector2 _syncedLocal;
    // The parent at that time (compared only, never followed).
    const Transform* _syncedParent = nullptr;

public:
    ENGINE_JSON_BASE(RectTransform, _anchorMin, _anchorMax, _pivot, _sizeDelta, _anchoredPosition)
};

} // namespace Engine
