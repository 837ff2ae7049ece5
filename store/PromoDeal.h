#pragma once
// A promotional deal: a store product on sale until its saved end time. It is
// on while that end lies after the framework clock's now (an end equal to now
// is over). A running deal is a one-shot timer on the framework clock for the
// rest of its time; when the time is up it switches itself off through a
// pooled toggle command dispatched with the deal as the instance, which clears
// and deletes its saved record.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/IEntityController.h"
#include "idle/ITimerListener.h"
#include "idle/TimerService.h"
#include "store/PromoDealSavedData.h"
#include "store/StoreProductData.h"

namespace Ticwork::Cindervale {

class PromoDeal : public IEntityController, public ITimerListener, public std::enable_shared_from_this<PromoDeal> {
public:
    PromoDeal(std::string instanceId, std::shared_ptr<IStoreProductData> storeProductData,
              std::shared_ptr<PromoDealSavedData> promoDealSavedData, std::shared_ptr<IEventManager> eventManager,
              std::shared_ptr<ITimerService> timerService);

    // The product's record id (the instance id without one).
    std::string staticDataId() const override;
    std::string instanceId() const override { return _instanceId; }
    // Stops the timer and removes the deal from the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    const std::shared_ptr<IStoreProductData>& storeProductData() const { return _storeProductData; }
    const std::shared_ptr<PromoDealSavedData>& promoDealSavedData() const { return _promoDealSavedData; }
    // max(0, end - now) in ms.
    int64_t timeRemaining() const;
    bool isActive() const { return timeRemaining() > 0; }

    // Called once by the deal's owner after the deal is loaded: a running
    // deal subscribes for the rest of its time.
    virtual void Initialize();
    // Sends the toggle command (off), then unsubscribes from the clock.
    virtual void Deactivate();

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _subscription; }
    void UpdateProgression(float progression) override;
    // The time is up: Deactivate().
    void OnTimerEnded(int64_t count) override;

private:
    int64_t Now() const;
    void UnsubscribeTimer();

    std::string _instanceId;
    std::shared_ptr<IStoreProductData> _storeProductData;
    std::shared_ptr<PromoDealSavedData> _promoDealSavedData;
    std::shared_ptr<IEventManager> _eventManager;
    // Weak: the timer service holds the deal while it is subscribed.
    std::weak_ptr<ITimerService> _timerService;
    std::shared_ptr<ITimerSubscription> _subscription;
};
ENGINE_CLASS(PromoDeal, IEntityController, ITimerListener);

} // namespace Ticwork::Cindervale
