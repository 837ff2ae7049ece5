// The client endpoint set: paths, the session ticket, misuse reported through
// the exception event, logins and their session, cloud code.
#include "tests/support/backend/BackendTestSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "backend/PlayerInfo.h"
#include "backend/api/HalvixClientApi.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Resources.h"
#include "kernel/DiContainer.h"
#include "kernel/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

namespace {

using namespace Brasswick::Core::Halvix;
using namespace Brasswick::Core::Halvix::Client::Models;
using Brasswick::Core::Backend::PlayerInfo;
using Common::BackendError;
using Common::BackendException;
using Common::ErrorCode;
using Common::ExceptionCode;
using Engine::FakeHttpTransport;

// Distinctive enough that a search through log text finds it only where the ticket itself was
// written, which the masking tests depend on.
constexpr const char* kTicket = "SESSION-TICKET-7f3a";

// Reduces calls with different result types to one question, whether a record came back, so they
// all fit in one table. The task is taken by value, which keeps it alive in the coroutine frame
// while it is awaited. If the call fails, co_await throws and the returned task fails too.
template <class T>
Engine::Task<bool> GaveRecord(Engine::Task<std::shared_ptr<T>> call) {
    std::shared_ptr<T> result = co_await call;
    co_return result != nullptr;
}

// One row of the endpoint table: how to call the method, the path it must post to, and whether it
// needs an open session. Tests walk the table instead of repeating the same checks for every
// method.
struct Endpoint {
    const char* method;
    std::function<Engine::Task<bool>(IHalvixClientApi&)> call;
    std::string path;
    bool ticket;
};

// Builds a row whose call sends a default-constructed request. The path is given apart from the
// method because the two can differ: UpdateUserTitleDisplayName posts to
// /Client/UpdatePlayerTitleDisplayName.
#define ROW(Method, Request, path, ticket)                                                             \
    Endpoint {                                                                                         \
        #Method, [](IHalvixClientApi& api) { return GaveRecord(api.Method(std::make_shared<Request>())); }, \
            path, ticket                                                                               \
    }

// The six logins at the top are the rows that need no ticket, since they are what obtains one. A
// new endpoint needs a row here and a higher count in the test that checks the table's size.
std::vector<Endpoint> Endpoints() {
    return {
        ROW(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, "/Client/LoginWithAndroidDeviceID", false),
        ROW(LoginWithCustomID, LoginWithCustomIDRequest, "/Client/LoginWithCustomID", false),
        ROW(LoginWithFacebook, LoginWithFacebookRequest, "/Client/LoginWithFacebook", false),
        ROW(LoginWithGameCenter, LoginWithGameCenterRequest, "/Client/LoginWithGameCenter", false),
        ROW(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, "/Client/LoginWithGoogleAccount", false),
        ROW(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest, "/Client/LoginWithIOSDeviceID", false),
        ROW(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, "/Client/LinkAndroidDeviceID", true),
        ROW(LinkCustomID, LinkCustomIDRequest, "/Client/LinkCustomID", true),
        ROW(LinkFacebookAccount, LinkFacebookAccountRequest, "/Client/LinkFacebookAccount", true),
        ROW(LinkGameCenterAccount, LinkGameCenterAccountRequest, "/Client/LinkGameCenterAccount", true),
        ROW(LinkGoogleAccount, LinkGoogleAccountRequest, "/Client/LinkGoogleAccount", true),
        ROW(UnlinkCustomID, UnlinkCustomIDRequest, "/Client/UnlinkCustomID", true),
        ROW(UnlinkFacebookAccount, UnlinkFacebookAccountRequest, "/Client/UnlinkFacebookAccount", true),
        ROW(UnlinkGameCenterAccount, UnlinkGameCenterAccountRequest, "/Client/UnlinkGameCenterAccount", true),
        ROW(UnlinkGoogleAccount, UnlinkGoogleAccountRequest, "/Client/UnlinkGoogleAccount", true),
        ROW(GetUserData, GetUserDataRequest, "/Client/GetUserData", true),
        ROW(UpdateUserData, UpdateUserDataRequest, "/Client/UpdateUserData", true),
        ROW(ClearAllUserData, RequestCommon, "/Client/ClearAllUserData", true),
        ROW(GetTime, GetTimeRequest, "/Client/GetTime", true),
        ROW(GetCatalogItems, GetCatalogItemsRequest, "/Client/GetCatalogItems", true),
        ROW(ExecuteCloudCode, ExecuteCloudCodeRequest, "/Client/ExecuteCloudCode", true),
        ROW(GetUserInventory, GetUserInventoryRequest, "/Client/GetUserInventory", true),
        ROW(ConsumeItem, ConsumeItemRequest, "/Client/ConsumeItem", true),
        ROW(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, "/Client/GetPlayerCombinedInfo", true),
        ROW(GetAccountInfo, GetAccountInfoRequest, "/Client/GetAccountInfo", true),
        ROW(GetPlayerSegments, GetPlayerSegmentsRequest, "/Client/GetPlayerSegments", true),
        ROW(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, "/Client/UpdatePlayerTitleDisplayName", true),
        ROW(GetCharacterInventory, GetCharacterInventoryRequest, "/Client/GetCharacterInventory", true),
        ROW(RegisterFirebaseNotificationToken, RegisterFirebaseNotificationTokenRequest, "/Client/RegisterFirebaseNotificationToken", true),
        ROW(GetPlayerCompensation, GetPlayerCompensationRequest, "/Client/GetPlayerCompensation", true),
        ROW(CollectPlayerCompensation, CollectPlayerCompensationRequest, "/Client/CollectPlayerCompensation", true),
        ROW(SetKochavaPlayerData, SetKochavaPlayerDataRequest, "/Client/SetKochavaPlayerData", true),
        ROW(GetPlayerStatisticVersions, GetPlayerStatisticVersionsRequest, "/Client/GetPlayerStatisticVersions", true),
        ROW(GetPlayerStatistics, GetPlayerStatisticsRequest, "/Client/GetPlayerStatistics", true),
        ROW(GetLeaderBoard, GetLeaderBoardRequest, "/Client/GetLeaderBoard", true),
        ROW(GetLeaderBoardAroundPlayer, GetLeaderBoardAroundPlayerRequest, "/Client/GetLeaderBoardAroundPlayer", true),
        ROW(GetFriendLeaderBoard, GetFriendLeaderBoardRequest, "/Client/GetFriendLeaderBoard", true),
        ROW(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, "/Client/UpdatePlayerStatistics", true),
        ROW(GetLiveEventLeaderBoard, GetLiveEventLeaderBoardRequest, "/Client/GetLiveEventLeaderBoard", true),
        ROW(GetLiveEventLeaderBoardAroundPlayer, GetLiveEventLeaderBoardAroundPlayerRequest, "/Client/GetLiveEventLeaderBoardAroundPlayer", true),
        ROW(GetFriendLiveEventLeaderBoard, GetFriendLiveEventLeaderBoardRequest, "/Client/GetFriendLiveEventLeaderBoard", true),
        ROW(GetStoreItems, GetStoreItemsRequest, "/Client/GetStoreItems", true),
        ROW(PurchaseItem, PurchaseItemRequest, "/Client/PurchaseItem", true),
        ROW(GetTitleData, GetTitleDataRequest, "/Client/GetTitleData", true),
        ROW(GetTitleNews, GetTitleNewsRequest, "/Client/GetTitleNews", true),
        ROW(GetLiveEvents, GetLiveEventsRequest, "/Client/GetLiveEvents", true),
        ROW(JoinLiveEvent, JoinLiveEventRequest, "/Client/JoinLiveEvent", true),
        ROW(UpdateLiveEventProgress, UpdateLiveEventProgressRequest, "/Client/UpdateLiveEventProgress", true),
        ROW(FinishLiveEvent, FinishLiveEventRequest, "/Client/FinishLiveEvent", true),
        ROW(GetPlayerContentManagementVersion, GetPlayerContentManagementVersionRequest, "/Client/GetPlayerContentManagementVersion", true),
        ROW(ListContentManagementFiles, ListContentManagementFilesRequest, "/Client/ListContentManagementFiles", true),
    };
}

#undef ROW

// A client wired to a fake transport, with its session, settings and both events within reach of
// the test. It starts logged out, so a test of a ticket endpoint calls LogIn first unless the
// refusal is what it checks.
class HalvixClientApiTest : public ::testing::Test {
protected:
    // The host and title are filled in before the client is built. Tests that need other values
    // for these build a client of their own, while the log and revision settings are changed later
    // on the shared object and apply to the next call.
    HalvixClientApiTest() {
        settings->httpUrl = "api.test";
        settings->titleId = "TITLE";
        api = std::make_shared<HalvixClientApi>(player, settings);
        api->SetHttpClient(http.client);
        // Misuse of the client, such as a call before login, arrives here as a copy. Failed
        // answers go to the other event as shared records, which lets a test compare them by
        // identity with what the caller received.
        api->AddOnExceptionOccured(IHalvixClientApi::ExceptionHandler(
            [this](const BackendException& e) { exceptions.push_back(e); }));
        api->AddOnErrorOccured(
            IHalvixClientApi::ErrorHandler([this](std::shared_ptr<BackendError> e) { errors.push_back(e); }));
        // The default answer is a successful envelope with an empty object as its data. Tests that
        // care about the answer replace this handler.
        http.transport->SetHandler(
            [](const Engine::HttpRequest&) { return BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")); });
    }

    // Opens the session by writing to the player object the client shares, without a login call.
    // The transport's request list therefore stays empty and the test can count from zero.
    void LogIn() {
        player->SetIsLogged(true);
        player->SetSessionTicket(std::string(kTicket));
    }

    // Steps the runtime until the task ends. A failed task gives null, the same as a call that
    // returned no record, so tests that must tell these apart look at the task itself.
    template <class T>
    std::shared_ptr<T> Wait(Engine::Task<std::shared_ptr<T>> task) {
        EXPECT_TRUE(runtime.RunUntilDone(task));
        if (!task.IsCompletedSuccessfully()) return nullptr;
        return task.Result();
    }

    // Expects exactly one request since the last ClearRequests. The reference points into the
    // transport's list, so read what you need from it before clearing or sending again.
    const Engine::HttpRequest& OnlyRequest() {
        EXPECT_EQ(http.transport->Requests().size(), 1u);
        return http.transport->Requests().back();
    }

    // Members are destroyed in reverse order, so the fixture lets go of its client before the
    // transport, the log recorder and the runtime that the client works with.
    BackendTesting::SteppedRuntime runtime;
    BackendTesting::LogRecorder log;
    BackendTesting::FakeHttp http;
    // The session lives here and not in the client: the client reads the ticket from this object
    // when calling and writes a new one to it after a login.
    std::shared_ptr<PlayerInfo> player = std::make_shared<PlayerInfo>();
    std::shared_ptr<HalvixSettings> settings = std::make_shared<HalvixSettings>();
    std::shared_ptr<HalvixClientApi> api;
    std::vector<BackendException> exceptions;
    std::vector<std::shared_ptr<BackendError>> errors;
};

TEST_F(HalvixClientApiTest, TakesItsPipelineSettingsFromTheSettings) {
    settings->requestTimeOut = 25;
    settings->requestRetries = 1;
    // Built after the two fields were changed, because the fixture's own client already exists
    // with the earlier values.
    HalvixClientApi configured(player, settings);
    EXPECT_EQ(configured.Url(), "api.test");
    EXPECT_EQ(configured.TitleId(), "TITLE");
    EXPECT_EQ(configured.RequestTimeOut(), 25);
    EXPECT_EQ(configured.RequestRetries(), 1);
    EXPECT_THROW(HalvixClientApi(player, nullptr), Brasswick::Core::ArgumentNullException);
    EXPECT_THROW(HalvixClientApi(), Brasswick::Core::Exception) << "outside a container nothing can be injected";
}

TEST_F(HalvixClientApiTest, EveryEndpointPostsToItsPathWithTheTicketWhereNeeded) {
    // Done even though the table includes logins: with a ticket at hand, a login request without
    // the header shows that the endpoint leaves it out, not that there was none to send.
    LogIn();
    const auto endpoints = Endpoints();
    // Guards against a row being lost, which would silently shrink what the loops below cover.
    ASSERT_EQ(endpoints.size(), 51u);
    for (const auto& endpoint : endpoints) {
        SCOPED_TRACE(endpoint.method);
        // OnlyRequest expects a single entry, so the previous row's request has to go first.
        http.transport->ClearRequests();
        auto task = endpoint.call(*api);
        ASSERT_TRUE(runtime.RunUntilDone(task));
        EXPECT_TRUE(task.Result());
        const auto& sent = OnlyRequest();
        EXPECT_EQ(sent.url, "https://api.test" + endpoint.path);
        EXPECT_EQ(BackendTesting::Header(sent, "X-Authorization"),
                  endpoint.ticket ? std::optional<std::string>(kTicket) : std::nullopt);
    }
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(HalvixClientApiTest, TicketEndpointsBeforeLoginRaiseNotLoggedInAndSendNothing) {
    for (const auto& endpoint : Endpoints()) {
        if (!endpoint.ticket) continue;
        SCOPED_TRACE(endpoint.method);
        exceptions.clear();
        auto task = endpoint.call(*api);
        // The runtime is not stepped here, so the refusal must happen inside the call itself.
        ASSERT_TRUE(task.IsCompleted()) << "refused before anything is sent";
        EXPECT_FALSE(task.Result()) << "no record";
        ASSERT_EQ(exceptions.size(), 1u);
        EXPECT_EQ(exceptions[0].Code, ExceptionCode::NotLoggedIn);
        EXPECT_STREQ(exceptions[0].what(), "Please call the method login before trying to reach any other end point.");
        // The name as the method passed it: GetStoreItems and PurchaseItem carry their prefix.
        const std::string name = endpoint.path.substr(std::string("/Client/").size());
        // For GetTime the exception names "GetTime", while for GetStoreItems it names
        // "/Client/GetStoreItems". The name comes from the path, so the display-name endpoint is
        // reported as UpdatePlayerTitleDisplayName.
        const bool prefixed = name == "GetStoreItems" || name == "PurchaseItem";
        EXPECT_EQ(exceptions[0].ApiEndpoint, prefixed ? endpoint.path : name);
    }
    // The list is not cleared inside the loop, so this one check covers all the refused calls
    // together.
    EXPECT_TRUE(http.transport->Requests().empty());
}

TEST_F(HalvixClientApiTest, ASubscriberThatThrowsFailsTheCall) {
    // Subscribers run inside the call, so what one throws ends up in the call's task. With a
    // subscriber that only records, the same misuse completes with a null record instead.
    api->AddOnExceptionOccured(IHalvixClientApi::ExceptionHandler([](const BackendException& e) { throw e; }));
    auto task = api->GetUserData(std::make_shared<GetUserDataRequest>());
    ASSERT_TRUE(task.IsFaulted());
    // Result rethrows the stored exception. The explicit failure after it catches the case where
    // nothing is thrown, which would otherwise pass unnoticed.
    try {
        task.Result();
        ADD_FAILURE() << "the call did not fail";
    } catch (const BackendException& e) {
        EXPECT_EQ(e.Code, ExceptionCode::NotLoggedIn);
        EXPECT_EQ(e.ApiEndpoint, "GetUserData");
    }
    EXPECT_TRUE(http.transport->Requests().empty());
}

TEST_F(HalvixClientApiTest, RemovedSubscribersAreNotCalled) {
    int calls = 0;
    // The same handler object is used for adding and removing. A second one made from an identical
    // lambda would be a different object, so keep the one you subscribed with.
    IHalvixClientApi::ExceptionHandler counting([&calls](const BackendException&) { ++calls; });
    api->AddOnExceptionOccured(counting);
    api->RemoveOnExceptionOccured(counting);
    Wait(api->GetTime(std::make_shared<GetTimeRequest>()));
    EXPECT_EQ(calls, 0);
    // The fixture's own subscriber still hears of the call made before login. This proves the
    // event was raised and that the zero above is due to the removal.
    EXPECT_EQ(exceptions.size(), 1u);
}

TEST_F(HalvixClientApiTest, LoginsDefaultTheTitleIdAndRefuseAnEmptyOne) {
    auto request = std::make_shared<LoginWithCustomIDRequest>();
    request->CustomId = "profile-1";
    ASSERT_TRUE(Wait(api->LoginWithCustomID(request)));
    // The default is written into the caller's request object, not only into the body that is
    // sent.
    EXPECT_EQ(request->TitleId, "TITLE");
    const Engine::Json::Value body = BackendTesting::BodyJson(OnlyRequest());
    // The exact text pins two things: fields that were not set are sent as null instead of being
    // left out, and the base login fields come before the one belonging to this login.
    EXPECT_EQ(Engine::Json::Dump(body),
              R"({"ClientVersion":null,"CreateAccount":null,"InfoRequestParameters":null,"TitleId":"TITLE","CustomId":"profile-1"})");

    http.transport->ClearRequests();
    auto own = std::make_shared<LoginWithGoogleAccountRequest>();
    // A title already in the request wins over the one in the settings.
    own->TitleId = "OTHER";
    ASSERT_TRUE(Wait(api->LoginWithGoogleAccount(own)));
    EXPECT_EQ(BackendTesting::BodyJson(OnlyRequest())["TitleId"], "OTHER");

    // The default applies only when the request has no title. In the first row it is applied and
    // is itself empty. In the second the request holds an empty title, which counts as given, so
    // the valid title in the settings is not used. Both are refused.
    struct Case {
        const char* name;
        std::string settingsTitle;
        std::optional<std::string> requestTitle;
    } refused[] = {{"no title anywhere", "", std::nullopt}, {"an empty title given", "TITLE", ""}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        settings->titleId = c.settingsTitle;
        // A separate client for each row, since the title belongs to the settings the client is
        // built with. It needs its own transport link and subscriber, because those of the
        // fixture's client do not carry over.
        HalvixClientApi local(player, settings);
        local.SetHttpClient(http.client);
        std::vector<BackendException> raised;
        local.AddOnExceptionOccured(
            IHalvixClientApi::ExceptionHandler([&raised](const BackendException& e) { raised.push_back(e); }));
        http.transport->ClearRequests();
        auto login = std::make_shared<LoginWithCustomIDRequest>();
        login->TitleId = c.requestTitle;
        auto task = local.LoginWithCustomID(login);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].Code, ExceptionCode::NotTitleIdSetup);
        // Unlike the refusal before login, this one names no endpoint.
        EXPECT_FALSE(raised[0].ApiEndpoint);
        EXPECT_STREQ(raised[0].what(), "Please setup the title id before trying to log in.");
        EXPECT_TRUE(http.transport->Requests().empty());
    }
}

TEST_F(HalvixClientApiTest, OnlyASuccessfulLoginWithATicketOpensTheSession) {
    // Each row pairs an answer with whether it may open the session. The failure envelope comes
    // with HTTP status 200, so the status alone cannot decide it.
    struct Case {
        const char* name;
        Engine::HttpResponse answer;
        bool opens;
    } cases[] = {
        {"success with a ticket",
         BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope(R"({"SessionTicket":"T-NEW","PlayerId":"P"})")), true},
        {"success without a ticket", BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope(R"({"PlayerId":"P"})")), false},
        {"success with an empty ticket",
         BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope(R"({"SessionTicket":""})")), false},
        {"failure envelope",
         BackendTesting::GzipAnswer(200, R"({"code":400,"status":"BadRequest","errorCode":1002,"errorMessage":"no account"})"), false},
        {"network failure", FakeHttpTransport::Fail(Engine::HttpNetworkError::NoConnection), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row opens the session, so without this reset the rows after it would start
        // logged in and their checks would mean nothing.
        player->SetIsLogged(false);
        player->SetSessionTicket(std::nullopt);
        http.transport->SetHandler([&c](const Engine::HttpRequest&) { return c.answer; });
        auto result = Wait(api->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()));
        ASSERT_TRUE(result) << "the caller always gets the login result";
        EXPECT_EQ(player->IsLogged(), c.opens);
        // When the session stays closed the ticket stays absent. An empty ticket in the answer is
        // not stored either, so the player never holds an empty text here.
        EXPECT_EQ(player->SessionTicket(), c.opens ? std::optional<std::string>("T-NEW") : std::nullopt);
    }
}

