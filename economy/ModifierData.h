#pragma once
// The authored modifier record, embedded in the static data of a modifier
// (boosts, upgradeable currencies, generator balance records):
//
//     {"_affectAll": false, "_modifiableId": "nest_1",
//      "_modifierCategoryId": "shrd_category_generator_payout_multiplicative",
//      "_amounts": [1.5, 2]}
//
// Its category is not stored: the owning record resolves it by id when it
// builds its entity (Initialize).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/IModifier.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IStaticDataManager;
class GuidReferences;

class ModifierData : public IModifierData {
public:
    ModifierData() = default;
    ModifierData(bool affectAll, std::string modifiableId, std::string modifierCategoryId, std::vector<double> amounts)
        : _affectAll(affectAll),
          _modifiableId(std::move(modifiableId)),
          _modifierCategoryId(std::move(modifierCategoryId)),
          _amounts(std::move(amounts)) {}

    bool affectAll() const override { return _affectAll; }
    const std::string& modifiableId() const override { return _modifiableId; }
    const std::string& modifierCategoryId() const override { return _modifierCategoryId; }
    std::shared_ptr<IModifierCategoryData> modifierCategoryData() const override { return _modifierCategoryData; }
    const std::vector<double>& amounts() const override { return _amounts; }
    void Initialize(std::shared_ptr<IModifierCategoryData> modifierCategoryData) override {
        _modifierCategoryData = std::move(modifierCategoryData);
    }
    double GetAmount(int32_t index) const override;
    int32_t CompareTo(const IModifierData* other) const override;
    std::string Describe() const override;

    // The ids this record names, under `field` ("_modifierDatas[0]").
    void DeclareGuidReferences(const std::string& field, GuidReferences& references) const;

private:
    bool _affectAll = false;
    std::string _modifiableId;
    std::string _modifierCategoryId;
    std::vector<double> _amounts;
    std::shared_ptr<IModifierCategoryData> _modifierCategoryData;

    ENGINE_JSON_BASE(ModifierData, _affectAll, _modifiableId, _modifierCategoryId, _amounts)
};
ENGINE_CLASS(ModifierData, IModifierData);

// The authored array of a record (null entries as authored) and its view as
// IModifierData without the null entries, rebuilt when the array changes.
class ModifierDataArray {
public:
    using Authored = std::vector<std::shared_ptr<ModifierData>>;

    static const ModifierDataList& View(const Authored& authored, ModifierDataList& view);
};

// Resolves each record's category by its id in the static-data store (a
// missing category leaves the record without one, with the store's warning).
void InitializeModifierDatas(const ModifierDataList& modifierDatas, IStaticDataManager& staticDataManager);

// The ids the records name, for the entities-database validator.
void DeclareModifierDataReferences(const std::string& field, const ModifierDataArray::Authored& modifierDatas,
                                   GuidReferences& references);

} // namespace Ticwork
