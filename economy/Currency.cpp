/*
 * Keeps a currency's amount in its saved record and tells the event bus when it changes. Add,
 * Remove and Set meet in ChangeAmount, which refuses non-finite numbers, writes the record and
 * then announces the change. Adds made during a timer pass can instead gather in _pendingChange,
 * announced as one change at the pass's end or just before the next ordinary change. The record is
 * written before the dispatch, so handlers that read the currency see the new amount.
 */
#include "economy/Currency.h"

#include <cmath>

#include "economy/CurrencyEvents.h"
#include "economy/CurrencyExceptions.h"
#include "economy/EconomyText.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// The cast reads the member _currencySavedData because the parameter has been moved from by then,
// so that member must stay declared before _unlockableSavedData. If the saved record is not
// unlockable, the currency reports neither available nor obtained.
Currency::Currency(CurrencyParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _currencyData(std::move(parameters.currencyData)),
      _currencySavedData(std::move(parameters.currencySavedData)),
      _unlockableSavedData(std::dynamic_pointer_cast<IUnlockableSavedData>(_currencySavedData)),
      _tagDatas(std::move(parameters.tagDatas)),
      _rarityData(std::move(parameters.rarityData)),
      _eventManager(std::move(parameters.eventManager)) {
    if (_rarityData)
        _tagDatas.push_back(_rarityData);
    if (!_currencySavedData)
        TicworkLog::LogException(
            NullReferenceException("Currency <b>" + _instanceId + "</b> has no saved record; its amount stays 0."));
}

std::string Currency::staticDataId() const { return _currencyData ? _currencyData->id() : _instanceId; }

void Currency::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

bool Currency::available() const { return _unlockableSavedData && _unlockableSavedData->available(); }

bool Currency::obtained() const { return _unlockableSavedData && _unlockableSavedData->obtained(); }

double Currency::Get() const { return _currencySavedData ? _currencySavedData->amount() : 0; }

void Currency::Add(double amount) {
    const double old = Get();
    ChangeAmount("add", amount, old + amount, amount);
}

void Currency::Remove(double amount) { Add(-amount); }

void Currency::Set(double amount) {
    const double old = Get();
    // The difference is signed: Set(30) on an amount of 100 announces -70.
    ChangeAmount("set", amount, amount, amount - old);
}

void Currency::ChangeAmount(std::string_view operation, double requested, double newAmount, double difference) {
    // Both are tested because a finite request can still overflow: 1e308 added to 1e308 gives
    // infinity.
    if (!std::isfinite(requested) || !std::isfinite(newAmount)) {
        TicworkLog::LogException(ArgumentException("Currency <b>" + _instanceId + "</b> refused to " +
                                                   std::string(operation) + " <b>" + EconomyText::Number(requested) +
                                                   "</b>: an amount must stay a finite number. Nothing changed."));
        return;
    }
    if (!_currencySavedData)
        return;
    // Announced in the order the amounts changed.
    AnnouncePendingChange();
    // Both values must be read before SetAmount, which replaces the amount and may change the
    // obtained state.
    const bool wasObtained = obtained();
    const double old = Get();
    _currencySavedData->SetAmount(newAmount);
    AnnounceChange(old, difference);
    CheckObtained(wasObtained);
}

// The new value comes from Get(), so this must run after its own SetAmount and before the next
// one. That is why a pending change is flushed before the record is written again.
void Currency::AnnounceChange(double oldValue, double difference) {
    if (!_eventManager)
        return;
    if (std::shared_ptr<CurrencyChangedEvent> changed = _eventManager->Get<CurrencyChangedEvent>()) {
        std::shared_ptr<Currency> self = shared_from_this();
        changed->Initialize(self, oldValue, Get(), difference);
        _eventManager->Dispatch(changed, EventInstance(self));
    } else {
        TicworkLog::LogException(
            InvalidOperationException("The bus has no pool of <b>CurrencyChangedEvent</b>; the change of <b>" +
                                      _instanceId + "</b> is not announced."));
    }
}

void Currency::AddAnnouncedAtPassEnd(double amount, TimerService& timerService) {
    const double old = Get();
    // Refusals and a currency without a record take the ordinary path and its reports.
    if (!_currencySavedData || !std::isfinite(amount) || !std::isfinite(old + amount)) {
        Add(amount);
        return;
    }
    // Only the first add of a batch registers the callback and notes the starting point. With an
    // amount of 100, adds of 5 and 7 end in one event from 100 to 112 with difference 12.
    if (!_pendingChange) {
        // The callback holds a weak pointer, so it neither keeps the currency alive nor touches
        // one that is gone. If it cannot be registered, the add is announced at once.
        std::weak_ptr<Currency> weak = weak_from_this();
        if (weak.expired() || !timerService.CallAtPassEnd([weak] {
                if (std::shared_ptr<Currency> alive = weak.lock())
                    alive->AnnouncePendingChange();
            })) {
            Add(amount);
            return;
        }
        // Filled before SetAmount below, so it keeps the amount and obtained state from before the
        // batch.
        _pendingChange = PendingChange{old, 0, obtained()};
    }
    _currencySavedData->SetAmount(old + amount);
    _pendingChange->difference += amount;
}

void Currency::AnnouncePendingChange() {
    if (!_pendingChange)
        return;
    // Copied and cleared before announcing: a handler that changes this currency comes back here
    // and must find nothing pending, or the same change would be announced twice. A callback whose
    // batch was already flushed likewise does nothing.
    const PendingChange pending = *_pendingChange;
    _pendingChange.reset();
    AnnounceChange(pending.oldValue, pending.difference);
    CheckObtained(pending.wasObtained);
}

void Currency::CheckObtained(bool wasObtained) {
    if (!wasObtained && obtained())
        DispatchObtained();
}

void Currency::DispatchObtained() {
    if (!_eventManager)
        return;
    std::shared_ptr<CurrencyObtainedEvent> event = _eventManager->Get<CurrencyObtainedEvent>();
    if (!event) {
        TicworkLog::LogException(InvalidOperationException("The bus has no pool of <b>CurrencyObtainedEvent</b>; <b>" +
                                                           _instanceId + "</b> being obtained is not announced."));
        return;
    }
    std::shared_ptr<Currency> self = shared_from_this();
    event->SetCurrency(self);
    _eventManager->Dispatch(event, EventInstance(self));
}

bool Currency::ContainsTagIn(const std::vector<std::string>& tagIds) const {
    (void)tagIds;
    throw NotImplementedException("Currency.ContainsTagIn is not supported: ask the tag service.");
}

bool Currency::ContainsTag(const std::string& tagId) const {
    (void)tagId;
    throw NotImplementedException("Currency.ContainsTag is not supported: ask the tag service.");
}

double Currency::GetExchangeValue() const {
    double value = _currencyData ? _currencyData->customExchangeValue() : 0;
    if (value <= 0 && _rarityData)
        value = _rarityData->defaultExchangeValue();
    // Written as a negation so that NaN is logged too. A NaN custom value also skips the rarity's
    // default, since NaN <= 0 is false.
    if (!(value > 0))
        TicworkLog::LogException(CurrencyException(
            shared_from_this(), "Exchange value must greater than 0, currently " + EconomyText::Number(value)));
    return value;
}

} // namespace Ticwork
