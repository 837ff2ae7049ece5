#pragma once
// The leaderboard statistic of the day reached in a content: the
// leaderboard service sends it as the player statistic "<content>_stage".
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class ILeaderBoardStageStat {
public:
    virtual ~ILeaderBoardStageStat() = default;
    virtual void SetStageStat(const std::string& contentId, int value) = 0;
};
ENGINE_INTERFACE(ILeaderBoardStageStat);

} // namespace Cindervale
