#pragma once
// The analytics the game's content and live events record: user properties
// of the world being played, a day's completion and the live-event end and
// claim. The game's analytics service implements it; without one bound,
// nothing is recorded.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    // "level_complete" with "levelId".
    virtual void LogLevelComplete(const std::string& levelId) = 0;
    // "event_ended".
    virtual void LogEventEnded() = 0;
    // "event_claim_rewards".
    virtual void LogEventClaimReward() = 0;
};
ENGINE_INTERFACE(IGameAnalytics);

} // namespace Cindervale
