/*
 * Runs the screen shown over a stage: pausing, music, two button lists for deals and live events,
 * and the pointer badge. Set-up comes in steps: Initialize() resolves services and hooks the
 * buttons, Initialize(container) subscribes to the content's events and fills both lists, Activate
 * picks up the current content, and UpdateView drives the badge while it is switched on. The badge
 * hangs on _activeContent: once Clear has dropped it, the next refresh hides the badge until
 * Activate supplies a content again. List and badge widgets are plain components, cast to their
 * interfaces at each use.
 */
#include "stage/HudGameplayView.h"

#include <algorithm>

#include "assets/CindervaleAudioService.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "backend/SimulatedUserProgress.h"
#include "gameplay/GameplayTuning.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StageEvents.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/AscensionUiSteps.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;
using Brasswick::UI::ListObject;
using Brasswick::UI::UIObjectType;

namespace {

std::string EnabledObjectsMessage() {
    return MessageConstants::Name(MessageConstants::eMessageConstant::UIEnabledObjectsChanged);
}

// Gives null both for an unset reference and for a component that does not implement the
// interface, so callers must test the result before using it.
IGameplayButtonList* ButtonList(const Engine::Ref<Engine::Component>& component) {
    return dynamic_cast<IGameplayButtonList*>(component.Get());
}

// Puts the event with the least time left first. The sort is stable, so ties keep the service's
// order: remaining times 500, 200, 200 become the two 200s in their given order, then 500.
void SortByTimeRemaining(std::vector<GameplayLiveEvent>& events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const GameplayLiveEvent& a, const GameplayLiveEvent& b) { return a.TimeRemaining < b.TimeRemaining; });
}

} // namespace

// ---- base ------------------------------------------------------------------------------

void GameplayViewBase::DeclareInjectedFields(Brasswick::Core::InjectedFields<GameplayViewBase>& fields) {
    // Both services are optional, and the methods below test them before each use.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("gameplayService", &GameplayViewBase::gameplayService, optional);
    fields.Inject("audioService", &GameplayViewBase::audioService, optional);
}

void GameplayViewBase::Initialize() {
    ViewBase::Initialize();
    // The container may not exist yet; the injected fields then stay as they are and the buttons
    // are still bound.
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(PauseButton.Get(), this, &GameplayViewBase::PauseGameplay);
    Engine::BindClick(ResumeButton.Get(), this, &GameplayViewBase::ResumeGameplay);
}

void GameplayViewBase::Activate() {
    ViewBase::Activate();
    // Neither RetryGameplay nor ExitGameplay hides the menu, so one left open by the previous run
    // is closed here.
    if (PauseMenu) PauseMenu->SetActive(false);
    if (auto* audio = audioService.Get()) audio->PlayMusic(Ticwork::Cindervale::AudioTypes::eMusic::Gameplay);
}

void GameplayViewBase::PauseGameplay() {
    // The pause is a toggle, not a set: this call expects a running stage, and ResumeGameplay
    // expects a paused one. The menu opens even when there is no choreographer to pause.
    if (gameplayService && gameplayService->Choreographer) gameplayService->Choreographer->TogglePause();
    if (PauseMenu) PauseMenu->SetActive(true);
}

void GameplayViewBase::ResumeGameplay() {
    if (gameplayService && gameplayService->Choreographer) gameplayService->Choreographer->TogglePause();
    if (PauseMenu) PauseMenu->SetActive(false);
}

void GameplayViewBase::RetryGameplay() {
    if (gameplayService) gameplayService->RetryGameplay();
}

void GameplayViewBase::ExitGameplay() {
    if (gameplayService) gameplayService->ExitGameplay();
}

// ---- the game's gameplay screen --------------------------------------------------------

