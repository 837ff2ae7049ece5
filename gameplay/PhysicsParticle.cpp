/*
 * Holds an object's transform and its 2D body inside optional per-axis bounds. The body is looked
 * up on first use and cached, and forces, warps and the frame update all go through that lookup.
 */
#include "gameplay/PhysicsParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Brasswick::Core::Physics {

Engine::Rigidbody2D* PhysicsParticle::Body() {
    if (!Rigidbody) Rigidbody = Engine::Ref<Engine::Rigidbody2D>(gameObject()->GetComponent<Engine::Rigidbody2D>());
    return Rigidbody.Get();
}

void PhysicsParticle::Awake() { Body(); }

void PhysicsParticle::SetBounds(const Engine::Vector3& lowerBound, const Engine::Vector3& upperBound) {
    LowerBound = lowerBound;
    UpperBound = upperBound;
}

void PhysicsParticle::ApplyForce(const Engine::Vector3& force) {
    if (auto* body = Body()) body->AddForce({force.x, force.y}, Engine::ForceMode2D::Impulse);
}

void PhysicsParticle::WarpToPosition(const Engine::Vector3& position) {
    if (auto* body = Body()) {
        body->SetPosition({position.x, position.y});
        body->SetVelocity({0, 0});
    }
    // Outside the body check, so an object without a body still warps.
    transform()->SetPosition(position);
}

void PhysicsParticle::Update() {
    Engine::Vector3 p = transform()->position();
    auto* body = Body();
    auto clamp = [&](float& value, float low, float high) {
        // std::clamp needs low <= high, so bounds given in reverse are ordered first: 7 against
        // low 5 and high -5 becomes 5.
        value = std::clamp(value, std::min(low, high), std::max(low, high));
        // Tested after clamping, so a value resting on a bound counts too, and both velocity
        // components are zeroed.
        if (body != nullptr && (std::fabs(value - low) < 0.0001f || std::fabs(value - high) < 0.0001f))
            body->SetVelocity({0, 0});
    };
    if (ClampX) clamp(p.x, LowerBound.x, UpperBound.x);
    if (ClampY) clamp(p.y, LowerBound.y, UpperBound.y);
    Engine::Vector3 written = transform()->position();
    written.x = p.x;
    written.y = p.y;
    transform()->SetPosition(written);
    if (body != nullptr && (ClampX || ClampY)) body->SetPosition({p.x, p.y});
}

ENGINE_COMPONENT(PhysicsParticle);

} // namespace Brasswick::Core::Physics
