/*
 * Applies a category's operation to a value in place: the base rule adds or multiplies, while the
 * two speed kinds override it to work on a duration. Each kind also names the entity interface it
 * targets, through lists shared by kinds with the same target. Applying changes nothing in the
 * record, so the result depends on the amount, the value passed in and the stored operation.
 */
#include "economy/ModifierCategoryData.h"

#include "economy/EconomyText.h"
#include "economy/IProducerEntities.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "idle/IStage.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "idle/TimerUtil.h"

namespace Ticwork {

namespace {

constexpr double MIN_DURATION = 1;

const std::vector<Engine::TypeId>& GeneratorTargets() {
    // Built on the first call and kept from then on, so the overrides can return it by reference.
    static const std::vector<Engine::TypeId> targets{Engine::Types::Of<IGeneratorEntity>()};
    return targets;
}

const std::vector<Engine::TypeId>& CollectorTargets() {
    static const std::vector<Engine::TypeId> targets{Engine::Types::Of<ICollectorEntity>()};
    return targets;
}

const std::vector<Engine::TypeId>& StageTargets() {
    static const std::vector<Engine::TypeId> targets{Engine::Types::Of<IStage>()};
    return targets;
}

} // namespace

ModifierCategoryData::ModifierCategoryData() : _id(Engine::Guid::NewText()) {}

// Only these three fields are carried over; targets and rule come from the class being
// constructed, not from the source.
ModifierCategoryData::ModifierCategoryData(const IModifierCategoryData& other)
    : _id(other.id()), _operation(other.operation()), _priority(other.priority()) {}

ModifierCategoryData::ModifierCategoryData(std::string id, int32_t priority, std::string operation)
    : _id(std::move(id)), _operation(std::move(operation)), _priority(priority) {}

// The order of calls matters: "+" 10 then "*" 2 turns 100 into 220, the other way round into 210.
void ModifierCategoryData::Apply(double amount, double& value) const {
    if (_operation == ModifierOperator::PLUS) {
        value = value + amount;
    } else if (_operation == ModifierOperator::MULTIPLY) {
        value = value * amount;
    } else {
        // Built for the log and not thrown here. A record whose operation was never filled in also
        // ends up here.
        TicworkLog::LogException(DataNotFoundException("Invalid symbol [" + _operation +
                                                       "] found for the ModifierCategoryData " + _id + "."));
    }
}

// From a duration of 5000, "+" 1.5 gives 3500 and "*" 2 gives 2500; a factor below 1 lengthens it,
// so "*" 0.5 gives 10000.
void ModifierCategoryData::ApplySpeed(std::string_view kindName, double amount, double& value) const {
    if (_operation == ModifierOperator::PLUS) {
        // The amount is seconds taken off the duration.
        value = value - static_cast<double>(TimerUtil::SecondsToMilliseconds(static_cast<float>(amount)));
    } else if (_operation == ModifierOperator::MULTIPLY) {
        // The amount is a speed factor.
        value = value / amount;
    }
    // Taking 2 seconds off 1000 ms gives -1000, which becomes 1. The warning precedes the
    // assignment so that it shows the rejected value.
    if (value < MIN_DURATION) {
        Engine::Log::Warning(std::string(kindName) + ": " + _id +
                             " is attempting to modify the speed: " + EconomyText::Number(value) +
                             " to be lower than the minimum generator speed: " + EconomyText::Number(MIN_DURATION));
        value = MIN_DURATION;
    }
}

const std::vector<Engine::TypeId>& GeneratorPayoutModifierCategoryData::targetModifiableTypes() const {
    return GeneratorTargets();
}

const std::vector<Engine::TypeId>& GeneratorSpeedModifierCategoryData::targetModifiableTypes() const {
    return GeneratorTargets();
}

void GeneratorSpeedModifierCategoryData::Apply(double amount, double& value) const {
    ApplySpeed("GeneratorSpeedModifierCategoryData", amount, value);
}

// Keeps the base rule, so a factor below 1 lowers the cost: "*" 0.5 turns 80 into 40.
const std::vector<Engine::TypeId>& GeneratorUnitCostModifierCategoryData::targetModifiableTypes() const {
    return GeneratorTargets();
}

const std::vector<Engine::TypeId>& CollectorPayoutModifierCategoryData::targetModifiableTypes() const {
    return CollectorTargets();
}

const std::vector<Engine::TypeId>& CollectorSpeedModifierCategoryData::targetModifiableTypes() const {
    return CollectorTargets();
}

void CollectorSpeedModifierCategoryData::Apply(double amount, double& value) const {
    ApplySpeed("CollectorSpeedModifierCategoryData", amount, value);
}

const std::vector<Engine::TypeId>& AscensionPowerModifierCategoryData::targetModifiableTypes() const {
    return StageTargets();
}

const std::vector<Engine::TypeId>& AscensionHardCurrencyModifierCategoryData::targetModifiableTypes() const {
    return StageTargets();
}

// Authored JSON uses this array name and these class names, so a rename must be made in the data
// too.
TICWORK_STATIC_DATA_ARRAY(IModifierCategoryData, "_modifierCategoryData");
TICWORK_STATIC_DATA_ASSET(GeneratorPayoutModifierCategoryDataAsset);
TICWORK_STATIC_DATA_ASSET(GeneratorSpeedModifierCategoryDataAsset);
TICWORK_STATIC_DATA_ASSET(GeneratorUnitCostModifierCategoryDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectorPayoutModifierCategoryDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectorSpeedModifierCategoryDataAsset);
TICWORK_STATIC_DATA_ASSET(AscensionPowerModifierCategoryDataAsset);
TICWORK_STATIC_DATA_ASSET(AscensionHardCurrencyModifierCategoryDataAsset);

} // namespace Ticwork
