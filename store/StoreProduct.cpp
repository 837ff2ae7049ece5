/*
 * Implements store products: reading their data, checking and paying the price, and turning reward
 * lines into currency amounts. CheckRewardLines looks at the lines without granting anything,
 * while CalculateRewards adds the amounts to the currency manager and returns what it recorded.
 * Time skips are paid in game currency through ProjectGameCurrency, and gacha lines are drawn with
 * a seed from DrawSeed. The free timed chest takes another path: PostPurchase claims a timer
 * trunk, the trunk's event fills the results, and CalculateRewards then only reports them.
 */
#include "store/StoreProduct.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "backend/CloudFunctionModels.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProjection.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/main/TicworkService.h"
#include "idle/DependencyContainer.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerUtil.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "kernel/RandomService.h"
#include "progression/IRewardData.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/TimerTrunk.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Ticwork::Cindervale {

using Brasswick::Core::Store::IStoreProductData;
using Brasswick::Core::Store::RewardList;
using Brasswick::Core::Store::StoreProductReward;
using Brasswick::Services::Models::RewardResponse;

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The whole text must be one int32: "12" and "-3" parse, while "", "12a", " 12", "+12" and an
// overflowing number give nullopt.
std::optional<int32_t> ParseNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end || text.empty()) return std::nullopt;
    return value;
}

} // namespace

// A null container, or a service that is not bound, leaves the slot empty instead of failing, so
// methods using these services must handle null.
StoreProductServices StoreProductServices::From(const std::shared_ptr<IDependencyContainer>& container) {
    StoreProductServices services;
    if (!container) return services;
    auto resolve = [&]<class T>(std::shared_ptr<T>& slot) {
        if (container->IsBound<T>()) slot = container->Resolve<T>();
    };
    resolve(services.currencyManager);
    resolve(services.loaderService);
    resolve(services.projectionService);
    resolve(services.staticDataManager);
    resolve(services.eventManager);
    resolve(services.timerService);
    return services;
}

// Both fields may stay null: DrawSeed then makes its own generator, and GameCurrency returns null,
// which makes time skips worth 0.
void StoreProduct::DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreProduct>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_randomService", &StoreProduct::_randomService, optional);
    fields.Inject("_ticworkService", &StoreProduct::_ticworkService, optional);
}

StoreProduct::StoreProduct(const std::shared_ptr<IDependencyContainer>& container, std::string instanceId,
                           std::shared_ptr<IStoreProductData> data)
    : StoreProduct(std::move(instanceId), std::move(data), StoreProductServices::From(container)) {}

StoreProduct::StoreProduct(std::string instanceId, std::shared_ptr<IStoreProductData> data,
                           const StoreProductServices& services)
    : _instanceId(std::move(instanceId)),
      _storeProductData(std::move(data)),
      _currencyManager(services.currencyManager),
      _loaderService(services.loaderService),
      _projectionService(services.projectionService),
      _staticDataManager(services.staticDataManager),
      _eventManager(services.eventManager),
      _timerService(services.timerService) {
    // Class text that is neither a known name nor a number in range becomes None, so bad data does
    // not stop the product from being built.
    if (_storeProductData)
        _productClass = TryParseProductClass(_storeProductData->productClass()).value_or(ProductClasses::None);
    InjectKernelServices();
}

StoreProduct::~StoreProduct() = default;

void StoreProduct::InjectKernelServices() {
    // Products made outside the game (tools, tests without a kernel) have no kernel to inject from.
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

// The static empty list gives the returned reference something lasting to point to when the
// product has no data.
const std::vector<StoreProductReward>& StoreProduct::rewards() const {
    static const std::vector<StoreProductReward> none;
    return _storeProductData ? _storeProductData->rewards() : none;
}

// Without data the instance id stands in for the static id.
std::string StoreProduct::staticDataId() const { return _storeProductData ? _storeProductData->id() : _instanceId; }

// shared_from_this needs a living shared_ptr owner, so this cannot be called from a constructor or
// destructor.
void StoreProduct::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (entityCache) entityCache->RemoveEntity(shared_from_this());
}

