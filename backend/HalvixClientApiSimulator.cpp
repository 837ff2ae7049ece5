/*
 * Answers the backend's client calls on the device, from a read-only data asset plus the account's
 * entries in the preferences. The constructor loads those entries into memory; later calls read
 * the memory copies, and a change counts only once it is also written back, otherwise the old
 * state is restored and an error result returned. Live events are not stored as such: each
 * occurrence is computed from its schedule entry and a number, then overlaid with the player's
 * saved progress. Leaderboards are likewise built per call, by ranking the player's row among
 * simulated rivals.
 */
#include "backend/HalvixClientApiSimulator.h"

#include "backend/LeaderBoardProgress.h"
#include "backend/SimulatedRivals.h"

#include "engine/assets/ArchivePacker.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kernel/AssetBundleConfig.h"
#include "kernel/ConfigService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/ResourceService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace Brasswick::Core::Halvix {

using namespace Client::Models;

namespace {

// The engine clock, which the login, the event schedule and the progress stamps share.
// UpdateUserData alone stamps from another clock.
HalvixDateTime UtcNow() { return HalvixDateTime::FromUnixMs(Engine::Clock::UtcNowMs()); }

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Occurrences listed at most per schedule entry and call, whatever the look-ahead.
constexpr int64_t kMaxOccurrencesListed = 64;

// A result carrying an error record, as the real client hands back a failed call.
template <class R>
std::shared_ptr<R> Failed(Common::ErrorCode code, int32_t httpCode, const char* httpStatus,
                          const std::string& message) {
    // Works for a result type that has a BackendError pointer. The other fields keep their
    // defaults, so a caller has to look at BackendError before it reads the payload.
    auto result = std::make_shared<R>();
    result->BackendError = std::make_shared<Common::BackendError>();
    result->BackendError->Code = code;
    result->BackendError->HttpStatus = httpStatus;
    result->BackendError->HttpCode = httpCode;
    result->BackendError->Message = "[HalvixClientApiSimulator] " + message;
    return result;
}

template <class R>
std::shared_ptr<R> Refused(const std::string& message) {
    // For a request that is itself at fault, such as an unknown event id; sending it again
    // unchanged gives the same answer. NotStored covers the opposite case, a valid request whose
    // result could not be saved.
    return Failed<R>(Common::ErrorCode::InvalidParams, 400, "BadRequest", message);
}

// The change could not be written to the store on disk: nothing of it was kept.
template <class R>
std::shared_ptr<R> NotStored(const std::string& what) {
    return Failed<R>(Common::ErrorCode::InternalServerError, 500, "InternalServerError",
                     "The account's " + what + " could not be written to disk; nothing was changed");
}

std::shared_ptr<const SimulatedBackendData> ShippedData() {
    // A missing asset is a normal case, not an error: _data is then null, and each method that
    // reads it tests for that and answers as a backend without events, news or compensations.
    if (!Engine::Resources::Exists(SimulatedBackendData::AssetPath)) return nullptr;
    return Engine::DataAsset::Load<SimulatedBackendData>(SimulatedBackendData::AssetPath);
}

std::shared_ptr<UserDataRecord> Record(const std::string& value, HalvixDateTime lastUpdated) {
    auto record = std::make_shared<UserDataRecord>();
    record->Value = value;
    record->LastUpdated = lastUpdated;
    return record;
}

// The first occurrence (from 0) that may still run at `nowMs`.
int64_t FirstUnendedIndex(int64_t start0, int64_t duration, int64_t period, int64_t nowMs) {
    // Before the end of occurrence 0 the answer is 0, which also keeps the division below from
    // working on a negative number. A period of zero or less means the event does not repeat.
    if (period <= 0 || nowMs - duration <= start0) return 0;
    // Rounds down to the last occurrence that has already ended, one below the first that has not,
    // so callers must still test the end and step on. With a 2-day event every 7 days from day 0,
    // day 10 gives (10 - 2) / 7 = 1; occurrence 1 ended on day 9, and the loop moves on to 2.
    return (nowMs - duration - start0) / period;
}

// A page of `size` rows from `start`, at most `max` of them (all when absent).
std::pair<std::size_t, std::size_t> Page(std::size_t size, int32_t start, std::optional<int32_t> max) {
    // The answer is a half-open range that lies within the rows whatever the request says. For 10
    // rows, start 8 and max 5 give {8, 10}; a start of 50 gives {10, 10}, an empty page; a
    // negative start counts as 0 and a negative max as no rows.
    const std::size_t from = start <= 0 ? 0 : std::min(size, static_cast<std::size_t>(start));
    const std::size_t count = !max ? size : *max <= 0 ? 0 : static_cast<std::size_t>(*max);
    return {from, std::min(size, from + count)};
}

// At most `max` rows (all when absent) with row `centre` in the middle, moved
// inside the board at its ends.
std::pair<std::size_t, std::size_t> Around(std::size_t size, std::size_t centre, std::optional<int32_t> max) {
    std::size_t count = !max ? size : *max <= 0 ? 0 : static_cast<std::size_t>(*max);
    count = std::min(count, size);
    // For 10 rows and 5 wanted, centre 5 gives rows 3 to 7. Centre 1 is nearer the top than half
    // the window, so the range starts at 0 and shows rows 0 to 4. The test comes before the
    // subtraction because the unsigned difference would wrap.
    std::size_t from = centre >= count / 2 ? centre - count / 2 : 0;
    // At the bottom the window slides up instead of shrinking: centre 9 of 10 with 5 wanted starts
    // at 7, would reach 12, and is moved to 5. The count was capped to the size above, so this
    // subtraction cannot wrap.
    if (from + count > size) from = size - count;
    return {from, from + count};
}

// "file://" and the absolute path, with every byte outside the unreserved set
// (and "/") percent-encoded.
std::string FileUrl(const std::filesystem::path& path) {
    // The error code overload keeps a failing lookup from throwing; the path is then used as it
    // was given.
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    if (absolute.empty()) absolute = path;
    std::string url = "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The bytes must be unsigned: a byte of a non-ASCII UTF-8 character would be negative as a
    // signed char, and its shifted value would index before the start of kHex. A space, byte 0x20,
    // becomes "%20".
    for (unsigned char c : absolute.generic_string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 0x0f]);
        }
    }
    return url;
}

