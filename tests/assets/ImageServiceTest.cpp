// The image service over archives built in code: late-bound atlas requests served one per
// frame, the atlas table's order, clean-up, the image definition and the object image map.
#include "assets/CindervaleImageService.h"
#include "assets/ImageService.h"
#include "assets/ObjectImageMap.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/io/Paths.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Brasswick::Core::ImageService;
using Brasswick::Core::InMemoryAssetBundleService;
using Cindervale::CindervaleImageService;
using Cindervale::ObjectImageMap;
using TestSupport::LogLines;

namespace {

// Counts asset loads by name; a held asset answers only once it is let go.
class CountingArchives : public InMemoryAssetBundleService {
public:
    // The count goes up as the call starts, before the wait, so a test can tell a load that has
    // begun from one that was not asked for. After the wait the in-memory archive answers as
    // usual.
    Task<std::shared_ptr<void>> GetAssetOfType(std::string bundleName, std::string assetName,
                                               Brasswick::Core::AssetType type, bool logError) override {
        ++loads[assetName];
        if (auto held = holds.find(assetName); held != holds.end()) {
            // The wait ends when Release completes the source. The entry stays in holds
            // afterwards, so a later load of the same name awaits a task that is already complete.
            Task<void> wait = held->second.Task();
            co_await wait;
        }
        co_return co_await InMemoryAssetBundleService::GetAssetOfType(bundleName, assetName, type, logError);
    }
    // emplace leaves an existing entry alone, so holding a name a second time, even after its
    // release, does not hold it again.
    void Hold(const std::string& assetName) { holds.emplace(assetName, TaskCompletionSource<void>()); }
    void Release(const std::string& assetName) { holds.at(assetName).SetResult(); }

    std::map<std::string, int> loads;
    std::map<std::string, TaskCompletionSource<void>> holds;
};

// An atlas without pixels holding the named sprites.
std::shared_ptr<SpriteAtlas> MakeAtlas(const std::string& name, const std::vector<std::string>& sprites) {
    std::string json = R"({"name": ")" + name + R"(", "size": [256, 32], "sprites": [)";
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (i) json += ",";
        // Sprites stand in one row of 32-pixel cells: for {"x", "y"} the first is at x 0 and the
        // second at x 32, and the 256-pixel width has room for eight. Names go into the JSON
        // unescaped, so they must not contain quotes or backslashes.
        json += R"({"name": ")" + sprites[i] + R"(", "x": )" + std::to_string(i * 32) + R"(, "y": 0, "w": 32, "h": 32})";
    }
    json += "]}";
    return SpriteRegistry::ParseAtlas(name + ".json", json);
}

class ImageServiceTest : public ::testing::Test {
protected:
    // The registry and the definition suffix are static and would carry over from one test to the
    // next, so both are cleared first. The archives are filled before the service gets them.
    // "shared" goes into both the icons and the dragons atlas, which the look-up order test needs.
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        SpriteRegistry::Clear();
        ImageService::DefinitionSuffix().clear();
        archives = std::make_shared<CountingArchives>();
        AddAtlas("hd/bundled_atlases", ImageService::kIconsUIAtlasName, {"gem", "shared"});
        AddAtlas("hd/bundled_atlases", CindervaleImageService::kAttractionsUIAtlasName, {"nest_001"});
        AddAtlas("hd/bundled_atlases", CindervaleImageService::kDragonsUIAtlasName, {"dragon_head_001", "shared"});
        AddAtlas("hd/bundled_atlases", "Late_A", {"a"});
        AddAtlas("hd/bundled_atlases", "Late_B", {"b"});
        service = std::make_shared<CindervaleImageService>();
        service->SetAssetBundleService(archives);
        ASSERT_TRUE(service->Initialize().IsCompleted());
    }
    void TearDown() override {
        service.reset();
        SpriteRegistry::Clear();
        ImageService::DefinitionSuffix().clear();
        Runtime::Instance().Shutdown();
    }

    void AddAtlas(const std::string& bundle, const std::string& name, const std::vector<std::string>& sprites) {
        archives->AddAsset(bundle, name, MakeAtlas(name, sprites));
    }
    void LoadAtlases() {
        Task<void> loaded = service->LoadSpriteAtlases();
        // These are bare runtime steps without the service's Tick, so serving queued requests is
        // left to Frame. Ten steps bound the loop if the load hangs.
        for (int i = 0; i < 10 && !loaded.IsCompleted(); ++i) Runtime::Instance().Step(16);
        ASSERT_TRUE(loaded.IsCompleted());
        // Result rethrows what the load threw, so a failed load fails the test here instead of
        // passing as merely completed.
        loaded.Result();
    }
    // One frame as the container runs it: the service's tick, then the engine's frame.
    void Frame() {
        service->Tick();
        Runtime::Instance().Step(16);
    }
    ImageService::AtlasCallback Record() {
        return [this](ImageService::Atlas atlas) { answered.push_back(atlas ? atlas->name() : "null"); };
    }

    std::shared_ptr<CountingArchives> archives;
    std::shared_ptr<CindervaleImageService> service;
    std::vector<std::string> answered;
};

