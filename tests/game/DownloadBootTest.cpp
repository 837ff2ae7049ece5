// The game in download mode, as a player reaches it: a boot from the shipped archives, then the
// user record's download flag set and the in-place restart, whose fetch asks the backend for the
// content catalogue and downloads every archive from a loopback content server into the archive
// cache. The backend is the built-in simulator with a catalogue naming that server; the archives
// served are the app's packed ones. One table: the whole download plays on from the cache, and
// each damaged answer (wrong bytes, a cut-off body, a redirect to plain http, a cut-off manifest)
// ends in the asset-archive failure dialog with nothing damaged cached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetBundleService.h"
#include "backend/HalvixClientApiSimulator.h"
#include "backend/PlayerInfo.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/ArchiveCache.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "engine/net/Http.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/BootTestSupport.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/GameStateService.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "tests/support/engine/LoopbackServer.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/Taps.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/game/InstallerBoot.h"
#include "ui/hud/CindervaleUIService.h"

namespace DownloadBootTest {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
namespace Models = Halvix::Client::Models;
using TestSupport::LoopbackServer;
namespace UI = Brasswick::UI;

// The test sets it on the player before the restart and compares it twice afterwards, with the
// versions the simulator was asked for and with the version the archive service reports.
constexpr const char* kVersion = "cdn-7";

std::string Term(const char* key) { return Localization::ScriptLocalization::Get(key); }

// The content server: every packed file under "/Android/<name>", with an optional change to
// one answer.
struct ContentServer {
    LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, std::string> bodies;
    // Uses the same form as the keys of `bodies`, without "/Android/". The empty default matches
    // no file, since a file's relative path is not empty.
    std::string damaged;
    std::function<void(LoopbackServer::Response&)> damage;
    std::vector<std::string> asked;

    void Publish(const fs::path& packed) {
        for (const auto& entry : fs::recursive_directory_iterator(packed)) {
            if (!entry.is_regular_file()) continue;
            // The path relative to the packed folder, with forward slashes on every platform, so a
            // file x in the subfolder ld becomes "ld/x" and is served at "/Android/ld/x".
            const std::string name = fs::relative(entry.path(), packed).generic_string();
            bodies[name] = *Engine::Files::ReadAllText(entry.path());
            server.Handle("GET", "/Android/" + name, [this, name](const LoopbackServer::Request&,
                                                                  LoopbackServer::Response& out) {
                std::lock_guard lock(mutex);
                asked.push_back(name);
                out.contentType = "application/octet-stream";
                out.body = bodies[name];
                // The change is made to the finished answer, so it can replace status, headers or
                // body. `bodies` keeps the whole file, and a retry gets the same damage again.
                if (name == damaged && damage) damage(out);
            });
        }
    }
    // Counts requests that reached the handler, damaged answers and retries included. The name
    // goes without "/Android/", and a name not asked for gives 0.
    std::size_t Requests(const std::string& name) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::count(asked.begin(), asked.end(), name));
    }
};

// The simulator, with a catalogue of the content server's files for the version asked.
class CatalogueSimulator : public Halvix::HalvixClientApiSimulator {
public:
    // Static because the container creates the simulator from its type, which leaves the test no
    // object to hand these to. Statics outlive a case, so SetUp sets both afresh and TearDown
    // clears the pointer.
    static inline ContentServer* content = nullptr;
    static inline std::vector<std::string> versions;

    Engine::Task<std::shared_ptr<Models::ListContentManagementFilesResult>> ListContentManagementFiles(
        std::shared_ptr<Models::ListContentManagementFilesRequest> request) override {
        auto result = std::make_shared<Models::ListContentManagementFilesResult>();
        // A missing request or version is recorded as an empty string, so such a call still adds
        // an entry and fails the comparison with the one expected version.
        versions.push_back(request ? request->Version.value_or("") : "");
        std::vector<std::shared_ptr<Models::ContentManagementFile>> files;
        for (const auto& [name, bytes] : content->bodies) {
            auto file = std::make_shared<Models::ContentManagementFile>();
            file->Name = "/Android/" + name;
            file->Url = content->server.Url("/Android/" + name);
            // The size of the whole file, also for the damaged one: a truncated answer is then
            // shorter than its catalogue entry says.
            file->Size = bytes.size();
            files.push_back(std::move(file));
        }
        result->Files = std::move(files);
        co_return result;
    }
};
ENGINE_CLASS(CatalogueSimulator, Halvix::IHalvixClientApi);

