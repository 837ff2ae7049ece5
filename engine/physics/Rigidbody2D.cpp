/*
 * Advances a body by fixed steps: Step turns gravity and the gathered force into velocity,
 * velocity into a new position, writes that to the transform, then has Physics2D recheck the
 * contacts of the body's colliders. Position and rotation are not stored here but read from the
 * transform at the start of each step, so moves made elsewhere are picked up. Continuous forces,
 * torques and move targets only wait in fields until Step uses them, while impulses change the
 * velocity at once.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {
namespace {

bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

// Clearing both velocities means a body later made dynamic again starts from rest.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    if (type == RigidbodyType2D::Static) {
        _velocity = Vector2::zero();
        _angularVelocity = 0;
    }
}

void Rigidbody2D::SetMass(float mass) {
    // Forces are divided by the mass, so zero must not get through. NaN fails the comparison and
    // is refused as well.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody2D.SetMass: " + std::to_string(mass) + " is not a positive mass; ignored");
        return;
    }
    _mass = mass;
}

// Negative, NaN and infinite values become 0, which makes the damping factor in Step exactly 1.
void Rigidbody2D::SetLinearDamping(float damping) { _linearDamping = std::isfinite(damping) && damping > 0 ? damping : 0.0f; }
void Rigidbody2D::SetAngularDamping(float damping) { _angularDamping = std::isfinite(damping) && damping > 0 ? damping : 0.0f; }

void Rigidbody2D::SetFreeze(bool x, bool y, bool rotation) {
    _freezePositionX = x;
    _freezePositionY = y;
    _freezeRotation = rotation;
}

Vector2 Rigidbody2D::position() const { return transform() ? Vector2(transform()->position()) : Vector2::zero(); }

void Rigidbody2D::SetPosition(const Vector2& position) {
    if (!Finite(position) || transform() == nullptr) return;
    // The depth is read back and kept, as a 2D move must not change it.
    const float z = transform()->position().z;
    transform()->SetPosition({position.x, position.y, z});
}

float Rigidbody2D::rotation() const { return transform() ? transform()->eulerAngles().z : 0.0f; }

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees) || transform() == nullptr) return;
    // Only the z angle is replaced; the tilt about x and y stays.
    Vector3 e = transform()->eulerAngles();
    e.z = degrees;
    transform()->SetEulerAngles(e);
}

void Rigidbody2D::SetVelocity(const Vector2& velocity) {
    if (!Finite(velocity)) {
        Log::Warning("Rigidbody2D.SetVelocity: not a finite velocity; ignored");
        return;
    }
    _velocity = velocity;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    if (!Finite(force)) {
        Log::Warning("Rigidbody2D.AddForce: not a finite force; ignored");
        return;
    }
    if (_bodyType != RigidbodyType2D::Dynamic) return;
    // With mass 2, an impulse of (4, 0) adds 2 to the x velocity now. The same value as a force,
    // with dt 0.02, adds 4 / 2 * 0.02 = 0.04 in the next step.
    if (mode == ForceMode2D::Impulse) {
        _velocity += force / _mass;
    } else {
        _force += force;
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque) || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        // Turning is resisted by the mass alone; the size and shape of the colliders play no part.
        _angularVelocity += torque / _mass;
    } else {
        _torque += torque;
    }
}

void Rigidbody2D::MovePosition(const Vector2& position) {
    if (!Finite(position)) return;
    // Only remembered here: of several calls before a step, the last one counts.
    _moveTarget = position;
    _hasMoveTarget = true;
}

void Rigidbody2D::Step(float dt) {
    // Also stops on a NaN dt. Forces and a move target already gathered are kept for the next step
    // that runs.
    if (!_simulated || !(dt > 0)) return;
    Vector2 p = position();
    float r = rotation();
    if (_bodyType == RigidbodyType2D::Dynamic) {
        _velocity += (Physics2D::gravity() * _gravityScale + _force / _mass) * dt;
        // Dividing by 1 + damping * dt keeps the factor above 0 for any step length, so damping
        // slows a body but cannot reverse it. Damping 5 with dt 0.02 gives 1 / 1.1, about 0.91.
        _velocity *= 1.0f / (1.0f + _linearDamping * dt);
        _angularVelocity += _torque / _mass * dt;
        _angularVelocity *= 1.0f / (1.0f + _angularDamping * dt);
    }
    // Cleared for every body type, so a force acts for one step only.
    _force = Vector2::zero();
    _torque = 0;
    // A static body skips the movement but still has its contacts checked below. Freezing comes
    // after integration, so gravity cannot build up speed along a frozen axis.
    if (_bodyType != RigidbodyType2D::Static) {
        if (_freezePositionX) _velocity.x = 0;
        if (_freezePositionY) _velocity.y = 0;
        if (_freezeRotation) _angularVelocity = 0;
        // A target replaces the velocity's movement for this one step and leaves the velocity
        // itself alone.
        if (_hasMoveTarget) {
            if (!_freezePositionX) p.x = _moveTarget.x;
            if (!_freezePositionY) p.y = _moveTarget.y;
        } else {
            p += _velocity * dt;
        }
        r += _angularVelocity * dt;
        SetPosition(p);
        // A body that isn't turning keeps its angles untouched instead of having them written
        // back.
        if (_angularVelocity != 0) SetRotation(r);
    }
    _hasMoveTarget = false;

    // This body's colliders (on it and its children) check their contacts where it now is. The
    // list is made again only after the tree changed; a contact callback that changes it leaves
    // this pass on the old list, whose destroyed entries read as null.
    if (_colliderList.tree != ChangeCounters::Tree()) {
        _colliderList.colliders.clear();
        for (Collider2D* collider : GetComponentsInChildren<Collider2D>()) _colliderList.colliders.emplace_back(collider);
        _colliderList.tree = ChangeCounters::Tree();
    }
    Ref<Rigidbody2D> self(this);
    for (size_t i = 0; i < _colliderList.colliders.size(); ++i) {
        if (!self) return;
        const Ref<Collider2D> entry = _colliderList.colliders[i];
        Collider2D* collider = entry.Get();
        // Colliders found among the children may belong to another body nearer to them; those are
        // left to that body.
        if (collider != nullptr && collider->isActiveAndEnabled() && collider->attachedRigidbody() == this)
            Physics2D::UpdateContacts(collider);
    }
}

void Rigidbody2D::FixedUpdate() { Step(Time::fixedDeltaTime()); }

ENGINE_COMPONENT(Rigidbody2D);

} // namespace Engine
