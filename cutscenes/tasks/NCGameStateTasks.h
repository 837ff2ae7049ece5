#pragma once
// Graph actions that change the game itself: the end-of-day ascension and
// gacha, the stage's visitors, door and reveal, goals, currencies, tutorial
// progress, bus messages, promotional deals and the end of the cut-scene.
// Class names, public field names and enum values are the graph file format.
// The ones that need the game's dragons, screens, analytics and sounds are in
// game/cutscenes/tasks/NCGameStateTasks.h.
#include <memory>
#include <string>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Ref.h"
#include "kernel/FTUEType.h"
#include "kernel/MessageConstants.h"

class ICutsceneGameplay;
namespace Brasswick::Core {
class UserService;
} // namespace Brasswick::Core
namespace Cindervale {
class NISService;
} // namespace Cindervale

// ---- The end of the day

class NCActionForceBeginAscension : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionForceBeginAscension>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Cindervale::IAscensionFlow> ascensionService;
};
ENGINE_CLASS(NCActionForceBeginAscension, NCActionBase);

// Pauses or resumes the ascension's timers.
class NCActionPauseAscension : public NCActionBase {
public:
    bool Pause = false;
    ENGINE_JSON_BASE(NCActionPauseAscension, Pause)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionPauseAscension>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Cindervale::IAscensionFlow> ascensionService;
};
ENGINE_CLASS(NCActionPauseAscension, NCActionBase);

class NCActionOnAscensionMinigameComplete : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionOnAscensionMinigameComplete>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Cindervale::IAscensionFlow> ascensionService;
};
ENGINE_CLASS(NCActionOnAscensionMinigameComplete, NCActionBase);

// Makes the level's first eligible dragon the active one (the gacha level's with IsGacha,
// else the ascension level's).
class NCActionAssignActiveDragon : public NCActionBase {
public:
    bool IsGacha = false;
    ENGINE_JSON_BASE(NCActionAssignActiveDragon, IsGacha)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionAssignActiveDragon>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionAssignActiveDragon, NCActionBase);

// Starts the active dragon's flight to the active riches of the ascension level (when there
// are both); the task does not wait for it.
class NCActionFlyDragonToRiches : public NCActionBase {
public:
    float JumpHeight = 0.75f;
    ENGINE_JSON_BASE(NCActionFlyDragonToRiches, JumpHeight)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionFlyDragonToRiches>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionFlyDragonToRiches, NCActionBase);

class NCActionBeginGacha : public Engine::ActionTask {
protected:
    void OnExecute() override;
};
ENGINE_CLASS(NCActionBeginGacha);

// Ends the gacha; the task stays in its node until the graph moves on.
class NCActionAscensionGachaComplete : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionAscensionGachaComplete>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Cindervale::IGachaFlow> gachaService;
};
ENGINE_CLASS(NCActionAscensionGachaComplete, NCActionBase);

// ---- The stage

// Plays the resting-realm reveal's camera pan and ends after it.
class NCActionSetValhallaState : public NCActionBase {
public:
    Cindervale::IValhalla::eState State = Cindervale::IValhalla::eState::Activate;
    ENGINE_JSON_BASE(NCActionSetValhallaState, State)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionSetValhallaState>& fields);

protected:
    void OnStart() override;

private:
    Engine::Task<void> Pan(Cindervale::IValhalla* valhalla);

    Engine::Ref<ICutsceneGameplay> mGameplayService;
};
ENGINE_CLASS(NCActionSetValhallaState, NCActionBase);

class NCActionSetDoorOfDoomLockState : public NCActionBase {
public:
    Cindervale::IDoorOfDoom::LockState LockState = Cindervale::IDoorOfDoom::LockState::ThreeLocks;
    Cindervale::IDoorOfDoom::StateType LockAnimation = Cindervale::IDoorOfDoom::StateType::None;
    ENGINE_JSON_BASE(NCActionSetDoorOfDoomLockState, LockState, LockAnimation)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionSetDoorOfDoomLockState>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionSetDoorOfDoomLockState, NCActionBase);

// Calls the stage's merchant now (when there is one and it allows it).
class NCActionTradeTrigger : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionTradeTrigger>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> _gameplayService;
};
ENGINE_CLASS(NCActionTradeTrigger, NCActionBase);

// Calls the stage's advertising-reward visitor now (when there is one and it allows it).
class NCActionAdRewardTrigger : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionAdRewardTrigger>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> _gameplayService;
};
ENGINE_CLASS(NCActionAdRewardTrigger, NCActionBase);

// ---- Progression

// Claims a goal of the current stage that is ready to be claimed.
class NCActionForceCompleteGoal : public NCActionBase {
public:
    std::string GoalMetadataId;
    bool DontShowReward = false;
    ENGINE_JSON_BASE(NCActionForceCompleteGoal, GoalMetadataId, DontShowReward)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionForceCompleteGoal>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
    std::shared_ptr<Cindervale::IGoalRewardPresentation> goalService;
};
ENGINE_CLASS(NCActionForceCompleteGoal, NCActionBase);

class NCActionGrantCurrency : public NCActionBase {
public:
    std::string CurrencyMetadataId;
    int32_t Amount = 0;
    ENGINE_JSON_BASE(NCActionGrantCurrency, CurrencyMetadataId, Amount)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionGrantCurrency>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCActionGrantCurrency, NCActionBase);

// Records a tutorial step as completed (the live-event step 97 is kept per event by the
// cut-scene service, never here) and saves the user record.
class NCActionSetTutorialStepComplete : public NCActionBase {
public:
    Cindervale::FTUEType::eType Step = static_cast<Cindervale::FTUEType::eType>(0);
    ENGINE_JSON_BASE(NCActionSetTutorialStepComplete, Step)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionSetTutorialStepComplete>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Brasswick::Core::UserService> userService;
};
ENGINE_CLASS(NCActionSetTutorialStepComplete, NCActionBase);

// ---- The application

// Ends the running cut-scene.
class NCActionNISComplete : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISComplete>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCActionNISComplete, NCActionBase);

// Broadcasts a bus message without arguments.
class NCActionSendMessage : public NCActionBase {
public:
    Brasswick::Core::MessageConstants::eMessageConstant MessageId{};
    ENGINE_JSON_BASE(NCActionSendMessage, MessageId)

protected:
    void OnStart() override;
};
ENGINE_CLASS(NCActionSendMessage, NCActionBase);

class NCActionRateApp : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionRateApp>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Cindervale::IRateAppPrompt> _rateAppService;
};
ENGINE_CLASS(NCActionRateApp, NCActionBase);

// Opens the oldest activated promotional deal; the task stays in its node until the graph moves on.
class NCActionShowActivatedPromoDeal : public NCActionBase {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCActionShowActivatedPromoDeal>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Cindervale::IActivatedDealPresenter> promoDealService;
};
ENGINE_CLASS(NCActionShowActivatedPromoDeal, NCActionBase);
