/*
 * Implements the leaderboard interface as a thin layer over the backend client service. Each
 * request method starts the matching client call, awaits it and turns the client's models into the
 * game's own entry types, so no client model reaches the caller. The board requests share two
 * parsers, one for statistic boards and one for live event boards. Nothing is cached or retried
 * here, and the only state is the injected client.
 */
#include "events/leaderboard/LeaderBoardApi.h"

#include <stdexcept>

namespace Brasswick::Core::Backend {

// Each client call is started into a local before it is awaited: g++ 12 destroys the temporaries
// of a co_await expression twice when the frame goes away while suspended there.

using LeaderBoard::LeaderBoardEntries;
using LeaderBoard::LeaderBoardEntryInfo;
using LeaderBoard::LiveEventLeaderBoardEntries;
using LeaderBoard::LiveEventLeaderBoardEntryInfo;
using LeaderBoard::StatisticInfo;
using LeaderBoard::StatisticInfos;

// Optional, so the object can be built without a client; the lack of one shows up at the first
// request, in Client.
void LeaderBoardApi::DeclareInjectedFields(Engine::InjectedFields<LeaderBoardApi>& fields) {
    fields.Inject("BackendClientService", &LeaderBoardApi::_backendClientService, {.optional = true});
}

// The single access point to the client, so no request method needs its own null check. They are
// coroutines, which means the exception is raised inside their body and passes through the task's
// promise.
BackendClientService& LeaderBoardApi::Client() const {
    if (!_backendClientService) throw std::runtime_error("[LeaderBoardApi] No backend client service is bound");
    return *_backendClientService;
}

// Absent rows give an empty list, so callers cannot tell that from a board without entries. Null
// rows are skipped: three rows with a null in the middle give two entries. An entry's index is
// therefore not a rank.
LeaderBoardEntries LeaderBoardApi::ParseLeaderBoard(const Rows& rows) {
    LeaderBoardEntries entries;
    if (!rows) return entries;
    entries.reserve(rows->size());
    for (const auto& row : *rows)
        if (row) entries.push_back(std::make_shared<LeaderBoardEntryInfo>(*row));
    return entries;
}

// Follows the same rules as ParseLeaderBoard for absent and null rows, with the live event entry
// type.
LiveEventLeaderBoardEntries LeaderBoardApi::ParseLiveEventLeaderBoard(const LiveEventRows& rows) {
    LiveEventLeaderBoardEntries entries;
    if (!rows) return entries;
    entries.reserve(rows->size());
    for (const auto& row : *rows)
        if (row) entries.push_back(std::make_shared<LiveEventLeaderBoardEntryInfo>(*row));
    return entries;
}

Engine::Task<LeaderBoardEntries> LeaderBoardApi::GetLeaderBoard(std::string statisticName, int32_t startPosition,
                                                                int32_t maxResultsCount) {
    // The name is a by-value parameter stored in the coroutine frame and is not used again, so it
    // can be moved into the call.
    auto call = Client().GetLeaderBoard(std::move(statisticName), startPosition, maxResultsCount);
    co_return ParseLeaderBoard(co_await call);
}

Engine::Task<LeaderBoardEntries> LeaderBoardApi::GetLeaderBoardAroundPlayer(std::string statisticName,
                                                                            int32_t maxResultsCount) {
    auto call = Client().GetLeaderBoardAroundPlayer(std::move(statisticName), maxResultsCount, std::string());
    co_return ParseLeaderBoard(co_await call);
}

Engine::Task<LeaderBoardEntries> LeaderBoardApi::GetFriendLeaderBoard(std::string statisticName,
                                                                      int32_t startPosition,
                                                                      int32_t maxResultsCount) {
    auto call = Client().GetFriendLeaderBoard(std::move(statisticName), startPosition, maxResultsCount);
    co_return ParseLeaderBoard(co_await call);
}

Engine::Task<bool> LeaderBoardApi::UpdatePlayerStatistic(std::string statisticName, int32_t value) {
    auto call = Client().UpdatePlayerStatistic(std::move(statisticName), value);
    // The client's answer is passed on unchanged.
    co_return co_await call;
}

Engine::Task<std::shared_ptr<StatisticInfo>> LeaderBoardApi::GetPlayerStatistic(std::string statisticName) {
    auto call = Client().GetPlayerStatistic(std::move(statisticName));
    std::shared_ptr<Halvix::Client::Models::StatisticValue> value = co_await call;
    // Null means that the client returned no value, which is different from a statistic whose
    // value is 0; callers must test the pointer first.
    co_return value ? std::make_shared<StatisticInfo>(*value) : nullptr;
}

Engine::Task<StatisticInfos> LeaderBoardApi::GetPlayerStatistics(std::vector<std::string> statisticNames) {
    auto call = Client().GetPlayerStatistics(std::move(statisticNames), {});
    BackendClientService::Statistics values = co_await call;
    // Null is kept apart from an empty vector: null means no answer came, empty means that the
    // answer held no usable values.
    if (!values) co_return nullptr;
    auto infos = std::make_shared<std::vector<std::shared_ptr<StatisticInfo>>>();
    // Null values are dropped, so the result may be shorter than the list of names and its indexes
    // need not match. If three names are asked for and one comes back null, two infos remain; find
    // them by their content.
    for (const auto& value : *values)
        if (value) infos->push_back(std::make_shared<StatisticInfo>(*value));
    co_return infos;
}

// Passes on only the event id, so how many rows come back is not decided here.
Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardApi::GetLiveEventLeaderBoard(std::string liveEventId) {
    auto call = Client().GetLiveEventLeaderBoard(std::move(liveEventId));
    co_return ParseLiveEventLeaderBoard(co_await call);
}

Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardApi::GetLiveEventLeaderBoardAroundPlayer(
    std::string liveEventId, int32_t maxResultsCount) {
    auto call = Client().GetLiveEventLeaderBoardAroundPlayer(
        std::move(liveEventId), maxResultsCount, std::string());
    co_return ParseLiveEventLeaderBoard(co_await call);
}

// Start and count go to the client as given, without range checks, so the caller is responsible
// for sensible values.
Engine::Task<LiveEventLeaderBoardEntries> LeaderBoardApi::GetFriendLiveEventLeaderBoard(std::string liveEventId,
                                                                                        int32_t startPosition,
                                                                                        int32_t maxResultsCount) {
    auto call = Client().GetFriendLiveEventLeaderBoard(
        std::move(liveEventId), startPosition, maxResultsCount);
    co_return ParseLiveEventLeaderBoard(co_await call);
}

} // namespace Brasswick::Core::Backend
