/*
 * Fills the store screen section by section, and takes a tapped item through confirmation,
 * purchase and result. Activation fills the lists, connects their handlers and scrolls to a
 * section; DeActivate undoes this and raises the activation number so that an older run stops.
 * Regular offers, free chests and promos go through PurchaseBehindWaiting, which saves the
 * player's data and calls the store service under a waiting dialog, then through PostPurchase,
 * which shows errors and rewards. Much of this runs in coroutines that can outlive the view, so
 * they hold a reference and test it again after a wait.
 */
#include "store/StoreView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "assets/CindervaleImageService.h"
#include "game/backend/CindervaleBackendClientService.h"
#include "device/AnalyticsService.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/NumberFormatter.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "stage/CindervaleLevelData.h"
#include "store/CindervaleStoreService.h"
#include "store/StorePurchaseOverlays.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoDeal.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/widgets/ScrollRectEnsureVisible.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::OverlayBase;
using Brasswick::UI::UIService;
using Error = Brasswick::Core::Store::PurchaseResponse::PurchaseError;
using Ticwork::Cindervale::StoreProduct;

namespace {

void SetActive(Engine::GameObject* object, bool active) {
    // Takes null, so callers can pass a lookup's result directly, and skips the call when the
    // object is already in the wanted state.
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

// Switches a section's title and its list together. Either may be missing; the other is still
// switched.
template <class List>
void ShowSection(const Engine::Ref<Engine::GameObject>& title, const Engine::Ref<List>& list, bool show) {
    SetActive(title.Get(), show);
    if (List* alive = list.Get()) SetActive(alive->gameObject(), show);
}

// By price, ties in their order.
std::vector<StoreView::Product> ByPrice(std::vector<StoreView::Product> products) {
    // Prices 5, 3, 5 become 3, 5, 5 with the two fives in their offered order. The comparison
    // dereferences the pointers, so nulls must be dropped before, as SetRegularOffers does.
    std::stable_sort(products.begin(), products.end(),
                     [](const auto& a, const auto& b) { return a->PriceValue() < b->PriceValue(); });
    return products;
}

// Gives null without a UI service. Callers that cast the result with dynamic_cast get null for
// that case and for an overlay of another type, so one test covers both.
OverlayBase* ShowOverlayOn(UIService* ui, const std::string& name, std::string_view title = {},
                           std::string_view description = {}) {
    return ui != nullptr ? ui->ShowOverlay(name, title, description, {}, false, false,
                                           Brasswick::UI::UILayer::eUILayer::Overlay)
                         : nullptr;
}

} // namespace

void StoreView::DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreView>& fields) {
    // A missing service leaves its field empty instead of failing the set-up, which is why the
    // methods below test each service before use.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_storeService", &StoreView::_storeService, optional);
    fields.Inject("_uiService", &StoreView::_uiService, optional);
    fields.Inject("_ticworkService", &StoreView::_ticworkService, optional);
    fields.Inject("_imageService", &StoreView::_imageService, optional);
    fields.Inject("_databaseService", &StoreView::_databaseService, optional);
    fields.Inject("_backendClientService", &StoreView::_backendClientService, optional);
    fields.Inject("_analyticsService", &StoreView::_analyticsService, optional);
    fields.Inject("_promoService", &StoreView::_promoService, optional);
}

// ---- stage set-up ---------------------------------------------------------------

void StoreView::Initialize(std::shared_ptr<Ticwork::IStage>, std::shared_ptr<Ticwork::IDependencyContainer> container) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(container);
    _content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(::Ticwork::ResolveOrNull<Ticwork::IContent>(container));
    // Initialize can run again with another container. The old subscription has to go before
    // _eventManager is replaced, or the old manager would keep calling this view and could no
    // longer be reached to stop it.
    if (_eventManager && _cardSubscribed)
        _eventManager->Unsubscribe<Ticwork::Cindervale::CindervaleContentCardSelectedEvent>(
            Engine::MakeDelegate(this, &StoreView::OnCardSelected));
    _cardSubscribed = false;
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(container);
    if (_eventManager) {
        _eventManager->Subscribe<Ticwork::Cindervale::CindervaleContentCardSelectedEvent>(
            Engine::MakeDelegate(this, &StoreView::OnCardSelected));
        _cardSubscribed = true;
    }
    // Dropped first so that a repeated Initialize does not leave two callbacks. The callback holds
    // a plain this, so OnTeardown has to unsubscribe it as well.
    _language.Unsubscribe();
    _language.Subscribe([this] { SetFreeCollectionHeader(); });
    ApplyTint();
}

// Releases the two subscriptions that Initialize made, as both call back into this view. The flag
// is cleared so that a second teardown, or a later Initialize, does not unsubscribe again.
void StoreView::OnTeardown() {
    if (_eventManager && _cardSubscribed)
        _eventManager->Unsubscribe<Ticwork::Cindervale::CindervaleContentCardSelectedEvent>(
            Engine::MakeDelegate(this, &StoreView::OnCardSelected));
    _cardSubscribed = false;
    _language.Unsubscribe();
    ViewBase::OnTeardown();
}

void StoreView::ApplyTint() {
    auto* ui = dynamic_cast<CindervaleUIService*>(_uiService.Get());
    using Tint = CindervaleLevelData::eTintableType;
    const std::optional<Engine::Color> background = ui ? ui->LevelTint(static_cast<int>(Tint::BackgroundColor)) : std::nullopt;
    const std::optional<Engine::Color> foreground = ui ? ui->LevelTint(static_cast<int>(Tint::ForegroundColor)) : std::nullopt;
    // Both colours are needed: with one missing, neither is applied and the images keep the
    // colours they have.
    if (!background || !foreground) {
        TicworkService* bridge = _ticworkService.Get();
        CindervaleMain* main = bridge ? bridge->cindervaleMainInstance() : nullptr;
        Engine::Log::Error("Unable to find level data for tinting store, content id " +
                           (main ? main->CurrentLevelData() : std::string()));
        return;
    }
    for (const auto& image : _backgroundImages)
        if (Engine::Image* alive = image.Get()) alive->SetColor(*background);
    for (const auto& image : _foregroundImages)
        if (Engine::Image* alive = image.Get()) alive->SetColor(*foreground);
}

// ---- activation -----------------------------------------------------------------

void StoreView::Activate() {
    ViewBase::Activate();
    // Started without being awaited, so Activate returns while the run may still be going on. The
    // run gets a reference to test, since the view can go away meanwhile.
    RunActivation(Engine::Ref<StoreView>(this));
}

