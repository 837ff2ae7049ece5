// The request pipeline over a fake transport: what goes out, and which result
// or error record each kind of answer becomes.
#include "tests/support/backend/BackendTestSupport.h"

#include "backend/api/BaseApi.h"
#include "backend/api/ClientModelTypes.h"
#include "engine/io/Gzip.h"
#include "kernel/Exceptions.h"
#include "kernel/Messenger.h"

#include <gtest/gtest.h>

namespace {

using namespace Brasswick::Core::Halvix::Common;
using Brasswick::Core::Halvix::Client::Models::Text;
using BackendTesting::FakeHttp;
using Engine::FakeHttpTransport;
using Engine::HttpNetworkError;

// Drives the request pipeline without a network: a fake transport hands out queued or computed
// answers and records the requests it receives. A test prepares an answer, sends a probe request,
// steps the runtime until the task ends, then compares the result, the recorded requests and the
// log. A call ends as a filled result, as a result carrying an error record, or as a null result
// when a success has no data; a failure before sending faults the task instead. Network failures
// are sent again until the retries run out, other failures are not.
enum class ProbeKind { First = 0, Second = 1 };

// Has one field for each kind of value whose JSON form is checked: text, optional number,
// enumeration and date. Kind starts at Second, so 1 appears in the body although no test sets it,
// and an unset Count is written as null instead of being dropped.
class ProbeRequest : public RequestCommon {
public:
    Text Name;
    std::optional<int32_t> Count;
    ProbeKind Kind = ProbeKind::Second;
    std::optional<HalvixDateTime> When;
    ENGINE_JSON_FIELDS(ProbeRequest, RequestCommon, Name, Count, Kind, When)
};

class ProbeResult : public ResultCommon {
public:
    // Tests that check this field send a non-zero number, so data that was not read cannot pass
    // for the default.
    int32_t Value = 0;
    Text Name;
    ENGINE_JSON_FIELDS(ProbeResult, ResultCommon, Value, Name)
};

// Three retries by default, on top of the first send, so a network that keeps failing sees four
// requests. The time-out reaches the transport as seconds.
class TestApi : public BaseApi {
public:
    explicit TestApi(std::string url, int retries = 3, int timeOut = 0) {
        _url = std::move(url);
        _requestRetries = retries;
        _requestTimeOut = timeOut;
    }
};

constexpr const char* kPath = "/Client/Probe";
// What the fixture's "api.test" and kPath are joined to. Error records and log lines carry this
// full address, not the path alone.
constexpr const char* kUrl = "https://api.test/Client/Probe";

class BaseApiTest : public ::testing::Test {
protected:
    BaseApiTest() { api.SetHttpClient(http.client); }
    // Messenger is used through static calls, so what it holds is shared by the tests of a
    // process. Cleaning up here keeps one test's listeners away from the next.
    ~BaseApiTest() override { Brasswick::Core::Messenger::Cleanup(); }

