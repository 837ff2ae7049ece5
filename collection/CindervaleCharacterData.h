#pragma once
// The game's dragon character: the framework's character record with one
// more flag, `_refreshStore`: when the dragon's nest is first obtained, the
// card store's next selection starts with this dragon's first card.
//
//     {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_01",
//        "_associatedCurrencyIds": ["mg01_card_character_green_01"], "_refreshStore": true}}
#include <memory>
#include <string>
#include <vector>

#include "collection/IStoreRefreshCharacterData.h"
#include "economy/Character.h"
#include "economy/CharacterData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

namespace Ticwork::Cindervale {

class CindervaleCharacterData;

struct CindervaleCharacterParameters : CharacterParameters {
    std::shared_ptr<CindervaleCharacterData> cindervaleCharacterData;
};

class CindervaleCharacterData : public CharacterData, public virtual ::Cindervale::IStoreRefreshCharacterData {
public:
    CindervaleCharacterData() = default;
    CindervaleCharacterData(std::string id, std::vector<std::string> associatedCurrencyIds, bool isContentSpecific,
                            bool refreshStore)
        : CharacterData(std::move(id), std::move(associatedCurrencyIds), isContentSpecific), _refreshStore(refreshStore) {}

    bool refreshStore() const override { return _refreshStore; }

    // A CindervaleCharacter with the record's saved record. Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    bool _refreshStore = false;
    ENGINE_JSON_FIELDS(CindervaleCharacterData, CharacterData, _refreshStore)
};
ENGINE_CLASS(CindervaleCharacterData, CharacterData, ::Cindervale::IStoreRefreshCharacterData);

class CindervaleCharacterDataAsset : public StaticDataAsset<CindervaleCharacterData, ICharacterData>,
                                     public ICharacterDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CindervaleCharacterDataAsset, ICharacterDataAsset);

class CindervaleCharacter : public Character {
public:
    explicit CindervaleCharacter(CindervaleCharacterParameters parameters)
        : Character(parameters), _cindervaleCharacterData(std::move(parameters.cindervaleCharacterData)) {}

    const std::shared_ptr<CindervaleCharacterData>& cindervaleCharacterData() const { return _cindervaleCharacterData; }
    bool refreshStore() const { return _cindervaleCharacterData && _cindervaleCharacterData->refreshStore(); }

private:
    std::shared_ptr<CindervaleCharacterData> _cindervaleCharacterData;
};
ENGINE_CLASS(CindervaleCharacter, Character);

} // namespace Ticwork::Cindervale
