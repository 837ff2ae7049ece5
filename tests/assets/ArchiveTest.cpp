// Archive format, packing, the versioned cache, and the loaders reading a packed fixture.
#include "assets/AssetBundleLoaderLocal.h"
#include "assets/AssetBundleService.h"
#include "assets/LoadBundleFromFile.h"
#include "assets/ObjectImageMap.h"
#include "game/content/CurrencyAssetData.h"
#include "backend/SimulatedUserProgress.h"
#include "engine/assets/Archive.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/ArchiveCache.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Sha256.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SpriteRegistry.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/PackedArchives.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Brasswick::Core;
using namespace Brasswick::Core::AssetBundles;

namespace {

using TestSupport::LogLines;

// A data asset that names another one.
struct ArchiveRefHolder : Engine::DataAsset {
    // JSON names the referenced asset as {"asset": "Timing"}, and the tests follow this reference
    // with -> and Get() to see which object the loader put there.
    Engine::AssetRef<AssetBundleConfig> _config;
    ENGINE_JSON_BASE(ArchiveRefHolder, _config)
};
ENGINE_DATA_ASSET(ArchiveRefHolder);

// The parent folders are made first, since ofstream creates none. Binary mode keeps bytes such as
// the \r\n of the PNG header as given, and the temporary stream closes at the end of its
// statement, so the file is complete before the next line reads or packs it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test its own tree of archive sources and an empty place to pack them to. A test adds
// or rewrites sources, calls Pack, then opens the result with LocalLoader or a service, and waits
// for tasks with Run. Nothing is packed in SetUp, so a test may still change the sources or the
// folders first.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test's name does
        // so for tests within one process.
        root = fs::temp_directory_path() / ("cindervale-archives-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        source = root / "src";
        // The tail matters: a service given root/Shipped as its shipped files path finds the
        // archives here. The last folder's name is also the name of the manifest file within it,
        // so the packed manifest is Shipped/Bundles/Android/Android.
        packed = root / "Shipped" / "Bundles" / "Android";
        // A needs B needs C; A holds the scene "Stage" and its neighbour "MyStage".
        Write(source / "C" / "archive.json", R"({"dependencies": []})");
        // The TimeOut values of the samples are read back to tell which file an asset came from,
        // so they have to differ where two archives hold an asset of the same name.
        Write(source / "C" / "Tuning.json", R"({"type": "AssetBundleConfig", "fields": {"TimeOut": 7}})");
        Write(source / "B" / "archive.json", R"({"dependencies": ["C"]})");
        Write(source / "B" / "Prop.json", R"({"name": "Prop"})");
        Write(source / "A" / "archive.json", R"({"dependencies": ["B"]})");
        Write(source / "A" / "Stage.scene", R"({"objects": [{"name": "Root"}]})");
        Write(source / "A" / "MyStage.scene", R"({"objects": []})");
        // An archive in a nested folder is named by its path, here ld/bundled_atlases. Its
        // description leaves out the dependencies, which packs like an empty list.
        Write(source / "ld" / "bundled_atlases" / "archive.json", R"({})");
        Engine::Runtime::Instance().UseSteppedClock();
    }
    void TearDown() override {
        // The runtime, the fault hook, the cache folder and the paths are shared by the whole
        // process, so each is put back for the next test. The files go last, when no path points
        // into them any more.
        Engine::Runtime::Instance().Shutdown();
        Engine::Files::SetFaultHook({});
        Engine::ArchiveCache::SetFolder({});
        Engine::Paths::SetShippedFilesPath({});
        Engine::Paths::SetDataRoot({});
        fs::remove_all(root);
    }

    // Works on the members source and packed as they are at the call, so a test that assigns
    // either one beforehand packs other sources or to another place. A refusal is recorded as a
    // test failure with the packer's reason and gives an empty manifest, so callers need not look
    // into an empty optional.
    Engine::ArchiveManifest Pack() {
        std::string error;
        auto manifest = Engine::ArchivePacker::Pack(source, packed, &error);
        EXPECT_TRUE(manifest) << error;
        return manifest.value_or(Engine::ArchiveManifest());
    }

    // Waits for a task by stepping the runtime itself, up to 100 frames of 16, so a task that
    // never ends fails the test and does not hang it. A task already complete takes no step.
    // Result passes a task's exception on, so tests that expect a fault step the runtime in a loop
    // of their own.
    template <class T>
    T Run(Engine::Task<T> task) {
        for (int frame = 0; frame < 100 && !task.IsCompleted(); ++frame) Engine::Runtime::Instance().Step(16);
        EXPECT_TRUE(task.IsCompleted());
        if constexpr (std::is_void_v<T>) task.Result();
        else return task.Result();
    }

    // Call Pack first: the manifest is fetched here from the packed folder. The fetch is complete
    // on return, so the loader can be asked for archives at once.
    std::shared_ptr<AssetBundleLoaderLocal> LocalLoader() {
        auto loader = std::make_shared<AssetBundleLoaderLocal>();
        loader->SetStreamingAssetPath(packed.generic_string() + "/");
        Run(loader->FetchBundles(false, std::nullopt));
        return loader;
    }

    fs::path root, source, packed;
};

// A name may have several parts with slashes between them, but no part may be empty, "." or "..".
// That rules out a leading, trailing or doubled slash as well; a backslash or a NUL byte is
// refused anywhere.
TEST(ArchiveNamesTest, RefusesNamesThatCouldLeaveTheirFolder) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {{"config_files", true}, {"ld/bundled_atlases", true}, {"levels/Stage", true},
                 {"", false}, {"../x", false}, {"a/../b", false}, {"/abs", false}, {"a\\b", false},
                 {std::string("a\0b", 3), false}, {"a//b", false}, {"a/", false}, {"./a", false}};
    // The NUL case is built with an explicit length of 3, because a plain literal would end at the
    // NUL and test the valid name "a" instead.
    for (const auto& c : cases) EXPECT_EQ(Engine::ArchiveNames::IsValid(c.name), c.valid) << c.name;
}

