#pragma once
// The store's purchase dialogs. "OverlayPurchaseTrunk" previews a gacha chest
// (its product item, the least number of cards it gives, how many of them are
// of its best rarity, its currency reward) and buys it on yes.
// "OverlayPurchaseCard" shows one card of the day's card store with its price
// and buys it through the store screen; a tap while a purchase runs does nothing.
// Layout fields are set in the templates.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kernel/CategoryEnums.h"
#include "kernel/InjectAttribute.h"
#include "store/CardStoreInfo.h"
#include "store/StoreListItems.h"
#include "ui/hud/NavigationBars.h"
#include "ui/core/ViewBase.h"


namespace Cindervale {

class CindervaleDatabaseService;
class StoreView;
class TicworkService;

class PurchaseTrunkOverlay : public Engine::ComponentImpl<PurchaseTrunkOverlay, Brasswick::UI::YesNoOverlay> {
public:
    using Rarity = CategoryEnums::eCharacterRarityCategory;
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<PurchaseTrunkOverlay>& fields);

    Engine::Ref<GachaStoreProductViewItem> ProductView;
    Engine::Ref<DragonRarityView> RarityView;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> CurrencyRewardItem;
    Engine::Ref<Engine::Label> CardCountText;
    Engine::Ref<Engine::Label> RarityCardCountText;
    Engine::Ref<Engine::GameObject> CardCountContainer;

    // Summarises what ProductView's chest can give (set up by the store screen first).
    void InitializeRewards();

    // The summary's numbers, as shown.
    int cardTotal() const { return _cardTotal; }
    int rarityCardTotal() const { return _rarityTotal; }
    Rarity bestRarity() const { return _bestRarity; }

    using YesNoOverlay::Initialize;
    ENGINE_JSON_FIELDS(PurchaseTrunkOverlay, Brasswick::UI::YesNoOverlay, ProductView, RarityView, CurrencyRewardItem,
                       CardCountText, RarityCardCountText, CardCountContainer)

private:
    void ShowRarity(Rarity rarity);

    Engine::Ref<TicworkService> _ticworkService;
    int _cardTotal = 0;
    int _rarityTotal = 0;
    Rarity _bestRarity = Rarity::None;
};
ENGINE_CLASS(PurchaseTrunkOverlay, Brasswick::UI::OverlayBase);

class StoreCardPurchaseOverlay : public Engine::ComponentImpl<StoreCardPurchaseOverlay, Brasswick::UI::OverlayBase> {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<StoreCardPurchaseOverlay>& fields);

    // Set by the store screen when it opens the dialog.
    Engine::Ref<::Cindervale::StoreView> StoreView;
    Engine::Ref<CardStoreViewDragonItem> DragonCardItem;
    Engine::Ref<CardStoreViewAttractionItem> AttractionCardItem;
    Engine::Ref<Engine::Transform> RewardLaunchFromTransform;
    Engine::Ref<Engine::Button> PurchaseButton;

    void Initialize() override;
    using OverlayBase::Initialize;
    // The card's item becomes the active one and shows the offer.
    void InitializeCard(const ::Brasswick::Store::CardStoreInfo& cardStoreInfo);
    // Buys the active item's card; the button takes no taps meanwhile.
    void PurchaseCard(Engine::Button* button);
    void PurchaseSelected() { PurchaseCard(PurchaseButton.Get()); }

    CardStoreViewItem* activeItem() const { return _activeItem.Get(); }

    ENGINE_JSON_FIELDS(StoreCardPurchaseOverlay, Brasswick::UI::OverlayBase, DragonCardItem, AttractionCardItem,
                       RewardLaunchFromTransform, PurchaseButton)

private:
    static Engine::Task<void> RunPurchase(Engine::Ref<StoreCardPurchaseOverlay> self, Engine::Ref<Engine::Button> button);

    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    Engine::Ref<CardStoreViewItem> _activeItem;
};
ENGINE_CLASS(StoreCardPurchaseOverlay, Brasswick::UI::OverlayBase);

} // namespace Cindervale
