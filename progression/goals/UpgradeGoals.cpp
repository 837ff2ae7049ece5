/*
 * Defines two upgrade goal records and the goals they create. A record's CreateEntity resolves the
 * goal services from the container and passes them on together with the record itself. The goal's
 * base class later walks the cached currencies in Activate and calls IsValid on each to decide
 * what to listen to, so IsValid is where the two goals part ways. The tag goal also carries a
 * GoalTargetTags, filled at creation from the record's tag filter.
 */
#include "progression/goals/UpgradeGoals.h"

#include "idle/StaticDataRegistration.h"
#include "idle/TagService.h"

namespace Ticwork {

UpgradeAnyCurrencyGoalData::UpgradeAnyCurrencyGoalData(std::string id, std::string rewardId, double amount)
    : GoalData(Engine::Types::Of<UpgradeAnyCurrencyGoalData>(), std::move(id), std::move(rewardId), amount) {}

std::string UpgradeAnyCurrencyGoalData::ToString() const { return Describe({GoalText::Number(amount())}); }

Engine::Task<std::shared_ptr<IEntityController>> UpgradeAnyCurrencyGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // The container must not be null here. It is a by-value parameter, so the coroutine keeps its
    // own reference to it for as long as the body runs.
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<UpgradeAnyCurrencyGoal>(id(), SharedAs<UpgradeAnyCurrencyGoalData>(),
                                                       services.goalSavedData, services.eventManager,
                                                       services.entityCache);
}

UpgradeCurrenciesWithTagsGoalData::UpgradeCurrenciesWithTagsGoalData(std::string id, std::string rewardId,
                                                                     double amount, TagConsumerData tagConsumerData)
    : GoalData(Engine::Types::Of<UpgradeCurrenciesWithTagsGoalData>(), std::move(id), std::move(rewardId), amount),
      _tagConsumerData(std::move(tagConsumerData)) {}

std::string UpgradeCurrenciesWithTagsGoalData::ToString() const {
    const std::vector<std::string>& tagIds = _tagConsumerData.targetTagIds();
    // front() on an empty vector is undefined, so this test has to come first.
    if (tagIds.empty())
        return {};
    // With the tag ids A and B only A is described, and the amount is not passed as a placeholder
    // value.
    return Describe({GoalText::Term(tagIds.front())});
}

Engine::Task<std::shared_ptr<IEntityController>> UpgradeCurrenciesWithTagsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // The filter's tag ids are resolved once, here; the goal then works from that resolved list.
    co_return std::make_shared<UpgradeCurrenciesWithTagsGoal>(
        id(), SharedAs<UpgradeCurrenciesWithTagsGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache, container->Resolve<ITagService>(), GoalTargetTags::Resolve(*container, _tagConsumerData));
}

void UpgradeCurrenciesWithTagsGoalData::DeclareGuidReferences(GuidReferences& references) const {
    // The base call keeps the references of the common goal fields declared. The text below
    // repeats the field name given to ENGINE_JSON_FIELDS, so a rename has to touch both.
    GoalData::DeclareGuidReferences(references);
    _tagConsumerData.DeclareGuidReferences("_tagConsumerData", references);
}

UpgradeAnyCurrencyGoal::UpgradeAnyCurrencyGoal(std::string instanceId,
                                               std::shared_ptr<UpgradeAnyCurrencyGoalData> goalData,
                                               std::shared_ptr<IGoalSavedData> goalSavedData,
                                               std::shared_ptr<IEventManager> eventManager,
                                               std::shared_ptr<IEntityCache> entityCache)
    : UpgradeGoal(Engine::Types::Of<UpgradeAnyCurrencyGoal>(), std::move(instanceId), std::move(goalData),
                  std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

bool UpgradeAnyCurrencyGoal::IsValid(const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency) {
    // A null currency is rejected before it is read. One at level 3 of 10 passes, and Activate
    // then counts 7 available upgrades for it if AddTarget accepts it.
    return upgradeableCurrency && !upgradeableCurrency->isMaxLevel();
}

// goalData is copied into the base, not moved like its neighbours, because the _tags initializer
// reads it afterwards: bases are initialized before members, and a moved-from pointer could be
// null there, silently turning targetAll into false.
UpgradeCurrenciesWithTagsGoal::UpgradeCurrenciesWithTagsGoal(
    std::string instanceId, std::shared_ptr<UpgradeCurrenciesWithTagsGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas)
    : UpgradeGoal(Engine::Types::Of<UpgradeCurrenciesWithTagsGoal>(), std::move(instanceId), goalData,
                  std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      _tags(std::move(tagService), std::move(targetTagDatas), goalData && goalData->tagConsumerData().targetAll()) {}

bool UpgradeCurrenciesWithTagsGoal::IsValid(const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency) {
    // The tag test comes last, so tagDatas() is read only from a currency that exists and is below
    // its maximum level.
    return upgradeableCurrency && !upgradeableCurrency->isMaxLevel() && _tags.Matches(upgradeableCurrency->tagDatas());
}

TICWORK_STATIC_DATA_ASSET(UpgradeAnyCurrencyGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(UpgradeCurrenciesWithTagsGoalDataAsset);

} // namespace Ticwork
