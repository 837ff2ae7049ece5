// The remote loader against a loopback content server: the catalogue, the manifest download,
// batches of downloads into the versioned cache, retries and their failures, and the service
// around it. Time comes only from the stepped runtime; a late answer is held by the server.
#include "assets/AssetBundleLoaderRemote.h"
#include "assets/AssetBundleService.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/ArchiveCache.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Sha256.h"
#include "engine/net/Http.h"
#include "kernel/ConfigService.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "kernel/UserService.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/LoopbackServer.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Brasswick::Core;
using namespace Brasswick::Core::AssetBundles;
using Brasswick::Core::Halvix::Client::Models::ContentCatalogueAnswer;
using Brasswick::Core::Halvix::Client::Models::ContentManagementFile;
using Brasswick::Core::Halvix::Client::Models::IContentCatalogueClient;
using TestSupport::LoopbackServer;

namespace {

constexpr const char* kFetchError = "[AssetBundleLoaderRemote][FetchBundles] Error: ";
constexpr const char* kBegin = "BeginLoadingAssetBundles";
constexpr const char* kProgress = "LoadingProgressAssetBundles";

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Writing replaces the old contents, so AddArchive can be called again for a changed version.
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
}

class FakeCatalogue : public IContentCatalogueClient {
public:
    Engine::Task<ContentCatalogueAnswer> ListContentManagementFiles(std::string version) override {
        versions.push_back(version);
        // The answer is read at the time of the call, so a test may edit it between two fetches.
        co_return answer;
    }
    ContentCatalogueAnswer answer;
    std::vector<std::string> versions;
};

struct Message {
    std::string name;
    std::string text;
    // For the begin message this is the whole size to download, for a progress message only a
    // share of it, which is why Sum adds them up.
    uint64_t bytes = 0;
};

using TestSupport::LogLines;

