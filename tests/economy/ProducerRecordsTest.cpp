// The producers' records: which database keys and asset classes they plug
// in, how static records read (durations in ms, the former modifier key,
// defaults and copies) and which ids they name for the validator; the saved
// records' stored form, their former production-start key and their
// operations; and the entity records' Create, which builds the real producers.
#include "economy/CharacterData.h"
#include "economy/CollectorEntity.h"
#include "economy/GeneratorEntity.h"
#include "economy/ProducerData.h"
#include "economy/ProducerExceptions.h"
#include "economy/ProducerSavedData.h"

#include "economy/ProducerTestSupport.h"
#include "idle/StaticDataTestSupport.h"

#include "engine/io/Files.h"
#include "engine/core/Guid.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ProducerRecordsTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Both the stepped clock's start value and the base for expected times. SetUp sets the clock to it
// and the tests never move it on, so created and modified times can be compared for equality, and
// T0 - 500 is a start half a second in the past.
constexpr int64_t T0 = 1767225600000;

// ---- database keys and static records ----

TEST(ProducerDataTest, TheProducerRecordsPlugIntoTheirDatabaseKeysAndAssetClasses) {
    // Pairs a top-level key of the database text with the interface whose records the key must
    // hold. A renamed key or a changed interface breaks the row that names it.
    struct KeyCase {
        const char* key;
        Engine::TypeId type;
    };
    for (const KeyCase& c : {
             KeyCase{"_generatorEntityData", Engine::Types::Of<IGeneratorEntityData>()},
             KeyCase{"_generatorData", Engine::Types::Of<IGeneratorData>()},
             KeyCase{"_collectorEntityData", Engine::Types::Of<ICollectorEntityData>()},
             KeyCase{"_collectorData", Engine::Types::Of<ICollectorData>()},
             KeyCase{"_characterData", Engine::Types::Of<ICharacterData>()},
             KeyCase{"_generatorBalanceData", Engine::Types::Of<IGeneratorBalanceData>()},
             KeyCase{"_collectorBalanceData", Engine::Types::Of<ICollectorBalanceData>()},
             KeyCase{"_generatorUnitTargetSequenceData", Engine::Types::Of<IGeneratorUnitTargetSequenceData>()},
             KeyCase{"_generatorUnitTargetData", Engine::Types::Of<IGeneratorUnitTargetData>()},
         }) {
        // The lookup goes by the key's text and returns null when no record type is registered
        // under it. The null check must be fatal because the next line dereferences the pointer;
        // the price is that the first unknown key ends the whole test, so later rows are not
        // tried.
        const StaticDataRecordType* recordType = StaticDataRegistry::FindRecordType(c.key);
        ASSERT_NE(recordType, nullptr) << c.key;
        EXPECT_EQ(recordType->type, c.type) << c.key;
    }
    // An asset class ties the name written in a record's "type" field to two types: the interface
    // the record is stored under and the concrete class that is built. The interface column has to
    // agree with the key table above, since the same record is reached through both.
    struct AssetCase {
        const char* name;
        Engine::TypeId recordInterface;
        Engine::TypeId recordClass;
    };
    for (const AssetCase& c : {
             AssetCase{"GeneratorDataAsset", Engine::Types::Of<IGeneratorData>(), Engine::Types::Of<GeneratorData>()},
             AssetCase{"CollectorDataAsset", Engine::Types::Of<ICollectorData>(), Engine::Types::Of<CollectorData>()},
             AssetCase{"GeneratorBalanceDataAsset", Engine::Types::Of<IGeneratorBalanceData>(),
                       Engine::Types::Of<GeneratorBalanceData>()},
             AssetCase{"CollectorBalanceDataAsset", Engine::Types::Of<ICollectorBalanceData>(),
                       Engine::Types::Of<CollectorBalanceData>()},
             AssetCase{"GeneratorEntityDataAsset", Engine::Types::Of<IGeneratorEntityData>(),
                       Engine::Types::Of<GeneratorEntityData>()},
             AssetCase{"CollectorEntityDataAsset", Engine::Types::Of<ICollectorEntityData>(),
                       Engine::Types::Of<CollectorEntityData>()},
             AssetCase{"GeneratorUnitTargetDataAsset", Engine::Types::Of<IGeneratorUnitTargetData>(),
                       Engine::Types::Of<GeneratorUnitTargetData>()},
             AssetCase{"GeneratorUnitTargetSequenceDataAsset", Engine::Types::Of<IGeneratorUnitTargetSequenceData>(),
                       Engine::Types::Of<GeneratorUnitTargetSequenceData>()},
             AssetCase{"CharacterDataAsset", Engine::Types::Of<ICharacterData>(), Engine::Types::Of<CharacterData>()},
         }) {
        // The name is the only argument of the lookup, so the interface and the class are results
        // to check and not part of the search. Checking both catches a registration that builds
        // the right class but files it under another interface.
        const StaticDataAssetClass* asset = StaticDataRegistry::FindAssetClass(c.name);
        ASSERT_NE(asset, nullptr) << c.name;
        EXPECT_EQ(asset->recordInterface, c.recordInterface) << c.name;
        EXPECT_EQ(asset->recordClass, c.recordClass) << c.name;
    }
}

