/*
 * Turns the course of the bite minigame and the gacha's results into timelines, labels, bars and
 * lists. The minigame screen works on the level handed to GetReadyToBeginAscension; before that,
 * updates and taps have no stack to show. SetState changes phase by stopping the timelines
 * gathered at activation and playing one, while stack and completion effects play without changing
 * the phase. The reward screen fills its cards first and then scales them by their number; its
 * next button runs a replaceable action, which the gem bonus swaps for its own.
 */
#include "stage/AscensionViews.h"

#include <algorithm>
#include <cmath>

#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "economy/ICurrency.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextFormat.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionService.h"
#include "stage/AscensionUiSteps.h"
#include "stage/GachaService.h"

namespace Cindervale {

using Brasswick::UI::ListObject;

namespace {

// These three helpers accept null, so a layout that leaves an object or timeline unset loses only
// that effect.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void Play(Engine::Timeline* timeline) {
    if (timeline != nullptr) timeline->Play();
}

void Stop(Engine::Timeline* timeline) {
    if (timeline != nullptr) timeline->Stop();
}

} // namespace

// ---- progress list ---------------------------------------------------------------------

RichesInstance* AscensionDragonProgressListViewItem::Riches() const {
    // The entry's value is a boxed Ref, not a raw pointer. Null comes back both when the value
    // holds another type and when the Ref no longer leads to a stack, so callers check one thing.
    const Engine::Ref<RichesInstance>* riches = ListObject().As<Engine::Ref<RichesInstance>>();
    return riches ? riches->Get() : nullptr;
}

void AscensionDragonProgressListViewItem::Initialize() {
    ComponentListItem::Initialize();
    progressAnimator = Engine::Ref<Engine::Animator>(gameObject()->GetComponent<Engine::Animator>());
}

void AscensionDragonProgressListViewItem::SetState(RichesInstance::eState state) {
    if (Engine::Animator* animator = progressAnimator.Get()) animator->SetTrigger(RichesInstance::StateName(state));
}

void AscensionDragonProgressListViewItem::UpdateItem() {
    ComponentListItem::UpdateItem();
    if (RichesInstance* riches = Riches()) SetState(riches->State);
}

Brasswick::UI::LaunchAtTargetUIRecipient* AscensionDragonProgressListView::ProgressRecipient(int index) const {
    // The negative test must come before the cast, which would turn -1 into a huge index. With
    // three entries, 2 gives the last one and 3 gives null.
    if (index < 0 || static_cast<size_t>(index) >= ListItems.size()) return nullptr;
    const AscensionDragonProgressListViewItem* item = ListItems[static_cast<size_t>(index)].Get();
    return item != nullptr ? item->LaunchAtTargetUIRecipient.Get() : nullptr;
}

void AscensionDragonProgressListView::Initialize(const AscensionInstance& level) {
    std::vector<ListObject> objects;
    // Boxed in the level's order, so an entry's index in ProgressRecipient is the index of its
    // stack. Riches() can read back only a boxed Ref of this type.
    for (const auto& riches : level.RichesInstances) objects.push_back(ListObject::Box(riches));
    FillObjects(objects, true, true, {});
    for (const auto& item : ListItems)
        if (item)
            if (RichesInstance* riches = item->Riches()) item->SetState(riches->State);
}

// ---- minigame screen -------------------------------------------------------------------

void AscensionView::DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionView>& fields) {
    // Optional services may stay empty after resolving, which is why each use below checks its
    // service first.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("gameplayService", &AscensionView::gameplayService, optional);
    fields.Inject("ascensionService", &AscensionView::ascensionService, optional);
    fields.Inject("audioService", &AscensionView::audioService, optional);
    fields.Inject("gachaService", &AscensionView::gachaService, optional);
}

void AscensionView::Initialize() {
    ViewBase::Initialize();
    Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(CompleteButton.Get(), this, &AscensionView::CompleteButtonPressed);
    Engine::BindClick(DebugSkipButton.Get(), this, &AscensionView::DebugSkipAscension);
}

void AscensionView::Activate() {
    Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    ViewBase::Activate();
    SetActive(DebugMenu.Get(), Brasswick::Core::DevelopmentBuild::IsEnabled());
    // Gathered anew on each activation, and before SetState below, which stops exactly the
    // timelines in this list.
    playables.clear();
    for (Engine::Timeline* timeline : gameObject()->GetComponentsInChildren<Engine::Timeline>(true))
        playables.emplace_back(timeline);
    if (auto* audio = audioService.Get()) audio->PlayMusic(Ticwork::Cindervale::AudioTypes::eMusic::AscensionGameplay);
    SetActive(TapObject.Get(), false);
    SetState(eViewState::Activate);
}