void CindervaleGameplayView::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleGameplayView>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_promoService", &CindervaleGameplayView::_promoService, optional);
    fields.Inject("_uiService", &CindervaleGameplayView::_uiService, optional);
    fields.Inject("_liveEventService", &CindervaleGameplayView::_liveEventService, optional);
    fields.Inject("_ticworkService", &CindervaleGameplayView::_ticworkService, optional);
}

void CindervaleGameplayView::Initialize() {
    GameplayViewBase::Initialize();
    const auto handler = Engine::MakeDelegate(this, &CindervaleGameplayView::OnUIEnabledObjectsChanged);
    // Removing the same delegate first keeps a repeated Initialize from registering the handler
    // twice. The message name and int32_t argument must match those in OnTeardown, or the listener
    // would outlive the view.
    Messenger::RemoveListener<int32_t>(EnabledObjectsMessage(), handler);
    Messenger::AddListener<int32_t>(EnabledObjectsMessage(), handler);
}

void CindervaleGameplayView::Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    // Resolved before the lists are built below, because they read the promotion, live-event and
    // bridge services.
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // Must run while _eventManager still points at the previous manager; once the field is
    // overwritten, the old subscriptions could no longer be removed.
    Unsubscribe();
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    if (_eventManager) {
        _eventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleGameplayView::OnClearContent));
        _eventManager->Subscribe<Ticwork::AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleGameplayView::OnAscensionComplete));
        // Set only after both subscriptions exist. With no event manager it stays false, and
        // Unsubscribe has nothing to do.
        _listening = true;
    }
    UpdatePromoDealList();
    UpdateEventList();
}

void CindervaleGameplayView::Unsubscribe() {
    // The flag makes repeated calls harmless: content clearing unsubscribes, and the later
    // teardown then returns here. The manager pointer itself is kept.
    if (!_eventManager || !_listening) return;
    _listening = false;
    _eventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleGameplayView::OnClearContent));
    _eventManager->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleGameplayView::OnAscensionComplete));
}

void CindervaleGameplayView::OnTeardown() {
    GameplayViewBase::OnTeardown();
    // The messenger is reached statically and holds a delegate bound to this view, so the listener
    // has to go before the view does.
    Messenger::RemoveListener<int32_t>(EnabledObjectsMessage(),
                                       Engine::MakeDelegate(this, &CindervaleGameplayView::OnUIEnabledObjectsChanged));
    Unsubscribe();
}

void CindervaleGameplayView::OnClearContent(Ticwork::ClearContentPlayerEvent&) {
    // The content is going away, so the view stops listening altogether until
    // Initialize(container) binds it to another one.
    Unsubscribe();
    Clear();
}

// Unlike content clearing, an ascension keeps the subscriptions, so a later clear event or a
// further ascension still reaches this view.
void CindervaleGameplayView::OnAscensionComplete(Ticwork::AscensionCompletePlayerEvent&) { Clear(); }

// Empties the widgets without touching subscriptions. Dropping _activeContent also makes
// BreadcrumbActive answer false until the next Activate.
void CindervaleGameplayView::Clear() {
    if (IGameplayButtonList* list = ButtonList(_promoDealList)) list->ClearButtons();
    if (IGameplayButtonList* list = ButtonList(_eventList)) list->ClearButtons();
    if (auto* badge = dynamic_cast<IGameplayActionBreadcrumb*>(GameplayActionBreadcrumb.Get())) badge->ShutdownBreadcrumb();
    _activeContent.reset();
}

std::shared_ptr<Ticwork::IContent> CindervaleGameplayView::CurrentGameContent() const {
    // Each link may be missing: without the service or its main instance the result is null, which
    // callers treat as no content.
    CindervaleMain* main = _ticworkService ? _ticworkService->cindervaleMainInstance() : nullptr;
    return main ? main->CindervaleContent() : nullptr;
}

