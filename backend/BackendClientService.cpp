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

#include <algorithm>

namespace Brasswick::Core::Backend {

using namespace Halvix::Client::Models;
using Halvix::Common::ErrorCode;
using CancelSource = InitializeOperationCanceledException::CancelSource;

namespace {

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
    LoginSection(std::string key, const std::string& tree) : _key(std::move(key)), _tree(tree) {
        if (!_tree.empty()) Benchmarker::BeginTreeChild(_key, _tree);
    }
    ~LoginSection() {
        if (!_tree.empty()) Benchmarker::EndTreeChild(_key, _tree);
    }
    LoginSection(const LoginSection&) = delete;
    LoginSection& operator=(const LoginSection&) = delete;

private:
    std::string _key;
    std::string _tree;
};

} // namespace

BackendClientService::BackendClientService()
    : _setTrustedUtcTime([](int64_t unixMs) { Brasswick::Core::DateTimeUtility::SetUtcTime(unixMs / 1000); }) {}

BackendClientService::~BackendClientService() { Unsubscribe(); }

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
    Unsubscribe();
    if (!_clientApi) {
        Engine::Log::Error("[BackendClientService][Initialize] No client API is bound");
        return;
    }
    _clientApi->AddOnExceptionOccured(Engine::MakeDelegate(this, &BackendClientService::HandleException));
    _clientApi->AddOnErrorOccured(Engine::MakeDelegate(this, &BackendClientService::HandleError));
    _subscribedApi = _clientApi;
}

void BackendClientService::Unsubscribe() {
    if (!_subscribedApi) return;
    _subscribedApi->RemoveOnExceptionOccured(Engine::MakeDelegate(this, &BackendClientService::HandleException));
    _subscribedApi->RemoveOnErrorOccured(Engine::MakeDelegate(this, &BackendClientService::HandleError));
    _subscribedApi.reset();
}

void BackendClientService::Tick() {
    // The simulator opens no session, yet its store is where a simulated run's progress lives.
    const bool session = (_playerInfo && _playerInfo->IsLogged()) || _simulatedSession;
    _cache.Tick(session, Config().ticksForUpdate);
}

const BackendConfig& BackendClientService::Config() const {
    static const BackendConfig defaults;
    if (_configService && _configService->BackendConfig) return *_configService->BackendConfig;
    return defaults;
}

Engine::Preferences& BackendClientService::Prefs() const { return _prefs ? *_prefs : Engine::Preferences::Default(); }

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
    return source;
}

// Login ------------------------------------------------------------------------

Engine::Task<void> BackendClientService::Login() {
    _restarting = false;
    _restartDeferred = false;
    std::shared_ptr<LoginResult> result;
    {
        LoginSection section("LoginWithCustomId", _benchmarkKey);
        result = co_await LoginWithCustomId();
    }
    if (!result)
        throw InitializeOperationCanceledException(CancelSource::BackendLoginFail,
                                                   "[BackendClientService][Login] The login gave no result");
    if (result->BackendError) {
        if (result->BackendError->Code == ErrorCode::ForceUpdate)
            throw InitializeOperationCanceledException(CancelSource::AppForceUpdate, "App needs a force update");
        throw InitializeOperationCanceledException(CancelSource::BackendLoginFail,
                                                   result->BackendError->Message.value_or(std::string()));
    }
    {
        LoginSection section("ParseLoginResult", _benchmarkKey);
        ParseLoginResult(result);
    }
    _simulatedSession = Halvix::SimulatedUserProgress::SimulationMode();
    {
        LoginSection section("PostLogin", _benchmarkKey);
        co_await PostLogin();
    }
    if (!OnLoginReady.IsEmpty()) OnLoginReady.Invoke();
}

