// Typed data assets: loading by path, load-all under a folder, references to other assets,
// and errors that name the file and the place inside it.
#include "engine/assets/DataAsset.h"
#include "tests/support/engine/TestPaths.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;

namespace {

// The initialisers are what a field keeps when the JSON leaves it out: Elder has no _growth and
// reads back as 1.0.
struct DragonStats : DataAsset {
    int _maxLevel = 1;
    double _growth = 1.0;
    std::vector<std::string> _colours;
    ENGINE_JSON_BASE(DragonStats, _maxLevel, _growth, _colours)
};

// Names DragonStats as its base in the macro, so the inherited fields are read from the same
// "fields" object: Elder sets both _maxLevel and _wisdom.
struct ElderStats : DragonStats {
    int _wisdom = 0;
    ENGINE_JSON_FIELDS(ElderStats, DragonStats, _wisdom)
};

// Covers references to a data asset, to a template and to its own type, plus a plain map, so one
// file can exercise them together.
struct Hatchery : DataAsset {
    AssetRef<DragonStats> _stats;
    AssetRef<Template> _egg;
    AssetRef<Hatchery> _next;
    std::map<std::string, int> _slots;
    ENGINE_JSON_BASE(Hatchery, _stats, _egg, _next, _slots)
};

// Data assets have no objects to point at.
struct Pointing : DataAsset {
    Ref<GameObject> _target;
    ENGINE_JSON_BASE(Pointing, _target)
};

// The "type" key in the JSON is matched against these class names; one that is not declared, such
// as Wyrm in the table below, is refused as unknown.
ENGINE_DATA_ASSET(DragonStats);
ENGINE_DATA_ASSET(ElderStats);
ENGINE_DATA_ASSET(Hatchery);
ENGINE_DATA_ASSET(Pointing);

// Keeps the order of the input, so comparing the result checks the sorting as well as which assets
// were found.
template <class T>
std::vector<std::string> Paths(const std::vector<std::shared_ptr<const T>>& assets) {
    std::vector<std::string> out;
    for (const auto& asset : assets) out.push_back(asset->path());
    return out;
}

class DataAssetTest : public ::testing::Test {
protected:
    // The listener is in place before anything loads, and the root moves to the test data so that
    // paths such as "Assets/Dragons/Ember" resolve there.
    void SetUp() override {
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            // Warnings are kept too, so a test that expects `errors` to be empty also demands a
            // load without warnings.
            if (level >= LogLevel::Warning) errors.push_back(text);
        });
        Resources::SetRoot(TestSupport::SourceDir() / "tests/engine/data");
    }
    // Caches, root and listener outlive the fixture. Left alone, cached assets would upset the
    // CachedCount checks of other tests, and the listener would still hold a pointer to a
    // destroyed fixture.
    void TearDown() override {
        DataAsset::ClearCache();
        Template::ClearCache();
        Resources::SetRoot({});
        Resources::ClearCache();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }
    bool Logged(std::string_view part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<std::string> errors;

private:
    int _logId = 0;
};

