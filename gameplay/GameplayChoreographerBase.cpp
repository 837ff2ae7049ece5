/*
 * Runs a level from creation to teardown: BeginChoreography creates it, sets up scores and cameras
 * and makes gameplay Active, and EndChoreography stores the score and destroys it. In between, the
 * update methods drive the level and a queue of camera shots, of which one at a time is the active
 * event. The current time scale is shared by shots and pausing, and changes to it go through
 * SetTimeScale. Delayed steps such as a retry hang on countdown timers owned by the active level,
 * so they need a running level.
 */
#include "gameplay/GameplayChoreographerBase.h"

#include "gameplay/CollectableInstanceBase.h"
#include "gameplay/IGameplayLevelView.h"
#include "gameplay/UnitInstanceBase.h"

#include <vector>

#include "gameplay/IInterstitialPreload.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetRelease.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/InputService.h"
#include "kernel/GameStateService.h"
#include "kernel/Messenger.h"
#include "kernel/NetworkService.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"

namespace Brasswick::Core {

using eGameplayState = GameplayService::eGameplayState;

void GameplayChoreographerBase::DeclareInjectedFields(InjectedFields<GameplayChoreographerBase>& fields) {
    // The services are all optional, so code that uses one has to test it first.
    fields.Inject("adService", &GameplayChoreographerBase::adService, {.optional = true});
    fields.Inject("gameplayService", &GameplayChoreographerBase::gameplayService, {.optional = true});
    fields.Inject("gameStateService", &GameplayChoreographerBase::gameStateService, {.optional = true});
    fields.Inject("networkService", &GameplayChoreographerBase::networkService, {.optional = true});
    fields.Inject("inputService", &GameplayChoreographerBase::inputService, {.optional = true});
    fields.Inject("frameworkUiService", &GameplayChoreographerBase::frameworkUiService, {.optional = true});
}

void GameplayChoreographerBase::Initialize() {
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
    // A new score manager is made on each run, so no score state carries over from an earlier one.
    scoreManager = std::make_shared<ScoreManagerBase>();
    scoreManager->Initialize();
    if (GameplayCamera) GameplayCamera->Initialize();
    if (NISCamera) NISCamera->Initialize();
    ActivateCamera(CameraService::eCameraType::Gameplay);
}

std::shared_ptr<Objects::GameplayInstanceParams> GameplayChoreographerBase::CreateInstanceParams() {
    auto params = std::make_shared<Objects::GameplayInstanceParams>();
    params->RoundLength = 999.0f;
    params->loadFromAssetBundle = true;
    return params;
}

Engine::Task<void> GameplayChoreographerBase::BeginChoreography(std::shared_ptr<Objects::GameplayInstanceParams> params) {
    if (adService) adService->PreloadInterstitial();
    // Undoes any slow motion or pause left from before and stops a time tween that is still
    // running.
    SetTimeScale(1.0f, 0.0f);
    choreographyEvents.clear();
    // The old shot is dropped without EndEvent, so its completion callback does not run.
    activeEvent.reset();
    co_await SpawnLevel(params);
    // What the previous level left behind goes now, while the loading bar is still up.
    const auto release = Engine::ReleaseUnusedAssets();
    while (!release->isDone()) {
        Messenger::Broadcast<std::string>(MessageConstants::Name(MessageConstants::eMessageConstant::LoadingProgress),
                                          Localization::ScriptLocalization::Get("TXT_LOADING"));
        co_await Engine::EndOfFrame();
    }
    // Has to wait for SpawnLevel, which sets the level that the scores are reset for.
    if (scoreManager) scoreManager->Reset(ActiveLevel.Get());
    ActivateCamera(CameraService::eCameraType::Gameplay);
    // The opening shot: its animation, shake and zoom only, no shot timer.
    const std::shared_ptr<ChoreographyEvent> opening = ActiveLevel ? ActiveLevel->CameraInitParams : nullptr;
    for (GameplayCameraBase* camera : {NISCamera.Get(), GameplayCamera.Get()}) {
        if (camera == nullptr || !camera->CinematicCamera) continue;
        // Clears what the previous level's shots left on the camera before the opening shot is put
        // on it.
        camera->CinematicCamera->Reset();
        if (opening) camera->CinematicCamera->PlayCustomCamera(opening);
    }
    // Set last, so gameplay becomes Active only when the level, scores and cameras are ready.
    if (gameplayService) gameplayService->SetGameplayState(eGameplayState::Active);
    if (networkService) networkService->EnterGameplay();
}

Engine::Task<void> GameplayChoreographerBase::SpawnLevel(std::shared_ptr<Objects::GameplayInstanceParams> params) {
    // The level is not instantiated here: its scene must already be loaded, and a scene without
    // one ends in the exception below.
    ActiveLevel = Engine::GameObject::FindObjectOfType<Objects::LevelInstanceBase>();
    if (!ActiveLevel)
        throw std::runtime_error("[GameplayChoreographerBase][SpawnLevel] The loaded scene has no level to create");
    // A local reference goes on naming this level during the wait, even if ActiveLevel is changed
    // meanwhile.
    Engine::Ref<Objects::LevelInstanceBase> level = ActiveLevel;
    co_await level->CreateLevel(params);
    // The cameras were initialised before, but collect their tracked units only in Initialize, so
    // they run it again now that the level has been created.
    if (GameplayCamera) GameplayCamera->Initialize();
    if (NISCamera) NISCamera->Initialize();
}

void GameplayChoreographerBase::EndChoreography(bool showMainMenu) {
    // Emptied before the active shot ends, so no waiting shot can follow it.
    choreographyEvents.clear();
    if (activeEvent) EndEvent();
    SetTimeScale(1.0f, 0.0f);
    if (NISCamera && NISCamera->Camera) NISCamera->Camera->SetEnabled(false);
    if (showMainMenu) ShowMainMenu();
    // The score must be written before DestroyLevel, because the user's commander is looked up
    // through ActiveLevel, which is cleared there.
    if (scoreManager)
        if (Objects::CommanderInstanceBase* user = UserCommander()) scoreManager->WriteScoreToDisc(user);
    DestroyLevel();
    if (scoreManager) scoreManager->Shutdown();
}

// Gives the first commander under user control, or null without a level; commanders that have no
// parameters yet are passed over.
Objects::CommanderInstanceBase* GameplayChoreographerBase::UserCommander() const {
    if (!ActiveLevel) return nullptr;
    for (const auto& commander : ActiveLevel->Commanders)
        if (commander && commander->InstanceParams &&
            commander->InstanceParams->ControlType == Objects::eControlType::User)
            return commander.Get();
    return nullptr;
}

void GameplayChoreographerBase::UpdateChoreographer() {
    // A paused frame skips input, the level and the shot clock alike, so a shot resumes where it
    // stopped.
    if (gameplayService && gameplayService->IsPaused()) return;
    UpdateInput();
    if (ActiveLevel) ActiveLevel->UpdateLevel();
    if (!choreographyEvents.empty()) {
        // A queued shot always cuts off the one playing; at most one begins per frame.
        if (activeEvent) EndEvent();
        std::shared_ptr<ChoreographyEvent> next = choreographyEvents.front();
        choreographyEvents.pop_front();
        BeginEvent(next);
    }
    // A shot begun above is already advanced in the same frame. It ends when its time exceeds the
    // duration, not when it reaches it: with a step of 0.02, a duration of 0.05 ends on the third
    // frame, at 0.06.
    if (activeEvent) {
        // Shot time advances by the physics step once per rendered frame.
        activeEvent->ActiveDuration += Engine::Time::fixedDeltaTime();
        if (activeEvent->ActiveDuration > activeEvent->Duration) EndEvent();
    }
}

void GameplayChoreographerBase::FixedUpdateChoreographer() {
    if (gameplayService && gameplayService->IsPaused()) return;
    if (ActiveLevel) ActiveLevel->FixedUpdateLevel();
}

// There is no pause test here, unlike in the other two updates; the cameras decide for themselves
// whether to move.
void GameplayChoreographerBase::LateUpdateChoreographer() {
    if (GameplayCamera) GameplayCamera->UpdateCamera();
    if (NISCamera) NISCamera->UpdateCamera();
}

Engine::Camera* GameplayChoreographerBase::ActiveCamera() const {
    // The gameplay camera wins while its component is enabled; otherwise the other camera is used,
    // if there is one.
    if (GameplayCamera && GameplayCamera->enabled()) return GameplayCamera->Camera.Get();
    return NISCamera ? NISCamera->Camera.Get() : nullptr;
}

void GameplayChoreographerBase::ResetCinematicCameraToGameplayCamera() {
    if (!GameplayCamera || !NISCamera) return;
    NISCamera->transform()->SetPosition(GameplayCamera->transform()->position());
    NISCamera->transform()->SetRotation(GameplayCamera->transform()->rotation());
}

void GameplayChoreographerBase::ShowMainMenu() {
    if (gameStateService) gameStateService->SetState(GameStateService::eState::MainMenu);
    if (frameworkUiService) frameworkUiService->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::MainMenu);
}

