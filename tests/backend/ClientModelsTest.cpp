// The client's wire records: every record writes exactly its keys (nulls
// included), and what it writes reads back to the same record.
#include "backend/api/ClientModels.h"
#include "backend/api/WireJson.h"

#include "tests/support/backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Brasswick::Core::Halvix::Client::Models;
namespace Common = Brasswick::Core::Halvix::Common;
namespace WireJson = Brasswick::Core::Halvix::Common::WireJson;
using Engine::Json::Value;

// Checks in bulk how the client's request and result records look as JSON. A table pairs each
// listed record type with its expected keys and two functions made from a template: one writes a
// default record, the other fills the fields by their types, writes the record, reads it back and
// returns the texts. Two tests loop over that table, and the others pin what a bulk check cannot
// see, such as zero values, enumeration numbers, key case and date formats. A new record needs a
// row in the table and a new total; a new field needs its key in the row.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
// These traits tell Fill which wrapper a field has: the primary template answers false, the
// specialization true. They match the bare wrapper, so T must carry no const or reference, which
// holds for the type that Fill deduces.
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
// Matches maps keyed by std::string alone. A map with another key type would fit no branch of Fill
// and stay empty.
template <class T> struct IsMap<std::map<std::string, T>> : std::true_type {};

// Gives every field a value of its kind, nested records included.
template <class T>
void Fill(T& value, int depth) {
    // The branch is chosen at compile time from the field's type. There is no final else, so a
    // type that fits no branch keeps its default without any message; a new kind of field needs a
    // branch here to be tested properly.
    if constexpr (Engine::Json::IsRecord<T>) {
        // Depth grows per nested record. The wrappers below pass it on unchanged, so an optional
        // or a list does not use up a level.
        Engine::Json::ForEachField(value, [depth](std::string_view, auto& field) { Fill(field, depth + 1); });
    } else if constexpr (std::is_same_v<T, Value>) {
        value = Value::object();
        // Free-form JSON gets an object holding a list of mixed values, so nesting is covered as
        // well. "nested" is in lower case already because LowerKeys rewrites these keys too.
        value["nested"] = Value::array({1, "two"});
    } else if constexpr (std::is_same_v<T, HalvixDateTime>) {
        // Uses all seven fraction digits, so lost precision would show in the round trip, and a
        // date that exists in leap years alone.
        value = *HalvixDateTime::TryParse("2024-02-29T13:45:07.1234567Z");
    } else if constexpr (IsOptional<T>::value) {
        // Creates the value first, then fills it in place; an optional field is thus written with
        // content and not as null.
        value.emplace();
        Fill(*value, depth);
    } else if constexpr (IsShared<T>::value) {
        // Ends the descent for a record that reaches its own type through pointers. The root
        // starts at depth 0 and its fields at 1, so a pointer met at depth 7 stays null and is
        // written as null.
        if (depth > 6) return;
        value = std::make_shared<typename T::element_type>();
        Fill(*value, depth);
    } else if constexpr (IsVector<T>::value) {
        value.resize(1);
        Fill(value[0], depth);
    } else if constexpr (IsMap<T>::value) {
        // Indexing creates the entry. The key must be in lower case: LowerKeys lowers map keys
        // too, so "Key" would come back as "key" and the texts would differ.
        Fill(value["key"], depth);
    } else if constexpr (std::is_same_v<T, bool>) {
        value = true;
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(1);
    } else if constexpr (std::is_integral_v<T>) {
        // The far end of unsigned ranges checks that none is narrowed on the way.
        if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(-7);
        else
            value = std::numeric_limits<T>::max();
    } else if constexpr (std::is_floating_point_v<T>) {
        // 2.5 has an exact binary form, so rounding cannot change the text between writing and
        // reading.
        value = 2.5;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = "text";
    }
}

// Every key of a JSON tree in lower case, map keys included.
Value LowerKeys(const Value& json) {
    // A list has no keys of its own, but the objects inside it do, so each item is visited.
    if (json.is_array()) {
        Value out = Value::array();
        for (const auto& item : json) out.push_back(LowerKeys(item));
        return out;
    }
    // Texts, numbers, booleans and nulls end the recursion and are copied as they are.
    if (!json.is_object()) return json;
    Value out = Value::object();
    for (auto it = json.begin(); it != json.end(); ++it) {
        std::string key = it.key();
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Two keys that differ just in case would become one entry here, holding the later value.
        out[key] = LowerKeys(it.value());
    }
    return out;
}

