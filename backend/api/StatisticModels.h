/*
 * Models a player's named statistics, their versions, and the rankings built on them. Statistics
 * are read as StatisticValue and written as StatisticUpdate, and the two differ in number type.
 * Leaderboard requests choose a statistic by name, optionally a version, and either a start
 * position or a player to centre on; their rows come back as PlayerLeaderBoardEntry. The field
 * list of each class decides which members travel and under which keys.
 */
#pragma once
// Player statistics and leaderboards.
#include "backend/api/AccountModels.h"
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class PlayerStatisticVersion {
public:
    HalvixDateTime ActivationTime;
    // Only the activation time is mandatory. The other three are empty when the answer has none,
    // so an empty DeactivationTime must be handled as a normal case.
    std::optional<HalvixDateTime> DeactivationTime;
    std::optional<HalvixDateTime> ScheduledActivationTime;
    std::optional<HalvixDateTime> ScheduledDeactivationTime;
    Text StatisticName;
    uint32_t Version = 0;
    ENGINE_JSON_BASE(PlayerStatisticVersion, ActivationTime, DeactivationTime, ScheduledActivationTime,
                     ScheduledDeactivationTime, StatisticName, Version)
};
ENGINE_CLASS(PlayerStatisticVersion);

class GetPlayerStatisticVersionsRequest : public RequestCommon {
public:
    Text StatisticName;
    ENGINE_JSON_FIELDS(GetPlayerStatisticVersionsRequest, RequestCommon, StatisticName)
};
ENGINE_CLASS(GetPlayerStatisticVersionsRequest, RequestCommon);

class GetPlayerStatisticVersionsResult : public ResultCommon {
public:
    List<std::shared_ptr<PlayerStatisticVersion>> StatisticVersions;
    ENGINE_JSON_FIELDS(GetPlayerStatisticVersionsResult, ResultCommon, StatisticVersions)
};
ENGINE_CLASS(GetPlayerStatisticVersionsResult, ResultCommon);

class StatisticNameVersion {
public:
    Text StatisticName;
    uint32_t Version = 0;
    ENGINE_JSON_BASE(StatisticNameVersion, StatisticName, Version)
};
ENGINE_CLASS(StatisticNameVersion);

class StatisticValue {
public:
    Text StatisticName;
    // A double here, but StatisticUpdate::Value is a 32-bit integer: a value of 2.5 can be read
    // and not written back. Round and range-check before copying one into the other.
    double Value = 0;
    uint32_t Version = 0;
    ENGINE_JSON_BASE(StatisticValue, StatisticName, Value, Version)
};
ENGINE_CLASS(StatisticValue);

class GetPlayerStatisticsRequest : public RequestCommon {
public:
    // Two ways to choose: StatisticNames gives names alone, while StatisticNameVersions pairs each
    // name with the version wanted.
    List<std::string> StatisticNames;
    List<std::shared_ptr<StatisticNameVersion>> StatisticNameVersions;
    ENGINE_JSON_FIELDS(GetPlayerStatisticsRequest, RequestCommon, StatisticNames, StatisticNameVersions)
};
ENGINE_CLASS(GetPlayerStatisticsRequest, RequestCommon);

class GetPlayerStatisticsResult : public ResultCommon {
public:
    List<std::shared_ptr<StatisticValue>> Statistics;
    ENGINE_JSON_FIELDS(GetPlayerStatisticsResult, ResultCommon, Statistics)
};
ENGINE_CLASS(GetPlayerStatisticsResult, ResultCommon);

class StatisticUpdate {
public:
    Text StatisticName;
    int32_t Value = 0;
    // Unset is written as null and means that no version is named; 0 would name version 0. Leave
    // it unset rather than using 0 as a placeholder.
    std::optional<uint32_t> Version;
    ENGINE_JSON_BASE(StatisticUpdate, StatisticName, Value, Version)
};
ENGINE_CLASS(StatisticUpdate);

class UpdatePlayerStatisticsRequest : public RequestCommon {
public:
    List<std::shared_ptr<StatisticUpdate>> Statistics;
    ENGINE_JSON_FIELDS(UpdatePlayerStatisticsRequest, RequestCommon, Statistics)
};
ENGINE_CLASS(UpdatePlayerStatisticsRequest, RequestCommon);

class UpdatePlayerStatisticsResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(UpdatePlayerStatisticsResult, ResultCommon)
};
ENGINE_CLASS(UpdatePlayerStatisticsResult, ResultCommon);

// Asks for a stretch of the ranking that begins at StartPosition. An unset MaxResultsCount or
// Version goes out as null, while StartPosition is always a number, 0 unless changed.
class GetLeaderBoardRequest : public RequestCommon {
public:
    std::optional<int32_t> MaxResultsCount;
    std::shared_ptr<PlayerProfileViewConstraints> ProfileConstraints;
    int32_t StartPosition = 0;
    Text StatisticName;
    // Signed here and in the leaderboard results, but unsigned in the statistic records. A version
    // above 2147483647 does not fit when copied across.
    std::optional<int32_t> Version;
    ENGINE_JSON_FIELDS(GetLeaderBoardRequest, RequestCommon, MaxResultsCount, ProfileConstraints, StartPosition,
                       StatisticName, Version)
};
ENGINE_CLASS(GetLeaderBoardRequest, RequestCommon);

// Has the same fields as GetLeaderBoardRequest but is a type of its own, so a field wanted in both
// must be added to both classes and both lists.
class GetFriendLeaderBoardRequest : public RequestCommon {
public:
    std::optional<int32_t> MaxResultsCount;
    std::shared_ptr<PlayerProfileViewConstraints> ProfileConstraints;
    int32_t StartPosition = 0;
    Text StatisticName;
    std::optional<int32_t> Version;
    ENGINE_JSON_FIELDS(GetFriendLeaderBoardRequest, RequestCommon, MaxResultsCount, ProfileConstraints, StartPosition,
                       StatisticName, Version)
};
ENGINE_CLASS(GetFriendLeaderBoardRequest, RequestCommon);

class GetLeaderBoardAroundPlayerRequest : public RequestCommon {
public:
    std::optional<int32_t> MaxResultsCount;
    // Takes the place of StartPosition: the stretch is placed by a player instead of by a rank.
    Text PlayerId;
    std::shared_ptr<PlayerProfileViewConstraints> ProfileConstraints;
    Text StatisticName;
    std::optional<int32_t> Version;
    ENGINE_JSON_FIELDS(GetLeaderBoardAroundPlayerRequest, RequestCommon, MaxResultsCount, PlayerId,
                       ProfileConstraints, StatisticName, Version)
};
ENGINE_CLASS(GetLeaderBoardAroundPlayerRequest, RequestCommon);

class PlayerLeaderBoardEntry {
public:
    Text DisplayName;
    Text PlayerId;
    int32_t Position = 0;
    // Null when the row brings no profile; DisplayName and PlayerId are carried by the row itself
    // and do not depend on it.
    std::shared_ptr<PlayerProfileModel> Profile;
    double StatValue = 0;
    ENGINE_JSON_BASE(PlayerLeaderBoardEntry, DisplayName, PlayerId, Position, Profile, StatValue)
};
ENGINE_CLASS(PlayerLeaderBoardEntry);

class GetLeaderBoardResult : public ResultCommon {
public:
    List<std::shared_ptr<PlayerLeaderBoardEntry>> Leaderboard;
    // Empty when the answer names no next reset, so a countdown has to cope with having no date.
    std::optional<HalvixDateTime> NextReset;
    int32_t Version = 0;
    ENGINE_JSON_FIELDS(GetLeaderBoardResult, ResultCommon, Leaderboard, NextReset, Version)
};
ENGINE_CLASS(GetLeaderBoardResult, ResultCommon);

// Same fields as GetLeaderBoardResult without a common base beyond ResultCommon, so code serving
// both needs a template or two overloads.
class GetLeaderBoardAroundPlayerResult : public ResultCommon {
public:
    List<std::shared_ptr<PlayerLeaderBoardEntry>> Leaderboard;
    std::optional<HalvixDateTime> NextReset;
    int32_t Version = 0;
    ENGINE_JSON_FIELDS(GetLeaderBoardAroundPlayerResult, ResultCommon, Leaderboard, NextReset, Version)
};
ENGINE_CLASS(GetLeaderBoardAroundPlayerResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
