#pragma once
// The store screen ("Store"): one vertical scroll of titled sections: the
// promotional banners, the day's cards with their refresh countdown, the gacha
// chests, the time skips, the soft-currency packs and the free chest. Every
// activation rebuilds the sections from the current offers; an empty section
// is hidden. A tapped product is confirmed (a yes/no dialog, the chest
// preview, or nothing for the free chest and the banners), then bought behind
// the waiting dialog; a refused purchase shows its error dialog and a
// successful one the rewards dialog. The day's cards are bought through their
// own dialog. Layout fields are set in the template.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"
#include "store/StoreListItems.h"
#include "store/StoreProduct.h"
#include "store/StoreTypes.h"
#include "store/promotions/PromoBannerView.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/LocalizedText.h"

namespace Brasswick::Core {
class AnalyticsService;
namespace Backend {
class CindervaleBackendClientService;
}
} // namespace Brasswick::Core
namespace Brasswick::Services {
class CindervaleStoreService;
}
namespace Brasswick::UI {
class CindervaleUIService;
class UIService;
class OverlayBase;
} // namespace Brasswick::UI
namespace Ticwork {
class ICurrencyManager;
class IEventManager;
namespace Cindervale {
class CindervaleContent;
class CindervaleContentCardSelectedEvent;
class CindervalePromoService;
class PromoDeal;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;

class StoreView : public Engine::ComponentImpl<StoreView, Brasswick::UI::ViewBase>, public IStageBoundView {
public:
    using ProductClass = Ticwork::Cindervale::StoreProduct::ProductClasses;
    using PurchaseResponse = Brasswick::Core::Store::PurchaseResponse;
    using Product = std::shared_ptr<Ticwork::Cindervale::StoreProduct>;
    // Receives the confirmation dialog, or null when no dialog was shown.
    using SuccessAction = std::function<void(Brasswick::UI::OverlayBase*)>;

    static constexpr const char* OverlayPurchaseTrunk = "OverlayPurchaseTrunk";
    static constexpr const char* OverlayPurchaseCard = "OverlayPurchaseCard";

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreView>& fields);

    // Layout: the scroll's content column and the sections (title object, list).
    Engine::Ref<Engine::RectTransform> _contentColumn;
    // The banner list; hidden while there are no banner deals.
    Engine::Ref<Ticwork::Cindervale::PromoBannerView> _promoBannerView;
    Engine::Ref<Engine::GameObject> _cardTitle;
    Engine::Ref<CardStoreView> _cardStoreView;
    Engine::Ref<Engine::Label> _refreshLabel;
    Engine::Ref<Engine::GameObject> _gachaTitle;
    Engine::Ref<GachaStoreProductView> _gachaView;
    Engine::Ref<Engine::GameObject> _timeSkipTitle;
    Engine::Ref<StoreProductView> _timeSkipView;
    Engine::Ref<Engine::GameObject> _softCurrencyTitle;
    Engine::Ref<StoreProductView> _softCurrencyView;
    Engine::Ref<Engine::GameObject> _freeGachaTitle;
    Engine::Ref<GachaStoreProductView> _freeGachaView;
    Engine::Ref<Engine::Label> _freeCollectionHeader;
    std::vector<Engine::Ref<Engine::Image>> _backgroundImages;
    std::vector<Engine::Ref<Engine::Image>> _foregroundImages;

    // The section to centre on at the next activation.
    ProductClass ScrollTargetProductClass = ProductClass::None;

    // IStageBoundView: on every stage set.
    void Initialize(std::shared_ptr<Ticwork::IStage> stage,
                    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) override;
    using ViewBase::Initialize;
    void Activate() override;
    void DeActivate() override;
    void UpdateView() override;

    // Buys the product behind the waiting dialog, then shows the outcome.
    void PurchaseOffer(Product product);
    // Buys the card of a card item: errors are shown, rewards are not; the cards are listed again.
    virtual Engine::Task<std::optional<PurchaseResponse>> PurchaseCard(Engine::Ref<CardStoreViewItem> item);
    // The confirmation step of a product (see the source); `storeService` is not used.
    static void ShowProductPurchaseConfirmationPopup(const Product& product,
                                                     Brasswick::Services::CindervaleStoreService* storeService,
                                                     Brasswick::UI::UIService* uiService,
                                                     SuccessAction onSuccessAction, CindervaleImageService* imageService);
    Engine::Task<void> PostPurchase(PurchaseResponse response, Product product, bool showRewards,
                                    bool awaitRewardsComplete);
    Engine::Task<void> ShowRewards(PurchaseResponse response, Product product, bool awaitRewardsComplete);

