/*
 * Keeps a one-way flag and a list of callbacks in one State that sources and tokens share.
 * Register and Cancel both decide under its mutex, so a callback is either stored in time for
 * Cancel to take it or run directly by Register, never lost between the two. User callbacks are
 * run and destroyed outside the lock.
 */
#include "engine/core/Cancellation.h"

#include "engine/core/Log.h"

#include <atomic>
#include <map>
#include <mutex>

namespace Engine {

namespace {

std::string Message(const char* prefix, const std::string& source) {
    return source.empty() ? std::string(prefix) : std::string(prefix) + ": " + source;
}

// Logs what a callback throws, so the remaining callbacks of a Cancel still run.
void RunGuarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("Unknown exception in a cancellation callback");
    }
}

} // namespace

OperationCanceledException::OperationCanceledException(std::string source)
    : OperationCanceledException(std::move(source), "Operation canceled") {}

// The message reads the member _source, not the moved-from parameter; this relies on _source being
// declared before _message.
OperationCanceledException::OperationCanceledException(std::string source, const char* prefix)
    : _source(std::move(source)), _message(Message(prefix, _source)) {}

TaskCanceledException::TaskCanceledException(std::string source)
    : OperationCanceledException(std::move(source), "Task canceled") {}

namespace CancellationDetail {

struct State {
    std::atomic<bool> canceled{false};
    std::mutex mutex;
    uint64_t nextId = 1;
    // Ordered by id, so callbacks run in registration order.
    std::map<uint64_t, std::function<void()>> callbacks;
};

} // namespace CancellationDetail

void CancellationRegistration::Dispose() {
    auto state = _state.lock();
    // Forgetting the state first makes a second Dispose do nothing.
    _state.reset();
    if (!state) return;
    std::function<void()> dropped;
    {
        std::lock_guard lock(state->mutex);
        auto it = state->callbacks.find(_id);
        // Cancel has already taken the list; the callback may still be about to run or be running
        // on the canceling thread.
        if (it == state->callbacks.end()) return;
        dropped = std::move(it->second);
        state->callbacks.erase(it);
    }
    // `dropped` is destroyed outside the lock: its captures may register or dispose again.
}

bool CancellationToken::IsCancellationRequested() const {
    return _state && _state->canceled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested(std::string source) const {
    if (IsCancellationRequested()) throw OperationCanceledException(std::move(source));
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback || !_state) return {};
    {
        std::lock_guard lock(_state->mutex);
        // Relaxed is enough here because the flag is set under the same mutex.
        if (!_state->canceled.load(std::memory_order_relaxed)) {
            uint64_t id = _state->nextId++;
            _state->callbacks.emplace(id, std::move(callback));
            return CancellationRegistration(_state, id);
        }
    }
    RunGuarded(callback);
    return {};
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<CancellationDetail::State>()) {}

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(_state); }

bool CancellationTokenSource::IsCancellationRequested() const {
    return _state->canceled.load(std::memory_order_acquire);
}

void CancellationTokenSource::Cancel() {
    std::map<uint64_t, std::function<void()>> callbacks;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->canceled.load(std::memory_order_relaxed)) return;
        // Pairs with the acquire load in IsCancellationRequested, which reads the flag without the
        // lock. It is set before the callbacks run, so one registered by a callback runs
        // immediately.
        _state->canceled.store(true, std::memory_order_release);
        callbacks.swap(_state->callbacks);
    }
    // Outside the lock: callbacks may resume coroutines that register, dispose or cancel again.
    for (auto& [id, callback] : callbacks) RunGuarded(callback);
}

} // namespace Engine
