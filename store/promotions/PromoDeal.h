#pragma once
// A promotional deal: a store product on sale until its saved end time. It is
// on while that end lies after the framework clock's now (an end equal to now
// is over). Activate and Deactivate switch it through a pooled toggle command
// dispatched with the deal as the instance: switching on sets the end (now +
// the duration) unless the deal is already on, switching off clears and
// deletes its saved record. A deal that is not one-time runs a one-shot timer
// on the framework clock for the rest of its time and switches itself off
// when it ends.
//
// As a product a deal is paid in its price currency: the purchase checks the
// price and takes it when it goes through (the promotion service checks the
// price first, and the store checks it again right before anything is spent).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/IOfflineTimedItem.h"
#include "idle/ITimerListener.h"
#include "idle/TimerService.h"
#include "store/StoreProduct.h"
#include "store/promotions/PromoDealData.h"
#include "store/promotions/PromoDealSavedData.h"

namespace Ticwork::Cindervale {

class IPromoDeal : public virtual Brasswick::Core::Store::IStoreProduct {
public:
    virtual std::shared_ptr<IPromoDealData> promoDealData() const = 0;
    virtual const std::shared_ptr<PromoDealSavedData>& promoDealSavedData() const = 0;
    virtual bool isActive() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};
ENGINE_INTERFACE(IPromoDeal, Brasswick::Core::Store::IStoreProduct);

class PromoDeal : public StoreProduct, public virtual IPromoDeal, public ITimerListener, public IOfflineTimedItem {
public:
    // A deal of the content: the services come from the framework container.
    PromoDeal(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
              std::shared_ptr<IPromoDealData> data, std::shared_ptr<PromoDealSavedData> savedData);
    // A deal given its services directly.
    PromoDeal(std::string instanceId, std::shared_ptr<IPromoDealData> data,
              std::shared_ptr<PromoDealSavedData> savedData, std::shared_ptr<IEventManager> eventManager,
              std::shared_ptr<ITimerService> timerService);

    // Stops the timer and removes the deal from the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    std::shared_ptr<IPromoDealData> promoDealData() const override { return _promoDealData; }
    const std::shared_ptr<PromoDealSavedData>& promoDealSavedData() const override { return _promoDealSavedData; }
    // max(0, end - now) in ms.
    int64_t timeRemaining() const;
    bool isActive() const override { return timeRemaining() > 0; }
    int64_t timeCreated() const;
    bool oneTime() const { return _promoDealData && _promoDealData->oneTime(); }
    // The framework clock (the device's UTC clock without a timer service).
    int64_t Now() const;

    // Switches the deal on (see the header comment). A duration outside 0 to
    // kMaxDurationSeconds is refused (logged): nothing changes.
    void Activate() override;
    // Sends the toggle command (off), then unsubscribes from the clock.
    void Deactivate() override;
    // The saved end, for the offline catch-up; 0 without a saved record.
    int64_t OfflineEndTime() const override { return _promoDealSavedData ? _promoDealSavedData->endTime() : 0; }
    // A running deal that is not one-time subscribes for the rest of its
    // time; its owner calls this for deals still on from an earlier run.
    virtual void Initialize();

    PurchaseError ValidatePurchase() override { return ValidatePrice(); }
    // Takes the price.
    Engine::Task<bool> PostPurchase() override;

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _subscription; }
    void UpdateProgression(float progression) override;
    // The time is up: Deactivate().
    void OnTimerEnded(int64_t count) override;

    std::shared_ptr<PromoDeal> SharedDeal() { return std::static_pointer_cast<PromoDeal>(shared_from_this()); }

private:
    // A fresh one-shot timer for the rest of the deal's time.
    void SubscribeTimer();
    void UnsubscribeTimer();
    // False when no command could be sent.
    bool Toggle(bool active);

    std::shared_ptr<IPromoDealData> _promoDealData;
    std::shared_ptr<PromoDealSavedData> _promoDealSavedData;
    std::shared_ptr<ITimerSubscription> _subscription;
};
ENGINE_CLASS(PromoDeal, StoreProduct, IPromoDeal, ITimerListener, IOfflineTimedItem);

// A deal made for one stage.
class StagePromoDeal : public PromoDeal {
public:
    using PromoDeal::PromoDeal;
    std::shared_ptr<StagePromoDealData> stagePromoDealData() const {
        return std::dynamic_pointer_cast<StagePromoDealData>(promoDealData());
    }
};
ENGINE_CLASS(StagePromoDeal, PromoDeal);

// A deal made for one goal.
class GoalPromoDeal : public PromoDeal {
public:
    using PromoDeal::PromoDeal;
    std::shared_ptr<GoalPromoDealData> goalPromoDealData() const {
        return std::dynamic_pointer_cast<GoalPromoDealData>(promoDealData());
    }
};
ENGINE_CLASS(GoalPromoDeal, PromoDeal);

// A deal the store screen shows as a banner; it runs no default promotion
// graph and is not recorded as triggered.
class StoreBannerPromoDeal : public PromoDeal {
public:
    using PromoDeal::PromoDeal;
    std::shared_ptr<StoreBannerPromoDealData> storeBannerPromoDealData() const {
        return std::dynamic_pointer_cast<StoreBannerPromoDealData>(promoDealData());
    }
};
ENGINE_CLASS(StoreBannerPromoDeal, PromoDeal);

} // namespace Ticwork::Cindervale
