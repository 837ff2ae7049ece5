/*
 * Checks when coroutine waits resume, how they report bad arguments and cancellation, and how
 * groups of tasks combine. No real clock is involved: a test starts a wait, which runs eagerly up
 * to its first suspension, then calls StepFrame by hand to advance the frame count and time and
 * run the queues. Those queues and the frame clock are shared state, so the fixture clears both
 * after each test, and some tables clear them again between rows.
 */
#include "engine/core/Awaiters.h"
#include "engine/core/Cancellation.h"
#include "engine/core/MainThread.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Engine::Task;
using Engine::TaskCompletionSource;

// Defined with the task fixture in TaskTest.cpp.
namespace TaskTesting {
void StepFrame(float dtSeconds);
const char* CurrentPhase();
} // namespace TaskTesting

namespace {

using TaskTesting::StepFrame;
using WaitFactory = Task<void> (*)();

// The frame stays at -1 until RunWaits reaches its end, because 0 is a real answer for waits that
// complete at once.
struct Resumed {
    int64_t frame = -1;
    std::string phase;
};

// Awaits `first` (when given), then starts and awaits `second`, so the second
// wait starts inside whichever frame phase the first resumed in.
Task<void> RunWaits(WaitFactory first, WaitFactory second, Resumed* out) {
    if (first) co_await first();
    co_await second();
    out->frame = Engine::Time::frameCount();
    out->phase = TaskTesting::CurrentPhase();
}

class AwaiterTest : public ::testing::Test {
protected:
    // Waits can outlive a test body, such as the Frames(3) member that loses in the WhenAny test;
    // clearing drops them before a later test steps frames.
    void TearDown() override {
        Engine::MainThread::Clear();
        Engine::Time::Frame::Reset();
    }
};

} // namespace

TEST_F(AwaiterTest, EachWaitResumesInItsDocumentedFrameAndPhase) {
    const std::string cont = "continuations";
    const std::string eof = "end of frame";
    const std::string now = "between frames"; // completed before any frame ran
    struct Case {
        const char* name;
        WaitFactory first;
        WaitFactory second;
        float frameSeconds;
        float timeScale;
        int64_t frame; // -1: not within 30 frames
        std::string phase;
    };
    // Expected frames follow from adding up frame times. At 0.04 s a 0.1 s wait sees 0.04, 0.08,
    // 0.12 and ends in frame 3, while scale 0.5 adds only 0.02 a frame and needs 5. A wait started
    // inside frame 2 does not count that frame's time: Seconds(0.05) has 0.04 in frame 3 and 0.08
    // in frame 4, so it ends in 4.
    const Case cases[] = {
        {"NextFrame", nullptr, [] { return Engine::NextFrame(); }, 0.016f, 1, 1, cont},
        {"EndOfFrame before any frame", nullptr, [] { return Engine::EndOfFrame(); }, 0.016f, 1, 1, eof},
        {"Frames(3)", nullptr, [] { return Engine::Frames(3); }, 0.016f, 1, 3, cont},
        {"Frames(0)", nullptr, [] { return Engine::Frames(0); }, 0.016f, 1, 0, now},
        {"Seconds(0.1), 0.04 s frames", nullptr, [] { return Engine::Seconds(0.1f); }, 0.04f, 1, 3, cont},
        {"Seconds(0.1), time scale 0.5", nullptr, [] { return Engine::Seconds(0.1f); }, 0.04f, 0.5f, 5, cont},
        {"Seconds(0.1), time scale 0", nullptr, [] { return Engine::Seconds(0.1f); }, 0.04f, 0, -1, ""},
        {"Seconds(0)", nullptr, [] { return Engine::Seconds(0); }, 0.04f, 1, 0, now},
        {"Seconds(0.000001) still waits a frame", nullptr, [] { return Engine::Seconds(1e-6f); }, 0.04f, 1, 1, cont},
        {"SecondsRealtime ignores scale 0.5", nullptr, [] { return Engine::SecondsRealtime(0.1f); }, 0.04f, 0.5f, 3, cont},
        {"SecondsRealtime ignores scale 0", nullptr, [] { return Engine::SecondsRealtime(0.1f); }, 0.04f, 0, 3, cont},
        // Started inside a frame's continuation phase (frame 2).
        {"NextFrame from frame 2", [] { return Engine::Frames(2); }, [] { return Engine::NextFrame(); }, 0.016f, 1, 3, cont},
        {"EndOfFrame from frame 2", [] { return Engine::Frames(2); }, [] { return Engine::EndOfFrame(); }, 0.016f, 1, 2, eof},
        {"Frames(2) from frame 2", [] { return Engine::Frames(2); }, [] { return Engine::Frames(2); }, 0.016f, 1, 4, cont},
        {"Seconds skips the start frame", [] { return Engine::Frames(2); }, [] { return Engine::Seconds(0.05f); }, 0.04f, 1, 4, cont},
        // Started inside frame 1's end-of-frame phase.
        {"EndOfFrame from end of frame 1", [] { return Engine::EndOfFrame(); }, [] { return Engine::EndOfFrame(); }, 0.016f, 1, 2, eof},
        {"NextFrame from end of frame 1", [] { return Engine::EndOfFrame(); }, [] { return Engine::NextFrame(); }, 0.016f, 1, 2, cont},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::MainThread::Clear();
        Engine::Time::Frame::Reset();
        Engine::Time::SetTimeScale(c.timeScale);
        Resumed resumed;
        // The coroutine keeps a pointer to `resumed`. In the row with time scale 0 it is still
        // queued when that variable dies, and the Clear() that opens the next row drops it before
        // another frame can run.
        Task<void> task = RunWaits(c.first, c.second, &resumed);
        // A wait that completed at the start has already set frame 0, so no step runs; the limit
        // of 30 ends the row that never resumes.
        for (int i = 0; i < 30 && resumed.frame < 0; ++i) StepFrame(c.frameSeconds);
        EXPECT_EQ(resumed.frame, c.frame);
        EXPECT_EQ(resumed.phase, c.phase);
        EXPECT_EQ(task.IsCompleted(), c.frame >= 0);
    }
}

