/*
 * Exercises the path from content archives to usable props: data objects and their GUID
 * references, the ordered table that stores them, and the service that fills its tables from
 * archives and hands out pooled prop instances. The fixture connects the database to an in-memory
 * archive and a real pool service; a test adds assets, runs a build, and then reads the tables or
 * asks for a prop. Failures are expected to show up as log entries and empty results while the
 * tasks still complete successfully. No test steps the runtime, so the tasks have to be finished
 * when the calls return.
 */
#include "kernel/DataReference.h"
#include "kernel/DatabaseService.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "kernel/ObjectData.h"
#include "kernel/ObjectDatabase.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/ProductData.h"
#include "kernel/PropInstanceBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"

#include "KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;
using Brasswick::Core::Objects::LevelBaseData;
using Brasswick::Core::Objects::PropInstanceBase;
using Cindervale::PropData;
using Engine::GameObject;
using Engine::LogLevel;

std::shared_ptr<ObjectData> Data(const std::string& guid) {
    auto data = std::make_shared<ObjectData>();
    data->GUID = guid;
    return data;
}

std::shared_ptr<DataReference> Reference(const std::string& guid) {
    auto reference = std::make_shared<DataReference>();
    reference->ReferenceGUID = guid;
    return reference;
}

// ---- data assets and references ---------------------------------------------

TEST(ObjectDataTest, GuidsAreLowerCaseAndUnique) {
    // The two objects get their GUIDs by different routes, an explicit call and the asset-created
    // hook, and both routes must leave a usable one.
    ObjectData a;
    ObjectData b;
    a.CreateGUID();
    b.OnAssetCreated();
    EXPECT_TRUE(Engine::Guid::IsValidText(a.GUID));
    // 32 hexadecimal digits plus four hyphens.
    EXPECT_EQ(a.GUID.size(), 36u);
    for (char c : a.GUID)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-') << a.GUID;
    EXPECT_NE(a.GUID, b.GUID);
}

// Comparing the shared pointers checks identity and comparing what they point to checks content:
// both routes give a separate object with the same GUID.
TEST(ObjectDataTest, ReferencesHoldOnlyTheGuidAndAreNeverShared) {
    auto level = Data("5f0c1c36-0000-4000-8000-000000000001");
    auto first = level->CreateReference();
    auto second = DataReference::GetReferenceFromObject(level);
    EXPECT_EQ(first->ReferenceGUID, level->GUID);
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(DataReference().ReferenceGUID, "");
    // The exact text shows that a reference is stored as its GUID alone, with nothing of the
    // target embedded in it.
    EXPECT_EQ(Engine::Json::ToText(*first), R"({"ReferenceGUID":"5f0c1c36-0000-4000-8000-000000000001"})");

    auto references = DataReference::GetReferencesFromDataObjects(std::vector<std::shared_ptr<ObjectData>>{Data("x"), Data("y")});
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0]->ReferenceGUID, "x");
    EXPECT_EQ(references[1]->ReferenceGUID, "y");
}

TEST(ObjectDataTest, AProductWithoutEditorValuesCostsTen) {
    EXPECT_EQ(Cindervale::ProductData().CollectablePrice, 10);
}

// The keys go in as c, a, b, so a table that sorted them would fail the order check below.
TEST(ObjectDatabaseTest, KeepsInsertionOrderAndRefusesDuplicates) {
    ObjectDatabase<ObjectData> table;
    EXPECT_TRUE(table.GetAllObjects().empty());
    EXPECT_EQ(table.FetchObject("absent"), nullptr);

    auto c = Data("c");
    table.AddObject("c", c);
    table.AddObject("a", Data("a"));
    table.AddObject("b", Data("b"));
    // The refused object must leave the stored one in place, which the fetch below confirms by
    // pointer.
    EXPECT_THROW(table.AddObject("c", Data("other")), ArgumentException);

    EXPECT_EQ(table.FetchObject("c"), c);
    std::vector<std::string> order;
    for (const auto& entry : table.GetAllObjects())
        order.push_back(entry->GUID);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));

    // References that are null or match nothing are skipped without leaving a gap. The result
    // follows the order of the request, b then c, although the table holds c first.
    auto found = table.GetObjectsFromReferences({Reference("b"), Reference("missing"), nullptr, Reference("c")});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GUID, "b");
    EXPECT_EQ(found[1]->GUID, "c");

    table.Clear();
    EXPECT_TRUE(table.GetAllObjects().empty());
    // Would throw if Clear emptied the list but kept the old keys.
    table.AddObject("c", Data("c"));
    EXPECT_EQ(table.Count(), 1u);
}

// ---- the content tables -----------------------------------------------------

class DatabaseServiceTest : public ::testing::Test {
protected:
    // Both services have to be set before a build or a GetProp that relies on them.
    void SetUp() override {
        pools = GameObject::Create("Container")->AddComponent<ObjectPoolService>();
        archive = std::make_shared<InMemoryAssetBundleService>();
        database.SetAssetBundleService(archive);
        database.SetObjectPoolService(pools);
    }

