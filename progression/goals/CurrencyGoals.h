#pragma once
// Goals that count currency gains (CollectGoal) and currency spending
// (SpendGoal, derived from it). On activation a kind listens to every cached
// currency that passes its test, with the currency as the bus instance, and
// counts each CurrencyChangedEvent's difference from then on: a collect goal
// adds a positive difference, a spend goal the size of a negative one. What
// happened before the activation is not counted. No currency passing the test
// is logged ("no eligible currency detected in this content."); the goal stays
// active without targets.
//
// The kinds, with their test and their description's placeholders:
//   CollectCurrencyTypeGoal             the record id is currencyId;
//                                       {0} amount (number format), {1} currency name
//   CollectCurrenciesWithTagsGoal       the tags pass the tag filter;
//                                       no text: the record's qualified class name
//   CollectUpgradeableCurrencyTypeGoal  a levelled currency, any or of currencyId; {0} amount
//   SpendCurrencyTypeGoal               the record id is currencyId; {0} amount, {1} currency name
//   SpendCurrenciesWithTagsGoal         the tags pass the tag filter;
//                                       {0} first target tag's text, empty without tag ids
//
// Descriptions fill the localisation term named after the record class
// ("CollectCurrencyTypeGoalData", ...).
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/TagConsumerData.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"
#include "progression/goals/GoalTargetTags.h"

namespace Ticwork {

// ---- Records ----------------------------------------------------------------

class CollectCurrencyTypeGoalData : public GoalData {
public:
    CollectCurrencyTypeGoalData() = default;
    CollectCurrencyTypeGoalData(std::string id, std::string rewardId, std::string currencyId, double amount);

    virtual const std::string& currencyId() const { return _currencyId; }
    // A CollectCurrencyTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

protected:
    CollectCurrencyTypeGoalData(Engine::TypeId recordClass, std::string id, std::string rewardId,
                                std::string currencyId, double amount);

private:
    std::string _currencyId;
    ENGINE_JSON_FIELDS(CollectCurrencyTypeGoalData, GoalData, _currencyId)
};
ENGINE_CLASS(CollectCurrencyTypeGoalData, GoalData);

// Levelled-currency gains: of one currency, or of any with `_any`.
class CollectUpgradeableCurrencyTypeGoalData : public CollectCurrencyTypeGoalData {
public:
    CollectUpgradeableCurrencyTypeGoalData() = default;
    // Both currency id fields take the id.
    CollectUpgradeableCurrencyTypeGoalData(std::string id, std::string rewardId, std::string upgradeableCurrencyId,
                                           double amount, bool any);

    // The levelled currency's id.
    const std::string& currencyId() const override { return _upgradeableCurrencyId; }
    const std::string& upgradeableCurrencyId() const { return _upgradeableCurrencyId; }
    bool any() const { return _any; }
    // "{0}" = the amount as a plain number.
    std::string ToString() const override;
    // A CollectUpgradeableCurrencyTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _upgradeableCurrencyId;
    bool _any = false;
    ENGINE_JSON_FIELDS(CollectUpgradeableCurrencyTypeGoalData, CollectCurrencyTypeGoalData, _upgradeableCurrencyId,
                       _any)
};
ENGINE_CLASS(CollectUpgradeableCurrencyTypeGoalData, CollectCurrencyTypeGoalData);

class CollectCurrenciesWithTagsGoalData : public GoalData {
public:
    CollectCurrenciesWithTagsGoalData() = default;
    CollectCurrenciesWithTagsGoalData(std::string id, std::string rewardId, double amount,
                                      TagConsumerData tagConsumerData);

