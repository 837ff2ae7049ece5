/*
 * Shows one goal per slot and turns stage starts and claims into bus events. The stage reads its
 * saved record but does not write to it: it dispatches an event, then reads the record again to
 * see what changed. So the order of dispatch and reading matters, above all in ClaimGoal. Events
 * carry shared_from_this(), so a Stage must be owned by a shared_ptr before Initialize, ClaimGoal
 * or Cleanup is called. Cleanup empties the lists, after which lookups find nothing.
 */
#include "idle/Stage.h"

#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerExceptions.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"
#include "progression/IGoal.h"
#include "progression/goals/GoalEvents.h"
#include "progression/goals/GoalExceptions.h"

namespace Ticwork {

namespace {

// An event of the bus's pool; null (logged) when its type has no pool.
template <class T>
std::shared_ptr<T> TakeEvent(IEventManager* eventManager, const std::string& stageId) {
    // A null bus also ends in the log below, so a caller that got an event can use the bus without
    // checking it.
    std::shared_ptr<T> event = eventManager ? eventManager->Get<T>() : nullptr;
    if (!event)
        TicworkLog::LogException(InvalidOperationException(
            "The stage <b>" + stageId + "</b> could not send <b>" + std::string(Engine::Types::Of<T>().Name()) +
            "</b>: the bus has no pool for it."));
    return event;
}

} // namespace

// Members are initialised in declaration order, so _stageData must stay declared before
// _numGoalSlots, which is counted from the member because parameters.stageData has been moved from
// by then.
Stage::Stage(StageParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _generatorEntities(std::move(parameters.generatorEntities)),
      _goals(std::move(parameters.goals)),
      _stageData(std::move(parameters.stageData)),
      _stageSavedData(std::move(parameters.stageSavedData)),
      _numGoalSlots(_stageData ? static_cast<int32_t>(_stageData->goalDataSequences().size()) : 0),
      _eventManager(std::move(parameters.eventManager)) {
    // Both lists get exactly one entry per slot: with three sequences and two loaded tracks, the
    // third track is empty and its slot shows nothing.
    _activeGoals.resize(static_cast<size_t>(_numGoalSlots));
    // One track per slot, whatever the loader answered.
    _goals.resize(static_cast<size_t>(_numGoalSlots));
}

// Without stage data the instance id stands in, so log messages can still name the stage.
std::string Stage::staticDataId() const {
    return _stageData ? _stageData->id() : _instanceId;
}

// Without stage data the requirement is 0.
int32_t Stage::NumberOfGoalsRequired() const {
    return _stageData ? _stageData->numberOfGoalsRequired() : 0;
}

void Stage::Initialize() {
    // Read once, before the event: a handler may mark the record as started, and SetWasNew below
    // needs the earlier answer. A missing record counts as new.
    const bool hasStarted = _stageSavedData && _stageSavedData->hasStarted();
    if (!hasStarted) {
        if (auto newStage = TakeEvent<NewStagePlayerEvent>(_eventManager.get(), staticDataId())) {
            newStage->Initialize(shared_from_this());
            _eventManager->Dispatch(newStage, this);
        }
    }
    for (const std::shared_ptr<IGeneratorEntity>& generator : _generatorEntities)
        if (generator)
            generator->Initialize();
    for (int32_t slot = 0; slot < _numGoalSlots; ++slot)
        ActivateGoalInSlot(slot);
    // Sent last, so handlers find the generators initialised and the slots filled.
    if (auto initialized = TakeEvent<StageInitializedEvent>(_eventManager.get(), staticDataId())) {
        initialized->SetStage(shared_from_this());
        initialized->SetWasNew(!hasStarted);
        _eventManager->Dispatch(initialized, this);
    }
}

void Stage::ActivateGoalInSlot(int32_t slot) {
    // Also covers calls after Cleanup, when both lists are empty.
    if (slot < 0 || static_cast<size_t>(slot) >= _activeGoals.size() || static_cast<size_t>(slot) >= _goals.size())
        return;
    std::shared_ptr<IGoal>& shown = _activeGoals[static_cast<size_t>(slot)];
    if (shown) {
        // Kept alive through its own deactivation.
        std::shared_ptr<IGoal> previous = std::move(shown);
        shown.reset();
        // The slot is already empty here, so code reached from Deactivate that asks the stage for
        // this slot's goal gets none.
        previous->Deactivate();
    }
    const std::vector<std::shared_ptr<IGoal>>& track = _goals[static_cast<size_t>(slot)];
    // A named empty vector gives the reference below something that lives as long as the function,
    // and avoids copying the saved indices.
    const std::vector<int32_t> noIndices;
    const std::vector<int32_t>& indices = _stageSavedData ? _stageSavedData->activeGoalIndices() : noIndices;
    // A slot the record has no index for starts at the first goal. With a track of g1 and g2,
    // index 0 shows g1, 1 shows g2, and 2 is past the end and leaves the slot empty.
    const int32_t position = static_cast<size_t>(slot) < indices.size() ? indices[static_cast<size_t>(slot)] : 0;
    if (position < 0 || static_cast<size_t>(position) >= track.size())
        return;
    std::shared_ptr<IGoal> next = track[static_cast<size_t>(position)];
    if (!next)
        return;
    // Stored before Activate, so code reached from the activation already finds the goal in its
    // slot.
    shown = next;
    next->Activate();
}

// Still true when more goals are claimed than required; without a saved record it is false.
bool Stage::CanAscend() const {
    return _stageSavedData && _stageSavedData->GetNumberOfCompletedGoals() >= NumberOfGoalsRequired();
}

void Stage::ClaimGoal(const std::shared_ptr<IGoal>& goal) {
    int32_t slot = -1;
    // Only a goal on show can be claimed. It is matched by instance id, so another pointer to the
    // same instance is accepted; a null, unclaimable or hidden goal leaves slot at -1 and is
    // logged.
    if (goal && goal->canClaim())
        for (int32_t i = 0; static_cast<size_t>(i) < _activeGoals.size(); ++i) {
            const std::shared_ptr<IGoal>& shown = _activeGoals[static_cast<size_t>(i)];
            if (shown && shown->instanceId() == goal->instanceId()) {
                slot = i;
                break;
            }
        }
    if (slot < 0) {
        TicworkLog::LogException(GoalNotFoundException("Invalid attempt to claim IGoal on Stage Id: " + staticDataId()));
        return;
    }

    // The saved index has to move on during Dispatch, because the slot is filled from it right
    // afterwards; an unchanged index would activate the same goal again.
    if (auto claim = TakeEvent<ClaimGoalPlayerEvent>(_eventManager.get(), staticDataId())) {
        claim->Initialize(shared_from_this(), goal);
        _eventManager->Dispatch(claim, goal);
    } else {
        // No claim was sent, so the slot keeps its goal.
        return;
    }
    ActivateGoalInSlot(slot);

    // Equality, unlike the >= in CanAscend, ties the event to the claim that reaches the number:
    // with 3 required, going from 2 to 3 sends it and going from 3 to 4 does not.
    if (_stageSavedData && _stageSavedData->GetNumberOfCompletedGoals() == NumberOfGoalsRequired())
        if (auto available = TakeEvent<AscensionAvailableEvent>(_eventManager.get(), staticDataId())) {
            available->SetStage(shared_from_this());
            _eventManager->Dispatch(available, this);
        }
}

std::shared_ptr<IGeneratorEntity> Stage::GetGenerator(const std::string& generatorEntityId) const {
    for (const std::shared_ptr<IGeneratorEntity>& generator : _generatorEntities) {
        if (!generator)
            continue;
        // Matched on the id of the generator's data, not on an instance id.
        std::shared_ptr<IGeneratorEntityData> data = generator->generatorEntityData();
        if (data && data->id() == generatorEntityId)
            return generator;
    }
    TicworkLog::LogException(GeneratorNotFoundException("Generator id: " + generatorEntityId +
                                                        " not found in Stage id: " + staticDataId()));
    return nullptr;
}

// The id selects a track, and the answer is the goal its slot shows now: asking for g1 while g2 is
// shown returns g2. An unknown id gives null without a log.
std::shared_ptr<IGoal> Stage::GetGoal(const std::string& goalId) const {
    for (size_t slot = 0; slot < _goals.size(); ++slot)
        for (const std::shared_ptr<IGoal>& goal : _goals[slot])
            if (goal && goal->staticDataId() == goalId)
                return slot < _activeGoals.size() ? _activeGoals[slot] : nullptr;
    return nullptr;
}

// Only an index outside the slot range is logged; an empty slot is a normal null.
std::shared_ptr<IGoal> Stage::GetActiveGoal(int32_t index) const {
    if (index >= 0 && index < _numGoalSlots)
        // After Cleanup the slots are gone: every slot answers none.
        return static_cast<size_t>(index) < _activeGoals.size() ? _activeGoals[static_cast<size_t>(index)] : nullptr;
    TicworkLog::LogException(GoalNotFoundException("Invalid Goal Slot index " + std::to_string(index) +
                                                   " passed to Stage id: " + staticDataId()));
    return nullptr;
}

void Stage::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // Kept alive until the end: the cache may hold the last reference.
    std::shared_ptr<Stage> self = shared_from_this();
    for (const std::shared_ptr<IGeneratorEntity>& generator : _generatorEntities) {
        if (!generator)
            continue;
        // The list still holds a reference, so leaving the cache cannot destroy the generator
        // before its own Cleanup.
        if (entityCache)
            entityCache->RemoveEntity(generator);
        generator->Cleanup();
    }
    _generatorEntities.clear();
    for (const std::shared_ptr<IGoal>& goal : _activeGoals) {
        if (!goal)
            continue;
        if (entityCache)
            entityCache->RemoveEntity(goal);
        goal->Cleanup(entityCache);
    }
    _activeGoals.clear();
    _goals.clear();
    if (entityCache)
        entityCache->RemoveEntity(self);
}

} // namespace Ticwork
