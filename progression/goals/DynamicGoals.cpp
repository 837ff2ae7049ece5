/*
 * Implements two kinds of collecting goal whose record amount is a length of time in seconds, and
 * a goal on the level a levelled currency has reached. Each record's CreateEntity gathers the
 * services and passes itself to the new goal as its data. The collecting goals supply paired
 * eligibility tests, one for currencies and one for generators judged by the currency they pay;
 * the tagged kind answers both from one cached id set, refreshed before a dynamic target is
 * generated. The level goal sets its progress to a level at activation, then again from upgrade
 * events.
 */
#include "progression/goals/DynamicGoals.h"

#include "economy/ICurrencyManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TimerUtil.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

namespace {

// The id of the currency the generator pays; empty without a balance record.
std::string PayoutCurrencyId(const std::shared_ptr<IGeneratorEntity>& generator) {
    // A null generator is treated like one without a balance record, so the eligibility tests can
    // compare the result without a further check.
    std::shared_ptr<IBaseCollectorBalanceData> balance = generator ? generator->baseCollectorBalanceData() : nullptr;
    return balance ? balance->payoutCurrencyId() : std::string();
}

} // namespace

// ---- Records ----------------------------------------------------------------

DynamicCollectCurrencyTypeGoalData::DynamicCollectCurrencyTypeGoalData(std::string id, std::string rewardId,
                                                                       std::string currencyId, double amount)
    : CollectCurrencyTypeGoalData(Engine::Types::Of<DynamicCollectCurrencyTypeGoalData>(), std::move(id),
                                  std::move(rewardId), std::move(currencyId), amount) {}

// The amount is read as seconds here, not as a quantity of currency: an amount of 90 gives 90000
// ms. The narrowing to float keeps whole seconds exact up to 16777216.
int64_t DynamicCollectCurrencyTypeGoalData::duration() const {
    return TimerUtil::SecondsToMilliseconds(static_cast<float>(amount()));
}

Engine::Task<std::shared_ptr<IEntityController>> DynamicCollectCurrencyTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // The goal's instance id is the record's own id, so two goals made from one record share it.
    // SharedAs gives the goal shared ownership of this record under its concrete type.
    co_return std::make_shared<DynamicCollectCurrencyTypeGoal>(
        id(), SharedAs<DynamicCollectCurrencyTypeGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache, container->Resolve<ICurrencyManager>());
}

DynamicCollectCurrenciesWithTagsGoalData::DynamicCollectCurrenciesWithTagsGoalData(std::string id,
                                                                                   std::string rewardId, double amount,
                                                                                   TagConsumerData tagConsumerData)
    : CollectCurrenciesWithTagsGoalData(Engine::Types::Of<DynamicCollectCurrenciesWithTagsGoalData>(), std::move(id),
                                        std::move(rewardId), amount, std::move(tagConsumerData)) {}

// Same reading as in the single-currency record: an amount of 2.5 is two and a half seconds, 2500
// ms.
int64_t DynamicCollectCurrenciesWithTagsGoalData::duration() const {
    return TimerUtil::SecondsToMilliseconds(static_cast<float>(amount()));
}

Engine::Task<std::shared_ptr<IEntityController>> DynamicCollectCurrenciesWithTagsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<DynamicCollectCurrenciesWithTagsGoal>(
        id(), SharedAs<DynamicCollectCurrenciesWithTagsGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache, container->Resolve<ITagService>(),
        GoalTargetTags::Resolve(*container, tagConsumerData()));
}

// Unlike the collecting records above, the amount is a level to reach, so there is no duration and
// it is compared directly with currency levels.
GetUpgradesForCurrencyTypeGoalData::GetUpgradesForCurrencyTypeGoalData(std::string id, std::string rewardId,
                                                                       std::string currencyId, double amount)
    : GoalData(Engine::Types::Of<GetUpgradesForCurrencyTypeGoalData>(), std::move(id), std::move(rewardId), amount),
      _currencyId(std::move(currencyId)) {}

Engine::Task<std::shared_ptr<IEntityController>> GetUpgradesForCurrencyTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<GetUpgradesForCurrencyTypeGoal>(id(), SharedAs<GetUpgradesForCurrencyTypeGoalData>(),
                                                               services.goalSavedData, services.eventManager,
                                                               services.entityCache);
}

void GetUpgradesForCurrencyTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    GoalData::DeclareGuidReferences(references);
    // Levelled currency records are kept under the currency record type too.
    references.Add("_currencyId", _currencyId, GuidReferenceAttribute({Engine::Types::Of<ICurrencyData>()}));
}

// ---- Dynamic kinds --------------------------------------------------------------

DynamicCollectCurrencyTypeGoal::DynamicCollectCurrencyTypeGoal(
    std::string instanceId, std::shared_ptr<DynamicCollectCurrencyTypeGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ICurrencyManager> currencyManager)
    : DynamicCollectGoal(Engine::Types::Of<DynamicCollectCurrencyTypeGoal>(), std::move(instanceId),
                         std::move(goalData), std::move(goalSavedData), std::move(eventManager),
                         std::move(entityCache)),
      currencyManager(currencyManager) {}

// Compares record ids, not objects, so several cached currencies made from the same record would
// all pass.
bool DynamicCollectCurrencyTypeGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    return currency && _goalData && currency->staticDataId() == _goalData->currencyId();
}

// Counterpart of the currency test: a generator qualifies by what it pays out, so both overloads
// must keep comparing against the same record id.
bool DynamicCollectCurrencyTypeGoal::IsEligible(const std::shared_ptr<IGeneratorEntity>& generatorEntity) const {
    return generatorEntity && _goalData && PayoutCurrencyId(generatorEntity) == _goalData->currencyId();
}

std::string DynamicCollectCurrencyTypeGoal::ToString() const {
    if (!_goalData)
        return {};
    // The text shows targetProgression(), the quantity to collect, and not the record's amount,
    // which would print the number of seconds.
    return _goalData->Describe(
        {GoalAmountText(targetProgression()), GoalCurrencyName(currencyManager, _goalData->currencyId())});
}

// goalData is copied into the base, not moved, because the initialiser of _tags reads it
// afterwards; moving it would leave a null pointer there and targetAll would always come out
// false.
DynamicCollectCurrenciesWithTagsGoal::DynamicCollectCurrenciesWithTagsGoal(
    std::string instanceId, std::shared_ptr<DynamicCollectCurrenciesWithTagsGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas)
    : DynamicCollectGoal(Engine::Types::Of<DynamicCollectCurrenciesWithTagsGoal>(), std::move(instanceId), goalData,
                         std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      _tags(std::move(tagService), std::move(targetTagDatas), goalData && goalData->tagConsumerData().targetAll()) {}

void DynamicCollectCurrenciesWithTagsGoal::RebuildValidCurrencyIds() const {
    // Starts from a fresh empty set, so ids that no longer match disappear. The optional is filled
    // even when the entity cache has expired; the set is then empty and nothing is eligible until
    // the next rebuild.
    _validCurrencyIds.emplace();
    if (std::shared_ptr<IEntityCache> cache = _entityCache.lock())
        for (const std::shared_ptr<ICurrency>& currency : cache->GetEntities<ICurrency>())
            if (currency && _tags.Matches(currency->tagDatas()))
                _validCurrencyIds->insert(currency->staticDataId());
}

// Builds the set on first use, so eligibility can be asked before a target was generated. The
// reference points into the optional: a later rebuild replaces the set, so do not hold the
// reference across one.
const std::set<std::string>& DynamicCollectCurrenciesWithTagsGoal::ValidCurrencyIds() const {
    if (!_validCurrencyIds)
        RebuildValidCurrencyIds();
    return *_validCurrencyIds;
}

double DynamicCollectCurrenciesWithTagsGoal::GenerateDynamicTargetProgression() const {
    // Must come before the base calculation, so that eligibility tests made from there see the
    // currencies cached now and not an older set.
    RebuildValidCurrencyIds();
    return DynamicCollectGoal::GenerateDynamicTargetProgression();
}

// Tests the id against the cached set and does not look at the currency's tags. A currency whose
// id is missing from the set stays ineligible until a rebuild, even if its tags match.
bool DynamicCollectCurrenciesWithTagsGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    return currency && ValidCurrencyIds().contains(currency->staticDataId());
}

bool DynamicCollectCurrenciesWithTagsGoal::IsEligible(const std::shared_ptr<IGeneratorEntity>& generatorEntity) const {
    return generatorEntity && ValidCurrencyIds().contains(PayoutCurrencyId(generatorEntity));
}

// ---- Level of a levelled currency -------------------------------------------------

