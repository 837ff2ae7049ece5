#pragma once
// Account, profile, segment and character records.
#include "backend/api/CatalogModels.h"
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class UserAndroidDeviceInfo {
public:
    Text AndroidDeviceId;
    ENGINE_JSON_BASE(UserAndroidDeviceInfo, AndroidDeviceId)
};
ENGINE_CLASS(UserAndroidDeviceInfo);

class UserCustomIdInfo {
public:
    Text CustomId;
    ENGINE_JSON_BASE(UserCustomIdInfo, CustomId)
};
ENGINE_CLASS(UserCustomIdInfo);

class UserFacebookInfo {
public:
    Text FacebookId;
    Text FullName;
    ENGINE_JSON_BASE(UserFacebookInfo, FacebookId, FullName)
};
ENGINE_CLASS(UserFacebookInfo);

class UserGameCenterInfo {
public:
    Text GameCenterId;
    ENGINE_JSON_BASE(UserGameCenterInfo, GameCenterId)
};
ENGINE_CLASS(UserGameCenterInfo);

class UserGoogleInfo {
public:
    Text GoogleEmail;
    Text GoogleGender;
    Text GoogleId;
    Text GoogleLocale;
    ENGINE_JSON_BASE(UserGoogleInfo, GoogleEmail, GoogleGender, GoogleId, GoogleLocale)
};
ENGINE_CLASS(UserGoogleInfo);

class UserIosDeviceInfo {
public:
    Text IosDeviceId;
    ENGINE_JSON_BASE(UserIosDeviceInfo, IosDeviceId)
};
ENGINE_CLASS(UserIosDeviceInfo);

class UserPrivateAccountInfo {
public:
    Text Email;
    ENGINE_JSON_BASE(UserPrivateAccountInfo, Email)
};
ENGINE_CLASS(UserPrivateAccountInfo);

class UserTitleInfo {
public:
    Text AvatarUrl;
    HalvixDateTime Created;
    Text DisplayName;
    std::optional<HalvixDateTime> FirstLogin;
    // Lower-case first letter on the wire.
    std::optional<bool> isBanned;
    std::optional<HalvixDateTime> LastLogin;
    std::optional<UserOrigination> Origination;
    ENGINE_JSON_BASE(UserTitleInfo, AvatarUrl, Created, DisplayName, FirstLogin, isBanned, LastLogin, Origination)
};
ENGINE_CLASS(UserTitleInfo);

class UserAccountInfo {
public:
    std::shared_ptr<UserAndroidDeviceInfo> AndroidDeviceInfo;
    HalvixDateTime Created;
    std::shared_ptr<UserCustomIdInfo> CustomIdInfo;
    std::shared_ptr<UserFacebookInfo> FacebookInfo;
    std::shared_ptr<UserGameCenterInfo> GameCenterInfo;
    std::shared_ptr<UserGoogleInfo> GoogleInfo;
    std::shared_ptr<UserIosDeviceInfo> IosDeviceInfo;
    Text PlayerId;
    std::shared_ptr<UserPrivateAccountInfo> PrivateInfo;
    std::shared_ptr<UserTitleInfo> TitleInfo;
    Text Username;
    ENGINE_JSON_BASE(UserAccountInfo, AndroidDeviceInfo, Created, CustomIdInfo, FacebookInfo, GameCenterInfo,
                     GoogleInfo, IosDeviceInfo, PlayerId, PrivateInfo, TitleInfo, Username)
};
ENGINE_CLASS(UserAccountInfo);

class GetAccountInfoRequest : public RequestCommon {
public:
    Text Email;
    Text PlayerId;
    Text TitleDisplayName;
    Text Username;
    ENGINE_JSON_FIELDS(GetAccountInfoRequest, RequestCommon, Email, PlayerId, TitleDisplayName, Username)
};
ENGINE_CLASS(GetAccountInfoRequest, RequestCommon);

class GetAccountInfoResult : public ResultCommon {
public:
    std::shared_ptr<UserAccountInfo> AccountInfo;
    ENGINE_JSON_FIELDS(GetAccountInfoResult, ResultCommon, AccountInfo)
};
ENGINE_CLASS(GetAccountInfoResult, ResultCommon);

class UpdateUserTitleDisplayNameRequest : public RequestCommon {
public:
    Text DisplayName;
    ENGINE_JSON_FIELDS(UpdateUserTitleDisplayNameRequest, RequestCommon, DisplayName)
};
ENGINE_CLASS(UpdateUserTitleDisplayNameRequest, RequestCommon);

class UpdateUserTitleDisplayNameResult : public ResultCommon {
public:
    Text DisplayName;
    ENGINE_JSON_FIELDS(UpdateUserTitleDisplayNameResult, ResultCommon, DisplayName)
};
ENGINE_CLASS(UpdateUserTitleDisplayNameResult, ResultCommon);

