#pragma once
// The framework's economy service (bound as IEconomy), made with the
// currency manager and the modifier manager.
//
//   payout        generator: (double) units x basePayout; other producers: basePayout
//   duration      the balance record's ms (a collector's initial duration until its first
//                 collection), modified as a double, at least 1 ms, rounded half to even;
//                 a value beyond the 64-bit range (or not a number) answers Int64 max
//   unit price    for a unit count n > 0: ceil((r - 1) x (r^(n-1) x base) + base), each
//                 operation rounded on its own (the build uses no fused multiply-add)
//   affordable    the walk from the owned units adds one price at a time and stops at the
//                 first unit the amount does not cover, or at the cap
//
// The affordability walk also stops at a price that is not a positive
// number (a zero base price, a "*0" or negative unit-cost modifier: the
// running sum would never pass the amount) with one log line, and it counts
// at most MAX_AFFORDABLE_UNITS units, so it always ends.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IModifierManager.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class Economy : public IEconomy {
public:
    static constexpr int32_t DEFAULT_ASCENSION_POWER = 1;
    // The most units one affordability walk counts.
    static constexpr int32_t MAX_AFFORDABLE_UNITS = 100000;

    Economy(std::shared_ptr<ICurrencyManager> currencyManager, std::shared_ptr<IModifierManager> modifierManager);

    // Nothing to load: calls back at once.
    void Load(LoadCallback callback) override;
    void Cleanup() override {}

    double GetPayout(const IBaseCollectorEntity& entity) override;
    double GetPayout(const IBaseCollectorEntity& entity, bool applyModifiers,
                     const ModifierList& excludedModifiers = {}) override;
    int64_t GetDuration(const IBaseCollectorEntity& entity) override;
    int64_t GetDuration(const IBaseCollectorEntity& entity, bool applyModifiers,
                        const ModifierList& excludedModifiers = {}) override;
    // A target below the units owned (targets-passed count behind) answers 0.
    int32_t GetAffordableUnitsToNextTarget(const IGeneratorEntity& generator, bool applyModifiers,
                                           const ModifierList& excludedModifiers = {}) override;
    int32_t GetMaxAffordableUnits(const IGeneratorEntity& generator, bool applyModifiers, int32_t maxCap = -1,
                                  const ModifierList& excludedModifiers = {}) override;
    double GetIncrementGeneratorUnitCost(int32_t unitsToIncrease, const IGeneratorEntity& generator,
                                         bool applyModifiers, const ModifierList& excludedModifiers = {}) override;
    double GetAscensionPower(const IStage& stage, bool applyModifiers = true, double ascensionPower = 1.0,
                             const ModifierList& excludedModifiers = {}) override;

protected:
    // (double) generatorUnit x basePayout.
    virtual double GetPayout(double basePayout, int32_t generatorUnit);
    // The price of the unit added to `currentGeneratorUnit` units, from the
    // generator's balance record, modified on its own.
    virtual double GetSingleGeneratorUnitCost(int32_t currentGeneratorUnit, const IGeneratorEntity& generator,
                                              bool applyModifiers, const ModifierList& excludedModifiers);
    // 0 (logged) for a unit count of 0 or less.
    virtual double GetSingleGeneratorUnitCost(double baseGeneratorUnitCost, int32_t currentGeneratorUnit,
                                              double rampingCoefficient);

    const std::shared_ptr<ICurrencyManager>& currencyManager() const { return _currencyManager; }
    const std::shared_ptr<IModifierManager>& modifierManager() const { return _modifierManager; }

private:
    template <ModifierCategoryKind TKind>
    void Apply(const IModifiable& modifiable, double& value, const ModifierList& excludedModifiers);

    const std::shared_ptr<ICurrencyManager> _currencyManager;
    const std::shared_ptr<IModifierManager> _modifierManager;
};
ENGINE_CLASS(Economy, IEconomy);

} // namespace Ticwork
