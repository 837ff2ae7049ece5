/*
 * Fills the rows of the prize track and keeps them ordered. Binding a row runs the base
 * Initialize, which resolves the image service and sets icon and amount, then the derived one,
 * which sets backgrounds, goal, bar and claim button from the prize's current state. The list view
 * sorts after every fill, and its search for the row to centre relies on that order. The finish
 * overlay only passes its prizes to such a list.
 */
#include "events/spellbook/SpellBookPrizeViews.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/TextFormat.h"
#include "events/EventRewardListView.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "kernel/DiContainer.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"
#include "stage/AscensionUiSteps.h"
#include "ui/core/RichTextExtension.h"

namespace Code::Brasswick::UI::SpellBook {

using ::Brasswick::UI::RichTextExtension;
using Ticwork::Cindervale::SpellBookPrize;

namespace {

// Accepts a reference whose object is unset or gone, so optional layout parts need no check by the
// caller.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* alive = object.Get()) alive->SetActive(shown);
}

// Gives -1 for a null item or one without a prize. In the descending sort this places such entries
// after every prize with an index of 0 or more.
int PrizeIndex(const BaseSpellBookPrizeViewItem* item) {
    const std::shared_ptr<SpellBookPrize> prize = item != nullptr ? item->SpellBookPrize() : nullptr;
    return prize ? prize->index() : -1;
}

} // namespace

// ---- BaseSpellBookPrizeViewItem --------------------------------------------------------

void BaseSpellBookPrizeViewItem::DeclareInjectedFields(
    ::Brasswick::Core::InjectedFields<BaseSpellBookPrizeViewItem>& fields) {
    // Optional, so a row still binds without the service; RewardImage tests for it and returns no
    // sprite.
    fields.Inject("_imageService", &BaseSpellBookPrizeViewItem::_imageService, Engine::InjectOptions{.optional = true});
}

// Inside the class this method's name hides the type of the same name, so the bodies must write
// the type with its namespace.
std::shared_ptr<SpellBookPrize> BaseSpellBookPrizeViewItem::SpellBookPrize() const {
    return ListObject().Shared<Ticwork::Cindervale::SpellBookPrize>();
}

// Ends in none at the first missing link: no bound prize, no reward on it, or a reward record of
// another type.
std::shared_ptr<Ticwork::CurrencyRewardData> BaseSpellBookPrizeViewItem::currencyRewardData() const {
    const std::shared_ptr<Ticwork::Cindervale::SpellBookPrize> prize = SpellBookPrize();
    const std::shared_ptr<Ticwork::IReward> reward = prize ? prize->reward() : nullptr;
    return reward ? std::dynamic_pointer_cast<Ticwork::CurrencyRewardData>(reward->rewardData()) : nullptr;
}

std::optional<Engine::Sprite> BaseSpellBookPrizeViewItem::RewardImage() const {
    const std::shared_ptr<Ticwork::CurrencyRewardData> reward = currencyRewardData();
    if (!reward || !_imageService) return std::nullopt;
    return _imageService->GetRewardImage(reward->currencyId());
}

std::string BaseSpellBookPrizeViewItem::RewardAmount() const {
    const std::shared_ptr<Ticwork::CurrencyRewardData> reward = currencyRewardData();
    return reward ? ::Cindervale::EventRewardListViewItem::AmountTextFor(reward->min(), reward->max()) : std::string();
}

void BaseSpellBookPrizeViewItem::Initialize() {
    ComponentListItem::Initialize();
    // Dependencies are resolved before the icon is set, since RewardImage needs the image service.
    // Without a container the row goes on with the service it has, if any.
    if (::Brasswick::Core::DiContainer::Instance() != nullptr)
        ::Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // A row without a prize stops here and keeps the icon and amount it had.
    if (!SpellBookPrize()) return;
    if (::Brasswick::Core::StrokedImage* image = prizeImage.Get()) image->SetImage(RewardImage(), "");
    RichTextExtension::SetLocalizedText(amountText.Get(), RewardAmount());
}

// ---- SpellBookPrizeViewItem ------------------------------------------------------------

void SpellBookPrizeViewItem::Initialize() {
    // Must come first: it resolves the image service that RewardImage uses again for the completed
    // look.
    BaseSpellBookPrizeViewItem::Initialize();
    // The handler reads the prize when clicked, not when bound, so a reused row collects the prize
    // it shows at that moment.
    if (::Brasswick::Core::BWButtonBase* button = claimButton.Get())
        ::Engine::BindClick(button, this, &SpellBookPrizeViewItem::ClaimRewards);
    const std::shared_ptr<Ticwork::Cindervale::SpellBookPrize> prize = SpellBookPrize();
    if (!prize) return;
    const bool reached = prize->completed();

    // Index 0 is the first row, drawn as an odd one.
    Show(oddBackground, prize->index() % 2 == 0);
    // Index 3 is the fourth row: 3 % 2 is 1, so the even background shows and the odd one hides.
    Show(evenBackground, prize->index() % 2 != 0);
    // The goal text is emptied once the prize is reached.
    RichTextExtension::SetLocalizedText(
        goal.Get(), reached ? std::string() : Engine::TextFormat::Format("{0}", {prize->accumulativeTargetAmount()}));
    if (Engine::Image* stroke = goalStroke.Get())
        stroke->SetColor(reached ? goalStrokeReachedColor : goalStrokeNotReachedColor);
    Show(claimedContainer, reached && prize->rewardCollected());
    // The connector is either full or empty; partial progress shows only in the bar.
    if (Engine::Image* connector = prizeConector.Get()) connector->SetFillAmount(reached ? 1.0f : 0.0f);

    // Anything that must also update for rewards other than currency has to stay above this
    // return.
    if (!currencyRewardData()) return;
    if (::Brasswick::Core::StrokedImage* image = completePrizeImage.Get()) image->SetImage(RewardImage(), "");
    RichTextExtension::SetLocalizedText(completedAmountText.Get(), RewardAmount());
    if (::Brasswick::UI::FillableBar* bar = progressBar.Get()) {
        // Set before the values so that it already applies when they arrive. The bar counts the
        // prize's own points: with a target of 50 and progress of 20 it gets 20 of 50, even if the
        // goal text reads a cumulative 150.
        bar->JumpToValue = reached;
        bar->SetMaxValue(prize->data().targetAmount(), false);
        bar->SetCurrentValue(prize->progress());
    }
    // Hidden while the prize is open, shown once it is reached, and hidden again after collection,
    // when claimedContainer shows instead.
    if (::Brasswick::Core::BWButtonBase* button = claimButton.Get())
        button->gameObject()->SetActive(reached && !prize->rewardCollected());
}

