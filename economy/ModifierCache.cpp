/*
 * Keeps the registered modifiers and modifiables and indexes which affects which, grouped by kind,
 * the type of a record's category object. Registering a modifier files it under the target ids its
 * records name or, for affect-all records, under the kind alone, and keeps a reverse index from
 * modifier id to target ids. Registering a modifiable files its id under the kinds whose
 * categories target its type. Queries join the id-specific and global indexes; the search also
 * drops excluded or inapplicable modifiers and sorts the records. Static data must be available
 * before modifiables are registered, because their categories are matched at that moment.
 */
#include "economy/ModifierCache.h"

#include <algorithm>

#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// Compares object addresses, not ids, so a different object with the same modifier id does not
// count as contained.
bool Contains(const ModifierList& modifiers, const IModifier* modifier) {
    return std::any_of(modifiers.begin(), modifiers.end(),
                       [modifier](const std::shared_ptr<IModifier>& entry) { return entry.get() == modifier; });
}

bool Contains(const ModifiableList& modifiables, const IModifiable* modifiable) {
    return std::any_of(modifiables.begin(), modifiables.end(),
                       [modifiable](const std::shared_ptr<IModifiable>& entry) { return entry.get() == modifiable; });
}

// Writes the map entry and the order entry together, since the two must list the same ids. The id
// must not be in `order` already, or it would be listed twice; the callers unregister an older
// holder first. A position past the end is cut to the end, which appends.
template <class Map, class Value>
void InsertAt(std::vector<std::string>& order, Map& map, const std::string& id, size_t position, Value value) {
    map[id] = std::move(value);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(position, order.size())), id);
}

// An id that is not listed gives order.size(), the position at which InsertAt appends.
size_t PositionOf(const std::vector<std::string>& order, const std::string& id) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), id) - order.begin());
}

void Erase(std::vector<std::string>& order, const std::string& id) {
    auto found = std::find(order.begin(), order.end(), id);
    if (found != order.end())
        order.erase(found);
}

} // namespace

// Negative means this result is applied before `other`. The guards answer 1, which the sort reads
// as "not before". Results built by SearchInTypeLookup pass the guards, as they carry a modifier
// and a record that has a category.
int32_t ModifierSearchResult::CompareTo(const ModifierSearchResult* other) const {
    if (other == nullptr || !other->modifier)
        return 1;
    if (!other->modifierData || !other->modifierData->modifierCategoryData() || !modifierData)
        return 1;
    return modifierData->CompareTo(other->modifierData.get());
}

// A missing manager is logged but does not stop construction: Categories() then stays empty, so
// modifiables get no global entries, while modifiers can still be registered and searched.
ModifierCache::ModifierCache(std::shared_ptr<IStaticDataManager> staticDataManager)
    : _staticDataManager(std::move(staticDataManager)) {
    if (!_staticDataManager)
        TicworkLog::LogException(ArgumentNullException(
            "ModifierCache was given no static-data manager; no modifiable can be matched to a category."));
}

// The kind comes from the category object, not from the record's own type, so records whose
// categories share a type share a kind. A record without a category gives the empty TypeId, which
// the callers test before indexing.
Engine::TypeId ModifierCache::KindOf(const IModifierData& modifierData) {
    std::shared_ptr<IModifierCategoryData> category = modifierData.modifierCategoryData();
    return category ? Engine::Types::OfObject(*category) : Engine::TypeId();
}

// Asked of the manager on each call and not kept, so queries see the categories it holds at that
// time.
std::vector<std::shared_ptr<IModifierCategoryData>> ModifierCache::Categories() const {
    if (!_staticDataManager)
        return {};
    return _staticDataManager->GetAllData<IModifierCategoryData>();
}

ModifierList ModifierCache::modifiers() const {
    ModifierList list;
    list.reserve(_modifierOrder.size());
    // at() relies on the order list and the map holding the same ids; an id left only in the order
    // list would throw here.
    for (const std::string& id : _modifierOrder)
        list.push_back(_modifiers.at(id));
    return list;
}