const std::string& StoreProduct::PriceCurrencyCode() const {
    static const std::string none;
    return _storeProductData ? _storeProductData->priceCurrencyCode() : none;
}

double StoreProduct::PriceValue() const {
    return _storeProductData ? static_cast<double>(_storeProductData->priceValue()) : 0.0;
}

// With no currency manager the balance counts as 0, so any price above 0 fails ValidatePrice and a
// price of 0 passes.
double StoreProduct::PriceCurrencyAmount() const {
    std::shared_ptr<ICurrencyManager> currencies = currencyManager();
    return currencies ? currencies->GetCurrencyAmount(PriceCurrencyCode()) : 0.0;
}

// A balance equal to the price is enough: 20 against 20 gives None, 19 against 20 gives
// NotEnoughCurrency.
StoreProduct::PurchaseError StoreProduct::ValidatePrice() const {
    return PriceCurrencyAmount() < PriceValue() ? PurchaseError::NotEnoughCurrency : PurchaseError::None;
}

// Does not look at the balance; ValidatePrice is the check that has to come first. Without a
// currency manager nothing is taken.
void StoreProduct::SpendPrice() const {
    if (std::shared_ptr<ICurrencyManager> currencies = currencyManager())
        currencies->RemoveCurrencyAmount(PriceCurrencyCode(), PriceValue());
}

std::shared_ptr<ICurrency> StoreProduct::GameCurrency() const {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    return bridge ? bridge->GetCurrencyFromTag(::Cindervale::CategoryEnums::eTagCategory::shrd_tag_currency_game)
                  : nullptr;
}

// Units are matched exactly, including case, and an unknown key gives 0. For example "hour" with 2
// gives 7200000. The sum is done in double because 1000 hours, 3600000000 ms, would already
// overflow an int32.
double StoreProduct::CalculateMillisecond(const std::string& key, int32_t value) {
    const double units = static_cast<double>(value);
    if (key == "hour") return units * 3600.0 * 1000.0;
    if (key == "minutes") return units * 60.0 * 1000.0;
    if (key == "seconds") return units * 1000.0;
    return 0.0;
}

// Names match in any case. A number is cast without a range check, so "99" yields a value outside
// the named types; CheckRewardLines rejects such a value and CalculateRewards throws on it.
std::optional<StoreProduct::RewardType> StoreProduct::TryGetRewardType(const std::string& text) {
    const std::string name = Lower(text);
    if (name == "timeskip") return RewardType::TimeSkip;
    if (name == "currency") return RewardType::Currency;
    if (name == "gacha") return RewardType::Gacha;
    if (std::optional<int32_t> number = ParseNumber(text)) return static_cast<RewardType>(*number);
    return std::nullopt;
}

// The throwing form of TryGetRewardType, for callers that cannot go on without a type.
StoreProduct::RewardType StoreProduct::GetRewardType(const std::string& text) {
    if (std::optional<RewardType> type = TryGetRewardType(text)) return *type;
    throw ArgumentException("Requested value '" + text + "' was not found.");
}

std::optional<StoreProduct::ProductClasses> StoreProduct::TryParseProductClass(const std::string& text) {
    const std::string name = Lower(text);
    if (name == "none") return ProductClasses::None;
    if (name == "timeskip") return ProductClasses::TimeSkip;
    if (name == "hardcurrency") return ProductClasses::HardCurrency;
    if (name == "inapppurchase") return ProductClasses::InAppPurchase;
    if (name == "gacha") return ProductClasses::Gacha;
    if (name == "gachafreetimed") return ProductClasses::GachaFreeTimed;
    // A number names a class only within the classes' values; any other names none, as an unknown name does.
    std::optional<int32_t> number = ParseNumber(text);
    // The range test relies on None being the lowest and GachaFreeTimed the highest class value; a
    // class added outside these bounds could not be given by number.
    if (number && *number >= static_cast<int32_t>(ProductClasses::None) &&
        *number <= static_cast<int32_t>(ProductClasses::GachaFreeTimed))
        return static_cast<ProductClasses>(*number);
    return std::nullopt;
}

