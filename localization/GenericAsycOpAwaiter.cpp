/*
 * Turns an operation's completed callback into a single stored continuation, held in a shared
 * state that the listener sees only weakly. Registration and completion both go through that
 * state, whichever comes first.
 */
#include "localization/GenericAsycOpAwaiter.h"

#include <utility>

GenericAsycOpAwaiter::GenericAsycOpAwaiter(std::shared_ptr<Engine::AsyncOperation> op)
    : _asyncOp(std::move(op)), _state(std::make_shared<State>()) {
    // No operation counts as already finished, so a continuation given later runs at once.
    if (!_asyncOp) {
        _state->completed = true;
        return;
    }
    // The operation keeps the listener, which sees the state only while the awaiter lives.
    std::weak_ptr<State> weak = _state;
    _asyncOp->AddCompletedListener([weak](Engine::AsyncOperation&) {
        if (const std::shared_ptr<State> state = weak.lock())
            AsyncOp_completed(state);
    });
}

bool GenericAsycOpAwaiter::IsCompleted() const { return !_asyncOp || _asyncOp->isDone(); }

void GenericAsycOpAwaiter::OnCompleted(std::function<void()> continuation) {
    // The operation is asked as well as the flag, since it may be done before its listener has
    // run. Nothing is stored on this path.
    if (_state->completed || IsCompleted()) {
        _state->completed = true;
        if (continuation)
            continuation();
        return;
    }
    _state->continuation = std::move(continuation);
}

Engine::Task<void> GenericAsycOpAwaiter::Task() {
    Engine::TaskCompletionSource<void> done;
    OnCompleted([done] { done.TrySetResult(); });
    return done.Task();
}

void GenericAsycOpAwaiter::AsyncOp_completed(const std::shared_ptr<State>& state) {
    state->completed = true;
    // Taken out first: the continuation runs once, and may register another.
    std::function<void()> continuation = std::move(state->continuation);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    state->continuation = nullptr;
    if (continuation)
        continuation();
}