// Changes only the prize; the row's look stays as it is until Initialize runs again.
void SpellBookPrizeViewItem::ClaimRewards() {
    if (const std::shared_ptr<Ticwork::Cindervale::SpellBookPrize> prize = SpellBookPrize()) prize->CollectReward();
}

// ---- SpellBookPrizesView ---------------------------------------------------------------

void SpellBookPrizesView::FillObjects(const std::vector<::Brasswick::UI::ListObject>& listObjects, bool clear,
                                      bool useObjectPool, const PreInitialize& preInitializeFunction) {
    // The base call has to come first, because it fills the ListItems that SortItems orders.
    ComponentList<BaseSpellBookPrizeViewItem>::FillObjects(listObjects, clear, useObjectPool, preInitializeFunction);
    SortItems();
}

void SpellBookPrizesView::SortByDisplayIndex(std::vector<Engine::Ref<BaseSpellBookPrizeViewItem>>& list) {
    std::vector<Engine::Ref<BaseSpellBookPrizeViewItem>> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Engine::Ref<BaseSpellBookPrizeViewItem>& a, const Engine::Ref<BaseSpellBookPrizeViewItem>& b) {
                         return PrizeIndex(a.Get()) > PrizeIndex(b.Get());
                     });
    list = std::move(sorted);
}

// With prizes 0, 1 and 2, prize 2 gets Index 0 and sibling place 1, while prize 0 gets Index 2 and
// place 3. Null entries are skipped but still use up a position.
void SpellBookPrizesView::SortItems() {
    SortByDisplayIndex(ListItems);
    for (size_t k = 0; k < ListItems.size(); ++k) {
        BaseSpellBookPrizeViewItem* item = ListItems[k].Get();
        if (item == nullptr) continue;
        item->Index = static_cast<int>(k);
        item->transform()->SetSiblingIndex(static_cast<int>(k) + 1);
    }
}

// Depends on the descending order left by SortItems. With prizes 0 to 4 and the first three
// completed, it passes 4 and 3 and centres on 2.
void SpellBookPrizesView::GoToSelected() {
    for (const Engine::Ref<BaseSpellBookPrizeViewItem>& entry : ListItems) {
        BaseSpellBookPrizeViewItem* item = entry.Get();
        const std::shared_ptr<SpellBookPrize> prize = item != nullptr ? item->SpellBookPrize() : nullptr;
        if (!prize || !prize->completed()) continue;
        if (::Brasswick::UI::ScrollRectEnsureVisible* scroll = ScrollRectEnsureVisible.Get())
            scroll->CenterOnItem(item->RectTransform(), true);
        return;
    }
}

// Searches by prize index, not list position: with prizes 0 to 4 listed highest first, index 4 is
// found at position 0. The returned pointer gives no ownership.
BaseSpellBookPrizeViewItem* SpellBookPrizesView::ItemOfPrize(int index) const {
    for (const Engine::Ref<BaseSpellBookPrizeViewItem>& entry : ListItems)
        if (BaseSpellBookPrizeViewItem* item = entry.Get(); item != nullptr && PrizeIndex(item) == index) return item;
    return nullptr;
}

} // namespace Code::Brasswick::UI::SpellBook

namespace Cindervale {

void SeasonSpellBookFinishOverlay::Initialize(
    const std::vector<std::shared_ptr<Ticwork::Cindervale::SpellBookPrize>>& unclaimedRewards) {
    // Without an assigned view the call does nothing.
    if (Code::Brasswick::UI::SpellBook::SpellBookPrizesView* prizes = _prizesView.Get())
        prizes->FillList(unclaimedRewards, true, true);
}

} // namespace Cindervale

namespace Code::Brasswick::UI::SpellBook {

ENGINE_COMPONENT(BaseSpellBookPrizeViewItem);
ENGINE_COMPONENT(SpellBookPrizeViewItem);
ENGINE_COMPONENT(SpellBookPrizesView);

} // namespace Code::Brasswick::UI::SpellBook

namespace Cindervale {

// The macro takes the bare class name, so it stands in the namespace that declares the overlay.
ENGINE_COMPONENT(SeasonSpellBookFinishOverlay);

} // namespace Cindervale
