#include "events/leaderboard/LeaderBoardService.h"

#include <stdexcept>

namespace Brasswick::Core::LeaderBoard {

ILeaderBoardApi& LeaderBoardService::Api() const {
    if (!_leaderBoardApi) throw std::runtime_error("[LeaderBoardService] No leaderboard api is bound");
    return *_leaderBoardApi;
}

Engine::Task<LeaderBoardEntries> LeaderBoardService::GetLeaderBoard(std::string statisticName, int32_t startPosition,
                                                                    int32_t maxResultsCount) {
    co_return co_await Api().GetLeaderBoard(std::move(statisticName), startPosition, maxResultsCount);
}

Engine::Task<LeaderBoardEntries> LeaderBoardService::GetLeaderBoardAroundPlayer(std::string statisticName,
                                                                                int32_t maxResultsCount) {
    co_return co_await Api().GetLeaderBoardAroundPlayer(std::move(statisticName), maxResultsCount);
}

Engine::Task<LeaderBoardEntries> LeaderBoardService::GetFriendLeaderBoard(std::string statisticName,
                                                                          int32_t startPosition,
                                                                          int32_t maxResultsCount) {
    co_return co_await Api().GetFriendLeaderBoard(std::move(statisticName), startPosition, maxResultsCount);
}

Engine::Task<bool> LeaderBoardService::UpdatePlayerStatistic(std::string statisticName, int32_t value) {
    co_return co_await Api().UpdatePlayerStatistic(std::move(statisticName), value);
}

Engine::Task<std::shared_ptr<StatisticInfo>> LeaderBoardService::GetPlayerStatistic(std::string statisticName) {
    co_return co_await Api().GetPlayerStatistic(std::move(statisticName));
}

Engine::Task<StatisticInfos> LeaderBoardService::GetPlayerStatistics(std::vector<std::string> statisticNames) {
    co_return co_await Api().GetPlayerStatistics(std::move(statisticNames));
}

Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardService::GetLiveEventLeaderBoard(std::string liveEventId) {
    co_return co_await Api().GetLiveEventLeaderBoard(std::move(liveEventId));
}

Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardService::GetLiveEventLeaderBoardAroundPlayer(
    std::string liveEventId, int32_t maxResultsCount) {
    co_return co_await Api().GetLiveEventLeaderBoardAroundPlayer(std::move(liveEventId), maxResultsCount);
}

Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardService::GetFriendLiveEventLeaderBoard(std::string liveEventId,
                                                                                            int32_t startPosition,
                                                                                            int32_t maxResultsCount) {
    co_return co_await Api().GetFriendLiveEventLeaderBoard(std::move(liveEventId), startPosition, maxResultsCount);
}

} // namespace Brasswick::Core::LeaderBoard

namespace Brasswick::Services {

using Core::LeaderBoard::LeaderBoardEntries;

void CindervaleLeaderBoardService::SetStageStat(const std::string& contentId, int value) {
    // Nobody waits: a refusal changes nothing, the next stage start sends the new value.
    Engine::Task<bool> upload = UpdatePlayerStatistic(contentId + StageStatSuffix, value);
    (void)upload;
}

Engine::Task<LeaderBoardEntries> CindervaleLeaderBoardService::GetStageLeaderBoard(std::string contentId,
                                                                                   int32_t startPosition,
                                                                                   int32_t maxResultsCount) {
    co_return co_await GetLeaderBoard(contentId + StageStatSuffix, startPosition, maxResultsCount);
}

Engine::Task<LeaderBoardEntries> CindervaleLeaderBoardService::GetStageLeaderBoardAroundPlayer(
    std::string contentId, int32_t maxResultsCount) {
    co_return co_await GetLeaderBoardAroundPlayer(contentId + StageStatSuffix, maxResultsCount);
}

Engine::Task<LeaderBoardEntries> CindervaleLeaderBoardService::GetStageFriendsLeaderBoard(std::string contentId,
                                                                                          int32_t startPosition,
                                                                                          int32_t maxResultsCount) {
    co_return co_await GetFriendLeaderBoard(contentId + StageStatSuffix, startPosition, maxResultsCount);
}

} // namespace Brasswick::Services
