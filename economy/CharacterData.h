#pragma once
// The record of a character, authored in the entities database's
// "_characterData" array:
//
//     {"type": "CharacterDataAsset",
//      "_data": {"_id": "hatchling", "_associatedCurrencyIds": ["ember"], "_isActive": true,
//                "_isContentSpecific": true}}
//
// Its entity is a Character with an empty saved record of the same id. The
// game derives its own character record, entity and asset from these.
#include <memory>
#include <string>
#include <vector>

#include "economy/ICharacter.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;

class CharacterData : public virtual ICharacterData {
public:
    // No id, no currencies, active and content-specific.
    CharacterData() = default;
    // Active.
    CharacterData(std::string id, std::vector<std::string> associatedCurrencyIds, bool isContentSpecific)
        : _id(std::move(id)),
          _associatedCurrencyIds(std::move(associatedCurrencyIds)),
          _isContentSpecific(isContentSpecific) {}
    // A fresh GUID as the id, the source's currencies and content flag; active.
    CharacterData(const CharacterData& other);

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return _isContentSpecific; }
    const std::vector<std::string>& associatedUpgradeableCurrencyIds() const override {
        return _associatedCurrencyIds;
    }
    // The record's activity flag; the framework itself does not read it.
    bool isActive() const { return _isActive; }

    // A new CharacterSavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // A Character with its saved record. Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::vector<std::string> _associatedCurrencyIds;
    bool _isActive = true;
    bool _isContentSpecific = true;

    ENGINE_JSON_BASE(CharacterData, _id, _associatedCurrencyIds, _isActive, _isContentSpecific)
};
ENGINE_CLASS(CharacterData, ICharacterData);

// A character's saved record holds nothing but the base times, and nothing is
// ever read back: every load stamps timeCreated with the clock's time.
class CharacterSavedData : public BaseSavedData, public virtual ICharacterSavedData {
public:
    // For the serializer, which reads into empty instances.
    CharacterSavedData() = default;
    CharacterSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    // Both times 0, then Save() (which stamps timeModified again).
    void Reset() override;

    Engine::Json::Value WriteJson() const override { return Engine::Json::ToJson(*this); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value& json) override {
        return Engine::Json::FromJson(*this, json);
    }

protected:
    // Reports no stored record.
    bool Deserialize(std::shared_ptr<ISavedData>& loaded) override;

private:
    ENGINE_JSON_FIELDS(CharacterSavedData, BaseSavedData)
};
ENGINE_CLASS(CharacterSavedData, BaseSavedData, ICharacterSavedData);

class CharacterDataAsset : public StaticDataAsset<CharacterData, ICharacterData>, public ICharacterDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CharacterDataAsset, ICharacterDataAsset);

} // namespace Ticwork
