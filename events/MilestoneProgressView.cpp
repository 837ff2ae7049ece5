/*
 * Feeds the milestone widget from two sources: the stage's event content supplies the milestones
 * and the active one, while the game's current event settings supply completion, overall progress
 * and the reward mapping. Initialize detaches the handlers of the previous set-up, swaps in the
 * new content and bus, then subscribes and draws once. After that events drive it: a completed
 * milestone redraws marks, bar and reward, a gain of the event currency moves just the bar, and a
 * messenger message reloads just the reward. The reward is loaded in a coroutine that may still be
 * suspended when the view goes away, so it looks the view up again after the load.
 */
#include "events/MilestoneProgressView.h"

#include <exception>
#include <string>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "events/CindervaleLiveEventService.h"
#include "events/EventRewardOverlay.h"
#include "game/content/CindervaleEventContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/LoaderService.h"
#include "idle/Main.h"
#include "idle/NumberFormatter.h"
#include "idle/StageEvents.h"
#include "idle/TimerService.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "kernel/RandomService.h"
#include "game/content/RewardData.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/IEventContent.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"
#include "stage/AscensionUiSteps.h"
#include "store/promotions/PromoDealOverlay.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardListViewItem.h"

namespace Cindervale {

using Ticwork::Cindervale::CindervaleEventContent;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::PromoDealTimer;

namespace {
// Messenger key shared by Initialize, which adds the listener, and OnTeardown, which removes it;
// both must use the same text or the listener stays behind.
constexpr const char* kActiveEventMilestoneSet = "ActiveEventMilestoneSet";
}

// All three are optional, so a missing binding leaves the field empty instead of failing the
// set-up. Initialize therefore tests the bridge before each lookup made through it.
void MilestoneProgressView::DeclareInjectedFields(Brasswick::Core::InjectedFields<MilestoneProgressView>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("ticworkService", &MilestoneProgressView::ticworkService, optional);
    fields.Inject("randomService", &MilestoneProgressView::randomService, optional);
    fields.Inject("uiService", &MilestoneProgressView::uiService, optional);
}

// Reads the settings from the game object on each call instead of caching them, so callers follow
// a change of event. Null when Initialize found no CindervaleMain or when the game has no event
// settings; every caller has to allow for that.
std::shared_ptr<CindervaleEventSettings> MilestoneProgressView::CurrentEventSettings() const {
    const CindervaleMain* game = main.Get();
    return game != nullptr ? game->EventSettings() : nullptr;
}

// Unsubscribes in both modes, so calling it with true twice still leaves one subscription per
// event. This relies on delegates built from the same object and method comparing equal, as new
// ones are made on each call.
void MilestoneProgressView::SubscribeBus(bool subscribe) {
    if (!eventManager) return;
    const auto stage = Engine::MakeDelegate(this, &MilestoneProgressView::OnStageInitialized);
    const auto milestone = Engine::MakeDelegate(this, &MilestoneProgressView::OnMilestoneCompleted);
    eventManager->Unsubscribe<Ticwork::StageInitializedEvent>(stage);
    eventManager->Unsubscribe<Ticwork::MilestoneCompletedPlayerEvent>(milestone);
    if (!subscribe) return;
    eventManager->Subscribe<Ticwork::StageInitializedEvent>(stage);
    eventManager->Subscribe<Ticwork::MilestoneCompletedPlayerEvent>(milestone);
}

// The subscription is tied to one currency instance, so it can be removed only while
// _targetCurrency and eventManager are still the ones it was made with. Change either field only
// after calling this with false.
void MilestoneProgressView::SubscribeCurrency(bool subscribe) {
    if (!eventManager || !_targetCurrency) return;
    const auto changed = Engine::MakeDelegate(this, &MilestoneProgressView::OnCurrencyChanged);
    eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(changed, Ticwork::EventInstance(_targetCurrency));
    if (subscribe)
        eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(changed, Ticwork::EventInstance(_targetCurrency));
}

void MilestoneProgressView::Initialize(std::shared_ptr<Ticwork::IContent> aContent,
                                       std::shared_ptr<Ticwork::IEventManager> aEventManager) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    TicworkService* bridge = ticworkService.Get();
    timerService = bridge ? bridge->ResolveFromTicwork<Ticwork::ITimerService>() : nullptr;
    std::shared_ptr<Ticwork::Main> framework = bridge ? bridge->ResolveFromTicwork<Ticwork::Main>() : nullptr;
    // The cast yields an empty reference if the framework's Main is missing or is of another type;
    // CurrentEventSettings then returns null and the event part of the set-up is skipped.
    main = Engine::Ref<CindervaleMain>(dynamic_cast<CindervaleMain*>(framework.get()));
    rewardManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IRewardManager>() : nullptr;
    currencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    loaderService = bridge ? bridge->ResolveFromTicwork<Ticwork::ILoaderService>() : nullptr;

