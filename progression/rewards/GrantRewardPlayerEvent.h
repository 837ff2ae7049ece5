#pragma once
// The command family that pays rewards. A subclass picks the reward ids and
// the seed in its Apply and calls GrantRewards, which, for each id in order:
// looks the reward up, asks CanClaim, draws one Next() from a generator
// seeded with the grant's seed and hands it to CalculateRewards, adds the
// amounts to the wallet and sends one RewardGrantedEvent (reward as the
// instance). Empty ids (the "none" of authored id lists), unknown and
// unclaimable rewards draw nothing, so the next reward gets the draw it would
// have had anyway. A reward whose calculation fails is logged and skipped:
// nothing leaves Apply. rewardResults and randomSeed describe the last grant
// until the command returns to its pool.
//
// The command keeps its services weakly: it sits in the bus's own pool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/Events.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class GrantRewardPlayerEvent : public IPlayerStateEvent {
public:
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    // Every amount the last grant paid, in grant order.
    const std::vector<CurrencyAmount>& rewardResults() const { return _rewardResults; }
    int32_t randomSeed() const { return _randomSeed; }

    virtual void GrantRewards(const std::vector<std::string>& rewardIds, int32_t randomSeed);
    void OnReturnToPool() override;

    // The seed grant commands use: the first Next() of a new generator seeded
    // from the clock.
    static int32_t NewRandomSeed();

protected:
    GrantRewardPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                           const std::shared_ptr<ICurrencyManager>& currencyManager,
                           const std::shared_ptr<IEventManager>& eventManager);

    // The amounts of one reward: none for no reward; one draw and its
    // CalculateRewards when it can be claimed; otherwise logged, no draw.
    virtual std::vector<CurrencyAmount> CalculateReward(const std::shared_ptr<IReward>& reward,
                                                        Engine::Random& random);

    // One reward of a grant: its amounts by CalculateReward with `random` (a failure is
    // logged and yields none), added to the wallet and announced in one RewardGrantedEvent.
    // `id` names it in messages. The amounts paid; none when nothing was.
    std::vector<CurrencyAmount> GrantReward(const std::shared_ptr<IReward>& reward, const std::string& id,
                                            Engine::Random& random);
    // For a command that runs its own grant loop over GrantReward.
    void SetGrantResults(std::vector<CurrencyAmount> results, int32_t randomSeed) {
        _rewardResults = std::move(results);
        _randomSeed = randomSeed;
    }

    std::shared_ptr<IRewardManager> rewardManager() const { return _rewardManager.lock(); }
    std::shared_ptr<ICurrencyManager> currencyManager() const { return _currencyManager.lock(); }
    std::shared_ptr<IEventManager> eventManager() const { return _eventManager.lock(); }

    // Set by every concrete command in its constructor.
    std::vector<Engine::TypeId> _typesToDispatchAs;

private:
    void SendGranted(IEventManager& eventManager, const std::shared_ptr<IReward>& reward,
                     const std::vector<CurrencyAmount>& amounts);

    std::weak_ptr<IRewardManager> _rewardManager;
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::weak_ptr<IEventManager> _eventManager;
    std::vector<CurrencyAmount> _rewardResults;
    int32_t _randomSeed = 0;
};
ENGINE_CLASS(GrantRewardPlayerEvent, IPlayerStateEvent);

// Grants a timed reward's reward id with a fresh seed.
class ClaimTimedRewardPlayerEvent : public GrantRewardPlayerEvent {
public:
    ClaimTimedRewardPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                const std::shared_ptr<ICurrencyManager>& currencyManager,
                                const std::shared_ptr<IEventManager>& eventManager);

    const std::shared_ptr<ITimedReward>& timedReward() const { return _timedReward; }
    virtual void Initialize(std::shared_ptr<ITimedReward> timedReward);
    void Apply() override;
    void OnReturnToPool() override;

private:
    std::shared_ptr<ITimedReward> _timedReward;
};
ENGINE_CLASS(ClaimTimedRewardPlayerEvent, GrantRewardPlayerEvent);

// The id of a reward for messages: its record's id, else its own.
std::string RewardIdOf(const IReward& reward);

} // namespace Ticwork
