#pragma once
// The tutorial-step report of the analytics service: a hook id at a stage index.
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class ITutorialAnalytics {
public:
    virtual ~ITutorialAnalytics() = default;
    virtual void LogTutorialStep(int32_t stageIndex, const std::string& hookId) = 0;
};
ENGINE_INTERFACE(ITutorialAnalytics);

} // namespace Brasswick::Core
