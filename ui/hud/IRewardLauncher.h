#pragma once
// Sends a reward's flying icon from a place on screen to its counter in the HUD (or a won
// dragon to the stage). The game's UI service answers it; reward cards and the rewards
// dialog reach it through the UI service they are given.
#include "kernel/RewardBaseData.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Brasswick::UI {

class IRewardLauncher {
public:
    virtual ~IRewardLauncher() = default;
    // fromUI: `from` is a canvas element; useBasicTimeline: the card was shown with its basic
    // reveal, so the icon leaves without the full animation. The flying icon shows the record.
    virtual void LaunchRewardToRecipient(Engine::Transform* from, const std::shared_ptr<Core::RewardBaseData>& reward,
                                         bool fromUI, bool useBasicTimeline) = 0;
};
ENGINE_INTERFACE(IRewardLauncher);

} // namespace Brasswick::UI