Engine::Task<std::shared_ptr<LoginResult>> BackendClientService::LoginWithCustomId() {
    Prefs().SetString(LOGIN_TYPE, "CustomId");
    const std::string customId = CustomId();
    if (IsBlank(customId) && !Halvix::SimulatedUserProgress::SimulationMode()) {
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
    co_return co_await source->LoginToAccount(_clientApi, std::move(credentials), Engine::Application::Version(),
                                              GetPlayerCombinedInfoRequestParams());
}

std::shared_ptr<BackendClientService::CombinedInfoRequestParams> BackendClientService::GetPlayerCombinedInfoRequestParams()
    const {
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
    request->ProfileConstraints = std::make_shared<PlayerProfileViewConstraints>();
    request->ProfileConstraints->ShowDisplayName = true;
    return request;
}

void BackendClientService::ParseLoginResult(const std::shared_ptr<LoginResult>& result) {
    if (!result) return;
    if (_playerInfo) {
        _playerInfo->SetId(result->PlayerId.value_or(std::string()));
        _playerInfo->SetIsNewUser(result->NewlyCreated);
    }
    const auto& payload = result->InfoResultPayload;
    if (!payload) return;

    if (payload->Time && _setTrustedUtcTime) _setTrustedUtcTime.Invoke(payload->Time->ToUnixMs());
    if (payload->Urls && _titleInfo) {
        _titleInfo->TermsOfServiceUrl = payload->Urls->TermsOfServiceUrl.value_or(std::string());
        _titleInfo->PrivacyPolicyUrl = payload->Urls->PrivacyPolicyUrl.value_or(std::string());
    }
    if (payload->PlayerCompensations && _playerInfo) {
        std::vector<std::shared_ptr<CompensationInfo>> compensations;
        for (const auto& model : *payload->PlayerCompensations)
            if (model) compensations.push_back(CompensationInfo::FromModel(*model));
        _playerInfo->SetCompensations(std::move(compensations));
    }
    if (payload->UserData) MergeLoginUserData(*payload->UserData);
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
    if (payload->UserInventory) _userInventory = payload->UserInventory;
    if (payload->UserVirtualCurrency)
        for (const auto& [code, balance] : *payload->UserVirtualCurrency) _userVirtualCurrencies[code] = balance;
    if (payload->PlayerStatistics)
        for (const auto& statistic : *payload->PlayerStatistics)
            if (statistic) _playerStatisticsDict[statistic->StatisticName.value_or(std::string())] = statistic;
    if (payload->ContentVersion && !payload->ContentVersion->empty() && _playerInfo)
        _playerInfo->SetContentVersion(payload->ContentVersion);
}

void BackendClientService::MergeLoginUserData(const std::map<std::string, std::shared_ptr<UserDataRecord>>& server) {
    if (!Halvix::SimulatedUserProgress::SimulationMode()) {
        const std::filesystem::path path = SavedDirtyUserDataPath();
        if (!path.empty()) _cache.TakeDirtyFile(path, true);
    }
    _cache.MergeLogin(server, std::nullopt);
}

Engine::Task<void> BackendClientService::PostLogin() {
    std::vector<Engine::Task<void>> tasks;
    const std::string userName = _platformService ? _platformService->UserName() : std::string();
    const std::string currentName = _playerInfo ? _playerInfo->Name() : std::string();
    if (!userName.empty() && userName != currentName) {
        // Only the request matters here; its answer is not inspected.
        tasks.push_back(Ignoring(UpdateUserTitleDisplayName(userName)));
    }
    if (Config().getDefaultCatalog) tasks.push_back(DownloadCatalogItems(std::nullopt));
    if (!tasks.empty()) co_await Engine::WhenAll(std::move(tasks));
}

// User data ----------------------------------------------------------------------

std::vector<std::string> BackendClientService::UserDataKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_cache.UserData().size());
    for (const auto& entry : _cache.UserData()) keys.push_back(entry.first);
    return keys;
}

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

Engine::Task<bool> BackendClientService::ClearAllUserData() {
    if (!_clientApi) {
        Engine::Log::Error("[BackendClientService][ClearAllUserData] No backend to clear the user data on");
        co_return false;
    }
    std::shared_ptr<ResultCommon> result = co_await _clientApi->ClearAllUserData(std::make_shared<RequestCommon>());
    // The error record was already reported through OnErrorOccured.
    if (!result || result->BackendError) co_return false;
    // Nothing the player had is kept to be sent again: not the unsent
    // records, nor the file that would bring them back on the next start.
    _cache.ClearAll();
    const std::filesystem::path path = SavedDirtyUserDataPath();
    if (!path.empty() && Engine::Files::Exists(path)) Engine::Files::Delete(path);
    co_return true;
}