    const TagConsumerData& tagConsumerData() const { return _tagConsumerData; }
    // A CollectCurrenciesWithTagsGoal with the filter's tag records.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

protected:
    CollectCurrenciesWithTagsGoalData(Engine::TypeId recordClass, std::string id, std::string rewardId, double amount,
                                      TagConsumerData tagConsumerData);

private:
    TagConsumerData _tagConsumerData;
    ENGINE_JSON_FIELDS(CollectCurrenciesWithTagsGoalData, GoalData, _tagConsumerData)
};
ENGINE_CLASS(CollectCurrenciesWithTagsGoalData, GoalData);

class SpendCurrencyTypeGoalData : public GoalData {
public:
    SpendCurrencyTypeGoalData() = default;
    SpendCurrencyTypeGoalData(std::string id, std::string rewardId, std::string currencyId, double amount);

    const std::string& currencyId() const { return _currencyId; }
    // A SpendCurrencyTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _currencyId;
    ENGINE_JSON_FIELDS(SpendCurrencyTypeGoalData, GoalData, _currencyId)
};
ENGINE_CLASS(SpendCurrencyTypeGoalData, GoalData);

class SpendCurrenciesWithTagsGoalData : public GoalData {
public:
    SpendCurrenciesWithTagsGoalData() = default;
    SpendCurrenciesWithTagsGoalData(std::string id, std::string rewardId, double amount,
                                    TagConsumerData tagConsumerData);

    const TagConsumerData& tagConsumerData() const { return _tagConsumerData; }
    // Empty when the filter lists no tag id; else "{0}" = the text of the first one.
    std::string ToString() const override;
    // A SpendCurrenciesWithTagsGoal with the filter's tag records.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    TagConsumerData _tagConsumerData;
    ENGINE_JSON_FIELDS(SpendCurrenciesWithTagsGoalData, GoalData, _tagConsumerData)
};
ENGINE_CLASS(SpendCurrenciesWithTagsGoalData, GoalData);

class CollectCurrencyTypeGoalDataAsset final : public GoalDataAsset<CollectCurrencyTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(CollectCurrencyTypeGoalDataAsset);

class CollectUpgradeableCurrencyTypeGoalDataAsset final : public GoalDataAsset<CollectUpgradeableCurrencyTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(CollectUpgradeableCurrencyTypeGoalDataAsset);

class CollectCurrenciesWithTagsGoalDataAsset final : public GoalDataAsset<CollectCurrenciesWithTagsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(CollectCurrenciesWithTagsGoalDataAsset);

class SpendCurrencyTypeGoalDataAsset final : public GoalDataAsset<SpendCurrencyTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(SpendCurrencyTypeGoalDataAsset);

class SpendCurrenciesWithTagsGoalDataAsset final : public GoalDataAsset<SpendCurrenciesWithTagsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(SpendCurrenciesWithTagsGoalDataAsset);

// ---- Families -----------------------------------------------------------------

template <class T>
class CollectGoal : public Goal<T> {
public:
    void Activate() override {
        Goal<T>::Activate();
        this->MakeTargets();
        if (std::shared_ptr<IEntityCache> cache = this->_entityCache.lock())
            for (const std::shared_ptr<ICurrency>& currency : cache->template GetEntities<ICurrency>())
                if (IsEligible(currency))
                    this->AddTarget(currency);
        if (!this->HasTargets())
            this->LogInvalid("no eligible currency detected in this content.");
    }

protected:
    using Goal<T>::Goal;

    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Subscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CollectGoal::OnCurrencyChanged), EventInstance(target));
    }
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Unsubscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CollectGoal::OnCurrencyChanged), EventInstance(target));
    }

    virtual bool IsEligible(const std::shared_ptr<ICurrency>& currency) = 0;

    // Gains only.
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyEvent) {
        if (currencyEvent.difference() > 0)
            this->ProgressGoal(currencyEvent.difference());
    }
};

template <class T>
class SpendGoal : public CollectGoal<T> {
protected:
    using CollectGoal<T>::CollectGoal;

    // Removals only, counted by their size.
    void OnCurrencyChanged(CurrencyChangedEvent& currencyEvent) override {
        if (currencyEvent.difference() < 0)
            this->ProgressGoal(-currencyEvent.difference());
    }
};

// ---- Kinds ----------------------------------------------------------------------

