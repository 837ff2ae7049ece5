/*
 * Loads entity databases from files, text, an asset archive and code into a static-data store,
 * then checks what was registered, in which order, and how faulty input is reported. The fixture
 * gives each test a new store on its own event bus, a logger that records entries and a listener
 * that keeps the ids of each added event. What goes wrong while a database is read ends up in its
 * problems list. Null entries met while it loads go to the logger, and absent arrays to the engine
 * log. The resource root and the logger are process-wide, so the fixture resets both after each
 * test.
 */
#include "engine/assets/Resources.h"
#include "tests/support/engine/TestPaths.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/RarityData.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/StaticDataRegistry.h"
#include "idle/TagData.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "progression/AscensionRewardData.h"

#include "idle/StaticDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace EntitiesDatabaseTest {

using namespace Ticwork;
using StaticDataTestSupport::Bus;
using StaticDataTestSupport::EngineLogCapture;
using StaticDataTestSupport::RecordingLogger;

const std::filesystem::path TestData = TestSupport::SourceDir() / "tests/idle/data";

// Keeps one list of ids per event, empty ones included, so the number of batches is the number of
// events sent and their order is the order of registration.
struct AddedEvents {
    void OnAdded(StaticDataAddedEvent& event) {
        std::vector<std::string> ids;
        for (const auto& record : event.data())
            ids.push_back(record->id());
        batches.push_back(ids);
    }
    // Drops the events of arrays without records, so a test can name just the batches it expects.
    std::vector<std::vector<std::string>> NonEmpty() const {
        std::vector<std::vector<std::string>> nonEmpty;
        for (const auto& batch : batches)
            if (!batch.empty())
                nonEmpty.push_back(batch);
        return nonEmpty;
    }
    std::vector<std::vector<std::string>> batches;
};

std::vector<std::string> Ids(const auto& records) {
    std::vector<std::string> ids;
    for (const auto& record : records)
        ids.push_back(record->id());
    return ids;
}

// True only if a single line holds all the parts. Parts spread over several lines do not count, so
// a match ties the file, the position and the reason together.
bool AnyContains(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& part) { return line.find(part) != std::string::npos; });
    });
}

// Keys that have a record type plugged in (other subsystems add theirs over time).
size_t PluggedArrays() {
    size_t count = 0;
    // A key without a plugged-in record type gives null and is not counted, so the expected number
    // of events follows whatever is registered in this program.
    for (const StaticDataArrayInfo& info : StaticDataRegistry::Arrays())
        count += StaticDataRegistry::FindRecordType(info.key) != nullptr ? 1 : 0;
    return count;
}

class EntitiesDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root is read before it is replaced, so TearDown can put it back.
        _previousRoot = Engine::Resources::DataRoot();
        Engine::Resources::SetRoot(TestData);
        TicworkLog::RegisterLogger(logger);
        // Subscribed before any database is loaded, so no batch is missed. The event counts in the
        // tests rest on the Load call below sending no events of its own.
        bus.events->Subscribe<StaticDataAddedEvent>(Engine::MakeDelegate(&added, &AddedEvents::OnAdded));
        store->Load({});
    }
    void TearDown() override {
        store->Cleanup();
        TicworkLog::Cleanup();
        Engine::Resources::SetRoot(_previousRoot);
    }

    EngineLogCapture engineLog;
    Bus bus;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // The store is built from the bus's events, and members are initialised in the order they are
    // declared, so it must stay below the bus.
    std::shared_ptr<StaticDataManager> store = std::make_shared<StaticDataManager>(bus.events);
    AddedEvents added;

private:
    std::filesystem::path _previousRoot;
};

