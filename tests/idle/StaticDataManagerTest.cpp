/*
 * Checks how the static-data store takes records in, finds them again and announces them. A record
 * enters through AddData or AddDataCollection under an interface type, typed lookups return it,
 * and a StaticDataAddedEvent on the bus carries what was received. The fixture puts one store
 * between two observers, AddedEvents for the announcements and a recording logger for warnings and
 * exceptions, so a test can compare a lookup's answer with the log it left. SetUp connects both
 * observers and calls Load before a test adds anything, because after Cleanup the store refuses
 * records.
 */
#include "engine/core/Guid.h"
#include "idle/RarityData.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TagData.h"

#include "idle/StaticDataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace StaticDataManagerTest {

using namespace Ticwork;
using StaticDataTestSupport::Bus;
using StaticDataTestSupport::RecordingLogger;

// A record kind that extends another, like upgradeable currencies extend currencies.
class IPlainData : public virtual IStaticData {};
ENGINE_INTERFACE(IPlainData, IStaticData);
class IFancyData : public virtual IPlainData {};
ENGINE_INTERFACE(IFancyData, IPlainData, IStaticData);

// The tests add this as IFancyData, so finding it as IPlainData or IStaticData shows that the
// store follows the interface's bases.
class FancyData : public virtual IFancyData {
public:
    explicit FancyData(std::string id) : _id(std::move(id)) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return true; }

private:
    std::string _id;
};
ENGINE_CLASS(FancyData, IFancyData);

// Ids of every StaticDataAddedEvent, one list per event.
struct AddedEvents {
    // Copies the ids out, since the event comes from a pool and its list need not outlast the
    // call. Each record is dereferenced unchecked, so this handler relies on the store keeping
    // nulls out of the event.
    void OnAdded(StaticDataAddedEvent& event) {
        std::vector<std::string> ids;
        for (const auto& record : event.data())
            ids.push_back(record->id());
        batches.push_back(ids);
    }
    std::vector<std::vector<std::string>> batches;
};

// A null record becomes "<null>", so a wrong result shows up as a failed comparison and not as a
// crash.
std::vector<std::string> Ids(const auto& records) {
    std::vector<std::string> ids;
    for (const auto& record : records)
        ids.push_back(record ? record->id() : "<null>");
    return ids;
}

class StaticDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TicworkLog::RegisterLogger(logger);
        // The delegate holds the address of added. Both added and the bus belong to the fixture,
        // so this subscription needs no matching Unsubscribe.
        bus.events->Subscribe<StaticDataAddedEvent>(Engine::MakeDelegate(&added, &AddedEvents::OnAdded));
        manager->Load({});
    }
    // The logger registration is global and would carry over into the next test if it were not
    // dropped here.
    void TearDown() override {
        manager->Cleanup();
        TicworkLog::Cleanup();
    }

    // Result rethrows what a handler threw during the add, so a failed setup stops the test at
    // this call.
    void AddRarity(const std::string& id, double value = 1) {
        manager->AddData<IRarityData>(std::make_shared<RarityData>(id, value)).Result();
    }
    void AddTag(const std::string& id) { manager->AddData<ITagData>(std::make_shared<TagData>(id)).Result(); }

    // The warning for a type that has no records at all. When the type has records but the id or
    // predicate finds none, the store words its warning differently, so matching this text also
    // proves which case was hit.
    static std::string MissingType(std::string_view type) {
        return "Warning: No data of requested type <b>" + std::string(type) + "</b> found in Entity Database.";
    }

    Bus bus;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    AddedEvents added;
    // The initializer reads bus.events, so bus has to be declared above this member.
    std::shared_ptr<StaticDataManager> manager = std::make_shared<StaticDataManager>(bus.events);
};

// The store files a record under the interface named in the add and under that interface's bases.
// "epic" goes in as IRarityData and so also answers as ITagData and IStaticData.
TEST_F(StaticDataManagerTest, RecordsAreFoundThroughEveryInterfaceOfTheTypeTheyWereAddedAsButNotTheirClass) {
    AddRarity("epic", 12.5);
    manager->AddData<IFancyData>(std::make_shared<FancyData>("shiny")).Result();

    EXPECT_EQ(Ids(manager->GetAllData<ITagData>()), std::vector<std::string>{"epic"});
    ASSERT_NE(manager->GetData<IStaticData>("epic"), nullptr);
    EXPECT_DOUBLE_EQ(manager->GetData<IRarityData>("epic")->defaultExchangeValue(), 12.5);
    EXPECT_NE(manager->GetData<IPlainData>("shiny"), nullptr);
    EXPECT_EQ(Ids(manager->GetAllData<IStaticData>()), (std::vector<std::string>{"epic", "shiny"}));
    EXPECT_TRUE(logger->entries.empty());

    // Both objects really are of these classes, but neither class was the type named in an add, so
    // the lookup finds no such type and warns.
    EXPECT_EQ(manager->GetData<RarityData>("epic"), nullptr);
    EXPECT_EQ(manager->GetData<FancyData>("shiny"), nullptr);
    EXPECT_EQ(logger->entries,
              (std::vector<std::string>{MissingType("Ticwork::RarityData"), MissingType("StaticDataManagerTest::FancyData")}));
}

