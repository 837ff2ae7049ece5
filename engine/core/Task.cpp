/*
 * Completes task states, hands their waiters to the main thread and stops coroutines. A completer
 * swaps the waiter list out under the state's mutex and dispatches it after unlocking, inline on
 * the main thread or as a posted batch elsewhere. Enter and Leave keep a per-thread stack of
 * running coroutines, through which new tasks become children of the body that started them.
 * Suspend records what a coroutine waits on, and Stop uses that record to detach and destroy it.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <algorithm>
#include <thread>

namespace Engine::TaskDetail {

namespace {

// Static initialisation of the engine library happens on the thread that loads it.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

// The Task coroutine whose body runs on this thread right now (innermost).
thread_local CoroutineScope* t_running = nullptr;

// A null gate counts as open: callbacks and waiters outside a CoroutineScope have none.
bool GateOpen(const Continuation& item) { return !item.gate || *item.gate; }

// An exception_ptr has to be rethrown to learn its type. It must not be null here; TrySetException
// replaces a null one first.
bool IsCancellation(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Exceptions end here so that one failing callback doesn't keep the rest of its batch from
// running.
void RunCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("Unknown exception in a task continuation");
    }
}

} // namespace

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread.load(std::memory_order_relaxed); }

void BindMainThreadToCurrent() { g_mainThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }

void ReportEmptyTask(const char* operation) {
    Log::Error(std::string(operation) + " on an empty Task (default-constructed, never started)");
}

void ReportAlreadyCompleted(const char* operation) {
    Log::Error(std::string("TaskCompletionSource.") + operation + ": the task is already completed");
}

// Run clears the handles it takes, so what is left here was not resumed. A closed gate means Stop
// deals with that frame, and destroying it here would be a second destroy.
ContinuationBatch::~ContinuationBatch() {
    for (auto& item : _items) {
        if (item.handle && GateOpen(item)) item.handle.destroy();
    }
}

void ContinuationBatch::Run() {
    for (auto& item : _items) {
        if (item.handle) {
            // Cleared before resuming, since the frame may be gone afterwards and the destructor
            // must not see its handle. The gate is read this late because an earlier item of the
            // batch may have stopped this coroutine.
            auto handle = std::exchange(item.handle, {});
            if (GateOpen(item)) handle.resume();
        } else if (item.callback) {
            auto callback = std::move(item.callback);
            item.callback = nullptr;
            RunCallback(callback);
        }
    }
}

StateBase::~StateBase() {
    if (_exception && !_canceled && !_observed.load(std::memory_order_relaxed)) Log::Exception(_exception);
}

std::exception_ptr StateBase::Exception() {
    // _exception is read without the lock, which is sound only after completion: the acquire load
    // pairs with the completer's release store.
    if (!IsCompleted()) return nullptr;
    if (_exception) _observed.store(true, std::memory_order_relaxed);
    return _exception;
}

void StateBase::RethrowIfFaulted() {
    if (!IsCompleted()) throw std::logic_error("Task result read before the task completed");
    if (_exception) {
        _observed.store(true, std::memory_order_relaxed);
        std::rethrow_exception(_exception);
    }
}

bool StateBase::TryAddContinuation(std::coroutine_handle<> handle, std::shared_ptr<bool> gate) {
    std::lock_guard lock(_mutex);
    // Checked under the lock that completion holds: a waiter is either in the list before it is
    // swapped out or refused here, so no wake-up is lost.
    if (_completed.load(std::memory_order_relaxed)) return false;
    _continuations.push_back({handle, {}, std::move(gate)});
    return true;
}

void StateBase::RemoveContinuation(std::coroutine_handle<> handle) {
    std::lock_guard lock(_mutex);
    std::erase_if(_continuations, [handle](const Continuation& item) { return item.handle == handle; });
}

void StateBase::AddCallback(std::function<void()> callback) {
    if (!callback) return;
    {
        std::lock_guard lock(_mutex);
        if (!_completed.load(std::memory_order_relaxed)) {
            _continuations.push_back({{}, std::move(callback)});
            return;
        }
    }
    // Dispatched outside the lock, because the callback may run inline and use this same state,
    // and the mutex isn't recursive.
    std::vector<Continuation> items;
    items.push_back({{}, std::move(callback)});
    Dispatch(std::move(items));
}

bool StateBase::TrySetException(std::exception_ptr exception) {
    if (!exception) exception = std::make_exception_ptr(std::logic_error("Task faulted with an empty exception"));
    const bool canceled = IsCancellation(exception);
    return TryComplete([&] {
        _exception = std::move(exception);
        _canceled = canceled;
    });
}

// Producer and promise destructors call this; on a finished state it does nothing. Plain callbacks
// still waiting are dropped without being called.
void StateBase::Abandon() {
    std::vector<Continuation> items;
    {
        std::lock_guard lock(_mutex);
        if (_completed.load(std::memory_order_relaxed)) return;
        _exception = std::make_exception_ptr(TaskCanceledException("abandoned before it finished"));
        _canceled = true;
        _completed.store(true, std::memory_order_release);
        items.swap(_continuations);
    }
    if (items.empty()) return;
    // Waiters are destroyed, never resumed: abandonment happens while queues are
    // cleared or owners are torn down, which is no time to run game code.
    auto batch = std::make_shared<ContinuationBatch>(std::move(items));
    if (!IsMainThread()) MainThread::Post([batch] {});
}

void StateBase::Dispatch(std::vector<Continuation> items) {
    if (items.empty()) return;
    if (IsMainThread()) {
        ContinuationBatch(std::move(items)).Run();
        return;
    }
    // The batch can't be copied; sharing it lets the posted lambda be copied.
    auto batch = std::make_shared<ContinuationBatch>(std::move(items));
    MainThread::Post([batch] { batch->Run(); });
}

// ---- stopping coroutines -------------------------------------------------------

void CoroutineScope::Enter() noexcept {
    // If A's body calls coroutine B, B's _outer is A and B is on top; B's Leave puts A back.
    _outer = t_running;
    t_running = this;
    _suspended = false;
    _awaited.reset();
}

void CoroutineScope::Leave() noexcept {
    t_running = _outer;
    _outer = nullptr;
}

bool CoroutineScope::Suspend(std::coroutine_handle<> handle, std::shared_ptr<StateBase> awaited) {
    Leave();
    _frame = handle;
    if (_stopRequested) {
        // Marked suspended so that Stop destroys the frame instead of just setting the request
        // again. The source is copied because _stopSource dies with the frame.
        _suspended = true;
        const std::string source = _stopSource;
        // Destroys this frame, and with it `this`.
        Stop(_state.lock(), source);
        return true;
    }
    if (!awaited) return false;
    if (!_gate) _gate = std::make_shared<bool>(true);
    // Set before the continuation is visible: another thread may complete `awaited` at once.
    _awaited = awaited;
    _suspended = true;
    if (awaited->TryAddContinuation(handle, _gate)) return true;
    // It completed after await_ready looked, so the record is undone and the body goes on without
    // suspending.
    _suspended = false;
    _awaited.reset();
    return false;
}

void CoroutineScope::AddChild(const std::shared_ptr<StateBase>& child) {
    // Doubling the limit keeps pruning rare: 8 live entries raise it to 16, while 3 survivors
    // leave it at 8.
    if (_children.size() >= _pruneAt) {
        std::erase_if(_children, [](const std::weak_ptr<StateBase>& weak) {
            auto state = weak.lock();
            return !state || state->IsCompleted();
        });
        _pruneAt = std::max<size_t>(8, _children.size() * 2);
    }
    _children.push_back(child);
}

void BindToRunningCoroutine(const std::shared_ptr<StateBase>& state) {
    state->_ownedByCreator = true;
    // A coroutine's own state is bound while its promise is built, before its body runs:
    // the running scope then is its caller's.
    if (t_running != nullptr && t_running != state->_scope) t_running->AddChild(state);
}

// The creator's child list keeps its entry; Stop tests this flag before stopping a child.
void ReleaseFromCreator(StateBase& state) { state._ownedByCreator = false; }

void Stop(const std::shared_ptr<StateBase>& state, const std::string& source) {
    if (!state || state->IsCompleted()) return;
    auto canceled = [&] { return std::make_exception_ptr(OperationCanceledException(source)); };
    CoroutineScope* scope = state->_scope;
    // No coroutine frame stands behind this task, so it is completed as canceled and its waiters
    // see the exception.
    if (scope == nullptr) {
        state->TrySetException(canceled());
        return;
    }
    if (!scope->_suspended) {
        // Its code is running (it stopped its own owner, say): it stops at its next co_await.
        if (!scope->_stopRequested) scope->_stopSource = source;
        scope->_stopRequested = true;
        return;
    }
    // The scope lives inside the frame, so what is needed after the destroy is moved out first.
    // Closing the gate covers a handle that a completer has already taken into a batch, where
    // RemoveContinuation can't find it.
    const std::coroutine_handle<> frame = scope->_frame;
    if (scope->_gate) *scope->_gate = false;
    std::shared_ptr<StateBase> awaited = std::move(scope->_awaited);
    std::vector<std::weak_ptr<StateBase>> children = std::move(scope->_children);
    scope->_suspended = false;
    state->_scope = nullptr;
    if (awaited) awaited->RemoveContinuation(frame);

    // Completed first, its waiters held back: destroying the frame must not abandon it.
    std::vector<Continuation> waiters;
    {
        std::lock_guard lock(state->_mutex);
        if (!state->_completed.load(std::memory_order_relaxed)) {
            state->_exception = canceled();
            state->_canceled = true;
            state->_completed.store(true, std::memory_order_release);
            waiters.swap(state->_continuations);
        }
    }
    frame.destroy();
    for (const auto& weak : children) {
        auto child = weak.lock();
        if (child && child->_ownedByCreator) Stop(child, source);
    }
    // Waiters go last: when they run, the frame is gone and the children still owned have been
    // told to stop.
    StateBase::Dispatch(std::move(waiters));
}

} // namespace Engine::TaskDetail