// The game's installer with the catalogue simulator as its backend.
class CatalogueInstaller : public Engine::ComponentImpl<CatalogueInstaller, MainGameInstaller> {
public:
    void InstallBindings() override {
        // The base goes first, so the simulator is bound on top of the game's complete set of
        // bindings.
        MainGameInstaller::InstallBindings();
        Container->Bind<CatalogueSimulator>(true);
    }

    ENGINE_JSON_FIELDS(CatalogueInstaller, MainGameInstaller)
};
ENGINE_CLASS(CatalogueInstaller, MainGameInstaller);
ENGINE_COMPONENT(CatalogueInstaller);

struct DownloadCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    // The archive whose answer is damaged; empty: none.
    const char* damaged = "";
    std::function<void(LoopbackServer::Response&)> damage = {};
    // What an error line of the log says; empty: the download succeeds.
    const char* logs = "";
};

class DownloadBoot : public TestSupport::InstallerBootTest<DownloadCase> {
protected:
    void SetUp() override {
        // A skip here leaves out the test body but not TearDown, which then runs with `_files`
        // still null and the remaining set-up steps not done.
        if (!KernelServicesTest::BootFiles::Available()) GTEST_SKIP() << "no app in this build, so no packed archives";
        _files = std::make_unique<KernelServicesTest::BootFiles>("download-boot");
        // The cache lies inside this case's own save directory, which keeps downloaded archives
        // apart from any other cache. TearDown has to take the setting back before that
        // directory's owner goes.
        Engine::ArchiveCache::SetFolder(_files->SaveDir() / "cache");
        _content.Publish(Engine::Paths::ShippedFilesPath() / "Bundles" / "Android");
        _content.damaged = GetParam().damaged;
        _content.damage = GetParam().damage;
        // Has to be set before the installer starts, because the simulator reads the pointer
        // without a check when the catalogue is asked for.
        CatalogueSimulator::content = &_content;
        CatalogueSimulator::versions.clear();
        Engine::Runtime::Instance().SetPlatform(_platform);
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.Lines())
                if (line.level >= Engine::LogLevel::Warning) std::fprintf(stderr, "log: %s\n", line.text.c_str());
        // Order matters here: transfers are aborted before the runtime shuts down, the runtime
        // shuts down before its platform is taken away, and the catalogue pointer and the files go
        // last, when no frame can ask for them.
        Engine::HttpClient::Default().AbortAll();
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::DataAsset::ClearCache();
        Engine::ArchiveCache::SetFolder({});
        CatalogueSimulator::content = nullptr;
        _files.reset();
    }

    // One frame, then a short wait for the content server's answers; the stepped clock alone
    // decides every time-out.
    void Frame() {
        runtime.Step(33);
        // The wait is made only while a request is in flight, so frames without network work run
        // at full speed.
        auto& http = Engine::HttpClient::Default();
        if (http.InFlightCount() > 0) http.WaitForActivity(5);
    }
    template <class F>
    bool FramesUntil(F done, int frames = 3000) {
        // The condition is tested before each frame and once more after the loop. One that already
        // holds costs no frame, and one reached in the very last frame still counts. Running out
        // of frames returns false, so the caller can add its own message.
        for (int frame = 0; frame < frames && !done(); ++frame) Frame();
        return done();
    }

    // The "OverlayOk" on screen with this title, or none.
    static UI::OverlayBase* Dialog(const std::string& title) {
        // The service may be absent while the restart rebuilds things, hence the null check. The
        // size dialog and the failure dialog are both "OverlayOk", so the title alone tells them
        // apart. The result is a raw pointer: ask again after stepping frames.
        auto ui = DiContainer::Resolve<UI::CindervaleUIService>(false);
        UI::OverlayBase* dialog = ui ? ui->GetOverlay("OverlayOk") : nullptr;
        if (dialog == nullptr || !dialog->gameObject()->activeInHierarchy() || !dialog->TitleRichText.Get())
            return nullptr;
        return dialog->TitleRichText->text() == title ? dialog : nullptr;
    }

    ContentServer _content;
};