// Packs a source tree into the served folder, serves every packed file under "/Android/<name>"
// and lists it in the catalogue. Answers can be held until the test releases them.
class RemoteLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's folders. A
        // parameterised name contains a slash, which simply makes root a nested folder.
        root = fs::temp_directory_path() / ("cindervale-remote-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        source = root / "src";
        packed = root / "served";
        shipped = root / "shipped";
        Engine::ArchiveCache::SetFolder(root / "cache");
        Engine::Runtime::Instance().UseSteppedClock();
        user->DownloadAssetBundles = true;
    }

    void TearDown() override {
        {
            // Held answers block a server thread in Serve. The flag is set under their mutex and
            // then announced, so a handler cannot miss it between testing its condition and going
            // to sleep. The requests are aborted before the runtime shuts down, and the folders
            // are removed last.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        http.AbortAll();
        Engine::Runtime::Instance().Shutdown();
        Engine::Files::SetFaultHook({});
        Engine::ArchiveCache::SetFolder({});
        Engine::Paths::SetShippedFilesPath({});
        fs::remove_all(root);
    }

    // The content ends up in Note.json, so a different content changes the archive's bytes and its
    // hash. AddArchive("A", "1", {"B"}) writes the dependency list ["B"] and the name "A-1".
    void AddArchive(const std::string& name, const std::string& content = "1",
                    const std::vector<std::string>& dependencies = {}) {
        std::string deps;
        for (const auto& d : dependencies) deps += (deps.empty() ? "\"" : ", \"") + d + "\"";
        Write(source / name / "archive.json", "{\"dependencies\": [" + deps + "]}");
        Write(source / name / "Note.json", "{\"name\": \"" + name + "-" + content + "\"}");
    }

    // Packs and serves; every archive and the manifest get a catalogue entry.
    void Publish() {
        std::string error;
        auto packedManifest = Engine::ArchivePacker::Pack(source, packed, &error);
        ASSERT_TRUE(packedManifest) << error;
        manifest = *packedManifest;
        std::vector<std::string> names = manifest.AllNames();
        // The manifest is served and listed like an archive, under the platform's name; in these
        // tests that is "Android".
        names.push_back(AssetBundleLoader::PlatformSuffix);
        std::vector<ContentManagementFile> files;
        for (const auto& name : names) {
            std::string bytes = *Engine::Files::ReadAllText(packed / name);
            {
                std::lock_guard lock(mutex);
                bodies[name] = bytes;
            }
            Serve(name);
            ContentManagementFile file;
            file.Name = "/Android/" + name;
            file.Url = UrlOf(name);
            file.Size = bytes.size();
            files.push_back(file);
        }
        // The whole list is replaced, so entries a test had removed or altered are back after a
        // second Publish.
        catalogue->answer.Files = files;
    }

    void Serve(const std::string& name) {
        server.Handle("GET", "/Android/" + name, [this, name](const LoopbackServer::Request&,
                                                              LoopbackServer::Response& out) {
            std::unique_lock lock(mutex);
            // The arrival is noted before the wait, so a test can see that a held request has
            // reached the server. While it waits the mutex is free, which lets other requests in
            // and lets the test call Release.
            arrivals.push_back(name);
            released.wait(lock, [&] { return stopping || !held.count(name); });
            out.contentType = "application/octet-stream";
            out.body = bodies[name];
            // A test's own answer runs last, over the finished normal one, so it can cut or
            // overwrite the real body. It runs with the mutex locked and must not call fixture
            // methods that lock it too.
            if (auto it = answers.find(name); it != answers.end()) it->second(out);
        });
    }

    std::string UrlOf(const std::string& name) const { return server.Url("/Android/" + name); }

    void Hold(const std::string& name) {
        std::lock_guard lock(mutex);
        held.insert(name);
    }
    void Release(const std::string& name) {
        {
            std::lock_guard lock(mutex);
            held.erase(name);
        }
        // All handlers share one condition variable, so each is woken and tests its own name
        // again; waking just one could pick a handler that is still held.
        released.notify_all();
    }
    void SetAnswer(const std::string& name, std::function<void(LoopbackServer::Response&)> answer) {
        std::lock_guard lock(mutex);
        // There is no way to take an answer out again; a function that does nothing gives the
        // normal answer back.
        answers[name] = std::move(answer);
    }
    std::vector<std::string> Arrivals() {
        std::lock_guard lock(mutex);
        return arrivals;
    }
    std::size_t RequestsFor(const std::string& name) {
        auto all = Arrivals();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), name));
    }
    void ClearArrivals() {
        std::lock_guard lock(mutex);
        arrivals.clear();
    }

    AssetBundleLoaderRemote::Services Services() {
        AssetBundleLoaderRemote::Services services;
        services.catalogue = catalogue;
        services.userData = [this]() -> std::shared_ptr<UserBaseData> { return user; };
        services.contentVersion = [] { return std::optional<std::string>("v7"); };
        services.messages = [this](const std::string& message, const std::string& text, uint64_t bytes) {
            messages.push_back({message, text, bytes});
        };
        services.http = &http;
        return services;
    }

    std::shared_ptr<AssetBundleLoaderRemote> Loader(int maxConcurrentLoad = 4) {
        // Each call makes a new loader, which stands for a new start of the app: what it knows is
        // gone, what is in the cache folder remains. A test fills localMap before it calls this.
        auto loader = std::make_shared<AssetBundleLoaderRemote>(Services());
        loader->SetStreamingAssetPath(shipped.generic_string() + "/");
        loader->SetLocalMap(localMap);
        loader->SetMaxConcurrentLoad(maxConcurrentLoad);
        return loader;
    }

    // One frame of the stepped runtime, then a short wait for socket activity so the loopback
    // server's answers arrive; the stepped clock alone decides every time-out.
    void Frame() {
        Engine::Runtime::Instance().Step(16);
        if (http.InFlightCount() > 0) http.WaitForActivity(5);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // 3000 frames of 16 ms are 48 seconds of stepped time, enough for the four one-second
        // time-outs of the late answers. done is asked once more after the last frame, so it must
        // bear repeated calls.
        for (int frame = 0; frame < maxFrames && !done(); ++frame) Frame();
        return done();
    }
    template <class T>
    T Run(Engine::Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        // Result throws the task's failure, so a task that ends in an error fails the test here;
        // tests that expect one go through FetchFailure.
        if constexpr (std::is_void_v<T>) task.Result();
        else return task.Result();
    }
    // The fetch's failure text; empty when it succeeded.
    std::string FetchFailure(AssetBundleLoaderRemote& loader, std::optional<std::string> filter = std::nullopt) {
        auto task = loader.FetchBundles(false, std::move(filter));
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    uint64_t Sum(const char* name) const {
        uint64_t sum = 0;
        for (const auto& m : messages)
            if (m.name == name) sum += m.bytes;
        return sum;
    }
    std::size_t CountOf(const char* name) const {
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(), [&](const Message& m) { return m.name == name; }));
    }
    uint64_t SizeOf(const std::string& name) {
        std::lock_guard lock(mutex);
        // This is the size of the normal body, whatever a test's own answer sends instead. An
        // unknown name would be added with an empty body and give 0.
        return bodies[name].size();
    }
    // The hash comes from the last Publish, so after a change an archive counts as cached only
    // when its new version is there.
    bool Cached(const std::string& name) { return Engine::ArchiveCache::IsCached(UrlOf(name), manifest.Hash(name)); }
    // Every file under the cache folder, relative to it.
    std::set<std::string> CacheFiles() const {
        std::set<std::string> files;
        std::error_code ec;
        fs::path folder = Engine::ArchiveCache::Folder();
        if (!fs::exists(folder, ec)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).generic_string());
        return files;
    }

    fs::path root, source, packed, shipped;
    Engine::ArchiveManifest manifest;
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    std::shared_ptr<UserBaseData> user = std::make_shared<UserBaseData>();
    AssetBundleUploaderLocalMapModel localMap;
    std::vector<Message> messages;

    LoopbackServer server;
    Engine::HttpClient http;