void GameplayChoreographerBase::ShowUI(const std::shared_ptr<Objects::LevelBaseData>& levelData) {
    (void)levelData;
    if (!frameworkUiService) return;
    using View = Brasswick::UI::UIService::eBaseViewTypes;
    // The view gets its level before it is activated, so it does not open on the previous one. A
    // view of another type is still activated.
    if (auto* view = dynamic_cast<IGameplayLevelView*>(frameworkUiService->GetView(View::Gameplay)))
        view->SetActiveLevel(ActiveLevel.Get());
    frameworkUiService->ActivateView(View::Gameplay);
}

void GameplayChoreographerBase::CompleteLevel() {
    if (gameplayService) gameplayService->SetGameplayState(eGameplayState::End);
    if (scoreManager) scoreManager->CalculateLevelComplete();
}

void GameplayChoreographerBase::DestroyLevel() {
    if (!ActiveLevel) return;
    ActiveLevel->ClearAll();
    if (LevelParent) {
        Engine::Transform* parent = LevelParent->transform();
        // Goes from the last child to the first, so removing one does not shift the indices still
        // to be visited.
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
    }
    ActiveLevel = nullptr;
}

void GameplayChoreographerBase::QueueEvent(std::shared_ptr<ChoreographyEvent> shot) {
    // Queueing the playing shot again would cut it off and restart it, so such a request is
    // ignored. A shot that is only waiting can be queued twice.
    if (!shot || shot == activeEvent) return;
    choreographyEvents.push_back(std::move(shot));
}

