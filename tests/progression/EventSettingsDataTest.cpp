// The records of a live event's settings: the authored record read from an
// entities database, its durations, the saved record's stored form, and how a
// stored record meets data that changed since it was written.
#include "engine/core/Random.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/StaticDataExceptions.h"
#include "progression/events/EventSettings.h"
#include "progression/events/EventSettingsData.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EventSettingsDataTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// In milliseconds: the 86400 authored seconds below must come out as 24 * HOUR, so HOUR is
// 3,600,000.
constexpr int64_t HOUR = LiveEventScene::HOUR;
// A milestone without a completion holds the largest int64, which shows as 9223372036854775807 in
// the stored JSON further down. Zero is therefore not the mark of an open milestone.
constexpr int64_t NEVER = MilestoneCompletionInfo::NOT_COMPLETED;

using Records = std::vector<MilestoneCompletionInfo>;

// Two oddities are deliberate: m2 points at r_gone, which has no record here, and the third pair
// is null. Loading has to accept both; the validator reports the first.
constexpr const char* Database = R"({
  "_rewardData": [
    {"type": "CurrencyRewardDataAsset", "_data": {"_id": "r1", "_currencyId": "gold", "_min": 5, "_max": 5}}
  ],
  "_eventSettingsData": [
    {"type": "EventSettingsDataAsset", "_data": {"_id": "halloween", "_eventContentId": "ev_halloween",
      "_claimInContentId": "mg01", "_eventDurationInSeconds": 86400,
      "_milestoneRewards": [{"_milestoneId": "m1", "_rewardId": "r1"}, {"_milestoneId": "m2", "_rewardId": "r_gone"},
                            null]}}
  ]
})";

// Follows one record through each stage: text to database, database to store, validation, then a
// live entity with its saved record.
TEST(EventSettingsDataTest, TheAuthoredRecordReadsFromTheEntitiesDatabaseAndComesToLife) {
    World world;
    AddEventSettingsPools(world);
    auto database = EntitiesDatabase::FromText(Database, "events.json");
    ASSERT_NE(database, nullptr);
    // The streamed front() runs just when the expectation fails, so it is not reached on an empty
    // list.
    EXPECT_TRUE(database->problems().empty()) << database->problems().front();
    ASSERT_TRUE(database->Load(world.store).IsCompletedSuccessfully());

    auto data = std::dynamic_pointer_cast<EventSettingsData>(world.store->GetData<IEventSettingsData>("halloween"));
    ASSERT_NE(data, nullptr) << "stored under its array's record type";
    EXPECT_EQ(data->eventContentId(), "ev_halloween");
    EXPECT_EQ(data->claimInContentId(), "mg01");
    // 86400 s * 1000 = 86,400,000 ms, which is 24 * 3,600,000.
    EXPECT_EQ(data->eventDurationInMilliseconds(), 24 * HOUR);
    EXPECT_FALSE(data->isContentSpecific());
    EXPECT_EQ(data->milestoneRewards(), (std::vector<MilestoneRewardPair>{{"m1", "r1"}, {"m2", "r_gone"}, {}}))
        << "an authored null pair is an empty pair";

    EntitiesDatabaseValidator validator({database});
    std::vector<std::string> dangling;
    // References are gathered for this record alone, so a finding on another record of the
    // database would not disturb the comparison.
    for (const auto& reference : validator.FindDanglingReferences())
        if (reference.record.recordId == "halloween")
            dangling.push_back(reference.field + " names '" + reference.id + "'");
    // The index counts from zero, so [1] is the m2 pair. The null pair's empty ids are not
    // reported, and neither are the two content ids, although no record here carries them.
    EXPECT_EQ(dangling, (std::vector<std::string>{"_milestoneRewards[1]._rewardId names 'r_gone'"}));

    world.SetContent("mg01");
    auto load = world.loader->LoadEntity<IEventSettings, IEventSettingsData>("halloween");
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    auto settings = std::dynamic_pointer_cast<EventSettings>(load.Result());
    ASSERT_NE(settings, nullptr);
    // Comparing shared pointers checks identity: the entity holds the very object the store
    // returned, not an equal copy.
    EXPECT_EQ(settings->eventSettingsData(), data);
    // A new saved record takes one entry per authored pair, in the same order. The null pair still
    // takes a place, under an empty id.
    EXPECT_EQ(settings->eventSettingsSavedData()->milestoneCompletionInfo(),
              (Records{MilestoneCompletionInfo("m1"), MilestoneCompletionInfo("m2"), MilestoneCompletionInfo("")}));
    EXPECT_EQ(world.entityCache->GetEntity<IEventSettings>("halloween"), settings);
}

TEST(EventSettingsDataTest, DurationsAreSecondsTimesAThousandInSinglePrecisionTruncated) {
    struct Case {
        float seconds;
        int64_t ms;
    };
    for (const Case& c : {Case{1.5f, 1500}, Case{3600, HOUR}, Case{2.0005f, 2000}, Case{0.0004f, 0},
                          Case{-1.5f, -1500}}) {
        EventSettingsData data("e", "c", "m", {}, c.seconds);
        EXPECT_EQ(data.eventDurationInMilliseconds(), c.ms) << c.seconds;
    }
}

TEST(EventSettingsDataTest, ARecordThatCannotReachItsServicesFailsToBuild) {
    auto data = std::make_shared<EventSettingsData>("halloween", "ev", "mg01", LiveEventScene::DefaultPairs(), 60);
    // The container is empty, so no service can be resolved. The failure comes back inside the
    // returned task instead of being thrown from Create.
    auto create = data->Create<IEventSettings>(std::make_shared<DependencyContainer>());
    ASSERT_TRUE(create.IsFaulted());
    try {
        // Rethrowing is how the stored exception's type and text are reached. It needs a non-null
        // pointer, hence the faulted state is asserted first. An exception of another type would
        // leave the try block and fail the test.
        std::rethrow_exception(create.Exception());
    } catch (const DataException& exception) {
        EXPECT_NE(std::string(exception.what()).find("[EventSettingsData][Create] <b>halloween</b>"),
                  std::string::npos);
    }
}

TEST(EventSettingsDataTest, TheSavedRecordIsStoredWithItsKeysInOrderAndLoadsBack) {
    // Lives outside both worlds, so what the first session writes is there for the second to read.
    auto serializer = std::make_shared<MemorySerializer>();
    {
        World first(T0, serializer);
        LiveEventScene scene(first);
        auto settings = scene.Load();
        settings->StartEvent(T0);
        settings->CompleteMilestone("m1");
        // The clock reaches the event's full duration here, which ends the event and gives the
        // completed time checked below. The claim follows that end.
        Engine::Runtime::Instance().Step(HOUR);
        settings->ClaimRewards("mg01");
        first.savedDataManager->SerializeSavedData();
    }
    const Engine::Json::Value stored = Engine::Json::Value::parse(serializer->stored.at("halloween"));
    std::vector<std::string> keys;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys.push_back(it.key());
    // This order is not alphabetical, so the check also relies on the JSON value keeping its keys
    // as they were written.
    EXPECT_EQ(keys, (std::vector<std::string>{"_timeCreated", "_timeModified", "_milestoneCompletionInfo",
                                              "_areRewardsClaimed", "_timeStartedInMilliseconds",
                                              "_timeCompletedInMilliseconds"}));
    // m1 was completed before the clock moved, so its time is exactly T0. The two open milestones
    // are written out with the sentinel rather than left out.
    EXPECT_EQ(stored["_milestoneCompletionInfo"], Engine::Json::Value::parse(R"([
        {"milestoneId": "m1", "completionTime": )" + std::to_string(T0) + R"(},
        {"milestoneId": "m2", "completionTime": 9223372036854775807},
        {"milestoneId": "m3", "completionTime": 9223372036854775807}])"));
    EXPECT_EQ(stored["_areRewardsClaimed"], true);
    EXPECT_EQ(stored["_timeStartedInMilliseconds"], T0);
    EXPECT_EQ(stored["_timeCompletedInMilliseconds"], T0 + HOUR);

    // The later clock tells loaded times from fresh ones: a record created anew in this session
    // could not have T0 as its creation time.
    World second(T0 + 2 * HOUR, serializer);
    LiveEventScene scene(second);
    auto saved = scene.Load()->eventSettingsSavedData();
    Records expected{MilestoneCompletionInfo("m1"), MilestoneCompletionInfo("m2"), MilestoneCompletionInfo("m3")};
    expected[0].completionTime = T0;
    EXPECT_EQ(saved->milestoneCompletionInfo(), expected);
    EXPECT_TRUE(saved->areRewardsClaimed());
    EXPECT_EQ(saved->timeStartedInMilliseconds(), T0);
    EXPECT_EQ(saved->timeCompletedInMilliseconds(), T0 + HOUR);
    EXPECT_EQ(saved->timeCreated(), T0);
}

