#pragma once
// The four player-state commands through which every change of a goal's
// saved state passes. Each is dispatched with the goal as the instance, so a
// listener subscribed for one goal follows that goal only:
//
//   CreateGoalPlayerEvent       fixes the saved target to the goal's target now
//   ProgressGoalPlayerEvent     adds to the saved progression
//   SetGoalProgressPlayerEvent  replaces it (also dispatched as ProgressGoalPlayerEvent,
//                               so progress listeners see every change)
//   ClaimGoalPlayerEvent        grants the goal's reward, resets its saved record and
//                               moves its stage slot on
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "idle/IStage.h"
#include "progression/IGoal.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class CreateGoalPlayerEvent : public IPlayerStateEvent {
public:
    CreateGoalPlayerEvent() : _typesToDispatchAs(EventTypes<CreateGoalPlayerEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IGoal>& goal() const { return _goal; }
    virtual void Initialize(std::shared_ptr<IGoal> goal) { _goal = std::move(goal); }
    // The goal's saved target becomes its targetProgression.
    void Apply() override;
    void OnReturnToPool() override { _goal.reset(); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IGoal> _goal;
};
ENGINE_CLASS(CreateGoalPlayerEvent, IPlayerStateEvent);

class ProgressGoalPlayerEvent : public IPlayerStateEvent {
public:
    ProgressGoalPlayerEvent() : _typesToDispatchAs(EventTypes<ProgressGoalPlayerEvent>()) {}

    const std::shared_ptr<IGoal>& goal() const { return _goal; }
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    double progress() const { return _progress; }
    virtual void Initialize(std::shared_ptr<IGoal> goalToProgress, double goalProgress) {
        _goal = std::move(goalToProgress);
        _progress = goalProgress;
    }
    // Adds `progress` to the goal's saved progression.
    void Apply() override;
    void OnReturnToPool() override {
        _goal.reset();
        _progress = 0;
    }

protected:
    std::vector<Engine::TypeId> _typesToDispatchAs;

    // The goal's saved record; logged when there is none.
    std::shared_ptr<IGoalSavedData> SavedRecord(const char* command) const;

private:
    std::shared_ptr<IGoal> _goal;
    double _progress = 0;
};
ENGINE_CLASS(ProgressGoalPlayerEvent, IPlayerStateEvent);

class SetGoalProgressPlayerEvent : public ProgressGoalPlayerEvent {
public:
    SetGoalProgressPlayerEvent() {
        _typesToDispatchAs = EventTypes<SetGoalProgressPlayerEvent, ProgressGoalPlayerEvent>();
    }

    // Replaces the goal's saved progression with `progress`.
    void Apply() override;
};
ENGINE_CLASS(SetGoalProgressPlayerEvent, ProgressGoalPlayerEvent);

// Claims a goal of a stage: grants the goal record's reward with a fresh seed
// (RewardGrantedEvent from inside Apply), resets the goal's saved record, and
// counts the claim in the stage's saved record for the first slot whose
// active goal has the goal's record id. The stage sends it only for a goal
// one of its slots shows and activates the slot's next goal right after the
// dispatch. rewardResults hold what the claim paid while it is dispatched.
class ClaimGoalPlayerEvent : public GrantRewardPlayerEvent {
public:
    ClaimGoalPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                         const std::shared_ptr<ICurrencyManager>& currencyManager,
                         const std::shared_ptr<IEventManager>& eventManager);

    const std::shared_ptr<IGoal>& goal() const { return _goal; }
    const std::shared_ptr<IStage>& stage() const { return _stage; }
    virtual void Initialize(std::shared_ptr<IStage> stage, std::shared_ptr<IGoal> goal);
    void Apply() override;
    void OnReturnToPool() override;

protected:
    // The first slot, in slot order, whose active goal is present and has the
    // claimed goal's record id; -1 when there is none.
    virtual int32_t GetSlotIndexForGoal() const;

private:
    std::shared_ptr<IGoal> _goal;
    std::shared_ptr<IStage> _stage;
};
ENGINE_CLASS(ClaimGoalPlayerEvent, GrantRewardPlayerEvent);

} // namespace Ticwork