void CindervaleGameplayView::Activate() {
    GameplayViewBase::Activate();
    // A null result does not overwrite _activeContent, so a content remembered earlier stays in
    // use. This must come before RefreshBreadcrumb, which decides from that field.
    if (std::shared_ptr<Ticwork::IContent> content = CurrentGameContent()) _activeContent = content;
    RefreshBreadcrumb();
}

bool CindervaleGameplayView::FreemiumBarAllowed() const {
    // Without a UI service nothing restricts the HUD, so the answer is yes.
    return !_uiService || _uiService->CanEnableObject(UIObjectType::FreemiumBar);
}

bool CindervaleGameplayView::BreadcrumbActive() const {
    // The cast also fails for a null pointer or a content of another type, and the badge is then
    // off.
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(_activeContent);
    if (!content) return false;
    // Event contents skip the day threshold. With a minimum of 3, an ordinary content at stage
    // index 2 shows no badge and one at index 3 does, while an event shows it even at index 0. The
    // freemium bar must be allowed in either case.
    const bool dayReached = content->IsEvent() ||
                            content->absoluteStageIndex() >= Brasswick::Core::GameplayTuning::Config().MinDayForGameplayActionArrows;
    return dayReached && FreemiumBarAllowed();
}

void CindervaleGameplayView::RefreshBreadcrumb() {
    Engine::Component* badge = GameplayActionBreadcrumb.Get();
    if (badge == nullptr) return;
    const bool active = BreadcrumbActive();
    // The object is switched on before the badge is initialised. When it is switched off, the
    // badge gets no further updates, because UpdateView tests activeSelf.
    badge->gameObject()->SetActive(active);
    if (active)
        if (auto* pointer = dynamic_cast<IGameplayActionBreadcrumb*>(badge)) pointer->InitializeBreadcrumb();
}

void CindervaleGameplayView::OnUIEnabledObjectsChanged(int32_t) {
    // The flags in the message are ignored; the UI service is asked for its present state instead.
    // Both lists and the badge follow the freemium bar.
    const bool allowed = FreemiumBarAllowed();
    for (const Engine::Ref<Engine::Component>& list : {_promoDealList, _eventList})
        if (list) list->gameObject()->SetActive(allowed);
    RefreshBreadcrumb();
}

void CindervaleGameplayView::UpdateView() {
    GameplayViewBase::UpdateView();
    if (Engine::Component* badge = GameplayActionBreadcrumb.Get(); badge != nullptr && badge->gameObject()->activeSelf())
        if (auto* pointer = dynamic_cast<IGameplayActionBreadcrumb*>(badge)) pointer->UpdateBreadcrumb();
}

// Rebuilds the whole list from the service's current deals. Without a service the entries are
// empty, so buttons from an earlier fill are still cleared.
void CindervaleGameplayView::UpdatePromoDealList() {
    IGameplayButtonList* list = ButtonList(_promoDealList);
    if (list == nullptr) return;
    std::vector<GameplayPromoDeal> deals;
    if (_promoService)
        for (const GameplayPromoDeal& deal : _promoService->GameplayPromoDeals())
            if (deal.IsActive && !deal.IsStoreBanner) deals.push_back(deal);
    // A negative setting is clamped to 0 before the cast; as a size_t it would become a huge
    // number and the limit would never apply.
    const size_t keep = static_cast<size_t>(std::max(0, Brasswick::Core::GameplayTuning::Config().MaxNumVisiblePromos));
    // The limit is applied in the service's order, before sorting, and drops from the front: with
    // five deals A to E and a limit of 3, A and B go and C, D and E stay. CreationTime then only
    // decides how the survivors are shown, newest first.
    if (deals.size() > keep) deals.erase(deals.begin(), deals.end() - static_cast<std::ptrdiff_t>(keep));
    std::stable_sort(deals.begin(), deals.end(),
                     [](const GameplayPromoDeal& a, const GameplayPromoDeal& b) { return a.CreationTime > b.CreationTime; });
    std::vector<ListObject> entries;
    for (const GameplayPromoDeal& deal : deals) entries.push_back(deal.Deal);
    list->ClearButtons();
    list->FillButtons(entries);
}

