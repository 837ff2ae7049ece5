// The framework clock and its timers, driven by SetTime and by stepped engine
// frames: progress and end counts, looping restarts, subscription edge cases,
// pause, nested evaluation passes; and the time conversions.
#include "idle/EngineEventListener.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "idle/TimerUtil.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ticwork;

namespace {

constexpr int64_t T0 = 1767225600000; // 2026-01-01, the stepped clock's start

// Keeps warnings and exceptions in one list, in logging order. The prefix tells the two channels
// apart, so comparing the whole list catches a wrong channel and an extra line.
class TimerLogRecorder : public NullLogger {
public:
    void LogWarning(std::string_view message) override { lines.push_back("Warning:" + std::string(message)); }
    void LogException(const std::exception& exception) override {
        lines.push_back("Exception:" + std::string(exception.what()));
    }
    std::vector<std::string> lines;
};

// Writes "p<progress>" and "e<count>" into a shared journal, prefixed by its name.
class JournalTimer : public ITimerListener {
public:
    // The journal is a plain pointer and must outlive the timer; the fixture's member does.
    JournalTimer(std::vector<std::string>* journal, std::string name, std::shared_ptr<ITimerSubscription> subscription)
        : subscription(std::move(subscription)), _journal(journal), _name(std::move(name)) {}

    // Returns whatever the member holds at the moment of the call, so a test can take the
    // subscription away from a timer that is already on the service's list.
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return subscription; }
    // Stream formatting gives six significant digits and no trailing zeros: a quarter reads p0.25,
    // and 1000 ms of 60000 reads p0.0166667. Expected journals depend on this text.
    void UpdateProgression(float progression) override {
        std::ostringstream text;
        text << _name << "p" << progression;
        _journal->push_back(text.str());
    }
    // The entry is written before the callback runs, so anything the callback triggers lands
    // behind it. The nested and resubscribing tests read their order from that.
    void OnTimerEnded(int64_t count) override {
        _journal->push_back(_name + "e" + std::to_string(count));
        if (onEnded)
            onEnded(count);
    }

    std::function<void(int64_t)> onEnded;
    std::shared_ptr<ITimerSubscription> subscription;

private:
    std::vector<std::string>* _journal;
    std::string _name;
};
ENGINE_CLASS(JournalTimer, ITimerListener);

class TimerServiceTest : public ::testing::Test {
protected:
    // The stepped clock has to stand at T0 before the service is built, because a new service
    // takes its first timestamp from the system time.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        events = std::make_shared<EngineEvents>();
        service = std::make_shared<TimerService>(events);
    }
    // Needs a live service, so a test that destroys it must put another in its place. The logger
    // registration is global and is undone here as well.
    void TearDown() override {
        service->Cleanup();
        TicworkLog::Cleanup();
    }

    // Without a start the subscription stays unstarted until the service fills in its clock; with
    // one, the start is an absolute timestamp, not an offset from T0. An empty name leaves bare
    // entries.
    std::shared_ptr<JournalTimer> Timer(const std::string& name, int64_t duration, bool loop,
                                        int64_t start = TimerSubscription::INVALID_TIME_STAMP) {
        auto subscription = start == TimerSubscription::INVALID_TIME_STAMP
                                ? std::make_shared<TimerSubscription>(duration, loop)
                                : std::make_shared<TimerSubscription>(duration, start, loop);
        return std::make_shared<JournalTimer>(&journal, name, subscription);
    }
    // Moves the system clock (what frame updates read) to T0 + offset.
    void SetSystemTime(int64_t offset) { Engine::Runtime::Instance().SteppedClock()->SetUtc(T0 + offset); }

    std::shared_ptr<TimerLogRecorder> log = std::make_shared<TimerLogRecorder>();
    std::shared_ptr<EngineEvents> events;
    std::shared_ptr<TimerService> service;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

// One row is one timer's life: the clock goes to subscribeAt, the timer is subscribed, then
// setTimes are applied in turn. The expected journal covers the Subscribe call too, since
// subscribing evaluates the timer at once.
struct TimerCase {
    const char* name;
    int64_t duration;
    bool loop;
    int64_t start;       // offset from T0
    int64_t subscribeAt; // clock offset when subscribing
    std::vector<int64_t> setTimes;
    bool subscribed;     // what Subscribe answers
    Journal expected;
    bool subscribedAtEnd;
    int64_t startAtEnd;  // offset from T0
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimerCase.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerTableTest : public TimerServiceTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTableTest, ReportsProgressAndEnds) {
    const TimerCase& c = GetParam();
    service->SetTime(T0 + c.subscribeAt);
    auto timer = Timer("", c.duration, c.loop, T0 + c.start);
    EXPECT_EQ(service->Subscribe(timer), c.subscribed);
    for (int64_t at : c.setTimes)
        service->SetTime(T0 + at);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(service->IsSubscribed(timer.get()), c.subscribedAtEnd);
    EXPECT_EQ(timer->subscription->initialTimestamp(), T0 + c.startAtEnd);
}

// An evaluation reports either progress or an end, not both. For the 1000 ms loop at 3500, 3500 /
// 1000 gives three whole periods, so e3 is written and the start moves to 3000; evaluating 3500
// again gives (3500 - 3000) / 1000 = 0.5. The long jump is the same sum: 10805000 / 10000 gives
// 1080 periods and a start of 10800000. A one-shot reports 1 however late it is, and a zero
// duration counts 1 per evaluation.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTableTest,
    ::testing::Values(
        TimerCase{"single_runs_then_ends_once", 1000, false, 0, 0, {250, 1000, 1500}, true,
                  {"p0", "p0.25", "e1"}, false, 0},
        TimerCase{"single_first_evaluated_late_ends_with_count_1", 1000, false, 0, 0, {5000}, true,
                  {"p0", "e1"}, false, 0},
        TimerCase{"loop_restarts_by_whole_periods", 1000, true, 0, 0, {3500, 3500}, true,
                  {"p0", "e3", "p0.5"}, true, 3000},
        TimerCase{"loop_of_zero_duration_ends_every_time_and_keeps_its_start", 0, true, 0, 0, {10, 20}, true,
                  {"e1", "e1", "e1"}, true, 0},
        TimerCase{"single_of_zero_duration_ends_inside_subscribe", 0, false, 0, 0, {10}, false, {"e1"}, false, 0},
        TimerCase{"clock_before_the_start_reports_nothing", 1000, false, 1000, 0, {500, 1500}, true,
                  {"p0.5"}, true, 1000},
        TimerCase{"already_expired_single_ends_inside_subscribe", 1000, false, 0, 2000, {3000}, false,
                  {"e1"}, false, 0},
        TimerCase{"already_expired_loop_ends_inside_subscribe_and_stays", 1000, true, 0, 2500, {}, true,
                  {"e2"}, true, 2000},
        TimerCase{"long_jump_reports_every_whole_period_at_once", 10000, true, 0, 0, {3 * 3600 * 1000 + 5000}, true,
                  {"p0", "e1080"}, true, 3 * 3600 * 1000}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(TimerServiceTest, AnUnstartedSubscriptionStartsAtTheCurrentClock) {
    service->SetTime(T0 + 700);
    auto timer = Timer("", 1000, false);
    EXPECT_FALSE(timer->subscription->hasInitialTime());
    ASSERT_TRUE(service->Subscribe(timer));
    EXPECT_EQ(timer->subscription->initialTimestamp(), T0 + 700);
    EXPECT_EQ(timer->subscription->endTimestamp(), T0 + 1700);
}

TEST_F(TimerServiceTest, TheRestartReadsDurationAndClockAgainAfterTheCallback) {
    service->SetTime(T0);
    auto longer = Timer("a", 1000, true, T0);
    // Runs after the three periods have been counted with 1000 ms but before the restart is worked
    // out, so the new start uses 2000 ms per period.
    longer->onEnded = [&](int64_t) { longer->subscription->SetDuration(2000); };
    ASSERT_TRUE(service->Subscribe(longer));
    service->SetTime(T0 + 3500);
    // Three old periods counted, then three new ones added from the old start.
    EXPECT_EQ(longer->subscription->initialTimestamp(), T0 + 3 * 2000);
    // The start at 6000 lay ahead of the clock at 3500; at 6500 there is progress again, (6500 -
    // 6000) / 2000 = 0.25.
    service->SetTime(T0 + 6500);
    EXPECT_EQ(journal, (Journal{"ap0", "ae3", "ap0.25"}));
}

TEST_F(TimerServiceTest, ANestedSetTimeDoesNotDisturbTheOuterPass) {
    service->SetTime(T0);
    auto mover = Timer("m", 1000, true, T0);
    auto once = Timer("o", 2000, false, T0);
    auto looping = Timer("l", 1000, true, T0);
    // The nested pass ends the mover again and so calls the same callback; the flag stops it from
    // moving the clock a second time.
    bool moved = false;
    mover->onEnded = [&](int64_t) {
        if (moved)
            return;
        moved = true;
        service->SetTime(T0 + 4500);
    };
    ASSERT_TRUE(service->Subscribe(mover));
    ASSERT_TRUE(service->Subscribe(once));
    ASSERT_TRUE(service->Subscribe(looping));
    journal.clear();

    // The mover comes first on the list. Its callback takes the clock to 4500 while its own
    // restart is still to come, so the nested pass counts four periods from T0 rather than three
    // from 1000.
    service->SetTime(T0 + 1000);

    // The nested pass at 4500 ends everything; the outer pass then skips the
    // one-shot it no longer holds and evaluates the loop at the new clock. The
    // mover's own restart, computed last, is its one period shifted by the move.
    EXPECT_EQ(journal, (Journal{"me1", "me4", "oe1", "le4", "lp0.5"}));
    EXPECT_FALSE(service->IsSubscribed(once.get()));
    // The outer restart uses the clock as it stands after the callback: one period of 1000 plus
    // the 3500 the clock moved from 1000 to 4500.
    EXPECT_EQ(mover->subscription->initialTimestamp(), T0 + 1000 + 3500);
    EXPECT_EQ(looping->subscription->initialTimestamp(), T0 + 4000);
    EXPECT_EQ(service->timerListeners().size(), 2u);
}

TEST_F(TimerServiceTest, AListenerUnsubscribedByAnotherCallbackIsNotCalledAgain) {
    service->SetTime(T0);
    auto first = Timer("a", 1000, false, T0);
    auto second = Timer("b", 1000, false, T0);
    // Both timers are due in the same pass and this one runs first, so the second must be checked
    // against the current list before its turn, or be1 would follow.
    first->onEnded = [&](int64_t) { service->Unsubscribe(second.get()); };
    service->Subscribe(first);
    service->Subscribe(second);
    journal.clear();
    service->SetTime(T0 + 1000);
    EXPECT_EQ(journal, (Journal{"ae1"}));
}

// What a pass evaluates is what was subscribed when it began, in that order,
// however the list changes meanwhile.
TEST_F(TimerServiceTest, APassKeepsTheListenersAndOrderItFoundWhileCallbacksChangeTheList) {
    service->SetTime(T0);
    auto a = Timer("a", 1000, true, T0);
    auto b = Timer("b", 4000, true, T0);
    auto c = Timer("c", 4000, true, T0);
    auto late = Timer("n", 4000, true, T0);
    std::weak_ptr<JournalTimer> dropped = c;
    a->onEnded = [&](int64_t) {
        // b leaves and comes back: still evaluated here, where the pass found it.
        service->Unsubscribe(b.get());
        // Subscribe evaluates straight away, so b writes one entry here and another when the pass
        // reaches it; late, unknown to the pass, writes just the one from its own Subscribe.
        service->Subscribe(b);
        // c leaves and its owner lets go of it: skipped, yet alive until the pass ends.
        service->Unsubscribe(c.get());
        // The test's last strong reference goes here, so the pass has to keep the listener alive
        // by itself; the weak pointer is checked after SetTime returns.
        c.reset();
        service->Subscribe(late);
    };
    ASSERT_TRUE(service->Subscribe(a));
    ASSERT_TRUE(service->Subscribe(b));
    ASSERT_TRUE(service->Subscribe(c));
    journal.clear();

    service->SetTime(T0 + 1000);
    EXPECT_EQ(journal, (Journal{"ae1", "bp0.25", "np0.25", "bp0.25"}));
    EXPECT_TRUE(dropped.expired());

    journal.clear();
    a->onEnded = nullptr;
    service->SetTime(T0 + 2000);
    // The list is in subscription order: b came back before late came.
    EXPECT_EQ(journal, (Journal{"ae1", "bp0.5", "np0.5"}));
    std::vector<std::shared_ptr<ITimerListener>> expected{a, b, late};
    EXPECT_EQ(service->timerListeners(), expected);
}

TEST_F(TimerServiceTest, CleanupDuringAPassEndsThePassAndLaterSubscriptionsWaitForTheNext) {
    service->SetTime(T0);
    auto a = Timer("a", 1000, true, T0);
    auto b = Timer("b", 4000, true, T0);
    auto fresh = Timer("f", 4000, true, T0);
    // After Cleanup the pass must not go on to b, which was on the list when it began, and the
    // restart of a must not bring it back. The fp0.25 entry comes from Subscribe, not from the
    // interrupted pass.
    a->onEnded = [&](int64_t) {
        service->Cleanup();
        service->Subscribe(fresh);
    };
    ASSERT_TRUE(service->Subscribe(a));
    ASSERT_TRUE(service->Subscribe(b));
    journal.clear();

    service->SetTime(T0 + 1000);
    EXPECT_EQ(journal, (Journal{"ae1", "fp0.25"}));
    EXPECT_FALSE(service->IsSubscribed(a.get()));
    EXPECT_FALSE(service->IsSubscribed(b.get()));
    journal.clear();
    service->SetTime(T0 + 2000);
    EXPECT_EQ(journal, (Journal{"fp0.5"}));
}

// Many subscriptions come and go (every producer restarts its cycle that
// way): the list keeps subscription order and evaluates each listener once.
TEST_F(TimerServiceTest, ChurnKeepsSubscriptionOrderAndOneEvaluationEach) {
    service->SetTime(T0);
    std::vector<std::shared_ptr<JournalTimer>> timers;
    for (int i = 0; i < 12; ++i) {
        timers.push_back(Timer(std::to_string(i), 4000, true, T0));
        ASSERT_TRUE(service->Subscribe(timers.back()));
    }
    for (int i = 0; i < 12; i += 2)
        ASSERT_TRUE(service->Unsubscribe(timers[static_cast<size_t>(i)].get()));
    EXPECT_FALSE(service->Unsubscribe(timers[0].get()));
    // A returning listener goes to the end, not to its former place: 4 comes back behind 11, then
    // 7 leaves the middle and lands behind 4.
    ASSERT_TRUE(service->Subscribe(timers[4]));
    ASSERT_TRUE(service->Unsubscribe(timers[7].get()));
    ASSERT_TRUE(service->Subscribe(timers[7]));
    journal.clear();

    service->SetTime(T0 + 1000);
    EXPECT_EQ(journal, (Journal{"1p0.25", "3p0.25", "5p0.25", "9p0.25", "11p0.25", "4p0.25", "7p0.25"}));
    std::vector<std::shared_ptr<ITimerListener>> expected{timers[1], timers[3], timers[5], timers[9],
                                                          timers[11], timers[4], timers[7]};
    EXPECT_EQ(service->timerListeners(), expected);
    for (size_t i = 0; i < timers.size(); ++i)
        EXPECT_EQ(service->IsSubscribed(timers[i].get()), i % 2 == 1 || i == 4) << i;
}

TEST_F(TimerServiceTest, AOneShotThatSubscribesItselfAgainFromItsEndStaysSubscribed) {
    service->SetTime(T0);
    auto chest = Timer("c", 1000, false, T0);
    chest->onEnded = [&](int64_t) {
        // The start has to move before subscribing. Left at T0 it would be a full 1000 ms old, and
        // Subscribe would end the timer again and call back into this lambda.
        chest->subscription->SetInitialTimestamp(service->timestamp());
        service->Subscribe(chest);
    };
    service->Subscribe(chest);
    service->SetTime(T0 + 1000);
    EXPECT_TRUE(service->IsSubscribed(chest.get()));
    service->SetTime(T0 + 1500);
    EXPECT_EQ(journal, (Journal{"cp0", "ce1", "cp0", "cp0.5"}));
}

TEST_F(TimerServiceTest, SubscribingTwiceKeepsOneEntryAndEvaluatesTwice) {
    service->SetTime(T0 + 250);
    auto timer = Timer("", 1000, false, T0);
    EXPECT_TRUE(service->Subscribe(timer));
    EXPECT_TRUE(service->Subscribe(timer));
    EXPECT_EQ(service->timerListeners().size(), 1u);
    EXPECT_EQ(journal, (Journal{"p0.25", "p0.25"}));
}

TEST_F(TimerServiceTest, ResubscribingAnEndedOneShotDoesNotFireItAgain) {
    service->SetTime(T0);
    auto timer = Timer("", 1000, false, T0);
    ASSERT_TRUE(service->Subscribe(timer));
    // Its start is moved into the past by its owner, then it is subscribed again.
    service->SetTime(T0 + 500);
    timer->subscription->SetInitialTimestamp(T0 - 2000);
    // The clock is 2500 ms past the new start, so this call ends the timer at once: it leaves the
    // list it was on, and the pass at 600 finds nothing to report.
    EXPECT_FALSE(service->Subscribe(timer));
    service->SetTime(T0 + 600);
    EXPECT_EQ(journal, (Journal{"p0", "p0.5", "e1"}));
    EXPECT_FALSE(service->IsSubscribed(timer.get()));
}

TEST_F(TimerServiceTest, AListenerWithoutASubscriptionIsRefusedWithItsClassName) {
    auto timer = std::make_shared<JournalTimer>(&journal, "", nullptr);
    EXPECT_FALSE(service->Subscribe(timer));
    EXPECT_FALSE(service->IsSubscribed(timer.get()));
    EXPECT_EQ(log->lines, (Journal{"Exception:ITimerLister [JournalTimer] contains a null timerSubscription."}));
    EXPECT_FALSE(service->Subscribe(nullptr));
}

TEST_F(TimerServiceTest, ASubscriptionLostWhileSubscribedIsDroppedOnce) {
    auto timer = Timer("", 1000, false);
    ASSERT_TRUE(service->Subscribe(timer));
    // The timer stays on the list with nothing to time. The first pass logs and drops it, so the
    // second has nothing left to log.
    timer->subscription.reset();
    service->SetTime(T0 + 10);
    service->SetTime(T0 + 20);
    EXPECT_FALSE(service->IsSubscribed(timer.get()));
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST_F(TimerServiceTest, CompleteSubscriptionEndsNowAndRestartsALoopAtNow) {
    service->SetTime(T0);
    auto single = Timer("s", 60000, false, T0);
    auto looping = Timer("l", 60000, true, T0);
    auto stranger = Timer("x", 60000, false, T0);
    service->Subscribe(single);
    service->Subscribe(looping);
    journal.clear();
    service->SetTime(T0 + 1000);
    // Completing ends a period early with a count of 1, although 59000 ms remain. The one-shot
    // leaves the list; the loop starts over at the clock, 1000, and not at its planned end of
    // 60000. A timer that was not subscribed gets no call.
    service->CompleteSubscription(single);
    service->CompleteSubscription(looping);
    service->CompleteSubscription(stranger);
    EXPECT_EQ(journal, (Journal{"sp0.0166667", "lp0.0166667", "se1", "le1"}));
    EXPECT_FALSE(service->IsSubscribed(single.get()));
    EXPECT_TRUE(service->IsSubscribed(looping.get()));
    EXPECT_EQ(looping->subscription->initialTimestamp(), T0 + 1000);
}

TEST_F(TimerServiceTest, FrameUpdatesFollowTheSystemClockOnlyAfterBeginUpdatesAndWhileNotPaused) {
    auto timer = Timer("", 10000, false);
    service->SetTime(T0);
    service->Subscribe(timer);
    journal.clear();

    SetSystemTime(1000);
    events->RaiseUpdate(0.016f, 0.016f);
    EXPECT_EQ(service->timestamp(), T0) << "no frame updates before BeginUpdates";

    service->BeginUpdates();
    service->BeginUpdates();
    EXPECT_EQ(events->UpdateHandlerCount(), 1u);
    EXPECT_EQ(events->PauseHandlerCount(), 1u);
    // Frame times are ignored: the clock is the system time.
    events->RaiseUpdate(100.0f, 0.0f);
    EXPECT_EQ(service->timestamp(), T0 + 1000);

    events->RaisePauseChanged(true);
    // The system runs on to 3000 during the pause while the service stays at 1000, and the
    // explicit move to 2000 writes p0.2. The first frame after the pause catches up to 3000.
    SetSystemTime(3000);
    events->RaiseUpdate(0.016f, 0.016f);
    EXPECT_EQ(service->timestamp(), T0 + 1000);
    service->SetTime(T0 + 2000); // explicit moves still evaluate while paused

    events->RaisePauseChanged(false);
    events->RaisePauseChanged(false);
    EXPECT_EQ(events->UpdateHandlerCount(), 1u);
    events->RaiseUpdate(0.016f, 0.016f);
    EXPECT_EQ(service->timestamp(), T0 + 3000);
    EXPECT_EQ(journal, (Journal{"p0.1", "p0.2", "p0.3"}));

    service->Cleanup();
    EXPECT_EQ(events->UpdateHandlerCount(), 0u);
    EXPECT_EQ(events->PauseHandlerCount(), 0u);
    EXPECT_TRUE(service->timerListeners().empty());
}

TEST_F(TimerServiceTest, ADestroyedServiceLeavesNoHandlersBehind) {
    service->BeginUpdates();
    // The fixture's pointer is the owner, so the destructor runs here and has to disconnect; the
    // update raised next would otherwise call into a destroyed object.
    service.reset();
    EXPECT_EQ(events->UpdateHandlerCount(), 0u);
    events->RaiseUpdate(0.016f, 0.016f);
    // TearDown calls Cleanup through this pointer, so it must not stay null.
    service = std::make_shared<TimerService>(events);
}

TEST_F(TimerServiceTest, AFrameNeverMovesTheClockBackButRunsOnByTheSystemTimeElapsed) {
    service->BeginUpdates();
    // Set an hour ahead of the system time (a last save stamped by a clock that was ahead).
    service->SetTime(T0 + 3600000);
    struct FrameCase {
        int64_t systemOffset;
        int64_t expectedOffset;
    };
    for (const FrameCase& c : {
             FrameCase{500, 3600500},   // ahead: on by the 500 ms that passed
             FrameCase{1500, 3601500},  //
             FrameCase{-60000, 3601500}, // the system clock set back: no time passes
             FrameCase{-59000, 3602500}, // and the clock runs on from there
             FrameCase{7200000, 10861500}, // a jump forward counts in full, the lead stays
         }) {
        // A frame adds the system time passed since the last one, with a step back counting as
        // zero. From -59000 to 7200000 is 7259000, which takes 3602500 to 10861500.
        SetSystemTime(c.systemOffset);
        events->RaiseUpdate(0.016f, 0.016f);
        EXPECT_EQ(service->timestamp(), T0 + c.expectedOffset) << "system at " << c.systemOffset;
    }
    // An explicit move back is kept; frames then follow the system time ahead of it.
    service->SetTime(T0);
    EXPECT_EQ(service->timestamp(), T0);
    // No system time has passed since the last frame, yet the clock goes to 7200000: when the
    // system is ahead, the frame takes its value instead of adding the difference.
    events->RaiseUpdate(0.016f, 0.016f);
    EXPECT_EQ(service->timestamp(), T0 + 7200000);
    SetSystemTime(7200300);
    events->RaiseUpdate(0.016f, 0.016f);
    EXPECT_EQ(service->timestamp(), T0 + 7200300);
}

TEST_F(TimerServiceTest, TheClockStartsAtTheSystemTimeAndMayBeSetBackwards) {
    EXPECT_EQ(service->timestamp(), T0);
    EXPECT_EQ(service->timestampInMilliseconds(), T0);
    EXPECT_EQ(service->now(), Engine::DateTime::FromUnixMs(T0));
    service->SetTime(T0 - 86400000);
    EXPECT_EQ(service->timestamp(), T0 - 86400000);
    service->SetTime(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(service->now(), Engine::DateTime::MaxValue());
    service->SetLastSaveTime(42);
    EXPECT_EQ(service->lastSaveTimestamp(), 42);
}

// The game's service reads another clock; it starts from that clock too.
class OffsetTimerService : public TimerService {
public:
    // Virtual calls in a base constructor do not reach the override, so the base has started from
    // the plain system time. Taking the time again here, where the override is in force, moves the
    // start to T0 + 5000.
    explicit OffsetTimerService(std::shared_ptr<IEngineEventListener> listener) : TimerService(std::move(listener)) {
        SetNowFromSystemTime();
    }
    Engine::DateTime systemTime() const override { return TimerService::systemTime().AddMilliseconds(5000); }
};
ENGINE_CLASS(OffsetTimerService, TimerService);

TEST_F(TimerServiceTest, ASubclassReplacesTheSystemTime) {
    auto offset = std::make_shared<OffsetTimerService>(events);
    EXPECT_EQ(offset->timestamp(), T0 + 5000);
    EXPECT_EQ(offset->systemTimestamp(), T0 + 5000);
    // Only this service is connected; the fixture's own has not begun updates. The result is the
    // stepped 1000 plus the override's 5000.
    offset->BeginUpdates();
    SetSystemTime(1000);
    events->RaiseUpdate(0.016f, 0.016f);
    EXPECT_EQ(offset->timestamp(), T0 + 6000);
    offset->Cleanup();
}

TEST_F(TimerServiceTest, NegativeDurationsAreClampedOrRefused) {
    TimerSubscription made(-5, true);
    EXPECT_EQ(made.duration(), 0);
    made.SetDuration(-1);
    EXPECT_EQ(made.duration(), 0);
    made.SetDuration(250);
    EXPECT_EQ(made.duration(), 250);
    EXPECT_EQ(log->lines, (Journal{"Warning:Invalid duration of <b>-5</b> passed to TimerSubscription.",
                                   "Exception:Invalid duration of <b>-1</b> set on TimerSubscription."}));

    // A clamped looping timer counts one period per pass, never a negative one.
    auto timer = std::make_shared<JournalTimer>(&journal, "", std::make_shared<TimerSubscription>(-1000, T0, true));
    // Unclamped, 5000 / -1000 would count -5 periods.
    service->SetTime(T0 + 5000);
    service->Subscribe(timer);
    EXPECT_EQ(journal, (Journal{"e1"}));
}

TEST(TimerSubscriptionTest, DerivedTimesFollowTheStart) {
    TimerSubscription unstarted(1000, false);
    EXPECT_FALSE(unstarted.hasInitialTime());
    EXPECT_EQ(unstarted.initialTimestamp(), -1);
    TimerSubscription fromDate(1000, Engine::DateTime::FromUnixMs(T0), true);
    EXPECT_TRUE(fromDate.hasInitialTime());
    EXPECT_EQ(fromDate.initialTimestamp(), T0);
    EXPECT_EQ(fromDate.endTime(), Engine::DateTime::FromUnixMs(T0 + 1000));
    // A start of 0 is a real time, the epoch, while a missing start reads as -1. The longest
    // duration just fits: 0 plus the maximum does not overflow.
    TimerSubscription atEpoch(std::numeric_limits<int64_t>::max(), 0, false);
    EXPECT_TRUE(atEpoch.hasInitialTime());
    EXPECT_EQ(atEpoch.endTimestamp(), std::numeric_limits<int64_t>::max());
}

TEST(TimerUtilTest, ConvertsTimesTheWayTheDataExpects) {
    auto submillisecond = Engine::DateTime::TryParseIso("1970-01-01T00:00:00.0009Z");
    ASSERT_TRUE(submillisecond.has_value());
    EXPECT_EQ(TimerUtil::ToTimestamp(*submillisecond), 0);
    EXPECT_EQ(TimerUtil::ToTimestamp(TimerUtil::EPOCH()), 0);
    EXPECT_EQ(TimerUtil::ToDateTime(T0).ToIso(), "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(TimerUtil::ToDateTime(Engine::DateTime::MaxUnixMs + 1), Engine::DateTime::MaxValue());
    // Out of range at the low end gives the maximum as well, not a minimum.
    EXPECT_EQ(TimerUtil::ToDateTime(std::numeric_limits<int64_t>::min()), Engine::DateTime::MaxValue());
    EXPECT_FLOAT_EQ(TimerUtil::MillisecondsToSeconds(1500), 1.5f);
    EXPECT_FLOAT_EQ(TimerUtil::MillisecondsToSeconds(-250), -0.25f);
}

TEST(TimerUtilTest, SecondsBecomeMillisecondsInSinglePrecision) {
    struct Case {
        float seconds;
        int64_t milliseconds;
    };
    // The product is cut toward zero: -0.0015 s is -1.5 ms and becomes -1. In single precision
    // 0.931 x 1000 rounds to 931, while the wider product stays just below and is cut to 930. NaN
    // and values beyond int64_t need results of their own because C++ leaves such a conversion
    // undefined.
    const Case cases[] = {
        {1.5f, 1500},
        {0.0f, 0},
        // A double multiply would give 930 and 5309.
        {0.931f, 931},
        {5.31f, 5310},
        {-1.5f, -1500},
        {-0.0015f, -1},
        {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int64_t>::max()},
        {-1e30f, std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerUtil::SecondsToMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

} // namespace
