#include "backend/HalvixClientApiSimulator.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Brasswick::Core::Halvix {

using namespace Client::Models;

namespace {

HalvixDateTime UtcNow() { return HalvixDateTime::FromUnixMs(Engine::Clock::UtcNowMs()); }

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Occurrences listed at most per schedule entry and call, whatever the look-ahead.
constexpr int64_t kMaxOccurrencesListed = 64;

template <class R>
std::shared_ptr<R> Refused(const std::string& message) {
    auto result = std::make_shared<R>();
    result->BackendError = std::make_shared<Common::BackendError>();
    result->BackendError->Code = Common::ErrorCode::InvalidParams;
    result->BackendError->HttpStatus = "BadRequest";
    result->BackendError->HttpCode = 400;
    result->BackendError->Message = "[HalvixClientApiSimulator] " + message;
    return result;
}

std::shared_ptr<const SimulatedBackendData> ShippedData() {
    if (!Engine::Resources::Exists(SimulatedBackendData::AssetPath)) return nullptr;
    return Engine::DataAsset::Load<SimulatedBackendData>(SimulatedBackendData::AssetPath);
}

std::shared_ptr<UserDataRecord> Record(const std::string& value, HalvixDateTime now) {
    auto record = std::make_shared<UserDataRecord>();
    record->Value = value;
    record->LastUpdated = now;
    return record;
}

} // namespace

HalvixClientApiSimulator::HalvixClientApiSimulator()
    : HalvixClientApiSimulator(Engine::Preferences::Default(), SimulatedUserProgress::SavedUserPrefix()) {}

HalvixClientApiSimulator::HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix)
    : HalvixClientApiSimulator(prefs, std::move(prefix), ShippedData()) {}

HalvixClientApiSimulator::HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix,
                                                   std::shared_ptr<const SimulatedBackendData> data)
    : _prefs(prefs), _prefix(std::move(prefix)), _userDataDict(SimulatedUserProgress::Load(prefs, _prefix)),
      _data(std::move(data)), _statistics(LoadState("statistics")), _liveEvents(LoadState("live_events")),
      _compensations(LoadState("compensations")) {}

std::string HalvixClientApiSimulator::StateEntryName(std::string_view prefix, std::string_view what) {
    return std::string(prefix) + "_" + std::string(what);
}

Engine::Json::Value HalvixClientApiSimulator::LoadState(std::string_view what) const {
    const std::string name = StateEntryName(_prefix, what);
    const std::string text = _prefs.GetString(name, "");
    if (text.empty()) return Engine::Json::Value::object();
    Engine::Json::Value parsed = Engine::Json::Value::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        Engine::Log::Warning("[HalvixClientApiSimulator] The entry \"" + name + "\" is not a JSON object; starting it afresh");
        return Engine::Json::Value::object();
    }
    return parsed;
}

void HalvixClientApiSimulator::Save(std::string_view what, const Engine::Json::Value& state) {
    _prefs.SetString(StateEntryName(_prefix, what), Engine::Json::Dump(state));
    _prefs.Save();
}

int64_t HalvixClientApiSimulator::FirstLoginMs() {
    if (!_liveEvents.contains("firstLoginMs") || !_liveEvents["firstLoginMs"].is_number_integer()) {
        _liveEvents["firstLoginMs"] = Engine::Clock::UtcNowMs();
        Save("live_events", _liveEvents);
    }
    return _liveEvents["firstLoginMs"].get<int64_t>();
}

std::shared_ptr<LiveEventModel> HalvixClientApiSimulator::Occurrence(const SimulatedLiveEvent& event, int64_t n) {
    int64_t firstStart = 0;
    if (!event.startUtc.empty()) {
        auto parsed = HalvixDateTime::TryParse(event.startUtc);
        if (!parsed) return nullptr;
        firstStart = parsed->ToUnixMs();
    } else {
        firstStart = FirstLoginMs() + event.startAfterFirstLoginSeconds * 1000;
    }
    const auto period = static_cast<int64_t>(std::llround(event.repeatDays * kDayMs));
    const auto duration = static_cast<int64_t>(std::llround(event.durationDays * kDayMs));
    const int64_t start = firstStart + n * period;

    auto model = std::make_shared<LiveEventModel>();
    model->EventId = event.id + "_" + std::to_string(n);
    model->Name = event.name;
    model->GameData = Engine::Json::Dump(Engine::Json::Value{{"eventId", event.eventSettingsId}});
    model->Start = HalvixDateTime::FromUnixMs(start);
    model->End = HalvixDateTime::FromUnixMs(start + duration);
    model->Type = event.type;
    model->StatName = event.statisticName;
    model->Group = event.group;

    const std::string id = *model->EventId;
    if (_liveEvents.contains("events") && _liveEvents["events"].contains(id)) {
        const Engine::Json::Value& state = _liveEvents["events"][id];
        auto stamp = [&state](const char* key) -> std::optional<HalvixDateTime> {
            if (!state.contains(key) || !state[key].is_number_integer()) return std::nullopt;
            return HalvixDateTime::FromUnixMs(state[key].get<int64_t>());
        };
        model->JoinedDate = stamp("joinedMs");
        model->Joined = model->JoinedDate.has_value();
        model->LastUpdateDate = stamp("lastUpdateMs");
        if (state.contains("value") && state["value"].is_number()) model->Value = state["value"].get<double>();
        model->FinishedDate = stamp("finishedMs");
        model->Finished = model->FinishedDate.has_value();
    }
    return model;
}