TEST(ArchiveHashTest, IsTheFirstHalfOfSha256) {
    EXPECT_EQ(Engine::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes are the shortest message whose padding needs a second block: 56 bytes, the 0x80
    // byte and the 8-byte length make 65, one more than a 64-byte block holds. The message below
    // has 56 bytes too and checks the digest itself.
    EXPECT_EQ(Engine::Sha256Hex(std::string(56, 'a')).size(), 64u);
    EXPECT_EQ(Engine::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Engine::ContentHash128("abc"), "ba7816bf8f01cfea414140de5dae2223");
}

TEST_F(ArchiveFixture, PackingListsTransitiveDependenciesHashesAndIsReproducible) {
    auto manifest = Pack();
    ASSERT_EQ(manifest.AllNames(), (std::vector<std::string>{"A", "B", "C", "ld/bundled_atlases"}));
    // A's own description names only B; C comes in through B. The order is the loading order, each
    // archive after those it needs, so C stands before B.
    EXPECT_EQ(manifest.Dependencies("A"), (std::vector<std::string>{"C", "B"}));
    // The hash covers the whole packed file, which lies in the folder under the archive's plain
    // name with no extension.
    std::string bytes = *Engine::Files::ReadAllText(packed / "A");
    EXPECT_EQ(manifest.Hash("A"), Engine::ContentHash128(bytes));
    // The second run writes over the first in the same folder, so equal hashes show that neither
    // the time of packing nor files already there get into the bytes.
    auto again = Pack();
    for (const auto& entry : manifest.Entries()) EXPECT_EQ(again.Hash(entry.name), entry.hash) << entry.name;
    std::string listing = Engine::ArchivePacker::List(packed).value_or("");
    // The packer files scenes under Scenes/, though the source lies directly in A, and lists a
    // data asset by its name without the .json.
    EXPECT_NE(listing.find("scene Scenes/Stage.scene"), std::string::npos) << listing;
    EXPECT_NE(listing.find("data Tuning"), std::string::npos) << listing;
}

TEST_F(ArchiveFixture, PackingRefusesCyclesAndGivesAManifestForAnEmptyFolder) {
    // C now needs A, which closes the chain A, B, C into a ring.
    Write(source / "C" / "archive.json", R"({"dependencies": ["A"]})");
    std::string error;
    EXPECT_FALSE(Engine::ArchivePacker::Pack(source, packed, &error));
    EXPECT_NE(error.find("cycle"), std::string::npos) << error;
    // A folder without archives is no error: the packer still writes a manifest, and it can be
    // read back with no entries.
    fs::create_directories(root / "empty");
    auto manifest = Engine::ArchivePacker::Pack(root / "empty", root / "out", &error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_TRUE(manifest->Entries().empty());
    EXPECT_TRUE(Engine::ArchivePacker::ReadManifest(root / "out"));
}

// A manifest is read with the packer's own dependency check: an archive of a cycle would wait
// for itself when loaded, so a manifest with one is refused, whatever its length.
TEST_F(ArchiveFixture, AManifestWithADependencyCycleIsRefusedAsThePackerRefusesIt) {
    // One set of archives with what each depends on, and the reason expected for refusing it; an
    // empty reason means the manifest is accepted.
    struct Case {
        std::map<std::string, std::vector<std::string>> dependencies;
        std::string refusal;
    } cases[] = {
        {{{"A", {"B"}}, {"B", {"A"}}}, "dependency cycle: A -> B -> A"},
        {{{"A", {"A"}}}, "dependency cycle: A -> A"},
        {{{"A", {"B"}}, {"B", {"C"}}, {"C", {"A"}}}, "dependency cycle: A -> B -> C -> A"},
        {{{"A", {"C"}}, {"B", {"A", "C"}}, {"C", {"B"}}}, "dependency cycle: A -> C -> B -> A"},
        {{{"A", {"D"}}}, "A depends on D, which is no archive of the list"},
        {{{"A", {"B", "C"}}, {"B", {"C"}}, {"C", {}}}, ""},
    };
    // The messages fix the order of the search: it starts at the first name and follows
    // dependencies as listed. In the fourth case it goes from A to C to B, and B lists A before C,
    // so the ring reported is A -> C -> B -> A and not C -> B -> C. In the last case C is reached
    // both from A and through B, which is no cycle.
    for (const Case& c : cases) {
        // The manifest text is built by hand, as the packer would not write one with a cycle.
        Engine::Json::Value archives = Engine::Json::Value::array();
        for (const auto& [name, dependencies] : c.dependencies)
            archives.push_back({{"name", name}, {"dependencies", dependencies}, {"hash", std::string(32, '0')}});
        std::string error;
        const auto manifest = Engine::ArchiveManifest::Parse(Engine::Json::Value{{"archives", archives}}.dump(), &error);
        SCOPED_TRACE(archives.dump());
        if (c.refusal.empty()) {
            EXPECT_TRUE(manifest) << error;
        } else {
            EXPECT_FALSE(manifest);
            // Parse puts its own words before the reason, while the packer gives the bare reason,
            // as the check after this loop shows.
            EXPECT_EQ(error, "the manifest's dependencies: " + c.refusal);
        }
    }

    // The packer says the same of the same sources.
    Write(source / "C" / "archive.json", R"({"dependencies": ["A"]})");
    std::string error;
    EXPECT_FALSE(Engine::ArchivePacker::Pack(source, packed, &error));
    EXPECT_EQ(error, "dependency cycle: A -> B -> C -> A");

    // A packed folder whose manifest has one is not fetched: its archives are never waited for.
    Write(source / "C" / "archive.json", R"({"dependencies": []})");
    // Packs a valid folder first, then puts the cycle into its manifest afterwards. The ring is
    // the short one between A and C, which is why the error below does not mention B.
    Pack();
    ASSERT_TRUE(TestSupport::MakeDependencyCycle(packed, "A", "C", error)) << error;
    auto loader = std::make_shared<AssetBundleLoaderLocal>();
    loader->SetStreamingAssetPath(packed.generic_string() + "/");
    auto fetched = loader->FetchBundles(false, std::nullopt);
    // The limit of 100 frames turns an endless wait for the archives into a failure of the next
    // assertion.
    for (int frame = 0; frame < 100 && !fetched.IsCompleted(); ++frame) Engine::Runtime::Instance().Step(16);
    // Has to come before the try block, which would pass without checking anything if Result did
    // not throw.
    ASSERT_TRUE(fetched.IsFaulted());
    try {
        fetched.Result();
    } catch (const std::exception& e) {
        // Three layers add to this text: the loader's prefix, the manifest parser's prefix and the
        // cycle itself.
        EXPECT_EQ(std::string(e.what()), "[AssetBundleLoader][LoadManifest] Error in getting asset bundle manifest: the "
                                         "manifest's dependencies: dependency cycle: A -> C -> A");
    }
}

TEST_F(ArchiveFixture, CacheStoresOnlyVerifiedBytesAndReplacesOldVersions) {
    // Keeps the cache inside the test's own tree; TearDown sets the folder back.
    Engine::ArchiveCache::SetFolder(root / "cache");
    const std::string url = "https://cdn.example/Android/A?sig=1";
    std::string v1 = "first", v2 = "second";
    std::string error;
    // The bytes of v1 are offered under the hash of v2. Store hashes what it is given and refuses
    // a mismatch, and its error names both the hash it wanted and the hash it found.
    EXPECT_FALSE(Engine::ArchiveCache::Store(url, Engine::ContentHash128(v2), v1, &error));
    EXPECT_NE(error.find(Engine::ContentHash128(v1)), std::string::npos);
    EXPECT_NE(error.find(Engine::ContentHash128(v2)), std::string::npos);
    ASSERT_TRUE(Engine::ArchiveCache::Store(url, Engine::ContentHash128(v1), v1, &error)) << error;
    // Only the query differs from the URL stored above, so the query is not part of an entry's
    // key: an address signed anew still finds the archive already stored.
    EXPECT_TRUE(Engine::ArchiveCache::IsCached("https://cdn.example/Android/A?sig=2", Engine::ContentHash128(v1)));
    // One URL holds one version: storing v2 makes v1 unavailable, even to a caller who asks for v1
    // by its hash.
    ASSERT_TRUE(Engine::ArchiveCache::Store(url, Engine::ContentHash128(v2), v2, &error)) << error;
    EXPECT_FALSE(Engine::ArchiveCache::IsCached(url, Engine::ContentHash128(v1)));
    EXPECT_EQ(Engine::ArchiveCache::Read(url, Engine::ContentHash128(v2)).value_or(""), v2);

    // A failing disk leaves the cache as it was and no temporary behind.
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path&) {
        // Only the step that writes the bytes fails; the other steps go on, so the store gets far
        // enough to have something to clean up.
        return step == Engine::Files::WriteStep::Write ? Engine::Files::FaultAction::Fail
                                                       : Engine::Files::FaultAction::Proceed;
    });
    EXPECT_FALSE(Engine::ArchiveCache::Store(url, Engine::ContentHash128(v1), v1, &error));
    Engine::Files::SetFaultHook({});
    // The failed store was to replace v2 with v1, so v2 must still be there: the old version may
    // go only once the new one is completely written.
    EXPECT_TRUE(Engine::ArchiveCache::IsCached(url, Engine::ContentHash128(v2)));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(Engine::ArchiveCache::FolderOf(url))) {
        (void)entry;
        ++files;
    }
    // The one file is the stored v2. A temporary left behind by the failed store would make it
    // two.
    EXPECT_EQ(files, 1u);
}

