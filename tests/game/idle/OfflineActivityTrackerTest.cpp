// The offline catch-up on a hand-built framework world: the clock set back to
// the last active time at content start, the announcements of the time away,
// the replay of expired timed boosts and promotional deals in end order, the
// catch-up to the present, pause and resume, a content never flushed, a system
// clock that lies before the last save, and a tracker without its timer service.
#include "tests/game/idle/OfflineTestSupport.h"

#include <gtest/gtest.h>

#include "kernel/DateTimeUtility.h"

using namespace OfflineTestSupport;

namespace {

using Lines = std::vector<std::string>;

std::string At(int64_t offset) { return " @" + std::to_string(offset); }

class IdleTimer : public ITimerListener {
public:
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return nullptr; }
    void UpdateProgression(float) override {}
    void OnTimerEnded(int64_t) override {}
};

TEST(OfflineActivityTrackerTest, AThreeHourAbsenceIsAnnouncedAndCaughtUpAtOnce) {
    // Last active at T0, back three hours later.
    World world(T0 + 3 * HOUR, T0);
    world.StartContent();
    EXPECT_EQ(world.timerService->timestamp(), T0) << "the clock stands at the last active time";
    EXPECT_EQ(world.timerService->lastSaveTimestamp(), T0);

    // Restored by the entities at the last active time.
    auto loop = world.Timer("loop", 10 * SECOND, T0, true);
    auto later = world.Timer("later", 4 * HOUR, T0, false);
    world.FrameworkReady();

    EXPECT_EQ(world.journal, (Lines{"progress 10800000 [loop]" + At(-3 * HOUR), "loop e1080" + At(0),
                                    "end 10800000 [loop]" + At(0)}));
    // The timer that ends after the present progressed but is not listed.
    EXPECT_FLOAT_EQ(later->lastProgress, 0.75f);
    EXPECT_TRUE(world.timerService->IsSubscribed(later.get()));
    EXPECT_EQ(world.engineWarnings,
              (Lines{"Time offline: " +
                     Brasswick::Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(3 * HOUR))}));

    // The frames carry on from the present: the loop restarted at it.
    world.journal.clear();
    Engine::Runtime::Instance().RunFor(10 * SECOND);
    EXPECT_EQ(world.journal, (Lines{"loop e1" + At(10 * SECOND)}));
}

TEST(OfflineActivityTrackerTest, ExpiredBoostsAreSwitchedOffInEndOrderOneMillisecondBeforeTheirEnds) {
    const int64_t now = T0 + 3 * HOUR;
    World world(now, T0);
    world.StartContent();
    // A producer paid every 10 minutes, and two boosts that ended 1 h and 2 h ago.
    auto producer = world.Timer("producer", 10 * MINUTE, T0, true);
    auto late = world.Boost("late", now - HOUR);
    auto early = world.Boost("early", now - 2 * HOUR);
    world.FrameworkReady();

    // The producer is paid up to each switch with the boost still on; 18 periods in all.
    EXPECT_EQ(world.journal, (Lines{
                                 "progress 10800000 [producer,late,early]" + At(-3 * HOUR),
                                 "producer e5" + At(-2 * HOUR - 1),
                                 "boost off early" + At(-2 * HOUR - 1),
                                 "producer e6" + At(-HOUR - 1),
                                 "boost off late" + At(-HOUR - 1),
                                 "producer e7" + At(0),
                                 "end 10800000 [producer,late,early]" + At(0),
                             }));
    for (const auto& boost : {early, late}) {
        EXPECT_EQ(boost->timedBoostSavedData()->timeCompleted(), 0) << boost->instanceId();
        EXPECT_FALSE(world.timerService->IsSubscribed(boost.get())) << boost->instanceId();
        EXPECT_FALSE(boost->isActive()) << boost->instanceId();
    }
}

