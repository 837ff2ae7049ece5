/*
 * Loads the content's store products, chooses which gacha offers to show, and settles purchases of
 * products, promo deals, currency upgrades and cards. InitializeTicwork must run before the
 * content-dependent methods, since it keeps the content, currency manager, loader and static data
 * they work with. Those objects and the stage are held weakly, so each method locks what it needs
 * and copes with its absence. Products are settled in PostPurchase, which checks rewards and price
 * before spending. Cards take another path: GetAvailableCards lists them through BuildCardInfo,
 * and PurchaseCard moves the currency amounts itself.
 */
#include "store/CindervaleStoreService.h"

#include <algorithm>
#include <limits>

#include "assets/CindervaleImageService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "backend/api/CloudCodeModels.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/GameRecords.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/DependencyContainer.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "kernel/FTUEType.h"
#include "kernel/ConfigService.h"
#include "kernel/GameplayConfig.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/UserService.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "store/StoreProduct.h"
#include "store/StoreProductData.h"
#include "store/promotions/PromoDeal.h"
#include "ui/core/UIService.h"

namespace Brasswick::Services {

using Core::Store::IStoreProduct;
using Core::Store::PostPurchaseResponse;
using Core::Store::PurchaseResponse;
using Core::Store::Reward;
using Models::RewardResponse;
using Ticwork::Cindervale::StoreProduct;
using Error = PurchaseResponse::PurchaseError;

namespace {

// Prefers the id of the product's data record, falls back to the instance id when there is no
// record, and gives an empty string for a null product.
std::string ProductIdOf(const std::shared_ptr<IStoreProduct>& product) {
    auto data = product ? product->storeProductData() : nullptr;
    return data ? data->id() : (product ? product->instanceId() : std::string());
}

// Builds the answer for a purchase turned down here, with a reason and a message. A failed cloud
// request is reported differently in PostPurchase: it passes on the cloud's Error and sets no
// Refusal.
PostPurchaseResponse Refused(Error refusal, std::string message) {
    PostPurchaseResponse result;
    result.Success = false;
    result.Refusal = refusal;
    result.RefusalMessage = std::move(message);
    return result;
}

template <class T>
bool Lists(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

CindervaleStoreService::CindervaleStoreService() = default;
CindervaleStoreService::~CindervaleStoreService() = default;

void CindervaleStoreService::DeclareInjectedFields(Core::InjectedFields<CindervaleStoreService>& fields) {
    // Each of these services may be missing, so the methods below test them and fall back, for
    // example to day 0 without _ticworkService or to no portrait without _imageService.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_cloudCodeService", &CindervaleStoreService::_cloudCodeService, optional);
    fields.Inject("_imageService", &CindervaleStoreService::_imageService, optional);
    fields.Inject("_uiService", &CindervaleStoreService::_uiService, optional);
    fields.Inject("_ticworkService", &CindervaleStoreService::_ticworkService, optional);
    fields.Inject("_configService", &CindervaleStoreService::_configService, optional);
}

// Sets the same field that injection fills. GetGachaOffers reads the current day from it, and a
// null service counts as day 0.
void CindervaleStoreService::SetTicworkService(::Cindervale::TicworkService* service) {
    _ticworkService = Engine::Ref<::Cindervale::TicworkService>(service);
}

// ---- content and stage -----------------------------------------------------------

Engine::Task<void> CindervaleStoreService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    if (!container) co_return;
    // The content and the currency manager are kept even when the loader or the static data is
    // missing; in that case only the loading of products is skipped.
    _content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(::Ticwork::ResolveOrNull<Ticwork::IContent>(container));
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(container);
    std::shared_ptr<Ticwork::ILoaderService> loader = ::Ticwork::ResolveOrNull<Ticwork::ILoaderService>(container);
    std::shared_ptr<Ticwork::IStaticDataManager> staticData = ::Ticwork::ResolveOrNull<Ticwork::IStaticDataManager>(container);
    _loaderService = loader;
    _staticDataManager = staticData;
    if (!loader || !staticData) co_return;

    std::vector<std::shared_ptr<IStoreProduct>> products;
    for (const auto& record : staticData->GetAllData<Ticwork::Cindervale::StoreProductData>()) {
        // A class name that cannot be parsed is an error in the record: it is logged and only that
        // product is dropped. The class None is a valid value meaning the record is not for sale
        // here, so it is skipped without a log entry.
        const std::optional<StoreProduct::ProductClasses> productClass =
            StoreProduct::TryParseProductClass(record->productClass());
        if (!productClass) {
            Engine::Log::Error("[CindervaleStoreService][InitializeTicwork] The product " + record->id() +
                               " names no product class ('" + record->productClass() + "'); it is left out.");
            continue;
        }
        if (*productClass == StoreProduct::ProductClasses::None) continue;
        // Products load one after another, so the list keeps the order of the records; an entity
        // that fails to load as a store product is left out.
        std::shared_ptr<IStoreProduct> product =
            co_await loader->LoadEntity<IStoreProduct, Ticwork::Cindervale::StoreProductData>(record->id());
        if (product) products.push_back(std::move(product));
    }
    // Handed over in one call after the last load, so the store API does not see a half-filled
    // list from this method.
    if (_storeApi) _storeApi->AddProducts(products, true);
}

void CindervaleStoreService::Initialize(std::shared_ptr<Ticwork::IStage> stage) {
    _stage = stage;
    // Has to finish before the broadcast, because a listener may ask for the offers from within
    // its handler.
    InitializeOffers();
    Core::Messenger::Broadcast(Core::MessageConstants::eMessageConstant::StoreOffersReceived);
}

// Keeps two cases apart: nullopt means there is no offer list, while an empty vector means there
// is a list without any StoreProduct in it. Offers of another type are left out.
std::optional<std::vector<std::shared_ptr<StoreProduct>>> CindervaleStoreService::Offers() const {
    if (!_offers) return std::nullopt;
    std::vector<std::shared_ptr<StoreProduct>> offers;
    for (const auto& offer : *_offers)
        if (auto product = std::dynamic_pointer_cast<StoreProduct>(offer)) offers.push_back(std::move(product));
    return offers;
}

std::vector<std::shared_ptr<StoreProduct>> CindervaleStoreService::GetGachaOffers() const {
    std::optional<std::vector<std::shared_ptr<StoreProduct>>> offers = Offers();
    if (!offers || offers->empty()) return {};
    // Without user data the tutorial counts as not done, so the day alone decides below.
    bool tutorialDone = false;
    if (_userService && _userService->UserData)
        tutorialDone = Lists(_userService->UserData->CompletedFTUESteps,
                             ::Cindervale::FTUEType::eType::NIS_02_ftue_day4_acquire_cards);
    const int day = _ticworkService ? _ticworkService->CurrentDayIndex() : 0;
    std::shared_ptr<const Core::GameplayConfig> config = _configService ? _configService->GameplayConfig : nullptr;
    // Without a configuration the limit comes from a default-constructed GameplayConfig, so the
    // default is kept in one place.
    const int minDay = config ? config->MinDayForStoreTutorial : Core::GameplayConfig().MinDayForStoreTutorial;
    // Both conditions are needed. If the limit were 4, a player on day 2 who has not completed the
    // step is in the tutorial; on day 4, or once the step is completed, the same player is not.
    const bool inTutorial = !tutorialDone && day < minDay;
    std::vector<std::shared_ptr<StoreProduct>> gacha;
    for (const auto& offer : *offers) {
        if (offer->ProductClass() != StoreProduct::ProductClasses::Gacha) continue;
        const bool isTutorial = offer->storeProductData() && offer->storeProductData()->customData() == TutorialCustomData;
        // Comparing the two flags yields one kind of offer at a time: tutorial offers during the
        // tutorial, the others outside it, never a mix.
        if (isTutorial == inTutorial) gacha.push_back(offer);
    }
    // Cheapest first; the stable sort leaves offers of equal price in the order of the offer list.
    std::stable_sort(gacha.begin(), gacha.end(),
                     [](const auto& a, const auto& b) { return a->PriceValue() < b->PriceValue(); });
    return gacha;
}

std::vector<std::shared_ptr<StoreProduct>> CindervaleStoreService::GetFreeGachaOffers() const {
    std::optional<std::vector<std::shared_ptr<StoreProduct>>> offers = Offers();
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = _content.lock();
    std::shared_ptr<Ticwork::ShowcaseTimerTrunk> chest = content ? content->timerTrunk() : nullptr;
    // A timed free offer belongs to the timer chest, so none is listed while that chest is missing
    // or still locked.
    if (!offers || offers->empty() || !chest || !chest->isUnlocked()) return {};
    std::vector<std::shared_ptr<StoreProduct>> free;
    // For this product class the price's currency code holds the chest's instance id, and that
    // ties the offer to this chest.
    for (const auto& offer : *offers)
        if (offer->ProductClass() == StoreProduct::ProductClasses::GachaFreeTimed &&
            offer->PriceCurrencyCode() == chest->instanceId())
            free.push_back(offer);
    return free;
}

// Gives an empty string when the stage is gone or has no data, so callers must be ready for an
// empty id.
std::string CindervaleStoreService::GetActiveStageGameCurrencyId() const {
    std::shared_ptr<Ticwork::IStage> stage = _stage.lock();
    std::shared_ptr<Ticwork::IStageData> data = stage ? stage->stageData() : nullptr;
    return data ? data->startCurrencyId() : std::string();
}

// ---- purchases --------------------------------------------------------------------

Engine::Task<std::shared_ptr<CindervaleStoreService::PurchaseRewards>> CindervaleStoreService::RequestPurchaseRewards(
    std::string contentId, std::string productId) {
    // Answers with an unsuccessful result instead of a null pointer; PostPurchase treats both as a
    // failure.
    if (!_cloudCodeService) {
        auto none = std::make_shared<PurchaseRewards>();
        none->Success = false;
        co_return none;
    }
    co_return co_await _cloudCodeService->CalculatePurchaseRewards(std::move(contentId), std::move(productId));
}

// Works in a fixed order: find the reward lines, check that they can be granted, check the price
// again, deliver, then report the rewards. Every way out before the product's own PostPurchase
// leaves the player's balance untouched by this method, so a new check belongs ahead of that call.
Engine::Task<PostPurchaseResponse> CindervaleStoreService::PostPurchase(std::shared_ptr<IStoreProduct> product) {
    auto storeProduct = std::dynamic_pointer_cast<StoreProduct>(product);
    if (!storeProduct) co_return Refused(Error::InconsistentProductId, "The product is not a store product");
    const std::string productId = ProductIdOf(product);

    Core::Store::RewardResponses lines;
    // In simulation the lines are copied from the product's own rewards and no cloud request is
    // made; the checks after this branch apply to both sources.
    if (Core::GameplayService::SimulationMode()) {
        for (const Core::Store::StoreProductReward& reward : product->rewards()) {
            auto line = std::make_shared<RewardResponse>();
            line->type = reward._type;
            line->key = reward._key;
            line->value = reward._value;
            lines.push_back(std::move(line));
        }
    } else {
        std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = _content.lock();
        std::shared_ptr<Ticwork::IContentData> contentData = content ? content->contentData() : nullptr;
        // Read before the request is awaited; it is empty when the content or its data is gone,
        // and the request is still sent.
        const std::string contentId = contentData ? contentData->id() : std::string();
        std::shared_ptr<PurchaseRewards> cloud = co_await RequestPurchaseRewards(contentId, productId);
        if (!cloud || !cloud->Success) {
            PostPurchaseResponse failed;
            failed.Error = cloud ? cloud->Error : nullptr;
            co_return failed;
        }
        // A successful answer without a Response leaves the lines empty, and CheckRewardLines then
        // decides on an empty list.
        if (cloud->Response) lines = cloud->Response->rewards;
    }

    // Nothing is spent until every line can be granted and the price is still covered.
    if (std::optional<std::string> fault = co_await storeProduct->CheckRewardLines(lines)) {
        Engine::Log::Error("[CindervaleStoreService][PostPurchase] " + productId + ": " + *fault +
                           "; nothing is spent or granted.");
        co_return Refused(Error::PostPurchaseFail, *fault);
    }
    // The balance may have changed while the cloud request or the line check was awaited, so a
    // validation made before the purchase began is not enough.
    if (product->ValidatePurchase() != Error::None)
        co_return Refused(Error::NotEnoughCurrency, ValidationPurchaseError);
    if (!co_await product->PostPurchase()) {
        Engine::Log::Warning("[CindervaleStoreService][PostPurchase] " + productId + " could not be delivered.");
        co_return Refused(Error::PostPurchaseFail, "The product could not be delivered");
    }
    PostPurchaseResponse result;
    // The lines are moved here, so nothing may read them afterwards. This comes after delivery, so
    // rewards are reported only for a product that was delivered.
    result.Rewards = co_await product->CalculateRewards(std::move(lines));
    result.Success = true;
    co_return result;
}

Engine::Task<PurchaseResponse> CindervaleStoreService::PurchasePromo(std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal) {
    if (!deal) {
        PurchaseResponse none;
        none.Error = Error::InconsistentProductId;
        co_return none;
    }
    PurchaseResponse response(deal->instanceId());
    // An early test that spares the purchase flow when the price is not covered: with 90 of the
    // currency and a price of 100 it stops here, with exactly 100 it goes on.
    if (deal->PriceCurrencyAmount() < deal->PriceValue()) {
        response.Error = Error::NotEnoughCurrency;
        co_return response;
    }
    // The deal takes its price itself, once its rewards can be granted.
    co_return co_await PurchaseOffer(deal);
}

// Upgrades at once if possible; otherwise a currency at its maximum level is only logged, and one
// short of resources opens the missing-resources dialog. The callback therefore means that the
// attempt is over, not that the level has risen: it also runs at the maximum level and when no
// dialog could be shown.
void CindervaleStoreService::UpgradeCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> upgradeableCurrency,
                                             std::function<void()> onUpgradeComplete) {
    if (!upgradeableCurrency) return;
    if (upgradeableCurrency->CanUpgrade()) {
        upgradeableCurrency->Upgrade();
        if (onUpgradeComplete) onUpgradeComplete();
        return;
    }
    if (upgradeableCurrency->isMaxLevel()) {
        Engine::Log::Warning("Upgradeable Currency is in the max level");
        if (onUpgradeComplete) onUpgradeComplete();
        return;
    }
    UI::UIService* ui = _uiService.Get();
    UI::OverlayBase* overlay =
        ui ? ui->ShowOverlay(OverlayMissingResources, "", "", {}, false, false, UI::UILayer::eUILayer::Overlay) : nullptr;
    // The overlay can be shown and still lack this component, so the component is tested rather
    // than the overlay.
    auto* dialog = overlay ? overlay->gameObject()->GetComponent<IMissingResourcesOverlay>() : nullptr;
    // Without the dialog nothing would ever end the wait: the caller is told at once.
    if (dialog == nullptr) {
        if (onUpgradeComplete) onUpgradeComplete();
        return;
    }
    // From here the dialog holds both the currency and the callback, and this method does not run
    // the callback itself.
    dialog->Initialize(std::move(upgradeableCurrency), std::move(onUpgradeComplete));
}

// ---- card store -------------------------------------------------------------------

int32_t CindervaleStoreService::GetCardCost(
    const std::shared_ptr<Ticwork::Cindervale::StoreCardRarityProgression>& progression, int32_t purchaseCount) {
    // A missing progression gives a cost of 0, so callers that need a real price must check it
    // first, as BuildCardInfo does.
    if (!progression) return 0;
    // The price rises by the multiplier with each earlier purchase: an exchange value of 100, a
    // multiplier of 25 and 3 purchases give 100 + 3 * 25 = 175. The sum is formed in 64 bits
    // because the product of two 32-bit values can exceed 32 bits.
    const int64_t cost = static_cast<int64_t>(progression->exchangeValue()) +
                         static_cast<int64_t>(purchaseCount) * static_cast<int64_t>(progression->multiplier());
    // Too large a cost stays at the 32-bit limit instead of wrapping round to a negative one.
    // Negative results pass through unchanged and are refused in PurchaseCard.
    return static_cast<int32_t>(std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

Engine::Task<std::vector<::Brasswick::Store::CardStoreInfo>> CindervaleStoreService::GetAvailableCards(std::string) {
    std::vector<::Brasswick::Store::CardStoreInfo> cards;
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = _content.lock();
    std::optional<std::vector<Ticwork::Cindervale::StoreCardSavedData>> entries =
        content ? content->storeCardSavedDatas() : std::nullopt;
    // No saved card entries, or no content, gives an empty list rather than an error.
    if (!entries) co_return cards;
    for (const Ticwork::Cindervale::StoreCardSavedData& entry : *entries) {
        std::optional<::Brasswick::Store::CardStoreInfo> card;
        std::string failure;
        std::string trace;
        // The try block surrounds a single entry, so a card whose records are broken is logged and
        // left out while the remaining cards are still listed.
        try {
            card = co_await BuildCardInfo(entry.id(), entry.purchaseCount());
        } catch (const std::exception& exception) {
            failure = exception.what();
        }
        if (!failure.empty())
            Engine::Log::Error("[CindervaleStoreService][GetAvailableCards] Exception storeCardSaved: " + entry.id() +
                               "\n. Message: " + failure + "\nTrace: " + trace);
        // Empty without a failure means that BuildCardInfo found the card not fit to be offered;
        // it is passed over without a log entry.
        if (card) cards.push_back(std::move(*card));
    }
    co_return cards;
}

// Follows the card's id through the static data: its rarity leads to the price, and its instance
// id leads either to a character, shown as a dragon, or to a generator, shown as a nest. Gives
// nullopt when the card cannot be offered, and throws when the owner is found but the database
// lacks its record, which GetAvailableCards logs.
Engine::Task<std::optional<::Brasswick::Store::CardStoreInfo>> CindervaleStoreService::BuildCardInfo(std::string cardId,
                                                                                                    int32_t purchaseCount) {
    using Info = ::Brasswick::Store::CardStoreInfo;
    std::shared_ptr<Ticwork::ILoaderService> loader = _loaderService.lock();
    std::shared_ptr<Ticwork::IStaticDataManager> staticData = _staticDataManager.lock();
    // HasData is asked first so that an id without a currency record ends here instead of going to
    // the loader.
    if (!loader || !staticData || !staticData->HasData<Ticwork::IUpgradeableCurrencyData>(cardId)) co_return std::nullopt;

    std::shared_ptr<Ticwork::IUpgradeableCurrency> card =
        co_await loader->LoadEntity<Ticwork::IUpgradeableCurrency, Ticwork::IUpgradeableCurrencyData>(cardId);
    // Only cards that are available and already obtained by the player are offered.
    if (!card || !card->available() || !card->obtained()) co_return std::nullopt;

    std::shared_ptr<Ticwork::ICurrencyData> cardData = card->currencyData();
    const std::string rarityId = cardData ? cardData->rarityId() : std::string();
    auto rarities = staticData->GetData<Ticwork::Cindervale::StoreCardRarityProgressionData>(
        [&](const std::shared_ptr<Ticwork::Cindervale::StoreCardRarityProgressionData>& record) {
            return record && record->rarityId() == rarityId;
        });
    // Without a price record for the card's rarity there is no cost to ask, so the card is not
    // offered. Of several matching records the first is used.
    if (rarities.empty()) co_return std::nullopt;
    std::shared_ptr<Ticwork::Cindervale::StoreCardRarityProgression> progression =
        co_await loader->LoadEntity<Ticwork::Cindervale::StoreCardRarityProgression,
                                    Ticwork::Cindervale::StoreCardRarityProgressionData>(rarities.front()->id());
    if (!progression) co_return std::nullopt;

    const std::string costCurrencyId = progression->currencyData() ? progression->currencyData()->id() : std::string();
    const std::string instanceId = card->instanceId();
    // The cast gives null for a missing database or one of another type; both branches below then
    // end in their exception.
    auto database = std::dynamic_pointer_cast<::Cindervale::CindervaleDatabaseService>(_databaseService);

    Info info;
    info.Cost = GetCardCost(progression, purchaseCount);
    info.UpgradeableCurrency = card;
    auto characters = staticData->GetData<Ticwork::ICharacterData>(
        [&](const std::shared_ptr<Ticwork::ICharacterData>& record) {
            return record && Lists(record->associatedUpgradeableCurrencyIds(), instanceId);
        });
    // Characters are searched before generators, so a card listed by both is treated as a dragon's
    // card.
    if (!characters.empty()) {
        co_await loader->LoadEntity<Ticwork::ICharacter, Ticwork::ICharacterData>(characters.front()->id());
        std::shared_ptr<::Cindervale::DragonData> dragon =
            database ? database->DragonDataFromId(characters.front()->id()) : nullptr;
        if (!dragon) throw Core::NullReferenceException("No dragon record for " + characters.front()->id());
        info.costCurrency = co_await loader->LoadEntity<Ticwork::ICurrency, Ticwork::ICurrencyData>(costCurrencyId);
        info.Name = dragon->DragonName();
        if (_imageService) info.Portrait = _imageService->GetDragonPortrait(dragon->PortraitName());
        info.LevelDisplayOffset = 0;
        co_return info;
    }

    // A nest takes more steps than a dragon: the card's instance id finds the generator data, that
    // id finds the entity record, and the loaded entity's data id is matched with an attraction's
    // MetadataId.
    auto generators = staticData->GetData<Ticwork::IGeneratorData>([&](const std::shared_ptr<Ticwork::IGeneratorData>& record) {
        return record && Lists(record->associatedUpgradeableCurrencyIds(), instanceId);
    });
    if (generators.empty()) co_return std::nullopt;
    const std::string generatorDataId = generators.front()->id();
    auto entityDatas = staticData->GetData<Ticwork::IGeneratorEntityData>(
        [&](const std::shared_ptr<Ticwork::IGeneratorEntityData>& record) {
            return record && record->generatorDataId() == generatorDataId;
        });
    if (entityDatas.empty()) co_return std::nullopt;
    std::shared_ptr<Ticwork::IGeneratorEntity> generator =
        co_await loader->LoadEntity<Ticwork::IGeneratorEntity, Ticwork::IGeneratorEntityData>(entityDatas.front()->id());
    const std::string nestId = generator && generator->generatorData() ? generator->generatorData()->id() : std::string();
    std::shared_ptr<::Cindervale::AttractionData> attraction;
    // The first attraction with the matching id is taken; none at all leads to the exception
    // below.
    if (database && database->Attractions)
        for (const auto& record : database->Attractions->GetAllObjects())
            if (record && record->MetadataId == nestId) {
                attraction = record;
                break;
            }
    if (!attraction) throw Core::NullReferenceException("No attraction record for " + nestId);
    info.costCurrency = co_await loader->LoadEntity<Ticwork::ICurrency, Ticwork::ICurrencyData>(costCurrencyId);
    // The generator data's id serves as the localization key for the nest's name.
    info.Name = Core::Localization::ScriptLocalization::Get(generatorDataId, true);
    if (_imageService && attraction->ModelData)
        info.Portrait = _imageService->GetAttractionPortrait(attraction->ModelData->PortraitName);
    // A nest's card at level 3 is thus shown as level 4, while a dragon's card at level 3 stays at
    // 3.
    info.LevelDisplayOffset = 1;
    co_return info;
}

// The caller's CardStoreInfo may have been listed some time ago, so the saved entries are read
// again and the card must still be among them. All refusals come before the first change of an
// amount, and nothing is awaited in between, so a refused purchase leaves the balances as they
// were.
PurchaseResponse CindervaleStoreService::PurchaseCard(const ::Brasswick::Store::CardStoreInfo& cardStoreInfo) {
    const std::string cardId = cardStoreInfo.UpgradeableCurrency ? cardStoreInfo.UpgradeableCurrency->instanceId() : "";
    PurchaseResponse response(cardId);
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = _content.lock();
    std::optional<std::vector<Ticwork::Cindervale::StoreCardSavedData>> entries =
        content ? content->storeCardSavedDatas() : std::nullopt;
    const bool offered = entries && !cardId.empty() &&
                         std::any_of(entries->begin(), entries->end(),
                                     [&](const Ticwork::Cindervale::StoreCardSavedData& entry) { return entry.id() == cardId; });
    if (!offered) {
        response.Error = Error::InconsistentProductId;
        return response;
    }
    if (cardStoreInfo.Cost < 0) {
        // A cost below 0 (a negative exchange value or multiplier in the rarity's price) would pay
        // the player for the card: refused as a product price that is no amount is.
        response.Error = Error::InconsistentProductId;
        response.ErrorMessage = "The card's cost is not a valid amount";
        Engine::Log::Error("[CindervaleStoreService][PurchaseCard] " + cardId + ": the cost " +
                           std::to_string(cardStoreInfo.Cost) + " is below 0; nothing is bought.");
        return response;
    }
    std::shared_ptr<Ticwork::ICurrencyManager> currencies = _currencyManager.lock();
    const std::string costId = cardStoreInfo.costCurrency ? cardStoreInfo.costCurrency->instanceId() : std::string();
    // A balance equal to the cost is enough. A missing currency manager or cost currency is
    // reported in the same way as too low a balance.
    if (!currencies || costId.empty() || currencies->GetCurrencyAmount(costId) < cardStoreInfo.Cost) {
        response.Error = Error::NotEnoughCurrency;
        return response;
    }
    // Takes the price and then adds one unit of the card, whose own instance id serves as its
    // currency id.
    currencies->RemoveCurrencyAmount(costId, cardStoreInfo.Cost);
    currencies->AddCurrencyAmount(cardId, 1);
    // The content needs no null test here, because offered can only be true when the content
    // supplied the entries.
    content->PurchaseStoreCard(cardId);
    response.Rewards.emplace_back("Currency", cardId, 1);
    return response;
}

} // namespace Brasswick::Services