TEST_F(ArchiveFixture, LoaderOpensDependenciesOnceAndKeepsTheManifestAfterUnload) {
    Pack();
    auto loader = LocalLoader();
    Run(loader->LoadBundle("A", false));
    // The manifest's own archive, named after the folder, opens first. Then come the dependencies
    // from the far end of the chain, so that everything A needs is open before A.
    EXPECT_EQ(loader->OpenedArchives(), (std::vector<std::string>{"Android", "C", "B", "A"}));
    auto config = Run(loader->GetAsset("C", "Tuning", AssetType::Of<AssetBundleConfig>(), true));
    ASSERT_TRUE(config);
    EXPECT_EQ(static_cast<AssetBundleConfig*>(config.get())->TimeOut, 7);
    // C was already opened as a dependency of A, so reading an asset from it opens nothing more.
    EXPECT_EQ(loader->OpenedArchives().size(), 4u);

    loader->UnloadAllBundles(true, false);
    EXPECT_EQ(loader->LoadedCount(), 0u);
    EXPECT_TRUE(loader->DoesAssetBundleExist("A"));
    // These four are the names in the manifest: A, B, C and ld/bundled_atlases. They are not the
    // four opened archives above, where Android is counted and ld/bundled_atlases is not.
    EXPECT_EQ(Run(loader->GetAssetBundleNames()).size(), 4u);
}

