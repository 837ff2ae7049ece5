#pragma once
// The framework log of the game: log lines and warnings are dropped, errors
// go to the engine's error log and exceptions to the crash-reporting service
// (a crash-log line naming the exception, then the exception itself). Without
// a crash-reporting service exceptions are dropped too.
#include <exception>
#include <memory>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "idle/PriorityLogger.h"

namespace Brasswick::Core {
class CrashLogService;
}

namespace Ticwork::Cindervale {

class CindervaleProductionLogger : public NullLogger {
public:
    explicit CindervaleProductionLogger(std::shared_ptr<Brasswick::Core::CrashLogService> crashLogService);

    void LogError(std::string_view message) override;
    void LogException(const std::exception& exception) override;

private:
    std::shared_ptr<Brasswick::Core::CrashLogService> _crashLogService;
};
ENGINE_CLASS(CindervaleProductionLogger, IPriorityLogger);

} // namespace Ticwork::Cindervale
