/*
 * Creates the goal that counts grants of one reward, and words its description. The record's
 * CreateEntity collects the services and builds the goal; Activate then looks up the reward by id
 * and makes it the goal's target, and each grant event for that target moves the progress on. The
 * description takes a separate path: it looks the reward up afresh on each call, so it does not
 * depend on the goal having been activated.
 */
#include "progression/goals/RewardGoals.h"

#include "idle/StaticDataRegistration.h"
#include "progression/IRewardData.h"
#include "progression/goals/GoalText.h"
#include "progression/goals/ITimerTrunkContent.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GachaReward.h"

namespace Ticwork {

std::shared_ptr<ITimedReward> ITimerTrunkContent::CurrentTimerTrunk(const IDependencyContainer& container) {
    // Being unbound is a normal case here, so it is tested before Resolve and gives no chest.
    if (!container.IsBound<ITimerTrunkContent>())
        return nullptr;
    std::shared_ptr<ITimerTrunkContent> content = container.Resolve<ITimerTrunkContent>();
    return content ? content->timerTrunk() : nullptr;
}

// rewardId goes to the base record, while targetRewardId is the reward whose grants are counted.
// Both are strings, so the compiler does not notice if they are swapped.
CollectRewardTypeGoalData::CollectRewardTypeGoalData(std::string id, std::string rewardId, int32_t amount,
                                                     std::string targetRewardId)
    : GoalData(Engine::Types::Of<CollectRewardTypeGoalData>(), std::move(id), std::move(rewardId), amount),
      _targetRewardId(std::move(targetRewardId)) {}

// The container is taken by value, so the coroutine's frame keeps it alive until the goal is
// built. The goal takes the record's id as its instance id.
Engine::Task<std::shared_ptr<IEntityController>> CollectRewardTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<CollectRewardTypeGoal>(
        id(), SharedAs<CollectRewardTypeGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache, container->Resolve<IRewardManager>(), container);
}

void CollectRewardTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    // The base record's references are declared as well; without this call they would be missing
    // for this kind.
    GoalData::DeclareGuidReferences(references);
    references.Add("_targetRewardId", _targetRewardId, GuidReferenceAttribute({Engine::Types::Of<IRewardData>()}));
}

CollectRewardTypeGoal::CollectRewardTypeGoal(std::string instanceId,
                                             std::shared_ptr<CollectRewardTypeGoalData> goalData,
                                             std::shared_ptr<IGoalSavedData> goalSavedData,
                                             std::shared_ptr<IEventManager> eventManager,
                                             std::shared_ptr<IEntityCache> entityCache,
                                             std::shared_ptr<IRewardManager> rewardManager,
                                             std::shared_ptr<IDependencyContainer> dependencyContainer)
    : Goal(Engine::Types::Of<CollectRewardTypeGoal>(), std::move(instanceId), std::move(goalData),
           std::move(goalSavedData), std::move(eventManager), std::move(entityCache)),
      _rewardManager(rewardManager),
      _dependencyContainer(dependencyContainer) {}

void CollectRewardTypeGoal::Activate() {
    Goal::Activate();
    MakeTargets();
    // The base activation has already run, so returning here leaves the goal activated but without
    // a target.
    std::shared_ptr<IRewardManager> rewards = _rewardManager.lock();
    if (!rewards || !_goalData)
        return;
    if (std::shared_ptr<IReward> reward = rewards->GetReward(_goalData->targetRewardId()))
        AddTarget(reward);
}

// The target is the event instance, which is why OnGrantReward does not check which reward was
// granted.
void CollectRewardTypeGoal::SubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Subscribe<RewardGrantedEvent>(Engine::MakeDelegate(this, &CollectRewardTypeGoal::OnGrantReward),
                                                 EventInstance(target));
}

// Names the same event, handler and instance as SubscribeEventListener; change the two together.
void CollectRewardTypeGoal::UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Unsubscribe<RewardGrantedEvent>(Engine::MakeDelegate(this, &CollectRewardTypeGoal::OnGrantReward),
                                                   EventInstance(target));
}

void CollectRewardTypeGoal::OnGrantReward(RewardGrantedEvent& rewardEvent) {
    (void)rewardEvent;
    // Counts grants, not what they pay: a single grant of 50 coins still adds 1.
    ProgressGoal(1);
}

std::string CollectRewardTypeGoal::RewardTitleTerm() const {
    if (!_goalData)
        return "TXT_REWARD";
    const std::string& targetRewardId = _goalData->targetRewardId();
    std::shared_ptr<IRewardManager> rewards = _rewardManager.lock();
    // May be null; the casts below then all fail, and the generic term stays unless the chest
    // matches.
    std::shared_ptr<IReward> reward = rewards ? rewards->GetReward(targetRewardId) : nullptr;
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    std::shared_ptr<ITimedReward> chest = container ? ITimerTrunkContent::CurrentTimerTrunk(*container) : nullptr;

    std::string term = "TXT_REWARD";
    std::shared_ptr<ITimedRewardData> chestData = chest ? chest->timedRewardData() : nullptr;
    // Compared by id and ahead of the class tests, so a CurrencyReward that the chest pays gets
    // the chest's term, not the currency one. The first match wins.
    if (chestData && chestData->rewardId() == targetRewardId)
        term = "TXT_TIMER_TRUNK_REWARD";
    else if (std::dynamic_pointer_cast<IGachaReward>(reward))
        term = "TXT_GACHA_REWARD";
    else if (std::dynamic_pointer_cast<AscensionReward>(reward))
        term = "TXT_ASCENSION_REWARD";
    else if (std::dynamic_pointer_cast<CurrencyReward>(reward))
        term = "TXT_CURRENCY_REWARD";
    return term;
}

std::string CollectRewardTypeGoal::ToString() const {
    if (!_goalData)
        return {};
    // The kind's term is localised first, and its text then fills {0} of the record's description.
    return _goalData->Describe({GoalText::Term(RewardTitleTerm())});
}

TICWORK_STATIC_DATA_ASSET(CollectRewardTypeGoalDataAsset);

} // namespace Ticwork