Engine::Task<void> BackendClientService::DownloadUserData(std::vector<std::string> keys) {
    if (!_clientApi) co_return;
    auto request = std::make_shared<GetUserDataRequest>();
    request->Keys = std::move(keys);
    std::shared_ptr<GetUserDataResult> result = co_await _clientApi->GetUserData(request);
    if (!result || result->BackendError || !result->Data) co_return;
    for (const auto& [key, record] : *result->Data)
        _cache.SetCachedValue(key, record && record->Value ? *record->Value : std::string());
}

Engine::Task<void> BackendClientService::SaveDirtyUserData() { return _cache.SaveDirtyUserData(); }

std::filesystem::path BackendClientService::SavedDirtyUserDataPath() const {
    auto path = Halvix::UserDataCache::DirtyFilePath(Engine::Paths::PersistentDataPath(), CustomId());
    if (!path) {
        Engine::Log::Error("[BackendClientService] The platform profile id is too long for a dirty-data file name");
        return {};
    }
    return *path;
}

void BackendClientService::SaveDirtyDataToLocalSave() {
    if (Halvix::SimulatedUserProgress::SimulationMode()) {
        // The simulator answers at once, so the values are stored before this returns.
        SaveDirtyUserData();
        return;
    }
    const std::filesystem::path path = SavedDirtyUserDataPath();
    if (path.empty()) return;
    // After the local save was given up only what was written since goes to the file.
    _cache.SaveDirtyDataToLocalSave(path, _localDirtyUserDataSaved ? _givenUpAtSequence : 0);
}

void BackendClientService::LoadDirtyDataFromLocalSave() {
    if (Halvix::SimulatedUserProgress::SimulationMode()) return;
    const std::filesystem::path path = SavedDirtyUserDataPath();
    if (path.empty() || !Engine::Files::Exists(path)) return;
    _localDirtyUserDataSaved = false;
    _givenUpAtSequence = 0;
    _cache.LoadDirtyDataFromLocalSave(path);
}

void BackendClientService::RemoveLocalSave() {
    _localDirtyUserDataSaved = true;
    _givenUpAtSequence = _cache.WriteSequence();
    const std::filesystem::path path = SavedDirtyUserDataPath();
    if (!path.empty() && Engine::Files::Exists(path)) Engine::Files::Delete(path);
}

void BackendClientService::DeleteSavedDirtyUserDataPath() {
    const std::filesystem::path folder = Engine::Paths::PersistentDataPath();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && name.find(SAVE_USER_DATA_DIRTY_KEY) != std::string::npos)
            Engine::Files::Delete(entry.path());
    }
}

// Other calls ----------------------------------------------------------------------

Engine::Task<bool> BackendClientService::UpdateUserTitleDisplayName(std::string displayName) {
    if (!_clientApi) co_return false;
    auto request = std::make_shared<UpdateUserTitleDisplayNameRequest>();
    request->DisplayName = std::move(displayName);
    std::shared_ptr<UpdateUserTitleDisplayNameResult> result = co_await _clientApi->UpdateUserTitleDisplayName(request);
    co_return result && !result->BackendError;
}

Engine::Task<void> BackendClientService::DownloadCatalogItems(std::optional<std::string> catalogVersion) {
    if (!_clientApi) co_return;
    const bool askedDefault = !catalogVersion.has_value();
    auto request = std::make_shared<GetCatalogItemsRequest>();
    request->CatalogVersion = std::move(catalogVersion);
    std::shared_ptr<GetCatalogItemsResult> result = co_await _clientApi->GetCatalogItems(request);
    if (!result || result->BackendError) co_return;
    const std::string version = result->CatalogVersion.value_or(std::string());
    if (askedDefault) _defaultCatalog = version;
    _catalogItems[version] = result->Catalog.value_or(std::vector<std::shared_ptr<CatalogItem>>{});
}

Engine::Task<std::shared_ptr<ExecuteCloudCodeResult>> BackendClientService::ExecuteCloudCode(std::string functionName,
                                                                                             AnyValue parameters) {
    if (!_clientApi) co_return nullptr;
    auto request = std::make_shared<ExecuteCloudCodeRequest>();
    request->FunctionName = std::move(functionName);
    request->FunctionParameter = std::move(parameters);
    co_return co_await _clientApi->ExecuteCloudCode(request);
}

} // namespace Brasswick::Core::Backend
