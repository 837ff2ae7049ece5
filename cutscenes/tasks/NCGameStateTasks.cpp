/*
 * Runs one-shot graph actions that push changes into the ascension, gacha, stage, progression and
 * application services. Collaborators are mostly injected as optional fields, then tested for null
 * in OnStart before use. Two failure styles exist side by side: simple notifications skip a
 * missing service and still succeed, while actions that need a particular level, door or goal end
 * with an error. Most actions end within the same call; the camera pan ends later from a
 * coroutine, and the gacha-complete and promo-deal actions never end themselves.
 */
#include "cutscenes/tasks/NCGameStateTasks.h"

#include <algorithm>

#include "cutscenes/NISService.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "gameplay/ICutsceneGameplay.h"
#include "idle/DependencyContainer.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/DiContainer.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Messenger.h"
#include "kernel/UserService.h"
#include "progression/IGoal.h"

using Cindervale::ActiveLevelAs;
using Cindervale::ChoreographerAs;

namespace {

// Optional means a field may stay null after injection, which is why the actions test their
// services before calling them.
const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

// A handle that reads null once the object behind an interface is destroyed (none for plain objects).
template <class I>
Engine::Ref<Engine::Component> Watch(I* object) {
    // The cast yields null for an object that is no component, so an empty handle alone does not
    // tell "destroyed" from "never watched". A caller has to note which it is while the object is
    // known to be alive.
    return Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(object));
}

} // namespace

// ---- Ascension and gacha

void NCActionForceBeginAscension::DeclareInjectedFields(Engine::InjectedFields<NCActionForceBeginAscension>& fields) {
    fields.Inject("ascensionService", &NCActionForceBeginAscension::ascensionService, kPrivate);
}

void NCActionForceBeginAscension::OnStart() {
    // A missing service is passed over and the action still succeeds, so the graph moves on either
    // way.
    if (ascensionService) ascensionService->BeginAscension();
    EndAction(true);
}

void NCActionPauseAscension::DeclareInjectedFields(Engine::InjectedFields<NCActionPauseAscension>& fields) {
    fields.Inject("ascensionService", &NCActionPauseAscension::ascensionService, kPrivate);
}

void NCActionPauseAscension::OnStart() {
    // The flag goes straight through: true pauses, and the default false resumes.
    if (ascensionService) ascensionService->PauseAscensionGameplay(Pause);
    EndAction(true);
}

void NCActionOnAscensionMinigameComplete::DeclareInjectedFields(
    Engine::InjectedFields<NCActionOnAscensionMinigameComplete>& fields) {
    fields.Inject("ascensionService", &NCActionOnAscensionMinigameComplete::ascensionService, kPrivate);
}

void NCActionOnAscensionMinigameComplete::OnStart() {
    if (ascensionService) ascensionService->OnMinigameComplete();
    EndAction(true);
}

void NCActionAssignActiveDragon::DeclareInjectedFields(Engine::InjectedFields<NCActionAssignActiveDragon>& fields) {
    fields.Inject("gameplayService", &NCActionAssignActiveDragon::gameplayService, kPrivate);
}

void NCActionAssignActiveDragon::OnStart() {
    ICutsceneGameplay* gameplay = gameplayService.Get();
    if (IsGacha) {
        auto* gacha = ActiveLevelAs<Cindervale::ICutsceneGachaLevel>(gameplay);
        if (gacha == nullptr) {
            // The return matters: without it the code would go on to call through the null level
            // and end the action a second time.
            EndActionError("Unable to find gacha level Instacne");
            return;
        }
        gacha->AssignActiveDragon();
    } else {
        auto* ascension = ActiveLevelAs<Cindervale::ICutsceneAscensionLevel>(gameplay);
        if (ascension == nullptr) {
            EndActionError("Unable to find ascension instacne");
            return;
        }
        ascension->AssignActiveDragon();
    }
    EndAction(true);
}

void NCActionFlyDragonToRiches::DeclareInjectedFields(Engine::InjectedFields<NCActionFlyDragonToRiches>& fields) {
    fields.Inject("gameplayService", &NCActionFlyDragonToRiches::gameplayService, kPrivate);
}

