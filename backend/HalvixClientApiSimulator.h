#pragma once
// The in-process backend for developer starts: every login answers with the
// one player "simulation" whose user data come from a local map kept in a
// preference entry between runs, written to disk after every change, each
// value stamped with the trusted clock (DateTimeUtility) when it was stored
// (one stored before stamps were kept counts as stored at the epoch); the
// time endpoint answers with the device clock. Live events, statistics,
// compensations and news are served from the SimulatedBackendData asset with
// the account's state kept in its own entries beside the user data;
// leaderboards rank the player's values among a rival source's rows; the
// content files are the shipped archives; cloud functions run from a table of
// named handlers. Every other endpoint answers
// at once with an empty result. Time is the engine clock's UTC reading.
// Every task it hands back is already completed. It checks no title id or
// session and never raises its error events. A call whose change the store
// could not write to disk answers an error record (InternalServerError, as
// a failing server would) and changes nothing, so the client keeps what it
// sent and sends it again.
#include "backend/ISimulatedRivalSource.h"
#include "backend/SimulatedBackendData.h"
#include "backend/SimulatedCloudFunctions.h"
#include "backend/SimulatedUserProgress.h"
#include "backend/api/ApiEvent.h"
#include "backend/api/IHalvixClientApi.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Preferences.h"
#include "engine/core/TypeRegistry.h"

#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>
#include <memory>
#include <string>

namespace Brasswick::Core::Halvix {

class HalvixClientApiSimulator : public IHalvixClientApi {
public:
    // The default preference store and this start's simulated account
    // (SimulatedUserProgress::AccountPrefix: the launcher's prefix and the
    // platform profile).
    HalvixClientApiSimulator();
    // Opens the entry "<prefix>_user_data_dict" of `prefs` once, here
    // (SimulatedUserProgress::Open): one that does not read whole is kept
    // aside before anything writes over it, and while it could not be, every
    // change of the user data is refused with an error record.
    HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix);
    // As above, serving `data` instead of the shipped SimulatedBackendData asset.
    HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix,
                             std::shared_ptr<const SimulatedBackendData> data);

    void AddOnExceptionOccured(const ExceptionHandler& handler) override { _onExceptionOccured.Add(handler); }
    void RemoveOnExceptionOccured(const ExceptionHandler& handler) override { _onExceptionOccured.Remove(handler); }
    void AddOnErrorOccured(const ErrorHandler& handler) override { _onErrorOccured.Add(handler); }
    void RemoveOnErrorOccured(const ErrorHandler& handler) override { _onErrorOccured.Remove(handler); }

#define HALVIX_SIMULATOR_OVERRIDE_(method, endpoint, Request, Result, kind) \
    Engine::Task<std::shared_ptr<Client::Models::Result>> method(           \
        std::shared_ptr<Client::Models::Request> request) override;
    HALVIX_CLIENT_ENDPOINTS(HALVIX_SIMULATOR_OVERRIDE_)
#undef HALVIX_SIMULATOR_OVERRIDE_

    static constexpr const char* PlayerId = "simulation";

    const std::map<std::string, std::string>& UserDataDict() const { return _userDataDict; }
    const std::string& Prefix() const { return _prefix; }

    // The other players of every leaderboard; SimulatedRivals unless set, none: the player alone.
    void SetRivalSource(std::shared_ptr<ISimulatedRivalSource> source) { _rivals = std::move(source); }
    const std::shared_ptr<ISimulatedRivalSource>& RivalSource() const { return _rivals; }
    // The player's rank (from 1) on an event's board at its end: every row's
    // progress carried on to the end from its last upload, ties by player id.
    // None when there is no such event or the player never joined it.
    std::optional<int32_t> FinalLiveEventPosition(const std::string& liveEventId);
    // The functions ExecuteCloudCode runs, by name.
    SimulatedCloudFunctions& CloudFunctions() { return _cloudFunctions; }
    // The folder of packed archives the content-file list names; the shipped
    // archive folder of the asset-archive configuration unless set.
    void SetShippedArchiveFolder(std::filesystem::path folder) { _shippedArchiveFolder = std::move(folder); }
    std::filesystem::path ShippedArchiveFolder() const;

