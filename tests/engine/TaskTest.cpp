/*
 * Checks the task type itself: eager start, results and failures passing through awaits, which
 * uses observe a failure, completion from another thread, and cancellation. It also defines the
 * one-frame step that drives main-thread work for the awaiter tests. Tests start a helper
 * coroutine, complete what it waits on through a completion source or StepFrame, and then read the
 * task's state. The fixture collects log messages, because an unobserved failure shows up there,
 * and empties the shared queues so that waits do not reach the next test.
 */
#include "engine/core/Awaiters.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Engine::Task;
using Engine::TaskCompletionSource;

namespace TaskTesting {

namespace {
const char* g_phase = "between frames";
}

// One frame of the frame loop, as far as tasks see it. Kept in this one place
// so the task tests can move onto the stepped runtime unchanged.
void StepFrame(float dtSeconds) {
    // Begin comes first so that a wait resumed in this step reads the new frame count: the first
    // step resumes NextFrame in frame 1. End-of-frame work runs last, so an EndOfFrame wait
    // started by a continuation still resumes in the same frame.
    Engine::Time::Frame::Begin(dtSeconds);
    g_phase = "continuations";
    Engine::MainThread::RunContinuations();
    g_phase = "end of frame";
    Engine::MainThread::RunEndOfFrame();
    g_phase = "between frames";
}

const char* CurrentPhase() { return g_phase; }

// Captures what reaches the log at exception level; resets the main-thread
// queues and frame time after each test.
class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        _listener = Engine::Log::AddListener(
            [this](const std::string& text, const std::string&, Engine::LogLevel level) {
                if (level == Engine::LogLevel::Exception) _exceptionLogs.push_back(text);
                if (level == Engine::LogLevel::Error) _errorLogs.push_back(text);
            });
    }
    // Clearing comes before the listener is removed, so anything logged while waits are dropped
    // still reaches this fixture. The listener captures `this` and has to be gone before the
    // fixture is destroyed.
    void TearDown() override {
        Engine::MainThread::Clear();
        Engine::Time::Frame::Reset();
        Engine::Log::RemoveListener(_listener);
        Engine::Log::SetStderrEnabled(true);
    }
    int _listener = 0;
    // Written from the main thread only: every test completes off-thread work on it.
    std::vector<std::string> _exceptionLogs;
    std::vector<std::string> _errorLogs;
};

} // namespace TaskTesting