// Three records are received and two are stored: the second "fire" loses to the first, yet the
// event still lists fire, water, fire. Handlers must therefore expect records that a lookup will
// not return.
TEST_F(StaticDataManagerTest, TheFirstRecordOfAnIdStaysAndTheEventCarriesEveryRecordReceived) {
    auto first = std::make_shared<TagData>("fire");
    auto second = std::make_shared<TagData>("fire");
    manager->AddDataCollection<ITagData>({first, std::make_shared<TagData>("water"), second}).Result();

    // Compares pointers, not ids, to show that the later duplicate did not replace the first
    // object.
    EXPECT_EQ(manager->GetData<ITagData>("fire"), first);
    EXPECT_EQ(Ids(manager->GetAllData<ITagData>()), (std::vector<std::string>{"fire", "water"}));
    EXPECT_EQ(added.batches, (std::vector<std::vector<std::string>>{{"fire", "water", "fire"}}));
    EXPECT_TRUE(logger->entries.empty()) << "duplicates are dropped silently";

    manager->AddData<ITagData>(std::make_shared<TagData>("earth")).Result();
    EXPECT_EQ(added.batches.back(), std::vector<std::string>{"earth"});
}

// A rarity is also a tag, so adding "rare" as a rarity takes that id under ITagData and
// IStaticData too. The plain tag that follows is then a duplicate under both and is dropped.
TEST_F(StaticDataManagerTest, ARarityAddedBeforeATagOfTheSameIdHidesTheTagUnderEveryType) {
    AddRarity("rare");
    AddTag("rare");

    auto found = manager->GetData<ITagData>("rare");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<IRarityData>(found), nullptr);
    EXPECT_NE(manager->GetData<IRarityData>("rare"), nullptr);
    for (const auto& record : manager->GetAllData<IStaticData>())
        EXPECT_NE(std::dynamic_pointer_cast<IRarityData>(record), nullptr) << "only the rarity is stored";
}

// The store holds one plain tag, which is no rarity, so nothing is filed under IRarityData. The id
// "fire" exists, but only under other types, and must not leak into the answers.
TEST_F(StaticDataManagerTest, LookupsOfATypeNotInTheStoreAnswerNeutrallyAndWarnExceptHasData) {
    AddTag("fire");
    struct Case {
        const char* name;
        std::function<bool(StaticDataManager&)> answersNeutrally;
        size_t warnings;
    };
    const std::vector<Case> cases = {
        {"HasData", [](StaticDataManager& m) { return !m.HasData<IRarityData>("fire"); }, 0},
        {"GetData(id)", [](StaticDataManager& m) { return m.GetData<IRarityData>("fire") == nullptr; }, 1},
        {"GetData(predicate)",
         [](StaticDataManager& m) {
             return m.GetData<IRarityData>([](const std::shared_ptr<IRarityData>&) { return true; }).empty();
         },
         1},
        {"GetDataForIds", [](StaticDataManager& m) { return m.GetDataForIds<IRarityData>({"fire"}).empty(); }, 1},
        {"GetAllData", [](StaticDataManager& m) { return m.GetAllData<IRarityData>().empty(); }, 1},
    };
    for (const Case& c : cases) {
        // Without this, warnings from earlier cases would be added to the count of the current
        // one.
        logger->entries.clear();
        EXPECT_TRUE(c.answersNeutrally(*manager)) << c.name;
        EXPECT_EQ(logger->entries.size(), c.warnings) << c.name;
        if (c.warnings == 1) {
            EXPECT_EQ(logger->entries[0], MissingType("Ticwork::IRarityData")) << c.name;
        }
    }
}

// Of fire, ice and water the first and last come back in the order asked, with no null left in the
// gap. ITagData has records here, so the warning names the id and not just the type.
TEST_F(StaticDataManagerTest, GetDataForIdsSkipsMissingIdsEachWithItsWarning) {
    AddTag("fire");
    AddTag("water");

    EXPECT_EQ(Ids(manager->GetDataForIds<ITagData>({"fire", "ice", "water"})),
              (std::vector<std::string>{"fire", "water"}));
    EXPECT_EQ(logger->entries, std::vector<std::string>{"Warning: No data of requested type <b>Ticwork::ITagData</b> "
                                                        "with with Id <b>ice</b> found in Entity Database."});
    EXPECT_TRUE(manager->HasData<ITagData>("water"));
    EXPECT_FALSE(manager->HasData<ITagData>("ice"));
    EXPECT_EQ(logger->entries.size(), 1u) << "HasData never logs";
}

