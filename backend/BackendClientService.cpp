/*
 * Connects the game to the backend: it logs the player in, spreads the login's answer over the
 * player info and several caches, and wraps the remaining client calls. Initialize subscribes the
 * error handlers; Login then authenticates, fixes the session, parses the payload, runs the
 * follow-up requests and announces that it is ready. User data goes through _cache, whose unsent
 * records are mirrored in a local file chosen by the session. Other calls build a request, await
 * the client and reduce a missing or refused answer to null, false, nullopt or an unchanged cache.
 * Member coroutines use this object after their waits, so it must outlive them.
 */
#include "backend/BackendClientService.h"

#include "backend/SimulatedUserProgress.h"
#include "engine/core/Awaiters.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Secrets.h"
#include "engine/platform/Application.h"
#include "kernel/Benchmarker.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "kernel/TextUtility.h"

#include <algorithm>

namespace Brasswick::Core::Backend {

using namespace Halvix::Client::Models;
using Halvix::Common::ErrorCode;
using CancelSource = InitializeOperationCanceledException::CancelSource;

namespace {

// An empty string counts as blank, because all_of is true for an empty range. LoginWithCustomId
// relies on that to refuse a missing profile id.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

// Awaits a call whose answer nobody inspects.
Engine::Task<void> Ignoring(Engine::Task<bool> call) { co_await call; }

// A timing section of the login under the start-up sequence's key; ends with the scope.
class LoginSection {
public:
    // The tree key is copied, so the destructor closes the section under the key it was opened
    // with even if _benchmarkKey changes during an awaited call. An empty key means no start-up
    // sequence is being timed, and neither end is recorded.
    LoginSection(std::string key, const std::string& tree) : _key(std::move(key)), _tree(tree) {
        if (!_tree.empty()) Benchmarker::BeginTreeChild(_key, _tree);
    }
    // Runs on an exception as well, so a login step that throws does not leave its section open.
    ~LoginSection() {
        if (!_tree.empty()) Benchmarker::EndTreeChild(_key, _tree);
    }
    // A copy would end the same section a second time when it is destroyed.
    LoginSection(const LoginSection&) = delete;
    LoginSection& operator=(const LoginSection&) = delete;

private:
    std::string _key;
    std::string _tree;
};

} // namespace

// The default clock setter takes milliseconds and passes on whole seconds; the integer division
// drops the rest, so 5999 ms becomes 5 s.
BackendClientService::BackendClientService()
    : _setTrustedUtcTime([](int64_t unixMs) { Brasswick::Core::DateTimeUtility::SetUtcTime(unixMs / 1000); }) {}

// The client may live longer than this service, and its delegates point at this object, so they
// have to be removed before it goes.
BackendClientService::~BackendClientService() { Unsubscribe(); }

// Gives the new client to the cache too, but leaves the error handlers on the client they were
// added to. Initialize moves them.
void BackendClientService::SetClientApi(std::shared_ptr<Halvix::IHalvixClientApi> clientApi) {
    _clientApi = std::move(clientApi);
    _cache.SetClientApi(_clientApi);
}

Engine::Task<void> BackendClientService::Initialize() {
    _cache.SetClientApi(_clientApi);
    Subscribe();
    co_return;
}

void BackendClientService::Subscribe() {
    // Removing first keeps a repeated Initialize from adding the handlers twice, which would
    // report one error two times. It also detaches them from a former client when none is bound
    // now.
    Unsubscribe();
    if (!_clientApi) {
        Engine::Log::Error("[BackendClientService][Initialize] No client API is bound");
        return;
    }
    _clientApi->AddOnExceptionOccured(Engine::MakeDelegate(this, &BackendClientService::HandleException));
    _clientApi->AddOnErrorOccured(Engine::MakeDelegate(this, &BackendClientService::HandleError));
    // Remembered apart from _clientApi, which SetClientApi can replace in the meantime;
    // Unsubscribe must reach the client that really holds the handlers.
    _subscribedApi = _clientApi;
}

void BackendClientService::Unsubscribe() {
    if (!_subscribedApi) return;
    // The delegates are built anew from the same object and methods as in Subscribe, so the pairs
    // here and there have to stay in step.
    _subscribedApi->RemoveOnExceptionOccured(Engine::MakeDelegate(this, &BackendClientService::HandleException));
    _subscribedApi->RemoveOnErrorOccured(Engine::MakeDelegate(this, &BackendClientService::HandleError));
    _subscribedApi.reset();
}

void BackendClientService::Tick() {
    // The simulator opens no session, yet its store is where a simulated run's progress lives.
    const bool session = (_playerInfo && _playerInfo->IsLogged()) || (_session && _session->simulated);
    // The configuration is read again on each tick, so an interval that arrives after the start
    // replaces the default one.
    _cache.Tick(session, Config().ticksForUpdate);
}

const BackendConfig& BackendClientService::Config() const {
    // The fallback is static because a reference to it is returned. Callers can therefore read
    // settings before the configuration has been loaded.
    static const BackendConfig defaults;
    if (_configService && _configService->BackendConfig) return *_configService->BackendConfig;
    return defaults;
}

Engine::Preferences& BackendClientService::Prefs() const { return _prefs ? *_prefs : Engine::Preferences::Default(); }

// Answers an empty string without a profile service. It is read afresh on each call, so a changed
// profile shows up here at once, though a session already fixed by Login keeps its file.
std::string BackendClientService::CustomId() const {
    std::string customId = _vantoraService ? _vantoraService->VantoraGamerID() : "";
    // The login credential: the log masks it wherever it shows up.
    Engine::Secrets::Set("custom id", customId);
    return customId;
}

std::shared_ptr<const Authenticate::CustomIdAuthenticationSource> BackendClientService::CustomIdSource() const {
    const std::shared_ptr<const Authenticate::CustomIdAuthenticationSource>& source =
        Config().customIdAuthenticationSource.shared();
    if (!source)
        Engine::Log::Error("[BackendClientService] The backend configuration names no customIdAuthenticationSource");
    // Null travels on from here: LoginWithSource turns it into a null result, and Login turns that
    // into a BackendLoginFail exception.
    return source;
}

// Login ------------------------------------------------------------------------

Engine::Task<void> BackendClientService::Login() {
    // Both restart flags are lowered before the first wait, so they are down even if this login
    // goes on to fail.
    _restarting = false;
    _restartDeferred = false;
    std::shared_ptr<LoginResult> result;
    {
        // The section is a local of the coroutine and lives across the wait, so the measured time
        // includes the server's answer.
        LoginSection section("LoginWithCustomId", _benchmarkKey);
        result = co_await LoginWithCustomId();
    }
    // A null result comes from a source that is not configured or not supported. It has no error
    // record to read, so it must be ruled out before the next test.
    if (!result)
        throw InitializeOperationCanceledException(CancelSource::BackendLoginFail,
                                                   "[BackendClientService][Login] The login gave no result");
    if (result->BackendError) {
        // The forced update is singled out with its own cancel source; any other code, the locally
        // built InvalidParams included, ends as BackendLoginFail with the record's message.
        if (result->BackendError->Code == ErrorCode::ForceUpdate)
            throw InitializeOperationCanceledException(CancelSource::AppForceUpdate, "App needs a force update");
        throw InitializeOperationCanceledException(CancelSource::BackendLoginFail,
                                                   result->BackendError->Message.value_or(std::string()));
    }
    // Fixed before the payload is parsed: MergeLoginUserData asks for the local file through the
    // session, and on a second login it would otherwise still get the previous session's path. A
    // refused login does not get this far and leaves the old session in place.
    _session = SessionNow();
    {
        LoginSection section("ParseLoginResult", _benchmarkKey);
        // Has to come before PostLogin, which compares the display name stored here with the
        // platform's user name.
        ParseLoginResult(result);
    }
    {
        LoginSection section("PostLogin", _benchmarkKey);
        co_await PostLogin();
    }
    // Raised last, so listeners find the player info and caches filled and the follow-up requests
    // answered.
    if (!OnLoginReady.IsEmpty()) OnLoginReady.Invoke();
}

Engine::Task<std::shared_ptr<LoginResult>> BackendClientService::LoginWithCustomId() {
    // Stored before the outcome is known, so a login that is refused leaves its type behind too.
    Prefs().SetString(LOGIN_TYPE, "CustomId");
    const std::string customId = CustomId();
    // Simulation mode is let through with a blank id; in a real run a blank id is stopped here,
    // before any request is built.
    if (IsBlank(customId) && !Halvix::SimulatedUserProgress::SimulationMode()) {
        // The refusal has the shape of a server's answer, so Login handles it in its BackendError
        // branch. With InvalidParams it throws BackendLoginFail carrying the message set below.
        auto refused = std::make_shared<LoginResult>();
        refused->BackendError = std::make_shared<BackendError>();
        refused->BackendError->Code = ErrorCode::InvalidParams;
        refused->BackendError->HttpStatus = "BadRequest";
        refused->BackendError->HttpCode = 400;
        refused->BackendError->Message = "[BackendClientService] No platform profile id to log in with";
        co_return refused;
    }
    co_return co_await LoginWithSource(CustomIdSource(), customId);
}

Engine::Task<std::shared_ptr<LoginResult>> BackendClientService::LoginWithSource(
    std::shared_ptr<const Authenticate::AuthenticationSource> source, std::string credentials) {
    if (!source) co_return nullptr;
    // The application's version goes along as ClientVersion. A missing client is not tested here;
    // the source's Require throws for it.
    co_return co_await source->LoginToAccount(_clientApi, std::move(credentials), Engine::Application::Version(),
                                              GetPlayerCombinedInfoRequestParams());
}

std::shared_ptr<BackendClientService::CombinedInfoRequestParams> BackendClientService::GetPlayerCombinedInfoRequestParams()
    const {
    // The configuration decides which parts the login answer should bring along. What is switched
    // off here may be absent from the payload, which is why ParseLoginResult tests the parts one
    // by one.
    const BackendConfig& config = Config();
    auto request = std::make_shared<CombinedInfoRequestParams>();
    request->GetTime = config.getTime;
    request->GetUrls = config.getUrls;
    request->GetPlayerCompensations = config.getPlayerCompensations;
    request->GetPlayerProfile = config.getPlayerProfile;
    request->GetPlayerStatistics = config.getPlayerStatistics;
    request->GetTitleData = config.getTitleData;
    request->GetTitleNews = config.getNews;
    request->GetUserAccountInfo = config.getUserAccountInfo;
    request->GetUserData = config.getUserData;
    request->GetUserInventory = config.getUserInventory;
    request->GetUserVirtualCurrency = config.getUserVirtualCurrency;
    request->GetContentVersion = config.getContentVersion;
    // Created without a condition and asks for the display name, the one profile field that
    // ParseLoginResult reads. Without it PostLogin might compare against an empty name and send a
    // needless rename.
    request->ProfileConstraints = std::make_shared<PlayerProfileViewConstraints>();
    request->ProfileConstraints->ShowDisplayName = true;
    return request;
}

// Spreads one login answer over the player info, the title info and the caches. A part that is
// absent leaves what was there before, so a second login with a smaller payload does not wipe
// earlier data.
void BackendClientService::ParseLoginResult(const std::shared_ptr<LoginResult>& result) {
    if (!result) return;
    if (_playerInfo) {
        // The id and the new-user flag belong to the result itself and are set even when no
        // payload came; an absent id becomes an empty string.
        _playerInfo->SetId(result->PlayerId.value_or(std::string()));
        _playerInfo->SetIsNewUser(result->NewlyCreated);
    }
    const auto& payload = result->InfoResultPayload;
    if (!payload) return;

    if (payload->Time && _setTrustedUtcTime) _setTrustedUtcTime.Invoke(payload->Time->ToUnixMs());
    // Once the Urls part is present both addresses are overwritten, and one missing inside it
    // becomes empty.
    if (payload->Urls && _titleInfo) {
        _titleInfo->TermsOfServiceUrl = payload->Urls->TermsOfServiceUrl.value_or(std::string());
        _titleInfo->PrivacyPolicyUrl = payload->Urls->PrivacyPolicyUrl.value_or(std::string());
    }
    if (payload->PlayerCompensations && _playerInfo) {
        std::vector<std::shared_ptr<CompensationInfo>> compensations;
        for (const auto& model : *payload->PlayerCompensations)
            if (model) compensations.push_back(CompensationInfo::FromModel(*model));
        // Replaces the whole list, so compensations from before that the server no longer names
        // disappear. Null entries were skipped above.
        _playerInfo->SetCompensations(std::move(compensations));
    }
    if (payload->UserData) MergeLoginUserData(*payload->UserData);
    // Merged key by key: with a=1 and b=2 cached, a login that brings b=3 leaves a=1 and b=3.
    if (payload->TitleData)
        for (const auto& [key, value] : *payload->TitleData) _titleData[key] = value;
    if (payload->TitleNews && _playerInfo) {
        auto news = _playerInfo->News();
        for (const auto& item : *payload->TitleNews)
            if (item) news.push_back(NewsInfo::FromModel(*item));
        _playerInfo->SetNews(std::move(news));
    }
    if (payload->PlayerProfile && _playerInfo)
        _playerInfo->SetName(payload->PlayerProfile->DisplayName.value_or(std::string()));
    if (payload->AccountInfo) _accountInfo = payload->AccountInfo;
    // Taken over as a whole, unlike the currencies below, where a code absent from the answer
    // keeps its earlier balance.
    if (payload->UserInventory) _userInventory = payload->UserInventory;
    if (payload->UserVirtualCurrency)
        for (const auto& [code, balance] : *payload->UserVirtualCurrency) _userVirtualCurrencies[code] = balance;
    // Indexed by name for GetPlayerStatistic. Of two entries with the same name the later one
    // stays, and an entry without a name is filed under the empty string.
    if (payload->PlayerStatistics)
        for (const auto& statistic : *payload->PlayerStatistics)
            if (statistic) _playerStatisticsDict[statistic->StatisticName.value_or(std::string())] = statistic;
    // An empty version counts as no version and does not overwrite the one already known.
    if (payload->ContentVersion && !payload->ContentVersion->empty() && _playerInfo)
        _playerInfo->SetContentVersion(payload->ContentVersion);
}

// Brings together the unsent records of the last run and the server's records. The file is taken
// into the cache first, so that the merge has both sides before it decides which record stays.
void BackendClientService::MergeLoginUserData(const std::map<std::string, std::shared_ptr<UserDataRecord>>& server) {
    const std::filesystem::path path = LocalSavePath();
    // An empty path means no file name could be formed. The server's records are then merged all
    // the same, and the write at the end does nothing.
    if (!path.empty()) _cache.TakeDirtyFile(path, true);
    _cache.MergeLogin(server, std::nullopt);
    // What the server's later records replaced leaves the file; the rest stays on disk.
    KeepDirtyDataInLocalSave(true);
}

// Runs the requests that follow a login and waits for them together. Either may be left out, and
// with neither there is nothing to wait for.
Engine::Task<void> BackendClientService::PostLogin() {
    std::vector<Engine::Task<void>> tasks;
    const std::string userName = _platformService ? _platformService->UserName() : std::string();
    const std::string currentName = _playerInfo ? _playerInfo->Name() : std::string();
    // A platform that gives no name must not blank the stored one, and an equal name needs no
    // request. For example, "Ann" against a stored "Ann" sends nothing.
    if (!userName.empty() && userName != currentName) {
        // Only the request matters here; its answer is not inspected.
        tasks.push_back(Ignoring(UpdateUserTitleDisplayName(userName)));
    }
    // No version asks for the default catalog, and the version in the answer is then remembered as
    // _defaultCatalog.
    if (Config().getDefaultCatalog) tasks.push_back(DownloadCatalogItems(std::nullopt));
    if (!tasks.empty()) co_await Engine::WhenAll(std::move(tasks));
}

// User data ----------------------------------------------------------------------

std::vector<std::string> BackendClientService::UserDataKeys() const {
    // A copy of the keys, so a caller can update or remove entries while walking through the list.
    std::vector<std::string> keys;
    keys.reserve(_cache.UserData().size());
    for (const auto& entry : _cache.UserData()) keys.push_back(entry.first);
    return keys;
}

// This and the calls below go straight to the cache; none of them contacts the backend itself.
// Changes are sent by the cache's Tick or by SaveDirtyUserData.
std::string BackendClientService::GetUserData(const std::string& key, bool compressed) {
    return _cache.GetUserData(key, compressed);
}

void BackendClientService::UpdateUserData(const std::string& key, const std::string& data, bool compress) {
    _cache.UpdateUserData(key, data, compress);
}

void BackendClientService::UpdateUserData(const std::map<std::string, std::string>& data, bool compress) {
    _cache.UpdateUserData(data, compress);
}

void BackendClientService::RemoveUserData(const std::string& key) { _cache.RemoveUserData(key); }

void BackendClientService::RemoveUserData(const std::vector<std::string>& keys) { _cache.RemoveUserData(keys); }

// Works out the mode and the matching local file from the present settings. The path stays empty
// when the name would be too long, and the save functions then leave the disk alone.
BackendClientService::Session BackendClientService::SessionNow() const {
    Session session;
    session.simulated = Halvix::SimulatedUserProgress::SimulationMode();
    if (!session.simulated) {
        session.localSave = SavedDirtyUserDataPath();
        return session;
    }
    // A simulated account's file is named after its prefix and not after the profile id, which
    // keeps simulated progress apart from a real player's unsent data.
    const std::string prefix = Halvix::SimulatedUserProgress::AccountPrefix();
    if (auto path = Halvix::SimulatedUserProgress::DirtyFilePath(Engine::Paths::PersistentDataPath(), prefix))
        session.localSave = *path;
    else
        Engine::Log::Error("[BackendClientService] The simulated account's prefix is too long for a dirty-data file name");
    return session;
}

// After a login the stored session answers, so a later change of mode or profile does not redirect
// unsent data to another file. Before the first login it is worked out on each call.
BackendClientService::Session BackendClientService::CurrentSession() const { return _session ? *_session : SessionNow(); }

std::filesystem::path BackendClientService::LocalSavePath() const { return CurrentSession().localSave; }

Engine::Task<bool> BackendClientService::ClearAllUserData() {
    if (!_clientApi) {
        Engine::Log::Error("[BackendClientService][ClearAllUserData] No backend to clear the user data on");
        co_return false;
    }
    // The server is cleared first. If that fails, the local records and the file are still
    // complete and the call can be repeated.
    std::shared_ptr<ResultCommon> result = co_await _clientApi->ClearAllUserData(std::make_shared<RequestCommon>());
    // The error record was already reported through OnErrorOccured.
    if (!result || result->BackendError) co_return false;
    // Nothing the player had is kept to be sent again: not the unsent
    // records, nor the file that would bring them back on the next start.
    _cache.ClearAll();
    // The cache is empty now, so writing it out removes what the file still held.
    KeepDirtyDataInLocalSave(true);
    co_return true;
}

Engine::Task<void> BackendClientService::DownloadUserData(std::vector<std::string> keys) {
    if (!_clientApi) co_return;
    auto request = std::make_shared<GetUserDataRequest>();
    // The keys are passed on as given; an empty list is not treated specially here.
    request->Keys = std::move(keys);
    std::shared_ptr<GetUserDataResult> result = co_await _clientApi->GetUserData(request);
    if (!result || result->BackendError || !result->Data) co_return;
    // A null record or one without a value is cached as an empty string. Keys that the answer does
    // not mention keep their cached value.
    for (const auto& [key, record] : *result->Data)
        _cache.SetCachedValue(key, record && record->Value ? *record->Value : std::string());
}

Engine::Task<void> BackendClientService::SaveDirtyUserData() { return _cache.SaveDirtyUserData(); }

std::filesystem::path BackendClientService::SavedDirtyUserDataPath() const {
    auto path = Halvix::UserDataCache::DirtyFilePath(Engine::Paths::PersistentDataPath(), CustomId());
    // The log line leaves the id out, since it is the login credential. The empty path returned
    // here is what the callers test for.
    if (!path) {
        Engine::Log::Error("[BackendClientService] The platform profile id is too long for a dirty-data file name");
        return {};
    }
    return *path;
}

// Writes the unsent records to the session's file. The sequence mark leaves out what
// RemoveLocalSave gave up: with a mark of 12, a record written as number 13 is kept and number 12
// is not. Without a given-up save the mark is 0.
void BackendClientService::KeepDirtyDataInLocalSave(bool durable) {
    const std::filesystem::path path = LocalSavePath();
    if (path.empty()) return;
    // After the local save was given up only what was written since goes to the file.
    _cache.WriteDirtyFile(path, _localDirtyUserDataSaved ? _givenUpAtSequence : 0, durable);
}

// Saves what is unsent in a form that the next start finds. In a real run that is the file alone;
// a simulated run also sends the values to its own store.
void BackendClientService::SaveDirtyDataToLocalSave() {
    // The simulator answers at once, so the values are in its store before this goes on.
    if (CurrentSession().simulated) SaveDirtyUserData();
    // Comes after the send, so records that the simulator has already accepted need not be written
    // to the file again.
    KeepDirtyDataInLocalSave(true);
}

void BackendClientService::LoadDirtyDataFromLocalSave() {
    const std::filesystem::path path = LocalSavePath();
    if (path.empty()) return;
    // An earlier write may still be under way; asking whether the file exists before it is done
    // could give an outdated answer.
    _cache.WaitForDirtyFile();
    if (!Engine::Files::Exists(path)) return;
    // The mark is cleared before the file is taken in, so that the rewrite below covers all unsent
    // records and not just those written after an earlier RemoveLocalSave.
    _localDirtyUserDataSaved = false;
    _givenUpAtSequence = 0;
    _cache.TakeDirtyFile(path, true);
    // Writes the combined records back, so the file stays on disk for as long as they have not
    // been sent.
    KeepDirtyDataInLocalSave(true);
}

// Gives up the local file but not the cache: the unsent records stay in memory and can still be
// sent. The next LoadDirtyDataFromLocalSave that finds a file lifts the mark again.
void BackendClientService::RemoveLocalSave() {
    _localDirtyUserDataSaved = true;
    _givenUpAtSequence = _cache.WriteSequence();
    // Nothing is written after the mark yet: the file goes.
    KeepDirtyDataInLocalSave(true);
}

// Deletes the dirty-data files of all accounts, not just the current one's, by scanning the folder
// for their names. The cache in memory is not touched, so a later save can create a file again.
void BackendClientService::DeleteSavedDirtyUserDataPath() {
    const std::filesystem::path folder = Engine::Paths::PersistentDataPath();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    // With the error argument a folder that cannot be opened gives an empty range instead of an
    // exception, and nothing is deleted.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = entry.path().filename().string();
        // The simulated accounts' names hold it too.
        if (entry.path().extension() == ".json" && name.find(SAVE_USER_DATA_DIRTY_KEY) != std::string::npos)
            Engine::Files::Delete(entry.path());
    }
}

