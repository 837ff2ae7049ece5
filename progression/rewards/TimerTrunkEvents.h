#pragma once
// The events of timed chests; each is dispatched with the chest as the
// instance, so a view can follow one chest only.
#include <memory>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "idle/Events.h"
#include "idle/TimerService.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class TimerTrunk;
class ShowcaseTimerTrunk;

// Saves the clock's now as the start of the chest's new wait.
class TimerTrunkInitializePlayerEvent : public IPlayerStateEvent {
public:
    explicit TimerTrunkInitializePlayerEvent(const std::shared_ptr<ITimerService>& timerService);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<ITimedReward>& timedReward() const { return _timedReward; }
    void Initialize(std::shared_ptr<ITimedReward> timedReward) { _timedReward = std::move(timedReward); }
    void Apply() override;
    void OnReturnToPool() override { _timedReward.reset(); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    // Weak: the event waits in the bus's pool.
    std::weak_ptr<ITimerService> _timerService;
    std::shared_ptr<ITimedReward> _timedReward;
};
ENGINE_CLASS(TimerTrunkInitializePlayerEvent, IPlayerStateEvent);

// A wait started (or resumed).
class TimerTrunkStartEvent : public EntityEvent {
public:
    TimerTrunkStartEvent() { _typesToDispatchAs = EventTypes<TimerTrunkStartEvent>(); }
    std::shared_ptr<ITimedReward> timedReward() const { return std::dynamic_pointer_cast<ITimedReward>(entity()); }
    void SetTimedReward(std::shared_ptr<ITimedReward> timedReward) { SetEntity(std::move(timedReward)); }
};
ENGINE_CLASS(TimerTrunkStartEvent, EntityEvent);

// A wait is over: the chest can be opened.
class TimerTrunkAvailableEvent : public EntityEvent {
public:
    TimerTrunkAvailableEvent() { _typesToDispatchAs = EventTypes<TimerTrunkAvailableEvent>(); }
    std::shared_ptr<ITimedReward> timedReward() const { return std::dynamic_pointer_cast<ITimedReward>(entity()); }
    void SetTimedReward(std::shared_ptr<ITimedReward> timedReward) { SetEntity(std::move(timedReward)); }
};
ENGINE_CLASS(TimerTrunkAvailableEvent, EntityEvent);

// Opens a chest: grants its reward with a fresh seed, then marks it claimed.
// A timed reward that is not a chest is logged; its reward is still granted
// but no chest is marked.
class OpenTimerTrunkPlayerEvent : public ClaimTimedRewardPlayerEvent {
public:
    OpenTimerTrunkPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                              const std::shared_ptr<ICurrencyManager>& currencyManager,
                              const std::shared_ptr<IEventManager>& eventManager);

    const std::shared_ptr<TimerTrunk>& timerTrunk() const { return _timerTrunk; }
    void Initialize(std::shared_ptr<ITimedReward> timedReward) override;
    void Apply() override;
    void OnReturnToPool() override;

private:
    std::shared_ptr<TimerTrunk> _timerTrunk;
};
ENGINE_CLASS(OpenTimerTrunkPlayerEvent, ClaimTimedRewardPlayerEvent);

// Unlocks a showcase chest for good.
class ShowcaseTimerTrunkUnlockedPlayerEvent : public IPlayerStateEvent {
public:
    ShowcaseTimerTrunkUnlockedPlayerEvent() : _typesToDispatchAs(EventTypes<ShowcaseTimerTrunkUnlockedPlayerEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    // Keeps the chest when it is a showcase chest; otherwise logs and Apply changes nothing.
    void Initialize(const std::shared_ptr<ITimedReward>& timedReward);
    void Apply() override;
    void OnReturnToPool() override { _trunk.reset(); }

    std::shared_ptr<ShowcaseTimerTrunk> _trunk;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(ShowcaseTimerTrunkUnlockedPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