// Hides the record's type behind two functions, so unrelated types can sit in one vector and be
// run by the same loop.
struct RecordCase {
    const char* name;
    // Compared as a whole list, so order counts: keys of the base class come first, as in the
    // login rows, where "CustomId" follows the four shared keys.
    std::vector<std::string> keys;
    std::function<Value()> writeDefault;
    // Writes a filled record, reads it back (as written and with lower-case
    // keys) and answers the three texts.
    std::function<std::vector<std::string>()> roundTrip;
};

// Turns a record type into a table row. The two lambdas capture nothing, since T is all they need,
// so a row can be copied and kept after this function returns. The records themselves are not
// built until a test calls the functions.
template <class T>
RecordCase MakeCase(const char* name, std::vector<std::string> keys) {
    RecordCase c;
    c.name = name;
    c.keys = std::move(keys);
    c.writeDefault = [] { return WireJson::ToJson(T{}); };
    c.roundTrip = [] {
        T filled;
        Fill(filled, 0);
        const Value written = WireJson::ToJson(filled);
        // A fresh record, so a value left over from the filled one cannot hide a field that was
        // not read.
        T back;
        auto read = WireJson::FromJson(back, written);
        EXPECT_TRUE(read.ok) << read.error;
        // The second reading gets "titleid" where the record has "TitleId", and must still find
        // the field.
        T lower;
        auto readLower = WireJson::FromJson(lower, LowerKeys(written));
        EXPECT_TRUE(readLower.ok) << readLower.error;
        // The caller relies on this order: as written, read back, read back from lower-case keys.
        // Comparing texts means the records need no equality operator.
        return std::vector<std::string>{Engine::Json::Dump(written), WireJson::ToText(back), WireJson::ToText(lower)};
    };
    return c;
}

// #Type turns the type into the name shown on failure, and the braces collect the other arguments
// into the key list. A row without keys, such as KEYS(GetTimeRequest), gives an empty list and
// stands for a record written as an empty object.
#define KEYS(Type, ...) MakeCase<Type>(#Type, {__VA_ARGS__})