TEST_P(DownloadBoot, TheRestartAfterTheDownloadFlagFetchesTheCatalogueAndPlaysFromTheCache) {
    const DownloadCase& c = GetParam();
    CatalogueInstaller* installer = StartInstaller<CatalogueInstaller>();
    // IsCompleted is also true for a start that failed, so the next assertion separates success
    // from failure.
    ASSERT_TRUE(FramesUntil([&] { return installer->Startup().IsCompleted(); }, 600));
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    ASSERT_EQ(Engine::Runtime::Instance().ExitCode(), 0) << "the first start plays from the shipped archives";
    EXPECT_TRUE(CatalogueSimulator::versions.empty()) << "no catalogue before the download flag";

    // What the game does when the day of the downloads begins, with the version the login gave.
    auto archives = DiContainer::Resolve<AssetBundles::AssetBundleService>(false);
    auto users = DiContainer::Resolve<::Cindervale::CindervaleUserService>(false);
    auto player = DiContainer::Resolve<Backend::PlayerInfo>(false);
    auto configs = DiContainer::Resolve<ConfigService>(false);
    ASSERT_TRUE(archives && users && users->UserData && player && configs && configs->AssetBundleConfig);
    // A copy is changed and swapped in, so the configuration object loaded at boot keeps its own
    // values.
    auto downloading = std::make_shared<AssetBundleConfig>(*configs->AssetBundleConfig);
    downloading->LoadBundlesFromFile = false;
    configs->AssetBundleConfig = downloading;
    player->SetContentVersion(std::string(kVersion));
    users->UserData->DownloadAssetBundles = true;
    users->UserData->FirstTimeDownloadingBundles = true;
    // Configuration, version and flags all have to be in place, and the user saved, before the
    // broadcast below starts the restart that depends on them.
    users->SaveUser();
    // Lines of the first start are dropped, so the messages looked for later can only come from
    // the restart.
    log.Clear();
    Messenger::Broadcast<GamePlayFlow::RestartInfo>("RestartApp", GamePlayFlow::RestartInfo{});

    // The manifest is the file "Android" at the top of the packed folder, served at
    // "/Android/Android". When it is damaged the run fails without a size dialog to dismiss, so
    // the next block is left out.
    const bool manifestDamaged = std::string(c.damaged) == "Android";
    const std::string title = Term("TXT_FETCH_ASSET_BUNDLES_TITLE");
    if (!manifestDamaged) {
        // The download-size dialog first; the download waits for its button.
        ASSERT_TRUE(FramesUntil([&] { return Dialog(title) != nullptr; }, 600)) << "no download-size dialog";
        UI::OverlayBase* dialog = Dialog(title);
        const std::string body = dialog->DescriptionRichText->text();
        // A "{0}" left in the text would mean that the size was not filled in.
        EXPECT_EQ(body.find("{0}"), std::string::npos) << body;
        // rfind with position 0 is a starts-with test. Only the first ten bytes are compared,
        // because the full term still holds the placeholder that the shown text has replaced.
        EXPECT_EQ(body.rfind(Term("TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE").substr(0, 10), 0), 0u) << body;
        EXPECT_FALSE(users->UserData->FirstTimeDownloadingBundles) << "the first-fetch text is shown once";
        // One more frame gives a download that wrongly started early the chance to reach the
        // server before the count is read.
        Frame();
        EXPECT_EQ(_content.Requests("global"), 0u) << "nothing is downloaded before the dialog is dismissed";
        ASSERT_NE(dialog->CloseButton.Get(), nullptr);
        // The tap goes through input instead of calling the button directly, so anything lying
        // over the button would be returned as the object hit.
        Engine::GameObject* hit = TestSupport::TapThroughInput(*dialog->CloseButton.Get());
        EXPECT_EQ(hit, dialog->CloseButton->gameObject()) << "the tap lands on " << (hit ? hit->name() : "nothing");
        Frame();
        EXPECT_EQ(Dialog(title), nullptr) << "the tap dismissed the dialog";
    }

    const std::string failureTitle = Term("TXT_FAILED_ASSET_BUNDLES_TITLE");
    // Either ending stops the wait, so a failing case need not use up all 3000 frames. The
    // branches below then check that it was the right one.
    ASSERT_TRUE(FramesUntil([&] {
        return log.Has(Engine::LogLevel::Log, "[MainGameInstaller][Restart] Restart complete") ||
               Dialog(failureTitle) != nullptr;
    })) << "the restart neither completed nor failed";

    // Comparing the whole list checks both the number of calls and the version: retried downloads
    // must not ask for another catalogue.
    EXPECT_EQ(CatalogueSimulator::versions, std::vector<std::string>{kVersion}) << "one catalogue, of the login's version";
    const auto packed = Engine::Paths::ShippedFilesPath() / "Bundles" / "Android";
    std::string error;
    // Read from the packed folder, not from the server, so the hashes are the right ones even when
    // the served manifest is damaged.
    const auto manifest = Engine::ArchivePacker::ReadManifest(packed, &error);
    ASSERT_TRUE(manifest) << error;
    auto cached = [&](const std::string& name) {
        return Engine::ArchiveCache::IsCached(_content.server.Url("/Android/" + name), manifest->Hash(name));
    };

    if (std::string(c.logs).empty()) {
        EXPECT_EQ(Dialog(failureTitle), nullptr);
        EXPECT_EQ(archives->AssetVersion(), kVersion);
        auto state = DiContainer::Resolve<GameStateService>(false);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->ActiveState, GameStateService::eState::Gameplay);
        for (const auto& name : manifest->AllNames()) {
            SCOPED_TRACE(name);
            // Names starting with "ld/" and the name "config_files" are expected to stay out of
            // the cache. For "global" both flags are false, so it must be cached; for "ld/global"
            // the first would be true, so it must not be.
            const bool otherDefinition = name.rfind("ld/", 0) == 0;
            const bool local = name == "config_files";
            EXPECT_EQ(cached(name), !otherDefinition && !local);
            EXPECT_LE(_content.Requests(name), 1u) << "downloaded once, then read from the cache";
        }
        EXPECT_EQ(Engine::Runtime::Instance().ExitCode(), 0);
        return;
    }
    ASSERT_NE(Dialog(failureTitle), nullptr) << "no failure dialog";
    // The failure may be logged as an error or as an exception, and either level is accepted.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, c.logs) || log.Has(Engine::LogLevel::Exception, c.logs)) << c.logs;
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 0) << "the game does not play on";
    if (!manifestDamaged) {
        EXPECT_FALSE(cached(c.damaged)) << "a damaged archive is never cached";
        // One try plus three retries makes 4, and each gets the damaged answer. The redirect case
        // counts the same, since its first hop is also answered by this server.
        EXPECT_EQ(_content.Requests(c.damaged), 4u) << "tried once and retried three times";
    } else {
        EXPECT_EQ(_content.Requests("global"), 0u) << "no archive is fetched by an unchecked manifest";
    }
}

