/*
 * Decides which sprite or name stands for a currency, card, goal, store product or modifier, and
 * loads the two portrait atlases it draws on. LoadSpriteAtlases supplies the atlases,
 * InitalizeTicwork the event and currency managers, and InitializeContent the currency asset of
 * the running content, which the clear event drops again. Lookups first work out an image name
 * from the database, the currency asset or the object image map, then search the atlases for it. A
 * lookup made before its source is ready finds nothing rather than waiting.
 */
#include "assets/CindervaleImageService.h"

#include "assets/ObjectImageMap.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/ICurrencyAssetContent.h"
#include "game/main/TicworkService.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "kernel/CategoryEnums.h"
#include "localization/ScriptLocalization.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Tag = CategoryEnums::eTagCategory;
using Modifier = CategoryEnums::eModifierCategory;

CindervaleImageService::CindervaleImageService() = default;

// The event manager holds a delegate to this object, so it must be removed before the object goes
// away.
CindervaleImageService::~CindervaleImageService() { Unsubscribe(); }

void CindervaleImageService::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleImageService>& fields) {
    INJECT_PRIVATE_FIELD(fields, CindervaleImageService, mTicworkService);
    INJECT_PRIVATE_FIELD(fields, CindervaleImageService, _databaseService);
}

void CindervaleImageService::SetTicworkService(TicworkService* service) { mTicworkService = service; }

TicworkService* CindervaleImageService::ticwork() const { return mTicworkService.Get(); }

Engine::Task<void> CindervaleImageService::LoadSpriteAtlases() {
    // The base steps run first. Both portrait atlases then come from the same bundle and load one
    // after the other.
    co_await ImageService::LoadSpriteAtlases();
    const std::string bundle = GetBundleName(bundled_atlases);
    _attractionUIAtlas = co_await LoadSpriteAtlasAsync(bundle, kAttractionsUIAtlasName);
    _dragonsUIAtlas = co_await LoadSpriteAtlasAsync(bundle, kDragonsUIAtlasName);
}

// Releases the atlases only. The active currency asset and the event subscription are left as they
// are.
void CindervaleImageService::Cleanup() {
    ImageService::Cleanup();
    _attractionUIAtlas.reset();
    _dragonsUIAtlas.reset();
}

void CindervaleImageService::Unsubscribe() {
    // The delegate is built anew from the same object and method that InitalizeTicwork subscribed,
    // so both places must name the same handler. Before the first successful InitalizeTicwork
    // there is no manager and nothing happens.
    if (mEventManager)
        mEventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleImageService::OnContentCleared));
}

void CindervaleImageService::InitalizeTicwork() {
    // Must come before mEventManager is replaced: afterwards the old manager could no longer be
    // reached to remove the handler, and a repeated call on the same manager would subscribe
    // twice.
    Unsubscribe();
    TicworkService* bridge = ticwork();
    // Without a bridge both managers become null. A missing event manager ends the method with an
    // error, but the currency manager is already set by then and stays usable.
    mEventManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    mCurrencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    if (!mEventManager) {
        Engine::Log::Error("[CindervaleImageService][InitalizeTicwork] the framework has no event manager");
        return;
    }
    mEventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleImageService::OnContentCleared));
}

Engine::Task<void> CindervaleImageService::InitializeContent(std::shared_ptr<Ticwork::IContent> content) {
    std::string assetName = kDefaultCurrencyDataAssetName;
    // A null content, or one that does not implement ICurrencyAssetContent, makes the cast give
    // null and keeps the default name.
    if (const auto* own = dynamic_cast<const ICurrencyAssetContent*>(content.get()))
        assetName = own->currencyAssetName();
    std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData> asset;
    if (_assetBundleService)
        asset = co_await _assetBundleService->GetAsset<Ticwork::Cindervale::CurrencyAssetData>(kCurrencyAssetsBundle,
                                                                                              assetName, true);
    // Assigned only after the load has finished, so lookups during the await still see the
    // previous asset. A failed load or a missing bundle service stores null, which keeps one
    // content's images from showing in the next.
    mActiveCurrencyAssetData = std::move(asset);
}

// Gives up this service's share only; a caller that still holds the pointer keeps the asset alive.
void CindervaleImageService::OnContentCleared(Ticwork::ClearContentPlayerEvent&) { mActiveCurrencyAssetData.reset(); }