// The keys are spelled out by hand, apart from the records' own field lists, so that a renamed,
// added, dropped or reordered field fails until its row is changed too. Rows whose type name ends
// in Result begin with the same three keys, "BackendError", "Request" and "CustomData". Case
// matters in this table: "isBanned" starts with a small letter.
std::vector<RecordCase> Records() {
    return {
    KEYS(BaseLoginRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId"),
    KEYS(LoginWithAndroidDeviceIDRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId", "AndroidDeviceId"),
    KEYS(LoginWithCustomIDRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId", "CustomId"),
    KEYS(LoginWithFacebookRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId", "AccessToken"),
    KEYS(LoginWithGameCenterRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId", "PlayerId"),
    KEYS(LoginWithGoogleAccountRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId", "ServerAuthCode"),
    KEYS(LoginWithIOSDeviceIDRequest, "ClientVersion", "CreateAccount", "InfoRequestParameters", "TitleId", "DeviceId"),
    KEYS(LoginResult, "BackendError", "Request", "CustomData", "InfoResultPayload", "LastLoginTime", "NewlyCreated", "PlayerId", "SessionTicket"),
    KEYS(GetPlayerCombinedInfoRequestParams, "GetTime", "GetUrls", "GetPlayerCompensations", "GetCharacterInventories", "GetCharacterList", "GetPlayerProfile", "GetPlayerStatistics", "GetTitleData", "GetTitleNews", "GetUserAccountInfo", "GetUserData", "GetUserInventory", "GetUserReadOnlyData", "GetUserVirtualCurrency", "GetContentVersion", "PlayerStatisticNames", "ProfileConstraints", "TitleDataKeys", "UserDataKeys", "UserReadOnlyDataKeys"),
    KEYS(PlayerProfileViewConstraints, "ShowAvatarUrl", "ShowBannedUntil", "ShowCampaignAttributions", "ShowContactEmailAddresses", "ShowCreated", "ShowDisplayName", "ShowLastLogin", "ShowLinkedAccounts", "ShowLocations", "ShowMemberships", "ShowOrigination", "ShowPushNotificationRegistrations", "ShowStatistics", "ShowTags", "ShowTotalValueToDateInUsd", "ShowValuesToDate"),
    KEYS(GetPlayerCombinedInfoResultPayload, "Time", "Urls", "PlayerCompensations", "AccountInfo", "CharacterInventories", "CharacterList", "PlayerProfile", "PlayerStatistics", "TitleData", "TitleNews", "UserData", "UserDataVersion", "UserInventory", "UserReadOnlyData", "UserReadOnlyDataVersion", "UserVirtualCurrency", "UserVirtualCurrencyRechargeTimes", "ContentVersion"),
    KEYS(LinkAndroidDeviceIDRequest, "AndroidDevice", "AndroidDeviceId", "ForceLink", "OS"),
    KEYS(LinkCustomIDRequest, "CustomId", "ForceLink"),
    KEYS(LinkFacebookAccountRequest, "AccessToken", "ForceLink"),
    KEYS(LinkGameCenterAccountRequest, "ForceLink", "GameCenterId"),
    KEYS(LinkGoogleAccountRequest, "AccessToken", "ForceLink", "ServerAuthCode"),
    KEYS(LinkAccountResult, "BackendError", "Request", "CustomData", "AlreadyLinked", "LinkedPlayerId"),
    KEYS(UnlinkCustomIDRequest, "CustomId"),
    KEYS(UnlinkFacebookAccountRequest),
    KEYS(UnlinkGameCenterAccountRequest),
    KEYS(UnlinkGoogleAccountRequest),
    KEYS(UnlinkCustomIDResult, "BackendError", "Request", "CustomData"),
    KEYS(UnlinkFacebookAccountResult, "BackendError", "Request", "CustomData"),
    KEYS(UnlinkGameCenterAccountResult, "BackendError", "Request", "CustomData"),
    KEYS(UnlinkGoogleAccountResult, "BackendError", "Request", "CustomData"),
    KEYS(GetAccountInfoRequest, "Email", "PlayerId", "TitleDisplayName", "Username"),
    KEYS(GetAccountInfoResult, "BackendError", "Request", "CustomData", "AccountInfo"),
    KEYS(UserAccountInfo, "AndroidDeviceInfo", "Created", "CustomIdInfo", "FacebookInfo", "GameCenterInfo", "GoogleInfo", "IosDeviceInfo", "PlayerId", "PrivateInfo", "TitleInfo", "Username"),
    KEYS(UserAndroidDeviceInfo, "AndroidDeviceId"),
    KEYS(UserCustomIdInfo, "CustomId"),
    KEYS(UserFacebookInfo, "FacebookId", "FullName"),
    KEYS(UserGameCenterInfo, "GameCenterId"),
    KEYS(UserGoogleInfo, "GoogleEmail", "GoogleGender", "GoogleId", "GoogleLocale"),
    KEYS(UserIosDeviceInfo, "IosDeviceId"),
    KEYS(UserPrivateAccountInfo, "Email"),
    KEYS(UserTitleInfo, "AvatarUrl", "Created", "DisplayName", "FirstLogin", "isBanned", "LastLogin", "Origination"),
    KEYS(UpdateUserTitleDisplayNameRequest, "DisplayName"),
    KEYS(UpdateUserTitleDisplayNameResult, "BackendError", "Request", "CustomData", "DisplayName"),
    KEYS(GetPlayerCombinedInfoRequest, "InfoRequestParameters", "PlayerId"),
    KEYS(GetPlayerCombinedInfoResult, "BackendError", "Request", "CustomData", "InfoResultPayload", "PlayerId"),
    KEYS(PlayerProfileModel, "AvatarUrl", "BannedUntil", "Created", "DisplayName", "LastLogin", "LinkedAccounts", "Origination", "PlayerId", "PublisherId", "PushNotificationRegistrations", "Statistics", "TitleId", "TotalValueToDateInUSD", "ValuesToDate"),
    KEYS(LinkedPlatformAccountModel, "Email", "Platform", "PlatformUserId", "Username"),
    KEYS(PushNotificationRegistrationModel, "NotificationEndpointARN", "Platform"),
    KEYS(StatisticModel, "Name", "Value", "Version"),
    KEYS(ValueToDateModel, "Currency", "TotalValue", "TotalValueAsDecimal"),
    KEYS(GetPlayerSegmentsResult, "BackendError", "Request", "CustomData", "Segments"),
    KEYS(GetSegmentResult, "BackendError", "Request", "CustomData", "ABTestParent", "Id", "Name"),
    KEYS(CharacterResult, "BackendError", "Request", "CustomData", "CharacterId", "CharacterName", "CharacterType"),
    KEYS(CharacterInventory, "CharacterId", "Inventory"),
    KEYS(GetPlayerSegmentsRequest),
    KEYS(GetUserDataRequest, "IfChangedFromDataVersion", "Keys", "PlayerId"),
    KEYS(GetUserDataResult, "BackendError", "Request", "CustomData", "Data", "DataVersion"),
    KEYS(UserDataRecord, "LastUpdated", "Value"),
    KEYS(UpdateUserDataRequest, "Data", "KeysToRemove"),
    KEYS(UpdateUserDataResult, "BackendError", "Request", "CustomData", "DataVersion"),
    KEYS(GetTimeResult, "BackendError", "Request", "CustomData", "Time"),
    KEYS(GetTitleDataRequest, "Keys"),
    KEYS(GetTitleDataResult, "BackendError", "Request", "CustomData", "Data"),
    KEYS(GetTitleNewsRequest, "Count"),
    KEYS(GetTitleNewsResult, "BackendError", "Request", "CustomData", "News"),
    KEYS(TitleNewsItem, "Body", "NewsId", "Timestamp", "Title", "ImageUrl", "Created"),
    KEYS(TitleUrls, "TermsOfServiceUrl", "PrivacyPolicyUrl"),
    KEYS(GetTimeRequest),
    KEYS(GetCatalogItemsRequest, "CatalogVersion"),
    KEYS(GetCatalogItemsResult, "BackendError", "Request", "CustomData", "CatalogVersion", "Catalog"),
    KEYS(CatalogItem, "Bundle", "CanBecomeCharacter", "CatalogVersion", "Consumable", "Container", "CustomData", "Description", "DisplayName", "InitialLimitedEditionCount", "IsLimitedEdition", "IsStackable", "IsTradable", "ItemClass", "ItemId", "ItemImageUrl", "RealCurrencyPrices", "Tags", "VirtualCurrencyPrices"),
    KEYS(CatalogItemBundleInfo, "BundledItems", "BundledResultTables", "BundledVirtualCurrencies"),
    KEYS(CatalogItemConsumableInfo, "UsageCount", "UsagePeriod", "UsagePeriodGroup"),
    KEYS(CatalogItemContainerInfo, "ItemContents", "KeyItemId", "ResultTableContents", "VirtualCurrencyContents"),
    KEYS(GetUserInventoryResult, "BackendError", "Request", "CustomData", "Inventory", "VirtualCurrency", "VirtualCurrencyRechargeTimes"),
    KEYS(ItemInstance, "Annotation", "BundleContents", "BundleParent", "CatalogVersion", "CustomData", "DisplayName", "Expiration", "ItemClass", "ItemId", "ItemInstanceId", "PurchaseDate", "RemainingUses", "UnitCurrency", "UnitPrice", "UsesIncrementedBy"),
    KEYS(VirtualCurrencyRechargeTime, "RechargeMax", "RechargeTime", "SecondsToRecharge"),
    KEYS(ConsumeItemRequest, "CharacterId", "ConsumeCount", "ItemInstanceId"),
    KEYS(ConsumeItemResult, "BackendError", "Request", "CustomData", "ItemInstanceId", "RemainingUses"),
    KEYS(GetCharacterInventoryRequest, "CatalogVersion", "CharacterId"),
    KEYS(GetCharacterInventoryResult, "BackendError", "Request", "CustomData", "CharacterId", "Inventory", "VirtualCurrency", "VirtualCurrencyRechargeTimes"),
    KEYS(GetStoreItemsRequest, "CatalogVersion", "StoreId"),
    KEYS(GetStoreItemsResult, "BackendError", "Request", "CustomData", "CatalogVersion", "MarketingData", "Source", "Store", "StoreId"),
    KEYS(StoreItem, "CustomData", "DisplayPosition", "ItemId", "RealCurrencyPrices", "VirtualCurrencyPrices"),
    KEYS(StoreMarketingModel, "Description", "DisplayName", "Metadata"),
    KEYS(PurchaseItemRequest, "CatalogVersion", "CharacterId", "ItemId", "Price", "StoreId", "VirtualCurrency"),
    KEYS(PurchaseItemResult, "BackendError", "Request", "CustomData", "Items"),
    KEYS(GetUserInventoryRequest),
    KEYS(ExecuteCloudCodeRequest, "FunctionName", "FunctionParameter", "GeneratePlayStreamEvent", "RevisionSelection", "SpecificRevision"),
    KEYS(ExecuteCloudCodeResult, "BackendError", "Request", "CustomData", "APIRequestsIssued", "Error", "ExecutionTimeSeconds", "FunctionName", "FunctionResult", "FunctionResultTooLarge", "HttpRequestsIssued", "Logs", "LogsTooLarge", "MemoryConsumedBytes", "ProcessorTimeSeconds", "Revision"),
    KEYS(LogStatement, "Data", "Level", "Message"),
    KEYS(ScriptExecutionError, "Error", "Message", "StackTrace"),
    KEYS(GetPlayerStatisticVersionsRequest, "StatisticName"),
    KEYS(GetPlayerStatisticVersionsResult, "BackendError", "Request", "CustomData", "StatisticVersions"),
    KEYS(PlayerStatisticVersion, "ActivationTime", "DeactivationTime", "ScheduledActivationTime", "ScheduledDeactivationTime", "StatisticName", "Version"),
    KEYS(GetPlayerStatisticsRequest, "StatisticNames", "StatisticNameVersions"),
    KEYS(GetPlayerStatisticsResult, "BackendError", "Request", "CustomData", "Statistics"),
    KEYS(StatisticNameVersion, "StatisticName", "Version"),
    KEYS(StatisticValue, "StatisticName", "Value", "Version"),
    KEYS(UpdatePlayerStatisticsRequest, "Statistics"),
    KEYS(StatisticUpdate, "StatisticName", "Value", "Version"),
    KEYS(GetLeaderBoardRequest, "MaxResultsCount", "ProfileConstraints", "StartPosition", "StatisticName", "Version"),
    KEYS(GetFriendLeaderBoardRequest, "MaxResultsCount", "ProfileConstraints", "StartPosition", "StatisticName", "Version"),
    KEYS(GetLeaderBoardAroundPlayerRequest, "MaxResultsCount", "PlayerId", "ProfileConstraints", "StatisticName", "Version"),
    KEYS(GetLeaderBoardResult, "BackendError", "Request", "CustomData", "Leaderboard", "NextReset", "Version"),
    KEYS(GetLeaderBoardAroundPlayerResult, "BackendError", "Request", "CustomData", "Leaderboard", "NextReset", "Version"),
    KEYS(PlayerLeaderBoardEntry, "DisplayName", "PlayerId", "Position", "Profile", "StatValue"),
    KEYS(UpdatePlayerStatisticsResult, "BackendError", "Request", "CustomData"),
    KEYS(GetLiveEventsRequest, "StartOffset"),
    KEYS(GetLiveEventsResult, "BackendError", "Request", "CustomData", "Events"),
    KEYS(LiveEventModel, "EventId", "Name", "GameData", "Start", "End", "Type", "Joined", "JoinedDate", "RewardCollected", "RewardCollectedDate", "Finished", "FinishedDate", "StatName", "Value", "DeveloperOnly", "LastUpdateDate", "Group"),
    KEYS(JoinLiveEventRequest, "EventId"),
    KEYS(JoinLiveEventResult, "BackendError", "Request", "CustomData", "Event"),
    KEYS(UpdateLiveEventProgressRequest, "EventId", "Value", "ExtraData"),
    KEYS(FinishLiveEventRequest, "EventId"),
    KEYS(GetLiveEventLeaderBoardRequest, "LiveEventId"),
    KEYS(GetLiveEventLeaderBoardAroundPlayerRequest, "MaxResultsCount", "PlayerId", "ProfileConstraints", "LiveEventId"),
    KEYS(GetFriendLiveEventLeaderBoardRequest, "MaxResultsCount", "ProfileConstraints", "StartPosition", "LiveEventId"),
    KEYS(GetLiveEventLeaderBoardResult, "BackendError", "Request", "CustomData", "Leaderboard"),
    KEYS(LiveEventLeaderBoardEntry, "DisplayName", "PlayerId", "Position", "StatValue", "ExtraData", "LastUpdate"),
    KEYS(UpdateLiveEventProgressResult, "BackendError", "Request", "CustomData"),
    KEYS(FinishLiveEventResult, "BackendError", "Request", "CustomData"),
    KEYS(GetPlayerCompensationResult, "BackendError", "Request", "CustomData", "Compensations"),
    KEYS(PlayerCompensationModel, "Id", "PlayerId", "Name", "Description", "Created", "Items"),
    KEYS(PlayerCompensationItemModel, "Key", "Amount"),
    KEYS(CollectPlayerCompensationRequest, "CompensationId"),
    KEYS(GetPlayerContentManagementVersionResult, "BackendError", "Request", "CustomData", "Version"),
    KEYS(ListContentManagementFilesRequest, "Version"),
    KEYS(ListContentManagementFilesResult, "BackendError", "Request", "CustomData", "Files"),
    KEYS(ContentManagementFile, "Name", "Url", "Size", "Created"),
    KEYS(RegisterFirebaseNotificationTokenRequest, "Token"),
    KEYS(SetKochavaPlayerDataRequest, "DeviceId"),
    KEYS(GetPlayerCompensationRequest),
    KEYS(CollectPlayerCompensationResult, "BackendError", "Request", "CustomData"),
    KEYS(GetPlayerContentManagementVersionRequest),
    KEYS(RegisterFirebaseNotificationTokenResult, "BackendError", "Request", "CustomData"),
    KEYS(SetKochavaPlayerDataResult, "BackendError", "Request", "CustomData"),
    };
}

TEST(ClientModelsTest, EveryRecordWritesExactlyItsKeysWithNulls) {
    const auto records = Records();
    // Catches a row lost by accident, which the loop below could not notice. It has to change
    // together with the table.
    EXPECT_EQ(records.size(), 132u);
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        // Default records are the strict case, because a writer that left out unset fields would
        // show up here as missing keys.
        const Value json = record.writeDefault();
        EXPECT_EQ(BackendTesting::Keys(json), record.keys);
    }
}

// A field that is written but not read back keeps its default in the second record. The texts then
// differ, because Fill had given the field a value of its own. Whole texts are compared, so number
// and date formats are covered along with the values.
TEST(ClientModelsTest, EveryRecordReadsBackWhatItWrote) {
    for (const auto& record : Records()) {
        SCOPED_TRACE(record.name);
        const auto texts = record.roundTrip();
        EXPECT_EQ(texts[1], texts[0]);
        EXPECT_EQ(texts[2], texts[0]) << "keys are matched ignoring case when no exact key exists";
    }
}

TEST(ClientModelsTest, EmptyFieldsAreWrittenAsNullOrTheirZero) {
    EXPECT_EQ(WireJson::ToText(RequestCommon{}), "{}") << "ClearAllUserData's body";
    EXPECT_EQ(WireJson::ToText(LoginWithCustomIDRequest{}),
              R"({"ClientVersion":null,"CreateAccount":null,"InfoRequestParameters":null,"TitleId":null,"CustomId":null})");
    // Created cannot be unset, so it is written as the first moment of year 1, with no "Z" because
    // a default date has no zone. The fields that can be empty are written as null.
    EXPECT_EQ(WireJson::ToText(UserTitleInfo{}),
              R"({"AvatarUrl":null,"Created":"0001-01-01T00:00:00","DisplayName":null,"FirstLogin":null,)"
              R"("isBanned":null,"LastLogin":null,"Origination":null})");
    // The integer Position gives 0, while StatValue keeps its decimal point and gives 0.0.
    EXPECT_EQ(WireJson::ToText(LiveEventLeaderBoardEntry{}),
              R"({"DisplayName":null,"PlayerId":null,"Position":0,"StatValue":0.0,"ExtraData":null,)"
              R"("LastUpdate":"0001-01-01T00:00:00"})");
}

// Records carry the enumerators' numbers and not their names. Inserting an enumerator in the
// middle would shift those after it and change what the same JSON means, so chosen values are
// fixed here.
TEST(ClientModelsTest, EnumerationsTravelAsTheirNumbers) {
    struct Case {
        const char* name;
        int written;
        int expected;
    } cases[] = {
        {"CloudCodeRevisionOption::Specific", static_cast<int>(CloudCodeRevisionOption::Specific), 2},
        {"EventType::LeaderBoard", static_cast<int>(EventType::LeaderBoard), 1},
        {"LoginIdentityProvider::AndroidDevice", static_cast<int>(LoginIdentityProvider::AndroidDevice), 6},
        {"PushNotificationPlatform::GoogleCloudMessaging",
         static_cast<int>(PushNotificationPlatform::GoogleCloudMessaging), 1},
        {"SourceType::Partner", static_cast<int>(SourceType::Partner), 4},
        {"UserOrigination::Parse", static_cast<int>(UserOrigination::Parse), 8},
        {"UserOrigination::CustomId", static_cast<int>(UserOrigination::CustomId), 7},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.name;

    // The casts above say nothing about the writer, so two records are written as well: Android
    // must come out as 5 and LeaderBoard as 1, as numbers and not as texts.
    UserTitleInfo info;
    info.Origination = UserOrigination::Android;
    EXPECT_EQ(WireJson::ToJson(info)["Origination"], 5);
    LiveEventModel event;
    event.Type = EventType::LeaderBoard;
    EXPECT_EQ(WireJson::ToJson(event)["Type"], 1);
}

TEST(ClientModelsTest, ExtraDataIsJsonInsideAJsonString) {
    UpdateLiveEventProgressRequest request;
    request.EventId = "ev1";
    request.Value = 12.5;
    // The field is plain text that happens to hold JSON. The writer escapes its quotes and does
    // not embed it as an object, so a reader has to parse it a second time to reach "stage".
    request.ExtraData = R"({"stage":3,"name":"dusk"})";
    EXPECT_EQ(WireJson::ToText(request),
              R"({"EventId":"ev1","Value":12.5,"ExtraData":"{\"stage\":3,\"name\":\"dusk\"}"})");
}

// Reading demands no key: a missing one leaves its field unset, an explicit null does the same,
// and a key the record does not know, here "Unknown", is skipped. In all three cases the read
// still reports success, so code that uses a record must test its optional fields.
TEST(ClientModelsTest, AbsentListsAndRecordsReadAsNone) {
    ExecuteCloudCodeResult cloud;
    ASSERT_TRUE(WireJson::FromText(cloud, R"({"FunctionName":"f","Revision":4})").ok);
    EXPECT_FALSE(cloud.Logs);
    EXPECT_FALSE(cloud.Error);
    // This field is free-form JSON, so its absence shows as a JSON null, not as an unset optional
    // like the two above.
    EXPECT_TRUE(cloud.FunctionResult.is_null());
    EXPECT_EQ(cloud.Revision, 4);

    GetPlayerStatisticsResult statistics;
    ASSERT_TRUE(WireJson::FromText(statistics, R"({"Unknown":[1,2]})").ok);
    EXPECT_FALSE(statistics.Statistics);

    GetUserDataResult data;
    ASSERT_TRUE(WireJson::FromText(data, R"({"Data":null,"DataVersion":3})").ok);
    EXPECT_FALSE(data.Data);
    EXPECT_EQ(data.DataVersion, 3u);
}

// An exact key wins over one that differs in case: with "isBanned" false and "IsBanned" true the
// field reads false. Without an exact match any spelling will do, and with no such key at all the
// field stays unset, which is not the same as false.
TEST(ClientModelsTest, IsBannedIsReadWhicheverCaseItArrivesIn) {
    struct Case {
        const char* json;
        std::optional<bool> expected;
    } cases[] = {
        {R"({"isBanned":true})", true},
        {R"({"IsBanned":true})", true},
        {R"({"ISBANNED":false})", false},
        {R"({"isBanned":false,"IsBanned":true})", false},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        UserTitleInfo info;
        ASSERT_TRUE(WireJson::FromText(info, c.json).ok) << c.json;
        EXPECT_EQ(info.isBanned, c.expected) << c.json;
    }
    // Writing has a single spelling, the one with the small first letter, whichever form was
    // accepted when reading.
    UserTitleInfo info;
    info.isBanned = true;
    EXPECT_TRUE(WireJson::ToJson(info).contains("isBanned"));
}

// Each text is parsed and written again. Zeros at the end of the fraction go, so .5000000 becomes
// .5, and digits after the seventh are cut, not rounded: .123456789 gives .1234567 where rounding
// would give .1234568. The zone is kept as it came, "Z", an offset or nothing, and -0530 gains its
// colon. A missing time or missing seconds are filled with zeros.
TEST(ClientModelsTest, DateTimesKeepSevenFractionDigitsAndTheirKind) {
    struct Case {
        const char* read;
        const char* written;
    } cases[] = {
        {"2024-03-01T12:00:00Z", "2024-03-01T12:00:00Z"},
        {"2024-03-01T12:00:00.5000000Z", "2024-03-01T12:00:00.5Z"},
        {"2024-03-01T12:00:00.1234567Z", "2024-03-01T12:00:00.1234567Z"},
        {"2024-03-01T12:00:00.123456789Z", "2024-03-01T12:00:00.1234567Z"},
        {"2024-03-01T12:00:00.120Z", "2024-03-01T12:00:00.12Z"},
        {"2024-03-01T12:00:00", "2024-03-01T12:00:00"},
        {"2024-03-01T12:00:00.25+02:00", "2024-03-01T12:00:00.25+02:00"},
        {"2024-03-01T12:00:00-0530", "2024-03-01T12:00:00-05:30"},
        {"2024-03-01 12:00", "2024-03-01T12:00:00"},
        {"2024-03-01", "2024-03-01T00:00:00"},
        {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
    };
    for (const auto& c : cases) {
        auto parsed = HalvixDateTime::TryParse(c.read);
        ASSERT_TRUE(parsed) << c.read;
        EXPECT_EQ(parsed->ToString(), c.written) << c.read;
    }
    // Refused for different reasons: an empty text, days that do not exist (30 February, and 29
    // February in 2023), hour 24, a fraction point without digits, an unknown zone letter, a month
    // and day of one digit, a word, and an offset of 25 hours.
    for (const char* bad : {"", "2024-02-30T00:00:00Z", "2023-02-29", "2024-03-01T24:00:00Z", "2024-03-01T12:00:00.Z",
                            "2024-03-01T12:00:00Q", "2024-3-1", "yesterday", "2024-03-01T12:00:00+25:00"}) {
        EXPECT_FALSE(HalvixDateTime::TryParse(bad)) << bad;
    }

    // Conversion moves the time to UTC: noon at +02:00 becomes 10:00, and the fraction is written
    // with three digits.
    const auto local = *HalvixDateTime::TryParse("2024-03-01T12:00:00+02:00");
    EXPECT_EQ(local.ToDateTime().ToIso(), "2024-03-01T10:00:00.000Z");
    // The Unix time is in milliseconds and ends in 250, so the text ends in .25, and converting
    // back must give the same number.
    const auto utc = HalvixDateTime::FromUnixMs(1709294400250);
    EXPECT_EQ(utc.ToString(), "2024-03-01T12:00:00.25Z");
    EXPECT_EQ(utc.ToUnixMs(), 1709294400250);
    // Times before 1970 are negative. One millisecond before the start must step back into the
    // previous second with .999, where plain division would round towards zero and lose the day
    // change.
    EXPECT_EQ(HalvixDateTime::FromUnixMs(-1).ToString(), "1969-12-31T23:59:59.999Z");

    UserDataRecord record;
    // A date that cannot be read fails the whole read and does not just leave the field at its
    // default. A number is refused as well: dates have to arrive as text.
    EXPECT_FALSE(WireJson::FromText(record, R"({"LastUpdated":"not a date"})").ok);
    EXPECT_FALSE(WireJson::FromText(record, R"({"LastUpdated":5})").ok);
}

} // namespace
