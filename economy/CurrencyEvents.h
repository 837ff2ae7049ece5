#pragma once
// Bus events of currencies: the change of an amount and the first time a
// currency is obtained (both carry the currency as their entity and are
// dispatched with it as the instance), and the command that makes an
// unlockable available or not.
#include <memory>
#include <vector>

#include "economy/ICurrency.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "idle/Events.h"

namespace Ticwork {

class CurrencyEvent : public EntityEvent {
public:
    // The carried entity as a currency; null when it is not one.
    std::shared_ptr<ICurrency> currency() const { return std::dynamic_pointer_cast<ICurrency>(entity()); }
    void SetCurrency(std::shared_ptr<ICurrency> currency) { SetEntity(std::move(currency)); }

protected:
    CurrencyEvent() = default;
};
ENGINE_CLASS(CurrencyEvent, EntityEvent);

class CurrencyChangedEvent : public CurrencyEvent {
public:
    CurrencyChangedEvent() { _typesToDispatchAs = EventTypes<CurrencyChangedEvent>(); }

    void Initialize(std::shared_ptr<ICurrency> currency, double oldValue, double newValue, double difference) {
        SetCurrency(std::move(currency));
        _oldValue = oldValue;
        _newValue = newValue;
        _difference = difference;
    }
    void OnReturnToPool() override {
        CurrencyEvent::OnReturnToPool();
        _oldValue = 0;
        _newValue = 0;
        _difference = 0;
    }

    double oldValue() const { return _oldValue; }
    double newValue() const { return _newValue; }
    double difference() const { return _difference; }

private:
    double _oldValue = 0;
    double _newValue = 0;
    double _difference = 0;
};
ENGINE_CLASS(CurrencyChangedEvent, CurrencyEvent);

class CurrencyObtainedEvent : public CurrencyEvent {
public:
    CurrencyObtainedEvent() { _typesToDispatchAs = EventTypes<CurrencyObtainedEvent>(); }
};
ENGINE_CLASS(CurrencyObtainedEvent, CurrencyEvent);

// The one command that changes a currency's availability.
class ToggleAvailablePlayerEvent : public IPlayerStateEvent {
public:
    ToggleAvailablePlayerEvent() : _typesToDispatchAs(EventTypes<ToggleAvailablePlayerEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Initialize(std::shared_ptr<IUnlockable> unlockable, bool isAvailable) {
        _unlockable = std::move(unlockable);
        _isAvailable = isAvailable;
    }
    // Sets the availability on the unlockable's saved record.
    void Apply() override;
    void OnReturnToPool() override {
        _unlockable.reset();
        _isAvailable = false;
    }

    const std::shared_ptr<IUnlockable>& unlockable() const { return _unlockable; }
    bool isAvailable() const { return _isAvailable; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IUnlockable> _unlockable;
    bool _isAvailable = false;
};
ENGINE_CLASS(ToggleAvailablePlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
