/*
 * Prices the currencies a card's next upgrade lacks and, on Yes, trades hard currency for them and
 * upgrades the card. InitializeCurrency stores the missing amounts, one total price, the card and
 * the completion callback, and OnYes hands that stored state to Exchange. Not-a-number means "no
 * price" throughout: GetExchangeCost returns it, the total keeps it, and Exchange refuses it.
 * Exchange grants the amounts first, checks the card, and only then charges, while its refusals
 * pass the callback to the error dialog.
 */
#include "collection/MissingResourcesOverlay.h"

#include <cmath>
#include <limits>

#include "collection/HatchOverlaySupport.h"
#include "economy/ExchangeRate.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleContent.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "ui/core/UIService.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;

namespace {

// A price the player can be charged: a finite amount of at least 0.
bool IsPrice(double price) { return std::isfinite(price) && price >= 0; }

// A nest card (its rarity names the generators) shows its levels one higher.
bool IsNestCard(const Ticwork::IUpgradeableCurrency& card) {
    std::shared_ptr<Ticwork::ICurrencyData> data = card.currencyData();
    // The word may stand anywhere in the rarity id. A card without currency data counts as an
    // ordinary card.
    return data && data->rarityId().find("generator") != std::string::npos;
}

} // namespace

void MissingResourcesOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<MissingResourcesOverlay>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &MissingResourcesOverlay::_ticworkService, optional);
    fields.Inject("_uiService", &MissingResourcesOverlay::_uiService, optional);
}

void MissingResourcesOverlay::ShowAmount(Brasswick::UI::CurrencyListViewItem& item, const std::string& currencyId,
                                         double amount) {
    // The item shows the currency's icon itself.
    item.InitializeStaticData(currencyId, amount, 0, false, false);
}

void MissingResourcesOverlay::InitializeCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> card,
                                                 std::function<void()> onUpgradeComplete) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    TicworkService* bridge = _ticworkService.Get();
    _currencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    _card = std::move(card);
    _onUpgradeComplete = std::move(onUpgradeComplete);
    // Results of an earlier card are dropped before the early return below, so a null card leaves
    // an empty list and a price of 0.
    _missing.clear();
    _price = 0;
    // The dialog can be set up more than once, but the handlers are added only once; a second
    // OnYes listener would run the exchange twice for one tap.
    if (!_listening) {
        OnSuccess.AddListener(Engine::MakeDelegate(this, &MissingResourcesOverlay::OnYes));
        OnCancel.AddListener(Engine::MakeDelegate(this, &MissingResourcesOverlay::OnNo));
        _listening = true;
    }
    if (!_card) return;

    const int nestOffset = IsNestCard(*_card) ? 1 : 0;
    for (UpgradeableCurrencyListViewItem* item : {CurrentLevel.Get(), TargetLevel.Get()}) {
        if (item == nullptr) continue;
        // Only the difference from the previous card is added, so repeated setups do not pile up.
        // An ordinary card followed by a nest card adds 1 - 0 = 1, a second nest card adds 1 - 1 =
        // 0, and going back to an ordinary card adds 0 - 1 = -1, which restores the template's own
        // offset.
        item->LevelDisplayOffset += nestOffset - _nestOffset;
        item->ShowUpgradeableCurrency(_card);
    }
    // Updated after the loop, because both level items need the same old value for their
    // difference.
    _nestOffset = nestOffset;

    std::shared_ptr<Ticwork::ICurrency> hard =
        _currencyManager ? _currencyManager->GetCurrency(TicworkService::kHardCurrencyId) : nullptr;
    // Requirements are read for the card's present level. Without level data nothing is missing
    // and the price stays 0.
    const Ticwork::IUpgradeLevelData* levelData = _card->GetLevelUpgradeData(_card->level());
    if (levelData != nullptr && _currencyManager) {
        for (const Ticwork::UpgradeRequirement& requirement : levelData->upgradeRequirements()) {
            const double missing =
                requirement.requiredAmount() - _currencyManager->GetCurrencyAmount(requirement.requirementId());
            // Needing 100 and owning 40 leaves 60 to buy; owning 100 or more is skipped. Written
            // as a negation, the test also skips a difference that is not a number.
            if (!(missing > 0)) continue;
            _missing.push_back({requirement.requirementId(), missing});
            // Each cost is rounded up before it is added: at a rate of 0.5, missing 3 and 5 cost 2
            // + 3 = 5, not the 4 that rounding the sum would give. Once the total is not a number,
            // adding later valid costs cannot turn it back into a price.
            const double cost = GetExchangeCost(hard, _currencyManager->GetCurrency(requirement.requirementId()), missing);
            // A cost that is not a price makes the whole exchange unpriced.
            _price = IsPrice(cost) ? _price + cost : std::numeric_limits<double>::quiet_NaN();
        }
    }

    if (Brasswick::UI::CurrencyListView* list = SoughtAfterCurrencyList.Get()) {
        // The list objects are empty and serve only to ask for the right number of rows; the loop
        // below writes the amounts. It is also bounded by ListItems, in case the list holds fewer
        // rows than requested.
        list->FillObjects(std::vector<Brasswick::UI::ListObject>(_missing.size()), true, false, {});
        for (size_t i = 0; i < _missing.size() && i < list->ListItems.size(); ++i)
            if (Brasswick::UI::CurrencyListViewItem* item = list->ListItems[i].Get())
                ShowAmount(*item, _missing[i].currencyId, _missing[i].amount);
    }
    if (Brasswick::UI::CurrencyListViewItem* replacement = ReplacementCurrency.Get()) {
        // An exchange without a price hides the replacement row; a price of 0 still shows it.
        HatchOverlaySupport::SetActive(replacement->gameObject(), IsPrice(_price));
        if (IsPrice(_price))
            ShowAmount(*replacement, TicworkService::kHardCurrencyId, _price);
    }
}

