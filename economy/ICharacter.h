#pragma once
// Contracts of characters: named figures attached to producers. A producer's
// data record lists character ids; loading the producer loads those
// characters and hands them to it. The framework's character carries only its
// record, the ids of the upgradeable currencies associated with it, and an
// empty saved record; the game derives its own character from these.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class ICharacterData : public virtual IEntityData, public ISavedDataProvider {
public:
    virtual const std::vector<std::string>& associatedUpgradeableCurrencyIds() const = 0;
};
ENGINE_INTERFACE(ICharacterData, IEntityData, ISavedDataProvider);

// Marker of the data assets that hold one character record.
class ICharacterDataAsset : public virtual IGuidReferenceableAsset<> {};
ENGINE_INTERFACE(ICharacterDataAsset);

class ICharacterSavedData : public virtual ISavedData {};
ENGINE_INTERFACE(ICharacterSavedData, ISavedData);

class ICharacter : public virtual IEntityController {
public:
    virtual std::shared_ptr<ICharacterData> characterData() const = 0;
    virtual std::shared_ptr<ICharacterSavedData> characterSavedData() const = 0;
};
ENGINE_INTERFACE(ICharacter, IEntityController);

using CharacterList = std::vector<std::shared_ptr<ICharacter>>;

} // namespace Ticwork
