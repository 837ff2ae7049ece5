/*
 * Builds a stage's saved record and its Stage from the authored data, and keeps the progress as
 * one index per goal sequence. The order of the sequences ties everything together: sequence,
 * track, slot and saved index share the same position. BeginStage, ClaimGoal and Reset save right
 * after changing the record, while Ascend deletes it.
 */
#include "idle/StageData.h"

#include "economy/ICurrency.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/Stage.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "progression/AscensionRewardData.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"

namespace Ticwork {

// Sized from the same sequences that Stage counts its slots by.
std::shared_ptr<ISavedData> StageData::CreateSavedData(const std::string& savedId,
                                                       const IDependencyContainer& container) {
    return std::make_shared<StageSavedData>(savedId, container, _goalDataSequences.size());
}

Engine::Task<std::shared_ptr<IEntityController>> StageData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Kept alive while the children load, should the store let go.
    std::shared_ptr<IStageData> self = SharedAs<IStageData>();
    std::shared_ptr<ILoaderService> loader = container->Resolve<ILoaderService>();

    StageParameters parameters;
    for (const std::string& generatorId : _generatorEntityIds)
        parameters.generatorEntities.push_back(
            co_await loader->LoadEntity<IGeneratorEntity, IGeneratorEntityData>(generatorId));
    // Each load is awaited before the next and its result is pushed as it comes, so a goal's
    // position in the track equals its position in goalIds, which is what the saved index refers
    // to.
    for (const GoalDataSequence& sequence : _goalDataSequences) {
        std::vector<std::shared_ptr<IGoal>> track;
        for (const std::string& goalId : sequence.goalIds())
            track.push_back(co_await loader->LoadEntity<IGoal, IGoalData>(goalId));
        parameters.goals.push_back(std::move(track));
    }
    parameters.instanceId = _id;
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.stageData = self;
    parameters.stageSavedData = container->Resolve<ISavedDataManager>()->GetSavedData<IStageSavedData>(_id, self);
    co_return std::make_shared<Stage>(std::move(parameters));
}

void StageData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_startCurrencyId", _startCurrencyId, GuidReferenceAttribute({Engine::Types::Of<ICurrencyData>()}));
    references.Add("_generatorEntityIds", _generatorEntityIds,
                   GuidReferenceAttribute({Engine::Types::Of<IGeneratorEntityData>()}));
    // The position becomes part of the declared path: the second sequence is listed under
    // _goalDataSequences[1].
    for (size_t i = 0; i < _goalDataSequences.size(); ++i)
        _goalDataSequences[i].DeclareGuidReferences("_goalDataSequences[" + std::to_string(i) + "]", references);
    references.Add("_ascensionRewardId", _ascensionRewardId,
                   GuidReferenceAttribute({Engine::Types::Of<AscensionRewardData>()}));
}

// --- saved record ---------------------------------------------------------------

void StageSavedData::BeginStage() {
    _hasStarted = true;
    Save();
}

// Zeroes the indices instead of clearing the vector, which keeps the number of slots. It does not
// save; the callers decide between Save and Delete.
void StageSavedData::ResetProgress() {
    _hasStarted = false;
    std::fill(_activeGoalIndices.begin(), _activeGoalIndices.end(), 0);
}

// The fields are reset too, so anyone still holding this instance sees a stage that has not
// started.
void StageSavedData::Ascend() {
    ResetProgress();
    Delete();
}

void StageSavedData::Reset() {
    ResetProgress();
    Save();
}

// An index is both the position of the slot's current goal and the number of goals claimed there,
// so the sum is the total: indices 2 and 1 give 3.
int32_t StageSavedData::GetNumberOfCompletedGoals() const {
    int32_t completed = 0;
    for (int32_t index : _activeGoalIndices)
        completed += index;
    return completed;
}

void StageSavedData::ClaimGoal(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= _activeGoalIndices.size()) {
        TicworkLog::LogException(ArgumentOutOfRangeException(
            "The stage record <b>" + savedId() + "</b> has no goal slot <b>" + std::to_string(slot) +
            "</b>; the claim is not counted."));
        return;
    }
    // No upper limit is applied, as the record does not know the track's length; after the last
    // goal the index points one past the end.
    ++_activeGoalIndices[static_cast<size_t>(slot)];
    Save();
}

bool StageSavedData::Deserialize(std::shared_ptr<ISavedData>& loaded) {
    // Taken before reading, since the stored array may have another length. With two slots, stored
    // indices 1, -4, 5 are cut to 1, -4 and end as 1, 0.
    const size_t slots = _activeGoalIndices.size();
    const bool found = DeserializeInto<StageSavedData>(*this, loaded);
    if (found) {
        _activeGoalIndices.resize(slots, 0);
        for (int32_t& index : _activeGoalIndices)
            if (index < 0)
                index = 0;
    }
    return found;
}

// The string is the key of the database array that holds the stage entries.
TICWORK_STATIC_DATA_ARRAY(IStageData, "_stageData");
TICWORK_STATIC_DATA_ASSET(StageDataAsset);

} // namespace Ticwork
