// The developer launcher on the shipped archives: the remembered choices, the event list, the
// start flows' static settings, an event run booted into the event, a snapshot run, a press
// before the lists are ready, duplicate settings in the data, a launcher whose archives cannot
// be read, the cut-scene preview's wait, the model previewer, and the preference and local-data
// buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/ImageService.h"
#include "backend/BackendClientService.h"
#include "cutscenes/NISService.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Scene.h"
#include "engine/graph/StateMachineOwner.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/cutscenes/NISPreviewInstaller.h"
#include "gameplay/GameplayService.h"
#include "progression/events/IEventSettings.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "tests/tools/DebugPanelTestSupport.h"
#include "tools/debug/DebugLauncherUI.h"

namespace {

namespace fs = std::filesystem;
using Cindervale::DebugLauncherUI;
using Brasswick::Core::GameplayService;
using DebugPanelTestSupport::Selected;
using DebugPanelTestSupport::Texts;

// Creates missing parent folders, then writes the text byte for byte. The stream is a temporary,
// so it is flushed and closed when the statement ends and the file can be read as soon as the call
// returns.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Works on the launcher scene itself, without a played day. The start flows leave their choices in
// process-wide statics, so the fixture has to undo them after each test.
class DebugLauncher : public TestSupport::ShippedGameTest {
protected:
    DebugLauncher() : ShippedGameTest("launcher", true) {}

    void TearDown() override {
        // The start flows' statics outlive a scene: the next test starts plain.
        GameplayService::SetSimulationMode(false);
        // With the simulation flag off and the prefix and both ids empty, a later test does not
        // inherit, say, "ev01_settings" from the event run.
        GameplayService::SetSavedUserPrefix("");
        ::Cindervale::CindervaleMain::ContentId.clear();
        ::Cindervale::CindervaleMain::EventSettingsId.clear();
        Brasswick::Core::ImageService::DefinitionSuffix() = Brasswick::Core::ImageService::hightDefinitionSuffix;
        // The base is torn down last, after the statics are plain again.
        ShippedGameTest::TearDown();
    }

    // Loads the launcher scene and steps until its lists are ready (or it gives up).
    DebugLauncherUI* Open(bool waitUntilReady = true) {
        // The launcher is looked up straight after the load, with no frame between, so callers can
        // catch it before its lists are ready.
        Engine::SceneManager::LoadScene(DebugLauncherUI::cLauncherScene);
        DebugLauncherUI* launcher = Engine::GameObject::FindObjectOfType<DebugLauncherUI>();
        EXPECT_NE(launcher, nullptr);
        // Waiting is optional because two tests need a launcher that is not ready: one presses too
        // early, the other has no archives and never finishes. A timeout is recorded as a failure,
        // but the launcher is still returned.
        if (launcher != nullptr && waitUntilReady) {
            EXPECT_TRUE(FramesUntil([&] { return launcher->initializationComplete(); }, 60));
        }
        return launcher;
    }

