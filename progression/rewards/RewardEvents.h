#pragma once
// Bus events about one reward; the reward is the event's entity and the
// dispatch instance, so a view can follow one reward only.
#include <memory>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class RewardEvent : public EntityEvent {
public:
    // The entity as a reward; null when it is not one.
    std::shared_ptr<IReward> reward() const { return std::dynamic_pointer_cast<IReward>(entity()); }
    void SetReward(std::shared_ptr<IReward> reward) { SetEntity(std::move(reward)); }

protected:
    RewardEvent() = default;
};
ENGINE_CLASS(RewardEvent, EntityEvent);

// One granted reward and the amounts it paid (sent from inside the grant
// command's Apply, so its handlers run before the command's own).
class RewardGrantedEvent : public RewardEvent {
public:
    RewardGrantedEvent() { _typesToDispatchAs = EventTypes<RewardGrantedEvent>(); }

    const std::vector<CurrencyAmount>& currencyRewarded() const { return _currencyRewarded; }
    void SetCurrencyRewarded(std::vector<CurrencyAmount> currencyRewarded) {
        _currencyRewarded = std::move(currencyRewarded);
    }

    void OnReturnToPool() override {
        RewardEvent::OnReturnToPool();
        _currencyRewarded.clear();
    }

private:
    std::vector<CurrencyAmount> _currencyRewarded;
};
ENGINE_CLASS(RewardGrantedEvent, RewardEvent);

} // namespace Ticwork