// The predicate runs once at the call and then once a frame. For a flag flipped before frame 3
// that makes one check at the start plus frames 1, 2 and 3, so 4 checks; an already satisfied wait
// stops after 1.
TEST_F(AwaiterTest, WaitUntilAndWhileCheckOncePerFrame) {
    struct Case {
        const char* name;
        bool until;
        bool flagAtStart;
        int flipBeforeFrame; // 0: never flips
        int64_t frame;
        int checks;
    };
    const Case cases[] = {
        {"WaitUntil already true", true, true, 0, 0, 1},
        {"WaitUntil true at frame 3", true, false, 3, 3, 4},
        {"WaitWhile already false", false, false, 0, 0, 1},
        {"WaitWhile false at frame 2", false, true, 2, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::MainThread::Clear();
        Engine::Time::Frame::Reset();
        struct Probe {
            bool flag;
            int checks = 0;
        };
        Probe probe{c.flagAtStart};
        auto predicate = [&probe] {
            ++probe.checks;
            return probe.flag;
        };
        Task<void> wait = c.until ? Engine::WaitUntil(predicate) : Engine::WaitWhile(predicate);
        int64_t resumedAt = wait.IsCompleted() ? 0 : -1;
        for (int frame = 1; frame <= 5 && resumedAt < 0; ++frame) {
            if (frame == c.flipBeforeFrame) probe.flag = !probe.flag;
            StepFrame(0.016f);
            if (wait.IsCompleted()) resumedAt = frame;
        }
        EXPECT_EQ(resumedAt, c.frame);
        EXPECT_EQ(probe.checks, c.checks);
        EXPECT_EQ(Engine::MainThread::PendingCount(), 0u);
    }
}

// Errors in a wait end up in the returned task rather than leaving the call, so one co_await meets
// them whether they occur at the start or frames later.
TEST_F(AwaiterTest, BadWaitArgumentsFaultTheWait) {
    Task<void> missing = Engine::WaitUntil(nullptr);
    ASSERT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.Result(), std::invalid_argument);

    bool throwNow = true;
    auto throwing = [&throwNow]() -> bool {
        if (throwNow) throw std::runtime_error("predicate broke");
        return false;
    };
    Task<void> atStart = Engine::WaitUntil(throwing);
    EXPECT_THROW(atStart.Result(), std::runtime_error);

    // The first check must return false for the wait to be queued; only then does the throw come
    // from a check inside StepFrame, which must store it in the task and carry on.
    throwNow = false;
    Task<void> later = Engine::WaitUntil(throwing);
    throwNow = true;
    StepFrame(0.016f);
    ASSERT_TRUE(later.IsFaulted());
    EXPECT_THROW(later.Result(), std::runtime_error);

    // A negative duration counts as already elapsed, not as an error.
    EXPECT_TRUE(Engine::Seconds(-1).IsCompletedSuccessfully());
}

