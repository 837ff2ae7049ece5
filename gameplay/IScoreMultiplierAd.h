#pragma once
// What the level-complete panel needs of the advertising service: the rewarded video that
// multiplies the level's score. The advertising service implements it; bind it with its
// interfaces so the panel's field finds it. Unbound, the panel's video button does nothing.
#include <functional>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IScoreMultiplierAd {
public:
    using Action = std::function<void()>;
    virtual ~IScoreMultiplierAd() = default;
    // onComplete once the video was watched, onClosed when it was abandoned, onFail when
    // none could be shown.
    virtual void WatchMultiplierAd(Action onComplete, Action onClosed, Action onFail) = 0;
};
ENGINE_INTERFACE(IScoreMultiplierAd);

} // namespace Brasswick::Core