    // List selections.
    void ListItemSelected(StoreProductViewItem& item);
    void FreeGachaStoreListItemSelected(GachaStoreProductViewItem& item);
    void ShowCardPurchaseOverlay(CardStoreViewItem& item);
    // A banner's deal: no confirmation, then bought behind the waiting dialog; a bought banner
    // waits for the rewards dialog to close, plays its purchase animation and goes.
    void BuyPromo(Ticwork::Cindervale::PromoBannerViewItem& item);

    void ScrollToTargetSection();
    void SetFreeCollectionHeader();
    void ApplyTint();

    bool active() const { return _active; }
    // The section (or item) the last ScrollToTargetSection centred on.
    Engine::RectTransform* lastScrollTarget() const { return _lastScrollTarget.Get(); }
    // The deals the banner section shows (active store-banner deals of class InAppPurchase).
    const std::vector<std::shared_ptr<Ticwork::Cindervale::PromoDeal>>& promoBanners() const { return _promoBanners; }

    ENGINE_JSON_FIELDS(StoreView, Brasswick::UI::ViewBase, _contentColumn, _promoBannerView, _cardTitle,
                       _cardStoreView, _refreshLabel, _gachaTitle, _gachaView, _timeSkipTitle, _timeSkipView,
                       _softCurrencyTitle, _softCurrencyView, _freeGachaTitle, _freeGachaView, _freeCollectionHeader,
                       _backgroundImages, _foregroundImages)

protected:
    void OnTeardown() override;

private:
    static Engine::Task<void> RunActivation(Engine::Ref<StoreView> self);
    // A purchase behind the waiting dialog; none when a step threw (logged under `where` and shown).
    static Engine::Task<std::optional<PurchaseResponse>> PurchaseBehindWaiting(
        Engine::Ref<StoreView> self, std::string where, std::function<Engine::Task<PurchaseResponse>()> purchase);
    static Engine::Task<void> RunPurchaseOffer(Engine::Ref<StoreView> self, Product product);
    static Engine::Task<void> RunBuyPromo(Engine::Ref<StoreView> self, Engine::Ref<Ticwork::Cindervale::PromoBannerViewItem> item,
                                          std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal);
    Engine::Task<void> SetCards();
    void SetGachaOffers();
    void SetPromoBanners();
    void SetRegularOffers();
    void SetFreeGachaOffers();
    void Subscribe(bool subscribe);
    void OnCardSelected(Ticwork::Cindervale::CindervaleContentCardSelectedEvent& event);
    // A purchase whose exchange cannot be priced (a price that is not a finite, non-negative amount).
    bool RefuseUnpricedProduct(const Product& product);
    Brasswick::UI::OverlayBase* ShowPurchaseError(const std::string& descriptionTerm);
    Brasswick::UI::OverlayBase* ShowPurchaseErrorText(const std::string& description);
    void DismissWaiting(Brasswick::UI::OverlayBase* waiting);
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> Content() const { return _content.lock(); }

    std::shared_ptr<Brasswick::Services::CindervaleStoreService> _storeService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleImageService> _imageService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Brasswick::Core::Backend::CindervaleBackendClientService> _backendClientService;
    std::shared_ptr<Brasswick::Core::AnalyticsService> _analyticsService;
    Engine::Ref<Ticwork::Cindervale::CindervalePromoService> _promoService;

    std::weak_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::weak_ptr<Ticwork::Cindervale::CindervaleContent> _content;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::vector<std::shared_ptr<Ticwork::Cindervale::PromoDeal>> _promoBanners;
    Brasswick::UI::LanguageChangeSubscription _language;
    std::optional<std::string> _lastRefreshText;
    Engine::Ref<Engine::RectTransform> _lastScrollTarget;
    bool _active = false;
    bool _subscribed = false;
    bool _cardSubscribed = false;
    // Each activation starts a new step list; a late step of an older one stops.
    int _activation = 0;
};
ENGINE_CLASS(StoreView, Brasswick::UI::ViewBase, IStageBoundView);

} // namespace Cindervale
