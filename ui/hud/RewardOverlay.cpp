/*
 * Drives the reward dialog from a list of records to its closing: records become cards, cards are
 * revealed one at a time on taps, and closing can fly them to their recipients. PopulateRewards
 * feeds PopulateObjects, which orders and fills the list, then shows every card at once for a
 * summary or starts the one-by-one flow. A gacha dialog puts an intro, a chest and a countdown
 * before the first reveal. HasBeenDisplayed on the cards is the progress state: the next card is
 * the first one without it. When none is left, Complete closes the dialog or opens a second one as
 * a summary.
 */
#include "ui/hud/RewardOverlay.h"

#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/IGoalCard.h"
#include "ui/hud/IRewardLauncher.h"
#include "ui/widgets/CountDownTimer.h"

#include "assets/AudioTypes.h"
#include "assets/CindervaleAudioService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/RenderingService.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "progression/IGoal.h"
#include "stage/IGachaChestVisual.h"
#include "stage/VisitorRecords.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Brasswick::UI {

namespace {

// Null when the list object holds something other than RewardData; callers then treat the entry as
// neither dragon nor attraction.
const ::Cindervale::RewardData* RecordOf(const ListObject& object) { return object.As<::Cindervale::RewardData>(); }

// Stopping first makes a timeline that is still running from the previous card start again instead
// of carrying on.
void Replay(Engine::Timeline* timeline) {
    if (timeline == nullptr) return;
    timeline->Stop();
    timeline->Play();
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

} // namespace

// ---- CindervaleRewardListView -------------------------------------------------

void CindervaleRewardListView::DeclareInjectedFields(Core::InjectedFields<CindervaleRewardListView>& fields) {
    // Not private: lists derived from this one (the deal dialog's) pick their cards by it too.
    INJECT_FIELD(fields, CindervaleRewardListView, _databaseService);
}

// Cards are instantiated under ListParent, so a list set up without one becomes the parent of its
// own cards.
void CindervaleRewardListView::Awake() {
    ComponentList<RewardListViewItem>::Awake();
    if (!ListParent) ListParent = transform();
}

// Picks the card template by what the reward id resolves to: dragon first, then attraction,
// otherwise currency. Without a database or a RewardData record the currency template stands. A
// chosen template that is not set falls back to ListItemTemplate, so an attraction reward without
// AttractionRewardTemplate gets the list's general card, not the currency one. With neither set it
// throws.
RewardListViewItem* CindervaleRewardListView::InstantiateItem(const ListObject& listObject) {
    // The lookup below needs _databaseService, so injection is run here before the template is
    // chosen.
    Core::DiContainer::ResolveDependencies(this, false);
    const RewardListViewItem* itemTemplate = CurrencyRewardTemplate.Get();
    if (const ::Cindervale::RewardData* record = RecordOf(listObject); record != nullptr && _databaseService) {
        if (_databaseService->DragonDataFromCurrency(record->RewardID))
            itemTemplate = DragonRewardTemplate.Get();
        else if (_databaseService->AttractionDataFromCurrency(record->RewardID))
            itemTemplate = AttractionRewardTemplate.Get();
    }
    if (itemTemplate == nullptr) itemTemplate = ListItemTemplate.Get();
    if (itemTemplate == nullptr) throw std::runtime_error("no reward card template for this reward");
    return Engine::GameObject::Instantiate(*itemTemplate, ListParent.Get(), false);
}

// With OverrideClearList set, cards leave through their own HideTimeline; a card without one is
// destroyed at once. Otherwise the base list clears them.
void CindervaleRewardListView::DestroyChildObjects() {
    if (!OverrideClearList) {
        ComponentList<RewardListViewItem>::DestroyChildObjects();
        return;
    }
    for (auto it = ListItems.rbegin(); it != ListItems.rend(); ++it) {
        RewardListViewItem* item = it->Get();
        if (item == nullptr) continue;
        item->ClearItem();
        if (Engine::Timeline* hide = item->HideTimeline.Get()) {
            // The card outlives this call until its timeline stops, and something else may destroy
            // it meanwhile. The handler therefore holds a Ref and checks it, and is added before
            // Play so that the stop cannot be missed.
            Engine::Ref<Engine::GameObject> object(item->gameObject());
            hide->stopped.AddListener([object](Engine::Timeline&) {
                if (Engine::GameObject* alive = object.Get()) Engine::Object::Destroy(alive);
            });
            hide->Play();
        } else {
            Engine::Object::Destroy(item->gameObject());
        }
    }
}

// ---- RewardOverlay ------------------------------------------------------------

void RewardOverlay::DeclareInjectedFields(Core::InjectedFields<RewardOverlay>& fields) {
    INJECT_PRIVATE_FIELD(fields, RewardOverlay, _databaseService);
    INJECT_PRIVATE_FIELD(fields, RewardOverlay, _audioService);
    INJECT_PRIVATE_FIELD(fields, RewardOverlay, _uiService);
    INJECT_PRIVATE_FIELD(fields, RewardOverlay, _renderingService);
}

// A fresh snapshot of the cards that still exist, including tapped ones, which are only
// deactivated. The pointers are raw, so code that may destroy cards while looping should hold
// Refs, as SkipRewards does.
std::vector<RewardListViewItem*> RewardOverlay::Items() const {
    std::vector<RewardListViewItem*> items;
    if (CindervaleRewardListView* list = RewardListView.Get())
        for (const Engine::Ref<RewardListViewItem>& item : list->ListItems)
            if (RewardListViewItem* alive = item.Get()) items.push_back(alive);
    return items;
}

// Puts the dialog in its waiting state: chest button, tap hint and skip button are hidden, and
// BeginGacha brings back the first two. Card taps are routed to OnRewardSelected through a
// callback that captures this, which OnTeardown removes.
void RewardOverlay::Activate() {
    Core::DiContainer::ResolveDependencies(this, false);
    OverlayBase::Activate();
    if (Engine::Button* button = OpenGachaChestButton.Get()) {
        button->gameObject()->SetActive(false);
        Engine::BindClick(button, this, &RewardOverlay::OpenChest);
    }
    SetActive(TapHint.Get(), false);
    if (Engine::GameObject* skip = SkipButton.Get()) {
        skip->SetActive(false);
        if (auto* button = skip->GetComponent<Engine::Button>()) {
            Engine::BindClick(button, this, &RewardOverlay::SkipRewards);
        }
    }
    if (CindervaleRewardListView* list = RewardListView.Get())
        list->OnListItemSelected = [this](RewardListViewItem& item) { OnRewardSelected(item); };
}

// The chest's animation queue advances only when it is told to, once per view update. The cast
// gives null for no chest as well as for a component without the interface, so both are skipped.
void RewardOverlay::UpdateView() {
    OverlayBase::UpdateView();
    if (auto* chest = dynamic_cast<::Cindervale::IGachaChestVisual*>(GachaChestInstance.Get()))
        chest->UpdateAnimationQueue();
}

// Null records are dropped before the list is built: two records with a null between them give two
// cards.
void RewardOverlay::PopulateRewards(const RewardList& rewardList) {
    std::vector<ListObject> objects;
    objects.reserve(rewardList.size());
    for (const auto& record : rewardList)
        if (record) objects.push_back(ListObject::Of(record));
    PopulateObjects(objects);
}

// The flags IsGoal, IsGacha and IsSummary must be set before this call, since title, goal card and
// flow are all chosen from them here. A dialog that ends up with no cards closes itself instead of
// waiting for a tap that cannot come.
void RewardOverlay::PopulateObjects(const std::vector<ListObject>& rewards) {
    const std::string title =
        Core::Localization::ScriptLocalization::Get(IsGoal ? "TXT_GOAL_COMPLETE" : "TXT_REWARDS");
    if (IsGoal) {
        ComponentListItem* card = GoalItem.Get();
        if (card != nullptr && CompletedGoal) {
            // Event subscription is turned off before Initialize binds the completed goal, so the
            // card is set up as a fixed picture of it.
            if (auto* goalCard = dynamic_cast<IGoalCard*>(card)) goalCard->SetSubscribeToEvents(false);
            card->SetListObject(ListObject::Of(CompletedGoal));
            card->Initialize();
        }
    } else if (ComponentListItem* card = GoalItem.Get()) {
        card->gameObject()->SetActive(false);
    }
    if (Engine::Label* label = Title.Get()) label->SetText(title);
    if (Engine::Label* label = TitleRichText.Get()) label->SetText(title);

    // Dragons last, in the reverse of the order they came in.
    std::vector<ListObject> ordered;
    // The walk runs backwards: dragons are appended, which reverses them, while others are
    // inserted at the front, which keeps their order. For D1, C1, D2, C2, with D for dragons, the
    // result is C1, C2, D2, D1.
    std::vector<ListObject> dragons;
    for (auto it = rewards.rbegin(); it != rewards.rend(); ++it) {
        const ::Cindervale::RewardData* record = RecordOf(*it);
        if (record != nullptr && _databaseService && _databaseService->DragonDataFromCurrency(record->RewardID))
            dragons.push_back(*it);
        else
            ordered.insert(ordered.begin(), *it);
    }
    ordered.insert(ordered.end(), dragons.begin(), dragons.end());

    CindervaleRewardListView* list = RewardListView.Get();
    if (list == nullptr) {
        Engine::Log::Error("[RewardOverlay][PopulateRewards] The dialog has no reward list");
        DismissSelected();
        return;
    }
    list->FillList(ordered, false, false);
    if (Items().empty()) {
        Engine::Log::Warning("[RewardOverlay][PopulateRewards] No reward to show; closing the dialog");
        DismissSelected();
        return;
    }
    // A summary reveals all its cards together. UseBasicShowTimeline has to be set before
    // ShowReward, which selects the timeline by it.
    if (IsSummary) {
        for (RewardListViewItem* item : Items()) {
            item->gameObject()->SetActive(true);
            item->UseBasicShowTimeline = true;
            item->ShowReward();
        }
        return;
    }
    StartRegularFlow();
}

// Hides all cards, since RevealItem brings them up singly. Without gacha the first follows at
// once; with it the path is intro, BeginGacha, a tap into OpenChest, the countdown, then
// RevealFirst. Missing chest data is logged but does not stop the flow.
void RewardOverlay::StartRegularFlow() {
    for (RewardListViewItem* item : Items()) item->gameObject()->SetActive(false);
    if (!IsGacha) {
        RevealFirst();
        return;
    }
    auto* chest = dynamic_cast<::Cindervale::IGachaChestVisual*>(GachaChestInstance.Get());
    std::shared_ptr<::Cindervale::GachaChestData> data =
        _databaseService && _databaseService->GachaChests ? _databaseService->GachaChests->FetchObject(GachaRewardId)
                                                          : nullptr;
    if (!data) {
        Engine::Log::Error("Unable to find gacha chest data for " + GachaRewardId);
    } else if (chest != nullptr) {
        // The chest gets its data while still out of sight; BeginGacha activates it once the intro
        // is over.
        chest->Initialize(data);
        GachaChestInstance->gameObject()->SetActive(false);
    }
    // The intro's timeline ends in BeginGacha; a dialog without one shows the chest at once.
    Engine::Timeline* intro = GachaIntroPlayable.Get();
    if (SkipIntro || intro == nullptr) {
        BeginGacha();
        return;
    }
    const auto ended = Engine::MakeDelegate(this, &RewardOverlay::GachaIntroEnded);
    // Removing before adding keeps a single registration if the flow is started again on the same
    // intro.
    intro->stopped.RemoveListener(ended);
    intro->stopped.AddListener(ended);
    intro->Play();
}

void RewardOverlay::GachaIntroEnded(Engine::Timeline& intro) {
    // Once per intro: BeginGacha stops the timeline again.
    intro.stopped.RemoveListener(Engine::MakeDelegate(this, &RewardOverlay::GachaIntroEnded));
    BeginGacha();
}

void RewardOverlay::BeginGacha() {
    if (Engine::Timeline* intro = GachaIntroPlayable.Get()) intro->Stop();
    if (Engine::Timeline* open = OpenGachaPlayable.Get()) open->Play();
    if (Engine::Component* chest = GachaChestInstance.Get()) chest->gameObject()->SetActive(true);
    if (Engine::Button* button = OpenGachaChestButton.Get()) button->gameObject()->SetActive(true);
    SetActive(TapHint.Get(), true);
}

// Hiding the button first keeps a second tap from restarting the countdown. The reveal waits for
// the timer, not for the chest's animation to report its end.
void RewardOverlay::OpenChest() {
    if (Engine::Button* button = OpenGachaChestButton.Get()) button->gameObject()->SetActive(false);
    SetActive(TapHint.Get(), false);
    if (auto* audio = _audioService.Get()) audio->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::OpenGacha);
    if (auto* chest = dynamic_cast<::Cindervale::IGachaChestVisual*>(GachaChestInstance.Get()))
        chest->PlayAnimation(::Cindervale::IGachaChestVisual::eAnimation::Open, false);
    CountDownTimer* timer = gameObject()->GetComponent<CountDownTimer>();
    if (timer == nullptr) {
        Engine::Log::Error("[RewardOverlay][OpenChest] The dialog has no countdown timer; no reward is revealed");
        return;
    }
    // The dialog may be destroyed before the countdown ends, so the callback holds a Ref and gives
    // up when it is empty. It is assigned before StartTimer so that it is in place whenever the
    // timer finishes.
    Engine::Ref<RewardOverlay> self(this);
    timer->CountdownComplete = [self] {
        RewardOverlay* dialog = self.Get();
        if (dialog == nullptr) return;
        if (Engine::Transform* fx = dialog->FXTransform.Get(); fx != nullptr && dialog->_renderingService)
            dialog->_renderingService->RequestSpawnParticle(
                fx->position(), Core::Rendering::RenderingService::eParticleType::FX_Twinkle_Burst_Gacha, 3.0f, fx,
                false);
        dialog->RevealFirst();
    };
    timer->StartTimer();
}

