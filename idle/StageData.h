#pragma once
// The stage record, its saved record and its data asset, authored in the
// entities database's "_stageData" array:
//
//     {"type": "StageDataAsset", "_data": {"_id": "day1",
//       "_startCurrencyId": "coins", "_startCurrencyAmount": 20,
//       "_generatorEntityIds": ["day1_nest"],
//       "_goalDataSequences": [{"_goalIds": ["g1", "g2"]}, {"_goalIds": ["g3"]}],
//       "_numberOfGoalsRequired": 3, "_ascensionRewardId": "day1_ascension"}}
//
// Its entity is a Stage (idle/Stage.h) with the generators and every goal of
// every track loaded first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;
class IEventManager;
class IGoal;
class IGeneratorEntity;

class StageData : public virtual IStageData {
public:
    StageData() = default;
    StageData(std::string id, std::string startCurrencyId, double startCurrencyAmount,
              std::vector<std::string> generatorEntityIds, std::vector<GoalDataSequence> goalDataSequences,
              int32_t numberOfGoalsRequired, std::string ascensionRewardId)
        : _id(std::move(id)),
          _startCurrencyAmount(startCurrencyAmount),
          _startCurrencyId(std::move(startCurrencyId)),
          _generatorEntityIds(std::move(generatorEntityIds)),
          _goalDataSequences(std::move(goalDataSequences)),
          _numberOfGoalsRequired(numberOfGoalsRequired),
          _ascensionRewardId(std::move(ascensionRewardId)) {}

    const std::string& id() const override { return _id; }
    // A stage's progress is kept per content.
    bool isContentSpecific() const override { return true; }
    std::string modifiableId() const override { return _id; }

    double startCurrencyAmount() const override { return _startCurrencyAmount; }
    const std::string& startCurrencyId() const override { return _startCurrencyId; }
    const std::vector<std::string>& generatorEntityIds() const override { return _generatorEntityIds; }
    const std::vector<GoalDataSequence>& goalDataSequences() const override { return _goalDataSequences; }
    int32_t numberOfGoalsRequired() const override { return _numberOfGoalsRequired; }
    const std::string& ascensionRewardId() const override { return _ascensionRewardId; }

    // A StageSavedData with one slot per goal sequence.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Loads the generators in order, then every goal of every track, then
    // builds the Stage with its saved record.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    double _startCurrencyAmount = 0;
    std::string _startCurrencyId;
    std::vector<std::string> _generatorEntityIds;
    std::vector<GoalDataSequence> _goalDataSequences;
    int32_t _numberOfGoalsRequired = 0;
    std::string _ascensionRewardId;

    ENGINE_JSON_BASE(StageData, _id, _startCurrencyAmount, _startCurrencyId, _generatorEntityIds, _goalDataSequences,
                     _numberOfGoalsRequired, _ascensionRewardId)
};
ENGINE_CLASS(StageData, IStageData);

class StageDataAsset : public StaticDataAsset<StageData, IStageData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(StageDataAsset);

// Saved keys "_hasStarted" and "_activeGoalIndices" (one index per slot).
// The number of slots is the record's number of goal sequences and never
// changes: a stored record with more indices keeps the first ones, one with
// fewer starts the others at 0.
class StageSavedData : public BaseSavedData, public virtual IStageSavedData {
public:
    // For the serializer, which reads into empty instances.
    StageSavedData() = default;
    StageSavedData(std::string savedId, const IDependencyContainer& container, size_t numGoalSlots)
        : BaseSavedData(std::move(savedId), container), _activeGoalIndices(numGoalSlots, 0) {}

    bool hasStarted() const override { return _hasStarted; }
    const std::vector<int32_t>& activeGoalIndices() const override { return _activeGoalIndices; }
    void BeginStage() override;
    void Ascend() override;
    int32_t GetNumberOfCompletedGoals() const override;
    // A slot the record lacks is logged and changes nothing.
    void ClaimGoal(int32_t slot) override;
    void Reset() override;

    Engine::Json::Value WriteJson() const override { return Engine::Json::ToJson(*this); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value& json) override {
        return Engine::Json::FromJson(*this, json);
    }

protected:
    // The stored hasStarted, and the stored indices fitted to this record's
    // slots; a negative stored index (never written by a claim) reads as 0.
    bool Deserialize(std::shared_ptr<ISavedData>& loaded) override;

private:
    void ResetProgress();

    bool _hasStarted = false;
    std::vector<int32_t> _activeGoalIndices;

    ENGINE_JSON_FIELDS(StageSavedData, BaseSavedData, _hasStarted, _activeGoalIndices)
};
ENGINE_CLASS(StageSavedData, BaseSavedData, IStageSavedData);

struct StageParameters {
    std::string instanceId;
    std::shared_ptr<IStageData> stageData;
    std::shared_ptr<IStageSavedData> stageSavedData;
    std::vector<std::shared_ptr<IGeneratorEntity>> generatorEntities;
    // [slot][position]
    std::vector<std::vector<std::shared_ptr<IGoal>>> goals;
    std::shared_ptr<IEventManager> eventManager;
};

} // namespace Ticwork
