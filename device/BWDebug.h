#pragma once
// The engine log sink: forwards the engine's errors, warnings and exceptions
// to the crash-log and analytics services. The engine calls the handler on
// whichever thread logged, several at once; it only reads references fixed
// before Initialize, and whatever it calls must accept any thread.
#include <atomic>
#include <memory>
#include <string>

#include "device/CrashLogService.h"
#include "device/IAnalyticsService.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class BWDebug : public IInitializable, public IDisposable {
public:
    BWDebug() = default;
    BWDebug(const BWDebug&) = delete;
    BWDebug& operator=(const BWDebug&) = delete;
    ~BWDebug() override;

    static void DeclareInjectedFields(InjectedFields<BWDebug>& fields) {
        fields.Inject("crashLogService", &BWDebug::crashLogService, {.optional = true});
        fields.Inject("analyticsService", &BWDebug::analyticsService, {.optional = true});
    }

    // Starts forwarding; messages logged before are not forwarded.
    Engine::Task<void> Initialize() override;
    // Stops forwarding; a handler already running on another thread finishes.
    void Dispose() override;

    // The engine's threaded log callback.
    void HandleLog(const std::string& message, const std::string& stackTrace, Engine::LogLevel level) const;
    void LogError(const std::string& message, const std::string& stackTrace) const;
    void LogWarning(const std::string& message, const std::string& stackTrace) const;
    void LogException(const std::string& message, const std::string& stackTrace) const;

    // Either may be absent; each forward is then skipped.
    std::shared_ptr<CrashLogService> crashLogService;
    std::shared_ptr<IAnalyticsService> analyticsService;

private:
    // What a subscribed handler holds: a copy of the two references, so a
    // message still in flight on another thread after Dispose (or after this
    // object is gone) never touches freed memory.
    struct Forwarder;
    struct InFlight;

    static void Dispatch(CrashLogService* crashLog, IAnalyticsService* analytics, const std::string& message,
                         const std::string& stackTrace, Engine::LogLevel level);

    std::shared_ptr<Forwarder> _forwarder;
    int _listenerId = 0;
};
ENGINE_CLASS(BWDebug, IInitializable, IDisposable);

} // namespace Brasswick::Core