Engine::Timeline* AscensionView::TimelineFor(eViewState state) const {
    switch (state) {
    case eViewState::Activate: return ActivationPlayable.Get();
    case eViewState::NIS: return NISPlayable.Get();
    case eViewState::AllowTap: return AllowTapPlayable.Get();
    case eViewState::GetReady: return GetReadyPlayable.Get();
    case eViewState::TimeOver: return TimeUpTimeline.Get();
    case eViewState::AllPilesComplete: return CompletedAllPilesPlayable.Get();
    // These states have no timeline, so entering them only stops what is playing. The closing
    // effect is played by OnMinigameComplete itself.
    case eViewState::Complete:
    case eViewState::None: break;
    }
    return nullptr;
}

void AscensionView::SetState(eViewState state) {
    // Stopping comes first because the state's own timeline can be in the list too; in the other
    // order it would be stopped right after it started. Setting the current state again therefore
    // restarts its timeline.
    for (const auto& timeline : playables) Stop(timeline.Get());
    ActiveState = state;
    Play(TimelineFor(state));
}

void AscensionView::ActivationDirectorComplete() {
    ViewBase::ActivationDirectorComplete();
    if (OnAscensionActivationComplete) OnAscensionActivationComplete();
}

void AscensionView::GetReadyToBeginAscension(AscensionInstance* level) {
    // From here on UpdateView, the taps and the complete button act on this level. A null level
    // still moves the screen to GetReady, but leaves the list as it was and the later calls
    // without a stack.
    ascensionInstance = Engine::Ref<AscensionInstance>(level);
    // Arms the complete button again for the new minigame; nothing else resets the flag.
    completePressed = false;
    SetState(eViewState::GetReady);
    if (level != nullptr)
        if (AscensionDragonProgressListView* list = DragonProgressList.Get()) list->Initialize(*level);
    // Written once per minigame, so a power that changes later is not shown. A power of 2.5 reads
    // "x 2.50", and without the service the neutral 1.0 reads "x 1.00".
    if (Engine::Label* power = AscensionPowerText.Get())
        power->SetText(Engine::TextFormat::Format("x {0:0.00}", {ascensionService ? ascensionService->GetAscensionPower(false) : 1.0}));
}

void AscensionView::UpdateView() {
    ViewBase::UpdateView();
    AscensionInstance* level = ascensionInstance.Get();
    if (level == nullptr) return;
    if (AscensionDragonProgressListView* list = DragonProgressList.Get()) list->UpdateList();
    Engine::Label* countdown = CountDownText.Get();
    if (ActiveState == eViewState::GetReady) {
        if (Brasswick::UI::CountDownTimer* start = level->MiniGameStartCountdownTimer.Get()) {
            const float remaining = start->RemainingTime;
            // Whole seconds are floored: 3.7 shows 3 and 1.0 shows 1. Below one second the tap
            // prompt takes the place of a 0 and the get-ready text is blanked.
            if (remaining >= 1.0f) {
                if (countdown != nullptr)
                    countdown->SetText(Engine::TextFormat::Format("{0:0}", {std::max(0.0, std::floor(static_cast<double>(remaining)))}));
            } else {
                if (Engine::Label* ready = GetReadyText.Get()) ready->SetText("");
                if (countdown != nullptr) countdown->SetText(Brasswick::Core::Localization::ScriptLocalization::Get(TapTerm));
            }
        }
    } else if (ActiveState == eViewState::AllowTap) {
        if (Brasswick::UI::CountDownTimer* game = level->AscensionCountdownTimer.Get(); game != nullptr && countdown != nullptr) {
            // The label is visible only while the game timer is active. The remaining time is not
            // floored here, unlike in the start countdown, and is clamped so that an overrun timer
            // shows 0 and not a negative number.
            countdown->SetEnabled(game->Active);
            countdown->SetText(Engine::TextFormat::Format("{0:0}", {std::max(0.0, static_cast<double>(game->RemainingTime))}));
        }
    }
}

// Opens tapping on the current stack and sizes the bar to its bites. It does not touch
// ActiveState, so the AllowTap timeline and the game countdown still need SetState. Without an
// active stack the bar keeps its old maximum but is emptied all the same.
void AscensionView::AllowTap() {
    SetActive(TapObject.Get(), true);
    AscensionInstance* level = ascensionInstance.Get();
    RichesInstance* riches = level ? level->ActiveRiches() : nullptr;
    if (Brasswick::UI::FillableBar* bar = CurrentPileProgress.Get()) {
        if (riches != nullptr) bar->SetMaxValue(static_cast<double>(riches->MaxNumBites), false);
        bar->SetCurrentValue(0.0);
    }
}

void AscensionView::Tapped() {
    AscensionInstance* level = ascensionInstance.Get();
    RichesInstance* riches = level ? level->ActiveRiches() : nullptr;
    // The bar takes the stack's own bite count instead of adding one, so a repeated or missed call
    // cannot make it drift: after 2 of 5 bites it stands at 2 out of 5.
    if (Brasswick::UI::FillableBar* bar = CurrentPileProgress.Get(); bar != nullptr && riches != nullptr)
        bar->SetCurrentValue(static_cast<double>(riches->CurrNumBites));
}

void AscensionView::BetweenTaps() { SetActive(TapObject.Get(), false); }

void AscensionView::OnPileComplete() {
    // Only the value is cleared; the maximum stays that of the finished stack until AllowTap reads
    // the next one.
    if (Brasswick::UI::FillableBar* bar = CurrentPileProgress.Get()) bar->SetCurrentValue(0.0);
    Play(progressFullPlayable.Get());
}

void AscensionView::OnMinigameComplete() {
    SetActive(TapObject.Get(), false);
    // Clears the flag that DebugSkipAscension sets, so a forced end does not carry over if the
    // level is used again.
    if (AscensionInstance* level = ascensionInstance.Get()) level->ForceCompleteAscension = false;
    Play(CompletePlayable.Get());
}

void AscensionView::CompleteButtonPressed() {
    if (completePressed) return;
    // Set before the calls below, so a press that arrives while they run is ignored too. The level
    // is completed first, and only then is the service asked to report.
    completePressed = true;
    if (AscensionInstance* level = ascensionInstance.Get()) level->CompleteAscension();
    if (ascensionService) ascensionService->CompleteAscension();
}

void AscensionView::DebugSkipAscension() {
    // The button checks the build itself and does not rely on Activate having hidden the debug
    // menu.
    if (!Brasswick::Core::DevelopmentBuild::IsEnabled()) return;
    AscensionInstance* level = ascensionInstance.Get();
    if (level == nullptr) return;
    level->SetAllPilesComplete();
    level->ForceCompleteAscension = true;
}

// ---- reward screen ---------------------------------------------------------------------

void AscensionRewardView::DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionRewardView>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("ascensionService", &AscensionRewardView::ascensionService, optional);
    fields.Inject("gachaService", &AscensionRewardView::gachaService, optional);
    fields.Inject("imageService", &AscensionRewardView::imageService, optional);
    fields.Inject("ticworkService", &AscensionRewardView::ticworkService, optional);
}

void AscensionRewardView::Initialize() {
    ViewBase::Initialize();
    Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // Bound here and not in Activate, which runs at every showing of the kept screen and would
    // bind the same button again.
    Engine::BindClick(NextButton.Get(), this, &AscensionRewardView::NextButtonPressed);
}

void AscensionRewardView::Activate() {
    Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    ViewBase::Activate();
    // The screen is kept between days: what the last gacha's end showed is hidden again, so
    // next shows only once this gacha is through.
    if (NextButton) NextButton->gameObject()->SetActive(false);
    if (PrizeCountText) PrizeCountText->gameObject()->SetActive(false);
    if (GemBonusHolder) GemBonusHolder->SetActive(false);
    // The icon needs the service, the currency and its image in turn; if one is missing, the
    // images keep the sprite they have.
    std::shared_ptr<Ticwork::ICurrency> hard =
        ticworkService ? ticworkService->GetCurrencyFromTag(CategoryEnums::eTagCategory::shrd_tag_currency_hard) : nullptr;
    if (hard && imageService)
        if (CindervaleImageService::Sprite sprite = imageService->GetCurrencyImage(hard->staticDataId()))
            for (const auto& image : HardCurrencyImages)
                if (image) image->SetSprite(sprite->name);
    if (Brasswick::UI::FillableBar* bar = HardCurrencyBonusBar.Get()) {
        // The bar runs up to the total bonus but starts at the default one: with a default of 10
        // and a total of 25 it opens at 10 of 25. Without the gacha service both are the default,
        // so it opens full.
        bar->SetMaxValue(gachaService ? gachaService->GetTotalHardCurrencyBonus()
                                      : Brasswick::Core::GameplayTuning::Config().DefaultHardCurrencyGachaBonus,
                         false);
        bar->SetCurrentValue(Brasswick::Core::GameplayTuning::Config().DefaultHardCurrencyGachaBonus);
    }
}

void AscensionRewardView::DeActivate() {
    // The cards are cleared while the view is still active, so the next showing starts with an
    // empty list.
    Cleanup();
    ViewBase::DeActivate();
}