TEST(OfflineActivityTrackerTest, ExpiredDealsAreSwitchedOffInEndOrderAndLoseTheirRecords) {
    const int64_t now = T0 + 3 * HOUR;
    World world(now, T0);
    world.StartContent();
    auto spring = world.Deal("spring", now - 30 * MINUTE);
    auto winter = world.Deal("winter", now - 150 * MINUTE);
    auto summer = world.Deal("summer", now + HOUR);
    world.serializer->SerializeDirty();
    ASSERT_EQ(world.serializer->stored.count("deal_spring"), 1u);

    world.FrameworkReady();

    EXPECT_EQ(world.journal, (Lines{
                                 "progress 10800000 [spring,winter]" + At(-3 * HOUR),
                                 "deal off winter" + At(-150 * MINUTE - 1),
                                 "deal off spring" + At(-30 * MINUTE - 1),
                                 "end 10800000 [spring,winter]" + At(0),
                             }));
    for (const auto& deal : {spring, winter}) {
        EXPECT_EQ(deal->promoDealSavedData()->endTime(), 0) << deal->instanceId();
        EXPECT_EQ(world.serializer->stored.count("deal_" + deal->instanceId()), 0u) << deal->instanceId();
        EXPECT_FALSE(world.timerService->IsSubscribed(deal.get())) << deal->instanceId();
    }
    // The running deal keeps its end and its timer.
    EXPECT_EQ(summer->promoDealSavedData()->endTime(), now + HOUR);
    EXPECT_TRUE(summer->isActive());
    EXPECT_TRUE(world.timerService->IsSubscribed(summer.get()));
}

TEST(OfflineActivityTrackerTest, ADealEndedByItsOwnTimerDuringTheBoostReplayIsNotSwitchedAgain) {
    const int64_t now = T0 + 3 * HOUR;
    World world(now, T0);
    world.StartContent();
    auto producer = world.Timer("producer", 10 * MINUTE, T0, true);
    auto winter = world.Deal("winter", now - 150 * MINUTE);
    auto ember = world.Boost("ember", now - HOUR);
    world.FrameworkReady();

    // Boosts come first: moving the clock for the boost ends the older deal by
    // its own timer. Its record then has no end, so the clock is not moved to
    // it and it is not switched off a second time.
    EXPECT_EQ(world.journal, (Lines{
                                 "progress 10800000 [producer,winter,ember]" + At(-3 * HOUR),
                                 "producer e11" + At(-HOUR - 1),
                                 "deal off winter" + At(-HOUR - 1),
                                 "boost off ember" + At(-HOUR - 1),
                                 "producer e7" + At(0),
                                 "end 10800000 [producer,winter,ember]" + At(0),
                             }));
    EXPECT_EQ(world.timerService->timestamp(), now);
}

TEST(OfflineActivityTrackerTest, ABoostExtendedDuringTheReplayKeepsItsNewTime) {
    const int64_t now = T0 + 3 * HOUR;
    World world(now, T0);
    world.StartContent();
    auto early = world.Boost("early", now - 2 * HOUR);
    auto late = world.Boost("late", now - HOUR, 2 * HOUR);
    // A handler of the first switch extends the second boost (a reward of it, say).
    world.events->Subscribe<ToggleTimedBoostPlayerEvent>(
        [&](ToggleTimedBoostPlayerEvent& event) {
            if (!event.active())
                late->Activate();
        },
        EventInstance(early));
    world.FrameworkReady();

    // Extended by its 2 h duration: it ends an hour from now.
    EXPECT_EQ(late->timedBoostSavedData()->timeCompleted(), now + HOUR);
    EXPECT_TRUE(late->isActive());
    EXPECT_TRUE(world.timerService->IsSubscribed(late.get()));
    EXPECT_EQ(world.journal, (Lines{
                                 "progress 10800000 [early,late]" + At(-3 * HOUR),
                                 "boost off early" + At(-2 * HOUR - 1),
                                 "boost on late" + At(-2 * HOUR - 1),
                                 "end 10800000 [early,late]" + At(0),
                             }));
}

TEST(OfflineActivityTrackerTest, AContentNeverFlushedStartsAtThePresentWithoutAnnouncements) {
    const int64_t now = T0 + 3 * HOUR;
    World world(now, 0);
    world.timerService->SetTime(T0);
    world.StartContent();
    EXPECT_EQ(world.timerService->timestamp(), now);
    EXPECT_FALSE(world.tracker->HasActivityTimestamp());
    world.FrameworkReady();

    Engine::Runtime::Instance().SetPaused(true);
    Engine::Runtime::Instance().RunFor(30 * MINUTE, 1000);
    Engine::Runtime::Instance().SetPaused(false);

    EXPECT_TRUE(world.journal.empty());
    EXPECT_TRUE(world.engineWarnings.empty());
    EXPECT_EQ(world.log->entries, Lines{});
}

TEST(OfflineActivityTrackerTest, AFlushDuringAFirstStartIsNoTimeAway) {
    // The stage loads over several frames, so a flush stamps the new content before the
    // framework is ready; there was no last active time to replay from.
    const int64_t now = T0 + 3 * HOUR;
    World world(now, 0);
    world.StartContent();
    world.content->record->SetTimeModified(now + 500);
    world.FrameworkReady();
    EXPECT_TRUE(world.journal.empty());
    EXPECT_TRUE(world.engineWarnings.empty());
}

