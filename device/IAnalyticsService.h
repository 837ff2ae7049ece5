#pragma once
// The part of the analytics service the kernel reports client faults to.
// Called from any thread by the engine log sink: implementations must be
// thread-safe (the bound analytics service leaves both empty).
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogClientError(const std::string& message, const std::string& stackTrace) = 0;
    virtual void LogClientException(const std::string& message, const std::string& stackTrace) = 0;
};
ENGINE_INTERFACE(IAnalyticsService);

} // namespace Brasswick::Core