namespace {

Task<int> ValueAfterFrames(int value, int frames) {
    co_await Engine::Frames(frames);
    co_return value;
}

// The message is kept as a bare pointer across the wait, so it must outlive the coroutine; the
// string literals passed here do.
Task<int> FailAfterFrames(const char* message, int frames) {
    co_await Engine::Frames(frames);
    throw std::runtime_error(message);
}

Task<int> CanceledAfterFrames(int frames) {
    co_await Engine::Frames(frames);
    throw Engine::OperationCanceledException("member");
}

} // namespace

TEST_F(AwaiterTest, WhenAllKeepsOrderAndFinishesAfterEveryMember) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> members;
    for (auto& s : sources) members.push_back(s.Task());
    Task<std::vector<int>> all = Engine::WhenAll(members);
    // Members finish in the order 2, 0, 1, yet the results follow the list: 10, 20, 30.
    sources[2].SetResult(30);
    sources[0].SetResult(10);
    EXPECT_FALSE(all.IsCompleted());
    sources[1].SetResult(20);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));

    EXPECT_TRUE(Engine::WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(Engine::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());

    std::vector<TaskCompletionSource<void>> voidSources(2);
    Task<void> allVoid = Engine::WhenAll(std::vector<Task<void>>{voidSources[0].Task(), voidSources[1].Task()});
    voidSources[1].SetResult();
    EXPECT_FALSE(allVoid.IsCompleted());
    voidSources[0].SetResult();
    EXPECT_TRUE(allVoid.IsCompletedSuccessfully());
}