    // Returns without stepping the runtime, for tests that count frames or look at the task before
    // a frame has passed.
    Engine::Task<std::shared_ptr<ProbeResult>> Send(RequestHeaders headers = {}) {
        return api.Post<ProbeResult>(kPath, std::make_shared<ProbeRequest>(), std::move(headers), 0);
    }
    // Null has two meanings here, a task that did not succeed and a success without data. Tests
    // that must tell them apart use Send and look at the task.
    std::shared_ptr<ProbeResult> SendAndWait(RequestHeaders headers = {}) {
        auto task = Send(std::move(headers));
        EXPECT_TRUE(runtime.RunUntilDone(task));
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    // Declared first and therefore destroyed last, after the api and the fake transport that work
    // with it.
    BackendTesting::SteppedRuntime runtime;
    BackendTesting::LogRecorder log;
    FakeHttp http;
    TestApi api{"api.test"};
};

TEST_F(BaseApiTest, PostsTheRecordAsCompactGzipJsonWithTheProtocolHeaders) {
    // The fixture's api has a time-out of 0, so a second one is needed to show that a chosen
    // value, 10, reaches the request.
    TestApi timed("api.test", 3, 10);
    timed.SetHttpClient(http.client);
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    auto request = std::make_shared<ProbeRequest>();
    request->Name = "dragon";
    // The last three digits of this Unix time are milliseconds, so the instant, midnight UTC on 1
    // January 2024, is written with the fraction .123.
    request->When = HalvixDateTime::FromUnixMs(1704067200123);
    auto task = timed.Post<ProbeResult>(kPath, request, {{"X-Authorization", "ticket-1"}}, 0);
    ASSERT_TRUE(runtime.RunUntilDone(task));

    ASSERT_EQ(http.transport->Requests().size(), 1u);
    const Engine::HttpRequest& sent = http.transport->Requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, kUrl);
    EXPECT_EQ(sent.timeoutSeconds, 10);
    EXPECT_EQ(BackendTesting::Header(sent, "Content-Type"), "application/json");
    EXPECT_EQ(BackendTesting::Header(sent, "Content-Encoding"), "GZIP");
    EXPECT_EQ(BackendTesting::Header(sent, "X-Accept-Encoding"), "identity");
    EXPECT_EQ(BackendTesting::Header(sent, "X-Authorization"), "ticket-1");
    // Keys come in the order given to ENGINE_JSON_FIELDS, without spaces, so a reordered field
    // list changes this text.
    const std::string json = R"({"Name":"dragon","Count":null,"Kind":1,"When":"2024-01-01T00:00:00.123Z"})";
    EXPECT_EQ(BackendTesting::Gunzip(sent.body), json);
    // Unpacking gives the same text for any level, so the compressed bytes have to be compared to
    // tell which level was used. This relies on Compress giving equal bytes for equal input.
    EXPECT_EQ(sent.body, Engine::Gzip::Compress(json, 9)) << "bodies are compressed at the best level";
}

TEST_F(BaseApiTest, FullUrlGetsHttpsUnlessItStartsWithAnExactScheme) {
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {"api.test", "https://api.test/Client/Probe"},
        {"http://api.test", "http://api.test/Client/Probe"},
        {"https://api.test", "https://api.test/Client/Probe"},
        {"HTTPS://api.test", "https://HTTPS://api.test/Client/Probe"},
        {"Http://api.test", "https://Http://api.test/Client/Probe"},
        {"api.test/", "https://api.test//Client/Probe"},
    };
    for (const auto& c : cases) EXPECT_EQ(TestApi(c.url).GetFullUrl(kPath), c.expected) << c.url;
}

// One row of the answer table: what the transport replies and the error record it must turn into.
// Status and message are optional so that a row can expect an unset field, which is not the same
// as an empty text.
struct AnswerCase {
    const char* name;
    Engine::HttpResponse response;
    int32_t httpCode;
    std::optional<std::string> httpStatus;
    ErrorCode code;
    // Exact message, or its beginning when `messagePrefix`.
    std::optional<std::string> message;
    bool messagePrefix = false;
    // Requests in all, not retries: the network rows say 4, the first send plus the fixture's
    // three retries.
    std::size_t sends = 1;
};

