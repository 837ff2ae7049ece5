/*
 * Feeds economy formulas with producers whose answers are fixed by the records put into them. A
 * parameter bundle is moved into TestGenerator or TestCollector, and the shared template base
 * hands its records back through the producer interfaces, so a formula reads the same objects the
 * test filled in. ProducerWorld adds the running side: it builds the economy on top of the
 * services of EconomyWorld, reads the producer database when LoadProducers is called, and turns
 * finished load tasks into plain pointers. The free functions at the end make balance records and
 * target sequences in memory, without the database.
 */
#pragma once
// Shared pieces of the producer tests: test producers that hold real records
// (built from the parameter bundle an entity record fills, for formulas that
// need a producer in a given state without its commands), a world of
// framework services with the economy bound and the producer database
// loaded, and small record makers. The entity records themselves build the
// real GeneratorEntity and CollectorEntity.
#include <memory>
#include <string>
#include <vector>

#include "economy/Economy.h"
#include "economy/GeneratorUnitTargetData.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/GeneratorUnitTargetSequence.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerData.h"
#include "economy/ProducerParameters.h"
#include "economy/ProducerSavedData.h"

#include "economy/EconomyTestSupport.h"

#include "engine/core/Runtime.h"

namespace ProducerTestSupport {

using EconomyTestSupport::DataFolder;

inline std::filesystem::path ProducerDatabaseFile() {
    return DataFolder() / "Resources/Databases/ProducerEntitiesDatabase.json";
}

// What both test producers answer from their bundle. Commands and states are
// the real producers' business: here they do nothing.
template <class TParameters>
class TestProducerBase : public virtual Ticwork::IBaseCollectorEntity {
public:
    using Ticwork::IBaseCollectorEntity::Cleanup;

    // The bundle is taken by value and moved in. Its records are shared pointers, so a test that
    // keeps one can change it later and the producer's answers follow.
    explicit TestProducerBase(TParameters parameters) : _parameters(std::move(parameters)) {}

    const TParameters& parameters() const { return _parameters; }

    // A bundle without entity data gives an empty id instead of a null dereference, so a test may
    // leave out records its formula does not read.
    std::string staticDataId() const override {
        return _parameters.baseCollectorEntityData ? _parameters.baseCollectorEntityData->id() : std::string();
    }
    std::string instanceId() const override { return _parameters.instanceId; }
    // The data record doubles as the modifiable data: this is the same object as
    // baseCollectorData(), seen through another interface.
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return _parameters.baseCollectorData; }

    const Ticwork::CharacterList& characters() const override { return _parameters.characters; }
    std::shared_ptr<Ticwork::IBaseCollectorEntityData> baseCollectorEntityData() const override {
        return _parameters.baseCollectorEntityData;
    }
    std::shared_ptr<Ticwork::IBaseCollectorData> baseCollectorData() const override {
        return _parameters.baseCollectorData;
    }
    std::shared_ptr<Ticwork::IBaseCollectorBalanceData> baseCollectorBalanceData() const override {
        return _parameters.baseCollectorBalanceData;
    }
    std::shared_ptr<Ticwork::IBaseCollectorEntitySavedData> baseCollectorEntitySavedData() const override {
        return _parameters.baseCollectorEntitySavedData;
    }
    // There is no state object, so code under test that dereferences the state cannot use these
    // producers. The state type below stays WaitToBuy even when the saved record says the producer
    // is purchased.
    std::shared_ptr<Ticwork::IGeneratorState> generatorState() const override { return nullptr; }
    Ticwork::GeneratorStateType generatorStateType() const override { return Ticwork::GeneratorStateType::WaitToBuy; }
    // Duration and both payout figures are a constant 0 whatever the balance record says. A
    // formula must take its numbers from the records to give a meaningful result here.
    int64_t duration() const override { return 0; }
    double payout() const override { return 0; }
    double payoutCurrencyPerMillisecond() const override { return 0; }
    // Without a balance record the price is 0, which a test cannot tell apart from a record whose
    // cost is 0.
    double costToBuy() const override {
        return _parameters.baseCollectorBalanceData ? _parameters.baseCollectorBalanceData->costToBuy() : 0;
    }
    void Initialize() override {}
    void Cleanup() override {}
    bool CanBuy() const override { return false; }
    bool MeetsBuyUnlockRequirements() const override { return false; }
    void Buy() override {}
    // Read from the saved record on each call, not remembered, so changing that record changes the
    // answer at once. No saved record counts as not bought.
    bool IsBought() const override {
        return _parameters.baseCollectorEntitySavedData && _parameters.baseCollectorEntitySavedData->isPurchased();
    }
    bool CanCollect() const override { return false; }
    bool Collect(int64_t) override { return false; }
    void ChangeState(Ticwork::GeneratorStateType) override {}

private:
    TParameters _parameters;
};