    // Runs the click handlers directly, without a pointer event. A failed assertion leaves only
    // this helper, not the test that called it.
    static void Press(const Engine::Ref<Engine::Button>& button) {
        ASSERT_TRUE(button);
        button->onClick.Invoke();
    }
};

TEST_F(DebugLauncher, StartUpRestoresTheRememberedChoicesWithoutWritingAny) {
    // The rows cover a key that is absent, a resolution stored as an empty text with an event id
    // that is not listed, and a pair of valid choices. The first two must fall back to "hd" and
    // the first event entry; the third must be restored as stored.
    struct Case {
        const char* storedResolution;  // null: never stored
        const char* storedEvent;
        bool hd;
        const char* suffix;
        const char* selectedEvent;
    } cases[] = {
        {nullptr, nullptr, true, "hd", "mg01_content"},
        {"", "ev01_nowhere", true, "hd", "mg01_content"},
        {"ld", "ev01_settings", false, "ld", "ev01_settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedResolution ? c.storedResolution : "<absent>");
        auto& prefs = Engine::Preferences::Default();
        // A null in the row has to mean an absent key, and the pass before has stored a
        // definition, so the preferences are emptied first.
        prefs.DeleteAll();
        if (c.storedResolution) prefs.SetString(DebugLauncherUI::cLastResolution, c.storedResolution);
        if (c.storedEvent) prefs.SetString(DebugLauncherUI::cLastEventSettingsId, c.storedEvent);
        // No snapshot has this name, so every pass also goes through the fallback to the first
        // snapshot.
        prefs.SetString(DebugLauncherUI::cLastSaveDataName, "NoSuchSnapshot");

        DebugLauncherUI* launcher = Open();
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(launcher->ToggleHD->isOn(), c.hd);
        EXPECT_EQ(launcher->ToggleLD->isOn(), !c.hd);
        EXPECT_EQ(Brasswick::Core::ImageService::DefinitionSuffix(), c.suffix);
        EXPECT_EQ(Texts(launcher->EventSettingsSelector.Get()),
                  (std::vector<std::string>{"mg01_content", "ev01_settings"}));
        EXPECT_EQ(Selected(launcher->EventSettingsSelector.Get()), c.selectedEvent);
        // The snapshots under the resources' UserData; an unknown remembered one selects the first.
        EXPECT_EQ(Texts(launcher->SavedProgressSelector.Get()), GameplayService::GetListSavedUserProgress());
        EXPECT_EQ(Selected(launcher->SavedProgressSelector.Get()), "MidgameDay3");
        EXPECT_FALSE(launcher->Loading->activeSelf());
        EXPECT_FALSE(launcher->DragonsEditorObject->activeSelf());
        // The key may exist only if the row stored it. In the first row it must still be absent,
        // although the launcher has already settled on "hd".
        EXPECT_EQ(prefs.HasKey(DebugLauncherUI::cLastResolution), c.storedResolution != nullptr)
            << "start-up writes no preference";

        // A definition picked now is remembered and followed.
        (c.hd ? launcher->ToggleLD : launcher->ToggleHD)->SetIsOn(true);
        // The pick is the opposite of the restored one, so it is a real change: rows that start on
        // "hd" must end on "ld", and the last row the other way round.
        EXPECT_EQ(DebugLauncherUI::LastResolution(), c.hd ? "ld" : "hd");
        EXPECT_EQ(Brasswick::Core::ImageService::DefinitionSuffix(), c.hd ? "ld" : "hd");
        // Unloaded so that the lookup in the next pass finds the new launcher and not this one.
        Engine::SceneManager::UnloadScene(DebugLauncherUI::cLauncherScene);
    }
    // Unknown remembered ids are an ordinary case: the fallbacks above must not log an error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(DebugLauncher, AnEventRunBootsTheEventWorldOnItsOwnSimulatedProgress) {
    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    // Index 1 is the second entry of the list, "ev01_settings"; index 0 is the main content.
    launcher->EventSettingsSelector->SetValue(1);
    Press(launcher->StartEventButton);

    // One settings id feeds three places: the remembered choice, EventSettingsId and the prefix of
    // the saved user. ContentId differs, because it comes from the content the settings point to:
    // "ev01_settings" leads to "ev01_content".
    EXPECT_EQ(DebugLauncherUI::LastEventSettingsId(), "ev01_settings");
    EXPECT_EQ(::Cindervale::CindervaleMain::ContentId, "ev01_content");
    EXPECT_EQ(::Cindervale::CindervaleMain::EventSettingsId, "ev01_settings");
    EXPECT_TRUE(GameplayService::SimulationMode());
    EXPECT_EQ(GameplayService::SavedUserPrefix(), "ev01_settings");

    // The splash scene replaces the launcher and the boot runs into the event world.
    Brasswick::Core::MainGameInstaller* installer = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // The installer does not exist until a later scene has loaded, so it is searched for
            // on each step until found, and from then on only its startup is polled.
            if (installer == nullptr)
                installer = Engine::GameObject::FindObjectOfType<Brasswick::Core::MainGameInstaller>();
            return installer != nullptr && installer->Startup().IsCompleted();
        },
        600));
    // The launcher scene must be gone here, unlike with the previewers, which keep it loaded and
    // only hide it.
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName(DebugLauncherUI::cLauncherScene).IsValid());
    ASSERT_NE(Content(), nullptr);
    EXPECT_EQ(Content()->staticDataId(), "ev01_content");
    ::Cindervale::CindervaleMain* main = Bridge()->cindervaleMainInstance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->EventSettings(), nullptr);
    EXPECT_EQ(main->EventSettings()->staticDataId(), "ev01_settings");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(DebugLauncher, ASnapshotRunOnTheMainContentCopiesTheSnapshotUnderSaved) {
    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    // The snapshot run below depends on the main content being selected; with an event selected
    // the expected ids would differ.
    ASSERT_EQ(Selected(launcher->EventSettingsSelector.Get()), "mg01_content");
    Press(launcher->StartSavedProgressButton);

    EXPECT_EQ(DebugLauncherUI::LastEventSettingsId(), "mg01_content");
    EXPECT_EQ(DebugLauncherUI::LastSaveData(), "MidgameDay3");
    // The main content is no event, so "mg01_content" is remembered as the choice but
    // EventSettingsId stays empty.
    EXPECT_EQ(::Cindervale::CindervaleMain::EventSettingsId, "");
    EXPECT_EQ(::Cindervale::CindervaleMain::ContentId, "") << "a snapshot run keeps the content";
    EXPECT_TRUE(GameplayService::SimulationMode());
    // The progress runs under the fixed prefix "saved", not under the snapshot's name or the
    // settings id.
    EXPECT_EQ(GameplayService::SavedUserPrefix(), "saved");
    // Shows only that something was stored under the key; the copied content is not compared.
    EXPECT_FALSE(Engine::Preferences::Default().GetString("saved_user_data_dict").empty());
    // The scene change is not expected at once: two frames are allowed for the splash scene to
    // replace the launcher.
    Frames(2);
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Splash").IsValid());
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName(DebugLauncherUI::cLauncherScene).IsValid());
}