private:
    // Guards stopping, held, bodies, answers and arrivals, which the test and the server's
    // handlers both use.
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::set<std::string> held;
    std::map<std::string, std::string> bodies;
    std::map<std::string, std::function<void(LoopbackServer::Response&)>> answers;
    std::vector<std::string> arrivals;
};

TEST_F(RemoteLoaderTest, FirstStartFillsTheCacheTheNextDownloadsOnlyWhatChanged) {
    AddArchive("A", "1", {"B"});
    AddArchive("B");
    AddArchive("C");
    Publish();

    auto first = Loader();
    EXPECT_EQ(FetchFailure(*first), "");
    EXPECT_EQ(catalogue->versions, (std::vector<std::string>{"v7"}));
    EXPECT_EQ(first->AssetVersion(), "v7");
    EXPECT_EQ(RequestsFor("Android"), 1u);
    uint64_t total = 0;
    for (const auto& name : {"A", "B", "C"}) {
        EXPECT_EQ(RequestsFor(name), 1u) << name;
        EXPECT_TRUE(Cached(name)) << name;
        total += SizeOf(name);
    }
    ASSERT_EQ(CountOf(kBegin), 1u);
    // The begin message comes before any progress and carries the sum of the three archives; the
    // manifest's own bytes are in neither figure.
    EXPECT_EQ(messages.front().bytes, total);
    EXPECT_EQ(Sum(kProgress), total);
    // The start-up fetch keeps only the manifest.
    EXPECT_EQ(first->LoadedCount(), 0u);
    EXPECT_TRUE(first->DoesAssetBundleExist("A"));

    // A second start fetches the manifest again and nothing else.
    ClearArrivals();
    messages.clear();
    auto second = Loader();
    EXPECT_EQ(FetchFailure(*second), "");
    EXPECT_EQ(Arrivals(), (std::vector<std::string>{"Android"}));
    EXPECT_EQ(CountOf(kBegin), 0u);

    // Getters read the cache: no request, dependencies come along.
    auto names = Run(second->GetAssetNames("A"));
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(Arrivals(), (std::vector<std::string>{"Android"}));
    EXPECT_TRUE(second->IsLoaded("B"));
    EXPECT_EQ(CountOf(kProgress), 0u);

    // A new content version that changes one archive downloads exactly that one.
    std::string oldC = manifest.Hash("C");
    AddArchive("C", "2");
    Publish();
    ASSERT_NE(manifest.Hash("C"), oldC);
    ClearArrivals();
    messages.clear();
    auto third = Loader();
    EXPECT_EQ(FetchFailure(*third), "");
    // The list is in order of arrival: the manifest has to be read before the loader can know that
    // C changed, and A and B keep their hashes.
    EXPECT_EQ(Arrivals(), (std::vector<std::string>{"Android", "C"}));
    EXPECT_EQ(Sum(kProgress), SizeOf("C"));
    EXPECT_TRUE(Cached("C"));
    EXPECT_FALSE(Engine::ArchiveCache::IsCached(UrlOf("C"), oldC));
}

