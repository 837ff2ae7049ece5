#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <thread>

namespace Engine::TaskDetail {

namespace {

// Static initialisation of the engine library happens on the thread that loads it.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

bool IsCancellation(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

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

ContinuationBatch::~ContinuationBatch() {
    for (auto& item : _items) {
        if (item.handle) item.handle.destroy();
    }
}

void ContinuationBatch::Run() {
    for (auto& item : _items) {
        if (item.handle) {
            std::exchange(item.handle, {}).resume();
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

bool StateBase::TryAddContinuation(std::coroutine_handle<> handle) {
    std::lock_guard lock(_mutex);
    if (_completed.load(std::memory_order_relaxed)) return false;
    _continuations.push_back({handle, {}});
    return true;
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
    auto batch = std::make_shared<ContinuationBatch>(std::move(items));
    MainThread::Post([batch] { batch->Run(); });
}

} // namespace Engine::TaskDetail
