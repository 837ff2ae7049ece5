// The game's start-up, restart and reboot as the app runs them: the splash scene loads the boot
// scene, whose installer binds the services and boots on the backend simulator and the shipped
// archives, with a fresh save folder, the shipped term files and the frame loop stepped. A
// "RestartApp" request then rebuilds the game in place or reboots it from the splash scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetBundleService.h"
#include "assets/CindervaleImageService.h"
#include "game/backend/CindervaleBackendClientService.h"
#include "backend/HalvixClientApiSimulator.h"
#include "backend/SimulatedUserProgress.h"
#include "device/AnalyticsService.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/ui/Label.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/GameStateService.h"
#include "tests/kernel/BootTestSupport.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "kernel/LifecycleInterfaces.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/core/ShellOverlays.h"
#include "ui/hud/CindervaleUIService.h"

namespace BootRestartTest {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::LoadingOverlay;
using Brasswick::UI::UIService;

std::string Term(const char* key) { return Localization::ScriptLocalization::Get(key); }

// Two disposables bound after the whole list: the container disposes in bind order, once.
std::vector<std::string>& Disposed() {
    // Lives for the whole process, because the container creates the probes and they can't reach
    // the fixture. SetUp clears it, so one test's entries don't count in the next.
    static std::vector<std::string> disposed;
    return disposed;
}
class FirstDisposeProbe : public IDisposable {
public:
    void Dispose() override { Disposed().push_back("first"); }
};
ENGINE_CLASS(FirstDisposeProbe, IDisposable);
class SecondDisposeProbe : public IDisposable {
public:
    void Dispose() override { Disposed().push_back("second"); }
};
ENGINE_CLASS(SecondDisposeProbe, IDisposable);

// The simulator, refusing every login from the moment it is handed to the backend client.
class LoginRefusingSimulator : public Halvix::HalvixClientApiSimulator {
public:
    Engine::Task<std::shared_ptr<Halvix::Client::Models::LoginResult>> LoginWithCustomID(
        std::shared_ptr<Halvix::Client::Models::LoginWithCustomIDRequest>) override {
        // The error sits in the result and the task itself completes normally, so the caller must
        // inspect BackendError to see the refusal.
        auto refused = std::make_shared<Halvix::Client::Models::LoginResult>();
        refused->BackendError = std::make_shared<Halvix::Common::BackendError>();
        refused->BackendError->Code = Halvix::Common::ErrorCode::InvalidParams;
        refused->BackendError->Message = "the session is gone";
        co_return refused;
    }
};

class BootRestart : public ::testing::Test {
protected:
    // When the archives are unavailable the body is skipped, but TearDown still runs, with _files
    // null and _probe 0.
    void SetUp() override {
        if (!KernelServicesTest::BootFiles::Available()) GTEST_SKIP() << "no app in this build, so no packed archives";
        _files = std::make_unique<KernelServicesTest::BootFiles>("restart");
        _save = _files->SaveDir();
        Disposed().clear();
    }
    void TearDown() override {
        // The probe is taken off before the shutdown, so lines logged during the teardown no
        // longer reach it. An id of 0 means that the test registered none.
        if (_probe) Engine::Log::RemoveListener(_probe);
        Engine::Runtime::Instance().Shutdown();
        _files.reset();
    }

