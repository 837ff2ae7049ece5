#pragma once
// Main-thread coroutine tasks.
//
// A Task starts eagerly, like an async method: the coroutine body runs on the
// caller's stack until its first real suspension. The coroutine frame and every
// Task copy share one ref-counted state, so a Task may be copied, stored,
// awaited by several coroutines, or dropped while the coroutine keeps running
// (the frame owns itself until it finishes).
//
// Continuations run on the main thread: completed there, awaiters resume
// synchronously; completed on another thread, they are posted with
// MainThread::Post and resume in the next continuation phase.
//
// A task whose producer disappears without finishing it (a completion source
// dropped unset, a wait cleared from the main-thread queues) can never finish.
// Its waiting coroutines are destroyed rather than resumed, so their frames do
// not leak, and the task reads as canceled from then on.
//
// Stopping a coroutine task (TaskDetail::Stop, used by component routines)
// ends it canceled without resuming it: the frame is destroyed at the co_await
// it waits at, so no code after that point runs. What the coroutine started and
// still waits for stops with it: nested coroutine calls and the engine's waits
// (Awaiters.h, tween and timeline completions) created while it ran. A
// coroutine asked to stop while its own code runs stops at its next co_await.
// Inside a Task coroutine, co_await accepts Tasks only.
//
// A failure nobody observed (neither Result(), Exception() nor a co_await read
// it before the last copy went away) is logged once with Log::Exception.
// Cancellations are not failures and are never logged.
#include "engine/core/Cancellation.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

template <typename T = void>
class Task;
template <typename T = void>
class TaskCompletionSource;

namespace TaskDetail {

// The thread that loaded the engine; continuations always run there.
bool IsMainThread();
// For a host that drives the frame loop from a thread other than the loader.
void BindMainThreadToCurrent();

// One waiter: a suspended coroutine or a plain callback.
struct Continuation {
    std::coroutine_handle<> handle;
    std::function<void()> callback;
    // A stoppable coroutine's flag: once false the handle is neither resumed nor destroyed.
    std::shared_ptr<bool> gate;
};

class StateBase;
class CoroutineScope;

// Ends `state` canceled with OperationCanceledException(source). A coroutine
// task stops as described at the top of this file; any other unfinished task is
// completed canceled. Main thread only.
void Stop(const std::shared_ptr<StateBase>& state, const std::string& source);
// From now on `state` no longer stops with the coroutine that created it.
void ReleaseFromCreator(StateBase& state);
// Makes `state` stop with the coroutine running on this thread (if any).
void BindToRunningCoroutine(const std::shared_ptr<StateBase>& state);

// The bookkeeping of one Task coroutine, kept in its promise.
class CoroutineScope {
public:
    CoroutineScope() = default;
    CoroutineScope(const CoroutineScope&) = delete;
    CoroutineScope& operator=(const CoroutineScope&) = delete;

    void Bind(const std::shared_ptr<StateBase>& state) { _state = state; }
    // The body starts or resumes running on this thread / stops running.
    void Enter() noexcept;
    void Leave() noexcept;
    // At a co_await of `awaited`: false when it completed meanwhile (the body
    // goes on at once). A pending stop destroys the frame here instead.
    bool Suspend(std::coroutine_handle<> handle, std::shared_ptr<StateBase> awaited);
    bool StopRequested() const noexcept { return _stopRequested; }
    void AddChild(const std::shared_ptr<StateBase>& child);

private:
    friend void Stop(const std::shared_ptr<StateBase>& state, const std::string& source);

    std::weak_ptr<StateBase> _state;
    std::coroutine_handle<> _frame;
    std::shared_ptr<StateBase> _awaited;
    std::shared_ptr<bool> _gate;
    // Tasks started while the body ran that stop with it (weak: they may finish first).
    std::vector<std::weak_ptr<StateBase>> _children;
    size_t _pruneAt = 8;
    CoroutineScope* _outer = nullptr;
    bool _suspended = false;
    bool _stopRequested = false;
    std::string _stopSource;
};

// Waiters taken from a completed state. Run() resumes them in order; coroutines
// still in the batch when it is destroyed are destroyed with it (a posted batch
// cleared from the main-thread queues).
class ContinuationBatch {
public:
    explicit ContinuationBatch(std::vector<Continuation> items) : _items(std::move(items)) {}
    ContinuationBatch(const ContinuationBatch&) = delete;
    ContinuationBatch& operator=(const ContinuationBatch&) = delete;
    ~ContinuationBatch();
    void Run();

private:
    std::vector<Continuation> _items;
};

class StateBase {
public:
    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    virtual ~StateBase();

