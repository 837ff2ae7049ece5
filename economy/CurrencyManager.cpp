/*
 * Keeps the registered currencies by id and serves amount changes, queries and display names. Load
 * must come first: it creates the lookup and subscribes to the bus. Setting a content then starts
 * a load whose entities come back through OnEntityAdded into RegisterCurrency. Clearing a content
 * empties the lookup, and Cleanup removes it. Loading, registering, clearing and cleaning up raise
 * _lookupVersion, which tells AddCollectedAmount to look a kept currency up again. Tag queries go
 * to the tag service instead of the lookup.
 */
#include "economy/CurrencyManager.h"

#include <optional>

#include "economy/BackgroundLoad.h"
#include "economy/Currency.h"
#include "economy/CurrencyExceptions.h"
#include "economy/EconomyText.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Exceptions.h"
#include "idle/LoaderService.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/TagService.h"
#include "idle/TicworkLog.h"
#include "kernel/CategoryEnums.h"
#include "localization/ScriptLocalization.h"

namespace Ticwork {

namespace {

using Cindervale::CategoryEnums;

ICurrencyManager::CurrencyList AsCurrencies(const std::vector<std::shared_ptr<ICurrency>>& found) {
    return ICurrencyManager::CurrencyList(found.begin(), found.end());
}

} // namespace

// Overwriting in place keeps the list order and every stored position valid. Putting a, b and then
// a again leaves two entries, with the new a at position 0.
void CurrencyManager::Lookup::Put(const std::string& id, std::shared_ptr<ICurrency> currency) {
    auto found = _index.find(id);
    if (found != _index.end()) {
        _currencies[found->second] = std::move(currency);
        return;
    }
    // The size before the push is the position the new currency will take, so this line has to
    // come first.
    _index.emplace(id, _currencies.size());
    _currencies.push_back(std::move(currency));
}

// Returns null for an unknown id without logging; GetCurrency does the reporting.
std::shared_ptr<ICurrency> CurrencyManager::Lookup::Find(const std::string& id) const {
    auto found = _index.find(id);
    return found == _index.end() ? nullptr : _currencies[found->second];
}

void CurrencyManager::Lookup::Clear() {
    // Both containers are emptied together, since a leftover index entry would point past the end
    // of the list.
    _currencies.clear();
    _index.clear();
}

CurrencyManager::CurrencyManager(std::shared_ptr<IEventManager> eventManager,
                                 std::shared_ptr<ILoaderService> loaderService, std::shared_ptr<ITagService> tagService)
    : _eventManager(std::move(eventManager)),
      _loaderService(std::move(loaderService)),
      _tagService(std::move(tagService)) {
    // A missing service is logged and construction goes on, which is why the methods test these
    // pointers again before using them.
    if (!_eventManager || !_loaderService || !_tagService)
        TicworkLog::LogException(
            ArgumentNullException("CurrencyManager needs the event manager, the loader service and the tag service."));
}

CurrencyManager::~CurrencyManager() {
    // The bus may outlive us: it must not call into a dead manager.
    Unsubscribe();
}

void CurrencyManager::Load(LoadCallback callback) {
    // Loading again replaces the old lookup with an empty one, while the _subscribed test below
    // prevents a second set of subscriptions.
    _currencyLookup.emplace();
    ++_lookupVersion;
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &CurrencyManager::OnSetContent));
        _eventManager->Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &CurrencyManager::OnClearContent));
        _eventManager->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &CurrencyManager::OnEntityAdded));
        _subscribed = true;
    }
    // Called last, so the callback sees a manager that already has its lookup and can register
    // currencies.
    if (callback)
        callback(*this);
}

void CurrencyManager::Unsubscribe() {
    // The flag makes repeated calls harmless, as when Cleanup is followed by the destructor.
    if (!_eventManager || !_subscribed)
        return;
    _eventManager->Unsubscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &CurrencyManager::OnSetContent));
    _eventManager->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &CurrencyManager::OnClearContent));
    _eventManager->Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &CurrencyManager::OnEntityAdded));
    _subscribed = false;
}