int64_t FileTimeMs(const std::filesystem::path& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // An unreadable time is reported as 0, which is 1970, so the file can still be listed.
    if (error) return 0;
    // The file clock may count from another epoch than the system clock, so its value has to be
    // converted before it can serve as Unix milliseconds.
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

} // namespace

HalvixClientApiSimulator::HalvixClientApiSimulator()
    : HalvixClientApiSimulator(Engine::Preferences::Default(), SimulatedUserProgress::AccountPrefix()) {}

HalvixClientApiSimulator::HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix)
    : HalvixClientApiSimulator(prefs, std::move(prefix), ShippedData()) {}

// The constructor the other two end in; it takes the store, the account prefix and the data from
// outside. LoadTimes and LoadState read _prefix, and LoadState reads _prefs as well, so the class
// must declare those two before the members initialised from them: members are initialised in
// declaration order, not in the order of this list.
HalvixClientApiSimulator::HalvixClientApiSimulator(Engine::Preferences& prefs, std::string prefix,
                                                   std::shared_ptr<const SimulatedBackendData> data)
    : _prefs(prefs), _prefix(std::move(prefix)), _userDataTimes(SimulatedUserProgress::LoadTimes(prefs, _prefix)),
      _data(std::move(data)), _statistics(LoadState("statistics")), _liveEvents(LoadState("live_events")),
      _compensations(LoadState("compensations")), _rivals(std::make_shared<SimulatedRivals>()) {
    SimulatedUserProgress::Opened opened = SimulatedUserProgress::Open(_prefs, _prefix);
    _userDataDict = std::move(opened.values);
    // When this is false, UpdateUserData and ClearAllUserData refuse before they touch anything.
    // Reads still work on the values that were opened.
    _userDataWritable = opened.writable;
}

std::filesystem::path HalvixClientApiSimulator::ShippedArchiveFolder() const {
    // A folder set on this object wins over the configuration. Without one, the asset bundle
    // configuration names the folder, and "Bundles/" stands in when that configuration does not
    // load.
    if (_shippedArchiveFolder) return *_shippedArchiveFolder;
    auto config = ResourceService::LoadResource<AssetBundleConfig>(ConfigService::kConfigPath, "AssetBundleConfig",
                                                                   false, false);
    return AssetBundleConfig::ShippedArchivePath(config ? config->AssetBundleStreamingAssetFolder
                                                        : std::string("Bundles/"));
}

std::string HalvixClientApiSimulator::StateEntryName(std::string_view prefix, std::string_view what) {
    // The prefix keeps accounts apart in one preferences store: prefix "a" and "statistics" give
    // "a_statistics". LoadState, Save and ClearAllUserData must all build names here, or a clear
    // would miss entries that a save wrote.
    return std::string(prefix) + "_" + std::string(what);
}

Engine::Json::Value HalvixClientApiSimulator::LoadState(std::string_view what) const {
    const std::string name = StateEntryName(_prefix, what);
    const std::string text = _prefs.GetString(name, "");
    // An account without this entry starts with an empty object rather than a null value, so the
    // callers can test for keys straight away.
    if (text.empty()) return Engine::Json::Value::object();
    // Parsing is asked not to throw; a broken text yields a value that is not an object and takes
    // the warning path below. The stored text itself stays as it is until the next save of this
    // state replaces it.
    Engine::Json::Value parsed = Engine::Json::Value::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        Engine::Log::Warning("[HalvixClientApiSimulator] The entry \"" + name + "\" is not a JSON object; starting it afresh");
        return Engine::Json::Value::object();
    }
    return parsed;
}

bool HalvixClientApiSimulator::Save(std::string_view what, const Engine::Json::Value& state) {
    return SimulatedUserProgress::SaveEntries(_prefs, {{StateEntryName(_prefix, what), Engine::Json::Dump(state)}});
}

// Second half of each state change. The caller copies the state, edits it in place and passes the
// copy as `before`; if the save fails, the copy is moved back, so memory and disk agree again.
// References the caller took into the state are invalid after that and must not be used once this
// has returned false.
bool HalvixClientApiSimulator::Commit(std::string_view what, Engine::Json::Value& state, Engine::Json::Value before) {
    if (Save(what, state)) return true;
    state = std::move(before);
    return false;
}

// The start point for events that are scheduled relative to the player's first login. It is set
// once and then read from the saved state, so these events keep their dates across starts.
// ClearAllUserData empties the state, after which the next call picks a new moment and the
// relative schedule moves with it.
int64_t HalvixClientApiSimulator::FirstLoginMs() {
    if (!_liveEvents.contains("firstLoginMs") || !_liveEvents["firstLoginMs"].is_number_integer()) {
        _liveEvents["firstLoginMs"] = Engine::Clock::UtcNowMs();
        // Kept in memory when the store cannot be written: the schedule stays the same this run,
        // and the next save of the events writes it.
        Save("live_events", _liveEvents);
    }
    return _liveEvents["firstLoginMs"].get<int64_t>();
}