    // Steps frames until `done` holds (at most `frames`); answers whether it did.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        // The condition is checked before each step, so nothing is stepped if it already holds,
        // and once more after the last one. The default limit is 600 * 33 ms = 19.8 s of stepped
        // time.
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            runtime.Step(33);
        }
        return done();
    }

    // Loads the splash scene and steps until a new installer's start-up has finished.
    MainGameInstaller* BootToEnd(const MainGameInstaller* previous = nullptr) {
        // Only a first boot loads the splash scene here. With a previous installer given, the game
        // itself must get there, and the helper just waits.
        if (previous == nullptr) Engine::SceneManager::LoadScene("Splash");
        MainGameInstaller* installer = nullptr;
        // The answer of StepUntil is not used: on a timeout the result is null or an installer
        // that is still starting. Callers therefore check both the pointer and Startup().
        StepUntil([&] {
            MainGameInstaller* found = Engine::GameObject::FindObjectOfType<MainGameInstaller>();
            // The previous installer is only compared by address and never dereferenced, since it
            // may be destroyed while the frames are stepped.
            if (found != nullptr && found != previous) installer = found;
            return installer != nullptr && installer->Startup().IsCompleted();
        });
        return installer;
    }

    // The error and exception lines logged so far, for failure messages.
    std::string Problems() const {
        std::string text;
        for (const auto& line : log.Lines())
            if (line.level == Engine::LogLevel::Error || line.level == Engine::LogLevel::Exception)
                text += line.text + "\n";
        return text;
    }

    // Runs `probe` on every log line, as it is written.
    void Probe(std::function<void(const std::string&)> probe) {
        // Only one listener id is kept, so a test should call this once; after a second call
        // TearDown would remove only the later probe.
        _probe = Engine::Log::AddListener(
            [probe = std::move(probe)](const std::string& text, const std::string&, Engine::LogLevel) { probe(text); });
    }

    // The texts of the log lines that start with `prefix`, the prefix cut off, in order.
    std::vector<std::string> LinesAfter(const std::string& prefix) const {
        std::vector<std::string> texts;
        // rfind at position 0 is a prefix test. With the prefix "[MainGameInstaller][Run] ", the
        // line "[MainGameInstaller][Run] Boot complete" yields "Boot complete".
        for (const auto& line : log.Lines())
            if (line.text.rfind(prefix, 0) == 0) texts.push_back(line.text.substr(prefix.size()));
        return texts;
    }

    // Null when nothing resolves. The raw pointer does not keep the service alive, so it is usable
    // only as long as something else holds it.
    static CindervaleUIService* UI() { return DiContainer::Resolve<CindervaleUIService>(false).get(); }

    // The shown loading overlay's status line; "" when none is shown.
    static std::string ShownStatus() {
        // Each link may be missing: the service, the overlay or its label. Every gap ends in the
        // empty string, so this can be called at any time, even from a log probe.
        CindervaleUIService* ui = UI();
        LoadingOverlay* overlay = ui ? ui->GetOverlay<LoadingOverlay>() : nullptr;
        Engine::Label* label = overlay ? overlay->StatusText.Get() : nullptr;
        return label ? label->text() : std::string();
    }

    // The framework's content with its current stage, loaded by the boot or the restart.
    static void ExpectFrameworkRunning() {
        // The checks go from the service to the main instance, its content and the current stage.
        // Each is an ASSERT because the next one dereferences it; a failure ends this helper but
        // not the calling test.
        auto ticwork = DiContainer::Resolve<::Cindervale::TicworkService>(false);
        ASSERT_NE(ticwork, nullptr);
        ASSERT_NE(ticwork->cindervaleMainInstance(), nullptr);
        const auto& content = ticwork->cindervaleMainInstance()->content();
        ASSERT_NE(content, nullptr) << "the framework runs a content";
        EXPECT_NE(content->currentStage(), nullptr) << "with its current stage";
    }
    static GameStateService::eState GameState() {
        // Without a service the state counts as Boot, so a wait for Gameplay simply goes on
        // stepping.
        auto state = DiContainer::Resolve<GameStateService>(false);
        return state ? state->ActiveState : GameStateService::eState::Boot;
    }

    // Declared first and so destroyed last, after the data, the recorder and the files have gone.
    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    KernelServicesTest::LogRecorder log;
    std::unique_ptr<KernelServicesTest::BootFiles> _files;
    fs::path _save;
    int _probe = 0;
};

// The class name without its namespaces.
std::string ShortName(Engine::TypeId type) {
    // For "Brasswick::Core::BWDebug" the last "::" is at index 15, so the name is cut from 17 and
    // gives "BWDebug". A name without a namespace is returned whole.
    const std::string name(type.QualifiedName());
    const size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}
std::vector<std::string> ShortNames(const std::vector<Engine::TypeId>& types) {
    std::vector<std::string> names;
    for (Engine::TypeId type : types) names.push_back(ShortName(type));
    return names;
}

// ---- boot ----------------------------------------------------------------------