TEST_F(DataAssetTest, LoadsTypedAssetsOnceByPath) {
    auto ember = DataAsset::Load<DragonStats>("Assets/Dragons/Ember");
    ASSERT_TRUE(ember);
    EXPECT_EQ(ember->path(), "Assets/Dragons/Ember");
    EXPECT_EQ(ember->typeName(), "DragonStats");
    EXPECT_EQ(ember->_maxLevel, 30);
    EXPECT_EQ(ember->_growth, 1.5);
    EXPECT_EQ(ember->_colours, (std::vector<std::string>{"red", "gold"}));
    // Compares pointers, not contents: the second load has to hand back the very same object, and
    // so does the untyped LoadAny.
    EXPECT_EQ(DataAsset::Load<DragonStats>("Assets/Dragons/Ember"), ember);
    EXPECT_EQ(DataAsset::LoadAny("Assets/Dragons/Ember"), ember);

    // A derived type loads as itself and as its base, one object either way; missing keys keep defaults.
    auto elder = DataAsset::Load<ElderStats>("Assets/Dragons/Elder");
    ASSERT_TRUE(elder);
    EXPECT_EQ(elder->_maxLevel, 99);
    EXPECT_EQ(elder->_wisdom, 7);
    EXPECT_EQ(elder->_growth, 1.0);
    EXPECT_EQ(DataAsset::Load<DragonStats>("Assets/Dragons/Elder").get(), elder.get());
    // Five loads above touched two files, Ember and Elder, so the cache holds two entries whatever
    // type was asked for.
    EXPECT_EQ(DataAsset::CachedCount(), 2u);
    // The message after << is built only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DataAssetTest, LoadAllAnswersEveryAssetOfTheTypeUnderTheFolder) {
    // The search goes down into subfolders, which is how Sub/Frost is found, and ElderStats counts
    // because it derives from DragonStats.
    const auto stats = DataAsset::LoadAll<DragonStats>("Assets/Dragons");
    // Sorted by path; the hatchery, the text file and the broken file are not among them.
    EXPECT_EQ(Paths(stats), (std::vector<std::string>{"Assets/Dragons/Elder", "Assets/Dragons/Ember",
                                                      "Assets/Dragons/Sub/Frost"}));
    // A file that fails to read is logged and left out; the rest of the list still comes back.
    EXPECT_TRUE(Logged("Assets/Dragons/Broken.json: /fields/_maxLevel: expected integer, got string"));
    EXPECT_EQ(Paths(DataAsset::LoadAll<ElderStats>("Assets/Dragons")),
              (std::vector<std::string>{"Assets/Dragons/Elder"}));
    // Asking for the common base lets every readable asset through, so Nursery joins the three
    // dragons while Broken stays out.
    EXPECT_EQ(Paths(DataAsset::LoadAll<DataAsset>("Assets/Dragons")),
              (std::vector<std::string>{"Assets/Dragons/Elder", "Assets/Dragons/Ember", "Assets/Dragons/Nursery",
                                        "Assets/Dragons/Sub/Frost"}));
    EXPECT_TRUE(DataAsset::LoadAll<DragonStats>("Assets/Nowhere").empty());
}