TEST_F(ArchiveFixture, AnArchiveNamedByItsValueIsTheArchiveOfExactlyThatName) {
    Write(source / "config_files" / "archive.json", R"({"dependencies": []})");
    // C has a Tuning asset too, with a TimeOut of 7. Reading 9 below shows that the asset came
    // from config_files and not from another archive with an asset of that name.
    Write(source / "config_files" / "Tuning.json", R"({"type": "AssetBundleConfig", "fields": {"TimeOut": 9}})");
    Pack();
    // Has to be set before InitializeBundles, which reads the manifest from below this path.
    Engine::Paths::SetShippedFilesPath(root / "Shipped");
    AssetBundleService service;
    Run(service.InitializeBundles(false, std::nullopt));
    using Bundle = AssetBundleService::eBundleNames;
    auto config = Run(service.GetAssetOfType(Bundle::config_files, "Tuning", AssetType::Of<AssetBundleConfig>(), true));
    ASSERT_TRUE(config);
    EXPECT_EQ(static_cast<AssetBundleConfig*>(config.get())->TimeOut, 9);
    EXPECT_EQ(Run(service.GetAssetNames(Bundle::config_files)), std::vector<std::string>{"Tuning"});
    // An enum value may name an archive that was not packed. Asking for its assets gives an empty
    // list and no exception.
    EXPECT_TRUE(Run(service.GetAssetNames(Bundle::props)).empty()) << "no archive of that name";
    EXPECT_EQ(AssetBundleService::BundleName(Bundle::NumBundles), "") << "the count names no archive";
}

TEST_F(ArchiveFixture, UnloadingAllArchivesOfTheServiceReachesEveryLoaderOfTheProcess) {
    Pack();
    Engine::Paths::SetShippedFilesPath(root / "Shipped");
    AssetBundleService service;
    Run(service.InitializeBundles(false, std::nullopt));
    Run(service.LoadBundle("A"));
    // The service hands out its loader through an interface; the cast reaches the class that
    // counts the loaded archives.
    auto* own = dynamic_cast<AssetBundleLoader*>(service.Loader());
    ASSERT_NE(own, nullptr);
    // Another loader of the process, as a developer tool keeps one.
    auto other = LocalLoader();
    Run(other->LoadBundle("B", true));
    // Both loaders must hold something at this point, or the zero counts after unloading would
    // prove nothing.
    ASSERT_GT(own->LoadedCount(), 0u);
    ASSERT_GT(other->LoadedCount(), 0u);
    // Only the service is asked to unload; the second loader is never called directly, so its
    // count can drop only through what the loaders of the process share.
    auto unload = service.UnloadAllBundles(true);
    for (int i = 0; i < 10 && !unload.IsCompleted(); ++i) Engine::Runtime::Instance().Step(16);
    ASSERT_TRUE(unload.IsCompletedSuccessfully());
    EXPECT_EQ(own->LoadedCount(), 0u);
    EXPECT_EQ(other->LoadedCount(), 0u) << "archives another loader held are unloaded too";
    EXPECT_TRUE(other->DoesAssetBundleExist("B")) << "its manifest stays readable";
}

TEST_F(ArchiveFixture, DataAssetsOfAnArchiveNameEachOtherByAssetName) {
    Write(source / "R" / "archive.json", R"({"dependencies": []})");
    Write(source / "R" / "Timing.json", R"({"type": "AssetBundleConfig", "fields": {"TimeOut": 9}})");
    Write(source / "R" / "Holder.json", R"({"type": "ArchiveRefHolder", "fields": {"_config": {"asset": "Timing"}}})");
    Write(source / "R" / "Broken.json", R"({"type": "ArchiveRefHolder", "fields": {"_config": {"asset": "Missing"}}})");
    Pack();
    auto loader = LocalLoader();
    // Collects the log lines written from here on, so nothing logged while packing and fetching is
    // counted.
    LogLines log;
    auto holder = Run(loader->GetAsset("R", "Holder", AssetType::Of<ArchiveRefHolder>(), true));
    ASSERT_TRUE(holder);
    const auto* held = static_cast<ArchiveRefHolder*>(holder.get());
    ASSERT_TRUE(held->_config);
    EXPECT_EQ(held->_config->TimeOut, 9);
    auto timing = Run(loader->GetAsset("R", "Timing", AssetType::Of<AssetBundleConfig>(), true));
    // Compares the addresses, not the contents: the object reached through the reference and the
    // one asked for by name have to be the same.
    EXPECT_EQ(held->_config.Get(), timing.get()) << "the archive's own asset, built once";
    // A name the archive lacks is looked for among the resources, which lack it too.
    EXPECT_FALSE(Run(loader->GetAsset("R", "Broken", AssetType::Of<ArchiveRefHolder>(), false)));
    // The false given for Broken silences only the report on the asset asked for itself; the
    // reference it cannot resolve is still logged. The count has a lower bound only, as more than
    // one line may name it.
    EXPECT_GE(log.Count("Missing"), 1u);
}