TEST_F(RemoteLoaderTest, NineArchivesRunInBatchesOfFourFourAndOne) {
    for (int i = 0; i < 9; ++i) AddArchive("N" + std::to_string(i));
    Publish();
    const std::vector<std::string> order = manifest.AllNames();
    // With everything held, an arrival at the server shows exactly which downloads the loader has
    // started. The manifest is not among these names, so the fetch gets past it.
    for (const auto& name : order) Hold(name);
    auto loader = Loader(4);
    auto task = loader->FetchBundles(false, std::nullopt);

    auto downloads = [&] {
        auto all = Arrivals();
        std::erase(all, std::string("Android"));
        return all;
    };
    auto batch = [&](std::size_t from, std::size_t to) {
        return std::vector<std::string>(order.begin() + static_cast<long>(from), order.begin() + static_cast<long>(to));
    };
    auto sorted = [](std::vector<std::string> names, std::size_t from) {
        // Downloads of one batch reach the server in no fixed order, so they are sorted before the
        // comparison. from skips the batches already checked: with 4, the first four arrivals are
        // dropped.
        names.erase(names.begin(), names.begin() + static_cast<long>(from));
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_TRUE(RunUntil([&] { return downloads().size() == 4; }));
    EXPECT_EQ(sorted(downloads(), 0), batch(0, 4));
    // Three of the first batch end; the fourth still holds the next batch back.
    for (std::size_t i = 0; i < 3; ++i) Release(order[i]);
    ASSERT_TRUE(RunUntil([&] { return Cached(order[0]) && Cached(order[1]) && Cached(order[2]); }));
    ASSERT_FALSE(task.IsCompleted());
    // Ten more frames give a fifth download the chance to start; the count has to stay at four
    // while one of the batch is open.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(downloads().size(), 4u);

    Release(order[3]);
    ASSERT_TRUE(RunUntil([&] { return downloads().size() == 8; }));
    EXPECT_EQ(sorted(downloads(), 4), batch(4, 8));
    for (std::size_t i = 4; i < 8; ++i) Release(order[i]);
    ASSERT_TRUE(RunUntil([&] { return downloads().size() == 9; }));
    EXPECT_EQ(downloads().back(), order[8]);
    Release(order[8]);
    Run(std::move(task));
    uint64_t total = 0;
    for (const auto& name : order) total += SizeOf(name);
    EXPECT_EQ(Sum(kProgress), total);
}

TEST_F(RemoteLoaderTest, FilterSkipsTheOtherDefinitionAndLocalArchivesStayOnDisk) {
    AddArchive("ld/bundled_atlases");
    AddArchive("hd/bundled_atlases");
    AddArchive("bundled_atlases");
    AddArchive("kept");
    Publish();
    // The filtered archive is not even looked up in the catalogue.
    std::erase_if(*catalogue->answer.Files,
                  [](const ContentManagementFile& f) { return f.Name == "/Android/ld/bundled_atlases"; });
    fs::create_directories(shipped);
    fs::copy_file(packed / "kept", shipped / "kept");
    localMap.assetMap = {{"kept", true}};

    auto loader = Loader();
    EXPECT_EQ(FetchFailure(*loader, "ld/"), "");
    EXPECT_EQ(RequestsFor("hd/bundled_atlases"), 1u);
    EXPECT_EQ(RequestsFor("bundled_atlases"), 1u);
    EXPECT_EQ(RequestsFor("ld/bundled_atlases"), 0u);
    EXPECT_EQ(RequestsFor("kept"), 0u);
    EXPECT_EQ(Sum(kProgress), SizeOf("hd/bundled_atlases") + SizeOf("bundled_atlases"));

    // The local archive is read from the shipped folder.
    EXPECT_FALSE(Run(loader->GetAssetNames("kept")).empty());
    EXPECT_EQ(RequestsFor("kept"), 0u);
    EXPECT_EQ(loader->OpenedArchives().back(), "kept");

    // ...but it still needs its catalogue entry.
    std::erase_if(*catalogue->answer.Files, [](const ContentManagementFile& f) { return f.Name == "/Android/kept"; });
    // A fresh loader is used, with the file still in the shipped folder: the missing entry alone
    // makes the fetch fail.
    EXPECT_EQ(FetchFailure(*Loader(), "ld/"), std::string(kFetchError) + "kept doesn't exist in the content files info");
}

// Five of the values change the server's answer for B or its timing; CachePathIsAFile and DiskFull
// leave the answer whole and make storing it fail.
enum class Fault { WrongHash, TruncatedBody, NotFound, LateAnswer, CachePathIsAFile, DiskFull, RedirectToPlainHttp };

struct FaultCase {
    const char* name;
    Fault fault;
};

class RemoteLoaderFaultTest : public RemoteLoaderTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RemoteLoaderFaultTest, AFailingArchiveIsTriedOncePlusRetriesAndLeavesTheCacheAlone) {
    AddArchive("A");
    AddArchive("B");
    AddArchive("C");
    Publish();
    const std::string url = UrlOf("B");
    const fs::path folderB = Engine::ArchiveCache::FolderOf(url);
    // An older version of B sits in the cache, under B's address but with its own hash. It does
    // not save the download and, unless the case itself removes it, it has to survive the failed
    // attempts.
    const std::string oldB = "an older B";
    ASSERT_TRUE(Engine::ArchiveCache::Store(url, Engine::ContentHash128(oldB), oldB));
    auto loader = Loader();