class PlayerProfileViewConstraints {
public:
    bool ShowAvatarUrl = false;
    bool ShowBannedUntil = false;
    bool ShowCampaignAttributions = false;
    bool ShowContactEmailAddresses = false;
    bool ShowCreated = false;
    bool ShowDisplayName = false;
    bool ShowLastLogin = false;
    bool ShowLinkedAccounts = false;
    bool ShowLocations = false;
    bool ShowMemberships = false;
    bool ShowOrigination = false;
    bool ShowPushNotificationRegistrations = false;
    bool ShowStatistics = false;
    bool ShowTags = false;
    bool ShowTotalValueToDateInUsd = false;
    bool ShowValuesToDate = false;
    ENGINE_JSON_BASE(PlayerProfileViewConstraints, ShowAvatarUrl, ShowBannedUntil, ShowCampaignAttributions,
                     ShowContactEmailAddresses, ShowCreated, ShowDisplayName, ShowLastLogin, ShowLinkedAccounts,
                     ShowLocations, ShowMemberships, ShowOrigination, ShowPushNotificationRegistrations,
                     ShowStatistics, ShowTags, ShowTotalValueToDateInUsd, ShowValuesToDate)
};
ENGINE_CLASS(PlayerProfileViewConstraints);

class LinkedPlatformAccountModel {
public:
    Text Email;
    std::optional<LoginIdentityProvider> Platform;
    Text PlatformUserId;
    Text Username;
    ENGINE_JSON_BASE(LinkedPlatformAccountModel, Email, Platform, PlatformUserId, Username)
};
ENGINE_CLASS(LinkedPlatformAccountModel);

class PushNotificationRegistrationModel {
public:
    Text NotificationEndpointARN;
    std::optional<PushNotificationPlatform> Platform;
    ENGINE_JSON_BASE(PushNotificationRegistrationModel, NotificationEndpointARN, Platform)
};
ENGINE_CLASS(PushNotificationRegistrationModel);

class StatisticModel {
public:
    Text Name;
    double Value = 0;
    int32_t Version = 0;
    ENGINE_JSON_BASE(StatisticModel, Name, Value, Version)
};
ENGINE_CLASS(StatisticModel);

class ValueToDateModel {
public:
    Text Currency;
    double TotalValue = 0;
    Text TotalValueAsDecimal;
    ENGINE_JSON_BASE(ValueToDateModel, Currency, TotalValue, TotalValueAsDecimal)
};
ENGINE_CLASS(ValueToDateModel);

class PlayerProfileModel {
public:
    Text AvatarUrl;
    std::optional<HalvixDateTime> BannedUntil;
    std::optional<HalvixDateTime> Created;
    Text DisplayName;
    std::optional<HalvixDateTime> LastLogin;
    List<std::shared_ptr<LinkedPlatformAccountModel>> LinkedAccounts;
    std::optional<LoginIdentityProvider> Origination;
    Text PlayerId;
    Text PublisherId;
    List<std::shared_ptr<PushNotificationRegistrationModel>> PushNotificationRegistrations;
    List<std::shared_ptr<StatisticModel>> Statistics;
    Text TitleId;
    std::optional<uint32_t> TotalValueToDateInUSD;
    List<std::shared_ptr<ValueToDateModel>> ValuesToDate;
    ENGINE_JSON_BASE(PlayerProfileModel, AvatarUrl, BannedUntil, Created, DisplayName, LastLogin, LinkedAccounts,
                     Origination, PlayerId, PublisherId, PushNotificationRegistrations, Statistics, TitleId,
                     TotalValueToDateInUSD, ValuesToDate)
};
ENGINE_CLASS(PlayerProfileModel);

class GetPlayerSegmentsRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(GetPlayerSegmentsRequest, RequestCommon)
};
ENGINE_CLASS(GetPlayerSegmentsRequest, RequestCommon);

// A list element, yet it derives from the result base and may carry its keys.
class GetSegmentResult : public ResultCommon {
public:
    Text ABTestParent;
    Text Id;
    Text Name;
    ENGINE_JSON_FIELDS(GetSegmentResult, ResultCommon, ABTestParent, Id, Name)
};
ENGINE_CLASS(GetSegmentResult, ResultCommon);

class GetPlayerSegmentsResult : public ResultCommon {
public:
    List<std::shared_ptr<GetSegmentResult>> Segments;
    ENGINE_JSON_FIELDS(GetPlayerSegmentsResult, ResultCommon, Segments)
};
ENGINE_CLASS(GetPlayerSegmentsResult, ResultCommon);

// A list element that derives from the result base, like GetSegmentResult.
class CharacterResult : public ResultCommon {
public:
    Text CharacterId;
    Text CharacterName;
    Text CharacterType;
    ENGINE_JSON_FIELDS(CharacterResult, ResultCommon, CharacterId, CharacterName, CharacterType)
};
ENGINE_CLASS(CharacterResult, ResultCommon);

class CharacterInventory {
public:
    Text CharacterId;
    List<std::shared_ptr<ItemInstance>> Inventory;
    ENGINE_JSON_BASE(CharacterInventory, CharacterId, Inventory)
};
ENGINE_CLASS(CharacterInventory);

} // namespace Brasswick::Core::Halvix::Client::Models