void CurrencyManager::Cleanup() {
    // Reset rather than cleared: an absent lookup means "not loaded" and makes RegisterCurrency
    // refuse, while an empty one accepts currencies.
    _currencyLookup.reset();
    ++_lookupVersion;
    Unsubscribe();
}

void CurrencyManager::SetCurrencyTagCategories(std::shared_ptr<ICurrencyTagCategories> tagCategories) {
    _tagCategories = std::move(tagCategories);
}

void CurrencyManager::SetCurrencyPresentation(std::shared_ptr<ICurrencyPresentation> presentation) {
    _presentation = std::move(presentation);
}

void CurrencyManager::SetLocalizationTerms(std::shared_ptr<ILocalizationTerms> terms) { _terms = std::move(terms); }

void CurrencyManager::OnSetContent(SetContentPlayerEvent& event) {
    (void)event;
    if (!_loaderService)
        return;
    // Each entity arrives through EntityAddedEvent and is registered there.
    ReportIfFailed(_loaderService->LoadAllEntitiesOfType<ICurrency, ICurrencyData>());
}

void CurrencyManager::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    // The lookup object itself stays, so the next content can register its currencies without
    // another Load.
    if (_currencyLookup)
        _currencyLookup->Clear();
    // Makes kept lookups stale, so AddCollectedAmount cannot pay into a currency of the cleared
    // content that something else still holds alive.
    ++_lookupVersion;
}

void CurrencyManager::OnEntityAdded(EntityAddedEvent& event) {
    // The event reports entities of other kinds too; the cast yields null for those and they are
    // ignored.
    if (auto currency = std::dynamic_pointer_cast<ICurrency>(event.entity()))
        RegisterCurrency(currency);
}

void CurrencyManager::RegisterCurrencies(const CurrencyList& currencies) {
    for (const std::shared_ptr<ICurrency>& currency : currencies)
        RegisterCurrency(currency);
}

void CurrencyManager::RegisterCurrency(const std::shared_ptr<ICurrency>& currency) {
    if (!currency)
        return;
    if (!_currencyLookup) {
        TicworkLog::LogException(InvalidOperationException("Currency <b>" + currency->staticDataId() +
                                                           "</b> was added while CurrencyManager is not loaded."));
        return;
    }
    std::shared_ptr<ICurrencyData> data = currency->currencyData();
    // The data's own id is the key; the entity's static data id stands in only when there is no
    // data.
    _currencyLookup->Put(data ? data->id() : currency->staticDataId(), currency);
    ++_lookupVersion;
}

std::shared_ptr<ICurrency> CurrencyManager::GetCurrency(const std::string& id) const {
    std::shared_ptr<ICurrency> currency = _currencyLookup ? _currencyLookup->Find(id) : nullptr;
    // An unknown id and a manager that is not loaded end the same way, with a log entry and null,
    // so callers have to test the result.
    if (!currency)
        TicworkLog::LogException(CurrencyNotFoundException("Currency id: " + id + " not found"));
    return currency;
}

void CurrencyManager::LogInvalidCast(const ICurrency& currency, Engine::TypeId requested) const {
    TicworkLog::LogException(
        InvalidCastException("Cannot cast from source type: " + std::string(Engine::Types::OfObject(currency).Name()) +
                             " to return type: " + std::string(requested.Name())));
}

ICurrencyManager::CurrencyList CurrencyManager::GetAllCurrencies() const {
    // Returns a copy, so a caller can go through it while currencies are registered or cleared.
    return _currencyLookup ? _currencyLookup->Currencies() : CurrencyList();
}

ICurrencyManager::CurrencyList CurrencyManager::GetCurrenciesWithTag(const std::string& tagId) const {
    if (!_tagService)
        return {};
    // The answer comes from the tag service, so it does not depend on what _currencyLookup holds
    // at the moment.
    return AsCurrencies(_tagService->GetTaggedEntitiesWithTag<ICurrency>(tagId));
}