std::vector<AnswerCase> AnswerCases() {
    using BackendTesting::GzipAnswer;
    // Named because the text is used twice, as the body sent and as the message expected. When a
    // body has no "errorMessage" key, the whole body becomes the message.
    const std::string wrongData = R"({"code":200,"status":"OK","data":{"Value":"seven"}})";
    // Success needs the status "OK" in exactly this case. With "ok" the answer becomes an error
    // record, even though its code 200 is carried over into that record.
    const std::string lowerOk = R"({"code":200,"status":"ok","data":{}})";
    const std::string textCodes = R"({"code":"502","errorCode":" 1001 "})";
    // The rows agree on one rule: a record starts as 400, "BadRequest", ServiceUnavailable, and a
    // key found in the body replaces its own field. So code "502" with errorCode " 1001 " keeps
    // the default status, and both numbers are read from text with the spaces ignored. A null
    // replaces too: the codes become 0, which is Success, and status and message become unset.
    // When reading throws, nothing is taken from the body; the record is 400, "BadRequest",
    // Unknown, with the exception's text after a fixed prefix.
    return {
        {"refused connection", FakeHttpTransport::Fail(HttpNetworkError::NoConnection), 400, "NetworkError",
         ErrorCode::NetworkError, "Network connection error", false, 4},
        {"time-out", FakeHttpTransport::Fail(HttpNetworkError::Timeout), 400, "NetworkError", ErrorCode::NetworkError,
         "Network connection error", false, 4},
        {"5xx with an error object",
         GzipAnswer(500, R"({"code":503,"status":"Unavailable","errorCode":1100,"errorMessage":"down"})"), 503,
         "Unavailable", ErrorCode::InvalidSessionTicket, "down"},
        {"5xx with an empty object", GzipAnswer(500, "{}"), 400, "BadRequest", ErrorCode::ServiceUnavailable, "{}"},
        {"5xx with plain text", FakeHttpTransport::Respond(502, "bad gateway"), 400, "BadRequest",
         ErrorCode::ServiceUnavailable, "bad gateway"},
        {"failure envelope",
         GzipAnswer(200, R"({"code":401,"status":"Unauthorized","errorCode":1075,"errorMessage":"no"})"), 401,
         "Unauthorized", ErrorCode::NotAuthenticated, "no"},
        {"status ok in lower case", GzipAnswer(200, lowerOk), 200, "ok", ErrorCode::ServiceUnavailable, lowerOk},
        {"not an envelope", GzipAnswer(200, "[1,2]"), 400, "BadRequest", ErrorCode::ServiceUnavailable, "[1,2]"},
        {"data of the wrong kind", GzipAnswer(200, wrongData), 200, "OK", ErrorCode::ServiceUnavailable, wrongData},
        {"numeric texts", GzipAnswer(400, textCodes), 502, "BadRequest", ErrorCode::InvalidParams, textCodes},
        {"null values", GzipAnswer(500, R"({"code":null,"status":null,"errorCode":null,"errorMessage":null})"), 0,
         std::nullopt, ErrorCode::Success, std::nullopt},
        {"no body", FakeHttpTransport::Respond(200, std::nullopt), 400, "BadRequest", ErrorCode::ServiceUnavailable,
         "Unexpected error: cannot decompress GZIP stream."},
        {"zero-byte body", FakeHttpTransport::Respond(200, std::string()), 400, "BadRequest", ErrorCode::Unknown,
         "Unhandled error in BaseApi: ", true},
        {"broken gzip", FakeHttpTransport::Respond(200, std::string("\x1f\x8b\x08\x00garbage", 11)), 400,
         "BadRequest", ErrorCode::Unknown, "Unhandled error in BaseApi: ", true},
        {"error value of the wrong kind", GzipAnswer(500, R"({"code":[1]})"), 400, "BadRequest", ErrorCode::Unknown,
         "Unhandled error in BaseApi: ", true},
        {"answer over the size cap", FakeHttpTransport::Fail(HttpNetworkError::TooLarge), 400, "BadRequest",
         ErrorCode::Unknown, "Unhandled error in BaseApi: ", true},
        // Codes that only look like 200: refused, naming the key, never read as a success.
        {"code with leading zeros", GzipAnswer(200, R"({"code":"0200","status":"OK","data":{}})"), 400, "BadRequest",
         ErrorCode::Unknown, "Unhandled error in BaseApi: \"code\" has leading zeros: \"0200\"", false},
        {"fractional code", GzipAnswer(200, R"({"code":200.4,"status":"OK","data":{}})"), 400, "BadRequest",
         ErrorCode::Unknown, "Unhandled error in BaseApi: \"code\" is not a whole number: 200.4", false},
        {"fractional error code", GzipAnswer(500, R"({"code":500,"errorCode":1001.5})"), 400, "BadRequest",
         ErrorCode::Unknown, "Unhandled error in BaseApi: \"errorCode\" is not a whole number: 1001.5", false},
    };
}

TEST_F(BaseApiTest, EachKindOfAnswerGivesItsErrorRecord) {
    for (const auto& c : AnswerCases()) {
        SCOPED_TRACE(c.name);
        // The number of sends is checked per row, so the requests of the row before must not
        // count.
        http.transport->ClearRequests();
        // A handler gives the same response to each attempt, where one queued answer would serve
        // just the first of four sends. Capturing c by reference works because the row waits for
        // its task before the loop moves on.
        http.transport->SetHandler([&c](const Engine::HttpRequest&) { return c.response; });
        auto result = SendAndWait();
        ASSERT_TRUE(result);
        ASSERT_TRUE(result->BackendError);
        const BackendError& error = *result->BackendError;
        EXPECT_EQ(error.ApiEndpoint, kUrl);
        EXPECT_EQ(error.HttpCode, c.httpCode);
        EXPECT_EQ(error.HttpStatus, c.httpStatus);
        EXPECT_EQ(error.Code, c.code);
        // What follows the prefix is worded by the component that failed, so these rows fix the
        // beginning and ask that something comes after it.
        if (c.messagePrefix) {
            ASSERT_TRUE(error.Message);
            EXPECT_TRUE(error.Message->starts_with(*c.message)) << *error.Message;
            EXPECT_GT(error.Message->size(), c.message->size()) << "the failure is described";
        } else {
            EXPECT_EQ(error.Message, c.message);
        }
        EXPECT_FALSE(error.ErrorDetails);
        EXPECT_FALSE(result->Request);
        EXPECT_EQ(http.transport->Requests().size(), c.sends) << "only network failures are retried";
    }
}