TEST_F(HalvixClientApiTest, ExecuteCloudCodeSendsTheRevisionOfTheSettings) {
    LogIn();
    // The last two fields are what must be sent. With useSpecificRevision off, the configured 12
    // is ignored and both numbers go out as 0. With it on, the selection is 2 and the revision is
    // 12.
    struct Case {
        bool specific;
        int version;
        int selection;
        int revision;
    } cases[] = {{false, 12, 0, 0}, {true, 12, 2, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.specific);
        settings->useSpecificRevision = c.specific;
        settings->revisionVersion = c.version;
        http.transport->ClearRequests();
        auto request = std::make_shared<ExecuteCloudCodeRequest>();
        request->FunctionName = "calculatePurchaseRewards";
        request->FunctionParameter = {{"productId", "gems_1"}};
        // This choice and the 99 below are set to be overruled: neither row expects them in the
        // body, so the settings decide the revision and not the caller.
        request->RevisionSelection = CloudCodeRevisionOption::Latest;
        request->SpecificRevision = 99;
        ASSERT_TRUE(Wait(api->ExecuteCloudCode(request)));
        const auto body = BackendTesting::BodyJson(OnlyRequest());
        EXPECT_EQ(body["RevisionSelection"], c.selection);
        EXPECT_EQ(body["SpecificRevision"], c.revision);
        // The parameters pass through unchanged while the revision fields are replaced.
        EXPECT_EQ(body["FunctionParameter"]["productId"], "gems_1");
    }
}