ModifiableList ModifierCache::modifiables() const {
    ModifiableList list;
    list.reserve(_modifiableOrder.size());
    for (const std::string& id : _modifiableOrder)
        list.push_back(_modifiables.at(id));
    return list;
}

// The order lists and the maps have to be emptied together, or modifiers() and modifiables() would
// look up ids that are gone. The static-data manager is kept, so registration can start again
// afterwards.
void ModifierCache::Clear() {
    _specificModifierLookup.clear();
    _globalModifierLookup.clear();
    _specificModifiableLookup.clear();
    _globalModifiableLookup.clear();
    _modifierOrder.clear();
    _modifiers.clear();
    _modifiableOrder.clear();
    _modifiables.clear();
}

void ModifierCache::RegisterModifier(const std::shared_ptr<IModifier>& modifier) {
    if (!modifier) {
        TicworkLog::LogException(ArgumentNullException("ModifierCache.RegisterModifier was given no modifier."));
        return;
    }
    const std::string id = modifier->modifierId();
    size_t position = _modifierOrder.size();
    if (auto found = _modifiers.find(id); found != _modifiers.end()) {
        // The older one leaves no entry behind before the new one is indexed.
        position = PositionOf(_modifierOrder, id);
        // This copy keeps the older modifier alive during the call. UnregisterModifier takes a
        // reference and erases the map entry, so passing found->second itself would leave that
        // reference dangling.
        std::shared_ptr<IModifier> older = found->second;
        UnregisterModifier(older);
    }
    // A replacement takes over its predecessor's place. With order [a, b, c] and a new b, the
    // position is 1, unregistering leaves [a, c], and inserting at 1 gives [a, b, c] again.
    InsertAt(_modifierOrder, _modifiers, id, position, modifier);

    // The modifier is already in the map at this point, so without a collection it can still be
    // found by id but has no index entry.
    std::shared_ptr<IModifierDataCollection> collection = modifier->modifierDataCollection();
    if (!collection) {
        TicworkLog::LogException(
            DataNotFoundException("Modifier <b>" + id + "</b> has no modifier data collection; it changes nothing."));
        return;
    }
    for (const std::shared_ptr<IModifierData>& record : collection->modifierDatas()) {
        const Engine::TypeId kind = KindOf(*record);
        if (!kind) {
            // Without a category a record has no kind to be found by.
            TicworkLog::LogException(
                DataNotFoundException("Modifier <b>" + id + "</b> has a ModifierData whose category <b>" +
                                      record->modifierCategoryId() + "</b> was not found; that record is left out."));
            continue;
        }
        if (record->affectAll()) {
            RegisterModifierTypeLookup(modifier, kind, _globalModifierLookup);
            continue;
        }
        if (record->modifiableId().empty())
            TicworkLog::LogException(DataException("Modifier: " + id + " with ModifierData: " + record->Describe() +
                                                   " is not affectAll and contains null or empty modifiableId"));
        // The two indexes mirror each other. A record of modifier "boost" on "farm" puts the
        // modifier under "farm" and the kind here, and the id "farm" under "boost" and the kind in
        // the next line. UnregisterModifier has to undo both.
        RegisterModifierTypeLookup(modifier, kind, _specificModifierLookup[record->modifiableId()]);
        RegisterModifiableTypeLookup(record->modifiableId(), kind, _specificModifiableLookup[id]);
    }
}