// Other calls ----------------------------------------------------------------------

Engine::Task<bool> BackendClientService::UpdateUserTitleDisplayName(std::string displayName) {
    // Without a client the answer is the same false as for a refused request. Success does not
    // change the name in the player info.
    if (!_clientApi) co_return false;
    auto request = std::make_shared<UpdateUserTitleDisplayNameRequest>();
    request->DisplayName = std::move(displayName);
    std::shared_ptr<UpdateUserTitleDisplayNameResult> result = co_await _clientApi->UpdateUserTitleDisplayName(request);
    co_return result && !result->BackendError;
}

Engine::Task<void> BackendClientService::DownloadCatalogItems(std::optional<std::string> catalogVersion) {
    if (!_clientApi) co_return;
    // Noted before catalogVersion is moved into the request below, after which it could no longer
    // be asked.
    const bool askedDefault = !catalogVersion.has_value();
    auto request = std::make_shared<GetCatalogItemsRequest>();
    request->CatalogVersion = std::move(catalogVersion);
    std::shared_ptr<GetCatalogItemsResult> result = co_await _clientApi->GetCatalogItems(request);
    if (!result || result->BackendError) co_return;
    const std::string version = result->CatalogVersion.value_or(std::string());
    // Only a request without a version may set the default. Fetching a named older catalog must
    // not make it the one that GetCatalogItems answers with.
    if (askedDefault) _defaultCatalog = version;
    // Filed under the version the server reports, which need not be the one asked for. An answer
    // without a list is stored as an empty catalog and counts as cached.
    _catalogItems[version] = result->Catalog.value_or(std::vector<std::shared_ptr<CatalogItem>>{});
}