TEST_F(HalvixClientApiTest, CloudCodeLogStatementsAreWrittenAtTheirLevelsWhenAsked) {
    LogIn();
    // Five statements, of which three are written. The one with the unknown level "trace" and the
    // one without a level produce no line.
    const std::string answer = BackendTesting::SuccessEnvelope(
        R"({"FunctionName":"f","Logs":[)"
        R"({"Level":"debug","Message":"one","Data":{"a":1}},)"
        R"({"Level":"info","Message":"two","Data":"plain"},)"
        R"({"Level":"error","Message":"three","Data":null},)"
        R"({"Level":"trace","Message":"four"},{"Message":"five"}]})");
    http.transport->SetHandler([&answer](const Engine::HttpRequest&) { return BackendTesting::GzipAnswer(200, answer); });
    auto call = [this] {
        auto request = std::make_shared<ExecuteCloudCodeRequest>();
        request->FunctionName = "grantRewards";
        return Wait(api->ExecuteCloudCode(request));
    };

    // The same answer is played with the switch off and then on, so the difference in output comes
    // from the setting alone.
    settings->showLogs = false;
    ASSERT_TRUE(call());
    EXPECT_FALSE(log.AnyContains("[CloudCode]"));

    settings->showLogs = true;
    ASSERT_TRUE(call());
    auto lines = log.Containing("[CloudCode]");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Log);
    // The name in the second bracket is the function from the request, "grantRewards", and not the
    // "f" of the answer. Level "debug" maps to Log, "info" to Warning and "error" to Error. Data
    // that is an object is written as compact JSON, a text without its quotes, and null as nothing
    // after "Data: ".
    EXPECT_EQ(lines[0].text, R"([CloudCode][grantRewards] one. Data: {"a":1})");
    EXPECT_EQ(lines[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "[CloudCode][grantRewards] two. Data: plain");
    EXPECT_EQ(lines[2].level, Engine::LogLevel::Error);
    EXPECT_EQ(lines[2].text, "[CloudCode][grantRewards] three. Data: ");

    // The lines of the successful call would otherwise satisfy the search below and hide the
    // result.
    log.Clear();
    http.transport->SetHandler([](const Engine::HttpRequest&) {
        return BackendTesting::GzipAnswer(500, R"({"errorCode":1000,"errorMessage":"script failed"})");
    });
    auto failed = call();
    ASSERT_TRUE(failed && failed->BackendError);
    EXPECT_FALSE(log.AnyContains("[CloudCode]"));
}

