#pragma once
// The one level-parameter record the game's choreographer keeps for every level of a day:
// the stage's parameters, plus the ascension's granted rewards, which the gacha level and
// its reward screen read after the ascension level is gone.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/content/RewardData.h"
#include "stage/IDayPhaseLevels.h"
#include "stage/StageInstanceParams.h"

namespace Brasswick::Core {
class GameplayService;
}

namespace Cindervale {

class AscensionInstanceParams : public StageInstanceParams, public IAscensionOutcome {
public:
    // Null until the ascension's rewards were granted.
    std::optional<std::vector<std::shared_ptr<RewardData>>> Rewards;
    // The number of reward groups of the stage's ascension reward.
    int32_t PossibleRewardCount = 0;

    // Every possible reward group was reached.
    bool CompletedAllRewards() const override {
        return Rewards && static_cast<int32_t>(Rewards->size()) >= PossibleRewardCount;
    }
    // The granted rewards; empty before the grant.
    const std::vector<std::shared_ptr<RewardData>>& RewardList() const;

    // The record of the running levels: the game's choreographer's when it keeps one, else the
    // gameplay service's active parameters; null when neither is of this kind.
    static std::shared_ptr<AscensionInstanceParams> Active(const Brasswick::Core::GameplayService* gameplay);
};
ENGINE_CLASS(AscensionInstanceParams, StageInstanceParams, IAscensionOutcome);

} // namespace Cindervale