TEST(StaticDataRegistryTest, TheKeysAndTheirRegistrationOrderAreFixed) {
    const auto& arrays = StaticDataRegistry::Arrays();
    ASSERT_EQ(arrays.size(), 32u);
    EXPECT_EQ(arrays.front().key, "_stageData");
    EXPECT_EQ(arrays.back().key, "_leaderBoardRewardsData");
    // A set of 32 distinct numbers with lowest 1 and highest 32 can only be 1 to 32, so this rules
    // out both gaps and numbers used twice.
    std::set<int> orders;
    for (const auto& info : arrays)
        orders.insert(info.registrationOrder);
    EXPECT_EQ(orders.size(), 32u);
    EXPECT_EQ(*orders.begin(), 1);
    EXPECT_EQ(*orders.rbegin(), 32);

    // The order of the keys and the order of registration differ: _stageData is first among the
    // keys but fifth to register, after rarities, tags and the two exchange arrays.
    std::vector<std::string_view> ordered;
    for (const auto& info : StaticDataRegistry::ArraysInRegistrationOrder())
        ordered.push_back(info.key);
    const std::vector<std::string_view> firstSix = {"_rarityData", "_tagData", "_exchangeRateData",
                                                    "_tradeData", "_stageData", "_modifierCategoryData"};
    EXPECT_EQ(std::vector<std::string_view>(ordered.begin(), ordered.begin() + 6), firstSix);
    // Positions count from 0 and orders from 1, so index 17 is the array with order 18.
    EXPECT_EQ(ordered[17], "_rewardData");
    EXPECT_EQ(ordered[20], "_ascensionRewardData");
    EXPECT_EQ(ordered[31], "_leaderBoardRewardsData");

    // The content entry holds one record, not an array. Its order is 0, so it stands outside the
    // 32 arrays checked above.
    const StaticDataArrayInfo* content = StaticDataRegistry::FindKey("_contentData");
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->single);
    EXPECT_EQ(content->registrationOrder, 0);
    EXPECT_EQ(StaticDataRegistry::FindKey("_staticDataManager"), nullptr) << "set by Load, never authored";
}

TEST(StaticDataRegistryTest, AKeyTakesOnlyItsOwnRecordType) {
    EngineLogCapture engineLog;
    EXPECT_TRUE(RegisterStaticDataArray<ITagData>("_tagData")) << "registering again is harmless";
    // Refused because the key belongs to another record type, and the log names both types. The
    // next refusal is for a key that does not exist.
    EXPECT_FALSE(RegisterStaticDataArray<ITagData>("_stageData"));
    EXPECT_TRUE(engineLog.Contains("the key '_stageData' registers Ticwork::IStageData records, not Ticwork::ITagData"));
    EXPECT_FALSE(RegisterStaticDataArray<ITagData>("_tagsData"));
    // The refused calls must leave the earlier registration of the tag key as it was.
    EXPECT_EQ(StaticDataRegistry::FindRecordType("_tagData")->type, Engine::Types::Of<ITagData>());
    ASSERT_NE(StaticDataRegistry::FindAssetClass("RarityDataAsset"), nullptr);
    EXPECT_EQ(StaticDataRegistry::FindAssetClass("RarityDataAsset")->recordInterface, Engine::Types::Of<IRarityData>());
}