TEST_F(BootRestart, BootRunsItsStepsInOrderWithTheirTextsAndOnlyThenListensForRestarts) {
    // The defaults are values that the expectations reject, so a probe that never fires fails the
    // test: -1 stands for a listener count never taken, where 0 is expected.
    struct Seen {
        bool unpacedWhileLoading = false;
        bool unpacedWhileLoadingGameplay = false;
        bool termsSavedBeforeArchives = false;
        int restartListenersBeforeTheLastStep = -1;
        std::vector<std::string> statusShown;
        std::vector<std::pair<std::string, int>> beginLoading;
    };
    // Shared, because the log probe and the bus listener hold on to it after the test body has
    // returned; TearDown removes the probe only later.
    auto seen = std::make_shared<Seen>();
    // The probe runs inside the log call, so it sees the game at the very moment a step is
    // announced. The same checks after the boot would only see the final state.
    Probe([seen](const std::string& text) {
        if (text == "[MainGameInstaller][Run] UIService_PreLoadViews")
            seen->unpacedWhileLoading = Engine::FramePacing::IsUnpaced();
        if (text == "[MainGameInstaller][Run] AssetBundleService_InitializeBundles") {
            auto backend = DiContainer::Resolve<Backend::CindervaleBackendClientService>(false);
            // Reads the record back from the backend client as text, so the check is about what
            // was stored and not about the user data in memory. The search needs the exact
            // spelling, with no space after the colon.
            const std::string stored = backend ? backend->GetUserData("UserData", false) : std::string();
            seen->termsSavedBeforeArchives = stored.find("\"AcceptedTermsAndPrivacy\":true") != std::string::npos;
        }
        if (text == "[MainGameInstaller][Run] TicworkService_LoadGameplay") {
            // Taken as the last loading step begins. Together with the count after the boot, this
            // places the registration of the restart handler behind every loading step.
            seen->restartListenersBeforeTheLastStep = Messenger::ListenerCount("RestartApp");
            seen->unpacedWhileLoadingGameplay = Engine::FramePacing::IsUnpaced();
        }
        // Collects what the overlay shows while the status line is being logged; the list is later
        // compared with the logged texts.
        if (text.rfind("[MainGameInstaller][Status] ", 0) == 0) seen->statusShown.push_back(ShownStatus());
    });
    // Registered before the boot so that the first loading bar is caught as well. Each broadcast
    // is stored with its text and number, in order.
    Messenger::AddListener<std::string, int>("BeginLoading", [seen](std::string text, int units) {
        seen->beginLoading.emplace_back(text, units);
    });

    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << "the boot scene's installer was never created";
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception, ""), 0) << "no boot step failed";

    // The list is compared as a whole, so a missing, additional or reordered step fails. A new
    // boot step needs an entry here at its place.
    const std::vector<std::string> steps = {"VantoraService_InitializeVantora", "UIService_PreLoadViews",
                                            "BackendClientService_Login",       "UserService_InitializeUser",
                                            "AssetBundleService_InitializeBundles", "Async_Initialize",
                                            "TicworkService_Initialize",        "TicworkService_LoadGameplay",
                                            "Boot complete"};
    EXPECT_EQ(LinesAfter("[MainGameInstaller][Run] "), steps);
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "[Loading] Bar Reset, Server"), 1);
    // The server's bar, then the first day's level.
    ASSERT_EQ(seen->beginLoading.size(), 2u);
    EXPECT_EQ(seen->beginLoading[0], std::make_pair(Term("TXT_SYNCING_SERVER"), 40));
    // Only the text of the level's bar is checked; its number is left open, unlike the 40 of the
    // server's bar.
    EXPECT_EQ(seen->beginLoading[1].first, Term("TXT_LOADING_LEVEL"));
    // The expected texts come from the same lookup as the shown ones, so a lookup that merely gave
    // back its keys would pass the other comparisons.
    EXPECT_NE(Term("TXT_SYNCING_SERVER"), "TXT_SYNCING_SERVER") << "the term files are loaded";

    const std::vector<std::string> statuses = {Term("TXT_FETCHING_DATABASE"), Term("TXT_BUILDING_IMAGE_DB"),
                                               Term("TXT_LOADING_GAMEPLAY")};
    EXPECT_EQ(LinesAfter("[MainGameInstaller][Status] "), statuses);
    EXPECT_EQ(seen->statusShown, statuses) << "each on the boot screen's loading overlay as it is logged";

    // Pacing is sampled at an early step and at the last loading step and must be off at both,
    // then on again after the boot.
    EXPECT_TRUE(seen->unpacedWhileLoading) << "the load does not wait for frames to be due";
    EXPECT_TRUE(seen->unpacedWhileLoadingGameplay);
    EXPECT_FALSE(Engine::FramePacing::IsUnpaced()) << "paced again once the boot is over";
    EXPECT_EQ(Engine::Runtime::Instance().TargetFrameRate(), 30);
    EXPECT_TRUE(seen->termsSavedBeforeArchives) << "the record with its terms flag is saved before the archives";
    // The handler appears only after the loading, so a restart request can't interrupt a boot: 0
    // listeners as gameplay starts to load, 1 at the end.
    EXPECT_EQ(seen->restartListenersBeforeTheLastStep, 0);
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 1);
    EXPECT_EQ(GameState(), GameStateService::eState::Gameplay);
    EXPECT_EQ(UI()->ViewNames(), (std::vector<std::string>{"AscensionRewardView", "AscensionView", "AttractionCollection", "Boot", "DragonCollection", "Gameplay", "LeaderBoard", "SeasonSpellbookView", "Store"}))
        << "of the ten, the screens that have a template";
    ExpectFrameworkRunning();
}