void ModifierCache::UnregisterModifier(const std::shared_ptr<IModifier>& modifier) {
    if (!modifier)
        return;
    // The id is read from the object again, so it must be the same as at registration for the
    // entries to be found.
    const std::string id = modifier->modifierId();
    auto registered = _modifiers.find(id);
    // Replaced by another modifier with its id: the replacement removed its entries already.
    if (registered != _modifiers.end() && registered->second != modifier)
        return;
    if (registered != _modifiers.end()) {
        _modifiers.erase(registered);
        Erase(_modifierOrder, id);
    }

    // Goes through the lookups by object and not by the modifier's records, so this half of the
    // removal does not depend on what the records say now.
    UnregisterModifierTypeLookup(modifier, _globalModifierLookup);
    for (auto& [modifiableId, lookup] : _specificModifierLookup)
        UnregisterModifierTypeLookup(modifier, lookup);

    std::shared_ptr<IModifierDataCollection> collection = modifier->modifierDataCollection();
    auto modifiables = _specificModifiableLookup.find(id);
    if (!collection || modifiables == _specificModifiableLookup.end())
        return;
    // The per-modifier map stays, possibly empty.
    for (const std::shared_ptr<IModifierData>& record : collection->modifierDatas()) {
        // Uses the same conditions as registration: records without a kind and affect-all records
        // never entered this index.
        const Engine::TypeId kind = KindOf(*record);
        if (kind && !record->affectAll())
            UnregisterModifiableTypeLookup(record->modifiableId(), kind, modifiables->second);
    }
}

void ModifierCache::RegisterModifierTypeLookup(const std::shared_ptr<IModifier>& modifier, Engine::TypeId kind,
                                               KindToModifiers& lookup) {
    lookup[kind].Add(modifier);
}

void ModifierCache::UnregisterModifierTypeLookup(const std::shared_ptr<IModifier>& modifier, KindToModifiers& lookup) {
    for (auto& [kind, modifiers] : lookup)
        modifiers.Remove(modifier);
}

void ModifierCache::RegisterModifiableTypeLookup(const std::string& modifiableId, Engine::TypeId kind,
                                                 KindToIds& lookup) {
    lookup[kind].Add(modifiableId);
}

void ModifierCache::UnregisterModifiableTypeLookup(const std::string& modifiableId, Engine::TypeId kind,
                                                   KindToIds& lookup) {
    // Uses find and not [], so removing an id from a kind that was never indexed does not create
    // an empty entry.
    auto found = lookup.find(kind);
    if (found != lookup.end())
        found->second.Remove(modifiableId);
}

// One matching target type is enough, and a derived type matches a target that is its base. A
// category with no target types affects nothing.
bool ModifierCache::DoesModifierCategoryDataAffectModifiable(const IModifiable& modifiable,
                                                             const IModifierCategoryData& category) const {
    const Engine::TypeId type = Engine::Types::OfObject(modifiable);
    const std::vector<Engine::TypeId>& targets = category.targetModifiableTypes();
    return std::any_of(targets.begin(), targets.end(),
                       [type](Engine::TypeId target) { return Engine::Types::IsA(type, target); });
}

void ModifierCache::RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable) {
    if (!modifiable) {
        TicworkLog::LogException(ArgumentNullException("ModifierCache.RegisterModifiable was given no modifiable."));
        return;
    }
    std::shared_ptr<IModifiableData> data = modifiable->modifiableData();
    // Unlike a modifier without a collection, a modifiable without data cannot be registered,
    // because its id comes from that data.
    if (!data) {
        TicworkLog::LogException(DataNotFoundException("A modifiable of type <b>" +
                                                       std::string(Engine::Types::OfObject(*modifiable).Name()) +
                                                       "</b> has no modifiable data; it is not registered."));
        return;
    }
    const std::string id = data->modifiableId();
    size_t position = _modifiableOrder.size();
    if (auto found = _modifiables.find(id); found != _modifiables.end()) {
        position = PositionOf(_modifiableOrder, id);
        // Held for the same reason as in RegisterModifier: the map entry that owns it is erased
        // during the call.
        std::shared_ptr<IModifiable> older = found->second;
        UnregisterModifiable(older);
    }
    InsertAt(_modifiableOrder, _modifiables, id, position, modifiable);

    // Matched once, at registration. A category that the manager only returns later does not add
    // this modifiable to the global index until it is registered again.
    for (const std::shared_ptr<IModifierCategoryData>& category : Categories())
        if (DoesModifierCategoryDataAffectModifiable(*modifiable, *category))
            RegisterModifiableTypeLookup(id, Engine::Types::OfObject(*category), _globalModifiableLookup);
}