void NCActionFlyDragonToRiches::OnStart() {
    auto* ascension = ActiveLevelAs<Cindervale::ICutsceneAscensionLevel>(gameplayService.Get());
    Cindervale::DragonInstance* dragon = ascension != nullptr ? ascension->ActiveDragonInstance() : nullptr;
    Engine::Transform* riches = ascension != nullptr ? ascension->ActiveRichesTransform() : nullptr;
    // Both ends of the flight are needed. If either is missing, neither the start nor the
    // completion call is made, and the action still succeeds.
    if (dragon != nullptr && riches != nullptr) {
        ascension->StartFlyToRiches();
        // A level that is a scene object may be gone when the flight ends.
        Engine::Ref<Engine::Component> level = Watch(ascension);
        // Recorded now, while the level is certainly alive. A component level still alive at
        // landing gets the completion call; a destroyed one has an empty handle with watched true
        // and is skipped; a plain object has an empty handle with watched false and is called.
        const bool watched = static_cast<bool>(level);
        // The callback captures copies and nothing of this task, because the action has already
        // ended by the time a longer flight lands.
        ascension->FlyDragonToRiches(dragon, riches, JumpHeight, true, [ascension, level, watched] {
            if (level || !watched) ascension->FlyToRichesComplete();
        });
    }
    EndAction(true);
}

// Works from OnExecute on the plain action base and has no injected field, so the gameplay service
// is fetched from the container on each run. Outside a gacha level nothing begins, yet the action
// succeeds.
void NCActionBeginGacha::OnExecute() {
    std::shared_ptr<ICutsceneGameplay> gameplay = Brasswick::Core::DiContainer::Resolve<ICutsceneGameplay>(false);
    if (auto* gacha = ActiveLevelAs<Cindervale::ICutsceneGachaLevel>(gameplay.get())) gacha->BeginGacha();
    EndAction(true);
}

void NCActionAscensionGachaComplete::DeclareInjectedFields(
    Engine::InjectedFields<NCActionAscensionGachaComplete>& fields) {
    fields.Inject("gachaService", &NCActionAscensionGachaComplete::gachaService, kPrivate);
}

void NCActionAscensionGachaComplete::OnStart() {
    // There is no EndAction on either path: with the service absent the node also waits for the
    // graph to leave it.
    if (gachaService) gachaService->OnGachaComplete();
}

// ---- The stage

void NCActionSetValhallaState::DeclareInjectedFields(Engine::InjectedFields<NCActionSetValhallaState>& fields) {
    fields.Inject("mGameplayService", &NCActionSetValhallaState::mGameplayService, kPrivate);
}

void NCActionSetValhallaState::OnStart() {
    auto* stage = ActiveLevelAs<Cindervale::ICutsceneStage>(mGameplayService.Get());
    if (stage == nullptr) {
        EndActionError("Not in a valid stage to show valhalla");
        return;
    }
    Cindervale::IValhalla* valhalla = stage->Valhalla();
    if (valhalla == nullptr) {
        EndActionError("Valhalla instance is null inside stage");
        return;
    }
    // OnStart returns while the pan is still playing; the success is reported by the routine, not
    // here.
    StartRoutine(Pan(valhalla));
}

Engine::Task<void> NCActionSetValhallaState::Pan(Cindervale::IValhalla* valhalla) {
    // The action ends only after this await, so a graph node that follows on completion starts
    // once the pan is over.
    co_await valhalla->PlayCameraPan(State);
    EndAction(true);
}

void NCActionSetDoorOfDoomLockState::DeclareInjectedFields(
    Engine::InjectedFields<NCActionSetDoorOfDoomLockState>& fields) {
    fields.Inject("gameplayService", &NCActionSetDoorOfDoomLockState::gameplayService, kPrivate);
}

void NCActionSetDoorOfDoomLockState::OnStart() {
    auto* stage = ActiveLevelAs<Cindervale::ICutsceneStage>(gameplayService.Get());
    // Folds two cases into one null: the active level is not a stage, or the stage has no door.
    Cindervale::IDoorOfDoom* door = stage != nullptr ? stage->DoorOfDoom() : nullptr;
    if (door == nullptr) {
        EndActionError("Attempt to set door of doom state when door isn't loaded");
        return;
    }
    // None means "leave as it is" for each setting separately. The defaults, ThreeLocks with no
    // animation, set the state and play nothing; with both at None the door is untouched and the
    // action still succeeds.
    if (LockState != Cindervale::IDoorOfDoom::LockState::None) door->SetState(LockState);
    if (LockAnimation != Cindervale::IDoorOfDoom::StateType::None) door->SetAnimation(LockAnimation);
    EndAction(true);
}

