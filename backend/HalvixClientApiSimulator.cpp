#include "backend/HalvixClientApiSimulator.h"

#include "engine/core/Time.h"

namespace Brasswick::Core::Halvix {

using namespace Client::Models;

namespace {

HalvixDateTime UtcNow() { return HalvixDateTime::FromUnixMs(Engine::Clock::UtcNowMs()); }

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
    : _prefs(prefs), _prefix(std::move(prefix)), _userDataDict(SimulatedUserProgress::Load(prefs, _prefix)) {}

void HalvixClientApiSimulator::OnOnErrorOccured(std::shared_ptr<Common::BackendError> error) {
    _onErrorOccured.Raise(std::move(error));
}

void HalvixClientApiSimulator::OnOnExceptionOccured(const Common::BackendException& exception) {
    _onExceptionOccured.Raise(exception);
}

std::shared_ptr<LoginResult> HalvixClientApiSimulator::CreateLoginResponse() const {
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
    result->InfoResultPayload = std::move(payload);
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
HALVIX_SIMULATOR_EMPTY_(GetPlayerCompensation, GetPlayerCompensationRequest, GetPlayerCompensationResult)
HALVIX_SIMULATOR_EMPTY_(CollectPlayerCompensation, CollectPlayerCompensationRequest, CollectPlayerCompensationResult)
HALVIX_SIMULATOR_EMPTY_(SetKochavaPlayerData, SetKochavaPlayerDataRequest, SetKochavaPlayerDataResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerStatisticVersions, GetPlayerStatisticVersionsRequest, GetPlayerStatisticVersionsResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerStatistics, GetPlayerStatisticsRequest, GetPlayerStatisticsResult)
HALVIX_SIMULATOR_EMPTY_(GetLeaderBoard, GetLeaderBoardRequest, GetLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetLeaderBoardAroundPlayer, GetLeaderBoardAroundPlayerRequest, GetLeaderBoardAroundPlayerResult)
HALVIX_SIMULATOR_EMPTY_(GetFriendLeaderBoard, GetFriendLeaderBoardRequest, GetLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)
HALVIX_SIMULATOR_EMPTY_(GetLiveEventLeaderBoard, GetLiveEventLeaderBoardRequest, GetLiveEventLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetLiveEventLeaderBoardAroundPlayer, GetLiveEventLeaderBoardAroundPlayerRequest,
                        GetLiveEventLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetFriendLiveEventLeaderBoard, GetFriendLiveEventLeaderBoardRequest,
                        GetLiveEventLeaderBoardResult)
HALVIX_SIMULATOR_EMPTY_(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)
HALVIX_SIMULATOR_EMPTY_(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
HALVIX_SIMULATOR_EMPTY_(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
HALVIX_SIMULATOR_EMPTY_(GetTitleNews, GetTitleNewsRequest, GetTitleNewsResult)
HALVIX_SIMULATOR_EMPTY_(GetLiveEvents, GetLiveEventsRequest, GetLiveEventsResult)
HALVIX_SIMULATOR_EMPTY_(JoinLiveEvent, JoinLiveEventRequest, JoinLiveEventResult)
HALVIX_SIMULATOR_EMPTY_(UpdateLiveEventProgress, UpdateLiveEventProgressRequest, UpdateLiveEventProgressResult)
HALVIX_SIMULATOR_EMPTY_(FinishLiveEvent, FinishLiveEventRequest, FinishLiveEventResult)
HALVIX_SIMULATOR_EMPTY_(GetPlayerContentManagementVersion, GetPlayerContentManagementVersionRequest,
                        GetPlayerContentManagementVersionResult)
HALVIX_SIMULATOR_EMPTY_(ListContentManagementFiles, ListContentManagementFilesRequest, ListContentManagementFilesResult)
#undef HALVIX_SIMULATOR_EMPTY_

} // namespace Brasswick::Core::Halvix
