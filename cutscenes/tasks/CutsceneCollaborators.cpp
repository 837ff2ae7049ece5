/*
 * Null-tolerant lookups that take a task from a dragon's object to its view, or from a name to a
 * spawned unit, answering null when a step finds nothing.
 */
#include "cutscenes/tasks/CutsceneCollaborators.h"

#include "cutscenes/NISActorInstanceBase.h"
#include "engine/core/GameObject.h"

namespace Cindervale {

IDragonActorView* DragonActorViewOf(Engine::GameObject* dragonObject) {
    if (dragonObject == nullptr) return nullptr;
    auto* actor = dragonObject->GetComponent<Brasswick::Core::Objects::NISActorInstanceBase>();
    return actor != nullptr ? dynamic_cast<IDragonActorView*>(actor->UIInstance.Get()) : nullptr;
}

Engine::GameObject* FirstUnitNamed(ICutsceneGameplay* gameplay, const std::string& name) {
    if (gameplay == nullptr) return nullptr;
    // With duplicate names the earliest unit in the list wins.
    for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects())
        if (unit != nullptr && unit->name() == name) return unit;
    return nullptr;
}

} // namespace Cindervale
