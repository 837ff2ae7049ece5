#pragma once
// The timer service keeps its listeners by shared pointer, but a row is owned
// by its game object: the rows hand it a pointer that owns nothing, and
// unsubscribe in their clean-up and destruction so none is left behind.
#include <memory>

#include "idle/ITimerListener.h"

namespace Ticwork::Tools::Common {

inline std::shared_ptr<ITimerListener> UnownedTimerListener(ITimerListener& listener) {
    return std::shared_ptr<ITimerListener>(std::shared_ptr<ITimerListener>(), &listener);
}

} // namespace Ticwork::Tools::Common
