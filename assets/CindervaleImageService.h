#pragma once
// The game's image service: the kernel's atlases plus the nest ("Bundled_Attractions_UI_Atlas")
// and dragon ("Bundled_Dragons_UI_Atlas") portrait atlases, and the game's rules for which
// picture shows a thing. Image names come from three places: the nest and dragon records of
// the content database (a nest's model IconName, a dragon's HeadShotName), the active
// ObjectImageMap, and the active content's CurrencyAssetData (a live event's world shows its
// own game and soft currencies). The asset is loaded at each content start and dropped when
// the content is cleared; until the next one, currency and store lookups log
// "Currency asset unavailable when trying to fetch image for <id>" and find nothing.
//
// Lookups answer a sprite (its qualifiedName() shows it in an Image) or none.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ImageService.h"
#include "economy/CurrencyGameLayer.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "game/content/CurrencyAssetData.h"

namespace Ticwork {
class ClearContentPlayerEvent;
class ICurrencyManager;
class IContent;
class IEventManager;
class IGoal;
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class TicworkService;

class CindervaleImageService : public Brasswick::Core::ImageService, public Ticwork::ICurrencyPresentation {
public:
    using Sprite = std::optional<Engine::Sprite>;

    static constexpr const char* kAttractionsUIAtlasName = "Bundled_Attractions_UI_Atlas";
    static constexpr const char* kDragonsUIAtlasName = "Bundled_Dragons_UI_Atlas";
    static constexpr const char* kDefaultCurrencyDataAssetName = "default_currency_asset_data";
    static constexpr const char* kCurrencyAssetsBundle = "currency_assets";
    static constexpr const char* kGlobalSuffix = "_global";

    CindervaleImageService();
    ~CindervaleImageService() override;

    // The kernel's steps, then the nest and dragon atlases (in that order, after the icons).
    Engine::Task<void> LoadSpriteAtlases() override;
    void Cleanup() override;

    // Resolves the framework's event bus and currency registry and listens for the content's
    // clear, once however often it is called.
    void InitalizeTicwork();
    // Loads the content's currency asset ("default_currency_asset_data" unless the content
    // names its own) and makes it the active one, also when it is missing.
    Engine::Task<void> InitializeContent(std::shared_ptr<Ticwork::IContent> content);
    void OnContentCleared(Ticwork::ClearContentPlayerEvent& event);

    const std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData>& ActiveCurrencyAssetData() const {
        return mActiveCurrencyAssetData;
    }
    std::shared_ptr<Ticwork::ICurrencyAssetData> activeCurrencyAssetData() const override;

    // From one atlas.
    Sprite GetIcon(std::string_view imageName) const;
    Sprite GetGachaChestImage(std::string_view imageName) const { return GetIcon(imageName); }
    Sprite GetDragonPortrait(std::string_view imageName) const;
    Sprite GetAttractionPortrait(std::string_view imageName) const;

    // From every atlas, by the object image map's name for the goal; none without a map.
    Sprite GetGoalImage(const Ticwork::IGoal& goal);
    // See the rules in the .cpp: a card's icon, then the currency asset's game or soft
    // currency image, then the map's CurrencyImageMap. Empty when none applies.
    std::string GetCurrencyImageName(const std::string& currencyId);
    Sprite GetCurrencyImage(const std::string& currencyId);
    // A nest card's icon (nests atlas) or a dragon card's head shot (dragons atlas).
    Sprite GetUpgradeableCardIcon(const std::string& currencyId) const;
    // The card icon, else the currency image.
    Sprite GetRewardImage(const std::string& rewardId);
    // The icon of the nest the dragon of that card lives in.
    Sprite GetAttractionIconFromDragon(const std::string& dragonCardId) const;
    // A store product by its instance id and its static data's tags: an image of the currency
    // asset's StoreImageNameMap for the first tag when it names a tag category there, else the
    // map's StoreImageMap entry; from the icons atlas.
    Sprite GetStoreProductImage(const std::string& productId, const std::vector<std::string>& tagIds);
    // The ModifierCategoryImageMap entry; empty without one (or without a map).
    std::string GetModifierCategoryImageName(const std::string& category) const;
    // Payout categories (and ids that are no category) show the game currency's image; the
    // others the map's entry of the id, or of the id + "_global", from the icons atlas.
    Sprite GetModifierCategoryImage(const std::string& modifierCategoryId, bool isGlobal);

    // The game or soft currency's name from the active asset; any other id as a term.
    std::string LocalizeCurrency(const std::string& currencyId) const;
    std::string LocalizeCurrency(const std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData>& asset,
                                 const std::string& currencyId) const;

    const Atlas& attractionUIAtlas() const { return _attractionUIAtlas; }
    const Atlas& dragonsUIAtlas() const { return _dragonsUIAtlas; }

    void SetTicworkService(TicworkService* service);
    void SetDatabaseService(std::shared_ptr<CindervaleDatabaseService> service) { _databaseService = std::move(service); }
    const std::shared_ptr<CindervaleDatabaseService>& databaseService() const { return _databaseService; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleImageService>& fields);

private:
    TicworkService* ticwork() const;
    void Unsubscribe();

    Engine::Ref<TicworkService> mTicworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    Atlas _attractionUIAtlas;
    Atlas _dragonsUIAtlas;
    std::shared_ptr<Ticwork::IEventManager> mEventManager;
    std::shared_ptr<Ticwork::ICurrencyManager> mCurrencyManager;
    std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData> mActiveCurrencyAssetData;
};
ENGINE_CLASS(CindervaleImageService, Brasswick::Core::ImageService, Ticwork::ICurrencyPresentation);

} // namespace Cindervale
