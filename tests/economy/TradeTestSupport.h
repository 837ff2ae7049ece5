/*
 * Builds a small world in which trades can be loaded, priced and made without the real currency
 * code. Its constructor binds the services, loads them and reads the trade records, but creates no
 * trade entities; tests do that with LoadTrades or LoadTrade. A currency added to the world is one
 * object shared by the currency manager and the entity cache, so a change of its amount is seen
 * through both. Tests judge the outcome by the currencies' amounts, the manager's list of calls
 * and the logger's entries.
 */
#pragma once
// Stand-ins for the currencies and the currency manager, holding only what
// trades read and change: tags, exchange value, availability, obtained flag
// and amount. The manager records every add and remove in order.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "economy/ExchangeEvents.h"
#include "tests/support/engine/TestPaths.h"
#include "economy/ExchangeRate.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/Trade.h"
#include "economy/TradeData.h"
#include "economy/TradeService.h"
#include "idle/DependencyContainer.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntityCache.h"
#include "idle/LoaderService.h"
#include "idle/PriorityLogger.h"
#include "idle/StaticDataManager.h"
#include "idle/TagService.h"
#include "idle/TicworkLog.h"

#include "idle/StaticDataTestSupport.h"

namespace TradeTestSupport {

// Also records plain log lines, which trades use for "nothing to offer".
class TradeLogger : public StaticDataTestSupport::RecordingLogger {
public:
    // The prefix keeps plain lines apart from recorded exceptions in the same list, which also
    // preserves their order relative to each other.
    void Log(std::string_view message) override { entries.push_back("Log: " + std::string(message)); }
};

// A currency whose state is set directly by the test. One id serves as both record id and instance
// id.
class FakeCurrency : public Ticwork::ICurrency, public std::enable_shared_from_this<FakeCurrency> {
public:
    FakeCurrency(std::string id, Ticwork::TagDataList tags, double exchangeValue, double amount)
        : _id(std::move(id)), _tags(std::move(tags)), _exchangeValue(exchangeValue), _amount(amount) {}

    // What trades read.
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    const Ticwork::TagDataList& tagDatas() const override { return _tags; }
    double GetExchangeValue() const override { return _exchangeValue; }
    bool available() const override { return _available; }
    bool obtained() const override { return _obtained; }
    double Get() const override { return _amount; }
    // Add and Remove both go through Set, so either one marks the currency as obtained. Nothing
    // limits the amount: removing 130 from 100 leaves -30.
    void Add(double amount) override { Set(_amount + amount); }
    void Remove(double amount) override { Set(_amount - amount); }
    void Set(double amount) override {
        _amount = amount;
        _obtained = true;
    }

    void SetExchangeValue(double value) { _exchangeValue = value; }
    void SetAvailable(bool available) { _available = available; }
    // Needed to get back to "not obtained" after a Set, Add or Remove has raised the flag.
    void SetObtained(bool obtained) { _obtained = obtained; }
    // Unlike Set, leaves the obtained flag alone.
    void SetAmount(double amount) { _amount = amount; }

    // The rest of the contract is not used by trades.
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IUnlockableSavedData> unlockableSavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICurrencyData> currencyData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICurrencySavedData> currencySavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IRarityData> rarityData() const override { return nullptr; }
    // Answers false even for tags the currency carries; tagDatas() is the place to read them.
    bool ContainsTagIn(const std::vector<std::string>&) const override { return false; }
    bool ContainsTag(const std::string&) const override { return false; }

private:
    std::string _id;
    Ticwork::TagDataList _tags;
    double _exchangeValue;
    double _amount;
    // A new currency starts out available and obtained, so a test needs to switch off only what it
    // wants to try.
    bool _available = true;
    bool _obtained = true;
};
ENGINE_CLASS(FakeCurrency, Ticwork::ICurrency);

// Keeps its currencies in a plain list in the order added and finds them by id. Tests hold it by
// its concrete type to reach the recorded calls.
class FakeCurrencyManager : public Ticwork::ICurrencyManager {
public:
    // Does not look for duplicates: with two currencies of the same id, Find returns the one added
    // first.
    void Add(std::shared_ptr<FakeCurrency> currency) { _currencies.push_back(std::move(currency)); }