TEST_F(AwaiterTest, WhenAllWithFailingMembersWaitsForAllThenPicksTheFailure) {
    struct Case {
        const char* name;
        // A function rather than a ready list, so the members' frame counts start when the row
        // runs and not while the table is built.
        std::vector<Task<int>> (*members)();
        std::string error; // what() of the failure carried
        bool canceled;
    };
    // Each row has its slowest member at 3 frames. In the second, "early" fails in frame 1 and
    // "late" in frame 3, but "late" is listed first and is the one carried. A cancellation is
    // carried only when no member faulted.
    const Case cases[] = {
        {"one fault among results",
         [] { return std::vector<Task<int>>{ValueAfterFrames(1, 1), FailAfterFrames("second", 2), ValueAfterFrames(3, 3)}; },
         "second", false},
        {"first fault in list order",
         [] { return std::vector<Task<int>>{FailAfterFrames("late", 3), FailAfterFrames("early", 1), ValueAfterFrames(3, 2)}; },
         "late", false},
        {"a fault wins over an earlier cancellation",
         [] { return std::vector<Task<int>>{CanceledAfterFrames(1), FailAfterFrames("fault", 3), ValueAfterFrames(3, 2)}; },
         "fault", false},
        {"only cancellations",
         [] { return std::vector<Task<int>>{ValueAfterFrames(1, 1), CanceledAfterFrames(3), ValueAfterFrames(3, 2)}; },
         "Operation canceled: member", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<std::vector<int>> all = Engine::WhenAll(c.members());
        StepFrame(0.016f);
        StepFrame(0.016f);
        EXPECT_FALSE(all.IsCompleted()) << "must wait for the slowest member";
        StepFrame(0.016f);
        ASSERT_TRUE(all.IsFaulted());
        EXPECT_EQ(all.IsCanceled(), c.canceled);
        try {
            all.Result();
            ADD_FAILURE() << "Result() should rethrow";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(AwaiterTest, WhenAnyAnswersTheFirstToFinish) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> members;
    for (auto& s : sources) members.push_back(s.Task());
    Task<size_t> any = Engine::WhenAny(members);
    EXPECT_FALSE(any.IsCompleted());
    // A failure counts as finishing: the answer is the member's index, and its exception stays in
    // the member.
    sources[2].SetException(std::make_exception_ptr(std::runtime_error("member failed")));
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 2u);
    sources[0].SetResult(1);
    EXPECT_EQ(any.Result(), 2u);
    // The failed member's failure is the caller's to read.
    EXPECT_THROW(members[2].Result(), std::runtime_error);

    // The index refers to the list passed in, not to `members`: position 0 holds the still pending
    // members[1], so position 1 wins.
    Task<size_t> already = Engine::WhenAny(std::vector<Task<int>>{members[1], members[2], members[0]});
    ASSERT_TRUE(already.IsCompleted());
    EXPECT_EQ(already.Result(), 1u);

    Task<size_t> byFrames = Engine::WhenAny(std::vector<Task<void>>{Engine::Frames(3), Engine::NextFrame()});
    StepFrame(0.016f);
    ASSERT_TRUE(byFrames.IsCompleted());
    EXPECT_EQ(byFrames.Result(), 1u);

    // An empty list has no first member to finish, so this faults where WhenAll succeeds.
    Task<size_t> none = Engine::WhenAny(std::vector<Task<int>>{});
    EXPECT_THROW(none.Result(), std::invalid_argument);
}

namespace {

using TokenWait = Task<void> (*)(Engine::CancellationToken);

// Turns a cancellation into the name carried by the exception, so tests can check which wait
// reported it. Other exceptions pass through into the returned task.
Task<std::string> CanceledSource(TokenWait wait, Engine::CancellationToken token) {
    try {
        co_await wait(token);
    } catch (const Engine::OperationCanceledException& e) {
        co_return e.Source();
    }
    co_return "not canceled";
}

// The name doubles as the expected Source() of the exception, so it must match what the wait
// reports.
struct TokenCase {
    const char* name;
    TokenWait wait;
    // False for waits that one StepFrame would finish; those must be canceled before any step.
    bool outlastsAFrame;
};

// CancelFromAnotherThreadResumesInTheNextFrame picks Seconds by index 3, so inserting or
// reordering rows above it changes that test.
const TokenCase kTokenWaits[] = {
    {"NextFrame", [](Engine::CancellationToken t) { return Engine::NextFrame(t); }, false},
    {"EndOfFrame", [](Engine::CancellationToken t) { return Engine::EndOfFrame(t); }, false},
    {"Frames", [](Engine::CancellationToken t) { return Engine::Frames(10, t); }, true},
    {"Seconds", [](Engine::CancellationToken t) { return Engine::Seconds(5, t); }, true},
    {"SecondsRealtime", [](Engine::CancellationToken t) { return Engine::SecondsRealtime(5, t); }, true},
    {"WaitUntil", [](Engine::CancellationToken t) { return Engine::WaitUntil([] { return false; }, t); }, true},
    {"WaitWhile", [](Engine::CancellationToken t) { return Engine::WaitWhile([] { return true; }, t); }, true},
};

} // namespace

TEST_F(AwaiterTest, CanceledWaitsThrowAtTheAwait) {
    for (const auto& c : kTokenWaits) {
        SCOPED_TRACE(c.name);
        Engine::MainThread::Clear();

        Engine::CancellationTokenSource before;
        before.Cancel();
        Task<std::string> atOnce = CanceledSource(c.wait, before.Token());
        ASSERT_TRUE(atOnce.IsCompleted()) << "an already-canceled token must not suspend";
        EXPECT_EQ(atOnce.Result(), c.name);

        // Canceled on the main thread, mid-wait: resumes inside Cancel().
        Engine::CancellationTokenSource during;
        Task<std::string> midWait = CanceledSource(c.wait, during.Token());
        if (c.outlastsAFrame) {
            StepFrame(0.016f);
            EXPECT_FALSE(midWait.IsCompleted());
        }
        during.Cancel();
        ASSERT_TRUE(midWait.IsCompleted());
        EXPECT_EQ(midWait.Result(), c.name);
        StepFrame(0.016f);
        EXPECT_EQ(Engine::MainThread::PendingCount(), 0u) << "a canceled wait leaves nothing queued";
    }
}

TEST_F(AwaiterTest, CancelFromAnotherThreadResumesInTheNextFrame) {
    Engine::CancellationTokenSource source;
    Task<std::string> waiting = CanceledSource(kTokenWaits[3].wait, source.Token());
    // The thread works on a copy of the source; copies share one state, so the token taken from
    // the original sees the cancel.
    std::thread worker([source]() mutable { source.Cancel(); });
    // Joining first means the cancel has already happened, so the still pending wait below shows
    // resumption being held for the main thread, not a race.
    worker.join();
    EXPECT_FALSE(waiting.IsCompleted());
    StepFrame(0.016f);
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result(), "Seconds");
}
