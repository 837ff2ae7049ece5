#pragma once
// Goals whose target or progress is computed from the stage's state rather
// than counted event by event.
//
// Dynamic collect goals (DynamicCollectGoal): collect the income of a span
// of time. The record's amount is the span in seconds (duration: the seconds
// in single precision times 1000, truncated to milliseconds). When the goal
// is created its target is fixed to the income per millisecond of the
// eligible automated generators times the span; when none is automated, the
// average income of the eligible purchased generators is used instead (a
// warning is logged), and without any the target is 0 (an error is logged:
// the goal is claimable at once). The saved target is never computed again
// until the goal's record is reset, so it survives restarts whatever the
// income is then. Progress is counted as a collect goal counts it: the
// positive changes of the eligible currencies while the goal is active.
//
//   DynamicCollectCurrencyTypeGoal        currency currencyId, generators paying it;
//                                         {0} target (number format), {1} currency name
//   DynamicCollectCurrenciesWithTagsGoal  currencies passing the tag filter, generators
//                                         paying one; no text: the qualified class name
//
// GetUpgradesForCurrencyTypeGoal: the level of the most upgraded levelled
// currency of currencyId, read at every activation and followed through its
// upgrades; the target is the level to reach (amount). {0} amount, {1} the
// currency's localised name.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/TicworkLog.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"

namespace Ticwork {

// ---- Records ----------------------------------------------------------------

class DynamicCollectCurrencyTypeGoalData : public CollectCurrencyTypeGoalData, public virtual IDynamicGoalData {
public:
    DynamicCollectCurrencyTypeGoalData() = default;
    DynamicCollectCurrencyTypeGoalData(std::string id, std::string rewardId, std::string currencyId, double amount);

    // The amount in seconds as milliseconds (single precision, truncated).
    int64_t duration() const override;
    // A DynamicCollectCurrencyTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(DynamicCollectCurrencyTypeGoalData, CollectCurrencyTypeGoalData)
};
ENGINE_CLASS(DynamicCollectCurrencyTypeGoalData, CollectCurrencyTypeGoalData, IDynamicGoalData);

class DynamicCollectCurrenciesWithTagsGoalData : public CollectCurrenciesWithTagsGoalData,
                                                 public virtual IDynamicGoalData {
public:
    DynamicCollectCurrenciesWithTagsGoalData() = default;
    DynamicCollectCurrenciesWithTagsGoalData(std::string id, std::string rewardId, double amount,
                                             TagConsumerData tagConsumerData);

    // The amount in seconds as milliseconds (single precision, truncated).
    int64_t duration() const override;
    // A DynamicCollectCurrenciesWithTagsGoal with the filter's tag records.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(DynamicCollectCurrenciesWithTagsGoalData, CollectCurrenciesWithTagsGoalData)
};
ENGINE_CLASS(DynamicCollectCurrenciesWithTagsGoalData, CollectCurrenciesWithTagsGoalData, IDynamicGoalData);

class GetUpgradesForCurrencyTypeGoalData : public GoalData {
public:
    GetUpgradesForCurrencyTypeGoalData() = default;
    GetUpgradesForCurrencyTypeGoalData(std::string id, std::string rewardId, std::string currencyId, double amount);

    // The levelled currency's record id.
    const std::string& currencyId() const { return _currencyId; }
    // A GetUpgradesForCurrencyTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _currencyId;
    ENGINE_JSON_FIELDS(GetUpgradesForCurrencyTypeGoalData, GoalData, _currencyId)
};
ENGINE_CLASS(GetUpgradesForCurrencyTypeGoalData, GoalData);

class DynamicCollectCurrencyTypeGoalDataAsset final : public GoalDataAsset<DynamicCollectCurrencyTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(DynamicCollectCurrencyTypeGoalDataAsset);

class DynamicCollectCurrenciesWithTagsGoalDataAsset final
    : public GoalDataAsset<DynamicCollectCurrenciesWithTagsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(DynamicCollectCurrenciesWithTagsGoalDataAsset);

class GetUpgradesForCurrencyTypeGoalDataAsset final : public GoalDataAsset<GetUpgradesForCurrencyTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(GetUpgradesForCurrencyTypeGoalDataAsset);

// ---- Dynamic family -------------------------------------------------------------

// What the dynamic target computation logs when no automated eligible
// generator earns anything, and when no purchased one does either.
inline constexpr const char* kNoAutomatedGeneratorWarning =
    "No automated generator that produce the targeted currencies was found. Using the average payout from the "
    "purchased generators that produce the target currencies as fallback.";
inline constexpr const char* kNoPurchasedGeneratorError =
    "No purchased generator that produces the targeted currencies was found in this stage.";

template <class T>
class DynamicCollectGoal : public CollectGoal<T>, public virtual IDynamicGoal {
public:
    std::shared_ptr<IDynamicGoalData> dynamicGoalData() const override { return this->_goalData; }

    // The saved target once the goal is created; before that, what it would be now.
    double targetProgression() const override {
        if (this->_goalSavedData && this->_goalSavedData->targetProgression() > 0)
            return this->_goalSavedData->targetProgression();
        return GenerateDynamicTargetProgression();
    }

