#pragma once
// Cooperative cancellation: a source flips a shared flag once, tokens read it
// and run registered callbacks. Waits that take a token end with an
// OperationCanceledException at the co_await.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

// Thrown where a wait or task was canceled; Source() names who canceled it
// (an awaiter name, a completion source's text) so logs say where it came from.
class OperationCanceledException : public std::exception {
public:
    explicit OperationCanceledException(std::string source = {});
    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Source() const noexcept { return _source; }

protected:
    OperationCanceledException(std::string source, const char* prefix);

private:
    std::string _source;
    std::string _message;
};

// A task that ended canceled (TaskCompletionSource::SetCanceled, or a task
// whose producer went away without finishing it).
class TaskCanceledException : public OperationCanceledException {
public:
    explicit TaskCanceledException(std::string source = {});
};

namespace CancellationDetail {
struct State;
}

// Handle to one registered callback. Dropping it keeps the callback; Dispose
// removes it (a no-op once the token was canceled or the source is gone).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<CancellationDetail::State> state, uint64_t id)
        : _state(std::move(state)), _id(id) {}
    std::weak_ptr<CancellationDetail::State> _state;
    uint64_t _id = 0;
};

// A default token never cancels. Copies share their source's flag.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const;
    // Throws OperationCanceledException(source) once cancellation was requested.
    void ThrowIfCancellationRequested(std::string source = "CancellationToken") const;
    // Runs `callback` on the thread that calls Cancel, or right now if the token
    // is already canceled. Exceptions from callbacks are logged.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<CancellationDetail::State> state) : _state(std::move(state)) {}
    std::shared_ptr<CancellationDetail::State> _state;
};

// Copies share one flag. Thread-safe.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationToken Token() const;
    bool IsCancellationRequested() const;
    // Idempotent; runs registered callbacks in registration order on this thread.
    void Cancel();

private:
    std::shared_ptr<CancellationDetail::State> _state;
};

} // namespace Engine
