#pragma once
// The producers' static records, authored in the entities database:
//
//   "_generatorData" / "_collectorData":
//     {"type": "GeneratorDataAsset", "_data": {"_id": "nest", "_associatedCharacterIds": ["hatchling"],
//                                              "_associatedCurrencyIds": ["ember"]}}
//   "_generatorBalanceData":
//     {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "nest_balance",
//        "_costToBuy": 10, "_buyCurrencyId": "coins", "_upgradeableCurrencyBuyRequirements": [],
//        "_basePayout": 2.5, "_baseDurationInSeconds": 1, "_payoutCurrencyId": "coins",
//        "_modifierDatas": [...], "_costToAutomate": 500, "_automateCurrencyId": "coins",
//        "_upgradeableCurrencyAutomationRequirements": [], "_baseGeneratorUnitCost": 10,
//        "_generatorUnitCurrencyId": "coins", "_rampingCoefficient": 1.07}}
//   "_collectorBalanceData": the base balance fields and "_initialDurationInSeconds"
//   "_generatorEntityData":
//     {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_1", "_isContentSpecific": true,
//        "_generatorDataId": "nest", "_generatorBalanceId": "nest_balance",
//        "_generatorUnitTargetSequenceId": "nest_targets"}}
//   "_collectorEntityData": {"_id", "_isContentSpecific", "_collectorDataId", "_collectorBalanceId"}
//
// Durations are authored in seconds (single precision) and read in ms. A
// generator balance record authored before its modifier records were renamed
// carries them under "_generatorUnitTargetModifierDatas"; they count when
// "_modifierDatas" holds none.
//
// An entity record's Create loads what the producer needs (its data and
// balance records, its unit-target sequence, its saved record, its
// characters) and constructs the producer (GeneratorEntity or
// CollectorEntity) from one parameter bundle holding it all.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/ModifierData.h"
#include "economy/ProducerParameters.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;
class ILoaderService;
class IStaticDataManager;

// ---- data records ----

class BaseCollectorData : public virtual IBaseCollectorData {
public:
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return true; }
    std::string modifiableId() const override { return _id; }
    const std::vector<std::string>& associatedCharacterIds() const override { return _associatedCharacterIds; }
    const std::vector<std::string>& associatedUpgradeableCurrencyIds() const override {
        return _associatedCurrencyIds;
    }

    void DeclareGuidReferences(GuidReferences& references) const;

protected:
    BaseCollectorData() = default;
    BaseCollectorData(std::string id, std::vector<std::string> associatedCharacterIds,
                      std::vector<std::string> associatedCurrencyIds)
        : _id(std::move(id)),
          _associatedCharacterIds(std::move(associatedCharacterIds)),
          _associatedCurrencyIds(std::move(associatedCurrencyIds)) {}
    // Copies keep the source's id.
    BaseCollectorData(const BaseCollectorData&) = default;

private:
    std::string _id;
    std::vector<std::string> _associatedCharacterIds;
    std::vector<std::string> _associatedCurrencyIds;

    ENGINE_JSON_BASE(BaseCollectorData, _id, _associatedCharacterIds, _associatedCurrencyIds)
};
ENGINE_CLASS(BaseCollectorData, IBaseCollectorData);

class GeneratorData : public BaseCollectorData, public virtual IGeneratorData {
public:
    GeneratorData() = default;
    GeneratorData(std::string id, std::vector<std::string> associatedCharacterIds,
                  std::vector<std::string> associatedCurrencyIds)
        : BaseCollectorData(std::move(id), std::move(associatedCharacterIds), std::move(associatedCurrencyIds)) {}
    GeneratorData(const GeneratorData&) = default;

private:
    ENGINE_JSON_FIELDS(GeneratorData, BaseCollectorData)
};
ENGINE_CLASS(GeneratorData, BaseCollectorData, IGeneratorData);

