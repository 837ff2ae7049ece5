/*
 * Connects the event bus to the modifier cache and uses the cached records to change a value. Load
 * has to run first, since it resolves the services and subscribes the handlers; entity events then
 * go through the Register and Unregister methods, which update the cache and announce modifiers on
 * the bus. Queries are answered from that same cache and give empty or null results while there is
 * none. ApplyModifiersOfKind searches the cache for the records that affect a modifiable and lets
 * their categories alter the caller's value in place. Cleanup or the destructor ends the
 * subscriptions that Load began.
 */
#include "economy/ModifierManager.h"

#include <cstdint>
#include <limits>

#include "economy/BackgroundLoad.h"
#include "economy/IBoost.h"
#include "economy/ModifierEvents.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Exceptions.h"
#include "idle/LoaderService.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// The level index of a record: the modifier's index plus the extra levels,
// kept inside the 32-bit range (past the end of the amounts means the last).
int32_t LevelIndex(int32_t modifierDataIndex, int32_t additionalLevels) {
    // Both operands are widened before the addition because signed 32-bit overflow is undefined in
    // C++. For example, 2147483647 + 1 gives 2147483648 here and is then cut back to 2147483647,
    // while 3 + 2 passes through as 5. A negative sum stays negative, so the amount lookup can
    // still reject it.
    const int64_t index = static_cast<int64_t>(modifierDataIndex) + static_cast<int64_t>(additionalLevels);
    if (index > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (index < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(index);
}

} // namespace

ModifierManager::ModifierManager(std::shared_ptr<IDependencyContainer> dependencyContainer)
    : _dependencyContainer(dependencyContainer) {
    // A null container is reported here without throwing, so construction succeeds. The failure
    // surfaces again in Load, where the weak pointer cannot be locked.
    if (!dependencyContainer)
        TicworkLog::LogException(ArgumentNullException("ModifierManager was given no dependency container."));
}

ModifierManager::~ModifierManager() {
    // The bus may outlive us: it must not call into a dead manager.
    Unsubscribe();
}

// Throws when the container is null or already destroyed. The callback runs synchronously, after
// the handlers are subscribed, so it receives a manager that is already listening. Calling Load
// again resolves the services anew but does not add a second set of handlers.
void ModifierManager::Load(LoadCallback callback) {
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (!container)
        throw InvalidOperationException("ModifierManager cannot load without its dependency container.");
    _eventManager = container->Resolve<IEventManager>();
    _loaderService = container->Resolve<ILoaderService>();
    _modifierCache = container->Resolve<IModifierCache>();
    if (_eventManager && !_subscribed) {
        // These four subscriptions must stay matched with the four in Unsubscribe. A handler added
        // here alone would remain on the bus after the manager is gone.
        _eventManager->Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &ModifierManager::OnClearContent));
        _eventManager->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &ModifierManager::OnEntityAdded));
        _eventManager->Subscribe<EntityRemovedEvent>(Engine::MakeDelegate(this, &ModifierManager::OnEntityRemoved));
        _eventManager->Subscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &ModifierManager::OnSetContent));
        _subscribed = true;
    }
    if (callback)
        callback(*this);
}

// Cleanup and the destructor both come through here, and _subscribed turns the second call into a
// no-op. Clearing the flag also lets a later Load subscribe again.
void ModifierManager::Unsubscribe() {
    if (!_eventManager || !_subscribed)
        return;
    _eventManager->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &ModifierManager::OnClearContent));
    _eventManager->Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &ModifierManager::OnEntityAdded));
    _eventManager->Unsubscribe<EntityRemovedEvent>(Engine::MakeDelegate(this, &ModifierManager::OnEntityRemoved));
    _eventManager->Unsubscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &ModifierManager::OnSetContent));
    _subscribed = false;
}

void ModifierManager::Cleanup() {
    // Listening stops before the cache is emptied, so no entity event can refill it afterwards.
    Unsubscribe();
    if (_modifierCache)
        _modifierCache->Clear();
}