std::optional<std::pair<const SimulatedLiveEvent*, int64_t>> HalvixClientApiSimulator::FindOccurrence(
    const std::string& eventId) {
    if (!_data) return std::nullopt;
    const auto cut = eventId.rfind('_');
    if (cut == std::string::npos || cut + 1 >= eventId.size()) return std::nullopt;
    const std::string digits = eventId.substr(cut + 1);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int64_t n = std::stoll(digits);
    for (const auto& event : _data->liveEvents) {
        if (event.id != eventId.substr(0, cut)) continue;
        if (n > 0 && event.repeatDays <= 0) return std::nullopt;
        return std::make_pair(&event, n);
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<PlayerCompensationModel>> HalvixClientApiSimulator::OpenCompensations() const {
    std::vector<std::shared_ptr<PlayerCompensationModel>> open;
    if (!_data) return open;
    const Engine::Json::Value collected =
        _compensations.contains("collected") ? _compensations["collected"] : Engine::Json::Value::array();
    for (const auto& compensation : _data->compensations) {
        const std::string id = compensation.Id.value_or(std::string());
        if (std::find(collected.begin(), collected.end(), Engine::Json::Value(id)) != collected.end()) continue;
        auto model = std::make_shared<PlayerCompensationModel>(compensation);
        model->PlayerId = "simulation";
        open.push_back(std::move(model));
    }
    return open;
}

void HalvixClientApiSimulator::OnOnErrorOccured(std::shared_ptr<Common::BackendError> error) {
    _onErrorOccured.Raise(std::move(error));
}

void HalvixClientApiSimulator::OnOnExceptionOccured(const Common::BackendException& exception) {
    _onExceptionOccured.Raise(exception);
}

std::shared_ptr<LoginResult> HalvixClientApiSimulator::CreateLoginResponse() {
    const HalvixDateTime now = UtcNow();
    std::map<std::string, std::shared_ptr<UserDataRecord>> userData;
    for (const auto& [key, value] : _userDataDict) userData[key] = Record(value, now);

    auto result = std::make_shared<LoginResult>();
    result->PlayerId = "simulation";
    result->NewlyCreated = false;
    result->SessionTicket = "dryrun-passkey007";
    result->LastLoginTime = now;

    auto payload = std::make_shared<GetPlayerCombinedInfoResultPayload>();
    payload->Time = now;
    payload->UserData = std::move(userData);
    payload->UserDataVersion = 0;
    payload->UserReadOnlyDataVersion = 0;
    if (_data && !_data->compensations.empty()) payload->PlayerCompensations = OpenCompensations();
    result->InfoResultPayload = std::move(payload);
    FirstLoginMs();
    return result;
}

#define HALVIX_SIMULATOR_LOGIN_(method, Request)                                                      \
    Engine::Task<std::shared_ptr<LoginResult>> HalvixClientApiSimulator::method(std::shared_ptr<Request>) { \
        co_return CreateLoginResponse();                                                              \
    }
HALVIX_SIMULATOR_LOGIN_(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest)
HALVIX_SIMULATOR_LOGIN_(LoginWithCustomID, LoginWithCustomIDRequest)
HALVIX_SIMULATOR_LOGIN_(LoginWithFacebook, LoginWithFacebookRequest)
HALVIX_SIMULATOR_LOGIN_(LoginWithGameCenter, LoginWithGameCenterRequest)
HALVIX_SIMULATOR_LOGIN_(LoginWithGoogleAccount, LoginWithGoogleAccountRequest)
HALVIX_SIMULATOR_LOGIN_(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest)
#undef HALVIX_SIMULATOR_LOGIN_

Engine::Task<std::shared_ptr<GetUserDataResult>> HalvixClientApiSimulator::GetUserData(
    std::shared_ptr<GetUserDataRequest> request) {
    const HalvixDateTime now = UtcNow();
    auto result = std::make_shared<GetUserDataResult>();
    result->DataVersion = 0;
    auto& data = result->Data.emplace();
    if (!request || !request->Keys) {
        for (const auto& [key, value] : _userDataDict) data[key] = Record(value, now);
        co_return result;
    }
    // A key listed twice is answered once rather than failing the read.
    for (const auto& key : *request->Keys) {
        if (data.count(key)) continue;
        auto found = _userDataDict.find(key);
        data[key] = Record(found != _userDataDict.end() ? found->second : std::string(), now);
    }
    co_return result;
}

Engine::Task<std::shared_ptr<UpdateUserDataResult>> HalvixClientApiSimulator::UpdateUserData(
    std::shared_ptr<UpdateUserDataRequest> request) {
    if (request && request->Data) {
        for (const auto& [key, value] : *request->Data) _userDataDict[key] = value;
    }
    if (request && request->KeysToRemove) {
        for (const auto& key : *request->KeysToRemove) _userDataDict.erase(key);
    }
    // Always rewritten, so an entry lost to a clear comes back whole.
    SimulatedUserProgress::Store(_prefs, _prefix, _userDataDict);
    co_return std::make_shared<UpdateUserDataResult>();
}

Engine::Task<std::shared_ptr<ResultCommon>> HalvixClientApiSimulator::ClearAllUserData(
    std::shared_ptr<RequestCommon>) {
    // Only the simulator's own entry: the application's other preferences
    // (settings, profile id, ...) are not user data.
    _prefs.DeleteKey(SimulatedUserProgress::EntryName(_prefix));
    _prefs.Save();
    co_return std::make_shared<ResultCommon>();
}

Engine::Task<std::shared_ptr<GetTimeResult>> HalvixClientApiSimulator::GetTime(std::shared_ptr<GetTimeRequest>) {
    auto result = std::make_shared<GetTimeResult>();
    result->Time = UtcNow();
    co_return result;
}

#define HALVIX_SIMULATOR_EMPTY_(method, Request, Result)                                                  \
    Engine::Task<std::shared_ptr<Result>> HalvixClientApiSimulator::method(std::shared_ptr<Request>) {     \
        co_return std::make_shared<Result>();                                                             \
    }
HALVIX_SIMULATOR_EMPTY_(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, LinkAccountResult)
HALVIX_SIMULATOR_EMPTY_(LinkCustomID, LinkCustomIDRequest, LinkAccountResult)
HALVIX_SIMULATOR_EMPTY_(LinkFacebookAccount, LinkFacebookAccountRequest, LinkAccountResult)
HALVIX_SIMULATOR_EMPTY_(LinkGameCenterAccount, LinkGameCenterAccountRequest, LinkAccountResult)
HALVIX_SIMULATOR_EMPTY_(LinkGoogleAccount, LinkGoogleAccountRequest, LinkAccountResult)
HALVIX_SIMULATOR_EMPTY_(UnlinkCustomID, UnlinkCustomIDRequest, UnlinkCustomIDResult)
HALVIX_SIMULATOR_EMPTY_(UnlinkFacebookAccount, UnlinkFacebookAccountRequest, UnlinkFacebookAccountResult)
HALVIX_SIMULATOR_EMPTY_(UnlinkGameCenterAccount, UnlinkGameCenterAccountRequest, UnlinkGameCenterAccountResult)
HALVIX_SIMULATOR_EMPTY_(UnlinkGoogleAccount, UnlinkGoogleAccountRequest, UnlinkGoogleAccountResult)
HALVIX_SIMULATOR_EMPTY_(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
HALVIX_SIMULATOR_EMPTY_(ExecuteCloudCode, ExecuteCloudCodeRequest, ExecuteCloudCodeResult)
HALVIX_SIMULATOR_EMPTY_(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
HALVIX_SIMULATOR_EMPTY_(ConsumeItem, ConsumeItemRequest, ConsumeItemResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult)
HALVIX_SIMULATOR_EMPTY_(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerSegments, GetPlayerSegmentsRequest, GetPlayerSegmentsResult)
HALVIX_SIMULATOR_EMPTY_(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult)
HALVIX_SIMULATOR_EMPTY_(GetCharacterInventory, GetCharacterInventoryRequest, GetCharacterInventoryResult)
HALVIX_SIMULATOR_EMPTY_(RegisterFirebaseNotificationToken, RegisterFirebaseNotificationTokenRequest,
                        RegisterFirebaseNotificationTokenResult)
HALVIX_SIMULATOR_EMPTY_(SetKochavaPlayerData, SetKochavaPlayerDataRequest, SetKochavaPlayerDataResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerStatisticVersions, GetPlayerStatisticVersionsRequest, GetPlayerStatisticVersionsResult)
HALVIX_SIMULATOR_EMPTY_(GetLeaderBoard, GetLeaderBoardRequest, GetLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetLeaderBoardAroundPlayer, GetLeaderBoardAroundPlayerRequest, GetLeaderBoardAroundPlayerResult)
HALVIX_SIMULATOR_EMPTY_(GetFriendLeaderBoard, GetFriendLeaderBoardRequest, GetLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetLiveEventLeaderBoard, GetLiveEventLeaderBoardRequest, GetLiveEventLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetLiveEventLeaderBoardAroundPlayer, GetLiveEventLeaderBoardAroundPlayerRequest,
                        GetLiveEventLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetFriendLiveEventLeaderBoard, GetFriendLiveEventLeaderBoardRequest,
                        GetLiveEventLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)
HALVIX_SIMULATOR_EMPTY_(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
HALVIX_SIMULATOR_EMPTY_(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
HALVIX_SIMULATOR_EMPTY_(GetTitleNews, GetTitleNewsRequest, GetTitleNewsResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerContentManagementVersion, GetPlayerContentManagementVersionRequest,
                        GetPlayerContentManagementVersionResult)
HALVIX_SIMULATOR_EMPTY_(ListContentManagementFiles, ListContentManagementFilesRequest, ListContentManagementFilesResult)
#undef HALVIX_SIMULATOR_EMPTY_

// Served from the asset and the account's entries ---------------------------------------

Engine::Task<std::shared_ptr<GetLiveEventsResult>> HalvixClientApiSimulator::GetLiveEvents(
    std::shared_ptr<GetLiveEventsRequest> request) {
    auto result = std::make_shared<GetLiveEventsResult>();
    // No schedule: no event list at all, as the backend answers without events.
    if (!_data || _data->liveEvents.empty()) co_return result;
    const int64_t now = Engine::Clock::UtcNowMs();
    const double offsetDays = request && std::isfinite(request->StartOffset) ? std::max(0.0, request->StartOffset) : 0.0;
    const int64_t horizon = now + static_cast<int64_t>(std::llround(std::min(offsetDays, 36500.0) * kDayMs));
    auto& events = result->Events.emplace();
    for (const auto& event : _data->liveEvents) {
        auto first = Occurrence(event, 0);
        if (!first) {
            Engine::Log::Warning("[HalvixClientApiSimulator] The live event \"" + event.id + "\" has an unreadable start");
            continue;
        }
        const int64_t start0 = first->Start.ToUnixMs();
        const int64_t duration = first->End.ToUnixMs() - start0;
        const auto period = static_cast<int64_t>(std::llround(event.repeatDays * kDayMs));
        // The first occurrence that may still be running.
        int64_t n = 0;
        if (period > 0 && now - duration > start0) n = (now - duration - start0) / period;
        for (int64_t listed = 0; listed < kMaxOccurrencesListed; ++n) {
            if (period <= 0 && n > 0) break;
            const int64_t start = start0 + n * period;
            if (start >= horizon) break;
            if (start + duration <= now) continue;
            events.push_back(Occurrence(event, n));
            ++listed;
        }
    }
    co_return result;
}

Engine::Task<std::shared_ptr<JoinLiveEventResult>> HalvixClientApiSimulator::JoinLiveEvent(
    std::shared_ptr<JoinLiveEventRequest> request) {
    const std::string id = request ? request->EventId.value_or(std::string()) : std::string();
    auto found = FindOccurrence(id);
    if (!found) co_return Refused<JoinLiveEventResult>("No live event \"" + id + "\"");
    Engine::Json::Value& state = _liveEvents["events"][id];
    if (!state.contains("joinedMs")) state["joinedMs"] = Engine::Clock::UtcNowMs();
    Save("live_events", _liveEvents);
    auto result = std::make_shared<JoinLiveEventResult>();
    result->Event = Occurrence(*found->first, found->second);
    co_return result;
}

Engine::Task<std::shared_ptr<UpdateLiveEventProgressResult>> HalvixClientApiSimulator::UpdateLiveEventProgress(
    std::shared_ptr<UpdateLiveEventProgressRequest> request) {
    const std::string id = request ? request->EventId.value_or(std::string()) : std::string();
    if (!FindOccurrence(id)) co_return Refused<UpdateLiveEventProgressResult>("No live event \"" + id + "\"");
    if (!std::isfinite(request->Value))
        co_return Refused<UpdateLiveEventProgressResult>("The progress of \"" + id + "\" is not a number");
    Engine::Json::Value& state = _liveEvents["events"][id];
    state["value"] = request->Value;
    state["extraData"] = request->ExtraData.value_or(std::string());
    state["lastUpdateMs"] = Engine::Clock::UtcNowMs();
    Save("live_events", _liveEvents);
    co_return std::make_shared<UpdateLiveEventProgressResult>();
}

Engine::Task<std::shared_ptr<FinishLiveEventResult>> HalvixClientApiSimulator::FinishLiveEvent(
    std::shared_ptr<FinishLiveEventRequest> request) {
    const std::string id = request ? request->EventId.value_or(std::string()) : std::string();
    if (!FindOccurrence(id)) co_return Refused<FinishLiveEventResult>("No live event \"" + id + "\"");
    Engine::Json::Value& state = _liveEvents["events"][id];
    if (!state.contains("finishedMs")) state["finishedMs"] = Engine::Clock::UtcNowMs();
    Save("live_events", _liveEvents);
    co_return std::make_shared<FinishLiveEventResult>();
}

Engine::Task<std::shared_ptr<UpdatePlayerStatisticsResult>> HalvixClientApiSimulator::UpdatePlayerStatistics(
    std::shared_ptr<UpdatePlayerStatisticsRequest> request) {
    using Admin::Models::StatisticAggregationMethod;
    if (request && request->Statistics) {
        for (const auto& update : *request->Statistics) {
            if (!update || !update->StatisticName) continue;
            const std::string& name = *update->StatisticName;
            StatisticAggregationMethod method = StatisticAggregationMethod::Last;
            if (_data)
                for (const auto& statistic : _data->statistics)
                    if (statistic.name == name) method = statistic.aggregation;
            const double sent = update->Value;
            const bool known = _statistics.contains(name) && _statistics[name].is_number();
            const double stored = known ? _statistics[name].get<double>() : sent;
            double value = sent;
            switch (method) {
            case StatisticAggregationMethod::Last: value = sent; break;
            case StatisticAggregationMethod::Min: value = known ? std::min(stored, sent) : sent; break;
            case StatisticAggregationMethod::Max: value = known ? std::max(stored, sent) : sent; break;
            case StatisticAggregationMethod::Sum: value = known ? stored + sent : sent; break;
            }
            _statistics[name] = value;
        }
    }
    Save("statistics", _statistics);
    co_return std::make_shared<UpdatePlayerStatisticsResult>();
}

Engine::Task<std::shared_ptr<GetPlayerStatisticsResult>> HalvixClientApiSimulator::GetPlayerStatistics(
    std::shared_ptr<GetPlayerStatisticsRequest> request) {
    auto result = std::make_shared<GetPlayerStatisticsResult>();
    auto& statistics = result->Statistics.emplace();
    auto add = [&statistics](const std::string& name, const Engine::Json::Value& value) {
        if (!value.is_number()) return;
        auto statistic = std::make_shared<StatisticValue>();
        statistic->StatisticName = name;
        statistic->Value = value.get<double>();
        statistics.push_back(std::move(statistic));
    };
    if (request && request->StatisticNames) {
        for (const auto& name : *request->StatisticNames)
            if (_statistics.contains(name)) add(name, _statistics[name]);
    } else {
        for (auto it = _statistics.begin(); it != _statistics.end(); ++it) add(it.key(), it.value());
    }
    co_return result;
}

Engine::Task<std::shared_ptr<GetPlayerCompensationResult>> HalvixClientApiSimulator::GetPlayerCompensation(
    std::shared_ptr<GetPlayerCompensationRequest>) {
    auto result = std::make_shared<GetPlayerCompensationResult>();
    if (_data && !_data->compensations.empty()) result->Compensations = OpenCompensations();
    co_return result;
}

Engine::Task<std::shared_ptr<CollectPlayerCompensationResult>> HalvixClientApiSimulator::CollectPlayerCompensation(
    std::shared_ptr<CollectPlayerCompensationRequest> request) {
    const std::string id = request ? request->CompensationId.value_or(std::string()) : std::string();
    bool open = false;
    for (const auto& compensation : OpenCompensations()) open = open || compensation->Id == id;
    if (!open) co_return Refused<CollectPlayerCompensationResult>("No compensation \"" + id + "\" to collect");
    _compensations["collected"].push_back(id);
    Save("compensations", _compensations);
    co_return std::make_shared<CollectPlayerCompensationResult>();
}

} // namespace Brasswick::Core::Halvix