TEST_F(HalvixClientApiTest, FailedCallsAreLoggedAndRaisedWithoutTheTicket) {
    LogIn();
    // HTTP says 200 while the envelope says 401, so the failure must be read from the envelope.
    // The ticket is planted twice, in the message and in the details, because both end up in the
    // log entry.
    http.transport->SetHandler([](const Engine::HttpRequest&) {
        return BackendTesting::GzipAnswer(
            200, std::string(R"({"code":401,"status":"Unauthorized","errorCode":1100,"errorMessage":"ticket )") + kTicket +
                     R"( expired","errorDetails":{"X-Authorization":[")" + kTicket + R"("]}})");
    });
    auto result = Wait(api->GetUserData(std::make_shared<GetUserDataRequest>()));
    ASSERT_TRUE(result && result->BackendError);
    ASSERT_EQ(errors.size(), 1u);
    // Compares pointers, so a copy with equal contents would fail.
    EXPECT_EQ(errors[0], result->BackendError) << "the same record reaches the subscribers and the caller";

    auto entries = log.Containing("[BackendClientService] ClientApi ");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Error);
    // The whole entry is pinned, including its line breaks. The details appear twice, first inside
    // the error's own summary and then on the last line, and the ticket is masked in both places
    // as well as in the message.
    EXPECT_EQ(entries[0].text,
              "[BackendClientService] ClientApi https://api.test/Client/GetUserData OnErrorOccured error: "
              "InvalidSessionTicket.\n"
              "message: https://api.test/Client/GetUserData BackendError(InvalidSessionTicket, ticket *** expired, "
              "401 Unauthorized - Details: X-Authorization: *** | ).\n"
              "https://api.test/Client/GetUserData: ticket *** expired\n"
              "X-Authorization: ***");
    EXPECT_FALSE(log.AnyContains(kTicket)) << "no log line carries the ticket, timing lines included";
    // Shows that a timing line really was written, so the check above did cover it.
    EXPECT_FALSE(log.Containing("[BaseApi][Post] /Client/GetUserData took ").empty());
}

