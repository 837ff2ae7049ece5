#pragma once
// The framework service of the economy's formulas: the payout of one
// production cycle, the cycle's duration in ms, the price of further
// generator units, how many units the player can afford, and a stage's
// ascension power. Every formula can pass its raw result through the
// modifier manager for the matching category kind, leaving out the given
// modifiers (the payout projection computes rates without particular boosts
// so). Nothing here throws: faults are logged and answered with a safe number.
//
//   formula           generator                               collector
//   payout            GeneratorPayoutModifierCategoryData     CollectorPayoutModifierCategoryData
//   duration          GeneratorSpeedModifierCategoryData      CollectorSpeedModifierCategoryData
//   unit price        GeneratorUnitCostModifierCategoryData   -
//   ascension power   AscensionPowerModifierCategoryData (the stage)
#include <cstdint>

#include "economy/IModifier.h"
#include "economy/IProducerEntities.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IService.h"
#include "idle/IStage.h"

namespace Ticwork {

class IEconomy : public IService {
public:
    // Without modifiers: a generator's base payout times its units, any other
    // producer's base payout.
    virtual double GetPayout(const IBaseCollectorEntity& entity) = 0;
    virtual double GetPayout(const IBaseCollectorEntity& entity, bool applyModifiers,
                             const ModifierList& excludedModifiers = {}) = 0;
    // The balance record's duration in ms, without modifiers (a collector's
    // initial duration until its first collection).
    virtual int64_t GetDuration(const IBaseCollectorEntity& entity) = 0;
    // At least 1 ms; rounded half to even.
    virtual int64_t GetDuration(const IBaseCollectorEntity& entity, bool applyModifiers,
                                const ModifierList& excludedModifiers = {}) = 0;
    // The units affordable up to the next unit target; 0 once every target is passed.
    virtual int32_t GetAffordableUnitsToNextTarget(const IGeneratorEntity& generator, bool applyModifiers,
                                                   const ModifierList& excludedModifiers = {}) = 0;
    // The units the player's amount of the unit currency covers, at most
    // `maxCap` (-1: no cap).
    virtual int32_t GetMaxAffordableUnits(const IGeneratorEntity& generator, bool applyModifiers,
                                          int32_t maxCap = -1, const ModifierList& excludedModifiers = {}) = 0;
    // The summed price of the next `unitsToIncrease` units, each rounded up
    // and modified on its own.
    virtual double GetIncrementGeneratorUnitCost(int32_t unitsToIncrease, const IGeneratorEntity& generator,
                                                 bool applyModifiers,
                                                 const ModifierList& excludedModifiers = {}) = 0;
    virtual double GetAscensionPower(const IStage& stage, bool applyModifiers = true, double ascensionPower = 1.0,
                                     const ModifierList& excludedModifiers = {}) = 0;
};
ENGINE_INTERFACE(IEconomy, IService);

} // namespace Ticwork
