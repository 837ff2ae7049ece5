// The backend as the composition root binds it: which endpoint set a start
// gets, and a fresh machine playing against the built-in simulator.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "backend/HalvixClientApiFactory.h"
#include "backend/HalvixClientApiSimulator.h"
#include "engine/io/Files.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonLimits.h"
#include "engine/platform/VantoraSdk.h"
#include "engine/core/Runtime.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace BackendTesting;
namespace fs = std::filesystem;
using namespace Brasswick::Core;
using Brasswick::Core::Backend::BackendClientService;
using Brasswick::Core::Backend::CindervaleBackendClientService;
using Brasswick::Core::Backend::PlayerInfo;
using Brasswick::Core::Backend::TitleInfo;
using Brasswick::Core::Halvix::HalvixClientApi;
using Brasswick::Core::Halvix::HalvixClientApiFactory;
using Brasswick::Core::Halvix::HalvixClientApiSimulator;
using Brasswick::Core::Halvix::IHalvixClientApi;
using Brasswick::Core::Halvix::SimulatedUserProgress;

class BackendCompositionTest : public ::testing::Test {
public:
    BackendCompositionTest() { SimulatedUserProgress::Reset(); }
    ~BackendCompositionTest() override { SimulatedUserProgress::Reset(); }

    SteppedRuntime runtime;
    LogRecorder log;
    ScratchFolder scratch{"backend-composition"};
};

