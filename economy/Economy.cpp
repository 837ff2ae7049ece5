/*
 * Works out what producers pay, how long they take, what their next units cost and how many of
 * those a currency amount covers. Each answer starts from the entity's balance record and saved
 * unit count, and where the caller asks for modifiers they are applied to that base value through
 * the modifier manager. The cost of several units and the affordability walk both add up the same
 * single-unit price, so a change to that price moves both together. The class reads currency
 * amounts but does not spend them, and it keeps no results between calls. A missing balance record
 * is logged and gives a base value of 0.
 */
#include "economy/Economy.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "economy/EconomyText.h"
#include "economy/ModifierCategoryData.h"
#include "economy/ProducerData.h"
#include "economy/ProducerExceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// As a double this value rounds up to 2^63, which no longer fits in 64 bits. The range test
// therefore compares against DURATION_RANGE_END with a strict less-than and not against this
// constant.
constexpr int64_t MAX_DURATION = std::numeric_limits<int64_t>::max();
// 2^63: the first double past the 64-bit range.
constexpr double DURATION_RANGE_END = 9223372036854775808.0;

// Names the entity in the duration warnings. The fallback matters because a missing balance record
// gives a duration of 0, which is itself warned about.
std::string BalanceId(const IBaseCollectorEntity& entity) {
    std::shared_ptr<IBaseCollectorBalanceData> balance = entity.baseCollectorBalanceData();
    return balance ? balance->id() : entity.staticDataId();
}

void LogMissingBalance(const IBaseCollectorEntity& entity, std::string_view what) {
    TicworkLog::LogException(GeneratorException("BaseCollector with id <b>" + entity.staticDataId() +
                                                "</b> has no balance record; its " + std::string(what) + " is 0."));
}

// A generator without saved data counts as owning 0 units, so its payout is 0 and its next target
// is measured from 0.
int32_t GeneratorUnit(const IGeneratorEntity& generator) {
    std::shared_ptr<IGeneratorEntitySavedData> saved = generator.generatorEntitySavedData();
    return saved ? saved->generatorUnit() : 0;
}

// Null when the entity is not a generator. GetPayout and the modified GetDuration ask this before
// AsCollector, so an entity that is both would take the generator modifiers.
const IGeneratorEntity* AsGenerator(const IBaseCollectorEntity& entity) {
    return dynamic_cast<const IGeneratorEntity*>(&entity);
}

const ICollectorEntity* AsCollector(const IBaseCollectorEntity& entity) {
    return dynamic_cast<const ICollectorEntity*>(&entity);
}

} // namespace

// Either manager may be null: without a modifier manager values stay unmodified, and without a
// currency manager the affordable amount is 0.
Economy::Economy(std::shared_ptr<ICurrencyManager> currencyManager, std::shared_ptr<IModifierManager> modifierManager)
    : _currencyManager(std::move(currencyManager)), _modifierManager(std::move(modifierManager)) {}

void Economy::Load(LoadCallback callback) {
    if (callback)
        callback(*this);
}

// TKind selects which category of modifiers is used, and value is changed in place. The template
// can be defined here because it is private and its callers are in this file.
template <ModifierCategoryKind TKind>
void Economy::Apply(const IModifiable& modifiable, double& value, const ModifierList& excludedModifiers) {
    if (_modifierManager)
        _modifierManager->ApplyModifiers<TKind>(modifiable, value, excludedModifiers);
}

// ---- payout ----

double Economy::GetPayout(const IBaseCollectorEntity& entity) {
    return GetPayout(entity, false, {});
}

// Modifiers act on the finished product and not on the payout of one unit: with a base payout of 5
// and 3 units they receive 15.
double Economy::GetPayout(const IBaseCollectorEntity& entity, bool applyModifiers,
                          const ModifierList& excludedModifiers) {
    std::shared_ptr<IBaseCollectorBalanceData> balance = entity.baseCollectorBalanceData();
    if (!balance) {
        LogMissingBalance(entity, "payout");
        return 0;
    }
    const IGeneratorEntity* generator = AsGenerator(entity);
    double value = generator ? GetPayout(balance->basePayout(), GeneratorUnit(*generator)) : balance->basePayout();
    if (applyModifiers) {
        // An entity that is neither a generator nor a collector keeps its base payout even when
        // modifiers are asked for.
        if (generator)
            Apply<GeneratorPayoutModifierCategoryData>(entity, value, excludedModifiers);
        else if (AsCollector(entity))
            Apply<CollectorPayoutModifierCategoryData>(entity, value, excludedModifiers);
    }
    return value;
}

