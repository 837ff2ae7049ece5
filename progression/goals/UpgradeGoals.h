#pragma once
// Goals that count upgrades of levelled currencies (UpgradeGoal). On
// activation a kind listens to every cached levelled currency that passes its
// test, with the currency as the bus instance, and adds 1 per
// UpgradeCurrencyPlayerEvent; a currency that reaches its maximum level is no
// longer listened to. Two checks only log: no currency passing the test, and
// an amount above the upgrades still available over the passing currencies
// (the sum of maxLevel - level).
//
// The kinds, with their test and their description's placeholders:
//   UpgradeAnyCurrencyGoal         not at its maximum level; {0} amount
//   UpgradeCurrenciesWithTagsGoal  not at its maximum level and the tags pass;
//                                  {0} first target tag's text, empty without tag ids
#include <cstdint>
#include <memory>
#include <string>

#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/TagConsumerData.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"
#include "progression/goals/GoalTargetTags.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

// ---- Records ----------------------------------------------------------------

class UpgradeAnyCurrencyGoalData : public GoalData {
public:
    UpgradeAnyCurrencyGoalData() = default;
    UpgradeAnyCurrencyGoalData(std::string id, std::string rewardId, double amount);

    // "{0}" = the amount as a plain number.
    std::string ToString() const override;
    // An UpgradeAnyCurrencyGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(UpgradeAnyCurrencyGoalData, GoalData)
};
ENGINE_CLASS(UpgradeAnyCurrencyGoalData, GoalData);

class UpgradeCurrenciesWithTagsGoalData : public GoalData {
public:
    UpgradeCurrenciesWithTagsGoalData() = default;
    UpgradeCurrenciesWithTagsGoalData(std::string id, std::string rewardId, double amount,
                                      TagConsumerData tagConsumerData);

    const TagConsumerData& tagConsumerData() const { return _tagConsumerData; }
    // Empty when the filter lists no tag id; else "{0}" = the text of the first one.
    std::string ToString() const override;
    // An UpgradeCurrenciesWithTagsGoal with the filter's tag records.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    TagConsumerData _tagConsumerData;
    ENGINE_JSON_FIELDS(UpgradeCurrenciesWithTagsGoalData, GoalData, _tagConsumerData)
};
ENGINE_CLASS(UpgradeCurrenciesWithTagsGoalData, GoalData);

class UpgradeAnyCurrencyGoalDataAsset final : public GoalDataAsset<UpgradeAnyCurrencyGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(UpgradeAnyCurrencyGoalDataAsset);

class UpgradeCurrenciesWithTagsGoalDataAsset final : public GoalDataAsset<UpgradeCurrenciesWithTagsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(UpgradeCurrenciesWithTagsGoalDataAsset);

// ---- Family ---------------------------------------------------------------------

template <class T>
class UpgradeGoal : public Goal<T> {
public:
    void Activate() override {
        Goal<T>::Activate();
        this->MakeTargets();
        // Wide enough that no authored level count can overflow it.
        int64_t upgradesAvailable = 0;
        if (std::shared_ptr<IEntityCache> cache = this->_entityCache.lock()) {
            for (const std::shared_ptr<IUpgradeableCurrency>& currency :
                 cache->template GetEntities<IUpgradeableCurrency>()) {
                if (!IsValid(currency))
                    continue;
                if (this->AddTarget(currency))
                    upgradesAvailable += static_cast<int64_t>(currency->maxLevel()) - currency->level();
            }
        }
        if (!this->HasTargets())
            this->LogInvalid("no eligible currency detected in this content.");
        const double amount = this->_goalData ? this->_goalData->amount() : 0;
        if (amount > static_cast<double>(upgradesAvailable))
            this->LogInvalid(
                "Goal asked for upgrades: " + GoalText::Number(amount) +
                " beyond all IUpgradeableCurrency's available upgrades: " + std::to_string(upgradesAvailable) + ".");
    }

protected:
    using Goal<T>::Goal;

    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Subscribe<UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &UpgradeGoal::OnUpgradeCurrency), EventInstance(target));
    }
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Unsubscribe<UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &UpgradeGoal::OnUpgradeCurrency), EventInstance(target));
    }

    virtual bool IsValid(const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency) = 0;

    // One upgrade; a currency now at its maximum level is let go (it stays in
    // the target set, so the goal's clean-up unsubscribes it once more, harmlessly).
    virtual void OnUpgradeCurrency(UpgradeCurrencyPlayerEvent& playerEvent) {
        std::shared_ptr<IUpgradeableCurrency> currency = playerEvent.upgradeableCurrency();
        this->ProgressGoal(1);
        if (currency && currency->isMaxLevel())
            UnsubscribeEventListener(currency);
    }
};

// ---- Kinds ----------------------------------------------------------------------

class UpgradeAnyCurrencyGoal : public UpgradeGoal<UpgradeAnyCurrencyGoalData> {
public:
    UpgradeAnyCurrencyGoal(std::string instanceId, std::shared_ptr<UpgradeAnyCurrencyGoalData> goalData,
                           std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                           std::shared_ptr<IEntityCache> entityCache);

protected:
    bool IsValid(const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency) override;
};
ENGINE_CLASS(UpgradeAnyCurrencyGoal, IGoal);

class UpgradeCurrenciesWithTagsGoal : public UpgradeGoal<UpgradeCurrenciesWithTagsGoalData> {
public:
    UpgradeCurrenciesWithTagsGoal(std::string instanceId, std::shared_ptr<UpgradeCurrenciesWithTagsGoalData> goalData,
                                  std::shared_ptr<IGoalSavedData> goalSavedData,
                                  std::shared_ptr<IEventManager> eventManager,
                                  std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService,
                                  TagDataList targetTagDatas);

    const TagDataList& targetTagDatas() const { return _tags.targetTagDatas(); }
    bool targetAllTags() const { return _tags.targetAllTags(); }

protected:
    bool IsValid(const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency) override;

private:
    GoalTargetTags _tags;
};
ENGINE_CLASS(UpgradeCurrenciesWithTagsGoal, IGoal);

} // namespace Ticwork
