/*
 * Derives a UI object's size and local position from its anchors, pivot, size delta and anchored
 * position, and maps its rect to world and screen space. The last synced local position and parent
 * are remembered, so a direct move of the transform shows up as a difference and is folded into
 * the anchored position. Setters that change a value adopt such a move first, then store the value
 * and write the local position again. World and screen queries sync the chain of rect ancestors
 * before they read it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ChangeCounters.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

Vector2 LerpEach(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

float& AxisOf(Vector2& v, RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? v.x : v.y; }

bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

} // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go != nullptr ? Require(go) : nullptr;
}

RectTransform* RectTransform::Require(GameObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* rect = dynamic_cast<RectTransform*>(object->transform())) return rect;
    return object->AddComponent<RectTransform>();
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = localPosition();
    if (lp.x == _syncedLocal.x && lp.y == _syncedLocal.y) return _anchoredPosition;
    return MovedAnchoredPosition(Reference());
}

Vector2 RectTransform::MovedAnchoredPosition(const Vector2& reference) const {
    // Under the same parent only the difference since the last sync is added, because the
    // reference may have shifted meanwhile. Example: anchored x 10, synced local 60, now moved to
    // 65, gives 15; if the parent's growth had moved the reference from 50 to 80, 65 - 80 would
    // wrongly give -15.
    const Vector2 lp(localPosition());
    // Moved to another parent keeping the world position: the new local position is the truth.
    if (parent() != _syncedParent) return lp - reference;
    return _anchoredPosition + (lp - _syncedLocal);
}

Vector2 RectTransform::Reference() const {
    if (RectTransform* p = parentRect()) {
        const Rect pr = p->rect();
        // Example: a parent 200 wide with pivot 0.5 starts at x -100; anchors 0 and 1 with pivot
        // 0.5 give -100 + 200 * 0.5 = 0, while both anchors at 0 give -100.
        return pr.position() + Vector2::Scale(pr.size(), LerpEach(_anchorMin, _anchorMax, _pivot));
    }
    if (Canvas* c = GetComponent<Canvas>(); c != nullptr && c->enabled()) c->ApplyScreenGeometry();
    return Vector2::zero();
}

void RectTransform::SetAnchorMin(const Vector2& value) { SetAnchors(value, _anchorMax); }
void RectTransform::SetAnchorMax(const Vector2& value) { SetAnchors(_anchorMin, value); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (Same(min, _anchorMin) && Same(max, _anchorMax)) return;
    // Must run before the anchors change: a pending move to a new parent is converted with
    // Reference(), which reads the anchors and pivot.
    AdoptExternalMove();
    _anchorMin = min;
    _anchorMax = max;
    SyncOwnLocalPosition();
    LayoutChanged();
}

void RectTransform::SetPivot(const Vector2& value) {
    if (Same(value, _pivot)) return;
    AdoptExternalMove();
    _pivot = value;
    SyncOwnLocalPosition();
    LayoutChanged();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    if (Same(value, _sizeDelta)) return;
    AdoptExternalMove();
    _sizeDelta = value;
    SyncOwnLocalPosition();
    LayoutChanged();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    // Adopting comes before the comparison. If a tween moved the rect from 10 to 15 and the caller
    // sets 10, comparing with the stale 10 would return early and leave it at 15.
    AdoptExternalMove();
    if (Same(value, _anchoredPosition)) return;
    _anchoredPosition = value;
    SyncOwnLocalPosition();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    // The opposite corner stays put. Example on one axis: pivot 0.5, size delta 100, position 10
    // gives offsets -40 and 60; setting the minimum to -20 makes offset 20, position 20 and size
    // delta 80, so the maximum is still 20 + 40 = 60.
    const Vector2 offset = value - offsetMin();
    const Vector2 position = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - _pivot);
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    const Vector2 position = anchoredPosition() + Vector2::Scale(offset, _pivot);
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(position);
}

void RectTransform::StretchToParent() {
    SetAnchors(Vector2::zero(), Vector2::one());
    SetSizeDelta(Vector2::zero());
    SetAnchoredPosition(Vector2::zero());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent != nullptr ? parent->rect().size() : Vector2::zero();
    Vector2 delta = _sizeDelta;
    Vector2 span = _anchorMax - _anchorMin;
    // Solves the size formula of rect() for the delta: a parent 200 wide with anchors 0 to 1 and a
    // wanted size of 150 gives 150 - 200 = -50. Without a parent rect the delta is the size
    // itself.
    AxisOf(delta, axis) = size - AxisOf(parentSize, axis) * AxisOf(span, axis);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Top || edge == Edge::Bottom ? Axis::Vertical : Axis::Horizontal;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 min = _anchorMin, max = _anchorMax, delta = _sizeDelta, position = anchoredPosition();
    AxisOf(min, axis) = anchor;
    AxisOf(max, axis) = anchor;
    AxisOf(delta, axis) = size;
    Vector2 pivot = _pivot;
    const float p = AxisOf(pivot, axis);
    // Places the pivot so that the near edge lies inset from the anchor. Example for Top: inset
    // 10, size 30, pivot 0.5 gives -10 - 15 = -25, so the rect spans -40 to -10 below the parent's
    // top.
    AxisOf(position, axis) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
    SetAnchors(min, max);
    SetSizeDelta(delta);
    SetAnchoredPosition(position);
}

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::rect() const {
    RectTransform* p = parentRect();
    Vector2 parentSize;
    if (p != nullptr) {
        parentSize = p->rect().size();
    } else if (Canvas* c = GetComponent<Canvas>(); c != nullptr && c->enabled()) {
        // A root canvas takes its size from the screen before anyone reads it.
        c->ApplyScreenGeometry();
    }
    const Vector2 size = Vector2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Vector2::Scale(_pivot, size), size);
}

// Const queries can therefore write localPosition. The chain ends at the first parent that is not
// a RectTransform, and nothing above that is synced.
void RectTransform::SyncWorldPlacement() const {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = const_cast<RectTransform*>(this); r != nullptr; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncOwnLocalPosition();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncWorldPlacement();
    const Rect r = rect();
    return {TransformPoint(Vector3(r.xMin(), r.yMin())), TransformPoint(Vector3(r.xMin(), r.yMax())),
            TransformPoint(Vector3(r.xMax(), r.yMax())), TransformPoint(Vector3(r.xMax(), r.yMin()))};
}

Rect RectTransform::GetWorldRect() const {
    const auto corners = GetWorldCorners();
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = Vector2::Min(lo, Vector2(c));
        hi = Vector2::Max(hi, Vector2(c));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect RectTransform::GetScreenRect() const {
    const auto corners = GetWorldCorners();
    Canvas* root = rootCanvas();
    Vector2 lo, hi;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 p = root != nullptr ? root->WorldToScreenPoint(corners[i]) : Vector2(corners[i]);
        // The first corner seeds both bounds; starting from a default value could stretch the box
        // to include a point outside the rect.
        lo = i == 0 ? p : Vector2::Min(lo, p);
        hi = i == 0 ? p : Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const {
    SyncWorldPlacement();
    const Vector3 scale = lossyScale();
    // A zero scale flattens the rect, so no inverse mapping exists; local is left unwritten.
    if (scale.x == 0 || scale.y == 0) return false;
    Canvas* root = rootCanvas();
    const Vector3 world = root != nullptr ? root->ScreenToWorldPoint(screenPoint) : Vector3(screenPoint);
    local = Vector2(InverseTransformPoint(world));
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local)) return false;
    const Rect r = rect();
    // Closed on every edge: a tap on the border of a button still hits it.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = this; t != nullptr; t = t->parent())
        if (Canvas* c = t->GetComponent<Canvas>(); c != nullptr && c->enabled()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c != nullptr ? c->rootCanvas() : nullptr;
}

// Layout passes skip inactive objects, so appearing or disappearing can change the size and
// placement the groups above work out.
void RectTransform::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(this); }
void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(this); }

void RectTransform::AdoptExternalMove() {
    const Vector3 lp = localPosition();
    if (lp.x != _syncedLocal.x || lp.y != _syncedLocal.y) {
        // MovedAnchoredPosition compares against the old synced position and parent, so both are
        // overwritten only after it has run.
        _anchoredPosition = MovedAnchoredPosition(Reference());
        _syncedLocal = Vector2(lp.x, lp.y);
    }
    // Reparented keeping the local position: the anchored position carries over.
    _syncedParent = parent();
}

void RectTransform::SyncOwnLocalPosition() {
    AdoptExternalMove();
    const Vector2 target = Reference() + _anchoredPosition;
    const Vector3 lp = localPosition();
    // Keeps z as it is and skips the write when x and y already match, so repeated syncs of a
    // resting rect do not touch the transform.
    if (lp.x != target.x || lp.y != target.y) SetLocalPosition(Vector3(target.x, target.y, lp.z));
    _syncedLocal = target;
}

void RectTransform::LayoutChanged() {
    ChangeCounters::BumpLayout();
    // Without a game object there is no hierarchy to search for a layout root, but the change
    // counter is still bumped.
    if (gameObject() != nullptr) LayoutRebuilder::MarkLayoutForRebuild(this);
}

ENGINE_COMPONENT(RectTransform);

} // namespace Engine