// ---- in-place restart ------------------------------------------------------------

TEST_F(BootRestart, AnInPlaceRestartRebuildsTheGameUnderTheRebootOverlayKeepingEveryService) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    // The services are resolved before the restart, so that the same lookups afterwards can be
    // compared with them. Equal pointers mean that the instance was kept and not bound anew.
    auto users = DiContainer::Resolve<::Cindervale::CindervaleUserService>(false);
    auto archives = DiContainer::Resolve<AssetBundles::AssetBundleService>(false);
    auto images = DiContainer::Resolve<::Cindervale::CindervaleImageService>(false);
    auto backend = DiContainer::Resolve<Backend::CindervaleBackendClientService>(false);
    auto database = DiContainer::Resolve<::Cindervale::CindervaleDatabaseService>(false);
    auto state = DiContainer::Resolve<GameStateService>(false);
    CindervaleUIService* ui = UI();
    DiContainer* container = DiContainer::Instance();
    ASSERT_TRUE(users && archives && images && backend && database && state && ui && container);
    const auto attractionsBefore = database->Attractions;
    int logins = 0;
    // Added after the boot, so the boot's own login is not counted. The first restart must bring
    // this to 1 and the second must leave it there.
    backend->OnLoginReady.Add([&logins] { ++logins; });
    // From here on the counts and status lines belong to the restart alone; the boot has logged
    // the same status texts.
    log.Clear();

    // As these tests use it, the first flag asks for a new login and the second chooses a full
    // reboot over a restart in place. {true, false} therefore logs in and keeps the installer.
    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{true, false});
    // Inside the broadcast, up to its first wait.
    EXPECT_EQ(state->ActiveState, GameStateService::eState::Boot);
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 0) << "the bus is emptied, this handler with it";
    // Taken straight after the broadcast, because the handler runs synchronously up to its first
    // wait and the task already exists. Waiting on this handle follows this particular restart.
    const Engine::Task<void> restart = installer->Restarting();
    // Sent while the first restart is under way. The bus has no listener for it now, so the count
    // of "In place" lines must stay at 1.
    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{true, false});
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "[MainGameInstaller][Restart] In place"), 1) << "the second is ignored";
    ASSERT_NE(ui->GetOverlay(MainGameInstaller::RebootOverlay), nullptr);
    EXPECT_TRUE(ui->ViewNames().empty()) << "every screen went";

    // The overlay and the reboot scene exist only during the rebuild, so they are looked for
    // before every frame and remembered. After the restart there would be nothing left to see.
    bool overlayWhileRebuilding = false;
    bool rebootSceneWhileRebuilding = false;
    ASSERT_TRUE(StepUntil([&] {
        // Both must hold in the same frame: the reboot overlay is up and a loading overlay shows
        // the gameplay text.
        if (ui->GetOverlay(MainGameInstaller::RebootOverlay) != nullptr && ShownStatus() == Term("TXT_LOADING_GAMEPLAY"))
            overlayWhileRebuilding = true;
        if (Engine::SceneManager::GetSceneByName(MainGameInstaller::RebootScene).isLoaded())
            rebootSceneWhileRebuilding = true;
        return restart.IsCompleted();
    }));
    EXPECT_TRUE(restart.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception, ""), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "[MainGameInstaller][Restart] Restart complete"), 1);
    EXPECT_TRUE(overlayWhileRebuilding);
    EXPECT_EQ(LinesAfter("[MainGameInstaller][Status] "),
              (std::vector<std::string>{Term("TXT_FETCHING_DATABASE"), Term("TXT_BUILDING_IMAGE_DB"),
                                        Term("TXT_LOADING_GAMEPLAY")}));

    // The reboot scene holds the rebuild until the day's level replaces it.
    EXPECT_TRUE(rebootSceneWhileRebuilding);
    // The boot scene is gone, yet the installer found afterwards is the same object, so it must
    // survive the unloading of the scene it came from.
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Boot").isLoaded());
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<MainGameInstaller>(), installer) << "the installer is kept";
    EXPECT_EQ(DiContainer::Instance(), container);
    EXPECT_EQ(logins, 1);
    // Nine screens are requested again and the list below has eight names, because only screens
    // with a template are loaded. "Boot" must not be among the nine.
    EXPECT_EQ(MainGameInstaller::RestartViews().size(), 9u);
    EXPECT_TRUE(std::find(MainGameInstaller::RestartViews().begin(), MainGameInstaller::RestartViews().end(), "Boot") ==
                MainGameInstaller::RestartViews().end());
    EXPECT_EQ(ui->ViewNames(), (std::vector<std::string>{"AscensionRewardView", "AscensionView", "AttractionCollection", "DragonCollection", "Gameplay", "LeaderBoard", "SeasonSpellbookView", "Store"}))
        << "the screens are loaded again, all but the boot screen";
    // The opposite of the checks that follow: the database service stays, but its tables have to
    // be new.
    EXPECT_NE(database->Attractions, attractionsBefore) << "the tables were replaced";
    EXPECT_EQ(DiContainer::Resolve<::Cindervale::CindervaleUserService>(false), users);
    EXPECT_EQ(DiContainer::Resolve<AssetBundles::AssetBundleService>(false), archives);
    EXPECT_EQ(DiContainer::Resolve<::Cindervale::CindervaleImageService>(false), images);
    EXPECT_EQ(DiContainer::Resolve<Backend::CindervaleBackendClientService>(false), backend);
    EXPECT_EQ(UI(), ui);
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 1) << "the handler is back";
    // The restart task completes before the overlay has gone. One more frame is stepped, and only
    // then must it be dismissed.
    runtime.Step(33);
    EXPECT_EQ(ui->GetOverlay(MainGameInstaller::RebootOverlay), nullptr) << "dismissed once the stage is loaded";
    // Gameplay is entered some frames after the restart task has finished, so this waits where a
    // direct check could come too early.
    EXPECT_TRUE(StepUntil([] { return GameState() == GameStateService::eState::Gameplay; }))
        << "the gameplay service enters gameplay again";
    ExpectFrameworkRunning();

    // And the next request restarts again.
    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{false, false});
    // Restarting() is asked again on every check, because the handle taken earlier belongs to the
    // first restart and is already complete.
    ASSERT_TRUE(StepUntil([&] { return installer->Restarting().IsCompleted(); }));
    EXPECT_TRUE(installer->Restarting().IsCompletedSuccessfully());
    // The request had its first flag off, so the counter still shows only the login of the first
    // restart.
    EXPECT_EQ(logins, 1) << "no login asked for";
    ExpectFrameworkRunning();
}

