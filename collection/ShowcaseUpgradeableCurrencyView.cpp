/*
 * Extends the base upgrade row with an offer to buy missing resources. Initialize fetches the
 * exchange rate, UpdateUpgradeButton asks CanExchange whether the offer applies, and a press runs
 * HandleMissingResourcesExchange, which prices the gaps afresh and fills the dialog. Both passes
 * walk the requirements in order against one running balance of the hard currency. The rate acts
 * as the switch for the feature: while it is null, neither the offer nor the dialog appears.
 */
#include "collection/ShowcaseUpgradeableCurrencyView.h"

#include <cmath>
#include <vector>

#include "collection/CanvasMissingResourcesDialog.h"
#include "collection/ShowcaseUpgradeableCurrency.h"
#include "economy/ExchangeRate.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/ui/Button.h"
#include "game/content/CindervaleContent.h"
#include "idle/DependencyContainer.h"
#include "idle/IContent.h"
#include "idle/NumberFormatter.h"

namespace Ticwork::Cindervale {

using Tools::Common::NumberFormatter;

void ShowcaseUpgradeableCurrencyView::Initialize(std::shared_ptr<IUpgradeableCurrency> currency,
                                                 std::shared_ptr<IDependencyContainer> dependencyContainer) {
    CanvasUpgradeableCurrencyView::Initialize(std::move(currency), std::move(dependencyContainer));
    // Cleared before the early returns, so a row set up again without the game's content does not
    // keep the rate of its previous set-up.
    _missingResourcesExchangeRate = nullptr;
    if (!_dependencyContainer || !_dependencyContainer->IsBound<IContent>())
        return;
    // Only the game's content has a missing-resources rate; elsewhere nothing is offered.
    auto content = std::dynamic_pointer_cast<CindervaleContent>(_dependencyContainer->Resolve<IContent>());
    if (!content)
        return;
    _missingResourcesExchangeRate = content->missingResourcesExchangeRate();
    if (CanvasMissingResourcesDialog* dialog = _missingResourcesDialog.Get())
        dialog->Load(_eventManager, nullptr);
}

void ShowcaseUpgradeableCurrencyView::UpdateRequirementNotAvailable() {
    const auto* cardData = _upgradeableCurrency
                               ? dynamic_cast<const ShowcaseUpgradeableCurrencyData*>(
                                     _upgradeableCurrency->currencyData().get())
                               : nullptr;
    // A record of another type names no stage, so the base text is used.
    if (cardData == nullptr) {
        CanvasUpgradeableCurrencyView::UpdateRequirementNotAvailable();
        return;
    }
    SetRequirementsText("Not Available.\nAvailable at " + cardData->availableStageId());
}

// The rate must be set; both callers check it first. Rounding is per requirement: at a rate of
// 0.25, 10 missing units cost 2.5, charged as 3.
double ShowcaseUpgradeableCurrencyView::GetExchangeCost(const std::shared_ptr<ICurrency>& hardCurrency,
                                                        const std::shared_ptr<ICurrency>& requiredCurrency,
                                                        double requiredAmount) {
    return std::ceil(_missingResourcesExchangeRate->GetRate(*requiredCurrency, *hardCurrency) * requiredAmount);
}

bool ShowcaseUpgradeableCurrencyView::CanExchange() {
    if (!_upgradeableCurrency || !_missingResourcesExchangeRate || !_currencyManager)
        return false;
    const IUpgradeLevelData* levelData = _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level());
    // The offer is limited to a card the player already has, that is available and that has data
    // for its current level.
    if (levelData == nullptr || !_upgradeableCurrency->obtained() || !_upgradeableCurrency->available())
        return false;
    std::shared_ptr<ICurrency> hardCurrency = _currencyManager->GetCurrency(_hardCurrencyId);
    if (!hardCurrency)
        return false;
    // One balance pays for all requirements together. With 10 held and costs of 6 and 5, the first
    // leaves 4 and the second brings it to -1, so the answer is false although each cost alone
    // would fit.
    double balance = hardCurrency->Get();
    for (const UpgradeRequirement& requirement : levelData->upgradeRequirements()) {
        std::shared_ptr<ICurrency> required = _currencyManager->GetCurrency(requirement.requirementId());
        const double missing = requirement.requiredAmount() - (required ? required->Get() : 0);
        if (missing <= 0)
            continue;
        // A currency that is not registered cannot be priced, so not bought.
        if (!required)
            return false;
        const double cost = GetExchangeCost(hardCurrency, required, missing);
        // A negative cost would raise the balance and hide a real shortfall, so it refuses the
        // whole exchange.
        if (cost < 0)
            return false;
        balance -= cost;
        if (balance < 0)
            return false;
    }
    return true;
}