// Virtual inheritance gives the base template and IGeneratorEntity one common IBaseCollectorEntity
// part, so the template's overrides also serve the generator interface. Instances have to be owned
// by a shared_ptr, because Cleanup with a cache calls shared_from_this.
class TestGenerator : public TestProducerBase<Ticwork::GeneratorEntityParameters>,
                      public virtual Ticwork::IGeneratorEntity,
                      public std::enable_shared_from_this<TestGenerator> {
public:
    using TestProducerBase::TestProducerBase;
    using TestProducerBase::Cleanup;

    // Takes the generator itself out of the cache; a null cache is ignored. This overload would
    // hide the Cleanup without arguments, hence the using declaration above.
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>& entityCache) override {
        if (entityCache)
            entityCache->RemoveEntity(shared_from_this());
    }

    // As a modifier: its balance record's records at the level of the targets passed.
    std::string modifierId() const override { return instanceId(); }
    // Applies from the first target hit on. The index counts from 0 while the hits count from 1:
    // two hits give index 1, and no hits give -1, which is why this check has to come before the
    // index is used.
    bool canBeApplied() const override { return TargetHit() > 0; }
    int32_t modifierDataIndex() const override { return TargetHit() - 1; }
    std::shared_ptr<Ticwork::IModifierDataCollection> modifierDataCollection() const override {
        return parameters().generatorBalanceData();
    }

    std::shared_ptr<Ticwork::IGeneratorUnitTargetSequence> generatorUnitTargetSequence() const override {
        return parameters().generatorUnitTargetSequence;
    }
    std::shared_ptr<Ticwork::IGeneratorEntityData> generatorEntityData() const override {
        return parameters().generatorEntityData();
    }
    std::shared_ptr<Ticwork::IGeneratorData> generatorData() const override { return parameters().generatorData(); }
    std::shared_ptr<Ticwork::IGeneratorBalanceData> generatorBalanceData() const override {
        return parameters().generatorBalanceData();
    }
    std::shared_ptr<Ticwork::IGeneratorEntitySavedData> generatorEntitySavedData() const override {
        return parameters().generatorEntitySavedData();
    }
    double costToAutomate() const override {
        auto balance = generatorBalanceData();
        return balance ? balance->costToAutomate() : 0;
    }
    bool CanAutomate() const override { return false; }
    bool IsAutomated() const override {
        auto saved = generatorEntitySavedData();
        return saved && saved->isAutomated();
    }
    bool MeetsAutomationUnlockRequirements() const override { return false; }
    void Automate() override {}
    bool CanIncrementGeneratorUnit(int32_t) const override { return false; }
    void IncrementGeneratorUnit(int32_t) override {}

private:
    // A missing saved record counts as no targets hit, so such a generator is not applied as a
    // modifier.
    int32_t TargetHit() const {
        auto saved = generatorEntitySavedData();
        return saved ? saved->generatorUnitTargetHit() : 0;
    }
};
ENGINE_CLASS(TestGenerator, Ticwork::IGeneratorEntity);

// The collector counterpart, with the same ownership rule for Cleanup. It adds record accessors
// but no modifier answers, unit targets or automation.
class TestCollector : public TestProducerBase<Ticwork::CollectorEntityParameters>,
                      public virtual Ticwork::ICollectorEntity,
                      public std::enable_shared_from_this<TestCollector> {
public:
    using TestProducerBase::TestProducerBase;
    using TestProducerBase::Cleanup;

    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>& entityCache) override {
        if (entityCache)
            entityCache->RemoveEntity(shared_from_this());
    }

    std::shared_ptr<Ticwork::ICollectorEntityData> collectorEntityData() const override {
        return parameters().collectorEntityData();
    }
    std::shared_ptr<Ticwork::ICollectorEntitySavedData> collectorEntitySavedData() const override {
        return parameters().collectorEntitySavedData();
    }
    std::shared_ptr<Ticwork::ICollectorBalanceData> collectorBalanceData() const override {
        return parameters().collectorBalanceData();
    }
    std::shared_ptr<Ticwork::ICollectorData> collectorData() const override { return parameters().collectorData(); }
};
ENGINE_CLASS(TestCollector, Ticwork::ICollectorEntity);