TEST_F(ImageServiceTest, TwoRequestsOfOneFrameAreServedInTwoFramesOldestFirst) {
    LoadAtlases();
    LogLines log;
    // Screens name atlases the registry lacks: it asks the service, which only queues.
    EXPECT_FALSE(SpriteRegistry::Find("Late_A:a"));
    EXPECT_FALSE(SpriteRegistry::Find("Late_B:b"));
    EXPECT_EQ(log.Count("[ImageService][RequestAtlas] atlas name: Late_A"), 1u);
    EXPECT_EQ(service->queuedRequestCount(), 2u);
    // operator[] adds a missing name with a count of 0, so an atlas that was never loaded reads as
    // 0.
    EXPECT_EQ(archives->loads["Late_A"], 0);

    // One Tick takes one request: Late_A is bound in this frame while Late_B, asked for second, is
    // still unknown to the registry.
    Frame();
    EXPECT_TRUE(SpriteRegistry::Find("Late_A:a"));
    EXPECT_FALSE(SpriteRegistry::FindAtlas("Late_B"));
    Frame();
    EXPECT_TRUE(SpriteRegistry::Find("Late_B:b"));
    EXPECT_EQ(service->queuedRequestCount(), 0u);
    // Late atlases join the table after the three of the start-up.
    ASSERT_EQ(service->spriteAtlases().size(), 5u);
    EXPECT_EQ(service->spriteAtlases()[3].first, "Late_A");
    EXPECT_EQ(service->spriteAtlases()[4].first, "Late_B");
}

TEST_F(ImageServiceTest, ASlowAtlasDoesNotHoldBackTheNextRequest) {
    LoadAtlases();
    // Frame one starts Late_A, which hangs on the hold; frame two starts Late_B, which answers at
    // once. The expected list is therefore in order of completion, not of request.
    archives->Hold("Late_A");
    service->RequestAtlas("Late_A", Record());
    service->RequestAtlas("Late_B", Record());
    Frame();
    Frame();
    EXPECT_EQ(answered, (std::vector<std::string>{"Late_B"}));
    archives->Release("Late_A");
    Frame();
    EXPECT_EQ(answered, (std::vector<std::string>{"Late_B", "Late_A"}));
}

TEST_F(ImageServiceTest, ALoadedAtlasAnswersInItsFrameWithoutAnArchiveLoad) {
    LoadAtlases();
    ASSERT_EQ(archives->loads[ImageService::kIconsUIAtlasName], 1);
    service->RequestAtlas(ImageService::kIconsUIAtlasName, Record());
    Frame();
    EXPECT_EQ(answered, (std::vector<std::string>{ImageService::kIconsUIAtlasName}));
    EXPECT_EQ(archives->loads[ImageService::kIconsUIAtlasName], 1);
}

TEST_F(ImageServiceTest, RequestsBeforeTheAtlasArchiveIsLoadedWait) {
    service->RequestAtlas("Late_A", Record());
    // Five ticks would be more than enough for one request, so the empty list and the zero count
    // show that it is kept back, not just slow. It is not dropped either: the first frame after
    // LoadAtlases answers it.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(archives->loads["Late_A"], 0);
    LoadAtlases();
    Frame();
    EXPECT_EQ(answered, (std::vector<std::string>{"Late_A"}));
}

TEST_F(ImageServiceTest, AMissingAtlasIsLoggedAndItsCallbackNeverRuns) {
    LoadAtlases();
    LogLines log;
    service->RequestAtlas("Nowhere", Record());
    // The second frame shows that the failed request is not tried and logged again.
    Frame();
    Frame();
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(log.Count("[ImageService] The atlas Nowhere doesn't exist"), 1u);
}