void ShowcaseUpgradeableCurrencyView::UpdateUpgradeButton() {
    Engine::Button* button = _upgradeButton.Get();
    // The base handles every case without an offer, including a card that can already upgrade, so
    // its own action, colours and text come back once the resources are there.
    if (button == nullptr || !_upgradeableCurrency || _upgradeableCurrency->CanUpgrade() || !CanExchange()) {
        CanvasUpgradeableCurrencyView::UpdateUpgradeButton();
        return;
    }
    SetUpgradeButtonAction(Engine::MakeDelegate(this, &ShowcaseUpgradeableCurrencyView::HandleMissingResourcesExchange),
                           _exchangeColor, _exchangeHighlightedColor, _exchangePressedColor);
    SetUpgradeText("Buy Missing Resources");
    button->SetInteractable(true);
}

// Checks the state again instead of relying on the last button update, as balances, level or
// availability may have changed before the press.
void ShowcaseUpgradeableCurrencyView::HandleMissingResourcesExchange() {
    if (!_upgradeableCurrency || !_currencyManager || !_missingResourcesExchangeRate)
        return;
    if (!_upgradeableCurrency->obtained() || !_upgradeableCurrency->available())
        return;
    const IUpgradeLevelData* levelData = _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level());
    if (levelData == nullptr)
        return;
    std::shared_ptr<ICurrency> hardCurrency = _currencyManager->GetCurrency(_hardCurrencyId);
    if (!hardCurrency)
        return;
    double balance = hardCurrency->Get();
    std::string text;
    std::vector<CanvasMissingResourcesDialog::Exchange> exchanges;
    for (const UpgradeRequirement& requirement : levelData->upgradeRequirements()) {
        std::shared_ptr<ICurrency> required = _currencyManager->GetCurrency(requirement.requirementId());
        const double missing = requirement.requiredAmount() - (required ? required->Get() : 0);
        // Here an amount that cannot be priced is skipped, whereas CanExchange turns the whole
        // offer down.
        if (missing <= 0 || !required)
            continue;
        const double cost = GetExchangeCost(hardCurrency, required, missing);
        if (cost < 0)
            continue;
        // A requirement the balance no longer covers gets nothing; its deduction stays.
        balance -= cost;
        // With 10 held and costs of 12 and 3, the balance goes to -2 and then -5, so neither is
        // listed.
        if (balance < 0)
            continue;
        // The price in hard currency comes first, the amount bought second. The text line below
        // must be built from the same two numbers, so that the player sees what the exchange
        // holds.
        exchanges.push_back({CurrencyAmount(_hardCurrencyId, cost), CurrencyAmount(requirement.requirementId(), missing)});
        text += "\n" + NumberFormatter::FormatDouble(missing, false) + " of " + requirement.requirementId() + " for " +
                NumberFormatter::FormatDouble(cost, false) + " of " + _hardCurrencyId;
    }
    if (CanvasMissingResourcesDialog* dialog = _missingResourcesDialog.Get())
        dialog->Show(text, std::move(exchanges));
}

ENGINE_COMPONENT(ShowcaseUpgradeableCurrencyView);

} // namespace Ticwork::Cindervale
