/*
 * Turns a developer's choices into static settings and then loads the boot scene. Start-up fills
 * the two lists and the event dictionary, and raises a flag at its end; the event and snapshot
 * flows write their settings and finish in LoadRegularFlow, which checks that flag. The preview
 * scenes are loaded beside the launcher instead, by routines that hide it once the scene is there.
 * Selections are read from the preference store during start-up and written back when a toggle or
 * a start button is used.
 */
#include "tools/debug/DebugLauncherUI.h"

#include <exception>
#include <vector>

#include "assets/AssetBundleLoaderLocal.h"
#include "assets/AssetBundleLoaderSimulator.h"
#include "assets/AssetBundleService.h"
#include "assets/ImageService.h"
#include "backend/BackendClientService.h"
#include "backend/SimulatedUserProgress.h"
#include "game/cutscenes/NISPreviewInstaller.h"
#include "cutscenes/NISService.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graph/StateMachineOwner.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "game/main/CindervaleMain.h"
#include "gameplay/GameplayService.h"
#include "idle/EntitiesDatabase.h"
#include "kernel/DiContainer.h"
#include "progression/events/IEventSettings.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

namespace Cindervale {

namespace {

using Brasswick::Core::GameplayService;
using Brasswick::Core::AssetBundles::AssetBundleLoaderLocal;
using Brasswick::Core::AssetBundles::AssetBundleLoaderSimulator;
using Brasswick::Core::AssetBundles::AssetBundleService;

Engine::Preferences& Prefs() { return Engine::Preferences::Default(); }

// Accepts null, so scene references that were left unset need no check at the call sites.
void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Gives null for a missing component, which SetShown ignores; the two can therefore be chained
// without a test between them.
template <class T>
Engine::GameObject* ObjectOf(const Engine::Ref<T>& component) {
    T* c = component.Get();
    return c != nullptr ? c->gameObject() : nullptr;
}

} // namespace

// ---- remembered selections ----------------------------------------------------------

std::string DebugLauncherUI::LastResolution() {
    std::string value = Prefs().GetString(cLastResolution);
    return value.empty() ? std::string(Brasswick::Core::ImageService::hightDefinitionSuffix) : value;
}
void DebugLauncherUI::SetLastResolution(const std::string& value) { Prefs().SetString(cLastResolution, value); }
std::string DebugLauncherUI::LastNIS() { return Prefs().GetString(cLastNISName); }
void DebugLauncherUI::SetLastNIS(const std::string& value) { Prefs().SetString(cLastNISName, value); }
std::string DebugLauncherUI::LastSaveData() { return Prefs().GetString(cLastSaveDataName); }
void DebugLauncherUI::SetLastSaveData(const std::string& value) { Prefs().SetString(cLastSaveDataName, value); }
std::string DebugLauncherUI::LastEventSettingsId() { return Prefs().GetString(cLastEventSettingsId); }
void DebugLauncherUI::SetLastEventSettingsId(const std::string& value) {
    Prefs().SetString(cLastEventSettingsId, value);
}

// ---- start-up -------------------------------------------------------------------------

void DebugLauncherUI::Awake() {
    BaseBehaviour::Awake();
    using Engine::BindClick;
    BindClick(StartGameButton.Get(), this, &DebugLauncherUI::LoadRegularFlow);
    BindClick(StartEventButton.Get(), this, &DebugLauncherUI::LoadEventSettings);
    BindClick(StartSavedProgressButton.Get(), this, &DebugLauncherUI::LoadSavedProgressFlow);
    BindClick(DragonEditorButton.Get(), this, &DebugLauncherUI::LoadDragonEditor);
    BindClick(ClearPlayerPrefsButton.Get(), this, &DebugLauncherUI::ClearPlayerPrefs);
    BindClick(ClearSavedDirtyUserDataButton.Get(), this, &DebugLauncherUI::ClearSavedDirtyUserData);
    BindClick(ABTestButton.Get(), this, &DebugLauncherUI::ShowABTestOverlay);
}

void DebugLauncherUI::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    StartRoutine(StartUp());
}

