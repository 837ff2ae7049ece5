#pragma once
// The currency manager the framework context creates: it registers every
// currency as its base does and keeps a second lookup of the upgradeable
// ones, emptied with the first when the content is cleared.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/CurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class UpgradeableCurrencyManager : public CurrencyManager, public IUpgradeableCurrencyManager {
public:
    using CurrencyManager::CurrencyManager;

    void Load(LoadCallback callback) override;
    void Cleanup() override;
    void OnClearContent(ClearContentPlayerEvent& event) override;
    void RegisterCurrency(const std::shared_ptr<ICurrency>& currency) override;

    std::shared_ptr<IUpgradeableCurrency> GetUpgradeableCurrency(const std::string& id) const override;
    // In registration order.
    std::vector<std::shared_ptr<IUpgradeableCurrency>> GetAllUpgradeableCurrencies() const override;

private:
    struct Lookup {
        std::vector<std::shared_ptr<IUpgradeableCurrency>> currencies;
        std::unordered_map<std::string, size_t> index;
    };

    std::optional<Lookup> _upgradeableCurrencyLookup;
};
ENGINE_CLASS(UpgradeableCurrencyManager, CurrencyManager, IUpgradeableCurrencyManager);

} // namespace Ticwork