TEST(OfflineActivityTrackerTest, AResumeCatchesUpTheTimeSinceThePauseFlushBeforeTheClockRuns) {
    const int64_t now = T0 + HOUR;
    World world(now, T0, true);
    world.StartContent();
    auto loop = world.Timer("loop", 10 * MINUTE, T0, true);
    world.FrameworkReady();
    Engine::Runtime::Instance().RunFor(5 * MINUTE, 1000);
    world.journal.clear();

    // The pause flush stamps the content at the clock; the clock then stands still.
    Engine::Runtime::Instance().SetPaused(true);
    const int64_t pausedAt = world.timerService->timestamp();
    EXPECT_EQ(world.content->record->timeModified(), pausedAt);
    EXPECT_EQ(pausedAt - now, 5 * MINUTE);
    Engine::Runtime::Instance().RunFor(30 * MINUTE, 1000);
    EXPECT_EQ(world.timerService->timestamp(), pausedAt);

    Engine::Runtime::Instance().SetPaused(false);
    EXPECT_EQ(world.timerService->lastSaveTimestamp(), pausedAt);
    // The loop started at T0 ends at 70 and 80 minutes: three periods due by 95.
    EXPECT_EQ(world.journal, (Lines{"progress 1800000 [flush,loop]" + At(5 * MINUTE), "loop e3" + At(35 * MINUTE),
                                    "end 1800000 fromPause [flush,loop]" + At(35 * MINUTE)}));
    // The tracker's resume handler ran before the timer service's: the frame
    // updates had not been restarted during the evaluation.
    EXPECT_EQ(world.updateHandlersDuringProgress.back(), 0u);
    EXPECT_EQ(world.engineEvents->UpdateHandlerCount(), 1u);
}

TEST(OfflineActivityTrackerTest, ASystemClockBeforeTheLastSaveNeverMovesTheClockBehindTheTimers) {
    // The last session was stamped two hours ahead of the system clock now.
    const int64_t lastActive = T0 + 2 * HOUR;
    World world(T0, lastActive, true);
    world.StartContent();
    // A producer restored 4 minutes into its 10-minute period, and a running boost.
    auto producer = world.Timer("producer", 10 * MINUTE, lastActive - 4 * MINUTE, true, true);
    auto boost = world.Boost("ember", lastActive + HOUR);
    world.FrameworkReady();

    // Reported as it is, but nothing is paid, nothing goes back and nothing is switched off.
    EXPECT_EQ(world.journal, (Lines{
                                 "producer p0.4" + At(2 * HOUR),
                                 "progress -7200000 []" + At(2 * HOUR),
                                 "producer p0.4" + At(2 * HOUR),
                                 "end -7200000 []" + At(2 * HOUR),
                             }));
    EXPECT_EQ(world.timerService->timestamp(), lastActive);
    EXPECT_EQ(boost->timedBoostSavedData()->timeCompleted(), lastActive + HOUR);
    EXPECT_TRUE(world.timerService->IsSubscribed(boost.get()));
    EXPECT_EQ(world.engineWarnings, Lines{"Time offline: "});

    // The frames run the clock on from the last save, not back to the system
    // time: the half-second flush keeps stamping the content and the producer
    // is paid when its period ends, six minutes on.
    auto ends = [&world] {
        Lines found;
        for (const std::string& line : world.journal)
            if (line.rfind("producer e", 0) == 0)
                found.push_back(line);
        return found;
    };
    world.journal.clear();
    for (int64_t minutes = 1; minutes <= 7; ++minutes) {
        Engine::Runtime::Instance().RunFor(MINUTE, 100);
        EXPECT_EQ(world.timerService->timestamp(), lastActive + minutes * MINUTE) << minutes;
        EXPECT_EQ(world.content->record->timeModified(), lastActive + minutes * MINUTE) << minutes;
        EXPECT_TRUE(world.serializer->dirtyData().empty()) << minutes;
    }
    EXPECT_EQ(ends(), Lines{"producer e1" + At(2 * HOUR + 6 * MINUTE)});
    EXPECT_TRUE(boost->isActive());
}

