/*
 * Runs the cutscene steps that wait for a tap on a dragon or the door, play a speech bubble, or
 * open, close and switch dialogs and screens. Apart from the ascension step, a step begins in
 * OnStart and works through injected services that may be missing. The waiting steps hand a
 * listener, a callback or a coroutine to the scene and end from there; the others end before
 * OnStart returns. When nothing is left to wait for, a waiting step ends with an error, because
 * the graph would otherwise stand still.
 */
#include "game/cutscenes/tasks/NCOverlayTasks.h"

#include "cutscenes/NISService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/DiContainer.h"
#include "kernel/InjectAttribute.h"
#include "localization/ScriptLocalization.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"

using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIService;

using Cindervale::ActiveLevelAs;
using Cindervale::ChoreographerAs;

namespace {

// Optional: a task is still started when a service is missing, so the tasks below test a service
// for null before they call it themselves.
const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

std::string Localized(const std::string& key) { return Brasswick::Core::Localization::ScriptLocalization::Get(key, true); }

// The first unit with the name decides: if it carries no DragonInstance the result is null, even
// when a later unit of the same name has one. Empty slots are passed over, and a missing gameplay
// service counts as nothing found.
Cindervale::DragonInstance* FirstDragonNamed(ICutsceneGameplay* gameplay, const std::string& name) {
    if (gameplay == nullptr) return nullptr;
    for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects())
        if (unit != nullptr && unit->name() == name) return unit->GetComponent<Cindervale::DragonInstance>();
    return nullptr;
}

} // namespace

// ---- Tap a dragon

void NCActionNISTapDragon::DeclareInjectedFields(Engine::InjectedFields<NCActionNISTapDragon>& fields) {
    fields.Inject("gameplayService", &NCActionNISTapDragon::gameplayService, kPrivate);
    fields.Inject("uiService", &NCActionNISTapDragon::uiService, kPrivate);
}

// Lets the player's input through, highlights the dragon and leaves it to OnDragonSelected to end
// the step. Both error exits put the input blocker back first, so a failed step leaves the input
// as a completed one does.
void NCActionNISTapDragon::OnStart() {
    CindervaleUIService* ui = uiService.Get();
    if (DestroyDisableUIInput) DismissInputBlocker(ui);
    ICutsceneGameplay* gameplay = gameplayService.Get();
    Cindervale::DragonInstance* found = FirstDragonNamed(gameplay, ActorName);
    if (found == nullptr) {
        if (ShowDisableUIInputOnComplete) ShowInputBlocker(ui);
        EndActionError("Unable to find dragon named " + ActorName + " for tap dragon");
        return;
    }
    dragon = Engine::Ref<Cindervale::DragonInstance>(found);
    if (auto* choreography = ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay))
        choreography->HighlightDragon(found, true);
    // Written for both values: a run with ForceHatch false also clears a true that an earlier step
    // left on the same dragon.
    found->ForceHatch = ForceHatch;
    view = Cindervale::DragonActorViewOf(found->gameObject());
    // The plain view pointer cannot tell whether its object still exists, so the same object is
    // also held as a component reference. StopListening tests that reference before it calls
    // through the pointer.
    viewComponent = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(view));
    if (view == nullptr) {
        // Nothing to select: waiting would never end.
        if (auto* choreography = ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay))
            choreography->HighlightDragon(found, false);
        if (ShowDisableUIInputOnComplete) ShowInputBlocker(ui);
        EndActionError("No DragonActorView found on dragon " + ActorName);
        return;
    }
    if (ShowScrim) view->ShowScrim(Localized(Title), Localized(Description), ShowDescription);
    view->DragonSelectedEvent().AddListener(Engine::MakeDelegate(this, &NCActionNISTapDragon::OnDragonSelected));
}

