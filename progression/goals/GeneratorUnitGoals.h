#pragma once
// Goals that watch the unit counts of generators. A generator's unit count
// is its saved generatorUnit; each purchase gives a generator its first unit
// (BuyGeneratorPlayerEvent) and each unit command adds `value` units
// (IncrementGeneratorUnitPlayerEvent). The first four kinds listen to both
// commands on each target generator (subscribed and unsubscribed together);
// the unit-target kind listens to GeneratorUnitTargetHitEvent.
//
//   kind                                   target                          progress
//   GetGeneratorUnitsForAllGeneratorsGoal  the number of generators        generators at or above `amount` units
//   GetGeneratorUnitsForGeneratorsGoal     generatorAmount                 the same, counted up to generatorAmount
//   GetGeneratorUnitsForGeneratorTypeGoal  amount                          units of the most developed one of the type
//   GetTotalGeneratorUnitsGoal             amount                          units summed over all generators
//   HitGeneratorUnitTargetsGoal            min(open unit targets, amount)  unit targets passed while active
//
// Every kind but the unit-target one reads the world on each activation, so a
// goal reloaded after a restart reflects units gained while it was not
// active. The unit-target kind's target is computed once, when the goal is
// created, and kept in the saved record. The all-generators kind's target is
// held by the goal object only and counted afresh after a restart (its saved
// target, set at creation, decides whether it can be claimed).
//
// Activation checks only log an InvalidGoalDataException; the goal stays
// active with the generators it found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "progression/goals/GeneratorGoals.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"

namespace Ticwork {

// The generator's saved unit count; 0 without a saved record.
int32_t GeneratorUnitsOf(const std::shared_ptr<IGeneratorEntity>& generator);

// ---- Records ----------------------------------------------------------------

class GetGeneratorUnitsForAllGeneratorsGoalData : public GoalData {
public:
    GetGeneratorUnitsForAllGeneratorsGoalData() = default;
    GetGeneratorUnitsForAllGeneratorsGoalData(std::string id, std::string rewardId, int32_t amount);

    // A GetGeneratorUnitsForAllGeneratorsGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(GetGeneratorUnitsForAllGeneratorsGoalData, GoalData)
};
ENGINE_CLASS(GetGeneratorUnitsForAllGeneratorsGoalData, GoalData);

class GetGeneratorUnitsForGeneratorsGoalData : public GoalData {
public:
    GetGeneratorUnitsForGeneratorsGoalData() = default;
    // Logs "Invalid target amount for GetGeneratorUnitsForGeneratorsGoal" when
    // the amount or generatorAmount is not above 0 (built all the same).
    GetGeneratorUnitsForGeneratorsGoalData(std::string id, std::string rewardId, int32_t amount,
                                           int32_t generatorAmount);

    // How many generators must reach the units.
    int32_t generatorAmount() const { return _generatorAmount; }
    // "{0}" = the units as a plain number, "{1}" = generatorAmount.
    std::string ToString() const override;
    // A GetGeneratorUnitsForGeneratorsGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    int32_t _generatorAmount = 0;
    ENGINE_JSON_FIELDS(GetGeneratorUnitsForGeneratorsGoalData, GoalData, _generatorAmount)
};
ENGINE_CLASS(GetGeneratorUnitsForGeneratorsGoalData, GoalData);

class GetGeneratorUnitsForGeneratorTypeGoalData : public GeneratorTypeGoalData {
public:
    GetGeneratorUnitsForGeneratorTypeGoalData() = default;
    GetGeneratorUnitsForGeneratorTypeGoalData(std::string id, std::string rewardId, int32_t amount,
                                              std::string generatorId);

    // "{0}" = the units as a plain number, "{1}" = the generator's localised name.
    std::string ToString() const override;
    // A GetGeneratorUnitsForGeneratorTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(GetGeneratorUnitsForGeneratorTypeGoalData, GeneratorTypeGoalData)
};
ENGINE_CLASS(GetGeneratorUnitsForGeneratorTypeGoalData, GeneratorTypeGoalData);

class GetTotalGeneratorUnitsGoalData : public GoalData {
public:
    GetTotalGeneratorUnitsGoalData() = default;
    GetTotalGeneratorUnitsGoalData(std::string id, std::string rewardId, int32_t amount);

    // The term's text as it stands.
    std::string ToString() const override;
    // A GetTotalGeneratorUnitsGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(GetTotalGeneratorUnitsGoalData, GoalData)
};
ENGINE_CLASS(GetTotalGeneratorUnitsGoalData, GoalData);

class HitGeneratorUnitTargetsGoalData : public GoalData {
public:
    HitGeneratorUnitTargetsGoalData() = default;
    HitGeneratorUnitTargetsGoalData(std::string id, std::string rewardId, int32_t amount);

