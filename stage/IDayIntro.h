#pragma once
// The day's stage as the new-day dialog starts it: runs the day's intro and calls back at
// its end. The stage's level object answers it.
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>

namespace Cindervale {

class IDayIntro {
public:
    virtual ~IDayIntro() = default;
    virtual std::string InstanceId() const = 0;
    virtual void BeginDay(std::function<void()> onBeginDayComplete) = 0;
};
ENGINE_INTERFACE(IDayIntro);

} // namespace Cindervale
