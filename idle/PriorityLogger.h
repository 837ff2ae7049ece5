#pragma once
// Loggers of the idle framework. TicworkLog forwards to one of these; the
// framework's own loggers ignore priorities.
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

struct LoggerPriority {
    static constexpr int32_t LOG_ALL = -9999;
    static constexpr int32_t LOG = 100;
    static constexpr int32_t WARNING = 200;
    static constexpr int32_t ERROR = 300;
    static constexpr int32_t EXCEPTION = 400;
    static constexpr int32_t DISABLED = 9999;
};

class IPriorityLogger {
public:
    virtual ~IPriorityLogger() = default;
    virtual void LogWithPriority(std::string_view message, int32_t priority) = 0;
    virtual void Log(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    virtual void LogException(const std::exception& exception) = 0;
    virtual void SetMinPriority(int32_t priority) = 0;
};
ENGINE_INTERFACE(IPriorityLogger);

// Discards everything; the base of every framework logger.
class NullLogger : public IPriorityLogger {
public:
    void LogWithPriority(std::string_view, int32_t) override {}
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogException(const std::exception&) override {}
    void SetMinPriority(int32_t) override {}
};

// Passes exceptions to the engine log as exception entries; drops the rest.
class ExceptionLogger : public NullLogger {
public:
    void LogException(const std::exception& exception) override;
};

} // namespace Ticwork
