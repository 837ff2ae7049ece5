#pragma once
// The entity of a stage record. It holds its generators, every goal of every
// track ([slot][position]) and the goal each slot shows; the saved record's
// index of a slot says which goal of the track that is.
//
// Flow: the content's BeginStage calls Initialize (NewStagePlayerEvent on
// the first start, generators initialised, one goal activated per slot,
// StageInitializedEvent); claims go through ClaimGoal (ClaimGoalPlayerEvent,
// the slot moves on, AscensionAvailableEvent when the claimed count reaches
// the required number); the content's EndStage calls Cleanup.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/IStage.h"
#include "idle/StageData.h"

namespace Ticwork {

class Stage : public virtual IStage, public std::enable_shared_from_this<Stage> {
public:
    explicit Stage(StageParameters parameters);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::vector<std::shared_ptr<IGeneratorEntity>> generatorEntities() const override { return _generatorEntities; }
    std::vector<std::shared_ptr<IGoal>> activeGoals() const override { return _activeGoals; }
    std::shared_ptr<IStageData> stageData() const override { return _stageData; }
    std::shared_ptr<IModifiableData> modifiableData() const override { return _stageData; }
    std::shared_ptr<IStageSavedData> stageSavedData() const override { return _stageSavedData; }
    virtual int32_t numGoalSlots() const { return _numGoalSlots; }

    void Initialize() override;
    // Removes the generators and the shown goals from the cache (each then
    // cleaned up), then the stage. Goals of the tracks that are not shown
    // stay cached until the content is cleared.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    bool CanAscend() const override;
    void ClaimGoal(const std::shared_ptr<IGoal>& goal) override;
    std::shared_ptr<IGeneratorEntity> GetGenerator(const std::string& generatorEntityId) const override;
    std::shared_ptr<IGoal> GetGoal(const std::string& goalId) const override;
    std::shared_ptr<IGoal> GetActiveGoal(int32_t index) const override;
    // Deactivates the goal the slot shows, then shows (and activates) the
    // goal of the track the saved index points at; past the track's end the
    // slot stays empty.
    virtual void ActivateGoalInSlot(int32_t slot);

    // Every goal of every track, [slot][position].
    const std::vector<std::vector<std::shared_ptr<IGoal>>>& goals() const { return _goals; }

protected:
    int32_t NumberOfGoalsRequired() const;

    std::string _instanceId;
    std::vector<std::shared_ptr<IGeneratorEntity>> _generatorEntities;
    std::vector<std::vector<std::shared_ptr<IGoal>>> _goals;
    std::vector<std::shared_ptr<IGoal>> _activeGoals;
    std::shared_ptr<IStageData> _stageData;
    std::shared_ptr<IStageSavedData> _stageSavedData;
    int32_t _numGoalSlots = 0;
    std::shared_ptr<IEventManager> _eventManager;
};
ENGINE_CLASS(Stage, IStage);

} // namespace Ticwork