TEST_F(ArchiveFixture, GettersLogMissingArchivesAssetsAndScenes) {
    Pack();
    auto loader = LocalLoader();
    LogLines log;
    // An archive the manifest lacks gives an empty list and one log line, with no exception.
    EXPECT_TRUE(Run(loader->GetAssetNames("X")).empty());
    EXPECT_EQ(log.Count("Attempt to get bundle X failed, bundle doesn't exist"), 1u);

    EXPECT_FALSE(Run(loader->GetAsset("B", "Nope", AssetType::Of<AssetBundleConfig>(), false)));
    // The two calls around this line differ only in their last argument, which decides whether a
    // missing asset is logged. The result is null either way.
    EXPECT_EQ(log.Count("asset doesn't exist"), 0u);
    EXPECT_FALSE(Run(loader->GetAsset("B", "Nope", AssetType::Of<AssetBundleConfig>(), true)));
    EXPECT_EQ(log.Count("Attempt to load asset Nope from bundle B failed, asset doesn't exist"), 1u);

    auto none = Run(loader->GetAllAssetsAsync("B", AssetType::Of<AssetBundleConfig>(), false));
    // The list is there but empty, since archive B exists and holds no asset of this type. The
    // search is logged once all the same, even with false as the last argument.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(log.Count("Attempt to load all asset with type"), 1u);

    // "tage" is the end of both Stage and MyStage, so a lookup that compared only the end of the
    // scene's path would find one. The whole file name has to match, which also keeps Stage apart
    // from MyStage in the next call.
    EXPECT_FALSE(Run(loader->LoadLevelAsync("A", "tage", true, true)));
    EXPECT_EQ(log.Count("Attempt to load levelName tage form bundle A failed, level path doesn't exist"), 1u);
    auto stage = Run(loader->LoadLevelAsync("A", "Stage", true, true));
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->isDone());
}

TEST_F(ArchiveFixture, ServiceChoosesTheLoaderAndTurnsFailuresIntoCancellation) {
    Pack();
    Engine::Paths::SetShippedFilesPath(root / "Shipped");
    AssetBundleService service;
    Run(service.InitializeBundles(false, std::nullopt));
    ASSERT_TRUE(dynamic_cast<AssetBundleLoaderLocal*>(service.Loader()));
    // With no config service set, the service reads from files and these are its defaults.
    EXPECT_EQ(service.Loader()->TimeOut(), 10);
    EXPECT_EQ(service.Loader()->RetryMaxAttempts(), 3);
    EXPECT_EQ(service.Loader()->MaxConcurrentLoad(), 4);

    auto configs = std::make_shared<ConfigService>();
    auto config = std::make_shared<AssetBundleConfig>();
    // Asks for the remote loader. The steps below show what overrides this: simulation mode brings
    // back the local loader, unless the simulator was chosen by the settings, and with both flags
    // off the config decides.
    config->LoadBundlesFromFile = false;
    configs->AssetBundleConfig = config;
    service.SetConfigService(configs);
    Halvix::SimulatedUserProgress::SetSimulationMode(true);
    Run(service.InitializeBundles(false, std::nullopt));
    EXPECT_TRUE(dynamic_cast<AssetBundleLoaderLocal*>(service.Loader())) << "the developer launcher's simulation";
    // The simulator the backend settings chose is a backend like any other: it gives the catalogue.
    Halvix::SimulatedUserProgress::SetOfflineBySettings(true);
    Run(service.InitializeBundles(false, std::nullopt));
    EXPECT_TRUE(dynamic_cast<AssetBundleLoaderRemote*>(service.Loader())) << "offline by the settings";
    // Both flags belong to the process and TearDown does not touch them, so they are put back
    // here; the remaining steps need them off as well.
    Halvix::SimulatedUserProgress::SetOfflineBySettings(false);
    Halvix::SimulatedUserProgress::SetSimulationMode(false);

    Run(service.InitializeBundles(false, std::nullopt));
    EXPECT_TRUE(dynamic_cast<AssetBundleLoaderRemote*>(service.Loader()));

    // No shipped manifest: the fetch fails and no ready listener hears of it.
    fs::remove(packed / "Android");
    int ready = 0;
    // Added after the initialisations that succeeded, so it could count only the one that fails
    // next. Adding it late does not call it for the earlier ones either.
    service.AddInitReadyListener([&] { ++ready; });
    // Stepped by hand, because Run would let the exception out before the test could look at it.
    auto task = service.InitializeBundles(false, std::nullopt);
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Engine::Runtime::Instance().Step(16);
    ASSERT_TRUE(task.IsCompleted());
    try {
        task.Result();
        FAIL() << "the fetch should fail";
    } catch (const InitializeOperationCanceledException& e) {
        // The caller gets the service's own exception type, with the asset bundles given as the
        // source, in place of whatever the loader threw.
        EXPECT_EQ(e.Source(), InitializeOperationCanceledException::CancelSource::AssetBundles);
        EXPECT_NE(e.Message().find("[AssetBundleLoader][LoadManifest] Error downloading manifest from "),
                  std::string::npos);
    }
    EXPECT_EQ(ready, 0);
}

// The build packs data/Archives beside the app; the packer lists that folder, and packing the
// same sources again gives every archive the hash the build gave it.