TEST(ProducerDataTest, TheValidatorSeesEveryIdTheProducerRecordsName) {
    auto database = EntitiesDatabase::FromFile(ProducerDatabaseFile());
    ASSERT_NE(database, nullptr);
    // An id that resolves to nothing is no reading problem: the same database reports no problems
    // here and still yields six dangling references below. Reading and validating are separate
    // steps.
    EXPECT_EQ(database->problems(), Lines{});
    std::vector<std::string> dangling;
    for (const DanglingReference& reference : EntitiesDatabaseValidator({database}).FindDanglingReferences())
        dangling.push_back(reference.field + " -> " + reference.id);
    // Sorting the "field -> id" texts makes the comparison independent of the order in which the
    // validator walks the records. Expected lists must therefore be written in sorted order too,
    // and repeated entries must be repeated there.
    std::sort(dangling.begin(), dangling.end());
    // Everything else resolves: characters, currencies, requirements, categories,
    // modifiables (also under the former modifier key), data, balance and sequence ids.
    EXPECT_EQ(dangling, (Lines{"_generatorBalanceId -> lost_balance", "_generatorUnitTargetIds[1] -> lost_target",
                               "_generatorUnitTargetSequenceId -> lost_targets", "_rewardId -> reward_10",
                               "_rewardId -> reward_25", "_rewardId -> reward_50"}));

    // Each reference in this text is spelled so that no record here answers to it, such as "coinz"
    // or "tre", so a field the validator does not visit shows up as an entry absent from the
    // result. The modifier record is written under the former key to cover that path as well.
    const char* text = R"({
        "_generatorData": [{"type": "GeneratorDataAsset", "_data": {"_id": "g",
            "_associatedCharacterIds": ["hatchlin"], "_associatedCurrencyIds": ["embr"]}}],
        "_generatorBalanceData": [{"type": "GeneratorBalanceDataAsset", "_data": {"_id": "b",
            "_buyCurrencyId": "coinz", "_payoutCurrencyId": "gemz", "_automateCurrencyId": "coin",
            "_generatorUnitCurrencyId": "coinss",
            "_upgradeableCurrencyBuyRequirements": [{"_upgradeableCurrencyId": "embr", "_upgradeableCurrencyLevel": 1}],
            "_generatorUnitTargetModifierDatas": [
                {"_affectAll": true, "_modifierCategoryId": "speed_mull", "_amounts": [2]}]}}],
        "_collectorEntityData": [{"type": "CollectorEntityDataAsset", "_data": {"_id": "c",
            "_collectorDataId": "tre", "_collectorBalanceId": "tree_balanc"}}],
        "_characterData": [{"type": "CharacterDataAsset", "_data": {"_id": "h", "_associatedCurrencyIds": ["embr"]}}]
    })";
    auto faulty = EntitiesDatabase::FromText(text, "faulty");
    // The text must still parse into a database in spite of its references, because the validator
    // needs a database to work on; a null result would leave nothing to check.
    ASSERT_NE(faulty, nullptr);
    std::vector<std::string> caught;
    for (const DanglingReference& reference : EntitiesDatabaseValidator({faulty}).FindDanglingReferences())
        caught.push_back(reference.field + " -> " + reference.id);
    std::sort(caught.begin(), caught.end());
    // List elements are reported with their index and nested fields with their full path, as in
    // "_generatorUnitTargetModifierDatas[0]._modifierCategoryId". The field
    // "_associatedCurrencyIds[0]" appears twice, once for the generator data record and once for
    // the character record, so equal findings from different records are not merged.
    EXPECT_EQ(caught, (Lines{"_associatedCharacterIds[0] -> hatchlin", "_associatedCurrencyIds[0] -> embr",
                             "_associatedCurrencyIds[0] -> embr", "_automateCurrencyId -> coin",
                             "_buyCurrencyId -> coinz", "_collectorBalanceId -> tree_balanc",
                             "_collectorDataId -> tre",
                             "_generatorUnitCurrencyId -> coinss",
                             "_generatorUnitTargetModifierDatas[0]._modifierCategoryId -> speed_mull",
                             "_payoutCurrencyId -> gemz",
                             "_upgradeableCurrencyBuyRequirements[0]._upgradeableCurrencyId -> embr"}));
}

// Durations are authored as float seconds and read as whole milliseconds. For example 2.5 gives
// 2500, and 0.3f, which is slightly more than 0.3 as a float, gives exactly 300. 0.0004 is 0.4 ms
// and gives 0, so a fraction is not rounded up to a full millisecond.
TEST(ProducerDataTest, BalanceRecordsGiveTheirDurationsInMilliseconds) {
    struct DurationCase {
        float seconds;
        int64_t milliseconds;
    };
    for (const DurationCase& c : {DurationCase{0.3f, 300}, DurationCase{0.0004f, 0}, DurationCase{1, 1000},
                                  DurationCase{0.001f, 1}, DurationCase{2.5f, 2500}, DurationCase{0, 0}}) {
        BaseCollectorBalanceValues base;
        base.baseDurationInSeconds = c.seconds;
        // The second argument is the initial duration, also in seconds, so one input runs through
        // the conversion of both collector durations and of the generator's base duration. An
        // explicit 0 stays 0 in each of them.
        CollectorBalanceData collector(base, c.seconds);
        EXPECT_EQ(collector.baseDuration(), c.milliseconds) << c.seconds;
        EXPECT_EQ(collector.initialDuration(), c.milliseconds) << c.seconds;
        EXPECT_EQ(GeneratorBalanceData(base, {}).baseDuration(), c.milliseconds) << c.seconds;
    }
}