// A copy of the repository's resources under `root` with `replaced` (a path below Resources)
// written anew. A copy, not links: the resource reader refuses links out of its folder.
void CopyResourcesReplacing(const fs::path& root, const fs::path& replaced, const std::string& text) {
    fs::create_directories(root);
    // The whole tree is copied first and then one file is overwritten, so every other resource
    // stays as shipped. The replaced path must lie in a folder that exists in the copy.
    fs::copy(TestSupport::SourceDir() / "data" / "Resources", root / "Resources", fs::copy_options::recursive);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anybody reads the file. Truncating removes the copied text.
    std::ofstream(root / "Resources" / replaced, std::ios::trunc) << text;
}

TEST_F(BootRestart, ARebootOverlayWithoutAnOpeningDoesNotHoldTheRestart) {
    // The same overlay without its timeline: its activation completes inside ShowOverlay.
    const fs::path root = _save / "resources";
    // The component list still has the LoadingOverlay, so the overlay can be found and shown, but
    // nothing in it plays an opening. A restart that waited for an opening to finish would hang
    // here.
    CopyResourcesReplacing(root, "Prefabs/UI/Overlays/OverlayReboot.json", R"({"name": "OverlayReboot",
        "components": [
          {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
          {"type": "LoadingOverlay", "fields": {"notConsumeBackRequest": true}}]})");
    // The root changes before the boot, and both caches are emptied after it, so that a prefab
    // read earlier from the repository can't be used in place of the replaced one.
    Engine::Resources::SetRoot(root);
    Engine::Resources::ClearCache();
    Engine::Template::ClearCache();
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());

    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{false, false});
    // The overlay must be up right after the broadcast, without a single frame stepped.
    ASSERT_NE(UI()->GetOverlay(MainGameInstaller::RebootOverlay), nullptr);
    // With nothing to wait for, the restart has to finish within the 600 frames of StepUntil; a
    // wait for an activation that is already over would run into that limit.
    ASSERT_TRUE(StepUntil([&] { return installer->Restarting().IsCompleted(); })) << "the restart waits for nothing";
    EXPECT_TRUE(installer->Restarting().IsCompletedSuccessfully());
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 1);
    runtime.Step(33);
    EXPECT_EQ(UI()->GetOverlay(MainGameInstaller::RebootOverlay), nullptr);
}

