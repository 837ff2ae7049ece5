/*
 * Drives the event dialog from one event settings object. Initialize resolves the services and
 * binds the three buttons; SetEvent stores the event and pushes it into the title, description,
 * countdown, top prize, reward rows and timeline. The button handlers then work from the stored
 * _event, and ShowDescription applies showingDescription to the two pages. SetEvent can be called
 * again with another event because it drops the running timer first. Claiming runs as a coroutine
 * that can outlive the dialog, so it holds a reference that it checks again after waiting.
 */
#include "events/EventRewardOverlay.h"

#include <exception>
#include <string_view>
#include <vector>

#include "assets/CindervaleImageService.h"
#include "collection/DragonCardView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/RichText.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/CurrencyAssetData.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "idle/Main.h"
#include "idle/TimerService.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/CurrencyReward.h"
#include "stage/AscensionUiSteps.h"
#include "stage/DragonData.h"
#include "store/promotions/PromoDealOverlay.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/Visibility.h"
#include "ui/core/UIService.h"

namespace Cindervale {

using Brasswick::UI::SetVisible;

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::OverlayBase;
using Brasswick::UI::RichTextExtension;
using Brasswick::UI::UIService;
using Ticwork::Cindervale::PromoDealTimer;

namespace {

// The search continues behind the inserted text, so a replacement that contains the tag is not
// expanded again. With from "ab" and to "abab", "ab-ab" first becomes "abab-ab", the search
// resumes at 4 and the result is "abab-abab". An empty from would match at every position, hence
// the early return.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void EventRewardOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<EventRewardOverlay>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &EventRewardOverlay::_ticworkService, optional);
    fields.Inject("_uiService", &EventRewardOverlay::_uiService, optional);
    fields.Inject("_liveEventService", &EventRewardOverlay::_liveEventService, optional);
    fields.Inject("_databaseService", &EventRewardOverlay::_databaseService, optional);
    fields.Inject("_imageService", &EventRewardOverlay::_imageService, optional);
}

void EventRewardOverlay::Initialize() {
    OverlayBase::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(StartButton.Get(), this, &EventRewardOverlay::StartEvent);
    Engine::BindClick(ClaimButton.Get(), this, &EventRewardOverlay::ClaimRewards);
    Engine::BindClick(SwapViewButton.Get(), this, &EventRewardOverlay::ToggleDescription);
}

void EventRewardOverlay::SetEvent(std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings,
                                  bool showDescription) {
    if (!_ticworkService && Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    _event = std::move(eventSettings);
    showingDescription = showDescription;
    // Dropped before the null check, so passing no event also stops the old countdown; the rest of
    // the dialog keeps its last content in that case.
    PromoDealTimer::Drop(_timer);
    if (!_event) return;
    TicworkService* bridge = _ticworkService.Get();

    if (TimeText) {
        // The callback captures this without owning it, so the timer must be dropped before the
        // overlay goes away, as OnTeardown does.
        _timer = PromoDealTimer::Start(bridge ? bridge->ResolveFromTicwork<Ticwork::ITimerService>() : nullptr,
                                       [this] { RefreshTimeText(); });
        RefreshTimeText();
    }

    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettingsData>& data = _event->cindervaleEventSettingsData();
    const bool inProgress = _event->isActive();
    // The rich-text label wins over the plain one when both are set. An active event without data
    // also gets the coming-soon caption.
    if (Engine::Label* title = TitleRichText ? TitleRichText.Get() : Title.Get())
        RichTextExtension::SetLocalizedText(
            title, inProgress && data ? ScriptLocalization::Get(data->title(), true)
                                      : ScriptLocalization::Get("TXT_EVENT_COMINGSOON"));
    if (Engine::Label* description = DescriptionRichText ? DescriptionRichText.Get() : Description.Get()) {
        std::string text = data ? ScriptLocalization::Get(data->description(), true) : std::string();
        ReplaceTags(text, _event->CurrencyAssetData().get());
        RichTextExtension::SetLocalizedText(description, text);
    }
    if (Engine::Button* start = StartButton.Get()) start->gameObject()->SetActive(inProgress);

    SetupTopPrize();

    if (EventRewardListView* list = RewardListView.Get()) {
        std::vector<Brasswick::UI::ListObject> rows;
        // Each row shares ownership of the event and holds its own copy of the pair, so it does
        // not depend on the overlay's _event staying the same.
        if (data)
            for (const Ticwork::MilestoneRewardPair& pair : data->milestoneRewards())
                rows.push_back(Brasswick::UI::ListObject::Box(EventRewardListViewItem::EventRewardListItemData{_event, pair}));
        list->FillList(rows, true, true);
    }

    _content = bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    std::shared_ptr<Ticwork::Main> framework = bridge ? bridge->ResolveFromTicwork<Ticwork::Main>() : nullptr;
    // framework keeps the object alive while the raw main pointer is in use. The cast gives null
    // for another Main class, and the dialog then plays the not-in-event timeline.
    auto* main = dynamic_cast<CindervaleMain*>(framework.get());
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> running = main ? main->EventSettings() : nullptr;
    // The running event is matched by id and not by pointer, so a different settings object for
    // the same event still counts.
    const bool inThisEvent = running && data && running->instanceId() == data->id();
    if (Engine::Timeline* playable = inThisEvent ? InEventPlayable.Get() : NotInEventPlayable.Get()) playable->Play();

    ShowDescription();
}

void EventRewardOverlay::RefreshTimeText() {
    if (_event) CindervaleLiveEventService::UpdateTimeText(TimeText.Get(), _event);
}

void EventRewardOverlay::ReplaceTags(std::string& toReplace, const Ticwork::Cindervale::CurrencyAssetData* currencyAsset) {
    if (currencyAsset == nullptr) return;
    ReplaceAll(toReplace, "shrd_tag_currency_game", currencyAsset->GameCurrencyName());
    ReplaceAll(toReplace, "shrd_tag_currency_soft", currencyAsset->SoftCurrencyName());
}

void EventRewardOverlay::SetupTopPrize() {
    const std::shared_ptr<Ticwork::CurrencyRewardData>& prize = _event ? _event->TopPrizeRewardData() : nullptr;
    if (!prize) return;
    // Equal ends print one number: 5 and 5 give "5", while 5 and 10 give "5-10". Unlike
    // AmountTextFor there is no leading x.
    const std::string amount = prize->min() == prize->max()
                                   ? Engine::TextFormat::Format("{0}", {prize->min()})
                                   : Engine::TextFormat::Format("{0}-{1}", {prize->min(), prize->max()});
    std::shared_ptr<DragonData> dragon =
        _databaseService ? _databaseService->DragonDataFromCurrency(prize->currencyId()) : nullptr;
    if (DragonCardViewItem* card = TopPrizeDragon.Get(); card != nullptr && dragon) {
        // The fields are set before Initialize so that it runs with them in place. A currency
        // without a dragon leaves the card untouched but still gets the text below.
        card->ShowDragonActorView = false;
        card->DragonData = dragon;
        card->Initialize();
    }
    if (Engine::Label* label = TopPrizeText.Get())
        RichTextExtension::SetLocalizedText(
            label, Engine::TextFormat::Format(ScriptLocalization::Get("TXT_EVENT_TOP_PRIZE_DESCRIPTION_AMOUNT"),
                                              {amount, std::string()}) +
                       " " + ScriptLocalization::Get("TXT_EVENT_CARDS"));
}

// The caption names the page a press leads to, not the one on view: with showingDescription true
// it is the rewards caption. Without a description object there is nothing to swap, so the list
// and the caption stay untouched too.
void EventRewardOverlay::ShowDescription() {
    Engine::GameObject* description = DescriptionObject.Get();
    if (description == nullptr) return;
    description->SetActive(showingDescription);
    if (EventRewardListView* list = RewardListView.Get()) list->gameObject()->SetActive(!showingDescription);
    RichTextExtension::SetLocalizedText(
        SwapViewButtonText.Get(),
        Engine::RichText::ToUpper(ScriptLocalization::Get(showingDescription ? "TXT_EVENT_REWARDS_BUTTON"
                                                                             : "TXT_EVENT_DESCRIPTION_BUTTON")));
}

void EventRewardOverlay::ToggleDescription() {
    showingDescription = !showingDescription;
    ShowDescription();
}

void EventRewardOverlay::ShowRewards() {
    SetVisible(DescriptionObject.Get(), false);
    if (EventRewardListView* list = RewardListView.Get()) list->gameObject()->SetActive(true);
}

void EventRewardOverlay::StartEvent() {
    // Both pointers are copied before the dismissal, so the event and the service stay usable even
    // if closing releases the overlay's members.
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> event = _event;
    std::shared_ptr<CindervaleLiveEventService> liveEvents = _liveEventService;
    DismissSelected();
    if (!event || !event->isActive() || !liveEvents) return;
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettingsData>& data = event->cindervaleEventSettingsData();
    if (data) liveEvents->LoadContent(data->eventContentId(), data->id());
}

void EventRewardOverlay::ClaimRewards() {
    if (_claiming || !_event) return;
    _claiming = true;
    ClaimRewardsAsync(Engine::Ref<EventRewardOverlay>(this));
}

Engine::Task<void> EventRewardOverlay::ClaimRewardsAsync(Engine::Ref<EventRewardOverlay> self) {
    // This raw pointer is used only up to the co_await. The overlay may be gone afterwards, so
    // self is asked again there, while the local event keeps the settings alive during the claim.
    EventRewardOverlay* overlay = self.Get();
    if (overlay == nullptr) co_return;
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> event = overlay->_event;
    // One waiting dialog for the claim step and the end-of-event flow it starts: showing it
    // again there answers this one, so it closes when the claim step returns.
    Engine::Ref<OverlayBase> waiting(AscensionUiSteps::TryShowOverlay(
        overlay->_uiService.Get(), UIService::Name(UIService::eBaseOverlayTypes::OverlayWaiting)));
    try {
        co_await event->ClaimRewardsAsync();
    } catch (const std::exception& exception) {
        // The waiting dialog must not stay up over a failed claim.
        Engine::Log::Error(std::string("[EventRewardOverlay][ClaimRewards] Error: ") + exception.what());
    }
    // Reached after success and after a logged failure alike. The waiting dialog may already be
    // gone or closing by now, so both cases are tested before it is dismissed.
    if (OverlayBase* alive = waiting.Get(); alive != nullptr && !alive->IsDismissing()) alive->DismissSelected();
    if (EventRewardOverlay* alive = self.Get()) {
        alive->_claiming = false;
        alive->DismissSelected();
    }
}

void EventRewardOverlay::UpdateView() {
    OverlayBase::UpdateView();
    if (DragonCardViewItem* card = TopPrizeDragon.Get()) card->UpdateItem();
}

void EventRewardOverlay::OnTeardown() {
    // The timer goes first, so that no tick reaches an overlay the base class is tearing down.
    PromoDealTimer::Drop(_timer);
    OverlayBase::OnTeardown();
}

ENGINE_COMPONENT(EventRewardOverlay);

} // namespace Cindervale
