/*
 * Loads a level's scene and then starts its choreographer, the one object that runs the level.
 * Initialize creates that choreographer and an empty parameter record; commanders and a level are
 * put into the record before EnterGameplay, which goes on through LoadLevelData and
 * LoadGameplayScene to BeginChoreography. The record is shared by these steps and remembers the
 * last scene, so a later load can release its bundle. SetGameplayState tracks the phase and also
 * chooses the camera. The second class adds what cut-scenes need: switching their camera on and
 * off, and reaching the running level's commanders and units.
 */
#include "gameplay/GameplayService.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "backend/SimulatedUserProgress.h"
#include "engine/assets/Resources.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameplay/LevelInstanceBase.h"
#include "gameplay/UnitInstanceBase.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/Messenger.h"
#include "kernel/UserService.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"

namespace Brasswick::Core {

using Halvix::SimulatedUserProgress;

// The three optional services may stay null, so every use of them here checks first. Without
// assetBundleService, levels that come from a bundle can't load.
void GameplayService::DeclareInjectedFields(InjectedFields<GameplayService>& fields) {
    fields.Inject("gameStateService", &GameplayService::gameStateService);
    fields.Inject("userService", &GameplayService::userService, {.optional = true});
    fields.Inject("configService", &GameplayService::configService, {.optional = true});
    fields.Inject("assetBundleService", &GameplayService::assetBundleService, {.optional = true});
}

// Must finish before gameplay is entered, since it creates both the choreographer and
// ActiveInitParams. If the template can't be used, the service still comes up with a plain
// parameter record; the tick methods then do nothing and LoadGameplayScene throws.
Engine::Task<void> GameplayService::Initialize() {
    // A choreographer left in a loaded scene would run a second level.
    for (GameplayChoreographerBase* stray : Engine::GameObject::FindObjectsOfType<GameplayChoreographerBase>(true))
        Engine::Object::Destroy(stray->gameObject());
    // Instantiated after the stray search above, so that the search can't destroy the new
    // instance.
    Engine::GameObject* instance = Engine::Template::Instantiate(ChoreographerTemplatePath, transform());
    GameplayChoreographerBase* choreographer =
        instance != nullptr ? instance->GetComponent<GameplayChoreographerBase>() : nullptr;
    if (choreographer == nullptr) {
        Engine::Log::Error(std::string("[GameplayService][Initialize] The template ") + ChoreographerTemplatePath +
                           " has no level choreographer");
        if (instance != nullptr) Engine::Object::Destroy(instance);
    } else {
        Choreographer = choreographer;
        // The instance hangs under this service's transform; resetting its local values drops any
        // offset saved in the template.
        instance->transform()->SetLocalPosition(Engine::Vector3::zero());
        instance->transform()->SetLocalRotation(Engine::Quaternion::identity());
        instance->transform()->SetLocalScale(Engine::Vector3::one());
        Choreographer->Initialize();
    }
    // Called after the choreographer's Initialize because this also calls its ActivateCamera with
    // the gameplay camera.
    SetGameplayState(eGameplayState::None);
    // CreateInstanceParams has to return an object, as it is used right below without a check.
    ActiveInitParams = Choreographer ? Choreographer->CreateInstanceParams()
                                     : std::make_shared<Objects::GameplayInstanceParams>();
    // The record starts with no commanders, so AssignUser throws until the caller has added one.
    ActiveInitParams->CommanderInstanceParams.clear();
    co_return;
}

// Frame updates run only in the app state Gameplay, while the fixed and late ticks reach the
// choreographer in any app state.
void GameplayService::Tick() {
    if (Choreographer && gameStateService && gameStateService->ActiveState == GameStateService::eState::Gameplay)
        Choreographer->UpdateChoreographer();
}

void GameplayService::FixedTick() {
    if (Choreographer) Choreographer->FixedUpdateChoreographer();
}

void GameplayService::LateTick() {
    if (Choreographer) Choreographer->LateUpdateChoreographer();
}

void GameplayService::Dispose() {}

void GameplayService::OnApplicationQuit() { SimulatedUserProgress::Reset(); }

// The app state changes before the load begins, so the choreographer may already get frame updates
// while the scene is loading. The returned task completes once the choreography has begun, and a
// failed load comes out of it as an exception.
Engine::Task<void> GameplayService::EnterGameplay(std::function<void()> onComplete) {
    if (gameStateService) gameStateService->SetState(GameStateService::eState::Gameplay);
    SetGameplayState(eGameplayState::Start);
    // A local shared pointer keeps this load on one record even if ActiveInitParams is replaced
    // while the coroutine is suspended.
    std::shared_ptr<Objects::GameplayInstanceParams> params = ActiveInitParams;
    if (userService && params) userService->UpdateSelectedLevel(params->LevelData);
    co_await LoadLevelData(params, std::move(onComplete));
}

// PreviousSceneName is left set, so the next load goes through the unload step for this scene
// again.
void GameplayService::ExitGameplay() {
    std::shared_ptr<Objects::GameplayInstanceParams> params = ActiveInitParams;
    if (params) ++params->RunsWithoutInterstitial;
    // The level is ended before its bundle is released, as its objects may still use assets from
    // that bundle.
    if (Choreographer) Choreographer->EndChoreography(false);
    (void)UnloadGameplayScene(params, true);
}

Engine::Task<void> GameplayService::LoadLevelData(std::shared_ptr<Objects::GameplayInstanceParams> params,
                                                  std::function<void()> onComplete) {
    if (!params) throw std::invalid_argument("[GameplayService][LoadLevelData] No level parameters");
    // Has to come before the load: LoadGameplayScene overwrites PreviousSceneName, and the old
    // bundle's name would be lost. Loading the same scene twice therefore unloads its bundle and
    // fetches it again.
    if (!params->PreviousSceneName.empty()) co_await UnloadGameplayScene(params, true);
    co_await LoadGameplayScene(params, std::move(onComplete));
}

// Loading and unloading both build the name here, so they agree on it. A scene "Forest_01" becomes
// LevelsBundleName followed by "/forest_01".
std::string GameplayService::LevelBundleName(const std::string& sceneName) {
    std::string lower = sceneName;
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::string(LevelsBundleName) + "/" + lower;
}

Engine::Task<void> GameplayService::LoadGameplayScene(std::shared_ptr<Objects::GameplayInstanceParams> params,
                                                      std::function<void()> onComplete) {
    if (!params) throw std::invalid_argument("[GameplayService][LoadGameplayScene] No level parameters");
    // Without level data, the default scene name of a fresh LevelBaseData is used.
    const std::string sceneName = params->LevelData ? params->LevelData->SceneName : Objects::LevelBaseData().SceneName;
    currentScene = sceneName;
    // Recorded before the load is known to succeed, so after a failure the next LoadLevelData
    // still tries to unload this scene's bundle.
    params->PreviousSceneName = sceneName;

    std::shared_ptr<Engine::AsyncOperation> operation;
    std::string source = "the built-in scenes";
    if (params->loadFromAssetBundle) {
        source = LevelBundleName(sceneName);
        if (assetBundleService) operation = co_await assetBundleService->LoadLevelAsync(source, sceneName, false, true);
    } else if (Engine::SceneManager::IsRegistered(sceneName)) {
        operation = Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Single);
    }
    // The operation is null if the bundle service is missing, if it returned nothing, or if the
    // built-in scene isn't registered. All three end here, and onComplete is not called.
    if (!operation) {
        const std::string message =
            "[GameplayService][LoadGameplayScene] Couldn't load scene " + sceneName + " from " + source;
        Engine::Log::Error(message);
        // Back to no gameplay, so the game main can show the loading error.
        SetGameplayState(eGameplayState::None);
        throw std::runtime_error(message);
    }

