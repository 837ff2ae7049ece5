#pragma once
// The live entity of one currency record while a content is set. Every
// change of its amount goes through Add, Remove or Set, which save the record
// and dispatch CurrencyChangedEvent (old value, new value, difference) and,
// the first time, CurrencyObtainedEvent, each with the currency as its entity
// and as the dispatch instance. Amounts have no lower bound and no rounding;
// callers check HasCurrencyAmount before removing. An amount that is not a
// finite number (or a change whose result is not) is refused with a log and
// changes nothing: it could not be stored.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ICurrency.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/RarityData.h"
#include "idle/TagData.h"
#include "idle/TimerService.h"

namespace Ticwork {

struct CurrencyParameters {
    std::string instanceId;
    std::shared_ptr<ICurrencyData> currencyData;
    std::shared_ptr<ICurrencySavedData> currencySavedData;
    std::vector<std::shared_ptr<ITagData>> tagDatas;
    std::shared_ptr<IRarityData> rarityData;
    std::shared_ptr<IEventManager> eventManager;
};

class Currency : public virtual ICurrency, public std::enable_shared_from_this<Currency> {
public:
    // When a rarity is given it is appended to the tags, so tag queries find it.
    explicit Currency(CurrencyParameters parameters);

    std::string staticDataId() const override;
    std::string instanceId() const override { return _instanceId; }
    // Removes the currency from the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    std::shared_ptr<IUnlockableSavedData> unlockableSavedData() const override { return _unlockableSavedData; }
    bool available() const override;
    bool obtained() const override;

    const std::vector<std::shared_ptr<ITagData>>& tagDatas() const override { return _tagDatas; }

    std::shared_ptr<ICurrencyData> currencyData() const override { return _currencyData; }
    std::shared_ptr<ICurrencySavedData> currencySavedData() const override { return _currencySavedData; }
    std::shared_ptr<IRarityData> rarityData() const override { return _rarityData; }

    double Get() const override;
    void Add(double amount) override;
    // Exactly Add(-amount).
    void Remove(double amount) override;
    void Set(double amount) override;
    // Add, but during a pass of `timerService` the change is announced once at
    // the pass's end, together with every other such add of the pass: one
    // CurrencyChangedEvent from the amount before the first to the amount
    // after the last, whose difference is their sum (and CurrencyObtainedEvent
    // after it when the pass made the currency obtained). The amount itself
    // changes at once, as Add does; any other change announces the pending
    // one first. Outside a pass this is Add.
    void AddAnnouncedAtPassEnd(double amount, TimerService& timerService);

    // Tag queries go through the tag service: these throw NotImplementedException.
    bool ContainsTagIn(const std::vector<std::string>& tagIds) const override;
    bool ContainsTag(const std::string& tagId) const override;

    // The custom exchange value when above 0, else the rarity's default; a
    // value still not above 0 is logged and returned anyway.
    double GetExchangeValue() const override;

protected:
    // After a change of amount: dispatches CurrencyObtainedEvent when the
    // change made the currency obtained for the first time.
    virtual void CheckObtained(bool wasObtained);
    void DispatchObtained();

    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }

private:
    void ChangeAmount(std::string_view operation, double requested, double newAmount, double difference);
    void AnnounceChange(double oldValue, double difference);
    void AnnouncePendingChange();

    // The adds of the current timer pass not yet announced.
    struct PendingChange {
        double oldValue = 0;
        double difference = 0;
        bool wasObtained = false;
    };
    std::optional<PendingChange> _pendingChange;

    std::string _instanceId;
    std::shared_ptr<ICurrencyData> _currencyData;
    std::shared_ptr<ICurrencySavedData> _currencySavedData;
    std::shared_ptr<IUnlockableSavedData> _unlockableSavedData;
    std::vector<std::shared_ptr<ITagData>> _tagDatas;
    std::shared_ptr<IRarityData> _rarityData;
    std::shared_ptr<IEventManager> _eventManager;
};
ENGINE_CLASS(Currency, ICurrency);

} // namespace Ticwork
