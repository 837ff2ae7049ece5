#pragma once
// The leaderboard calls over the backend client service: each awaits its one
// client call and maps the answer to the leaderboard's rows. No cache, no
// paging, no retry; an error answer gives an empty board (the statistic reads
// none), and an exception of the client reaches the caller.
#include "events/leaderboard/ILeaderBoardApi.h"

#include "backend/BackendClientService.h"

namespace Brasswick::Core::Backend {

class LeaderBoardApi : public LeaderBoard::ILeaderBoardApi {
public:
    using Rows = BackendClientService::LeaderBoard;
    using LiveEventRows = BackendClientService::LiveEventLeaderBoard;

    Engine::Task<LeaderBoard::LeaderBoardEntries> GetLeaderBoard(std::string statisticName, int32_t startPosition,
                                                                 int32_t maxResultsCount) override;
    Engine::Task<LeaderBoard::LeaderBoardEntries> GetLeaderBoardAroundPlayer(std::string statisticName,
                                                                             int32_t maxResultsCount) override;
    Engine::Task<LeaderBoard::LeaderBoardEntries> GetFriendLeaderBoard(std::string statisticName,
                                                                       int32_t startPosition,
                                                                       int32_t maxResultsCount) override;
    Engine::Task<bool> UpdatePlayerStatistic(std::string statisticName, int32_t value) override;
    Engine::Task<std::shared_ptr<LeaderBoard::StatisticInfo>> GetPlayerStatistic(std::string statisticName) override;
    Engine::Task<LeaderBoard::StatisticInfos> GetPlayerStatistics(std::vector<std::string> statisticNames) override;
    Engine::Task<LeaderBoard::LiveEventLeaderBoardEntries> GetLiveEventLeaderBoard(std::string liveEventId) override;
    Engine::Task<LeaderBoard::LiveEventLeaderBoardEntries> GetLiveEventLeaderBoardAroundPlayer(
        std::string liveEventId, int32_t maxResultsCount) override;
    Engine::Task<LeaderBoard::LiveEventLeaderBoardEntries> GetFriendLiveEventLeaderBoard(
        std::string liveEventId, int32_t startPosition, int32_t maxResultsCount) override;

    // One row per wire row, in order; no rows (null): an empty list.
    static LeaderBoard::LeaderBoardEntries ParseLeaderBoard(const Rows& rows);
    static LeaderBoard::LiveEventLeaderBoardEntries ParseLiveEventLeaderBoard(const LiveEventRows& rows);

    static void DeclareInjectedFields(Engine::InjectedFields<LeaderBoardApi>& fields);
    void SetBackendClientService(std::shared_ptr<BackendClientService> service) {
        _backendClientService = std::move(service);
    }

private:
    BackendClientService& Client() const;

    std::shared_ptr<BackendClientService> _backendClientService;
};
ENGINE_CLASS(LeaderBoardApi, LeaderBoard::ILeaderBoardApi);

} // namespace Brasswick::Core::Backend
