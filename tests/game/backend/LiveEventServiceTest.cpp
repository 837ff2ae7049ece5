// The framework's live-event service over the real client on a fake
// transport: the schedule refresh, join, progress and finish, and what each
// sends (or does not send) to the backend.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "events/CindervaleLiveEventService.h"
#include "events/LiveEventService.h"
#include "idle/TimerUtil.h"

namespace {

using namespace BackendTesting;
using Brasswick::Core::LiveEvents::LiveEventInfo;

// Runs the live-event service against prepared backend answers and watches both sides: the event
// list it holds and the requests the router saw. This subclass adds a counter to the hook that
// follows a refresh, so tests can tell a refresh that took effect from one that failed. Tests
// usually prepare a schedule, refresh, and only then join, update or finish, because those calls
// work on events already in the list. Times are offsets from one trusted "now" read during set-up.
class RecordingLiveEventService : public Brasswick::Core::LiveEvents::LiveEventService<LiveEventInfo> {
public:
    explicit RecordingLiveEventService(std::shared_ptr<Brasswick::Core::Backend::BackendClientService> client) {
        SetBackendClientService(std::move(client));
    }
    // Replaces the base hook with a count. The tests expect it to rise on a successful refresh and
    // to stay put when the fetch fails.
    Engine::Task<void> LiveEventsReady() override {
        ++ready;
        co_return;
    }
    int ready = 0;
};

// The service under test is built from the base fixture's client service, which exists by then
// because a base class is constructed before the members.
class LiveEventServiceTest : public BackendServiceFixture {
public:
    // The order matters: the clock is set after the login and before now is read, so every event
    // time in a test is measured from the same trusted start.
    void SetUp() override {
        LogIn();
        // The trusted clock as the backend would set it: 2026-01-01.
        Brasswick::Core::DateTimeUtility::SetUtcTime(int64_t{1767225600});
        now = LiveEventInfo::TrustedNow();
    }
    // Builds one schedule entry as JSON text. The id goes in unescaped, so it must hold no quotes
    // or backslashes. The value is written with six decimals, 7 as 7.000000, which is still a
    // valid JSON number.
    static std::string Event(const std::string& id, int64_t startMs, int64_t endMs, double value = 0) {
        using Brasswick::Core::Halvix::Common::HalvixDateTime;
        return R"({"EventId":")" + id + R"(","Start":")" + HalvixDateTime::FromUnixMs(startMs).ToString() +
               R"(","End":")" + HalvixDateTime::FromUnixMs(endMs).ToString() + R"(","Value":)" +
               std::to_string(value) + "}";
    }
    // Puts a comma before each entry but the first. With no entries the answer is an empty Events
    // array.
    void Schedule(const std::vector<std::string>& events) {
        std::string list;
        for (const auto& event : events) list += (list.empty() ? "" : ",") + event;
        router.Succeed("GetLiveEvents", R"({"Events":[)" + list + "]}");
    }
    // Reads the result without checking for success, so it suits calls that report a refusal by
    // returning false instead of faulting.
    template <class T>
    T Run(Engine::Task<T> task) {
        Finish(task);
        return task.Result();
    }
    // Leaves the outcome unchecked, so the same helper serves the test in which the fetch fails.
    void Refresh() {
        auto refresh = liveEvents.Refresh();
        Finish(refresh);
    }
    size_t SentTo(const std::string& endpoint) const { return router.Sent(endpoint).size(); }

    RecordingLiveEventService liveEvents{service};
    // Trusted time in milliseconds, while the clock above is set in seconds.
    int64_t now = 0;
};

TEST_F(LiveEventServiceTest, AnInfoStartsAtItsStartAndEndsOnlyAfterItsEnd) {
    Schedule({Event("e_1", now, now + 60000), Event("later", now + 3600000, now + 7200000)});
    Refresh();
    const auto& events = *liveEvents.LiveEvents();
    ASSERT_EQ(events.size(), 2u);
    const std::shared_ptr<LiveEventInfo> info = events.at("e_1");
    EXPECT_TRUE(info->HasStarted(now));
    EXPECT_FALSE(info->HasStarted(now - 1));
    // Both ends belong to the event. With an end at now + 60000 it still runs at that very
    // millisecond and has ended one later, at 60001.
    EXPECT_TRUE(info->IsInProgress(now + 60000));
    EXPECT_FALSE(info->HasEnded(now + 60000));
    EXPECT_TRUE(info->HasEnded(now + 60001));
    EXPECT_FALSE(info->IsInProgress(now + 60001));
    // Against the trusted clock, a few frames on.
    EXPECT_TRUE(info->IsInProgress());
    EXPECT_FALSE(events.at("later")->HasStarted());
    EXPECT_EQ(liveEvents.ready, 1);
}