TEST(ProducerDataTest, NewRecordsHaveFreshIdsAndTheirDefaults) {
    GeneratorBalanceData generator;
    EXPECT_TRUE(Engine::Guid::IsValidText(generator.id()));
    // The comparison is with a second default-built record: ids must differ from one instance to
    // the next, not merely have the form of a Guid.
    EXPECT_NE(generator.id(), GeneratorBalanceData().id());
    EXPECT_EQ(generator.baseDuration(), 0); // every number 0
    EXPECT_EQ(generator.basePayout(), 0);
    EXPECT_EQ(generator.rampingCoefficient(), 0);
    EXPECT_EQ(generator.costToAutomate(), 0);
    EXPECT_EQ(generator.buyCurrencyId(), "");
    EXPECT_TRUE(generator.modifierDatas().empty());
    EXPECT_TRUE(generator.upgradeableCurrencyAutomationRequirements().empty());
    // The defaults differ by kind: a balance record starts as not content specific, while entity
    // records and data records start as content specific. A record whose text leaves the field out
    // depends on these values.
    EXPECT_FALSE(generator.isContentSpecific());

    CollectorBalanceData collector;
    EXPECT_TRUE(Engine::Guid::IsValidText(collector.id()));
    // A default-built collector balance starts at MIN_DURATION, unlike the generator balance
    // above, whose duration starts at 0. Both the base and the initial duration take that value.
    EXPECT_EQ(collector.baseDuration(), BaseCollectorBalanceData::MIN_DURATION);
    EXPECT_EQ(collector.initialDuration(), BaseCollectorBalanceData::MIN_DURATION);

    GeneratorEntityData entity;
    EXPECT_TRUE(Engine::Guid::IsValidText(entity.id()));
    EXPECT_TRUE(entity.isContentSpecific());
    EXPECT_TRUE(CollectorEntityData().isContentSpecific());

    EXPECT_TRUE(GeneratorData().isContentSpecific());
    EXPECT_TRUE(CollectorData().isContentSpecific());
}

// Copying is not uniform across the records: a balance record's copy gets an id of its own and
// deep copies of its modifier records, whereas a generator data record's copy keeps its id. Code
// that looks a copied balance up by the original's id will therefore not find the copy.
TEST(ProducerDataTest, CopiesOfBalanceRecordsTakeAFreshIdAndOwnCopiesOfTheirModifierRecords) {
    BaseCollectorBalanceValues base;
    base.id = "nest_balance";
    base.costToBuy = 10;
    base.basePayout = 2.5;
    base.baseDurationInSeconds = 3;
    GeneratorBalanceValues values;
    values.modifierDatas = {Record(false, "nest", "payout_mul", {2, 3})};
    values.rampingCoefficient = 1.07;
    values.baseGeneratorUnitCost = 10;
    GeneratorBalanceData original(base, values);
    GeneratorBalanceData copy(original);
    EXPECT_NE(copy.id(), "nest_balance");
    EXPECT_TRUE(Engine::Guid::IsValidText(copy.id()));
    EXPECT_EQ(copy.costToBuy(), 10);
    EXPECT_EQ(copy.basePayout(), 2.5);
    EXPECT_EQ(copy.baseDuration(), 3000);
    EXPECT_EQ(copy.rampingCoefficient(), 1.07);
    EXPECT_EQ(copy.baseGeneratorUnitCost(), 10);
    ASSERT_EQ(copy.modifierDatas().size(), 1u);
    // Different pointers with equal amounts show a deep copy. If the pointers were shared, a
    // change made to a modifier record through one balance would appear in the other.
    EXPECT_NE(copy.modifierDatas()[0].get(), original.modifierDatas()[0].get());
    EXPECT_EQ(copy.modifierDatas()[0]->amounts(), (std::vector<double>{2, 3}));

    // Built from the same base values, so the original's id is again "nest_balance" and the
    // collector copy is checked against it. The initial duration of 2 seconds belongs to the
    // collector alone and has to be copied besides the base fields, giving 2000.
    CollectorBalanceData tree(base, 2);
    CollectorBalanceData treeCopy(tree);
    EXPECT_NE(treeCopy.id(), "nest_balance");
    EXPECT_EQ(treeCopy.initialDuration(), 2000);

    GeneratorData nest("nest", {"hatchling"}, {"ember"});
    GeneratorData nestCopy(nest);
    // The id is kept because it doubles as the modifiable id: modifierCollections and lookups
    // address the generator through "nest", and a fresh id would cut the copy off from them.
    EXPECT_EQ(nestCopy.id(), "nest");
    EXPECT_EQ(nestCopy.associatedCharacterIds(), Lines{"hatchling"});
    EXPECT_EQ(nestCopy.modifiableId(), "nest");
}