namespace {

using TaskTesting::StepFrame;
constexpr float kFrame = 0.016f;

Task<void> RecordAroundFrame(std::vector<std::string>* steps) {
    steps->push_back("started");
    co_await Engine::NextFrame();
    steps->push_back("resumed");
}

Task<int> Immediate(int value) { co_return value; }

Task<int> Leaf(int value, bool fail) {
    co_await Engine::NextFrame();
    if (fail) throw std::runtime_error("leaf failed");
    co_return value;
}

// A failing leaf throws out of the co_await, so the doubling is skipped and the exception lands in
// this coroutine's own task for the next awaiter.
Task<int> Middle(int value, bool fail) {
    const int leaf = co_await Leaf(value, fail);
    co_return leaf * 2;
}

// With 21 the value goes 21, 42, 43 through the three levels. The first branch awaits outside the
// try block, so a failure ends up in the returned task; the second turns it into a string.
Task<std::string> Top(int value, bool fail, bool catchAtTop) {
    if (!catchAtTop) co_return std::to_string(co_await Middle(value, fail) + 1);
    try {
        co_return std::to_string(co_await Middle(value, fail) + 1);
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
}

// Awaiting twice requires the result to stay in the task after it is read: a source of 5 gives 10.
Task<int> SumTwice(Task<int> source) {
    const int first = co_await source;
    const int second = co_await source;
    co_return first + second;
}

// `out` is a by-value shared_ptr, so the suspended coroutine owns a reference and the use count
// shows whether its frame still exists.
Task<void> SetAfterFrames(int frames, std::shared_ptr<int> out, int value) {
    co_await Engine::Frames(frames);
    *out = value;
}

// The id is packed with the value, so awaiter 2 receiving 5 records 205. A failure throws at the
// await and records nothing.
Task<void> RecordValue(Task<int> source, std::vector<int>* order, int id) {
    const int value = co_await source;
    order->push_back(id * 100 + value);
}

Task<std::thread::id> ResumeThread(Task<int> source) {
    co_await source;
    co_return std::this_thread::get_id();
}

// `held` is not read until after the wait; it sits in the coroutine frame so a test can see from
// its use count when the frame is freed.
Task<int> HoldWhileAwaiting(Task<int> source, std::shared_ptr<int> held) {
    const int value = co_await source;
    co_return value + *held;
}

// A default-constructed task has no state to wait on, so the await throws and the error is stored
// in this coroutine's task.
Task<void> AwaitEmpty() { co_await Task<int>(); }

} // namespace

using TaskTest = TaskTesting::TaskFixture;

TEST_F(TaskTest, StartsEagerlyAndRunsUntilTheFirstSuspension) {
    std::vector<std::string> steps;
    Task<void> task = RecordAroundFrame(&steps);
    EXPECT_EQ(steps, std::vector<std::string>{"started"});
    EXPECT_FALSE(task.IsCompleted());

    StepFrame(kFrame);
    EXPECT_EQ(steps, (std::vector<std::string>{"started", "resumed"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    Task<int> immediate = Immediate(4);
    ASSERT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(immediate.Result(), 4);
}

TEST_F(TaskTest, ResultsAndFailuresTravelThroughThreeLevels) {
    struct Case {
        const char* name;
        bool fail;
        bool catchAtTop;
        std::string result;
        std::string error;
    };
    const Case cases[] = {
        {"result", false, false, "43", ""},
        {"failure reaches the top", true, false, "", "leaf failed"},
        {"failure caught at the top", true, true, "caught leaf failed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<std::string> top = Top(21, c.fail, c.catchAtTop);
        EXPECT_FALSE(top.IsCompleted());
        // One step is enough for all three levels: when the leaf resumes and completes, each
        // awaiter resumes at once in turn.
        StepFrame(kFrame);
        ASSERT_TRUE(top.IsCompleted());
        if (c.error.empty()) {
            EXPECT_EQ(top.Result(), c.result);
        } else {
            EXPECT_TRUE(top.IsFaulted());
            EXPECT_FALSE(top.IsCanceled());
            try {
                top.Result();
                ADD_FAILURE() << "Result() should rethrow";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.error.c_str());
            }
        }
    }
    // Every intermediate failure was observed by its awaiter.
    EXPECT_TRUE(_exceptionLogs.empty());
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesWithoutSuspending) {
    TaskCompletionSource<int> source;
    source.SetResult(3);
    const Task<int> completedTasks[] = {Task<int>::FromResult(5), source.Task(), Immediate(7)};
    const int expected[] = {10, 6, 14};
    for (size_t i = 0; i < std::size(expected); ++i) {
        Task<int> sum = SumTwice(completedTasks[i]);
        ASSERT_TRUE(sum.IsCompleted()) << i;
        EXPECT_EQ(sum.Result(), expected[i]);
    }

    Task<int> failing = SumTwice(Task<int>::FromException(std::make_exception_ptr(std::runtime_error("early"))));
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(Engine::MainThread::PendingCount(), 0u);
}

TEST_F(TaskTest, DroppedAndCopiedRunningTasksStillFinish) {
    auto out = std::make_shared<int>(0);
    Task<void> copy;
    {
        // The scope destroys `original` while its coroutine is suspended; the coroutine runs on
        // regardless and `copy` sees it finish.
        Task<void> original = SetAfterFrames(2, out, 7);
        copy = original;
        SetAfterFrames(3, out, 9); // fire and forget: no Task kept at all
    }
    StepFrame(kFrame);
    EXPECT_EQ(*out, 0);
    StepFrame(kFrame);
    EXPECT_EQ(*out, 7);
    EXPECT_TRUE(copy.IsCompletedSuccessfully());
    StepFrame(kFrame);
    EXPECT_EQ(*out, 9);
    // Both frames are gone once their coroutines finished.
    EXPECT_EQ(out.use_count(), 1);
}

TEST_F(TaskTest, EveryAwaiterResumesInRegistrationOrder) {
    TaskCompletionSource<int> source;
    std::vector<int> order;
    std::vector<Task<void>> awaiters;
    for (int id = 1; id <= 3; ++id) awaiters.push_back(RecordValue(source.Task(), &order, id));
    // Callbacks share one order with the awaiting coroutines, so -1 comes after the three
    // registered before it.
    source.Task().OnCompleted([&order] { order.push_back(-1); });
    EXPECT_TRUE(order.empty());

    source.SetResult(5); // on the main thread: resumes before SetResult returns
    EXPECT_EQ(order, (std::vector<int>{105, 205, 305, -1}));
    for (const auto& awaiter : awaiters) EXPECT_TRUE(awaiter.IsCompletedSuccessfully());

    // A late awaiter and a late callback run at once.
    awaiters.push_back(RecordValue(source.Task(), &order, 4));
    source.Task().OnCompleted([&order] { order.push_back(-2); });
    EXPECT_EQ(order.back(), -2);
    // Both late additions ran during registration: first awaiter 4 with 4 * 100 + 5 = 405, then
    // the callback with -2.
    EXPECT_EQ(order[order.size() - 2], 405);
}

TEST_F(TaskTest, AFailureReachesEveryAwaiter) {
    TaskCompletionSource<int> source;
    std::vector<int> order;
    Task<void> first = RecordValue(source.Task(), &order, 1);
    Task<void> second = RecordValue(source.Task(), &order, 2);
    // The stored exception is rethrown for each awaiter, not handed to the first alone; both throw
    // before their push_back, so `order` stays empty.
    source.SetException(std::make_exception_ptr(std::runtime_error("no dragon")));
    EXPECT_TRUE(order.empty());
    for (const Task<void>* t : {&first, &second}) {
        ASSERT_TRUE(t->IsFaulted());
        EXPECT_THROW(t->Result(), std::runtime_error);
    }
}

TEST_F(TaskTest, CompletionFromAnotherThreadResumesOnTheMainThread) {
    TaskCompletionSource<int> source;
    Task<std::thread::id> resumedOn = ResumeThread(source.Task());
    bool callbackOnMain = false;
    source.Task().OnCompleted([&callbackOnMain, main = std::this_thread::get_id()] {
        callbackOnMain = std::this_thread::get_id() == main;
    });

    std::thread worker([source] { source.SetResult(1); });
    worker.join();
    // The state changes on the worker at once, while the awaiter and the callback wait for
    // RunContinuations() in the next step.
    EXPECT_TRUE(source.Task().IsCompleted());
    EXPECT_FALSE(resumedOn.IsCompleted());
    EXPECT_FALSE(callbackOnMain);

    StepFrame(kFrame);
    ASSERT_TRUE(resumedOn.IsCompleted());
    EXPECT_EQ(resumedOn.Result(), std::this_thread::get_id());
    EXPECT_TRUE(callbackOnMain);
}

TEST_F(TaskTest, CompletionSourceSetsOnceAndLogsALateSet) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled("late"));
    // The Try calls report a late set by returning false. SetResult logs it instead, so exactly
    // one error is expected after three late attempts.
    source.SetResult(3);
    EXPECT_EQ(source.Task().Result(), 1);
    ASSERT_EQ(_errorLogs.size(), 1u);
    EXPECT_NE(_errorLogs[0].find("already completed"), std::string::npos);
}

TEST_F(TaskTest, CanceledCompletionSourceThrowsAtTheAwaiter) {
    TaskCompletionSource<int> source;
    Task<int> awaiting = HoldWhileAwaiting(source.Task(), std::make_shared<int>(1));
    // The cancellation is thrown inside the awaiting coroutine, which does not catch it, so that
    // coroutine's own task becomes canceled too, with the same reason.
    source.SetCanceled("popup closed");
    EXPECT_TRUE(source.Task().IsCanceled());
    EXPECT_TRUE(source.Task().IsFaulted());
    ASSERT_TRUE(awaiting.IsCanceled());
    try {
        awaiting.Result();
        ADD_FAILURE() << "Result() should rethrow the cancellation";
    } catch (const Engine::TaskCanceledException& e) {
        EXPECT_EQ(e.Source(), "popup closed");
        EXPECT_EQ(std::string(e.what()), "Task canceled: popup closed");
    }
}

// A producer gone unfinished cannot finish its task: its waiters are destroyed
// (their frames freed, nothing resumed) and the task reads as canceled.
TEST_F(TaskTest, AbandonedWaitsFreeTheirWaiters) {
    auto held = std::make_shared<int>(1);
    Task<int> onSource;
    Task<int> onFrame;
    {
        TaskCompletionSource<int> source;
        onSource = HoldWhileAwaiting(source.Task(), held);
        onFrame = HoldWhileAwaiting(Leaf(1, false), held);
        EXPECT_EQ(held.use_count(), 3);
    }
    // Leaving the scope destroyed the only producer and with it the waiter's frame. The other
    // chain hangs on a queued NextFrame, so it lasts until Clear() drops the queue.
    EXPECT_EQ(held.use_count(), 2);
    Engine::MainThread::Clear();
    EXPECT_EQ(held.use_count(), 1);
    for (const Task<int>* t : {&onSource, &onFrame}) {
        EXPECT_TRUE(t->IsCanceled());
        EXPECT_THROW(t->Result(), Engine::TaskCanceledException);
    }
    // Awaiting it later fails instead of hanging.
    Task<int> late = HoldWhileAwaiting(onSource, held);
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_TRUE(_exceptionLogs.empty());
}

TEST_F(TaskTest, EmptyTaskAndEarlyResultAreClearErrors) {
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW(empty.Result(), std::logic_error);
    empty.OnCompleted([] {});
    EXPECT_EQ(_errorLogs.size(), 1u);

    Task<void> awaitsEmpty = AwaitEmpty();
    ASSERT_TRUE(awaitsEmpty.IsFaulted());
    EXPECT_THROW(awaitsEmpty.Result(), std::logic_error);

    TaskCompletionSource<int> pending;
    // Result() does not block on a pending task, it throws; Exception() in the same state answers
    // null.
    EXPECT_THROW(pending.Task().Result(), std::logic_error);
    EXPECT_EQ(pending.Task().Exception(), nullptr);
}

namespace {

Task<void> FailNow() {
    throw std::runtime_error("unwatched failure");
    // Never reached, but its presence makes the function a coroutine. Without it the throw would
    // leave the call directly instead of being stored in a task.
    co_return;
}

Task<void> FailAfterFrame() {
    co_await Engine::NextFrame();
    throw std::runtime_error("unwatched failure");
}

// Awaiting counts as observing the inner failure, and swallowing it lets this task succeed, so
// neither one has something to log.
Task<void> AwaitAndSwallow(Task<void> inner) {
    try {
        co_await inner;
    } catch (const std::exception&) {
    }
}

} // namespace

TEST_F(TaskTest, OnlyAFailureNobodyObservedIsLoggedOnce) {
    struct Case {
        const char* name;
        // The row's own tasks are destroyed before this returns, so a failure logged on release is
        // already in the list when it is checked.
        void (*run)();
        size_t logged;
    };
    // Reading Result() or Exception(), or awaiting, counts as observing; asking for the state does
    // not. Three copies share one failure and log it once, and a cancellation left unread logs
    // nothing.
    const Case cases[] = {
        {"dropped unread", [] { FailNow(); }, 1},
        {"copies dropped unread", [] {
             Task<void> a = FailNow();
             Task<void> b = a;
             Task<void> c = b;
         }, 1},
        {"fire and forget failing later", [] {
             FailAfterFrame();
             StepFrame(kFrame);
         }, 1},
        {"state checks do not observe", [] {
             Task<void> t = FailNow();
             EXPECT_TRUE(t.IsFaulted());
             EXPECT_FALSE(t.IsCanceled());
         }, 1},
        {"Result read", [] { EXPECT_THROW(FailNow().Result(), std::runtime_error); }, 0},
        {"Exception read", [] { EXPECT_NE(FailNow().Exception(), nullptr); }, 0},
        {"awaited", [] {
             AwaitAndSwallow(FailAfterFrame());
             StepFrame(kFrame);
         }, 0},
        {"canceled, unread", [] {
             TaskCompletionSource<void> source;
             source.SetCanceled("closed");
         }, 0},
        {"exception source, unread", [] {
             TaskCompletionSource<int> source;
             source.SetException(std::make_exception_ptr(std::runtime_error("unwatched failure")));
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _exceptionLogs.clear();
        c.run();
        ASSERT_EQ(_exceptionLogs.size(), c.logged);
        if (c.logged) {
            EXPECT_EQ(_exceptionLogs[0], "unwatched failure");
        }
    }
}

TEST(Cancellation, CallbacksRunOnceInOrderAndLateOnesAtOnce) {
    Engine::CancellationTokenSource source;
    Engine::CancellationToken token = source.Token();
    std::vector<int> calls;
    // The returned registration is ignored, yet the callback stays registered. Only the one that
    // is disposed of drops out, so the calls are 1 and 3.
    token.Register([&calls] { calls.push_back(1); });
    auto removed = token.Register([&calls] { calls.push_back(2); });
    token.Register([&calls] { calls.push_back(3); });
    removed.Dispose();
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(source.IsCancellationRequested());
    token.Register([&calls] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));

    try {
        token.ThrowIfCancellationRequested("save");
        ADD_FAILURE() << "should throw";
    } catch (const Engine::OperationCanceledException& e) {
        EXPECT_EQ(e.Source(), "save");
        EXPECT_EQ(std::string(e.what()), "Operation canceled: save");
    }
}

TEST(Cancellation, DefaultTokenNeverCancelsAndThrowingCallbacksAreLogged) {
    Engine::CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    bool ran = false;
    // A default token accepts a registration and its disposal but does not run the callback.
    none.Register([&ran] { ran = true; }).Dispose();
    EXPECT_FALSE(ran);

    // There is no fixture here, so the log is set up and restored by hand, before the checks.
    Engine::Log::SetStderrEnabled(false);
    std::vector<std::string> logged;
    const int listener = Engine::Log::AddListener(
        [&logged](const std::string& text, const std::string&, Engine::LogLevel) { logged.push_back(text); });
    Engine::CancellationTokenSource source;
    // The throw must neither leave Cancel() nor stop the callback after it; it shows up as one log
    // entry.
    source.Token().Register([] { throw std::runtime_error("callback broke"); });
    source.Token().Register([&ran] { ran = true; });
    source.Cancel();
    Engine::Log::RemoveListener(listener);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(ran);
    EXPECT_EQ(logged, std::vector<std::string>{"callback broke"});
}