Engine::Task<void> DebugLauncherUI::StartUp() {
    SetShown(Loading.Get(), true);
    SetShown(DragonsEditorObject.Get(), false);
    // Lowered before the first wait, because the buttons are already bound in Awake and can be
    // clicked while the lists load.
    _initializationComplete = false;
    try {
        // The toggles are set before their listeners exist: start-up writes no preference.
        const std::string resolution = LastResolution();
        if (Engine::Toggle* hd = ToggleHD.Get()) hd->SetIsOnWithoutNotify(resolution == "hd");
        if (Engine::Toggle* ld = ToggleLD.Get()) ld->SetIsOnWithoutNotify(resolution == "ld");
        Brasswick::Core::ImageService::DefinitionSuffix() = resolution;
        if (Engine::Toggle* hd = ToggleHD.Get()) {
            // Removing before adding keeps a single registration, so one click gives one call even
            // if start-up runs again on the same toggles.
            hd->onValueChanged.RemoveListener(Engine::MakeDelegate(this, &DebugLauncherUI::OnToggleHD));
            hd->onValueChanged.AddListener(Engine::MakeDelegate(this, &DebugLauncherUI::OnToggleHD));
            hd->SetGroup(DefinitionToggleGroup.Get());
        }
        if (Engine::Toggle* ld = ToggleLD.Get()) {
            ld->onValueChanged.RemoveListener(Engine::MakeDelegate(this, &DebugLauncherUI::OnToggleLD));
            ld->onValueChanged.AddListener(Engine::MakeDelegate(this, &DebugLauncherUI::OnToggleLD));
            ld->SetGroup(DefinitionToggleGroup.Get());
        }
        PopulateSavedProgress();
        // Awaited inside the try block, so an exception thrown while the archives are read reaches
        // the catch below and the completion flag stays false.
        auto events = PopulateEventSettings();
        co_await events;
    } catch (const std::exception& error) {
        // The launcher stays loading: the start buttons do nothing.
        Engine::Log::Error(std::string("DebugLauncher: the lists could not be built: ") + error.what());
        co_return;
    }
    // Kept in a member because the launcher later switches this object off and, after a cut-scene
    // preview, on again. The scene search is the fallback when no event system is current yet.
    _eventSystem = Engine::EventSystem::current();
    if (!_eventSystem) _eventSystem = Engine::GameObject::FindObjectOfType<Engine::EventSystem>();
    SetShown(Loading.Get(), false);
    _initializationComplete = true;
}

void DebugLauncherUI::OnToggleHD(bool on) {
    // Moving the choice from HD to LD reports false for one toggle and true for the other;
    // ignoring the false leaves the newly chosen toggle as the one that writes.
    if (!on) return;
    // The preference serves the next launch, while the assignment below changes the suffix for the
    // current run.
    SetLastResolution(Brasswick::Core::ImageService::hightDefinitionSuffix);
    Brasswick::Core::ImageService::DefinitionSuffix() = Brasswick::Core::ImageService::hightDefinitionSuffix;
}

void DebugLauncherUI::OnToggleLD(bool on) {
    if (!on) return;
    SetLastResolution(Brasswick::Core::ImageService::lowDefinitionSuffix);
    Brasswick::Core::ImageService::DefinitionSuffix() = Brasswick::Core::ImageService::lowDefinitionSuffix;
}

void DebugLauncherUI::PopulateSavedProgress() {
    Engine::Dropdown* dropdown = SavedProgressSelector.Get();
    if (dropdown == nullptr) return;
    Ticwork::Tools::Common::Debug::ReplaceOptionsSelecting(*dropdown, GameplayService::GetListSavedUserProgress(),
                                                  LastSaveData());
}