double Economy::GetPayout(double basePayout, int32_t generatorUnit) {
    // A 32-bit unit count converts to double without loss, so the multiplication is the only step
    // that can round.
    return static_cast<double>(generatorUnit) * basePayout;
}

// ---- duration ----

int64_t Economy::GetDuration(const IBaseCollectorEntity& entity) {
    std::shared_ptr<IBaseCollectorBalanceData> balance = entity.baseCollectorBalanceData();
    if (!balance) {
        LogMissingBalance(entity, "duration");
        return 0;
    }
    // Missing saved data counts as not yet collected. With an initial duration of 1000 and a base
    // duration of 5000, a collector answers 1000 until hasCollected() is true and 5000 from then
    // on.
    if (const ICollectorEntity* collector = AsCollector(entity)) {
        std::shared_ptr<ICollectorEntitySavedData> saved = collector->collectorEntitySavedData();
        std::shared_ptr<ICollectorBalanceData> collectorBalance = collector->collectorBalanceData();
        if (collectorBalance && !(saved && saved->hasCollected()))
            return collectorBalance->initialDuration();
    }
    return balance->baseDuration();
}

int64_t Economy::GetDuration(const IBaseCollectorEntity& entity, bool applyModifiers,
                             const ModifierList& excludedModifiers) {
    double duration = static_cast<double>(GetDuration(entity));
    if (applyModifiers) {
        if (AsGenerator(entity))
            Apply<GeneratorSpeedModifierCategoryData>(entity, duration, excludedModifiers);
        else if (AsCollector(entity))
            Apply<CollectorSpeedModifierCategoryData>(entity, duration, excludedModifiers);
    }
    // Compared before rounding, so 0.6 is raised to the minimum with a warning, not rounded up
    // silently. A NaN makes this comparison false and is caught by the range test that follows.
    if (duration < static_cast<double>(BaseCollectorBalanceData::MIN_DURATION)) {
        TicworkLog::LogWarning("Invalid generator duration. Generator: " + BalanceId(entity) +
                               " has invalid a duration of " + EconomyText::Number(duration) +
                               " which is less than the MIN_DURATION: " +
                               std::to_string(BaseCollectorBalanceData::MIN_DURATION));
        return BaseCollectorBalanceData::MIN_DURATION;
    }
    // Checked before the conversion: a double outside the 64-bit range (or
    // not a number) has no integer value.
    if (!(duration < DURATION_RANGE_END)) {
        TicworkLog::LogWarning("Returning value <b>duration: " + EconomyText::Number(duration) +
                               "</b> is outside the range of the type <b>Int64</b> for <b>IGeneratorEntity: " +
                               BalanceId(entity) + "</b>. Returning <b>MaxValue : " + std::to_string(MAX_DURATION) +
                               "</b> instead.");
        return MAX_DURATION;
    }
    // Half to even under the default rounding mode.
    return static_cast<int64_t>(std::nearbyint(duration));
}

// ---- unit prices ----

double Economy::GetSingleGeneratorUnitCost(double baseGeneratorUnitCost, int32_t currentGeneratorUnit,
                                           double rampingCoefficient) {
    // The formula needs at least one owned unit: a count of 0 would raise the coefficient to the
    // power of -1.
    if (currentGeneratorUnit <= 0) {
        TicworkLog::LogException(InvalidGeneratorUnitException(
            "Attempting to get increment progression cost when the current generator unit is 0"));
        return 0;
    }
    // Exactly this order, each operation rounded on its own.
    const double power = std::pow(rampingCoefficient, static_cast<double>(currentGeneratorUnit - 1));
    // With base cost 10, coefficient 1.5 and 3 owned units, power is 2.25, scaled 22.5, increment
    // 11.25 and price 21.25, which is charged as 22. A coefficient of 1 makes growth 0, so each
    // unit then costs the base cost rounded up.
    const double scaled = power * baseGeneratorUnitCost;
    const double growth = rampingCoefficient - 1.0;
    const double increment = growth * scaled;
    const double price = increment + baseGeneratorUnitCost;
    // Rounding up turns a tiny difference into a whole unit of currency: a result just above 21
    // costs 22. That is why regrouping the steps above can change prices.
    return std::ceil(price);
}