ICurrencyManager::CurrencyList CurrencyManager::GetCurrenciesWithAllTags(const std::vector<std::string>& tagIds) const {
    if (!_tagService)
        return {};
    auto found = _tagService->GetTaggedEntitiesWithAllTags<ICurrency>(tagIds);
    // The service may return no result at all, which becomes an empty list here.
    return found ? AsCurrencies(*found) : CurrencyList();
}

ICurrencyManager::CurrencyList CurrencyManager::GetCurrenciesWithAnyTag(const std::vector<std::string>& tagIds) const {
    if (!_tagService)
        return {};
    auto found = _tagService->GetTaggedEntitiesWithAnyTags<ICurrency>(tagIds);
    return found ? AsCurrencies(*found) : CurrencyList();
}

ICurrencyManager::CurrencyList CurrencyManager::GetAllCurrenciesWithAvailability(bool availability) const {
    CurrencyList matching;
    for (const std::shared_ptr<ICurrency>& currency : GetAllCurrencies())
        if (currency->available() == availability)
            matching.push_back(currency);
    return matching;
}

double CurrencyManager::GetCurrencyAmount(const std::string& id) const {
    std::shared_ptr<ICurrency> currency = GetCurrency(id);
    return currency ? currency->Get() : 0;
}

void CurrencyManager::AddCurrencyAmount(const std::string& id, double amount) {
    // Validation runs before the lookup, so an override sees the amount even when the id turns out
    // to be unknown.
    const double validated = ValidateAddCurrencyAmount(id, amount);
    if (std::shared_ptr<ICurrency> currency = GetCurrency(id))
        currency->Add(validated);
}

// Use one `kept` per id: it does not record the id, so passing it with another id while it is
// still valid would pay the first currency.
void CurrencyManager::AddCollectedAmount(const std::string& id, double amount, KeptCurrency& kept,
                                         TimerService* timerService) {
    const double validated = ValidateAddCurrencyAmount(id, amount);
    std::shared_ptr<ICurrency> currency;
    // The version alone is not enough, because two managers can both stand at version 3; the
    // manager pointer tells them apart.
    if (kept.manager == this && kept.version == _lookupVersion)
        currency = kept.currency.lock();
    // Reached when the kept entry is stale, was never filled, or its currency has been destroyed
    // and lock() gave null.
    if (!currency) {
        currency = GetCurrency(id);
        if (!currency)
            return;
        // The cast is done once per lookup and its result kept. The raw pointer does not own the
        // object; the local `currency` keeps it alive while it is used below.
        kept = KeptCurrency{currency, dynamic_cast<Currency*>(currency.get()), this, _lookupVersion};
    }
    // Without a timer service, or for an ICurrency that is not a Currency, the amount goes through
    // the ordinary Add.
    if (kept.concrete && timerService)
        kept.concrete->AddAnnouncedAtPassEnd(validated, *timerService);
    else
        currency->Add(validated);
}

// Applies to both AddCurrencyAmount and AddCollectedAmount, so an override affects both; the id is
// passed for overrides that depend on the currency.
double CurrencyManager::ValidateAddCurrencyAmount(const std::string& id, double amount) {
    (void)id;
    return amount;
}

void CurrencyManager::RemoveCurrencyAmount(const std::string& id, double amount) {
    const double validated = ValidateRemoveCurrencyAmount(id, amount);
    if (std::shared_ptr<ICurrency> currency = GetCurrency(id))
        currency->Remove(validated);
}

double CurrencyManager::ValidateRemoveCurrencyAmount(const std::string& id, double amount) {
    (void)id;
    return amount;
}

void CurrencyManager::SetCurrencyAmount(const std::string& id, double amount) {
    // Unlike adding and removing, setting an amount passes through no Validate step.
    if (std::shared_ptr<ICurrency> currency = GetCurrency(id))
        currency->Set(amount);
}

