#pragma once
// The framework's modifier cache. Category records are read from the
// static-data store at every registration and query of modifiables, so they
// must be loaded before entities are registered. Main thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/IModifierCache.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IStaticDataManager;

namespace ModifierCacheDetail {

// A set that iterates in insertion order (removal keeps the others' order).
template <class T, class Hash = std::hash<T>>
class OrderedSet {
public:
    bool Add(const T& item) {
        if (_index.count(item) != 0)
            return false;
        _index.emplace(item, _items.size());
        _items.push_back(item);
        return true;
    }
    bool Remove(const T& item) {
        auto found = _index.find(item);
        if (found == _index.end())
            return false;
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(found->second));
        _index.erase(found);
        for (size_t i = 0; i < _items.size(); ++i)
            _index[_items[i]] = i;
        return true;
    }
    bool Contains(const T& item) const { return _index.count(item) != 0; }
    const std::vector<T>& Items() const { return _items; }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<T> _items;
    std::unordered_map<T, size_t, Hash> _index;
};

} // namespace ModifierCacheDetail

class ModifierCache : public IModifierCache {
public:
    using ModifierSet = ModifierCacheDetail::OrderedSet<std::shared_ptr<IModifier>>;
    using IdSet = ModifierCacheDetail::OrderedSet<std::string>;
    using KindToModifiers = std::unordered_map<Engine::TypeId, ModifierSet>;
    using KindToIds = std::unordered_map<Engine::TypeId, IdSet>;

    explicit ModifierCache(std::shared_ptr<IStaticDataManager> staticDataManager);

    ModifierList modifiers() const override;
    ModifiableList modifiables() const override;
    void Clear() override;

    void RegisterModifier(const std::shared_ptr<IModifier>& modifier) override;
    void UnregisterModifier(const std::shared_ptr<IModifier>& modifier) override;
    void RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable) override;
    void UnregisterModifiable(const std::shared_ptr<IModifiable>& modifiable) override;

    using IModifierCache::GetModifiersAffectingModifiable;
    ModifierList GetModifiersAffectingModifiable(const std::string& modifiableId) override;
    ModifierList GetModifiersAffectingModifiable(Engine::TypeId kind, const std::string& modifiableId) override;
    using IModifierCache::SearchModifiersAffectingModifiable;
    ModifierSearchResults SearchModifiersAffectingModifiable(Engine::TypeId kind, const std::string& modifiableId,
                                                             bool checkCanBeApplied,
                                                             const ModifierList& excludedModifiers) override;
    using IModifierCache::GetModifiablesAffectedByModifier;
    ModifiableList GetModifiablesAffectedByModifier(const std::string& modifierId) override;
    ModifiableList GetModifiablesAffectedByModifierOfKind(Engine::TypeId kind, const std::string& modifierId) override;
    std::shared_ptr<IModifier> GetModifier(const std::string& modifierId) override;
    std::shared_ptr<IModifiable> GetModifiable(const std::string& modifiableId) override;

    // The kind of a record: the class of its category; invalid without one.
    static Engine::TypeId KindOf(const IModifierData& modifierData);

protected:
    virtual void RegisterModifierTypeLookup(const std::shared_ptr<IModifier>& modifier, Engine::TypeId kind,
                                            KindToModifiers& lookup);
    virtual void UnregisterModifierTypeLookup(const std::shared_ptr<IModifier>& modifier, KindToModifiers& lookup);
    virtual void RegisterModifiableTypeLookup(const std::string& modifiableId, Engine::TypeId kind, KindToIds& lookup);
    virtual void UnregisterModifiableTypeLookup(const std::string& modifiableId, Engine::TypeId kind,
                                                KindToIds& lookup);
    virtual bool DoesModifierCategoryDataAffectModifiable(const IModifiable& modifiable,
                                                          const IModifierCategoryData& category) const;
    virtual void SearchInTypeLookup(Engine::TypeId kind, const KindToModifiers& lookup, bool checkCanBeApplied,
                                    const ModifierList& excludedModifiers, ModifierSearchResults& results) const;
    // Adds to `found` (once each) the registered modifiables that the
    // modifier's records of `kind` name, and with `affectAll` every registered
    // modifiable the kind can target.
    virtual void GetModifiablesAffectedByModifier(Engine::TypeId kind, const std::string& modifierId, bool affectAll,
                                                  ModifiableList& found);

    // Every category record of the static-data store.
    std::vector<std::shared_ptr<IModifierCategoryData>> Categories() const;

private:
    std::unordered_map<std::string, KindToModifiers> _specificModifierLookup;
    KindToModifiers _globalModifierLookup;
    std::unordered_map<std::string, KindToIds> _specificModifiableLookup;
    KindToIds _globalModifiableLookup;
    // Registration order is kept so that answers are the same on every run.
    std::vector<std::string> _modifierOrder;
    std::unordered_map<std::string, std::shared_ptr<IModifier>> _modifiers;
    std::vector<std::string> _modifiableOrder;
    std::unordered_map<std::string, std::shared_ptr<IModifiable>> _modifiables;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
};
ENGINE_CLASS(ModifierCache, IModifierCache);

} // namespace Ticwork
