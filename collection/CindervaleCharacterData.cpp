/*
 * Builds a dragon's character entity from its static record, joined with its saved record when a
 * saved data manager is bound.
 */
#include "collection/CindervaleCharacterData.h"

#include "idle/SavedDataManager.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork::Cindervale {

Engine::Task<std::shared_ptr<IEntityController>> CindervaleCharacterData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    CindervaleCharacterParameters parameters;
    parameters.instanceId = id();
    // Both pointers refer to this same record; the second, typed one is what CindervaleCharacter
    // reads refreshStore from.
    parameters.characterData = SharedAs<ICharacterData>();
    parameters.cindervaleCharacterData = SharedAs<CindervaleCharacterData>();
    // Without a container or a binding the character is still created, and characterSavedData
    // keeps its default.
    if (container && container->IsBound<ISavedDataManager>())
        parameters.characterSavedData =
            container->Resolve<ISavedDataManager>()->GetSavedData<ICharacterSavedData>(id(), parameters.characterData);
    return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(
        std::make_shared<CindervaleCharacter>(std::move(parameters)));
}

TICWORK_STATIC_DATA_ASSET(CindervaleCharacterDataAsset);

} // namespace Ticwork::Cindervale
