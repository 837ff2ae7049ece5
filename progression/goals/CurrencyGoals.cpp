/*
 * Defines goals that are met by collecting or spending currency, each kind being a record plus the
 * goal entity made from it. A record's CreateEntity resolves the services from the container and
 * hands them, together with the record itself, to a new goal. The goal's IsEligible then tells
 * whether a given currency fits, by record id, by being upgradeable or by its tags. Texts come
 * from the record's Describe, filled with amounts, currency names or tags, and
 * DeclareGuidReferences names the ids that a record points at.
 */
#include "progression/goals/CurrencyGoals.h"

#include "economy/ICurrencyManager.h"
#include "idle/NumberFormatter.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TagService.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

// Takes a weak pointer, so asking for a name does not depend on the manager still being alive.
// Once it is gone, the raw currency id stands in for the localized name.
std::string GoalCurrencyName(const std::weak_ptr<ICurrencyManager>& currencyManager, const std::string& currencyId) {
    // The locked pointer keeps the manager alive until the name has been fetched.
    std::shared_ptr<ICurrencyManager> manager = currencyManager.lock();
    return manager ? manager->LocalizeCurrency(currencyId) : currencyId;
}

std::string GoalAmountText(double amount) {
    try {
        return Tools::Common::NumberFormatter::FormatDouble(amount, false);
    } catch (const std::exception&) {
        // A formatter failure must not cost the goal its whole text, so the amount falls back to
        // the plain number form.
        return GoalText::Number(amount);
    }
}

namespace {

GuidReferenceAttribute CurrencyReference() {
    // Levelled currency records are kept under the currency record type too.
    return GuidReferenceAttribute({Engine::Types::Of<ICurrencyData>()});
}

} // namespace

// ---- Records ----------------------------------------------------------------

CollectCurrencyTypeGoalData::CollectCurrencyTypeGoalData(std::string id, std::string rewardId, std::string currencyId,
                                                         double amount)
    : CollectCurrencyTypeGoalData(Engine::Types::Of<CollectCurrencyTypeGoalData>(), std::move(id), std::move(rewardId),
                                  std::move(currencyId), amount) {}

// Lets a derived record pass its own type id down to GoalData. The upgradeable record uses it; the
// public constructor fills in this class's type.
CollectCurrencyTypeGoalData::CollectCurrencyTypeGoalData(Engine::TypeId recordClass, std::string id,
                                                         std::string rewardId, std::string currencyId, double amount)
    : GoalData(recordClass, std::move(id), std::move(rewardId), amount), _currencyId(std::move(currencyId)) {}

// The container is taken by value, so the coroutine holds its own reference to it while the body
// runs. It is dereferenced straight away and must not be null.
Engine::Task<std::shared_ptr<IEntityController>> CollectCurrencyTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // The goal shares ownership of this record and reads the currency id and amount from it later,
    // so nothing is copied out here. The currency manager is passed for the name shown in the
    // goal's text; matching compares ids and does without it.
    co_return std::make_shared<CollectCurrencyTypeGoal>(id(), SharedAs<CollectCurrencyTypeGoalData>(),
                                                        services.goalSavedData, services.eventManager,
                                                        services.entityCache, container->Resolve<ICurrencyManager>());
}

void CollectCurrencyTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    // The base references come first; leaving this call out would drop those that GoalData
    // declares.
    GoalData::DeclareGuidReferences(references);
    references.Add("_currencyId", _currencyId, CurrencyReference());
}

// The currency id is stored twice, in the base record and in this one. The base is initialised
// first and so gets a copy; moving the string there would leave it empty for
// _upgradeableCurrencyId.
CollectUpgradeableCurrencyTypeGoalData::CollectUpgradeableCurrencyTypeGoalData(std::string id, std::string rewardId,
                                                                               std::string upgradeableCurrencyId,
                                                                               double amount, bool any)
    : CollectCurrencyTypeGoalData(Engine::Types::Of<CollectUpgradeableCurrencyTypeGoalData>(), std::move(id),
                                  std::move(rewardId), upgradeableCurrencyId, amount),
      _upgradeableCurrencyId(std::move(upgradeableCurrencyId)),
      _any(any) {}

// Only the amount is filled in, in plain number form; the description gets no currency name.
std::string CollectUpgradeableCurrencyTypeGoalData::ToString() const { return Describe({GoalText::Number(amount())}); }

Engine::Task<std::shared_ptr<IEntityController>> CollectUpgradeableCurrencyTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // No currency manager is resolved here, as this goal's constructor takes none.
    co_return std::make_shared<CollectUpgradeableCurrencyTypeGoal>(
        id(), SharedAs<CollectUpgradeableCurrencyTypeGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache);
}

void CollectUpgradeableCurrencyTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    // This call already declares _currencyId and the GoalData references, so just the second id
    // field is added below.
    CollectCurrencyTypeGoalData::DeclareGuidReferences(references);
    references.Add("_upgradeableCurrencyId", _upgradeableCurrencyId, CurrencyReference());
}

