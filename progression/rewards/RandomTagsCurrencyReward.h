#pragma once
// The tag-filtered currency reward: a random amount of one currency drawn
// from the live currencies that carry the record's target tags (all of them
// with targetAll, otherwise any one) and that may be granted: available and
// obtained, or available and not yet obtained when allowUnobtained is set.
// The candidates are taken in the entity cache's order at every CanClaim, so
// the same seed and the same game state give the same currency and amount.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrency.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityCache.h"
#include "idle/StaticDataReferences.h"
#include "idle/TagConsumerData.h"
#include "idle/TagData.h"
#include "idle/TagService.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class RandomTagsCurrencyRewardData : public virtual IRangeRewardData {
public:
    // For authored data (read into a fresh record).
    RandomTagsCurrencyRewardData() = default;
    // An unsound range is logged (under the name CurrencyRewardData) and kept as it is.
    RandomTagsCurrencyRewardData(std::string id, double min, double max, bool allowUnobtained,
                                 TagConsumerData tagConsumerData);

    const std::string& id() const override { return _id; }
    double min() const override { return _min; }
    double max() const override { return _max; }
    bool allowUnobtained() const { return _allowUnobtained; }
    const TagConsumerData& tagConsumerData() const { return _tagConsumerData; }
    bool isContentSpecific() const override { return false; }
    // Resolves the entity cache, the tag service and the static-data store and
    // builds the reward with the tag records of the target ids (ids without a
    // record are dropped).
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    double _min = 0;
    double _max = 0;
    bool _allowUnobtained = false;
    TagConsumerData _tagConsumerData;
    ENGINE_JSON_BASE(RandomTagsCurrencyRewardData, _id, _min, _max, _allowUnobtained, _tagConsumerData)

    bool _rangeChecked = false;
};
ENGINE_CLASS(RandomTagsCurrencyRewardData, IRangeRewardData);

class RandomTagsCurrencyRewardDataAsset final : public RewardDataAsset<RandomTagsCurrencyRewardData> {
public:
    using RewardDataAsset::RewardDataAsset;
};
ENGINE_CLASS(RandomTagsCurrencyRewardDataAsset);

class RandomTagsCurrencyReward : public IReward, public std::enable_shared_from_this<RandomTagsCurrencyReward> {
public:
    RandomTagsCurrencyReward(std::string instanceId, std::shared_ptr<RandomTagsCurrencyRewardData> rewardData,
                             std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService,
                             TagDataList targetTagDatas);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    const TagDataList& targetTagDatas() const { return _targetTagDatas; }
    bool targetAllTags() const;
    std::shared_ptr<IRewardData> rewardData() const override { return _rewardData; }
    bool allowUnobtained() const;
    // Refreshes the candidates; true when there is at least one.
    bool CanClaim() override;
    // Draws, from a generator seeded with the seed, Next(0, candidates) for
    // the currency and then NextDouble() for the amount. Throws
    // RewardException when no currency is a candidate.
    std::vector<CurrencyAmount> CalculateRewards(int32_t randomSeed) override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    // The candidates found by the last CanClaim, in the cache's order.
    const std::vector<std::shared_ptr<ICurrency>>& validCurrencies() const { return _validCurrencies; }

protected:
    virtual void RefreshValidCurrencies();
    virtual bool CanGrant(const ICurrency& currency) const;

private:
    std::string _instanceId;
    std::shared_ptr<RandomTagsCurrencyRewardData> _rewardData;
    std::shared_ptr<IEntityCache> _entityCache;
    std::shared_ptr<ITagService> _tagService;
    TagDataList _targetTagDatas;
    std::vector<std::shared_ptr<ICurrency>> _validCurrencies;
};
ENGINE_CLASS(RandomTagsCurrencyReward, IReward);

} // namespace Ticwork
