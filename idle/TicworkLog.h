#pragma once
// The idle framework's logging facade. Framework faults are reported here as
// exception objects (built, never thrown) while the caller carries on with a
// neutral result. With no logger registered, everything is discarded.
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "idle/PriorityLogger.h"

namespace Ticwork {

class TicworkLog {
public:
    // Replaces any previous logger; null behaves like Cleanup.
    static void RegisterLogger(std::shared_ptr<IPriorityLogger> logger);
    static void Cleanup();

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& exception);
    static void SetMinPriority(int32_t priority);

private:
    // The registered logger, or a discarding one made on first use.
    static std::shared_ptr<IPriorityLogger> Current();

    static inline std::shared_ptr<IPriorityLogger> _logger;
};

} // namespace Ticwork
