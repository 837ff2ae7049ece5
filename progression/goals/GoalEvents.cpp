/*
 * Carries out the goal commands on the saved records when the events are applied. Create, progress
 * and set share one lookup that logs an absent record and leaves the state alone. A claim goes
 * further: it pays the reward, claims the goal's saved record, then finds the goal's slot and
 * counts the claim in the stage's saved record. Each of these steps can end the claim early, and
 * what was done before it stays done.
 */
#include "progression/goals/GoalEvents.h"

#include <string>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "progression/goals/GoalExceptions.h"

namespace Ticwork {

namespace {

// Returns null both for no goal and for a goal without a record; `command` only labels the log
// line. Callers must test the result before they write.
std::shared_ptr<IGoalSavedData> SavedRecordOf(const std::shared_ptr<IGoal>& goal, const char* command) {
    std::shared_ptr<IGoalSavedData> saved = goal ? goal->goalSavedData() : nullptr;
    if (!saved)
        TicworkLog::LogException(
            NullReferenceException(std::string("[") + command + "][Apply] " +
                                   (goal ? "The goal <b>" + goal->instanceId() + "</b> has no saved record"
                                         : std::string("No goal was given")) +
                                   "; nothing changes."));
    return saved;
}

} // namespace

void CreateGoalPlayerEvent::Apply() {
    if (std::shared_ptr<IGoalSavedData> saved = SavedRecordOf(_goal, "CreateGoalPlayerEvent"))
        saved->SetTargetProgression(_goal->targetProgression());
}

// `_goal` is private to this class, so the derived set command reaches the record through here.
std::shared_ptr<IGoalSavedData> ProgressGoalPlayerEvent::SavedRecord(const char* command) const {
    return SavedRecordOf(_goal, command);
}

void ProgressGoalPlayerEvent::Apply() {
    if (std::shared_ptr<IGoalSavedData> saved = SavedRecord("ProgressGoalPlayerEvent"))
        saved->Progress(progress());
}

// With 30 saved and 20 sent, the 20 replaces the 30, where the base command would add to it.
void SetGoalProgressPlayerEvent::Apply() {
    if (std::shared_ptr<IGoalSavedData> saved = SavedRecord("SetGoalProgressPlayerEvent"))
        saved->SetProgression(progress());
}

ClaimGoalPlayerEvent::ClaimGoalPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                           const std::shared_ptr<ICurrencyManager>& currencyManager,
                                           const std::shared_ptr<IEventManager>& eventManager)
    : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
    // Runs after the base constructor, so this list, which names the claim type alone, is the one
    // that stays.
    _typesToDispatchAs = EventTypes<ClaimGoalPlayerEvent>();
}

void ClaimGoalPlayerEvent::Initialize(std::shared_ptr<IStage> stage, std::shared_ptr<IGoal> goal) {
    _stage = std::move(stage);
    _goal = std::move(goal);
}

void ClaimGoalPlayerEvent::Apply() {
    std::shared_ptr<IGoalData> data = _goal ? _goal->goalData() : nullptr;
    if (!data) {
        TicworkLog::LogException(NullReferenceException(
            std::string("[ClaimGoalPlayerEvent][Apply] ") +
            (_goal ? "The goal <b>" + _goal->instanceId() + "</b> has no record" : std::string("No goal was given")) +
            "; nothing is granted or claimed."));
        GrantRewards({}, 0);
        return;
    }

    // Paying and claiming come before the slot search, so a goal that no slot shows is still paid
    // and claimed, and only the stage does not move on.
    GrantRewards({data->rewardId()}, NewRandomSeed());

    if (std::shared_ptr<IGoalSavedData> saved = _goal->goalSavedData())
        saved->Claim();

    const std::string stageId = _stage ? _stage->staticDataId() : std::string();
    const int32_t slot = GetSlotIndexForGoal();
    // A slot of 0 or more also proves there is a stage, because the lookup returns -1 without one.
    // The use of `_stage` below relies on this, so an override of the lookup must keep it.
    if (slot < 0) {
        TicworkLog::LogException(GoalNotFoundException("Goal with data id " + _goal->staticDataId() +
                                                       " not found in active goal slots for stage " + stageId + " "));
        return;
    }
    std::shared_ptr<IStageSavedData> stageSaved = _stage->stageSavedData();
    if (!stageSaved) {
        TicworkLog::LogException(NullReferenceException("[ClaimGoalPlayerEvent][Apply] The stage <b>" + stageId +
                                                        "</b> has no saved record; slot " + std::to_string(slot) +
                                                        " does not move on."));
        return;
    }
    stageSaved->ClaimGoal(slot);
}

// Compares record ids, not goal objects, and skips empty slots: with active goals {a, none, b, b},
// claiming b gives 2.
int32_t ClaimGoalPlayerEvent::GetSlotIndexForGoal() const {
    if (!_stage || !_goal)
        return -1;
    const std::string goalDataId = _goal->staticDataId();
    const std::vector<std::shared_ptr<IGoal>> activeGoals = _stage->activeGoals();
    for (size_t slot = 0; slot < activeGoals.size(); ++slot)
        if (activeGoals[slot] && activeGoals[slot]->staticDataId() == goalDataId)
            return static_cast<int32_t>(slot);
    return -1;
}

// Drops the shared references so that a pooled event does not keep a goal or stage alive; read
// them during the dispatch.
void ClaimGoalPlayerEvent::OnReturnToPool() {
    GrantRewardPlayerEvent::OnReturnToPool();
    _goal.reset();
    _stage.reset();
}

} // namespace Ticwork
