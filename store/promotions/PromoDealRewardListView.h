#pragma once
// The rewards of a deal dialog, laid out by count: the template holds one
// layout per reward count (entry n - 1 of ListParents has n slots as its
// children) and a fill of n rewards shows only layout n - 1, reward k going
// into slot k. A deal with more rewards than layouts shows none (logged).
// Dragon rewards render their live dragon with the dialog's animated camera
// and play its entrance once it is there.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "ui/hud/RewardOverlay.h"

namespace Ticwork::Cindervale {

class PromoDealRewardListView
    : public Engine::ComponentImpl<PromoDealRewardListView, Brasswick::UI::CindervaleRewardListView> {
public:
    using RewardItem = Brasswick::UI::RewardListViewItem;

    // The camera that renders the live dragons of dragon reward cards.
    Engine::Ref<Engine::Camera> AnimatedDragonCamera;
    // Entry n - 1: the layout of n rewards, one slot child per reward.
    std::vector<Engine::Ref<Engine::Transform>> ListParents;

    // See the header comment; the given pre-initialise step is replaced by the list's own.
    void FillObjects(const std::vector<Brasswick::UI::ListObject>& listObjects, bool clear, bool useObjectPool,
                     const PreInitialize& preInitializeFunction) override;

    // The slot the next item goes into.
    int currentFillIndex() const { return _currentFillIndex; }

    ENGINE_JSON_FIELDS(PromoDealRewardListView, Brasswick::UI::CindervaleRewardListView, AnimatedDragonCamera,
                       ListParents)

protected:
    // Under slot currentFillIndex of the active layout, then the next slot.
    void ParentItem(RewardItem* newItem) override;

private:
    void PlayDragonEntrances();

    int _currentFillIndex = 0;
};
ENGINE_CLASS(PromoDealRewardListView, Brasswick::UI::CindervaleRewardListView);

} // namespace Ticwork::Cindervale
