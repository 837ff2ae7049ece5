/*
 * Runs the top bar's spell-book animation as coroutines and keeps the spell-book badge in step
 * with uncollected prizes. The three public notices go through StartSequence, which drops them
 * unless the service's saved flag is on; Run and Play then take the steps in order: pause, wait
 * for a free screen, icon flight, bar, closing timeline. Overlapping sequences share one bar, and
 * `_fill` records which wait owns its completion callback. The coroutines are static and hold the
 * widget by Ref, so it is tested again after waits before its members are used.
 */
#include "events/spellbook/SpellbookCountWidget.h"

#include <exception>
#include <functional>
#include <string>

#include "cutscenes/NISService.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Cancellation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookEvents.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "kernel/DiContainer.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Ticwork::Cindervale::SeasonSpellBook;
using Ticwork::Cindervale::SeasonSpellBookService;

// One bar wait: `arrived` once the fill ran its FillCompleted, `replaced` once a later wait
// took the callback (that fill's end is no longer this wait's to hear).
struct SpellbookCountWidget::FillWait {
    bool arrived = false;
    bool replaced = false;
};

namespace {

template <class T>
void InjectWhenContained(T* component) {
    // Without a container the service fields stay empty, and the code that reads them tests for
    // null.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(component, true);
}

} // namespace

void SpellbookCountWidget::DeclareInjectedFields(Brasswick::Core::InjectedFields<SpellbookCountWidget>& fields) {
    // Each missing service has its own fallback: no UI service means no showing and no icon
    // flights, no NIS service counts as no cut-scene, and no bridge means SequenceMayShow refuses.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_uiService", &SpellbookCountWidget::_uiService, optional);
    fields.Inject("nisService", &SpellbookCountWidget::nisService, optional);
    fields.Inject("_ticworkService", &SpellbookCountWidget::_ticworkService, optional);
}

void SpellbookCountWidget::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    if (Engine::Timeline* initial = InitializePlayable.Get()) initial->Play();
    InjectWhenContained(this);
}

bool SpellbookCountWidget::canShow() const {
    const Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return false;
    const NISService* nis = nisService.Get();
    return ui->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay) && !ui->AnyActiveOverlays() &&
           !(nis != nullptr && nis->IsActive());
}

// The owner is chosen at each start; a routine already running stays with the owner it was given.
Engine::Component* SpellbookCountWidget::RoutineOwner() {
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui != nullptr && ui->isActiveAndEnabled()) return ui;
    return this;
}

void SpellbookCountWidget::Initialize(std::shared_ptr<SeasonSpellBook> book) {
    if (!book || !progressBar) return;
    // UpdateProgressBar is an ordinary function, so the bar has its new values before StartRoutine
    // is called; the routine carries only the wait. The saved `active` flag is not consulted here.
    RoutineOwner()->StartRoutine(UpdateProgressBar(std::move(book)));
}

void SpellbookCountWidget::UpdateProgress(std::shared_ptr<SeasonSpellBook> book) {
    StartSequence(std::move(book), eSequence::Progress);
}

void SpellbookCountWidget::CompletePrice(std::shared_ptr<SeasonSpellBook> book) {
    StartSequence(std::move(book), eSequence::Prize);
}

void SpellbookCountWidget::Complete(std::shared_ptr<SeasonSpellBook> book) {
    StartSequence(std::move(book), eSequence::Season);
}

// Asked once, when a sequence starts: clearing the flag later does not stop a sequence that is
// already running.
bool SpellbookCountWidget::SequenceMayShow(const std::shared_ptr<SeasonSpellBook>& book) const {
    if (!progressBar || !book) return false;
    const TicworkService* bridge = _ticworkService.Get();
    const std::shared_ptr<SeasonSpellBookService> service =
        bridge != nullptr ? bridge->ResolveFromTicwork<SeasonSpellBookService>() : nullptr;
    return service && service->savedData() && service->savedData()->active();
}

void SpellbookCountWidget::StartSequence(std::shared_ptr<SeasonSpellBook> book, eSequence sequence) {
    if (!SequenceMayShow(book)) return;
    RoutineOwner()->StartRoutine(Run(Engine::Ref<SpellbookCountWidget>(this), std::move(book), sequence));
}

