/*
 * Pays rewards by id: Apply hands the ids and a seed to GrantRewards, which looks up each reward
 * and passes it to GrantReward; that gets the amounts from CalculateReward, adds them to the
 * wallet and has SendGranted announce them. One generator serves the whole grant, so the order of
 * the ids decides which seed a reward receives. Missing services and failed calculations end in
 * the log, while results and seed stay on the command until it is pooled again.
 */
#include "progression/rewards/GrantRewardPlayerEvent.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/RewardExceptions.h"

namespace Ticwork {

std::string RewardIdOf(const IReward& reward) {
    std::shared_ptr<IRewardData> data = reward.rewardData();
    return data ? data->id() : reward.staticDataId();
}

// The services arrive as shared pointers but are stored weakly, so a service destroyed later shows
// up as null when locked. That is why the grant methods test what they lock.
GrantRewardPlayerEvent::GrantRewardPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                               const std::shared_ptr<ICurrencyManager>& currencyManager,
                                               const std::shared_ptr<IEventManager>& eventManager)
    : _rewardManager(rewardManager), _currencyManager(currencyManager), _eventManager(eventManager) {}

int32_t GrantRewardPlayerEvent::NewRandomSeed() {
    Engine::Random fresh;
    return fresh.Next();
}

// The service pointers stay, so the pooled command can run again without being rebuilt.
void GrantRewardPlayerEvent::OnReturnToPool() {
    _rewardResults.clear();
    _randomSeed = 0;
}

std::vector<CurrencyAmount> GrantRewardPlayerEvent::CalculateReward(const std::shared_ptr<IReward>& reward,
                                                                    Engine::Random& random) {
    // GetReward has already logged an unknown id, so a null reward passes quietly here.
    if (!reward)
        return {};
    if (reward->CanClaim()) {
        // The draw comes after CanClaim. With ids A, B, C and B unclaimable, A gets the first draw
        // and C the second.
        const int32_t seed = random.Next();
        return reward->CalculateRewards(seed);
    }
    // This exception is built for the log and not thrown, so the loop over the ids carries on.
    InvalidRewardClaimException failure("Cannot claim Reward: <b>" + RewardIdOf(*reward) +
                                        "</b>. Is the Reward Currency available?");
    failure.reward = reward;
    TicworkLog::LogException(failure);
    return {};
}

void GrantRewardPlayerEvent::GrantRewards(const std::vector<std::string>& rewardIds, int32_t randomSeed) {
    std::vector<CurrencyAmount> results;
    // Stored before the service check, so randomSeed() describes this grant even when nothing can
    // be paid.
    _randomSeed = randomSeed;
    Engine::Random random(randomSeed);

    std::shared_ptr<IRewardManager> rewards = rewardManager();
    std::shared_ptr<ICurrencyManager> wallet = currencyManager();
    if (!rewards || !wallet) {
        // Nothing can be looked up or paid: report it rather than pretend a grant.
        if (!rewardIds.empty())
            TicworkLog::LogException(InvalidOperationException(
                std::string("[GrantRewardPlayerEvent][GrantRewards] No ") +
                (!rewards ? "reward manager" : "currency manager") + "; " + std::to_string(rewardIds.size()) +
                " reward id(s) were not granted."));
        _rewardResults = std::move(results);
        return;
    }

    for (const std::string& id : rewardIds) {
        // Skipped before the lookup, since GetReward would log the empty id as unknown.
        if (id.empty())
            continue;
        std::vector<CurrencyAmount> amounts = GrantReward(rewards->GetReward(id), id, random);
        // An id listed twice is granted twice, each time with its own draw, and both sets of
        // amounts are appended.
        results.insert(results.end(), amounts.begin(), amounts.end());
    }
    // Assigned after the loop: while rewards are being paid, rewardResults() does not yet show
    // this grant.
    _rewardResults = std::move(results);
}