void ModifierManager::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    // The cache is emptied in one step, without ModifierUnregisteredEvent being dispatched from
    // here for the modifiers it held. The subscriptions stay in place for the next content.
    if (_modifierCache)
        _modifierCache->Clear();
}

void ModifierManager::OnEntityAdded(EntityAddedEvent& event) {
    const std::shared_ptr<IEntityController>& entity = event.entity();
    // The two casts are independent: an entity may match both, one or neither. A failed cast gives
    // null and skips that registration.
    if (auto modifier = std::dynamic_pointer_cast<IModifier>(entity))
        RegisterModifier(modifier);
    if (auto modifiable = std::dynamic_pointer_cast<IModifiable>(entity))
        RegisterModifiable(modifiable);
}

void ModifierManager::OnEntityRemoved(EntityRemovedEvent& event) {
    const std::shared_ptr<IEntityController>& entity = event.entity();
    if (auto modifier = std::dynamic_pointer_cast<IModifier>(entity))
        UnregisterModifier(modifier);
    if (auto modifiable = std::dynamic_pointer_cast<IModifiable>(entity))
        UnregisterModifiable(modifiable);
}

void ModifierManager::OnSetContent(SetContentPlayerEvent& event) {
    (void)event;
    // Without the loader the error is logged rather than thrown, so the exception does not travel
    // back into the bus dispatch.
    if (!_loaderService) {
        TicworkLog::LogException(
            InvalidOperationException("ModifierManager cannot load the boosts of a content before it is loaded."));
        return;
    }
    // Timed boosts are boost records too. Each boost arrives through EntityAddedEvent.
    ReportIfFailed(_loaderService->LoadAllEntitiesOfType<IBoost, IBoostData>());
}

// The modifier must not be null, because the error text reads its id; RegisterModifier and
// UnregisterModifier check this before calling. The modifier is both the event's entity and the
// instance passed to Dispatch.
template <class TEvent>
void ModifierManager::DispatchModifierEvent(const std::shared_ptr<IModifier>& modifier) {
    if (!_eventManager)
        return;
    std::shared_ptr<TEvent> event = _eventManager->Get<TEvent>();
    if (!event) {
        TicworkLog::LogException(
            InvalidOperationException("The bus has no pool of <b>" + std::string(Engine::Types::Of<TEvent>().Name()) +
                                      "</b>; modifier <b>" + modifier->modifierId() + "</b> is not announced."));
        return;
    }
    event->SetModifier(modifier);
    _eventManager->Dispatch(event, EventInstance(modifier));
}

void ModifierManager::RegisterModifier(const std::shared_ptr<IModifier>& modifier) {
    if (!modifier || !_modifierCache)
        return;
    // The cache is updated before the dispatch, so a handler of the event can already look the
    // modifier up. Exceptions other than DataException leave the method and no event is sent.
    try {
        _modifierCache->RegisterModifier(modifier);
    } catch (const DataException& failure) {
        TicworkLog::LogException(failure);
    }
    DispatchModifierEvent<ModifierRegisteredEvent>(modifier);
}

void ModifierManager::UnregisterModifier(const std::shared_ptr<IModifier>& modifier) {
    if (!modifier || !_modifierCache)
        return;
    // Removal comes before the announcement, so handlers that query the cache during the event
    // work with the state after the modifier has left.
    _modifierCache->UnregisterModifier(modifier);
    DispatchModifierEvent<ModifierUnregisteredEvent>(modifier);
}

void ModifierManager::RegisterModifiers(const ModifierList& modifiers) {
    // Modifiers are registered and announced one by one in list order, and null entries are
    // skipped by RegisterModifier.
    for (const std::shared_ptr<IModifier>& modifier : modifiers)
        RegisterModifier(modifier);
}

void ModifierManager::UnregisterModifiers(const ModifierList& modifiers) {
    for (const std::shared_ptr<IModifier>& modifier : modifiers)
        UnregisterModifier(modifier);
}