    // The term's text through the formatter with no arguments.
    std::string ToString() const override;
    // A HitGeneratorUnitTargetsGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(HitGeneratorUnitTargetsGoalData, GoalData)
};
ENGINE_CLASS(HitGeneratorUnitTargetsGoalData, GoalData);

class GetGeneratorUnitsForAllGeneratorsGoalDataAsset final
    : public GoalDataAsset<GetGeneratorUnitsForAllGeneratorsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(GetGeneratorUnitsForAllGeneratorsGoalDataAsset);

class GetGeneratorUnitsForGeneratorsGoalDataAsset final : public GoalDataAsset<GetGeneratorUnitsForGeneratorsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(GetGeneratorUnitsForGeneratorsGoalDataAsset);

class GetGeneratorUnitsForGeneratorTypeGoalDataAsset final
    : public GoalDataAsset<GetGeneratorUnitsForGeneratorTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(GetGeneratorUnitsForGeneratorTypeGoalDataAsset);

class GetTotalGeneratorUnitsGoalDataAsset final : public GoalDataAsset<GetTotalGeneratorUnitsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(GetTotalGeneratorUnitsGoalDataAsset);

class HitGeneratorUnitTargetsGoalDataAsset final : public GoalDataAsset<HitGeneratorUnitTargetsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(HitGeneratorUnitTargetsGoalDataAsset);

// ---- Kinds ----------------------------------------------------------------------

// The base of the four kinds that listen to both unit commands of each
// target generator: subscribes and unsubscribes the two handlers together.
template <class T>
class GeneratorUnitGoal : public Goal<T> {
protected:
    using Goal<T>::Goal;

    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Subscribe<IncrementGeneratorUnitPlayerEvent>(
            Engine::MakeDelegate(this, &GeneratorUnitGoal::OnIncrementGeneratorUnit), EventInstance(target));
        this->_eventManager->template Subscribe<BuyGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &GeneratorUnitGoal::OnBuyGenerator), EventInstance(target));
    }
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        this->_eventManager->template Unsubscribe<IncrementGeneratorUnitPlayerEvent>(
            Engine::MakeDelegate(this, &GeneratorUnitGoal::OnIncrementGeneratorUnit), EventInstance(target));
        this->_eventManager->template Unsubscribe<BuyGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &GeneratorUnitGoal::OnBuyGenerator), EventInstance(target));
    }

    virtual void OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) = 0;
    virtual void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& playerEvent) = 0;
};

// The base of the two kinds that count generators reaching `amount` units:
// a generator at the units counts 1 and is no longer listened to.
template <class T>
class GeneratorsAtUnitsGoal : public GeneratorUnitGoal<T> {
protected:
    using GeneratorUnitGoal<T>::GeneratorUnitGoal;

    // Counts the generators already at the units, up to `limit`, and listens
    // to each one below them (those after the limit is reached are left out).
    void CountGeneratorsAtUnits(const std::vector<std::shared_ptr<IGeneratorEntity>>& generators, int64_t limit) {
        this->MakeTargets();
        int32_t reached = 0;
        for (const std::shared_ptr<IGeneratorEntity>& generator : generators) {
            if (reached >= limit)
                break;
            if (!generator)
                continue;
            if (this->_goalData && GeneratorUnitsOf(generator) >= this->_goalData->amount())
                ++reached;
            else
                this->AddTarget(generator);
        }
        this->SetProgressGoal(reached);
    }

    void OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) override {
        GeneratorUnitIncreased(playerEvent.generatorEntity());
    }
    void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& playerEvent) override {
        GeneratorUnitIncreased(playerEvent.generatorEntity());
    }
    // A generator that reached the units stops being listened to and counts 1.
    virtual void GeneratorUnitIncreased(const std::shared_ptr<IGeneratorEntity>& generatorEntity) {
        if (!generatorEntity || !this->_goalData || GeneratorUnitsOf(generatorEntity) < this->_goalData->amount())
            return;
        if (this->_targets) {
            const std::shared_ptr<IEntityController> target = generatorEntity;
            std::erase(*this->_targets, target);
        }
        this->UnsubscribeEventListener(generatorEntity);
        this->ProgressGoal(1);
    }
};

class GetGeneratorUnitsForAllGeneratorsGoal : public GeneratorsAtUnitsGoal<GetGeneratorUnitsForAllGeneratorsGoalData> {
public:
    GetGeneratorUnitsForAllGeneratorsGoal(std::string instanceId,
                                          std::shared_ptr<GetGeneratorUnitsForAllGeneratorsGoalData> goalData,
                                          std::shared_ptr<IGoalSavedData> goalSavedData,
                                          std::shared_ptr<IEventManager> eventManager,
                                          std::shared_ptr<IEntityCache> entityCache);