Engine::Task<std::shared_ptr<ExecuteCloudCodeResult>> BackendClientService::ExecuteCloudCode(std::string functionName,
                                                                                             AnyValue parameters) {
    if (!_clientApi) co_return nullptr;
    auto request = std::make_shared<ExecuteCloudCodeRequest>();
    request->FunctionName = std::move(functionName);
    request->FunctionParameter = std::move(parameters);
    // The result is handed back as it came, so the caller has to check both for null and for an
    // error record.
    co_return co_await _clientApi->ExecuteCloudCode(request);
}

} // namespace Brasswick::Core::Backend

// Remaining calls -------------------------------------------------------------------

namespace Brasswick::Core::Backend {

namespace {

// A call counts as done when a result came back without an error record.
template <class R>
bool Succeeded(const std::shared_ptr<R>& result) {
    // Tests the pointer first, so a null result counts as a failure like any other. Callers may
    // read the result's fields once this has returned true.
    return result && !result->BackendError;
}

} // namespace

Engine::Task<BackendClientService::LeaderBoard> BackendClientService::GetLeaderBoard(std::string statisticName,
                                                                                     int32_t startPosition,
                                                                                     int32_t maxResults) {
    // A missing client, a lost answer and a refusal all give nullopt here and in the boards below,
    // so a caller can tell a failure from a board without entries.
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetLeaderBoardRequest>();
    request->StatisticName = std::move(statisticName);
    request->StartPosition = startPosition;
    request->MaxResultsCount = maxResults;
    std::shared_ptr<GetLeaderBoardResult> result = co_await _clientApi->GetLeaderBoard(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Leaderboard;
}

// Takes no start position, unlike GetLeaderBoard, because the board is placed around a player.
Engine::Task<BackendClientService::LeaderBoard> BackendClientService::GetLeaderBoardAroundPlayer(
    std::string statisticName, int32_t maxResults, std::string playerId) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetLeaderBoardAroundPlayerRequest>();
    request->StatisticName = std::move(statisticName);
    request->MaxResultsCount = maxResults;
    // No id: the board around the logged-in player.
    if (!playerId.empty()) request->PlayerId = std::move(playerId);
    std::shared_ptr<GetLeaderBoardAroundPlayerResult> result = co_await _clientApi->GetLeaderBoardAroundPlayer(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Leaderboard;
}

Engine::Task<BackendClientService::LeaderBoard> BackendClientService::GetFriendLeaderBoard(std::string statisticName,
                                                                                           int32_t startPosition,
                                                                                           int32_t maxResults) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetFriendLeaderBoardRequest>();
    request->StatisticName = std::move(statisticName);
    request->StartPosition = startPosition;
    request->MaxResultsCount = maxResults;
    // The friends' board comes back in the same result type as the general one, although its
    // request type is its own.
    std::shared_ptr<GetLeaderBoardResult> result = co_await _clientApi->GetFriendLeaderBoard(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Leaderboard;
}

Engine::Task<BackendClientService::LiveEventLeaderBoard> BackendClientService::GetLiveEventLeaderBoard(
    std::string liveEventId) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetLiveEventLeaderBoardRequest>();
    request->LiveEventId = std::move(liveEventId);
    std::shared_ptr<GetLiveEventLeaderBoardResult> result = co_await _clientApi->GetLiveEventLeaderBoard(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Leaderboard;
}

// Shares its result type with GetLiveEventLeaderBoard, while the request adds the size limit and
// the optional player.
Engine::Task<BackendClientService::LiveEventLeaderBoard> BackendClientService::GetLiveEventLeaderBoardAroundPlayer(
    std::string liveEventId, int32_t maxResults, std::string playerId) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetLiveEventLeaderBoardAroundPlayerRequest>();
    request->LiveEventId = std::move(liveEventId);
    request->MaxResultsCount = maxResults;
    // No id: the board around the logged-in player.
    if (!playerId.empty()) request->PlayerId = std::move(playerId);
    std::shared_ptr<GetLiveEventLeaderBoardResult> result =
        co_await _clientApi->GetLiveEventLeaderBoardAroundPlayer(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Leaderboard;
}

Engine::Task<BackendClientService::LiveEventLeaderBoard> BackendClientService::GetFriendLiveEventLeaderBoard(
    std::string liveEventId, int32_t startPosition, int32_t maxResults) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetFriendLiveEventLeaderBoardRequest>();
    request->LiveEventId = std::move(liveEventId);
    request->StartPosition = startPosition;
    request->MaxResultsCount = maxResults;
    std::shared_ptr<GetLiveEventLeaderBoardResult> result = co_await _clientApi->GetFriendLiveEventLeaderBoard(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Leaderboard;
}

Engine::Task<BackendClientService::LiveEvents> BackendClientService::GetLiveEvents(double startOffset) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetLiveEventsRequest>();
    // Passed on as it is; its unit and sign are a matter for the endpoint and are not checked
    // here.
    request->StartOffset = startOffset;
    std::shared_ptr<GetLiveEventsResult> result = co_await _clientApi->GetLiveEvents(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->Events;
}

Engine::Task<std::shared_ptr<LiveEventModel>> BackendClientService::JoinLiveEvent(std::string eventId) {
    if (!_clientApi) co_return nullptr;
    auto request = std::make_shared<JoinLiveEventRequest>();
    request->EventId = std::move(eventId);
    std::shared_ptr<JoinLiveEventResult> result = co_await _clientApi->JoinLiveEvent(request);
    // Null stands for a failure. The event in a successful answer is returned without being stored
    // in this service.
    if (!Succeeded(result)) co_return nullptr;
    co_return result->Event;
}

Engine::Task<bool> BackendClientService::UpdateLiveEventProgress(std::string eventId, double value, AnyValue extraData) {
    if (!_clientApi) co_return false;
    auto request = std::make_shared<UpdateLiveEventProgressRequest>();
    request->EventId = std::move(eventId);
    request->Value = value;
    // The request holds the extra data as text, so the value is turned into JSON first.
    request->ExtraData = Engine::Json::Dump(extraData);
    std::shared_ptr<UpdateLiveEventProgressResult> result = co_await _clientApi->UpdateLiveEventProgress(request);
    // The answer is reduced to done or not done. The code and message of a refusal reach the
    // handlers subscribed in Subscribe, not the caller.
    co_return Succeeded(result);
}

Engine::Task<bool> BackendClientService::FinishLiveEvent(std::string eventId) {
    if (!_clientApi) co_return false;
    auto request = std::make_shared<FinishLiveEventRequest>();
    request->EventId = std::move(eventId);
    std::shared_ptr<FinishLiveEventResult> result = co_await _clientApi->FinishLiveEvent(request);
    co_return Succeeded(result);
}

Engine::Task<bool> BackendClientService::UpdatePlayerStatistics(std::vector<std::shared_ptr<StatisticUpdate>> statistics) {
    if (!_clientApi) co_return false;
    auto request = std::make_shared<UpdatePlayerStatisticsRequest>();
    // The list is sent as one request. A success does not touch _playerStatisticsDict;
    // GetPlayerStatistics is the call that refreshes it.
    request->Statistics = std::move(statistics);
    std::shared_ptr<UpdatePlayerStatisticsResult> result = co_await _clientApi->UpdatePlayerStatistics(request);
    co_return Succeeded(result);
}

// Wraps the single value in a list of one and uses the call above, so both share its handling of a
// missing client and of errors.
Engine::Task<bool> BackendClientService::UpdatePlayerStatistic(std::string statisticName, int32_t value) {
    auto update = std::make_shared<StatisticUpdate>();
    update->StatisticName = std::move(statisticName);
    update->Value = value;
    std::vector<std::shared_ptr<StatisticUpdate>> updates{update};
    co_return co_await UpdatePlayerStatistics(std::move(updates));
}

Engine::Task<List<std::shared_ptr<PlayerStatisticVersion>>> BackendClientService::GetPlayerStatisticVersions(
    std::string statisticName) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetPlayerStatisticVersionsRequest>();
    request->StatisticName = std::move(statisticName);
    std::shared_ptr<GetPlayerStatisticVersionsResult> result = co_await _clientApi->GetPlayerStatisticVersions(request);
    if (!Succeeded(result)) co_return std::nullopt;
    co_return result->StatisticVersions;
}

Engine::Task<BackendClientService::Statistics> BackendClientService::GetPlayerStatistics(
    std::vector<std::string> statisticNames, std::vector<std::shared_ptr<StatisticNameVersion>> nameVersions) {
    if (!_clientApi) co_return std::nullopt;
    auto request = std::make_shared<GetPlayerStatisticsRequest>();
    // The names are set even when the list is empty, whereas the versions below stay unset if
    // there are none.
    request->StatisticNames = std::move(statisticNames);
    if (!nameVersions.empty()) request->StatisticNameVersions = std::move(nameVersions);
    std::shared_ptr<GetPlayerStatisticsResult> result = co_await _clientApi->GetPlayerStatistics(request);
    if (!Succeeded(result)) co_return std::nullopt;
    // Besides being returned, the values go into the dictionary, which is what lets
    // GetPlayerStatistic find its statistic after awaiting this call. A null list leaves the
    // dictionary as it was.
    if (result->Statistics)
        for (const auto& statistic : *result->Statistics)
            if (statistic) _playerStatisticsDict[statistic->StatisticName.value_or(std::string())] = statistic;
    co_return result->Statistics;
}

// Answers from the dictionary without a request if the name is known, whatever the age of the
// value. To get a fresh one, call GetPlayerStatistics.
Engine::Task<std::shared_ptr<StatisticValue>> BackendClientService::GetPlayerStatistic(std::string statisticName) {
    if (auto cached = _playerStatisticsDict.find(statisticName); cached != _playerStatisticsDict.end())
        co_return cached->second;
    // The name is copied into the list and not moved, as it is needed again for the lookup after
    // the wait.
    std::vector<std::string> names{statisticName};
    Statistics fetched = co_await GetPlayerStatistics(std::move(names), {});
    if (!fetched || fetched->empty()) co_return nullptr;
    // The dictionary is searched again because the answer may hold other names: asked for "wins"
    // and given only "losses", this finds nothing and returns null.
    auto cached = _playerStatisticsDict.find(statisticName);
    co_return cached == _playerStatisticsDict.end() ? nullptr : cached->second;
}

Engine::Task<bool> BackendClientService::RegisterFirebaseNotificationToken(std::string token) {
    if (!_clientApi) co_return false;
    auto request = std::make_shared<RegisterFirebaseNotificationTokenRequest>();
    request->Token = std::move(token);
    std::shared_ptr<RegisterFirebaseNotificationTokenResult> result =
        co_await _clientApi->RegisterFirebaseNotificationToken(request);
    co_return Succeeded(result);
}

Engine::Task<std::shared_ptr<UserAccountInfo>> BackendClientService::GetAccountInfo() {
    // The login's account info is preferred, so a request is made only when the login brought
    // none.
    if (_accountInfo) co_return _accountInfo;
    if (!_clientApi) co_return nullptr;
    auto request = std::make_shared<GetAccountInfoRequest>();
    request->PlayerId = _playerInfo ? _playerInfo->Id() : std::string();
    std::shared_ptr<GetAccountInfoResult> result = co_await _clientApi->GetAccountInfo(request);
    if (!Succeeded(result)) co_return nullptr;
    // The fetched info is returned without being kept in _accountInfo, so the next call asks
    // again.
    co_return result->AccountInfo;
}

// Returns either the files or a text saying why there are none. The causes are told apart in
// order: no client, no answer, a refusal and an answer without a list.
Engine::Task<BackendClientService::ContentFiles> BackendClientService::ListContentManagementFiles(std::string version) {
    ContentFiles answer;
    if (!_clientApi) {
        answer.Error = "there is no backend client";
        co_return answer;
    }
    auto request = std::make_shared<ListContentManagementFilesRequest>();
    request->Version = std::move(version);
    Engine::Task<std::shared_ptr<ListContentManagementFilesResult>> call = _clientApi->ListContentManagementFiles(request);
    std::shared_ptr<ListContentManagementFilesResult> result = co_await call;
    if (!result) {
        answer.Error = "the backend gave no answer";
    } else if (result->BackendError) {
        // The server's own message is preferred; the fixed text steps in so that Error is not left
        // without one when the record has no message.
        answer.Error = result->BackendError->Message.value_or("the backend refused the request");
    } else if (!result->Files) {
        answer.Error = "the answer lists no files";
    } else {
        answer.Files = *result->Files;
    }
    co_return answer;
}

Engine::Task<void> BackendClientService::SetKochavaPlayerData(std::string deviceId) {
    // An empty id is not sent, so a device whose id is unknown does not overwrite anything on the
    // server.
    if (!_clientApi || deviceId.empty()) co_return;
    auto request = std::make_shared<SetKochavaPlayerDataRequest>();
    request->DeviceId = std::move(deviceId);
    co_await _clientApi->SetKochavaPlayerData(request);
}

// Looks in the cache, downloads the key if it is missing, then looks again. The cache keeps the
// text as the server sent it, so a packed value is unpacked on each call that asks for it.
Engine::Task<std::string> BackendClientService::GetTitleData(std::string key, bool compressed) {
    if (!_titleData.contains(key)) {
        std::vector<std::string> keys{key};
        co_await DownloadTitleData(std::move(keys));
    }
    auto found = _titleData.find(key);
    // The download did not bring the key. The caller gets an empty string, the same as for a value
    // that does not unpack, but without the log entry.
    if (found == _titleData.end()) co_return std::string();
    if (!compressed) co_return found->second;
    TextUtility::UnzipResult unzipped = TextUtility::Unzip(found->second);
    if (!unzipped) {
        Engine::Log::Error("[BackendClientService][GetTitleData] The title data \"" + key +
                           "\" does not unpack: " + unzipped.error);
        co_return std::string();
    }
    co_return unzipped.text;
}

Engine::Task<void> BackendClientService::DownloadTitleData(std::vector<std::string> keys) {
    if (!_clientApi) co_return;
    auto request = std::make_shared<GetTitleDataRequest>();
    request->Keys = std::move(keys);
    std::shared_ptr<GetTitleDataResult> result = co_await _clientApi->GetTitleData(request);
    if (!Succeeded(result) || !result->Data) co_return;
    // Adds to the cache or overwrites key by key; titles that were not asked for stay cached.
    for (const auto& [key, value] : *result->Data) _titleData[key] = value;
}

Engine::Task<void> BackendClientService::GetTitleNews(int32_t count) {
    // The list starts empty and is handed over at the end in any case, so without a client or
    // after a failed request the player info ends up with no news.
    std::vector<std::shared_ptr<NewsInfo>> news;
    if (_clientApi) {
        auto request = std::make_shared<GetTitleNewsRequest>();
        request->Count = count;
        std::shared_ptr<GetTitleNewsResult> result = co_await _clientApi->GetTitleNews(request);
        if (Succeeded(result) && result->News)
            for (const auto& item : *result->News)
                if (item) news.push_back(NewsInfo::FromModel(*item));
    }
    if (_playerInfo) _playerInfo->SetNews(std::move(news));
}

Engine::Task<void> BackendClientService::GetPlayerContentManagementVersion() {
    if (!_clientApi) co_return;
    std::shared_ptr<GetPlayerContentManagementVersionResult> result =
        co_await _clientApi->GetPlayerContentManagementVersion(std::make_shared<GetPlayerContentManagementVersionRequest>());
    // The player info is checked after the wait; without one the answer is dropped.
    if (Succeeded(result) && _playerInfo) _playerInfo->SetContentVersion(result->Version);
}

Engine::Task<void> BackendClientService::GetCompensation() {
    if (!_clientApi) co_return;
    std::shared_ptr<GetPlayerCompensationResult> result =
        co_await _clientApi->GetPlayerCompensation(std::make_shared<GetPlayerCompensationRequest>());
    // A failed request leaves the present list alone. A successful answer without a list is
    // different: it means there are none, and an empty list is set below.
    if (!Succeeded(result) || !_playerInfo) co_return;
    std::vector<std::shared_ptr<CompensationInfo>> compensations;
    if (result->Compensations)
        for (const auto& model : *result->Compensations)
            if (model) compensations.push_back(CompensationInfo::FromModel(*model));
    _playerInfo->SetCompensations(std::move(compensations));
}

Engine::Task<bool> BackendClientService::CollectPlayerCompensation(std::string compensationId) {
    if (!_clientApi) co_return false;
    auto request = std::make_shared<CollectPlayerCompensationRequest>();
    // Copied and not moved, because the id is compared with the player's list after the answer.
    request->CompensationId = compensationId;
    std::shared_ptr<CollectPlayerCompensationResult> result = co_await _clientApi->CollectPlayerCompensation(request);
    if (!Succeeded(result)) co_return false;
    if (_playerInfo) {
        // Built from the list as it stands after the wait, so changes made in the meantime are
        // kept. With ids 1, 2 and 3 and 2 collected, 1 and 3 remain; null entries are dropped as
        // well.
        std::vector<std::shared_ptr<CompensationInfo>> kept;
        for (const auto& compensation : _playerInfo->Compensations())
            if (compensation && compensation->Id != compensationId) kept.push_back(compensation);
        _playerInfo->SetCompensations(std::move(kept));
    }
    co_return true;
}

Engine::Task<std::optional<BackendClientService::CatalogList>> BackendClientService::GetCatalogItems(
    std::optional<std::string> catalogVersion) {
    // A given version wins over the default. Before the first default download there is neither,
    // so the cache is skipped and a request follows.
    std::optional<std::string> version = catalogVersion ? catalogVersion : _defaultCatalog;
    if (version)
        if (auto cached = _catalogItems.find(*version); cached != _catalogItems.end()) co_return cached->second;
    // Passes on the caller's argument and not the version chosen above, so that a default request
    // stays one and can update _defaultCatalog.
    co_await DownloadCatalogItems(catalogVersion);
    // For the default catalog, the version the download reported.
    if (!catalogVersion) version = _defaultCatalog;
    if (!version) co_return std::nullopt;
    auto cached = _catalogItems.find(*version);
    // If the server reports another version than the one asked for, the catalog is stored under
    // that other name. Asking for "2" and getting "3" therefore ends here with nullopt.
    if (cached == _catalogItems.end()) co_return std::nullopt;
    co_return cached->second;
}

Engine::Task<void> BackendClientService::GetTime() {
    // Without a client the trusted clock is left as it is, just as it is after a failed request.
    if (!_clientApi) co_return;
    std::shared_ptr<GetTimeResult> result = co_await _clientApi->GetTime(std::make_shared<GetTimeRequest>());
    // Without the server's answer the trusted clock keeps what it had; the
    // device clock is exactly what it is there to distrust.
    if (Succeeded(result) && _setTrustedUtcTime) _setTrustedUtcTime.Invoke(result->Time.ToUnixMs());
}

// Account linking -----------------------------------------------------------------

Engine::Task<std::shared_ptr<LinkAccountResult>> BackendClientService::LinkToAccount(
    std::shared_ptr<const Authenticate::AuthenticationSource> source, std::string credentials, bool forceLink,
    bool isNew) {
    // For a new account the source must allow linking. With linkToNewAccounts false, isNew true
    // sends nothing and gives null, while isNew false goes on to the request.
    if (!source || (isNew && !source->linkToNewAccounts)) co_return nullptr;
    co_return co_await source->LinkToAccount(_clientApi, std::move(credentials), forceLink);
}

Engine::Task<void> BackendClientService::UnlinkFromAccount(std::shared_ptr<const Authenticate::AuthenticationSource> source) {
    if (!source) co_return;
    // The result is dropped, so a caller cannot tell from this task whether the link was removed.
    co_await source->UnlinkFromAccount(_clientApi);
}

// Signs in to the platform if needed, then links the account with the code obtained. A null result
// can mean no sign-in, no source or a new account that may not be linked.
Engine::Task<std::shared_ptr<LinkAccountResult>> BackendClientService::LinkWithPlatform(bool forceLink, bool isNew) {
    std::string credentials = co_await GetPlatformCredential();
    if (credentials.empty()) co_return nullptr;
    // Reached only with a credential in hand, and written before the link is tried; a refused link
    // does not bring the old value back.
    Prefs().SetString(IGNORE_PLATFORM_LOGIN_PLAYER_PREF, "false");
    co_return co_await LinkToAccount(Config().googlePlayAuthenticationSource.shared(), std::move(credentials), forceLink,
                                     isNew);
}

Engine::Task<void> BackendClientService::UnlinkFromPlatform() {
    // No sign-in is started for the sake of an unlink. Without an authenticated player nothing is
    // sent.
    if (!_platformService || !_platformService->IsAuthenticated()) co_return;
    co_await UnlinkFromAccount(Config().googlePlayAuthenticationSource.shared());
}

// Waits for the social login without a time limit of its own. An empty string stands for no
// credential, and LinkWithFacebook then sends nothing.
Engine::Task<std::string> BackendClientService::GetFacebookCredential() {
    if (!_socialLogin) co_return std::string();
    Engine::Task<std::string> login = _socialLogin->Login();
    co_return co_await login;
}

Engine::Task<std::shared_ptr<LinkAccountResult>> BackendClientService::LinkWithFacebook(bool forceLink, bool isNew) {
    std::string credentials = co_await GetFacebookCredential();
    if (credentials.empty()) co_return nullptr;
    co_return co_await LinkToAccount(Config().facebookAuthenticationSource.shared(), std::move(credentials), forceLink,
                                     isNew);
}

Engine::Task<void> BackendClientService::UnlinkFromFacebook() {
    if (!_socialLogin || _socialLogin->IsLoggedIn()) co_return;
    co_await UnlinkFromAccount(Config().facebookAuthenticationSource.shared());
}

Engine::Task<std::shared_ptr<LinkAccountResult>> BackendClientService::LinkWithCustomId(bool forceLink, bool isNew) {
    // Uses the same id as the login and needs no sign-in step. A missing source gives null without
    // the log entry that CustomIdSource would write.
    co_return co_await LinkToAccount(Config().customIdAuthenticationSource.shared(), CustomId(), forceLink, isNew);
}

Engine::Task<void> BackendClientService::UnlinkFromCustomId() {
    // Goes through the source's lookup, so the id removed is the one the backend holds and not the
    // present profile id.
    co_await UnlinkFromAccount(Config().customIdAuthenticationSource.shared());
}

// Gives the platform's credential, signing in first if necessary. The sign-in runs against
// TimeOut, so that a dialog left unanswered does not hold up the caller for good.
Engine::Task<std::string> BackendClientService::GetPlatformCredential() {
    if (!_platformService) co_return std::string();
    if (_platformService->IsAuthenticated()) co_return _platformService->UserCredentials();
    // The tasks stay in this vector for the whole wait, and the index that WhenAny returns refers
    // to their order here: 0 is the sign-in, 1 the timeout.
    std::vector<Engine::Task<bool>> racers;
    racers.push_back(_platformService->SignIn());
    racers.push_back(TimeOut());
    Engine::Task<size_t> first = Engine::WhenAny(racers);
    const size_t winner = co_await first;
    const Engine::Task<bool>& finished = racers[winner];
    // Success is tested before the result is read, so a sign-in that ended with an error counts as
    // not signed in. If the timeout wins, index 1 holds false and the answer is an empty string.
    const bool signedIn = finished.IsCompletedSuccessfully() && finished.Result();
    co_return signedIn ? _platformService->UserCredentials() : std::string();
}

Engine::Task<bool> BackendClientService::TimeOut() {
    co_await Engine::SecondsRealtime(static_cast<float>(TIMEOUT_IN_SECONDS));
    // False makes the timeout read like a refused sign-in, so the race above needs no separate
    // case for it.
    co_return false;
}

} // namespace Brasswick::Core::Backend
