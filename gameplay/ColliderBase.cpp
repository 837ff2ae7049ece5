/*
 * Ties a collider to the unit found among its parents, so that ResetCollider reaches that unit's
 * collision state; until Initialize has found a unit, the reset does nothing.
 */
#include "gameplay/ColliderBase.h"

#include "gameplay/UnitInstanceBase.h"
#include "kernel/DiContainer.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Gameplay {

void ColliderBase::Initialize() {
    // Colliders made outside a running game (tests, previews) have no container.
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
    // A collider assigned beforehand is kept, whereas the unit is looked up again on each call.
    if (!Collider) Collider = Engine::Ref<Engine::Collider2D>(GetComponent<Engine::Collider2D>());
    UnitInstance = Engine::Ref<Objects::UnitInstanceBase>(GetComponentInParent<Objects::UnitInstanceBase>());
}

void ColliderBase::ResetCollider() {
    if (UnitInstance) UnitInstance->ResetCollisions();
}

ENGINE_COMPONENT(ColliderBase);
ENGINE_COMPONENT(AttackCollider);
ENGINE_COMPONENT(TutorialColliderBase);

} // namespace Brasswick::Core::Gameplay