std::vector<CurrencyAmount> GrantRewardPlayerEvent::GrantReward(const std::shared_ptr<IReward>& reward,
                                                                 const std::string& id, Engine::Random& random) {
    // Locked again because a command with its own loop can come here without passing through
    // GrantRewards. The local pointer also keeps the wallet alive while amounts are added.
    std::shared_ptr<ICurrencyManager> wallet = currencyManager();
    if (!wallet) {
        TicworkLog::LogException(InvalidOperationException(
            "[GrantRewardPlayerEvent][GrantRewards] No currency manager; reward <b>" + id + "</b> was not granted."));
        return {};
    }
    std::vector<CurrencyAmount> amounts;
    // The try covers the calculation alone, before the wallet is touched, so a failing reward pays
    // none of its amounts. If CalculateRewards threw, its draw is already spent and the next
    // reward gets the following one.
    try {
        amounts = CalculateReward(reward, random);
    } catch (const std::exception& exception) {
        TicworkLog::LogException(RewardException(reward, "[GrantRewardPlayerEvent][GrantRewards] Reward <b>" + id +
                                                             "</b> could not be calculated and is skipped: " +
                                                             exception.what()));
        return {};
    } catch (...) {
        TicworkLog::LogException(RewardException(
            reward, "[GrantRewardPlayerEvent][GrantRewards] Reward <b>" + id +
                        "</b> could not be calculated and is skipped: unknown failure"));
        return {};
    }
    // A reward without amounts sends no event. A null reward also stops here, as CalculateReward
    // returns nothing for it.
    if (amounts.empty())
        return {};
    // Payment comes before the event, so listeners find the wallet already updated. Without an
    // event manager the amounts still count as paid and are returned.
    for (const CurrencyAmount& amount : amounts)
        wallet->AddCurrencyAmount(amount.currencyId(), amount.currencyAmount());
    if (std::shared_ptr<IEventManager> bus = eventManager())
        SendGranted(*bus, reward, amounts);
    else
        TicworkLog::LogException(InvalidOperationException(
            "[GrantRewardPlayerEvent][GrantRewards] No event manager to announce reward <b>" + id + "</b>."));
    return amounts;
}

void GrantRewardPlayerEvent::SendGranted(IEventManager& bus, const std::shared_ptr<IReward>& reward,
                                         const std::vector<CurrencyAmount>& amounts) {
    std::shared_ptr<RewardGrantedEvent> granted = bus.Get<RewardGrantedEvent>();
    if (!granted) {
        TicworkLog::LogException(InvalidOperationException(
            "[GrantRewardPlayerEvent][GrantRewards] RewardGrantedEvent has no pool; reward <b>" + RewardIdOf(*reward) +
            "</b> was paid without its notice."));
        return;
    }
    // Both values must be set before Dispatch, which hands the event to its listeners.
    granted->SetReward(reward);
    granted->SetCurrencyRewarded(amounts);
    bus.Dispatch(granted, reward);
}

ClaimTimedRewardPlayerEvent::ClaimTimedRewardPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                                         const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                         const std::shared_ptr<IEventManager>& eventManager)
    : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
    _typesToDispatchAs = EventTypes<ClaimTimedRewardPlayerEvent>();
}

// Call this before Apply: a command fresh from its constructor or back from the pool holds no
// timed reward.
void ClaimTimedRewardPlayerEvent::Initialize(std::shared_ptr<ITimedReward> timedReward) {
    _timedReward = std::move(timedReward);
}

void ClaimTimedRewardPlayerEvent::Apply() {
    std::shared_ptr<ITimedRewardData> data = _timedReward ? _timedReward->timedRewardData() : nullptr;
    if (!data) {
        TicworkLog::LogException(NullReferenceException(
            std::string("[ClaimTimedRewardPlayerEvent][Apply] ") +
            (_timedReward ? "The timed reward <b>" + _timedReward->instanceId() + "</b> has no record"
                          : "No timed reward was given") +
            "; nothing is granted."));
        // An empty grant replaces the results and seed of any earlier one. It logs nothing more,
        // even when a manager is gone.
        GrantRewards({}, 0);
        return;
    }
    GrantRewards({data->rewardId()}, NewRandomSeed());
}

// Dropping the timed reward keeps a pooled command from holding it alive or claiming it again on
// its next use.
void ClaimTimedRewardPlayerEvent::OnReturnToPool() {
    GrantRewardPlayerEvent::OnReturnToPool();
    _timedReward.reset();
}

} // namespace Ticwork