    // Returns the concrete type, so its callers can use the setters that ICurrency lacks; null for
    // an unknown id.
    std::shared_ptr<FakeCurrency> Find(const std::string& id) const {
        for (const auto& currency : _currencies)
            if (currency->instanceId() == id)
                return currency;
        return nullptr;
    }

    std::shared_ptr<Ticwork::ICurrency> GetCurrency(const std::string& id) const override { return Find(id); }
    CurrencyList GetAllCurrencies() const override { return CurrencyList(_currencies.begin(), _currencies.end()); }
    // An unknown id gives 0, the same as a currency with nothing in it.
    double GetCurrencyAmount(const std::string& id) const override {
        auto currency = Find(id);
        return currency ? currency->Get() : 0;
    }
    // The call is recorded before the lookup, so one for an unknown id still appears in the list
    // although no amount changes.
    void AddCurrencyAmount(const std::string& id, double amount) override {
        calls.push_back("Add " + id + " " + Text(amount));
        if (auto currency = Find(id))
            currency->Add(amount);
    }
    // Takes the amount without checking that it is there; HasCurrencyAmount is the separate
    // question for that.
    void RemoveCurrencyAmount(const std::string& id, double amount) override {
        calls.push_back("Remove " + id + " " + Text(amount));
        if (auto currency = Find(id))
            currency->Remove(amount);
    }
    bool HasCurrencyAmount(const std::string& id, double amount) const override {
        auto currency = Find(id);
        // Holding exactly the amount is enough. An unknown id fails even for an amount of 0.
        return currency && currency->Get() >= amount;
    }

    // Not used by trades.
    void Load(LoadCallback) override {}
    void Cleanup() override {}
    CurrencyList GetCurrenciesWithTag(const std::string&) const override { return {}; }
    CurrencyList GetCurrenciesWithAllTags(const std::vector<std::string>&) const override { return {}; }
    CurrencyList GetCurrenciesWithAnyTag(const std::vector<std::string>&) const override { return {}; }
    CurrencyList GetAllCurrenciesWithAvailability(bool) const override { return {}; }
    // Both validations hand the amount back unchanged, so no cap or floor comes into play.
    double ValidateAddCurrencyAmount(const std::string&, double amount) override { return amount; }
    double ValidateRemoveCurrencyAmount(const std::string&, double amount) override { return amount; }
    // Changes the amount but is not recorded in calls, unlike adding and removing.
    void SetCurrencyAmount(const std::string& id, double amount) override {
        if (auto currency = Find(id))
            currency->Set(amount);
    }
    std::string ReplaceTagWithCurrency(const std::string& sourceString) const override { return sourceString; }
    std::string LocalizeCurrency(const std::string& currencyId) const override { return currencyId; }

    // Grows over the life of the manager, as nothing here empties it; a test interested in one
    // step clears it first.
    std::vector<std::string> calls;

protected:
    void LogInvalidCast(const Ticwork::ICurrency&, Engine::TypeId) const override {}

private:
    // Writes whole amounts without decimals and others with six: 5 gives "5" and 2.5 gives
    // "2.500000". Expected call texts must use this form. A whole amount has to fit in a long
    // long.
    static std::string Text(double amount) {
        return std::floor(amount) == amount ? std::to_string(static_cast<long long>(amount)) : std::to_string(amount);
    }