TEST_F(ImageServiceTest, ANameInSeveralAtlasesGivesTheIconsSprite) {
    LoadAtlases();
    auto shared = service->GetImage("shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->atlas, ImageService::kIconsUIAtlasName);
    EXPECT_EQ(shared->qualifiedName(), std::string(ImageService::kIconsUIAtlasName) + ":shared");
    // The registry's plain names agree: first-bound atlas first.
    EXPECT_EQ(SpriteRegistry::Find("shared")->atlas, ImageService::kIconsUIAtlasName);
    EXPECT_EQ(service->GetImage("dragon_head_001")->atlas, CindervaleImageService::kDragonsUIAtlasName);
    EXPECT_FALSE(service->GetImage("nothing"));
}

TEST_F(ImageServiceTest, AfterCleanupNothingIsFoundAndQueuedCallbacksNeverRun) {
    LoadAtlases();
    // Cleanup meets two kinds of unfinished request here: Late_A has left the queue and waits for
    // its archive, Late_B is still queued. Neither callback may run afterwards.
    archives->Hold("Late_A");
    service->RequestAtlas("Late_A", Record());
    Frame(); // Late_A is loading
    service->RequestAtlas("Late_B", Record());
    service->Cleanup();

    for (const char* name : {"gem", "shared", "nest_001", "dragon_head_001"}) EXPECT_FALSE(service->GetImage(name));
    EXPECT_FALSE(SpriteRegistry::FindAtlas(ImageService::kIconsUIAtlasName));
    EXPECT_FALSE(service->iconsUIAtlas());
    EXPECT_EQ(service->queuedRequestCount(), 0u);
    // The load that was in flight now completes, after Cleanup. Its atlas must neither reach the
    // callback nor slip into the emptied table.
    archives->Release("Late_A");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(answered.empty());
    EXPECT_TRUE(service->spriteAtlases().empty());

    // Loaded again, everything answers, and a screen naming a dropped atlas asks again.
    LoadAtlases();
    EXPECT_TRUE(service->GetImage("gem"));
    EXPECT_FALSE(SpriteRegistry::Find("Late_B:b"));
    Frame();
    EXPECT_TRUE(SpriteRegistry::Find("Late_B:b"));
}

TEST_F(ImageServiceTest, TheDefinitionPicksTheArchiveFolder) {
    struct Case {
        std::string before;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{"", "hd"}, {"ld", "ld"}}) {
        SCOPED_TRACE(c.before);
        SpriteRegistry::Clear();
        // This also drops the atlases SetUp added. Only icons atlases are put back, so LoadAtlases
        // has to complete with the attractions and dragons atlases absent.
        archives->Clear();
        archives->loads.clear();
        AddAtlas("hd/bundled_atlases", ImageService::kIconsUIAtlasName, {"hd_only"});
        AddAtlas("ld/bundled_atlases", ImageService::kIconsUIAtlasName, {"ld_only"});
        // The suffix must be set before Initialize, which fills an empty one with "hd" and keeps
        // "ld".
        ImageService::DefinitionSuffix() = c.before;
        service = std::make_shared<CindervaleImageService>();
        service->SetAssetBundleService(archives);
        ASSERT_TRUE(service->Initialize().IsCompleted());
        EXPECT_EQ(ImageService::DefinitionSuffix(), c.expected);
        LoadAtlases();
        // Exactly one archive is loaded, so the folder of the other definition was not touched;
        // the sprite names hd_only and ld_only then tell which of the two same-named atlases was
        // read.
        EXPECT_EQ(archives->loadedBundles(), (std::vector<std::string>{c.expected + "/bundled_atlases"}));
        EXPECT_TRUE(service->GetImage(c.expected + "_only"));
    }
}

TEST_F(ImageServiceTest, TheLastMapOfTheArchiveWins) {
    auto first = std::make_shared<ObjectImageMap>();
    first->CurrencyImageMap["coin"] = "first";
    auto last = std::make_shared<ObjectImageMap>();
    last->CurrencyImageMap["coin"] = "last";
    archives->AddAsset(ImageService::object_image_maps, "A", first);
    archives->AddAsset(ImageService::object_image_maps, "B", last);
    LoadAtlases();
    EXPECT_EQ(service->ActiveObjectImageMap, last);
}

TEST_F(ImageServiceTest, WithoutAMapLookupsWarnAndFindNothing) {
    LoadAtlases();
    LogLines log;
    EXPECT_FALSE(service->CheckImageMap());
    EXPECT_EQ(service->GetCurrencyImageName("coin"), "");
    EXPECT_EQ(service->GetModifierCategoryImageName("shrd_category_generator_speed_additive"), "");
    EXPECT_EQ(log.Count("[ImageService] The activeObjectImageMap it's not setup."), 3u);
}