// May run twice in one run, from OnDragonSelected and again from OnStop: the first call clears the
// view, and the second then finds nothing to remove.
void NCActionNISTapDragon::StopListening() {
    if (view != nullptr && viewComponent)
        view->DragonSelectedEvent().RemoveListener(Engine::MakeDelegate(this, &NCActionNISTapDragon::OnDragonSelected));
    view = nullptr;
    viewComponent = nullptr;
}

// The listener goes first, so a second selection while the step is ending does not come in here
// again. Dropping it clears the view but not the dragon, which is still needed to switch its
// highlight off.
void NCActionNISTapDragon::OnDragonSelected() {
    StopListening();
    ICutsceneGameplay* gameplay = gameplayService.Get();
    if (auto* choreography = ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay))
        choreography->HighlightDragon(dragon.Get(), false);
    // Scrolling is switched on whatever it was before the step; no earlier state is remembered.
    if (gameplay != nullptr) gameplay->SetAllowScroll(true);
    if (ShowDisableUIInputOnComplete) ShowInputBlocker(uiService.Get());
    EndAction(true);
}

void NCActionNISTapDragon::OnStop() {
    StopListening();
    dragon = nullptr;
}

// ---- Tap the door of doom

void NCActionNISTapDoorOfDoom::DeclareInjectedFields(Engine::InjectedFields<NCActionNISTapDoorOfDoom>& fields) {
    fields.Inject("gameplayService", &NCActionNISTapDoorOfDoom::gameplayService, kPrivate);
    fields.Inject("uiService", &NCActionNISTapDoorOfDoom::uiService, kPrivate);
}

// The door comes from the active level. A missing gameplay service, a level that is no
// ICutsceneStage and a stage without a door all end in the same error.
void NCActionNISTapDoorOfDoom::OnStart() {
    CindervaleUIService* ui = uiService.Get();
    if (DestroyDisableUIInput) DismissInputBlocker(ui);
    ICutsceneGameplay* gameplay = gameplayService.Get();
    auto* stage = ActiveLevelAs<Cindervale::ICutsceneStage>(gameplay);
    Cindervale::IDoorOfDoom* found = stage != nullptr ? stage->DoorOfDoom() : nullptr;
    if (found == nullptr) {
        if (ShowDisableUIInputOnComplete) ShowInputBlocker(ui);
        EndActionError("Unable to find door of doom");
        return;
    }
    door = found;
    doorComponent = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(found));
    // Remembers whether the door was a component at all, since an empty doorComponent can mean two
    // things. Watched and empty: the door has been destroyed and must not be called. Not watched
    // and empty: the door never was a component, so the plain pointer is used.
    doorWatched = static_cast<bool>(doorComponent);
    door->DoorTapped().AddListener(Engine::MakeDelegate(this, &NCActionNISTapDoorOfDoom::OnDoorTapped));
    door->ShowTapHint(true);
    if (auto* choreography = ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay))
        choreography->HighlightDoorOfDoom(true);
    if (auto* stageChoreography = ChoreographerAs<Cindervale::IStageChoreography>(gameplay))
        stageChoreography->FocusOnTransform(door->DoorTransform(), false, false, false, true);
}

void NCActionNISTapDoorOfDoom::StopListening() {
    // A door that is a scene object may be gone by now.
    if (door != nullptr && (doorComponent || !doorWatched))
        door->DoorTapped().RemoveListener(Engine::MakeDelegate(this, &NCActionNISTapDoorOfDoom::OnDoorTapped));
    door = nullptr;
    doorComponent = nullptr;
}

void NCActionNISTapDoorOfDoom::OnDoorTapped() {
    // Copied because StopListening clears the member, and the hint still has to be hidden on this
    // door afterwards.
    Cindervale::IDoorOfDoom* tapped = door;
    StopListening();
    if (tapped != nullptr) tapped->ShowTapHint(false);
    ICutsceneGameplay* gameplay = gameplayService.Get();
    if (auto* choreography = ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay))
        choreography->HighlightDoorOfDoom(false);
    if (gameplay != nullptr) gameplay->SetAllowScroll(true);
    if (ShowDisableUIInputOnComplete) ShowInputBlocker(uiService.Get());
    EndAction(true);
}