// The economy's world with the economy service bound, the unit-target hit
// event pooled and the producer database loaded, on content "main".
class ProducerWorld : public EconomyTestSupport::EconomyWorld {
public:
    // The base constructor runs first, so the currencies and modifiers handed to the economy
    // already exist. The producer database is not read here; a test calls LoadProducers itself.
    explicit ProducerWorld(const std::filesystem::path& saveFolder) : EconomyWorld(saveFolder) {
        economy = std::make_shared<Ticwork::Economy>(currencies, modifiers);
        container->Bind<Ticwork::IEconomy>(std::static_pointer_cast<Ticwork::IEconomy>(economy));
        economy->Load({});
        pools->AddEventToPool<Ticwork::GeneratorUnitTargetHitEvent>();
    }
    // This body runs before the base class and its services are destroyed, so the economy is
    // cleaned up while they still exist.
    ~ProducerWorld() { economy->Cleanup(); }

    std::vector<std::string> LoadProducers() { return LoadDatabase(ProducerDatabaseFile()); }

    // Runs a task the records complete at once; its result, or null when it failed.
    template <class T>
    std::shared_ptr<T> Finish(Engine::Task<std::shared_ptr<T>> task) {
        // Nothing waits here: a task that is still running gives null just like one that failed.
        // The helper therefore fits loads that finish within the call.
        if (!task.IsCompletedSuccessfully())
            return nullptr;
        return task.Result();
    }

    template <class T, class TData>
    std::shared_ptr<T> Load(const std::string& id) {
        return Finish(loader->LoadEntity<T, TData>(id));
    }

    std::shared_ptr<Ticwork::Economy> economy;
};

// A generator balance record with the unit-price numbers and a payout.
inline std::shared_ptr<Ticwork::GeneratorBalanceData> GeneratorBalance(
    const std::string& id, double baseGeneratorUnitCost, double rampingCoefficient, double basePayout = 1,
    float baseDurationInSeconds = 1) {
    // The duration is given in seconds, while the producers' own durations are in milliseconds.
    // Payout and unit price both use coins, and fields not set here keep the defaults of their
    // value structs.
    Ticwork::BaseCollectorBalanceValues base;
    base.id = id;
    base.basePayout = basePayout;
    base.baseDurationInSeconds = baseDurationInSeconds;
    base.payoutCurrencyId = "coins";
    Ticwork::GeneratorBalanceValues generator;
    generator.baseGeneratorUnitCost = baseGeneratorUnitCost;
    generator.rampingCoefficient = rampingCoefficient;
    generator.generatorUnitCurrencyId = "coins";
    return std::make_shared<Ticwork::GeneratorBalanceData>(std::move(base), std::move(generator));
}

// A sequence entity over in-memory targets of these amounts.
inline std::shared_ptr<Ticwork::GeneratorUnitTargetSequence> Sequence(const std::string& id,
                                                                      const std::vector<int32_t>& amounts) {
    Ticwork::GeneratorUnitTargetSequenceParameters parameters;
    parameters.instanceId = id;
    std::vector<std::string> ids;
    for (size_t i = 0; i < amounts.size(); ++i) {
        // Names come from the sequence id and the position: id "s" with amounts 10 and 20 gives
        // targets s_t0 and s_t1 with rewards reward_s_t0 and reward_s_t1. The amounts keep the
        // order given; they are not sorted.
        const std::string targetId = id + "_t" + std::to_string(i);
        ids.push_back(targetId);
        parameters.unitTargetsData.push_back(
            std::make_shared<Ticwork::GeneratorUnitTargetData>(targetId, amounts[i], "reward_" + targetId));
    }
    // The record's ids and the target list are filled in the same loop, so entry i of one matches
    // entry i of the other. Empty amounts leave both empty.
    parameters.generatorUnitTargetSequenceData =
        std::make_shared<Ticwork::GeneratorUnitTargetSequenceData>(id, std::move(ids));
    return std::make_shared<Ticwork::GeneratorUnitTargetSequence>(std::move(parameters));
}

} // namespace ProducerTestSupport