GameplayCameraBase* GameplayChoreographerBase::CameraFor(const ChoreographyEvent& shot) const {
    // Shots of any type other than Gameplay go to the second camera; the result is null when that
    // camera is not set.
    return shot.CameraType == CameraService::eCameraType::Gameplay ? GameplayCamera.Get() : NISCamera.Get();
}

void GameplayChoreographerBase::BeginEvent(const std::shared_ptr<ChoreographyEvent>& shot) {
    activeEvent = shot;
    GameplayCameraBase* camera = CameraFor(*shot);
    if (camera && camera->CinematicCamera) camera->CinematicCamera->PlayCustomCamera(shot);
    // A shot object can be played more than once, so its clock starts over here.
    shot->ActiveDuration = 0.0f;
    // The zoom starts from the camera's default size; without a camera the shot keeps its own
    // value.
    shot->CameraStartZoom = camera ? camera->CalculatedDefaultOrthoSize : shot->CameraStartZoom;
    ActivateCamera(CameraService::eCameraType::NIS);
    if (camera) {
        switch (shot->MoveType) {
        case ChoreographyEvent::eMoveSpeedType::Warp: camera->SetMoveSpeed(ChoreographyEvent::WarpMoveSpeed); break;
        case ChoreographyEvent::eMoveSpeedType::Lerp: camera->SetMoveSpeed(shot->CameraMoveSpeedOverride); break;
        case ChoreographyEvent::eMoveSpeedType::Default: camera->ResetToDefaultMoveSpeed(); break;
        }
    }
    // Blends to the shot's time scale instead of jumping; EndEvent does not set it back.
    SetTimeScale(shot->TargetTimeScale, ShotTimeScaleTweenDuration);
}