Engine::Task<void> StoreView::RunActivation(Engine::Ref<StoreView> self) {
    // Each run remembers its own number. If this run took 3 and DeActivate or another activation
    // has since made the counter 4, the test below ends it before it fills sections for a screen
    // that has moved on.
    const int activation = ++self->_activation;
    // The day's cards come as their loads answer; the other sections do not wait for them.
    self->SetCards();
    if (!self || self->_activation != activation) co_return;
    self->SetGachaOffers();
    self->SetPromoBanners();
    self->SetRegularOffers();
    self->SetFreeGachaOffers();
    // Handlers are connected once these sections are filled. The _active flag set next lets
    // UpdateView refresh the countdown and OnCardSelected reload the cards.
    self->Subscribe(true);
    self->_active = true;
    // The sections just shown or hidden change the column's height, so the layout is brought up to
    // date before the scroll works out where its target lies.
    if (Engine::RectTransform* column = self->_contentColumn.Get()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    self->ScrollToTargetSection();
    if (self->_analyticsService) self->_analyticsService->LogStoreOpened();
}

// Loads the current stage's cards and shows their section, or hides it when there are none.
// Without a store service, content or a stage id it returns early and leaves the section as it
// was.
Engine::Task<void> StoreView::SetCards() {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = Content();
    if (!_storeService || !content) co_return;
    const std::string stageId = content->currentStageId();
    if (stageId.empty()) co_return;
    // Taken before the wait, because the view may be destroyed while the cards load. No member may
    // be touched after the co_await until this reference has been tested.
    Engine::Ref<StoreView> self(this);
    std::vector<::Brasswick::Store::CardStoreInfo> cards = co_await _storeService->GetAvailableCards(stageId);
    if (!self) co_return;
    ShowSection(_cardTitle, _cardStoreView, !cards.empty());
    if (CardStoreView* list = _cardStoreView.Get(); list != nullptr && !cards.empty()) list->FillList(cards, true, false);
}

void StoreView::OnCardSelected(Ticwork::Cindervale::CindervaleContentCardSelectedEvent&) {
    // While the screen is closed there is nothing to refresh: the next activation loads the cards
    // anyway.
    if (_active) SetCards();
}

void StoreView::SetGachaOffers() {
    std::vector<Product> offers = _storeService ? _storeService->GetGachaOffers() : std::vector<Product>{};
    // Filtered before the section is shown, so a list that holds nothing but real-money offers
    // hides the title too. Nulls are tested first, as IsRealMoney takes a reference.
    std::erase_if(offers, [](const Product& offer) { return !offer || Brasswick::Core::Store::StoreService::IsRealMoney(*offer); });
    ShowSection(_gachaTitle, _gachaView, !offers.empty());
    if (GachaStoreProductView* list = _gachaView.Get(); list != nullptr && !offers.empty()) list->FillList(offers, true, true);
}

// Rebuilds the banner row from the deals that are active now. A deal must be an in-app purchase,
// be priced in something other than real money and be a store banner deal. It runs on activation
// and again after a promo was bought, so the old list is cleared first.
void StoreView::SetPromoBanners() {
    _promoBanners.clear();
    if (Ticwork::Cindervale::CindervalePromoService* promos = _promoService.Get())
        for (const auto& deal : promos->AllDeals())
            if (deal && deal->isActive() && deal->ProductClass() == ProductClass::InAppPurchase &&
                !Brasswick::Core::Store::StoreService::IsRealMoney(*deal) &&
                std::dynamic_pointer_cast<Ticwork::Cindervale::StoreBannerPromoDeal>(deal))
                _promoBanners.push_back(deal);
    Ticwork::Cindervale::PromoBannerView* banners = _promoBannerView.Get();
    if (banners == nullptr) return;
    // The items read their deal as a store product.
    if (_promoBanners.empty())
        banners->ClearList(false);
    else
        banners->FillList(std::vector<Product>(_promoBanners.begin(), _promoBanners.end()), true, false);
    SetActive(banners->gameObject(), !_promoBanners.empty());
}

// Sorts the store's offers into time skips and hard currency packs by product class; other classes
// are passed over here. Before the offers have been fetched once, both lists stay empty and both
// sections are hidden.
void StoreView::SetRegularOffers() {
    std::vector<Product> timeSkips;
    std::vector<Product> packs;
    if (std::optional<std::vector<Product>> offers = _storeService ? _storeService->Offers() : std::nullopt)
        for (const Product& offer : *offers) {
            // Promo deals have their own banner section and would otherwise appear twice.
            if (!offer || std::dynamic_pointer_cast<Ticwork::Cindervale::PromoDeal>(offer)) continue;
            // Nothing priced in real money is offered: this build has no payment path.
            if (Brasswick::Core::Store::StoreService::IsRealMoney(*offer)) continue;
            if (offer->ProductClass() == ProductClass::TimeSkip) timeSkips.push_back(offer);
            if (offer->ProductClass() == ProductClass::HardCurrency) packs.push_back(offer);
        }
    timeSkips = ByPrice(std::move(timeSkips));
    packs = ByPrice(std::move(packs));
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = Content();
    // Without an automated nest a time skip would earn nothing.
    const bool showSkips = !timeSkips.empty() && content && !content->GetAutomateGeneratorEntities().empty();
    ShowSection(_timeSkipTitle, _timeSkipView, showSkips);
    if (StoreProductView* list = _timeSkipView.Get(); list != nullptr && showSkips) list->FillList(timeSkips, true, true);
    ShowSection(_softCurrencyTitle, _softCurrencyView, !packs.empty());
    if (StoreProductView* list = _softCurrencyView.Get(); list != nullptr && !packs.empty()) list->FillList(packs, true, true);
}

void StoreView::SetFreeGachaOffers() {
    std::vector<Product> offers = _storeService ? _storeService->GetFreeGachaOffers() : std::vector<Product>{};
    ShowSection(_freeGachaTitle, _freeGachaView, !offers.empty());
    // The header is separate from the title that ShowSection switches, so it has to be shown and
    // hidden along with it here.
    SetActive(_freeCollectionHeader ? _freeCollectionHeader->gameObject() : nullptr, !offers.empty());
    if (offers.empty()) return;
    if (GachaStoreProductView* list = _freeGachaView.Get()) list->FillList(offers, true, true);
    SetFreeCollectionHeader();
}

// Builds the free chest header from the soft currency's localized name. The language subscription
// calls it too, so it must work at any time after Initialize, open screen or not. With a service
// or the currency missing, the name is left empty and the text is still set.
void StoreView::SetFreeCollectionHeader() {
    Engine::Label* header = _freeCollectionHeader.Get();
    if (header == nullptr) return;
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrency> soft =
        bridge ? bridge->GetCurrencyFromTag(CategoryEnums::eTagCategory::shrd_tag_currency_soft) : nullptr;
    std::string name = soft && _imageService ? _imageService->LocalizeCurrency(soft->staticDataId()) : std::string();
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    Brasswick::UI::RichTextExtension::SetLocalizedText(
        header, Engine::TextFormat::Format(ScriptLocalization::Get("TXT_FREEPOTIONS"), {name}));
}

// Connects or disconnects the tap handlers of the lists. Each list has one handler slot that is
// assigned, not added to, so subscribing twice does not make a tap count twice. The handlers hold
// a plain this; DeActivate clears them.
void StoreView::Subscribe(bool subscribe) {
    _subscribed = subscribe;
    auto product = [this, subscribe](StoreProductView* list) {
        if (list == nullptr) return;
        if (subscribe) list->OnListItemSelected = [this](StoreProductViewItem& item) { ListItemSelected(item); };
        else list->OnListItemSelected = nullptr;
    };
    product(_timeSkipView.Get());
    product(_softCurrencyView.Get());
    if (GachaStoreProductView* gacha = _gachaView.Get()) {
        if (subscribe) gacha->OnListItemSelected = [this](GachaStoreProductViewItem& item) { ListItemSelected(item); };
        else gacha->OnListItemSelected = nullptr;
    }
    if (GachaStoreProductView* free = _freeGachaView.Get()) {
        // Free chests have their own handler, which goes to the purchase without the confirmation
        // popup that the other product lists use.
        if (subscribe) free->OnListItemSelected = [this](GachaStoreProductViewItem& item) { FreeGachaStoreListItemSelected(item); };
        else free->OnListItemSelected = nullptr;
    }
    if (CardStoreView* cards = _cardStoreView.Get()) {
        if (subscribe) cards->OnListItemSelected = [this](CardStoreViewItem& item) { ShowCardPurchaseOverlay(item); };
        else cards->OnListItemSelected = nullptr;
    }
    if (Ticwork::Cindervale::PromoBannerView* banners = _promoBannerView.Get()) {
        if (subscribe) banners->OnListItemSelected = [this](Ticwork::Cindervale::PromoBannerViewItem& item) { BuyPromo(item); };
        else banners->OnListItemSelected = nullptr;
    }
}

void StoreView::UpdateView() {
    ViewBase::UpdateView();
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = Content();
    if (!content || !_active) return;
    // The countdown is shown in whole seconds: the cast turns 59.9 into 59.
    const auto seconds = static_cast<int32_t>(content->timeRemaining());
    const std::string text =
        Brasswick::Core::DateTimeUtility::GetFormatedTime(seconds, Brasswick::Core::DateTimeUtility::TimeComponent::Seconds, "");
    // The steps below run when the shown text changes, not on each call, so the label and the
    // three lists are not refreshed more often than the countdown moves.
    if (_lastRefreshText == text) return;
    if (Engine::Label* label = _refreshLabel.Get())
        Brasswick::UI::RichTextExtension::SetLocalizedText(
            label, Engine::TextFormat::Format(ScriptLocalization::Get("TXT_REFRESH_IN"), {text}));
    _lastRefreshText = text;
    if (GachaStoreProductView* list = _gachaView.Get()) list->UpdateList();
    if (GachaStoreProductView* list = _freeGachaView.Get()) list->UpdateList();
    if (Ticwork::Cindervale::PromoBannerView* list = _promoBannerView.Get()) list->UpdateList();
}

void StoreView::DeActivate() {
    ViewBase::DeActivate();
    // Makes the number held by a running RunActivation out of date, so it stops at its next test.
    ++_activation;
    // Handlers go before the lists are cleared, so no tap can reach an item that is being removed.
    Subscribe(false);
    if (Ticwork::Cindervale::PromoBannerView* banners = _promoBannerView.Get()) {
        banners->ClearList(false);
        SetActive(banners->gameObject(), false);
    }
    _promoBanners.clear();
    if (CardStoreView* list = _cardStoreView.Get()) list->ClearList(false);
    if (GachaStoreProductView* list = _gachaView.Get()) list->ClearList(true);
    if (StoreProductView* list = _timeSkipView.Get()) list->ClearList(true);
    if (StoreProductView* list = _softCurrencyView.Get()) list->ClearList(true);
    if (GachaStoreProductView* list = _freeGachaView.Get()) list->ClearList(true);
    // Without the reset, reopening at the same countdown text would count as unchanged and skip
    // the label and list refresh.
    _lastRefreshText.reset();
    _active = false;
}

// Picks the section to bring into view on opening: an available timed chest first, then the
// section asked for through ScrollTargetProductClass, then the promo banners.
void StoreView::ScrollToTargetSection() {
    auto* scroll = gameObject()->GetComponentInChildren<Brasswick::UI::ScrollRectEnsureVisible>(true);
    if (scroll == nullptr) return;
    auto centre = [&](Engine::Component* section, bool fromCurrent) {
        auto* rect = section != nullptr ? dynamic_cast<Engine::RectTransform*>(section->transform()) : nullptr;
        // Remembers the rect of the latest target. It is empty when the section is missing or its
        // transform is not a RectTransform.
        _lastScrollTarget = Engine::Ref<Engine::RectTransform>(rect);
        scroll->CenterOnItem(rect, fromCurrent);
    };
    if (GachaStoreProductView* free = _freeGachaView.Get())
        if (GachaStoreProductViewItem* chest = free->GetTimerTrunkIfAvailable()) {
            centre(chest, false);
            // Leaves before the switch, so a section asked for stays asked for and is used on a
            // later opening without such a chest.
            return;
        }
    switch (ScrollTargetProductClass) {
    case ProductClass::TimeSkip:
        centre(_timeSkipView.Get(), true);
        // A request counts once: after the reset, the next opening falls to the default case.
        ScrollTargetProductClass = ProductClass::None;
        break;
    case ProductClass::HardCurrency:
        centre(_softCurrencyView.Get(), true);
        ScrollTargetProductClass = ProductClass::None;
        break;
    default:
        centre(_promoBannerView.Get(), false);
        break;
    }
}

// ---- confirmation ---------------------------------------------------------------

void StoreView::ListItemSelected(StoreProductViewItem& item) {
    // The product is copied out of the item, because the player may answer the popup much later,
    // when the list has been refilled. For the same reason the callback tests the view before it
    // uses it.
    Product product = item.Product();
    if (!product || RefuseUnpricedProduct(product)) return;
    Engine::Ref<StoreView> self(this);
    ShowProductPurchaseConfirmationPopup(product, _storeService.get(), _uiService.Get(),
                                         [self, product](OverlayBase*) {
                                             if (self) self->PurchaseOffer(product);
                                         },
                                         _imageService.get());
}

// Asks the player to confirm, in a way that depends on the product class, and calls
// onSuccessAction on a yes. In-app purchases and timed free chests need no question, so their
// callback runs before this method returns. Chests get their own overlay with the contents; the
// rest get a yes/no dialog. When the overlay cannot be shown, the callback is not called and
// nothing is bought.
void StoreView::ShowProductPurchaseConfirmationPopup(const Product& product, Brasswick::Services::CindervaleStoreService*,
                                                     UIService* uiService, SuccessAction onSuccessAction,
                                                     CindervaleImageService* imageService) {
    if (!product) return;
    if (Brasswick::Core::Store::StoreService::IsRealMoney(*product)) {
        Engine::Log::Warning("[StoreView] " + product->instanceId() + " is priced in real money: not offered in this build");
        return;
    }
    std::string description;
    switch (product->ProductClass()) {
    case ProductClass::TimeSkip:
        description = Engine::TextFormat::Format(
            ScriptLocalization::Get("TXT_SKIP_AND_MAKE"),
            {Ticwork::Tools::Common::NumberFormatter::FormatDouble(product->CalculateSkipTimeValue(product->rewards()), true)});
        break;
    case ProductClass::HardCurrency: {
        double total = 0;
        // Reward lines of 500 and 250 give a total of 750. The currency name below comes from the
        // first line alone, so the text holds for packs whose lines share one currency.
        for (const auto& line : product->rewards()) total += line._value;
        const std::string currency = product->rewards().empty() || imageService == nullptr
                                         ? std::string()
                                         : imageService->LocalizeCurrency(product->rewards().front()._key);
        description = Engine::TextFormat::Format(ScriptLocalization::Get("TXT_EXCHANGE_GEMS_FOR_POTIONS"),
                                                 {total, product->PriceValue(), currency});
        break;
    }
    case ProductClass::InAppPurchase:
    case ProductClass::GachaFreeTimed:
        // No dialog was opened, so the callback gets null and must not rely on its overlay
        // argument.
        if (onSuccessAction) onSuccessAction(nullptr);
        return;
    case ProductClass::Gacha: {
        auto* trunk = dynamic_cast<PurchaseTrunkOverlay*>(ShowOverlayOn(uiService, OverlayPurchaseTrunk));
        if (trunk == nullptr) return;
        if (GachaStoreProductViewItem* view = trunk->ProductView.Get()) {
            view->SetListObject(Brasswick::UI::ListObject::Of(product));
            view->Initialize();
        }
        trunk->InitializeRewards();
        // The callback is captured by value: this method has long returned when the player
        // confirms, and its parameters are gone by then.
        trunk->OnSuccess.AddListener([onSuccessAction](OverlayBase& dialog) {
            if (onSuccessAction) onSuccessAction(&dialog);
        });
        return;
    }
    default:
        // Other classes still get the yes/no dialog, with an empty description.
        break;
    }
    auto* dialog = dynamic_cast<Brasswick::UI::YesNoOverlay*>(ShowOverlayOn(
        uiService, UIService::Name(UIService::eBaseOverlayTypes::OverlayYesNo),
        ScriptLocalization::Get("TXT_PURCHASE_CONFIRMATION"), description));
    if (dialog == nullptr) return;
    dialog->OnSuccess.AddListener([onSuccessAction](OverlayBase& overlay) {
        if (onSuccessAction) onSuccessAction(&overlay);
    });
    dialog->SetButtonText(ScriptLocalization::Get("TXT_YES"), ScriptLocalization::Get("TXT_NO"));
}

// Returns true when the product must not be sold, having already told the player. A price of 0
// passes, as free products are allowed; -1, infinity and NaN are refused.
bool StoreView::RefuseUnpricedProduct(const Product& product) {
    // A null product reads as price 0 and returns false below, so the log line never dereferences
    // null. Callers test for null themselves.
    const double price = product ? product->PriceValue() : 0.0;
    if (std::isfinite(price) && price >= 0) return false;
    Engine::Log::Error("[StoreView] The product " + product->instanceId() + " has no valid price; it is not sold.");
    CindervaleUIService::EnableDragonCamera(false);
    ShowPurchaseError("TXT_INCONSISTENT_PRODUCT_ID");
    return true;
}

// Takes a localization term, while ShowPurchaseErrorText takes text that is ready to show, such as
// a backend message.
OverlayBase* StoreView::ShowPurchaseError(const std::string& descriptionTerm) {
    return ShowPurchaseErrorText(ScriptLocalization::Get(descriptionTerm));
}

OverlayBase* StoreView::ShowPurchaseErrorText(const std::string& description) {
    return ShowOverlayOn(_uiService.Get(), UIService::Name(UIService::eBaseOverlayTypes::OverlayOk),
                         ScriptLocalization::Get("TXT_PURCHASE_ERROR"), description);
}

void StoreView::DismissWaiting(OverlayBase* waiting) {
    Engine::Ref<OverlayBase> alive(waiting);
    // Takes null, as the dialog may never have opened or may be gone. One that is already closing
    // is left alone, so it is not dismissed twice.
    if (alive && !alive->IsDismissing()) alive->DismissSelected();
}

// ---- purchases ------------------------------------------------------------------

void StoreView::PurchaseOffer(Product product) {
    // The price is tested here as well, because a free chest gets here without passing
    // ListItemSelected.
    if (!product || RefuseUnpricedProduct(product)) return;
    // Not awaited: the call returns while the purchase goes on, and the result reaches the player
    // through PostPurchase.
    RunPurchaseOffer(Engine::Ref<StoreView>(this), std::move(product));
}

// Runs a purchase under the waiting dialog for both regular offers and promos. It returns the
// store's response, which may itself carry an error, or nullopt when the view is gone, the store
// service is missing or something threw. An exception is logged and shown here, so callers can
// stop quietly on nullopt.
Engine::Task<std::optional<StoreView::PurchaseResponse>> StoreView::PurchaseBehindWaiting(
    Engine::Ref<StoreView> self, std::string where, std::function<Engine::Task<PurchaseResponse>()> purchase) {
    // The dialog that confirmed the purchase finishes closing first.
    co_await Engine::Frames(1);
    if (!self) co_return std::nullopt;
    OverlayBase* waiting = ShowOverlayOn(self->_uiService.Get(), UIService::Name(UIService::eBaseOverlayTypes::OverlayWaiting));
    Engine::Ref<OverlayBase> waitingRef(waiting);
    std::optional<PurchaseResponse> response;
    // Carries the exception's text out of the catch block: C++ forbids co_await inside a handler,
    // and the steps that follow need one.
    std::string failure;
    try {
        // The player's unsaved data goes to the backend before the purchase starts. If saving
        // throws, the purchase is not begun and the failure is reported below.
        if (self->_backendClientService) co_await self->_backendClientService->SaveDirtyUserData();
        // The view is tested again after the save's wait. The store service is tested here on
        // behalf of the purchase functions, which dereference it without a test of their own.
        if (self && self->_storeService) response = co_await purchase();
    } catch (const std::exception& exception) {
        failure = exception.what();
        if (failure.empty()) failure = "unknown error";
    }
    // The waiting dialog stays at least a frame, and goes after the dialog that started the purchase.
    co_await Engine::Frames(1);
    if (!self) co_return std::nullopt;
    // Closed before any error is shown, so the error dialog does not appear along with a waiting
    // dialog that is still in place.
    self->DismissWaiting(waitingRef.Get());
    if (failure.empty()) co_return response;
    Engine::Log::Error(Engine::TextFormat::Format("[StoreView][" + where + "] Error: {0}", {failure}));
    // The player is told the purchase did not go through, not left guessing.
    CindervaleUIService::EnableDragonCamera(false);
    self->ShowPurchaseError("TXT_POST_PURCHASE_FAILURE");
    co_return std::nullopt;
}

Engine::Task<void> StoreView::RunPurchaseOffer(Engine::Ref<StoreView> self, Product product) {
    // A named step, not a temporary inside the co_await: g++ 12 destroys such temporaries twice,
    // which released the captured screen reference one time too many.
    std::function<Engine::Task<PurchaseResponse>()> purchase = [self, product] {
        return self->_storeService->PurchaseOffer(product);
    };
    std::optional<PurchaseResponse> response = co_await PurchaseBehindWaiting(self, "PurchaseOffer", std::move(purchase));
    // A refusal by the store service arrives here as a response with its Error set, not as an
    // exception, and PostPurchase turns it into a message.
    if (self && response) co_await self->PostPurchase(std::move(*response), product, true, false);
}

// Tells the player how a purchase ended: an error dialog for a failure, the rewards overlay for
// rewards when showRewards is set. With awaitRewardsComplete the task ends when that overlay is
// dismissed; otherwise it ends once the overlay is filled.
Engine::Task<void> StoreView::PostPurchase(PurchaseResponse response, Product product, bool showRewards,
                                           bool awaitRewardsComplete) {
    Engine::Ref<StoreView> self(this);
    if (response.Error != Error::None) CindervaleUIService::EnableDragonCamera(false);
    switch (response.Error) {
    case Error::InconsistentProductId: ShowPurchaseError("TXT_INCONSISTENT_PRODUCT_ID"); break;
    case Error::NotEnoughCurrency: ShowPurchaseError("TXT_NOT_ENOUGH_CURRENCY"); break;
    case Error::PostPurchaseFail:
        // The backend's own message is for development builds; players get the general localized
        // text, as does a development build when the message is empty.
        if (Brasswick::Core::DevelopmentBuild::IsEnabled() && !response.ErrorMessage.empty())
            ShowPurchaseErrorText(response.ErrorMessage);
        else
            ShowPurchaseError("TXT_POST_PURCHASE_FAILURE");
        break;
    // Success ends up here, and so does UserCancelled: a player who cancelled needs no error
    // dialog.
    default: break;
    }
    if (!response.Rewards.empty() && showRewards) co_await ShowRewards(std::move(response), std::move(product), awaitRewardsComplete);
}

Engine::Task<void> StoreView::ShowRewards(PurchaseResponse response, Product product, bool awaitRewardsComplete) {
    auto* overlay = dynamic_cast<Brasswick::UI::RewardOverlay*>(
        ShowOverlayOn(_uiService.Get(), Brasswick::UI::RewardOverlay::kOverlayRewards));
    if (overlay == nullptr) co_return;
    overlay->SkipIntro = true;
    // Promos and cards come without a product, so for them the overlay keeps its own defaults for
    // these fields.
    if (product && !product->rewards().empty()) {
        overlay->GachaRewardId = product->rewards().front()._key;
        // The first reward's key is a chest id for a chest but a currency id for a pack. Looking
        // it up in the chest table tells them apart; without the database the rewards show as
        // ordinary ones.
        overlay->IsGacha = _databaseService && _databaseService->GachaChests &&
                           _databaseService->GachaChests->Contains(overlay->GachaRewardId);
    }
    const std::string gameCurrency = _storeService ? _storeService->GetActiveStageGameCurrencyId() : std::string();
    Brasswick::UI::RewardOverlay::RewardList rewards =
        RewardData::FromStoreOfferRewards(response.Rewards, gameCurrency, _currencyManager.lock(), _databaseService);
    // The flag is shared on the heap because the listener can outlive this coroutine, which ends
    // early when nobody waits. The listener is added before the overlay is filled, so a dismissal
    // from then on is noticed and the wait below cannot hang on it.
    auto open = std::make_shared<bool>(true);
    overlay->OnDismiss.AddListener([open](OverlayBase&) { *open = false; });
    overlay->PopulateRewards(rewards);
    if (!awaitRewardsComplete) co_return;
    // Named, as in RunPurchaseOffer.
    Engine::Task<void> closed = Engine::WaitWhile([open] { return *open; });
    co_await closed;
}

void StoreView::FreeGachaStoreListItemSelected(GachaStoreProductViewItem& item) {
    // Copied out before SetFreeGachaOffers refills the list this item belongs to; the item should
    // not be used after that.
    Product product = item.Product();
    if (product) PurchaseOffer(product);
    // Runs without waiting for the purchase, which first lets at least a frame pass.
    SetFreeGachaOffers();
}

// Starts the purchase of a tapped banner. The banners hold in-app purchases, for which the popup
// method calls back at once, so no question is asked. The banner is held by reference because it
// may be gone by the time its success animation is due.
void StoreView::BuyPromo(Ticwork::Cindervale::PromoBannerViewItem& item) {
    std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal = item.PromoDeal();
    if (!deal) return;
    Engine::Ref<StoreView> self(this);
    Engine::Ref<Ticwork::Cindervale::PromoBannerViewItem> banner(&item);
    ShowProductPurchaseConfirmationPopup(deal, _storeService.get(), _uiService.Get(),
                                         [self, banner, deal](OverlayBase*) {
                                             if (self) RunBuyPromo(self, banner, deal);
                                         },
                                         _imageService.get());
}

Engine::Task<void> StoreView::RunBuyPromo(Engine::Ref<StoreView> self, Engine::Ref<Ticwork::Cindervale::PromoBannerViewItem> item,
                                          std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal) {
    // Named, as in RunPurchaseOffer.
    std::function<Engine::Task<PurchaseResponse>()> purchase = [self, deal] {
        return self->_storeService->PurchasePromo(deal);
    };
    std::optional<PurchaseResponse> response = co_await PurchaseBehindWaiting(self, "BuyPromoAsync", std::move(purchase));
    // Nothing more to tell the player: either the view is gone, the store service is missing, or
    // PurchaseBehindWaiting has already shown the failure.
    if (!response) co_return;
    // Read now, because the response is moved into PostPurchase below and is still asked about
    // after that.
    const bool bought = response->Error == Error::None;
    // Switched off (its record deleted) as soon as it is bought, before the rewards show: a deal
    // still on while the dialog is open would get its timer back, and be for sale again, after
    // a restart meanwhile.
    if (bought) deal->Deactivate();
    if (!self) co_return;
    // The rewards dialog stays until the player closes it; the banner goes only then.
    co_await self->PostPurchase(std::move(*response), nullptr, true, true);
    // A failed purchase ends here: PostPurchase has shown the error, and the banner stays for
    // another try.
    if (!self || !bought) co_return;
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::PromoPurchaseSuccessful);
    if (Ticwork::Cindervale::PromoBannerViewItem* banner = item.Get()) {
        // The banner stays on screen during its animation, so its button is switched off to keep a
        // second tap from starting another purchase.
        if (Engine::Button* select = banner->SelectionButton.Get()) select->SetInteractable(false);
        co_await banner->PlayPurchaseSuccess();
    }
    // The animation is a wait too, so the view is tested once more. The rebuild then leaves out
    // the deal that was switched off above.
    if (self) self->SetPromoBanners();
}

// ---- the day's cards ------------------------------------------------------------

void StoreView::ShowCardPurchaseOverlay(CardStoreViewItem& item) {
    auto* dialog = dynamic_cast<StoreCardPurchaseOverlay*>(ShowOverlayOn(_uiService.Get(), OverlayPurchaseCard));
    const ::Brasswick::Store::CardStoreInfo* info = item.CardStoreInfo();
    if (dialog == nullptr || info == nullptr) return;
    dialog->StoreView = Engine::Ref<StoreView>(this);
    dialog->InitializeCard(*info);
}

// Buys one card. The store's card purchase answers directly, so no waiting dialog is used. It
// returns nullopt when the item has no card, the service is missing or the purchase threw; a
// refusal comes back as a response with its error set.
Engine::Task<std::optional<StoreView::PurchaseResponse>> StoreView::PurchaseCard(Engine::Ref<CardStoreViewItem> item) {
    Engine::Ref<StoreView> self(this);
    // The record is reached through the item, so it is used before the first co_await and not
    // after: the reload below may replace the items.
    const ::Brasswick::Store::CardStoreInfo* info = item ? item->CardStoreInfo() : nullptr;
    if (info == nullptr || !_storeService) co_return std::nullopt;
    PurchaseResponse response;
    try {
        response = _storeService->PurchaseCard(*info);
    } catch (const std::exception& exception) {
        Engine::Log::Error(Engine::TextFormat::Format("[StoreView][PurchaseCard] Error: {0}", {std::string(exception.what())}));
        // Nothing in this handler has to be awaited, so the error can be shown right here, unlike
        // in PurchaseBehindWaiting.
        CindervaleUIService::EnableDragonCamera(false);
        ShowPurchaseError("TXT_POST_PURCHASE_FAILURE");
        co_return std::nullopt;
    }
    // The response is copied, not moved, since the caller gets it back too. Rewards are switched
    // off, so only errors are shown here.
    co_await PostPurchase(response, nullptr, false, false);
    // The purchase is done even if the view has gone meanwhile, so the caller still gets its
    // result; only the reload is skipped.
    if (!self) co_return response;
    // Loads the cards again so the list shows their state after the purchase.
    co_await SetCards();
    co_return response;
}

ENGINE_COMPONENT(StoreView);

} // namespace Cindervale
