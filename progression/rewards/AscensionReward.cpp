/*
 * Turns an ascension score into currency amounts by paying out other rewards. Initialize sets the
 * score and has to run before CalculateRewards, which gets the reached ids from GetRewardIds,
 * looks each one up in the reward manager and joins what they pay. CanClaim and CalculateRewards
 * share the _busy flag, which stops a reward that leads back to itself from recursing without end.
 * A nested reward that fails with a standard exception is logged, and the rest still pay.
 */
#include "progression/rewards/AscensionReward.h"

#include "engine/core/Random.h"
#include "idle/EntityCache.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/RewardExceptions.h"

namespace Ticwork {

AscensionReward::AscensionReward(std::string instanceId, std::shared_ptr<AscensionRewardData> rewardData,
                                 std::shared_ptr<IRewardManager> rewardManager)
    : _rewardManager(std::move(rewardManager)), _instanceId(std::move(instanceId)), _rewardData(std::move(rewardData)) {}

Engine::Task<std::shared_ptr<IEntityController>> AscensionReward::Build(std::shared_ptr<AscensionRewardData> record,
                                                                        std::shared_ptr<IDependencyContainer> container) {
    using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;
    // Copied before the record is moved below, and with a fallback because the error text needs an
    // id even when the record is null.
    const std::string id = record ? record->id() : std::string();
    // The null test on the container must precede IsBound. A failure travels inside the returned
    // task instead of being thrown at the call.
    if (!record || !container || !container->IsBound<IRewardManager>())
        return EntityTask::FromException(std::make_exception_ptr(DataException(
            "[AscensionRewardData][Create] <b>" + id + "</b>: no record or no reward manager in the container.")));
    std::shared_ptr<IEntityController> reward =
        std::make_shared<AscensionReward>(id, std::move(record), container->Resolve<IRewardManager>());
    return EntityTask::FromResult(std::move(reward));
}

std::string AscensionReward::staticDataId() const {
    return _rewardData ? _rewardData->id() : std::string();
}

void AscensionReward::Initialize(double ascensionScore) {
    _ascensionScore = ascensionScore;
}

// The flag is set only while CalculateRewards runs, so this also refuses a claim that comes back
// through another reward: A pays B, and B asks A.
bool AscensionReward::CanClaim() {
    if (!_busy)
        return true;
    TicworkLog::LogException(DataException("[AscensionReward][CanClaim] The ascension reward <b>" + staticDataId() +
                                           "</b> names itself among its own rewards; that id is left out."));
    return false;
}

std::vector<std::string> AscensionReward::GetRewardIds(const std::vector<AscensionRewardGroup>& groups) const {
    std::vector<std::string> ids;
    for (const AscensionRewardGroup& group : groups) {
        // A requirement equal to the score is reached. With a score of 40 and groups requiring 10,
        // 50 and 30, only the first adds its ids, so groups need ascending requirements for all
        // reached ones to count.
        if (group.ascensionScoreRequired() > _ascensionScore)
            break;
        // Duplicates are kept: an id listed in two reached groups is paid twice, each time with
        // its own seed.
        ids.insert(ids.end(), group.rewardIds().begin(), group.rewardIds().end());
    }
    return ids;
}

std::vector<CurrencyAmount> AscensionReward::CalculateRewards(int32_t randomSeed) {
    std::vector<CurrencyAmount> results;
    // The busy test must stay ahead of the guard below; otherwise a nested call would clear the
    // flag while the outer call is still running.
    if (!_rewardData || _busy)
        return results;
    _busy = true;
    // The destructor clears the flag on every way out, including an exception from GetReward,
    // which is called outside the try block.
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{_busy};

    Engine::Random random(randomSeed);
    for (const std::string& id : GetRewardIds(_rewardData->ascensionRewardGroups())) {
        // Drawn ahead of the skip tests: placed after them, an unregistered second id would pass
        // its number on to the third.
        const int32_t seed = random.Next();
        if (id.empty() || !_rewardManager)
            continue;
        std::shared_ptr<IReward> reward = _rewardManager->GetReward(id);
        if (!reward)
            continue;
        try {
            if (!reward->CanClaim()) {
                InvalidRewardClaimException failure("[AscensionReward][CalculateRewards] Cannot claim Reward: <b>" + id +
                                                    "</b> of ascension reward <b>" + staticDataId() +
                                                    "</b>; it is skipped.");
                failure.reward = reward;
                TicworkLog::LogException(failure);
                continue;
            }
            // Appending only after the call has returned means a reward that throws during its
            // calculation leaves no partial amounts in the results.
            std::vector<CurrencyAmount> amounts = reward->CalculateRewards(seed);
            results.insert(results.end(), amounts.begin(), amounts.end());
        } catch (const std::exception& exception) {
            TicworkLog::LogException(RewardException(reward, "[AscensionReward][CalculateRewards] Reward <b>" + id +
                                                                 "</b> of ascension reward <b>" + staticDataId() +
                                                                 "</b> could not be calculated and is skipped: " +
                                                                 exception.what()));
        }
    }
    return results;
}

void AscensionReward::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // lock() gives null when no shared_ptr owns the reward, where shared_from_this() would throw.
    // The local pointer also keeps the reward alive during the removal.
    if (std::shared_ptr<AscensionReward> self = weak_from_this().lock(); self && entityCache)
        entityCache->RemoveEntity(self);
}

} // namespace Ticwork
