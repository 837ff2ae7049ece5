#pragma once
// The progress record every live-event progress upload carries, as JSON text
// in the request; the backend hands it back unchanged in the player's
// live-event leaderboard row, where it lets the board extrapolate the
// player's progress between uploads. Four keys in this order, the doubles
// written with a decimal point: {"Progress":1520.5,"PayoutPerMillisecond":0.25,
// "AdBonusEndTime":0,"AdBonusValue":0.0}. Readers take the keys by name.
#include <cstdint>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::UI::LeaderBoard {

class LiveEventLeaderBoardExtraData {
public:
    // The actual event progress at the upload (also when the value sent is a projection).
    double Progress = 0;
    // The automated producers' summed payout, currency per millisecond.
    double PayoutPerMillisecond = 0;
    // The ad boost's end, ms since 1970; 0 without an active boost.
    int64_t AdBonusEndTime = 0;
    // The ad boost's factor; 0 without an active boost.
    double AdBonusValue = 0;
    ENGINE_JSON_BASE(LiveEventLeaderBoardExtraData, Progress, PayoutPerMillisecond, AdBonusEndTime, AdBonusValue)
};
ENGINE_CLASS(LiveEventLeaderBoardExtraData);

} // namespace Brasswick::UI::LeaderBoard