class CollectorData : public BaseCollectorData, public virtual ICollectorData {
public:
    CollectorData() = default;
    CollectorData(std::string id, std::vector<std::string> associatedCharacterIds,
                  std::vector<std::string> associatedCurrencyIds)
        : BaseCollectorData(std::move(id), std::move(associatedCharacterIds), std::move(associatedCurrencyIds)) {}
    CollectorData(const CollectorData&) = default;

private:
    ENGINE_JSON_FIELDS(CollectorData, BaseCollectorData)
};
ENGINE_CLASS(CollectorData, BaseCollectorData, ICollectorData);

// ---- balance records ----

// The numbers every producer shares.
struct BaseCollectorBalanceValues {
    std::string id;
    double costToBuy = 0;
    std::string buyCurrencyId;
    UpgradeableCurrencyRequirements upgradeableCurrencyBuyRequirements;
    double basePayout = 0;
    float baseDurationInSeconds = 0.001f;
    std::string payoutCurrencyId;
};

class BaseCollectorBalanceData : public virtual IBaseCollectorBalanceData {
public:
    // The shortest production duration, in ms.
    static constexpr int64_t MIN_DURATION = 1;

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    double costToBuy() const override { return _costToBuy; }
    const std::string& buyCurrencyId() const override { return _buyCurrencyId; }
    const UpgradeableCurrencyRequirements& upgradeableCurrencyBuyRequirements() const override {
        return _upgradeableCurrencyBuyRequirements;
    }
    double basePayout() const override { return _basePayout; }
    const std::string& payoutCurrencyId() const override { return _payoutCurrencyId; }
    int64_t baseDuration() const override;
    float baseDurationInSeconds() const { return _baseDurationInSeconds; }

    void DeclareGuidReferences(GuidReferences& references) const;

protected:
    // A fresh GUID as the id (authored data replaces it).
    BaseCollectorBalanceData();
    explicit BaseCollectorBalanceData(BaseCollectorBalanceValues values);
    // Copies take a fresh GUID as their id.
    BaseCollectorBalanceData(const BaseCollectorBalanceData& other);

private:
    std::string _id;
    double _costToBuy = 0;
    std::string _buyCurrencyId;
    UpgradeableCurrencyRequirements _upgradeableCurrencyBuyRequirements;
    double _basePayout = 0;
    // One MIN_DURATION.
    float _baseDurationInSeconds = 0.001f;
    std::string _payoutCurrencyId;

    ENGINE_JSON_BASE(BaseCollectorBalanceData, _id, _costToBuy, _buyCurrencyId, _upgradeableCurrencyBuyRequirements,
                     _basePayout, _baseDurationInSeconds, _payoutCurrencyId)
};
ENGINE_CLASS(BaseCollectorBalanceData, IBaseCollectorBalanceData);

// What a generator adds.
struct GeneratorBalanceValues {
    std::vector<std::shared_ptr<ModifierData>> modifierDatas;
    double costToAutomate = 0;
    std::string automateCurrencyId;
    UpgradeableCurrencyRequirements upgradeableCurrencyAutomationRequirements;
    double baseGeneratorUnitCost = 0;
    std::string generatorUnitCurrencyId;
    double rampingCoefficient = 0;
};

class GeneratorBalanceData : public BaseCollectorBalanceData, public virtual IGeneratorBalanceData {
public:
    // The shortest auto-collect period, in ms.
    static constexpr int64_t MIN_UPDATE_INTERVAL = 500;
    // The former key of "_modifierDatas".
    static constexpr const char* FORMER_MODIFIER_DATAS_KEY = "_generatorUnitTargetModifierDatas";

    // A fresh GUID as the id, empty currency ids and lists, every number 0
    // (the duration too).
    GeneratorBalanceData();
    GeneratorBalanceData(BaseCollectorBalanceValues base, GeneratorBalanceValues generator);
    // A fresh GUID as the id; the modifier records are copied.
    GeneratorBalanceData(const GeneratorBalanceData& other);

