#pragma once
// The dialog the store service opens when a card's upgrade lacks resources
// ("OverlayMissingResources"): the card at its level and at the next, each
// missing currency with the amount missing, and their price in hard
// currency (per currency, rounded up, at the content's missing-resources
// exchange rate). Yes buys what is missing and upgrades the card; No only
// completes. A price that cannot be computed (no rate, a rate that is not a
// number, infinite or negative) refuses the exchange with the purchase-error
// dialog, as does a price above the hard currency owned: then nothing is
// granted, spent or upgraded. Layout fields are set in the template.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection/UpgradeableCurrencyListViewItem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "store/CindervaleStoreService.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/NavigationBars.h"

namespace Brasswick::UI {
class UIService;
}
namespace Ticwork {
class ICurrency;
class ICurrencyManager;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Cindervale {

class TicworkService;

class MissingResourcesOverlay : public Engine::ComponentImpl<MissingResourcesOverlay, Brasswick::UI::YesNoOverlay>,
                                public Brasswick::Services::IMissingResourcesOverlay {
public:
    static constexpr const char* OverlayName = "OverlayMissingResources";
    static constexpr const char* ErrorOverlay = "OverlayOk";

    // One currency the upgrade lacks, in the order of the requirements.
    struct MissingCurrency {
        std::string currencyId;
        double amount = 0;
    };

    // Layout.
    Engine::Ref<UpgradeableCurrencyListViewItem> CurrentLevel;
    Engine::Ref<UpgradeableCurrencyListViewItem> TargetLevel;
    Engine::Ref<Brasswick::UI::CurrencyListView> SoughtAfterCurrencyList;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> ReplacementCurrency;

    ENGINE_JSON_FIELDS(MissingResourcesOverlay, Brasswick::UI::YesNoOverlay, CurrentLevel, TargetLevel,
                       SoughtAfterCurrencyList, ReplacementCurrency)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<MissingResourcesOverlay>& fields);

    // Prices what the card's current level lacks; Yes exchanges and
    // upgrades, No runs onUpgradeComplete (when set). The dialog closes after either.
    void InitializeCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> card, std::function<void()> onUpgradeComplete);
    void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> upgradeableCurrency,
                    std::function<void()> onUpgradeComplete) override {
        InitializeCurrency(std::move(upgradeableCurrency), std::move(onUpgradeComplete));
    }
    using YesNoOverlay::Initialize;

    // ceil(rate x missing) at the content's missing-resources rate from the
    // required currency to the hard currency; not a number without a rate.
    virtual double GetExchangeCost(const std::shared_ptr<Ticwork::ICurrency>& hardCurrency,
                                   const std::shared_ptr<Ticwork::ICurrency>& requiredCurrency, double requiredAmount);

    // Refused (the purchase-error dialog, whose dismissal runs onComplete)
    // when the price is not a finite amount of at least 0 or exceeds what is
    // owned of the buy currency; otherwise adds the missing amounts, takes
    // the price, upgrades the card and runs onComplete. A card that still
    // cannot upgrade with them gets them taken back, is charged nothing
    // (logged) and runs onComplete.
    void Exchange(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card, const std::vector<MissingCurrency>& missing,
                  const std::string& buyCurrencyId, double price, std::function<void()> onComplete);

    const std::vector<MissingCurrency>& missing() const { return _missing; }
    double price() const { return _price; }

private:
    void OnYes(Brasswick::UI::OverlayBase& overlay);
    void OnNo(Brasswick::UI::OverlayBase& overlay);
    // The item's amount and the currency's icon (a card's icon for a card).
    void ShowAmount(Brasswick::UI::CurrencyListViewItem& item, const std::string& currencyId, double amount);
    void ShowPurchaseError(const std::string& description, std::function<void()> onComplete);

    std::shared_ptr<Ticwork::IUpgradeableCurrency> _card;
    std::function<void()> _onUpgradeComplete;
    std::vector<MissingCurrency> _missing;
    double _price = 0;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    bool _listening = false;
    // What the level items' offsets were raised by for the card shown.
    int _nestOffset = 0;

protected:
    Engine::Ref<TicworkService> _ticworkService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
};
ENGINE_CLASS(MissingResourcesOverlay, Brasswick::Services::IMissingResourcesOverlay);

} // namespace Cindervale
