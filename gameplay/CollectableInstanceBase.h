#pragma once
// A collectable of the arcade levels: a trigger that a unit picks up by touching it. The
// collectable manager that spawned it handles the pick-up (OnCollidedWithUnit).
#include <functional>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core::Objects {
class UnitInstanceBase;
}

namespace Brasswick::Core::Gameplay {

class CollectableInstanceBase : public Engine::ComponentImpl<CollectableInstanceBase, BaseBehaviour>,
                                public Engine::IContactListener2D {
public:
    Engine::Vector3 ParticleOffset;
    float YVariance = 2;
    // The points a pick-up gives.
    int Value = 1;
    // The unit that touched it, and the collectable itself.
    std::function<void(Objects::UnitInstanceBase&, CollectableInstanceBase&)> OnCollidedWithUnit;

    ENGINE_JSON_BASE(CollectableInstanceBase, ParticleOffset, YVariance, Value)

    // A contact with a trigger on either side: the unit among the other collider's parents,
    // when there is one, is handed to OnCollidedWithUnit.
    void OnContactBegin2D(Engine::Collider2D& self, Engine::Collider2D& other) override;
};
ENGINE_CLASS(CollectableInstanceBase, BaseBehaviour);

// A set of collectables placed together.
class CollectableGroupBase : public Engine::ComponentImpl<CollectableGroupBase, BaseBehaviour> {
public:
    std::vector<Engine::Ref<CollectableInstanceBase>> Collectables;

    ENGINE_JSON_BASE(CollectableGroupBase, Collectables)
};
ENGINE_CLASS(CollectableGroupBase, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay
