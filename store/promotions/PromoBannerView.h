#pragma once
// The store screen's banners: one per active store-banner deal, shown as a
// product item (name, price, reward image) with the deal's broker dragon on
// a dragon card, optionally holding a prop. A broker dragon the content
// database does not know leaves the banner without a dragon. A bought
// banner plays its purchase timeline while the dragon takes off. Layout
// fields are set in the templates.
#include <memory>
#include <string>

#include "collection/DragonCardView.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "store/StoreListItems.h"
#include "ui/widgets/ComponentList.h"

namespace Ticwork::Cindervale {

class StoreBannerPromoDeal;

class PromoBannerViewItem : public Engine::ComponentImpl<PromoBannerViewItem, ::Cindervale::StoreProductViewItem> {
public:
    // The deal's broker dragon.
    Engine::Ref<::Cindervale::DragonCardViewItem> DealBrokerDragon;
    // A prop the broker dragon holds; none when empty.
    std::string BrokerPropId;
    // Played when the banner's deal is bought.
    Engine::Ref<Engine::Timeline> PurchasedPlayable;

    // The list object as a store-banner deal; null for anything else.
    std::shared_ptr<StoreBannerPromoDeal> PromoDeal() const;

    // The product item, then the broker dragon (its prop once the dragon is there).
    void Initialize() override;
    void UpdateItem() override;
    void ClearItem() override;
    // Plays the purchase timeline and the dragon's take-off; completes when the timeline stopped.
    Engine::Task<void> PlayPurchaseSuccess();
    // The broker dragon, when there is one, plays a random idle action.
    void PlayRandomAction();

    // The broker dragon was found and shown.
    bool hasBrokerDragon() const { return _hasBrokerDragon; }

    ENGINE_JSON_FIELDS(PromoBannerViewItem, ::Cindervale::StoreProductViewItem, DealBrokerDragon, BrokerPropId,
                       PurchasedPlayable)

private:
    static Engine::Task<void> AttachProp(Engine::Ref<PromoBannerViewItem> self, Engine::Ref<::Cindervale::DragonInstance> dragon,
                                         int generation);

    bool _hasBrokerDragon = false;
    // Each fill starts a new initialisation; a late step of an older one stops.
    int _generation = 0;
};
ENGINE_CLASS(PromoBannerViewItem, ::Cindervale::StoreProductViewItem);

class PromoBannerView
    : public Engine::ComponentImpl<PromoBannerView, Brasswick::UI::ComponentList<PromoBannerViewItem>> {
public:
    ENGINE_JSON_BASE(PromoBannerView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(PromoBannerView);

} // namespace Ticwork::Cindervale
