#pragma once
// The index of registered modifiers and modifiables by category kind. The
// modifier manager keeps it in step with the live entities; the cache only
// references them (the entity cache owns them). Queries that answer sets
// answer each entity once, in the order it was first met.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

// One record of one modifier that applies to a searched modifiable.
struct ModifierSearchResult {
    std::shared_ptr<IModifier> modifier;
    std::shared_ptr<IModifierData> modifierData;

    // The application order of the two records: 1 when the other result (or
    // its modifier, record or category) is missing.
    int32_t CompareTo(const ModifierSearchResult* other) const;
    // The same modifier and the same record (identity).
    friend bool operator==(const ModifierSearchResult& a, const ModifierSearchResult& b) {
        return a.modifier == b.modifier && a.modifierData == b.modifierData;
    }
};

using ModifierSearchResults = std::vector<ModifierSearchResult>;

class IModifierCache {
public:
    virtual ~IModifierCache() = default;

    // New arrays of the registered entities.
    virtual ModifierList modifiers() const = 0;
    virtual ModifiableList modifiables() const = 0;
    virtual void Clear() = 0;

    // A modifier or modifiable with an id already registered replaces the
    // older one, whose every entry is removed first.
    virtual void RegisterModifier(const std::shared_ptr<IModifier>& modifier) = 0;
    virtual void UnregisterModifier(const std::shared_ptr<IModifier>& modifier) = 0;
    virtual void RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable) = 0;
    virtual void UnregisterModifiable(const std::shared_ptr<IModifiable>& modifiable) = 0;

    // Every registered modifier with a record of a kind that can change the
    // modifiable, aimed at it or at all; empty for an unregistered modifiable.
    virtual ModifierList GetModifiersAffectingModifiable(const std::string& modifiableId) = 0;
    template <ModifierCategoryKind TKind>
    ModifierList GetModifiersAffectingModifiable(const std::string& modifiableId) {
        return GetModifiersAffectingModifiable(Engine::Types::Of<TKind>(), modifiableId);
    }
    virtual ModifierList GetModifiersAffectingModifiable(Engine::TypeId kind, const std::string& modifiableId) = 0;

    // The records of kind TKind that apply to the modifiable, in application
    // order (category priority ascending, then category id byte-wise). A
    // modifier found through a record aimed at the modifiable and again
    // through an affect-all record yields its records once for each.
    template <ModifierCategoryKind TKind>
    ModifierSearchResults SearchModifiersAffectingModifiable(const std::string& modifiableId, bool checkCanBeApplied,
                                                             const ModifierList& excludedModifiers = {}) {
        return SearchModifiersAffectingModifiable(Engine::Types::Of<TKind>(), modifiableId, checkCanBeApplied,
                                                  excludedModifiers);
    }
    virtual ModifierSearchResults SearchModifiersAffectingModifiable(Engine::TypeId kind,
                                                                     const std::string& modifiableId,
                                                                     bool checkCanBeApplied,
                                                                     const ModifierList& excludedModifiers) = 0;

    // The registered modifiables the modifier's records can change; empty
    // for an unregistered modifier.
    virtual ModifiableList GetModifiablesAffectedByModifier(const std::string& modifierId) = 0;
    template <ModifierCategoryKind TKind>
    ModifiableList GetModifiablesAffectedByModifier(const std::string& modifierId) {
        return GetModifiablesAffectedByModifierOfKind(Engine::Types::Of<TKind>(), modifierId);
    }
    virtual ModifiableList GetModifiablesAffectedByModifierOfKind(Engine::TypeId kind,
                                                                  const std::string& modifierId) = 0;

    // Null, with the log line "Could not find IModifier: <id>" (or
    // IModifiable), for an id that is not registered.
    virtual std::shared_ptr<IModifier> GetModifier(const std::string& modifierId) = 0;
    virtual std::shared_ptr<IModifiable> GetModifiable(const std::string& modifiableId) = 0;
};
ENGINE_INTERFACE(IModifierCache);

} // namespace Ticwork