// WrongHash keeps the length: a body of 1000 bytes becomes 1000 times 'x', so its size gives
// nothing away and its content has to be checked. TruncatedManifest drops a single byte, the
// smallest possible cut.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadBoot,
    ::testing::Values(
        DownloadCase{"Whole"},
        DownloadCase{"WrongHash", "global",
                     [](LoopbackServer::Response& out) { out.body = std::string(out.body.size(), 'x'); },
                     "Asset bundle load failed for global max retries attempts"},
        DownloadCase{"TruncatedBody", "global",
                     [](LoopbackServer::Response& out) { out.body.resize(out.body.size() / 2); },
                     "Asset bundle load failed for global max retries attempts"},
        DownloadCase{"RedirectToPlainHttp", "global",
                     [](LoopbackServer::Response& out) {
                         // The target is plain http on a host that is not loopback, and the body
                         // is emptied so there is nothing to take in place of the redirect. The
                         // expected log line names the address rule, not a hash or a size.
                         out.status = 302;
                         out.headers = {{"Location", "http://cdn.example/Android/global"}};
                         out.body.clear();
                     },
                     "which is neither https nor a loopback http address"},
        DownloadCase{"TruncatedManifest", "Android",
                     [](LoopbackServer::Response& out) { out.body.resize(out.body.size() - 1); },
                     "Error downloading manifest max retries attempts"}),
    [](const ::testing::TestParamInfo<DownloadCase>& info) { return std::string(info.param.name); });

} // namespace DownloadBootTest
