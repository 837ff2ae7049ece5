#pragma once
// The currency reward: a random amount of one currency between the record's
// min and max. The amount is NextDouble() x (max - min) + min, computed in
// that order in double precision, then rounded to the nearest integer with
// halves to the even neighbour (2.5 gives 2, 3.5 gives 4); it stays a double.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"
#include "idle/StaticDataReferences.h"
#include "progression/IRewardData.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class IEntityCache;

// A reward record with an amount range.
class IRangeRewardData : public virtual IRewardData {
public:
    virtual double min() const = 0;
    virtual double max() const = 0;
};
ENGINE_INTERFACE(IRangeRewardData, IRewardData);

class RewardAmounts {
public:
    // Nearest integer, halves to the even neighbour.
    static double Round(double raw);
    // The rounded amount of one NextDouble() draw in [min, max].
    static double FromDraw(double nextDouble, double min, double max);
    // Logs "Invalid amount in CurrencyRewardData min: {min}, max: {max}" when
    // min < 0, min > max or either is not finite; true when the range is sound.
    static bool CheckRange(double min, double max);
    // The shortest text that reads back as the same double ("5", "2.5").
    static std::string Text(double value);
};

class CurrencyRewardData : public virtual IRangeRewardData {
public:
    // For authored data (read into a fresh record).
    CurrencyRewardData() = default;
    // An unsound range is logged and kept as it is.
    CurrencyRewardData(std::string id, std::string currencyId, double min, double max);
    // A copy of `source` under a new random GUID id.
    static std::shared_ptr<CurrencyRewardData> CopyWithNewId(const CurrencyRewardData& source);

    const std::string& id() const override { return _id; }
    const std::string& currencyId() const { return _currencyId; }
    double min() const override { return _min; }
    double max() const override { return _max; }
    bool isContentSpecific() const override { return false; }
    // A CurrencyReward; authored records have their range checked here once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::string _currencyId;
    double _min = 0;
    double _max = 0;
    ENGINE_JSON_BASE(CurrencyRewardData, _id, _currencyId, _min, _max)

    // Not authored: whether the range was checked (by the constructor or the first Create).
    bool _rangeChecked = false;
};
ENGINE_CLASS(CurrencyRewardData, IRangeRewardData);

class CurrencyRewardDataAsset final : public RewardDataAsset<CurrencyRewardData> {
public:
    using RewardDataAsset::RewardDataAsset;
};
ENGINE_CLASS(CurrencyRewardDataAsset);

class CurrencyReward : public IReward, public std::enable_shared_from_this<CurrencyReward> {
public:
    CurrencyReward(std::string instanceId, std::shared_ptr<CurrencyRewardData> rewardData);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IRewardData> rewardData() const override { return _rewardData; }
    const std::shared_ptr<CurrencyRewardData>& currencyRewardData() const { return _rewardData; }
    // Always true.
    bool CanClaim() override;
    // One NextDouble() of a generator seeded with the seed; one amount of the record's currency.
    std::vector<CurrencyAmount> CalculateRewards(int32_t randomSeed) override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

private:
    std::string _instanceId;
    std::shared_ptr<CurrencyRewardData> _rewardData;
};
ENGINE_CLASS(CurrencyReward, IReward);

} // namespace Ticwork