CollectCurrenciesWithTagsGoalData::CollectCurrenciesWithTagsGoalData(std::string id, std::string rewardId,
                                                                     double amount, TagConsumerData tagConsumerData)
    : CollectCurrenciesWithTagsGoalData(Engine::Types::Of<CollectCurrenciesWithTagsGoalData>(), std::move(id),
                                        std::move(rewardId), amount, std::move(tagConsumerData)) {}

// Takes the type id from the caller, so that a derived record can register under its own type
// while sharing this setup.
CollectCurrenciesWithTagsGoalData::CollectCurrenciesWithTagsGoalData(Engine::TypeId recordClass, std::string id,
                                                                     std::string rewardId, double amount,
                                                                     TagConsumerData tagConsumerData)
    : GoalData(recordClass, std::move(id), std::move(rewardId), amount), _tagConsumerData(std::move(tagConsumerData)) {}

Engine::Task<std::shared_ptr<IEntityController>> CollectCurrenciesWithTagsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // The target tags are resolved once, when the goal is created, and handed over as a finished
    // list. The goal then matches currencies against that list together with the tag service.
    co_return std::make_shared<CollectCurrenciesWithTagsGoal>(
        id(), SharedAs<CollectCurrenciesWithTagsGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache, container->Resolve<ITagService>(), GoalTargetTags::Resolve(*container, _tagConsumerData));
}

void CollectCurrenciesWithTagsGoalData::DeclareGuidReferences(GuidReferences& references) const {
    GoalData::DeclareGuidReferences(references);
    // The tag settings declare their own references; the field name is passed in so that they can
    // be told apart as belonging to this field.
    _tagConsumerData.DeclareGuidReferences("_tagConsumerData", references);
}

SpendCurrencyTypeGoalData::SpendCurrencyTypeGoalData(std::string id, std::string rewardId, std::string currencyId,
                                                     double amount)
    : GoalData(Engine::Types::Of<SpendCurrencyTypeGoalData>(), std::move(id), std::move(rewardId), amount),
      _currencyId(std::move(currencyId)) {}

Engine::Task<std::shared_ptr<IEntityController>> SpendCurrencyTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // Spending goals are built like the collecting ones, with the record shared and the currency
    // manager added for the text.
    co_return std::make_shared<SpendCurrencyTypeGoal>(id(), SharedAs<SpendCurrencyTypeGoalData>(),
                                                      services.goalSavedData, services.eventManager,
                                                      services.entityCache, container->Resolve<ICurrencyManager>());
}

void SpendCurrencyTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    // Both calls are needed: the base declares its own ids, and the spent currency is added after
    // them.
    GoalData::DeclareGuidReferences(references);
    references.Add("_currencyId", _currencyId, CurrencyReference());
}

SpendCurrenciesWithTagsGoalData::SpendCurrenciesWithTagsGoalData(std::string id, std::string rewardId, double amount,
                                                                 TagConsumerData tagConsumerData)
    : GoalData(Engine::Types::Of<SpendCurrenciesWithTagsGoalData>(), std::move(id), std::move(rewardId), amount),
      _tagConsumerData(std::move(tagConsumerData)) {}

std::string SpendCurrenciesWithTagsGoalData::ToString() const {
    // A record without target tags has nothing to name, so its text is empty. Otherwise the first
    // tag alone is described: with the tags "a" and "b", the text mentions "a".
    const std::vector<std::string>& tagIds = _tagConsumerData.targetTagIds();
    if (tagIds.empty())
        return {};
    return Describe({GoalText::Term(tagIds.front())});
}

Engine::Task<std::shared_ptr<IEntityController>> SpendCurrenciesWithTagsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // As in the collecting counterpart, tag ids become tag records here, before the goal exists.
    co_return std::make_shared<SpendCurrenciesWithTagsGoal>(
        id(), SharedAs<SpendCurrenciesWithTagsGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache, container->Resolve<ITagService>(), GoalTargetTags::Resolve(*container, _tagConsumerData));
}

void SpendCurrenciesWithTagsGoalData::DeclareGuidReferences(GuidReferences& references) const {
    GoalData::DeclareGuidReferences(references);
    // Adds the tag ids to the base references, under the name of the field that holds them.
    _tagConsumerData.DeclareGuidReferences("_tagConsumerData", references);
}

// ---- Kinds ----------------------------------------------------------------------

CollectCurrencyTypeGoal::CollectCurrencyTypeGoal(std::string instanceId,
                                                 std::shared_ptr<CollectCurrencyTypeGoalData> goalData,
                                                 std::shared_ptr<IGoalSavedData> goalSavedData,
                                                 std::shared_ptr<IEventManager> eventManager,
                                                 std::shared_ptr<IEntityCache> entityCache,
                                                 std::shared_ptr<ICurrencyManager> currencyManager)
    : CollectGoal(Engine::Types::Of<CollectCurrencyTypeGoal>(), std::move(instanceId), std::move(goalData),
                  std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      currencyManager(currencyManager) {}

// Matches by static data id. A null currency or a goal without its record is never eligible, so
// callers need not test for either.
bool CollectCurrencyTypeGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    return currency && _goalData && currency->staticDataId() == _goalData->currencyId();
}