    Engine::Log::Info("[Loading] Bar Reset, Level");
    const std::string loadingText = Localization::ScriptLocalization::Get("TXT_LOADING_LEVEL");
    // The number sent grows by two per unit spawn record: commanders with 3 and 1 records give 2 *
    // 4 + 10 = 18.
    Messenger::Broadcast<std::string, int>(MessageConstants::Name(MessageConstants::eMessageConstant::BeginLoading),
                                           loadingText, 2 * params->UnitCount() + 10);
    // Waiting for the end of the frame hands control back to the engine between checks; without it
    // this loop would block the frame. An operation that is already done sends no progress
    // message.
    while (!operation->isDone()) {
        Messenger::Broadcast<std::string>(MessageConstants::Name(MessageConstants::eMessageConstant::LoadingProgress),
                                          loadingText);
        co_await Engine::EndOfFrame();
    }
    if (!Choreographer) throw std::runtime_error("[GameplayService][LoadGameplayScene] No level choreographer");
    Engine::Ref<GameplayChoreographerBase> choreographer = Choreographer;
    co_await choreographer->BeginChoreography(params);
    // Runs only after BeginChoreography has finished, so the callback can count on that step being
    // over. An empty callback is allowed.
    if (onComplete) onComplete();
}

// Releases a bundle only for levels loaded from one; built-in scenes are left alone. The state
// goes to None in either case, even with null parameters.
Engine::Task<void> GameplayService::UnloadGameplayScene(std::shared_ptr<Objects::GameplayInstanceParams> params,
                                                        bool unloadScene) {
    if (unloadScene && params && params->loadFromAssetBundle && !params->PreviousSceneName.empty() && assetBundleService)
        assetBundleService->UnloadBundle(LevelBundleName(params->PreviousSceneName), true);
    SetGameplayState(eGameplayState::None);
    co_return;
}