// Looks for a substring of the currency's id, and the first match wins: an id containing both
// "game" and "soft" gives TimeSkip. A null currency gives None.
StoreProduct::ProductClasses StoreProduct::GetProductClassFromCurrency(const std::shared_ptr<ICurrency>& currency) {
    const std::string id = currency ? currency->staticDataId() : std::string();
    if (id.find("game") != std::string::npos) return ProductClasses::TimeSkip;
    if (id.find("soft") != std::string::npos) return ProductClasses::HardCurrency;
    if (id.find("hard") != std::string::npos) return ProductClasses::InAppPurchase;
    return ProductClasses::None;
}

// Asks the projection service for the game currency earned up to a moment the given time ahead of
// now. A negative span counts as 0, and a missing service or game currency gives 0.
double StoreProduct::ProjectGameCurrency(double milliseconds) const {
    std::shared_ptr<IProjectionService> projection = _projectionService.lock();
    std::shared_ptr<ICurrency> gameCurrency = GameCurrency();
    if (!projection || !gameCurrency) return 0.0;
    const int64_t now = TimerUtil::ToTimestamp(Brasswick::Core::DateTimeUtility::GetUtcTime());
    // Far beyond any saved time: the span is held where the clock can still count it.
    const double limit = static_cast<double>(std::numeric_limits<int64_t>::max() - now);
    const int64_t span = static_cast<int64_t>(std::clamp(milliseconds, 0.0, limit));
    return projection->GetProjectedEarnings(gameCurrency, now + span, true).currencyAmount();
}

// Adds up the time first and projects once: lines of 1 "hour" and 30 "minutes" become a single
// span of 5400000 ms. The line's type is not looked at; a key that is no time unit adds nothing.
double StoreProduct::CalculateSkipTimeValue(const std::vector<StoreProductReward>& rewards) const {
    double total = 0;
    for (const StoreProductReward& line : rewards) total += CalculateMillisecond(line._key, line._value);
    return ProjectGameCurrency(total);
}