TEST_F(BaseApiTest, UnreadableAnswersLogTheExceptionLineWithTheUrl) {
    // Zero bytes are not the same as no body: this answer makes reading throw, while an absent
    // body gets a ServiceUnavailable record with a fixed message. It is the shortest way to reach
    // the exception line.
    http.transport->Enqueue(FakeHttpTransport::Respond(200, std::string()));
    ASSERT_TRUE(SendAndWait());
    auto lines = log.Containing("[BaseApi][Post] Exception. fullUrl: https://api.test/Client/Probe - exception: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
}

TEST_F(BaseApiTest, SuccessEnvelopesGiveTheirDataGzippedOrNot) {
    // "Extra" is not a field of ProbeResult and must be ignored without spoiling the two that are.
    const std::string envelope = BackendTesting::SuccessEnvelope(R"({"Value":7,"Name":"ember","Extra":true})");
    const Engine::HttpResponse answers[] = {BackendTesting::GzipAnswer(200, envelope),
                                            FakeHttpTransport::Respond(200, envelope)};
    for (const auto& answer : answers) {
        http.transport->Enqueue(answer);
        auto result = SendAndWait();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->BackendError);
        EXPECT_EQ(result->Value, 7);
        EXPECT_EQ(result->Name, "ember");
    }
    // Two answers but one line: the plain body was recognised and did not go through
    // decompression.
    EXPECT_EQ(log.Containing("[BaseApi][RunWebRequest] Decompressed the GZIP answer of " + std::string(kUrl)).size(), 1u);
}

// A null "data" and a missing one are both a success, and then the result pointer itself is null.
// Callers have to test the pointer before they look for BackendError.
TEST_F(BaseApiTest, ASuccessWithoutDataGivesNoRecordAndNoError) {
    for (const char* text : {R"({"code":200,"status":"OK","data":null})", R"({"code":200,"status":"OK"})"}) {
        http.transport->Enqueue(BackendTesting::GzipAnswer(200, text));
        // Send and not SendAndWait, whose null could also mean a faulted task.
        auto task = Send();
        ASSERT_TRUE(runtime.RunUntilDone(task));
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), nullptr) << text;
    }
}

TEST_F(BaseApiTest, NetworkFailuresAreRetriedBackToBackAndTheLastAttemptCounts) {
    http.transport->SetPollsBeforeAnswer(0);
    http.transport->SetHandler([](const Engine::HttpRequest&) { return FakeHttpTransport::Fail(HttpNetworkError::Dns); });
    auto task = Send();
    // Answered inside each send: finishing without a single frame shows there is no wait between attempts.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(http.transport->Requests().size(), 4u);
    // With all attempts used up the task still completes normally; the network failure is found in
    // the record, not as an exception.
    EXPECT_EQ(task.Result()->BackendError->Code, ErrorCode::NetworkError);
    EXPECT_EQ(log.Containing("[BaseApi][Post] /Client/Probe took ").size(), 4u) << "one timing line per attempt";

    // Zero retries still means one send, against four above.
    TestApi once("api.test", 0);
    once.SetHttpClient(http.client);
    http.transport->ClearRequests();
    auto single = once.Post<ProbeResult>(kPath, std::make_shared<ProbeRequest>(), {}, 0);
    ASSERT_TRUE(single.IsCompleted());
    EXPECT_EQ(http.transport->Requests().size(), 1u);
}

TEST_F(BaseApiTest, ARetryThatSucceedsGivesTheSuccessAndTheOuterLineIncludesIt) {
    // Queued answers are used in order: the first send fails and the retry receives the success.
    http.transport->Enqueue(FakeHttpTransport::Fail(HttpNetworkError::NoConnection));
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope(R"({"Value":3})")));
    auto result = SendAndWait();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->BackendError);
    EXPECT_EQ(result->Value, 3);
    EXPECT_EQ(http.transport->Requests().size(), 2u);

    std::vector<int64_t> durations;
    for (const auto& line : log.Containing("[BaseApi][Post] /Client/Probe took ")) {
        const std::string& text = line.text;
        const auto start = text.find("took ") + 5;
        // Takes the digits between "took " and the closing "ms": from "took 12ms" it keeps "12".
        // The 5 above is the length of "took " and the 2 is that of "ms".
        durations.push_back(std::stoll(text.substr(start, text.size() - start - 2)));
        EXPECT_TRUE(text.ends_with("ms")) << text;
    }
    ASSERT_EQ(durations.size(), 2u);
    EXPECT_GT(durations[1], durations[0]) << "the nested attempt logs first, the outer line spans both";
}

