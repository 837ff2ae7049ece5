/*
 * Lists each client call once, so that code needing one piece per call passes in a macro and has
 * it expanded for every row. The table itself declares nothing: record names are looked up where
 * the expansion stands, so the names of Client::Models must be visible there. A row settles at
 * compile time which path is posted to, which record is serialized, which one is filled from the
 * answer and whether the session ticket goes along. Because the rows follow the slot order, a row
 * inserted in the middle moves every later slot, in all code generated from the table at once.
 */
#pragma once
// The client endpoint set in slot order, once: the interface, the HTTPS
// implementation (and an in-process stand-in) are generated from this table.
//   X(method, endpoint name, request record, result record, kind)
// kind: Login (no session ticket), Session (sends the ticket) or CloudCode
// (sends the ticket; revision options come from the settings).
// GetStoreItems and PurchaseItem name their path with the prefix in place,
// which gives the same URL; UpdateUserTitleDisplayName posts to
// "UpdatePlayerTitleDisplayName".
#include "backend/api/ClientModels.h"

// Each line but the last ends in a backslash that joins it to the next, so a // comment inside the
// table would swallow all rows after it, and a lost backslash leaves the later rows outside the
// macro. Result records may be shared: GetFriendLeaderBoard has its own request but gives
// GetLeaderBoardResult. ClearAllUserData uses the bare bases, so its body has no fields. Every
// result type must derive from ResultCommon and be default constructible, or BaseApi::Post does
// not accept it. The kind is a bare token, so a macro passed as X has to handle Login, Session and
// CloudCode alike.
#define HALVIX_CLIENT_ENDPOINTS(X) \
    X(LoginWithAndroidDeviceID, "LoginWithAndroidDeviceID", LoginWithAndroidDeviceIDRequest, LoginResult, Login) \
    X(LoginWithCustomID, "LoginWithCustomID", LoginWithCustomIDRequest, LoginResult, Login) \
    X(LoginWithFacebook, "LoginWithFacebook", LoginWithFacebookRequest, LoginResult, Login) \
    X(LoginWithGameCenter, "LoginWithGameCenter", LoginWithGameCenterRequest, LoginResult, Login) \
    X(LoginWithGoogleAccount, "LoginWithGoogleAccount", LoginWithGoogleAccountRequest, LoginResult, Login) \
    X(LoginWithIOSDeviceID, "LoginWithIOSDeviceID", LoginWithIOSDeviceIDRequest, LoginResult, Login) \
    X(LinkAndroidDeviceID, "LinkAndroidDeviceID", LinkAndroidDeviceIDRequest, LinkAccountResult, Session) \
    X(LinkCustomID, "LinkCustomID", LinkCustomIDRequest, LinkAccountResult, Session) \
    X(LinkFacebookAccount, "LinkFacebookAccount", LinkFacebookAccountRequest, LinkAccountResult, Session) \
    X(LinkGameCenterAccount, "LinkGameCenterAccount", LinkGameCenterAccountRequest, LinkAccountResult, Session) \
    X(LinkGoogleAccount, "LinkGoogleAccount", LinkGoogleAccountRequest, LinkAccountResult, Session) \
    X(UnlinkCustomID, "UnlinkCustomID", UnlinkCustomIDRequest, UnlinkCustomIDResult, Session) \
    X(UnlinkFacebookAccount, "UnlinkFacebookAccount", UnlinkFacebookAccountRequest, UnlinkFacebookAccountResult, Session) \
    X(UnlinkGameCenterAccount, "UnlinkGameCenterAccount", UnlinkGameCenterAccountRequest, UnlinkGameCenterAccountResult, Session) \
    X(UnlinkGoogleAccount, "UnlinkGoogleAccount", UnlinkGoogleAccountRequest, UnlinkGoogleAccountResult, Session) \
    X(GetUserData, "GetUserData", GetUserDataRequest, GetUserDataResult, Session) \
    X(UpdateUserData, "UpdateUserData", UpdateUserDataRequest, UpdateUserDataResult, Session) \
    X(ClearAllUserData, "ClearAllUserData", RequestCommon, ResultCommon, Session) \
    X(GetTime, "GetTime", GetTimeRequest, GetTimeResult, Session) \
    X(GetCatalogItems, "GetCatalogItems", GetCatalogItemsRequest, GetCatalogItemsResult, Session) \
    X(ExecuteCloudCode, "ExecuteCloudCode", ExecuteCloudCodeRequest, ExecuteCloudCodeResult, CloudCode) \
    X(GetUserInventory, "GetUserInventory", GetUserInventoryRequest, GetUserInventoryResult, Session) \
    X(ConsumeItem, "ConsumeItem", ConsumeItemRequest, ConsumeItemResult, Session) \
    X(GetPlayerCombinedInfo, "GetPlayerCombinedInfo", GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult, Session) \
    X(GetAccountInfo, "GetAccountInfo", GetAccountInfoRequest, GetAccountInfoResult, Session) \
    X(GetPlayerSegments, "GetPlayerSegments", GetPlayerSegmentsRequest, GetPlayerSegmentsResult, Session) \
    X(UpdateUserTitleDisplayName, "UpdatePlayerTitleDisplayName", UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult, Session) \
    X(GetCharacterInventory, "GetCharacterInventory", GetCharacterInventoryRequest, GetCharacterInventoryResult, Session) \
    X(RegisterFirebaseNotificationToken, "RegisterFirebaseNotificationToken", RegisterFirebaseNotificationTokenRequest, RegisterFirebaseNotificationTokenResult, Session) \
    X(GetPlayerCompensation, "GetPlayerCompensation", GetPlayerCompensationRequest, GetPlayerCompensationResult, Session) \
    X(CollectPlayerCompensation, "CollectPlayerCompensation", CollectPlayerCompensationRequest, CollectPlayerCompensationResult, Session) \
    X(SetKochavaPlayerData, "SetKochavaPlayerData", SetKochavaPlayerDataRequest, SetKochavaPlayerDataResult, Session) \
    X(GetPlayerStatisticVersions, "GetPlayerStatisticVersions", GetPlayerStatisticVersionsRequest, GetPlayerStatisticVersionsResult, Session) \
    X(GetPlayerStatistics, "GetPlayerStatistics", GetPlayerStatisticsRequest, GetPlayerStatisticsResult, Session) \
    X(GetLeaderBoard, "GetLeaderBoard", GetLeaderBoardRequest, GetLeaderBoardResult, Session) \
    X(GetLeaderBoardAroundPlayer, "GetLeaderBoardAroundPlayer", GetLeaderBoardAroundPlayerRequest, GetLeaderBoardAroundPlayerResult, Session) \
    X(GetFriendLeaderBoard, "GetFriendLeaderBoard", GetFriendLeaderBoardRequest, GetLeaderBoardResult, Session) \
    X(UpdatePlayerStatistics, "UpdatePlayerStatistics", UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult, Session) \
    X(GetLiveEventLeaderBoard, "GetLiveEventLeaderBoard", GetLiveEventLeaderBoardRequest, GetLiveEventLeaderBoardResult, Session) \
    X(GetLiveEventLeaderBoardAroundPlayer, "GetLiveEventLeaderBoardAroundPlayer", GetLiveEventLeaderBoardAroundPlayerRequest, GetLiveEventLeaderBoardResult, Session) \
    X(GetFriendLiveEventLeaderBoard, "GetFriendLiveEventLeaderBoard", GetFriendLiveEventLeaderBoardRequest, GetLiveEventLeaderBoardResult, Session) \
    X(GetStoreItems, "/Client/GetStoreItems", GetStoreItemsRequest, GetStoreItemsResult, Session) \
    X(PurchaseItem, "/Client/PurchaseItem", PurchaseItemRequest, PurchaseItemResult, Session) \
    X(GetTitleData, "GetTitleData", GetTitleDataRequest, GetTitleDataResult, Session) \
    X(GetTitleNews, "GetTitleNews", GetTitleNewsRequest, GetTitleNewsResult, Session) \
    X(GetLiveEvents, "GetLiveEvents", GetLiveEventsRequest, GetLiveEventsResult, Session) \
    X(JoinLiveEvent, "JoinLiveEvent", JoinLiveEventRequest, JoinLiveEventResult, Session) \
    X(UpdateLiveEventProgress, "UpdateLiveEventProgress", UpdateLiveEventProgressRequest, UpdateLiveEventProgressResult, Session) \
    X(FinishLiveEvent, "FinishLiveEvent", FinishLiveEventRequest, FinishLiveEventResult, Session) \
    X(GetPlayerContentManagementVersion, "GetPlayerContentManagementVersion", GetPlayerContentManagementVersionRequest, GetPlayerContentManagementVersionResult, Session) \
    X(ListContentManagementFiles, "ListContentManagementFiles", ListContentManagementFilesRequest, ListContentManagementFilesResult, Session)