// Gives each test its own temporary folder, a recorded log and a world loaded with the producer
// database. Tests write stored records into the folder before asking the saved data manager for
// them, then inspect the objects, the files or the log.
class ProducerWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the clock is set before the world exists so that times taken from it
        // start at T0, and the logger is registered before loading so that messages from loading
        // reach the recorder.
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerWorld>(folder);
        ASSERT_EQ(world->LoadProducers(), Lines{});
        // The content name becomes the prefix of the stored ids, which is why the tests below read
        // and write "main_nest_1" for the instance "nest_1".
        world->SetContent("main");
        // Drops whatever loading logged, so a test that expects an empty log or an exact count
        // sees messages from its own steps and none from the set-up.
        log->lines.clear();
    }
    void TearDown() override {
        // The world goes first, while the logger, the folder and the runtime it works with still
        // exist. The folder is removed afterwards, and an error in removing it is ignored so that
        // it cannot fail a test. The runtime is shut down last, so the next test starts its clock
        // anew.
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // Looks a loaded static record up by interface and id. The interface matters as much as the
    // id, because one id can be asked for under several kinds, as "nest" is below.
    template <class T>
    std::shared_ptr<T> Data(const std::string& id) {
        return world->staticData->GetData<T>(id);
    }

    // The stored text of a saved id, as the serializer names its file.
    void Store(const std::string& savedId, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before the next line runs. Call this before the first GetSavedData
        // for the id, since the manager hands out the same object afterwards.
        std::ofstream(world->serializer->FileOf(savedId).value()) << text;
    }
    std::string Stored(const std::string& savedId) {
        // A file that does not exist reads as an empty string, so a search in the result then
        // fails without an exception.
        std::ifstream in(world->serializer->FileOf(savedId).value());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerWorld> world;
};

TEST_F(ProducerWorldTest, AuthoredRecordsReadWithTheirNumbersInMilliseconds) {
    auto nest = Data<IGeneratorData>("nest");
    ASSERT_NE(nest, nullptr);
    // The list keeps its authored order, and the generator entity later holds its characters in
    // this same order.
    EXPECT_EQ(nest->associatedCharacterIds(), (Lines{"hatchling", "elder"}));
    EXPECT_EQ(nest->associatedUpgradeableCurrencyIds(), Lines{"ember"});
    EXPECT_EQ(nest->modifiableId(), "nest");
    // A generator data record is also found as the base kind and as a modifiable.
    EXPECT_EQ(Data<IBaseCollectorData>("nest"), nest);

    auto balance = Data<IGeneratorBalanceData>("nest_balance");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->costToBuy(), 10);
    EXPECT_EQ(balance->buyCurrencyId(), "coins");
    ASSERT_EQ(balance->upgradeableCurrencyBuyRequirements().size(), 1u);
    // Compares currency id and level together as one value, so a requirement with the right
    // currency but another level fails.
    EXPECT_EQ(balance->upgradeableCurrencyBuyRequirements()[0], UpgradeableCurrencyRequirement("ember", 1));
    EXPECT_EQ(balance->basePayout(), 2.5);
    EXPECT_EQ(balance->baseDuration(), 1000);
    EXPECT_EQ(balance->payoutCurrencyId(), "coins");
    EXPECT_EQ(balance->costToAutomate(), 500);
    EXPECT_EQ(balance->automateCurrencyId(), "gems");
    EXPECT_EQ(balance->baseGeneratorUnitCost(), 10);
    EXPECT_EQ(balance->generatorUnitCurrencyId(), "coins");
    EXPECT_EQ(balance->rampingCoefficient(), 1.07);
    ASSERT_EQ(balance->modifierDatas().size(), 1u);
    EXPECT_EQ(balance->modifierDatas()[0]->modifierCategoryId(), "payout_mul");

    auto tree = Data<ICollectorBalanceData>("tree_balance");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->baseDuration(), 10000);
    EXPECT_EQ(tree->initialDuration(), 2000);

    auto entity = Data<IGeneratorEntityData>("nest_1");
    ASSERT_NE(entity, nullptr);
    // One field seen through two getters: the base kind's name for the data id and the generator's
    // own name must give the same id, because code written for the base kind reads the first.
    EXPECT_EQ(entity->baseCollectorDataId(), "nest");
    EXPECT_EQ(entity->generatorDataId(), "nest");
    EXPECT_EQ(entity->balanceDataId(), "nest_balance");
    EXPECT_EQ(entity->unitTargetSequenceId(), "nest_targets");
    EXPECT_TRUE(entity->isContentSpecific());
    // This record overrides the default, since a new entity record is content specific. The pair
    // nest_1 and nest_2 covers both values as read from the database.
    EXPECT_FALSE(Data<IGeneratorEntityData>("nest_2")->isContentSpecific());
    auto treeEntity = Data<ICollectorEntityData>("tree_1");
    ASSERT_NE(treeEntity, nullptr);
    EXPECT_EQ(treeEntity->collectorDataId(), "tree");
    EXPECT_EQ(treeEntity->balanceDataId(), "tree_balance");
}

// The current key takes precedence and the former key is a fallback for when the current list is
// empty, whether the key is absent or holds an empty list. The two lists are never joined.
TEST_F(ProducerWorldTest, ModifierRecordsUnderTheFormerKeyCountWhileTheCurrentKeyHoldsNone) {
    auto legacy = Data<IGeneratorBalanceData>("legacy_balance");
    ASSERT_NE(legacy, nullptr);
    ASSERT_EQ(legacy->modifierDatas().size(), 1u);
    EXPECT_EQ(legacy->modifierDatas()[0]->modifierCategoryId(), "speed_mul");
    EXPECT_TRUE(legacy->modifierDatas()[0]->affectAll());

    // Read without the unknown-field warning; the current key wins when both hold records.
    const char* text = R"({"_generatorBalanceData": [
        {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "both",
            "_modifierDatas": [{"_affectAll": true, "_modifierCategoryId": "payout_mul", "_amounts": [2]}],
            "_generatorUnitTargetModifierDatas": [
                {"_affectAll": true, "_modifierCategoryId": "speed_mul", "_amounts": [2]}]}},
        {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "empty_current", "_modifierDatas": [],
            "_generatorUnitTargetModifierDatas": [
                {"_affectAll": true, "_modifierCategoryId": "speed_mul", "_amounts": [3]}]}}]})";
    auto database = EntitiesDatabase::FromText(text, "former");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->problems(), Lines{});
    // Loads into the same static data store that already holds the producer records, so the new
    // ids can be fetched with Data. The task has to be complete on return because the records are
    // read on the next lines.
    ASSERT_TRUE(database->Load(world->staticData).IsCompletedSuccessfully());
    auto both = Data<IGeneratorBalanceData>("both");
    // One record and not two shows that the former list was dropped and not appended. The
    // surviving category, "payout_mul", identifies it as the one under the current key.
    ASSERT_EQ(both->modifierDatas().size(), 1u);
    EXPECT_EQ(both->modifierDatas()[0]->modifierCategoryId(), "payout_mul");
    auto emptyCurrent = Data<IGeneratorBalanceData>("empty_current");
    ASSERT_EQ(emptyCurrent->modifierDatas().size(), 1u);
    // An empty current list counts as none, so the former record with the amount 3 is used.
    EXPECT_EQ(emptyCurrent->modifierDatas()[0]->amounts(), std::vector<double>{3});

    // The former key is read, never written.
    BaseCollectorBalanceValues base;
    base.id = "written";
    // Serialising a record without modifiers still writes the current key, so a record once saved
    // again has left the former key behind.
    const Engine::Json::Value written = Engine::Json::ToJson(GeneratorBalanceData(base, {}));
    EXPECT_TRUE(written.contains("_modifierDatas"));
    EXPECT_FALSE(written.contains(GeneratorBalanceData::FORMER_MODIFIER_DATAS_KEY));
}

