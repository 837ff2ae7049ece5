/*
 * Computes the world-space shapes of circle and box colliders, tests them for overlap and derives
 * the point and normal of a contact. Shapes are worked out from the transform, offset and size on
 * each call, with nothing cached, so a moved object needs no update step. Overlaps hands this
 * collider's world shape to the other one, whose OverlapsCircle or OverlapsBox does the test;
 * ContactWith instead picks a formula by casting both sides. Enabling and disabling a collider
 * adds it to and takes it from Physics2D.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Absolute values keep mirrored objects usable: a scale of (-2, 1) gives (2, 1), so bounds never
// get a negative width. Without a transform the scale is 1.
Vector2 Scale2(const Component& c) {
    const Vector3 s = c.transform() ? c.transform()->lossyScale() : Vector3::one();
    return {std::fabs(s.x), std::fabs(s.y)};
}

// Clamping the centre to the box gives the box point nearest to it. For a box spanning x -2 to 2
// and a circle at (3, 0) with radius 1, that is (2, 0), so 1 <= 1 counts as touching. A centre
// inside has distance 0 and overlaps.
bool CircleBox(const Vector2& center, float radius, const Rect& box) {
    const float x = std::clamp(center.x, box.xMin(), box.xMax());
    const float y = std::clamp(center.y, box.yMin(), box.yMax());
    const float dx = center.x - x, dy = center.y - y;
    return dx * dx + dy * dy <= radius * radius;
}

bool BoxBox(const Rect& a, const Rect& b) {
    // Touching edges count, as a resting contact does.
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

// Avoids dividing by a length near zero, as when two centres coincide.
Vector2 UnitOr(const Vector2& v, const Vector2& fallback) {
    const float m = v.magnitude();
    return m > 1e-6f ? v / m : fallback;
}

// A circle (centre c, radius r) against a box: the point on the box nearest the centre and
// the normal from the box toward the circle. A centre inside the box leaves by the nearest side.
ContactPoint2D CircleOnBox(const Vector2& c, float r, const Rect& box) {
    (void)r;
    const Vector2 nearest{std::clamp(c.x, box.xMin(), box.xMax()), std::clamp(c.y, box.yMin(), box.yMax())};
    // Clamping changed something, so the centre lies outside and the direction to it is well
    // defined.
    if (nearest.x != c.x || nearest.y != c.y) return {nearest, UnitOr(c - nearest, {0, 1})};
    const float left = c.x - box.xMin(), right = box.xMax() - c.x, down = c.y - box.yMin(), up = box.yMax() - c.y;
    // For a box from (0, 0) to (4, 2) and a centre at (3.5, 1), the distances are left 3.5, right
    // 0.5, down 1 and up 1, giving point (4, 1) and normal (1, 0). `least` is a copy of one of the
    // four, so comparing with == is exact; ties prefer up, then down, then right.
    const float least = std::min({left, right, down, up});
    if (least == up) return {{c.x, box.yMax()}, {0, 1}};
    if (least == down) return {{c.x, box.yMin()}, {0, -1}};
    if (least == right) return {{box.xMax(), c.y}, {1, 0}};
    return {{box.xMin(), c.y}, {-1, 0}};
}

// Box `self` against box `other`: the middle of their overlap, the normal along the axis of
// least overlap.
ContactPoint2D BoxOnBox(const Rect& self, const Rect& other) {
    const float x0 = std::max(self.xMin(), other.xMin()), x1 = std::min(self.xMax(), other.xMax());
    const float y0 = std::max(self.yMin(), other.yMin()), y1 = std::min(self.yMax(), other.yMax());
    const Vector2 point{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vector2 apart = self.center() - other.center();
    // With an overlap 1 wide and 1.5 high the normal is horizontal, its sign taken from the
    // centres. Equal overlaps fall through to the vertical axis.
    if (x1 - x0 < y1 - y0) return {point, {apart.x < 0 ? -1.0f : 1.0f, 0}};
    return {point, {0, apart.y < 0 ? -1.0f : 1.0f}};
}

} // namespace

// Does not test for overlap itself; the result describes a contact only if the two colliders
// touch.
ContactPoint2D Collider2D::ContactWith(const Collider2D& other) const {
    const auto* selfCircle = dynamic_cast<const CircleCollider2D*>(this);
    const auto* otherCircle = dynamic_cast<const CircleCollider2D*>(&other);
    if (selfCircle && otherCircle) {
        const Vector2 normal = UnitOr(selfCircle->worldCenter() - otherCircle->worldCenter(), {0, 1});
        // With this circle at (3, 0) and the other at the origin with radius 2, the normal is (1,
        // 0) and the point (2, 0).
        return {otherCircle->worldCenter() + normal * otherCircle->worldRadius(), normal};
    }
    if (selfCircle) return CircleOnBox(selfCircle->worldCenter(), selfCircle->worldRadius(), other.bounds());
    if (otherCircle) {
        ContactPoint2D seen = CircleOnBox(otherCircle->worldCenter(), otherCircle->worldRadius(), bounds());
        // The circle's nearest point on this box; the other circle touches it there.
        seen.point = otherCircle->worldCenter() - seen.normal * otherCircle->worldRadius();
        // The point above needs the direction from this box to the circle, so the flip comes last.
        // A circle of radius 1 at (0, 3) above the box gives point (0, 2) and a final normal of
        // (0, -1).
        seen.normal = seen.normal * -1.0f;
        return seen;
    }
    return BoxOnBox(bounds(), other.bounds());
}

// `contactBegan` and `contactEnded` are left out, so a copy starts with fresh events instead of
// the source's listeners.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      _offsetX(other._offsetX),
      _offsetY(other._offsetY),
      _isTrigger(other._isTrigger) {}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

Vector2 Collider2D::worldCenter() const {
    // Without a transform the offset itself serves as the world position, matching the scale of 1
    // in Scale2.
    if (transform() == nullptr) return offset();
    return Vector2(transform()->TransformPoint(Vector3(offset())));
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

// ---- circle ----------------------------------------------------------------------------------

void CircleCollider2D::SetRadius(float radius) {
    // Written as a negated >= because comparisons with NaN are false, so NaN is refused too. Zero
    // is allowed, and a refused value leaves the old radius in place.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warning("CircleCollider2D.SetRadius: " + std::to_string(radius) + " is not a valid radius; ignored");
        return;
    }
    _radius = radius;
}

float CircleCollider2D::worldRadius() const {
    const Vector2 s = Scale2(*this);
    // A radius of 0.5 under scale (2, -3) becomes 1.5; the shape stays a circle under uneven
    // scale.
    return _radius * std::max(s.x, s.y);
}

bool CircleCollider2D::OverlapPoint(const Vector2& point) const {
    const float r = worldRadius();
    return (point - worldCenter()).sqrMagnitude() <= r * r;
}

bool CircleCollider2D::OverlapsCircle(const Vector2& center, float radius) const {
    const float r = worldRadius() + radius;
    return (center - worldCenter()).sqrMagnitude() <= r * r;
}

bool CircleCollider2D::OverlapsBox(const Rect& box) const { return CircleBox(worldCenter(), worldRadius(), box); }

// The other collider knows its own shape, so no cast is needed here.
bool CircleCollider2D::Overlaps(const Collider2D& other) const { return other.OverlapsCircle(worldCenter(), worldRadius()); }

Rect CircleCollider2D::bounds() const {
    const Vector2 c = worldCenter();
    const float r = worldRadius();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

// ---- box -------------------------------------------------------------------------------------

void BoxCollider2D::SetSize(const Vector2& size) {
    // Both sides are checked before either is stored, so a bad height leaves the width unchanged
    // as well.
    if (!(size.x >= 0) || !(size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("BoxCollider2D.SetSize: size must be finite and not negative; ignored");
        return;
    }
    _width = size.x;
    _height = size.y;
}

Rect BoxCollider2D::bounds() const {
    const Vector2 s = Scale2(*this);
    const Vector2 c = worldCenter();
    const float w = _width * s.x, h = _height * s.y;
    // The rectangle starts at its lowest corner: a 1 by 1 box centred at (5, 5) with scale (2, 3)
    // gives {4, 3.5, 2, 3}.
    return {c.x - w / 2, c.y - h / 2, w, h};
}

bool BoxCollider2D::OverlapPoint(const Vector2& point) const {
    const Rect b = bounds();
    return point.x >= b.xMin() && point.x <= b.xMax() && point.y >= b.yMin() && point.y <= b.yMax();
}

bool BoxCollider2D::OverlapsCircle(const Vector2& center, float radius) const { return CircleBox(center, radius, bounds()); }

bool BoxCollider2D::OverlapsBox(const Rect& box) const { return BoxBox(bounds(), box); }

// Boxes stay axis-aligned, so the bounds passed on are the exact shape and not an approximation.
bool BoxCollider2D::Overlaps(const Collider2D& other) const { return other.OverlapsBox(bounds()); }

ENGINE_COMPONENT(CircleCollider2D);
ENGINE_COMPONENT(BoxCollider2D);

} // namespace Engine
