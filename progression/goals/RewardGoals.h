#pragma once
// The goal that counts grants of one reward (CollectRewardTypeGoal): it
// listens to RewardGrantedEvent for the reward registered under
// targetRewardId and adds 1 per grant. A reward that is not registered is
// logged by the reward manager and leaves the goal without a target.
//
// Its description fills the term "CollectRewardTypeGoalData" with the title of
// the reward's kind: "TXT_TIMER_TRUNK_REWARD" when the current content's chest
// pays that reward, else "TXT_GACHA_REWARD", "TXT_ASCENSION_REWARD" or
// "TXT_CURRENCY_REWARD" by the reward's class, else "TXT_REWARD".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RewardEvents.h"

namespace Ticwork {

class CollectRewardTypeGoalData : public GoalData {
public:
    CollectRewardTypeGoalData() = default;
    CollectRewardTypeGoalData(std::string id, std::string rewardId, int32_t amount, std::string targetRewardId);

    const std::string& targetRewardId() const { return _targetRewardId; }
    // A CollectRewardTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _targetRewardId;
    ENGINE_JSON_FIELDS(CollectRewardTypeGoalData, GoalData, _targetRewardId)
};
ENGINE_CLASS(CollectRewardTypeGoalData, GoalData);

class CollectRewardTypeGoalDataAsset final : public GoalDataAsset<CollectRewardTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(CollectRewardTypeGoalDataAsset);

class CollectRewardTypeGoal : public Goal<CollectRewardTypeGoalData> {
public:
    CollectRewardTypeGoal(std::string instanceId, std::shared_ptr<CollectRewardTypeGoalData> goalData,
                          std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                          std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<IRewardManager> rewardManager,
                          std::shared_ptr<IDependencyContainer> dependencyContainer);

    void Activate() override;
    // "{0}" = the localised title of the target reward's kind.
    std::string ToString() const override;

    // The term of the target reward's kind (before localisation).
    std::string RewardTitleTerm() const;

protected:
    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    virtual void OnGrantReward(RewardGrantedEvent& rewardEvent);

    // Weak: the reward manager reaches the entity cache, and the container
    // holds the services that hold the goal.
    std::weak_ptr<IRewardManager> _rewardManager;
    std::weak_ptr<IDependencyContainer> _dependencyContainer;
};
ENGINE_CLASS(CollectRewardTypeGoal, IGoal);

} // namespace Ticwork