    bool IsCompleted() const { return _completed.load(std::memory_order_acquire); }
    bool IsFaulted() const { return IsCompleted() && _exception != nullptr; }
    bool IsCanceled() const { return IsCompleted() && _canceled; }
    // Reading the exception counts as observing it.
    std::exception_ptr Exception();
    // Precondition: completed (else std::logic_error). Observes and rethrows a failure.
    void RethrowIfFaulted();

    // False when already completed: the awaiter then continues without suspending.
    bool TryAddContinuation(std::coroutine_handle<> handle, std::shared_ptr<bool> gate = {});
    void RemoveContinuation(std::coroutine_handle<> handle);
    // Runs at once (on the main thread) when already completed.
    void AddCallback(std::function<void()> callback);
    bool TrySetException(std::exception_ptr exception);
    void Abandon();

protected:
    template <typename Store>
    bool TryComplete(Store&& store) {
        std::vector<Continuation> items;
        {
            std::lock_guard lock(_mutex);
            if (_completed.load(std::memory_order_relaxed)) return false;
            store();
            _completed.store(true, std::memory_order_release);
            items.swap(_continuations);
        }
        Dispatch(std::move(items));
        return true;
    }

private:
    friend class CoroutineScope;
    template <typename T>
    friend class PromiseBase;
    template <typename P>
    friend struct FinalAwaiter;
    friend void Stop(const std::shared_ptr<StateBase>& state, const std::string& source);
    friend void ReleaseFromCreator(StateBase& state);
    friend void BindToRunningCoroutine(const std::shared_ptr<StateBase>& state);

    static void Dispatch(std::vector<Continuation> items);

    // Main thread: the scope of the coroutine producing this task, while its frame lives.
    CoroutineScope* _scope = nullptr;
    // Stopping the coroutine that created this task stops this task too.
    bool _ownedByCreator = false;
    std::mutex _mutex;
    std::atomic<bool> _completed{false};
    std::atomic<bool> _observed{false};
    bool _canceled = false;
    std::exception_ptr _exception;
    std::vector<Continuation> _continuations;
};

template <typename T>
class State final : public StateBase {
public:
    bool TrySetResult(T value) {
        return TryComplete([&] { _value.emplace(std::move(value)); });
    }
    const T& Value() {
        RethrowIfFaulted();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class State<void> final : public StateBase {
public:
    bool TrySetResult() {
        return TryComplete([] {});
    }
};

// Held by whoever is able to finish the state; the last one to go abandons it
// if it is still unfinished.
template <typename T>
struct Producer {
    Producer() : state(std::make_shared<State<T>>()) {}
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() { state->Abandon(); }
    std::shared_ptr<State<T>> state;
};

template <typename T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<State<T>> state) : _state(std::move(state)) {}
    bool await_ready() const noexcept { return !_state || _state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> handle) { return _state->TryAddContinuation(handle); }
    T await_resume() {
        if (!_state) throw std::logic_error("co_await on an empty Task");
        if constexpr (std::is_void_v<T>) {
            _state->RethrowIfFaulted();
        } else {
            return _state->Value();
        }
    }

    std::shared_ptr<State<T>> TakeState() noexcept { return std::move(_state); }

private:
    std::shared_ptr<State<T>> _state;
};

// co_await of a Task inside a Task coroutine: keeps the scope up to date so the
// coroutine can be stopped while it waits.
template <typename T>
class ScopedTaskAwaiter {
public:
    ScopedTaskAwaiter(std::shared_ptr<State<T>> state, CoroutineScope& scope)
        : _state(std::move(state)), _scope(&scope) {}
    bool await_ready() const noexcept { return (!_state || _state->IsCompleted()) && !_scope->StopRequested(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        _left = true;
        // May destroy this frame (a pending stop): nothing here is touched afterwards.
        return _scope->Suspend(handle, _state);
    }
    T await_resume() {
        if (_left) _scope->Enter();
        return TaskAwaiter<T>(std::move(_state)).await_resume();
    }

private:
    std::shared_ptr<State<T>> _state;
    CoroutineScope* _scope;
    bool _left = false;
};

struct InitialAwaiter {
    CoroutineScope* scope;
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept { scope->Enter(); }
};

template <typename P>
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<P> handle) const noexcept {
        auto& promise = handle.promise();
        promise._scope.Leave();
        promise._state->_scope = nullptr;
        P::Finish(handle);
    }
    void await_resume() const noexcept {}
};