    static std::shared_ptr<LevelBaseData> Level(const std::string& guid, const std::string& scene) {
        auto level = std::make_shared<LevelBaseData>();
        level->GUID = guid;
        level->SceneName = scene;
        return level;
    }
    // MetadataId is the key in the prop table; TemplateName is the asset name under which the
    // model is looked up. The two may differ, as "hat" and "HatModel" do below.
    static std::shared_ptr<PropData> Prop(const std::string& id, const std::string& templateName) {
        auto prop = std::make_shared<PropData>();
        prop->MetadataId = id;
        prop->TemplateName = templateName;
        return prop;
    }
    // A prop model in the archive "prop_models"; `withComponent` false models a broken template.
    std::shared_ptr<GameObject> AddModel(const std::string& name, bool withComponent) {
        std::shared_ptr<GameObject> model(GameObject::CreateDetached(name));
        // Added in both cases, so a broken template can still be pooled and fails only at the
        // search for its prop component.
        model->AddComponent<BWPoolableObject>();
        if (withComponent)
            model->AddComponent<PropInstanceBase>();
        archive->AddAsset(AssetBundleNames::prop_models, name, model);
        return model;
    }
    static bool Completed(const Engine::Task<void>& task) { return task.IsCompletedSuccessfully(); }

    // Declaration order counts: the runtime exists before the log and the services and is
    // destroyed after them.
    SteppedRuntime runtime;
    LogRecorder log;
    ObjectPoolService* pools = nullptr;
    std::shared_ptr<InMemoryAssetBundleService> archive;
    DatabaseService database;
};

TEST_F(DatabaseServiceTest, TablesStartEmpty) {
    EXPECT_TRUE(database.Levels->GetAllObjects().empty());
    EXPECT_TRUE(database.Props->GetAllObjects().empty());
    database.BuildUnitDB();
    EXPECT_TRUE(database.Units->GetAllObjects().empty());
}

// Builds of the level table add to what is there instead of replacing it. Level "g-1" is in both
// archives; the copy from the first build, with scene "Day1", stays, so four levels give three
// entries.
TEST_F(DatabaseServiceTest, LevelsAccumulateAndTheFirstOfAGuidStays) {
    archive->AddAsset("day_content", "Level1", Level("g-1", "Day1"));
    archive->AddAsset("day_content", "Level2", Level("g-2", "Day2"));
    archive->AddAsset(AssetBundleNames::stages, "Level1Again", Level("g-1", "Other"));
    archive->AddAsset(AssetBundleNames::stages, "Level3", Level("g-3", "Day3"));
    // Not a level: left out of the level table.
    archive->AddAsset(AssetBundleNames::stages, "AProp", Prop("p", "m"));

    ASSERT_TRUE(Completed(database.BuildLevelDB("day_content")));
    ASSERT_TRUE(Completed(database.BuildLevelDB(AssetBundleNames::stages)));

    EXPECT_EQ(database.Levels->Count(), 3u);
    EXPECT_EQ(database.Levels->FetchObject("g-1")->SceneName, "Day1");
    // The request names g-3 first, so the first result is Day3 despite the table order.
    EXPECT_EQ(database.Levels->GetObjectsFromReferences({Reference("g-3"), Reference("g-1")})[0]->SceneName, "Day3");
}

// A build whose archive is gone logs an error and leaves the table as it was, so the one prop
// loaded earlier survives. The old content may therefore be dropped only once the archive is known
// to exist.
TEST_F(DatabaseServiceTest, AMissingArchiveAddsNothingAndKeepsTheTables) {
    archive->AddAsset(AssetBundleNames::props, "p1", Prop("p1", "m"));
    ASSERT_TRUE(Completed(database.BuildPropDB()));
    archive->RemoveBundle(AssetBundleNames::props);

    EXPECT_TRUE(Completed(database.BuildPropDB()));
    EXPECT_TRUE(Completed(database.BuildLevelDB("nowhere")));

    EXPECT_EQ(database.Props->Count(), 1u);
    EXPECT_TRUE(database.Levels->GetAllObjects().empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "from bundle nowhere failed, bundle doesn't exist"));
}

// Unlike levels, props are replaced by each build that finds its archive.
TEST_F(DatabaseServiceTest, APropRebuildStartsFromScratch) {
    archive->AddAsset(AssetBundleNames::props, "p1", Prop("p1", "m"));
    ASSERT_TRUE(Completed(database.BuildPropDB()));
    archive->RemoveBundle(AssetBundleNames::props);
    // Adding an asset brings the removed archive back, now with p2 alone in it.
    archive->AddAsset(AssetBundleNames::props, "p2", Prop("p2", "m"));

    ASSERT_TRUE(Completed(database.BuildPropDB()));

    EXPECT_EQ(database.Props->FetchObject("p1"), nullptr);
    EXPECT_NE(database.Props->FetchObject("p2"), nullptr);
}

