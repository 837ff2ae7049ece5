#pragma once
// The records of the framework store: a product's reward line as authored,
// a reward as a purchase reports it, the outcome of a purchase and of its
// post-purchase step, and the price records the store declares. Plain values,
// main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

namespace Brasswick::Core::Halvix::Client::Models {
class ScriptExecutionError;
}

namespace Brasswick::Core::Store {

// One reward line of a product, authored as
//     {"_type": "Currency", "_key": "shrd_currency_soft", "_value": 500}
// `_type` names a reward type ("TimeSkip", "Currency", "Gacha"); `_key` is
// the time unit ("hour", "minutes", "seconds"), the currency id or the gacha
// reward id; `_value` the number of units or the amount (unused for a gacha).
struct StoreProductReward {
    std::string _type;
    std::string _key;
    int32_t _value = 0;

    bool operator==(const StoreProductReward&) const = default;
    ENGINE_JSON_BASE(StoreProductReward, _type, _key, _value)
};

// One granted reward: always a currency in this game, with the amount added.
class Reward {
public:
    Reward() = default;
    Reward(std::string type, std::string key, double value)
        : type(std::move(type)), key(std::move(key)), value(value) {}

    const std::string& Type() const { return type; }
    const std::string& Key() const { return key; }
    double Value() const { return value; }
    void IncreaseValue(double amount) { value += amount; }

    bool operator==(const Reward&) const = default;

    std::string type;
    std::string key;
    double value = 0;
};

// Rewards by currency id in the order each id first appeared; a second
// amount of an id adds to the first.
class RewardList {
public:
    void Record(const std::string& currencyId, double amount);
    const std::vector<Reward>& Rewards() const { return _rewards; }
    bool empty() const { return _rewards.empty(); }

private:
    std::vector<Reward> _rewards;
};

class PurchaseResponse {
public:
    enum class PurchaseError : int32_t {
        None = 0,
        InconsistentProductId = 1,
        NotEnoughCurrency = 2,
        UserCancelled = 3,
        PostPurchaseFail = 4,
    };

    PurchaseResponse() = default;
    // No error and no rewards yet.
    explicit PurchaseResponse(std::string productId) : ProductId(std::move(productId)) {}

    PurchaseError Error = PurchaseError::None;
    std::string ErrorMessage;
    std::string ProductId;
    std::vector<Reward> Rewards;
};

class PostPurchaseResponse {
public:
    bool Success = false;
    // The backend's error record; none when the refusal was the store's own.
    std::shared_ptr<Halvix::Client::Models::ScriptExecutionError> Error;
    // Why the store itself refused, when it did (None otherwise): the
    // purchase reports this code instead of PostPurchaseFail.
    PurchaseResponse::PurchaseError Refusal = PurchaseResponse::PurchaseError::None;
    // The refusal's message, when the store refused.
    std::string RefusalMessage;
    std::vector<Reward> Rewards;
};

class PriceDefinition {
public:
    const std::string& CurrencyCode() const { return currencyCode; }
    float Value() const { return value; }

    std::string currencyCode;
    float value = 0;
};

// Prices by currency code; a code that is not listed costs 0.
class PricePoints {
public:
    PricePoints() = default;
    explicit PricePoints(std::map<std::string, uint32_t> prices);

    const std::vector<std::string>& CurrencyCodes() const { return _currencyCodes; }
    uint32_t operator[](const std::string& currencyCode) const;

    std::vector<PriceDefinition> Prices;

private:
    std::map<std::string, uint32_t> _prices;
    std::vector<std::string> _currencyCodes;
};

} // namespace Brasswick::Core::Store