// Reads the entities database out of the "global" bundle and builds two things from its event
// settings: the dropdown's entries and the dictionary from id to data that the start flows look
// the selected text up in.
Engine::Task<void> DebugLauncherUI::PopulateEventSettings() {
    Engine::Dropdown* dropdown = EventSettingsSelector.Get();
    if (dropdown != nullptr) dropdown->ClearOptions();
    // The archives the boot itself reads: the shipped folder, or none when archives are simulated.
    if constexpr (AssetBundleService::SimulateAssetBundleInEditor) {
        _assetBundleLoader = std::make_shared<AssetBundleLoaderSimulator>();
    } else {
        auto local = std::make_shared<AssetBundleLoaderLocal>();
        // The folder is handed over before FetchBundles runs below.
        local->SetStreamingAssetPath(AssetBundleService().StreamingAssetPath());
        _assetBundleLoader = local;
    }
    auto fetch = _assetBundleLoader->FetchBundles(false, std::nullopt);
    co_await fetch;
    auto read = _assetBundleLoader->GetAllAssets("global", Brasswick::Core::AssetType::Of<Ticwork::EntitiesDatabase>());
    Brasswick::Core::AssetBundles::AssetList assets = co_await read;
    std::shared_ptr<Ticwork::EntitiesDatabase> database;
    // The cast is unchecked and relies on the type passed to GetAllAssets. When several databases
    // come back, the first is used.
    if (assets && !assets->empty()) database = std::static_pointer_cast<Ticwork::EntitiesDatabase>(assets->front());
    // An empty database stands in for a missing one, so the code below needs no null check and the
    // list still offers the main content.
    if (!database) database = std::make_shared<Ticwork::EntitiesDatabase>();

    // This entry goes into the list but not into the dictionary, and the start flows recognise the
    // main content by that failed lookup.
    std::vector<std::string> entries{cMainContentEntry};
    if (const std::optional<Ticwork::StaticDataAssetArray>& settings = database->eventSettingsData()) {
        for (std::size_t i = 0; i < settings->size(); ++i) {
            auto asset = std::dynamic_pointer_cast<Ticwork::IGuidReferenceableAsset<Ticwork::IEventSettingsData>>((*settings)[i]);
            // Skips null records and those of another type; the index in the message below still
            // counts them.
            if (!asset) continue;
            const std::string id = asset->id();
            // The first record with an id keeps its data. For the ids a, b, a the dictionary holds
            // a and b, the error names a at index 2, and the list shows the main content, a, b, a.
            if (_eventSettingsDataDict.contains(id))
                Engine::Log::Error(id + " at index " + std::to_string(i) +
                                   " is already in the event settings dictionary! Check the data sheets.");
            else
                _eventSettingsDataDict.emplace(id, asset->data());
            // A repeated id is listed again, so the data's mistake shows.
            entries.push_back(id);
        }
    }
    if (dropdown != nullptr) Ticwork::Tools::Common::Debug::ReplaceOptionsSelecting(*dropdown, entries, LastEventSettingsId());
    // By now the dictionary holds shared pointers to the settings data, which LoadEventSettings
    // reads after this unload.
    _assetBundleLoader->UnloadAllBundles(true, true);
}

// ---- start flows ----------------------------------------------------------------------

void DebugLauncherUI::LoadEventSettings() {
    const std::string id = Ticwork::Tools::Common::Debug::SelectedText(EventSettingsSelector.Get());
    // Remembered before the lookup, so choosing the main content is kept for the next launch too,
    // although the method then returns.
    SetLastEventSettingsId(id);
    const auto found = _eventSettingsDataDict.find(id);
    // The main-content entry, an unknown id and a record without data all stop here, before a
    // static setting is touched.
    if (found == _eventSettingsDataDict.end() || !found->second) return;
    // Static values outlive the scene change, which is how the choice reaches the boot; they must
    // be written before LoadRegularFlow loads the next scene.
    CindervaleMain::ContentId = found->second->eventContentId();
    CindervaleMain::EventSettingsId = id;
    GameplayService::SetSimulationMode(true);
    // Each event keeps its own simulated progress.
    GameplayService::SetSavedUserPrefix(id);
    LoadRegularFlow();
}

void DebugLauncherUI::LoadSavedProgressFlow() {
    const std::string eventId = Ticwork::Tools::Common::Debug::SelectedText(EventSettingsSelector.Get());
    SetLastEventSettingsId(eventId);
    // An id that is not in the dictionary, such as the main-content entry, becomes an empty
    // settings id, which also clears one set by an earlier start.
    CindervaleMain::EventSettingsId = _eventSettingsDataDict.contains(eventId) ? eventId : std::string();
    const std::string snapshot = Ticwork::Tools::Common::Debug::SelectedText(SavedProgressSelector.Get());
    SetLastSaveData(snapshot);
    if (snapshot.empty()) return;
    GameplayService::SetSimulationMode(true);
    // The prefix is set before the snapshot, because the snapshot is copied into the progress kept
    // under that prefix.
    GameplayService::SetSavedUserPrefix("saved");
    GameplayService::SetSavedUserProgress(snapshot);
    LoadRegularFlow();
}

void DebugLauncherUI::LoadRegularFlow() {
    // The event and snapshot flows end in this method as well, so this one check holds back every
    // start until the lists are complete.
    if (!_initializationComplete) {
        Engine::Log::Info("DebugLauncher: the lists are still loading; the game does not start yet");
        return;
    }
    SetShown(ObjectOf(UICamera), false);
    SetShown(ObjectOf(_eventSystem), false);
    if (_assetBundleLoader) _assetBundleLoader->UnloadAllBundles(true, true);
    // Single mode replaces the loaded scenes, the launcher's own included, so nothing here
    // switches the camera or input back on.
    Engine::SceneManager::LoadScene(cBootScene, Engine::LoadSceneMode::Single);
}

// ---- developer scenes -----------------------------------------------------------------

void DebugLauncherUI::SetLauncherShown(bool shown) {
    SetShown(ObjectOf(UICamera), shown);
    SetShown(ObjectOf(_eventSystem), shown);
    // The launcher's own object comes last, since hiding it ends the routine that may be making
    // this call.
    SetShown(gameObject(), shown);
}