protected:
    // Nothing calls these: the simulator reports its failures in the results only.
    virtual void OnOnErrorOccured(std::shared_ptr<Common::BackendError> error);
    virtual void OnOnExceptionOccured(const Common::BackendException& exception);

    // The entries beside the user data: "<prefix>_statistics",
    // "<prefix>_live_events" and "<prefix>_compensations".
    static std::string StateEntryName(std::string_view prefix, std::string_view what);

private:
    struct BoardRow {
        std::string playerId;
        std::optional<std::string> displayName;
        double value = 0;
        std::optional<std::string> extraData;
        int64_t lastUpdateMs = 0;
    };

    std::shared_ptr<Client::Models::LoginResult> CreateLoginResponse();
    // When the value of `key` was stored.
    Common::HalvixDateTime StoredAt(const std::string& key) const;
    // The account's first login, fixed the first time it is needed.
    int64_t FirstLoginMs();
    // Occurrence `n` of a scheduled event, as the server lists it.
    std::shared_ptr<Client::Models::LiveEventModel> Occurrence(const SimulatedLiveEvent& event, int64_t n);
    // The schedule entry and occurrence number an event id names; none when it names none.
    std::optional<std::pair<const SimulatedLiveEvent*, int64_t>> FindOccurrence(const std::string& eventId);
    // The first occurrence of `event` that has not ended at `nowMs`; none when none is left.
    std::shared_ptr<Client::Models::LiveEventModel> CurrentOccurrence(const SimulatedLiveEvent& event, int64_t nowMs);
    std::vector<std::shared_ptr<Client::Models::PlayerCompensationModel>> OpenCompensations() const;
    std::vector<std::shared_ptr<Client::Models::TitleNewsItem>> News(std::optional<int32_t> count) const;
    std::vector<std::shared_ptr<Client::Models::ContentManagementFile>> ShippedFiles() const;
    // Ranked: highest value first, the player ahead of rivals of the same value.
    std::vector<BoardRow> StatisticBoard(const std::string& statisticName);
    // None when the schedule holds no such occurrence; the player is on it once joined.
    // The rivals as they stand at `atMs` (the clock's now unless given).
    std::optional<std::vector<BoardRow>> LiveEventBoard(const std::string& liveEventId,
                                                        std::optional<int64_t> atMs = std::nullopt);
    void LogSchedule();
    // Writes the entry of `what` to disk at once; false (the entry as it was) when the store
    // could not be written.
    bool Save(std::string_view what, const Engine::Json::Value& state);
    // Save, and when it fails `state` goes back to `before`: the call changes nothing.
    bool Commit(std::string_view what, Engine::Json::Value& state, Engine::Json::Value before);
    Engine::Json::Value LoadState(std::string_view what) const;

    Engine::Preferences& _prefs;
    std::string _prefix;
    Common::ApiEvent<const Common::BackendException&> _onExceptionOccured;
    Common::ApiEvent<std::shared_ptr<Common::BackendError>> _onErrorOccured;
    std::map<std::string, std::string> _userDataDict;
    std::map<std::string, int64_t> _userDataTimes;
    // False while the entry's unreadable text could not be kept aside: it is never written over.
    bool _userDataWritable = true;
    std::shared_ptr<const SimulatedBackendData> _data;
    Engine::Json::Value _statistics;
    Engine::Json::Value _liveEvents;
    Engine::Json::Value _compensations;
    std::shared_ptr<ISimulatedRivalSource> _rivals;
    SimulatedCloudFunctions _cloudFunctions;
    std::optional<std::filesystem::path> _shippedArchiveFolder;
    // The name the player last gave; the leaderboards show it.
    std::optional<std::string> _displayName;
};
ENGINE_CLASS(HalvixClientApiSimulator, IHalvixClientApi);

} // namespace Brasswick::Core::Halvix
