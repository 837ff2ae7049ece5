#pragma once
// The store screen's list items: a product (title, price, reward count and
// image; the item's object is named after the product id), a gacha chest
// (with, for the free timed chest, its countdown, claim button and badge),
// and a card of the day's card store (a dragon's or a nest's card with its
// price). Layout fields are set in the templates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "collection/DragonCardView.h"
#include "collection/UpgradeableCurrencyListViewItem.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionListViewItem.h"
#include "store/CardStoreInfo.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/LocalizedText.h"

namespace Ticwork {
class GachaReward;
class IRewardManager;
class TimerTrunk;
namespace Cindervale {
class StoreProduct;
}
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;

// A price as authored, in its shortest form ("20", "0.99").
std::string PriceText(float value);
// Shows a value in every label of a plain/rich-text pair that exists.
void SetLabelPair(const Engine::Ref<Engine::Label>& plain, const Engine::Ref<Engine::Label>& rich,
                  const std::string& text);

class StoreProductViewItem : public Engine::ComponentImpl<StoreProductViewItem, Brasswick::UI::ComponentListItem> {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreProductViewItem>& fields);

    Engine::Ref<Engine::Label> _title;
    Engine::Ref<Engine::Label> _titleRichText;
    Engine::Ref<Engine::Label> _price;
    Engine::Ref<Engine::Label> _priceRichText;
    Engine::Ref<Engine::Image> _priceImage;
    Engine::Ref<Engine::Label> _rewardCount;
    Engine::Ref<Engine::Label> _rewardCountRichText;
    Engine::Ref<Engine::Image> _rewardImage;

    // The list object as a store product; null for anything else.
    std::shared_ptr<Ticwork::Cindervale::StoreProduct> Product() const;

    void Initialize() override;
    void OnDestroy() override;

    ENGINE_JSON_FIELDS(StoreProductViewItem, Brasswick::UI::ComponentListItem, _title, _titleRichText, _price,
                       _priceRichText, _priceImage, _rewardCount, _rewardCountRichText, _rewardImage)

protected:
    void SetTitle();
    void SetRewardImage();

    std::shared_ptr<CindervaleImageService> _imageService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::IRewardManager> rewardManager;
    Brasswick::UI::LanguageChangeSubscription _titleLanguage;
};
ENGINE_CLASS(StoreProductViewItem);

class StoreProductView
    : public Engine::ComponentImpl<StoreProductView, Brasswick::UI::ComponentList<StoreProductViewItem>> {
public:
    ENGINE_JSON_BASE(StoreProductView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(StoreProductView);

class GachaStoreProductViewItem
    : public Engine::ComponentImpl<GachaStoreProductViewItem, StoreProductViewItem> {
public:
    Engine::Ref<Engine::GameObject> _buyGroup;
    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<Engine::GameObject> _timerGroup;
    Engine::Ref<Engine::Label> _timerText;
    Engine::Ref<Engine::Label> _timerHeaderText;
    // The badge: shown while the free chest can be claimed.
    Engine::Ref<Engine::GameObject> _breadCrumb;

    // One per reward line, in order (absent rewards stay as null entries).
    std::vector<std::shared_ptr<Ticwork::GachaReward>> GachaRewards;

    bool CanClaim() const { return _canClaim; }
    bool initialized() const { return _initialized; }
    const std::shared_ptr<Ticwork::TimerTrunk>& timerTrunk() const { return _timerTrunk; }

    void Initialize() override;
    void UpdateItem() override;
    void ClearItem() override;
    // The claim button: selects the item while its chest can be claimed.
    void Claim();

    ENGINE_JSON_FIELDS(GachaStoreProductViewItem, StoreProductViewItem, _buyGroup, _claimButton, _timerGroup,
                       _timerText, _timerHeaderText, _breadCrumb)

private:
    static Engine::Task<void> InitializeGacha(Engine::Ref<GachaStoreProductViewItem> self,
                                              std::shared_ptr<Ticwork::Cindervale::StoreProduct> product, int generation);
    bool IsFreeTimed() const;
    void BindClaimButton();
    void SetupTimer();
    void SetTimerHeader();
    void UpdateBadge();
    void SetupStateObjects();

    std::shared_ptr<Ticwork::TimerTrunk> _timerTrunk;
    std::string _lastTimerText;
    bool _initialized = false;
    bool _canClaim = false;
    // Each fill starts a new initialisation; a late answer of an older one is dropped.
    int _generation = 0;
    Brasswick::UI::LanguageChangeSubscription _timerLanguage;
};
ENGINE_CLASS(GachaStoreProductViewItem, StoreProductViewItem);

class GachaStoreProductView
    : public Engine::ComponentImpl<GachaStoreProductView, Brasswick::UI::ComponentList<GachaStoreProductViewItem>> {
public:
    // The first free timed chest that can be claimed; none otherwise.
    GachaStoreProductViewItem* GetTimerTrunkIfAvailable() const;

    ENGINE_JSON_BASE(GachaStoreProductView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(GachaStoreProductView);

// A card of the day's card store with its price and its level (the card's level item, which adds
// the offer's LevelDisplayOffset to the level it shows).
class CardStoreViewItem : public Engine::ComponentImpl<CardStoreViewItem, Brasswick::UI::ComponentListItem> {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CardStoreViewItem>& fields);

    Engine::Ref<Engine::Label> _price;
    Engine::Ref<Engine::Image> _priceImage;
    Engine::Ref<UpgradeableCurrencyListViewItem> _upgradeableItem;

    // The list object as a card offer; null for anything else.
    const ::Brasswick::Store::CardStoreInfo* CardStoreInfo() const;
    std::shared_ptr<::Brasswick::Store::CardStoreInfo> SharedCardStoreInfo() const;

    void Initialize() override;
    // Also clears the level item.
    void ClearItem() override;

    ENGINE_JSON_FIELDS(CardStoreViewItem, Brasswick::UI::ComponentListItem, _price, _priceImage, _upgradeableItem)

protected:
    std::shared_ptr<CindervaleImageService> _imageService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    Engine::Ref<TicworkService> _ticworkService;
};
ENGINE_CLASS(CardStoreViewItem);

class CardStoreViewDragonItem : public Engine::ComponentImpl<CardStoreViewDragonItem, CardStoreViewItem> {
public:
    Engine::Ref<DragonCardViewItem> DragonView;

    void Initialize() override;
    void ClearItem() override;

    ENGINE_JSON_FIELDS(CardStoreViewDragonItem, CardStoreViewItem, DragonView)
};
ENGINE_CLASS(CardStoreViewDragonItem, CardStoreViewItem);

class CardStoreViewAttractionItem : public Engine::ComponentImpl<CardStoreViewAttractionItem, CardStoreViewItem> {
public:
    Engine::Ref<AttractionListViewItemBase> AttractionView;

    void Initialize() override;
    void ClearItem() override;

    ENGINE_JSON_FIELDS(CardStoreViewAttractionItem, CardStoreViewItem, AttractionView)
};
ENGINE_CLASS(CardStoreViewAttractionItem, CardStoreViewItem);

class CardStoreView : public Engine::ComponentImpl<CardStoreView, Brasswick::UI::ComponentList<CardStoreViewItem>> {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CardStoreView>& fields);

    Engine::Ref<CardStoreViewDragonItem> DragonItemTemplate;
    Engine::Ref<CardStoreViewAttractionItem> AttractionItemTemplate;

    ENGINE_JSON_BASE(CardStoreView, ListItemTemplate, ListParent, ObjectPoolParent, DragonItemTemplate,
                     AttractionItemTemplate)

protected:
    CardStoreViewItem* InstantiateItem(const Brasswick::UI::ListObject& listObject) override;

private:
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(CardStoreView);

} // namespace Cindervale