// Listens for exactly as long as it lives. The destructor removes the listener with a delegate
// built from the same object and method as the one added. That delegate refers to this object, so
// a counter must stay where it was created and not be copied.
class LoadingProgressCounter {
public:
    LoadingProgressCounter() {
        Brasswick::Core::Messenger::AddListener<std::string>("LoadingProgress",
                                                             Engine::MakeDelegate(this, &LoadingProgressCounter::On));
    }
    ~LoadingProgressCounter() {
        Brasswick::Core::Messenger::RemoveListener<std::string>(
            "LoadingProgress", Engine::MakeDelegate(this, &LoadingProgressCounter::On));
    }
    void On(std::string text) {
        ++count;
        texts.push_back(std::move(text));
    }
    int count = 0;
    std::vector<std::string> texts;
};

TEST_F(BaseApiTest, LoadingProgressIsBroadcastOncePerWaitingFrame) {
    LoadingProgressCounter counter;
    http.transport->SetPollsBeforeAnswer(3);
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    auto task = Send();
    int frames = 0;
    // Steps by hand in order to count frames. The limit of 20 ends the loop if the request does
    // not finish, and the assertion after it then reports that.
    while (!task.IsCompleted() && frames < 20) {
        runtime.Step();
        ++frames;
    }
    ASSERT_TRUE(task.IsCompleted());
    // The transport holds its answer back for three polls, so fewer frames would mean it was not
    // waited for. The exact number is left open; what counts is that the broadcasts match it.
    EXPECT_GE(frames, 3);
    EXPECT_EQ(counter.count, frames) << "one broadcast before each frame the call waited";
    for (const auto& text : counter.texts) EXPECT_EQ(text, "");

    // The first counter is still registered, but its number was checked already. A new one starts
    // at 0 and hears the second request alone.
    LoadingProgressCounter immediate;
    http.transport->SetPollsBeforeAnswer(0);
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    auto done = Send();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(immediate.count, 0) << "a request done at the first test broadcasts nothing";
}

TEST_F(BaseApiTest, EmptyHeadersAreSkippedWithAWarningThatHidesValues) {
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    // Three ways to be skipped, with no value, an empty value or an empty name, next to one good
    // header that must still go out. The nameless one is the row that has a value to hide: its
    // text must not turn up in the log.
    SendAndWait({{"X-Authorization", std::nullopt}, {"X-Empty", ""}, {"", "s3cr3t"}, {"X-Kept", "1"}});
    const Engine::HttpRequest& sent = http.transport->Requests().at(0);
    EXPECT_FALSE(BackendTesting::Header(sent, "X-Authorization"));
    EXPECT_FALSE(BackendTesting::Header(sent, "X-Empty"));
    EXPECT_EQ(BackendTesting::Header(sent, "X-Kept"), "1");
    auto warnings = log.Texts(Engine::LogLevel::Warning);
    // Looks the warning up among all warnings, so neither its position nor other warnings matter.
    // The text ends after "= ", where a value would stand.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Null header: X-Authorization = "), warnings.end());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Null header: X-Empty = "), warnings.end());
    EXPECT_FALSE(log.AnyContains("s3cr3t"));
}

TEST_F(BaseApiTest, AHeaderSetAgainReplacesTheEarlierValue) {
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    // Lower case on purpose: header names are matched ignoring case, so the caller's value
    // replaces the pipeline's own "Content-Type" and does not become a second header.
    SendAndWait({{"content-type", "text/plain"}});
    const Engine::HttpRequest& sent = http.transport->Requests().at(0);
    int count = 0;
    // Counts both spellings, because either could be the one kept after the replacement.
    for (const auto& [name, value] : sent.headers)
        if (name == "Content-Type" || name == "content-type") ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(BackendTesting::Header(sent, "Content-Type"), "text/plain");
}

