/*
 * Describes signing in and the bundle of player data that can come back with it. Each login
 * request adds one credential to BaseLoginRequest, which holds the options they share. The
 * selection in GetPlayerCombinedInfoRequestParams goes out with a login or with the separate
 * combined-info request, and both answers carry the same payload type, so code that consumes the
 * payload can serve both. A login has to come first, since its result supplies the ticket for
 * later calls.
 */
#pragma once
// The six logins, what a login may bring back, and the combined-info call
// that asks for the same payload.
#include "backend/api/AccountModels.h"
#include "backend/api/CatalogModels.h"
#include "backend/api/ClientModelTypes.h"
#include "backend/api/CompensationModels.h"
#include "backend/api/StatisticModels.h"
#include "backend/api/TitleDataModels.h"
#include "backend/api/UserDataModels.h"

namespace Brasswick::Core::Halvix::Client::Models {

// Which parts the login result's payload is to carry.
class GetPlayerCombinedInfoRequestParams {
public:
    // Every part is off by default, so a selection left untouched asks for nothing. The flags and
    // the name lists below are separate fields: filling TitleDataKeys, for example, does not set
    // GetTitleData.
    bool GetTime = false;
    bool GetUrls = false;
    bool GetPlayerCompensations = false;
    bool GetCharacterInventories = false;
    bool GetCharacterList = false;
    bool GetPlayerProfile = false;
    bool GetPlayerStatistics = false;
    bool GetTitleData = false;
    bool GetTitleNews = false;
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    bool GetUserInventory = false;
    bool GetUserReadOnlyData = false;
    bool GetUserVirtualCurrency = false;
    bool GetContentVersion = false;
    List<std::string> PlayerStatisticNames;
    std::shared_ptr<PlayerProfileViewConstraints> ProfileConstraints;
    List<std::string> TitleDataKeys;
    List<std::string> UserDataKeys;
    List<std::string> UserReadOnlyDataKeys;
    ENGINE_JSON_BASE(GetPlayerCombinedInfoRequestParams, GetTime, GetUrls, GetPlayerCompensations,
                     GetCharacterInventories, GetCharacterList, GetPlayerProfile, GetPlayerStatistics, GetTitleData,
                     GetTitleNews, GetUserAccountInfo, GetUserData, GetUserInventory, GetUserReadOnlyData,
                     GetUserVirtualCurrency, GetContentVersion, PlayerStatisticNames, ProfileConstraints,
                     TitleDataKeys, UserDataKeys, UserReadOnlyDataKeys)
};
ENGINE_CLASS(GetPlayerCombinedInfoRequestParams);

// The bundle of parts a selection asked for. Pointers stay null and optionals stay empty for parts
// the answer leaves out, so check each one before use, even when its flag was set.
class GetPlayerCombinedInfoResultPayload {
public:
    std::optional<HalvixDateTime> Time;
    std::shared_ptr<TitleUrls> Urls;
    List<std::shared_ptr<PlayerCompensationModel>> PlayerCompensations;
    std::shared_ptr<UserAccountInfo> AccountInfo;
    List<std::shared_ptr<CharacterInventory>> CharacterInventories;
    List<std::shared_ptr<CharacterResult>> CharacterList;
    std::shared_ptr<PlayerProfileModel> PlayerProfile;
    List<std::shared_ptr<StatisticValue>> PlayerStatistics;
    Map<std::string> TitleData;
    List<std::shared_ptr<TitleNewsItem>> TitleNews;
    Map<std::shared_ptr<UserDataRecord>> UserData;
    // Belongs to UserData, as UserReadOnlyDataVersion belongs to UserReadOnlyData; the two are
    // counted in separate fields and must not be swapped. An answer without the key leaves 0,
    // which looks the same as a version 0 that was sent.
    uint32_t UserDataVersion = 0;
    List<std::shared_ptr<ItemInstance>> UserInventory;
    Map<std::shared_ptr<UserDataRecord>> UserReadOnlyData;
    uint32_t UserReadOnlyDataVersion = 0;
    Map<int32_t> UserVirtualCurrency;
    // The selection has no flag of its own for recharge times; the nearest one is
    // GetUserVirtualCurrency.
    Map<std::shared_ptr<VirtualCurrencyRechargeTime>> UserVirtualCurrencyRechargeTimes;
    // The player's content version, which names the asset archives to use.
    Text ContentVersion;
    ENGINE_JSON_BASE(GetPlayerCombinedInfoResultPayload, Time, Urls, PlayerCompensations, AccountInfo,
                     CharacterInventories, CharacterList, PlayerProfile, PlayerStatistics, TitleData, TitleNews,
                     UserData, UserDataVersion, UserInventory, UserReadOnlyData, UserReadOnlyDataVersion,
                     UserVirtualCurrency, UserVirtualCurrencyRechargeTimes, ContentVersion)
};
ENGINE_CLASS(GetPlayerCombinedInfoResultPayload);

// Holds what the logins have in common, so a new option added here and to the field list reaches
// each derived request. CreateAccount has three states: unset is written as null, which is not the
// same as an explicit false.
class BaseLoginRequest : public RequestCommon {
public:
    Text ClientVersion;
    // Whether the login may create the account.
    std::optional<bool> CreateAccount;
    // A null pointer is written as null, so a login that wants extra data must attach a selection
    // object.
    std::shared_ptr<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    // None: the endpoint set puts its own title id in.
    Text TitleId;
    ENGINE_JSON_FIELDS(BaseLoginRequest, RequestCommon, ClientVersion, CreateAccount, InfoRequestParameters, TitleId)
};
ENGINE_CLASS(BaseLoginRequest, RequestCommon);

class LoginWithAndroidDeviceIDRequest : public BaseLoginRequest {
public:
    Text AndroidDeviceId;
    // The second argument names BaseLoginRequest, the direct base, and not RequestCommon: it links
    // this list to the shared login fields. A new login type should follow the same pattern here
    // and in ENGINE_CLASS.
    ENGINE_JSON_FIELDS(LoginWithAndroidDeviceIDRequest, BaseLoginRequest, AndroidDeviceId)
};
ENGINE_CLASS(LoginWithAndroidDeviceIDRequest, BaseLoginRequest);

class LoginWithCustomIDRequest : public BaseLoginRequest {
public:
    Text CustomId;
    ENGINE_JSON_FIELDS(LoginWithCustomIDRequest, BaseLoginRequest, CustomId)
};
ENGINE_CLASS(LoginWithCustomIDRequest, BaseLoginRequest);

class LoginWithFacebookRequest : public BaseLoginRequest {
public:
    Text AccessToken;
    ENGINE_JSON_FIELDS(LoginWithFacebookRequest, BaseLoginRequest, AccessToken)
};
ENGINE_CLASS(LoginWithFacebookRequest, BaseLoginRequest);

class LoginWithGameCenterRequest : public BaseLoginRequest {
public:
    // Here PlayerId is the credential being presented, whereas in LoginResult the same key names
    // the account the login led to.
    Text PlayerId;
    ENGINE_JSON_FIELDS(LoginWithGameCenterRequest, BaseLoginRequest, PlayerId)
};
ENGINE_CLASS(LoginWithGameCenterRequest, BaseLoginRequest);

class LoginWithGoogleAccountRequest : public BaseLoginRequest {
public:
    // A server auth code is exchanged for tokens by the receiving server, unlike the AccessToken
    // of the Facebook login, which is itself the token.
    Text ServerAuthCode;
    ENGINE_JSON_FIELDS(LoginWithGoogleAccountRequest, BaseLoginRequest, ServerAuthCode)
};
ENGINE_CLASS(LoginWithGoogleAccountRequest, BaseLoginRequest);

class LoginWithIOSDeviceIDRequest : public BaseLoginRequest {
public:
    Text DeviceId;
    ENGINE_JSON_FIELDS(LoginWithIOSDeviceIDRequest, BaseLoginRequest, DeviceId)
};
ENGINE_CLASS(LoginWithIOSDeviceIDRequest, BaseLoginRequest);

// Server and network failures also arrive as a result object, so a non-null result does not prove
// a login: look at its error before using the ticket or the player id.
class LoginResult : public ResultCommon {
public:
    // Null when the answer brings no payload, for instance because the request carried no
    // selection.
    std::shared_ptr<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    std::optional<HalvixDateTime> LastLoginTime;
    bool NewlyCreated = false;
    Text PlayerId;
    // Sent as "X-Authorization" by every later call.
    Text SessionTicket;
    ENGINE_JSON_FIELDS(LoginResult, ResultCommon, InfoResultPayload, LastLoginTime, NewlyCreated, PlayerId,
                       SessionTicket)
};
ENGINE_CLASS(LoginResult, ResultCommon);

class GetPlayerCombinedInfoRequest : public RequestCommon {
public:
    std::shared_ptr<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    Text PlayerId;
    ENGINE_JSON_FIELDS(GetPlayerCombinedInfoRequest, RequestCommon, InfoRequestParameters, PlayerId)
};
ENGINE_CLASS(GetPlayerCombinedInfoRequest, RequestCommon);

class GetPlayerCombinedInfoResult : public ResultCommon {
public:
    std::shared_ptr<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    Text PlayerId;
    ENGINE_JSON_FIELDS(GetPlayerCombinedInfoResult, ResultCommon, InfoResultPayload, PlayerId)
};
ENGINE_CLASS(GetPlayerCombinedInfoResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
