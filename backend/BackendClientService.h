#pragma once
// The game's one gateway to the backend. It logs the player in with the
// platform profile id, fills the player session (PlayerInfo, TitleInfo, news,
// compensations) from the login's combined payload, keeps the player's user
// data in a cache that is uploaded in the background and mirrored in a local
// dirty-data file, and runs cloud functions. Every request goes through the
// bound IHalvixClientApi: the HTTPS endpoint set, or the built-in simulator.
//
// Start-up runs Login once; an in-place restart after a lost player session
// runs it again on the same session records and caches. Failures of the
// login end it with an InitializeOperationCanceledException naming its
// source; every other call reports failure in its result. Main thread only.
//
// The game binds its subclass CindervaleBackendClientService, which decides
// what backend errors and client-side misuse mean for the running game.
#include "backend/AuthenticationSources.h"
#include "backend/BackendConfig.h"
#include "backend/IPlayerInfo.h"
#include "backend/TitleInfo.h"
#include "backend/UserDataCache.h"
#include "backend/api/ClientModels.h"
#include "backend/api/IHalvixClientApi.h"
#include "engine/core/Delegate.h"
#include "engine/io/Preferences.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ConfigService.h"
#include "kernel/IPlatformProfile.h"
#include "kernel/IPlatformService.h"
#include "kernel/ISocialLogin.h"
#include "kernel/IUserDataStore.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brasswick::Core::Backend {

class BackendClientService : public IInitializable, public ITickable, public IUserDataStore {
public:
    using LoginResult = Halvix::Client::Models::LoginResult;
    using CombinedInfoRequestParams = Halvix::Client::Models::GetPlayerCombinedInfoRequestParams;
    using BackendError = Halvix::Common::BackendError;
    using BackendException = Halvix::Common::BackendException;

    enum class LoginType { None = 0, CustomId = 1 };

    static constexpr const char* LOGIN_TYPE = "Backend-LoginType";
    static constexpr const char* IGNORE_PLATFORM_LOGIN_PLAYER_PREF = "Backend-IgnoreLoginPlatform";
    static constexpr int32_t TIMEOUT_IN_SECONDS = 10;
    static constexpr int32_t DEFAULT_TITLE_COUNT = 10;
    static constexpr const char* SAVE_USER_DATA_DIRTY_KEY = "Save_User_Data_Dirty";

    BackendClientService();
    BackendClientService(const BackendClientService&) = delete;
    BackendClientService& operator=(const BackendClientService&) = delete;
    ~BackendClientService() override;

    static void DeclareInjectedFields(InjectedFields<BackendClientService>& fields) {
        INJECT_FIELD(fields, BackendClientService, _titleInfo);
        INJECT_FIELD(fields, BackendClientService, _playerInfo);
        INJECT_FIELD(fields, BackendClientService, _configService);
        INJECT_FIELD(fields, BackendClientService, _clientApi);
        INJECT_FIELD(fields, BackendClientService, _vantoraService);
        INJECT_FIELD(fields, BackendClientService, _platformService);
        fields.Inject("_socialLogin", &BackendClientService::_socialLogin, ::Engine::InjectOptions{.optional = true});
    }

    // Subscribes OnExceptionOccured and OnErrorOccured to the client API's
    // events, in that order; completes at once.
    Engine::Task<void> Initialize() override;
    // Once per frame: the periodic upload of dirty user data while logged in.
    void Tick() override;

    // Every error record the endpoint set reports, before the caller sees it.
    virtual void OnErrorOccured(std::shared_ptr<BackendError> error) = 0;
    // Misuse the endpoint set reports (no title id, a call before login).
    virtual void OnExceptionOccured(const BackendException& exception) = 0;

    // Login ------------------------------------------------------------------