// Answers that quote secrets the client never stored: a login answer refused
// for one bad field (its new ticket is not the session's), an error echoing the
// custom id the login sent, cloud-code lines carrying tickets. No log line and
// nothing in the log file may hold one of them.
TEST_F(HalvixClientApiTest, AnswersQuotingTicketsAndIdsAreLoggedMasked) {
    // The process id in the name keeps test processes running at the same time from sharing a log
    // file.
    const std::filesystem::path logFile =
        std::filesystem::temp_directory_path() / ("cindervale-secrets-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(logFile);
    // The recorder and the file are checked separately, so a line that is masked for one but not
    // for the other would still be found.
    Engine::Log::SetFilePath(logFile.string());
    // Pairs an answer with the call that receives it and the texts that must not appear
    // afterwards. The call says whether a record came back, because even these answers must not
    // leave the caller without one.
    struct Case {
        const char* name;
        std::string answer;
        int status;
        std::function<bool(HalvixClientApi&)> call;
        std::vector<std::string> secrets;
    };
    auto loginWithId = [this](const std::string& id) {
        auto request = std::make_shared<LoginWithCustomIDRequest>();
        request->CustomId = id;
        return Wait(api->LoginWithCustomID(request)) != nullptr;
    };
    auto cloudCode = [this] {
        auto request = std::make_shared<ExecuteCloudCodeRequest>();
        request->FunctionName = "grantRewards";
        return Wait(api->ExecuteCloudCode(request)) != nullptr;
    };
    settings->showLogs = true;
    // The secrets sit in different places: a field of a refused login answer, free text and
    // details that repeat the login's id, and cloud-code lines. The last of these hold one ticket
    // in the message, one under a key of an object, and one under a key inside a text that is
    // itself JSON.
    const std::vector<Case> cases = {
        {"LoginAnswerWithABadField",
         BackendTesting::SuccessEnvelope(R"({"NewlyCreated":"yes","PlayerId":"P1","SessionTicket":"NEW-TICKET-51c9"})"),
         200, [&](HalvixClientApi&) { return loginWithId("custom-id-a1b2"); }, {"NEW-TICKET-51c9", "custom-id-a1b2"}},
        {"ErrorAnswerEchoingTheCustomId",
         R"({"code":400,"status":"BadRequest","errorCode":1001,"errorMessage":"No player for custom-id-c3d4",)"
         R"("errorDetails":{"CustomId":["custom-id-c3d4"]}})",
         400, [&](HalvixClientApi&) { return loginWithId("custom-id-c3d4"); }, {"custom-id-c3d4"}},
        {"CloudCodeLinesWithTickets",
         BackendTesting::SuccessEnvelope(
             std::string(R"({"FunctionName":"f","Logs":[{"Level":"error","Message":"bad ticket )") + kTicket +
             R"(","Data":{"sessionTicket":"OTHER-TICKET-88e1","x":1}},)"
             R"({"Level":"debug","Message":"m","Data":"{\"SessionTicket\": \"QUOTED-TICKET-0a0b\"}"}]})"),
         200,
         [&](HalvixClientApi&) {
             // Only this row opens the session, as cloud code is refused without a ticket. It also
             // makes the ticket quoted in the message the session's own, unlike the two found
             // under keys.
             LogIn();
             return cloudCode();
         },
         {kTicket, "OTHER-TICKET-88e1", "QUOTED-TICKET-0a0b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const std::string answer = c.answer;
        const int status = c.status;
        http.transport->SetHandler(
            [answer, status](const Engine::HttpRequest&) { return BackendTesting::GzipAnswer(status, answer); });
        EXPECT_TRUE(c.call(*api));
        // An empty log would contain no secret either, so the searches that follow mean something
        // only once this holds.
        EXPECT_FALSE(log.Lines().empty()) << "the answer was logged";
        for (const std::string& secret : c.secrets) EXPECT_FALSE(log.AnyContains(secret)) << secret;
    }
    // Points the log away from the file before it is read and removed.
    Engine::Log::SetFilePath("");
    std::ifstream file(logFile);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The mask must be there, which proves that lines with something to hide reached the file. A
    // file that was missing or empty would pass the searches below without testing anything.
    EXPECT_NE(written.find("***"), std::string::npos);
    for (const Case& c : cases)
        for (const std::string& secret : c.secrets) EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    std::filesystem::remove(logFile);
}