TEST(OfflineActivityTrackerTest, WithoutItsTimerServiceTheTrackerLogsOnceAndDoesNothing) {
    World world(T0 + HOUR, T0);
    world.tracker->Cleanup();
    world.log->entries.clear();
    auto blind = std::make_shared<OfflineActivityTracker>(world.events, nullptr, world.engineEvents);
    const size_t pauseHandlers = world.engineEvents->PauseHandlerCount();
    blind->Load({});
    EXPECT_EQ(world.engineEvents->PauseHandlerCount(), pauseHandlers);

    world.timerService->SetTime(T0 + 5);
    world.StartContent();
    world.FrameworkReady();
    Engine::Runtime::Instance().SetPaused(true);
    Engine::Runtime::Instance().SetPaused(false);
    blind->EvaluateOfflineActivity(true);
    EXPECT_TRUE(blind->GetExpiredListeners(T0 + 2 * HOUR).empty());
    blind->Cleanup();

    EXPECT_TRUE(world.journal.empty());
    EXPECT_EQ(world.log->Count("ArgumentNullException"), 1u);
    EXPECT_EQ(world.log->entries.size(), 1u);
}

TEST(OfflineActivityTrackerTest, CleanupStopsListening) {
    World world(T0 + HOUR, T0);
    const size_t pauseHandlers = world.engineEvents->PauseHandlerCount();
    world.tracker->Cleanup();
    EXPECT_EQ(world.engineEvents->PauseHandlerCount(), pauseHandlers - 1);
    world.StartContent();
    world.FrameworkReady();
    EXPECT_EQ(world.timerService->timestamp(), T0 + HOUR);
    EXPECT_EQ(world.tracker->content(), nullptr);
    EXPECT_TRUE(world.journal.empty());
}

TEST(OfflineActivityTrackerTest, OfflineEventsDropTheirPayloadInThePool) {
    OfflineProgressEndEvent end;
    auto timer = std::make_shared<IdleTimer>();
    end.Initialize({timer}, 42, true);
    EXPECT_EQ(end.dispatchAs(), (std::vector<Engine::TypeId>{Engine::Types::Of<OfflineProgressEndEvent>()}));
    end.OnReturnToPool();
    EXPECT_TRUE(end.timerListeners().empty());
    EXPECT_EQ(end.timeOffline(), 0);
    EXPECT_TRUE(end.fromPause()) << "set anew at each use";

    OfflineProgressEvent progress;
    progress.Initialize({timer}, -7);
    EXPECT_EQ(progress.dispatchAs(), (std::vector<Engine::TypeId>{Engine::Types::Of<OfflineProgressEvent>()}));
    progress.OnReturnToPool();
    EXPECT_TRUE(progress.timerListeners().empty());
    EXPECT_EQ(progress.timeOffline(), 0);
    EXPECT_EQ(timer.use_count(), 1);
}

// ---- the promotional deal on its own ------------------------------------------

TEST(PromoDealTest, EndsByItsOwnTimerAndDeletesItsRecord) {
    World world(T0, 0);
    world.StartContent();
    world.FrameworkReady();
    auto deal = world.Deal("spring", T0 + 2 * SECOND);
    world.serializer->SerializeDirty();
    const Engine::Json::Value stored = Engine::Json::Value::parse(world.serializer->stored.at("deal_spring"));
    EXPECT_EQ(stored.at("_endTime"), T0 + 2 * SECOND);
    EXPECT_TRUE(stored.contains("_timeModified"));
    EXPECT_TRUE(deal->isActive());
    EXPECT_EQ(deal->timeRemaining(), 2 * SECOND);

    Engine::Runtime::Instance().RunFor(3 * SECOND, 100);
    EXPECT_EQ(world.journal, (Lines{"deal off spring" + At(2 * SECOND)}));
    EXPECT_EQ(deal->promoDealSavedData()->endTime(), 0);
    EXPECT_EQ(world.serializer->stored.count("deal_spring"), 0u);
    EXPECT_FALSE(world.timerService->IsSubscribed(deal.get()));
}

TEST(PromoDealTest, WithoutTheTogglePoolTheDealIsNotSwitchedAndSaysSo) {
    World world(T0, 0);
    auto bare = std::make_shared<EventManager>(std::make_shared<EventPools>());
    auto saved = std::make_shared<PromoDealSavedData>("deal_x", *world.container);
    saved->SetEndTime(T0 + HOUR);
    auto deal = std::make_shared<PromoDeal>("x", nullptr, saved, bare, world.timerService);
    deal->Initialize();
    deal->Deactivate();
    EXPECT_EQ(saved->endTime(), T0 + HOUR);
    EXPECT_TRUE(world.timerService->IsSubscribed(deal.get()));
    EXPECT_EQ(world.log->Count("InvalidOperationException"), 1u);
    world.timerService->Unsubscribe(deal.get());
}

} // namespace
