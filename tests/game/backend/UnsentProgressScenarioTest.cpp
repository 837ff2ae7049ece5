// A player's progress across a backend outage and an app restart, over real
// HTTP: play writes records, the background upload fails because the server
// is down, the app quits; the next start merges the dirty-data file at login,
// keeps it until the background upload delivers its values. Nothing is lost.
#include "tests/game/backend/BackendServiceTestSupport.h"
#include "tests/support/engine/LoopbackServer.h"

#include "engine/io/Files.h"
#include "engine/net/Http.h"
#include "engine/core/Runtime.h"

#include <fstream>

namespace {

using namespace BackendTesting;
namespace fs = std::filesystem;
using TestSupport::LoopbackServer;
using Brasswick::Core::Halvix::SimulatedUserProgress;

constexpr int64_t kTimeoutMs = 120000;

class UnsentProgressScenarioTest : public ::testing::Test {
public:
    UnsentProgressScenarioTest() {
        SimulatedUserProgress::Reset();
        fs::create_directories(resources);
        fs::copy(EngineFolders::ShippedData() / "Resources" / "Backend", resources / "Backend",
                 fs::copy_options::recursive);
        fs::copy(EngineFolders::ShippedData() / "Resources" / "Config", resources / "Config",
                 fs::copy_options::recursive);
        std::ofstream(resources / "Config" / "BackendConfig.json")
            << R"({"type":"BackendConfig","fields":{"ticksForUpdate":1800,"getUserData":true,"getTime":true,)"
               R"("customIdAuthenticationSource":{"asset":"Backend/CustomIdAuthenticationSource"}}})";
        std::ofstream(resources / "HalvixEnv.json")
            << R"({"type":"HalvixEnvironmentConfig","fields":{"Config":0,"developmentEnvironment":{"asset":"Halvix/Local"}}})";
    }
    ~UnsentProgressScenarioTest() override {
        Engine::Runtime::Instance().Shutdown();
        SimulatedUserProgress::Reset();
    }

    // The development settings point at this run's server.
    void UseServer(const LoopbackServer& server) {
        fs::create_directories(resources / "Halvix");
        std::ofstream(resources / "Halvix" / "Local.json")
            << R"({"type":"HalvixSettings","fields":{"httpUrl":"http://127.0.0.1:)" << server.Port()
            << R"(","titleId":"TITLE",)"
            << R"("requestRetries":0,"requestTimeOut":5,"useSimulator":false}})";
        EngineFolders::ClearCaches();
    }
    static void AnswerLogin(LoopbackServer& server, const std::string& userDataJson) {
        server.Answer("POST", "/Client/LoginWithCustomID", 200,
                      SuccessEnvelope(R"({"SessionTicket":"T-1","PlayerId":"P-1","InfoResultPayload":{)"
                                      R"("Time":"2026-01-01T00:00:00Z","UserData":)" +
                                      userDataJson + "}}"),
                      "application/json");
    }
    // Frames of the stepped runtime until `done`, letting libcurl work in between.
    static bool RunUntil(const std::function<bool()>& done) {
        return Engine::Runtime::Instance().RunUntil(
            [&done] {
                Engine::HttpClient::Default().WaitForActivity(10);
                return done();
            },
            kTimeoutMs, kFrameMs);
    }
    static std::vector<LoopbackServer::Request> Uploads(const LoopbackServer& server) {
        std::vector<LoopbackServer::Request> uploads;
        for (const auto& request : server.Requests())
            if (request.path == "/Client/UpdateUserData") uploads.push_back(request);
        return uploads;
    }

    LogRecorder log;
    ScratchFolder scratch{"unsent-progress"};
    fs::path resources = scratch.path / "data" / "Resources";
    fs::path persistent = scratch.path / "persistent";
};

