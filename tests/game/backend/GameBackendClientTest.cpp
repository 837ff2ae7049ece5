// What backend errors and misuse mean for the running game, and the cloud
// functions with their typed outcomes.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "backend/CloudFunctionModels.h"
#include "kernel/Exceptions.h"

namespace {

using namespace BackendTesting;
using Brasswick::Core::Halvix::Client::Models::GetTimeRequest;
using Brasswick::Core::Halvix::Client::Models::ScriptExecutionError;
using Brasswick::Services::CloudCodeEmptyResponse;
using Brasswick::Services::CloudCodeResponse;
namespace Models = Brasswick::Services::Models;

class GameBackendClientTest : public BackendServiceFixture {
public:
    // Any call the endpoint set answers with `code`; what the caller got.
    Engine::Task<std::shared_ptr<Brasswick::Core::Halvix::Client::Models::GetTimeResult>> CallAnswering(int code) {
        router.Fail("GetTime", code, "code " + std::to_string(code));
        return api->GetTime(std::make_shared<GetTimeRequest>());
    }
    std::shared_ptr<Brasswick::Services::CindervaleBackendCloudCodeService> cloud() { return service->CloudCodeService(); }
};

TEST_F(GameBackendClientTest, ALostSessionRestartsOncePerSession) {
    RestartListener restarts;
    LogIn();
    for (int code : {1075, 1100}) {
        auto call = CallAnswering(code);
        Finish(call);
        ASSERT_TRUE(call.IsCompletedSuccessfully()) << "the caller still gets its result";
        EXPECT_TRUE(call.Result()->BackendError);
        EXPECT_FALSE(player->IsLogged());
        EXPECT_EQ(player->SessionTicket(), "");
        // The session is gone: later calls are refused before they are sent.
        player->SetIsLogged(true);
    }
    ASSERT_EQ(restarts.heard.size(), 1u) << "two reports of one lost session";
    EXPECT_EQ(restarts.heard[0], (RestartListener::RestartInfo{true, false}));
    EXPECT_TRUE(service->Restarting());

    // The restart logs in again; the next lost session restarts again.
    LogIn();
    EXPECT_FALSE(service->Restarting());
    auto call = CallAnswering(1100);
    Finish(call);
    EXPECT_EQ(restarts.heard.size(), 2u);
}

TEST_F(GameBackendClientTest, OtherErrorCodesChangeNothingHere) {
    RestartListener restarts;
    LogIn();
    for (int code : {1003, 3, 1001, 1123}) {
        SCOPED_TRACE(code);
        auto call = CallAnswering(code);
        Finish(call);
        ASSERT_TRUE(call.IsCompletedSuccessfully());
        EXPECT_TRUE(player->IsLogged());
        EXPECT_EQ(player->SessionTicket(), "T-1");
    }
    EXPECT_TRUE(restarts.heard.empty());
    EXPECT_FALSE(service->Restarting());
}

TEST_F(GameBackendClientTest, ALostSessionBeforeAnyoneListensEndsStartUp) {
    LogIn();
    auto cancellation = CancellationOf(CallAnswering(1100));
    ASSERT_TRUE(cancellation);
    EXPECT_EQ(cancellation->Source(), CancelSource::BackendLoginFail);
    EXPECT_EQ(cancellation->Message(), "code 1100");
    EXPECT_FALSE(player->IsLogged());
    EXPECT_TRUE(service->RestartDeferred());

    // Should start-up have gone on after all, the restart goes out once someone listens.
    service->Tick();
    RestartListener restarts;
    service->Tick();
    service->Tick();
    ASSERT_EQ(restarts.heard.size(), 1u);
    EXPECT_EQ(restarts.heard[0], (RestartListener::RestartInfo{true, false}));
    EXPECT_FALSE(service->RestartDeferred());
}

TEST_F(GameBackendClientTest, ALostSessionDuringTheLoginsFollowUpsFailsTheLogin) {
    config->getDefaultCatalog = true;
    router.Succeed("LoginWithCustomID", LoginData("null"));
    router.Fail("GetCatalogItems", 1075, "not authenticated");
    auto cancellation = CancellationOf(service->Login());
    ASSERT_TRUE(cancellation);
    EXPECT_EQ(cancellation->Source(), CancelSource::BackendLoginFail);
    EXPECT_EQ(cancellation->Message(), "not authenticated");
    EXPECT_EQ(loginReady, 0);
    EXPECT_FALSE(player->IsLogged());
}

TEST_F(GameBackendClientTest, ACallBeforeLoginFailsItsCallerWithTheMisuse) {
    service->UpdateUserData("UserData", "{}", false);
    auto upload = service->SaveDirtyUserData();
    std::exception_ptr failure = FailureOf(upload);
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const Brasswick::Core::Exception& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("[BackendClientService] ClientApi ", 0), 0u) << text;
        EXPECT_NE(text.find("NotLoggedIn"), std::string::npos) << text;
        EXPECT_EQ(text, "[BackendClientService] ClientApi UpdateUserData OnExceptionOccured error: NotLoggedIn - message: "
                        "Please call the method login before trying to reach any other end point.");
    }
    EXPECT_FALSE(service->UserDataStore().PerformingSave());
    EXPECT_EQ(service->UserDataStore().DirtyValues().count("UserData"), 1u) << "nothing is dropped";

    auto cloudCall = cloud()->CalculatePurchaseRewards("mg01", "gems_1");
    EXPECT_TRUE(FailureOf(cloudCall)) << "the misuse reaches whoever awaits the cloud function";
    EXPECT_TRUE(http.transport->Requests().empty());
}