TEST_F(HalvixClientApiTest, SuccessfulCallsRaiseNothing) {
    LogIn();
    ASSERT_TRUE(Wait(api->GetTitleData(std::make_shared<GetTitleDataRequest>())));
    // The counterpart of the failure test: with the default answer neither the error event nor its
    // log entry may appear.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(log.AnyContains("OnErrorOccured"));
}

TEST_F(HalvixClientApiTest, ADroppedSessionRefusesTicketCallsUntilTheNextLogin) {
    LogIn();
    player->SetIsLogged(false);
    // An empty ticket this time, where other tests leave it absent. The call is still refused
    // within the call itself and gives no record.
    player->SetSessionTicket(std::string());
    auto task = api->GetTime(std::make_shared<GetTimeRequest>());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(http.transport->Requests().empty());

    http.transport->SetHandler([](const Engine::HttpRequest&) {
        return BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope(R"({"SessionTicket":"T-2"})"));
    });
    ASSERT_TRUE(Wait(api->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>())));
    // Drops the login's own request, so that OnlyRequest finds the GetTime call alone.
    http.transport->ClearRequests();
    ASSERT_TRUE(Wait(api->GetTime(std::make_shared<GetTimeRequest>())));
    // The client picks up the new ticket from the shared player object, so no trace of the old
    // session remains in the header.
    EXPECT_EQ(BackendTesting::Header(OnlyRequest(), "X-Authorization"), "T-2");
}