void GameplayChoreographerBase::EndEvent() {
    // This copy keeps the shot alive while its callback runs, even if the callback replaces the
    // active event.
    std::shared_ptr<ChoreographyEvent> shot = activeEvent;
    if (!shot) return;
    // Runs before the camera is restored, so the callback still finds the shot active.
    if (shot->OnEventComplete) shot->OnEventComplete(*shot);
    // A shot of infinite duration leaves its camera speed and camera effect in place after it
    // ends, until something else resets them.
    if (!shot->InfiniteDuration) {
        if (GameplayCameraBase* camera = CameraFor(*shot)) {
            camera->ResetToDefaultMoveSpeed();
            if (camera->CinematicCamera) camera->CinematicCamera->EndCustomCamera();
        }
    }
    // A callback may have queued or begun another shot; only the ended one is let go.
    if (activeEvent == shot) activeEvent.reset();
}

void GameplayChoreographerBase::ApplyTimeScale(float value) {
    // Kept in step with the engine's value, since the next tween starts from it and SetTimeScale
    // remembers it.
    ActiveTimeScale = value;
    Engine::Time::SetTimeScale(value);
}

void GameplayChoreographerBase::SetTimeScale(float timeScale, float tweenDuration) {
    // Remembers the scale at the moment of the call, even halfway through a tween, so pausing
    // during a shot at 0.5 leaves 0.5 to return to.
    PreviousTimeScale = ActiveTimeScale;
    // An older tween would go on writing its own values over the new ones; this ends all tweens
    // that target this object.
    Engine::Tween::KillAll(gameObject());
    // The scale stays between 0 and 1, so a request for 1.5 gives 1: time can be slowed but not
    // sped up.
    const float target = Engine::Mathf::Clamp01(timeScale);
    if (!(tweenDuration > 0)) {
        ApplyTimeScale(target);
        return;
    }
    Engine::Ref<GameplayChoreographerBase> self(this);
    // Real time: a tween on game time would slow itself down near 0 and never leave 0.
    Engine::Tween::Float(ActiveTimeScale, target, tweenDuration,
                         [self](float value) {
                             if (self) self->ApplyTimeScale(value);
                         })
        .SetUpdate(true)
        .SetTarget(gameObject());
}

void GameplayChoreographerBase::TogglePause() {
    if (!gameplayService) return;
    // Must be read before the state changes, because the new state, the time scale and the level's
    // timers all depend on it.
    const bool pause = gameplayService->IsActive();
    gameplayService->SetGameplayState(pause ? eGameplayState::Pause : eGameplayState::Active);
    // The previous scale is passed by value, so it is read before SetTimeScale overwrites it with
    // the current one.
    SetTimeScale(pause ? 0.0f : PreviousTimeScale, PauseTweenDuration);
    if (ActiveLevel) ActiveLevel->ToggleTimers(pause);
}

