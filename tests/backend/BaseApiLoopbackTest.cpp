// The same pipeline over real HTTP (libcurl) against a loopback server.
#include "tests/support/backend/BackendTestSupport.h"
#include "tests/support/engine/LoopbackServer.h"

#include "backend/api/BaseApi.h"
#include "backend/api/ClientModelTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace Brasswick::Core::Halvix::Common;
using Brasswick::Core::Halvix::Client::Models::Text;
using TestSupport::LoopbackServer;

// Sends typed posts through the API base class and the HTTP client to a server on the loopback
// address, so compression, headers, time-outs and refused connections happen on real sockets. The
// fixture joins one client to the api; a test sets up the server's answer, then calls Post, which
// sends a small record, drives the runtime until the task ends and hands back the result. Checks
// look at both ends: the result or its error record, and the requests the server received. Those
// requests add up from call to call, so the loops clear them before each case.
class EchoRequest : public RequestCommon {
public:
    Text CustomId;
    // Lists the fields that travel as JSON, under their member names. A member left out here would
    // not appear in the body that the success test compares.
    ENGINE_JSON_FIELDS(EchoRequest, RequestCommon, CustomId)
};

class EchoResult : public ResultCommon {
public:
    Text PlayerId;
    ENGINE_JSON_FIELDS(EchoResult, ResultCommon, PlayerId)
};

// Sets the inherited settings per test. Retries count on top of the first send, so 1 means up to
// two requests.
class LoopbackApi : public BaseApi {
public:
    LoopbackApi(std::string url, int retries, int timeOut) {
        _url = std::move(url);
        _requestRetries = retries;
        _requestTimeOut = timeOut;
    }
};

constexpr const char* kPath = "/Client/Echo";

class BaseApiLoopbackTest : public ::testing::Test {
protected:
    BaseApiLoopbackTest() { api.SetHttpClient(client); }

    // Gives null when the task faults or does not finish, so callers assert on the pointer before
    // they read through it.
    std::shared_ptr<EchoResult> Post(LoopbackApi& target, RequestHeaders headers = {}) {
        auto request = std::make_shared<EchoRequest>();
        request->CustomId = "profile-7";
        auto task = target.Post<EchoResult>(kPath, request, std::move(headers), 0);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(runtime.RunUntilDoneOnNetwork(task, *client, 15000));
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }

    BackendTesting::SteppedRuntime runtime;
    BackendTesting::LogRecorder log;
    LoopbackServer server;
    std::shared_ptr<Engine::HttpClient> client = std::make_shared<Engine::HttpClient>();
    // Must stay below the server: members are built in declaration order, and Base() asks the
    // server for its port.
    LoopbackApi api{Base(), 3, 5};
};

TEST_F(BaseApiLoopbackTest, ASuccessTravelsAsGzipJsonBothWays) {
    server.AnswerGzip("POST", kPath, BackendTesting::SuccessEnvelope(R"({"PlayerId":"P1"})"));
    auto result = Post(api, {{"X-Authorization", "ticket"}});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->BackendError);
    EXPECT_EQ(result->PlayerId, "P1");

    auto requests = server.Requests();
    // Stops the test here if nothing arrived, before the first element is read.
    ASSERT_EQ(requests.size(), 1u);
    const auto& received = requests[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.path, kPath);
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
    EXPECT_EQ(received.Header("Content-Encoding"), "GZIP");
    EXPECT_EQ(received.Header("X-Accept-Encoding"), "identity");
    EXPECT_EQ(received.Header("X-Authorization"), "ticket");
    EXPECT_EQ(BackendTesting::Gunzip(received.body), R"({"CustomId":"profile-7"})");
}

TEST_F(BaseApiLoopbackTest, APlainJsonAnswerIsReadToo) {
    server.Answer("POST", kPath, 200, BackendTesting::SuccessEnvelope(R"({"PlayerId":"P2"})"), "application/json");
    auto result = Post(api);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->PlayerId, "P2");
}

