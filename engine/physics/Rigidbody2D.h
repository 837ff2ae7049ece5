#pragma once
// Rigidbody2D: moves its object in the fixed step. A dynamic body takes gravity (times its
// gravity scale), forces and impulses; a kinematic one moves only by its velocity (and
// MovePosition); a static one stays. Integration is semi-implicit Euler per fixed step dt:
//     v += (gravity * gravityScale + force / mass) * dt;  v *= 1 / (1 + linearDamping * dt)
//     position += v * dt
// so from rest a body falls g * dt^2 * n (n + 1) / 2 in n steps. Frozen axes keep their
// position and zero velocity. After moving, the body's colliders check their contacts.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <concepts>
#include <cstdint>
#include <vector>

namespace Engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public SerializedComponent<Rigidbody2D> {
public:
    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _linearDamping = 0;
    float _angularDamping = 0.05f;
    bool _freezePositionX = false;
    bool _freezePositionY = false;
    bool _freezeRotation = false;
    bool _simulated = true;
    ENGINE_JSON_BASE(Rigidbody2D, _bodyType, _mass, _gravityScale, _linearDamping, _angularDamping, _freezePositionX,
                     _freezePositionY, _freezeRotation, _simulated)

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    float mass() const { return _mass; }
    void SetMass(float mass);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale) { _gravityScale = scale; }
    float linearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);
    void SetFreeze(bool x, bool y, bool rotation);
    bool simulated() const { return _simulated; }
    void SetSimulated(bool simulated) { _simulated = simulated; }

    // The object's world position in the plane.
    Vector2 position() const;
    void SetPosition(const Vector2& position);
    // Degrees about z.
    float rotation() const;
    void SetRotation(float degrees);
    const Vector2& velocity() const { return _velocity; }
    void SetVelocity(const Vector2& velocity);
    // A 3D velocity in the plane: its x and y (z, out of the plane, is dropped). A template so
    // that a braced {x, y} still means the 2D form.
    template <class V>
        requires std::same_as<V, Vector3>
    void SetVelocity(const V& velocity) {
        SetVelocity(Vector2(velocity));
    }
    // Degrees per second.
    float angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(float degreesPerSecond) { _angularVelocity = degreesPerSecond; }

    // Force: applied over the next fixed step. Impulse: changes the velocity now.
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // A 3D torque: only its z, the turn about the plane's normal, acts on a 2D body.
    template <class V>
        requires std::same_as<V, Vector3>
    void AddTorque(const V& torque, ForceMode2D mode = ForceMode2D::Force) {
        AddTorque(torque.z, mode);
    }
    // Kinematic bodies: arrive at `position` in the next fixed step (velocity unchanged).
    void MovePosition(const Vector2& position);

    // One fixed step of `dt` seconds (FixedUpdate runs it with Time::fixedDeltaTime()).
    void Step(float dt);

    void FixedUpdate() override;

private:
    Vector2 _velocity;
    float _angularVelocity = 0;
    Vector2 _force;
    float _torque = 0;
    bool _hasMoveTarget = false;
    Vector2 _moveTarget;

    // The colliders on this object and its children, as of the tree counter they were listed
    // at. A copy of the body lists its own.
    struct ColliderList {
        std::vector<Ref<Collider2D>> colliders;
        uint64_t tree = 0;
        ColliderList() = default;
        ColliderList(const ColliderList&) {}
        ColliderList& operator=(const ColliderList&) {
            colliders.clear();
            tree = 0;
            return *this;
        }
    };
    ColliderList _colliderList;
};

} // namespace Engine
