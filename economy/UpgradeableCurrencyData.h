/*
 * Defines the static side of an upgradeable currency: the price types, the record that holds them
 * and its asset wrapper. The record owns a vector of levels and each level a vector of
 * requirements; the position in the outer vector says which level a price belongs to. Values come
 * in through the JSON field macros or through the constructors, and the types offer no setters.
 * List accessors return references into the record, so they are good only as long as it lives.
 */
#pragma once
// The static record of an upgradeable currency, authored in the entities
// database's "_upgradeableCurrencyData" array: the currency fields, then
//
//     "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 100}]}, ...],
//     "_upgradeableCurrencyModifierDatas": [{"_affectAll": true, "_modifierCategoryId": "...", "_amounts": [...]}]
//
// Level entry L lists what the upgrade from L to L + 1 costs; the modifier
// records apply with the amount at the current level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyData.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ModifierData.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

// One item of a price. It does not look up balances: the caller reads the amount held for
// requirementId() and passes it to CanUpgrade() or GetUpgradeProgression().
class UpgradeRequirement : public IUpgradeRequirement {
public:
    UpgradeRequirement() = default;
    UpgradeRequirement(std::string requirementId, double requiredAmount)
        : _requirementId(std::move(requirementId)), _requiredAmount(requiredAmount) {}

    const std::string& requirementId() const override { return _requirementId; }
    double requiredAmount() const override { return _requiredAmount; }
    float GetUpgradeProgression(double playerCurrencyAmount) const override;
    bool CanUpgrade(double playerCurrencyAmount) const override;

private:
    // Both calculations call this first, so a bad amount is reported each time it is used and not
    // when the record is read.
    void CheckRequiredAmount() const;

    // The member names are also the authored JSON keys, and DeclareGuidReferences() spells them
    // out in its paths, so a rename has to be made in all of these places.
    std::string _requirementId;
    // A record that leaves the amount out keeps 0, which CheckRequiredAmount() reports.
    double _requiredAmount = 0;
    ENGINE_JSON_BASE(UpgradeRequirement, _requirementId, _requiredAmount)
};
ENGINE_CLASS(UpgradeRequirement, IUpgradeRequirement);

// The whole price of one upgrade. All requirements in the list have to be met, and they are paid
// together; an empty list makes the upgrade free.
class UpgradeLevelData : public IUpgradeLevelData {
public:
    UpgradeLevelData() = default;
    explicit UpgradeLevelData(std::vector<UpgradeRequirement> upgradeRequirements)
        : _upgradeRequirements(std::move(upgradeRequirements)) {}

    const std::vector<UpgradeRequirement>& upgradeRequirements() const override { return _upgradeRequirements; }

private:
    std::vector<UpgradeRequirement> _upgradeRequirements;
    ENGINE_JSON_BASE(UpgradeLevelData, _upgradeRequirements)
};
ENGINE_CLASS(UpgradeLevelData, IUpgradeLevelData);

// A level of an upgradeable currency that another record asks for (a
// producer's buy or automation requirement).
class UpgradeableCurrencyRequirement {
public:
    UpgradeableCurrencyRequirement() = default;
    UpgradeableCurrencyRequirement(std::string upgradeableCurrencyId, int32_t upgradeableCurrencyLevel)
        : _upgradeableCurrencyId(std::move(upgradeableCurrencyId)),
          _upgradeableCurrencyLevel(upgradeableCurrencyLevel) {}
    UpgradeableCurrencyRequirement(const UpgradeableCurrencyRequirement&) = default;
    UpgradeableCurrencyRequirement& operator=(const UpgradeableCurrencyRequirement&) = default;

    const std::string& upgradeableCurrencyId() const { return _upgradeableCurrencyId; }
    int32_t upgradeableCurrencyLevel() const { return _upgradeableCurrencyLevel; }

    // Compares both fields, so the same currency at levels 2 and 3 makes two different
    // requirements.
    bool operator==(const UpgradeableCurrencyRequirement&) const = default;

private:
    std::string _upgradeableCurrencyId;
    // 0 is also the level of a new saved record, so a default requirement asks for no upgrade.
    int32_t _upgradeableCurrencyLevel = 0;

public:
    ENGINE_JSON_BASE(UpgradeableCurrencyRequirement, _upgradeableCurrencyId, _upgradeableCurrencyLevel)
};

// Keeps no player state: the level is stored by the saved record and passed in to
// GetUpgradeDataForLevel(). It also acts as the factory for that saved record and for the live
// entity, both of which are created under ids taken from the static data.
class UpgradeableCurrencyData : public CurrencyData, public virtual IUpgradeableCurrencyData {
public:
    UpgradeableCurrencyData() = default;
    UpgradeableCurrencyData(std::string id, std::string rarityId, bool isContentSpecific, bool defaultAvailable,
                            std::vector<UpgradeLevelData> upgradeLevelDatas,
                            std::vector<std::shared_ptr<ModifierData>> modifierDatas, double customExchangeValue,
                            std::vector<std::string> tagIds);

    const std::vector<UpgradeLevelData>& upgradeLevelDatas() const override { return _upgradeLevelDatas; }
    const IUpgradeLevelData* GetUpgradeDataForLevel(int32_t level) const override;
    const ModifierDataList& modifierDatas() const override;

    // A new UpgradeableCurrencySavedData at level 0.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // An UpgradeableCurrency; its modifier records get their categories.
    // Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    // Indexed by the level being left, and its size is the maximum level. Appending an entry
    // raises the maximum by one, while inserting one in the middle moves the later prices up a
    // level.
    std::vector<UpgradeLevelData> _upgradeLevelDatas;
    ModifierDataArray::Authored _upgradeableCurrencyModifierDatas;
    // Mutable because the const modifierDatas() hands it to ModifierDataArray::View() along with
    // the authored list. The returned reference is tied to this record.
    mutable ModifierDataList _modifierDataView;

    // The view is not listed, since it is derived from the authored modifier records and is no
    // data of its own.
    ENGINE_JSON_FIELDS(UpgradeableCurrencyData, CurrencyData, _upgradeLevelDatas, _upgradeableCurrencyModifierDatas)
};
ENGINE_CLASS(UpgradeableCurrencyData, CurrencyData, IUpgradeableCurrencyData);

// Ties the generic asset wrapper to this record type and its interface; it adds only the inherited
// constructors.
class UpgradeableCurrencyDataAsset final : public StaticDataAsset<UpgradeableCurrencyData, IUpgradeableCurrencyData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(UpgradeableCurrencyDataAsset);

} // namespace Ticwork