TEST_F(BootRestart, ARestartWhoseLoginFailsShowsTheServerErrorAndItsDismissalQuits) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    auto backend = DiContainer::Resolve<Backend::CindervaleBackendClientService>(false);
    ASSERT_NE(backend, nullptr);
    // Swapped in after a successful boot, so that the first login works and only the restart's
    // login is refused.
    backend->SetClientApi(std::make_shared<LoginRefusingSimulator>());

    // The first flag has to be true here: without a login request the refusing simulator would not
    // be asked and the restart would go through.
    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{true, false});
    ASSERT_TRUE(StepUntil([&] { return installer->Restarting().IsCompleted(); }));
    EXPECT_TRUE(installer->Restarting().IsCompletedSuccessfully()) << "the failure is handled, not raised";
    CindervaleUIService* ui = UI();
    Brasswick::UI::OverlayBase* dialog = ui->GetOverlay("OverlayOk");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->TitleRichText.Get(), nullptr);
    EXPECT_EQ(dialog->TitleRichText->text(), Term("TXT_SERVER_ERROR"));
    // The handler is not registered again after a failed restart, so the player's only way on is
    // the dialog.
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 0) << "later requests reach nobody";
    // Checked before the dismissal, so that the quit seen below is known to come from the dialog
    // and not from the failure itself.
    EXPECT_FALSE(Engine::Runtime::Instance().QuitRequested());

    dialog->DismissSelected();
    EXPECT_TRUE(Engine::Runtime::Instance().QuitRequested());
}

// ---- reboot ---------------------------------------------------------------------