void NCActionTradeTrigger::DeclareInjectedFields(Engine::InjectedFields<NCActionTradeTrigger>& fields) {
    fields.Inject("_gameplayService", &NCActionTradeTrigger::_gameplayService, kPrivate);
}

void NCActionTradeTrigger::OnStart() {
    // Having no stage or no merchant is an ordinary outcome, so the action succeeds without
    // calling anyone.
    if (auto* stage = ActiveLevelAs<Cindervale::ICutsceneStage>(_gameplayService.Get()))
        if (Cindervale::IRecurringVisitor* merchant = stage->TradeVisitor()) merchant->AllowTrigger(nullptr);
    EndAction(true);
}

void NCActionAdRewardTrigger::DeclareInjectedFields(Engine::InjectedFields<NCActionAdRewardTrigger>& fields) {
    fields.Inject("_gameplayService", &NCActionAdRewardTrigger::_gameplayService, kPrivate);
}

void NCActionAdRewardTrigger::OnStart() {
    // Same rule as for the merchant: an absent visitor is skipped, not reported as an error.
    if (auto* stage = ActiveLevelAs<Cindervale::ICutsceneStage>(_gameplayService.Get()))
        if (Cindervale::IRecurringVisitor* visitor = stage->AdRewardVisitor()) visitor->AllowTrigger(nullptr);
    EndAction(true);
}

// ---- Progression

void NCActionForceCompleteGoal::DeclareInjectedFields(Engine::InjectedFields<NCActionForceCompleteGoal>& fields) {
    fields.Inject("nisService", &NCActionForceCompleteGoal::nisService, kPrivate);
    fields.Inject("goalService", &NCActionForceCompleteGoal::goalService, kPrivate);
}

// Walks from the cut-scene service to its framework container, then to the content, the current
// stage and the goal. Each missing link ends the action with its own error, and nothing is changed
// until all the checks have passed.
void NCActionForceCompleteGoal::OnStart() {
    const Cindervale::NISService* nis = nisService.Get();
    std::shared_ptr<Ticwork::IContent> content =
        nis != nullptr ? Ticwork::ResolveOrNull<Ticwork::IContent>(nis->FrameworkContainer()) : nullptr;
    if (!content) {
        EndActionError("Unable to find content for force complete goal");
        return;
    }
    std::shared_ptr<Ticwork::IStage> stage = content->currentStage();
    if (!stage) {
        EndActionError("Unable to find current stage for force complete goal");
        return;
    }
    std::shared_ptr<Ticwork::IGoal> goal;
    // Null entries are skipped and the first goal with the id wins. The copied pointer keeps that
    // goal alive after the loop, through the claim.
    for (const std::shared_ptr<Ticwork::IGoal>& active : stage->activeGoals()) {
        if (active && active->staticDataId() == GoalMetadataId) {
            goal = active;
            break;
        }
    }
    if (!goal) {
        EndActionError("Unable to find goal " + GoalMetadataId + " to force complete");
        return;
    }
    // Despite the class name, a goal that is not yet claimable is refused, not forced.
    if (!goal->canClaim()) {
        EndActionError("Goal " + GoalMetadataId + " isn't ready to be force claimed");
        return;
    }
    // Asked for before the claim, so the suppression is already in place when the rewards fall
    // due. Without the goal service the claim still goes ahead, only unsuppressed.
    if (DontShowReward && goalService) goalService->SuppressRewardsForGoal(GoalMetadataId);
    stage->ClaimGoal(goal);
    EndAction(true);
}

void NCActionGrantCurrency::DeclareInjectedFields(Engine::InjectedFields<NCActionGrantCurrency>& fields) {
    fields.Inject("nisService", &NCActionGrantCurrency::nisService, kPrivate);
}

void NCActionGrantCurrency::OnStart() {
    // Without the cut-scene service or a currency manager nothing is granted, and the graph sees
    // the same success as after a grant.
    if (const Cindervale::NISService* nis = nisService.Get())
        if (auto currencies = Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(nis->FrameworkContainer()))
            currencies->AddCurrencyAmount(CurrencyMetadataId, static_cast<double>(Amount));
    EndAction(true);
}

