/*
 * Carries out cut-scene actions and reports to the graph how they ended. The analytics and sound
 * actions finish inside OnStart, while the two reward actions can keep running, one until a tap
 * and the other until the level's callback. Each start of a reward action raises run, and its
 * callback carries that number, so one left from an earlier start cannot end the current one. The
 * dragon's view is kept as a handle in between, because it may be destroyed meanwhile.
 */
#include "game/cutscenes/tasks/NCGameStateTasks.h"

#include "assets/CindervaleAudioService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "device/AnalyticsService.h"
#include "engine/core/GameObject.h"
#include "game/main/TicworkService.h"
#include "gameplay/ICutsceneGameplay.h"
#include "idle/IContent.h"
#include "kernel/InjectAttribute.h"
#include "stage/DragonInstance.h"
#include "ui/hud/CindervaleUIService.h"

using Brasswick::UI::CindervaleUIService;

using Cindervale::ActiveLevelAs;
using Cindervale::ChoreographerAs;

namespace {

const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

// A handle that reads null once the object behind an interface is destroyed (none for plain objects).
template <class I>
Engine::Ref<Engine::Component> Watch(I* object) {
    return Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(object));
}

std::string ObjectName(const Cindervale::DragonInstance* dragon) {
    return dragon != nullptr ? dragon->gameObject()->name() : std::string();
}

} // namespace

// ---- The gacha

void NCActionPukeReward::DeclareInjectedFields(Engine::InjectedFields<NCActionPukeReward>& fields) {
    fields.Inject("uiService", &NCActionPukeReward::uiService, kPrivate);
    fields.Inject("gameplayService", &NCActionPukeReward::gameplayService, kPrivate);
}

void NCActionPukeReward::OnStart() {
    const int thisRun = ++run;
    ICutsceneGameplay* gameplay = gameplayService.Get();
    auto* gacha = ActiveLevelAs<Cindervale::ICutsceneGachaLevel>(gameplay);
    if (gacha == nullptr) {
        EndActionError("Gacha level instance not loaded for puke reward");
        return;
    }
    Cindervale::DragonInstance* dragon = gacha->ActiveDragonInstance();
    if (dragon == nullptr) {
        EndActionError("Unable to find active dragon for puke reward");
        return;
    }
    // Comes before the view is looked up, so the animation is requested even if the action then
    // ends in an error.
    dragon->PlayAnimationFromAction(Cindervale::ActionEnum::eAction::ReadyToPuke, false);
    Cindervale::IDragonActorView* view = Cindervale::DragonActorViewOf(dragon->gameObject());
    if (view == nullptr) {
        EndActionError("No DragonActorView found on dragon " + ObjectName(dragon));
        return;
    }
    viewComponent = Watch(view);
    auto* choreography = ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay);
    // Equal counts mean nothing has been puked yet: with a full count of 5, 5 remaining waits for
    // a tap, while 4 pukes at once. Without a choreography the full count is 0, so a dragon with
    // rewards left also pukes at once.
    const int fullRewardCount = choreography != nullptr ? choreography->AscensionRewardCount() : 0;
    if (gacha->RemainingRewardCount(dragon) != fullRewardCount) {
        // An earlier reward was puked already: no need to wait for the player.
        Puke();
        return;
    }
    // Goes up before the overlay is tried, so the failure branch below has to take it down again.
    view->ShowScrim("", "", false);
    CindervaleUIService* ui = uiService.Get();
    // The run test drops a tap from an earlier start, for example 1 against a current run of 2;
    // isRunning drops one that comes after the action has ended.
    auto onTapped = WhileAlive<Brasswick::UI::OverlayBase&>([this, thisRun](Brasswick::UI::OverlayBase&) {
        if (thisRun == run && isRunning()) Puke();
    });
    Brasswick::UI::OverlayBase* tapAnywhere = ui == nullptr ? nullptr : TryShow([&] {
        return ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayFullScreenTransparentButton, "", "", onTapped,
                               false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
    });
    if (tapAnywhere == nullptr) {
        // Nothing the player could tap: waiting would never end.
        view->DismissScrim();
        EndActionError("Unable to show OverlayFullScreenTransparentButton for puke reward");
    }
}

// Level and dragon are looked up again, since they may have changed while waiting for the tap. If
// either is gone nothing is puked, yet the action still succeeds and the graph moves on. The scrim
// is dismissed first, also on the path that did not show one.
void NCActionPukeReward::Puke() {
    auto* gacha = ActiveLevelAs<Cindervale::ICutsceneGachaLevel>(gameplayService.Get());
    Cindervale::DragonInstance* dragon = gacha != nullptr ? gacha->ActiveDragonInstance() : nullptr;
    if (viewComponent)
        if (auto* view = dynamic_cast<Cindervale::IDragonActorView*>(viewComponent.Get())) view->DismissScrim();
    if (gacha != nullptr && dragon != nullptr) gacha->PukeReward();
    EndAction(true);
}