Engine::Ref<UI::CountDownTimer> GameplayChoreographerBase::CreateCountdownTimer(const std::string& name, float duration,
                                                                                std::function<void()> onComplete,
                                                                                bool startTimer) {
    if (!ActiveLevel) {
        // Timers belong to the level, so without one the caller gets an empty reference and the
        // callback never runs.
        Engine::Log::Error("[GameplayChoreographerBase][CreateCountdownTimer] No running level for countdown " + name);
        return {};
    }
    Engine::GameObject* holder = Engine::GameObject::Create(name);
    auto* timer = holder->AddComponent<UI::CountDownTimer>();
    timer->DestroyOnComplete = true;
    timer->Duration = duration;
    // The wrapper allows an empty callback: the timer can always call it, and nothing happens.
    timer->CountdownComplete = [onComplete = std::move(onComplete)]() {
        if (onComplete) onComplete();
    };
    if (startTimer) timer->StartTimer();
    ActiveLevel->AddTimer(*timer);
    return Engine::Ref<UI::CountDownTimer>(timer);
}

// The parameters passed in are ignored; RetryLevel takes those that the gameplay service holds.
void GameplayChoreographerBase::ResetLevel(std::shared_ptr<Objects::GameplayInstanceParams>) {
    if (NISCamera && NISCamera->CinematicCamera) NISCamera->CinematicCamera->Reset();
    ActivateCamera(CameraService::eCameraType::Gameplay);
    RetryLevel();
}

void GameplayChoreographerBase::RetryLevel() {
    if (!ActiveLevel || !gameplayService) return;
    std::shared_ptr<Objects::GameplayInstanceParams> params = gameplayService->ActiveInitParams;
    ActiveLevel->ResetLevel(params, PropReconstrainDuration);
    Engine::Ref<GameplayChoreographerBase> self(this);
    // The countdown lasts as long as the level's reset, so the level begins again only after that
    // time. The parameters are captured now, so a later change in the service does not affect this
    // retry.
    CreateCountdownTimer("Level Reset cooldown", PropReconstrainDuration, [self, params]() {
        // Nothing waits for the started task; it runs on after the timer's callback returns.
        if (self) (void)self->BeginChoreography(params);
    }, true);
}

void GameplayChoreographerBase::ScoreUpdated(Gameplay::CollectableInstanceBase& collectable,
                                             Objects::UnitInstanceBase& scorer) {
    // Points go to the commander of the unit that collected the item, not to the unit.
    if (scoreManager) scoreManager->RegisterScore(scorer.Commander.Get(), collectable.Value);
}

void GameplayChoreographerBase::DamageApplied(const Engine::Vector3& position, int amount,
                                              Objects::UnitInstanceBase& recipient, Objects::UnitInstanceBase* attacker) {
    (void)position;
    (void)amount;
    // Expects the damage to be taken off the recipient's health already; 0 or less ends the level.
    if (recipient.HealthCurrent <= 0) OnAllUnitsDestroyed(recipient.Commander.Get());
    // Damage without an attacker ends the level in the same way but is credited to no one.
    if (scoreManager && attacker != nullptr) scoreManager->DamageApplied(attacker->Commander.Get());
}

void GameplayChoreographerBase::OnAllUnitsDestroyed(Objects::CommanderInstanceBase* commander) {
    (void)commander;
    // The state changes first, so gameplay has already ended when the level starts its completion
    // sequence.
    if (gameplayService) gameplayService->SetGameplayState(eGameplayState::End);
    if (ActiveLevel) ActiveLevel->PlayLevelComplete();
}

void GameplayChoreographerBase::LevelComplete() {
    if (!ActiveLevel) return;
    ActiveLevel->PlayLevelComplete();
    Engine::Ref<GameplayChoreographerBase> self(this);
    CreateCountdownTimer("Level Complete Countdown Timer", GameplayTuning::ConfigBase().BetweenLevelDurationSeconds,
                         [self]() {
                             // The level may have been destroyed during the countdown, so it is
                             // tested again before the state is set to End and the final score is
                             // calculated.
                             if (self && self->ActiveLevel) self->CompleteLevel();
                         },
                         true);
}

ENGINE_COMPONENT(GameplayChoreographerBase);

} // namespace Brasswick::Core