// Restarts through the choreographer without LoadLevelData, so this service neither unloads the
// bundle nor sends loading messages.
void GameplayService::RetryGameplay() {
    if (ActiveInitParams && Choreographer) Choreographer->ResetLevel(ActiveInitParams);
}

// The state is set first, which selects the gameplay camera before the level plays its completion
// step.
void GameplayService::LevelComplete() {
    SetGameplayState(eGameplayState::LevelComplete);
    if (Choreographer) Choreographer->LevelComplete();
}

// Ends the level but, unlike ExitGameplay, leaves the bundle, the gameplay state and the run
// counter as they are.
void GameplayService::ClearContent() {
    if (Choreographer) Choreographer->EndChoreography(false);
}

// Gives the first commander exactly one unit: a list of three is replaced, not extended. Throws
// std::out_of_range if there is no first commander.
void GameplayService::AssignUser(std::shared_ptr<Objects::UnitBaseData> unitData) {
    if (!ActiveInitParams || ActiveInitParams->CommanderInstanceParams.empty() ||
        !ActiveInitParams->CommanderInstanceParams.front())
        throw std::out_of_range("[GameplayService][AssignUser] No commander to assign the unit to");
    auto spawn = std::make_shared<Objects::UnitSpawnParams>();
    spawn->UnitData = std::move(unitData);
    ActiveInitParams->CommanderInstanceParams.front()->UnitSpawnParams = {spawn};
    // Called once the new spawn list is in place, so the user service can't see the old one.
    if (userService) userService->UpdateSelectedUnits();
}

// previousState goes back a single step: after Start, None, Active it holds None. Setting the same
// state twice makes both fields equal.
void GameplayService::SetGameplayState(eGameplayState state) {
    previousState = gameplayState;
    gameplayState = state;
    // Active makes no camera call, so the camera chosen by the state before it stays. NIS asks for
    // the cut-scene camera and every other state for the gameplay camera.
    if (state != eGameplayState::Active && Choreographer)
        Choreographer->ActivateCamera(state == eGameplayState::NIS ? CameraService::eCameraType::NIS
                                                                   : CameraService::eCameraType::Gameplay);
}

// Null when no config service was injected, so callers must check.
std::shared_ptr<const GameplayConfig> GameplayService::Config() const {
    return configService ? configService->GameplayConfig : nullptr;
}

std::shared_ptr<const GameplayConfigBase> GameplayService::ConfigBase() const {
    return configService ? configService->GameplayConfigBase : nullptr;
}

// Builds a fresh copy, so changing the result doesn't change the running parameters. Null
// commanders are skipped and later ones move up: from A, null, B the result is A, B. Spawn records
// without unit data are left out too.
std::vector<IActiveGameplayParams::Commander> GameplayService::ActiveCommanders() const {
    std::vector<Commander> commanders;
    if (!ActiveInitParams) return commanders;
    for (const auto& params : ActiveInitParams->CommanderInstanceParams) {
        if (!params) continue;
        Commander commander;
        commander.controlType = static_cast<int32_t>(params->ControlType);
        for (const auto& spawn : params->UnitSpawnParams)
            if (spawn && spawn->UnitData) commander.spawnables.push_back(spawn->UnitData->CreateReference());
        commanders.push_back(std::move(commander));
    }
    return commanders;
}