// ---- saved records ----

TEST_F(ProducerWorldTest, SavedRecordsStoreTheirFieldsInOrderAfterTheBaseTimes) {
    auto nest =
        world->savedData->GetSavedData<IGeneratorEntitySavedData>("nest_1", Data<IGeneratorEntityData>("nest_1"));
    ASSERT_NE(nest, nullptr);
    // Raises the units without calling Buy. The stored flag below stays false while the unit count
    // is 3, because a generator's purchased state is worked out from its units and not from that
    // flag.
    nest->IncrementGeneratorUnit(3);
    nest->BeginProduction(T0 - 500);
    // Comparing the whole text fixes the field order as well as the values: the two times, then
    // the fields shared by both producers, then the kind's own. Adding or moving a field changes
    // this text.
    EXPECT_EQ(JsonSerializer::ToText(*nest),
              "{\"_timeCreated\":" + std::to_string(T0) + ",\"_timeModified\":" + std::to_string(T0) +
                  ",\"_isPurchased\":false,\"_timeStarted\":" + std::to_string(T0 - 500) +
                  ",\"_generatorUnit\":3,\"_isAutomated\":false,\"_generatorUnitTargetHit\":0}");
    auto tree =
        world->savedData->GetSavedData<ICollectorEntitySavedData>("tree_1", Data<ICollectorEntityData>("tree_1"));
    ASSERT_NE(tree, nullptr);
    // For a collector it is the stored flag that says it was bought, so here Buy writes true. The
    // start time stays 0 because neither Buy nor Collect starts production.
    tree->Buy();
    tree->Collect();
    EXPECT_EQ(JsonSerializer::ToText(*tree), "{\"_timeCreated\":" + std::to_string(T0) +
                                                 ",\"_timeModified\":" + std::to_string(T0) +
                                                 ",\"_isPurchased\":true,\"_timeStarted\":0,\"_hasCollected\":true}");
}

TEST_F(ProducerWorldTest, StoredRecordsLoadWithTheFormerStartKeyAndAGeneratorIsBoughtByItsUnits) {
    // One stored text and the values expected after loading it. A field left out of the text is
    // expected at its default: 0 for numbers and false for flags.
    struct LoadCase {
        const char* name;
        const char* stored;
        int32_t units;
        bool purchased;
        int64_t timeStarted;
        bool automated;
        int32_t targetHit;
    };
    int stored = 0;
    for (const LoadCase& c : {
             // The first two rows contradict flag and units on purpose. Three units with a false
             // flag load as purchased, and a true flag with 0 units loads as not purchased, so the
             // units decide. In the row with both start keys, 777 from the current key wins over
             // 12345.
             LoadCase{"units without the flag", R"({"_isPurchased":false,"_generatorUnit":3})", 3, true, 0, false, 0},
             LoadCase{"the flag without units", R"({"_isPurchased":true,"_generatorUnit":0})", 0, false, 0, false, 0},
             LoadCase{"the former start key", R"({"_timestampMs":12345,"_generatorUnit":1})", 1, true, 12345, false,
                      0},
             LoadCase{"both start keys", R"({"_timestampMs":12345,"_timeStarted":777})", 0, false, 777, false, 0},
             LoadCase{"every field",
                      R"({"_timeCreated":5,"_timeModified":6,"_isPurchased":false,"_timeStarted":40,)"
                      R"("_generatorUnit":12,"_isAutomated":true,"_generatorUnitTargetHit":1})",
                      12, true, 40, true, 1},
         }) {
        SCOPED_TRACE(c.name);
        // Each row needs an instance id of its own, "nest_case_1" and so on. With a shared id the
        // manager would return the record loaded for the first row and the later texts would not
        // be read.
        const std::string instanceId = "nest_case_" + std::to_string(++stored);
        Store("main_" + instanceId, c.stored);
        auto saved = world->savedData->GetSavedData<IGeneratorEntitySavedData>(instanceId,
                                                                               Data<IGeneratorEntityData>("nest_1"));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->generatorUnit(), c.units);
        EXPECT_EQ(saved->isPurchased(), c.purchased);
        EXPECT_EQ(saved->timeStarted(), c.timeStarted);
        EXPECT_EQ(saved->isAutomated(), c.automated);
        EXPECT_EQ(saved->generatorUnitTargetHit(), c.targetHit);
        // The former key is not written back.
        EXPECT_EQ(JsonSerializer::ToText(*saved).find("_timestampMs"), std::string::npos);
    }

    // The collector takes its purchased state from the stored flag, having no units to derive it
    // from. It shares the former start key with the generator, so 99 arrives as its start time.
    Store("main_tree_1", R"({"_timeCreated":5,"_isPurchased":true,"_timestampMs":99,"_hasCollected":true})");
    auto tree =
        world->savedData->GetSavedData<ICollectorEntitySavedData>("tree_1", Data<ICollectorEntityData>("tree_1"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isPurchased());
    EXPECT_TRUE(tree->hasCollected());
    EXPECT_EQ(tree->timeStarted(), 99);
    EXPECT_EQ(tree->timeCreated(), 5);
    // The message after the check is evaluated only when the check fails, that is when the log has
    // lines, so front() is never called on an empty list.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(ProducerWorldTest, AStoredRecordWhoseFormerStartKeyCannotBeReadStartsFreshAndIsKeptAside) {
    // The capture has to exist before the stored text is loaded, because the message about the
    // unreadable key goes to the engine's log and not to the recorder of the fixture.
    StaticDataTestSupport::EngineLogCapture engineLog;
    Store("main_nest_1", R"({"_generatorUnit":4,"_timestampMs":"soon"})");
    auto saved =
        world->savedData->GetSavedData<IGeneratorEntitySavedData>("nest_1", Data<IGeneratorEntityData>("nest_1"));
    ASSERT_NE(saved, nullptr);
    // The stored count of 4 was readable, yet it is dropped too: one unreadable field rejects the
    // whole record, and a new one with the creation time T0 takes its place. The old text stays in
    // the .corrupt file.
    EXPECT_EQ(saved->generatorUnit(), 0);
    EXPECT_EQ(saved->timeStarted(), 0);
    EXPECT_EQ(saved->timeCreated(), T0);
    EXPECT_TRUE(fs::exists(folder / "main_nest_1.corrupt"));
    EXPECT_TRUE(engineLog.Contains("_timestampMs")) << (engineLog.lines.empty() ? "" : engineLog.lines.front());
}

