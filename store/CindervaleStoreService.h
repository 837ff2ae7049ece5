#pragma once
// The game's store service. On every content load it makes the product
// entities of the static data and hands them to the store API; on every stage
// set it fetches the offers. A purchase's rewards come from the backend's
// cloud function "calculatePurchaseRewards" (in simulation mode from the
// product's own lines); every line is checked and the price checked again
// before anything is spent, then the product takes its price and the rewards
// are granted.
//
// It also sells the day's cards (the content's saved card-store entries):
// each card is priced by its rarity's progression record and the number of
// earlier purchases, and a purchase takes the price and adds one copy of the
// card. And it upgrades a card when it can, or opens the missing-resources
// dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/CloudCodeResponse.h"
#include "backend/CloudFunctionModels.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "store/CardStoreInfo.h"
#include "store/StoreService.h"

namespace Cindervale {
class CindervaleImageService;
class TicworkService;
} // namespace Cindervale
namespace Brasswick::UI {
class UIService;
}
namespace Brasswick::Core {
class ConfigService;
}
namespace Ticwork {
class ICurrencyManager;
class IDependencyContainer;
class ILoaderService;
class IStage;
class IStaticDataManager;
class IUpgradeableCurrency;
namespace Cindervale {
class CindervaleContent;
class PromoDeal;
class StoreCardRarityProgression;
class StoreProduct;
} // namespace Cindervale
} // namespace Ticwork

namespace Brasswick::Services {

class CindervaleBackendCloudCodeService;

// The missing-resources dialog: it offers to exchange what the card's
// upgrade lacks and then calls the completion.
class IMissingResourcesOverlay {
public:
    virtual ~IMissingResourcesOverlay() = default;
    virtual void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> upgradeableCurrency,
                            std::function<void()> onUpgradeComplete) = 0;
};
ENGINE_INTERFACE(IMissingResourcesOverlay);

class CindervaleStoreService : public Core::Store::StoreService {
public:
    using PurchaseResponse = Core::Store::PurchaseResponse;
    using PostPurchaseResponse = Core::Store::PostPurchaseResponse;
    using PurchaseRewards = CloudCodeResponse<Models::PurchaseOfferResponse>;

    static constexpr const char* OverlayMissingResources = "OverlayMissingResources";
    // Custom data of the gacha products of the store tutorial.
    static constexpr const char* TutorialCustomData = "tutorial";

    CindervaleStoreService();
    ~CindervaleStoreService() override;

    // On every content load (see the header comment); an unknown product
    // class is logged and that product left out.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);
    using StoreService::Initialize;
    // On every stage set: keeps the stage, fetches the offers and
    // broadcasts StoreOffersReceived.
    void Initialize(std::shared_ptr<Ticwork::IStage> stage);

    // A copy of the offers; none before they were fetched.
    std::optional<std::vector<std::shared_ptr<Ticwork::Cindervale::StoreProduct>>> Offers() const;
    // The gacha offers by price, ties in offer order: in the store tutorial
    // only those marked "tutorial", afterwards only the others.
    std::vector<std::shared_ptr<Ticwork::Cindervale::StoreProduct>> GetGachaOffers() const;
    // While the content's timed chest is unlocked: the free gacha offers that open it.
    std::vector<std::shared_ptr<Ticwork::Cindervale::StoreProduct>> GetFreeGachaOffers() const;
    // The kept stage's start currency; empty without a stage.
    std::string GetActiveStageGameCurrencyId() const;

    // NotEnoughCurrency when the player holds less of the deal's price
    // currency than its price; otherwise the deal's purchase.
    Engine::Task<PurchaseResponse> PurchasePromo(std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal);
    // Upgrades the card when it can; at its maximum level only calls the
    // completion (warned); otherwise opens OverlayMissingResources for it.
    void UpgradeCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> upgradeableCurrency,
                         std::function<void()> onUpgradeComplete);

    Engine::Task<PostPurchaseResponse> PostPurchase(std::shared_ptr<Core::Store::IStoreProduct> product) override;

    // Card store -------------------------------------------------------------

    // The offers of the content's card-store entries, in their order; the
    // stage id is not used. A card that is missing, not both available and
    // obtained, without a rarity progression or neither a dragon's nor a
    // nest's is left out.
    Engine::Task<std::vector<::Brasswick::Store::CardStoreInfo>> GetAvailableCards(std::string stageId);
    // exchangeValue + purchaseCount x multiplier, held within the 32-bit
    // range; 0 without a progression.
    static int32_t GetCardCost(const std::shared_ptr<Ticwork::Cindervale::StoreCardRarityProgression>& progression,
                               int32_t purchaseCount);
    // InconsistentProductId when the card is not among the content's
    // entries or its cost is below 0 (logged), NotEnoughCurrency when the
    // cost is not covered; otherwise the
    // cost is taken, one copy of the card added and the entry's count raised.
    PurchaseResponse PurchaseCard(const ::Brasswick::Store::CardStoreInfo& cardStoreInfo);

    static void DeclareInjectedFields(Core::InjectedFields<CindervaleStoreService>& fields);

    // Composition without a container.
    void SetTicworkService(::Cindervale::TicworkService* service);

protected:
    // The backend's reward lines of a purchase.
    virtual Engine::Task<std::shared_ptr<PurchaseRewards>> RequestPurchaseRewards(std::string contentId,
                                                                                 std::string productId);

    std::shared_ptr<CindervaleBackendCloudCodeService> _cloudCodeService;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    Engine::Ref<UI::UIService> _uiService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    // The tuning: from which day the store's tutorial chests are no longer offered.
    std::shared_ptr<Core::ConfigService> _configService;

private:
    Engine::Task<std::optional<::Brasswick::Store::CardStoreInfo>> BuildCardInfo(std::string cardId,
                                                                                int32_t purchaseCount);

    // The framework's, held weakly: the framework context owns them and may go first.
    std::weak_ptr<Ticwork::Cindervale::CindervaleContent> _content;
    std::weak_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::weak_ptr<Ticwork::ILoaderService> _loaderService;
    std::weak_ptr<Ticwork::IStaticDataManager> _staticDataManager;
    std::weak_ptr<Ticwork::IStage> _stage;
};
ENGINE_CLASS(CindervaleStoreService, Core::Store::StoreService);

} // namespace Brasswick::Services
