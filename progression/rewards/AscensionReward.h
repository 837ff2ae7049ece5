#pragma once
// The ascension reward: the rewards of every score group the ascension score
// reaches. Groups are walked in order and the walk stops at the first group
// that requires more than the score, so later groups add nothing even when
// the score reaches them.
//
// The reward's generator (seeded with its seed) gives one Next() per reward
// id of the reached groups, in order, whether or not that id pays: an id
// that is not registered, a reward that cannot be claimed now (logged) and
// one whose calculation fails (logged) are skipped but keep their draw, so
// the others get the same numbers whatever happens to one of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "progression/AscensionRewardData.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class AscensionReward : public IReward, public std::enable_shared_from_this<AscensionReward> {
public:
    AscensionReward(std::string instanceId, std::shared_ptr<AscensionRewardData> rewardData,
                    std::shared_ptr<IRewardManager> rewardManager);

    // How AscensionRewardData builds its entity: resolves the reward manager
    // and builds an AscensionReward.
    static Engine::Task<std::shared_ptr<IEntityController>> Build(std::shared_ptr<AscensionRewardData> record,
                                                                  std::shared_ptr<IDependencyContainer> container);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IRewardData> rewardData() const override { return _rewardData; }
    const std::shared_ptr<AscensionRewardData>& ascensionRewardData() const { return _rewardData; }
    // The score the next CalculateRewards uses (0 until set).
    virtual void Initialize(double ascensionScore);
    // True, except while the reward is paying out (a group naming the reward itself).
    bool CanClaim() override;
    std::vector<CurrencyAmount> CalculateRewards(int32_t randomSeed) override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

protected:
    double ascensionScore() const { return _ascensionScore; }
    // The reward ids of the groups the score reaches, in group order.
    virtual std::vector<std::string> GetRewardIds(const std::vector<AscensionRewardGroup>& groups) const;

private:
    std::shared_ptr<IRewardManager> _rewardManager;
    std::string _instanceId;
    double _ascensionScore = 0;
    std::shared_ptr<AscensionRewardData> _rewardData;
    bool _busy = false;
};
ENGINE_CLASS(AscensionReward, IReward);

} // namespace Ticwork
