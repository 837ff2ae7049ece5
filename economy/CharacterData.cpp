/*
 * Turns a character record into its live entity: CreateEntity gets the saved record under the
 * record's own id and hands both to a new Character. The saved-data manager is given the record
 * itself, whose CreateSavedData makes an empty CharacterSavedData.
 */
#include "economy/CharacterData.h"

#include "economy/Character.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Guid.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

// _isActive is missing from the list, so it takes its default and the copy of an inactive record
// comes out active.
CharacterData::CharacterData(const CharacterData& other)
    : IStaticData(),
      IEntityData(),
      ICharacterData(),
      _id(Engine::Guid::NewText()),
      _associatedCurrencyIds(other._associatedCurrencyIds),
      _isContentSpecific(other._isContentSpecific) {}

std::shared_ptr<ISavedData> CharacterData::CreateSavedData(const std::string& savedId,
                                                           const IDependencyContainer& container) {
    return std::make_shared<CharacterSavedData>(savedId, container);
}

Engine::Task<std::shared_ptr<IEntityController>> CharacterData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<ICharacterData> self = SharedAs<ICharacterData>();
    CharacterParameters parameters;
    parameters.instanceId = _id;
    parameters.characterData = self;
    parameters.characterSavedData =
        container->Resolve<ISavedDataManager>()->GetSavedData<ICharacterSavedData>(_id, self);
    co_return std::make_shared<Character>(std::move(parameters));
}

void CharacterData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_associatedCurrencyIds", _associatedCurrencyIds,
                   GuidReferenceAttribute({Engine::Types::Of<IUpgradeableCurrencyData>()}));
}

void CharacterSavedData::Reset() {
    _timeCreated = 0;
    _timeModified = 0;
    Save();
}

bool CharacterSavedData::Deserialize(std::shared_ptr<ISavedData>& loaded) {
    // The out parameter is emptied too, so a caller that looks at it instead of the result also
    // finds no record.
    loaded.reset();
    return false;
}

TICWORK_STATIC_DATA_ARRAY(ICharacterData, "_characterData");
TICWORK_STATIC_DATA_ASSET(CharacterDataAsset);

} // namespace Ticwork