void ModifierCache::UnregisterModifiable(const std::shared_ptr<IModifiable>& modifiable) {
    if (!modifiable)
        return;
    std::shared_ptr<IModifiableData> data = modifiable->modifiableData();
    if (!data)
        return;
    const std::string id = data->modifiableId();
    auto registered = _modifiables.find(id);
    // Another object now holds this id, so its entries must stay.
    if (registered != _modifiables.end() && registered->second != modifiable)
        return;
    if (registered != _modifiables.end()) {
        _modifiables.erase(registered);
        Erase(_modifiableOrder, id);
    }
    for (const std::shared_ptr<IModifierCategoryData>& category : Categories()) {
        if (!DoesModifierCategoryDataAffectModifiable(*modifiable, *category))
            continue;
        const Engine::TypeId kind = Engine::Types::OfObject(*category);
        for (auto& [modifierId, lookup] : _specificModifiableLookup)
            UnregisterModifiableTypeLookup(id, kind, lookup);
        UnregisterModifiableTypeLookup(id, kind, _globalModifiableLookup);
    }
}

ModifierList ModifierCache::GetModifiersAffectingModifiable(const std::string& modifiableId) {
    return GetModifiersAffectingModifiable(Engine::TypeId(), modifiableId);
}

// An empty kind means all kinds. The result follows the category order and, within a category,
// lists modifiers aimed at this id before the affect-all ones; an unregistered modifiable gives an
// empty list.
ModifierList ModifierCache::GetModifiersAffectingModifiable(Engine::TypeId kind, const std::string& modifiableId) {
    ModifierList found;
    std::shared_ptr<IModifiable> modifiable = GetModifiable(modifiableId);
    if (!modifiable)
        return found;
    auto specific = _specificModifierLookup.find(modifiableId);
    auto add = [&found](const KindToModifiers& lookup, Engine::TypeId recordKind) {
        auto set = lookup.find(recordKind);
        if (set == lookup.end())
            return;
        // The same modifier can turn up again, through a second category of the same kind or
        // through both the specific and the global lookup; it is listed once.
        for (const std::shared_ptr<IModifier>& modifier : set->second.Items())
            if (!Contains(found, modifier.get()))
                found.push_back(modifier);
    };
    for (const std::shared_ptr<IModifierCategoryData>& category : Categories()) {
        const Engine::TypeId recordKind = Engine::Types::OfObject(*category);
        if ((kind && recordKind != kind) || !DoesModifierCategoryDataAffectModifiable(*modifiable, *category))
            continue;
        if (specific != _specificModifierLookup.end())
            add(specific->second, recordKind);
        add(_globalModifierLookup, recordKind);
    }
    return found;
}

// Works from the id alone: it neither looks up the modifiable nor compares its type with the
// category's targets. Specific records are collected before global ones, so when two compare equal
// the specific one comes first.
ModifierSearchResults ModifierCache::SearchModifiersAffectingModifiable(Engine::TypeId kind,
                                                                        const std::string& modifiableId,
                                                                        bool checkCanBeApplied,
                                                                        const ModifierList& excludedModifiers) {
    ModifierSearchResults results;
    if (auto specific = _specificModifierLookup.find(modifiableId); specific != _specificModifierLookup.end())
        SearchInTypeLookup(kind, specific->second, checkCanBeApplied, excludedModifiers, results);
    SearchInTypeLookup(kind, _globalModifierLookup, checkCanBeApplied, excludedModifiers, results);
    // Stable: records that tie keep the order they were found in.
    std::stable_sort(results.begin(), results.end(),
                     [](const ModifierSearchResult& a, const ModifierSearchResult& b) { return a.CompareTo(&b) < 0; });
    return results;
}