    // What an earlier set-up subscribed goes first, also on a bus that is being replaced.
    SubscribeBus(false);
    SubscribeCurrency(false);
    // Reset here because the block below may be skipped; a currency left over from an earlier
    // event would otherwise be picked up by the next SubscribeCurrency call.
    _targetCurrency = nullptr;
    content = std::move(aContent);
    // Null for content that is not an event's. UpdateProgression, UpdateCurrentMilestoneProgress
    // and UpdateReward take that as having no milestones.
    eventContent = std::dynamic_pointer_cast<CindervaleEventContent>(content);
    eventManager = std::move(aEventManager);
    SubscribeBus(true);

    if (const std::shared_ptr<CindervaleEventSettings> settings = CurrentEventSettings()) {
        // The currency comes from the settings of the loaded content, not from the game's current
        // settings tested above, so it is the one belonging to the world being played.
        const std::shared_ptr<CindervaleEventSettings> worldSettings =
            eventContent ? eventContent->cindervaleEventSettings() : nullptr;
        const auto data = worldSettings ? worldSettings->cindervaleEventSettingsData() : nullptr;
        // Without a currency manager or settings data the target stays null, and the
        // SubscribeCurrency call that follows returns without subscribing.
        _targetCurrency = currencyManager && data ? currencyManager->GetCurrency(data->gameCurrencyId()) : nullptr;
        SubscribeCurrency(true);

        Brasswick::UI::RichTextExtension::SetLocalizedText(EventTimerText.Get(), "");
        // Dropped before a new one starts, or the countdown of the previous set-up would go on
        // calling RefreshTimeText beside it.
        PromoDealTimer::Drop(_timer);
        _timer = PromoDealTimer::Start(timerService, [this] { RefreshTimeText(); });

        UpdateProgression(false);
        UpdateReward();
    }

    // Registered outside the settings block, so the view listens in every content. Removing first
    // keeps a repeated set-up from being called twice per message.
    const auto listener = Engine::MakeDelegate(this, &MilestoneProgressView::OnActiveMilestoneSet);
    Brasswick::Core::Messenger::RemoveListener(kActiveEventMilestoneSet, listener);
    Brasswick::Core::Messenger::AddListener(kActiveEventMilestoneSet, listener);
    // Tells OnTeardown that there is a listener to remove; a view that was never initialized skips
    // that step.
    _messageListening = true;
    Engine::BindClick(RewardButton.Get(), this, &MilestoneProgressView::OnRewardSelected);
}

// Can be followed by another Initialize: the services, the content and the bus stay referenced.
// The messenger listener also stays, and goes only in OnTeardown.
void MilestoneProgressView::Clear() {
    SubscribeBus(false);
    SubscribeCurrency(false);
    PromoDealTimer::Drop(_timer);
    if (auto* list = MilestoneProgressList.Get()) list->ClearList(true);
    if (auto* rewards = RewardView.Get()) rewards->ClearList(true);
}

// The timer callback and the delegates hold a plain pointer to this view, so all of them must be
// released here, before the object is gone. Unlike Clear, it leaves the child lists alone.
void MilestoneProgressView::OnTeardown() {
    BaseBehaviour::OnTeardown();
    PromoDealTimer::Drop(_timer);
    SubscribeBus(false);
    SubscribeCurrency(false);
    if (_messageListening)
        Brasswick::Core::Messenger::RemoveListener(kActiveEventMilestoneSet,
                                                   Engine::MakeDelegate(this, &MilestoneProgressView::OnActiveMilestoneSet));
    _messageListening = false;
}

void MilestoneProgressView::RefreshTimeText() {
    if (const std::shared_ptr<CindervaleEventSettings> settings = CurrentEventSettings())
        CindervaleLiveEventService::UpdateTimeText(EventTimerText.Get(), settings);
}

void MilestoneProgressView::OnActiveMilestoneSet() { UpdateReward(); }

void MilestoneProgressView::OnStageInitialized(Ticwork::StageInitializedEvent& initialized) { (void)initialized; }

void MilestoneProgressView::OnMilestoneCompleted(Ticwork::MilestoneCompletedPlayerEvent& completed) {
    (void)completed;
    UpdateProgression(true);
    UpdateReward();
    if (Engine::Timeline* playable = MilestoneCompletePlayable.Get()) playable->Play();
}