    switch (GetParam().fault) {
    case Fault::WrongHash:
        // The length stays right, so nothing but the hash can tell that the body is wrong.
        SetAnswer("B", [](LoopbackServer::Response& out) { out.body = std::string(out.body.size(), 'x'); });
        break;
    case Fault::TruncatedBody:
        SetAnswer("B", [](LoopbackServer::Response& out) { out.body.resize(out.body.size() / 2); });
        break;
    case Fault::NotFound:
        SetAnswer("B", [](LoopbackServer::Response& out) {
            out.status = 404;
            out.body = "Not Found";
        });
        break;
    case Fault::RedirectToPlainHttp:
        SetAnswer("B", [](LoopbackServer::Response& out) {
            out.status = 302;
            // The target is neither https nor loopback. The loader has to refuse it without
            // trying, which the log check below confirms.
            out.headers = {{"Location", "http://cdn.example/Android/B"}};
            out.body.clear();
        });
        break;
    case Fault::LateAnswer:
        // Held far beyond the one-second time-out; the server lets go when it stops.
        loader->SetTimeOut(1);
        // 600 seconds against a time-out of one: the answer does not come within any of the four
        // attempts.
        SetAnswer("B", [](LoopbackServer::Response& out) { out.delayMs = 600000; });
        break;
    case Fault::CachePathIsAFile:
        // A file takes the place of B's folder, so no version can be stored below it. The older B
        // goes with the folder, which is why the cache is listed only afterwards.
        fs::remove_all(folderB);
        Write(folderB, "in the way");
        break;
    case Fault::DiskFull:
        Engine::Files::SetFaultHook([folderB](Engine::Files::WriteStep step, const fs::path& target) {
            // True for B's folder and what lies under it: rfind with position 0 tests for a
            // prefix. Only the write step fails there, so A and C are stored as usual.
            bool inB = target.generic_string().rfind(folderB.generic_string(), 0) == 0;
            return inB && step == Engine::Files::WriteStep::Write ? Engine::Files::FaultAction::Fail
                                                                   : Engine::Files::FaultAction::Proceed;
        });
        break;
    }
    // Taken after the fault is set up, so that what the case itself put into or took out of the
    // cache is not counted as a change.
    const std::set<std::string> before = CacheFiles();
    const int64_t start = Engine::Time::frameCount();

