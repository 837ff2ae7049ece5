#pragma once
// The framework's modifier manager. It keeps the modifier cache in step with
// the live entities (an entity that is both a modifier and a modifiable is
// registered as both, modifier first), loads the boosts of a content when the
// content is set, and empties the cache when the content is cleared.
// Registering a modifier announces ModifierRegisteredEvent (and unregistering
// ModifierUnregisteredEvent) with the modifier as the instance. Main thread only.
#include <memory>
#include <string>

#include "economy/IModifierCache.h"
#include "economy/IModifierManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"

namespace Ticwork {

class ClearContentPlayerEvent;
class ILoaderService;
class SetContentPlayerEvent;

class ModifierManager : public IModifierManager {
public:
    explicit ModifierManager(std::shared_ptr<IDependencyContainer> dependencyContainer);
    ~ModifierManager() override;
    ModifierManager(const ModifierManager&) = delete;
    ModifierManager& operator=(const ModifierManager&) = delete;

    // Resolves the event manager, the loader and the modifier cache, then
    // listens for content clears, entity additions and removals, and content sets.
    void Load(LoadCallback callback) override;
    // Stops listening and empties the cache.
    void Cleanup() override;

    virtual void OnClearContent(ClearContentPlayerEvent& event);
    virtual void OnEntityAdded(EntityAddedEvent& event);
    virtual void OnEntityRemoved(EntityRemovedEvent& event);
    // Starts loading one boost entity per boost record (not awaited).
    virtual void OnSetContent(SetContentPlayerEvent& event);

    // A data error while indexing is reported and the registration is still announced.
    virtual void RegisterModifier(const std::shared_ptr<IModifier>& modifier);
    virtual void UnregisterModifier(const std::shared_ptr<IModifier>& modifier);
    virtual void RegisterModifiers(const ModifierList& modifiers);
    virtual void UnregisterModifiers(const ModifierList& modifiers);
    virtual void RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable);
    virtual void UnregisterModifiable(const std::shared_ptr<IModifiable>& modifiable);

    using IModifierManager::GetModifiablesAffectedByModifier;
    using IModifierManager::GetModifiersAffectingModifiable;
    ModifierList GetModifiersAffectingModifiable(const std::string& modifiableId) override;
    ModifiableList GetModifiablesAffectedByModifier(const std::string& modifierId) override;
    std::shared_ptr<IModifier> FindModifier(const std::string& id) override;
    std::shared_ptr<IModifiable> FindModifiable(const std::string& id) override;
    ModifierList AllModifiers() override;
    ModifiableList AllModifiables() override;
    ModifierList GetModifiersAffectingModifiableOfKind(Engine::TypeId kind, const std::string& modifiableId) override;
    ModifiableList GetModifiablesAffectedByModifierOfKind(Engine::TypeId kind, const std::string& modifierId) override;
    // A record whose amount lookup fails (no amounts, a negative level index)
    // or whose category reports a missing datum is reported and skipped;
    // the other records still apply.
    void ApplyModifiersOfKind(Engine::TypeId kind, const IModifiable& modifiable, double& modifiedValue,
                              int32_t additionalLevels, const ModifierList& excludedModifiers) override;

    const std::shared_ptr<IModifierCache>& modifierCache() const { return _modifierCache; }

protected:
    template <class TEvent>
    void DispatchModifierEvent(const std::shared_ptr<IModifier>& modifier);

private:
    void Unsubscribe();

    // The container holds the manager: a strong reference would be a cycle.
    std::weak_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ILoaderService> _loaderService;
    std::shared_ptr<IModifierCache> _modifierCache;
    bool _subscribed = false;
};
ENGINE_CLASS(ModifierManager, IModifierManager);

} // namespace Ticwork