template <typename T>
class PromiseBase {
public:
    PromiseBase() : _state(std::make_shared<State<T>>()) {
        _state->_scope = &_scope;
        _state->_ownedByCreator = true;
        _scope.Bind(_state);
        BindToRunningCoroutine(_state);
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // Still holding the state here means the frame was destroyed mid-way.
    ~PromiseBase() {
        if (_state) {
            _state->_scope = nullptr;
            _state->Abandon();
        }
    }
    InitialAwaiter initial_suspend() noexcept { return {&_scope}; }
    void unhandled_exception() noexcept { _error = std::current_exception(); }

    template <typename U>
    ScopedTaskAwaiter<U> await_transform(const Task<U>& task) {
        return ScopedTaskAwaiter<U>(task.operator co_await().TakeState(), _scope);
    }

protected:
    template <typename P>
    friend struct FinalAwaiter;

    std::shared_ptr<State<T>> _state;
    std::exception_ptr _error;
    CoroutineScope _scope;
};

template <typename T>
class Promise final : public PromiseBase<T> {
public:
    Task<T> get_return_object();
    FinalAwaiter<Promise> final_suspend() const noexcept { return {}; }
    void return_value(T value) { _value.emplace(std::move(value)); }

    // The frame is destroyed before awaiters resume, so a long chain of
    // finished coroutines does not stay in memory while its awaiters run.
    static void Finish(std::coroutine_handle<Promise> handle) noexcept {
        auto& promise = handle.promise();
        auto state = std::move(promise._state);
        auto error = promise._error;
        std::optional<T> value = std::move(promise._value);
        handle.destroy();
        if (error) {
            state->TrySetException(error);
        } else if (value) {
            state->TrySetResult(std::move(*value));
        } else {
            state->TrySetException(std::make_exception_ptr(std::logic_error("Task finished without a result")));
        }
    }

private:
    std::optional<T> _value;
};

template <>
class Promise<void> final : public PromiseBase<void> {
public:
    Task<void> get_return_object();
    FinalAwaiter<Promise> final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}

    static void Finish(std::coroutine_handle<Promise> handle) noexcept {
        auto& promise = handle.promise();
        auto state = std::move(promise._state);
        auto error = promise._error;
        handle.destroy();
        if (error) {
            state->TrySetException(error);
        } else {
            state->TrySetResult();
        }
    }
};

void ReportEmptyTask(const char* operation);

template <typename T>
class TaskBase {
public:
    // A default-constructed Task has no state: it never completes and awaiting it throws.
    bool IsValid() const noexcept { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->IsCompleted(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !_state->IsFaulted(); }
    // True for any stored exception, cancellations included.
    bool IsFaulted() const { return _state && _state->IsFaulted(); }
    // Faulted with an OperationCanceledException.
    bool IsCanceled() const { return _state && _state->IsCanceled(); }
    // Null unless faulted; reading it counts as observing the failure.
    std::exception_ptr Exception() const { return _state ? _state->Exception() : nullptr; }
    // For non-coroutine callers: runs on the main thread once the task completed
    // (at once when it already has). Exceptions from the callback are logged.
    void OnCompleted(std::function<void()> callback) const {
        if (!_state) {
            ReportEmptyTask("OnCompleted");
            return;
        }
        _state->AddCallback(std::move(callback));
    }
    TaskAwaiter<T> operator co_await() const noexcept { return TaskAwaiter<T>(_state); }
    bool operator==(const TaskBase& other) const noexcept { return _state == other._state; }
    // The shared state, for the engine's routine owners (TaskDetail::Stop).
    std::shared_ptr<StateBase> SharedState() const noexcept { return _state; }

protected:
    TaskBase() = default;
    explicit TaskBase(std::shared_ptr<State<T>> state) : _state(std::move(state)) {}
    // The state, or std::logic_error for an empty task. Callers use the answer rather than
    // `_state`, so the optimiser sees that the null case never reaches a member call.
    State<T>& RequireState(const char* operation) const {
        if (!_state) throw std::logic_error(std::string(operation) + " on an empty Task");
        return *_state;
    }
    std::shared_ptr<State<T>> _state;
};

template <typename T>
class CompletionSourceBase;

} // namespace TaskDetail

