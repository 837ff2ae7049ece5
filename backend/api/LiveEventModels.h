/*
 * Carries timed events and their rankings between game and backend: listing events, joining one,
 * reporting progress, finishing it and reading its leaderboards. Requests extend RequestCommon and
 * results extend ResultCommon, while the event and the leaderboard entry are plain records nested
 * inside results. A member travels only if the field list at the end of its class names it, and
 * its C++ name is the JSON key, so renaming a member changes what is sent and read.
 */
#pragma once
// Live events and their leaderboards.
#include "backend/api/AccountModels.h"
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class LiveEventModel {
public:
    Text EventId;
    Text Name;
    // JSON text of the game's event settings.
    Text GameData;
    // Start and End are not optional: an answer without them leaves default-constructed times,
    // which cannot be told from times the backend sent.
    HalvixDateTime Start;
    HalvixDateTime End;
    EventType Type = EventType::Regular;
    // Joining, collecting the reward and finishing each have a flag and an optional date. They are
    // independent fields that nothing here keeps in agreement, so take the state from the flag and
    // check that the date is present before reading it.
    bool Joined = false;
    std::optional<HalvixDateTime> JoinedDate;
    bool RewardCollected = false;
    std::optional<HalvixDateTime> RewardCollectedDate;
    bool Finished = false;
    std::optional<HalvixDateTime> FinishedDate;
    Text StatName;
    double Value = 0;
    bool DeveloperOnly = false;
    std::optional<HalvixDateTime> LastUpdateDate;
    int32_t Group = 0;
    ENGINE_JSON_BASE(LiveEventModel, EventId, Name, GameData, Start, End, Type, Joined, JoinedDate, RewardCollected,
                     RewardCollectedDate, Finished, FinishedDate, StatName, Value, DeveloperOnly, LastUpdateDate,
                     Group)
};
ENGINE_CLASS(LiveEventModel);

class GetLiveEventsRequest : public RequestCommon {
public:
    double StartOffset = 0;
    ENGINE_JSON_FIELDS(GetLiveEventsRequest, RequestCommon, StartOffset)
};
ENGINE_CLASS(GetLiveEventsRequest, RequestCommon);

class GetLiveEventsResult : public ResultCommon {
public:
    List<std::shared_ptr<LiveEventModel>> Events;
    ENGINE_JSON_FIELDS(GetLiveEventsResult, ResultCommon, Events)
};
ENGINE_CLASS(GetLiveEventsResult, ResultCommon);

class JoinLiveEventRequest : public RequestCommon {
public:
    Text EventId;
    ENGINE_JSON_FIELDS(JoinLiveEventRequest, RequestCommon, EventId)
};
ENGINE_CLASS(JoinLiveEventRequest, RequestCommon);

class JoinLiveEventResult : public ResultCommon {
public:
    // Stays null when the answer holds no event, so test it before use.
    std::shared_ptr<LiveEventModel> Event;
    ENGINE_JSON_FIELDS(JoinLiveEventResult, ResultCommon, Event)
};
ENGINE_CLASS(JoinLiveEventResult, ResultCommon);

class UpdateLiveEventProgressRequest : public RequestCommon {
public:
    Text EventId;
    double Value = 0;
    // JSON text inside the request: the body carries JSON inside a JSON string.
    Text ExtraData;
    // ExtraData is listed like any other text, so its quotes are escaped on writing: the text
    // {"level":5} goes out as "{\"level\":5}". Build that text first and assign it whole.
    ENGINE_JSON_FIELDS(UpdateLiveEventProgressRequest, RequestCommon, EventId, Value, ExtraData)
};
ENGINE_CLASS(UpdateLiveEventProgressRequest, RequestCommon);

// Adds no data of its own, but the field list still has to name ResultCommon so that the shared
// result fields are read.
class UpdateLiveEventProgressResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(UpdateLiveEventProgressResult, ResultCommon)
};
ENGINE_CLASS(UpdateLiveEventProgressResult, ResultCommon);

class FinishLiveEventRequest : public RequestCommon {
public:
    Text EventId;
    ENGINE_JSON_FIELDS(FinishLiveEventRequest, RequestCommon, EventId)
};
ENGINE_CLASS(FinishLiveEventRequest, RequestCommon);

class FinishLiveEventResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(FinishLiveEventResult, ResultCommon)
};
ENGINE_CLASS(FinishLiveEventResult, ResultCommon);

class GetLiveEventLeaderBoardRequest : public RequestCommon {
public:
    // The leaderboard requests call the key LiveEventId, where joining, updating and finishing
    // call it EventId. Key matching forgives only a difference in case, so the two names are not
    // interchangeable.
    Text LiveEventId;
    ENGINE_JSON_FIELDS(GetLiveEventLeaderBoardRequest, RequestCommon, LiveEventId)
};
ENGINE_CLASS(GetLiveEventLeaderBoardRequest, RequestCommon);

class GetLiveEventLeaderBoardAroundPlayerRequest : public RequestCommon {
public:
    std::optional<int32_t> MaxResultsCount;
    Text PlayerId;
    std::shared_ptr<PlayerProfileViewConstraints> ProfileConstraints;
    Text LiveEventId;
    ENGINE_JSON_FIELDS(GetLiveEventLeaderBoardAroundPlayerRequest, RequestCommon, MaxResultsCount, PlayerId,
                       ProfileConstraints, LiveEventId)
};
ENGINE_CLASS(GetLiveEventLeaderBoardAroundPlayerRequest, RequestCommon);

class GetFriendLiveEventLeaderBoardRequest : public RequestCommon {
public:
    // An unset limit is written as null, which differs from a limit of 0. StartPosition below is a
    // plain number and so goes out as 0 when untouched.
    std::optional<int32_t> MaxResultsCount;
    std::shared_ptr<PlayerProfileViewConstraints> ProfileConstraints;
    int32_t StartPosition = 0;
    Text LiveEventId;
    ENGINE_JSON_FIELDS(GetFriendLiveEventLeaderBoardRequest, RequestCommon, MaxResultsCount, ProfileConstraints,
                       StartPosition, LiveEventId)
};
ENGINE_CLASS(GetFriendLiveEventLeaderBoardRequest, RequestCommon);

class LiveEventLeaderBoardEntry {
public:
    Text DisplayName;
    Text PlayerId;
    int32_t Position = 0;
    double StatValue = 0;
    Text ExtraData;
    HalvixDateTime LastUpdate;
    ENGINE_JSON_BASE(LiveEventLeaderBoardEntry, DisplayName, PlayerId, Position, StatValue, ExtraData, LastUpdate)
};
ENGINE_CLASS(LiveEventLeaderBoardEntry);

class GetLiveEventLeaderBoardResult : public ResultCommon {
public:
    List<std::shared_ptr<LiveEventLeaderBoardEntry>> Leaderboard;
    ENGINE_JSON_FIELDS(GetLiveEventLeaderBoardResult, ResultCommon, Leaderboard)
};
ENGINE_CLASS(GetLiveEventLeaderBoardResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
