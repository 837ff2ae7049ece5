/*
 * Routes engine log messages by level to the crash log and to analytics. Initialize subscribes a
 * handler that shares a Forwarder holding its own copies of the service pointers; Dispose switches
 * that Forwarder off, removes the handler and waits for running forwards to end. The active flag
 * and the inFlight count work as a pair across threads, so the order in which each side touches
 * them matters. HandleLog and the Log methods bypass the subscription and use the object's fields
 * directly.
 */
#include "device/BWDebug.h"

#include <cstdio>
#include <thread>

namespace Brasswick::Core {
namespace {

void ForwardError(CrashLogService* crashLog, IAnalyticsService* analytics, const std::string& message,
                  const std::string& stackTrace) {
    if (crashLog != nullptr)
        crashLog->CrashLog("[LogError] " + message);
    if (analytics != nullptr)
        analytics->LogClientError(message, stackTrace);
}

// The stack trace goes to analytics only, which warnings never reach.
void ForwardWarning(CrashLogService* crashLog, const std::string& message) {
    if (crashLog != nullptr)
        crashLog->CrashLog("[LogWarning] " + message);
}

void ForwardException(CrashLogService* crashLog, IAnalyticsService* analytics, const std::string& message,
                      const std::string& stackTrace) {
    if (crashLog != nullptr)
        crashLog->CrashLog("[LogException] " + message);
    if (analytics != nullptr)
        analytics->LogClientException(message, stackTrace);
}

} // namespace

struct BWDebug::Forwarder {
    std::shared_ptr<CrashLogService> crashLogService;
    std::shared_ptr<IAnalyticsService> analyticsService;
    // Cleared by Dispose: the engine may still run a handler it copied just
    // before the removal.
    std::atomic<bool> active{true};
    // Handlers running now; Dispose waits for them so nothing is forwarded
    // once it returned.
    std::atomic<int> inFlight{0};
};

namespace {

// Set while this thread runs a forward, so a Dispose from inside a service
// call does not wait for itself.
thread_local int t_forwarding = 0;

} // namespace

struct BWDebug::InFlight {
    explicit InFlight(Forwarder& forwarder) : _forwarder(forwarder) {
        // Raised before the handler reads active, while Dispose clears active before it reads this
        // count. With a single total order over these operations, either the handler sees false or
        // Dispose sees a count above 0 and waits; a weaker order would let each miss the other.
        _forwarder.inFlight.fetch_add(1, std::memory_order_seq_cst);
        ++t_forwarding;
    }
    ~InFlight() {
        --t_forwarding;
        _forwarder.inFlight.fetch_sub(1, std::memory_order_seq_cst);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    Forwarder& _forwarder;
};

BWDebug::~BWDebug() {
    Dispose();
}

Engine::Task<void> BWDebug::Initialize() {
    // An id of 0 means not subscribed, so a second call keeps the first handler instead of
    // forwarding each message twice.
    if (_listenerId == 0) {
        auto forwarder = std::make_shared<Forwarder>();
        // Services assigned to the fields later reach the direct methods, but not this handler
        // until a Dispose and a new Initialize.
        forwarder->crashLogService = crashLogService;
        forwarder->analyticsService = analyticsService;
        _forwarder = forwarder;
        _listenerId = Engine::Log::AddListener(
            [forwarder](const std::string& message, const std::string& stackTrace, Engine::LogLevel level) {
                InFlight scope(*forwarder);
                if (!forwarder->active.load(std::memory_order_seq_cst))
                    return;
                // An exception from a service must not pass into the code that merely logged a
                // message.
                try {
                    Dispatch(forwarder->crashLogService.get(), forwarder->analyticsService.get(), message,
                             stackTrace, level);
                } catch (const std::exception& e) {
                    // Logging it again would come straight back here.
                    std::fprintf(stderr, "[BWDebug] A log forward failed: %s\n", e.what());
                } catch (...) {
                    std::fprintf(stderr, "[BWDebug] A log forward failed\n");
                }
            });
    }
    return Engine::Task<void>::CompletedTask();
}

void BWDebug::Dispose() {
    if (_listenerId == 0)
        return;
    _forwarder->active.store(false, std::memory_order_seq_cst);
    Engine::Log::RemoveListener(_listenerId);
    // Forwards are short (the services only record), so a brief spin is enough.
    if (t_forwarding == 0)
        while (_forwarder->inFlight.load(std::memory_order_seq_cst) > 0)
            std::this_thread::yield();
    _listenerId = 0;
    // The handler's lambda owns a reference of its own, so a Dispose made from inside a service
    // call does not free the Forwarder under the running scope.
    _forwarder.reset();
}

void BWDebug::Dispatch(CrashLogService* crashLog, IAnalyticsService* analytics, const std::string& message,
                       const std::string& stackTrace, Engine::LogLevel level) {
    switch (level) {
    case Engine::LogLevel::Error: ForwardError(crashLog, analytics, message, stackTrace); break;
    case Engine::LogLevel::Warning: ForwardWarning(crashLog, message); break;
    case Engine::LogLevel::Exception: ForwardException(crashLog, analytics, message, stackTrace); break;
    case Engine::LogLevel::Assert:
    case Engine::LogLevel::Log: break;
    }
}

// Ignores active and inFlight, so it forwards before Initialize and after Dispose too, and a
// service's exception reaches the caller.
void BWDebug::HandleLog(const std::string& message, const std::string& stackTrace, Engine::LogLevel level) const {
    Dispatch(crashLogService.get(), analyticsService.get(), message, stackTrace, level);
}

void BWDebug::LogError(const std::string& message, const std::string& stackTrace) const {
    ForwardError(crashLogService.get(), analyticsService.get(), message, stackTrace);
}

void BWDebug::LogWarning(const std::string& message, const std::string&) const {
    ForwardWarning(crashLogService.get(), message);
}

void BWDebug::LogException(const std::string& message, const std::string& stackTrace) const {
    ForwardException(crashLogService.get(), analyticsService.get(), message, stackTrace);
}

} // namespace Brasswick::Core
