#pragma once
// What a reward's flying icon must offer the UI service: the reward list item on the launched
// object (RewardListViewItem) shows the reward it carries (its opening timeline, or the basic
// one when asked).
#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Cindervale {
class RewardData;
}

namespace Brasswick::UI {

class IRewardLaunchItem {
public:
    virtual ~IRewardLaunchItem() = default;
    // Binds the reward, initialises the item and plays its reveal.
    virtual void ShowLaunchedReward(std::shared_ptr<::Cindervale::RewardData> reward, bool useBasicTimeline) = 0;
};
ENGINE_INTERFACE(IRewardLaunchItem);

} // namespace Brasswick::UI
