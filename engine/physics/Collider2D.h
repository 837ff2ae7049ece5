#pragma once
// 2D colliders: circles and axis-aligned boxes (rotation is ignored), placed by their
// object's world position and scale plus an offset. They take part in overlap queries
// (Physics2D) and report contacts with other colliders: a contact begins in the fixed
// step that first finds two colliders overlapping and ends in the one that finds them
// apart, or when either is disabled. Contacts are detection only: nothing is pushed apart.
// Pairs are checked when a Rigidbody2D of one of them steps, so two colliders without
// bodies never touch.
#include "engine/core/LocalEvent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace Engine {

class Rigidbody2D;

class Collider2D;

// Where a contact began, seen from one of its two colliders: the first point of touch (on
// the other collider's surface) and the unit normal pointing from the other collider
// toward this one (the way this one would be pushed out).
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal{0, 1};
};

// Components on a collider's object (or its body's) that want its contacts.
class IContactListener2D {
public:
    virtual ~IContactListener2D() = default;
    virtual void OnContactBegin2D(Collider2D& self, Collider2D& other) { (void)self, (void)other; }
    virtual void OnContactEnd2D(Collider2D& self, Collider2D& other) { (void)self, (void)other; }
};

class Collider2D : public Component {
public:
    float _offsetX = 0;
    float _offsetY = 0;
    bool _isTrigger = false;
    ENGINE_JSON_BASE(Collider2D, _offsetX, _offsetY, _isTrigger)

    // self, other, and for a begin the first contact as seen from self
    LocalEvent<void(Collider2D&, Collider2D&, const ContactPoint2D&)> contactBegan;
    LocalEvent<void(Collider2D&, Collider2D&)> contactEnded;

    Vector2 offset() const { return {_offsetX, _offsetY}; }
    void SetOffset(const Vector2& offset) { _offsetX = offset.x, _offsetY = offset.y; }
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }
    // The body on this object or a parent; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Centre in world space.
    Vector2 worldCenter() const;

    virtual bool OverlapPoint(const Vector2& point) const = 0;
    virtual bool OverlapsCircle(const Vector2& center, float radius) const = 0;
    virtual bool OverlapsBox(const Rect& box) const = 0;
    virtual bool Overlaps(const Collider2D& other) const = 0;
    // World-space bounding box.
    virtual Rect bounds() const = 0;
    // The contact this collider makes with `other` as they touch now (see ContactPoint2D).
    // Circles and boxes are exact; any other shape is taken as its bounding box.
    ContactPoint2D ContactWith(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
};

class CircleCollider2D : public SerializedComponent<CircleCollider2D, Collider2D> {
public:
    float _radius = 0.5f;
    ENGINE_JSON_FIELDS(CircleCollider2D, Collider2D, _radius)

    float radius() const { return _radius; }
    void SetRadius(float radius);
    // Scaled by the larger of the object's world x and y scale.
    float worldRadius() const;

    bool OverlapPoint(const Vector2& point) const override;
    bool OverlapsCircle(const Vector2& center, float radius) const override;
    bool OverlapsBox(const Rect& box) const override;
    bool Overlaps(const Collider2D& other) const override;
    Rect bounds() const override;
};

class BoxCollider2D : public SerializedComponent<BoxCollider2D, Collider2D> {
public:
    float _width = 1;
    float _height = 1;
    ENGINE_JSON_FIELDS(BoxCollider2D, Collider2D, _width, _height)

    Vector2 size() const { return {_width, _height}; }
    void SetSize(const Vector2& size);

    bool OverlapPoint(const Vector2& point) const override;
    bool OverlapsCircle(const Vector2& center, float radius) const override;
    bool OverlapsBox(const Rect& box) const override;
    bool Overlaps(const Collider2D& other) const override;
    Rect bounds() const override;
};

} // namespace Engine
