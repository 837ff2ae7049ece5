/*
 * Fills a deal dialog's rewards into one of several prepared layouts, picked by how many rewards
 * there are. FillObjects picks the layout, sets ListParent and zeroes _currentFillIndex;
 * ParentItem reads both to place an item and moves the index on, so they must be set before the
 * base fill runs. The pass over ListItems for dragon entrances comes last, when the base fill has
 * returned.
 */
#include "store/promotions/PromoDealRewardListView.h"

#include "collection/DragonCardView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "gameplay/ActionEnum.h"
#include "stage/DragonInstance.h"

namespace Ticwork::Cindervale {

namespace {

::Cindervale::DragonCardViewItem* CardOf(Brasswick::UI::RewardListViewItem& item) {
    // Null stands both for a reward of another type and for a dragon reward whose card is not
    // there, so callers need a single test.
    auto* dragon = dynamic_cast<Brasswick::UI::DragonRewardListViewItem*>(&item);
    return dragon != nullptr ? dragon->DragonCardView.Get() : nullptr;
}

void PlayEntrance(::Cindervale::DragonCardViewItem& card) {
    if (::Cindervale::DragonInstance* dragon = card.DragonModelInstance.Get())
        dragon->PlayAnimationFromAction(::Cindervale::ActionEnum::eAction::Entrance);
}

} // namespace

void PromoDealRewardListView::FillObjects(const std::vector<Brasswick::UI::ListObject>& listObjects, bool clear,
                                          bool useObjectPool, const PreInitialize&) {
    const std::size_t count = listObjects.size();
    // Zero is tested first because count is unsigned and 0 - 1 would wrap to a huge index. With
    // three layouts, counts 1 to 3 reach the last test, while 4 stops before ListParents[3] is
    // read.
    if (count == 0 || count > ListParents.size() || !ListParents[count - 1]) {
        Engine::Log::Error(Engine::TextFormat::Format("List parent not found for {0} objects.", {static_cast<int>(count)}));
        // The rewards of a deal shown before in this dialog go too: none is shown.
        if (clear) ClearList(useObjectPool);
        return;
    }
    // Hides the layout of an earlier fill too, which would otherwise stay visible beside the new
    // one when the count changes.
    for (const Engine::Ref<Engine::Transform>& layout : ListParents)
        if (Engine::Transform* alive = layout.Get()) alive->gameObject()->SetActive(false);
    Engine::Transform* layout = ListParents[count - 1].Get();
    // Emptied under the layout that held them, before the new one takes over.
    if (clear) ClearList(useObjectPool);
    ListParent = layout;
    layout->gameObject()->SetActive(true);
    _currentFillIndex = 0;
    Engine::Camera* camera = AnimatedDragonCamera.Get();
    // Any clearing asked for was done above, so the base fill is told not to clear.
    CindervaleRewardListView::FillObjects(listObjects, false, useObjectPool, [camera](RewardItem& item) {
        if (::Cindervale::DragonCardViewItem* card = CardOf(item)) card->DragonInstanceCamera = camera;
    });
    PlayDragonEntrances();
}

void PromoDealRewardListView::ParentItem(RewardItem* newItem) {
    Engine::Transform* layout = ListParent.Get();
    // With two slots, indexes 0 and 1 find a child and index 2 falls back to the layout itself.
    Engine::Transform* slot = layout != nullptr && _currentFillIndex < layout->childCount()
                                  ? layout->GetChild(_currentFillIndex)
                                  : nullptr;
    if (slot == nullptr) {
        Engine::Log::Error(Engine::TextFormat::Format("[PromoDealRewardListView] The layout has no slot {0}",
                                                      {_currentFillIndex}));
        slot = layout;
    }
    newItem->transform()->SetParent(slot, false);
    ++_currentFillIndex;
}

void PromoDealRewardListView::PlayDragonEntrances() {
    for (const Engine::Ref<RewardItem>& item : ListItems) {
        RewardItem* alive = item.Get();
        ::Cindervale::DragonCardViewItem* card = alive != nullptr ? CardOf(*alive) : nullptr;
        if (card == nullptr) continue;
        // A model that is already there plays now; otherwise the entrance waits in OnModelSpawned.
        if (card->DragonModelInstance) {
            PlayEntrance(*card);
            continue;
        }
        // Replaced, not chained: a pooled card must not play one more entrance per fill.
        card->OnModelSpawned = [](::Cindervale::DragonCardViewItem& spawned) { PlayEntrance(spawned); };
    }
}

ENGINE_COMPONENT(PromoDealRewardListView);

} // namespace Ticwork::Cindervale