    // The whole login: the custom-id login, the login result applied, the
    // follow-up requests, then OnLoginReady. Ends with
    // InitializeOperationCanceledException: AppForceUpdate "App needs a force
    // update" when the backend demands an update, BackendLoginFail with the
    // server's message for every other error, and BackendLoginFail when the
    // login gave no result at all.
    Engine::Task<void> Login();
    // Stores "Backend-LoginType" = "CustomId", then logs in through the
    // custom-id source with the current platform profile id. An empty or
    // blank id (the profile is switching) is refused without a request, as a
    // result carrying an error record: every such player would otherwise
    // share one account. The simulator, which has one account only, takes any id.
    Engine::Task<std::shared_ptr<LoginResult>> LoginWithCustomId();
    // No source: completes with no result.
    Engine::Task<std::shared_ptr<LoginResult>> LoginWithSource(
        std::shared_ptr<const Authenticate::AuthenticationSource> source, std::string credentials);
    // The combined-info flags of the configuration, with the display name asked for.
    std::shared_ptr<CombinedInfoRequestParams> GetPlayerCombinedInfoRequestParams() const;
    // Applies a successful login result, each part only when present.
    void ParseLoginResult(const std::shared_ptr<LoginResult>& result);
    // The display-name update and the default catalog, awaited together.
    Engine::Task<void> PostLogin();

    // Raised after every successful login.
    Engine::MulticastDelegate<void()> OnLoginReady;
    // Parent key of the login's timing sections; set by the start-up sequence.
    const std::string& BenchmarkKey() const { return _benchmarkKey; }
    void SetBenchmarkKey(std::string key) { _benchmarkKey = std::move(key); }

    // User data ----------------------------------------------------------------

    // The cached keys, in key order.
    std::vector<std::string> UserDataKeys() const;
    // "" for an absent key; with `compressed` the value is unpacked first.
    std::string GetUserData(const std::string& key, bool compressed) override;
    void UpdateUserData(const std::string& key, const std::string& data, bool compress) override;
    void UpdateUserData(const std::map<std::string, std::string>& data, bool compress);
    void RemoveUserData(const std::string& key);
    void RemoveUserData(const std::vector<std::string>& keys);
    // Asks the backend to delete every user-data entry of the player. Only
    // when it answers without an error record is the cache emptied, its
    // unsent records and pending removals dropped and the dirty-data file
    // deleted; answers whether that happened. Without an endpoint set, or
    // when the call fails, nothing changes locally.
    Engine::Task<bool> ClearAllUserData();
    // Writes the returned values into the cache as the backend holds them.
    Engine::Task<void> DownloadUserData(std::vector<std::string> keys);
    // One upload of every dirty value and pending removal.
    Engine::Task<void> SaveDirtyUserData();

    // The real backend's dirty-data file of the current profile:
    // "<persistent data folder>/Save_User_Data_Dirty<profile id>.json", the
    // name escaped reversibly (UserDataCache::DirtyFilePath); empty (logged)
    // for an id too long for a file name.
    std::filesystem::path SavedDirtyUserDataPath() const;
    // The local save: the dirty-data file of the account the last login
    // opened, fixed at that login (before any login, the one a login now
    // would open). A session on the simulator keeps its own file
    // (SimulatedUserProgress::DirtyFilePath of its prefix), so neither
    // account's unsent values ever reach the other.
    std::filesystem::path LocalSavePath() const;
    // After every flush of saved records: the local save is brought up to
    // date with the unsent values (UserDataCache::WriteDirtyFile; after the
    // local save was given up, only the values written since), so a process
    // that dies keeps them. `durable`: synced, and done when this returns.
    void KeepDirtyDataInLocalSave(bool durable);
    // Returns once the writes of the local save already handed over are on disk.
    void WaitForLocalSave() { _cache.WaitForDirtyFile(); }
    // On pause, quit and before a profile switch. A session on the simulator
    // first hands the unsent values to it (it answers at once and keeps them
    // on disk); then the local save holds what is still unsent, synced.
    void SaveDirtyDataToLocalSave();
    // On resume: takes the local save's values back into the dirty map and
    // the cache; a file that does not read whole is kept aside.
    void LoadDirtyDataFromLocalSave();
    // Account linking chose the cloud save: the file is deleted and the values
    // unsent at this moment are never written to it again; later writes are.
    void RemoveLocalSave();
    // Deletes every dirty-data file in the persistent data folder, the
    // simulated accounts' too.
    static void DeleteSavedDirtyUserDataPath();

    // Other calls ----------------------------------------------------------------

    // Every call below awaits its one endpoint. A call fails when no result
    // came back or the result carries an error record: bool calls then give
    // false, the others none (the content-file list an empty list), and no
    // cache changes except where said. Failures never throw.