TEST_F(BootRestart, ARebootTearsTheInstallerDownKeepingUnsentDataAndTheSplashStartsAFreshOne) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    // Follows the installer without keeping it alive and turns false once it is destroyed. The raw
    // pointer could not tell that.
    const Engine::Ref<MainGameInstaller> old(installer);
    DiContainer* oldContainer = DiContainer::Instance();
    oldContainer->Bind<FirstDisposeProbe>();
    oldContainer->Bind<SecondDisposeProbe>();
    auto users = DiContainer::Resolve<::Cindervale::CindervaleUserService>(false);
    ASSERT_TRUE(users && users->UserData);
    // Changed in memory and never saved nor sent: a reboot must not lose it.
    users->UserData->AdsWatchedLifetime = 7;
    // A copy of the list, taken while the cameras are on. After the broadcast the engine's own
    // list is empty, and these pointers are needed to look at the colours.
    const std::vector<Engine::Camera*> cameras = Engine::Camera::allCameras();
    ASSERT_FALSE(cameras.empty());
    // Drops the test's own reference, so that it doesn't hold the old user service beyond the
    // teardown of its container.
    users.reset();

    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{true, true});
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 0);
    EXPECT_EQ(Engine::Camera::allCamerasCount(), 0) << "every camera off";
    // The cameras are off but not yet destroyed, as the wait before the teardown has only begun,
    // so they can still be read here.
    for (Engine::Camera* camera : cameras) EXPECT_EQ(camera->backgroundColor, Engine::Color(0, 0, 0, 1));

    // 0.5 s of game time before anything goes.
    for (int frame = 0; frame < 12; ++frame) runtime.Step(33);
    // 12 frames of 33 ms are 396 ms, short of the 500 ms. The limit is passed with the 16th frame,
    // at 528 ms, so the loop leaves some room but must not grow by much.
    EXPECT_TRUE(old) << "still there after 0.4 s";
    EXPECT_TRUE(Disposed().empty());

    // Passing the old installer means that the test does not load the splash scene. A new
    // installer can then only come from the game's own reboot.
    MainGameInstaller* fresh = BootToEnd(installer);
    EXPECT_FALSE(old) << "the old installer is destroyed";
    ASSERT_NE(fresh, nullptr) << "the splash scene started a new installer";
    EXPECT_TRUE(fresh->Startup().IsCompletedSuccessfully());
    // The exact list covers three things at once: both were disposed, neither twice, and in the
    // order they were bound above.
    EXPECT_EQ(Disposed(), (std::vector<std::string>{"first", "second"})) << "each disposed once, in bind order";
    EXPECT_NE(DiContainer::Instance(), oldContainer);
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception, ""), 0);
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 1);
    EXPECT_EQ(GameState(), GameStateService::eState::Gameplay);
    ExpectFrameworkRunning();
    // Resolved anew, since the service from before the reboot belonged to the old container.
    auto reloaded = DiContainer::Resolve<::Cindervale::CindervaleUserService>(false);
    ASSERT_TRUE(reloaded && reloaded->UserData);
    // The 7 was only ever set in memory, so it can come back only if the old game handed the
    // record over before it went and the new one loaded it.
    EXPECT_EQ(reloaded->UserData->AdsWatchedLifetime, 7) << "the unsent record reached the backend before the teardown";
}

TEST_F(BootRestart, ARebootKeepsTheDevelopersSwitchesAndOnlyTheQuitResetsThem) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    // As the developer launcher leaves them: the default content, a saved account of its own.
    Halvix::SimulatedUserProgress::SetSavedUserPrefix("launcher_run");
    ::Cindervale::CindervaleMain::ContentId = "mg01_content";

    // The switches were set after the first boot, so this reboot is the first thing that could
    // reset them.
    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{true, true});
    MainGameInstaller* fresh = BootToEnd(installer);
    ASSERT_NE(fresh, nullptr) << Problems();
    EXPECT_TRUE(fresh->Startup().IsCompletedSuccessfully());
    EXPECT_EQ(Halvix::SimulatedUserProgress::SavedUserPrefix(), "launcher_run");
    EXPECT_EQ(::Cindervale::CindervaleMain::ContentId, "mg01_content");

    // Stands for the quit. TearDown calls Shutdown() again afterwards, so it has to accept a
    // second call.
    Engine::Runtime::Instance().Shutdown();
    EXPECT_EQ(Halvix::SimulatedUserProgress::SavedUserPrefix(), "");
    EXPECT_EQ(::Cindervale::CindervaleMain::ContentId, "");
}

// Booted on the shipped settings (the built-in backend, playing offline), the analytics service
// hears the backend client's login-ready notice, once.
TEST_F(BootRestart, AnalyticsListensForTheBackendsLoginReady) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    // States the precondition: the shipped settings play offline, and the login-ready notice must
    // be wired up even then.
    EXPECT_TRUE(Halvix::SimulatedUserProgress::OfflineBySettings());
    auto backend = DiContainer::Resolve<Backend::CindervaleBackendClientService>(false);
    auto analytics = DiContainer::Resolve<CindervaleAnalyticsService>(false);
    ASSERT_TRUE(backend && analytics);
    // Builds a second delegate for the same object and method and looks for an equal one in the
    // event, since the subscription itself is not at hand. It uses the base class pointer because
    // the method is AnalyticsService's.
    const auto hook =
        Engine::MakeDelegate(static_cast<AnalyticsService*>(analytics.get()), &AnalyticsService::OnLoginReady);
    EXPECT_TRUE(backend->OnLoginReady.Contains(hook));
    // Removing takes out one subscription. If the service had been added twice, Contains would
    // still answer true afterwards, which is how the second check proves that there was just one.
    backend->OnLoginReady.Remove(hook);
    EXPECT_FALSE(backend->OnLoginReady.Contains(hook)) << "it listens once";
}

