/*
 * Adds up granted amounts by currency id and looks up prices by currency code.
 */
#include "store/StoreTypes.h"

namespace Brasswick::Core::Store {

// Recording a 5, b 1, a 3 leaves a 8, then b 1.
void RewardList::Record(const std::string& currencyId, double amount) {
    for (Reward& reward : _rewards) {
        if (reward.Key() == currencyId) {
            reward.IncreaseValue(amount);
            return;
        }
    }
    _rewards.emplace_back("Currency", currencyId, amount);
}

// The codes come out sorted, since the map iterates in key order.
PricePoints::PricePoints(std::map<std::string, uint32_t> prices) : _prices(std::move(prices)) {
    for (const auto& [code, price] : _prices) _currencyCodes.push_back(code);
}

uint32_t PricePoints::operator[](const std::string& currencyCode) const {
    auto found = _prices.find(currencyCode);
    return found == _prices.end() ? 0u : found->second;
}

} // namespace Brasswick::Core::Store