    using LeaderBoard = Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::PlayerLeaderBoardEntry>>;
    using LiveEventLeaderBoard =
        Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::LiveEventLeaderBoardEntry>>;
    using LiveEvents = Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::LiveEventModel>>;
    using Statistics = Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::StatisticValue>>;
    using CatalogList = std::vector<std::shared_ptr<Halvix::Client::Models::CatalogItem>>;

    Engine::Task<LeaderBoard> GetLeaderBoard(std::string statisticName, int32_t startPosition, int32_t maxResults);
    Engine::Task<LeaderBoard> GetLeaderBoardAroundPlayer(std::string statisticName, int32_t maxResults,
                                                         std::string playerId);
    Engine::Task<LeaderBoard> GetFriendLeaderBoard(std::string statisticName, int32_t startPosition, int32_t maxResults);
    Engine::Task<LiveEventLeaderBoard> GetLiveEventLeaderBoard(std::string liveEventId);
    Engine::Task<LiveEventLeaderBoard> GetLiveEventLeaderBoardAroundPlayer(std::string liveEventId, int32_t maxResults,
                                                                           std::string playerId);
    Engine::Task<LiveEventLeaderBoard> GetFriendLiveEventLeaderBoard(std::string liveEventId, int32_t startPosition,
                                                                     int32_t maxResults);
    // The events that end after now and start within `startOffset` days.
    Engine::Task<LiveEvents> GetLiveEvents(double startOffset);
    Engine::Task<std::shared_ptr<Halvix::Client::Models::LiveEventModel>> JoinLiveEvent(std::string eventId);
    // `extraData` travels as its JSON text.
    Engine::Task<bool> UpdateLiveEventProgress(std::string eventId, double value,
                                               Halvix::Client::Models::AnyValue extraData);
    Engine::Task<bool> FinishLiveEvent(std::string eventId);
    Engine::Task<bool> UpdatePlayerStatistics(
        std::vector<std::shared_ptr<Halvix::Client::Models::StatisticUpdate>> statistics);
    // Leaves the statistics cache as it is.
    Engine::Task<bool> UpdatePlayerStatistic(std::string statisticName, int32_t value);
    Engine::Task<Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::PlayerStatisticVersion>>>
    GetPlayerStatisticVersions(std::string statisticName);
    // Stores every returned value in the statistics cache by name.
    Engine::Task<Statistics> GetPlayerStatistics(
        std::vector<std::string> statisticNames,
        std::vector<std::shared_ptr<Halvix::Client::Models::StatisticNameVersion>> nameVersions);
    // The cached value without a request when the name is cached; else fetched.
    Engine::Task<std::shared_ptr<Halvix::Client::Models::StatisticValue>> GetPlayerStatistic(std::string statisticName);
    // False when the call failed; PlayerInfo.Name is not changed.
    Engine::Task<bool> UpdateUserTitleDisplayName(std::string displayName);
    Engine::Task<bool> RegisterFirebaseNotificationToken(std::string token);
    // The login's account info when it brought one (no request); never cached.
    Engine::Task<std::shared_ptr<Halvix::Client::Models::UserAccountInfo>> GetAccountInfo();
    // The catalogue of a content version: the files, or none with the failure's text when the
    // call failed (an empty list is an answer, not a failure).
    struct ContentFiles {
        std::optional<std::vector<std::shared_ptr<Halvix::Client::Models::ContentManagementFile>>> Files;
        std::string Error;
    };
    Engine::Task<ContentFiles> ListContentManagementFiles(std::string version);
    // Nothing is sent for an empty id.
    Engine::Task<void> SetKochavaPlayerData(std::string deviceId);
    // Fetches an uncached key first; "" when still absent. With `compressed`
    // the value is unpacked (an unreadable one gives "", logged).
    Engine::Task<std::string> GetTitleData(std::string key, bool compressed);
    Engine::Task<void> DownloadTitleData(std::vector<std::string> keys);
    // Replaces PlayerInfo's news (empty after a failure).
    Engine::Task<void> GetTitleNews() { return GetTitleNews(DEFAULT_TITLE_COUNT); }
    Engine::Task<void> GetTitleNews(int32_t count);
    Engine::Task<void> GetPlayerContentManagementVersion();
    // Replaces PlayerInfo's compensations on success.
    Engine::Task<void> GetCompensation();
    // Drops the compensation from PlayerInfo only when the backend accepted
    // the collection, so a refused one is offered again.
    Engine::Task<bool> CollectPlayerCompensation(std::string compensationId);
    // None asks for the default catalog; a cached version sends nothing.
    Engine::Task<std::optional<CatalogList>> GetCatalogItems(std::optional<std::string> catalogVersion);
    // Sets the trusted clock to the server's time; a failed call leaves it as it is.
    Engine::Task<void> GetTime();