void MilestoneProgressView::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& changed) {
    // Spending the currency gives a negative difference and does not touch the bar; only gains
    // lead to a recalculation.
    if (changed.difference() > 0) UpdateCurrentMilestoneProgress();
}

// Rebuilds all marks from the settings on each call, whatever the argument says, so set-up and
// completion take the same path. The bar is updated before the list is looked up, and so works
// without one.
void MilestoneProgressView::UpdateProgression(bool milestoneCompleted) {
    (void)milestoneCompleted;
    if (!eventContent || !eventContent->currentStage()) return;
    UpdateCurrentMilestoneProgress();
    auto* list = MilestoneProgressList.Get();
    if (list == nullptr) return;
    const std::vector<std::shared_ptr<Ticwork::IMilestone>>& milestones = eventContent->milestones();
    std::vector<int32_t> indexes;
    for (size_t i = 0; i < milestones.size(); ++i) indexes.push_back(static_cast<int32_t>(i));
    list->FillList(indexes, true, true);
    const std::shared_ptr<CindervaleEventSettings> settings = CurrentEventSettings();
    MilestoneProgressListItem* newest = nullptr;
    // Item i stands for milestone i because the list was filled with the indexes 0 to n-1. The
    // double bound covers a list whose item count differs from the number of milestones.
    for (size_t i = 0; i < list->ListItems.size() && i < milestones.size(); ++i) {
        MilestoneProgressListItem* item = list->ListItems[i].Get();
        if (item == nullptr) continue;
        const bool complete = settings && milestones[i] && settings->IsMilestoneComplete(milestones[i]->instanceId());
        item->SetComplete(complete);
        // Ends up as the last complete mark in list order, not in order of time: with marks 0 and
        // 1 complete and 2 open, mark 1 is animated.
        if (complete) newest = item;
    }
    if (newest != nullptr) newest->PlayCompleteAnimation();
}

// Pure calculation without access to the view. Each case changes only the fields that differ from
// the BarValues defaults, which are a shown maximum of 1 and a current value of 0.
MilestoneProgressView::BarValues MilestoneProgressView::MilestoneBar(
    const std::vector<std::shared_ptr<Ticwork::IMilestone>>& milestones, const Ticwork::IMilestone* activeMilestone,
    bool allCompleted, double eventProgress) {
    BarValues bar;
    // Tested before allCompleted, so a missing active milestone gives 0 of 1 even when all are
    // done.
    if (activeMilestone == nullptr) {
        bar.currentFromMax = true;
        return bar;
    }
    if (allCompleted) {
        bar.showMaxValue = false;
        bar.currentFromMax = true;
        bar.currentValue = eventProgress;
        return bar;
    }
    double total = 0;
    double sum = 0;
    // Targets 100, 200 and 300 with the second active at 0.5: the first adds 100 to both sums, the
    // second adds 200 to total and 100 to sum, and the loop stops. The bar shows 200 of 300, and
    // the third target is left out.
    for (const std::shared_ptr<Ticwork::IMilestone>& milestone : milestones) {
        if (!milestone) continue;
        total += milestone->targetProgression();
        if (milestone.get() == activeMilestone) {
            sum += milestone->targetProgression() * milestone->normalizedProgress();
            break;
        }
        sum += milestone->targetProgression();
    }
    bar.maxValue = total;
    bar.currentValue = sum;
    return bar;
}

void MilestoneProgressView::UpdateCurrentMilestoneProgress() {
    Brasswick::UI::TicworkFillableBar* bar = ActiveMilestoneProgressBar.Get();
    if (bar == nullptr) return;
    // Held as a shared pointer for the whole method, since MilestoneBar gets only the raw pointer.
    std::shared_ptr<Ticwork::IMilestone> active = eventContent ? eventContent->activeMilestone() : nullptr;
    const std::shared_ptr<CindervaleEventSettings> settings = CurrentEventSettings();
    const BarValues values =
        eventContent ? MilestoneBar(eventContent->milestones(), active.get(), eventContent->AreMilestonesCompleted(),
                                    settings ? settings->Progress() : 0)
                     : MilestoneBar({}, nullptr, false, 0);
    bar->ShowMaxValue = values.showMaxValue;
    // The maximum must go first: with currentFromMax it also sets the current value, which
    // SetCurrentValue then replaces. In the opposite order a bar with nothing active would end up
    // full.
    bar->SetMaxValue(values.maxValue, values.currentFromMax);
    bar->SetCurrentValue(values.currentValue);
}

