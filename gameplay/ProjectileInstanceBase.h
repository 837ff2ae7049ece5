#pragma once
// A thrown object of the arcade levels: launched once along the player's swipe (turned from
// the screen into the world and tipped up by LaunchAngleVertical) with a spin, it falls
// under gravity and is destroyed DestroyDelay seconds after it first hits something solid.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class CameraService;
}

namespace Brasswick::Core::Gameplay {

class ProjectileInstanceBase : public Engine::ComponentImpl<ProjectileInstanceBase, BaseBehaviour>,
                               public Engine::IContactListener2D {
public:
    Engine::Ref<Engine::Rigidbody2D> RigidBody;
    float LaunchMagnitude = 0;
    float LaunchAngleVertical = 30;
    float InputRotationOffset = -90;
    float DestroyDelay = 3;
    float TorqueAmount = 10;
    Engine::Vector3 TorqueDirection = Engine::Vector3::up();
    bool Launched = false;

    ENGINE_JSON_BASE(ProjectileInstanceBase, LaunchMagnitude, LaunchAngleVertical, InputRotationOffset, DestroyDelay,
                     TorqueAmount, TorqueDirection)

    // Once only: gravity on, the velocity along the turned input at LaunchMagnitude, and the spin.
    void Launch(const Engine::Vector3& rawInputCoordinates);
    // The direction a launch takes for the input (unit length, or zero for no input).
    Engine::Vector3 LaunchDirection(const Engine::Vector3& rawInputCoordinates) const;

    // Hitting something solid starts the countdown to its destruction.
    void OnContactBegin2D(Engine::Collider2D& self, Engine::Collider2D& other) override;

    static void DeclareInjectedFields(InjectedFields<ProjectileInstanceBase>& fields);

protected:
    void Awake() override;

    std::shared_ptr<CameraService> cameraService;
    bool destroyScheduled = false;
};
ENGINE_CLASS(ProjectileInstanceBase, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay
