#pragma once
// Goals that count what the player does with generators: buying them,
// automating them and collecting from them. On activation a kind listens to
// the cached generators that pass its test, with the generator as the bus
// instance. A generator is "of the type" when the id of its generator record
// (generatorData) is the goal's generatorId; several generators may share
// that record.
//
//   kind                           listens to                     initial progress       per event
//   BuyGeneratorTypeGoal           unbought generators of type    bought ones of type    1 (then stops listening)
//   AutomateGeneratorTypeGoal      unautomated ones of type       automated ones of type 1 (then stops listening)
//   AutomateGeneratorsGoal         every unautomated generator    automated ones         1 (then stops listening)
//   CollectFromGeneratorTypeGoal   every generator of the type    none                   the cycles collected
//
// The buy and automate kinds count from the world on every activation, so a
// goal reloaded after a restart shows what the player owns now. A world that
// cannot satisfy the goal is logged ("Not enough eligible generators in the
// stage. Have: {0} Need: {1}"); the goal stays active with what it found.
//
// Descriptions fill the term named after the record class: {0} = the
// generator's localised name (buy and automate of a type); the term alone
// (automate any); {0} = the amount, {1} = the generator's name (collect).
#include <cstdint>
#include <memory>
#include <string>

#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"

namespace Ticwork {

// Whether the generator's record is the one of that id.
bool IsGeneratorOfType(const std::shared_ptr<IGeneratorEntity>& generator, const std::string& generatorId);

// ---- Records ----------------------------------------------------------------

// What the records of the kinds aimed at one generator type share: `_generatorId`.
class GeneratorTypeGoalData : public GoalData {
public:
    const std::string& generatorId() const { return _generatorId; }
    void DeclareGuidReferences(GuidReferences& references) const;

protected:
    GeneratorTypeGoalData() = default;
    GeneratorTypeGoalData(Engine::TypeId recordClass, std::string id, std::string rewardId, int32_t amount,
                          std::string generatorId);

private:
    std::string _generatorId;
    ENGINE_JSON_FIELDS(GeneratorTypeGoalData, GoalData, _generatorId)
};
ENGINE_CLASS(GeneratorTypeGoalData, GoalData);

class BuyGeneratorTypeGoalData : public GeneratorTypeGoalData {
public:
    BuyGeneratorTypeGoalData() = default;
    BuyGeneratorTypeGoalData(std::string id, std::string rewardId, int32_t amount, std::string generatorId);

    // "{0}" = the generator's localised name.
    std::string ToString() const override;
    // A BuyGeneratorTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(BuyGeneratorTypeGoalData, GeneratorTypeGoalData)
};
ENGINE_CLASS(BuyGeneratorTypeGoalData, GeneratorTypeGoalData);

class AutomateGeneratorTypeGoalData : public GeneratorTypeGoalData {
public:
    AutomateGeneratorTypeGoalData() = default;
    AutomateGeneratorTypeGoalData(std::string id, std::string rewardId, int32_t amount, std::string generatorId);

    // "{0}" = the generator's localised name.
    std::string ToString() const override;
    // An AutomateGeneratorTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(AutomateGeneratorTypeGoalData, GeneratorTypeGoalData)
};
ENGINE_CLASS(AutomateGeneratorTypeGoalData, GeneratorTypeGoalData);

class AutomateGeneratorsGoalData : public GoalData {
public:
    AutomateGeneratorsGoalData() = default;
    AutomateGeneratorsGoalData(std::string id, std::string rewardId, int32_t amount);

    // The term's text through the formatter with no arguments.
    std::string ToString() const override;
    // An AutomateGeneratorsGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(AutomateGeneratorsGoalData, GoalData)
};
ENGINE_CLASS(AutomateGeneratorsGoalData, GoalData);

class CollectFromGeneratorTypeGoalData : public GeneratorTypeGoalData {
public:
    CollectFromGeneratorTypeGoalData() = default;
    CollectFromGeneratorTypeGoalData(std::string id, std::string rewardId, int32_t amount, std::string generatorId);

    // "{0}" = the amount as a plain number, "{1}" = the generator's localised name.
    std::string ToString() const override;
    // A CollectFromGeneratorTypeGoal.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    ENGINE_JSON_FIELDS(CollectFromGeneratorTypeGoalData, GeneratorTypeGoalData)
};
ENGINE_CLASS(CollectFromGeneratorTypeGoalData, GeneratorTypeGoalData);

class BuyGeneratorTypeGoalDataAsset final : public GoalDataAsset<BuyGeneratorTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(BuyGeneratorTypeGoalDataAsset);

class AutomateGeneratorTypeGoalDataAsset final : public GoalDataAsset<AutomateGeneratorTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(AutomateGeneratorTypeGoalDataAsset);

class AutomateGeneratorsGoalDataAsset final : public GoalDataAsset<AutomateGeneratorsGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(AutomateGeneratorsGoalDataAsset);

class CollectFromGeneratorTypeGoalDataAsset final : public GoalDataAsset<CollectFromGeneratorTypeGoalData> {
public:
    using GoalDataAsset::GoalDataAsset;
};
ENGINE_CLASS(CollectFromGeneratorTypeGoalDataAsset);

// ---- Kinds ----------------------------------------------------------------------

class BuyGeneratorTypeGoal : public Goal<BuyGeneratorTypeGoalData> {
public:
    BuyGeneratorTypeGoal(std::string instanceId, std::shared_ptr<BuyGeneratorTypeGoalData> goalData,
                         std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                         std::shared_ptr<IEntityCache> entityCache);

    void Activate() override;

protected:
    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    // The generator is bought: it is no longer listened to, and counts 1.
    virtual void OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent);
};
ENGINE_CLASS(BuyGeneratorTypeGoal, IGoal);

// What the two automate kinds share: the candidates are the generators the
// kind accepts; those already automated count at once, the others are
// listened to until they are automated.
template <class TData>
class AutomateGoal : public Goal<TData> {
public:
    void Activate() override;

protected:
    using Goal<TData>::Goal;
    // Whether the generator is one the goal counts.
    virtual bool IsCandidate(const std::shared_ptr<IGeneratorEntity>& generator) const = 0;
    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    // The generator is automated: it is no longer listened to, and counts 1.
    virtual void OnAutomateGenerator(AutomateGeneratorPlayerEvent& playerEvent);
};

class AutomateGeneratorTypeGoal : public AutomateGoal<AutomateGeneratorTypeGoalData> {
public:
    AutomateGeneratorTypeGoal(std::string instanceId, std::shared_ptr<AutomateGeneratorTypeGoalData> goalData,
                              std::shared_ptr<IGoalSavedData> goalSavedData,
                              std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IEntityCache> entityCache);

protected:
    // The generators of the record's type.
    bool IsCandidate(const std::shared_ptr<IGeneratorEntity>& generator) const override;
};
ENGINE_CLASS(AutomateGeneratorTypeGoal, IGoal);

class AutomateGeneratorsGoal : public AutomateGoal<AutomateGeneratorsGoalData> {
public:
    AutomateGeneratorsGoal(std::string instanceId, std::shared_ptr<AutomateGeneratorsGoalData> goalData,
                           std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
                           std::shared_ptr<IEntityCache> entityCache);

protected:
    // Every generator.
    bool IsCandidate(const std::shared_ptr<IGeneratorEntity>& generator) const override;
};
ENGINE_CLASS(AutomateGeneratorsGoal, IGoal);

class CollectFromGeneratorTypeGoal : public Goal<CollectFromGeneratorTypeGoalData> {
public:
    CollectFromGeneratorTypeGoal(std::string instanceId, std::shared_ptr<CollectFromGeneratorTypeGoalData> goalData,
                                 std::shared_ptr<IGoalSavedData> goalSavedData,
                                 std::shared_ptr<IEventManager> eventManager,
                                 std::shared_ptr<IEntityCache> entityCache);

    void Activate() override;

protected:
    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override;
    // Adds the cycles collected at once.
    virtual void OnCollectFromGenerator(CollectFromGeneratorPlayerEvent& playerEvent);
};
ENGINE_CLASS(CollectFromGeneratorTypeGoal, IGoal);

// "Not enough eligible generators in the stage. Have: {have} Need: {need}".
std::string NotEnoughGeneratorsMessage(const std::string& have, double need);

} // namespace Ticwork