Engine::Task<void> MilestoneProgressView::UpdateReward() { return UpdateRewardAsync(Engine::Ref<MilestoneProgressView>(this)); }

// Static, with a reference in place of this, so that the suspended coroutine does not depend on
// the view still existing. Its callers do not await it, so the failures it expects are logged here
// and end the refresh.
Engine::Task<void> MilestoneProgressView::UpdateRewardAsync(Engine::Ref<MilestoneProgressView> self) {
    MilestoneProgressView* view = self.Get();
    if (view == nullptr) co_return;
    std::shared_ptr<Ticwork::IMilestone> active = view->eventContent ? view->eventContent->activeMilestone() : nullptr;
    if (Brasswick::UI::CindervaleRewardListView* rewards = view->RewardView.Get())
        rewards->gameObject()->SetActive(active != nullptr);
    if (!active) co_return;
    const std::shared_ptr<CindervaleEventSettings> settings = view->CurrentEventSettings();
    const auto data = settings ? settings->cindervaleEventSettingsData() : nullptr;
    // A local copy keeps the loader alive during the load even if the view and its own pointer go
    // away.
    std::shared_ptr<Ticwork::ILoaderService> loader = view->loaderService;
    if (!data || !loader) co_return;
    const std::string milestoneId = active->staticDataId();
    std::string rewardId;
    try {
        rewardId = data->GetMappedRewardId(milestoneId);
    } catch (const std::exception& exception) {
        // No reward mapped for the milestone: this refresh ends here.
        Engine::Log::Error(exception.what());
        co_return;
    }

    const std::string notFound = "Unable to find reward " + rewardId + " from milestone " + milestoneId;
    std::shared_ptr<Ticwork::IReward> reward;
    try {
        reward = co_await loader->LoadEntity<Ticwork::IReward, Ticwork::IRewardData>(rewardId);
    } catch (const std::exception&) {
        Engine::Log::Error(notFound);
        co_return;
    }
    if (!reward) {
        Engine::Log::Error(notFound);
        co_return;
    }
    // The reward list is filled from an amount and a currency id, which only a CurrencyReward
    // supplies; other kinds are logged and leave the list as it is.
    auto currencyReward = std::dynamic_pointer_cast<Ticwork::CurrencyReward>(reward);
    const std::shared_ptr<Ticwork::CurrencyRewardData> rewardData =
        currencyReward ? currencyReward->currencyRewardData() : nullptr;
    if (!rewardData) {
        Engine::Log::Error("Reward " + rewardId + " is not a currency reward");
        co_return;
    }

    // The view or its list may have gone during the load, so both are fetched again; the pointer
    // taken before the co_await must not be used past it.
    view = self.Get();
    Brasswick::UI::CindervaleRewardListView* rewards = view != nullptr ? view->RewardView.Get() : nullptr;
    if (rewards == nullptr) co_return;
    auto record = std::make_shared<RewardData>();
    record->RewardID = rewardData->currencyId();
    record->RewardTypeString = rewardId;
    record->RewardAmount = rewardData->max();
    record->RewardAmountString = Ticwork::Tools::Common::NumberFormatter::FormatDouble(rewardData->max(), true);
    rewards->FillList(std::vector<std::shared_ptr<RewardData>>{record}, true, false);
    for (const Engine::Ref<Brasswick::UI::RewardListViewItem>& item : rewards->ListItems)
        if (Brasswick::UI::RewardListViewItem* alive = item.Get()) {
            // Set before ShowReward so that the flag is already in place when the item is shown.
            alive->UseBasicShowTimeline = true;
            alive->ShowReward();
        }
}

void MilestoneProgressView::OnRewardSelected() {
    const std::shared_ptr<CindervaleEventSettings> settings = CurrentEventSettings();
    using Overlay = Brasswick::UI::CindervaleUIService::eOverlayTypes;
    Brasswick::UI::OverlayBase* overlay = AscensionUiSteps::TryShowOverlay(
        uiService.Get(), Brasswick::UI::CindervaleUIService::Name(Overlay::OverlayEventRewards));
    // The cast also covers a null result, so nothing happens when no overlay was opened or it is
    // of another type.
    if (auto* dialog = dynamic_cast<EventRewardOverlay*>(overlay)) dialog->SetEvent(settings, false);
}

ENGINE_COMPONENT(MilestoneProgressListItem);
ENGINE_COMPONENT(MilestoneProgressList);
ENGINE_COMPONENT(MilestoneProgressView);

} // namespace Cindervale
