#pragma once
// The crash-report service. This system has no crash-reporting SDK, so the
// operations record nothing; subclasses (tests, a future SDK) replace them.
// Called from any thread by the engine log sink, so overrides must be
// thread-safe.
#include <exception>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class CrashLogService {
public:
    virtual ~CrashLogService() = default;
    // One line of the crash-report log.
    virtual void CrashLog(const std::string& message);
    // An exception for the crash report.
    virtual void LogException(const std::exception& exception);
};
ENGINE_CLASS(CrashLogService);

} // namespace Brasswick::Core
