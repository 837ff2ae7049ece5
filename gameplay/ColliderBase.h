#pragma once
// The arcade levels' collider components. Each sits beside an engine 2D collider and
// knows the unit it belongs to (the unit among its parents): an attack collider is the
// part of a unit that hits, a tutorial collider names the tutorial step it starts, and a
// react collider (ReactColliderBase.h) turns contacts into reactions of its unit.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/TutorialStateItem.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core::Objects {
class UnitInstanceBase;
}

namespace Brasswick::Core::Gameplay {

class ColliderBase : public Engine::ComponentImpl<ColliderBase, BaseBehaviour> {
public:
    // The engine collider; the one on this object when not set.
    Engine::Ref<Engine::Collider2D> Collider;
    // The unit among the parents, from Initialize on; none for a collider of the scenery.
    Engine::Ref<Objects::UnitInstanceBase> UnitInstance;

    ENGINE_JSON_BASE(ColliderBase, Collider)

    // Injects its services and finds its collider and unit.
    virtual void Initialize();
    // The unit's collisions are reset (when there is a unit).
    virtual void ResetCollider();
};
ENGINE_CLASS(ColliderBase, BaseBehaviour);

// The collider of a unit's attack: a react collider it touches takes the hit.
class AttackCollider : public Engine::ComponentImpl<AttackCollider, ColliderBase> {
public:
    ENGINE_JSON_FIELDS(AttackCollider, ColliderBase)
};
ENGINE_CLASS(AttackCollider, ColliderBase);

// A marker in the level that a unit runs into once: it hides on contact.
class TutorialColliderBase : public Engine::ComponentImpl<TutorialColliderBase, ColliderBase> {
public:
    // The tutorial step the collider starts.
    TutorialStateItem::eTutorialStateType TutorialState = TutorialStateItem::eTutorialStateType::None;

    ENGINE_JSON_FIELDS(TutorialColliderBase, ColliderBase, TutorialState)
};
ENGINE_CLASS(TutorialColliderBase, ColliderBase);

} // namespace Brasswick::Core::Gameplay
