#pragma once
// The level's collectables: spawns them from its template, hands a pick-up to the unit that
// made it and destroys the collectable. A pick-up within MaxTimeBewteenCollectables of the
// one before is a combo: each pick-up sets the combo time to that maximum, and the time then
// falls with the game's (scaled) frame time down to 0.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "gameplay/CollectableFormation.h"
#include "gameplay/CollectableInstanceBase.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class ObjectPoolService;
}

namespace Brasswick::Core::Gameplay {

class CollectableManager : public Engine::ComponentImpl<CollectableManager, BaseBehaviour> {
public:
    Engine::Ref<CollectableFormationManager> FormationManager;
    Engine::Ref<CollectableInstanceBase> RegularCollectableTemplate;
    float MaxTimeBewteenCollectables = 1;

    ENGINE_JSON_BASE(CollectableManager, FormationManager, RegularCollectableTemplate, MaxTimeBewteenCollectables)

    // A new collectable under the manager at the world position; none without a template.
    CollectableInstanceBase* SpawnCollectable(const Engine::Vector3& position);
    void DestroyCollectable(CollectableInstanceBase& collectable);
    // Every collectable, the last spawned first.
    void DestroyCollectables();
    void ResetLevel();

    const std::vector<Engine::Ref<CollectableInstanceBase>>& Collectables() const { return collectables; }
    // Seconds left for the next pick-up to count as a combo.
    float TimeSinceLastCollectable() const { return timeSinceLastCollectable; }

    static void DeclareInjectedFields(InjectedFields<CollectableManager>& fields);

    void Update() override;

protected:
    void Awake() override;
    void OnCollectableAcquired(Objects::UnitInstanceBase& unit, CollectableInstanceBase& collectable);

    float timeSinceLastCollectable = 0;
    std::vector<Engine::Ref<CollectableInstanceBase>> collectables;
    Engine::Ref<ObjectPoolService> objectPoolService;
};
ENGINE_CLASS(CollectableManager, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay
