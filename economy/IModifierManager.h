#pragma once
// The framework service through which the game reaches modifiers: lookups of
// the registered modifiers and modifiables, and the application of every
// matching record to a value. For one modifiable and one category kind the
// value is folded through the records of the modifiers that can be applied
// and are not excluded, lower category priorities first, equal priorities in
// byte-wise order of the category ids; "+" adds, "*" multiplies, the speed
// kinds act on durations in ms. The amount of a record is the one at the
// modifier's level index plus `additionalLevels` (past the end, the last).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IService.h"

namespace Ticwork {

class IModifierManager : public IService {
public:
    // The registered modifier with that id if it is a T; otherwise null.
    template <class T>
    std::shared_ptr<T> GetModifier(const std::string& id) {
        return std::dynamic_pointer_cast<T>(FindModifier(id));
    }
    // Every registered modifier that is a T (order not guaranteed).
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllModifiersOfType() {
        return Typed<T>(AllModifiers());
    }
    template <class T>
    std::shared_ptr<T> GetModifiable(const std::string& id) {
        return std::dynamic_pointer_cast<T>(FindModifiable(id));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllModifiablesOfType() {
        return Typed<T>(AllModifiables());
    }

    virtual ModifierList GetModifiersAffectingModifiable(const std::string& modifiableId) = 0;
    template <ModifierCategoryKind TKind>
    ModifierList GetModifiersAffectingModifiable(const std::string& modifiableId) {
        return GetModifiersAffectingModifiableOfKind(Engine::Types::Of<TKind>(), modifiableId);
    }
    virtual ModifiableList GetModifiablesAffectedByModifier(const std::string& modifierId) = 0;
    template <ModifierCategoryKind TKind>
    ModifiableList GetModifiablesAffectedByModifier(const std::string& modifierId) {
        return GetModifiablesAffectedByModifierOfKind(Engine::Types::Of<TKind>(), modifierId);
    }

    // Changes `modifiedValue` in place: the caller passes the base value and
    // reads the result.
    template <ModifierCategoryKind TKind>
    void ApplyModifiers(const IModifiable& modifiable, double& modifiedValue,
                        const ModifierList& excludedModifiers = {}) {
        ApplyModifiersOfKind(Engine::Types::Of<TKind>(), modifiable, modifiedValue, 0, excludedModifiers);
    }
    template <ModifierCategoryKind TKind>
    void ApplyModifiers(const IModifiable& modifiable, double& modifiedValue, int32_t additionalLevels,
                        const ModifierList& excludedModifiers = {}) {
        ApplyModifiersOfKind(Engine::Types::Of<TKind>(), modifiable, modifiedValue, additionalLevels,
                             excludedModifiers);
    }

    // The forms the typed ones go through.
    virtual std::shared_ptr<IModifier> FindModifier(const std::string& id) = 0;
    virtual std::shared_ptr<IModifiable> FindModifiable(const std::string& id) = 0;
    virtual ModifierList AllModifiers() = 0;
    virtual ModifiableList AllModifiables() = 0;
    virtual ModifierList GetModifiersAffectingModifiableOfKind(Engine::TypeId kind,
                                                               const std::string& modifiableId) = 0;
    virtual ModifiableList GetModifiablesAffectedByModifierOfKind(Engine::TypeId kind,
                                                                  const std::string& modifierId) = 0;
    virtual void ApplyModifiersOfKind(Engine::TypeId kind, const IModifiable& modifiable, double& modifiedValue,
                                      int32_t additionalLevels, const ModifierList& excludedModifiers) = 0;

private:
    template <class T, class U>
    static std::vector<std::shared_ptr<T>> Typed(const std::vector<std::shared_ptr<U>>& entities) {
        std::vector<std::shared_ptr<T>> typed;
        for (const std::shared_ptr<U>& entity : entities)
            if (auto cast = std::dynamic_pointer_cast<T>(entity))
                typed.push_back(std::move(cast));
        return typed;
    }
};
ENGINE_INTERFACE(IModifierManager, IService);

} // namespace Ticwork