// The index counts the stored list including null entries, so in A, null, B the commander B is 2.
// A missing record, an index past the end and a null entry all throw std::out_of_range. The number
// is cast unchecked and should be one of eControlType's values, -1 to 2.
void GameplayService::SetCommanderControlType(size_t index, int32_t controlType) {
    if (!ActiveInitParams) throw std::out_of_range("no active gameplay parameters");
    const auto& commander = ActiveInitParams->CommanderInstanceParams.at(index);
    if (!commander) throw std::out_of_range("commander " + std::to_string(index) + " is empty");
    commander->ControlType = static_cast<Objects::eControlType>(controlType);
}

// Null if the choreographer or its gameplay camera component is missing.
Engine::Camera* GameplayService::GameplayCamera() const {
    return Choreographer && Choreographer->GameplayCamera ? Choreographer->GameplayCamera->Camera.Get() : nullptr;
}

Engine::Camera* GameplayService::NISCamera() const {
    return Choreographer && Choreographer->NISCamera ? Choreographer->NISCamera->Camera.Get() : nullptr;
}

Engine::Camera* GameplayService::ActiveCamera() const { return Choreographer ? Choreographer->ActiveCamera() : nullptr; }

// ---- developer statics -----------------------------------------------------------------

bool GameplayService::SimulationMode() { return SimulatedUserProgress::SimulationMode(); }
void GameplayService::SetSimulationMode(bool value) { SimulatedUserProgress::SetSimulationMode(value); }
const std::string& GameplayService::SavedUserPrefix() { return SimulatedUserProgress::SavedUserPrefix(); }
void GameplayService::SetSavedUserPrefix(std::string prefix) { SimulatedUserProgress::SetSavedUserPrefix(std::move(prefix)); }

// Reads with the same account prefix that the map overload of SetSavedUserProgress writes with, so
// a stored map can be read back.
std::map<std::string, std::string> GameplayService::SavedUserProgress() {
    return SimulatedUserProgress::Load(Engine::Preferences::Default(), SimulatedUserProgress::AccountPrefix());
}

void GameplayService::SetSavedUserProgress(const std::map<std::string, std::string>& progress) {
    SimulatedUserProgress::Store(Engine::Preferences::Default(), SimulatedUserProgress::AccountPrefix(), progress);
}

std::vector<std::string> GameplayService::GetListSavedUserProgress() {
    std::vector<std::string> names;
    const std::string folder = std::string(SAVE_USER_DATA_FOLDER) + "/";
    // rfind with position 0 tests whether the path starts with the folder. The folder and slash
    // are then cut off, leaving the name; a path without that prefix is kept whole.
    for (const std::string& path : Engine::Resources::ListAll(SAVE_USER_DATA_FOLDER))
        names.push_back(path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path);
    return names;
}

bool GameplayService::SetSavedUserProgress(const std::string& fileName) {
    return SimulatedUserProgress::SetSavedUserProgress(Engine::Preferences::Default(), fileName);
}

// Writes nothing and returns false unless this is a development build. The strings must be valid
// UTF-8, because dump throws on anything else.
bool GameplayService::SaveProgress(const std::map<std::string, std::string>& progress) {
    if (!DevelopmentBuild::IsEnabled()) return false;
    const std::filesystem::path path = Engine::Paths::PersistentDataPath() / SAVE_USER_DATA_FOLDER / "UserSave.json";
    std::error_code error;
    // The error code overload keeps this from throwing. Its result isn't read: if the folder is
    // missing, the write below fails and logs it.
    std::filesystem::create_directories(path.parent_path(), error);
    const bool written = Engine::Files::WriteAllTextAtomic(path, nlohmann::json(progress).dump());
    if (!written) Engine::Log::Error("[GameplayService][SaveProgress] Couldn't write " + path.string());
    return written;
}

} // namespace Brasswick::Core

