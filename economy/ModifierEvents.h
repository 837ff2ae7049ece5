#pragma once
// Bus events about modifiers. Each carries the modifier as its entity.
// ModifierIndexChangedEvent tells that a modifier's records now count
// differently (a boost switched, a currency levelled up or first obtained, a
// generator passed a unit target): producers recompute their cached payout
// and duration on it. Its command subclasses (the boost toggles, the currency
// upgrade) list it among their dispatch types.
#include <cstdint>
#include <memory>

#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"

namespace Ticwork {

class ModifierEvent : public EntityEvent {
public:
    // The carried entity as a modifier; null when it is not one.
    std::shared_ptr<IModifier> modifier() const { return std::dynamic_pointer_cast<IModifier>(entity()); }
    void SetModifier(std::shared_ptr<IModifier> modifier) { SetEntity(std::move(modifier)); }

protected:
    ModifierEvent() = default;
};
ENGINE_CLASS(ModifierEvent, EntityEvent);

// A modifier joined the modifier cache.
class ModifierRegisteredEvent : public ModifierEvent {
public:
    ModifierRegisteredEvent() { _typesToDispatchAs = EventTypes<ModifierRegisteredEvent>(); }
};
ENGINE_CLASS(ModifierRegisteredEvent, ModifierEvent);

// A modifier left the modifier cache.
class ModifierUnregisteredEvent : public ModifierEvent {
public:
    ModifierUnregisteredEvent() { _typesToDispatchAs = EventTypes<ModifierUnregisteredEvent>(); }
};
ENGINE_CLASS(ModifierUnregisteredEvent, ModifierEvent);

class ModifierIndexChangedEvent : public ModifierEvent {
public:
    ModifierIndexChangedEvent() { _typesToDispatchAs = EventTypes<ModifierIndexChangedEvent>(); }

    void Initialize(std::shared_ptr<IModifier> modifier, int32_t previousIndex, int32_t newIndex) {
        SetModifier(std::move(modifier));
        _previousIndex = previousIndex;
        _newIndex = newIndex;
    }
    void OnReturnToPool() override {
        ModifierEvent::OnReturnToPool();
        _previousIndex = 0;
        _newIndex = 0;
    }

    int32_t previousIndex() const { return _previousIndex; }
    int32_t newIndex() const { return _newIndex; }

protected:
    void SetIndices(int32_t previousIndex, int32_t newIndex) {
        _previousIndex = previousIndex;
        _newIndex = newIndex;
    }

private:
    int32_t _previousIndex = 0;
    int32_t _newIndex = 0;
};
ENGINE_CLASS(ModifierIndexChangedEvent, ModifierEvent);

} // namespace Ticwork
