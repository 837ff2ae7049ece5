/*
 * Fills a store banner from its deal and runs the broker dragon beside it. Initialize looks the
 * dragon up in the content database, fills the dragon card and leaves a callback that attaches the
 * prop once the model has spawned. Because that step finishes later, a generation counter shared
 * by Initialize, ClearItem and AttachProp tells it whether the banner still shows the same fill.
 */
#include "store/promotions/PromoBannerView.h"

#include <vector>

#include "collection/DragonAttractionEntityPair.h"
#include "economy/ICharacter.h"
#include "engine/core/GameObject.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/ActionEnum.h"
#include "stage/DragonInstance.h"
#include "store/promotions/PromoDeal.h"

namespace Ticwork::Cindervale {

using DragonAction = ::Cindervale::ActionEnum::eAction;

std::shared_ptr<StoreBannerPromoDeal> PromoBannerViewItem::PromoDeal() const {
    return std::dynamic_pointer_cast<StoreBannerPromoDeal>(Product());
}

void PromoBannerViewItem::Initialize() {
    StoreProductViewItem::Initialize();
    // Kept as a local so that the callback remembers its own fill. If fill 1 is cleared (2) and
    // the banner filled again (3), a prop still loading for 1 finds 3 and stops.
    const int generation = ++_generation;
    // Stays false through every early return below, so UpdateItem and ClearItem leave alone a card
    // that this fill did not initialise.
    _hasBrokerDragon = false;
    ::Cindervale::DragonCardViewItem* card = DealBrokerDragon.Get();
    std::shared_ptr<StoreBannerPromoDeal> deal = PromoDeal();
    if (card == nullptr || !deal) return;
    std::shared_ptr<StoreBannerPromoDealData> data = deal->storeBannerPromoDealData();
    std::shared_ptr<DragonAttractionEntityPair> pair =
        data && _databaseService ? ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
                                       _databaseService->DragonIdToDragonAttractionEntityMap, data->brokerDragonId())
                                 : nullptr;
    // A dragon the content does not have: the banner shows without one.
    card->gameObject()->SetActive(pair && pair->Dragon);
    if (!pair || !pair->Dragon) return;
    card->ShowDragonActorView = false;
    card->DragonData = pair->DragonData;
    card->SetListObject(Brasswick::UI::ListObject::Of<ICharacterData>(pair->Dragon));
    // The live dragon comes when its model has spawned; the prop goes on it then.
    card->OnModelSpawned = nullptr;
    // The callback must be in place before the card's Initialize, or a model that spawns during
    // that call would get no prop.
    if (!BrokerPropId.empty()) {
        Engine::Ref<PromoBannerViewItem> self(this);
        card->OnModelSpawned = [self, generation](::Cindervale::DragonCardViewItem& spawned) {
            AttachProp(self, spawned.DragonModelInstance, generation);
        };
    }
    card->Initialize();
    _hasBrokerDragon = true;
}

// Static with by-value parameters: the coroutine holds its own references and does not rely on the
// banner or the dragon outliving the wait.
Engine::Task<void> PromoBannerViewItem::AttachProp(Engine::Ref<PromoBannerViewItem> self,
                                                   Engine::Ref<::Cindervale::DragonInstance> dragon, int generation) {
    if (!self || !dragon || self->_generation != generation) co_return;
    std::vector<std::string> props;
    props.push_back(self->BrokerPropId);
    co_await dragon->CreateProps(std::move(props));
    // Checked again because the banner may have been cleared, refilled or destroyed, or the dragon
    // removed, while the props were being created.
    if (!self || !dragon || self->_generation != generation) co_return;
    dragon->ParentPropsToBones();
}

void PromoBannerViewItem::UpdateItem() {
    StoreProductViewItem::UpdateItem();
    if (::Cindervale::DragonCardViewItem* card = DealBrokerDragon.Get(); card != nullptr && _hasBrokerDragon)
        card->UpdateItem();
}

void PromoBannerViewItem::ClearItem() {
    StoreProductViewItem::ClearItem();
    // Invalidates a prop load still under way, which then stops at its next generation check.
    ++_generation;
    if (::Cindervale::DragonCardViewItem* card = DealBrokerDragon.Get(); card != nullptr && _hasBrokerDragon) {
        card->OnModelSpawned = nullptr;
        card->ClearItem();
    }
    _hasBrokerDragon = false;
}

// Timeline and take-off start together, but only the timeline is awaited. Without one the task
// completes as soon as the take-off has been started.
Engine::Task<void> PromoBannerViewItem::PlayPurchaseSuccess() {
    Engine::Ref<Engine::Timeline> timeline = PurchasedPlayable;
    if (Engine::Timeline* alive = timeline.Get()) alive->Play();
    if (::Cindervale::DragonCardViewItem* card = DealBrokerDragon.Get())
        if (::Cindervale::DragonInstance* dragon = card->DragonModelInstance.Get())
            dragon->PlayAnimationFromAction(DragonAction::TakeOff);
    // Looked up again through the reference rather than reusing the earlier pointer, since the
    // timeline may be gone by now.
    if (Engine::Timeline* alive = timeline.Get()) co_await alive->WaitForStop();
}

void PromoBannerViewItem::PlayRandomAction() {
    if (::Cindervale::DragonCardViewItem* card = DealBrokerDragon.Get())
        if (::Cindervale::DragonInstance* dragon = card->DragonModelInstance.Get()) dragon->PickRandomIdleAction();
}

ENGINE_COMPONENT(PromoBannerViewItem);
ENGINE_COMPONENT(PromoBannerView);

} // namespace Ticwork::Cindervale