int32_t StoreProduct::DrawSeed() const {
    if (_randomService) return _randomService->Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Engine::Random random;
    return random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// Returns the text of the first problem found, or nullopt when every line can be granted. It stops
// at that problem, so later lines go unreported.
Engine::Task<std::optional<std::string>> StoreProduct::CheckRewardLines(RewardResponses rewards) {
    std::shared_ptr<ICurrencyManager> currencies = currencyManager();
    std::shared_ptr<IStaticDataManager> staticData = _staticDataManager.lock();
    for (const std::shared_ptr<RewardResponse>& line : rewards) {
        if (!line) co_return std::string("a reward line is missing");
        const std::string where = "reward line {" + line->type + ", " + line->key + ", " + std::to_string(line->value) + "}";
        std::optional<RewardType> type = TryGetRewardType(line->type);
        // Needed besides the null test because a numeric type text parses to a value that may
        // match no reward type; the switch below has no default for it.
        if (!type || (*type != RewardType::TimeSkip && *type != RewardType::Currency && *type != RewardType::Gacha))
            co_return where + " names no reward type";
        // Zero passes. CalculateRewards has no such test and hands a currency line's value
        // straight to AddCurrencyAmount.
        if (line->value < 0) co_return where + " has a negative value";
        switch (*type) {
        case RewardType::Currency:
            if (!currencies || !currencies->GetCurrency(line->key)) co_return where + " names no currency";
            break;
        case RewardType::TimeSkip:
            // Without a game currency CalculateRewards would add nothing and record 0 under an
            // empty id.
            if (!GameCurrency()) co_return where + ": there is no game currency to pay a time skip in";
            break;
        case RewardType::Gacha: {
            // The static record is looked up first, so a key that is empty or belongs to another
            // kind of reward is refused before any entity is loaded.
            auto record = staticData && !line->key.empty()
                              ? std::dynamic_pointer_cast<IGachaRewardData>(staticData->GetData<IRewardData>(line->key))
                              : nullptr;
            std::shared_ptr<ILoaderService> loader = loaderService();
            if (!record || !loader) co_return where + " names no gacha reward";
            std::shared_ptr<GachaReward> gacha = co_await loader->LoadEntity<GachaReward, IRewardData>(line->key);
            if (!gacha || !gacha->CanClaim()) co_return where + " names a gacha reward that cannot be drawn";
            break;
        }
        }
    }
    co_return std::nullopt;
}

// Pays line by line in order, so a type that throws leaves the earlier lines already granted;
// CheckRewardLines can find such a line beforehand. Null lines are skipped here.
Engine::Task<std::vector<StoreProduct::Reward>> StoreProduct::CalculateRewards(RewardResponses rewards) {
    // Kept alive across the awaits of a gacha line.
    std::shared_ptr<StoreProduct> self = shared_from_this();
    RewardList granted;
    std::shared_ptr<ICurrencyManager> currencies = currencyManager();
    std::shared_ptr<ICurrency> gameCurrency = GameCurrency();
    const std::string gameCurrencyId = gameCurrency ? gameCurrency->staticDataId() : std::string();
    for (const std::shared_ptr<RewardResponse>& line : rewards) {
        if (!line) continue;
        switch (GetRewardType(line->type)) {
        case RewardType::Currency:
            if (currencies) currencies->AddCurrencyAmount(line->key, line->value);
            granted.Record(line->key, line->value);
            break;
        case RewardType::TimeSkip: {
            // The line's time is turned into money: "hour" with 2 becomes 7200000 ms, and the
            // projected earnings for that span are the amount granted.
            const double amount = ProjectGameCurrency(CalculateMillisecond(line->key, line->value));
            if (currencies && !gameCurrencyId.empty()) currencies->AddCurrencyAmount(gameCurrencyId, amount);
            granted.Record(gameCurrencyId, amount);
            break;
        }
        // A missing loader or entity makes the line grant nothing, without an error. Otherwise one
        // seed is drawn per line, and each resulting amount is both paid and recorded.
        case RewardType::Gacha: {
            std::shared_ptr<ILoaderService> loader = loaderService();
            if (!loader) break;
            std::shared_ptr<GachaReward> gacha = co_await loader->LoadEntity<GachaReward, IRewardData>(line->key);
            if (!gacha) break;
            for (const CurrencyAmount& result : gacha->CalculateRewards(DrawSeed())) {
                if (currencies) currencies->AddCurrencyAmount(result.currencyId(), result.currencyAmount());
                granted.Record(result.currencyId(), result.currencyAmount());
            }
            break;
        }
        // Reached by numeric type texts that match no named reward type, since GetRewardType lets
        // them through.
        default:
            throw ArgumentOutOfRangeException("The reward type " + line->type + " cannot be granted.");
        }
    }
    co_return granted.Rewards();
}

Engine::Task<bool> PaidStoreProduct::PostPurchase() {
    SpendPrice();
    return Engine::Task<bool>::FromResult(true);
}

// Refuses every purchase whatever the product's data; PostPurchase agrees by reporting false.
StoreProduct::PurchaseError InAppPurchaseStoreProduct::ValidatePurchase() {
    Engine::Log::Warning("[InAppPurchaseStoreProduct] " + instanceId() +
                         ": in-app products cannot be bought in this build");
    return PurchaseError::InconsistentProductId;
}

Engine::Task<bool> InAppPurchaseStoreProduct::PostPurchase() { return Engine::Task<bool>::FromResult(false); }

// The delegate holds a bare this, so the subscription must end before the object does; the
// destructor sees to that. Without an event manager the flag stays false and there is nothing to
// undo.
GachaFreeTimedStoreProduct::GachaFreeTimedStoreProduct(const std::shared_ptr<IDependencyContainer>& container,
                                                       std::string instanceId, std::shared_ptr<IStoreProductData> data)
    : StoreProduct(container, std::move(instanceId), std::move(data)) {
    if (std::shared_ptr<IEventManager> events = eventManager()) {
        events->Subscribe<OpenTimerTrunkPlayerEvent>(Engine::MakeDelegate(this, &GachaFreeTimedStoreProduct::OpenTimerTrunk));
        _subscribed = true;
    }
}

GachaFreeTimedStoreProduct::~GachaFreeTimedStoreProduct() { Unsubscribe(); }

// Runs from both Cleanup and the destructor; the flag turns the second call into a no-op. The
// delegate must name the same object and method as the one subscribed.
void GachaFreeTimedStoreProduct::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (std::shared_ptr<IEventManager> events = eventManager())
        events->Unsubscribe<OpenTimerTrunkPlayerEvent>(
            Engine::MakeDelegate(this, &GachaFreeTimedStoreProduct::OpenTimerTrunk));
}