void CindervaleGameplayView::UpdateEventList() {
    // The debug launcher's simulation shows no events; the built-in backend chosen by the
    // settings serves them like the real one.
    if (Brasswick::Core::GameplayService::SimulationMode() &&
        !Brasswick::Core::Halvix::SimulatedUserProgress::OfflineBySettings())
        return;
    // Reads the current content rather than _activeContent, since Initialize(container) calls this
    // without waiting for Activate.
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(CurrentGameContent());
    const auto& tuning = Brasswick::Core::GameplayTuning::Config();
    // Ordinary contents must have reached the configured stage index, while event contents pass at
    // any index. Returning here, as in the simulation case above, leaves the buttons already in
    // the list untouched.
    if (!content || (!content->IsEvent() && content->absoluteStageIndex() < tuning.MinDayIndexForEvents)) return;
    std::vector<GameplayLiveEvent> completed = _liveEventService ? _liveEventService->CompletedEvents() : std::vector<GameplayLiveEvent>{};
    std::vector<GameplayLiveEvent> comingSoon = _liveEventService ? _liveEventService->ComingSoonEvents() : std::vector<GameplayLiveEvent>{};
    std::vector<GameplayLiveEvent> active = _liveEventService ? _liveEventService->ActiveEvents() : std::vector<GameplayLiveEvent>{};
    SortByTimeRemaining(completed);
    SortByTimeRemaining(comingSoon);
    SortByTimeRemaining(active);

    std::vector<ListObject> entries;
    bool activeAdded = false;
    // Appends up to limit events in their sorted order. A skipped event does not use up the limit:
    // with events A, B, C, a limit of 2 and A skipped, B and C are added. An empty skipId skips
    // nothing, and a limit of 0 or less adds nothing.
    auto take = [&](const std::vector<GameplayLiveEvent>& events, int32_t limit, const std::string& skipId, bool isActive) {
        int32_t taken = 0;
        for (const GameplayLiveEvent& event : events) {
            if (taken >= limit) break;
            if (!skipId.empty() && event.InstanceId == skipId) continue;
            entries.push_back(event.Event);
            ++taken;
            activeAdded = activeAdded || isActive;
        }
    };
    CindervaleMain* main = _ticworkService ? _ticworkService->cindervaleMainInstance() : nullptr;
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> running = main ? main->EventSettings() : nullptr;
    // While an event is being played, its own entry leads the list as a boxed content id, empty
    // when there is no data. The other active events follow, with the running one skipped so that
    // it does not appear twice; completed and upcoming events are left out.
    if (running) {
        const auto data = running->cindervaleEventSettingsData();
        entries.push_back(ListObject::Box(data ? data->claimInContentId() : std::string()));
        take(active, tuning.MaxNumActiveEventButtonsToShow, running->instanceId(), true);
    } else {
        // Outside an event the order of these calls is the order on screen: rewards to claim, then
        // active events, then upcoming ones, each with its own limit.
        take(completed, tuning.MaxNumRewardButtonsToShow, {}, false);
        take(active, tuning.MaxNumActiveEventButtonsToShow, {}, true);
        take(comingSoon, tuning.MaxNumComingSoonButtonsToShow, {}, false);
    }
    // Sent only when take added an active event; the running event's boxed entry alone does not
    // count. It goes out even if no list widget is set.
    if (activeAdded) Messenger::Broadcast(MessageConstants::eMessageConstant::EventAvailable);
    if (IGameplayButtonList* list = ButtonList(_eventList)) {
        list->ClearButtons();
        list->FillButtons(entries);
    }
}

ENGINE_COMPONENT(GameplayViewBase);
ENGINE_COMPONENT(CindervaleGameplayView);
ENGINE_COMPONENT(GameplayCanvas);

} // namespace Cindervale