    // Account linking ------------------------------------------------------------

    // None without a source, or for a new account the source does not link.
    Engine::Task<std::shared_ptr<Halvix::Client::Models::LinkAccountResult>> LinkToAccount(
        std::shared_ptr<const Authenticate::AuthenticationSource> source, std::string credentials, bool forceLink,
        bool isNew);
    Engine::Task<void> UnlinkFromAccount(std::shared_ptr<const Authenticate::AuthenticationSource> source);
    // Links the platform's account; none when the platform gives no credentials.
    Engine::Task<std::shared_ptr<Halvix::Client::Models::LinkAccountResult>> LinkWithPlatform(bool forceLink, bool isNew);
    Engine::Task<void> UnlinkFromPlatform();
    // Links the social login's account (the Facebook source); none when it gives no token.
    Engine::Task<std::shared_ptr<Halvix::Client::Models::LinkAccountResult>> LinkWithFacebook(bool forceLink, bool isNew);
    // Unlinks the Facebook source, only while the social login reports no login.
    Engine::Task<void> UnlinkFromFacebook();
    // The social login's token; "" without a social login.
    Engine::Task<std::string> GetFacebookCredential();
    Engine::Task<std::shared_ptr<Halvix::Client::Models::LinkAccountResult>> LinkWithCustomId(bool forceLink, bool isNew);
    Engine::Task<void> UnlinkFromCustomId();
    // The platform user's credentials; signs in first when needed, giving
    // up with "" after TIMEOUT_IN_SECONDS of unscaled time.
    Engine::Task<std::string> GetPlatformCredential();
    // Answers false after TIMEOUT_IN_SECONDS of unscaled time.
    static Engine::Task<bool> TimeOut();
    // Loads a catalog into the catalog cache; none asks for the default one,
    // whose version is remembered.
    Engine::Task<void> DownloadCatalogItems(std::optional<std::string> catalogVersion);
    // Runs a cloud function with `parameters` as its argument object; the
    // result as it comes (none when refused).
    Engine::Task<std::shared_ptr<Halvix::Client::Models::ExecuteCloudCodeResult>> ExecuteCloudCode(
        std::string functionName, Halvix::Client::Models::AnyValue parameters);

    // State the login fills ----------------------------------------------------

    const std::map<std::string, std::string>& TitleData() const { return _titleData; }
    const std::shared_ptr<Halvix::Client::Models::UserAccountInfo>& AccountInfo() const { return _accountInfo; }
    const std::map<std::string, int32_t>& UserVirtualCurrencies() const { return _userVirtualCurrencies; }
    const Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::ItemInstance>>& UserInventory() const {
        return _userInventory;
    }
    const std::map<std::string, std::shared_ptr<Halvix::Client::Models::StatisticValue>>& PlayerStatistics() const {
        return _playerStatisticsDict;
    }
    const std::optional<std::string>& DefaultCatalog() const { return _defaultCatalog; }
    const std::map<std::string, std::vector<std::shared_ptr<Halvix::Client::Models::CatalogItem>>>& CatalogItems() const {
        return _catalogItems;
    }
    const Halvix::UserDataCache& UserDataStore() const { return _cache; }
    bool Restarting() const { return _restarting; }
    bool LocalDirtyUserDataSaved() const { return _localDirtyUserDataSaved; }

    // Composition without a container, and tests ---------------------------------