    // The authored "_modifierDatas", or those of the former key when it holds none.
    const ModifierDataList& modifierDatas() const override;
    double costToAutomate() const override { return _costToAutomate; }
    const std::string& automateCurrencyId() const override { return _automateCurrencyId; }
    const UpgradeableCurrencyRequirements& upgradeableCurrencyAutomationRequirements() const override {
        return _upgradeableCurrencyAutomationRequirements;
    }
    double baseGeneratorUnitCost() const override { return _baseGeneratorUnitCost; }
    const std::string& generatorUnitCurrencyId() const override { return _generatorUnitCurrencyId; }
    double rampingCoefficient() const override { return _rampingCoefficient; }

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    ModifierDataArray::Authored _modifierDatas;
    double _costToAutomate = 0;
    std::string _automateCurrencyId;
    UpgradeableCurrencyRequirements _upgradeableCurrencyAutomationRequirements;
    double _baseGeneratorUnitCost = 0;
    std::string _generatorUnitCurrencyId;
    double _rampingCoefficient = 0;
    // Read only; not written (an empty optional is left out).
    std::optional<ModifierDataArray::Authored> _generatorUnitTargetModifierDatas;
    mutable ModifierDataList _modifierDataView;

    ENGINE_JSON_FIELDS(GeneratorBalanceData, BaseCollectorBalanceData, _modifierDatas, _costToAutomate,
                       _automateCurrencyId, _upgradeableCurrencyAutomationRequirements, _baseGeneratorUnitCost,
                       _generatorUnitCurrencyId, _rampingCoefficient, _generatorUnitTargetModifierDatas)
    ENGINE_JSON_EMPTY_FIELDS(Engine::Json::EmptyFields::Omit)
};
ENGINE_CLASS(GeneratorBalanceData, BaseCollectorBalanceData, IGeneratorBalanceData);

class CollectorBalanceData : public BaseCollectorBalanceData, public virtual ICollectorBalanceData {
public:
    // A fresh GUID as the id; both durations one MIN_DURATION.
    CollectorBalanceData() = default;
    CollectorBalanceData(BaseCollectorBalanceValues base, float initialDurationInSeconds)
        : BaseCollectorBalanceData(std::move(base)), _initialDurationInSeconds(initialDurationInSeconds) {}
    // A fresh GUID as the id.
    CollectorBalanceData(const CollectorBalanceData&) = default;

    int64_t initialDuration() const override;
    float initialDurationInSeconds() const { return _initialDurationInSeconds; }

private:
    float _initialDurationInSeconds = 0.001f;

    ENGINE_JSON_FIELDS(CollectorBalanceData, BaseCollectorBalanceData, _initialDurationInSeconds)
};
ENGINE_CLASS(CollectorBalanceData, BaseCollectorBalanceData, ICollectorBalanceData);

// ---- entity records ----

class BaseCollectorEntityData : public virtual IBaseCollectorEntityData {
public:
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return _isContentSpecific; }

protected:
    // A fresh GUID as the id, content-specific.
    BaseCollectorEntityData();
    BaseCollectorEntityData(std::string id, bool isContentSpecific)
        : _id(std::move(id)), _isContentSpecific(isContentSpecific) {}
    BaseCollectorEntityData(const BaseCollectorEntityData&) = default;

    // The characters named by a data record, loaded through the loader; none
    // without a record or ids.
    static Engine::Task<CharacterList> LoadCharacters(std::shared_ptr<ILoaderService> loader,
                                                      std::shared_ptr<IBaseCollectorData> data);

private:
    std::string _id;
    bool _isContentSpecific = true;

    ENGINE_JSON_BASE(BaseCollectorEntityData, _id, _isContentSpecific)
};
ENGINE_CLASS(BaseCollectorEntityData, IBaseCollectorEntityData);