void AscensionRewardView::Cleanup() {
    if (Brasswick::UI::CindervaleRewardListView* list = RewardListView.Get()) list->ClearList(false);
}

// Does nothing until an action is set. The action is not cleared after a press, so a further press
// runs it again unless it has been replaced.
void AscensionRewardView::NextButtonPressed() {
    if (OnNextRequested) {
        // The action may replace itself.
        std::function<void()> next = OnNextRequested;
        next();
    }
}

void AscensionRewardView::GachaComplete(bool showGemBonus) {
    Play(showGemBonus ? GachaCompletePlayable.Get() : GachaCompletePlayableNoGem.Get());
}

void AscensionRewardView::ShowNextButton() { Play(ShowNextButtonPlayable.Get()); }

void AscensionRewardView::ShowGachaRewards(const std::vector<std::shared_ptr<RewardData>>& rewards) {
    // The text is set before the list is looked up, so the count appears even in a layout without
    // a list. With 3 rewards out of 5 possible the term is given 3 and 5, and without the service
    // the second number is 0.
    if (Engine::Label* count = PrizeCountText.Get())
        count->SetText(Engine::TextFormat::Format(Brasswick::Core::Localization::ScriptLocalization::Get(PrizeCountTerm),
                                      {static_cast<int64_t>(rewards.size()),
                                       static_cast<int64_t>(ascensionService ? ascensionService->GetPotentialRewardCount() : 0)}));
    Brasswick::UI::CindervaleRewardListView* list = RewardListView.Get();
    if (list == nullptr) return;
    std::vector<ListObject> objects;
    for (const auto& reward : rewards)
        if (reward) objects.push_back(ListObject::Of(reward));
    // The order matters: the layout counts the cards, so they must exist first, and they start
    // their show timelines only once scaled.
    list->FillObjects(objects, true, false, {});
    RefreshCardLayout();
    for (const auto& item : list->ListItems)
        if (Brasswick::UI::RewardListViewItem* card = item.Get()) {
            // Set before ShowReward, so the choice of timeline is in place when the card starts to
            // show.
            card->UseBasicShowTimeline = true;
            card->ShowReward();
        }
}

void AscensionRewardView::RefreshCardLayout() {
    Brasswick::UI::CindervaleRewardListView* list = RewardListView.Get();
    if (list == nullptr) return;
    Engine::Transform* parent = list->ListParent ? list->ListParent.Get() : list->transform();
    // The curve is read at the number of children under the parent, cards or not. If it gives 0.8
    // for 6 children, the whole parent shrinks to 0.8 in width and height, while depth stays 1.
    const float scale = CardCountToScaleCurve.Evaluate(static_cast<float>(parent->childCount()));
    parent->SetLocalScale(Engine::Vector3(scale, scale, 1.0f));
}

void AscensionRewardView::ShowCurrencyRewards() {
    Play(BeginGemBonusPlayable.Get());
    Stop(GachaCompletePlayable.Get());
    Stop(GachaCompletePlayableNoGem.Get());
    Stop(GemBonusCompletePlayable.Get());
    Engine::Ref<GachaService> gacha = gachaService;
    // Captures the service reference and not the view, and looks it up at the press; if the
    // service is gone by then, the press does nothing. This replaces whatever action was set
    // before.
    OnNextRequested = [gacha] {
        if (GachaService* service = gacha.Get()) service->GemBonusChorographyComplete();
    };
}

// Also the end of the gem bonus, through GemRewardsComplete. It stops the other three gacha and
// bonus timelines so that only the closing one runs, and leaves the next action as it is.
void AscensionRewardView::ShowRewardsComplete() {
    Stop(GachaCompletePlayable.Get());
    Stop(GachaCompletePlayableNoGem.Get());
    Stop(BeginGemBonusPlayable.Get());
    Play(GemBonusCompletePlayable.Get());
}

void AscensionRewardView::SetGemBonus(double amount) {
    if (Brasswick::UI::FillableBar* bar = HardCurrencyBonusBar.Get()) bar->SetCurrentValue(amount);
}

void AscensionRewardView::IncrementGemBonus(double amount) {
    if (Brasswick::UI::FillableBar* bar = HardCurrencyBonusBar.Get())
        bar->SetCurrentValue(bar->CurrentValueDouble() + amount);
}

ENGINE_COMPONENT(AscensionDragonProgressListViewItem);
ENGINE_COMPONENT(AscensionDragonProgressListView);
ENGINE_COMPONENT(AscensionView);
ENGINE_COMPONENT(AscensionRewardView);

} // namespace Cindervale
