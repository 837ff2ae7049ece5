#pragma once
// One live event of the backend's schedule as the game pairs it with its
// event settings: the server's id, its start and end (milliseconds since
// 1970), whether the player joined, the last progress value the server holds
// and its kind. The live-event service builds it from the server model.
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class CindervaleLiveEventInfo {
public:
    enum class eEventType : int32_t { Regular = 0, LeaderBoard = 1 };

    std::string ServerEventId;
    std::string EventSettingsId;
    int64_t StartTimeStamp = 0;
    int64_t EndTimeStamp = 0;
    bool Joined = false;
    double Value = 0;
    eEventType EventType = eEventType::Regular;

    // The end lies before now.
    bool HasEnded(int64_t now) const { return now > EndTimeStamp; }
    // Started by now and not ended.
    bool IsInProgress(int64_t now) const { return now >= StartTimeStamp && !HasEnded(now); }
    bool IsRegularEvent() const { return EventType == eEventType::Regular; }
    bool IsLeaderBoardEvent() const { return EventType == eEventType::LeaderBoard; }
};
ENGINE_CLASS(CindervaleLiveEventInfo);

} // namespace Cindervale