TEST_F(EntitiesDatabaseTest, ASampleFromDataRegistersRaritiesBeforeTagsWithOneEventPerArray) {
    auto database = EntitiesDatabase::FromResource("Databases/SampleEntitiesDatabase");
    ASSERT_NE(database, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(database->problems().empty()) << database->problems().front();
    EXPECT_EQ(database->contentDataAsset(), nullptr) << "a global database";

    auto load = database->Load(store);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(database->staticDataManager(), store);

    // Arrays without records send an event as well, so the count matches the plugged-in keys and
    // not just the three arrays that hold something.
    EXPECT_EQ(added.batches.size(), PluggedArrays());
    // Rarities come first, tags second and ascension rewards much later, as the fixed registration
    // order says.
    EXPECT_EQ(added.NonEmpty(),
              (std::vector<std::vector<std::string>>{
                  {"common", "rare", "epic"}, {"fire", "water", "earth", "dragon_egg"}, {"ascension_day_1"}}));
    // A rarity is found as a tag too, so asking for tags gives the three rarities and then the
    // four tags, in the order they were registered.
    EXPECT_EQ(Ids(store->GetAllData<ITagData>()),
              (std::vector<std::string>{"common", "rare", "epic", "fire", "water", "earth", "dragon_egg"}));
    EXPECT_DOUBLE_EQ(store->GetData<IRarityData>("epic")->defaultExchangeValue(), 25);

    auto ascension = store->GetData<AscensionRewardData>("ascension_day_1");
    ASSERT_NE(ascension, nullptr);
    ASSERT_EQ(ascension->ascensionRewardGroups().size(), 2u);
    EXPECT_DOUBLE_EQ(ascension->ascensionRewardGroups()[1].ascensionScoreRequired(), 150);
    EXPECT_NE(store->GetData<IRewardData>("ascension_day_1"), nullptr) << "found through its interfaces";
    EXPECT_NE(store->GetData<IEntityData>("ascension_day_1"), nullptr);

    EntitiesDatabaseValidator validator({database});
    EXPECT_TRUE(validator.Report().empty());
}

TEST_F(EntitiesDatabaseTest, AFaultyFileIsReportedByFileArrayAndRecordAndTheGoodRecordsStillLoad) {
    // Reading the broken file still gives a database. Each fault costs at most its own record and
    // is listed as a problem.
    auto database = EntitiesDatabase::FromFile(TestData / "Resources/Databases/BrokenEntitiesDatabase.json");
    ASSERT_NE(database, nullptr);
    const std::vector<std::string>& problems = database->problems();
    const std::string file = "BrokenEntitiesDatabase.json";
    EXPECT_TRUE(AnyContains(problems, {file, "_rarityData[1] (id 'fire')", "TagDataAsset",
                                       "holds Ticwork::ITagData records, but _rarityData holds Ticwork::IRarityData"}));
    EXPECT_TRUE(AnyContains(problems, {file, "_rarityData[2] (id 'epic')", "_defaultExchangeValue", "expected number"}));
    EXPECT_TRUE(AnyContains(problems, {file, "_rarityData[3]", "empty"}));
    EXPECT_TRUE(AnyContains(problems, {file, "_rarityData[4]", "no \"_id\""}));
    EXPECT_TRUE(AnyContains(problems, {file, "_rarityData[5] (id 'common')", "duplicate id (first at index 0)"}));
    EXPECT_TRUE(AnyContains(problems, {file, "_tagData[0] (id 'water')", "unknown field '_colour'"}));
    EXPECT_TRUE(AnyContains(problems, {file, "_tagData[2] (id 'gold')", "unknown data-asset class 'GoldDataAsset'"}));
    EXPECT_TRUE(AnyContains(problems, {file, "_mysteryData", "unknown key"}));
    // One problem for each of the eight checks above, so nothing was reported twice and nothing
    // else was found.
    EXPECT_EQ(problems.size(), 8u);

    auto load = database->Load(store);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // The four rarity entries that could not be read stay in the array as nulls, which keeps the
    // indices in the messages true to the file. Index 5 is not among them: the duplicate was read
    // properly and is merely hidden by the first record.
    for (int index : {1, 2, 3, 4})
        EXPECT_EQ(logger->Count("Exception: Index <b>" + std::to_string(index) +
                                "</b> within <b>IRarityData</b> array in Entities Database is null"),
                  1u);
    EXPECT_EQ(logger->Count("Exception: Index <b>2</b> within <b>ITagData</b> array in Entities Database is null"), 1u);
    EXPECT_TRUE(engineLog.Contains("The data-asset array of IGoalData is absent"));

    EXPECT_DOUBLE_EQ(store->GetData<IRarityData>("common")->defaultExchangeValue(), 1) << "the first record stays";
    // The tag with the unknown field is still loaded; only the field is reported. The rarity
    // common is listed once, though a tag has the same id.
    EXPECT_EQ(Ids(store->GetAllData<ITagData>()), (std::vector<std::string>{"common", "water"}));
    EXPECT_EQ(store->GetData<IRarityData>("epic"), nullptr);

    EntitiesDatabaseValidator validator({database});
    // A reference dangles when the id it names has no record of the type it asks for. The message
    // leads from the file through the array and record down to the list position.
    auto dangling = validator.FindDanglingReferences();
    ASSERT_EQ(dangling.size(), 1u);
    EXPECT_NE(dangling[0].record.source.find(file), std::string::npos);
    EXPECT_EQ(dangling[0].Text(), dangling[0].record.source +
                                      ": _ascensionRewardData[0] (id 'ascension_day_1'): "
                                      "_ascensionRewardGroups[0]._rewardIds[1] names 'gems_small', which is no "
                                      "Ticwork::IRewardData");
    // A hidden record is one that a lookup by its type and id does not return. The second rarity
    // common loses to the first, and the tag common loses to the rarity, which registers earlier
    // and also counts as a tag.
    auto hidden = validator.FindHiddenRecords();
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0].record.key, "_rarityData");
    EXPECT_EQ(hidden[0].record.index, 5u);
    EXPECT_EQ(hidden[1].record.key, "_tagData");
    EXPECT_EQ(hidden[1].record.recordId, "common");
    EXPECT_EQ(hidden[1].keptRecord.key, "_rarityData");
    EXPECT_EQ(hidden[1].typeName, "Ticwork::ITagData");
    // One dangling reference and two hidden records make 3, and with the 8 problems from reading
    // the report has 11 lines.
    EXPECT_EQ(validator.Report().size(), 3u + problems.size());
}