void NCActionSetTutorialStepComplete::DeclareInjectedFields(
    Engine::InjectedFields<NCActionSetTutorialStepComplete>& fields) {
    fields.Inject("userService", &NCActionSetTutorialStepComplete::userService, kPrivate);
}

void NCActionSetTutorialStepComplete::OnStart() {
    using StepType = Cindervale::FTUEType::eType;
    if (userService) {
        if (std::shared_ptr<Brasswick::Core::UserBaseData> user = userService->UserData) {
            // A reference into the user record, so the append below changes the record itself.
            std::vector<StepType>& completed = user->CompletedFTUESteps;
            // The live-event step is kept per event by the cut-scene service.
            if (Step != StepType::None && Step != StepType::tag_096 &&
                std::find(completed.begin(), completed.end(), Step) == completed.end()) {
                // Reached only for a step not yet in the list, so running the node twice records
                // it once. A repeated step also leaves the active step alone; a new one resets it,
                // whichever step was active.
                completed.push_back(Step);
                user->ActiveFTUEStep = StepType::None;
            }
        }
        // Saves whenever the service exists, even if the step was skipped or was already recorded.
        userService->SaveUser();
    }
    EndAction(true);
}

// ---- The application

void NCActionNISComplete::DeclareInjectedFields(Engine::InjectedFields<NCActionNISComplete>& fields) {
    fields.Inject("nisService", &NCActionNISComplete::nisService, kPrivate);
}

void NCActionNISComplete::OnStart() {
    // The scene is deactivated before this action reports its end; without the service only the
    // report is made.
    if (Cindervale::NISService* nis = nisService.Get()) nis->ActivateNIS(false);
    EndAction(true);
}

void NCActionSendMessage::OnStart() {
    // Message latches listen only while enabled, so a condition meant to catch this message must
    // be enabled before this node runs.
    Brasswick::Core::Messenger::Broadcast(MessageId);
    EndAction(true);
}

void NCActionRateApp::DeclareInjectedFields(Engine::InjectedFields<NCActionRateApp>& fields) {
    fields.Inject("_rateAppService", &NCActionRateApp::_rateAppService, kPrivate);
}

void NCActionRateApp::OnStart() {
    // The action does not wait for the player's answer: it ends as soon as Show returns.
    if (_rateAppService) _rateAppService->Show();
    EndAction(true);
}

void NCActionShowActivatedPromoDeal::DeclareInjectedFields(
    Engine::InjectedFields<NCActionShowActivatedPromoDeal>& fields) {
    fields.Inject("promoDealService", &NCActionShowActivatedPromoDeal::promoDealService, kPrivate);
}

void NCActionShowActivatedPromoDeal::OnStart() {
    // As with the gacha's completion, no EndAction follows, so the graph needs another way out of
    // this node, with or without a deal service.
    if (promoDealService) promoDealService->ShowActivatedDeal();
}

// These class names are what graph files refer to, so renaming a class breaks the graphs that use
// it.
ENGINE_GRAPH_TASK(NCActionForceBeginAscension);
ENGINE_GRAPH_TASK(NCActionPauseAscension);
ENGINE_GRAPH_TASK(NCActionOnAscensionMinigameComplete);
ENGINE_GRAPH_TASK(NCActionAssignActiveDragon);
ENGINE_GRAPH_TASK(NCActionFlyDragonToRiches);
ENGINE_GRAPH_TASK(NCActionBeginGacha);
ENGINE_GRAPH_TASK(NCActionAscensionGachaComplete);
ENGINE_GRAPH_TASK(NCActionSetValhallaState);
ENGINE_GRAPH_TASK(NCActionSetDoorOfDoomLockState);
ENGINE_GRAPH_TASK(NCActionTradeTrigger);
ENGINE_GRAPH_TASK(NCActionAdRewardTrigger);
ENGINE_GRAPH_TASK(NCActionForceCompleteGoal);
ENGINE_GRAPH_TASK(NCActionGrantCurrency);
ENGINE_GRAPH_TASK(NCActionSetTutorialStepComplete);
ENGINE_GRAPH_TASK(NCActionNISComplete);
ENGINE_GRAPH_TASK(NCActionSendMessage);
ENGINE_GRAPH_TASK(NCActionRateApp);
ENGINE_GRAPH_TASK(NCActionShowActivatedPromoDeal);