void NCActionNISTapDoorOfDoom::OnStop() { StopListening(); }

// ---- Speech bubble

void NCActionSpeechBubbleOverlay::DeclareInjectedFields(Engine::InjectedFields<NCActionSpeechBubbleOverlay>& fields) {
    fields.Inject("mUIService", &NCActionSpeechBubbleOverlay::mUIService, kPrivate);
    fields.Inject("mNISService", &NCActionSpeechBubbleOverlay::mNISService, kPrivate);
}

// The actor and its view are checked before the input blocker is touched, so these two error exits
// have nothing to put back.
void NCActionSpeechBubbleOverlay::OnStart() {
    Cindervale::NISService* nis = mNISService.Get();
    Brasswick::Core::Objects::NISActorInstanceBase* actor = nis != nullptr ? nis->GetNamedActor(ActorName) : nullptr;
    if (actor == nullptr) {
        EndActionError("Couldn't find actor " + ActorName);
        return;
    }
    Engine::Ref<Brasswick::Core::NIS::NISActorView> view = actor->UIInstance;
    if (!view) {
        EndActionError("UIInstance is null for actor " + ActorName);
        return;
    }
    if (DestroyDisableUIInput) DismissInputBlocker(mUIService.Get());
    // Without lines no bubble is opened, and the step ends as failed without an error text.
    if (LocTagSequence.empty()) {
        EndAction(false);
        return;
    }
    StartRoutine(Play(std::move(view)));
}

// The view is taken by value: OnStart has returned by the time the coroutine resumes, and a
// reference to its local variable would dangle.
Engine::Task<void> NCActionSpeechBubbleOverlay::Play(Engine::Ref<Brasswick::Core::NIS::NISActorView> view) {
    CindervaleUIService* ui = mUIService.Get();
    Brasswick::UI::OverlayBase* shown = ui == nullptr ? nullptr : TryShow([ui] {
        return ui->ShowOverlay(UIService::eBaseOverlayTypes::OverlayFTUESpeechBubble, "", "", {}, false, false,
                               Brasswick::UI::UILayer::eUILayer::Overlay);
    });
    // An overlay of another class gives an empty reference too, so the check below covers a
    // missing service, a failed show and a wrong template alike.
    bubble = Engine::Ref<Brasswick::UI::SpeechBubbleOverlay>(dynamic_cast<Brasswick::UI::SpeechBubbleOverlay*>(shown));
    if (!bubble) {
        // Without the bubble no tap reaches the lines: the dialog would wait for ever.
        if (ShowDisableUIInputOnComplete) ShowInputBlocker(ui);
        EndActionError("Unable to show " + std::string(UIService::Name(UIService::eBaseOverlayTypes::OverlayFTUESpeechBubble)) +
                       " for actor " + ActorName);
        co_return;
    }
    // Waits here until the lines are played. Meanwhile the member holds the bubble, so that
    // Bubble() can return it and OnStop can close it when the graph leaves the step.
    co_await view->PlayDialogSequence(LocTagSequence, bubble.Get(), BubbleType, TailType);
    // Closed before the step ends, so the DismissBubble in OnStop finds the member already empty.
    DismissBubble();
    EndAction(true);
    if (ShowDisableUIInputOnComplete) ShowInputBlocker(ui);
}

// Empties the member before closing the overlay: should the closing lead back here, the inner call
// finds no bubble. An overlay that is already closing is left alone.
void NCActionSpeechBubbleOverlay::DismissBubble() {
    Engine::Ref<Brasswick::UI::SpeechBubbleOverlay> shown = std::move(bubble);
    bubble = nullptr;
    if (Brasswick::UI::SpeechBubbleOverlay* overlay = shown.Get())
        if (!overlay->IsDismissing()) overlay->DismissSelected();
}