// The table itself throws on a repeated key, but a prop build must turn that into a warning and go
// on: "bow" is loaded all the same and the task does not fail.
TEST_F(DatabaseServiceTest, ADuplicatePropIdIsLoggedAndTheFirstKept) {
    auto first = Prop("hat", "hat_a");
    archive->AddAsset(AssetBundleNames::props, "hat_a", first);
    archive->AddAsset(AssetBundleNames::props, "hat_b", Prop("hat", "hat_b"));
    archive->AddAsset(AssetBundleNames::props, "bow", Prop("bow", "bow"));

    Engine::Task<void> build = database.BuildPropDB();

    EXPECT_TRUE(Completed(build));
    EXPECT_EQ(database.Props->FetchObject("hat"), first);
    EXPECT_NE(database.Props->FetchObject("bow"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Duplicate prop id hat"));
}

// The id leads to the prop data, the data to the model in the archive, and the model to a pool
// that supplies the instance.
TEST_F(DatabaseServiceTest, GetPropAnswersAPooledInstanceCarryingItsData) {
    auto hat = Prop("hat", "HatModel");
    archive->AddAsset(AssetBundleNames::props, "hat", hat);
    std::shared_ptr<GameObject> model = AddModel("HatModel", true);
    ASSERT_TRUE(Completed(database.BuildPropDB()));

    Engine::Task<Engine::Ref<PropInstanceBase>> task = database.GetProp("hat");

    ASSERT_TRUE(task.IsCompletedSuccessfully());
    PropInstanceBase* prop = task.Result().Get();
    ASSERT_NE(prop, nullptr);
    // Compared by pointer: the instance shares the table's data object and does not hold a copy.
    EXPECT_EQ(prop->InstanceData, hat);
    EXPECT_EQ(prop->PropData(), hat);
    // The template itself must not be handed out. It serves as the key of its pool, which holds
    // one object after this single request.
    EXPECT_NE(prop->gameObject(), model.get());
    ASSERT_NE(pools->GetPool(model.get()), nullptr);
    EXPECT_EQ(pools->GetPool(model.get())->GetObjectCount(), 1);
}

// The name becomes the suffix of the generated test, so it must keep to characters that GoogleTest
// accepts there; the error is the text looked for in the log.
struct MissingPropCase {
    const char* name;
    const char* propId;
    const char* error;
};

class MissingPropTest : public DatabaseServiceTest, public ::testing::WithParamInterface<MissingPropCase> {};

TEST_P(MissingPropTest, AnswersNoneAndCreatesNothing) {
    archive->AddAsset(AssetBundleNames::props, "ghost", Prop("ghost", "NoSuchModel"));
    ASSERT_TRUE(Completed(database.BuildPropDB()));
    // Counted after the build, so that a difference can only come from GetProp.
    const size_t before = GameObject::AllObjects().size();

    Engine::Task<Engine::Ref<PropInstanceBase>> task = database.GetProp(GetParam().propId);

    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(log.Has(LogLevel::Error, GetParam().error));
    EXPECT_EQ(GameObject::AllObjects().size(), before);
}

// The two cases stop at different stages: "nope" has no entry in the table, while "ghost" has one
// whose model is not in the archive.
INSTANTIATE_TEST_SUITE_P(Cases, MissingPropTest,
                         ::testing::Values(MissingPropCase{"UnknownId", "nope", "Unable to fetch prop with id nope"},
                                           MissingPropCase{"MissingTemplate", "ghost",
                                                           "Unable to find prop with id ghost in prop DB"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the failure comes after an instance was taken from the pool, because the missing component
// is noticed only on the instance. It has to go back to the pool, or each failed request would
// leave an active object in the scene.
TEST_F(DatabaseServiceTest, ATemplateWithoutAPropComponentLeavesNoStrayInstance) {
    archive->AddAsset(AssetBundleNames::props, "rock", Prop("rock", "RockModel"));
    std::shared_ptr<GameObject> model = AddModel("RockModel", false);
    ASSERT_TRUE(Completed(database.BuildPropDB()));

    Engine::Task<Engine::Ref<PropInstanceBase>> task = database.GetProp("rock");

    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
    std::shared_ptr<BWObjectPool> pool = pools->GetPool(model.get());
    ASSERT_NE(pool, nullptr);
    // The one instance made is back in its pool, inactive under the holder.
    EXPECT_EQ(pool->GetObjectCount(), 1);
    // With false the list leaves out inactive objects, so a count of one together with an empty
    // list means that the instance is switched off.
    EXPECT_TRUE(pool->_GetAllObjects(false).empty());
    for (GameObject* object : GameObject::AllObjects(false))
        EXPECT_EQ(object->name().find("RockModel"), std::string::npos) << object->name();
}

TEST_F(DatabaseServiceTest, WithoutServicesBuildsAndPropsFailSoftly) {
    DatabaseService bare;
    EXPECT_TRUE(Completed(bare.BuildPropDB()));
    // Put into the table by hand, because the build had no archive to read. The request then gets
    // past the id lookup and reaches the missing service.
    bare.Props->AddObject("p", Prop("p", "m"));
    Engine::Task<Engine::Ref<PropInstanceBase>> task = bare.GetProp("p");
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(log.Has(LogLevel::Error, "No asset bundle service"));
}

} // namespace
} // namespace KernelServicesTest
