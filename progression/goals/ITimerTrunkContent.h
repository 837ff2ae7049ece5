#pragma once
// A content that keeps a timed chest (the game's content does). The reward
// goal's description asks the current content for its chest to tell a chest
// reward from other rewards; a content without one is not an
// ITimerTrunkContent.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class ITimerTrunkContent {
public:
    virtual ~ITimerTrunkContent() = default;
    // The content's chest; none while it has none.
    virtual std::shared_ptr<ITimedReward> timerTrunk() const = 0;

    // The current content's chest, through the framework container: the
    // content bound as ITimerTrunkContent, if any.
    static std::shared_ptr<ITimedReward> CurrentTimerTrunk(const IDependencyContainer& container);
};
ENGINE_INTERFACE(ITimerTrunkContent);

} // namespace Ticwork