    std::vector<std::shared_ptr<FakeCurrency>> _currencies;
};
ENGINE_CLASS(FakeCurrencyManager, Ticwork::ICurrencyManager);

// The framework pieces trades run on: the real bus, static-data store, entity
// cache, loader and tag service, the stand-in currency manager and a trade
// service, with the tags, rates and trades of tests/economy/data/trades.
class TradeWorld {
public:
    TradeWorld() {
        // Registered before anything is loaded, so messages from the loading below are recorded
        // too.
        Ticwork::TicworkLog::RegisterLogger(logger);
        // The event takes the currency manager in its constructor, so the pool is given a factory.
        // The lambda holds its own shared pointer to the manager.
        bus.pools->AddEventToPool<Ticwork::MakeExchangePlayerEvent>(
            [manager = currencies] { return std::make_shared<Ticwork::MakeExchangePlayerEvent>(manager); });
        container->Bind<Ticwork::IEventManager>(bus.events);
        container->Bind<Ticwork::IStaticDataManager>(store);
        container->Bind<Ticwork::IEntityCache>(cache);
        container->Bind<Ticwork::ILoaderService>(loader);
        container->Bind<Ticwork::ICurrencyManager>(currencies);
        container->Bind<Ticwork::ITagService>(tags);
        container->Bind<Ticwork::ITradeService>(trades);
        store->Load({});
        loader->Load({});
        // The trade service has to be listening before the first trade entity is created, since it
        // learns of trades from the bus.
        trades->Load({});
        auto database = Ticwork::EntitiesDatabase::FromFile(TestSupport::SourceDir() /
                                                            "tests/economy/data/trades/TradeDatabase.json");
        // With no database to load, the world is still usable but holds no trade records.
        if (database)
            database->Load(store).Result();
    }
    // Undoes the loading in reverse order. The log goes last, so the services can still write to
    // it while they clean up.
    ~TradeWorld() {
        trades->Cleanup();
        loader->Cleanup();
        store->Cleanup();
        Ticwork::TicworkLog::Cleanup();
    }
    // A copy would share the same services through its pointers, and its destructor would clean
    // them up a second time.
    TradeWorld(const TradeWorld&) = delete;
    TradeWorld& operator=(const TradeWorld&) = delete;

    // A currency known to the currency manager and to the entity cache (where
    // tag queries find it), in the order added.
    std::shared_ptr<FakeCurrency> AddCurrency(const std::string& id, const std::vector<std::string>& tagIds,
                                              double exchangeValue, double amount = 100) {
        // The tag ids are turned into records by the store, which is why the constructor must have
        // read the database first.
        auto currency = std::make_shared<FakeCurrency>(id, store->GetDataForIds<Ticwork::ITagData>(tagIds),
                                                       exchangeValue, amount);
        currencies->Add(currency);
        cache->AddEntity(currency);
        return currency;
    }

    // Every trade record's entity, through the loader.
    std::vector<std::shared_ptr<Ticwork::ITrade>> LoadTrades() {
        return loader->LoadAllEntitiesOfType<Ticwork::ITrade, Ticwork::ITradeData>().Result();
    }

    std::shared_ptr<Ticwork::Trade> LoadTrade(const std::string& id) {
        // Gives the concrete Trade for tests that need more than ITrade; null if the load yields
        // nothing or an entity of another type.
        return std::dynamic_pointer_cast<Ticwork::Trade>(
            loader->LoadEntity<Ticwork::ITrade, Ticwork::ITradeData>(id).Result());
    }

    // Members are initialized in the order declared, and later ones take earlier ones: the store
    // and cache need the bus, the loader needs the container, the tag service needs the cache and
    // store, and the trade service needs the bus and tags. Moving one above something it uses
    // would hand it a pointer that is not yet set up.
    StaticDataTestSupport::Bus bus;
    std::shared_ptr<TradeLogger> logger = std::make_shared<TradeLogger>();
    std::shared_ptr<FakeCurrencyManager> currencies = std::make_shared<FakeCurrencyManager>();
    std::shared_ptr<Ticwork::DependencyContainer> container = std::make_shared<Ticwork::DependencyContainer>();
    std::shared_ptr<Ticwork::StaticDataManager> store = std::make_shared<Ticwork::StaticDataManager>(bus.events);
    std::shared_ptr<Ticwork::EntityCache> cache = std::make_shared<Ticwork::EntityCache>(bus.events);
    std::shared_ptr<Ticwork::LoaderService> loader = std::make_shared<Ticwork::LoaderService>(container);
    std::shared_ptr<Ticwork::TagService> tags = std::make_shared<Ticwork::TagService>(cache, store);
    std::shared_ptr<Ticwork::TradeService> trades = std::make_shared<Ticwork::TradeService>(bus.events, tags);
};

} // namespace TradeTestSupport
