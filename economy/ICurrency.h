#pragma once
// Contracts of currencies: the static record, the saved record and the live
// entity. The currency manager (economy/ICurrencyManager.h) registers one
// entity per currency record while a content is set.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/RarityData.h"
#include "idle/SavedData.h"
#include "idle/TaggedEntity.h"

namespace Ticwork {

// A record whose entity can be made available or not.
class IUnlockableData {
public:
    virtual ~IUnlockableData() = default;
    virtual bool defaultAvailable() const = 0;
};
ENGINE_INTERFACE(IUnlockableData);

class IUnlockableSavedData : public virtual ISavedData {
public:
    virtual bool available() const = 0;
    // Whether the amount has ever been set.
    virtual bool obtained() const = 0;
    virtual void SetAvailability(bool available) = 0;
};
ENGINE_INTERFACE(IUnlockableSavedData, ISavedData);

class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual std::shared_ptr<IUnlockableSavedData> unlockableSavedData() const = 0;
    virtual bool available() const = 0;
    virtual bool obtained() const = 0;
};
ENGINE_INTERFACE(IUnlockable);

// Anything with a value in trades.
class IExchangeable {
public:
    virtual ~IExchangeable() = default;
    virtual double GetExchangeValue() const = 0;
};
ENGINE_INTERFACE(IExchangeable);

class ICurrencyData : public virtual IEntityData,
                      public ITaggedEntityData,
                      public ISavedDataProvider,
                      public IUnlockableData {
public:
    // Empty when the currency has no rarity.
    virtual const std::string& rarityId() const = 0;
    // Its value in trades; 0 or less means the rarity's default is used.
    virtual double customExchangeValue() const = 0;
};
ENGINE_INTERFACE(ICurrencyData, IEntityData, IStaticData, ITaggedEntityData, ISavedDataProvider, IUnlockableData);

class ICurrencySavedData : public virtual ISavedData {
public:
    virtual double amount() const = 0;
    // Sets the amount, marks the currency obtained and saves.
    virtual void SetAmount(double amount) = 0;
};
ENGINE_INTERFACE(ICurrencySavedData, ISavedData);

// IEntityController is a virtual base of every entity contract, so an entity that is
// a currency and a modifier (an upgradeable currency) is one IEntityController.
class ICurrency : public IExchangeable, public IUnlockable, public ITaggedEntity, public virtual IEntityController {
public:
    virtual std::shared_ptr<ICurrencyData> currencyData() const = 0;
    virtual std::shared_ptr<ICurrencySavedData> currencySavedData() const = 0;
    // Null when the currency has no rarity.
    virtual std::shared_ptr<IRarityData> rarityData() const = 0;

    virtual double Get() const = 0;
    // Every change saves the record and dispatches CurrencyChangedEvent (and
    // CurrencyObtainedEvent the first time) with the currency as instance.
    virtual void Add(double amount) = 0;
    virtual void Remove(double amount) = 0;
    virtual void Set(double amount) = 0;

    // Declared for the data model only: tag queries go through the tag service.
    virtual bool ContainsTagIn(const std::vector<std::string>& tagIds) const = 0;
    virtual bool ContainsTag(const std::string& tagId) const = 0;
};
ENGINE_INTERFACE(ICurrency, IExchangeable, IUnlockable, ITaggedEntity, IEntityController);

} // namespace Ticwork
