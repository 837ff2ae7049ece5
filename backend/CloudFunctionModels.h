#pragma once
// What the game's cloud functions answer, read from the function's JSON
// result; the keys are the field names. Rewards are computed by the backend,
// so purchases and live-event claims take what these records say.
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brasswick::Services::Models {

// One reward line of a store purchase.
class RewardResponse {
public:
    // The reward type's name.
    std::string type;
    // Id of what is granted.
    std::string key;
    int32_t value = 0;
    ENGINE_JSON_BASE(RewardResponse, type, key, value)
};
ENGINE_CLASS(RewardResponse);

// "calculatePurchaseRewards".
class PurchaseOfferResponse {
public:
    std::vector<std::shared_ptr<RewardResponse>> rewards;
    ENGINE_JSON_BASE(PurchaseOfferResponse, rewards)
};
ENGINE_CLASS(PurchaseOfferResponse);

// Where a live event's leaderboard left the player.
class LeaderBoardEventResponse {
public:
    int32_t position = 0;
    // Id of the reward rank reached.
    std::string rankId;
    // Reward ids of that rank.
    std::vector<std::string> prizes;
    ENGINE_JSON_BASE(LeaderBoardEventResponse, position, rankId, prizes)
};
ENGINE_CLASS(LeaderBoardEventResponse);

// "calculateEventRewards".
class CalculateEventRewardsResponse {
public:
    // Reward ids to grant.
    std::vector<std::string> rewards;
    double softCurrencyValue = 0;
    // None for an event without a leaderboard.
    std::shared_ptr<LeaderBoardEventResponse> leaderBoardResults;
    ENGINE_JSON_BASE(CalculateEventRewardsResponse, rewards, softCurrencyValue, leaderBoardResults)
};
ENGINE_CLASS(CalculateEventRewardsResponse);

// "getPlayerMainGameContent": another player's progress in a content.
class ContentInfo {
public:
    bool _hasStarted = false;
    std::string _currentStageId;
    // Milliseconds since 1970.
    int64_t _lastActiveTimestamp = 0;
    ENGINE_JSON_BASE(ContentInfo, _hasStarted, _currentStageId, _lastActiveTimestamp)
};
ENGINE_CLASS(ContentInfo);

} // namespace Brasswick::Services::Models