TEST_F(ImageServiceTest, SpriteTablesFindByNameAndLogMisses) {
    ImageService::SpriteTable table;
    ImageService::FetchFromSpriteAtlas(table, *MakeAtlas("Sheet", {"x", "y"}));
    ASSERT_EQ(table.size(), 2u);
    LogLines log;
    EXPECT_EQ(ImageService::FetchFromDictionary(table, "y")->name, "y");
    EXPECT_FALSE(ImageService::FetchFromDictionary(table, "z"));
    EXPECT_FALSE(ImageService::FetchFromDictionary(table, ""));
    EXPECT_EQ(log.Count("[ImageService] Attempt to find image z failed"), 1u);
    // The shorter text matches the lines of both misses, "z" and the empty name, while the hit on
    // "y" logs nothing.
    EXPECT_EQ(log.Count("Attempt to find image"), 2u);
}

TEST_F(ImageServiceTest, SpriteTablesFromSheetsRawSpritesAndResourceAtlases) {
    using Bundles = Brasswick::Core::AssetBundles::AssetBundleService::eBundleNames;
    const std::string models = "dragon_models";
    AddAtlas(models, "Sheet_A", {"wing", "tail"});
    // The asset is called Loose but its sprite "badge(Clone)", so the key "badge" shows that the
    // table goes by the sprite's name. It belongs to no atlas, hence the empty text after
    // "badge=".
    Sprite loose;
    loose.name = "badge(Clone)";
    archives->AddAsset(models, "Loose", std::make_shared<Sprite>(loose));
    AddAtlas(models, "Sheet_B", {"tail", "horn"});
    // An asset that is neither a sprite nor an atlas must be passed over in silence; the log is
    // checked for that below.
    archives->AddAsset(models, "Map", std::make_shared<ObjectImageMap>());
    LogLines log;
    auto keys = [](const ImageService::SpriteTable& table) {
        std::vector<std::string> out;
        for (const auto& [name, sprite] : table) out.push_back(name + "=" + sprite.atlas);
        return out;
    };

    // Every sprite of every asset, in the archive's order: a later sheet's sprite replaces one of
    // the same name; the engine's "(Clone)" suffix is not part of the key.
    ImageService::SpriteTable sheets;
    Task<void> fetched = service->FetchFromSpriteSheet(Bundles::dragon_models, sheets);
    ASSERT_TRUE(fetched.IsCompleted());
    fetched.Result();
    // Sheet_A gives wing and tail, Loose gives badge, then Sheet_B replaces tail and adds horn.
    // That leaves four keys from five sprites.
    EXPECT_EQ(keys(sheets), (std::vector<std::string>{"badge=", "horn=Sheet_B", "tail=Sheet_B", "wing=Sheet_A"}));
    // Only the assets that are sprites themselves.
    ImageService::SpriteTable raw;
    fetched = service->FetchRawSpriteList(Bundles::dragon_models, raw);
    ASSERT_TRUE(fetched.IsCompleted());
    EXPECT_EQ(keys(raw), std::vector<std::string>{"badge="});
    // front() is evaluated only when the check fails, so an empty log is no problem here.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // An archive that is not there fills nothing and says so.
    ImageService::SpriteTable none;
    fetched = service->FetchFromSpriteSheet(Bundles::gacha_chests, none);
    ASSERT_TRUE(fetched.IsCompleted());
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(log.Count("Attempt to get bundle gacha_chests failed, bundle doesn't exist"), 1u);

    // An atlas sheet of the shipped resources, by its folder and name.
    Paths::SetDataRoot(TestSupport::SourceDir() / "data");
    ImageService::SpriteTable showcase;
    EXPECT_TRUE(ImageService::FetchFromSpriteAtlas(showcase, "Atlases", "Showcase"));
    EXPECT_TRUE(showcase.contains("Gem"));
    EXPECT_TRUE(showcase.contains("Flag"));
    EXPECT_FALSE(ImageService::FetchFromSpriteAtlas(showcase, "Atlases/", "Missing"));
    EXPECT_EQ(log.Count("Atlas sheet 'Atlases/Missing.json' cannot be read"), 1u);
    // The data root is shared by the whole process. Only EXPECTs follow the call that set it, and
    // they do not leave the test, so the reset is reached even if one fails.
    Paths::SetDataRoot({});
}

} // namespace