TEST_F(HalvixClientApiTest, ACallWithoutARequestFailsClearly) {
    // With the session open, the missing request is the only thing left to refuse, so the failure
    // cannot be mistaken for the one before login.
    LogIn();
    auto task = api->GetUserData(nullptr);
    // A null request fails the task at once and raises ArgumentNullException from Result, instead
    // of going through the exception event and returning no record.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Brasswick::Core::ArgumentNullException);
    auto login = api->LoginWithCustomID(nullptr);
    ASSERT_TRUE(login.IsFaulted());
    EXPECT_THROW(login.Result(), Brasswick::Core::ArgumentNullException);
    EXPECT_TRUE(http.transport->Requests().empty());
}

// Builds the client through the container instead of the fixture, since the session and settings
// must come from injection and not from the test.
TEST(HalvixClientApiContainerTest, TheContainerInjectsTheSessionAndTheShippedSettings) {
    BackendTesting::SteppedRuntime runtime;
    const auto previousRoot = Engine::Resources::DataRoot();
    // The root is switched before the caches are cleared, so settings loaded earlier from another
    // root cannot be served in place of the shipped ones.
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();

    auto* installer = Engine::GameObject::Create("Installer");
    auto* container = installer->AddComponent<Brasswick::Core::DiContainer>();
    // Bound ahead of the client, whose session is checked further down to be this very object.
    auto player = container->Bind<PlayerInfo>(true);
    auto bound = container->Bind<HalvixClientApi>(true);
    auto api = Brasswick::Core::DiContainer::Resolve<IHalvixClientApi>();
    ASSERT_TRUE(api);
    // Resolving by the interface must give the instance that was bound, not a second client with
    // its own state.
    EXPECT_EQ(dynamic_cast<HalvixClientApi*>(api.get()), bound.get());
    EXPECT_EQ(bound->Url(), "dev.halvix.cindervale.test");
    EXPECT_EQ(bound->TitleId(), "CINDERVALE-DEV");

    BackendTesting::FakeHttp http;
    bound->SetHttpClient(http.client);
    http.transport->SetHandler([](const Engine::HttpRequest&) {
        return BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}"));
    });
    // Changes the player after the client was built. The header below then carries this ticket,
    // which shows that the client holds the container's player itself.
    player->SetIsLogged(true);
    player->SetSessionTicket(std::string("INJECTED"));
    auto task = api->GetTime(std::make_shared<GetTimeRequest>());
    ASSERT_TRUE(runtime.RunUntilDone(task));
    ASSERT_EQ(http.transport->Requests().size(), 1u);
    EXPECT_EQ(http.transport->Requests()[0].url, "https://dev.halvix.cindervale.test/Client/GetTime");
    EXPECT_EQ(BackendTesting::Header(http.transport->Requests()[0], "X-Authorization"), "INJECTED");

    // The root goes back first and the caches are emptied after it, so later tests load from the
    // restored root.
    Engine::Resources::SetRoot(previousRoot);
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();
}

