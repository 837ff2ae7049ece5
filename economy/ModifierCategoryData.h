#pragma once
// The modifier category records. The seven kinds differ in the entities they
// target and, for the two speed kinds, in how an amount is applied:
//
//   kind                                        targets            Apply
//   GeneratorPayoutModifierCategoryData         IGeneratorEntity   base
//   GeneratorSpeedModifierCategoryData          IGeneratorEntity   speed (duration in ms)
//   GeneratorUnitCostModifierCategoryData       IGeneratorEntity   base
//   CollectorPayoutModifierCategoryData         ICollectorEntity   base
//   CollectorSpeedModifierCategoryData          ICollectorEntity   speed (duration in ms)
//   AscensionPowerModifierCategoryData          IStage             base
//   AscensionHardCurrencyModifierCategoryData   IStage             base
//
// Base: "+" adds the amount, "*" multiplies by it; any other operation
// leaves the value and reports a DataNotFoundException. Speed: "+" takes the
// amount in seconds off the duration (seconds x 1000 in single precision,
// truncated), "*" divides by it as a speed factor, any other operation
// leaves the value; whatever the operation, a result below 1 ms becomes 1 ms
// with a warning on the engine log.
//
// Authored as {"type": "<Kind>DataAsset", "_data": {"_id": ..., "_operation": "*", "_priority": 1}}
// in the entities database's "_modifierCategoryData" array.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/IModifier.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork {

struct ModifierOperator {
    static constexpr std::string_view PLUS = "+";
    static constexpr std::string_view MULTIPLY = "*";
};

class ModifierCategoryData : public virtual IModifierCategoryData {
public:
    // A fresh random GUID as the id, which authored data replaces.
    ModifierCategoryData();
    // A copy of another category's id, priority and operation.
    explicit ModifierCategoryData(const IModifierCategoryData& other);
    ModifierCategoryData(std::string id, int32_t priority, std::string operation);

    const std::string& id() const override { return _id; }
    const std::string& operation() const override { return _operation; }
    int32_t priority() const override { return _priority; }
    bool isContentSpecific() const override { return false; }
    // The base rule.
    void Apply(double amount, double& value) const override;

protected:
    // The speed rule, naming the kind in its warning.
    void ApplySpeed(std::string_view kindName, double amount, double& value) const;

private:
    std::string _id;
    std::string _operation;
    int32_t _priority = 0;
    ENGINE_JSON_BASE(ModifierCategoryData, _id, _operation, _priority)
};
ENGINE_CLASS(ModifierCategoryData, IModifierCategoryData);

class GeneratorPayoutModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    GeneratorPayoutModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;

private:
    ENGINE_JSON_FIELDS(GeneratorPayoutModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(GeneratorPayoutModifierCategoryData, ModifierCategoryData);

class GeneratorSpeedModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    GeneratorSpeedModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;
    void Apply(double amount, double& value) const override;

private:
    ENGINE_JSON_FIELDS(GeneratorSpeedModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(GeneratorSpeedModifierCategoryData, ModifierCategoryData);

class GeneratorUnitCostModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    GeneratorUnitCostModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;

private:
    ENGINE_JSON_FIELDS(GeneratorUnitCostModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(GeneratorUnitCostModifierCategoryData, ModifierCategoryData);

class CollectorPayoutModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    CollectorPayoutModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;

private:
    ENGINE_JSON_FIELDS(CollectorPayoutModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(CollectorPayoutModifierCategoryData, ModifierCategoryData);

class CollectorSpeedModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    CollectorSpeedModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;
    void Apply(double amount, double& value) const override;

private:
    ENGINE_JSON_FIELDS(CollectorSpeedModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(CollectorSpeedModifierCategoryData, ModifierCategoryData);

class AscensionPowerModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    AscensionPowerModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;

private:
    ENGINE_JSON_FIELDS(AscensionPowerModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(AscensionPowerModifierCategoryData, ModifierCategoryData);

class AscensionHardCurrencyModifierCategoryData : public ModifierCategoryData {
public:
    using ModifierCategoryData::ModifierCategoryData;
    AscensionHardCurrencyModifierCategoryData() = default;
    const std::vector<Engine::TypeId>& targetModifiableTypes() const override;

private:
    ENGINE_JSON_FIELDS(AscensionHardCurrencyModifierCategoryData, ModifierCategoryData)
};
ENGINE_CLASS(AscensionHardCurrencyModifierCategoryData, ModifierCategoryData);

// One data-asset class per kind, each holding one record of its kind.
#define TICWORK_MODIFIER_CATEGORY_ASSET_(Kind)                                                                         \
    class Kind##Asset final : public StaticDataAsset<Kind, IModifierCategoryData>, public IModifierCategoryDataAsset { \
    public:                                                                                                            \
        using StaticDataAsset::StaticDataAsset;                                                                        \
    };                                                                                                                 \
    ENGINE_CLASS(Kind##Asset, IModifierCategoryDataAsset)

TICWORK_MODIFIER_CATEGORY_ASSET_(GeneratorPayoutModifierCategoryData);
TICWORK_MODIFIER_CATEGORY_ASSET_(GeneratorSpeedModifierCategoryData);
TICWORK_MODIFIER_CATEGORY_ASSET_(GeneratorUnitCostModifierCategoryData);
TICWORK_MODIFIER_CATEGORY_ASSET_(CollectorPayoutModifierCategoryData);
TICWORK_MODIFIER_CATEGORY_ASSET_(CollectorSpeedModifierCategoryData);
TICWORK_MODIFIER_CATEGORY_ASSET_(AscensionPowerModifierCategoryData);
TICWORK_MODIFIER_CATEGORY_ASSET_(AscensionHardCurrencyModifierCategoryData);

#undef TICWORK_MODIFIER_CATEGORY_ASSET_

} // namespace Ticwork