GetUpgradesForCurrencyTypeGoal::GetUpgradesForCurrencyTypeGoal(
    std::string instanceId, std::shared_ptr<GetUpgradesForCurrencyTypeGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache)
    : Goal(Engine::Types::Of<GetUpgradesForCurrencyTypeGoal>(), std::move(instanceId), std::move(goalData),
           std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

void GetUpgradesForCurrencyTypeGoal::Activate() {
    Goal::Activate();
    MakeTargets();
    // Drops the leader of an earlier activation, so that the early return below cannot leave a
    // stale one behind.
    _mostUpgradedCurrency.reset();
    const std::string currencyId = _goalData ? _goalData->currencyId() : std::string();
    const double amount = _goalData ? _goalData->amount() : 0;
    std::shared_ptr<IEntityCache> cache = _entityCache.lock();
    std::vector<std::shared_ptr<IUpgradeableCurrency>> currencies;
    if (cache)
        for (const std::shared_ptr<IUpgradeableCurrency>& currency :
             cache->GetEntitiesByDataId<IUpgradeableCurrency>(currencyId))
            if (currency)
                currencies.push_back(currency);
    // front() below needs at least one entry; without one the goal keeps no targets and no
    // progress is set.
    if (currencies.empty()) {
        LogInvalid("Currency with staticDataId: " + currencyId + " cannot be found");
        return;
    }
    _mostUpgradedCurrency = currencies.front();
    // Finds the leading currency and subscribes to those passed on the way. The strict comparison
    // keeps the earlier one on a tie. With amount 5 and levels 2, 6, 1 the first becomes a target,
    // the second takes the lead and ends the loop, and the third is not looked at. The leader is
    // thus the first to reach the amount, not necessarily the highest of all.
    for (const std::shared_ptr<IUpgradeableCurrency>& currency : currencies) {
        if (currency->level() > _mostUpgradedCurrency->level())
            _mostUpgradedCurrency = currency;
        if (amount <= _mostUpgradedCurrency->level())
            break;
        AddTarget(currency);
    }
    // Only logged: the goal carries on with its targets. An amount of 10 against a maximum level
    // of 8 is reported, and progress is still set.
    if (amount > _mostUpgradedCurrency->maxLevel())
        LogInvalid("Goal asked for upgrades: " + GoalText::Number(amount) +
                   " beyond all IUpgradeableCurrency's available level: " +
                   std::to_string(_mostUpgradedCurrency->maxLevel()) + ".");
    // Sets the level as an absolute value, so levels gained before the activation count, unlike in
    // the goals that add up currency changes.
    SetProgressGoal(_mostUpgradedCurrency->level());
}

std::string GetUpgradesForCurrencyTypeGoal::ToString() const {
    if (!_goalData)
        return {};
    return _goalData->Describe({GoalText::Number(_goalData->amount()), GoalText::Term(_goalData->currencyId())});
}

void GetUpgradesForCurrencyTypeGoal::SubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Subscribe<UpgradeCurrencyPlayerEvent>(
        Engine::MakeDelegate(this, &GetUpgradesForCurrencyTypeGoal::OnUpgradeCurrency), EventInstance(target));
}

// Names the same event, handler and instance as the subscription; a change to one must be made in
// the other.
void GetUpgradesForCurrencyTypeGoal::UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Unsubscribe<UpgradeCurrencyPlayerEvent>(
        Engine::MakeDelegate(this, &GetUpgradesForCurrencyTypeGoal::OnUpgradeCurrency), EventInstance(target));
}

void GetUpgradesForCurrencyTypeGoal::OnUpgradeCurrency(UpgradeCurrencyPlayerEvent& playerEvent) {
    const std::shared_ptr<IUpgradeableCurrency>& currency = playerEvent.upgradeableCurrency();
    if (!currency)
        return;
    // Another currency is ignored unless it overtakes the leader: with the leader at 4, one rising
    // to 4 changes nothing, one rising to 5 takes over and sets progress to 5. The leader's own
    // upgrades always pass, and without a leader any currency is accepted.
    if (currency != _mostUpgradedCurrency && _mostUpgradedCurrency &&
        _mostUpgradedCurrency->level() >= currency->level())
        return;
    _mostUpgradedCurrency = currency;
    SetProgressGoal(_mostUpgradedCurrency->level());
}

TICWORK_STATIC_DATA_ASSET(DynamicCollectCurrencyTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(DynamicCollectCurrenciesWithTagsGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(GetUpgradesForCurrencyTypeGoalDataAsset);

} // namespace Ticwork