TEST_F(DebugLauncher, APressBeforeTheListsAreReadyLoadsNothing) {
    DebugLauncherUI* launcher = Open(false);
    ASSERT_NE(launcher, nullptr);
    // Guards the premise: were the lists ready already, the call below would be an ordinary start
    // and the test would prove nothing.
    ASSERT_FALSE(launcher->initializationComplete());
    // The flow is called directly, so the refusal must come from the flow itself and not from a
    // button that cannot be pressed.
    launcher->LoadRegularFlow();
    Frames(1);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Splash").IsValid());
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName(DebugLauncherUI::cLauncherScene).IsValid());
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "the lists are still loading"), 1);
}

TEST_F(DebugLauncher, ArchivesOfOtherDataAreListedAsTheyStandOrLeaveTheLauncherLoading) {
    // A global archive whose settings repeat an id: logged, listed twice, the first record wins.
    const fs::path root = save / "archives";
    // The archive is built from plain JSON in a source folder and then packed, so the launcher
    // reads it as it reads a shipped one.
    Write(root / "src" / "global" / "archive.json", R"({"dependencies": []})");
    Write(root / "src" / "global" / "GlobalDatabase.json", R"({"type": "EntitiesDatabase", "database": {
        "_eventSettingsData": [
          {"type": "CindervaleEventSettingsDataAsset", "_data": {"_id": "ev_a", "_eventContentId": "content_a"}},
          {"type": "CindervaleEventSettingsDataAsset", "_data": {"_id": "ev_a", "_eventContentId": "content_b"}},
          {"type": "CindervaleEventSettingsDataAsset", "_data": {"_id": "ev_b", "_eventContentId": "content_b"}}]}})");
    std::string error;
    ASSERT_TRUE(Engine::ArchivePacker::Pack(root / "src", root / "Shipped" / "Bundles" / "Android", &error)) << error;
    // Has to be set before the scene loads, because the launcher reads the archives while it
    // starts up.
    Engine::Paths::SetShippedFilesPath(root / "Shipped");

    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    // The main content heads the list although this archive does not mention it. The three records
    // follow in their order, the repeated id included.
    EXPECT_EQ(Texts(launcher->EventSettingsSelector.Get()),
              (std::vector<std::string>{"mg01_content", "ev_a", "ev_a", "ev_b"}));
    // The index counts records from zero: the first ev_a is 0, the repeated one is 1.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "ev_a at index 1 is already in the event settings dictionary! Check the data sheets."),
              1);
    // The dropdown and the dictionary differ on purpose: four entries are listed, but the
    // dictionary holds only ev_a and ev_b. Both ev_a entries therefore lead to the first record's
    // content_a.
    ASSERT_EQ(launcher->eventSettings().size(), 2u);
    EXPECT_EQ(launcher->eventSettings().at("ev_a")->eventContentId(), "content_a");
    Engine::SceneManager::UnloadScene(DebugLauncherUI::cLauncherScene);

    // No archives at all: the failure is logged and the launcher stays loading.
    Engine::Paths::SetShippedFilesPath(root / "Nowhere");
    // Opened without the wait, since this launcher never becomes ready and the wait would count as
    // a failure.
    launcher = Open(false);
    ASSERT_NE(launcher, nullptr);
    Frames(10);
    EXPECT_FALSE(launcher->initializationComplete());
    EXPECT_TRUE(launcher->Loading->activeSelf());
    EXPECT_GE(log.Count(Engine::LogLevel::Error, "DebugLauncher: the lists could not be built"), 1);
    // A start is refused after a failed load in the same way as during a slow one.
    launcher->LoadRegularFlow();
    Frames(1);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Splash").IsValid());
}

TEST_F(DebugLauncher, TheCutscenePreviewGivesUpWhenItsSceneBindsNoService) {
    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    // A preview scene without its installer.
    Engine::SceneManager::Register(DebugLauncherUI::cNISPreviewScene, [](Engine::Scene) {});
    launcher->StartRoutine(launcher->LoadNISRoutine({}));
    // Turns the wait into frames at 30 a second and adds 10 to spare: a wait of 5 seconds gives 5
    // * 30 + 10 = 160 frames.
    Frames(static_cast<int>(DebugLauncherUI::cNISServiceWaitSeconds * 30) + 10);
    // Puts the real scenes back before the checks, so the next test that opens the preview does
    // not meet the empty one.
    Engine::SceneLoader::RegisterAll();

    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "NISPreviewer bound no cut-scene service within 5 s"), 1);
    EXPECT_TRUE(launcher->gameObject()->activeSelf()) << "the launcher stays usable";
    // The routine has to end, not merely log and go on waiting.
    EXPECT_EQ(launcher->RoutineCount(), 0u);
}

