#pragma once
// Waits for an engine asynchronous operation (a scene load): an awaiter with
// a completion flag, one stored continuation and a result of nothing. Task
// coroutines co_await Task(), which finishes with the operation.
//
// The continuation runs once, on the main thread, when the operation
// completes. An operation that completed before OnCompleted (or before the
// awaiter was made) runs the continuation at once inside OnCompleted, so a
// late registration is never lost. A later OnCompleted replaces a
// continuation that has not run yet. The awaiter may be destroyed before the
// operation completes: nothing runs then (and a Task() taken from it never
// finishes, so it reads as canceled).
#include <functional>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"

class GenericAsycOpAwaiter {
public:
    explicit GenericAsycOpAwaiter(std::shared_ptr<Engine::AsyncOperation> op);
    GenericAsycOpAwaiter(const GenericAsycOpAwaiter&) = delete;
    GenericAsycOpAwaiter& operator=(const GenericAsycOpAwaiter&) = delete;

    // True when the operation is done (also for no operation at all).
    bool IsCompleted() const;
    void OnCompleted(std::function<void()> continuation);
    void GetResult() const {}

    // A task that finishes when the operation does; it takes the place of the stored continuation.
    Engine::Task<void> Task();

private:
    struct State {
        std::function<void()> continuation;
        bool completed = false;
    };
    static void AsyncOp_completed(const std::shared_ptr<State>& state);

    std::shared_ptr<Engine::AsyncOperation> _asyncOp;
    std::shared_ptr<State> _state;
};
