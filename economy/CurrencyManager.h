#pragma once
// The framework's currency manager. On SetContentPlayerEvent it asks the
// loader for one entity per currency record; each entity announced by
// EntityAddedEvent is registered under its data id (a later one with the same
// id replaces the earlier in place). ClearContentPlayerEvent empties the
// lookup. Amounts are added and removed by id through Validate... steps a
// subclass may adjust. Display names use three game-layer contracts
// (economy/CurrencyGameLayer.h) set on the manager; with none set:
//   - no tag categories: every id is "none", so LocalizeCurrency falls back
//     to the term of the id;
//   - no presentation data: LocalizeCurrency uses the term of the id, and
//     ReplaceTagWithCurrency leaves the game and soft currency tags in the
//     text (with a warning);
//   - no terms: a term is its key.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/CurrencyGameLayer.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/TimerService.h"

namespace Ticwork {

class ClearContentPlayerEvent;
class Currency;
class ILoaderService;
class ITagService;
class SetContentPlayerEvent;

class CurrencyManager : public ICurrencyManager {
public:
    CurrencyManager(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ILoaderService> loaderService,
                    std::shared_ptr<ITagService> tagService);
    ~CurrencyManager() override;
    CurrencyManager(const CurrencyManager&) = delete;
    CurrencyManager& operator=(const CurrencyManager&) = delete;

    // Creates the empty lookup and listens for content sets and clears and
    // for entities being added.
    void Load(LoadCallback callback) override;
    // Drops the lookup and stops listening.
    void Cleanup() override;

    // The game layer's contracts; null restores the fall-back (for the
    // terms: the game's term data).
    void SetCurrencyTagCategories(std::shared_ptr<ICurrencyTagCategories> tagCategories);
    void SetCurrencyPresentation(std::shared_ptr<ICurrencyPresentation> presentation);
    void SetLocalizationTerms(std::shared_ptr<ILocalizationTerms> terms);

    virtual void OnSetContent(SetContentPlayerEvent& event);
    virtual void OnClearContent(ClearContentPlayerEvent& event);
    virtual void OnEntityAdded(EntityAddedEvent& event);
    virtual void RegisterCurrencies(const CurrencyList& currencies);
    virtual void RegisterCurrency(const std::shared_ptr<ICurrency>& currency);

    using ICurrencyManager::GetAllCurrencies;
    using ICurrencyManager::GetCurrency;
    std::shared_ptr<ICurrency> GetCurrency(const std::string& id) const override;
    CurrencyList GetAllCurrencies() const override;
    CurrencyList GetCurrenciesWithTag(const std::string& tagId) const override;
    CurrencyList GetCurrenciesWithAllTags(const std::vector<std::string>& tagIds) const override;
    CurrencyList GetCurrenciesWithAnyTag(const std::vector<std::string>& tagIds) const override;
    CurrencyList GetAllCurrenciesWithAvailability(bool availability) const override;

    // 0 for an id that is not registered (after the not-found message).
    double GetCurrencyAmount(const std::string& id) const override;
    void AddCurrencyAmount(const std::string& id, double amount) override;
    // A currency looked up once and kept while the registered currencies stay as they were.
    struct KeptCurrency {
        std::weak_ptr<ICurrency> currency;
        // The same object when it is a Currency, else null.
        Currency* concrete = nullptr;
        const CurrencyManager* manager = nullptr;
        uint64_t version = 0;
    };
    // AddCurrencyAmount for a producer's collection: the lookup of `id` is
    // kept in `kept` between calls, and during a pass of `timerService` the
    // change is announced at the pass's end (Currency::AddAnnouncedAtPassEnd).
    void AddCollectedAmount(const std::string& id, double amount, KeptCurrency& kept, TimerService* timerService);
    // The amount unchanged.
    double ValidateAddCurrencyAmount(const std::string& id, double amount) override;
    void RemoveCurrencyAmount(const std::string& id, double amount) override;
    // The amount unchanged.
    double ValidateRemoveCurrencyAmount(const std::string& id, double amount) override;
    void SetCurrencyAmount(const std::string& id, double amount) override;
    // False for a negative amount (logged) and for an id that is not registered.
    bool HasCurrencyAmount(const std::string& id, double amount) const override;

    std::string ReplaceTagWithCurrency(const std::string& sourceString) const override;
    std::string LocalizeCurrency(const std::string& currencyId) const override;

protected:
    void LogInvalidCast(const ICurrency& currency, Engine::TypeId requested) const override;

    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    const std::shared_ptr<ILoaderService>& loaderService() const { return _loaderService; }
    const std::shared_ptr<ITagService>& tagService() const { return _tagService; }

    // The translation of a term through the term contract, by default the
    // game's term data (ScriptLocalization); the key when it has none.
    std::string Term(const std::string& key) const;

private:
    class Lookup {
    public:
        void Put(const std::string& id, std::shared_ptr<ICurrency> currency);
        std::shared_ptr<ICurrency> Find(const std::string& id) const;
        const CurrencyList& Currencies() const { return _currencies; }
        void Clear();

    private:
        CurrencyList _currencies;
        std::unordered_map<std::string, size_t> _index;
    };

    void Unsubscribe();

    std::optional<Lookup> _currencyLookup;
    // Changes whenever a currency is registered or the lookup made or emptied.
    uint64_t _lookupVersion = 0;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ILoaderService> _loaderService;
    std::shared_ptr<ITagService> _tagService;
    std::shared_ptr<ICurrencyTagCategories> _tagCategories;
    std::shared_ptr<ICurrencyPresentation> _presentation;
    std::shared_ptr<ILocalizationTerms> _terms;
    bool _subscribed = false;
};
ENGINE_CLASS(CurrencyManager, ICurrencyManager);

} // namespace Ticwork
