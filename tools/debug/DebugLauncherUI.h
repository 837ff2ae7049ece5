#pragma once
// The developer start scene ("DebugLauncher", `cindervale --launcher`, development builds only).
// Before the game boots, a developer picks the image definition (high or low), the main content
// or a live-event settings record, and optionally a saved-progress snapshot; a start button then
// writes the static settings of a simulated run (content id, event settings id, simulation mode,
// the prefix of the simulated progress, for a snapshot run the copied snapshot) and loads the
// splash scene, from which the normal boot runs against the backend simulator on the shipped
// archives. It also opens the model previewer's scene, deletes every preference and deletes the
// local file of unsent user data. Every choice is kept in the preference store under
// "DebugLauncher.*", so the next launch starts with the same selections.
//
// Start-up (its first frame) builds the two lists; the start buttons load nothing until it is
// done. A failure during start-up is logged and leaves the launcher loading.
//
// Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core::AssetBundles {
class IAssetBundleLoader;
}
namespace Engine {
class StateMachineOwner;
}
namespace Ticwork {
class IEventSettingsData;
}

namespace Cindervale {

class DebugLauncherUI : public Engine::ComponentImpl<DebugLauncherUI, Brasswick::Core::BaseBehaviour> {
public:
    // The launcher's own scene.
    static constexpr const char* cLauncherScene = "DebugLauncher";
    static constexpr const char* cNISPreviewScene = "NISPreviewer";
    static constexpr const char* cDragonEditorScene = "DragonEditor";
    static constexpr const char* cBootScene = "Splash";
    static constexpr const char* cLastResolution = "DebugLauncher.LastResolution";
    static constexpr const char* cLastNISName = "DebugLauncher.LastNIS";
    static constexpr const char* cLastSaveDataName = "DebugLauncher.LastSaveData";
    static constexpr const char* cLastEventSettingsId = "DebugLauncher.LastEventSettingsId";
    // The first entry of the event list: the main content, no event.
    static constexpr const char* cMainContentEntry = "mg01_content";
    // How long the cut-scene preview waits for its scene's cut-scene service.
    static constexpr float cNISServiceWaitSeconds = 5.0f;

    // The remembered selections, in the engine's preference store (plain keys).
    // LastResolution reads "hd" when absent or empty.
    static std::string LastResolution();
    static void SetLastResolution(const std::string& value);
    static std::string LastNIS();
    static void SetLastNIS(const std::string& value);
    static std::string LastSaveData();
    static void SetLastSaveData(const std::string& value);
    static std::string LastEventSettingsId();
    static void SetLastEventSettingsId(const std::string& value);

    // Set on the scene.
    Engine::Ref<Engine::ToggleGroup> DefinitionToggleGroup;
    Engine::Ref<Engine::Toggle> ToggleHD;
    Engine::Ref<Engine::Toggle> ToggleLD;
    Engine::Ref<Engine::GameObject> DragonsEditorObject;
    Engine::Ref<Engine::Dropdown> EventSettingsSelector;
    Engine::Ref<Engine::Dropdown> SavedProgressSelector;
    Engine::Ref<Engine::Camera> UICamera;
    Engine::Ref<Engine::GameObject> Loading;
    Engine::Ref<Engine::Transform> OverlayParent;
    Engine::Ref<Engine::GameObject> ABTestOverlay;
    // The buttons of the operations below, bound when the launcher wakes.
    Engine::Ref<Engine::Button> StartGameButton;
    Engine::Ref<Engine::Button> StartEventButton;
    Engine::Ref<Engine::Button> StartSavedProgressButton;
    Engine::Ref<Engine::Button> DragonEditorButton;
    Engine::Ref<Engine::Button> ClearPlayerPrefsButton;
    Engine::Ref<Engine::Button> ClearSavedDirtyUserDataButton;
    Engine::Ref<Engine::Button> ABTestButton;
    ENGINE_JSON_BASE(DebugLauncherUI, DefinitionToggleGroup, ToggleHD, ToggleLD, DragonsEditorObject,
                     EventSettingsSelector, SavedProgressSelector, UICamera, Loading, OverlayParent, ABTestOverlay,
                     StartGameButton, StartEventButton, StartSavedProgressButton, DragonEditorButton,
                     ClearPlayerPrefsButton, ClearSavedDirtyUserDataButton, ABTestButton)

    // Start buttons. An event run: the selected settings' event content, the settings id as the
    // event and as the prefix of the simulated progress. Nothing more for the main-content entry.
    void LoadEventSettings();
    // A snapshot run: the selected event settings (none for the main content), the prefix
    // "saved" and the selected snapshot copied into it. Nothing more without snapshots.
    void LoadSavedProgressFlow();
    // Once the lists are ready: hides the launcher's camera and input, unloads every archive the
    // launcher read and loads the splash scene alone.
    void LoadRegularFlow();
    // Loads the model previewer's scene beside this one, then hides the launcher.
    void LoadDragonEditor();
    // Deletes every preference and the simulated accounts' unsent values, then quits.
    void ClearPlayerPrefs();
    // Deletes the local files of user data not yet sent to the backend.
    void ClearSavedDirtyUserData();
    // Bound to a button; does nothing.
    void ShowABTestOverlay() {}

    // Empties the dropdown: the cut-scene list is filled by the preview tool itself.
    template <class Map>
    static void PopulateNISList(Engine::Dropdown& dropdown, const Map&) {
        dropdown.ClearOptions();
    }
    // Loads the cut-scene preview scene beside this one, waits for its cut-scene service (gives
    // up, logged, after cNISServiceWaitSeconds), hides the launcher, and hands the service the
    // given state machine in cut-scene mode. Back at OnNISComplete.
    Engine::Task<void> LoadNISRoutine(Engine::Ref<Engine::StateMachineOwner> stateMachine);
    // Shows the launcher again and unloads the preview scene, then destroys its installer.
    void OnNISComplete();

    bool initializationComplete() const { return _initializationComplete; }
    const std::map<std::string, std::shared_ptr<Ticwork::IEventSettingsData>>& eventSettings() const {
        return _eventSettingsDataDict;
    }

protected:
    void Awake() override;
    void OnFirstFrame() override;

private:
    Engine::Task<void> StartUp();
    Engine::Task<void> PopulateEventSettings();
    void PopulateSavedProgress();
    void OnToggleHD(bool on);
    void OnToggleLD(bool on);
    void SetLauncherShown(bool shown);
    Engine::Task<void> LoadDragonEditorRoutine();
    Engine::Task<void> UnloadNISPreviewRoutine();

    Engine::Ref<Engine::EventSystem> _eventSystem;
    std::map<std::string, std::shared_ptr<Ticwork::IEventSettingsData>> _eventSettingsDataDict;
    std::shared_ptr<Brasswick::Core::AssetBundles::IAssetBundleLoader> _assetBundleLoader;
    bool _initializationComplete = false;
};
ENGINE_CLASS(DebugLauncherUI, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