void DebugLauncherUI::LoadDragonEditor() { StartRoutine(LoadDragonEditorRoutine()); }

Engine::Task<void> DebugLauncherUI::LoadDragonEditorRoutine() {
    std::shared_ptr<Engine::AsyncOperation> load =
        Engine::SceneManager::LoadSceneAsync(cDragonEditorScene, Engine::LoadSceneMode::Additive);
    while (!load->isDone()) co_await Engine::NextFrame();
    // A scene that did not load leaves the launcher usable (the load logged why).
    if (!load->scene().IsValid()) co_return;
    // Kept as the last step, because the routine ends when its object is hidden.
    SetLauncherShown(false);
}

Engine::Task<void> DebugLauncherUI::LoadNISRoutine(Engine::Ref<Engine::StateMachineOwner> stateMachine) {
    std::shared_ptr<Engine::AsyncOperation> load =
        Engine::SceneManager::LoadSceneAsync(cNISPreviewScene, Engine::LoadSceneMode::Additive);
    while (!load->isDone()) co_await Engine::NextFrame();
    if (!load->scene().IsValid()) co_return;
    // The preview scene's installer binds the cut-scene service during its start-up.
    const double giveUpAt = Engine::Time::unscaledTime() + cNISServiceWaitSeconds;
    std::shared_ptr<NISService> nis;
    // Tries once a frame against unscaled time, so a paused or slowed game does not stretch the
    // wait. With the limit of 5 seconds, a wait begun at 12.0 gives up on the first frame at or
    // after 17.0. The service is tested before the clock, so one bound by that very frame is still
    // accepted.
    for (;;) {
        // The container may not exist yet in the first frames after the scene has loaded;
        // resolving waits until it does.
        if (Brasswick::Core::DiContainer::Instance() != nullptr)
            nis = Brasswick::Core::DiContainer::Resolve<NISService>(false);
        if (nis) break;
        if (Engine::Time::unscaledTime() >= giveUpAt) {
            Engine::Log::Error(std::string("DebugLauncher: ") + cNISPreviewScene + " bound no cut-scene service within " +
                               std::to_string(static_cast<int>(cNISServiceWaitSeconds)) +
                               " s; the preview does not start");
            co_return;
        }
        co_await Engine::NextFrame();
    }
    // The callback holds a reference instead of a bare pointer, so it does nothing if the launcher
    // is gone when the cut-scene ends. It is set before the cut-scene mode is activated, so a
    // completion that follows at once is not missed.
    nis->OnNisComplete = [launcher = Engine::Ref<DebugLauncherUI>(this)] {
        if (DebugLauncherUI* self = launcher.Get()) self->OnNISComplete();
    };
    nis->ActivateNIS(true);
    nis->StateMachineOwner = stateMachine;
    // Hiding the launcher's own object ends this routine: it is the last step.
    SetLauncherShown(false);
}

void DebugLauncherUI::OnNISComplete() {
    // Shown before the routine starts, because routines of this object do not survive while it is
    // hidden.
    SetLauncherShown(true);
    StartRoutine(UnloadNISPreviewRoutine());
}

Engine::Task<void> DebugLauncherUI::UnloadNISPreviewRoutine() {
    const auto unload = Engine::SceneManager::UnloadSceneAsync(cNISPreviewScene);
    while (!unload->isDone()) co_await Engine::NextFrame();
    // Searched for after the unload has finished, inactive objects included; if no installer is
    // left, there is nothing to destroy.
    if (auto* installer = Engine::GameObject::FindObjectOfType<NISPreviewInstaller>(true))
        Engine::Object::DestroyImmediate(installer->gameObject());
}

// ---- preferences and local data -------------------------------------------------------

void DebugLauncherUI::ClearPlayerPrefs() {
    // The launcher's own remembered selections are in this store too, so the next launch starts
    // with "hd" and no remembered event, snapshot or cut-scene.
    Prefs().DeleteAll();
    // The simulated accounts live in the preferences; their unsent values go with them.
    Brasswick::Core::Halvix::SimulatedUserProgress::DeleteDirtyFiles(Engine::Paths::PersistentDataPath());
    Engine::Application::Quit();
}

// Unlike ClearPlayerPrefs, this does not quit, and the launcher can be used further.
void DebugLauncherUI::ClearSavedDirtyUserData() { Brasswick::Core::Backend::BackendClientService::DeleteSavedDirtyUserDataPath(); }

ENGINE_COMPONENT(DebugLauncherUI);

} // namespace Cindervale
