#pragma once
// The kernel service through which every level is entered, run and left: it
// loads the level scene named by the one shared level-parameter record, hands
// it to the level choreographer and ticks that choreographer every frame while
// the app is in gameplay. It owns the gameplay state machine, and serves the
// user record and the camera lookup through their kernel interfaces.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayInstanceParams.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/ConfigService.h"
#include "kernel/GameStateService.h"
#include "kernel/IActiveGameplayParams.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/ICameraSources.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class UserService;

class GameplayService : public Engine::ComponentImpl<GameplayService, BaseBehaviour>,
                        public IInitializable,
                        public ITickable,
                        public IFixedTickable,
                        public ILateTickable,
                        public IDisposable,
                        public IActiveGameplayParams,
                        public IGameplayCameras {
public:
    enum class eGameplayState : int32_t {
        None = 0,
        Start = 1,
        Active = 2,
        End = 3,
        LevelComplete = 4,
        Intro = 5,
        Pause = 6,
        NIS = 7
    };

    static constexpr const char* ChoreographerTemplatePath = "Prefabs/Gameplay/GameplayChoreographer";
    // The archive folder of level scenes: "levels/<scene name in lower case>".
    static constexpr const char* LevelsBundleName = "levels";
    static constexpr const char* SAVE_USER_DATA_PATH = "Assets/Data/Resources/UserData/";
    static constexpr const char* SAVE_USER_DATA_FOLDER = "UserData";
    static constexpr const char* SAVE_USER_DATA_KEY = "_user_data_dict";

    Engine::Ref<GameplayChoreographerBase> Choreographer;
    std::shared_ptr<Objects::GameplayInstanceParams> ActiveInitParams;

    Engine::Task<void> Initialize() override;
    void Tick() override;
    void FixedTick() override;
    void LateTick() override;
    // Nothing: the developer launcher's switches (simulation, saved-user prefix) outlive the
    // container, so a reboot plays on as the launcher said; the quit resets them.
    void Dispose() override;
    void OnApplicationQuit() override;

    Engine::Task<void> EnterGameplay(std::function<void()> onComplete = {});
    void ExitGameplay();
    Engine::Task<void> LoadLevelData(std::shared_ptr<Objects::GameplayInstanceParams> params,
                                     std::function<void()> onComplete);
    Engine::Task<void> LoadGameplayScene(std::shared_ptr<Objects::GameplayInstanceParams> params,
                                         std::function<void()> onComplete);
    Engine::Task<void> UnloadGameplayScene(std::shared_ptr<Objects::GameplayInstanceParams> params, bool unloadScene);
    void RetryGameplay();
    void LevelComplete();
    void ClearContent();
    // One spawn record for `unitData` in the first commander's list; the user record then saves it.
    void AssignUser(std::shared_ptr<Objects::UnitBaseData> unitData);
    void SetGameplayState(eGameplayState state);

    eGameplayState GameplayState() const { return gameplayState; }
    eGameplayState PreviousState() const { return previousState; }
    bool IsActive() const { return gameplayState == eGameplayState::Active; }
    bool IsPaused() const { return gameplayState == eGameplayState::Pause; }
    bool IsEnd() const { return gameplayState == eGameplayState::End; }
    bool IsIntro() const { return gameplayState == eGameplayState::Intro; }
    bool IsNIS() const { return gameplayState == eGameplayState::NIS; }
    bool IsLevelComplete() const { return gameplayState == eGameplayState::LevelComplete; }
    const std::string& CurrentScene() const { return currentScene; }

    // The tuning assets of the configuration service; null without one.
    std::shared_ptr<const GameplayConfig> Config() const;
    std::shared_ptr<const GameplayConfigBase> ConfigBase() const;

    // The archive of a level scene.
    static std::string LevelBundleName(const std::string& sceneName);

    std::vector<Commander> ActiveCommanders() const override;
    void SetCommanderControlType(size_t index, int32_t controlType) override;
    Engine::Camera* GameplayCamera() const override;
    Engine::Camera* NISCamera() const override;
    Engine::Camera* ActiveCamera() const override;

    // Developer switches and the developer store of user progress.
    static bool SimulationMode();
    static void SetSimulationMode(bool value);
    static const std::string& SavedUserPrefix();
    static void SetSavedUserPrefix(std::string prefix);
    static std::map<std::string, std::string> SavedUserProgress();
    static void SetSavedUserProgress(const std::map<std::string, std::string>& progress);
    // Names of the progress snapshots among the resources under "UserData".
    static std::vector<std::string> GetListSavedUserProgress();
    static bool SetSavedUserProgress(const std::string& fileName);
    // Development builds only: writes the progress as JSON to
    // "UserData/UserSave.json" under the save folder, atomically; false when not written.
    static bool SaveProgress(const std::map<std::string, std::string>& progress);

    static void DeclareInjectedFields(InjectedFields<GameplayService>& fields);

    ENGINE_JSON_BASE(GameplayService)

protected:
    eGameplayState gameplayState = eGameplayState::None;
    eGameplayState previousState = eGameplayState::None;
    std::string currentScene;

    std::shared_ptr<GameStateService> gameStateService;
    std::shared_ptr<UserService> userService;
    std::shared_ptr<ConfigService> configService;
    std::shared_ptr<IAssetBundleService> assetBundleService;
};
ENGINE_CLASS(GameplayService, BaseBehaviour, IInitializable, ITickable, IFixedTickable, ILateTickable, IDisposable,
             IActiveGameplayParams, IGameplayCameras);

} // namespace Brasswick::Core

namespace Cindervale {

// The game's gameplay service: adds the phase of the day, set by the game
// main once each level entry has completed, and what cut-scenes drive of the
// choreographer, its cameras and the active level.
class CindervaleGameplayService
    : public Engine::ComponentImpl<CindervaleGameplayService, Brasswick::Core::GameplayService>,
      public ICutsceneGameplay {
public:
    enum class eCindervaleGameplayState : int32_t { MainStage = 0, Ascension = 1, Gacha = 2 };

    eCindervaleGameplayState ActiveState = eCindervaleGameplayState::MainStage;
    void SetState(eCindervaleGameplayState state) { ActiveState = state; }

    // ICutsceneGameplay: without a choreographer (or a level) there is nothing to drive.
    void SetNISGameplayState(bool nis) override;
    void SetAllowScroll(bool allow) override;
    void BeginCinematicCamera() override;
    void ResetCameraMoveSpeed() override;
    void EndCinematicCamera() override;
    void SetCommandersActive(bool active) override;
    ICutsceneCamera* GameplayCamera() override;
    ICutsceneCamera* CinematicCamera() override;
    Engine::Transform* CameraTargetObject() override;
    Engine::Transform* NISParent() override;
    std::vector<Engine::GameObject*> SpawnedUnitObjects() override;
    Engine::Component* ChoreographerComponent() override { return Choreographer.Get(); }
    Engine::Component* ActiveLevelComponent() override;

    ENGINE_JSON_FIELDS(CindervaleGameplayService, Brasswick::Core::GameplayService)
};
ENGINE_CLASS(CindervaleGameplayService, Brasswick::Core::GameplayService, ICutsceneGameplay);

} // namespace Cindervale
