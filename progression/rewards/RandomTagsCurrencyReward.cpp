/*
 * Pays a random amount of one currency picked by tag. The record checks its range, resolves the
 * services and target tags in CreateEntity and builds the reward from them. The reward rebuilds
 * its candidate list in CanClaim, and CalculateRewards calls CanClaim itself before drawing, so
 * the list it draws from matches the current game state.
 */
#include "progression/rewards/RandomTagsCurrencyReward.h"

#include "engine/core/Random.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/RewardExceptions.h"

namespace Ticwork {

namespace {

using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;

// Setup failures travel inside the returned task as a DataException instead of being thrown from
// CreateEntity.
EntityTask Failed(const std::string& message) {
    return EntityTask::FromException(std::make_exception_ptr(DataException(message)));
}

} // namespace

// All values are known here, so the range is checked at once. Starting _rangeChecked as true stops
// CreateEntity from checking, and logging, the same range again.
RandomTagsCurrencyRewardData::RandomTagsCurrencyRewardData(std::string id, double min, double max,
                                                           bool allowUnobtained, TagConsumerData tagConsumerData)
    : _id(std::move(id)),
      _min(min),
      _max(max),
      _allowUnobtained(allowUnobtained),
      _tagConsumerData(std::move(tagConsumerData)),
      _rangeChecked(true) {
    RewardAmounts::CheckRange(_min, _max);
}

EntityTask RandomTagsCurrencyRewardData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    // A record read from authored data was default-constructed before its fields were filled, so
    // this is the first point where its range can be checked. The flag limits the check to the
    // first call.
    if (!_rangeChecked) {
        _rangeChecked = true;
        RewardAmounts::CheckRange(_min, _max);
    }
    const std::string where = "[RandomTagsCurrencyRewardData][Create] <b>" + _id + "</b>: ";
    if (!container || !container->IsBound<IEntityCache>() || !container->IsBound<ITagService>() ||
        !container->IsBound<IStaticDataManager>())
        return Failed(where + "the container lacks the entity cache, the tag service or the static-data store.");
    // The reward keeps the record alive through this pointer, so the record must itself be owned
    // by a shared pointer.
    std::shared_ptr<RandomTagsCurrencyRewardData> self = SharedAs<RandomTagsCurrencyRewardData>();
    if (!self)
        return Failed(where + "the record is not shared.");
    auto entityCache = container->Resolve<IEntityCache>();
    auto tagService = container->Resolve<ITagService>();
    auto staticData = container->Resolve<IStaticDataManager>();
    // The tags are looked up once, and the reward keeps this list for its whole life. Without a
    // store the list is empty.
    TagDataList targetTags =
        staticData ? staticData->GetDataForIds<ITagData>(_tagConsumerData.targetTagIds()) : TagDataList{};
    // The record's id doubles as the instance id, so instanceId() and staticDataId() give the same
    // text for a reward built here.
    std::shared_ptr<IEntityController> reward = std::make_shared<RandomTagsCurrencyReward>(
        _id, std::move(self), std::move(entityCache), std::move(tagService), std::move(targetTags));
    return EntityTask::FromResult(std::move(reward));
}

void RandomTagsCurrencyRewardData::DeclareGuidReferences(GuidReferences& references) const {
    _tagConsumerData.DeclareGuidReferences("_tagConsumerData", references);
}

RandomTagsCurrencyReward::RandomTagsCurrencyReward(std::string instanceId,
                                                   std::shared_ptr<RandomTagsCurrencyRewardData> rewardData,
                                                   std::shared_ptr<IEntityCache> entityCache,
                                                   std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas)
    : _instanceId(std::move(instanceId)),
      _rewardData(std::move(rewardData)),
      _entityCache(std::move(entityCache)),
      _tagService(std::move(tagService)),
      _targetTagDatas(std::move(targetTagDatas)) {}

std::string RandomTagsCurrencyReward::staticDataId() const {
    return _rewardData ? _rewardData->id() : std::string();
}

bool RandomTagsCurrencyReward::targetAllTags() const {
    return _rewardData && _rewardData->tagConsumerData().targetAll();
}

bool RandomTagsCurrencyReward::allowUnobtained() const {
    return _rewardData && _rewardData->allowUnobtained();
}

// Availability comes first: an obtained currency that is not available is refused, even with
// allowUnobtained set. The flag matters just for one that is available but not obtained.
bool RandomTagsCurrencyReward::CanGrant(const ICurrency& currency) const {
    if (!currency.available())
        return false;
    if (currency.obtained())
        return true;
    return allowUnobtained();
}

void RandomTagsCurrencyReward::RefreshValidCurrencies() {
    // Cleared before the service check, so a missing service leaves no candidates and CanClaim
    // answers false instead of relying on an old list.
    _validCurrencies.clear();
    if (!_entityCache || !_tagService)
        return;
    const bool requireAll = targetAllTags();
    for (std::shared_ptr<ICurrency>& currency : _entityCache->GetEntities<ICurrency>()) {
        if (!currency || !CanGrant(*currency))
            continue;
        if (_tagService->ContainsTargetTags(currency->tagDatas(), _targetTagDatas, requireAll))
            _validCurrencies.push_back(std::move(currency));
    }
}

bool RandomTagsCurrencyReward::CanClaim() {
    RefreshValidCurrencies();
    return !_validCurrencies.empty();
}

std::vector<CurrencyAmount> RandomTagsCurrencyReward::CalculateRewards(int32_t randomSeed) {
    // The record is tested first because min() and max() are read from it below. CanClaim then
    // refreshes the list, so the count and the index refer to the same candidates.
    if (!_rewardData || !CanClaim())
        throw RewardException(weak_from_this().lock(), "No valid reward found for reward:" + staticDataId());
    Engine::Random random(randomSeed);
    const int32_t count = static_cast<int32_t>(_validCurrencies.size());
    // The upper bound is exclusive: three candidates give index 0, 1 or 2. The currency must be
    // drawn before the amount, since swapping the two draws would change what a given seed pays.
    const std::shared_ptr<ICurrency>& currency = _validCurrencies[static_cast<size_t>(random.Next(0, count))];
    const double amount = RewardAmounts::FromDraw(random.NextDouble(), _rewardData->min(), _rewardData->max());
    std::shared_ptr<ICurrencyData> data = currency->currencyData();
    // The currency record's id is preferred, with the entity's own static id as the fallback when
    // it has no record.
    return {CurrencyAmount(data ? data->id() : currency->staticDataId(), amount)};
}

void RandomTagsCurrencyReward::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // Locking the weak pointer gives null when no shared pointer owns the reward, where
    // shared_from_this() would throw. Removal uses the cache passed in, not the stored one.
    if (std::shared_ptr<RandomTagsCurrencyReward> self = weak_from_this().lock(); self && entityCache)
        entityCache->RemoveEntity(self);
}

TICWORK_STATIC_DATA_ASSET(RandomTagsCurrencyRewardDataAsset);

} // namespace Ticwork