TEST_F(EntitiesDatabaseTest, AnEmptyEntryIsReportedWithItsIndexAndTheRestOfTheArrayRegisters) {
    auto database = std::make_shared<EntitiesDatabase>("built in code");
    // The second entry is empty and the third is an asset of the wrong class for this key. Loading
    // treats both as null and goes on to the fourth.
    database->SetArray("_tagData", StaticDataAssetArray{std::make_shared<TagDataAsset>(std::make_shared<TagData>("a")),
                                                        nullptr,
                                                        std::make_shared<RarityDataAsset>(
                                                            std::make_shared<RarityData>("not a tag", 1)),
                                                        std::make_shared<TagDataAsset>(std::make_shared<TagData>("b"))});
    // An array set to nullopt is absent, which is not the same as empty. Only this key goes
    // without its event; the keys never set here still send theirs.
    database->SetArray("_rarityData", std::nullopt);

    ASSERT_TRUE(database->Load(store).IsCompletedSuccessfully());

    EXPECT_EQ(logger->entries,
              (std::vector<std::string>{
                  "Exception: Index <b>1</b> within <b>ITagData</b> array in Entities Database is null",
                  "Exception: Index <b>2</b> within <b>ITagData</b> array in Entities Database is null"}));
    EXPECT_EQ(Ids(store->GetAllData<ITagData>()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(engineLog.Contains("The data-asset array of IRarityData is absent in built in code"));
    EXPECT_EQ(added.batches.size(), PluggedArrays() - 1) << "an absent array sends no event";
}

TEST_F(EntitiesDatabaseTest, TwoDatabasesInOneStoreKeepTheIdsOfTheFirstUnderSharedKeys) {
    auto global = EntitiesDatabase::FromText(
        R"({"_tagData": [{"type": "TagDataAsset", "_data": {"_id": "fire"}}]})", "global");
    auto content = EntitiesDatabase::FromText(
        R"({"_rarityData": [{"type": "RarityDataAsset", "_data": {"_id": "fire", "_defaultExchangeValue": 3}}]})",
        "mg01");
    ASSERT_TRUE(global && content);
    // Result rethrows if the load failed, so a fault would end the test here. The global database
    // has to be loaded first for its ids to win.
    global->Load(store).Result();
    content->Load(store).Result();

    // The lookup as a tag must return the global record. If the rarity had replaced it, the cast
    // would not be null.
    EXPECT_EQ(std::dynamic_pointer_cast<IRarityData>(store->GetData<ITagData>("fire")), nullptr)
        << "the global tag was there first";
    // Ids are kept per record type: the rarity lost the id fire among the tags but still got it
    // among the rarities.
    EXPECT_NE(store->GetData<IRarityData>("fire"), nullptr) << "its own key was free";

    EntitiesDatabaseValidator validator({global, content});
    auto hidden = validator.FindHiddenRecords();
    EXPECT_TRUE(hidden.empty()) << "the rarity is still found as a rarity";
}

TEST_F(EntitiesDatabaseTest, TextThatIsNotADatabaseLoadsNothing) {
    // Text that cannot be parsed and text whose top level is not an object both give no database
    // at all, with the source's name in the log.
    EXPECT_EQ(EntitiesDatabase::FromText("{\"_tagData\": [", "truncated.json"), nullptr);
    EXPECT_TRUE(engineLog.Contains("truncated.json"));
    EXPECT_EQ(EntitiesDatabase::FromText("[1, 2]", "list.json"), nullptr);
    EXPECT_TRUE(engineLog.Contains("list.json"));
    EXPECT_EQ(EntitiesDatabase::FromResource("Databases/Missing"), nullptr);

    // Here the top level is an object, so a database is made. Each of the two badly typed values
    // becomes a problem and is otherwise left out.
    auto notArray = EntitiesDatabase::FromText(R"({"_tagData": {"_id": "fire"}, "_contentData": 7})", "odd.json");
    ASSERT_NE(notArray, nullptr);
    EXPECT_FALSE(notArray->Array("_tagData").has_value()) << "treated as absent";
    EXPECT_EQ(notArray->contentData(), nullptr);
    EXPECT_EQ(notArray->problems().size(), 2u);
}

TEST_F(EntitiesDatabaseTest, AContentAssetThatHoldsNoContentRecordIsReportedAndTheDatabaseLoadsAsGlobal) {
    auto database = EntitiesDatabase::FromText(
        R"({"_contentData": {"type": "TagDataAsset", "_data": {"_id": "mg01"}},
            "_tagData": [{"type": "TagDataAsset", "_data": {"_id": "fire"}}]})",
        "mg01.json");
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(AnyContains(database->problems(), {"mg01.json: _contentData (id 'mg01')", "Ticwork::IContentData"}));
    EXPECT_EQ(database->contentDataAsset(), nullptr);
    ASSERT_TRUE(database->Load(store).IsCompletedSuccessfully());
    // Asked for by the most general type, the id is still not found, so the misplaced tag was not
    // registered under any other type either.
    EXPECT_EQ(store->GetData<IStaticData>("mg01"), nullptr);
    EXPECT_NE(store->GetData<ITagData>("fire"), nullptr);
}