TEST_F(ProducerWorldTest, SavedRecordOperationsChangeTheirFieldsAndMarkTheRecordDirty) {
    auto nest =
        world->savedData->GetSavedData<IGeneratorEntitySavedData>("nest_1", Data<IGeneratorEntityData>("nest_1"));
    auto tree =
        world->savedData->GetSavedData<ICollectorEntitySavedData>("tree_1", Data<ICollectorEntityData>("tree_1"));
    ASSERT_NE(nest, nullptr);
    ASSERT_NE(tree, nullptr);
    // Takes the number of dirty records after both have been fetched, so that the counts below
    // cover just the operations. A record counts once however often it changes: the five calls on
    // the generator raise the total from 1 to 2.
    const size_t before = world->serializer->dirtyData().size();
    auto dirty = [&]() { return world->serializer->dirtyData().size() - before; };

    tree->Buy(5); // bought, nothing else
    EXPECT_TRUE(tree->isPurchased());
    EXPECT_FALSE(tree->hasCollected());
    EXPECT_EQ(tree->timeStarted(), 0);
    EXPECT_EQ(dirty(), 1u);

    // The amount means something different for each kind: the generator adds 5 units, the
    // collector above ignored it and merely became purchased.
    nest->Buy(5); // five units
    EXPECT_EQ(nest->generatorUnit(), 5);
    EXPECT_TRUE(nest->isPurchased());
    nest->IncrementGeneratorUnit(2);
    nest->SetGeneratorUnitTargetHit(1);
    nest->Automate();
    nest->BeginProduction(T0 - 1000);
    EXPECT_EQ(nest->generatorUnit(), 7);
    EXPECT_EQ(nest->generatorUnitTargetHit(), 1);
    EXPECT_TRUE(nest->isAutomated());
    EXPECT_EQ(nest->timeStarted(), T0 - 1000);
    EXPECT_EQ(dirty(), 2u);
    EXPECT_EQ(nest->timeModified(), T0);

    // The unit count holds at the end of its range instead of wrapping.
    nest->IncrementGeneratorUnit(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(nest->generatorUnit(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(log->Count("leaves the range of a unit count"), 1u);

    tree->Collect();
    tree->BeginProduction(T0);
    // Collected, started and purchased are all set beforehand, so that each of the three checks
    // after Reset sees a real change.
    tree->Reset();
    EXPECT_FALSE(tree->isPurchased());
    EXPECT_FALSE(tree->hasCollected());
    EXPECT_EQ(tree->timeStarted(), 0);
}

TEST_F(ProducerWorldTest, AscendingAGeneratorStartsItOverAndTheNextFlushStoresTheResetValues) {
    auto nest =
        world->savedData->GetSavedData<IGeneratorEntitySavedData>("nest_1", Data<IGeneratorEntityData>("nest_1"));
    ASSERT_NE(nest, nullptr);
    nest->IncrementGeneratorUnit(12);
    nest->SetGeneratorUnitTargetHit(1);
    nest->Automate();
    nest->BeginProduction(T0 - 5);
    world->savedData->SerializeSavedData();
    // Makes sure the flush really wrote the 12 units; otherwise the later checks for an absent
    // file and for zero values could pass without anything having been stored.
    ASSERT_NE(Stored("main_nest_1").find("\"_generatorUnit\":12"), std::string::npos);

    nest->Ascend();
    EXPECT_EQ(nest->generatorUnit(), 0);
    EXPECT_FALSE(nest->isAutomated());
    EXPECT_EQ(nest->generatorUnitTargetHit(), 0);
    EXPECT_EQ(nest->timeStarted(), 0);
    EXPECT_FALSE(nest->isPurchased());
    // Ascend removes the stored file at once, before any flush. The object itself stays with the
    // manager, which is why the following flush writes the file again, now with the reset values.
    EXPECT_FALSE(fs::exists(folder / "main_nest_1.json"));

    world->savedData->SerializeSavedData();
    const std::string stored = Stored("main_nest_1");
    // The searched text spans five neighbouring fields, so it checks their order and their reset
    // values in one go. The times before them are left out.
    EXPECT_NE(stored.find("\"_isPurchased\":false,\"_timeStarted\":0,\"_generatorUnit\":0,\"_isAutomated\":false,"
                          "\"_generatorUnitTargetHit\":0"),
              std::string::npos)
        << stored;
}

// ---- the entity records' Create ----

TEST_F(ProducerWorldTest, AGeneratorRecordLoadsItsRecordsSequenceSavedRecordAndCharactersIntoItsGenerator) {
    // Loading by record id runs the record's Create, which gathers everything the entity needs.
    // Most checks below compare pointers, so the entity must hold the shared objects of the stores
    // and not equal copies.
    auto nest = world->Load<GeneratorEntity, IGeneratorEntityData>("nest_1");
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->instanceId(), "nest_1");
    EXPECT_EQ(nest->staticDataId(), "nest_1");
    EXPECT_EQ(nest->generatorEntityData(), Data<IGeneratorEntityData>("nest_1"));
    EXPECT_EQ(nest->baseCollectorEntityData(), Data<IGeneratorEntityData>("nest_1"));
    EXPECT_EQ(nest->generatorData(), Data<IGeneratorData>("nest"));
    EXPECT_EQ(nest->modifiableData(), Data<IGeneratorData>("nest"));
    EXPECT_EQ(nest->generatorBalanceData(), Data<IGeneratorBalanceData>("nest_balance"));
    EXPECT_EQ(nest->modifierDataCollection(), Data<IGeneratorBalanceData>("nest_balance"));
    // The saved record is the manager's.
    EXPECT_EQ(nest->generatorEntitySavedData(), world->savedData->GetSavedData<IGeneratorEntitySavedData>(
                                                    "nest_1", Data<IGeneratorEntityData>("nest_1")));
    EXPECT_EQ(nest->baseCollectorEntitySavedData(), nest->generatorEntitySavedData());
    // The sequence and the characters are loaded (and cached) first.
    auto sequence = nest->generatorUnitTargetSequence();
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->staticDataId(), "nest_targets");
    EXPECT_EQ(sequence->generatorUnitTargets().size(), 3u);
    // The sequence is an entity in its own right, cached under its own id, so the generator holds
    // the cached object. This is what lets a second generator share it.
    EXPECT_EQ(world->Entity<IGeneratorUnitTargetSequence>("nest_targets"), sequence);
    std::vector<std::string> characters;
    for (const auto& character : nest->characters())
        characters.push_back(character->staticDataId());
    EXPECT_EQ(characters, (Lines{"hatchling", "elder"}));
    EXPECT_EQ(world->Entity<ICharacter>("hatchling"), nest->characters()[0]);
    // The balance record's modifier records have their categories.
    ASSERT_EQ(nest->generatorBalanceData()->modifierDatas().size(), 1u);
    // A modifier record names its category by id; by the time the generator is built the category
    // record itself must be attached, or the pointer read on the next line would be null.
    ASSERT_NE(nest->generatorBalanceData()->modifierDatas()[0]->modifierCategoryData(), nullptr);
    EXPECT_EQ(nest->generatorBalanceData()->modifierDatas()[0]->modifierCategoryData()->id(), "payout_mul");
    // The services are the container's.
    EXPECT_EQ(nest->economy(), world->container->Resolve<IEconomy>());
    EXPECT_EQ(nest->eventManager(), world->container->Resolve<IEventManager>());
    EXPECT_EQ(nest->currencyManager(), world->container->Resolve<ICurrencyManager>());
    EXPECT_EQ(nest->timerService(), world->container->Resolve<ITimerService>());
    // Built, not yet initialised: no state and nothing cached.
    EXPECT_EQ(nest->generatorState(), nullptr);
    EXPECT_EQ(nest->duration(), 0);
    EXPECT_EQ(nest->payout(), 0);

    // A second generator shares the cached sequence and characters.
    auto second = world->Load<GeneratorEntity, IGeneratorEntityData>("nest_2");
    ASSERT_NE(second, nullptr);
    // Both generators name the same sequence and characters, so the pointers are equal. A change
    // to such a shared entity is visible to each generator that holds it.
    EXPECT_EQ(second->generatorUnitTargetSequence(), nest->generatorUnitTargetSequence());
    EXPECT_EQ(second->characters(), nest->characters());
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(ProducerWorldTest, ACollectorRecordLoadsItsRecordsSavedRecordAndCharactersIntoItsCollector) {
    auto tree = world->Load<CollectorEntity, ICollectorEntityData>("tree_1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->instanceId(), "tree_1");
    EXPECT_EQ(tree->collectorData(), Data<ICollectorData>("tree"));
    EXPECT_EQ(tree->modifiableData(), Data<ICollectorData>("tree"));
    EXPECT_EQ(tree->collectorBalanceData(), Data<ICollectorBalanceData>("tree_balance"));
    EXPECT_EQ(tree->collectorEntityData(), Data<ICollectorEntityData>("tree_1"));
    ASSERT_NE(tree->collectorEntitySavedData(), nullptr);
    // The base getter and the collector's own getter must lead to one object, since code for the
    // base kind changes the saved record through the first.
    EXPECT_EQ(tree->baseCollectorEntitySavedData(), tree->collectorEntitySavedData());
    ASSERT_EQ(tree->characters().size(), 1u);
    EXPECT_EQ(tree->characters()[0]->staticDataId(), "elder");
    EXPECT_EQ(tree->economy(), world->container->Resolve<IEconomy>());
    // A collector is no modifier.
    EXPECT_EQ(std::dynamic_pointer_cast<IModifier>(tree), nullptr);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(ProducerWorldTest, MissingRecordsAreReportedAndOnlyAMissingSequenceFailsTheCreation) {
    // Without its balance record: reported by the store, built anyway.
    auto lost = world->Load<GeneratorEntity, IGeneratorEntityData>("lost_nest");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->generatorBalanceData(), nullptr);
    EXPECT_NE(lost->generatorData(), nullptr);
    EXPECT_EQ(log->Count("lost_balance"), 1u);

    // Without its sequence: the loader's failure fails the task.
    log->lines.clear();
    // Calls the loader itself to get at the task. The sequence is loaded as an entity of its own,
    // and its failure passes up: the task is faulted with a DataException and no generator is
    // cached under "stray_nest".
    auto stray = world->loader->LoadEntity<IGeneratorEntity, IGeneratorEntityData>("stray_nest");
    ASSERT_TRUE(stray.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(stray.Exception()), DataException);
    EXPECT_EQ(world->Entity<IGeneratorEntity>("stray_nest"), nullptr);
    EXPECT_TRUE(log->Contains("lost_targets"));

    // A data record without characters asks the store for none.
    log->lines.clear();
    // The empty log is the point: an empty id list must not lead to a lookup, which would be
    // reported.
    auto bare = world->Load<GeneratorEntity, IGeneratorEntityData>("bare_nest_1");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->characters().empty());
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(ProducerWorldTest, CreationCachesTheProducersWhichTheModifierSystemRegisters) {
    auto task = world->loader->LoadEntity<IGeneratorEntity, IGeneratorEntityData>("nest_1");
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    std::shared_ptr<IGeneratorEntity> nest = task.Result();
    // The task's result is typed by interface, so the cast confirms that the record built the real
    // class.
    ASSERT_NE(std::dynamic_pointer_cast<GeneratorEntity>(nest), nullptr);
    // The children were loaded and cached before the generator.
    EXPECT_NE(world->Entity<IGeneratorUnitTargetSequence>("nest_targets"), nullptr);
    EXPECT_NE(world->Entity<ICharacter>("hatchling"), nullptr);
    EXPECT_EQ(world->Entity<IGeneratorEntity>("nest_1"), nest);
    // A generator is a modifier (under its entity record id) and a modifiable (under its data record id).
    EXPECT_EQ(world->modifiers->GetModifier<IGeneratorEntity>("nest_1"), nest);
    EXPECT_EQ(world->modifiers->GetModifiable<IGeneratorEntity>("nest"), nest);
    // Loaded again: the cached one.
    EXPECT_EQ((world->Load<IGeneratorEntity, IGeneratorEntityData>("nest_1")), nest);

    auto tree = world->loader->LoadEntity<ICollectorEntity, ICollectorEntityData>("tree_1");
    ASSERT_TRUE(tree.IsCompletedSuccessfully());
    ASSERT_NE(std::dynamic_pointer_cast<CollectorEntity>(tree.Result()), nullptr);
    EXPECT_EQ(world->modifiers->GetModifiable<ICollectorEntity>("tree"), tree.Result());

    // Cleaned up, the generator leaves the cache (its sequence first) and the modifier system.
    nest->Cleanup(world->entityCache);
    EXPECT_EQ(world->Entity<IGeneratorEntity>("nest_1"), nullptr);
    EXPECT_EQ(world->Entity<IGeneratorUnitTargetSequence>("nest_targets"), nullptr);
    EXPECT_EQ(world->modifiers->GetModifier<IGeneratorEntity>("nest_1"), nullptr);
    // The single line comes from the GetModifier call just above. The two cache lookups that also
    // found nothing leave no message, and neither does the clean-up.
    EXPECT_EQ(log->lines, Lines{"Log: Could not find IModifier: nest_1"});
}

TEST(ProducerParametersTest, TheTypedViewsReadTheBaseSlotsAsTheirKind) {
    GeneratorEntityParameters generator;
    auto balance = GeneratorBalance("nest_balance", 10, 1.07);
    // The typed setter writes into the slot of the base kind, and the typed getter casts that same
    // slot. There is one stored pointer, so the two views cannot drift apart.
    generator.SetGeneratorBalanceData(balance);
    EXPECT_EQ(generator.baseCollectorBalanceData, balance);
    EXPECT_EQ(generator.generatorBalanceData(), balance);
    // A collector's record in a generator slot reads as none.
    generator.baseCollectorData = std::make_shared<CollectorData>("tree", Lines{}, Lines{});
    // A record of the wrong kind reads as null through the typed view while the base slot still
    // holds it. A null from the view therefore does not prove that the slot is empty.
    EXPECT_EQ(generator.generatorData(), nullptr);
    EXPECT_NE(generator.baseCollectorData, nullptr);

    CollectorEntityParameters collector;
    // The same rule from the other side: a generator's balance put straight into the base slot of
    // a collector is not a collector balance, so the view gives null.
    collector.baseCollectorBalanceData = balance;
    EXPECT_EQ(collector.collectorBalanceData(), nullptr);
    auto tree = std::make_shared<CollectorData>("tree", Lines{}, Lines{});
    collector.SetCollectorData(tree);
    EXPECT_EQ(collector.collectorData(), tree);
}

} // namespace ProducerRecordsTest