// The wire status and the record's HttpCode are separate columns. A body with code 401 sent under
// status 200 gives 401, while the 503 and 500 answers have no "code" key and end up as 400
// "BadRequest".
TEST_F(BaseApiLoopbackTest, FailureEnvelopesAndServerErrorsGiveTheirRecordsWithoutRetry) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int32_t httpCode;
        const char* httpStatus;
        ErrorCode code;
        std::string message;
    } cases[] = {
        {"failure envelope", 200, R"({"code":401,"status":"Unauthorized","errorCode":1100,"errorMessage":"expired"})",
         401, "Unauthorized", ErrorCode::InvalidSessionTicket, "expired"},
        {"5xx error object", 503, R"({"errorCode":1123,"errorMessage":"maintenance"})", 400, "BadRequest",
         ErrorCode::ServiceUnavailable, "maintenance"},
        {"5xx text", 500, "Internal Server Error", 400, "BadRequest", ErrorCode::ServiceUnavailable,
         "Internal Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        server.Answer("POST", kPath, c.status, c.body, "application/json");
        auto result = Post(api);
        ASSERT_TRUE(result && result->BackendError);
        EXPECT_EQ(result->BackendError->ApiEndpoint, server.Url(kPath));
        EXPECT_EQ(result->BackendError->HttpCode, c.httpCode);
        EXPECT_EQ(result->BackendError->HttpStatus, c.httpStatus);
        EXPECT_EQ(result->BackendError->Code, c.code);
        EXPECT_EQ(result->BackendError->Message, c.message);
        // The api allows three retries, so a single request shows that an answer from the server,
        // even a 5xx, is final.
        EXPECT_EQ(server.RequestCount(), 1u);
    }
}

TEST_F(BaseApiLoopbackTest, ATimeOutIsANetworkErrorAndIsRetried) {
    // One retry and a time-out of 1 against an answer held back for 4000 ms: both attempts run
    // out, and the server counts 1 + 1 = 2 requests.
    LoopbackApi impatient(Base(), 1, 1);
    impatient.SetHttpClient(client);
    server.Handle("POST", kPath, [](const LoopbackServer::Request&, LoopbackServer::Response& response) {
        response.delayMs = 4000;
        response.body = BackendTesting::SuccessEnvelope("{}");
    });
    auto result = Post(impatient);
    ASSERT_TRUE(result && result->BackendError);
    EXPECT_EQ(result->BackendError->Code, ErrorCode::NetworkError);
    EXPECT_EQ(result->BackendError->HttpStatus, "NetworkError");
    EXPECT_EQ(result->BackendError->Message, "Network connection error");
    EXPECT_EQ(server.RequestCount(), 2u);
}

// Nothing listens on the chosen port, so no server can count the attempts. The timing lines in the
// log stand in for that count: the first send plus 2 retries gives 3.
TEST_F(BaseApiLoopbackTest, ARefusedConnectionIsANetworkError) {
    LoopbackApi nowhere("http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()), 2, 5);
    nowhere.SetHttpClient(client);
    auto result = Post(nowhere);
    ASSERT_TRUE(result && result->BackendError);
    EXPECT_EQ(result->BackendError->Code, ErrorCode::NetworkError);
    EXPECT_EQ(result->BackendError->HttpCode, 400);
    EXPECT_EQ(log.Containing("[BaseApi][Post] /Client/Echo took ").size(), 3u) << "sent three times in all";
}

// An answer did arrive in these cases, so failing to read it must not look like a lost connection,
// which would be retried. Broken gzip and an oversized body give Unknown, while malformed JSON
// gives ServiceUnavailable.
TEST_F(BaseApiLoopbackTest, BrokenAnswersAreUnreadableNotNetworkFailures) {
    struct Case {
        const char* name;
        LoopbackServer::Fault fault;
        ErrorCode code;
    } cases[] = {
        {"broken gzip", LoopbackServer::Fault::BrokenGzip, ErrorCode::Unknown},
        {"answer over the size cap", LoopbackServer::Fault::HugeBodyWithLength, ErrorCode::Unknown},
        {"malformed JSON", LoopbackServer::Fault::MalformedJson, ErrorCode::ServiceUnavailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        server.InjectFault("POST", kPath, c.fault);
        auto result = Post(api);
        ASSERT_TRUE(result && result->BackendError);
        EXPECT_EQ(result->BackendError->Code, c.code);
        EXPECT_EQ(result->BackendError->HttpCode, 400);
        EXPECT_EQ(server.RequestCount(), 1u) << "not retried";
    }
}

} // namespace