TEST_F(DebugLauncher, TheCutscenePreviewHidesTheLauncherUntilItsCutsceneCompletes) {
    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    // The Ref can be tested for a destroyed launcher, which a raw pointer cannot, so the polling
    // below stays valid if the launcher goes away.
    Engine::Ref<DebugLauncherUI> kept(launcher);
    Engine::GameObject* graph = Engine::SceneManager::GetActiveScene().CreateGameObject("Graph");
    ASSERT_NE(graph, nullptr);
    Engine::Ref<Engine::StateMachineOwner> owner(graph->AddComponent<Engine::StateMachineOwner>());
    launcher->StartRoutine(launcher->LoadNISRoutine(owner));
    ASSERT_TRUE(FramesUntil([&] { return kept && !kept->gameObject()->activeSelf(); }, 300));

    auto nis = Brasswick::Core::DiContainer::Resolve<::Cindervale::NISService>(false);
    ASSERT_NE(nis, nullptr);
    // The service must have been handed this very owner, not a copy or another graph.
    EXPECT_EQ(nis->StateMachineOwner.Get(), owner.Get());
    EXPECT_TRUE(nis->IsActive());
    EXPECT_FALSE(kept->UICamera->gameObject()->activeSelf());
    // The handler must be bound before it is called by hand below.
    ASSERT_TRUE(nis->OnNisComplete);

    // The end of the cut-scene is reported directly instead of playing a graph to its end.
    nis->OnNisComplete();
    // The launcher and its camera return within the call itself; only the unloading of the preview
    // scene is given frames.
    EXPECT_TRUE(kept->gameObject()->activeSelf());
    EXPECT_TRUE(kept->UICamera->gameObject()->activeSelf());
    Frames(3);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName(DebugLauncherUI::cNISPreviewScene).IsValid());
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<::Cindervale::NISPreviewInstaller>(true), nullptr);
}

TEST_F(DebugLauncher, TheModelPreviewerOpensBesideTheLauncherAndHidesIt) {
    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    Engine::Ref<DebugLauncherUI> kept(launcher);
    Press(launcher->DragonEditorButton);
    ASSERT_TRUE(FramesUntil([&] { return kept && !kept->gameObject()->activeSelf(); }, 30));
    // Both scenes are loaded side by side: the launcher is hidden, not replaced as it is by the
    // start flows.
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName(DebugLauncherUI::cDragonEditorScene).isLoaded());
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName(DebugLauncherUI::cLauncherScene).isLoaded());
    EXPECT_FALSE(kept->UICamera->gameObject()->activeSelf());
}

TEST_F(DebugLauncher, TheDataButtonsDeleteThePreferencesAndTheUnsentUserData) {
    DebugLauncherUI* launcher = Open();
    ASSERT_NE(launcher, nullptr);
    const fs::path dirty = save / (std::string("user_") +
                                   Brasswick::Core::Backend::BackendClientService::SAVE_USER_DATA_DIRTY_KEY + ".json");
    // A file that matches no pattern of unsent data, to show that the button does not simply empty
    // the folder.
    const fs::path kept = save / "keep.json";
    Write(dirty, "{}");
    Write(kept, "{}");
    Press(launcher->ClearSavedDirtyUserDataButton);
    EXPECT_FALSE(fs::exists(dirty));
    EXPECT_TRUE(fs::exists(kept));

    // The simulated accounts' unsent values go with the preferences that hold the accounts;
    // the real backend's stay.
    const fs::path simulated = save / "Simulated_Save_User_Data_Dirtysaved.json";
    Write(simulated, "{}");
    // Written again because the first button has just deleted it; this time it has to survive.
    Write(dirty, "{}");
    Engine::Preferences::Default().SetString("anything", "1");
    Press(launcher->ClearPlayerPrefsButton);
    EXPECT_FALSE(Engine::Preferences::Default().HasKey("anything"));
    EXPECT_FALSE(fs::exists(simulated));
    EXPECT_TRUE(fs::exists(dirty));
    EXPECT_FALSE(Engine::Preferences::Default().HasKey(DebugLauncherUI::cLastEventSettingsId));
    // Only the request to quit is checked.
    EXPECT_TRUE(Engine::Runtime::Instance().QuitRequested());
}

} // namespace