// The values are 5 for c, 1 for a and 5 for b. The test for more than 2 keeps c and b in the order
// they were added, not sorted by id.
TEST_F(StaticDataManagerTest, APredicateLookupKeepsTheStoreOrderAndWarnsOnceWhenNothingMatches) {
    for (const char* id : {"c", "a", "b"})
        AddRarity(id, id[0] == 'a' ? 1 : 5);

    auto expensive = manager->GetData<IRarityData>(
        [](const std::shared_ptr<IRarityData>& rarity) { return rarity->defaultExchangeValue() > 2; });
    EXPECT_EQ(Ids(expensive), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(logger->entries.empty());

    // Three records are tested and rejected, but only one warning is logged for the whole lookup.
    auto none = manager->GetData<IRarityData>([](const std::shared_ptr<IRarityData>&) { return false; });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(logger->entries, std::vector<std::string>{"Warning: No data of requested type <b>Ticwork::IRarityData</b> "
                                                        "matching predicate found in Entity Database."});
}

// The store reacts to the clear event on the bus; no method of the store is called. Both warnings
// are of the missing-type form, so the types themselves are gone from the store, not just their
// records.
TEST_F(StaticDataManagerTest, ClearingTheContentEmptiesEveryTypeUntilTheNextLoad) {
    AddTag("fire");
    bus.userSavedData->SetContentId("mg01");
    bus.ClearContent();

    EXPECT_EQ(bus.userSavedData->contentId(), "");
    EXPECT_EQ(manager->GetData<ITagData>("fire"), nullptr);
    EXPECT_TRUE(manager->GetAllData<IStaticData>().empty());
    EXPECT_EQ(logger->entries,
              (std::vector<std::string>{MissingType("Ticwork::ITagData"), MissingType("Ticwork::IStaticData")}));

    // The store is still loaded after a clear, so new content can be added without calling Load
    // again.
    AddTag("water");
    EXPECT_NE(manager->GetData<ITagData>("water"), nullptr);
}

// A refused add does not fault: its task completes, the refusal is logged as an exception naming
// the record, no event is sent and nothing is stored.
TEST_F(StaticDataManagerTest, AfterCleanupNothingIsStoredOrAnnouncedAndTheClearIsNotHeard) {
    manager->Cleanup();
    EXPECT_FALSE(manager->isLoaded());

    auto add = manager->AddData<ITagData>(std::make_shared<TagData>("fire"));
    EXPECT_TRUE(add.IsCompletedSuccessfully());
    EXPECT_EQ(logger->Count("Exception: The record <b>fire</b>"), 1u);
    EXPECT_TRUE(added.batches.empty());
    EXPECT_EQ(manager->GetData<ITagData>("fire"), nullptr);

    // The second half stores a tag, cleans up, sends a clear and loads again. The empty result
    // shows that records from before Cleanup do not come back with the next Load.
    manager->Load({});
    AddTag("fire");
    manager->Cleanup();
    bus.ClearContent(); // must not reach the cleaned-up store
    manager->Load({});
    EXPECT_TRUE(manager->GetAllData<IStaticData>().empty()) << "Load starts from an empty store";
}

// Records are stored before the event goes out, so an exception from a handler cannot undo the
// add. It is kept in the returned task and thrown again by Result.
TEST_F(StaticDataManagerTest, AHandlerThatThrowsFaultsTheAddButTheRecordsStay) {
    struct Thrower {
        void OnAdded(StaticDataAddedEvent&) { throw std::runtime_error("handler failed"); }
    } thrower;
    bus.events->Subscribe<StaticDataAddedEvent>(Engine::MakeDelegate(&thrower, &Thrower::OnAdded));

    auto add = manager->AddDataCollection<ITagData>({std::make_shared<TagData>("fire")});
    ASSERT_TRUE(add.IsFaulted());
    EXPECT_THROW(add.Result(), std::runtime_error);
    EXPECT_NE(manager->GetData<ITagData>("fire"), nullptr);

    // The delegate points at a local object that ends with this test while the bus lives on in the
    // fixture, so it has to be removed here.
    bus.events->Unsubscribe<StaticDataAddedEvent>(Engine::MakeDelegate(&thrower, &Thrower::OnAdded));
}

// The null is logged and skipped, and the rest of the collection is still processed: two entries
// go in, one is stored and announced.
TEST_F(StaticDataManagerTest, NullRecordsAreReportedAndLeftOutOfTheStoreAndTheEvent) {
    manager->AddDataCollection<ITagData>({nullptr, std::make_shared<TagData>("fire")}).Result();

    EXPECT_EQ(logger->Count("Exception: A null record of type <b>Ticwork::ITagData</b>"), 1u);
    EXPECT_EQ(added.batches, (std::vector<std::vector<std::string>>{{"fire"}}));
}

// An id is made for each object, so two tags built without one never collide in practice. The 36
// characters are 32 hex digits and four hyphens. Neither record needs a store or a bus for this.
TEST(TagRecordTest, RecordsMadeWithoutAnIdStartWithAFreshGuid) {
    TagData first;
    TagData second;
    RarityData rarity;
    EXPECT_TRUE(Engine::Guid::IsValidText(first.id()));
    EXPECT_EQ(first.id().size(), 36u);
    EXPECT_NE(first.id(), second.id());
    EXPECT_TRUE(Engine::Guid::IsValidText(rarity.id()));
    EXPECT_DOUBLE_EQ(rarity.defaultExchangeValue(), 1);
    EXPECT_FALSE(first.isContentSpecific());
    EXPECT_FALSE(rarity.isContentSpecific());
}

} // namespace StaticDataManagerTest