// An address or header that cannot be used is found before anything reaches the transport. The
// task is already faulted when Post returns, with no frame stepped, and Result() throws the stored
// exception. Callers therefore have to handle two kinds of failure: this exception for bad input,
// and an error record for what happens once a request is sent. The header case matters because a
// CR LF pair ends a header line in HTTP.
TEST_F(BaseApiTest, AFailureBeforeSendingFailsTheTaskInsteadOfGivingARecord) {
    struct Case {
        const char* name;
        std::string url;
        RequestHeaders headers;
    } cases[] = {
        {"no host", "", {}},
        {"space in the address", "api .test", {}},
        {"line break in a header", "api.test", {{"X-Evil", "a\r\nInjected: 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApi broken(c.url);
        broken.SetHttpClient(http.client);
        auto task = broken.Post<ProbeResult>(kPath, std::make_shared<ProbeRequest>(), c.headers, 0);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), Brasswick::Core::ArgumentException);
    }
    EXPECT_TRUE(http.transport->Requests().empty());
}

TEST_F(BaseApiTest, ErrorDetailsAreReadWhenTheyAreAMapOfTextLists) {
    http.transport->Enqueue(BackendTesting::GzipAnswer(
        400, R"({"code":400,"errorCode":1001,"errorMessage":"bad","errorDetails":{"Keys":["too long","empty"]}})"));
    auto result = SendAndWait();
    ASSERT_TRUE(result && result->BackendError && result->BackendError->ErrorDetails);
    const auto& details = *result->BackendError->ErrorDetails;
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details.at("Keys"), (std::vector<std::string>{"too long", "empty"}));

    // A text, a map to a single text and a list do not fit a map of text lists. Details of such a
    // shape are dropped on their own while 409, InvalidParams and "bad" still arrive. A wrong kind
    // under "code" is treated differently: there the whole record falls back to Unknown.
    for (const char* detailsJson : {R"("text")", R"({"Keys":"one"})", R"([1,2])"}) {
        SCOPED_TRACE(detailsJson);
        http.transport->Enqueue(BackendTesting::GzipAnswer(
            400, std::string(R"({"code":409,"errorCode":1001,"errorMessage":"bad","errorDetails":)") + detailsJson +
                     "}"));
        auto other = SendAndWait();
        ASSERT_TRUE(other && other->BackendError);
        EXPECT_FALSE(other->BackendError->ErrorDetails);
        EXPECT_EQ(other->BackendError->HttpCode, 409);
        EXPECT_EQ(other->BackendError->Code, ErrorCode::InvalidParams);
        EXPECT_EQ(other->BackendError->Message, "bad");
    }
}

// Form posts follow the same retry rule as JSON posts but have their own log label and headers.
// The first answer fails so that the form is needed twice: its parts must survive the first send
// for the retry to carry them too.
TEST_F(BaseApiTest, FormPostsSendTheirPartsWithTheirOwnHeaders) {
    http.transport->Enqueue(FakeHttpTransport::Fail(HttpNetworkError::NoConnection));
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope(R"({"Value":1})")));
    std::vector<Engine::HttpFormPart> form = {{"FileName", "", "", "a.json"}, {"File", "a.json", "application/json", "{}"}};
    auto task = api.PostForm<ProbeResult>(kPath, form, {{"X-SecretKey", "k"}}, 0);
    ASSERT_TRUE(runtime.RunUntilDone(task));
    ASSERT_EQ(task.Result()->Value, 1);
    ASSERT_EQ(http.transport->Requests().size(), 2u) << "a network failure is retried as a form post";
    for (const auto& sent : http.transport->Requests()) {
        EXPECT_EQ(sent.url, kUrl);
        ASSERT_EQ(sent.parts.size(), 2u);
        EXPECT_EQ(sent.parts[1].data, "{}") << "the form is sent as built";
        EXPECT_EQ(BackendTesting::Header(sent, "Content-Encoding"), "GZIP");
        // JSON posts send X-Accept-Encoding with "identity"; form posts send Accept-Encoding in
        // its place, and the two must not be mixed.
        EXPECT_EQ(BackendTesting::Header(sent, "Accept-Encoding"), "GZIP");
        EXPECT_FALSE(BackendTesting::Header(sent, "X-Accept-Encoding"));
        EXPECT_EQ(BackendTesting::Header(sent, "X-SecretKey"), "k");
    }
    EXPECT_EQ(log.Containing("[BaseApi][PostForm] /Client/Probe took ").size(), 2u);
}

} // namespace