Engine::Task<void> SpellbookCountWidget::Run(Engine::Ref<SpellbookCountWidget> self, std::shared_ptr<SeasonSpellBook> book,
                                             eSequence sequence) {
    try {
        co_await Play(self, std::move(book), sequence);
    } catch (const Engine::OperationCanceledException&) {
        // Caught ahead of the general handler so that a cancelled sequence leaves as cancelled and
        // is not logged as an error.
        throw;
    } catch (const std::exception& e) {
        // The sequence ends; the next notice starts its own.
        Engine::Log::Error(std::string("[SpellbookCountWidget] ") + e.what());
    }
}

Engine::Task<void> SpellbookCountWidget::Play(Engine::Ref<SpellbookCountWidget> self, std::shared_ptr<SeasonSpellBook> book,
                                              eSequence sequence) {
    co_await Engine::Seconds(kPause);
    // A destroyed widget also ends this wait; otherwise the routine, which may belong to the UI
    // service, would go on polling for a widget that no longer exists.
    std::function<bool()> quiet = [self] { return !self || self->canShow(); };
    co_await Engine::WaitUntil(std::move(quiet));
    if (!self) co_return;
    // The flight is not awaited, so the icon travels while the activation timeline plays.
    self->Launch(self->SpellbookFromTransform.Get(), self->ReceiveSpellbookLaunchTemplate.Get(), eTargetType::Spellbook);
    co_await self->Activate();
    if (!self) co_return;

    if (sequence == eSequence::Progress) {
        // A named task: a copy of the book inside the co_await operand would be released twice.
        Engine::Task<void> fill = self->UpdateProgressBar(book);
        // This wait needs no widget: WaitForFill holds its own Ref to the bar, so `self` is tested
        // only after the pause that follows.
        co_await fill;
        co_await Engine::Seconds(kPause);
        if (self) co_await self->Deactivate();
        co_return;
    }

    // Fills to the maximum the bar already holds. The next prize's target must not be set before
    // this, or the bar would fill against the wrong step.
    co_await self->FillProgressBar(true);
    if (!self) co_return;
    const TicworkService* bridge = self->_ticworkService.Get();
    const bool inEvent = bridge != nullptr && bridge->IsEventContent();
    self->Launch(self->RewardFromTransform.Get(), self->LaunchRewardLaunchTemplate.Get(),
                 inEvent ? eTargetType::SpellbookRewardInEvent : eTargetType::SpellbookReward);
    self->NotifyBreadcrumb();

    // After the whole season there is no next prize to aim at, so the bar is left full and the
    // prize timeline plays instead.
    if (sequence == eSequence::Season) {
        co_await self->AwaitPlayable(self->PrizeCompletePlayable.Get());
        if (self) co_await self->Deactivate();
        co_return;
    }

    // Points carried past the won prize: the bar drains before it fills towards the next one.
    if (book->currentValue() > 0) {
        co_await self->FillProgressBar(false);
        if (!self) co_return;
    }
    // With 10 points carried into a next step of 80, the bar runs full, drains to 0, then gets
    // maximum 80 and rises to 10. With nothing carried the drain is skipped, and this call itself
    // sets the value 0.
    Engine::Task<void> fill = self->UpdateProgressBar(book);
    co_await fill;
    co_await Engine::Seconds(kPause);
    if (self) co_await self->Deactivate();
}

Engine::Task<void> SpellbookCountWidget::Activate() { return AwaitPlayable(ActivatePlayable.Get()); }

Engine::Task<void> SpellbookCountWidget::Deactivate() { return AwaitPlayable(DeactivatePlayable.Get()); }

// Playback starts when this is called, not when the returned task is awaited; the task only
// watches for the end.
Engine::Task<void> SpellbookCountWidget::AwaitPlayable(Engine::Timeline* director) {
    // A timeline on a hidden object never advances: it counts as played.
    if (director == nullptr || !director->isActiveAndEnabled()) return Engine::Task<void>::CompletedTask();
    // Shared by the listener and the waiting coroutine, because both are used after this function
    // has returned.
    auto stopped = std::make_shared<bool>(false);
    Engine::Timeline::Notification::Listener listener = [stopped](Engine::Timeline&) { *stopped = true; };
    // Added before Play so that a stop raised during Play itself is not missed.
    director->stopped.AddListener(listener);
    director->Play();
    return WaitForStop(Engine::Ref<Engine::Timeline>(director), std::move(listener), std::move(stopped));
}

