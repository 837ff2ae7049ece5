/*
 * Defines the asynchronous boundary between leaderboard code and the backend, so that callers
 * depend on neither the client nor its row models. The calls fall into three groups: boards keyed
 * by a statistic name, boards keyed by a live event id, and the player's own statistics. Each
 * returns a task, and the result is available only by awaiting it. Text arguments are passed by
 * value so that an implementation written as a coroutine owns them while it is suspended; a
 * reference could dangle by then.
 */
#pragma once
// How the leaderboard reads and writes player statistics and leaderboards on
// the backend. Every call is one backend request; rows come back in the
// server's order with the server's positions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "events/leaderboard/LeaderBoardEntryInfo.h"

namespace Brasswick::Core::LeaderBoard {

using LeaderBoardEntries = std::vector<std::shared_ptr<LeaderBoardEntryInfo>>;
using LiveEventLeaderBoardEntries = std::vector<std::shared_ptr<LiveEventLeaderBoardEntryInfo>>;
// Null where the backend gave no values.
using StatisticInfos = std::shared_ptr<std::vector<std::shared_ptr<StatisticInfo>>>;

class ILeaderBoardApi {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~ILeaderBoardApi() = default;
    virtual Engine::Task<LeaderBoardEntries> GetLeaderBoard(std::string statisticName, int32_t startPosition,
                                                            int32_t maxResultsCount) = 0;
    // Takes no start position, unlike the plain board: the window depends on where the player
    // stands, and the caller sets only its size.
    virtual Engine::Task<LeaderBoardEntries> GetLeaderBoardAroundPlayer(std::string statisticName,
                                                                        int32_t maxResultsCount) = 0;
    virtual Engine::Task<LeaderBoardEntries> GetFriendLeaderBoard(std::string statisticName, int32_t startPosition,
                                                                  int32_t maxResultsCount) = 0;
    virtual Engine::Task<bool> UpdatePlayerStatistic(std::string statisticName, int32_t value) = 0;
    virtual Engine::Task<std::shared_ptr<StatisticInfo>> GetPlayerStatistic(std::string statisticName) = 0;
    virtual Engine::Task<StatisticInfos> GetPlayerStatistics(std::vector<std::string> statisticNames) = 0;
    virtual Engine::Task<LiveEventLeaderBoardEntries> GetLiveEventLeaderBoard(std::string liveEventId) = 0;
    virtual Engine::Task<LiveEventLeaderBoardEntries> GetLiveEventLeaderBoardAroundPlayer(std::string liveEventId,
                                                                                          int32_t maxResultsCount) = 0;
    virtual Engine::Task<LiveEventLeaderBoardEntries> GetFriendLiveEventLeaderBoard(std::string liveEventId,
                                                                                    int32_t startPosition,
                                                                                    int32_t maxResultsCount) = 0;
};
ENGINE_INTERFACE(ILeaderBoardApi);

} // namespace Brasswick::Core::LeaderBoard