TEST_F(BackendCompositionTest, TheFlagOrTheSettingsChooseTheSimulator) {
    const fs::path root = scratch.path / "data";
    fs::create_directories(root / "Resources" / "Halvix");
    std::ofstream(root / "Resources" / "HalvixEnv.json")
        << R"({"type":"HalvixEnvironmentConfig","fields":{"Config":0,"developmentEnvironment":{"asset":"Halvix/Dev"}}})";
    EngineFolders folders(scratch.path / "persistent", root);
    struct Case {
        const char* name;
        bool flag;
        std::optional<bool> useSimulator;
        bool simulator;
    } cases[] = {
        {"settings ask for it", false, true, true},
        {"settings ask for the server", false, false, false},
        {"settings say nothing", false, std::nullopt, false},
        {"the launcher's simulated start", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedUserProgress::Reset();
        SimulatedUserProgress::SetSimulationMode(c.flag);
        std::string fields = R"({"httpUrl":"dev.test","titleId":"DEV")";
        if (c.useSimulator) fields += std::string(R"(,"useSimulator":)") + (*c.useSimulator ? "true" : "false");
        std::ofstream(root / "Resources" / "Halvix" / "Dev.json") << R"({"type":"HalvixSettings","fields":)" << fields << "}}";
        EngineFolders::ClearCaches();

        EXPECT_EQ(HalvixClientApiFactory::UsesSimulator(), c.simulator);
        BackendInstaller installer;
        EXPECT_EQ(dynamic_cast<HalvixClientApiSimulator*>(installer.api.get()) != nullptr, c.simulator);
        EXPECT_EQ(dynamic_cast<HalvixClientApi*>(installer.api.get()) != nullptr, !c.simulator);
        EXPECT_EQ(DiContainer::Resolve<IHalvixClientApi>(), installer.api) << "bound under the interface";
        EXPECT_EQ(SimulatedUserProgress::SimulationMode(), c.simulator) << "the whole start agrees with the choice";
    }
    fs::remove(root / "Resources" / "HalvixEnv.json");
    EngineFolders::ClearCaches();
    SimulatedUserProgress::Reset();
    EXPECT_FALSE(HalvixClientApiFactory::UsesSimulator()) << "settings that do not load leave it to the real client";
}

TEST_F(BackendCompositionTest, AFreshMachinePlaysOnTheSimulatorAndKeepsItsProgress) {
    EngineFolders folders(scratch.path / "persistent", EngineFolders::ShippedData());
    {
        BackendInstaller installer;
        ASSERT_TRUE(dynamic_cast<HalvixClientApiSimulator*>(installer.api.get()));
        auto service = installer.service;
        EXPECT_EQ(DiContainer::Resolve<IUserDataStore>().get(), static_cast<IUserDataStore*>(service.get()))
            << "the user record's store is this service";
        EXPECT_EQ(DiContainer::Resolve<BackendClientService>(), service);
        ASSERT_TRUE(service->CloudCodeService());
        runtime.Step();
        ASSERT_TRUE(installer.initialized.IsCompletedSuccessfully());

        // The simulator answers before returning: the whole login is done without a frame.
        auto login = service->Login();
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        auto player = DiContainer::Resolve<Backend::IPlayerInfo>();
        EXPECT_EQ(player->Id(), "simulation");
        EXPECT_FALSE(player->IsLogged()) << "the simulator never opens a session";
        EXPECT_TRUE(service->UserDataKeys().empty());

        service->UpdateUserData("UserData", R"({"Rated":true})", false);
        Engine::Runtime::Instance().RunFor(40 * kFrameMs, kFrameMs);
        EXPECT_GT(service->UserDataStore().TickCount(), 0) << "the periodic upload counts without a session";
        // Quitting, in the app's order: the services' disposal ends the gameplay session, which
        // clears simulation mode; then the saved-data manager's quit hook hands the unsent values
        // to the simulator the login reached, which keeps them in the preference store.
        SimulatedUserProgress::Reset();
        service->SaveDirtyDataToLocalSave();
        EXPECT_FALSE(Engine::Files::Exists(service->SavedDirtyUserDataPath()));
        EXPECT_FALSE(Engine::Files::Exists(service->LocalSavePath())) << "nothing is left unsent";
        EXPECT_EQ(SimulatedUserProgress::Load(Engine::Preferences::Default(), ""),
                  (std::map<std::string, std::string>{{"UserData", R"({"Rated":true})"}}));
    }
    // The next run is a new process: it knows only what is on disk.
    ASSERT_TRUE(Engine::Preferences::Default().Load());
    BackendInstaller next;
    runtime.Step();
    auto login = next.service->Login();
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_EQ(next.service->GetUserData("UserData", false), R"({"Rated":true})");
}

TEST_F(BackendCompositionTest, ASimulatedRunThatNeverQuitsCleanlyKeepsItsProgress) {
    EngineFolders folders(scratch.path / "persistent", EngineFolders::ShippedData());
    BackendInstaller installer;
    ASSERT_TRUE(dynamic_cast<HalvixClientApiSimulator*>(installer.api.get()));
    runtime.Step();
    auto login = installer.service->Login();
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    installer.service->UpdateUserData("UserData", R"({"Rated":true})", false);
    // Longer than the periodic upload's interval, and no pause or quit.
    auto config = DiContainer::Resolve<ConfigService>();
    ASSERT_TRUE(config && config->BackendConfig);
    const int32_t interval = config->BackendConfig->ticksForUpdate;
    Engine::Runtime::Instance().RunFor((interval + 5) * kFrameMs, kFrameMs);
    EXPECT_TRUE(installer.service->UserDataStore().DirtyValues().empty()) << "the periodic upload ran";

    // The process could die now: the file already holds the progress.
    Engine::Preferences fromDisk(Engine::Preferences::Default().FilePath());
    EXPECT_EQ(SimulatedUserProgress::Load(fromDisk, ""),
              (std::map<std::string, std::string>{{"UserData", R"({"Rated":true})"}}));
}

// Each flush writes what the simulator has not been sent yet to the account's dirty-data file;
// the run is killed after an upload, before or after the next flush. The next start takes from
// the file what is newer than the simulator's copy and uploads it; the file's older values lose.
TEST_F(BackendCompositionTest, AKilledSimulatedRunKeepsWhatItsLastFlushWrote) {
    using Values = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        bool flushAfterTheUpload;
        Values found;
    } cases[] = {
        {"killed before the next flush", false, {{"A", "uploaded"}, {"B", "uploaded"}}},
        {"killed after it", true, {{"A", "flushed after the upload"}, {"B", "uploaded"}, {"C", "never uploaded"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolders folders(scratch.path / c.name, EngineFolders::ShippedData());
        SimulatedUserProgress::Reset();
        {
            BackendInstaller installer;
            runtime.Step();
            auto login = installer.service->Login();
            ASSERT_TRUE(login.IsCompletedSuccessfully());
            installer.service->UpdateUserData("B", "flushed before the upload", false);
            installer.service->KeepDirtyDataInLocalSave(true);
            for (int frame = 0; frame < 10; ++frame) runtime.Step();
            installer.service->UpdateUserData(Values{{"A", "uploaded"}, {"B", "uploaded"}}, false);
            installer.service->SaveDirtyUserData();
            if (c.flushAfterTheUpload) {
                for (int frame = 0; frame < 10; ++frame) runtime.Step();
                installer.service->UpdateUserData("A", "flushed after the upload", false);
                installer.service->UpdateUserData("C", "never uploaded", false);
                installer.service->KeepDirtyDataInLocalSave(false);
            }
            // Killed: no quit hook runs. The writer thread still finishes what it was handed,
            // as the system keeps what a process wrote before it died.
        }
        SimulatedUserProgress::Reset();
        ASSERT_TRUE(Engine::Preferences::Default().Load());
        BackendInstaller next;
        runtime.Step();
        auto login = next.service->Login();
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        for (const auto& key : next.service->UserDataKeys())
            EXPECT_EQ(next.service->GetUserData(key, false), c.found.at(key)) << key;
        EXPECT_EQ(next.service->UserDataKeys().size(), c.found.size());
        auto upload = next.service->SaveDirtyUserData();
        ASSERT_TRUE(upload.IsCompleted());
        EXPECT_EQ(SimulatedUserProgress::Load(Engine::Preferences::Default(), ""), c.found) << "and the simulator has them";
    }
}

TEST_F(BackendCompositionTest, TheShippedSnapshotSeedsASimulatedStart) {
    EngineFolders folders(scratch.path / "persistent", EngineFolders::ShippedData());
    SimulatedUserProgress::Store(Engine::Preferences::Default(), "saved", {{"stale", "x"}});
    // Unsent values of an earlier start of that account: the snapshot starts it afresh.
    const fs::path unsent = scratch.path / "persistent" / "Simulated_Save_User_Data_Dirtysaved.json";
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(unsent, R"({"stale":{"LastUpdated":"2099-01-01T00:00:00Z","Value":"x"}})"));
    SimulatedUserProgress::SetSimulationMode(true);
    SimulatedUserProgress::SetSavedUserPrefix(std::string(SimulatedUserProgress::SavedPrefix));
    ASSERT_TRUE(SimulatedUserProgress::SetSavedUserProgress(Engine::Preferences::Default(), "MidgameDay3"));

    BackendInstaller installer;
    runtime.Step();
    auto login = installer.service->Login();
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    // The snapshot is the day-loop bot's save on the third day: every record under the
    // content's saved-id prefix, the content's own record on the third stage.
    const auto keys = installer.service->UserDataKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), "UserData");
    for (const char* key : {"mg01_content", "mg01_content_mg01_currency_game", "mg01_content_mg01_currency_soft",
                            "mg01_content_shrd_currency_hard", "mg01_content_mg01_stage003"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    for (const auto& key : keys)
        EXPECT_TRUE(key == "UserData" || key == "user_saved_data" || key.starts_with("mg01_content")) << key;
    EXPECT_FALSE(Engine::Files::Exists(unsent));
    // Each value is a record the game reads back.
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        auto parsed = Engine::Json::ParseLimited(installer.service->GetUserData(key, false));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_TRUE(parsed.value.is_object());
    }
    auto content = Engine::Json::ParseLimited(installer.service->GetUserData("mg01_content", false));
    EXPECT_EQ(content.value.value("_currentStageId", ""), "mg01_stage003");
    Cindervale::DragonUserData user;
    auto read = user.Populate(Engine::Json::ParseLimited(installer.service->GetUserData("UserData", false)).value);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(user.AcceptedTermsAndPrivacy);
    EXPECT_FALSE(user.AdvanceDayPending);
}

// Each named platform profile (--profile) plays its own simulated account in the one save
// folder; the start without one keeps reading the entries and the file it always had.
TEST_F(BackendCompositionTest, EachNamedProfilePlaysItsOwnSimulatedAccount) {
    using Values = std::map<std::string, std::string>;
    const fs::path persistent = scratch.path / "persistent";
    EngineFolders folders(persistent, EngineFolders::ShippedData());
    // Left by a start without a profile before profiles had accounts of their own.
    Engine::Preferences::Default().SetString("_user_data_dict", R"({"UserData":"device"})");
    Engine::Preferences::Default().SetString("_user_data_times", R"({"UserData":1767225600000})");
    ASSERT_TRUE(Engine::Preferences::Default().Save());
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(
        persistent / "Simulated_Save_User_Data_Dirty.json",
        R"({"unsent":{"LastUpdated":"2099-01-01T00:00:00Z","Value":"device"}})"));
    struct ProfileBack {
        ~ProfileBack() { Engine::VantoraSdk::SetLocalProfileId(""); }
    } profileBack;

    // One start as a new process: what its login found, where it keeps its unsent values; it
    // uploads `uploaded`, then keeps `unsent` in its local save.
    struct Start {
        Values found;
        fs::path localSave;
    };
    auto play = [&](const char* profile, const Values& uploaded, const Values& unsent, Start& start) {
        Engine::VantoraSdk::SetLocalProfileId(profile);
        ASSERT_TRUE(Engine::Preferences::Default().Load());
        BackendInstaller installer;
        runtime.Step();
        auto login = installer.service->Login();
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        for (const auto& key : installer.service->UserDataKeys())
            start.found[key] = installer.service->GetUserData(key, false);
        start.localSave = installer.service->LocalSavePath();
        installer.service->UpdateUserData(uploaded, false);
        ASSERT_TRUE(installer.service->SaveDirtyUserData().IsCompleted());
        installer.service->UpdateUserData(unsent, false);
        installer.service->KeepDirtyDataInLocalSave(true);
    };
    Start alice, bob, aliceAgain, device;
    play("alice", {{"UserData", "alice"}}, {{"pending", "alice"}}, alice);
    play("bob", {{"UserData", "bob"}}, {}, bob);
    play("alice", {}, {}, aliceAgain);
    play("", {}, {}, device);

    EXPECT_TRUE(alice.found.empty()) << "a new profile starts afresh";
    EXPECT_EQ(alice.localSave, persistent / "Simulated_Save_User_Data_Dirty_profile_alice.json");
    EXPECT_TRUE(bob.found.empty()) << "nothing of the other profile";
    EXPECT_EQ(aliceAgain.found, (Values{{"UserData", "alice"}, {"pending", "alice"}}));
    // The start without a profile: the same entries and file as before, its unsent value merged and uploaded.
    EXPECT_EQ(device.found, (Values{{"UserData", "device"}, {"unsent", "device"}}));
    EXPECT_EQ(device.localSave, persistent / "Simulated_Save_User_Data_Dirty.json");
    EXPECT_EQ(SimulatedUserProgress::Load(Engine::Preferences::Default(), ""), device.found);
    EXPECT_EQ(SimulatedUserProgress::Load(Engine::Preferences::Default(), "_profile_bob"),
              (Values{{"UserData", "bob"}}));
}

} // namespace