// Without its settings the container's client still binds, so the start-up goes on to the login,
// where the failure can be shown: every call then sends nothing and answers an error naming them.
TEST(HalvixClientApiContainerTest, WithoutItsSettingsTheClientSendsNothingAndEveryCallNamesThem) {
    BackendTesting::SteppedRuntime runtime;
    BackendTesting::LogRecorder log;
    const auto previousRoot = Engine::Resources::DataRoot();
    // A root that has a Resources folder but no settings file in it, so loading fails for that one
    // reason.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("halvix-no-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources");
    Engine::Resources::SetRoot(root);
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();

    auto* installer = Engine::GameObject::Create("Installer");
    auto* container = installer->AddComponent<Brasswick::Core::DiContainer>();
    container->Bind<PlayerInfo>(true);
    std::shared_ptr<HalvixClientApi> api;
    // Building a client directly with null settings throws, but binding it in the container must
    // not, or the start-up would stop here.
    ASSERT_NO_THROW(api = container->Bind<HalvixClientApi>(true));
    const std::string problem = "[BackendSettings] The backend settings did not load: the resource \"HalvixEnv\" "
                                "(Resources/HalvixEnv.json) is missing or does not load";
    EXPECT_EQ(api->SettingsProblem(), problem);
    // The recorder was created before the binding, so it catches the message without a call having
    // been made.
    EXPECT_TRUE(log.AnyContains(problem)) << "said at once";
    std::vector<std::shared_ptr<BackendError>> errors;
    api->AddOnErrorOccured(
        IHalvixClientApi::ErrorHandler([&](std::shared_ptr<BackendError> error) { errors.push_back(error); }));
    BackendTesting::FakeHttp http;
    api->SetHttpClient(http.client);

    auto request = std::make_shared<LoginWithCustomIDRequest>();
    request->CustomId = "player";
    auto login = api->LoginWithCustomID(request);
    // Nobody is logged in, yet this call gives a record that names the settings, where a client
    // with settings would refuse it with no record. The settings problem is therefore answered
    // ahead of the session check.
    auto time = api->GetTime(std::make_shared<GetTimeRequest>());
    // Both tasks are run to their end before their results are read below.
    ASSERT_TRUE(runtime.RunUntilDone(login) && runtime.RunUntilDone(time));
    for (const auto& error : {login.Result()->BackendError, time.Result()->BackendError}) {
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Message.value_or(""), problem);
    }
    // The two refusals reach the error event like failed calls, so a subscriber that shows errors
    // needs no special case for missing settings.
    EXPECT_EQ(errors.size(), 2u) << "each reported as a failed call";
    EXPECT_TRUE(http.transport->Requests().empty()) << "nothing sent";

    Engine::Resources::SetRoot(previousRoot);
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();
    // Removed last, after the engine has been pointed back to its earlier root and no longer uses
    // this folder.
    std::filesystem::remove_all(root);
}

} // namespace