void RewardOverlay::RevealFirst() {
    const std::vector<RewardListViewItem*> items = Items();
    if (items.empty()) {
        DismissSelected();
        return;
    }
    RevealItem(items.front());
}

// Restarts the dialog's own reveal timeline, and bounces the open chest for gacha, before the card
// appears. The basic flag is cleared so that the card plays its full reveal.
void RewardOverlay::RevealItem(RewardListViewItem* item) {
    if (IsGacha) {
        Replay(ShowGachaRewardPlayable.Get());
        if (auto* chest = dynamic_cast<::Cindervale::IGachaChestVisual*>(GachaChestInstance.Get()))
            chest->PlayAnimation(::Cindervale::IGachaChestVisual::eAnimation::Open_Bounce, false);
    } else {
        Replay(ShowNonGachaRewardPlayable.Get());
    }
    item->UseBasicShowTimeline = false;
    item->ShowReward();
}

void RewardOverlay::ShowBackground(bool show) {
    for (const Engine::Ref<Engine::GameObject>& object : BackgroundObjects) SetActive(object.Get(), show);
}

// Handles a tap on a card, at most once per card. The card is marked before the search, so it
// cannot be found as its own successor; the next one is the first unmarked card in list order.
void RewardOverlay::OnRewardSelected(RewardListViewItem& item) {
    if (item.HasBeenDisplayed) return;
    item.HasBeenDisplayed = true;
    item.gameObject()->SetActive(false);
    RewardListViewItem* next = nullptr;
    for (RewardListViewItem* candidate : Items())
        if (!candidate->HasBeenDisplayed) {
            next = candidate;
            break;
        }
    auto* dragon = dynamic_cast<DragonRewardListViewItem*>(&item);
    // Hides the background for gacha and for a dragon. Outside gacha it comes back below if
    // another card follows, so it stays hidden only after a dragon that was the last card.
    ShowBackground(!IsGacha && dragon == nullptr);
    // Remembered rather than flown now: the flight to the pedestal starts in DismissSelected.
    if (dragon != nullptr) _tappedDragons.emplace_back(dragon);
    if (Gone()) return;
    if (next == nullptr) {
        Complete();
        return;
    }
    if (!IsGacha) ShowBackground(true);
    RevealItem(next);
}