// The real installer's container, after a boot on the simulator: its bind order and the
// members of each life-cycle role, against the composition root's tables.
TEST_F(BootRestart, TheInstallerBindsInItsFixedOrderAndItsRolesFollow) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << Problems();
    ASSERT_NE(installer->Container, nullptr);
    const DiContainer& container = *installer->Container;
    // The complete bind list in order. A service that is added, removed or moved in the installer
    // has to be changed here too, and its place matters because disposal follows the bind order.
    const std::vector<std::string> binds = {
        "PlayerInfo", "TitleInfo", "BuildInfo", "HalvixClientApiSimulator", "SystemService", "CrashLogService",
        "NetworkService", "AssetBundleService", "ConfigService", "GameStateService", "CindervaleImageService",
        "CindervaleUserService", "CindervaleUIService", "AnalyticsSdkService", "VantoraService",
        "CindervaleBackendClientService", "TicworkService", "CindervaleDatabaseService", "BWDebug", "RateAppService",
        "CindervaleGameNotificationService", "NotificationsManager", "UICanvas", "InputService", "ResourceService",
        "CindervaleStoreService", "DiscStorageService", "CindervaleGameplayService", "RandomService", "CameraService",
        "RenderingService", "AdService", "NavigationService", "ObjectPoolService", "FacebookService", "NISService",
        "CindervaleAudioService", "LeaderBoardApi", "StoreApi", "CindervaleBackendCloudCodeService",
        "CindervaleLeaderBoardService", "AscensionService", "GachaService", "CindervalePromoService", "GoalService",
        "CindervaleAnalyticsService", "CindervaleTradeService", "DragonSlotService", "CindervaleLiveEventService",
        "AchievementService", "RigsService", "AndroidPlatformService"};
    EXPECT_EQ(ShortNames(container.BoundClasses()), binds);

    using Role = DiContainer::eRole;
    // Pairs a role with its members. Every list follows the bind order above, leaving out classes
    // without that role: in Tick, for example, NetworkService comes before TicworkService as it
    // does there.
    struct Case {
        Role role;
        std::vector<std::string> members;
    };
    const Case cases[] = {
        // The crash log and the social login have nothing to start, so they are no initialisables.
        {Role::Initialize,
         {"BuildInfo", "SystemService", "NetworkService", "ConfigService", "CindervaleImageService",
          "CindervaleUIService", "AnalyticsSdkService", "CindervaleBackendClientService", "BWDebug",
          "CindervaleGameNotificationService", "InputService", "CindervaleStoreService", "DiscStorageService",
          "CindervaleGameplayService", "RandomService", "RenderingService", "AdService", "NISService",
          "CindervaleAudioService", "CindervaleAnalyticsService", "CindervaleLiveEventService",
          "AndroidPlatformService"}},
        {Role::Tick,
         {"NetworkService", "CindervaleImageService", "CindervaleUIService", "CindervaleBackendClientService",
          "TicworkService", "InputService", "CindervaleGameplayService", "NavigationService", "NISService",
          "AscensionService", "CindervalePromoService"}},
        {Role::LateTick, {"CindervaleGameplayService"}},
        {Role::FixedTick, {"CindervaleGameplayService"}},
        // The analytics SDK also writes its waiting lines when the app pauses.
        {Role::Pause, {"AnalyticsSdkService", "TicworkService", "AdService"}},
        {Role::Dispose,
         {"CindervaleUserService", "BWDebug", "CindervaleStoreService", "CindervaleGameplayService", "AscensionService",
          "CindervalePromoService", "CindervaleTradeService"}},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every role that differs. The
    // role is printed as its number to tell the failures apart.
    for (const Case& c : cases)
        EXPECT_EQ(ShortNames(container.RoleMembers(c.role)), c.members) << "role " << static_cast<int>(c.role);
}

} // namespace BootRestartTest
