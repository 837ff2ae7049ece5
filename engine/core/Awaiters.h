#pragma once
// Waits for main-thread coroutines: `co_await Engine::NextFrame();`.
//
// Each wait is a Task, so it can also be stored, combined with WhenAll/WhenAny
// or watched with OnCompleted. Start waits on the main thread only.
//
// Frames are counted by Time::frameCount(): "frame N" is the frame the wait
// started in, whichever phase (N = 0 before the first frame). The waits that
// count frames or time are checked in the continuation phase of each frame
// after N and resume there, never in frame N itself.
//
// A wait given a CancellationToken ends when the token is canceled: the
// co_await throws OperationCanceledException (its Source() names the wait),
// at once if the token was already canceled, otherwise on the thread that
// canceled if that is the main thread, else in the next continuation phase.
//
// A wait started inside a Task coroutine (and WhenAll/WhenAny combining there)
// also ends canceled when that coroutine is stopped (Component::StopAllRoutines,
// its component disabled or destroyed): a WaitUntil predicate is not called again.
#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Engine {

// Resumes in the continuation phase of frame N + 1.
Task<void> NextFrame(CancellationToken token = {});

// Resumes in the end-of-frame phase of frame N; started during that phase or
// between frames, in the end-of-frame phase of the next frame.
Task<void> EndOfFrame(CancellationToken token = {});

// Resumes in the continuation phase of frame N + n; n <= 0 completes at once.
Task<void> Frames(int n, CancellationToken token = {});

// Scaled game time: adds up Time::deltaTime() of frames N+1, N+2, ... and
// resumes in the continuation phase of the first frame where the sum reaches
// `seconds` (within 10 microseconds, so float steps that nominally add up to
// `seconds` do not run one frame over). Time scale 0 holds the wait.
// seconds <= 0 completes at once; negative or NaN also logs a warning.
Task<void> Seconds(float seconds, CancellationToken token = {});

// As Seconds, with Time::unscaledDeltaTime(): ignores the time scale.
Task<void> SecondsRealtime(float seconds, CancellationToken token = {});

// Checks the predicate now and completes at once when it holds; otherwise
// checks it once in the continuation phase of each frame after N and resumes
// in the first where it holds. A predicate that throws faults the wait with
// that exception; a missing predicate faults it with std::invalid_argument.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

// As WaitUntil, until the predicate no longer holds.
Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

namespace AwaitersDetail {

template <typename T>
std::vector<Task<T>> WithoutEmptyTasks(std::vector<Task<T>> tasks, const char* operation) {
    for (auto& task : tasks) {
        if (!task.IsValid()) {
            task = Task<T>::FromException(std::make_exception_ptr(
                std::invalid_argument(std::string(operation) + " was given an empty Task")));
        }
    }
    return tasks;
}

// The failure WhenAll carries: the first real fault in list order, else the
// first cancellation. Reads (and so observes) every member's exception.
template <typename T>
std::exception_ptr CombinedFailure(const std::vector<Task<T>>& tasks) {
    std::exception_ptr fault;
    std::exception_ptr canceled;
    for (const auto& task : tasks) {
        auto exception = task.Exception();
        if (!exception) continue;
        if (task.IsCanceled()) {
            if (!canceled) canceled = exception;
        } else if (!fault) {
            fault = exception;
        }
    }
    return fault ? fault : canceled;
}

template <typename T, typename R>
struct WhenAllContext {
    std::vector<Task<T>> tasks;
    TaskCompletionSource<R> source;
    std::atomic<size_t> remaining{0};

    void MemberCompleted() {
        if (remaining.fetch_sub(1) != 1) return;
        if (auto failure = CombinedFailure(tasks)) {
            source.TrySetException(failure);
            return;
        }
        if constexpr (std::is_void_v<R>) {
            source.TrySetResult();
        } else {
            try {
                R results;
                results.reserve(tasks.size());
                for (const auto& task : tasks) results.push_back(task.Result());
                source.TrySetResult(std::move(results));
            } catch (...) {
                source.TrySetException(std::current_exception());
            }
        }
    }
};

template <typename T, typename R>
Task<R> StartWhenAll(std::vector<Task<T>> tasks) {
    auto context = std::make_shared<WhenAllContext<T, R>>();
    context->source.BindToRunningCoroutine();
    Task<R> result = context->source.Task();
    if (tasks.empty()) {
        if constexpr (std::is_void_v<R>) {
            context->source.TrySetResult();
        } else {
            context->source.TrySetResult(R{});
        }
        return result;
    }
    context->tasks = WithoutEmptyTasks(std::move(tasks), "WhenAll");
    context->remaining = context->tasks.size();
    // Members that already completed call back at once; the last one finishes the whole.
    const size_t count = context->tasks.size();
    for (size_t i = 0; i < count; ++i) context->tasks[i].OnCompleted([context] { context->MemberCompleted(); });
    return result;
}

} // namespace AwaitersDetail

// Completes when every task has completed (synchronously, in the phase where
// the last one did), with the results in list order. If any failed, it fails
// with the first real fault in list order, else the first cancellation; the
// members' failures count as observed. An empty list completes at once.
template <typename T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return AwaitersDetail::StartWhenAll<T, std::vector<T>>(std::move(tasks));
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return AwaitersDetail::StartWhenAll<void, void>(std::move(tasks));
}

// Completes with the index of the first task to complete (the lowest index
// among those already completed), in the phase where it did. A failed member
// counts as completed and its failure is left for the caller to read.
// An empty list faults with std::invalid_argument.
template <typename T>
Task<size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) {
        return Task<size_t>::FromException(
            std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task")));
    }
    tasks = AwaitersDetail::WithoutEmptyTasks(std::move(tasks), "WhenAny");
    TaskCompletionSource<size_t> source;
    source.BindToRunningCoroutine();
    Task<size_t> result = source.Task();
    for (size_t i = 0; i < tasks.size() && !result.IsCompleted(); ++i) {
        tasks[i].OnCompleted([source, i] { source.TrySetResult(i); });
    }
    return result;
}

} // namespace Engine