struct CloudCase {
    const char* name;
    std::string resultJson;
    bool success;
    // Expected Error.Error; "" for none at all.
    std::string error;
};

TEST_F(GameBackendClientTest, CloudFunctionsGiveTypedOutcomes) {
    LogIn();
    const std::vector<CloudCase> cases = {
        {"fits", R"({"FunctionName":"f","FunctionResult":{"rewards":[{"type":"Currency","key":"shrd_currency_hard","value":25}]}})",
         true, ""},
        {"script error", R"({"FunctionName":"f","Error":{"Error":"JavascriptException","Message":"boom","StackTrace":"at x"}})",
         false, "JavascriptException"},
        {"does not fit", R"({"FunctionName":"f","FunctionResult":{"rewards":[{"type":"Currency","value":"many"}]}})", false,
         "Error in Deserialize"},
        {"not an object", R"({"FunctionName":"f","FunctionResult":"oops"})", false, "Error in Deserialize"},
        {"no function result", R"({"FunctionName":"f"})", false, "Error in Deserialize"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        router.Succeed("ExecuteCloudCode", c.resultJson);
        auto call = cloud()->CalculatePurchaseRewards("mg01", "gems_1");
        Finish(call);
        ASSERT_TRUE(call.IsCompletedSuccessfully());
        const auto& outcome = call.Result();
        EXPECT_EQ(outcome->Success, c.success);
        if (c.success) {
            ASSERT_TRUE(outcome->Response);
            ASSERT_EQ(outcome->Response->rewards.size(), 1u);
            EXPECT_EQ(outcome->Response->rewards[0]->type, "Currency");
            EXPECT_EQ(outcome->Response->rewards[0]->key, "shrd_currency_hard");
            EXPECT_EQ(outcome->Response->rewards[0]->value, 25);
            EXPECT_FALSE(outcome->Error);
            continue;
        }
        EXPECT_FALSE(outcome->Response);
        ASSERT_TRUE(outcome->Error);
        EXPECT_EQ(outcome->Error->Error, c.error);
        if (c.error == "Error in Deserialize") {
            const std::string message = outcome->Error->Message.value_or("");
            EXPECT_EQ(message.rfind("Error in Deserialize calculatePurchaseRewards method.\nError: ", 0), 0u) << message;
            EXPECT_NE(message.find(" - response Data: Brasswick::Core::Halvix::Client::Models::ExecuteCloudCodeResult."),
                      std::string::npos)
                << message;
        } else {
            EXPECT_EQ(outcome->Error->Message, "boom");
            EXPECT_EQ(outcome->Error->StackTrace, "at x");
        }
    }

    // A failed request: no outcome error record, the endpoint set reported it.
    router.Fail("ExecuteCloudCode", 1123, "down");
    auto failed = cloud()->CalculatePurchaseRewards("mg01", "gems_1");
    Finish(failed);
    EXPECT_FALSE(failed.Result()->Success);
    EXPECT_FALSE(failed.Result()->Error);
}

TEST_F(GameBackendClientTest, AFunctionWithoutAResultTypeOnlyReportsSuccess) {
    LogIn();
    struct Case {
        std::string resultJson;
        bool success;
    } cases[] = {{R"({"FunctionName":"m"})", true}, {R"({"Error":{"Error":"E","Message":"m"}})", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultJson);
        router.Succeed("ExecuteCloudCode", c.resultJson);
        auto call = cloud()->MigrateTicworkPlayerData("2.4.0");
        Finish(call);
        EXPECT_EQ(call.Result()->Success, c.success);
        EXPECT_EQ(static_cast<bool>(call.Result()->Error), !c.success);
    }
}

TEST_F(GameBackendClientTest, TheFourCloudFunctionsSendTheirArgumentKeys) {
    LogIn();
    using Launch = std::function<Engine::Task<bool>(Brasswick::Services::CindervaleBackendCloudCodeService&)>;
    auto done = [](auto task) -> Engine::Task<bool> {
        auto outcome = co_await task;
        co_return outcome != nullptr;
    };
    struct Case {
        const char* function;
        Launch launch;
        Engine::Json::Value arguments;
    };
    const std::vector<Case> cases = {
        {"calculatePurchaseRewards", [&](auto& c) { return done(c.CalculatePurchaseRewards("mg01", "gems_1")); },
         {{"ContentId", "mg01"}, {"ProductId", "gems_1"}}},
        {"calculateEventRewards", [&](auto& c) { return done(c.CalculateEventRewards("ev01", "evs_spring", "LE-42")); },
         {{"ContentId", "ev01"}, {"EventSettingId", "evs_spring"}, {"LiveEventId", "LE-42"}}},
        {"getPlayerMainGameContent", [&](auto& c) { return done(c.GetPlayerMainGameContent("mg01", "P-77")); },
         {{"ContentId", "mg01"}, {"PlayerId", "P-77"}}},
        {"migratePlayerTicworkData", [&](auto& c) { return done(c.MigrateTicworkPlayerData("2.4.0")); },
         {{"TicworkVersion", "2.4.0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        http.transport->ClearRequests();
        auto call = c.launch(*cloud());
        Finish(call);
        const auto sent = router.Sent("ExecuteCloudCode");
        ASSERT_EQ(sent.size(), 1u);
        const auto body = BodyJson(sent[0]);
        EXPECT_EQ(body["FunctionName"], c.function);
        EXPECT_EQ(body["FunctionParameter"], c.arguments);
    }
}

TEST_F(GameBackendClientTest, CloudResultRecordsReadTheirWholeRange) {
    LogIn();
    router.Succeed("ExecuteCloudCode",
                   R"({"FunctionResult":{"_hasStarted":true,"_currentStageId":"mg01_stage_04",)"
                   R"("_lastActiveTimestamp":1767225600123}})");
    auto content = cloud()->GetPlayerMainGameContent("mg01", "P-77");
    Finish(content);
    ASSERT_TRUE(content.Result()->Success);
    EXPECT_TRUE(content.Result()->Response->_hasStarted);
    EXPECT_EQ(content.Result()->Response->_currentStageId, "mg01_stage_04");
    EXPECT_EQ(content.Result()->Response->_lastActiveTimestamp, int64_t{1767225600123}) << "milliseconds need 64 bits";

    router.Succeed("ExecuteCloudCode",
                   R"({"FunctionResult":{"rewards":["r1","r2"],"softCurrencyValue":1250.5,)"
                   R"("leaderBoardResults":{"position":3,"rankId":"gold","prizes":["p1"]}}})");
    auto event = cloud()->CalculateEventRewards("ev01", "evs_spring", "LE-42");
    Finish(event);
    const auto& rewards = event.Result()->Response;
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->rewards, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(rewards->softCurrencyValue, 1250.5);
    ASSERT_TRUE(rewards->leaderBoardResults);
    EXPECT_EQ(rewards->leaderBoardResults->position, 3);
    EXPECT_EQ(rewards->leaderBoardResults->rankId, "gold");
    EXPECT_EQ(rewards->leaderBoardResults->prizes, (std::vector<std::string>{"p1"}));

    router.Succeed("ExecuteCloudCode", R"({"FunctionResult":{"rewards":[],"softCurrencyValue":0}})");
    auto plain = cloud()->CalculateEventRewards("ev01", "evs_spring", "LE-42");
    Finish(plain);
    ASSERT_TRUE(plain.Result()->Success);
    EXPECT_FALSE(plain.Result()->Response->leaderBoardResults) << "an event without a leaderboard";
}

} // namespace