// Runs the remaining cards through OnRewardSelected from last to first. With A on screen and B and
// C waiting, C and B are marked while the next card found is still A; then A finds none and
// Complete runs. Going forwards would reveal B and C in passing.
void RewardOverlay::SkipRewards() {
    const std::vector<RewardListViewItem*> items = Items();
    std::vector<Engine::Ref<RewardListViewItem>> pending;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!(*it)->HasBeenDisplayed) pending.emplace_back(*it);
    for (const Engine::Ref<RewardListViewItem>& item : pending)
        if (RewardListViewItem* alive = item.Get(); alive != nullptr && !alive->HasBeenDisplayed)
            OnRewardSelected(*alive);
}

// The summary is for a gacha that is not a goal and has more than one card: three cards open it if
// ShowSummary is set, one card goes straight to launching and closing. Tapped cards still count,
// as they remain in the list.
void RewardOverlay::Complete() {
    if (IsDismissing()) return;
    if (!IsGoal && IsGacha && Items().size() > 1 && ShowSummary) {
        OpenSummary();
        return;
    }
    LaunchRewardsOnDismiss = true;
    DismissSelected();
}

// Moves the rewards to a second RewardOverlay and leaves this one open underneath until that one
// starts to close. If it cannot be opened, or the service returns this same dialog, the rewards
// are launched from here instead.
void RewardOverlay::OpenSummary() {
    RewardOverlay* summary = nullptr;
    if (CindervaleUIService* ui = _uiService.Get()) {
        try {
            summary = dynamic_cast<RewardOverlay*>(ui->ShowOverlay(kOverlayRewardsSummary, "", "", {}, false, false,
                                                                   UILayer::eUILayer::Overlay));
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[RewardOverlay][Complete] ") + e.what());
        }
    }
    if (summary == nullptr || summary == this) {
        Engine::Log::Error("[RewardOverlay][Complete] No summary dialog; closing the rewards dialog");
        LaunchRewardsOnDismiss = true;
        DismissSelected();
        return;
    }
    // The summary shows the same records and flies them to the HUD when it closes, so this
    // dialog does not launch them a second time.
    LaunchRewardsOnDismiss = false;
    _summary = summary;
    summary->_summaryOf = this;
    summary->IsGoal = false;
    summary->IsGacha = false;
    summary->IsSummary = true;
    std::vector<ListObject> records;
    // PopulateObjects orders these again, which turns the dragons round once more: C1, C2, D2, D1
    // is passed on as C1, C2, D1, D2.
    for (RewardListViewItem* item : Items()) records.push_back(item->ListObject());
    Engine::Ref<RewardOverlay> self(this);
    // This dialog closes as the summary's closing animation begins, or on its OnDismiss when it
    // has no such director. The listeners must be attached before PopulateObjects, which can
    // dismiss the summary immediately if no card is made.
    UIPlayableDirector* closing = summary->deActivateDirector.Get();
    if (closing != nullptr && closing->Director) {
        closing->Director->played.AddListener([self](Engine::Timeline&) {
            if (RewardOverlay* dialog = self.Get()) dialog->DismissSelected();
        });
    } else {
        summary->OnDismiss.AddListener([self](OverlayBase&) {
            if (RewardOverlay* dialog = self.Get()) dialog->DismissSelected();
        });
    }
    summary->PopulateObjects(records);
}

