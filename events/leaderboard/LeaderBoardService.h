/*
 * Declares a general leaderboard service over an exchangeable API object, and the game's service
 * that derives from it and adds per-stage boards. The API pointer is the only state: it arrives by
 * injection or through SetLeaderBoardApi and must be there before the first call. The derived
 * class adds no data of its own and reaches the API through the inherited calls.
 */
#pragma once
// The leaderboard facade: each call hands back the API call of the same name,
// unchanged. The game's service adds the stage statistic: a per-content player
// statistic "<content id>_stage" holding the day the player has reached.
#include "events/ILeaderBoardStageStat.h"
#include "events/leaderboard/ILeaderBoardApi.h"

namespace Brasswick::Core::LeaderBoard {

class LeaderBoardService {
public:
    // The class is a base, so deleting a derived service through a pointer to it needs this.
    virtual ~LeaderBoardService() = default;

    Engine::Task<LeaderBoardEntries> GetLeaderBoard(std::string statisticName, int32_t startPosition,
                                                    int32_t maxResultsCount);
    Engine::Task<LeaderBoardEntries> GetLeaderBoardAroundPlayer(std::string statisticName, int32_t maxResultsCount);
    Engine::Task<LeaderBoardEntries> GetFriendLeaderBoard(std::string statisticName, int32_t startPosition,
                                                          int32_t maxResultsCount);
    Engine::Task<bool> UpdatePlayerStatistic(std::string statisticName, int32_t value);
    Engine::Task<std::shared_ptr<StatisticInfo>> GetPlayerStatistic(std::string statisticName);
    Engine::Task<StatisticInfos> GetPlayerStatistics(std::vector<std::string> statisticNames);
    Engine::Task<LiveEventLeaderBoardEntries> GetLiveEventLeaderBoard(std::string liveEventId);
    Engine::Task<LiveEventLeaderBoardEntries> GetLiveEventLeaderBoardAroundPlayer(std::string liveEventId,
                                                                                  int32_t maxResultsCount);
    Engine::Task<LiveEventLeaderBoardEntries> GetFriendLiveEventLeaderBoard(std::string liveEventId,
                                                                            int32_t startPosition,
                                                                            int32_t maxResultsCount);

    // Replaces an earlier binding. After a null, calls fail in Api() until another API is set.
    void SetLeaderBoardApi(std::shared_ptr<ILeaderBoardApi> api) { _leaderBoardApi = std::move(api); }

    // A template, so that a derived service can register the inherited pointer in its own field
    // list. The binding is optional: the service is still built when there is no API, and the gap
    // shows at the first call.
    template <class Derived>
    static void DeclareLeaderBoardFields(Engine::InjectedFields<Derived>& fields) {
        fields.template Inject<std::shared_ptr<ILeaderBoardApi>>("_leaderBoardApi", &Derived::_leaderBoardApi,
                                                                 {.optional = true});
    }

protected:
    // May be null; read it through Api(), which checks.
    std::shared_ptr<ILeaderBoardApi> _leaderBoardApi;

private:
    ILeaderBoardApi& Api() const;
};
ENGINE_CLASS(LeaderBoardService);

} // namespace Brasswick::Core::LeaderBoard

namespace Brasswick::Services {

class CindervaleLeaderBoardService : public Core::LeaderBoard::LeaderBoardService,
                                     public ::Cindervale::ILeaderBoardStageStat {
public:
    // Part of the stored statistic's name. With another suffix the values already sent would no
    // longer be found.
    static constexpr const char* StageStatSuffix = "_stage";

    // Sends the statistic and returns at once; the answer (and a failure) is dropped.
    void SetStageStat(const std::string& contentId, int value) override;
    Engine::Task<Core::LeaderBoard::LeaderBoardEntries> GetStageLeaderBoard(std::string contentId,
                                                                            int32_t startPosition,
                                                                            int32_t maxResultsCount);
    // The suffix is added inside, so callers pass the bare content id.
    Engine::Task<Core::LeaderBoard::LeaderBoardEntries> GetStageLeaderBoardAroundPlayer(std::string contentId,
                                                                                        int32_t maxResultsCount);
    Engine::Task<Core::LeaderBoard::LeaderBoardEntries> GetStageFriendsLeaderBoard(std::string contentId,
                                                                                   int32_t startPosition,
                                                                                   int32_t maxResultsCount);

    // Without this call _leaderBoardApi would not be injected and would stay null until it is set
    // by hand.
    static void DeclareInjectedFields(Engine::InjectedFields<CindervaleLeaderBoardService>& fields) {
        DeclareLeaderBoardFields(fields);
    }
};
ENGINE_CLASS(CindervaleLeaderBoardService, Core::LeaderBoard::LeaderBoardService, ::Cindervale::ILeaderBoardStageStat);

} // namespace Brasswick::Services
