/*
 * Gives both kinds of producer one shared set of input slots, with two thin layers of typed access
 * on top. Each getter casts the base slot anew and each setter writes that same slot, so no second
 * copy of a record can fall out of step. An empty slot and a slot of another kind both read as
 * null, so a caller tests the result before using it.
 */
#pragma once
// The bundles that carry a producer's records, characters and services from
// its entity record's Create into the entity's one constructor. The base
// slots hold the records through their base interfaces; the generator and
// collector bundles read them as their own kinds (null when a slot holds
// another kind).
#include <memory>
#include <string>

#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IGeneratorUnitTarget.h"
#include "economy/IProducerData.h"
#include "idle/EventManager.h"
#include "idle/TimerService.h"

namespace Ticwork {

struct BaseCollectorEntityParameters {
    std::string instanceId;
    std::shared_ptr<IBaseCollectorEntityData> baseCollectorEntityData;
    std::shared_ptr<IBaseCollectorEntitySavedData> baseCollectorEntitySavedData;
    std::shared_ptr<IBaseCollectorBalanceData> baseCollectorBalanceData;
    std::shared_ptr<IBaseCollectorData> baseCollectorData;
    CharacterList characters;
    std::shared_ptr<ICurrencyManager> currencyManager;
    std::shared_ptr<IEconomy> economy;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ITimerService> timerService;
};

struct GeneratorEntityParameters : BaseCollectorEntityParameters {
    // Held directly, with no base slot or cast, since the shared part has no place for unit
    // targets.
    std::shared_ptr<IGeneratorUnitTargetSequence> generatorUnitTargetSequence;

    // The cast pointer shares ownership with the slot. It is worked out on each call, so a record
    // put into the slot later is seen by the next read.
    std::shared_ptr<IGeneratorData> generatorData() const {
        return std::dynamic_pointer_cast<IGeneratorData>(baseCollectorData);
    }
    std::shared_ptr<IGeneratorEntityData> generatorEntityData() const {
        return std::dynamic_pointer_cast<IGeneratorEntityData>(baseCollectorEntityData);
    }
    std::shared_ptr<IGeneratorBalanceData> generatorBalanceData() const {
        return std::dynamic_pointer_cast<IGeneratorBalanceData>(baseCollectorBalanceData);
    }
    std::shared_ptr<IGeneratorEntitySavedData> generatorEntitySavedData() const {
        return std::dynamic_pointer_cast<IGeneratorEntitySavedData>(baseCollectorEntitySavedData);
    }
    // Write the base slots.
    void SetGeneratorData(std::shared_ptr<IGeneratorData> data) { baseCollectorData = std::move(data); }
    // Replaces the record for readers of the base slot too. Taking the generator kind means
    // generatorBalanceData() finds it again unless null was passed.
    void SetGeneratorBalanceData(std::shared_ptr<IGeneratorBalanceData> data) {
        baseCollectorBalanceData = std::move(data);
    }
};

// Adds no storage of its own: the collector kinds are views of the base slots.
struct CollectorEntityParameters : BaseCollectorEntityParameters {
    std::shared_ptr<ICollectorData> collectorData() const {
        return std::dynamic_pointer_cast<ICollectorData>(baseCollectorData);
    }
    std::shared_ptr<ICollectorEntityData> collectorEntityData() const {
        return std::dynamic_pointer_cast<ICollectorEntityData>(baseCollectorEntityData);
    }
    std::shared_ptr<ICollectorBalanceData> collectorBalanceData() const {
        return std::dynamic_pointer_cast<ICollectorBalanceData>(baseCollectorBalanceData);
    }
    std::shared_ptr<ICollectorEntitySavedData> collectorEntitySavedData() const {
        return std::dynamic_pointer_cast<ICollectorEntitySavedData>(baseCollectorEntitySavedData);
    }
    // A direct write to the base slot could put in a record of another kind; this signature
    // accepts collector records.
    void SetCollectorData(std::shared_ptr<ICollectorData> data) { baseCollectorData = std::move(data); }
    void SetCollectorBalanceData(std::shared_ptr<ICollectorBalanceData> data) {
        baseCollectorBalanceData = std::move(data);
    }
};

} // namespace Ticwork