    void SetPlayerInfo(std::shared_ptr<IPlayerInfo> playerInfo) { _playerInfo = std::move(playerInfo); }
    void SetTitleInfo(std::shared_ptr<TitleInfo> titleInfo) { _titleInfo = std::move(titleInfo); }
    void SetConfigService(std::shared_ptr<ConfigService> configService) { _configService = std::move(configService); }
    void SetClientApi(std::shared_ptr<Halvix::IHalvixClientApi> clientApi);
    void SetVantoraService(std::shared_ptr<IPlatformProfile> service) { _vantoraService = std::move(service); }
    void SetPlatformService(std::shared_ptr<IPlatformService> service) { _platformService = std::move(service); }
    void SetSocialLogin(std::shared_ptr<ISocialLogin> service) { _socialLogin = std::move(service); }
    // The store of "Backend-LoginType"; the engine's default store unless set.
    void SetPreferences(Engine::Preferences& prefs) { _prefs = &prefs; }
    // Where the login puts the server's time (UTC milliseconds); the trusted clock
    // (DateTimeUtility) unless replaced.
    void SetTrustedClock(Engine::Delegate<void(int64_t)> setUtcTime) { _setTrustedUtcTime = std::move(setUtcTime); }

protected:
    // The current platform profile id: the custom id and part of the file name.
    std::string CustomId() const;
    // The configuration asset, or the class defaults when none is loaded.
    const BackendConfig& Config() const;
    Engine::Preferences& Prefs() const;
    // The configuration's customIdAuthenticationSource; none (logged) when it names none.
    std::shared_ptr<const Authenticate::CustomIdAuthenticationSource> CustomIdSource() const;

    // A restart after a lost player session was asked for and no login ran since.
    bool _restarting = false;
    // That restart waits for someone to listen for it; cleared by a login too.
    bool _restartDeferred = false;

    std::shared_ptr<TitleInfo> _titleInfo;
    std::shared_ptr<IPlayerInfo> _playerInfo;
    std::shared_ptr<ConfigService> _configService;
    std::shared_ptr<Halvix::IHalvixClientApi> _clientApi;
    std::shared_ptr<IPlatformProfile> _vantoraService;
    std::shared_ptr<IPlatformService> _platformService;
    std::shared_ptr<ISocialLogin> _socialLogin;

private:
    void Subscribe();
    void Unsubscribe();
    void HandleException(const BackendException& exception) { OnExceptionOccured(exception); }
    void HandleError(std::shared_ptr<BackendError> error) { OnErrorOccured(std::move(error)); }
    void MergeLoginUserData(const std::map<std::string, std::shared_ptr<Halvix::Client::Models::UserDataRecord>>& server);

    // Which backend a login reached and where its unsent values are kept.
    struct Session {
        bool simulated = false;
        std::filesystem::path localSave;
    };
    // The session of the last login, else the one a login now would open.
    Session CurrentSession() const;
    Session SessionNow() const;

    Halvix::UserDataCache _cache{nullptr};
    std::map<std::string, std::string> _titleData;
    std::optional<std::string> _defaultCatalog;
    std::map<std::string, std::vector<std::shared_ptr<Halvix::Client::Models::CatalogItem>>> _catalogItems;
    std::shared_ptr<Halvix::Client::Models::UserAccountInfo> _accountInfo;
    std::map<std::string, int32_t> _userVirtualCurrencies;
    Halvix::Client::Models::List<std::shared_ptr<Halvix::Client::Models::ItemInstance>> _userInventory;
    std::map<std::string, std::shared_ptr<Halvix::Client::Models::StatisticValue>> _playerStatisticsDict;
    bool _localDirtyUserDataSaved = false;
    // The last write given up with the local save (RemoveLocalSave).
    uint64_t _givenUpAtSequence = 0;
    // Fixed by each login: a flag that changes later (simulation mode is
    // cleared when the gameplay session is disposed at quit, before the
    // saved-data manager's quit hook) never sends the unsent values elsewhere.
    std::optional<Session> _session;
    std::string _benchmarkKey;

    Engine::Preferences* _prefs = nullptr;
    Engine::Delegate<void(int64_t)> _setTrustedUtcTime;
    // The API whose events this service is subscribed to.
    std::shared_ptr<Halvix::IHalvixClientApi> _subscribedApi;
};
ENGINE_CLASS(BackendClientService, IInitializable, ITickable, IUserDataStore);

} // namespace Brasswick::Core::Backend
