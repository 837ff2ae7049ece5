#pragma once
// The static records of boosts, authored in the entities database's
// "_boostData" array:
//
//     {"type": "BoostDataAsset",
//      "_data": {"_id": "double_coins", "_isContentSpecific": true, "_modifierDatas": [ ... ]}}
//     {"type": "TimedBoostDataAsset",
//      "_data": {"_id": "ad_boost", "_modifierDatas": [ ... ], "_duration": 1800000, "_maxDuration": 7200000}}
//
// The id is also the boost's instance id, modifier id and saved id. A timed
// boost's durations are milliseconds: one activation grants `_duration`, and
// repeated activations build up at most `_maxDuration` of remaining time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/IBoost.h"
#include "economy/ModifierData.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;
class ISerializer;
class IStaticDataManager;

class BoostData : public virtual IBoostData {
public:
    BoostData() = default;
    BoostData(std::string id, std::vector<std::shared_ptr<ModifierData>> modifierDatas, bool isContentSpecific);

    const std::string& id() const override { return _id; }
    const ModifierDataList& modifierDatas() const override;
    bool isContentSpecific() const override { return _isContentSpecific; }

    // A new BoostSavedData (off).
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Boost records are reached through the saved-data manager only: throws
    // NotImplementedException.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId, std::shared_ptr<ISerializer> serializer);
    // A Boost; its modifier records get their categories. Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    // Resolves each modifier record's category by its id.
    virtual void InitializeModifierData(IStaticDataManager& staticDataManager);

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    ModifierDataArray::Authored _modifierDatas;
    bool _isContentSpecific = false;
    mutable ModifierDataList _modifierDataView;

    ENGINE_JSON_BASE(BoostData, _id, _modifierDatas, _isContentSpecific)
};
ENGINE_CLASS(BoostData, IBoostData);

class TimedBoostData : public BoostData {
public:
    TimedBoostData() = default;
    TimedBoostData(std::string id, std::vector<std::shared_ptr<ModifierData>> modifierDatas, bool isContentSpecific,
                   int64_t duration, int64_t maxDuration)
        : BoostData(std::move(id), std::move(modifierDatas), isContentSpecific),
          _duration(duration),
          _maxDuration(maxDuration) {}

    // Milliseconds one activation grants.
    int64_t duration() const { return _duration; }
    // The most remaining time repeated activations can build up, in ms.
    int64_t maxDuration() const { return _maxDuration; }

    // A new TimedBoostSavedData (no end).
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    using BoostData::CreateSavedData;
    // A TimedBoost. Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    int64_t _duration = 0;
    int64_t _maxDuration = 0;

    ENGINE_JSON_FIELDS(TimedBoostData, BoostData, _duration, _maxDuration)
};
ENGINE_CLASS(TimedBoostData, BoostData);

class BoostDataAsset final : public StaticDataAsset<BoostData, IBoostData>, public IBoostDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(BoostDataAsset, IBoostDataAsset);

class TimedBoostDataAsset final : public StaticDataAsset<TimedBoostData, IBoostData>, public IBoostDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(TimedBoostDataAsset, IBoostDataAsset);

} // namespace Ticwork
