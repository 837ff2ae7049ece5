#pragma once
// The live entities of boost records. A plain boost is on while its saved
// record says so and stays on across restarts until deactivated. A timed
// boost is on while its end time is after the framework clock's now (an end
// equal to now is over); activating it again while it runs extends it by its
// duration, to at most its maximum ahead of now; a one-shot timer switches it
// off when the time is up. Both switch through a pooled toggle command
// dispatched with the boost as the instance. A boost uses the first amount of
// each record (level index 0).
#include <cstdint>
#include <memory>
#include <string>

#include "economy/BoostData.h"
#include "economy/BoostSavedData.h"
#include "economy/IBoost.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/ITimerListener.h"
#include "idle/TimerService.h"

namespace Ticwork {

class Boost : public virtual IBoost, public std::enable_shared_from_this<Boost> {
public:
    // The data and the saved record are kept only when they are a BoostData
    // and a BoostSavedData: a timed boost has no plain saved record.
    Boost(std::string instanceId, std::shared_ptr<IBoostData> boostData,
          std::shared_ptr<IBoostSavedData> boostSavedData, std::shared_ptr<IEventManager> eventManager);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::string modifierId() const override { return staticDataId(); }
    bool canBeApplied() const override { return isActive(); }
    bool isActive() const override;
    int32_t modifierDataIndex() const override { return 0; }
    std::shared_ptr<IModifierDataCollection> modifierDataCollection() const override { return _boostData; }
    std::shared_ptr<IBoostData> boostData() const override { return _boostData; }
    std::shared_ptr<IBoostSavedData> boostSavedData() const override { return _boostSavedData; }
    void Activate() override;
    void Deactivate() override;
    // Removes the boost from the entity cache (whose removal event unregisters it).
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

protected:
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }

private:
    void Toggle(bool active);

    std::string _instanceId;
    std::shared_ptr<BoostData> _boostData;
    std::shared_ptr<BoostSavedData> _boostSavedData;
    std::shared_ptr<IEventManager> _eventManager;
};
ENGINE_CLASS(Boost, IBoost);

class TimedBoost : public Boost, public ITimerListener {
public:
    TimedBoost(std::string instanceId, std::shared_ptr<IBoostData> boostData,
               std::shared_ptr<IBoostSavedData> boostSavedData, std::shared_ptr<IEventManager> eventManager,
               std::shared_ptr<ITimerService> timerService);

    // Whether time remains.
    bool isActive() const override;
    // max(0, end - now) in ms.
    int64_t timeRemaining() const;
    const std::shared_ptr<TimedBoostData>& timedBoostData() const { return _timedBoostData; }
    const std::shared_ptr<TimedBoostSavedData>& timedBoostSavedData() const { return _timedBoostSavedData; }
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _subscription; }
    // The framework clock's now in ms.
    int64_t timestamp() const;

    // Called once by the boost's owner after the boosts are loaded: an active
    // boost subscribes for the rest of its time.
    virtual void Initialize();
    // Starts or extends the boost, then subscribes for the new remaining time.
    void Activate() override;
    // Ends the boost and unsubscribes.
    void Deactivate() override;
    void UpdateProgression(float progression) override;
    // The time is up: Deactivate().
    void OnTimerEnded(int64_t count) override;
    // Also stops the timer: an entity that is gone must not switch anything off.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

private:
    // Sends the toggle command; false when it could not be sent.
    bool DispatchToggle(bool active);
    void Subscribe();
    void UnsubscribeTimer();

    std::shared_ptr<TimedBoostData> _timedBoostData;
    std::shared_ptr<TimedBoostSavedData> _timedBoostSavedData;
    // Weak: the timer service holds the boost while it is subscribed.
    std::weak_ptr<ITimerService> _timerService;
    std::shared_ptr<ITimerSubscription> _subscription;
};
ENGINE_CLASS(TimedBoost, Boost, ITimerListener);

} // namespace Ticwork
