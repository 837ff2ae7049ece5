#pragma once
// Goals that count trades made (MakeTradeGoal). On activation a kind listens
// to every cached trade that passes its test, with the trade as the bus
// instance, and adds 1 per MakeExchangePlayerEvent (a trade sends it only when
// its offer is actually made). Trades made before the activation are not
// counted. No trade passing the test is logged ("no eligible trades detected
// in this content."); the goal stays active without targets.
//
// The kinds, with their test and their description:
//   MakeAnyTradeGoal   every trade; the term "MakeAnyTradeGoalData" as written
//   MakeTradeTypeGoal  the trade's record id is tradeId; no text of its own:
//                      the record's qualified class name
#include <memory>
#include <string>

#include "economy/ExchangeEvents.h"
#include "economy/Trade.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"

namespace Ticwork {

// ---- Records ----------------------------------------------------------------

class MakeAnyTradeGoalData : public GoalData {
public:
    MakeAnyTradeGoalData() = default;
    MakeAnyTradeGoalData(std::string id, std::string rewardId, double amount);

    // The term's text as it stands: it has no placeholder to fill.
    std::string ToString() const override;
    // A MakeAnyTradeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(MakeAnyTradeGoalData, GoalData)
};
ENGINE_CLASS(MakeAnyTradeGoalData, GoalData);

class MakeTradeTypeGoalData : public GoalData {
public:
    MakeTradeTypeGoalData() = default;
    MakeTradeTypeGoalData(std::string id, std::string rewardId, std::string tradeId, double amount);

    const std::string& tradeId() const { return _tradeId; }
    // A MakeTradeTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _tradeId;
    ENGINE_JSON_FIELDS(MakeTradeTypeGoalData, GoalData, _tradeId)
};
ENGINE_CLASS(MakeTradeTypeGoalData, GoalData);

class MakeAnyTradeGoalDataAsset final : public GoalDataAsset<MakeAnyTradeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(MakeAnyTradeGoalDataAsset);

class MakeTradeTypeGoalDataAsset final : public GoalDataAsset<MakeTradeTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(MakeTradeTypeGoalDataAsset);

// ---- Family ---------------------------------------------------------------------

template <class T>
class MakeTradeGoal : public Goal<T> {
public:
    void Activate() override {
        Goal<T>::Activate();
        this->MakeTargets();
        if (std::shared_ptr<IEntityCache> cache = this->_entityCache.lock())
            for (const std::shared_ptr<ITrade>& trade : cache->template GetEntities<ITrade>())
                if (IsEligible(trade))
                    this->AddTarget(trade);
        if (!this->HasTargets())
            this->LogInvalid("no eligible trades detected in this content.");
    }

protected:
    using Goal<T>::Goal;

    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Subscribe<MakeExchangePlayerEvent>(
            Engine::MakeDelegate(this, &MakeTradeGoal::OnMakeExchange), EventInstance(target));
    }
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Unsubscribe<MakeExchangePlayerEvent>(
            Engine::MakeDelegate(this, &MakeTradeGoal::OnMakeExchange), EventInstance(target));
    }

    virtual bool IsEligible(const std::shared_ptr<ITrade>& trade) = 0;

    // One trade made, whatever it exchanged.
    virtual void OnMakeExchange(MakeExchangePlayerEvent& currencyEvent) {
        (void)currencyEvent;
        this->ProgressGoal(1);
    }
};

// ---- Kinds ----------------------------------------------------------------------

class MakeAnyTradeGoal : public MakeTradeGoal<MakeAnyTradeGoalData> {
public:
    MakeAnyTradeGoal(std::string instanceId, std::shared_ptr<MakeAnyTradeGoalData> goalData,
                     std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                     std::shared_ptr<IEntityCache> entityCache);

protected:
    bool IsEligible(const std::shared_ptr<ITrade>& trade) override;
};
ENGINE_CLASS(MakeAnyTradeGoal, IGoal);

class MakeTradeTypeGoal : public MakeTradeGoal<MakeTradeTypeGoalData> {
public:
    MakeTradeTypeGoal(std::string instanceId, std::shared_ptr<MakeTradeTypeGoalData> goalData,
                      std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                      std::shared_ptr<IEntityCache> entityCache);

protected:
    bool IsEligible(const std::shared_ptr<ITrade>& trade) override;
};
ENGINE_CLASS(MakeTradeTypeGoal, IGoal);

} // namespace Ticwork
