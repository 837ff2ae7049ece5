/*
 * Turns frame, time and predicate conditions into Tasks by pairing a completion source with a
 * main-thread callback. Apart from EndOfFrame, which posts a single callback, pending waits go
 * through Poll: it hands a step function to MainThread and completes the source when the step
 * answers true. A canceled token or a stopped coroutine completes the same source from outside, so
 * the code here uses the Try calls and whichever side comes first decides the outcome.
 */
#include "engine/core/Awaiters.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// Float frame steps that nominally sum to the target may fall short by a few ulps.
constexpr double kTimeTolerance = 1e-5;

// One pending wait. The main-thread queue entry owns it; the token callback
// only holds it weakly, so a canceled-and-forgotten token keeps nothing alive.
struct WaitOperation {
    TaskCompletionSource<void> source;
    CancellationRegistration registration;

    WaitOperation() = default;
    WaitOperation(const WaitOperation&) = delete;
    WaitOperation& operator=(const WaitOperation&) = delete;
    // Takes the callback off the token once the wait is dropped, so a long-lived token does not
    // gather one entry per finished wait.
    ~WaitOperation() { registration.Dispose(); }

    bool IsDone() const { return source.Task().IsCompleted(); }
};

Task<void> Canceled(const char* name) {
    return Task<void>::FromException(std::make_exception_ptr(OperationCanceledException(name)));
}

std::shared_ptr<WaitOperation> StartOperation(const char* name, const CancellationToken& token) {
    auto operation = std::make_shared<WaitOperation>();
    // Stopping the coroutine that started the wait stops the wait: its poller then drops out.
    operation->source.BindToRunningCoroutine();
    if (token.CanBeCanceled()) {
        std::weak_ptr<WaitOperation> weak = operation;
        std::string source = name;
        // If the token was canceled in the meantime, Register runs this at once; the source is
        // then complete before the poller is even added.
        operation->registration = token.Register([weak, source] {
            if (auto op = weak.lock()) op->source.TrySetException(std::make_exception_ptr(OperationCanceledException(source)));
        });
    }
    return operation;
}

// `step` runs once per continuation phase and answers whether the wait is over.
Task<void> Poll(const char* name, const CancellationToken& token, std::function<bool()> step) {
    if (token.IsCancellationRequested()) return Canceled(name);
    auto operation = StartOperation(name, token);
    Task<void> task = operation->source.Task();
    MainThread::AddPoller([operation, step = std::move(step)] {
        // Checked before the step, so a wait that was ended from outside never calls its predicate
        // again.
        if (operation->IsDone()) return true;
        bool done = false;
        try {
            done = step();
        } catch (...) {
            operation->source.TrySetException(std::current_exception());
            return true;
        }
        // The step may itself have canceled the token; the Try call then leaves that cancellation
        // in place.
        if (done) operation->source.TrySetResult();
        return done;
    });
    return task;
}

float CheckedSeconds(float seconds, const char* name) {
    if (std::isnan(seconds) || seconds < 0) {
        Log::Warning(std::string(name) + ": invalid duration " + std::to_string(seconds) + ", waiting 0 s");
        return 0;
    }
    return seconds;
}

// Example: 0.5 s started in frame N with steps of 0.1 s has the target 0.49999 and ends in frame
// N+5. An infinite duration passes the check and waits until it is canceled.
Task<void> WaitSeconds(const char* name, float seconds, bool scaled, const CancellationToken& token) {
    seconds = CheckedSeconds(seconds, name);
    if (token.IsCancellationRequested()) return Canceled(name);
    if (seconds == 0) return Task<void>::CompletedTask();
    const int64_t start = Time::frameCount();
    int64_t lastFrame = start;
    double elapsed = 0;
    const double target = static_cast<double>(seconds) - kTimeTolerance;
    return Poll(name, token, [start, lastFrame, elapsed, target, scaled]() mutable {
        const int64_t frame = Time::frameCount();
        // Adds each frame's step once, however often the poller runs in it. The starting frame is
        // never added, because lastFrame begins at start.
        if (frame > lastFrame) {
            elapsed += scaled ? Time::deltaTime() : Time::unscaledDeltaTime();
            lastFrame = frame;
        }
        // The frame test matters for durations below the tolerance: their target is negative and
        // would otherwise be met in the starting frame.
        return lastFrame > start && elapsed >= target;
    });
}

} // namespace

Task<void> NextFrame(CancellationToken token) {
    const int64_t start = Time::frameCount();
    return Poll("NextFrame", token, [start] { return Time::frameCount() > start; });
}

Task<void> EndOfFrame(CancellationToken token) {
    if (token.IsCancellationRequested()) return Canceled("EndOfFrame");
    auto operation = StartOperation("EndOfFrame", token);
    Task<void> task = operation->source.Task();
    // The posted callback keeps the operation alive until it runs. After a cancellation it still
    // runs, and changes nothing.
    MainThread::PostEndOfFrame([operation] { operation->source.TrySetResult(); });
    return task;
}

Task<void> Frames(int n, CancellationToken token) {
    if (token.IsCancellationRequested()) return Canceled("Frames");
    if (n <= 0) return Task<void>::CompletedTask();
    // With n = 3 in frame 10 the target is 13: frames 11 and 12 answer false.
    const int64_t target = Time::frameCount() + n;
    return Poll("Frames", token, [target] { return Time::frameCount() >= target; });
}

Task<void> Seconds(float seconds, CancellationToken token) { return WaitSeconds("Seconds", seconds, true, token); }

Task<void> SecondsRealtime(float seconds, CancellationToken token) {
    return WaitSeconds("SecondsRealtime", seconds, false, token);
}

namespace {

Task<void> WaitFor(const char* name, std::function<bool()> predicate, bool expected, const CancellationToken& token) {
    if (!predicate) {
        return Task<void>::FromException(
            std::make_exception_ptr(std::invalid_argument(std::string(name) + " needs a predicate")));
    }
    if (token.IsCancellationRequested()) return Canceled(name);
    try {
        // This first check runs inside the caller's own call, so a predicate that holds already
        // costs no frame.
        if (predicate() == expected) return Task<void>::CompletedTask();
    } catch (...) {
        return Task<void>::FromException(std::current_exception());
    }
    const int64_t start = Time::frameCount();
    return Poll(name, token, [start, predicate = std::move(predicate), expected] {
        // The frame test stands first so that the predicate is not called a second time in the
        // starting frame.
        return Time::frameCount() > start && predicate() == expected;
    });
}

} // namespace

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return WaitFor("WaitUntil", std::move(predicate), true, token);
}

Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return WaitFor("WaitWhile", std::move(predicate), false, token);
}

} // namespace Engine