std::shared_ptr<Ticwork::ICurrencyAssetData> CindervaleImageService::activeCurrencyAssetData() const {
    return mActiveCurrencyAssetData;
}

CindervaleImageService::Sprite CindervaleImageService::GetIcon(std::string_view imageName) const {
    return SpriteOf(iconsUIAtlas(), imageName);
}

CindervaleImageService::Sprite CindervaleImageService::GetDragonPortrait(std::string_view imageName) const {
    return SpriteOf(_dragonsUIAtlas, imageName);
}

CindervaleImageService::Sprite CindervaleImageService::GetAttractionPortrait(std::string_view imageName) const {
    return SpriteOf(_attractionUIAtlas, imageName);
}

// Tests the map directly, and the goal's name is then searched with GetImage rather than in a
// single atlas.
CindervaleImageService::Sprite CindervaleImageService::GetGoalImage(const Ticwork::IGoal& goal) {
    if (!ActiveObjectImageMap)
        return std::nullopt;
    return GetImage(ActiveObjectImageMap->GetGoalImageName(goal));
}

// First rule that applies: no map -> empty; a card -> its icon name; no currency asset ->
// empty (logged); the game or soft currency -> the asset's image; else the map's entry.
std::string CindervaleImageService::GetCurrencyImageName(const std::string& currencyId) {
    // Comes first because the last step reads ActiveObjectImageMap without another test. It also
    // means that card ids get no name while there is no map.
    if (!CheckImageMap())
        return {};
    if (_databaseService) {
        // A nest record without model data ends the search with an empty name; the dragon,
        // currency and map steps are not tried.
        if (auto attraction = _databaseService->AttractionDataFromCurrency(currencyId))
            return attraction->ModelData ? attraction->ModelData->IconName : std::string();
        if (auto dragon = _databaseService->DragonDataFromCurrency(currencyId))
            return dragon->HeadShotName();
    }
    // Stops here even for an id that has an entry in the map, since without the asset it cannot be
    // told whether the id is the game or soft currency.
    if (!mActiveCurrencyAssetData) {
        Engine::Log::Error("Currency asset unavailable when trying to fetch image for " + currencyId);
        return {};
    }
    const TicworkService* bridge = ticwork();
    // True when the currency carrying the tag has this id. A missing bridge or an unassigned tag
    // counts as no match, so the id falls through to the map.
    const auto isTag = [&](Tag tag) {
        const auto currency = bridge ? bridge->GetCurrencyFromTag(tag) : nullptr;
        return currency && currency->staticDataId() == currencyId;
    };
    if (isTag(Tag::shrd_tag_currency_game))
        return mActiveCurrencyAssetData->GameCurrencyImageName;
    if (isTag(Tag::shrd_tag_currency_soft))
        return mActiveCurrencyAssetData->SoftCurrencyImageName;
    const auto& map = ActiveObjectImageMap->CurrencyImageMap;
    auto found = map.find(currencyId);
    return found == map.end() ? std::string() : found->second;
}

// An empty name is reported here, so an id that fails for want of the currency asset logs an error
// and then this warning.
CindervaleImageService::Sprite CindervaleImageService::GetCurrencyImage(const std::string& currencyId) {
    const std::string imageName = GetCurrencyImageName(currencyId);
    if (imageName.empty()) {
        Engine::Log::Warning("Couldn't find currency image " + currencyId);
        return std::nullopt;
    }
    return GetImage(imageName);
}

// Needs only the database and the atlases, so card icons can be found before an image map or
// currency asset is set.
CindervaleImageService::Sprite CindervaleImageService::GetUpgradeableCardIcon(const std::string& currencyId) const {
    if (!_databaseService)
        return std::nullopt;
    if (auto attraction = _databaseService->AttractionDataFromCurrency(currencyId))
        return attraction->ModelData ? SpriteOf(_attractionUIAtlas, attraction->ModelData->IconName) : std::nullopt;
    if (auto dragon = _databaseService->DragonDataFromCurrency(currencyId))
        return SpriteOf(_dragonsUIAtlas, dragon->HeadShotName());
    return std::nullopt;
}

CindervaleImageService::Sprite CindervaleImageService::GetRewardImage(const std::string& rewardId) {
    // The optional is empty also when the card exists but its atlas lacks the sprite.
    // GetCurrencyImage then finds the same card's icon name and tries it through GetImage.
    if (auto card = GetUpgradeableCardIcon(rewardId))
        return card;
    return GetCurrencyImage(rewardId);
}

CindervaleImageService::Sprite CindervaleImageService::GetAttractionIconFromDragon(
    const std::string& dragonCardId) const {
    if (!_databaseService)
        return std::nullopt;
    // Two steps: the card's currency id gives the dragon's id, and that id gives the nest record
    // whose icon is shown.
    const std::string dragonId = _databaseService->UpgradeableIdFromCurrencyId(dragonCardId);
    auto attraction = _databaseService->AttractionDataFromDragonId(dragonId);
    if (!attraction || !attraction->ModelData)
        return std::nullopt;
    return SpriteOf(_attractionUIAtlas, attraction->ModelData->IconName);
}

CindervaleImageService::Sprite CindervaleImageService::GetStoreProductImage(const std::string& productId,
                                                                            const std::vector<std::string>& tagIds) {
    if (!CheckImageMap())
        return std::nullopt;
    // Required even when the picture would come from the map, so a product with no tags also finds
    // nothing until a content's asset is loaded.
    if (!mActiveCurrencyAssetData) {
        Engine::Log::Error("Currency asset unavailable when trying to fetch image for " + productId);
        return std::nullopt;
    }
    // Only the first tag counts: for two tags where just the second is in StoreImageNameMap, the
    // map's entry for the product is used. Contains guards the Get that follows.
    if (!tagIds.empty())
        if (auto tag = CategoryEnums::TryParseTag(tagIds.front()))
            if (mActiveCurrencyAssetData->StoreImageNameMap.Contains(*tag))
                return GetIcon(mActiveCurrencyAssetData->StoreImageNameMap.Get(*tag));
    return GetIcon(ActiveObjectImageMap->GetStoreProductImageName(productId));
}

std::string CindervaleImageService::GetModifierCategoryImageName(const std::string& category) const {
    if (!CheckImageMap())
        return {};
    const auto& map = ActiveObjectImageMap->ModifierCategoryImageMap;
    auto found = map.find(category);
    return found == map.end() ? std::string() : found->second;
}

CindervaleImageService::Sprite CindervaleImageService::GetModifierCategoryImage(const std::string& modifierCategoryId,
                                                                                bool isGlobal) {
    // An id that names no category counts as the first payout category.
    const Modifier category =
        CategoryEnums::TryParseModifier(modifierCategoryId).value_or(Modifier::shrd_category_generator_payout_additive);
    // Payout categories ignore isGlobal. Unknown ids were turned into one above, so they take this
    // branch and never reach the image map.
    if (category == Modifier::shrd_category_generator_payout_additive ||
        category == Modifier::shrd_category_generator_payout_multiplicative) {
        if (!mCurrencyManager)
            return std::nullopt;
        // The first currency with the game tag decides. Its id goes through GetCurrencyImage, so
        // the active content's own picture is used and the image map and asset must be present.
        const auto currencies = mCurrencyManager->GetCurrenciesWithTag(CategoryEnums::Name(Tag::shrd_tag_currency_game));
        if (currencies.empty() || !currencies.front())
            return std::nullopt;
        return GetCurrencyImage(currencies.front()->staticDataId());
    }
    // A global "x" is looked up as "x_global" only; there is no second try with the plain "x".
    const std::string imageName =
        GetModifierCategoryImageName(isGlobal ? modifierCategoryId + kGlobalSuffix : modifierCategoryId);
    if (imageName.empty())
        return std::nullopt;
    return GetIcon(imageName);
}

std::string CindervaleImageService::LocalizeCurrency(const std::string& currencyId) const {
    return LocalizeCurrency(mActiveCurrencyAssetData, currencyId);
}

// Takes the asset as a parameter so that a name can be taken from an asset other than the active
// one. A null asset or a missing bridge is allowed: the id is then looked up as a localization
// term.
std::string CindervaleImageService::LocalizeCurrency(
    const std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData>& asset, const std::string& currencyId) const {
    const TicworkService* bridge = ticwork();
    const Tag tag = bridge ? bridge->GetTagFromCurrencyId(currencyId) : Tag::None;
    if (asset && tag == Tag::shrd_tag_currency_game)
        return asset->GameCurrencyName();
    if (asset && tag == Tag::shrd_tag_currency_soft)
        return asset->SoftCurrencyName();
    return ScriptLocalization::Get(currencyId, true);
}

} // namespace Cindervale