TEST_F(UnsentProgressScenarioTest, ProgressSurvivesAFailedUploadAndAQuit) {
    const std::map<std::string, std::string> played = {
        {"UserData", R"({"Rated":true,"AdsWatchedLifetime":4})"},
        {"mg01_mg01_currency_soft", R"({"_timeCreated":1767225600000,"_timeModified":1767225700000,"_amount":1500.0})"},
    };
    const std::string serverRecords =
        R"({"UserData":{"LastUpdated":"2025-12-31T20:00:00Z","Value":"{\"Rated\":false}"},)"
        R"("mg01_mg01_stage":{"LastUpdated":"2025-12-31T20:00:00Z","Value":"{\"_day\":3}"}})";
    EngineFolders folders(persistent, scratch.path / "data");

    // First run: log in, play, lose the server, quit.
    fs::path dirtyFile;
    {
        Engine::Runtime::Instance().UseSteppedClock();
        LoopbackServer server;
        UseServer(server);
        AnswerLogin(server, serverRecords);
        BackendInstaller installer;
        ASSERT_TRUE(RunUntil([&] { return installer.initialized.IsCompleted(); }));
        auto service = installer.service;
        auto login = service->Login();
        ASSERT_TRUE(RunUntil([&] { return login.IsCompleted(); }));
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        EXPECT_EQ(service->GetUserData("UserData", false), R"({"Rated":false})");

        service->UpdateUserData(played, false);
        server.Stop();
        // The 1801st counted frame starts the background upload; it fails and counting starts over.
        ASSERT_TRUE(RunUntil([&] { return service->UserDataStore().TickCount() == 1800; }));
        ASSERT_TRUE(RunUntil([&] { return service->UserDataStore().TickCount() == 1; }));
        EXPECT_FALSE(service->UserDataStore().PerformingSave());
        EXPECT_TRUE(log.AnyContains("UpdateUserData OnErrorOccured error: NetworkError"));
        EXPECT_EQ(service->UserDataStore().DirtyValues(), played) << "a failed upload keeps everything";

        // Quitting: the saved-data manager writes the unsent values to the local file.
        service->SaveDirtyDataToLocalSave();
        dirtyFile = service->SavedDirtyUserDataPath();
        ASSERT_TRUE(Engine::Files::Exists(dirtyFile));
        Engine::Runtime::Instance().Shutdown();
    }

    // Second run: the server is back; the login merges the file and the background upload sends it.
    Engine::Runtime::Instance().UseSteppedClock(1767225600000 + 3600000);
    LoopbackServer server;
    UseServer(server);
    AnswerLogin(server, serverRecords);
    server.Answer("POST", "/Client/UpdateUserData", 200, SuccessEnvelope(R"({"DataVersion":8})"), "application/json");
    BackendInstaller installer;
    ASSERT_TRUE(RunUntil([&] { return installer.initialized.IsCompleted(); }));
    auto service = installer.service;
    auto login = service->Login();
    ASSERT_TRUE(RunUntil([&] { return login.IsCompleted(); }));
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    for (const auto& [key, value] : played) EXPECT_EQ(service->GetUserData(key, false), value) << key;
    EXPECT_EQ(service->GetUserData("mg01_mg01_stage", false), R"({"_day":3})");
    EXPECT_EQ(service->UserDataStore().DirtyValues(), played) << "older server records do not overwrite unsent play";
    // Until the upload confirms them they stay in the file: a run killed now loses nothing either.
    EXPECT_EQ(Engine::Files::ReadAllText(dirtyFile), service->UserDataStore().SerializeDirty());

    ASSERT_TRUE(RunUntil([&] { return Uploads(server).size() == 1 && !service->UserDataStore().PerformingSave(); }));
    const auto upload = Uploads(server)[0];
    EXPECT_EQ(upload.Header("X-Authorization"), "T-1");
    const auto body = Engine::Json::ParseLimited(Gunzip(upload.body));
    ASSERT_TRUE(body.ok) << body.error;
    std::map<std::string, std::string> sent;
    for (const auto& [key, value] : body.value["Data"].items()) sent[key] = value.get<std::string>();
    EXPECT_EQ(sent, played);
    EXPECT_TRUE(body.value["KeysToRemove"].empty());
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty()) << "confirmed, so nothing is left to send";

    service->SaveDirtyDataToLocalSave();
    EXPECT_FALSE(Engine::Files::Exists(dirtyFile)) << "a later pause has nothing to keep, so the file goes";
}

} // namespace
