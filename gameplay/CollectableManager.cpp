/*
 * Creates collectables, leads their contact callback back to the manager and removes them again.
 * SpawnCollectable installs a handler that ends in OnCollectableAcquired, which informs the unit,
 * destroys the collectable and restarts the combo time. The reference list and the countdown are
 * the state these steps share.
 */
#include "gameplay/CollectableManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/DiContainer.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Gameplay {

void CollectableManager::DeclareInjectedFields(InjectedFields<CollectableManager>& fields) {
    fields.Inject("objectPoolService", &CollectableManager::objectPoolService, {.optional = true});
}

void CollectableManager::Awake() {
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
}

void CollectableManager::Update() {
    timeSinceLastCollectable = std::max(0.0f, timeSinceLastCollectable - Engine::Time::deltaTime());
}

CollectableInstanceBase* CollectableManager::SpawnCollectable(const Engine::Vector3& position) {
    if (!RegularCollectableTemplate) return nullptr;
    CollectableInstanceBase* collectable = Engine::GameObject::Instantiate(*RegularCollectableTemplate, transform(), false);
    if (collectable == nullptr) return nullptr;
    collectable->transform()->SetPosition(position);
    collectables.emplace_back(collectable);
    // The handler tests its reference to the manager before using it, so a contact that comes
    // after the manager is gone does nothing.
    collectable->OnCollidedWithUnit = [self = Engine::Ref<CollectableManager>(this)](Objects::UnitInstanceBase& unit,
                                                                                     CollectableInstanceBase& picked) {
        if (self) self->OnCollectableAcquired(unit, picked);
    };
    return collectable;
}

void CollectableManager::OnCollectableAcquired(Objects::UnitInstanceBase& unit, CollectableInstanceBase& collectable) {
    // The combo flag has to be read before the time is restarted below, or even a first pick-up
    // would count as a combo. With a maximum of 1 s, a pick-up 0.6 s after the last finds 0.4 left
    // and is a combo.
    unit.OnCollectableAcquired(collectable, timeSinceLastCollectable > 0);
    DestroyCollectable(collectable);
    timeSinceLastCollectable = MaxTimeBewteenCollectables;
}

void CollectableManager::DestroyCollectable(CollectableInstanceBase& collectable) {
    // References that have gone empty are dropped in the same pass, so they do not pile up in the
    // list.
    std::erase_if(collectables, [&](const auto& held) { return held.Get() == &collectable || !held; });
    // Later contacts in this step no longer pick it up.
    collectable.OnCollidedWithUnit = nullptr;
    if (objectPoolService) objectPoolService->Destroy(collectable.gameObject());
    else Engine::Object::Destroy(collectable.gameObject());
}

void CollectableManager::DestroyCollectables() {
    // The loop runs over a copy because DestroyCollectable erases from collectables, which would
    // invalidate iterators into it.
    const std::vector<Engine::Ref<CollectableInstanceBase>> spawned = collectables;
    for (auto it = spawned.rbegin(); it != spawned.rend(); ++it)
        if (*it) DestroyCollectable(**it);
}

void CollectableManager::ResetLevel() {
    DestroyCollectables();
    // Empty references are skipped by the loop above, so a list that holds nothing else is emptied
    // only here.
    collectables.clear();
}

ENGINE_COMPONENT(CollectableManager);

} // namespace Brasswick::Core::Gameplay