void GachaFreeTimedStoreProduct::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    StoreProduct::Cleanup(entityCache);
    Unsubscribe();
}

// Runs while PostPurchase is inside Claim: the flag tells it that the chest opened, and the
// results wait for CalculateRewards.
void GachaFreeTimedStoreProduct::OpenTimerTrunk(OpenTimerTrunkPlayerEvent& event) {
    _rewardResults = event.rewardResults();
    _opened = true;
}

// The price currency code serves here as the id of the timed chest to load, and no currency is
// spent. True is returned only if the chest could be claimed and its opening event arrived.
Engine::Task<bool> GachaFreeTimedStoreProduct::PostPurchase() {
    std::shared_ptr<StoreProduct> self = shared_from_this();
    std::shared_ptr<ILoaderService> loader = loaderService();
    std::shared_ptr<ITimedReward> chest;
    if (loader) {
        try {
            // A load that throws is logged and leaves the chest null, so it ends as a failed
            // purchase like a missing chest.
            chest = co_await loader->LoadEntity<ITimedReward, ITimedRewardData>(PriceCurrencyCode());
        } catch (const std::exception& exception) {
            TicworkLog::LogWarning("[GachaFreeTimedStoreProduct][PostPurchase] No timed chest " + PriceCurrencyCode() +
                                   ": " + exception.what());
        }
    }
    auto trunk = std::dynamic_pointer_cast<TimerTrunk>(chest);
    if (!trunk || !trunk->CanClaim()) co_return false;
    // Cleared just before Claim so that an earlier opening is not taken for this one. The event
    // has to arrive before Claim returns, because the flag is read right after it.
    _opened = false;
    trunk->Claim();
    if (!_opened) co_return false;
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::TimerTrunkConsumed);
    co_return true;
}

// Ignores the response lines and adds nothing to the currency manager; it only reports what the
// opening event delivered. It must therefore follow PostPurchase; before any opening the list is
// empty.
Engine::Task<std::vector<StoreProduct::Reward>> GachaFreeTimedStoreProduct::CalculateRewards(RewardResponses) {
    RewardList results;
    if (_rewardResults)
        for (const CurrencyAmount& result : *_rewardResults) results.Record(result.currencyId(), result.currencyAmount());
    return Engine::Task<std::vector<Reward>>::FromResult(results.Rewards());
}

// There is nothing to check, as this product's CalculateRewards does not use the response lines.
Engine::Task<std::optional<std::string>> GachaFreeTimedStoreProduct::CheckRewardLines(RewardResponses) {
    return Engine::Task<std::optional<std::string>>::FromResult(std::nullopt);
}

} // namespace Ticwork::Cindervale