namespace Cindervale {

namespace {

// Gives null both for a null camera and for one of another type, so callers need a single check.
CindervaleGameplayCamera* AsStageCamera(Brasswick::Core::GameplayCameraBase* camera) {
    return dynamic_cast<CindervaleGameplayCamera*>(camera);
}

} // namespace

// Entering asks the choreographer for the cut-scene camera through SetGameplayState. Leaving sets
// Active, which makes no camera call.
void CindervaleGameplayService::SetNISGameplayState(bool nis) {
    SetGameplayState(nis ? eGameplayState::NIS : eGameplayState::Active);
}

void CindervaleGameplayService::SetAllowScroll(bool allow) {
    if (Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get()) choreographer->SetAllowScroll(allow);
}

void CindervaleGameplayService::BeginCinematicCamera() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    if (choreographer == nullptr) return;
    // Reset before enabling, so the cut-scene camera doesn't show a frame from where it was last
    // left. The gameplay camera isn't disabled here, and while it is enabled ActiveCamera still
    // returns it.
    choreographer->ResetCinematicCameraToGameplayCamera();
    if (Brasswick::Core::GameplayCameraBase* cinematic = choreographer->NISCamera.Get())
        if (Engine::Camera* camera = cinematic->Camera.Get()) camera->SetEnabled(true);
}

void CindervaleGameplayService::ResetCameraMoveSpeed() {
    if (Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get())
        if (Brasswick::Core::GameplayCameraBase* camera = choreographer->GameplayCamera.Get()) camera->ResetToDefaultMoveSpeed();
}

// Counterpart of BeginCinematicCamera. The move target is reset only if the gameplay camera is the
// stage type, but the cut-scene camera is switched off regardless.
void CindervaleGameplayService::EndCinematicCamera() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    if (choreographer == nullptr) return;
    if (CindervaleGameplayCamera* camera = AsStageCamera(choreographer->GameplayCamera.Get()))
        camera->ResetToDefaultMoveTarget();
    if (Brasswick::Core::GameplayCameraBase* cinematic = choreographer->NISCamera.Get())
        if (Engine::Camera* camera = cinematic->Camera.Get()) camera->SetEnabled(false);
}

// Switches the commanders' objects in the running level; without a level it does nothing.
void CindervaleGameplayService::SetCommandersActive(bool active) {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    Brasswick::Core::Objects::LevelInstanceBase* level = choreographer != nullptr ? choreographer->ActiveLevel.Get() : nullptr;
    if (level == nullptr) return;
    for (const auto& commander : level->Commanders)
        if (commander) commander->gameObject()->SetActive(active);
}

// Separate from the base class's const method of this name, which returns the engine camera. This
// one returns the camera component, or null if it isn't the stage type.
ICutsceneCamera* CindervaleGameplayService::GameplayCamera() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    return choreographer != nullptr ? AsStageCamera(choreographer->GameplayCamera.Get()) : nullptr;
}

ICutsceneCamera* CindervaleGameplayService::CinematicCamera() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    return choreographer != nullptr ? AsStageCamera(choreographer->NISCamera.Get()) : nullptr;
}

Engine::Transform* CindervaleGameplayService::CameraTargetObject() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    CindervaleGameplayCamera* camera = choreographer != nullptr ? AsStageCamera(choreographer->GameplayCamera.Get()) : nullptr;
    return camera != nullptr ? camera->DefaultTargetObject.Get() : nullptr;
}

Engine::Transform* CindervaleGameplayService::NISParent() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    return choreographer != nullptr ? choreographer->NISParent.Get() : nullptr;
}

// The pointers carry no ownership and are good only while the units exist, so fetch them anew
// rather than storing them. Empty without a running level.
std::vector<Engine::GameObject*> CindervaleGameplayService::SpawnedUnitObjects() {
    std::vector<Engine::GameObject*> objects;
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    Brasswick::Core::Objects::LevelInstanceBase* level = choreographer != nullptr ? choreographer->ActiveLevel.Get() : nullptr;
    if (level == nullptr) return objects;
    for (const auto& unit : level->AllSpawnedUnits())
        if (unit) objects.push_back(unit->gameObject());
    return objects;
}

Engine::Component* CindervaleGameplayService::ActiveLevelComponent() {
    Brasswick::Core::GameplayChoreographerBase* choreographer = Choreographer.Get();
    return choreographer != nullptr ? choreographer->ActiveLevel.Get() : nullptr;
}

} // namespace Cindervale

namespace Brasswick::Core {

ENGINE_COMPONENT(GameplayService);

} // namespace Brasswick::Core

namespace Cindervale {

ENGINE_COMPONENT(CindervaleGameplayService);

} // namespace Cindervale
