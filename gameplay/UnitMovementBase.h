#pragma once
// A unit's movement part: it holds the unit's velocity and physics body for movement kinds
// that move the unit; the base moves nothing (its update hooks are empty). Also carries the
// launch settings of kinds that fly the unit at a target.
#include "gameplay/LaunchAtTarget.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/GameplayConfigBase.h"
#include "kernel/InjectAttribute.h"

#include "engine/animation/Ease.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace Brasswick::Core {
class GameplayService;
namespace Objects {
class UnitInstanceBase;
}
} // namespace Brasswick::Core

namespace Brasswick::Core::Gameplay {

struct UnitMovementParamsBase {
    bool InputActive = false;
};

class UnitMovementBase : public Engine::ComponentImpl<UnitMovementBase, Core::BaseBehaviour> {
public:
    Engine::Ref<Objects::UnitInstanceBase> Unit;
    Engine::Ref<Engine::Rigidbody2D> RigidBody;
    const GameplayConfigBase* Config = nullptr;
    // World forward until initialised, then zero.
    Engine::Vector3 CurrentVelocity = Engine::Vector3::forward();
    UnitMovementParamsBase MovementParams;
    Engine::Ref<Physics::LaunchAtTarget> LaunchAtTarget;
    float LaunchDistance = 2;
    Engine::Ease EaseType = Engine::Ease::InOutCubic;

    ENGINE_JSON_BASE(UnitMovementBase, LaunchAtTarget, LaunchDistance)

    // Injects its services, takes the unit, the body on its own object and the tuning asset;
    // the velocity becomes zero and input inactive.
    virtual void Initialize(Objects::UnitInstanceBase* aUnit);
    // Every component of the velocity within 0.0001 of zero.
    bool IsStopped() const;
    // The speed placed between the unit's minimum and maximum speed, 0..1; 0 when the two are
    // (nearly) equal or without a unit.
    float SpeedPctOfMax() const;

    virtual void UpdateMovement() {}
    virtual void UpdatePosition(UnitMovementParamsBase& movementParams) { (void)movementParams; }
    virtual void UpdateRotation(UnitMovementParamsBase& movementParams) { (void)movementParams; }

    static void DeclareInjectedFields(InjectedFields<UnitMovementBase>& fields);

protected:
    Engine::Ref<GameplayService> gameplayService;
};
ENGINE_CLASS(UnitMovementBase, Core::BaseBehaviour);

} // namespace Brasswick::Core::Gameplay