// Unlike modifiers, modifiables are registered without an event. Null is not filtered here;
// OnEntityAdded passes a pointer that it has already tested.
void ModifierManager::RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable) {
    if (_modifierCache)
        _modifierCache->RegisterModifiable(modifiable);
}

void ModifierManager::UnregisterModifiable(const std::shared_ptr<IModifiable>& modifiable) {
    if (_modifierCache)
        _modifierCache->UnregisterModifiable(modifiable);
}

ModifierList ModifierManager::GetModifiersAffectingModifiable(const std::string& modifiableId) {
    // Before Load there is no cache, and callers get an empty list instead of an error. The other
    // list queries below follow the same rule.
    return _modifierCache ? _modifierCache->GetModifiersAffectingModifiable(modifiableId) : ModifierList();
}

ModifiableList ModifierManager::GetModifiablesAffectedByModifier(const std::string& modifierId) {
    return _modifierCache ? _modifierCache->GetModifiablesAffectedByModifier(modifierId) : ModifiableList();
}

std::shared_ptr<IModifier> ModifierManager::FindModifier(const std::string& id) {
    // Null can mean that no cache has been resolved yet, so callers must test the result before
    // using it.
    return _modifierCache ? _modifierCache->GetModifier(id) : nullptr;
}

std::shared_ptr<IModifiable> ModifierManager::FindModifiable(const std::string& id) {
    return _modifierCache ? _modifierCache->GetModifiable(id) : nullptr;
}

ModifierList ModifierManager::AllModifiers() { return _modifierCache ? _modifierCache->modifiers() : ModifierList(); }

ModifiableList ModifierManager::AllModifiables() {
    return _modifierCache ? _modifierCache->modifiables() : ModifiableList();
}

ModifierList ModifierManager::GetModifiersAffectingModifiableOfKind(Engine::TypeId kind,
                                                                    const std::string& modifiableId) {
    return _modifierCache ? _modifierCache->GetModifiersAffectingModifiable(kind, modifiableId) : ModifierList();
}

ModifiableList ModifierManager::GetModifiablesAffectedByModifierOfKind(Engine::TypeId kind,
                                                                       const std::string& modifierId) {
    return _modifierCache ? _modifierCache->GetModifiablesAffectedByModifierOfKind(kind, modifierId) : ModifiableList();
}

// Changes modifiedValue in place. The records are applied in the order of the search results, and
// a category works on the value left by the record before it, so the order can affect the outcome.
void ModifierManager::ApplyModifiersOfKind(Engine::TypeId kind, const IModifiable& modifiable, double& modifiedValue,
                                           int32_t additionalLevels, const ModifierList& excludedModifiers) {
    if (!_modifierCache)
        return;
    std::shared_ptr<IModifiableData> data = modifiable.modifiableData();
    if (!data) {
        TicworkLog::LogException(
            NullReferenceException("ApplyModifiers was given a modifiable without modifiable "
                                   "data; the value is left unchanged."));
        return;
    }
    const ModifierSearchResults results =
        _modifierCache->SearchModifiersAffectingModifiable(kind, data->modifiableId(), true, excludedModifiers);
    for (const ModifierSearchResult& result : results) {
        try {
            // The amount is fetched before Apply runs, so a failed lookup leaves the value as the
            // previous records left it. With a modifier index of 3 and 2 additional levels, the
            // record is asked for index 5.
            const double amount =
                result.modifierData->GetAmount(LevelIndex(result.modifier->modifierDataIndex(), additionalLevels));
            result.modifierData->modifierCategoryData()->Apply(amount, modifiedValue);
        } catch (const ArgumentOutOfRangeException& failure) {
            TicworkLog::LogException(failure);
        } catch (const DataNotFoundException& failure) {
            TicworkLog::LogException(failure);
        }
    }
}

} // namespace Ticwork
