/*
 * Sets up a unit's movement state and answers questions about its speed. Initialize binds the unit
 * and body and zeroes the velocity; the two queries only read that state, so whoever moves the
 * unit must keep CurrentVelocity up to date.
 */
#include "gameplay/UnitMovementBase.h"

#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/DiContainer.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brasswick::Core::Gameplay {

void UnitMovementBase::DeclareInjectedFields(InjectedFields<UnitMovementBase>& fields) {
    fields.Inject("gameplayService", &UnitMovementBase::gameplayService, {.optional = true});
}

void UnitMovementBase::Initialize(Objects::UnitInstanceBase* aUnit) {
    if (DiContainer::Instance() != nullptr) DiContainer::ResolveDependencies(this, false);
    Unit = Engine::Ref<Objects::UnitInstanceBase>(aUnit);
    RigidBody = Engine::Ref<Engine::Rigidbody2D>(gameObject()->GetComponent<Engine::Rigidbody2D>());
    Config = &GameplayTuning::ConfigBase();
    CurrentVelocity = Engine::Vector3::zero();
    MovementParams.InputActive = false;
}

// Each axis is tested alone, not the length: 0.00009 on all three counts as stopped although the
// length is about 0.00016.
bool UnitMovementBase::IsStopped() const {
    constexpr float tolerance = 0.0001f;
    return std::fabs(CurrentVelocity.x) <= tolerance && std::fabs(CurrentVelocity.y) <= tolerance &&
           std::fabs(CurrentVelocity.z) <= tolerance;
}

float UnitMovementBase::SpeedPctOfMax() const {
    const Objects::UnitInstanceBase* unit = Unit.Get();
    if (unit == nullptr) return 0;
    const float min = unit->MinSpeed();
    const float max = unit->MaxSpeed();
    // The unit's MinSpeed returns its MaxSpeed, so the range is 0 and this return keeps the
    // division below from dividing by zero.
    if (std::fabs(max - min) <= std::numeric_limits<float>::epsilon()) return 0;
    return std::clamp((CurrentVelocity.magnitude() - min) / (max - min), 0.0f, 1.0f);
}

ENGINE_COMPONENT(UnitMovementBase);

} // namespace Brasswick::Core::Gameplay
