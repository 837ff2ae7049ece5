/*
 * Pays a random whole amount of one currency. The record holds the range, CreateEntity wraps it in
 * a CurrencyReward, and CalculateRewards seeds a fresh generator, takes one draw and lets FromDraw
 * map it onto the range. No generator state is carried from one call to the next. An unsound range
 * is reported but neither corrected nor refused, so such a record still creates rewards.
 */
#include "progression/rewards/CurrencyReward.h"

#include <charconv>
#include <cmath>

#include "economy/ICurrency.h"
#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "idle/EntityCache.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// The result follows the current floating-point rounding mode, so code that changes it with
// fesetround would change the amounts paid.
double RewardAmounts::Round(double raw) {
    // The default rounding mode rounds to nearest with ties to even.
    return std::nearbyint(raw);
}

// For min 1, max 4 and a draw of 0.5, the span is 3, the scaled value 1.5 and the raw value 2.5,
// which rounds to 2; a draw of 0.9 gives 3.7 and so 4.
double RewardAmounts::FromDraw(double nextDouble, double min, double max) {
    const double span = max - min;
    const double scaled = nextDouble * span;
    const double raw = scaled + min;
    return Round(raw);
}

std::string RewardAmounts::Text(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc())
        return "?";
    // to_chars writes no terminating zero, so the text is built from the range up to end.
    return std::string(buffer, end);
}

bool RewardAmounts::CheckRange(double min, double max) {
    // An infinite max would pass both comparisons, so isfinite has to reject it. Equal limits are
    // sound: 5 and 5 pay exactly 5.
    if (std::isfinite(min) && std::isfinite(max) && min >= 0 && min <= max)
        return true;
    // Both range kinds report under this one name.
    TicworkLog::LogException(DataException("Invalid amount in CurrencyRewardData min: " + Text(min) +
                                           ", max: " + Text(max)));
    return false;
}

// Marking the range as checked keeps CreateEntity from logging the same bad range again.
CurrencyRewardData::CurrencyRewardData(std::string id, std::string currencyId, double min, double max)
    : _id(std::move(id)), _currencyId(std::move(currencyId)), _min(min), _max(max), _rangeChecked(true) {
    RewardAmounts::CheckRange(_min, _max);
}

std::shared_ptr<CurrencyRewardData> CurrencyRewardData::CopyWithNewId(const CurrencyRewardData& source) {
    // Going through the constructor checks the range anew, so copying an unsound record logs it
    // once more.
    return std::make_shared<CurrencyRewardData>(Engine::Guid::NewText(), source._currencyId, source._min, source._max);
}

Engine::Task<std::shared_ptr<IEntityController>> CurrencyRewardData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    (void)container;
    // A default-constructed record gets its values only after construction, so its check has to
    // wait until here. The flag limits it to the first creation.
    if (!_rangeChecked) {
        _rangeChecked = true;
        RewardAmounts::CheckRange(_min, _max);
    }
    std::shared_ptr<CurrencyRewardData> self = SharedAs<CurrencyRewardData>();
    if (!self)
        return Engine::Task<std::shared_ptr<IEntityController>>::FromException(std::make_exception_ptr(
            DataException("[CurrencyRewardData][Create] The record <b>" + _id + "</b> is not shared.")));
    std::shared_ptr<IEntityController> reward = std::make_shared<CurrencyReward>(_id, std::move(self));
    return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(std::move(reward));
}

void CurrencyRewardData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_currencyId", _currencyId, GuidReferenceAttribute({Engine::Types::Of<ICurrencyData>()}));
}

CurrencyReward::CurrencyReward(std::string instanceId, std::shared_ptr<CurrencyRewardData> rewardData)
    : _instanceId(std::move(instanceId)), _rewardData(std::move(rewardData)) {}

std::string CurrencyReward::staticDataId() const {
    return _rewardData ? _rewardData->id() : std::string();
}

bool CurrencyReward::CanClaim() {
    return true;
}

std::vector<CurrencyAmount> CurrencyReward::CalculateRewards(int32_t randomSeed) {
    if (!_rewardData)
        return {};
    Engine::Random random(randomSeed);
    const double amount = RewardAmounts::FromDraw(random.NextDouble(), _rewardData->min(), _rewardData->max());
    // An amount that rounds to 0 is still returned as an entry; only a missing record gives an
    // empty list.
    return {CurrencyAmount(_rewardData->currencyId(), amount)};
}

void CurrencyReward::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (std::shared_ptr<CurrencyReward> self = weak_from_this().lock(); self && entityCache)
        entityCache->RemoveEntity(self);
}

TICWORK_STATIC_DATA_ASSET(CurrencyRewardDataAsset);

} // namespace Ticwork