TEST_F(LiveEventServiceTest, CallsForAnUnknownEventAreRefusedWithoutReachingTheBackend) {
    Schedule({Event("e_1", now, now + 60000)});
    Refresh();
    // Drops the lines written so far, so the three counted below come from the three calls that
    // follow.
    log.Clear();
    EXPECT_FALSE(Run(liveEvents.JoinEvent("x")));
    EXPECT_FALSE(Run(liveEvents.UpdateEventProgress("x", 5, Engine::Json::Value::object())));
    EXPECT_FALSE(Run(liveEvents.FinishEvent("x")));
    EXPECT_EQ(log.Containing("[LiveEventService] The event x doesn't exist").size(), 3u);
    // The counts cannot be negative, so a sum of zero proves that none of the three endpoints was
    // reached.
    EXPECT_EQ(SentTo("JoinLiveEvent") + SentTo("UpdateLiveEventProgress") + SentTo("FinishLiveEvent"), 0u);
}

TEST_F(LiveEventServiceTest, OnlyAnAcceptedProgressChangesTheInfo) {
    Schedule({Event("e_1", now - 1000, now + 60000, 7)});
    Refresh();
    // Held across both updates, so the checks below also show that an accepted update changes this
    // same object.
    const std::shared_ptr<LiveEventInfo> info = liveEvents.LiveEvents()->at("e_1");

    router.Fail("UpdateLiveEventProgress", 1001, "refused");
    EXPECT_FALSE(Run(liveEvents.UpdateEventProgress("e_1", 50, Engine::Json::Value::object())));
    EXPECT_EQ(info->Value(), 7);
    // A refused update leaves no date behind, just as it leaves the value at 7.
    EXPECT_FALSE(info->LastUpdateDate().has_value());

    router.Succeed("UpdateLiveEventProgress", "{}");
    EXPECT_TRUE(Run(liveEvents.UpdateEventProgress("e_1", 60, Engine::Json::Value{{"Progress", 60.0}})));
    EXPECT_EQ(info->Value(), 60);
    ASSERT_TRUE(info->LastUpdateDate().has_value());
    // The stamp comes from the trusted clock.
    EXPECT_EQ(Ticwork::TimerUtil::ToTimestamp(*info->LastUpdateDate()), LiveEventInfo::TrustedNow());
    // The record travels as JSON text inside the request.
    EXPECT_EQ(BodyJson(router.Sent("UpdateLiveEventProgress").back())["ExtraData"], R"({"Progress":60.0})");
}

TEST_F(LiveEventServiceTest, AJoinTakesTheServersRecordAndAFinishRemovesTheEvent) {
    Schedule({Event("e_1", now - 1000, now + 60000)});
    Refresh();
    router.Succeed("JoinLiveEvent", R"({"Event":{"EventId":"e_1","Joined":true,"Group":4}})");
    EXPECT_TRUE(Run(liveEvents.JoinEvent("e_1")));
    // The event is looked up again after the join, so the check holds whether the record is
    // replaced or changed in place.
    EXPECT_TRUE(liveEvents.LiveEvents()->at("e_1")->Joined());
    EXPECT_EQ(liveEvents.LiveEvents()->at("e_1")->Group(), 4);

    EXPECT_TRUE(Run(liveEvents.FinishEvent("e_1")));
    EXPECT_EQ(liveEvents.LiveEvents()->count("e_1"), 0u);
    // The event has left the list, so the second finish is turned down locally and the request
    // count stays at one.
    EXPECT_FALSE(Run(liveEvents.FinishEvent("e_1")));
    EXPECT_EQ(SentTo("FinishLiveEvent"), 1u);
}

TEST_F(LiveEventServiceTest, AFailedFetchKeepsTheLastListAndADuplicateIsSkipped) {
    // The two e_1 entries end at different times, which tells which one was kept: the first,
    // ending at now + 60000. The entry after them shows that a duplicate does not stop the rest
    // from being read.
    Schedule({Event("e_1", now, now + 60000), Event("e_1", now, now + 1), Event("e_2", now, now + 60000)});
    Refresh();
    ASSERT_EQ(liveEvents.LiveEvents()->size(), 2u);
    EXPECT_EQ(liveEvents.LiveEvents()->at("e_1")->EndTimeStamp(), now + 60000);
    EXPECT_EQ(log.Containing("[LiveEventService] The event e_1 is listed twice").size(), 1u);
    EXPECT_EQ(liveEvents.ready, 1);

    // The failed refresh neither empties the list nor calls the ready hook a second time.
    router.Fail("GetLiveEvents", 1000, "down");
    Refresh();
    EXPECT_EQ(liveEvents.LiveEvents()->size(), 2u);
    EXPECT_EQ(liveEvents.ready, 1);
}

TEST_F(LiveEventServiceTest, TheScheduleLooksAheadOneDayAndTheGamesThreeDays) {
    Schedule({});
    Refresh();
    EXPECT_EQ(BodyJson(router.Sent("GetLiveEvents").back())["StartOffset"], 1.0);
    // Needs no client service, because only its look-ahead value is read.
    Cindervale::CindervaleLiveEventService game;
    EXPECT_EQ(game.StartOffset(), 3.0);
}

} // namespace