// Modifiers act on the price after it was rounded up, and the result is not rounded again. A
// modifier that halves a price of 21 leaves 10.5.
double Economy::GetSingleGeneratorUnitCost(int32_t currentGeneratorUnit, const IGeneratorEntity& generator,
                                           bool applyModifiers, const ModifierList& excludedModifiers) {
    std::shared_ptr<IGeneratorBalanceData> balance = generator.generatorBalanceData();
    if (!balance) {
        LogMissingBalance(generator, "unit price");
        return 0;
    }
    double value = GetSingleGeneratorUnitCost(balance->baseGeneratorUnitCost(), currentGeneratorUnit,
                                              balance->rampingCoefficient());
    if (applyModifiers)
        Apply<GeneratorUnitCostModifierCategoryData>(generator, value, excludedModifiers);
    return value;
}

// Prices each added unit at the count owned just before it. With base cost 10, coefficient 1.5 and
// 3 units owned, adding 2 costs 22 at count 3 plus 27 at count 4, so 49.
double Economy::GetIncrementGeneratorUnitCost(int32_t unitsToIncrease, const IGeneratorEntity& generator,
                                              bool applyModifiers, const ModifierList& excludedModifiers) {
    if (unitsToIncrease <= 0) {
        TicworkLog::LogException(InvalidGeneratorUnitException(
            "Attempting to get the cost of an invalid generatorUnit value. Has the Generator been purchased?"));
        return 0;
    }
    // Checked once before the loop; otherwise a missing record would be logged again for each
    // unit.
    if (!generator.generatorBalanceData()) {
        LogMissingBalance(generator, "unit price");
        return 0;
    }
    // The range is computed in 64 bits because the sum of two 32-bit counts can overflow before it
    // is tested.
    const int64_t first = GeneratorUnit(generator);
    const int64_t end = first + unitsToIncrease;
    if (end - 1 > std::numeric_limits<int32_t>::max()) {
        // No unit count holds the last of these units: they cannot be bought.
        TicworkLog::LogException(InvalidGeneratorUnitException(
            "Adding <b>" + std::to_string(unitsToIncrease) + "</b> units to the <b>" + std::to_string(first) +
            "</b> of IGeneratorEntity <b>" + generator.staticDataId() +
            "</b> leaves the range of a unit count; the price is infinite."));
        // Infinity and not 0, because GeneratorEntity compares the player's amount with this
        // price: 0 would look free, while no finite amount reaches infinity.
        return std::numeric_limits<double>::infinity();
    }
    double sum = 0;
    for (int64_t unit = first; unit < end; ++unit)
        sum = sum + GetSingleGeneratorUnitCost(static_cast<int32_t>(unit), generator, applyModifiers,
                                               excludedModifiers);
    return sum;
}

// ---- affordability ----

