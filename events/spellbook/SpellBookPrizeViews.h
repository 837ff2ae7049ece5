#pragma once
// The prize track of a season spell book: one item per prize (SpellBookPrizeViewItem), listed
// with the highest prize index first, on the season screen and in the season-finish dialog.
// An item shows its prize's currency reward (icon and "x5" or "x5-10"), the cumulative points
// the prize needs, its own bar (the prize's own points out of its own target, so a reached
// prize is full at once and an open one animates) and, once reached and not yet collected,
// the claim button. The whole display is recomputed each time an item is bound or rebound.
//
// A prize whose reward is no currency reward shows no icon and no amount, and its completed
// look, bar and claim button keep their previous state. Layout fields are set in the item's
// template (Prefabs/UI/Templates/SpellBookPrizeItem).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/CindervaleImageService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/BWButtonBase.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/FillableBar.h"
#include "ui/widgets/ScrollRectEnsureVisible.h"
#include "ui/hud/StrokedImage.h"

namespace Ticwork {
class CurrencyRewardData;
namespace Cindervale {
class SpellBookPrize;
}
} // namespace Ticwork

namespace Code::Brasswick::UI::SpellBook {

class BaseSpellBookPrizeViewItem
    : public Engine::ComponentImpl<BaseSpellBookPrizeViewItem, ::Brasswick::UI::ComponentListItem> {
public:
    Engine::Ref<Engine::Label> amountText;
    // May be absent.
    Engine::Ref<::Brasswick::Core::StrokedImage> prizeImage;

    // The list object when it is a prize, else none.
    std::shared_ptr<Ticwork::Cindervale::SpellBookPrize> SpellBookPrize() const;
    // The prize's reward record when it is a currency reward, else none.
    std::shared_ptr<Ticwork::CurrencyRewardData> currencyRewardData() const;
    // None without a currency reward; else the image service's reward image of its currency.
    std::optional<Engine::Sprite> RewardImage() const;
    // "" without a currency reward; "x{0}" with the minimum when it equals the maximum, else
    // "x{0}-{1}".
    std::string RewardAmount() const;

    // The list item's own set-up, then the prize's icon and amount.
    void Initialize() override;

    static void DeclareInjectedFields(::Brasswick::Core::InjectedFields<BaseSpellBookPrizeViewItem>& fields);

    ENGINE_JSON_FIELDS(BaseSpellBookPrizeViewItem, ::Brasswick::UI::ComponentListItem, amountText, prizeImage)

protected:
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
};
ENGINE_CLASS(BaseSpellBookPrizeViewItem);

class SpellBookPrizeViewItem : public Engine::ComponentImpl<SpellBookPrizeViewItem, BaseSpellBookPrizeViewItem> {
public:
    Engine::Ref<Engine::GameObject> oddBackground;
    Engine::Ref<Engine::GameObject> evenBackground;
    Engine::Ref<::Brasswick::UI::FillableBar> progressBar;
    Engine::Ref<Engine::Label> goal;
    Engine::Ref<Engine::Image> goalStroke;
    Engine::Color goalStrokeNotReachedColor = Engine::Color::white();
    Engine::Color goalStrokeReachedColor = Engine::Color::white();
    Engine::Ref<Engine::Label> completedAmountText;
    // May be absent.
    Engine::Ref<::Brasswick::Core::StrokedImage> completePrizeImage;
    Engine::Ref<Engine::GameObject> claimedContainer;
    // The connector to the next row, drawn as a fill.
    Engine::Ref<Engine::Image> prizeConector;
    Engine::Ref<::Brasswick::Core::BWButtonBase> claimButton;

    void Initialize() override;
    // Collects the bound prize (the screen then rebinds the item and shows the rewards).
    void ClaimRewards();

    ENGINE_JSON_FIELDS(SpellBookPrizeViewItem, BaseSpellBookPrizeViewItem, oddBackground, evenBackground, progressBar,
                       goal, goalStroke, goalStrokeNotReachedColor, goalStrokeReachedColor, completedAmountText,
                       completePrizeImage, claimedContainer, prizeConector, claimButton)
};
ENGINE_CLASS(SpellBookPrizeViewItem, BaseSpellBookPrizeViewItem);

class SpellBookPrizesView
    : public Engine::ComponentImpl<SpellBookPrizesView, ::Brasswick::UI::ComponentList<BaseSpellBookPrizeViewItem>> {
public:
    // The track's scroll view.
    Engine::Ref<::Brasswick::UI::ScrollRectEnsureVisible> ScrollRectEnsureVisible;

    // The base fill, then SortItems.
    void FillObjects(const std::vector<::Brasswick::UI::ListObject>& listObjects, bool clear, bool useObjectPool,
                     const PreInitialize& preInitializeFunction) override;
    // Highest prize index first; each item's Index is its position k and its place among its
    // parent's children k + 1 (place 0 stays with what precedes the items in the layout).
    void SortItems() override;
    // Ordered by the items' prize index, highest first; equal indices keep their order.
    static void SortByDisplayIndex(std::vector<Engine::Ref<BaseSpellBookPrizeViewItem>>& list);
    // Centres the first completed prize in list order (the highest completed one); nothing
    // without a completed prize.
    void GoToSelected();
    // The item bound to the prize of that index; none when no item has it.
    BaseSpellBookPrizeViewItem* ItemOfPrize(int index) const;

    ENGINE_JSON_BASE(SpellBookPrizesView, ListItemTemplate, ListParent, ObjectPoolParent, ScrollRectEnsureVisible)
};
ENGINE_CLASS(SpellBookPrizesView);

} // namespace Code::Brasswick::UI::SpellBook

namespace Cindervale {

// "OverlaySeasonSpellBookFinish": the prizes that were reached but never collected when the
// season finished (they have just been granted). The main object's finish flow shows it over
// the spell-book screen and shows the rewards dialog once it closes.
class SeasonSpellBookFinishOverlay
    : public Engine::ComponentImpl<SeasonSpellBookFinishOverlay, Brasswick::UI::OverlayBase>,
      public ISeasonSpellBookFinishDialog {
public:
    Engine::Ref<Code::Brasswick::UI::SpellBook::SpellBookPrizesView> _prizesView;

    using OverlayBase::Initialize;
    // The track filled with the prizes (cleared first, pooled items); it sorts itself.
    void Initialize(const std::vector<std::shared_ptr<Ticwork::Cindervale::SpellBookPrize>>& unclaimedRewards) override;

    ENGINE_JSON_FIELDS(SeasonSpellBookFinishOverlay, Brasswick::UI::OverlayBase, _prizesView)
};
ENGINE_CLASS(SeasonSpellBookFinishOverlay, Brasswick::UI::OverlayBase, ISeasonSpellBookFinishDialog);

} // namespace Cindervale