void NCActionSpeechBubbleOverlay::OnStop() { DismissBubble(); }

// ---- Show, destroy and switch

void NCActionShowOverlay::DeclareInjectedFields(Engine::InjectedFields<NCActionShowOverlay>& fields) {
    fields.Inject("uiService", &NCActionShowOverlay::uiService, kPrivate);
}

// Puts the blocker back but does not end the action; the callers pair it with EndAction or
// EndActionError themselves.
void NCActionShowOverlay::Complete() {
    if (ShowDisableUIInputOnComplete) ShowInputBlocker(uiService.Get());
}

void NCActionShowOverlay::OnStart() {
    // The dismissal callback keeps this number. If the dialog of run 1 closes after run 2 has
    // started, it compares 1 with 2 and returns, and run 2 goes on waiting for its own dialog.
    const int thisRun = ++run;
    CindervaleUIService* ui = uiService.Get();
    if (DestroyDisableUIInput) DismissInputBlocker(ui);
    // The dialog can outlive the step, hence WhileAlive around the callback and the tests inside
    // it. The callback ends the step when its run is the current one, the step is still running
    // and it was told to wait.
    auto onDismissed = WhileAlive<Brasswick::UI::OverlayBase&>([this, thisRun](Brasswick::UI::OverlayBase&) {
        if (thisRun != run || !isRunning() || !WaitForDismiss) return;
        Complete();
        EndAction(true);
    });
    std::string name;
    Brasswick::UI::OverlayBase* overlay = nullptr;
    if (OverlayType != UIService::eBaseOverlayTypes::None) {
        name = UIService::Name(OverlayType);
        if (ui != nullptr)
            overlay = TryShow([&] {
                return ui->ShowOverlay(OverlayType, Localized(Title), Localized(Description), onDismissed, false, false,
                                       Brasswick::UI::UILayer::eUILayer::Overlay);
            });
    } else if (CindervaleOverlayType != CindervaleUIService::eOverlayTypes::None) {
        name = CindervaleUIService::Name(CindervaleOverlayType);
        if (ui != nullptr)
            overlay = TryShow([&] {
                return ui->ShowOverlay(CindervaleOverlayType, Localized(Title), Localized(Description), onDismissed,
                                       false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
            });
    } else {
        Complete();
        EndActionError("Choose one of Overlay type or CindervaleOverlayType");
        return;
    }
    if (overlay == nullptr) {
        // No dialog came up (its template is missing): waiting for it to close would never end.
        Complete();
        EndActionError("Unable to show overlay " + name);
        return;
    }
    // The goal fields count for dialogs that implement INewGoalOverlay; with another dialog they
    // are ignored without an error.
    if (!GoalId.empty())
        if (auto* goal = dynamic_cast<Cindervale::INewGoalOverlay*>(overlay)) {
            goal->Initialize(GoalId);
            goal->SetGoalImage(GoalImageName);
        }
    // Without waiting, the dialog stays open while the step ends at once. When it closes later,
    // the callback finds WaitForDismiss false and does nothing.
    if (!WaitForDismiss && isRunning()) {
        EndAction(true);
        Complete();
    }
}

void NCActionDestroyOverlay::DeclareInjectedFields(Engine::InjectedFields<NCActionDestroyOverlay>& fields) {
    fields.Inject("uiService", &NCActionDestroyOverlay::uiService, kPrivate);
}

// Ends as successful without learning whether such a dialog was open, and also when the UI service
// is missing. The one error is a graph node that names no dialog.
void NCActionDestroyOverlay::OnStart() {
    CindervaleUIService* ui = uiService.Get();
    if (OverlayType != UIService::eBaseOverlayTypes::None) {
        if (ui != nullptr) ui->DismissOverlay(OverlayType);
    } else if (CindervaleOverlayType != CindervaleUIService::eOverlayTypes::None) {
        if (ui != nullptr) ui->DismissOverlay(CindervaleOverlayType);
    } else {
        EndActionError("Choose one of Overlay type or CindervaleOverlayType");
        return;
    }
    EndAction(true);
}

void NCActionShowScreen::DeclareInjectedFields(Engine::InjectedFields<NCActionShowScreen>& fields) {
    fields.Inject("uiService", &NCActionShowScreen::uiService, kPrivate);
}

// Does not wait for the switch to finish. With neither view set, or without a UI service, it
// changes nothing and still succeeds.
void NCActionShowScreen::OnStart() {
    if (CindervaleUIService* ui = uiService.Get()) {
        if (BaseViewType != UIService::eBaseViewTypes::None) ui->ActivateView(BaseViewType);
        if (CindervaleViewType != CindervaleUIService::eViewTypes::None) ui->ActivateView(CindervaleViewType);
    }
    EndAction(true);
}

// Has no injected fields, so it asks the container for the UI service when it runs. A missing
// service, a missing view or a view that is no IAscensionView leaves the state as it is, and the
// step still succeeds.
void NCActionNISSetUIState::OnExecute() {
    if (ViewState != Cindervale::IAscensionView::eViewState::None) {
        std::shared_ptr<UIService> ui = Brasswick::Core::DiContainer::Resolve<UIService>(false);
        Brasswick::UI::ViewBase* view =
            ui ? ui->GetView(CindervaleUIService::Name(CindervaleUIService::eViewTypes::AscensionView)) : nullptr;
        if (auto* ascension = dynamic_cast<Cindervale::IAscensionView*>(view)) ascension->SetState(ViewState);
    }
    EndAction(true);
}

void NCActionNISEventCurrencyOverlay::DeclareInjectedFields(
    Engine::InjectedFields<NCActionNISEventCurrencyOverlay>& fields) {
    fields.Inject("mUIService", &NCActionNISEventCurrencyOverlay::mUIService, kPrivate);
}

// Gives the dialog its category before InitializeCurrency, then ends without waiting for it to
// close. If no dialog comes up the step succeeds all the same, so the graph goes on.
void NCActionNISEventCurrencyOverlay::OnStart() {
    CindervaleUIService* ui = mUIService.Get();
    Brasswick::UI::OverlayBase* overlay = ui == nullptr ? nullptr : TryShow([ui] {
        return ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayFTUEEventCurrencyOverlay, "", "", {}, false,
                               false, Brasswick::UI::UILayer::eUILayer::Overlay);
    });
    if (auto* currency = dynamic_cast<Cindervale::IEventCurrencyFTUEOverlay*>(overlay)) {
        currency->SetCurrencyTagCategory(CurrencyTagCategory);
        currency->InitializeCurrency();
    }
    EndAction(true);
}

void NCActionEnableUIObjects::DeclareInjectedFields(Engine::InjectedFields<NCActionEnableUIObjects>& fields) {
    fields.Inject("uiService", &NCActionEnableUIObjects::uiService, kPrivate);
}

// The value is passed on as it stands, None included. A missing UI service is no error here.
void NCActionEnableUIObjects::OnStart() {
    if (CindervaleUIService* ui = uiService.Get()) ui->CheckEnableUIObjects(EnabledObjects);
    EndAction(true);
}

ENGINE_GRAPH_TASK(NCActionNISTapDragon);
ENGINE_GRAPH_TASK(NCActionNISTapDoorOfDoom);
ENGINE_GRAPH_TASK(NCActionSpeechBubbleOverlay);
ENGINE_GRAPH_TASK(NCActionShowOverlay);
ENGINE_GRAPH_TASK(NCActionDestroyOverlay);
ENGINE_GRAPH_TASK(NCActionShowScreen);
ENGINE_GRAPH_TASK(NCActionNISSetUIState);
ENGINE_GRAPH_TASK(NCActionNISEventCurrencyOverlay);
ENGINE_GRAPH_TASK(NCActionEnableUIObjects);