class CollectCurrencyTypeGoal : public CollectGoal<CollectCurrencyTypeGoalData> {
public:
    CollectCurrencyTypeGoal(std::string instanceId, std::shared_ptr<CollectCurrencyTypeGoalData> goalData,
                            std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                            std::shared_ptr<IEntityCache> entityCache,
                            std::shared_ptr<ICurrencyManager> currencyManager);

    // "{0}" = the amount in the framework number format, "{1}" = the currency's display name.
    std::string ToString() const override;

protected:
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;

    // Weak: the currency manager reaches the entity cache, which holds the goal.
    std::weak_ptr<ICurrencyManager> currencyManager;
};
ENGINE_CLASS(CollectCurrencyTypeGoal, IGoal);

class CollectUpgradeableCurrencyTypeGoal : public CollectGoal<CollectUpgradeableCurrencyTypeGoalData> {
public:
    CollectUpgradeableCurrencyTypeGoal(std::string instanceId,
                                       std::shared_ptr<CollectUpgradeableCurrencyTypeGoalData> goalData,
                                       std::shared_ptr<IGoalSavedData> goalSavedData,
                                       std::shared_ptr<IEventManager> eventManager,
                                       std::shared_ptr<IEntityCache> entityCache);

protected:
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;
};
ENGINE_CLASS(CollectUpgradeableCurrencyTypeGoal, IGoal);

class CollectCurrenciesWithTagsGoal : public CollectGoal<CollectCurrenciesWithTagsGoalData> {
public:
    CollectCurrenciesWithTagsGoal(std::string instanceId, std::shared_ptr<CollectCurrenciesWithTagsGoalData> goalData,
                                  std::shared_ptr<IGoalSavedData> goalSavedData,
                                  std::shared_ptr<IEventManager> eventManager,
                                  std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ITagService> tagService,
                                  TagDataList targetTagDatas);

    const TagDataList& targetTagDatas() const { return _tags.targetTagDatas(); }
    bool targetAllTags() const { return _tags.targetAllTags(); }

protected:
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;

private:
    GoalTargetTags _tags;
};
ENGINE_CLASS(CollectCurrenciesWithTagsGoal, IGoal);

class SpendCurrencyTypeGoal : public SpendGoal<SpendCurrencyTypeGoalData> {
public:
    SpendCurrencyTypeGoal(std::string instanceId, std::shared_ptr<SpendCurrencyTypeGoalData> goalData,
                          std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                          std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<ICurrencyManager> currencyManager);

    // "{0}" = the amount as a plain number, "{1}" = the currency's display name.
    std::string ToString() const override;

protected:
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;

    // Weak: the currency manager reaches the entity cache, which holds the goal.
    std::weak_ptr<ICurrencyManager> currencyManager;
};
ENGINE_CLASS(SpendCurrencyTypeGoal, IGoal);

class SpendCurrenciesWithTagsGoal : public SpendGoal<SpendCurrenciesWithTagsGoalData> {
public:
    SpendCurrenciesWithTagsGoal(std::string instanceId, std::shared_ptr<SpendCurrenciesWithTagsGoalData> goalData,
                                std::shared_ptr<IGoalSavedData> goalSavedData,
                                std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IEntityCache> entityCache,
                                std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas);

    const TagDataList& targetTagDatas() const { return _tags.targetTagDatas(); }
    bool targetAllTags() const { return _tags.targetAllTags(); }

protected:
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;

private:
    GoalTargetTags _tags;
};
ENGINE_CLASS(SpendCurrenciesWithTagsGoal, IGoal);

// The display name of a currency for goal descriptions: the manager's, or
// the id itself without a manager.
std::string GoalCurrencyName(const std::weak_ptr<ICurrencyManager>& currencyManager, const std::string& currencyId);
// An amount in the framework number format; a value it cannot format (NaN,
// an infinity) in the plain form instead.
std::string GoalAmountText(double amount);

} // namespace Ticwork
