#pragma once
// A physics body with optional clamping of x and y: each frame the object is held inside
// the bounds, and reaching a bound on a clamped axis stops the body.
#include "kernel/BaseBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace Brasswick::Core::Physics {

class PhysicsParticle : public Engine::ComponentImpl<PhysicsParticle, Core::BaseBehaviour> {
public:
    Engine::Vector3 LowerBound;
    Engine::Vector3 UpperBound;
    bool ClampX = false;
    bool ClampY = false;
    // The body on the same object unless set.
    Engine::Ref<Engine::Rigidbody2D> Rigidbody;

    void SetBounds(const Engine::Vector3& lowerBound, const Engine::Vector3& upperBound);
    void ApplyForce(const Engine::Vector3& force);
    void WarpToPosition(const Engine::Vector3& position);

    void Awake() override;
    void Update() override;

    ENGINE_JSON_BASE(PhysicsParticle, LowerBound, UpperBound, ClampX, ClampY, Rigidbody)

private:
    Engine::Rigidbody2D* Body();
};
ENGINE_CLASS(PhysicsParticle, Core::BaseBehaviour);

} // namespace Brasswick::Core::Physics