// Builds occurrence n of a schedule entry, counted from 0, whether it is past, running or still to
// come. The result is a new model on each call, so progress saved later shows only in a model
// built after it. Null means that the entry's fixed start could not be parsed.
std::shared_ptr<LiveEventModel> HalvixClientApiSimulator::Occurrence(const SimulatedLiveEvent& event, int64_t n) {
    int64_t firstStart = 0;
    if (!event.startUtc.empty()) {
        auto parsed = HalvixDateTime::TryParse(event.startUtc);
        if (!parsed) return nullptr;
        firstStart = parsed->ToUnixMs();
    } else {
        // No fixed start: the event begins a given number of seconds after the first login, so
        // each account has its own dates.
        firstStart = FirstLoginMs() + event.startAfterFirstLoginSeconds * 1000;
    }
    const auto period = static_cast<int64_t>(std::llround(event.repeatDays * kDayMs));
    const auto duration = static_cast<int64_t>(std::llround(event.durationDays * kDayMs));
    // Occurrences are evenly spaced from the first one. With repeatDays 7 the period is
    // 604,800,000 ms, so occurrence 2 starts 14 days after occurrence 0. With a period of 0 each n
    // would give the same dates, which is why callers allow only n = 0 then.
    const int64_t start = firstStart + n * period;

    auto model = std::make_shared<LiveEventModel>();
    // The number becomes part of the id, and FindOccurrence splits it off again; the two must keep
    // the same format. Saved progress is filed under this full id, so each repeat of an event
    // starts without a join or a value.
    model->EventId = event.id + "_" + std::to_string(n);
    model->Name = event.name;
    // The "eventId" inside the game data is the id of the event's settings, not the occurrence id
    // set above.
    model->GameData = Engine::Json::Dump(Engine::Json::Value{{"eventId", event.eventSettingsId}});
    model->Start = HalvixDateTime::FromUnixMs(start);
    model->End = HalvixDateTime::FromUnixMs(start + duration);
    model->Type = event.type;
    model->StatName = event.statisticName;
    model->Group = event.group;

    const std::string id = *model->EventId;
    if (_liveEvents.contains("events") && _liveEvents["events"].contains(id)) {
        const Engine::Json::Value& state = _liveEvents["events"][id];
        // A missing or non-integer stamp reads as absent. Joined and Finished are derived from
        // whether their date exists, so flag and date cannot disagree.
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

// Turns an occurrence id back into its schedule entry and number. Dates are not looked at, so
// ended and future occurrences are found too; FinalLiveEventPosition needs the ended ones. The
// returned pointer points into _data and is valid as long as that is held.
std::optional<std::pair<const SimulatedLiveEvent*, int64_t>> HalvixClientApiSimulator::FindOccurrence(
    const std::string& eventId) {
    if (!_data) return std::nullopt;
    // The last underscore is the separator, so an event's own id may contain some: "spring_cup_12"
    // is occurrence 12 of "spring_cup". An id without a separator, or with nothing after it, is
    // unknown.
    const auto cut = eventId.rfind('_');
    if (cut == std::string::npos || cut + 1 >= eventId.size()) return std::nullopt;
    const std::string digits = eventId.substr(cut + 1);
    // At most nine digits, so the largest number is 999,999,999 and std::stoll can neither throw
    // nor overflow. Checking each character also rules out signs and spaces, which stoll would
    // accept.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int64_t n = std::stoll(digits);
    for (const auto& event : _data->liveEvents) {
        if (event.id != eventId.substr(0, cut)) continue;
        // An event that does not repeat has occurrence 0 only.
        if (n > 0 && event.repeatDays <= 0) return std::nullopt;
        return std::make_pair(&event, n);
    }
    return std::nullopt;
}

// Finds the occurrence that is running or, between two runs, the next one to start, so the result
// may lie in the future. For a 2-day event every 7 days from day 0, day 10 gives occurrence 2,
// which starts on day 14. Null means an unreadable start or a single event that is over.
std::shared_ptr<LiveEventModel> HalvixClientApiSimulator::CurrentOccurrence(const SimulatedLiveEvent& event,
                                                                           int64_t nowMs) {
    auto first = Occurrence(event, 0);
    if (!first) return nullptr;
    const int64_t start0 = first->Start.ToUnixMs();
    const int64_t duration = first->End.ToUnixMs() - start0;
    const auto period = static_cast<int64_t>(std::llround(event.repeatDays * kDayMs));
    // The first index tried may already have ended, so the loop tests the end and steps on. The
    // loop has no limit of its own: a repeating event gets past `nowMs` by adding periods, and a
    // single one leaves at n = 1.
    for (int64_t n = FirstUnendedIndex(start0, duration, period, nowMs);; ++n) {
        if (period <= 0 && n > 0) return nullptr;
        if (start0 + n * period + duration > nowMs) return n == 0 ? first : Occurrence(event, n);
    }
}

// The asset's compensations minus those whose id is in the saved "collected" list. The models are
// copies, so filling in the player id does not alter the shared asset.
std::vector<std::shared_ptr<PlayerCompensationModel>> HalvixClientApiSimulator::OpenCompensations() const {
    std::vector<std::shared_ptr<PlayerCompensationModel>> open;
    if (!_data) return open;
    const Engine::Json::Value collected =
        _compensations.contains("collected") ? _compensations["collected"] : Engine::Json::Value::array();
    for (const auto& compensation : _data->compensations) {
        const std::string id = compensation.Id.value_or(std::string());
        // The id is wrapped as a JSON value because the list holds JSON values, and only a string
        // element with the same text is equal to it.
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

HalvixDateTime HalvixClientApiSimulator::StoredAt(const std::string& key) const {
    // A key without a recorded time reports 1970, so it looks older than a value that was stamped
    // when it was stored.
    auto found = _userDataTimes.find(key);
    return HalvixDateTime::FromUnixMs(found != _userDataTimes.end() ? found->second : 0);
}

// The one answer behind all login kinds. It carries the whole user-data map with the time each
// value was stored, so the client has everything without a second read.
std::shared_ptr<LoginResult> HalvixClientApiSimulator::CreateLoginResponse() {
    const HalvixDateTime now = UtcNow();
    std::map<std::string, std::shared_ptr<UserDataRecord>> userData;
    for (const auto& [key, value] : _userDataDict) userData[key] = Record(value, StoredAt(key));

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
    // These three fields stay unset when the asset has nothing for them, which differs from an
    // empty list: once each compensation has been collected, the list is present but empty.
    if (_data && !_data->compensations.empty()) payload->PlayerCompensations = OpenCompensations();
    if (_data && !_data->news.empty()) payload->TitleNews = News(std::nullopt);
    if (_data && !_data->contentVersion.empty()) payload->ContentVersion = _data->contentVersion;
    result->InfoResultPayload = std::move(payload);
    // Called for its side effect: it fixes the first-login moment at the login itself, not at
    // whichever later call first needs a relative event.
    FirstLoginMs();
    LogSchedule();
    return result;
}

void HalvixClientApiSimulator::LogSchedule() {
    if (!_data) return;
    const int64_t now = Engine::Clock::UtcNowMs();
    for (const auto& event : _data->liveEvents) {
        // This lists the running or next occurrence of each event. Events that are over for good,
        // or whose start cannot be read, are left out without a message.
        auto occurrence = CurrentOccurrence(event, now);
        if (!occurrence) continue;
        Engine::Log::Info("[HalvixClientApiSimulator] Live event " + occurrence->EventId.value_or("") + " \"" +
                          occurrence->Name.value_or("") + "\" (settings " + event.eventSettingsId + ") from " +
                          occurrence->Start.ToString() + " to " + occurrence->End.ToString());
    }
}

// The login methods differ only in their request type, which is not read: whichever way the player
// signs in, the same simulated account answers. A new login kind needs one more line in the list
// below.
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
    auto result = std::make_shared<GetUserDataResult>();
    result->DataVersion = 0;
    auto& data = result->Data.emplace();
    // Without a key list the whole map is returned. An empty list is not the same: it asks for
    // nothing and gets an empty map.
    if (!request || !request->Keys) {
        for (const auto& [key, value] : _userDataDict) data[key] = Record(value, StoredAt(key));
        co_return result;
    }
    // A key listed twice is answered once rather than failing the read.
    for (const auto& key : *request->Keys) {
        if (data.count(key)) continue;
        auto found = _userDataDict.find(key);
        // A key that is not stored is still answered, with an empty value and the 1970 time. The
        // caller therefore finds an entry for each key it asked for, and cannot tell a missing
        // value from a stored empty one except by its time.
        data[key] = Record(found != _userDataDict.end() ? found->second : std::string(), StoredAt(key));
    }
    co_return result;
}

Engine::Task<std::shared_ptr<UpdateUserDataResult>> HalvixClientApiSimulator::UpdateUserData(
    std::shared_ptr<UpdateUserDataRequest> request) {
    // The trusted clock, which the client stamps its unsent values with: the
    // login merge then weighs a value kept on the device against this one
    // on one clock.
    const int64_t now = DateTimeUtility::GetUtcTime().ToUnixMs();
    if (!_userDataWritable)
        co_return NotStored<UpdateUserDataResult>("user data (its unreadable entry could not be kept aside)");
    // Both maps are copied because they must go back together: a value restored without its time
    // would be dated wrongly.
    const auto dataBefore = _userDataDict;
    const auto timesBefore = _userDataTimes;
    if (request && request->Data) {
        for (const auto& [key, value] : *request->Data) {
            _userDataDict[key] = value;
            _userDataTimes[key] = now;
        }
    }
    // Removals run after the writes, so a key that is both set and removed in one request ends up
    // removed. The time goes with the value, otherwise a dead stamp would be stored for a key
    // without data.
    if (request && request->KeysToRemove) {
        for (const auto& key : *request->KeysToRemove) {
            _userDataDict.erase(key);
            _userDataTimes.erase(key);
        }
    }
    // Always rewritten, so an entry lost to a clear comes back whole.
    if (!SimulatedUserProgress::Store(_prefs, _prefix, _userDataDict, _userDataTimes)) {
        _userDataDict = dataBefore;
        _userDataTimes = timesBefore;
        co_return NotStored<UpdateUserDataResult>("user data");
    }
    co_return std::make_shared<UpdateUserDataResult>();
}

Engine::Task<std::shared_ptr<ResultCommon>> HalvixClientApiSimulator::ClearAllUserData(
    std::shared_ptr<RequestCommon>) {
    // Only the simulator's own entries: the application's other preferences
    // (settings, profile id, ...) are not user data. The account's event,
    // statistic and compensation state goes with them; the user-data map stays
    // in memory, so the next update writes it back whole.
    if (!_userDataWritable)
        co_return NotStored<ResultCommon>("user data (its unreadable entry could not be kept aside)");
    SimulatedUserProgress::Entries cleared = {
        {SimulatedUserProgress::EntryName(_prefix), std::nullopt},
        {SimulatedUserProgress::TimesEntryName(_prefix), std::nullopt}};
    for (const char* what : {"statistics", "live_events", "compensations"})
        cleared.emplace_back(StateEntryName(_prefix, what), std::nullopt);
    // The entries go out in a single call, and the states in memory are emptied only once it has
    // succeeded. After a failure the running game therefore keeps the events, statistics and
    // compensations it had.
    if (!SimulatedUserProgress::SaveEntries(_prefs, cleared)) co_return NotStored<ResultCommon>("entries");
    _statistics = Engine::Json::Value::object();
    _liveEvents = Engine::Json::Value::object();
    _compensations = Engine::Json::Value::object();
    co_return std::make_shared<ResultCommon>();
}

Engine::Task<std::shared_ptr<GetTimeResult>> HalvixClientApiSimulator::GetTime(std::shared_ptr<GetTimeRequest>) {
    auto result = std::make_shared<GetTimeResult>();
    result->Time = UtcNow();
    co_return result;
}

// Calls the simulator accepts but does not act on. The result has no BackendError, so the caller
// sees a success whose fields are at their defaults; nothing is linked, bought or stored.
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
HALVIX_SIMULATOR_EMPTY_(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
HALVIX_SIMULATOR_EMPTY_(ConsumeItem, ConsumeItemRequest, ConsumeItemResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult)
HALVIX_SIMULATOR_EMPTY_(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerSegments, GetPlayerSegmentsRequest, GetPlayerSegmentsResult)
HALVIX_SIMULATOR_EMPTY_(GetCharacterInventory, GetCharacterInventoryRequest, GetCharacterInventoryResult)
HALVIX_SIMULATOR_EMPTY_(RegisterFirebaseNotificationToken, RegisterFirebaseNotificationTokenRequest,
                        RegisterFirebaseNotificationTokenResult)
HALVIX_SIMULATOR_EMPTY_(SetKochavaPlayerData, SetKochavaPlayerDataRequest, SetKochavaPlayerDataResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerStatisticVersions, GetPlayerStatisticVersionsRequest, GetPlayerStatisticVersionsResult)
HALVIX_SIMULATOR_EMPTY_(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)
HALVIX_SIMULATOR_EMPTY_(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
HALVIX_SIMULATOR_EMPTY_(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
#undef HALVIX_SIMULATOR_EMPTY_

// Served from the asset and the account's entries ---------------------------------------

Engine::Task<std::shared_ptr<GetLiveEventsResult>> HalvixClientApiSimulator::GetLiveEvents(
    std::shared_ptr<GetLiveEventsRequest> request) {
    auto result = std::make_shared<GetLiveEventsResult>();
    // No schedule: no event list at all, as the backend answers without events.
    if (!_data || _data->liveEvents.empty()) co_return result;
    const int64_t now = Engine::Clock::UtcNowMs();
    // StartOffset is how many days to look ahead. A missing, negative or non-finite value counts
    // as 0, which leaves only events that have already started.
    const double offsetDays = request && std::isfinite(request->StartOffset) ? std::max(0.0, request->StartOffset) : 0.0;
    // The cap of 36500 days keeps the product small, at about 3.15e12 ms, so that rounding to an
    // integer and adding the clock stay far within 64 bits even for an absurd request.
    const int64_t horizon = now + static_cast<int64_t>(std::llround(std::min(offsetDays, 36500.0) * kDayMs));
    // With a schedule the list is always present, even when no occurrence falls into the window.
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
        int64_t n = FirstUnendedIndex(start0, duration, period, now);
        // The cap counts listed occurrences, not steps, so skipping an ended one costs nothing. A
        // daily event with a look-ahead of 100 days would list about 100 and stops at 64. The
        // limit applies to each schedule entry separately, so one frequent event cannot crowd out
        // the others.
        for (int64_t listed = 0; listed < kMaxOccurrencesListed; ++n) {
            if (period <= 0 && n > 0) break;
            const int64_t start = start0 + n * period;
            // Starts only grow with n, so the first one at or past the horizon ends this event's
            // list. The horizon itself is excluded.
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
    // The copy has to come before the next line: indexing with [] creates missing "events" and id
    // nodes, and a copy taken afterwards would keep them when a failed save is rolled back.
    Engine::Json::Value before = _liveEvents;
    Engine::Json::Value& state = _liveEvents["events"][id];
    // Joining again succeeds but keeps the first join time, so a repeated request changes nothing.
    if (!state.contains("joinedMs")) state["joinedMs"] = Engine::Clock::UtcNowMs();
    if (!Commit("live_events", _liveEvents, std::move(before)))
        co_return NotStored<JoinLiveEventResult>("live events");
    auto result = std::make_shared<JoinLiveEventResult>();
    // Built after the commit, so the returned event already shows the player as joined.
    result->Event = Occurrence(*found->first, found->second);
    co_return result;
}

Engine::Task<std::shared_ptr<UpdateLiveEventProgressResult>> HalvixClientApiSimulator::UpdateLiveEventProgress(
    std::shared_ptr<UpdateLiveEventProgressRequest> request) {
    const std::string id = request ? request->EventId.value_or(std::string()) : std::string();
    if (!FindOccurrence(id)) co_return Refused<UpdateLiveEventProgressResult>("No live event \"" + id + "\"");
    // A null request cannot get here: it gives an empty id, which FindOccurrence does not know.
    // JSON has no form for NaN or infinity, so such a value would not survive being saved and read
    // back.
    if (!std::isfinite(request->Value))
        co_return Refused<UpdateLiveEventProgressResult>("The progress of \"" + id + "\" is not a number");
    Engine::Json::Value before = _liveEvents;
    Engine::Json::Value& state = _liveEvents["events"][id];
    // The sent value replaces the stored one, even when it is lower; nothing is summed or
    // compared. Joining is not required either, but LiveEventBoard shows the player only once a
    // join is recorded.
    state["value"] = request->Value;
    state["extraData"] = request->ExtraData.value_or(std::string());
    state["lastUpdateMs"] = Engine::Clock::UtcNowMs();
    if (!Commit("live_events", _liveEvents, std::move(before)))
        co_return NotStored<UpdateLiveEventProgressResult>("live events");
    co_return std::make_shared<UpdateLiveEventProgressResult>();
}

Engine::Task<std::shared_ptr<FinishLiveEventResult>> HalvixClientApiSimulator::FinishLiveEvent(
    std::shared_ptr<FinishLiveEventRequest> request) {
    const std::string id = request ? request->EventId.value_or(std::string()) : std::string();
    if (!FindOccurrence(id)) co_return Refused<FinishLiveEventResult>("No live event \"" + id + "\"");
    Engine::Json::Value before = _liveEvents;
    Engine::Json::Value& state = _liveEvents["events"][id];
    // As with joining, only the first call sets the time; finishing again succeeds and leaves the
    // date alone.
    if (!state.contains("finishedMs")) state["finishedMs"] = Engine::Clock::UtcNowMs();
    if (!Commit("live_events", _liveEvents, std::move(before)))
        co_return NotStored<FinishLiveEventResult>("live events");
    co_return std::make_shared<FinishLiveEventResult>();
}

Engine::Task<std::shared_ptr<UpdatePlayerStatisticsResult>> HalvixClientApiSimulator::UpdatePlayerStatistics(
    std::shared_ptr<UpdatePlayerStatisticsRequest> request) {
    using Admin::Models::StatisticAggregationMethod;
    // Restored when the store cannot be written, so a summed statistic sent again counts once.
    Engine::Json::Value before = _statistics;
    if (request && request->Statistics) {
        for (const auto& update : *request->Statistics) {
            // Entries that are null or have no name are passed over, and the rest of the request
            // still counts.
            if (!update || !update->StatisticName) continue;
            const std::string& name = *update->StatisticName;
            // A statistic that the asset does not list simply keeps the last value sent.
            StatisticAggregationMethod method = StatisticAggregationMethod::Last;
            if (_data)
                for (const auto& statistic : _data->statistics)
                    if (statistic.name == name) method = statistic.aggregation;
            const double sent = update->Value;
            // Min, Max and Sum need an earlier value; without one, the sent value is taken as it
            // is. Comparing with an assumed 0 would pin a Min of positive scores to 0 for good.
            const bool known = _statistics.contains(name) && _statistics[name].is_number();
            const double stored = known ? _statistics[name].get<double>() : sent;
            double value = sent;
            switch (method) {
            case StatisticAggregationMethod::Last: value = sent; break;
            case StatisticAggregationMethod::Min: value = known ? std::min(stored, sent) : sent; break;
            case StatisticAggregationMethod::Max: value = known ? std::max(stored, sent) : sent; break;
            case StatisticAggregationMethod::Sum: value = known ? stored + sent : sent; break;
            }
            // Written inside the loop, so a name that occurs twice in one request builds on its
            // own first update: with Sum, a stored 10 and updates of 5 and 3 end at 18.
            _statistics[name] = value;
        }
    }
    if (!Commit("statistics", _statistics, std::move(before)))
        co_return NotStored<UpdatePlayerStatisticsResult>("statistics");
    co_return std::make_shared<UpdatePlayerStatisticsResult>();
}

Engine::Task<std::shared_ptr<GetPlayerStatisticsResult>> HalvixClientApiSimulator::GetPlayerStatistics(
    std::shared_ptr<GetPlayerStatisticsRequest> request) {
    auto result = std::make_shared<GetPlayerStatisticsResult>();
    auto& statistics = result->Statistics.emplace();
    auto add = [&statistics](const std::string& name, const Engine::Json::Value& value) {
        // A stored entry that is not a number is left out of the answer instead of being reported
        // as 0.
        if (!value.is_number()) return;
        auto statistic = std::make_shared<StatisticValue>();
        statistic->StatisticName = name;
        statistic->Value = value.get<double>();
        statistics.push_back(std::move(statistic));
    };
    // Names without a stored value are left out, so the answer can be shorter than the request and
    // must be matched by name, not by index. Without a name list, each stored statistic is
    // returned, including those the asset does not list.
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
    // The same rule as at login: unset when the asset has no compensations, an empty list when
    // they have all been collected.
    if (_data && !_data->compensations.empty()) result->Compensations = OpenCompensations();
    co_return result;
}

Engine::Task<std::shared_ptr<CollectPlayerCompensationResult>> HalvixClientApiSimulator::CollectPlayerCompensation(
    std::shared_ptr<CollectPlayerCompensationRequest> request) {
    const std::string id = request ? request->CompensationId.value_or(std::string()) : std::string();
    bool open = false;
    // Checking against the open ones also refuses an id that was collected before, so reporting
    // the same grant twice fails the second time instead of adding a duplicate to the list.
    for (const auto& compensation : OpenCompensations()) open = open || compensation->Id == id;
    if (!open) co_return Refused<CollectPlayerCompensationResult>("No compensation \"" + id + "\" to collect");
    Engine::Json::Value before = _compensations;
    _compensations["collected"].push_back(id);
    if (!Commit("compensations", _compensations, std::move(before)))
        co_return NotStored<CollectPlayerCompensationResult>("compensations");
    co_return std::make_shared<CollectPlayerCompensationResult>();
}

// News, content files, display name and cloud functions ---------------------------------

std::vector<std::shared_ptr<TitleNewsItem>> HalvixClientApiSimulator::News(std::optional<int32_t> count) const {
    std::vector<std::shared_ptr<TitleNewsItem>> news;
    if (!_data) return news;
    // No count means all items, zero or less means none. Items come in the asset's order, and each
    // is a copy that the caller may change.
    const std::size_t limit = !count ? _data->news.size() : *count <= 0 ? 0 : static_cast<std::size_t>(*count);
    for (const auto& item : _data->news) {
        if (news.size() >= limit) break;
        news.push_back(std::make_shared<TitleNewsItem>(item));
    }
    return news;
}

Engine::Task<std::shared_ptr<GetTitleNewsResult>> HalvixClientApiSimulator::GetTitleNews(
    std::shared_ptr<GetTitleNewsRequest> request) {
    auto result = std::make_shared<GetTitleNewsResult>();
    result->News = News(request ? request->Count : std::nullopt);
    co_return result;
}

std::vector<std::shared_ptr<ContentManagementFile>> HalvixClientApiSimulator::ShippedFiles() const {
    namespace fs = std::filesystem;
    std::vector<std::shared_ptr<ContentManagementFile>> files;
    const fs::path folder = ShippedArchiveFolder();
    std::string error;
    auto manifest = Engine::ArchivePacker::ReadManifest(folder, &error);
    if (!manifest) {
        Engine::Log::Warning("[HalvixClientApiSimulator] No shipped archives to list: " + error);
        return files;
    }
    // The manifest archive is put in front because its own name is added here rather than taken
    // from the list it holds.
    std::vector<std::string> names{Engine::ArchivePacker::ManifestArchive};
    for (const auto& name : manifest->AllNames()) names.push_back(name);
    for (const auto& name : names) {
        const fs::path path = folder / name;
        std::error_code sizeError;
        const auto size = fs::file_size(path, sizeError);
        if (sizeError) {
            Engine::Log::Warning("[HalvixClientApiSimulator] The shipped archive " + name + " cannot be read");
            // One unreadable archive is skipped with a warning and the others are still listed, so
            // the result may hold fewer files than the manifest names.
            continue;
        }
        auto file = std::make_shared<ContentManagementFile>();
        // The listed name has the manifest archive's name as its folder, while the file on disk
        // lies directly in `folder`; the URL below is built from the real path.
        file->Name = std::string("/") + Engine::ArchivePacker::ManifestArchive + "/" + name;
        file->Url = FileUrl(path);
        file->Size = size;
        file->Created = HalvixDateTime::FromUnixMs(FileTimeMs(path));
        files.push_back(std::move(file));
    }
    return files;
}

Engine::Task<std::shared_ptr<GetPlayerContentManagementVersionResult>>
HalvixClientApiSimulator::GetPlayerContentManagementVersion(std::shared_ptr<GetPlayerContentManagementVersionRequest>) {
    auto result = std::make_shared<GetPlayerContentManagementVersionResult>();
    // Left unset when the catalogue names no version, so the caller can tell "no version" from a
    // real one.
    if (_data && !_data->contentVersion.empty()) result->Version = _data->contentVersion;
    co_return result;
}

Engine::Task<std::shared_ptr<ListContentManagementFilesResult>> HalvixClientApiSimulator::ListContentManagementFiles(
    std::shared_ptr<ListContentManagementFilesRequest> request) {
    auto result = std::make_shared<ListContentManagementFilesResult>();
    // An absent version counts as an empty string on both sides, so a request without one matches
    // a catalogue without one and gets the shipped files.
    const std::string asked = request ? request->Version.value_or(std::string()) : std::string();
    const std::string version = _data ? _data->contentVersion : std::string();
    // Only the catalogue's own version holds files; any other lists none.
    result->Files = asked == version ? ShippedFiles() : std::vector<std::shared_ptr<ContentManagementFile>>();
    co_return result;
}

Engine::Task<std::shared_ptr<UpdateUserTitleDisplayNameResult>> HalvixClientApiSimulator::UpdateUserTitleDisplayName(
    std::shared_ptr<UpdateUserTitleDisplayNameRequest> request) {
    // The name is held in memory only and is not written to the account's entries. A request
    // without a name changes nothing and returns the current one. The leaderboards show this name
    // on the player's row.
    if (request && request->DisplayName) _displayName = request->DisplayName;
    auto result = std::make_shared<UpdateUserTitleDisplayNameResult>();
    result->DisplayName = _displayName;
    co_return result;
}

Engine::Task<std::shared_ptr<ExecuteCloudCodeResult>> HalvixClientApiSimulator::ExecuteCloudCode(
    std::shared_ptr<ExecuteCloudCodeRequest> request) {
    auto result = std::make_shared<ExecuteCloudCodeResult>();
    // The function's answer is written straight into the result. A null request runs nothing and
    // gets a result as it was constructed, without an error record.
    if (request) _cloudFunctions.Run(*request, *result);
    co_return result;
}

// Leaderboards ----------------------------------------------------------------------------

namespace {

template <class Row>
void RankRows(std::vector<Row>& rows) {
    // Highest value first. The sort is stable, so equal rows keep the order in which they were
    // added; both boards add the player before the rivals, which puts the player ahead in a tie.
    // Positions are the row indexes after this sort.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.value > b.value; });
}

std::shared_ptr<PlayerLeaderBoardEntry> StatisticEntry(const auto& row, std::size_t position) {
    auto entry = std::make_shared<PlayerLeaderBoardEntry>();
    entry->PlayerId = row.playerId;
    entry->DisplayName = row.displayName;
    // Positions count from 0 here, so the leader has 0. FinalLiveEventPosition counts from 1.
    entry->Position = static_cast<int32_t>(position);
    entry->StatValue = row.value;
    return entry;
}

std::shared_ptr<LiveEventLeaderBoardEntry> LiveEventEntry(const auto& row, std::size_t position) {
    auto entry = std::make_shared<LiveEventLeaderBoardEntry>();
    entry->PlayerId = row.playerId;
    entry->DisplayName = row.displayName;
    entry->Position = static_cast<int32_t>(position);
    entry->StatValue = row.value;
    entry->ExtraData = row.extraData;
    entry->LastUpdate = HalvixDateTime::FromUnixMs(row.lastUpdateMs);
    return entry;
}

// The range has to lie within the rows, as Page and Around guarantee. Each entry is given its
// index on the whole board, not in the slice: rows 3 to 7 keep positions 3 to 7. The call inside
// decltype is never run, so an empty board is no problem.
template <class Rows, class MakeEntry>
auto Slice(const Rows& rows, std::pair<std::size_t, std::size_t> range, MakeEntry make) {
    std::vector<decltype(make(rows.front(), 0))> entries;
    for (std::size_t i = range.first; i < range.second; ++i) entries.push_back(make(rows[i], i));
    return entries;
}

std::optional<std::size_t> RowOf(const auto& rows, const std::optional<std::string>& playerId) {
    // A missing or empty id stands for the simulated player, so "around me" requests work without
    // naming anyone.
    const std::string wanted =
        playerId && !playerId->empty() ? *playerId : std::string(HalvixClientApiSimulator::PlayerId);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].playerId == wanted) return i;
    return std::nullopt;
}

} // namespace

// Builds and ranks the board afresh on each call. The player is on it even without a stored value;
// the row then keeps BoardRow's default value. An unknown statistic name is therefore no error.
std::vector<HalvixClientApiSimulator::BoardRow> HalvixClientApiSimulator::StatisticBoard(
    const std::string& statisticName) {
    std::vector<BoardRow> rows;
    BoardRow player;
    player.playerId = PlayerId;
    player.displayName = _displayName;
    if (_statistics.contains(statisticName) && _statistics[statisticName].is_number())
        player.value = _statistics[statisticName].get<double>();
    rows.push_back(std::move(player));
    if (_rivals)
        for (auto& rival : _rivals->StatisticRivals(statisticName))
            rows.push_back({std::move(rival.playerId), std::move(rival.displayName), rival.value, std::nullopt, 0});
    RankRows(rows);
    return rows;
}

// The ranked rows of one occurrence, or nothing for an unknown id, which callers must keep apart
// from a board that has no rows. `atMs` is the moment handed to the rivals, now when absent; the
// player's row is the saved one whatever the moment.
std::optional<std::vector<HalvixClientApiSimulator::BoardRow>> HalvixClientApiSimulator::LiveEventBoard(
    const std::string& liveEventId, std::optional<int64_t> atMs) {
    const auto found = FindOccurrence(liveEventId);
    if (!found) return std::nullopt;
    std::shared_ptr<LiveEventModel> model = Occurrence(*found->first, found->second);
    if (!model) return std::nullopt;
    const SimulatedOccurrence occurrence{*found->first, liveEventId, model->Start.ToUnixMs(), model->End.ToUnixMs(),
                                         atMs.value_or(Engine::Clock::UtcNowMs())};
    std::vector<BoardRow> rows;
    if (_liveEvents.contains("events") && _liveEvents["events"].contains(liveEventId)) {
        const Engine::Json::Value& state = _liveEvents["events"][liveEventId];
        // Progress alone does not put the player on the board; a recorded join does.
        if (state.contains("joinedMs")) {
            BoardRow player;
            player.playerId = PlayerId;
            player.displayName = _displayName;
            if (state.contains("value") && state["value"].is_number()) player.value = state["value"].get<double>();
            if (state.contains("extraData") && state["extraData"].is_string())
                player.extraData = state["extraData"].get<std::string>();
            // A player who joined but has not reported progress yet is dated by the join, so the
            // row has a usable time for Extrapolate.
            const char* stamp = state.contains("lastUpdateMs") ? "lastUpdateMs" : "joinedMs";
            if (state[stamp].is_number_integer()) player.lastUpdateMs = state[stamp].get<int64_t>();
            rows.push_back(std::move(player));
        }
    }
    if (_rivals)
        for (auto& rival : _rivals->LiveEventRivals(occurrence))
            rows.push_back({std::move(rival.playerId), std::move(rival.displayName), rival.value,
                            std::move(rival.extraData), rival.lastUpdateMs});
    RankRows(rows);
    return rows;
}

// The player's place when the event closes, counted from 1, or nothing if the event is unknown or
// the player did not join. The rivals are asked for their state at the end time, so the answer
// does not depend on the moment of the call.
std::optional<int32_t> HalvixClientApiSimulator::FinalLiveEventPosition(const std::string& liveEventId) {
    const auto found = FindOccurrence(liveEventId);
    std::shared_ptr<LiveEventModel> model = found ? Occurrence(*found->first, found->second) : nullptr;
    if (!model) return std::nullopt;
    const int64_t endMs = model->End.ToUnixMs();
    std::optional<std::vector<BoardRow>> rows = LiveEventBoard(liveEventId, endMs);
    if (!rows) return std::nullopt;
    // Rows were last updated at different moments, so each value is first carried to the end time;
    // only then can they be compared. This can change the order, which is why the rows are sorted
    // a second time.
    for (BoardRow& row : *rows)
        row.value = LeaderBoard::LeaderBoardProgress::Extrapolate(row.extraData.value_or(std::string()), row.value,
                                                                  row.lastUpdateMs, endMs, endMs);
    // Ties are settled by player id, not by insertion order as in RankRows, so equal values always
    // give the same order and the player gets no advantage from having been added first.
    std::sort(rows->begin(), rows->end(), [](const BoardRow& a, const BoardRow& b) {
        return a.value != b.value ? a.value > b.value : a.playerId < b.playerId;
    });
    const std::optional<std::size_t> row = RowOf(*rows, std::nullopt);
    if (!row) return std::nullopt;
    // Row 0 is place 1, so the player in the third row gets 3.
    return static_cast<int32_t>(*row + 1);
}

Engine::Task<std::shared_ptr<GetLeaderBoardResult>> HalvixClientApiSimulator::GetLeaderBoard(
    std::shared_ptr<GetLeaderBoardRequest> request) {
    auto result = std::make_shared<GetLeaderBoardResult>();
    // Without a request the list stays unset, while a statistic nobody has reported still gives a
    // board with the player on it.
    if (!request) co_return result;
    auto rows = StatisticBoard(request->StatisticName.value_or(std::string()));
    result->Leaderboard = Slice(rows, Page(rows.size(), request->StartPosition, request->MaxResultsCount),
                                [](const BoardRow& row, std::size_t i) { return StatisticEntry(row, i); });
    co_return result;
}

Engine::Task<std::shared_ptr<GetLeaderBoardAroundPlayerResult>> HalvixClientApiSimulator::GetLeaderBoardAroundPlayer(
    std::shared_ptr<GetLeaderBoardAroundPlayerRequest> request) {
    auto result = std::make_shared<GetLeaderBoardAroundPlayerResult>();
    if (!request) co_return result;
    auto rows = StatisticBoard(request->StatisticName.value_or(std::string()));
    // Created before the search, so a player id that is not on the board gives an empty list
    // instead of an absent one.
    auto& board = result->Leaderboard.emplace();
    if (auto centre = RowOf(rows, request->PlayerId))
        board = Slice(rows, Around(rows.size(), *centre, request->MaxResultsCount),
                      [](const BoardRow& row, std::size_t i) { return StatisticEntry(row, i); });
    co_return result;
}

Engine::Task<std::shared_ptr<GetLeaderBoardResult>> HalvixClientApiSimulator::GetFriendLeaderBoard(
    std::shared_ptr<GetFriendLeaderBoardRequest> request) {
    auto result = std::make_shared<GetLeaderBoardResult>();
    if (!request) co_return result;
    // The player has no friends here: the board is the player alone.
    auto rows = StatisticBoard(request->StatisticName.value_or(std::string()));
    // Done before the page is cut, so the player becomes row 0 and is reported at position 0
    // whatever the full board says. A start position above 0 then gives an empty page.
    std::erase_if(rows, [](const BoardRow& row) { return row.playerId != PlayerId; });
    result->Leaderboard = Slice(rows, Page(rows.size(), request->StartPosition, request->MaxResultsCount),
                                [](const BoardRow& row, std::size_t i) { return StatisticEntry(row, i); });
    co_return result;
}

Engine::Task<std::shared_ptr<GetLiveEventLeaderBoardResult>> HalvixClientApiSimulator::GetLiveEventLeaderBoard(
    std::shared_ptr<GetLiveEventLeaderBoardRequest> request) {
    const std::string id = request ? request->LiveEventId.value_or(std::string()) : std::string();
    // No moment is passed, so the rivals show their standing as of now. An unknown event is
    // refused, unlike an unknown statistic, which still gives a board.
    auto rows = LiveEventBoard(id);
    if (!rows) co_return Refused<GetLiveEventLeaderBoardResult>("No live event \"" + id + "\"");
    auto result = std::make_shared<GetLiveEventLeaderBoardResult>();
    // This request has no paging, so the whole board is returned.
    result->Leaderboard = Slice(*rows, Page(rows->size(), 0, std::nullopt),
                                [](const BoardRow& row, std::size_t i) { return LiveEventEntry(row, i); });
    co_return result;
}

Engine::Task<std::shared_ptr<GetLiveEventLeaderBoardResult>>
HalvixClientApiSimulator::GetLiveEventLeaderBoardAroundPlayer(
    std::shared_ptr<GetLiveEventLeaderBoardAroundPlayerRequest> request) {
    const std::string id = request ? request->LiveEventId.value_or(std::string()) : std::string();
    auto rows = LiveEventBoard(id);
    if (!rows) co_return Refused<GetLiveEventLeaderBoardResult>("No live event \"" + id + "\"");
    auto result = std::make_shared<GetLiveEventLeaderBoardResult>();
    auto& board = result->Leaderboard.emplace();
    // If the player has not joined the event there is no row to centre on, and the list stays
    // present but empty.
    if (auto centre = RowOf(*rows, request->PlayerId))
        board = Slice(*rows, Around(rows->size(), *centre, request->MaxResultsCount),
                      [](const BoardRow& row, std::size_t i) { return LiveEventEntry(row, i); });
    co_return result;
}

Engine::Task<std::shared_ptr<GetLiveEventLeaderBoardResult>> HalvixClientApiSimulator::GetFriendLiveEventLeaderBoard(
    std::shared_ptr<GetFriendLiveEventLeaderBoardRequest> request) {
    const std::string id = request ? request->LiveEventId.value_or(std::string()) : std::string();
    auto rows = LiveEventBoard(id);
    if (!rows) co_return Refused<GetLiveEventLeaderBoardResult>("No live event \"" + id + "\"");
    // Leaves the player's row if they have joined the event and nothing otherwise, so an empty
    // list here means "not joined", not an error.
    std::erase_if(*rows, [](const BoardRow& row) { return row.playerId != PlayerId; });
    auto result = std::make_shared<GetLiveEventLeaderBoardResult>();
    result->Leaderboard = Slice(*rows, Page(rows->size(), request->StartPosition, request->MaxResultsCount),
                                [](const BoardRow& row, std::size_t i) { return LiveEventEntry(row, i); });
    co_return result;
}

} // namespace Brasswick::Core::Halvix