int32_t Economy::GetMaxAffordableUnits(const IGeneratorEntity& generator, bool applyModifiers, int32_t maxCap,
                                       const ModifierList& excludedModifiers) {
    std::shared_ptr<IGeneratorBalanceData> balance = generator.generatorBalanceData();
    if (!balance) {
        LogMissingBalance(generator, "affordable unit count");
        return 0;
    }
    const double amount =
        _currencyManager ? _currencyManager->GetCurrencyAmount(balance->generatorUnitCurrencyId()) : 0;
    // The negated test also turns away a NaN amount. A cap of -1 means no cap, and lower values
    // are refused.
    if (!(amount >= 0) || maxCap < -1)
        return 0;

    const int64_t owned = GeneratorUnit(generator);
    double sum = 0;
    // At the top of each pass, count is the number of units already covered and sum is their total
    // price. With an amount of 50 and prices 22, 27 and 36, the sum runs 22, 49, 85, and the third
    // pass returns 2.
    for (int32_t count = 0;; ++count) {
        const int64_t unit = owned + count;
        // Tested before pricing, so the cast of unit to 32 bits below stays in range. A cap above
        // MAX_AFFORDABLE_UNITS also ends here.
        if (count >= MAX_AFFORDABLE_UNITS || unit > std::numeric_limits<int32_t>::max()) {
            TicworkLog::LogWarning("The affordable units of IGeneratorEntity <b>" + generator.staticDataId() +
                                   "</b> stop at <b>" + std::to_string(count) +
                                   "</b>: one count walks at most " + std::to_string(MAX_AFFORDABLE_UNITS) +
                                   " units within the range of a unit count.");
            return count;
        }
        const double price =
            GetSingleGeneratorUnitCost(static_cast<int32_t>(unit), generator, applyModifiers, excludedModifiers);
        // A price that is not a positive number never makes the sum pass the
        // amount: the walk would not end. A free unit under a cap is bought;
        // the cap ends the walk.
        const bool freeUnderCap = price == 0 && maxCap != -1;
        // Written as a negation so that a NaN price stops the walk too, as do negative and
        // infinite prices.
        if (!freeUnderCap && (!(price > 0) || !std::isfinite(price))) {
            // A unit count of 0 or less has reported itself already.
            if (unit > 0)
                TicworkLog::LogException(InvalidGeneratorUnitException(
                    "The price of the unit after <b>" + std::to_string(unit) + "</b> units of IGeneratorEntity <b>" +
                    generator.staticDataId() + "</b> is <b>" + EconomyText::Number(price) +
                    "</b>, which is not a positive number; the affordable units stop at <b>" +
                    std::to_string(count) + "</b>."));
            return count;
        }
        sum = sum + price;
        // The sum already includes the unit just priced but count does not, so count is the answer
        // when the amount falls short. A sum equal to the amount is still affordable.
        if (sum > amount)
            return count;
        // Reached with the unit at index count covered, so a cap of 1 returns 1 on the second
        // pass, after one unit beyond the cap was priced. A cap of 0 returns 0 on the first pass.
        if (maxCap != -1 && maxCap <= count)
            return count;
    }
}

int32_t Economy::GetAffordableUnitsToNextTarget(const IGeneratorEntity& generator, bool applyModifiers,
                                                const ModifierList& excludedModifiers) {
    std::shared_ptr<IGeneratorEntitySavedData> saved = generator.generatorEntitySavedData();
    std::shared_ptr<IGeneratorUnitTargetSequence> sequence = generator.generatorUnitTargetSequence();
    const int32_t targetHit = saved ? saved->generatorUnitTargetHit() : 0;
    const int32_t targets = sequence ? static_cast<int32_t>(sequence->generatorUnitTargets().size()) : 0;
    // The number of targets hit doubles as the index of the next one. A missing sequence counts as
    // having no targets, so for hit counts of 0 or more this return also keeps the null sequence
    // from being used below.
    if (targetHit >= targets)
        return 0;
    // With the next target at 25 and 18 units owned, the cap is 7.
    const int64_t cap =
        static_cast<int64_t>(sequence->GetGeneratorUnitTargetAmount(targetHit)) - GeneratorUnit(generator);
    // A target at or below the units owned leaves nothing to buy towards it
    // (a cap of -1 would read as no cap at all).
    if (cap <= 0)
        return 0;
    // The 64-bit difference is limited to the largest 32-bit value, since a plain cast could turn
    // a large cap into a negative one.
    const int64_t largest = std::numeric_limits<int32_t>::max();
    return GetMaxAffordableUnits(generator, applyModifiers, static_cast<int32_t>(cap < largest ? cap : largest),
                                 excludedModifiers);
}

// ---- ascension ----

double Economy::GetAscensionPower(const IStage& stage, bool applyModifiers, double ascensionPower,
                                  const ModifierList& excludedModifiers) {
    // The starting power comes from the caller and the stage only selects the modifiers, so
    // without modifiers the given value comes back unchanged.
    if (!applyModifiers)
        return ascensionPower;
    double value = ascensionPower;
    Apply<AscensionPowerModifierCategoryData>(stage, value, excludedModifiers);
    return value;
}

} // namespace Ticwork