void ModifierCache::SearchInTypeLookup(Engine::TypeId kind, const KindToModifiers& lookup, bool checkCanBeApplied,
                                       const ModifierList& excludedModifiers, ModifierSearchResults& results) const {
    // An empty kind finds nothing here, as registration never files one. The search therefore
    // needs a concrete kind, unlike the queries that read an empty kind as all.
    auto set = lookup.find(kind);
    if (set == lookup.end())
        return;
    for (const std::shared_ptr<IModifier>& modifier : set->second.Items()) {
        // Asked on every search, so a modifier stays indexed while it cannot be applied and counts
        // as soon as it can, without being registered again.
        if (checkCanBeApplied && !modifier->canBeApplied())
            continue;
        if (Contains(excludedModifiers, modifier.get()))
            continue;
        std::shared_ptr<IModifierDataCollection> collection = modifier->modifierDataCollection();
        if (!collection)
            continue;
        // Every record of the kind counts, whichever record brought the modifier here.
        for (const std::shared_ptr<IModifierData>& record : collection->modifierDatas())
            if (KindOf(*record) == kind)
                results.push_back({modifier, record});
    }
}

ModifiableList ModifierCache::GetModifiablesAffectedByModifier(const std::string& modifierId) {
    return GetModifiablesAffectedByModifierOfKind(Engine::TypeId(), modifierId);
}

ModifiableList ModifierCache::GetModifiablesAffectedByModifierOfKind(Engine::TypeId kind,
                                                                     const std::string& modifierId) {
    ModifiableList found;
    std::shared_ptr<IModifier> modifier = GetModifier(modifierId);
    if (!modifier)
        return found;
    std::shared_ptr<IModifierDataCollection> collection = modifier->modifierDataCollection();
    if (!collection)
        return found;
    for (const std::shared_ptr<IModifierData>& record : collection->modifierDatas()) {
        const Engine::TypeId recordKind = KindOf(*record);
        if (!recordKind || (kind && recordKind != kind))
            continue;
        // Two records of one kind on "farm" and "mill" make two calls that each collect both ids;
        // the check against `found` keeps each modifiable listed once.
        GetModifiablesAffectedByModifier(recordKind, modifierId, record->affectAll(), found);
    }
    return found;
}

void ModifierCache::GetModifiablesAffectedByModifier(Engine::TypeId kind, const std::string& modifierId, bool affectAll,
                                                     ModifiableList& found) {
    // A copy, so that adding the global ids does not change the index.
    std::vector<std::string> ids;
    if (auto specific = _specificModifiableLookup.find(modifierId); specific != _specificModifiableLookup.end())
        if (auto set = specific->second.find(kind); set != specific->second.end())
            ids = set->second.Items();
    if (affectAll)
        if (auto set = _globalModifiableLookup.find(kind); set != _globalModifiableLookup.end())
            ids.insert(ids.end(), set->second.Items().begin(), set->second.Items().end());
    for (const std::string& id : ids) {
        // A modifier may name a target that is not registered, for instance because it was
        // registered first. Such an id is logged and left out of the result.
        std::shared_ptr<IModifiable> modifiable = GetModifiable(id);
        if (modifiable && !Contains(found, modifiable.get()))
            found.push_back(std::move(modifiable));
    }
}

// An unknown id is an ordinary outcome: it is logged as a plain message, and callers have to check
// for null.
std::shared_ptr<IModifier> ModifierCache::GetModifier(const std::string& modifierId) {
    auto found = _modifiers.find(modifierId);
    if (found == _modifiers.end()) {
        TicworkLog::Log("Could not find IModifier: " + modifierId);
        return nullptr;
    }
    return found->second;
}

std::shared_ptr<IModifiable> ModifierCache::GetModifiable(const std::string& modifiableId) {
    auto found = _modifiables.find(modifiableId);
    if (found == _modifiables.end()) {
        TicworkLog::Log("Could not find IModifiable: " + modifiableId);
        return nullptr;
    }
    return found->second;
}

} // namespace Ticwork