class GeneratorEntityData : public BaseCollectorEntityData, public virtual IGeneratorEntityData {
public:
    GeneratorEntityData() = default;
    GeneratorEntityData(std::string id, bool isContentSpecific, std::string generatorDataId,
                        std::string generatorBalanceId, std::string generatorUnitTargetSequenceId)
        : BaseCollectorEntityData(std::move(id), isContentSpecific),
          _generatorDataId(std::move(generatorDataId)),
          _generatorBalanceId(std::move(generatorBalanceId)),
          _generatorUnitTargetSequenceId(std::move(generatorUnitTargetSequenceId)) {}
    GeneratorEntityData(const GeneratorEntityData&) = default;

    const std::string& baseCollectorDataId() const override { return _generatorDataId; }
    const std::string& balanceDataId() const override { return _generatorBalanceId; }
    const std::string& generatorDataId() const override { return _generatorDataId; }
    const std::string& unitTargetSequenceId() const override { return _generatorUnitTargetSequenceId; }

    // A new GeneratorEntitySavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // In order: the loader and the static-data store; the data and balance
    // records (a missing one is reported by the store and left null); the
    // unit-target sequence through the loader; the saved record; the
    // characters; the balance record's modifier records get their
    // categories; the bundle with the economy, bus, currency manager and
    // clock from the container; the GeneratorEntity. A failing step fails
    // the task.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    // Resolves each record's category by its id.
    virtual void InitializeModifierData(IStaticDataManager& staticDataManager, const ModifierDataList& modifierDatas);

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _generatorDataId;
    std::string _generatorBalanceId;
    std::string _generatorUnitTargetSequenceId;

    ENGINE_JSON_FIELDS(GeneratorEntityData, BaseCollectorEntityData, _generatorDataId, _generatorBalanceId,
                       _generatorUnitTargetSequenceId)
};
ENGINE_CLASS(GeneratorEntityData, BaseCollectorEntityData, IGeneratorEntityData);

class CollectorEntityData : public BaseCollectorEntityData, public virtual ICollectorEntityData {
public:
    CollectorEntityData() = default;
    CollectorEntityData(std::string id, bool isContentSpecific, std::string collectorDataId,
                        std::string collectorBalanceId)
        : BaseCollectorEntityData(std::move(id), isContentSpecific),
          _collectorDataId(std::move(collectorDataId)),
          _collectorBalanceId(std::move(collectorBalanceId)) {}
    CollectorEntityData(const CollectorEntityData&) = default;

    const std::string& baseCollectorDataId() const override { return _collectorDataId; }
    const std::string& balanceDataId() const override { return _collectorBalanceId; }
    const std::string& collectorDataId() const override { return _collectorDataId; }

    // A new CollectorEntitySavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // As a generator's, without the sequence and the modifier records; the
    // CollectorEntity.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _collectorDataId;
    std::string _collectorBalanceId;

    ENGINE_JSON_FIELDS(CollectorEntityData, BaseCollectorEntityData, _collectorDataId, _collectorBalanceId)
};
ENGINE_CLASS(CollectorEntityData, BaseCollectorEntityData, ICollectorEntityData);

// ---- data assets ----

class GeneratorDataAsset final : public StaticDataAsset<GeneratorData, IGeneratorData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(GeneratorDataAsset);

class CollectorDataAsset final : public StaticDataAsset<CollectorData, ICollectorData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CollectorDataAsset);

class GeneratorBalanceDataAsset final : public StaticDataAsset<GeneratorBalanceData, IGeneratorBalanceData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(GeneratorBalanceDataAsset);

class CollectorBalanceDataAsset final : public StaticDataAsset<CollectorBalanceData, ICollectorBalanceData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CollectorBalanceDataAsset);

class GeneratorEntityDataAsset final : public StaticDataAsset<GeneratorEntityData, IGeneratorEntityData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(GeneratorEntityDataAsset);

class CollectorEntityDataAsset final : public StaticDataAsset<CollectorEntityData, ICollectorEntityData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CollectorEntityDataAsset);

} // namespace Ticwork
