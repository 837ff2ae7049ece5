/*
 * Throws a body once and removes its object some time after the first solid contact. Awake finds
 * the body, Launch turns the input into a direction and sets the body moving, and a contact
 * schedules the delayed destruction. The flags Launched and destroyScheduled each let their step
 * happen a single time.
 */
#include "gameplay/ProjectileInstanceBase.h"

#include "engine/core/GameObject.h"
#include "kernel/CameraService.h"
#include "kernel/DiContainer.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Gameplay {

void ProjectileInstanceBase::DeclareInjectedFields(InjectedFields<ProjectileInstanceBase>& fields) {
    fields.Inject("cameraService", &ProjectileInstanceBase::cameraService);
}

void ProjectileInstanceBase::Awake() {
    // The body first: a failed injection (logged) must not leave the projectile without one.
    if (!RigidBody) RigidBody = Engine::Ref<Engine::Rigidbody2D>(GetComponentInChildren<Engine::Rigidbody2D>());
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, true);
}

Engine::Vector3 ProjectileInstanceBase::LaunchDirection(const Engine::Vector3& rawInputCoordinates) const {
    Engine::Vector3 direction = rawInputCoordinates.normalized();
    // From the screen's plane into the world, tipped up, then turned to the player's side.
    direction = Engine::Quaternion::Euler(90, 0, 0) * direction;
    // With the default angles, input (0, 1, 0) becomes (0, 0, 1) after the first turn, about (0,
    // 0.5, 0.87) after this one and about (-0.87, 0.5, 0) after the last.
    direction = Engine::Quaternion::Euler(-LaunchAngleVertical, 0, 0) * direction;
    direction = Engine::Quaternion::Euler(0, InputRotationOffset, 0) * direction;
    return direction.normalized();
}

void ProjectileInstanceBase::Launch(const Engine::Vector3& rawInputCoordinates) {
    if (Launched) return;
    Launched = true;
    const Engine::Vector3 direction = LaunchDirection(rawInputCoordinates);
    if (!RigidBody) return;
    RigidBody->SetSimulated(true);
    RigidBody->SetGravityScale(1);
    RigidBody->SetVelocity(direction * LaunchMagnitude);
    RigidBody->AddTorque(TorqueDirection * TorqueAmount, Engine::ForceMode2D::Impulse);
}

void ProjectileInstanceBase::OnContactBegin2D(Engine::Collider2D&, Engine::Collider2D& other) {
    // Triggers do not start the countdown, and later hits neither restart nor shorten it.
    if (destroyScheduled || other.isTrigger()) return;
    destroyScheduled = true;
    Engine::Object::Destroy(gameObject(), DestroyDelay);
}

ENGINE_COMPONENT(ProjectileInstanceBase);

} // namespace Brasswick::Core::Gameplay