template <typename T>
class Task : public TaskDetail::TaskBase<T> {
public:
    using promise_type = TaskDetail::Promise<T>;
    using ValueType = T;

    Task() = default;

    // Precondition: completed (else std::logic_error). Rethrows a stored failure.
    const T& Result() const {
        return this->RequireState("Result()").Value();
    }

    static Task FromResult(T value) {
        auto state = std::make_shared<TaskDetail::State<T>>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr exception) {
        auto state = std::make_shared<TaskDetail::State<T>>();
        state->TrySetException(std::move(exception));
        return Task(std::move(state));
    }

private:
    friend class TaskDetail::Promise<T>;
    friend class TaskDetail::CompletionSourceBase<T>;
    explicit Task(std::shared_ptr<TaskDetail::State<T>> state) : TaskDetail::TaskBase<T>(std::move(state)) {}
};

template <>
class Task<void> : public TaskDetail::TaskBase<void> {
public:
    using promise_type = TaskDetail::Promise<void>;
    using ValueType = void;

    Task() = default;

    // Precondition: completed (else std::logic_error). Rethrows a stored failure.
    void Result() const {
        RequireState("Result()").RethrowIfFaulted();
    }

    static Task CompletedTask() {
        auto state = std::make_shared<TaskDetail::State<void>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr exception) {
        auto state = std::make_shared<TaskDetail::State<void>>();
        state->TrySetException(std::move(exception));
        return Task(std::move(state));
    }

private:
    friend class TaskDetail::Promise<void>;
    friend class TaskDetail::CompletionSourceBase<void>;
    explicit Task(std::shared_ptr<TaskDetail::State<void>> state) : TaskDetail::TaskBase<void>(std::move(state)) {}
};

namespace TaskDetail {

template <typename T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(this->_state);
}

inline Task<void> Promise<void>::get_return_object() { return Task<void>(_state); }

void ReportAlreadyCompleted(const char* operation);

// Copies share one producer: the task is abandoned when the last copy goes
// without having finished it. Usable from any thread.
template <typename T>
class CompletionSourceBase {
public:
    CompletionSourceBase() : _producer(std::make_shared<Producer<T>>()) {}

    Engine::Task<T> Task() const { return Engine::Task<T>(_producer->state); }

    bool TrySetException(std::exception_ptr exception) const {
        return _producer->state->TrySetException(std::move(exception));
    }
    // Logs an error (and changes nothing) when the task already completed.
    void SetException(std::exception_ptr exception) const {
        if (!TrySetException(std::move(exception))) ReportAlreadyCompleted("SetException");
    }
    bool TrySetCanceled(std::string source = {}) const {
        return TrySetException(std::make_exception_ptr(TaskCanceledException(std::move(source))));
    }
    void SetCanceled(std::string source = {}) const {
        if (!TrySetCanceled(std::move(source))) ReportAlreadyCompleted("SetCanceled");
    }
    // For waits: the task then stops (ends canceled) with the coroutine running
    // now, when that coroutine is stopped. No effect outside a coroutine.
    void BindToRunningCoroutine() const { TaskDetail::BindToRunningCoroutine(_producer->state); }

protected:
    std::shared_ptr<Producer<T>> _producer;
};

} // namespace TaskDetail

template <typename T>
class TaskCompletionSource : public TaskDetail::CompletionSourceBase<T> {
public:
    bool TrySetResult(T value) const { return this->_producer->state->TrySetResult(std::move(value)); }
    void SetResult(T value) const {
        if (!TrySetResult(std::move(value))) TaskDetail::ReportAlreadyCompleted("SetResult");
    }
};

template <>
class TaskCompletionSource<void> : public TaskDetail::CompletionSourceBase<void> {
public:
    bool TrySetResult() const { return _producer->state->TrySetResult(); }
    void SetResult() const {
        if (!TrySetResult()) TaskDetail::ReportAlreadyCompleted("SetResult");
    }
};

} // namespace Engine