std::string CollectCurrencyTypeGoal::ToString() const {
    if (!_goalData)
        return {};
    // The order of the arguments matters, as the description receives them by position: amount
    // first, then currency name. The amount goes through the number formatter, unlike in the
    // spending goal below.
    return _goalData->Describe(
        {GoalAmountText(_goalData->amount()), GoalCurrencyName(currencyManager, _goalData->currencyId())});
}

CollectUpgradeableCurrencyTypeGoal::CollectUpgradeableCurrencyTypeGoal(
    std::string instanceId, std::shared_ptr<CollectUpgradeableCurrencyTypeGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache)
    : CollectGoal(Engine::Types::Of<CollectUpgradeableCurrencyTypeGoal>(), std::move(instanceId), std::move(goalData),
                  std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

bool CollectUpgradeableCurrencyTypeGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    // The cast also turns a null currency into null, so this one test covers both a missing
    // currency and one that cannot be upgraded. The currency can therefore be dereferenced further
    // down.
    if (!_goalData || !std::dynamic_pointer_cast<IUpgradeableCurrency>(currency))
        return false;
    // With this flag set, each upgradeable currency fits and the id in the record is ignored.
    if (_goalData->any())
        return true;
    // Compares the id of the currency's data record, which may be absent; a currency without one
    // does not match.
    std::shared_ptr<ICurrencyData> data = currency->currencyData();
    return data && data->id() == _goalData->currencyId();
}

// The record is copied to the base and not moved, because the initialiser of _tags reads it
// afterwards. Moved, it would be null there and targetAll would silently become false. A null
// record likewise gives false.
CollectCurrenciesWithTagsGoal::CollectCurrenciesWithTagsGoal(
    std::string instanceId, std::shared_ptr<CollectCurrenciesWithTagsGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas)
    : CollectGoal(Engine::Types::Of<CollectCurrenciesWithTagsGoal>(), std::move(instanceId), goalData,
                  std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      _tags(std::move(tagService), std::move(targetTagDatas), goalData && goalData->tagConsumerData().targetAll()) {}

bool CollectCurrenciesWithTagsGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    // The null test must come first, since the tags are read from the currency itself.
    return currency && _tags.Matches(currency->tagDatas());
}

SpendCurrencyTypeGoal::SpendCurrencyTypeGoal(std::string instanceId,
                                             std::shared_ptr<SpendCurrencyTypeGoalData> goalData,
                                             std::shared_ptr<IGoalSavedData> goalSavedData,
                                             std::shared_ptr<IEventManager> eventManager,
                                             std::shared_ptr<IEntityCache> entityCache,
                                             std::shared_ptr<ICurrencyManager> currencyManager)
    : SpendGoal(Engine::Types::Of<SpendCurrencyTypeGoal>(), std::move(instanceId), std::move(goalData),
                std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      currencyManager(currencyManager) {}

// The same id match as for collecting; whether the amount was gained or spent plays no part in
// this test.
bool SpendCurrencyTypeGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    return currency && _goalData && currency->staticDataId() == _goalData->currencyId();
}

std::string SpendCurrencyTypeGoal::ToString() const {
    if (!_goalData)
        return {};
    // Uses the plain number form for the amount. The currency name falls back to its id when the
    // manager is gone.
    return _goalData->Describe(
        {GoalText::Number(_goalData->amount()), GoalCurrencyName(currencyManager, _goalData->currencyId())});
}

// Here too the record is copied into the base so that _tags can still read targetAll from it.
SpendCurrenciesWithTagsGoal::SpendCurrenciesWithTagsGoal(
    std::string instanceId, std::shared_ptr<SpendCurrenciesWithTagsGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas)
    : SpendGoal(Engine::Types::Of<SpendCurrenciesWithTagsGoal>(), std::move(instanceId), goalData,
                std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      _tags(std::move(tagService), std::move(targetTagDatas), goalData && goalData->tagConsumerData().targetAll()) {}

// Passes all the currency's tags to the matcher, which holds the targets and the targetAll choice
// from construction.
bool SpendCurrenciesWithTagsGoal::IsEligible(const std::shared_ptr<ICurrency>& currency) {
    return currency && _tags.Matches(currency->tagDatas());
}

// One registration per record kind in this group; a new kind needs its own line here as well.
TICWORK_STATIC_DATA_ASSET(CollectCurrencyTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectUpgradeableCurrencyTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectCurrenciesWithTagsGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(SpendCurrencyTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(SpendCurrenciesWithTagsGoalDataAsset);

} // namespace Ticwork