TEST_F(ArchiveFixture, AtlasSheetsAreAssetsWhoseTextureComesFromTheArchive) {
    // Only the first eight bytes are those of a PNG file. The test compares the bytes and draws on
    // a device without a screen, so no valid image is needed.
    const std::string png = "\x89PNG\r\n\x1a\n not decoded headless";
    Write(source / "ui" / "archive.json", R"({"dependencies": []})");
    Write(source / "ui" / "Icons.json", R"({"texture": "Icons.png", "size": [64, 32],
        "sprites": [{"name": "gem", "x": 0, "y": 0, "w": 32, "h": 32}]})");
    Write(source / "ui" / "Icons.png", png);
    // This sheet names no texture, so its atlas has sprites but an empty texture path.
    Write(source / "ui" / "NoArt.json", R"({"size": [64, 32], "sprites": [{"name": "coin", "x": 32, "y": 0, "w": 32, "h": 32}]})");
    Pack();
    auto loader = LocalLoader();
    // The registry is shared by the process; clearing it keeps atlases bound by earlier tests from
    // answering the lookups here.
    Engine::SpriteRegistry::Clear();

    // GetAsset returns an untyped shared pointer, so the cast is right only if it names the same
    // type as the AssetType passed in the call.
    auto icons = std::static_pointer_cast<Engine::SpriteAtlas>(
        Run(loader->GetAsset("ui", "Icons", AssetType::Of<Engine::SpriteAtlas>(), true)));
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->name(), "Icons");
    ASSERT_TRUE(icons->FindSprite("gem"));
    ASSERT_TRUE(icons->source());
    // The atlas keeps its archive as the source and reads the picture from there by path. The
    // bytes must come back exactly as written, the \r\n included.
    EXPECT_EQ(icons->source()->ReadBytes(icons->texturePath()), png);
    auto noArt = std::static_pointer_cast<Engine::SpriteAtlas>(
        Run(loader->GetAsset("ui", "NoArt", AssetType::Of<Engine::SpriteAtlas>(), true)));
    ASSERT_TRUE(noArt);
    EXPECT_TRUE(noArt->texturePath().empty());

    // Bound, a sprite with pixels draws as itself; one of a sheet without pixels as its placeholder.
    Engine::SpriteRegistry::BindAtlas(icons);
    Engine::SpriteRegistry::BindAtlas(noArt);
    Engine::HeadlessRenderer device;
    device.SetRecording(true);
    for (const char* name : {"Icons:gem", "NoArt:coin"}) {
        SCOPED_TRACE(name);
        device.BeginFrame();
        device.DrawSprite(name, Engine::ScreenRect{0, 0, 32, 32});
        ASSERT_FALSE(device.Commands().empty());
        const bool placeholder = std::string(name) == "NoArt:coin";
        // Compares two truths at once: gem must be recorded as a sprite, and coin must not.
        EXPECT_EQ(device.Commands()[0].kind == Engine::DrawCommand::Kind::Sprite, !placeholder);
        if (placeholder) {
            // The placeholder's colour is derived from the full name with the atlas in front,
            // NoArt:coin, not from the sprite's name alone.
            EXPECT_EQ(device.Commands()[0].color, Engine::Placeholder::NameColor(name));
        }
    }

    // Unloading the archive with its objects takes its atlases out of the registry.
    loader->UnloadAllBundles(true, false);
    // The test still holds both atlases in icons and noArt, so it is the unloading that takes them
    // out of the registry, not the end of their lives.
    EXPECT_FALSE(Engine::SpriteRegistry::FindAtlas("Icons"));
    EXPECT_FALSE(Engine::SpriteRegistry::FindAtlas("NoArt"));
    Engine::SpriteRegistry::Clear();
}

TEST_F(ArchiveFixture, AnAssetComesWithItsSubAssets) {
    Write(source / "sheets" / "archive.json", R"({"dependencies": ["C"]})");
    Write(source / "sheets" / "Wings.json", R"({"size": [64, 32], "sprites": [
        {"name": "wing_left", "x": 0, "y": 0, "w": 32, "h": 32},
        {"name": "wing_right", "x": 32, "y": 0, "w": 32, "h": 32}]})");
    // The folder has to exist by now, since copy_file creates none; the Write calls above made it.
    // A picture with no sheet beside it becomes an asset of its own, a single sprite.
    fs::copy_file(TestSupport::SourceDir() / "data" / "Resources" / "Sprites" / "CollectableFormations" /
                      "Formation_Diamond.png",
                  source / "sheets" / "Badge.png");
    Write(source / "sheets" / "Notes.json", R"({"type": "AssetBundleConfig", "fields": {"TimeOut": 3}})");
    Pack();
    auto loader = LocalLoader();
    Engine::SpriteRegistry::Clear();
    const AssetType sprite = AssetType::Of<Engine::Sprite>();
    const AssetType atlas = AssetType::Of<Engine::SpriteAtlas>();
    // Gives the names of what was found, in order. The list holds untyped pointers, so the type
    // asked for decides the cast. It also expects a list in each case: an asset that is missing
    // gives an empty list, while a missing archive, at the end of the test, gives no list at all.
    auto names = [&](const std::string& asset, const AssetType& type) {
        AssetList found = Run(loader->GetAssetWithSubAssets("sheets", asset, type));
        EXPECT_TRUE(found);
        std::vector<std::string> out;
        for (const auto& each : found.value_or(std::vector<std::shared_ptr<void>>()))
            out.push_back(type.rtti == sprite.rtti ? static_cast<Engine::Sprite*>(each.get())->name
                                                   : static_cast<Engine::SpriteAtlas*>(each.get())->name());
        return out;
    };
    LogLines log;
    struct Case {
        const char* asset;
        const AssetType& type;
        std::vector<std::string> found;
    } cases[] = {
        {"Wings", sprite, {"wing_left", "wing_right"}}, // an atlas's sprites are its sub-assets
        {"Wings", atlas, {"Wings"}},                    // the atlas itself, no atlas below it
        {"Badge", sprite, {"sheets/Badge"}},            // a sprite is itself and has none
        {"Notes", sprite, {}},                          // a data asset has none
        {"Missing", sprite, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        EXPECT_EQ(names(c.asset, c.type), c.found);
    }
    // None of the lookups logs anything, not even the one for the missing asset. The front() in
    // the message is evaluated only when the check fails, and then there is a line to show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // The sprites draw from the atlas their archive bound, until the archive goes with its objects.
    auto bound = Engine::SpriteRegistry::FindAtlas("Wings");
    ASSERT_TRUE(bound);
    AssetList sprites = Run(loader->GetAssetWithSubAssets("sheets", "Wings", sprite));
    ASSERT_TRUE(sprites && !sprites->empty());
    // The test never calls BindAtlas: the lookup bound the atlas by itself, and the sprite carries
    // the texture id of that bound atlas.
    EXPECT_EQ(static_cast<Engine::Sprite*>(sprites->front().get())->texture, bound->textureId());
    EXPECT_TRUE(Engine::SpriteRegistry::Find("Wings:wing_left"));
    loader->UnloadBundle("sheets", true);
    EXPECT_FALSE(Engine::SpriteRegistry::FindAtlas("Wings"));

    EXPECT_FALSE(Run(loader->GetAssetWithSubAssets("nowhere", "Wings", sprite)));
    EXPECT_EQ(log.Count("Attempt to load asset Wings from bundle nowhere failed, bundle doesn't exist"), 1u);
    Engine::SpriteRegistry::Clear();
}