double MissingResourcesOverlay::GetExchangeCost(const std::shared_ptr<Ticwork::ICurrency>& hardCurrency,
                                                const std::shared_ptr<Ticwork::ICurrency>& requiredCurrency,
                                                double requiredAmount) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    TicworkService* bridge = _ticworkService.Get();
    // Content of another type makes the cast null, which leads to no rate and so to no price.
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr);
    std::shared_ptr<Ticwork::IExchangeRate> rate = content ? content->missingResourcesExchangeRate() : nullptr;
    if (!rate || !hardCurrency || !requiredCurrency) return none;
    // At a rate of 0.25, missing 10 gives 2.5 and costs 3. The result is not range-checked here;
    // callers pass it through IsPrice.
    return std::ceil(rate->GetRate(*requiredCurrency, *hardCurrency) * requiredAmount);
}

void MissingResourcesOverlay::OnYes(Brasswick::UI::OverlayBase&) {
    // The callback is copied into Exchange, while the card and the missing list are passed as
    // references to this dialog's own fields.
    Exchange(_card, _missing, TicworkService::kHardCurrencyId, _price, _onUpgradeComplete);
}

void MissingResourcesOverlay::OnNo(Brasswick::UI::OverlayBase&) {
    if (_onUpgradeComplete) _onUpgradeComplete();
}

void MissingResourcesOverlay::Exchange(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card,
                                       const std::vector<MissingCurrency>& missing, const std::string& buyCurrencyId,
                                       double price, std::function<void()> onComplete) {
    // This has to come before the comparison with the owned amount: comparing with not-a-number is
    // always false, so such a price would otherwise pass as affordable.
    if (!IsPrice(price)) {
        Engine::Log::Error("[MissingResourcesOverlay] The missing resources have no price; nothing is exchanged.");
        ShowPurchaseError(ScriptLocalization::OrKey(ScriptLocalization::TXT_POST_PURCHASE_FAILURE(),
                                                    ScriptTerms::TXT_POST_PURCHASE_FAILURE),
                          std::move(onComplete));
        return;
    }
    // Without a currency manager nothing counts as owned, so only a price of 0 gets past the next
    // check. A price equal to the owned amount is accepted.
    const double owned = _currencyManager ? _currencyManager->GetCurrencyAmount(buyCurrencyId) : 0.0;
    if (price > owned) {
        const std::string format = ScriptLocalization::OrKey(ScriptLocalization::TXT_NOT_ENOUGH_CURRENCY(),
                                                             ScriptTerms::TXT_NOT_ENOUGH_CURRENCY);
        ShowPurchaseError(Engine::TextFormat::Format(format, {_currencyManager ? _currencyManager->LocalizeCurrency(buyCurrencyId)
                                                                               : buyCurrencyId}),
                          std::move(onComplete));
        return;
    }
    if (_currencyManager) {
        // The amounts are granted before CanUpgrade is asked, since the card lacks them until
        // then.
        for (const MissingCurrency& entry : missing) _currencyManager->AddCurrencyAmount(entry.currencyId, entry.amount);
        // The price buys the upgrade, not the amounts: when they do not make it possible (the
        // card reached its last level, or the amounts changed since the dialog priced them),
        // they are taken back and nothing is charged.
        if (card && !card->CanUpgrade()) {
            for (const MissingCurrency& entry : missing)
                _currencyManager->RemoveCurrencyAmount(entry.currencyId, entry.amount);
            Engine::Log::Warning("[MissingResourcesOverlay] " + card->instanceId() +
                                 " cannot upgrade even with the missing resources; nothing is exchanged.");
            if (onComplete) onComplete();
            return;
        }
        // Charged only once the card is known to be upgradeable, so the take-back path above never
        // has a price to refund.
        _currencyManager->RemoveCurrencyAmount(buyCurrencyId, price);
    }
    // With a null card the trade itself still takes place and only the upgrade is left out.
    if (card) card->Upgrade();
    if (onComplete) onComplete();
}

void MissingResourcesOverlay::ShowPurchaseError(const std::string& description, std::function<void()> onComplete) {
    Brasswick::UI::UIService* ui = _uiService.Get();
    const std::string title =
        ScriptLocalization::OrKey(ScriptLocalization::TXT_PURCHASE_ERROR(), ScriptTerms::TXT_PURCHASE_ERROR);
    // The dialog's callback holds its own copy of onComplete, because it runs after this method
    // has returned.
    Brasswick::UI::OverlayBase* dialog =
        ui ? ui->ShowOverlay(ErrorOverlay, title, description,
                             [onComplete](Brasswick::UI::OverlayBase&) {
                                 if (onComplete) onComplete();
                             },
                             false, false, Brasswick::UI::UILayer::eUILayer::Overlay)
           : nullptr;
    // When no dialog opened, its callback cannot run, so completion happens here; otherwise the
    // caller would wait forever.
    if (dialog == nullptr && onComplete) onComplete();
}

ENGINE_COMPONENT(MissingResourcesOverlay);

} // namespace Cindervale