bool CurrencyManager::HasCurrencyAmount(const std::string& id, double amount) const {
    // Checked before the lookup, so a negative amount logs just this message and never the
    // not-found one.
    if (amount < 0) {
        TicworkLog::LogException(ArgumentException("Negative value of " + EconomyText::Number(amount) +
                                                   " passed to CurrencyManager.HasCurrencyAmount. Amount must be a "
                                                   "positive value."));
        return false;
    }
    std::shared_ptr<ICurrency> currency = GetCurrency(id);
    // An exact match is enough: holding 5, a request for 5 gives true and 5.5 gives false.
    return currency && currency->Get() >= amount;
}

std::string CurrencyManager::Term(const std::string& key) const {
    return _terms ? _terms->Get(key, true) : Brasswick::Core::Localization::ScriptLocalization::Get(key, true);
}

std::string CurrencyManager::LocalizeCurrency(const std::string& currencyId) const {
    std::shared_ptr<ICurrencyAssetData> assetData = _presentation ? _presentation->activeCurrencyAssetData() : nullptr;
    const int32_t category =
        _tagCategories ? _tagCategories->GetTagFromCurrencyId(currencyId) : ICurrencyTagCategories::NONE;
    if (assetData && category == ICurrencyTagCategories::GAME_CURRENCY)
        return assetData->GameCurrencyName();
    if (assetData && category == ICurrencyTagCategories::SOFT_CURRENCY)
        return assetData->SoftCurrencyName();
    // Reached by the hard currency, by ids without a category, and by game and soft currencies
    // while no presentation data is active.
    return Term(currencyId);
}

std::string CurrencyManager::ReplaceTagWithCurrency(const std::string& sourceString) const {
    std::string text = sourceString;
    std::shared_ptr<ICurrencyAssetData> assetData = _presentation ? _presentation->activeCurrencyAssetData() : nullptr;

    // Works on the shared `text`, so each call below continues from the result of the previous
    // one. The display name is a callback so that it is worked out only once the tag is known to
    // occur and to have carriers.
    auto replace = [&](CategoryEnums::eTagCategory category, auto displayName) {
        const std::string tag = CategoryEnums::Name(category);
        // Leaving early spares the tag query and avoids an error about missing carriers for a tag
        // the text does not use.
        if (text.find(tag) == std::string::npos)
            return;
        CurrencyList carriers = GetCurrenciesWithTag(tag);
        if (carriers.empty()) {
            Engine::Log::Error("Failed to find any currencies with tag [" + tag + "].");
            return;
        }
        std::optional<std::string> name = displayName(carriers);
        if (!name) {
            TicworkLog::LogWarning("No currency presentation data is active: the tag <b>" + tag +
                                   "</b> is left in the text.");
            return;
        }
        // Replaces each occurrence of the tag: with the name GOLD, a text holding the tag twice
        // ends up with GOLD twice.
        text = EconomyText::ReplaceAll(std::move(text), tag, *name);
    };

    replace(CategoryEnums::eTagCategory::shrd_tag_currency_game,
            [&](const CurrencyList&) -> std::optional<std::string> {
                return assetData ? std::optional<std::string>(assetData->GameCurrencyName()) : std::nullopt;
            });
    replace(CategoryEnums::eTagCategory::shrd_tag_currency_soft,
            [&](const CurrencyList&) -> std::optional<std::string> {
                return assetData ? std::optional<std::string>(assetData->SoftCurrencyName()) : std::nullopt;
            });
    // The hard currency needs no presentation data: its name is the upper-cased term of the first
    // carrier. Calling front() is valid because `replace` has already returned if the list was
    // empty.
    replace(CategoryEnums::eTagCategory::shrd_tag_currency_hard,
            [&](const CurrencyList& carriers) -> std::optional<std::string> {
                return Engine::RichText::ToUpper(Term(carriers.front()->staticDataId()));
            });
    return text;
}

} // namespace Ticwork