TEST_F(EntitiesDatabaseTest, DatabasesComeFromAnAssetArchive) {
    auto archive = std::make_shared<Brasswick::Core::InMemoryAssetBundleService>();
    // The archive is handed a database that was already read, so this test covers finding it by
    // name, not parsing.
    archive->AddAsset("global", "Database", EntitiesDatabase::FromResource("Databases/SampleEntitiesDatabase"));

    auto found = EntitiesDatabase::FromArchive(archive, "global");
    ASSERT_TRUE(found.IsCompletedSuccessfully());
    ASSERT_EQ(found.Result().size(), 1u);
    ASSERT_TRUE(found.Result()[0]->Load(store).IsCompletedSuccessfully());
    EXPECT_NE(store->GetData<ITagData>("dragon_egg"), nullptr);

    // A name the archive does not hold gives a completed task with an empty list, not a fault.
    auto none = EntitiesDatabase::FromArchive(archive, "mg01");
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_TRUE(none.Result().empty());
}

TEST_F(EntitiesDatabaseTest, AFailingHandlerFaultsTheLoadAndTheLaterArraysAreStillRegistered) {
    struct Thrower {
        void OnAdded(StaticDataAddedEvent& event) {
            // Empty arrays send events too, so the size is checked before the first record is
            // read. Only the rarity batch starts with common, so the handler fails on the first
            // array and lets the later ones pass.
            if (!event.data().empty() && event.data()[0]->id() == "common")
                throw std::runtime_error("handler failed");
        }
    } thrower;
    bus.events->Subscribe<StaticDataAddedEvent>(Engine::MakeDelegate(&thrower, &Thrower::OnAdded));

    auto load = EntitiesDatabase::FromResource("Databases/SampleEntitiesDatabase")->Load(store);

    // The exception does not leave Load. It is kept in the task and thrown again when the result
    // is asked for.
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), std::runtime_error);
    // Tags register after rarities, so finding one shows that loading went on past the failed
    // event.
    EXPECT_NE(store->GetData<ITagData>("fire"), nullptr);
    // The bus outlives this local object, so its handler is removed before the object goes out of
    // scope.
    bus.events->Unsubscribe<StaticDataAddedEvent>(Engine::MakeDelegate(&thrower, &Thrower::OnAdded));
}

} // namespace EntitiesDatabaseTest