TEST_F(DataAssetTest, AssetReferencesLoadTheirTargetsAndReadBack) {
    auto hatchery = DataAsset::Load<Hatchery>("Assets/Hatchery");
    ASSERT_TRUE(hatchery);
    // The reference resolves to the same cached object that a direct load returns, not to a copy.
    EXPECT_EQ(hatchery->_stats.Get(), DataAsset::Load<DragonStats>("Assets/Dragons/Ember").get());
    EXPECT_EQ(hatchery->_stats->_maxLevel, 30);
    ASSERT_TRUE(hatchery->_egg);
    EXPECT_EQ(hatchery->_egg->root()->name(), "Plain");
    // The load has to end although the file names itself, and the handle must reach the object
    // that was being loaded.
    EXPECT_EQ(hatchery->_next.Get(), hatchery.get()); // refers to itself
    EXPECT_EQ(hatchery->_slots, (std::map<std::string, int>{{"east", 1}, {"west", 3}}));
    // Compared with the file's own "fields" object, so references must be written back as they
    // were read, not expanded into the target's contents.
    EXPECT_EQ(hatchery->FieldsToJson(), (*Resources::LoadJson("Assets/Hatchery"))["fields"]);

    // A template's copy can be made straight from the handle.
    auto plain = hatchery->_egg->root();
    EXPECT_EQ(plain->transform()->childCount(), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// `what` labels the row in a failure, and `error` is the whole message after the file name, not
// just a part of it.
struct BadAsset {
    const char* what;
    const char* json;
    const char* error;
};

// Each place is a path of keys from the top of the file. List positions count from zero, so the 4
// in ["red", 4] is reported at /fields/_colours/1. The value 3000000000 is refused because int32
// ends at 2147483647.
const BadAsset kBadAssets[] = {
    {"missing type", R"({"fields": {"_maxLevel": 3}})", "missing \"type\" (the data asset's class name)"},
    {"unknown type", R"({"type": "Wyrm"})", "/type: unknown data asset class 'Wyrm'"},
    {"type not a string", R"({"type": ["DragonStats"]})", "/type: expected string, got array"},
    {"unknown key", R"({"type": "DragonStats", "feilds": {}})", "/feilds: unknown key (a data asset has \"type\" and \"fields\")"},
    {"bad list item", R"({"type": "DragonStats", "fields": {"_colours": ["red", 4]}})",
     "/fields/_colours/1: expected string, got number"},
    {"integer out of range", R"({"type": "DragonStats", "fields": {"_maxLevel": 3000000000}})",
     "/fields/_maxLevel: number 3000000000 is out of range for int32"},
    {"unknown field", R"({"type": "ElderStats", "fields": {"_wisdon": 1}})", "/fields/_wisdon: no field '_wisdon' in ElderStats"},
    {"missing asset", R"({"type": "Hatchery", "fields": {"_stats": {"asset": "Assets/Nope"}}})",
     "/fields/_stats: asset 'Assets/Nope' could not be loaded"},
    {"asset of another type", R"({"type": "Hatchery", "fields": {"_stats": {"asset": "Assets/Hatchery"}}})",
     "/fields/_stats: asset 'Assets/Hatchery' could not be loaded"},
    {"asset reference as text", R"({"type": "Hatchery", "fields": {"_egg": "Prefabs/Plain"}})",
     "/fields/_egg: expected {\"asset\": \"path\"}, got string"},
    {"object reference", R"({"type": "Pointing", "fields": {"_target": {"ref": "Body"}}})",
     "/fields/_target: object references are only read inside a template or scene"},
};

TEST_F(DataAssetTest, BadAssetsNameTheFileAndThePlace) {
    for (const BadAsset& bad : kBadAssets) {
        SCOPED_TRACE(bad.what);
        // Without this, a row that logs nothing could pass on the line left by the row before it.
        errors.clear();
        EXPECT_EQ(DataAsset::FromJson(Json::Value::parse(bad.json), "Assets/Inline.json"), nullptr);
        ASSERT_FALSE(errors.empty());
        // Takes the last line because a failed reference may log about its target first; the
        // message of the outer asset is the one under test.
        EXPECT_EQ(errors.back(), std::string("Assets/Inline.json: ") + bad.error);
    }

    // By path: the wrong type, a missing file.
    errors.clear();
    // Ember is a plain DragonStats, so asking for the derived type fails, whereas the opposite
    // direction works for Elder.
    EXPECT_EQ(DataAsset::Load<ElderStats>("Assets/Dragons/Ember"), nullptr);
    EXPECT_TRUE(Logged("Assets/Dragons/Ember.json: /type: 'DragonStats' is not a kind of ElderStats"));
    EXPECT_EQ(DataAsset::Load<DragonStats>("Assets/Hatchery"), nullptr);
    EXPECT_TRUE(Logged("Assets/Hatchery.json: /type: 'Hatchery' is not a kind of DragonStats"));
    EXPECT_EQ(DataAsset::Load<DragonStats>("Assets/None"), nullptr);
    EXPECT_TRUE(Logged("Assets/None"));
    // A failed load is not cached: the good one next to it still loads.
    EXPECT_EQ(DataAsset::Load<DragonStats>("Assets/Dragons/Broken"), nullptr);
    EXPECT_TRUE(DataAsset::Load<DragonStats>("Assets/Dragons/Ember"));
}

// The path passed in serves to name the file in errors: the asset's own path() stays empty and the
// cache count stays at zero.
TEST_F(DataAssetTest, FromJsonReadsAFreshUncachedAsset) {
    auto asset = DataAsset::FromJson(Json::Value::parse(R"({"type": "ElderStats", "fields": {"_wisdom": 3}})"),
                                     "Assets/Inline.json");
    ASSERT_TRUE(asset);
    // The call names no class, so the "type" key alone decides what is built; the cast proves that
    // it is a real ElderStats.
    auto* elder = dynamic_cast<ElderStats*>(asset.get());
    ASSERT_TRUE(elder);
    EXPECT_EQ(elder->_wisdom, 3);
    EXPECT_EQ(elder->path(), "");
    EXPECT_EQ(elder->typeName(), "ElderStats");
    EXPECT_EQ(DataAsset::CachedCount(), 0u);
}

} // namespace