TEST_F(ArchiveFixture, ASingleArchiveLoadsFromTheDataFoldersArchiveFolder) {
    const fs::path data = root / "data";
    // There is no platform folder at the end of this path, unlike in the shipped layout. Changing
    // the member before Pack sends the archives here.
    packed = data / "AssetBundles" / "Bundles";
    Pack();
    Engine::Paths::SetDataRoot(data);
    EXPECT_EQ(LoadBundleFromFile::FolderPath(), packed);
    LogLines log;
    std::shared_ptr<Engine::Archive> archive = LoadBundleFromFile::LoadBundle("ld/bundled_atlases");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Name(), "ld/bundled_atlases");
    // Letting go of the first archive and opening A needs no loader and no manifest fetch; A opens
    // by itself although it depends on B.
    archive = LoadBundleFromFile::LoadBundle("A");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->ScenePaths().size(), 2u);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // A missing file, and names that would leave the folder, give nothing and say why.
    for (const char* name : {"Nope", "../Bundles/A", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadBundleFromFile::LoadBundle(name));
        EXPECT_EQ(log.Count("[LoadBundleFromFile] The archive " + std::string(name) + " was not loaded: "), 1u);
    }
}

TEST_F(ArchiveFixture, AnAtlasOfAnArchiveLetGoByNamePartIsNotAskedOfLateBindingAgain) {
    // A dragon's animation set: its owner binds its atlas; the stage change lets the archive go
    // while the outgoing level still draws the atlas's sprites.
    Write(source / "dragon_anims" / "set_5" / "archive.json", R"({"dependencies": []})");
    Write(source / "dragon_anims" / "set_5" / "Set5.json",
          R"({"size": [64, 32], "sprites": [{"name": "wing", "x": 0, "y": 0, "w": 32, "h": 32}]})");
    Pack();
    // The three ways to unload differ in one thing: whether drawing a sprite of the lost atlas
    // afterwards asks the request handler for that atlas again.
    struct Case {
        const char* how;
        std::function<void(AssetBundleLoaderLocal&)> unload;
        bool askedAgain;
    };
    const std::vector<Case> cases = {
        {"by name part", [](AssetBundleLoaderLocal& l) { l.UnloadBundlesWithContainName("dragon_anims", true); }, false},
        {"by its name", [](AssetBundleLoaderLocal& l) { l.UnloadBundle("dragon_anims/set_5", true); }, true},
        {"all of them", [](AssetBundleLoaderLocal& l) { l.UnloadAllBundles(true, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Engine::SpriteRegistry::Clear();
        std::vector<std::string> asked;
        // Records which atlas is asked for and leaves the delivery unused, so the atlas stays
        // unbound. It holds a reference to asked, which lives for one round only, so the handler
        // is taken out at the end of the round.
        Engine::SpriteRegistry::SetAtlasRequestHandler(
            [&asked](const std::string& tag, Engine::SpriteRegistry::AtlasDelivery) { asked.push_back(tag); });
        auto loader = LocalLoader();
        auto atlas = std::static_pointer_cast<Engine::SpriteAtlas>(
            Run(loader->GetAsset("dragon_anims/set_5", "Set5", AssetType::Of<Engine::SpriteAtlas>(), true)));
        ASSERT_TRUE(atlas);
        Engine::SpriteRegistry::BindAtlas(atlas);

        c.unload(*loader);
        // Holds for all three ways: the atlas leaves the registry at once, whether or not it may
        // be asked for later.
        EXPECT_FALSE(Engine::SpriteRegistry::FindAtlas("Set5"));
        Engine::HeadlessRenderer device;
        device.SetRecording(true);
        device.BeginFrame();
        // Drawing is what triggers a request: the part before the colon names an atlas that is not
        // bound, so the registry may ask its handler for Set5.
        device.DrawSprite("Set5:wing", Engine::ScreenRect{0, 0, 32, 32});
        EXPECT_EQ(asked, c.askedAgain ? std::vector<std::string>{"Set5"} : std::vector<std::string>{});

        // Bound again by its owner, it draws as itself.
        Engine::SpriteRegistry::BindAtlas(atlas);
        // The local pointer kept the atlas alive through the unloading, so its owner can bind the
        // same object again. Being let go by name part does not bar it from the registry.
        EXPECT_EQ(Engine::SpriteRegistry::FindAtlas("Set5"), atlas);
        Engine::SpriteRegistry::SetAtlasRequestHandler(nullptr);
    }
    Engine::SpriteRegistry::Clear();
}

TEST_F(ArchiveFixture, TheSampleImageArchivesHoldTheirAtlasesMapAndPresentation) {
    // Reads the project's own sample archives. Only the source changes: the packed files still go
    // to the temporary tree, and TearDown removes nothing but that tree.
    source = TestSupport::SourceDir() / "data" / "Archives";
    Pack();
    auto loader = LocalLoader();
    LogLines log;
    // Both definitions must hold atlases under the same three names, so that only the first part
    // of the archive's name changes between them.
    for (const char* definition : {"hd", "ld"}) {
        const std::string bundle = std::string(definition) + "/bundled_atlases";
        for (const char* atlas : {"Bundled_Icons_UI_Atlas", "Bundled_Attractions_UI_Atlas", "Bundled_Dragons_UI_Atlas"}) {
            SCOPED_TRACE(bundle + " " + atlas);
            auto found = std::static_pointer_cast<Engine::SpriteAtlas>(
                Run(loader->GetAsset(bundle, atlas, AssetType::Of<Engine::SpriteAtlas>(), true)));
            ASSERT_TRUE(found);
            EXPECT_EQ(found->name(), atlas);
            EXPECT_FALSE(found->sprites().empty());
        }
    }
    auto map = std::static_pointer_cast<Cindervale::ObjectImageMap>(Run(loader->GetAsset(
        "object_image_maps", "ObjectImageMap", AssetType::Of<Cindervale::ObjectImageMap>(), true)));
    ASSERT_TRUE(map);
    // The map and the currency's presentation, loaded below from another archive, must name the
    // same image for the game currency.
    EXPECT_EQ(map->CurrencyImageMap.at("mg01_mg01_currency_game"), "ui_icon_currency_game");
    auto presentation = std::static_pointer_cast<Ticwork::Cindervale::CurrencyAssetData>(
        Run(loader->GetAsset("currency_assets", "default_currency_asset_data",
                             AssetType::Of<Ticwork::Cindervale::CurrencyAssetData>(), true)));
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->GameCurrencyImageName, "ui_icon_currency_game");
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(ShippedArchivesTest, TheBuildFillsTheShippedFolderAndRepackingKeepsEveryHash) {
    const fs::path app = TestSupport::AppPath();
    if (app.empty()) GTEST_SKIP() << "no app in this build";
    // The build tree is found from the app: for an app at build/x/app the archives lie in
    // build/x/Shipped, and the tools in build/tools.
    const fs::path shipped = app.parent_path() / "Shipped" / "Bundles" / "Android";
    std::string error;
    auto built = Engine::ArchivePacker::ReadManifest(shipped, &error);
    ASSERT_TRUE(built) << error;
    ASSERT_FALSE(built->Entries().empty());
    const fs::path pack = app.parent_path().parent_path() / "tools" / "pack" / "cindervale_pack";
    ASSERT_TRUE(fs::exists(pack)) << pack;

    const fs::path out = fs::temp_directory_path() / ("cindervale-shipped-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    // The command goes through a shell, so each path is quoted, and the listing is caught in a
    // file to be read back.
    const std::string listCommand =
        TestSupport::Quoted(pack) + " --list " + TestSupport::Quoted(shipped) + " > " + TestSupport::Quoted(out / "list.txt");
    ASSERT_EQ(std::system(listCommand.c_str()), 0);
    const std::string listing = TestSupport::ReadText(out / "list.txt");
    // Checks the manifest against both the tool's listing and the disk: each archive it names must
    // be listed and be a regular file, also where the name contains a slash.
    for (const auto& entry : built->Entries()) {
        EXPECT_NE(listing.find(entry.name), std::string::npos) << entry.name << " missing from\n" << listing;
        EXPECT_TRUE(fs::is_regular_file(shipped / entry.name)) << entry.name;
    }
    EXPECT_NE(listing.find("config_files"), std::string::npos);

    // The sources baked with the art and packed again, as the build does, give the same bytes.
    const fs::path art = app.parent_path().parent_path() / "tools" / "art" / "cindervale_art";
    ASSERT_TRUE(fs::exists(art)) << art;
    // The tool takes the archive sources, the art and the output folder, in that order. Baking
    // comes before packing because the shipped archives were packed from baked sources; the plain
    // ones would give other bytes.
    const std::string bakeCommand = TestSupport::Quoted(art) + " " +
                                    TestSupport::Quoted(TestSupport::SourceDir() / "data" / "Archives") + " " +
                                    TestSupport::Quoted(TestSupport::SourceDir() / "art") + " " +
                                    TestSupport::Quoted(out / "baked") + " > /dev/null";
    ASSERT_EQ(std::system(bakeCommand.c_str()), 0);
    const std::string packCommand = TestSupport::Quoted(pack) + " " + TestSupport::Quoted(out / "baked") + " " +
                                    TestSupport::Quoted(out / "again") + " > /dev/null";
    ASSERT_EQ(std::system(packCommand.c_str()), 0);
    auto again = Engine::ArchivePacker::ReadManifest(out / "again", &error);
    ASSERT_TRUE(again) << error;
    // Comparing the names as well catches an archive that only the new packing has, which the loop
    // over the built entries would miss.
    EXPECT_EQ(again->AllNames(), built->AllNames());
    for (const auto& entry : built->Entries()) EXPECT_EQ(again->Hash(entry.name), entry.hash) << entry.name;
    fs::remove_all(out);
}

TEST(AssetBundleServiceText, SizeTextHasAtMostTwoDecimals) {
    // The unit is a million bytes, not 1048576: 1234567 / 1000000 is 1.234567, cut to 1.23, where
    // the binary unit would give about 1.18. Trailing zeros go, and the point with them, so
    // 2000000 gives 2 and not 2.00.
    EXPECT_EQ(AssetBundleService::SizeText(1234567), "1.23");
    EXPECT_EQ(AssetBundleService::SizeText(500000), "0.5");
    EXPECT_EQ(AssetBundleService::SizeText(2000000), "2");
}

} // namespace