    // The income per millisecond of the eligible automated generators (or,
    // when that is nothing, the average of the eligible purchased ones) times
    // the record's duration.
    double GenerateDynamicTargetProgression() const override {
        std::shared_ptr<IEntityCache> cache = this->_entityCache.lock();
        const std::vector<std::shared_ptr<IGeneratorEntity>> generators =
            cache ? cache->template GetEntities<IGeneratorEntity>() : std::vector<std::shared_ptr<IGeneratorEntity>>{};
        if (generators.empty()) {
            TicworkLog::LogWarning(kNoAutomatedGeneratorWarning);
            TicworkLog::LogError(kNoPurchasedGeneratorError);
            return 0;
        }
        double rate = 0;
        for (const std::shared_ptr<IGeneratorEntity>& generator : generators)
            if (generator && generator->IsAutomated() && IsEligible(generator))
                rate += generator->payoutCurrencyPerMillisecond();
        if (!(rate > 0)) {
            TicworkLog::LogWarning(kNoAutomatedGeneratorWarning);
            int64_t purchased = 0;
            for (const std::shared_ptr<IGeneratorEntity>& generator : generators)
                if (generator && generator->IsBought() && IsEligible(generator)) {
                    rate += generator->payoutCurrencyPerMillisecond();
                    ++purchased;
                }
            if (rate > 0 && purchased > 0) {
                rate /= static_cast<double>(purchased);
            } else {
                TicworkLog::LogError(kNoPurchasedGeneratorError);
                rate = 0;
            }
        }
        const int64_t duration = this->_goalData ? this->_goalData->duration() : 0;
        return rate * static_cast<double>(duration);
    }

protected:
    using CollectGoal<T>::CollectGoal;
    using CollectGoal<T>::IsEligible;

    // Whether the generator's income counts towards the target.
    virtual bool IsEligible(const std::shared_ptr<IGeneratorEntity>& generatorEntity) const = 0;
};

// ---- Dynamic kinds --------------------------------------------------------------

class DynamicCollectCurrencyTypeGoal : public DynamicCollectGoal<DynamicCollectCurrencyTypeGoalData> {
public:
    DynamicCollectCurrencyTypeGoal(std::string instanceId,
                                   std::shared_ptr<DynamicCollectCurrencyTypeGoalData> goalData,
                                   std::shared_ptr<IGoalSavedData> goalSavedData,
                                   std::shared_ptr<IEventManager> eventManager,
                                   std::shared_ptr<IEntityCache> entityCache,
                                   std::shared_ptr<ICurrencyManager> currencyManager);

    // "{0}" = the target in the framework number format, "{1}" = the currency's display name.
    std::string ToString() const override;

protected:
    // The currency of currencyId.
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;
    // A generator paying currencyId.
    bool IsEligible(const std::shared_ptr<IGeneratorEntity>& generatorEntity) const override;

    // Weak: the currency manager reaches the entity cache, which holds the goal.
    std::weak_ptr<ICurrencyManager> currencyManager;
};
ENGINE_CLASS(DynamicCollectCurrencyTypeGoal, IDynamicGoal);

class DynamicCollectCurrenciesWithTagsGoal : public DynamicCollectGoal<DynamicCollectCurrenciesWithTagsGoalData> {
public:
    DynamicCollectCurrenciesWithTagsGoal(std::string instanceId,
                                         std::shared_ptr<DynamicCollectCurrenciesWithTagsGoalData> goalData,
                                         std::shared_ptr<IGoalSavedData> goalSavedData,
                                         std::shared_ptr<IEventManager> eventManager,
                                         std::shared_ptr<IEntityCache> entityCache,
                                         std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas);

    const TagDataList& targetTagDatas() const { return _tags.targetTagDatas(); }
    bool targetAllTags() const { return _tags.targetAllTags(); }

    // Rebuilds the set of matching currency ids, then computes the target.
    double GenerateDynamicTargetProgression() const override;

protected:
    // A currency whose record id is in the matching set.
    bool IsEligible(const std::shared_ptr<ICurrency>& currency) override;
    // A generator paying a currency of the matching set.
    bool IsEligible(const std::shared_ptr<IGeneratorEntity>& generatorEntity) const override;

private:
    // The record ids of the cached currencies whose tags pass the filter.
    void RebuildValidCurrencyIds() const;
    // The set, built first when there is none yet (a goal reloaded with its
    // saved target never computes it, so its first eligibility test builds it).
    const std::set<std::string>& ValidCurrencyIds() const;

    GoalTargetTags _tags;
    mutable std::optional<std::set<std::string>> _validCurrencyIds;
};
ENGINE_CLASS(DynamicCollectCurrenciesWithTagsGoal, IDynamicGoal);

// ---- Level of a levelled currency -------------------------------------------------

class GetUpgradesForCurrencyTypeGoal : public Goal<GetUpgradesForCurrencyTypeGoalData> {
public:
    GetUpgradesForCurrencyTypeGoal(std::string instanceId, std::shared_ptr<GetUpgradesForCurrencyTypeGoalData> goalData,
                                   std::shared_ptr<IGoalSavedData> goalSavedData,
                                   std::shared_ptr<IEventManager> eventManager,
                                   std::shared_ptr<IEntityCache> entityCache);

    void Activate() override;
    // "{0}" = the level as a plain number, "{1}" = the localised currencyId.
    std::string ToString() const override;
    // The currency of the id with the highest level seen so far (ties keep the earlier).
    const std::shared_ptr<IUpgradeableCurrency>& mostUpgradedCurrency() const { return _mostUpgradedCurrency; }

protected:
    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    // A currency now above the most upgraded one takes its place, and the
    // progress becomes its level.
    virtual void OnUpgradeCurrency(UpgradeCurrencyPlayerEvent& playerEvent);

    std::shared_ptr<IUpgradeableCurrency> _mostUpgradedCurrency;
};
ENGINE_CLASS(GetUpgradesForCurrencyTypeGoal, IGoal);

} // namespace Ticwork