// The stored records win over the data, in their stored order, with their
// times; a milestone the data gained since gets a fresh record, so its
// completion is recorded and earns its reward.
TEST(EventSettingsDataTest, AStoredRecordKeepsItsMilestonesAndGainsTheOnesTheDataAdded) {
    auto serializer = std::make_shared<MemorySerializer>();
    // The stored record lacks m1 and m3 and has "old", which the data does not list. A completed
    // time of 0 means the event is still running.
    serializer->stored["halloween"] = R"({"_timeCreated": 5, "_timeModified": 6, "_milestoneCompletionInfo": [
        {"milestoneId": "m2", "completionTime": )" + std::to_string(T0 + 1) + R"(},
        {"milestoneId": "old", "completionTime": )" + std::to_string(T0 + 2) + R"(}],
        "_areRewardsClaimed": false, "_timeStartedInMilliseconds": )" + std::to_string(T0) + R"(,
        "_timeCompletedInMilliseconds": 0})";

    World world(T0 + 10 * 60 * 1000, serializer);
    LiveEventScene scene(world);
    auto settings = scene.Load();
    std::vector<std::string> ids;
    for (const MilestoneCompletionInfo& info : settings->eventSettingsSavedData()->milestoneCompletionInfo())
        ids.push_back(info.milestoneId);
    // Stored ids come first, untouched, and the missing ones are appended in data order.
    EXPECT_EQ(ids, (std::vector<std::string>{"m2", "old", "m1", "m3"}));
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m2")->completionTime, T0 + 1);
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m1")->completionTime, NEVER);
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCreated(), 5);
    EXPECT_FALSE(IsDirty(world, settings->eventSettingsSavedData())) << "loading marks nothing dirty";

    settings->CompleteMilestone("m3");
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m3")->completionTime, T0 + 10 * 60 * 1000);
    // A stored event takes up its timer when the content is initialized, so this must come before
    // the step that is to end it.
    InitializeContent(world);
    // From ten minutes in, an hour's step reaches minute 70, past the end at minute 60.
    Engine::Runtime::Instance().Step(HOUR);
    // m1 is left out because it was not completed. "old" was completed but has no pair in the
    // data, so it yields a log entry instead of a reward.
    EXPECT_EQ(settings->GetRewardIds(), (std::vector<std::string>{"r2", "r3"}));
    EXPECT_EQ(world.log->Count("DataNotFoundException: Could not find mapped rewardId for milestone: old"), 1u);
}

TEST(EventSettingsDataTest, ASavedRecordMadeWithoutMilestoneIdsWarnsAndHasNoRecords) {
    World world;
    // No id list at all, as opposed to an empty one, is what triggers the warning.
    auto saved = std::make_shared<EventSettingsSavedData>(std::nullopt, "halloween", *world.container);
    EXPECT_TRUE(world.log->Contains("Warning: <b>EventRewardMapSavedData</b> milestoneIds data array is null"));
    EXPECT_TRUE(saved->milestoneCompletionInfo().empty());
    // Completing an id without a record does not create one.
    saved->CompleteMilestone("m1", T0);
    EXPECT_TRUE(saved->milestoneCompletionInfo().empty());
    EXPECT_FALSE(saved->isComplete());
    // Completion of the event depends on its recorded end, not on milestones, so it holds even
    // with no records.
    saved->EndEvent(T0);
    EXPECT_TRUE(saved->isComplete());
}

} // namespace EventSettingsDataTest