    LogLines log;
    EXPECT_EQ(FetchFailure(*loader),
              std::string(kFetchError) +
                  "[AssetBundleLoaderRemote][LoadAssetBundleWithRetry] Asset bundle load failed for B max retries attempts");
    EXPECT_EQ(RequestsFor("B"), 4u);
    // Its batch partners ran to their end.
    EXPECT_TRUE(Cached("A"));
    EXPECT_TRUE(Cached("C"));
    std::set<std::string> after = CacheFiles();
    for (const auto& name : {"A", "C"}) {
        // A cached version lies in the folder of its address, in a file named by its hash. Taking
        // the files of A and C out of the new listing, and finding each there, leaves what the
        // failed B did, which must be nothing.
        std::string file = fs::relative(Engine::ArchiveCache::FolderOf(UrlOf(name)) / manifest.Hash(name),
                                        Engine::ArchiveCache::Folder())
                               .generic_string();
        EXPECT_EQ(after.erase(file), 1u) << name;
    }
    EXPECT_EQ(after, before) << "B's cache changed or a temporary was left";
    // At 16 ms a frame the four time-outs take at least 4 * 1000 / 16 = 250 frames. A late answer
    // and a 404 are left out of the check of the log text that follows.
    if (GetParam().fault == Fault::LateAnswer) {
        // Four attempts of a second each on the stepped clock.
        EXPECT_GE(Engine::Time::frameCount() - start, 4 * 1000 / 16);
    } else if (GetParam().fault != Fault::NotFound) {
        EXPECT_EQ(log.Count("Failed to load asset bundle B from "), 4u);
    }
    if (GetParam().fault == Fault::RedirectToPlainHttp) {
        EXPECT_EQ(log.Count("which is neither https nor a loopback http address"), 4u) << "refused, not tried";
    }
    // Every attempt reports the bytes it received again.
    if (GetParam().fault == Fault::WrongHash || GetParam().fault == Fault::DiskFull) {
        // These two faults show after the whole body has arrived, so all four attempts report B in
        // full. In the other cases only the bytes of A and C are certain, hence the lower bound.
        EXPECT_EQ(Sum(kProgress), SizeOf("A") + SizeOf("C") + 4 * SizeOf("B"));
    } else {
        EXPECT_GE(Sum(kProgress), SizeOf("A") + SizeOf("C"));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RemoteLoaderFaultTest,
                         ::testing::Values(FaultCase{"WrongHash", Fault::WrongHash},
                                           FaultCase{"TruncatedBody", Fault::TruncatedBody},
                                           FaultCase{"NotFound", Fault::NotFound},
                                           FaultCase{"LateAnswer", Fault::LateAnswer},
                                           FaultCase{"CachePathIsAFile", Fault::CachePathIsAFile},
                                           FaultCase{"DiskFull", Fault::DiskFull},
                                           FaultCase{"RedirectToPlainHttp", Fault::RedirectToPlainHttp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteLoaderTest, CatalogueAndManifestFailuresNameTheirCause) {
    AddArchive("A");
    Publish();
    const auto files = *catalogue->answer.Files;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string expected;
        // 0 where the catalogue stops the fetch before the download of the manifest; 4 where the
        // manifest's download fails, one attempt and three retries.
        std::size_t manifestRequests;
    };
    const std::string manifestRetries =
        "[AssetBundleLoaderRemote][LoadRemoteManifest] Error downloading manifest max retries attempts";
    // The first five cases damage the catalogue, the last four the manifest's download. No list at
    // all (nullopt with an error text) and a list that is present but empty are separate cases.
    std::vector<Case> cases = {
        {"failed request", [&] { catalogue->answer = {std::nullopt, "HTTP 500"}; }, "content catalogue", 0},
        {"empty list", [&] { catalogue->answer.Files.emplace(); }, "is empty", 0},
        {"repeated entry", [&] { catalogue->answer.Files->push_back(files.front()); }, "twice", 0},
        {"no manifest entry",
         [&] { std::erase_if(*catalogue->answer.Files, [](const auto& f) { return f.Name == "/Android/Android"; }); },
         "Android doesn't exist in the content files info", 0},
        {"plain http address",
         [&] { catalogue->answer.Files->front().Url = "http://cdn.example/Android/A"; }, "is not https", 0},
        {"manifest missing",
         [&] { SetAnswer("Android", [](LoopbackServer::Response& out) { out.status = 404; }); }, manifestRetries, 4},
        {"manifest truncated",
         [&] { SetAnswer("Android", [](LoopbackServer::Response& out) { out.body.resize(out.body.size() - 1); }); },
         manifestRetries, 4},
        {"manifest redirected to plain http",
         [&] {
             SetAnswer("Android", [](LoopbackServer::Response& out) {
                 out.status = 301;
                 out.headers = {{"Location", "http://cdn.example/Android/Android"}};
                 out.body.clear();
             });
         },
         manifestRetries, 4},
        {"manifest late",
         [&] { SetAnswer("Android", [](LoopbackServer::Response& out) { out.delayMs = 600000; }); }, manifestRetries,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue->answer = {files, ""};
        // An answer set by an earlier case stays in place until replaced, so the manifest gets one
        // that changes nothing. Both resets must come before arrange, or they would undo it.
        SetAnswer("Android", [](LoopbackServer::Response&) {});
        ClearArrivals();
        c.arrange();
        auto loader = Loader();
        loader->SetTimeOut(1);
        LogLines log;
        std::string failure = FetchFailure(*loader);
        EXPECT_EQ(failure.rfind(kFetchError, 0), 0u) << failure;
        EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
        EXPECT_EQ(RequestsFor("Android"), c.manifestRequests);
        EXPECT_EQ(RequestsFor("A"), 0u);
        if (c.manifestRequests == 4) {
            EXPECT_EQ(log.Count("Error downloading manifest retry: 3- error: "), 1u);
        }
    }
}

TEST_F(RemoteLoaderTest, RedirectsToAllowedAddressesAreFollowedHopByHop) {
    AddArchive("A");
    Publish();
    // The manifest moves by an absolute path, the archive by a full loopback address.
    SetAnswer("Android", [](LoopbackServer::Response& out) {
        out.status = 302;
        out.headers = {{"Location", "/moved/Android"}};
        out.body.clear();
    });
    const std::string movedA = server.Url("/moved/A");
    SetAnswer("A", [movedA](LoopbackServer::Response& out) {
        out.status = 307;
        out.headers = {{"Location", movedA}};
        out.body.clear();
    });
    for (const char* name : {"Android", "A"}) {
        const std::string body = *Engine::Files::ReadAllText(packed / name);
        // The bodies at the new addresses are captured by value and served directly, past Serve,
        // so these requests do not show up in Arrivals; they are counted from the server's own
        // list.
        server.Handle("GET", std::string("/moved/") + name, [body](const LoopbackServer::Request&,
                                                                   LoopbackServer::Response& out) {
            out.contentType = "application/octet-stream";
            out.body = body;
        });
    }
    auto loader = Loader();
    EXPECT_EQ(FetchFailure(*loader), "");
    EXPECT_TRUE(Cached("A")) << "cached under the catalogue's address, not the redirect's";
    std::size_t moved = 0;
    for (const auto& request : server.Requests()) moved += request.path.rfind("/moved/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(moved, 2u) << "one request at each new address";
}

TEST_F(RemoteLoaderTest, LoadsOfOneArchiveInFlightShareOneDownload) {
    AddArchive("A");
    AddArchive("B");
    Publish();
    auto loader = Loader();
    // Everything but B comes down at the fetch.
    EXPECT_EQ(FetchFailure(*loader, "B"), "");
    ASSERT_FALSE(Cached("B"));
    // The hold keeps the first download open until both calls have been made and the server has
    // seen a request. If the second call did not join it, another request for B would be counted
    // at the end.
    Hold("B");
    auto one = loader->GetAssetNames("B");
    auto two = loader->GetAssetNames("B");
    ASSERT_TRUE(RunUntil([&] { return RequestsFor("B") == 1; }));
    Release("B");
    EXPECT_FALSE(Run(std::move(one)).empty());
    EXPECT_FALSE(Run(std::move(two)).empty());
    EXPECT_EQ(RequestsFor("B"), 1u);
    EXPECT_TRUE(Cached("B"));
    // Progress is only reported while a fetch downloads.
    EXPECT_EQ(Sum(kProgress), SizeOf("A"));
}

// The service in download mode (the shipped configuration reads from the shipped folder, so the
// configuration here turns that off).
class RemoteServiceTest : public RemoteLoaderTest {
protected:
    void SetUp() override {
        RemoteLoaderTest::SetUp();
        // The app's resources: its configuration assets and the shipped local map.
        Engine::Paths::SetDataRoot(TestSupport::SourceDir() / "data");
        configs = std::make_shared<ConfigService>();
        auto config = std::make_shared<AssetBundleConfig>();
        config->LoadBundlesFromFile = false;
        configs->AssetBundleConfig = config;
        // The same object as the fixture's user, so a flag set through user is seen by the service
        // and changes made by the service are seen by the test.
        users->UserData = user;
        service.SetConfigService(configs);
        service.SetUserService(users);
        service.SetRemoteServices(Services());
        // The dialog is recorded as "title|description" and its task is already complete, which
        // stands for a player who confirms at once.
        service.SetConfirmationDialog([this](const std::string& title, const std::string& description) {
            dialogs.push_back(title + "|" + description);
            return Engine::Task<void>::CompletedTask();
        });
    }

    void TearDown() override {
        RemoteLoaderTest::TearDown();
        Engine::Paths::SetDataRoot({});
    }

    std::shared_ptr<ConfigService> configs;
    std::shared_ptr<UserService> users = std::make_shared<UserService>();
    AssetBundleService service;
    std::vector<std::string> dialogs;
};

TEST_F(RemoteServiceTest, FirstDownloadShowsTheFirstFetchTextOnceAndConfigOverridesComeFromTheArchive) {
    // This archive is written by hand rather than with AddArchive because it needs an asset of the
    // type GameplayConfigBase; 9.5 is the value the override must bring in.
    Write(source / "config_files" / "archive.json", R"({"dependencies": []})");
    Write(source / "config_files" / "GameplayConfigBase.json",
          R"({"type": "GameplayConfigBase", "fields": {"IntroDurationSeconds": 9.5}})");
    AddArchive("A");
    Publish();
    // The shipped local map keeps config_files in the app's shipped folder.
    Engine::Paths::SetShippedFilesPath(root / "app");
    fs::create_directories(root / "app" / "Bundles" / "Android");
    // Only this file lies in the shipped folder. A is neither shipped nor cached, so it has to be
    // downloaded and brings up the dialog.
    fs::copy_file(packed / "config_files", root / "app" / "Bundles" / "Android" / "config_files");
    // Selects the first-fetch text; the service clears it, so the dialog after the second Publish
    // shows the other text.
    user->FirstTimeDownloadingBundles = true;

    Run(service.InitializeBundles(false, std::nullopt));
    ASSERT_TRUE(dynamic_cast<AssetBundleLoaderRemote*>(service.Loader()));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].find("TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE"), std::string::npos) << dialogs[0];
    EXPECT_FALSE(user->FirstTimeDownloadingBundles);
    EXPECT_EQ(service.AssetVersion(), "v7");
    EXPECT_EQ(RequestsFor("config_files"), 0u);
    EXPECT_EQ(RequestsFor("A"), 1u);

    // The service is a member of the fixture and not a heap object of its own, so the shared
    // pointer gets a deleter that does nothing.
    configs->SetAssetBundleService(std::shared_ptr<IAssetBundleService>(&service, [](IAssetBundleService*) {}));
    ClearArrivals();
    Run(configs->LoadBundledOverrides());
    ASSERT_TRUE(configs->GameplayConfigBase);
    EXPECT_FLOAT_EQ(configs->GameplayConfigBase->IntroDurationSeconds, 9.5f);
    EXPECT_TRUE(Arrivals().empty()) << "the override is read from the shipped folder";

    // Nothing left to download: no dialog. Then a change shows the ordinary text.
    Run(service.InitializeBundles(false, std::nullopt));
    EXPECT_EQ(dialogs.size(), 1u);
    AddArchive("A", "2");
    Publish();
    Run(service.InitializeBundles(false, std::nullopt));
    ASSERT_EQ(dialogs.size(), 2u);
    // The ordinary key is not contained in TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE, where FIRST_
    // stands after TXT_, so this search cannot be met by the first-fetch text.
    EXPECT_NE(dialogs[1].find("TXT_FETCH_ASSET_BUNDLES_MESSAGE"), std::string::npos) << dialogs[1];
}

TEST_F(RemoteServiceTest, ConfirmationSizeTextsAndNoDialogForNothing) {
    struct Case {
        uint64_t bytes;
        const char* text;
    } cases[] = {{1234567, "1.23"}, {500000, "0.5"}, {2000000, "2"}};
    // Sizes are in millions of bytes with at most two decimals and no trailing zeros: 1234567 /
    // 1000000 = 1.234567 gives "1.23", and 2000000 gives "2", not "2.00".
    for (const auto& c : cases) EXPECT_EQ(AssetBundleService::SizeText(c.bytes), c.text);
    Run(service.FetchBundlesConfirmation(0));
    EXPECT_TRUE(dialogs.empty());
    Run(service.FetchBundlesConfirmation(1234567));
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(RemoteServiceTest, UnloadAllEndsAFrameLaterAtTheEarliest) {
    AddArchive("A");
    Publish();
    Run(service.InitializeBundles(false, std::nullopt));
    // The start-up fetch leaves no archive open, so A has to be loaded for the unload to have
    // something to do.
    Run(service.LoadBundle("A"));
    auto* loader = dynamic_cast<AssetBundleLoaderRemote*>(service.Loader());
    ASSERT_TRUE(loader && loader->IsLoaded("A"));

    auto unload = service.UnloadAllBundles(true);
    EXPECT_FALSE(unload.IsCompleted());
    // The archives are gone as soon as the call returns; only the task's completion waits for the
    // next frame.
    EXPECT_EQ(loader->LoadedCount(), 0u);
    Engine::Runtime::Instance().Step(16);
    EXPECT_TRUE(unload.IsCompleted());

    // Started inside a frame, it still waits for the next one.
    std::optional<Engine::Task<void>> inner;
    int64_t startFrame = 0, endFrame = 0;
    // A lambda coroutine reads its captures through the lambda object, so starter is a named local
    // that lives until the coroutine has ended; calling a temporary lambda would leave them
    // dangling.
    auto starter = [&]() -> Engine::Task<void> {
        // After this wait the rest runs inside a Step, not from the test's own code, which is the
        // case to be tested.
        co_await Engine::NextFrame();
        startFrame = Engine::Time::frameCount();
        inner = service.UnloadAllBundles(true);
        co_await *inner;
        endFrame = Engine::Time::frameCount();
    };
    auto outer = starter();
    ASSERT_TRUE(RunUntil([&] { return outer.IsCompleted(); }, 10));
    EXPECT_GT(endFrame, startFrame);
}

} // namespace
