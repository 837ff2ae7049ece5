#pragma once
// The game's upgradeable-currency row: the reference row, plus an offer to
// buy what an upgrade lacks with the hard currency. While the currency
// cannot upgrade but the hard currency held covers every missing amount
// (priced with the content's missing-resources exchange rate, each rounded
// up), the upgrade button reads "Buy Missing Resources" and opens the
// missing-resources dialog with one exchange per missing currency; the
// upgrade itself is left to the next press. A locked card names the stage
// that makes it available.
//
// Main thread only.
#include <memory>
#include <string>

#include "collection/CanvasMissingResourcesDialog.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasUpgradeableCurrencyView.h"

namespace Ticwork {
class ICurrency;
class IExchangeRate;
} // namespace Ticwork

namespace Ticwork::Cindervale {

class ShowcaseUpgradeableCurrencyView
    : public Engine::ComponentImpl<ShowcaseUpgradeableCurrencyView, Tools::Common::CanvasUpgradeableCurrencyView> {
public:
    ShowcaseUpgradeableCurrencyView() = default;
    // A copy keeps the layout only.
    ShowcaseUpgradeableCurrencyView(const ShowcaseUpgradeableCurrencyView& other)
        : ComponentImpl(other), _missingResourcesDialog(other._missingResourcesDialog),
          _hardCurrencyId(other._hardCurrencyId) {}

    // The base set-up, then the game content's exchange rate and the dialog.
    void Initialize(std::shared_ptr<IUpgradeableCurrency> currency,
                    std::shared_ptr<IDependencyContainer> dependencyContainer) override;

    // Whether the hard currency held pays for every amount the next upgrade lacks.
    virtual bool CanExchange();

    ENGINE_JSON_FIELDS(ShowcaseUpgradeableCurrencyView, Tools::Common::CanvasUpgradeableCurrencyView,
                       _missingResourcesDialog, _hardCurrencyId)

protected:
    void UpdateRequirementNotAvailable() override;
    void UpdateUpgradeButton() override;
    // Shows the dialog with the exchanges that cover the missing amounts.
    virtual void HandleMissingResourcesExchange();
    // The hard currency that buys `requiredAmount` of the required currency, rounded up.
    virtual double GetExchangeCost(const std::shared_ptr<ICurrency>& hardCurrency,
                                   const std::shared_ptr<ICurrency>& requiredCurrency, double requiredAmount);

    std::shared_ptr<IExchangeRate> _missingResourcesExchangeRate;
    Engine::Ref<CanvasMissingResourcesDialog> _missingResourcesDialog;
    std::string _hardCurrencyId;
};
ENGINE_CLASS(ShowcaseUpgradeableCurrencyView, Tools::Common::CanvasUpgradeableCurrencyView);

} // namespace Ticwork::Cindervale