Engine::Task<void> SpellbookCountWidget::WaitForStop(Engine::Ref<Engine::Timeline> director,
                                                     Engine::Timeline::Notification::Listener listener,
                                                     std::shared_ptr<bool> stopped) {
    // The listener leaves with the wait, also when the wait is stopped.
    struct Remove {
        Engine::Ref<Engine::Timeline> timeline;
        Engine::Timeline::Notification::Listener listener;
        // Runs when the coroutine frame is destroyed, whether the wait finished or was dropped.
        // The Ref gives null for a destroyed timeline, and then there is no listener left to
        // remove.
        ~Remove() {
            if (Engine::Timeline* alive = timeline.Get()) alive->stopped.RemoveListener(listener);
        }
    } remove{director, std::move(listener)};
    // Besides the notice, a timeline destroyed or hidden halfway ends the wait, since its stop
    // might never be reported.
    std::function<bool()> ended = [director, stopped] { return *stopped || !director || !director->isActiveAndEnabled(); };
    co_await Engine::WaitUntil(std::move(ended));
}

std::shared_ptr<SpellbookCountWidget::FillWait> SpellbookCountWidget::TakeFill() {
    // The earlier wait is released here because its callback is about to be overwritten and could
    // no longer set `arrived`.
    if (_fill) _fill->replaced = true;
    auto wait = std::make_shared<FillWait>();
    _fill = wait;
    if (Brasswick::UI::FillableBar* bar = progressBar.Get()) {
        // The bar keeps this callback after the wait is over, so the record is held weakly; once
        // the widget and the waiting routine have let go of it, a late call does nothing.
        std::weak_ptr<FillWait> weak = wait;
        bar->FillCompleted = [weak] {
            if (std::shared_ptr<FillWait> alive = weak.lock()) alive->arrived = true;
        };
    }
    return wait;
}

Engine::Task<void> SpellbookCountWidget::UpdateProgressBar(std::shared_ptr<SeasonSpellBook> book) {
    Brasswick::UI::FillableBar* bar = progressBar.Get();
    if (!book || bar == nullptr) return Engine::Task<void>::CompletedTask();
    // Taken before the values change, so a fill that completes inside SetCurrentValue is still
    // heard.
    std::shared_ptr<FillWait> wait = TakeFill();
    // The maximum goes first so that the new value is measured against the new target and not the
    // previous one.
    bar->SetMaxValue(book->currentTargetAmount(), false);
    bar->SetCurrentValue(book->currentValue());
    return WaitForFill(Engine::Ref<Brasswick::UI::FillableBar>(bar), std::move(wait));
}

Engine::Task<void> SpellbookCountWidget::FillProgressBar(bool max) {
    Brasswick::UI::FillableBar* bar = progressBar.Get();
    if (bar == nullptr) return Engine::Task<void>::CompletedTask();
    std::shared_ptr<FillWait> wait = TakeFill();
    // Only the value moves; the maximum stays as the last UpdateProgressBar left it.
    bar->SetCurrentValue(max ? bar->MaxValueDouble() : 0.0);
    return WaitForFill(Engine::Ref<Brasswick::UI::FillableBar>(bar), std::move(wait));
}

Engine::Task<void> SpellbookCountWidget::WaitForFill(Engine::Ref<Brasswick::UI::FillableBar> bar,
                                                     std::shared_ptr<FillWait> wait) {
    // A bar that stops running (hidden, destroyed) has had its fill stopped with it.
    std::function<bool()> ended = [bar, wait] {
        return wait->arrived || wait->replaced || !bar || !bar->isActiveAndEnabled();
    };
    co_await Engine::WaitUntil(std::move(ended));
}