    // The number of cached generators, counted the first time it is asked
    // (and again while it is 0); held by this object only.
    double targetProgression() const override;
    void Activate() override;

protected:
    mutable double _targetProgression = 0;
};
ENGINE_CLASS(GetGeneratorUnitsForAllGeneratorsGoal, IGoal);

class GetGeneratorUnitsForGeneratorsGoal : public GeneratorsAtUnitsGoal<GetGeneratorUnitsForGeneratorsGoalData> {
public:
    GetGeneratorUnitsForGeneratorsGoal(std::string instanceId,
                                       std::shared_ptr<GetGeneratorUnitsForGeneratorsGoalData> goalData,
                                       std::shared_ptr<IGoalSavedData> goalSavedData,
                                       std::shared_ptr<IEventManager> eventManager,
                                       std::shared_ptr<IEntityCache> entityCache);

    // The record's generatorAmount.
    double targetProgression() const override;
    void Activate() override;
};
ENGINE_CLASS(GetGeneratorUnitsForGeneratorsGoal, IGoal);

class GetGeneratorUnitsForGeneratorTypeGoal : public GeneratorUnitGoal<GetGeneratorUnitsForGeneratorTypeGoalData> {
public:
    GetGeneratorUnitsForGeneratorTypeGoal(std::string instanceId,
                                          std::shared_ptr<GetGeneratorUnitsForGeneratorTypeGoalData> goalData,
                                          std::shared_ptr<IGoalSavedData> goalSavedData,
                                          std::shared_ptr<IEventManager> eventManager,
                                          std::shared_ptr<IEntityCache> entityCache);

    void Activate() override;
    // The generator of the type with the most units seen so far (ties keep the earlier).
    const std::shared_ptr<IGeneratorEntity>& mostUnitsGenerator() const { return _mostUnitsGenerator; }

protected:
    void OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) override;
    void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& playerEvent) override;
    // A generator that now has more units than the most developed one takes
    // its place, and the progress becomes its unit count.
    virtual void GeneratorUnitIncreasedFromAction(const std::shared_ptr<IGeneratorEntity>& eventGenerator);

    std::shared_ptr<IGeneratorEntity> _mostUnitsGenerator;
};
ENGINE_CLASS(GetGeneratorUnitsForGeneratorTypeGoal, IGoal);

class GetTotalGeneratorUnitsGoal : public GeneratorUnitGoal<GetTotalGeneratorUnitsGoalData> {
public:
    GetTotalGeneratorUnitsGoal(std::string instanceId, std::shared_ptr<GetTotalGeneratorUnitsGoalData> goalData,
                               std::shared_ptr<IGoalSavedData> goalSavedData,
                               std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IEntityCache> entityCache);

    void Activate() override;

protected:
    // A purchase adds the first unit.
    void OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) override { OnGoalEventBuyGenerator(playerEvent); }
    void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& playerEvent) override {
        OnGoalEvent(playerEvent);
    }
    virtual void OnGoalEventBuyGenerator(BuyGeneratorPlayerEvent& playerEvent);
    // Adds the units added.
    virtual void OnGoalEvent(IncrementGeneratorUnitPlayerEvent& playerEvent);
};
ENGINE_CLASS(GetTotalGeneratorUnitsGoal, IGoal);

class HitGeneratorUnitTargetsGoal : public Goal<HitGeneratorUnitTargetsGoalData> {
public:
    HitGeneratorUnitTargetsGoal(std::string instanceId, std::shared_ptr<HitGeneratorUnitTargetsGoalData> goalData,
                                std::shared_ptr<IGoalSavedData> goalSavedData,
                                std::shared_ptr<IEventManager> eventManager,
                                std::shared_ptr<IEntityCache> entityCache);

    // The saved target once created; before that the smaller of the amount
    // and the unit targets still open over every cached generator.
    double targetProgression() const override;
    void Activate() override;

protected:
    // The unit targets of the generator's sequence it has not passed yet (never below 0).
    virtual int32_t GetAvailableUnitTargets(const std::shared_ptr<IGeneratorEntity>& generatorEntity) const;
    // Adds the targets passed.
    virtual void OnGeneratorUnitTargetHit(GeneratorUnitTargetHitEvent& hitEvent);

    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
};
ENGINE_CLASS(HitGeneratorUnitTargetsGoal, IGoal);

} // namespace Ticwork
