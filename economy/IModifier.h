#pragma once
// Contracts of modifiers: live entities that carry modifier records (boosts,
// generators past a unit target, upgradeable currencies by level), and the
// modifiables whose numbers the records change (generators, collectors,
// stages). A record names a category, which says what kind of modifiable and
// which quantity it changes, with which operation and in which order.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/StaticData.h"

namespace Ticwork {

// A modifier category record. Its concrete class is its *kind*: every lookup
// of the modifier system is keyed by the kind, so all categories of one kind
// share the same sets.
class IModifierCategoryData : public virtual IStaticData {
public:
    // The entity types a record of this category can change.
    virtual const std::vector<Engine::TypeId>& targetModifiableTypes() const = 0;
    // Lower priorities apply first.
    virtual int32_t priority() const = 0;
    // "+" or "*" (ModifierOperator).
    virtual const std::string& operation() const = 0;
    // Applies `amount` to `value` by the category's rule.
    virtual void Apply(double amount, double& value) const = 0;
};
ENGINE_INTERFACE(IModifierCategoryData, IStaticData);

// Marker of the data assets that hold one category record.
class IModifierCategoryDataAsset : public virtual IGuidReferenceableAsset<> {};
ENGINE_INTERFACE(IModifierCategoryDataAsset);

// One modifier record: the category, the one modifiable it aims at (or every
// modifiable the category can target) and an amount per level index.
class IModifierData {
public:
    virtual ~IModifierData() = default;

    virtual bool affectAll() const = 0;
    // The data id of the one modifiable it applies to when not affectAll.
    virtual const std::string& modifiableId() const = 0;
    virtual const std::string& modifierCategoryId() const = 0;
    // Null until Initialize resolved it (or when the id names no category).
    virtual std::shared_ptr<IModifierCategoryData> modifierCategoryData() const = 0;
    virtual const std::vector<double>& amounts() const = 0;
    virtual void Initialize(std::shared_ptr<IModifierCategoryData> modifierCategoryData) = 0;
    // The amount of a level index; past the end the last amount. Throws
    // ArgumentOutOfRangeException for a negative index or no amounts.
    virtual double GetAmount(int32_t index) const = 0;
    // Application order: <0 when this record applies before `other`. A missing
    // other record, or one without a category, sorts first (answer 1).
    virtual int32_t CompareTo(const IModifierData* other) const = 0;
    // A short description for messages.
    virtual std::string Describe() const = 0;
};
ENGINE_INTERFACE(IModifierData);

using ModifierDataList = std::vector<std::shared_ptr<IModifierData>>;

// The static record that holds a modifier's records.
class IModifierDataCollection : public virtual IStaticData {
public:
    // Never holds null entries.
    virtual const ModifierDataList& modifierDatas() const = 0;
};
ENGINE_INTERFACE(IModifierDataCollection, IStaticData);

class IModifier : public virtual IEntityController {
public:
    virtual std::string modifierId() const = 0;
    // Whether its records count now (a boost that is on, an obtained currency).
    virtual bool canBeApplied() const = 0;
    // The level index into every record's amounts.
    virtual int32_t modifierDataIndex() const = 0;
    virtual std::shared_ptr<IModifierDataCollection> modifierDataCollection() const = 0;
};
ENGINE_INTERFACE(IModifier, IEntityController);

// What a modifier record names a modifiable by.
class IModifiableData {
public:
    virtual ~IModifiableData() = default;
    virtual std::string modifiableId() const = 0;
};
ENGINE_INTERFACE(IModifiableData);

class IModifiable {
public:
    virtual ~IModifiable() = default;
    virtual std::shared_ptr<IModifiableData> modifiableData() const = 0;
};
ENGINE_INTERFACE(IModifiable);

using ModifierList = std::vector<std::shared_ptr<IModifier>>;
using ModifiableList = std::vector<std::shared_ptr<IModifiable>>;

// A type that selects records by category kind: one of the category classes.
template <class T>
concept ModifierCategoryKind = std::is_base_of_v<IModifierCategoryData, T> && Engine::DeclaredType<T>;

} // namespace Ticwork
