#pragma once
// Runs one level at a time: spawns the level of the freshly loaded scene,
// updates it every frame, plays a queue of camera shots one after another on
// the gameplay or the cut-scene camera, tweens the engine's time scale,
// pauses and resumes, and creates the named countdowns that level-bound
// sequences wait on. The gameplay service creates it from its template and
// drives it from the container's frame, late and physics ticks.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "kernel/ChoreographyEvent.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayInstanceParams.h"
#include "gameplay/LevelInstanceBase.h"
#include "gameplay/ScoreManagerBase.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/CameraService.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/UIService.h"
#include "ui/widgets/CountDownTimer.h"

namespace Brasswick::Core {
namespace Objects {
class UnitInstanceBase;
}
namespace Gameplay {
class CollectableInstanceBase;
}

class GameplayService;
class GameStateService;
class NetworkService;
class IInterstitialPreload;
class InputService;

class GameplayChoreographerBase : public Engine::ComponentImpl<GameplayChoreographerBase, BaseBehaviour> {
public:
    static constexpr float PauseTweenDuration = 0.5f;
    static constexpr float ShotTimeScaleTweenDuration = 0.5f;

    Engine::Ref<Engine::GameObject> LevelParent;
    Engine::Ref<Engine::Transform> NISParent;
    Engine::Ref<GameplayCameraBase> GameplayCamera;
    Engine::Ref<GameplayCameraBase> NISCamera;
    Engine::Ref<Objects::LevelInstanceBase> ActiveLevel;
    float PropReconstrainDuration = 1.0f;
    float ActiveTimeScale = 1.0f;
    float PreviousTimeScale = 1.0f;

    virtual void Initialize();
    virtual std::shared_ptr<Objects::GameplayInstanceParams> CreateInstanceParams();
    virtual Engine::Task<void> BeginChoreography(std::shared_ptr<Objects::GameplayInstanceParams> params);
    virtual void EndChoreography(bool showMainMenu);
    virtual Engine::Task<void> SpawnLevel(std::shared_ptr<Objects::GameplayInstanceParams> params);
    virtual void UpdateChoreographer();
    virtual void LateUpdateChoreographer();
    virtual void UpdateInput() {}
    // Arcade levels: a unit picked a collectable up; its value scores for the unit's commander.
    virtual void ScoreUpdated(Gameplay::CollectableInstanceBase& collectable, Objects::UnitInstanceBase& scorer);
    virtual void ActivateCamera(CameraService::eCameraType cameraType) { (void)cameraType; }
    // Lets the player swipe the world, or stops it; a choreographer with a scrolling world
    // (the game's stage) overrides it, the base has none.
    virtual void SetAllowScroll(bool allow) { (void)allow; }
    virtual void ResetCinematicCameraToGameplayCamera();
    // App state MainMenu and the UI service's MainMenu screen.
    virtual void ShowMainMenu();
    virtual void CompleteLevel();
    virtual void DestroyLevel();

    // Hands the running level to the gameplay screen and shows that screen. `levelData` names the
    // level the screen is shown for; the screen takes the level component itself.
    void ShowUI(const std::shared_ptr<Objects::LevelBaseData>& levelData);
    void FixedUpdateChoreographer();
    // The arcade score keeper, created by Initialize (null before): reset with
    // every spawned level, written for the user commander and cleared when the
    // level ends. Units report collectables and hits to it.
    ScoreManagerBase* ScoreManager() const { return scoreManager.get(); }
    // The first commander of the running level steered by the user, or null.
    Objects::CommanderInstanceBase* UserCommander() const;
    // The gameplay camera's engine camera while that camera component is enabled, else the cut-scene camera's.
    Engine::Camera* ActiveCamera() const;

    // Appends the shot unless it is the very shot now playing.
    void QueueEvent(std::shared_ptr<ChoreographyEvent> shot);
    const std::shared_ptr<ChoreographyEvent>& ActiveEvent() const { return activeEvent; }
    size_t QueuedEventCount() const { return choreographyEvents.size(); }

    // Tweens the engine's time scale to `timeScale` (clamped to 0..1) over
    // `tweenDuration` seconds of real time; 0 or less applies it at once.
    void SetTimeScale(float timeScale, float tweenDuration);
    void TogglePause();
    // A countdown of game time in physics steps, registered with the running level,
    // that calls `onComplete` once and destroys itself; none (logged) without a level.
    Engine::Ref<::Brasswick::UI::CountDownTimer> CreateCountdownTimer(const std::string& name, float duration,
                                                          std::function<void()> onComplete, bool startTimer);
    void ResetLevel(std::shared_ptr<Objects::GameplayInstanceParams> params);
    void RetryLevel();
    // Plays the level's level-complete step, then ends the level after the tuning's between-level time.
    void LevelComplete();
    // Arcade levels: a unit took a hit. A recipient left without health ends the level for its
    // commander; the hit then scores a point for the attacker's commander.
    void DamageApplied(const Engine::Vector3& position, int amount, Objects::UnitInstanceBase& recipient,
                       Objects::UnitInstanceBase* attacker);
    // The commander has no unit left: gameplay ends and the level plays its completion step.
    void OnAllUnitsDestroyed(Objects::CommanderInstanceBase* commander);

    static void DeclareInjectedFields(InjectedFields<GameplayChoreographerBase>& fields);

    ENGINE_JSON_BASE(GameplayChoreographerBase, LevelParent, NISParent, GameplayCamera, NISCamera,
                     PropReconstrainDuration)

protected:
    GameplayCameraBase* CameraFor(const ChoreographyEvent& shot) const;
    void BeginEvent(const std::shared_ptr<ChoreographyEvent>& shot);
    void EndEvent();
    void ApplyTimeScale(float value);

    // Shared by a copied template until the copy's Initialize makes its own.
    std::shared_ptr<ScoreManagerBase> scoreManager;
    std::deque<std::shared_ptr<ChoreographyEvent>> choreographyEvents;
    std::shared_ptr<ChoreographyEvent> activeEvent;

    Engine::Ref<IInterstitialPreload> adService;
    Engine::Ref<GameplayService> gameplayService;
    std::shared_ptr<GameStateService> gameStateService;
    std::shared_ptr<NetworkService> networkService;
    Engine::Ref<InputService> inputService;
    Engine::Ref<Brasswick::UI::UIService> frameworkUiService;
};
ENGINE_CLASS(GameplayChoreographerBase, BaseBehaviour);

} // namespace Brasswick::Core