// Sends the tapped dragons to their pedestals before the dialog closes. The list is swapped out
// first, so a repeated or nested call finds it empty and no dragon is sent twice.
void RewardOverlay::DismissSelected() {
    std::vector<Engine::Ref<DragonRewardListViewItem>> dragons;
    dragons.swap(_tappedDragons);
    for (const Engine::Ref<DragonRewardListViewItem>& dragon : dragons)
        if (DragonRewardListViewItem* alive = dragon.Get()) alive->FlyDragonToPedestal();
    OverlayBase::DismissSelected();
}

// The _deactivated guard keeps a second call from launching the rewards again. Launches start from
// the cards' transforms, so they are issued before the base class deactivates the dialog. Cards
// without a bound record are passed over.
void RewardOverlay::DeActivate() {
    if (_deactivated) return;
    _deactivated = true;
    if (ComponentListItem* card = GoalItem.Get()) {
        card->ClearItem();
        card->SetListObject({});
    }
    if (LaunchRewardsOnDismiss) {
        auto* launcher = dynamic_cast<IRewardLauncher*>(_uiService.Get());
        for (RewardListViewItem* item : Items())
            if (std::shared_ptr<Core::RewardBaseData> record = item->RewardRecord(); record && launcher != nullptr)
                launcher->LaunchRewardToRecipient(item->transform(), record, true, false);
    }
    OverlayBase::DeActivate();
}

// RewardsConsumed is broadcast on every teardown, whether or not this dialog launched the rewards.
// The list's callback is dropped because it holds a raw pointer to this dialog.
void RewardOverlay::OnTeardown() {
    OverlayBase::OnTeardown();
    Core::Messenger::Broadcast(Core::MessageConstants::eMessageConstant::RewardsConsumed);
    if (CindervaleRewardListView* list = RewardListView.Get()) list->OnListItemSelected = nullptr;
}

ENGINE_COMPONENT(CindervaleRewardListView);
ENGINE_COMPONENT(RewardOverlay);

} // namespace Brasswick::UI