void SpellbookCountWidget::Launch(Engine::Transform* from, LaunchAtTargetUIInstance* launchTemplate, eTargetType type) {
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    Brasswick::UI::LaunchAtTargetUIRecipient* recipient = ui->GetLaunchRecipient(type);
    if (recipient == nullptr) return;
    // Without a start transform the icon leaves from the widget's own position.
    const Engine::Vector3 start = from != nullptr ? from->position() : transform()->position();
    ui->SpawnLaunchAtTargetUI(recipient, start, "", "", launchTemplate, true, true, true);
}

void SpellbookCountWidget::NotifyBreadcrumb() {
    RoutineOwner()->StartRoutine(NotifyLater(Engine::Ref<SpellbookCountWidget>(this)));
}

// The UI service is read after the delay, so the badges told are those registered at that moment,
// not when the prize was won.
Engine::Task<void> SpellbookCountWidget::NotifyLater(Engine::Ref<SpellbookCountWidget> self) {
    co_await Engine::Seconds(kBreadcrumbDelay);
    if (!self) co_return;
    Brasswick::UI::CindervaleUIService* ui = self->_uiService.Get();
    if (ui == nullptr) co_return;
    for (UIBreadCrumbSpellbook* badge : ui->GetBreadcrumbsOfType<UIBreadCrumbSpellbook>()) badge->Notify();
}

// ---- UIBreadCrumbSpellbook -------------------------------------------------------------

void UIBreadCrumbSpellbook::DeclareInjectedFields(Brasswick::Core::InjectedFields<UIBreadCrumbSpellbook>& fields) {
    fields.Inject("_ticworkService", &UIBreadCrumbSpellbook::_ticworkService, Engine::InjectOptions{.optional = true});
}

void UIBreadCrumbSpellbook::Initialize() {
    UIBreadCrumbBase::Initialize();
    // Leaves the old bus before `_eventManager` is replaced; on a second Initialize the
    // subscription would otherwise stay behind on the previous manager.
    Listen(false);
    TicworkService* bridge = _ticworkService.Get();
    _eventManager = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    Listen(true);
    // Sets the badge at once, so that prizes completed before it was initialized show without
    // waiting for an event.
    CheckNotify();
}

void UIBreadCrumbSpellbook::Shutdown() {
    Listen(false);
    UIBreadCrumbBase::Shutdown();
}

void UIBreadCrumbSpellbook::OnTeardown() {
    UIBreadCrumbBase::OnTeardown();
    // The bus holds a delegate to this component, so the subscription is dropped here too, in case
    // teardown comes without Shutdown.
    Listen(false);
}

void UIBreadCrumbSpellbook::Listen(bool listen) {
    if (!_eventManager) return;
    const auto collected = Engine::MakeDelegate(this, &UIBreadCrumbSpellbook::OnSpellBookPrizeCollectReward);
    // Unsubscribing first on both paths keeps the subscription single, however often Listen(true)
    // is called.
    _eventManager->Unsubscribe<Ticwork::Cindervale::SpellBookPrizeCollectRewardEvent>(collected);
    if (listen) _eventManager->Subscribe<Ticwork::Cindervale::SpellBookPrizeCollectRewardEvent>(collected);
}

// Recomputes the state from the book instead of counting events. With prizes 0 and 1 completed and
// only 0 collected, the badge is notified; once 1 is collected too, it is consumed. No service or
// no active season also consumes it.
void UIBreadCrumbSpellbook::CheckNotify() {
    TicworkService* bridge = _ticworkService.Get();
    const std::shared_ptr<SeasonSpellBookService> service =
        bridge != nullptr ? bridge->ResolveFromTicwork<SeasonSpellBookService>() : nullptr;
    const std::shared_ptr<SeasonSpellBook> book = service ? service->activeSeason() : nullptr;
    bool collectable = false;
    if (book)
        for (const auto& prize : book->prizes())
            if (prize && prize->completed() && !prize->rewardCollected()) collectable = true;
    if (collectable) Notify();
    else Consume();
}

void UIBreadCrumbSpellbook::OnSpellBookPrizeCollectReward(Ticwork::Cindervale::SpellBookPrizeCollectRewardEvent&) {
    CheckNotify();
}

ENGINE_COMPONENT(SpellbookCountWidget);
ENGINE_COMPONENT(UIBreadCrumbSpellbook);

} // namespace Cindervale
