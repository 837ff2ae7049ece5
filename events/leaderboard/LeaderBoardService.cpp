/*
 * Forwards leaderboard calls as coroutines to one bound API object. A call goes through Api(),
 * which refuses to work without a binding, starts the API's task into a local, waits for it and
 * hands its answer on unchanged. The stage calls of the derived service sit on top: they turn a
 * content id into a statistic name and then use the same base methods, so they share the binding
 * and its failure.
 */
#include "events/leaderboard/LeaderBoardService.h"

#include <stdexcept>

namespace Brasswick::Core::LeaderBoard {

// Each call is started into a local before it is awaited: g++ 12 destroys the temporaries of a
// co_await expression twice when the frame goes away while suspended there.

ILeaderBoardApi& LeaderBoardService::Api() const {
    // The throw happens inside the calling coroutine's body, so it reaches that task's promise the
    // same way as an exception the awaited API call raises.
    if (!_leaderBoardApi) throw std::runtime_error("[LeaderBoardService] No leaderboard api is bound");
    return *_leaderBoardApi;
}

// Strings and string lists are taken by value here and in the other calls, so that the coroutine's
// frame holds its own copy; the caller's string could be gone while the call is suspended.
Engine::Task<LeaderBoardEntries> LeaderBoardService::GetLeaderBoard(std::string statisticName, int32_t startPosition,
                                                                    int32_t maxResultsCount) {
    auto call = Api().GetLeaderBoard(std::move(statisticName), startPosition, maxResultsCount);
    co_return co_await call;
}

Engine::Task<LeaderBoardEntries> LeaderBoardService::GetLeaderBoardAroundPlayer(std::string statisticName,
                                                                                int32_t maxResultsCount) {
    auto call = Api().GetLeaderBoardAroundPlayer(std::move(statisticName), maxResultsCount);
    co_return co_await call;
}

Engine::Task<LeaderBoardEntries> LeaderBoardService::GetFriendLeaderBoard(std::string statisticName,
                                                                          int32_t startPosition,
                                                                          int32_t maxResultsCount) {
    auto call = Api().GetFriendLeaderBoard(std::move(statisticName), startPosition, maxResultsCount);
    co_return co_await call;
}

// The flag is the API's own answer; a false is passed on and not turned into an exception.
Engine::Task<bool> LeaderBoardService::UpdatePlayerStatistic(std::string statisticName, int32_t value) {
    auto call = Api().UpdatePlayerStatistic(std::move(statisticName), value);
    co_return co_await call;
}

Engine::Task<std::shared_ptr<StatisticInfo>> LeaderBoardService::GetPlayerStatistic(std::string statisticName) {
    auto call = Api().GetPlayerStatistic(std::move(statisticName));
    co_return co_await call;
}

Engine::Task<StatisticInfos> LeaderBoardService::GetPlayerStatistics(std::vector<std::string> statisticNames) {
    auto call = Api().GetPlayerStatistics(std::move(statisticNames));
    co_return co_await call;
}

// Live-event boards are asked for by event id, not by statistic name, so no suffix is added and
// their rows have their own type.
Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardService::GetLiveEventLeaderBoard(std::string liveEventId) {
    auto call = Api().GetLiveEventLeaderBoard(std::move(liveEventId));
    co_return co_await call;
}

Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardService::GetLiveEventLeaderBoardAroundPlayer(
    std::string liveEventId, int32_t maxResultsCount) {
    auto call = Api().GetLiveEventLeaderBoardAroundPlayer(std::move(liveEventId), maxResultsCount);
    co_return co_await call;
}

Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardService::GetFriendLiveEventLeaderBoard(std::string liveEventId,
                                                                                            int32_t startPosition,
                                                                                            int32_t maxResultsCount) {
    auto call = Api().GetFriendLiveEventLeaderBoard(std::move(liveEventId), startPosition, maxResultsCount);
    co_return co_await call;
}

} // namespace Brasswick::Core::LeaderBoard

namespace Brasswick::Services {

using Core::LeaderBoard::LeaderBoardEntries;

// Content id "forest" with value 7 sets the statistic "forest_stage" to 7. The concatenation makes
// a new string, so the upload does not refer to the caller's contentId.
void CindervaleLeaderBoardService::SetStageStat(const std::string& contentId, int value) {
    // Nobody waits: a refusal changes nothing, the next stage start sends the new value.
    Engine::Task<bool> upload = UpdatePlayerStatistic(contentId + StageStatSuffix, value);
    (void)upload;
}

// Reads the statistic that SetStageStat writes, which holds only while both add the same suffix:
// "forest" is looked up as "forest_stage".
Engine::Task<LeaderBoardEntries> CindervaleLeaderBoardService::GetStageLeaderBoard(std::string contentId,
                                                                                   int32_t startPosition,
                                                                                   int32_t maxResultsCount) {
    auto call = GetLeaderBoard(contentId + StageStatSuffix, startPosition, maxResultsCount);
    co_return co_await call;
}

Engine::Task<LeaderBoardEntries> CindervaleLeaderBoardService::GetStageLeaderBoardAroundPlayer(
    std::string contentId, int32_t maxResultsCount) {
    auto call = GetLeaderBoardAroundPlayer(contentId + StageStatSuffix, maxResultsCount);
    co_return co_await call;
}

Engine::Task<LeaderBoardEntries> CindervaleLeaderBoardService::GetStageFriendsLeaderBoard(std::string contentId,
                                                                                          int32_t startPosition,
                                                                                          int32_t maxResultsCount) {
    auto call = GetFriendLeaderBoard(contentId + StageStatSuffix, startPosition, maxResultsCount);
    co_return co_await call;
}

} // namespace Brasswick::Services