void NCActionShowPukedReward::DeclareInjectedFields(Engine::InjectedFields<NCActionShowPukedReward>& fields) {
    fields.Inject("gameplayService", &NCActionShowPukedReward::gameplayService, kPrivate);
    fields.Inject("uiService", &NCActionShowPukedReward::uiService, kPrivate);
}

void NCActionShowPukedReward::OnStart() {
    const int thisRun = ++run;
    // Cleared before ShowPukedReward, whose callback may run at once: Shown would otherwise use
    // the view of an earlier run.
    viewComponent = nullptr;
    auto* gacha = ActiveLevelAs<Cindervale::ICutsceneGachaLevel>(gameplayService.Get());
    if (gacha == nullptr) {
        EndActionError("No gacha level instance for puked reward");
        return;
    }
    gacha->ShowPukedReward(WhileAlive([this, thisRun] {
        if (thisRun == run && isRunning()) Shown();
    }));
    // The callback may already have run inside ShowPukedReward and ended the action. Going on
    // would put up a scrim after Shown, which dismisses it, has already run.
    if (!isRunning()) return;
    Cindervale::DragonInstance* dragon = gacha->ActiveDragonInstance();
    if (dragon == nullptr) {
        EndActionError("Unable to find active dragon for puke reward");
        return;
    }
    Cindervale::IDragonActorView* view = Cindervale::DragonActorViewOf(dragon->gameObject());
    if (view == nullptr) {
        EndActionError("No DragonActorView found on dragon " + ObjectName(dragon));
        return;
    }
    viewComponent = Watch(view);
    // With exactly one reward remaining, the reward screen gets its next button and no scrim is
    // shown; with any other count the scrim goes up. A missing screen is no error: the action
    // still waits for the callback.
    if (gacha->RemainingRewardCount(dragon) == 1) {
        CindervaleUIService* ui = uiService.Get();
        Brasswick::UI::ViewBase* screen = ui != nullptr ? ui->GetView(CindervaleUIService::eViewTypes::AscensionRewardView) : nullptr;
        if (auto* rewards = dynamic_cast<Cindervale::IAscensionRewardView*>(screen)) rewards->ShowNextButton();
    } else {
        view->ShowScrim("", "", false);
    }
}

void NCActionShowPukedReward::Shown() {
    if (viewComponent)
        if (auto* view = dynamic_cast<Cindervale::IDragonActorView*>(viewComponent.Get())) view->DismissScrim();
    EndAction(true);
}

// ---- Tutorial analytics

void NCActionCompletedTutorial::DeclareInjectedFields(Engine::InjectedFields<NCActionCompletedTutorial>& fields) {
    fields.Inject("mAnalyticsService", &NCActionCompletedTutorial::mAnalyticsService, kPrivate);
}

// Without the service nothing is logged, but the action still succeeds, so missing analytics
// cannot hold up the graph.
void NCActionCompletedTutorial::OnStart() {
    if (mAnalyticsService) mAnalyticsService->LogTutorialComplete();
    EndAction(true);
}

void NCActionAnalyticsHook::DeclareInjectedFields(Engine::InjectedFields<NCActionAnalyticsHook>& fields) {
    fields.Inject("_analyticsService", &NCActionAnalyticsHook::_analyticsService, kPrivate);
    fields.Inject("_ticworkService", &NCActionAnalyticsHook::_ticworkService, kPrivate);
}

void NCActionAnalyticsHook::OnStart() {
    if (_analyticsService) {
        Cindervale::TicworkService* bridge = _ticworkService.Get();
        std::shared_ptr<Ticwork::IContent> content =
            bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
        // The stage index is -1 when the bridge or its content is not available, so the step is
        // still logged.
        _analyticsService->LogTutorialStep(content ? content->currentStageIndex() : -1, FTUEStep);
    }
    EndAction(true);
}

// ---- Sounds

void NCActionPlaySound::DeclareInjectedFields(Engine::InjectedFields<NCActionPlaySound>& fields) {
    fields.Inject("audioService", &NCActionPlaySound::audioService, kPrivate);
}

// The three fields are independent: None makes no call for that kind, and several kinds can start
// in one run. The action ends without waiting for a sound to finish.
void NCActionPlaySound::OnStart() {
    using Ticwork::Cindervale::AudioTypes;
    if (Ticwork::Cindervale::CindervaleAudioService* audio = audioService.Get()) {
        if (Music != AudioTypes::eMusic::None) audio->PlayMusic(Music);
        if (SFX != AudioTypes::eSFX::None) audio->PlaySFX(SFX);
        if (Ambient != AudioTypes::eAmbient::None) audio->PlayAmbient(Ambient);
    }
    EndAction(true);
}

ENGINE_GRAPH_TASK(NCActionPukeReward);
ENGINE_GRAPH_TASK(NCActionShowPukedReward);
ENGINE_GRAPH_TASK(NCActionCompletedTutorial);
ENGINE_GRAPH_TASK(NCActionAnalyticsHook);
ENGINE_GRAPH_TASK(NCActionPlaySound);
