/*
 * Drives an HTTP client against a scripted fake transport, so a test decides the answer, how many
 * polls it takes and whether it fails, without a network. Send hands back an operation; the tests
 * then run the main-thread continuations one frame at a time, and each frame polls the transport
 * until the operation is done and its callbacks have run. The continuation queue is shared by the
 * whole process, so the fixture clears it around each test. The cases cover timing, recorded
 * requests, refusals, aborts, callbacks that throw or send again, and swapping or destroying the
 * transport's owner mid-request.
 */
#include "engine/net/Http.h"
#include "engine/net/HttpTransport.h"
#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::FakeHttpTransport;
using Engine::HttpClient;
using Engine::HttpNetworkError;
using Engine::HttpOperation;
using Engine::HttpRequest;
using Engine::HttpResponse;
using Engine::MainThread;

namespace {

// One simulated frame: the continuation phase is where the client polls its transport.
void RunFrame() { MainThread::RunContinuations(); }

// Returns how many frames were run. The check comes before the frame, so an operation that
// finished inside Send gives 0. The cap keeps an operation that never answers from hanging the
// run; the result is then maxFrames, and only IsDone tells the two apart.
int RunUntilDone(const HttpOperation& op, int maxFrames = 50) {
    int frames = 0;
    while (!op.IsDone() && frames < maxFrames) {
        RunFrame();
        ++frames;
    }
    return frames;
}

HttpRequest Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the client exists, so a continuation left by an earlier test cannot run
        // in this one.
        MainThread::Clear();
        fake = std::make_shared<FakeHttpTransport>();
        client = std::make_unique<HttpClient>(fake);
    }
    void TearDown() override {
        // The client goes before the queue is cleared, while the fixture still holds the
        // transport. Locals of the test body are already gone here, so callbacks that capture them
        // must have run before the body ends.
        client.reset();
        MainThread::Clear();
    }

    // Shared with the client, so a test can script answers and read recorded requests while the
    // client uses it, and still inspect it after the client has let go.
    std::shared_ptr<FakeHttpTransport> fake;
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, CompletesInTheFramePollNotInsideSend) {
    fake->Enqueue(FakeHttpTransport::Respond(200, "hello", {{"Content-Type", "text/plain"}}));
    int calls = 0;
    auto op = client->Send(Get("https://example.com/a"));
    op->OnComplete([&](const HttpResponse& r) {
        ++calls;
        EXPECT_EQ(r.status, 200);
    });
    // Nothing may finish before a frame has run, even though the answer is already queued: the
    // caller must get the chance to attach its callback first.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client->InFlightCount(), 1u);

    RunFrame();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->Response().body, "hello");
    EXPECT_EQ(op->Response().Header("content-TYPE"), "text/plain");
    EXPECT_EQ(op->Response().Header("X-Missing"), std::nullopt);
    EXPECT_TRUE(op->Response().IsSuccess());
    // The poller leaves once nothing is in flight.
    EXPECT_EQ(MainThread::PendingCount(), 0u);

    int late = 0;
    op->OnComplete([&](const HttpResponse&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(HttpClientTest, AnswersAfterTheConfiguredNumberOfPolls) {
    // With 0 polls the answer arrives inside Send and no frame is needed. With 4, the operation is
    // still open after Send and RunUntilDone counts exactly 4 frames.
    struct Case { int polls; bool doneInSend; int frames; };
    for (auto c : {Case{0, true, 0}, Case{1, false, 1}, Case{4, false, 4}}) {
        fake->SetPollsBeforeAnswer(c.polls);
        fake->Enqueue(FakeHttpTransport::Respond(200, "x"));
        auto op = client->Send(Get("http://example.com/"));
        EXPECT_EQ(op->IsDone(), c.doneInSend) << c.polls;
        EXPECT_EQ(RunUntilDone(*op), c.frames) << c.polls;
        EXPECT_EQ(op->Response().status, 200);
    }
}

TEST_F(HttpClientTest, RecordsEveryRequestAsSent) {
    fake->SetHandler([](const HttpRequest&) { return FakeHttpTransport::Respond(201); });
    HttpRequest post;
    post.method = "POST";
    post.url = "https://api.example.com/Client/Login";
    // The repeated X-Ticket checks that headers are kept as an ordered list; a map keyed by name
    // would lose t1 or t2.
    post.headers = {{"Content-Type", "application/json"}, {"X-Ticket", "t1"}, {"X-Ticket", "t2"}};
    // The explicit length matters: built from the bare literal, the string would stop at the zero
    // byte and hold 2 bytes instead of 5.
    post.body = std::string("\x1f\x8b\0\r\n", 5);
    post.timeoutSeconds = 7;
    HttpRequest upload;
    upload.method = "PUT";
    upload.url = "http://files.example.com/u";
    upload.parts = {{"file", "a.png", "image/png", std::string("\x89PNG\0", 5)}, {"note", "", "", "hi"}};

    // No frame is run and the returned operations are dropped, so the recording has to happen
    // during Send itself.
    client->Send(post);
    client->Send(upload);
    ASSERT_EQ(fake->Requests().size(), 2u);
    const auto& first = fake->Requests()[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.url, post.url);
    EXPECT_EQ(first.headers, post.headers);
    EXPECT_EQ(first.body, post.body);
    EXPECT_EQ(first.timeoutSeconds, 7);
    const auto& second = fake->Requests()[1];
    ASSERT_EQ(second.parts.size(), 2u);
    EXPECT_EQ(second.parts[0].filename, "a.png");
    EXPECT_EQ(second.parts[0].data, upload.parts[0].data);
    EXPECT_EQ(second.parts[1].name, "note");
}

TEST_F(HttpClientTest, AnswersFromTheQueueThenTheHandlerThenFailsWithoutEither) {
    fake->Enqueue(FakeHttpTransport::Respond(200, "queued"));
    auto a = client->Send(Get("http://example.com/1"));
    fake->SetHandler([](const HttpRequest& r) { return FakeHttpTransport::Respond(200, "handled " + r.url); });
    auto b = client->Send(Get("http://example.com/2"));
    // The handler is removed before any frame runs, yet b still gets its handled answer. The fake
    // therefore picks the answer when the request is sent, not when it is polled.
    fake->SetHandler(nullptr);
    auto c = client->Send(Get("http://example.com/3"));
    RunFrame();
    EXPECT_EQ(a->Response().body, "queued");
    EXPECT_EQ(b->Response().body, "handled http://example.com/2");
    // With an empty queue and no handler the fake reports a connection failure instead of leaving
    // the operation open.
    EXPECT_EQ(c->Response().error, HttpNetworkError::NoConnection);
    EXPECT_FALSE(c->Response().body.has_value());
}

TEST_F(HttpClientTest, PassesNetworkErrorsAndBodyPresenceThrough) {
    struct Case { const char* name; HttpResponse answer; };
    // An absent body and an empty one are separate rows because they must stay distinguishable:
    // nullopt against a present string of length 0.
    std::vector<Case> cases{
        {"timeout", FakeHttpTransport::Fail(HttpNetworkError::Timeout)},
        {"dns", FakeHttpTransport::Fail(HttpNetworkError::Dns, "no such host")},
        {"tls", FakeHttpTransport::Fail(HttpNetworkError::Tls)},
        {"absent body", FakeHttpTransport::Respond(200, std::nullopt)},
        {"empty body", FakeHttpTransport::Respond(204, "")},
        {"5xx", FakeHttpTransport::Respond(503, "down")},
    };
    for (const auto& c : cases) {
        fake->Enqueue(c.answer);
        auto op = client->Send(Get("https://example.com/"));
        RunUntilDone(*op);
        const auto& r = op->Response();
        EXPECT_EQ(r.status, c.answer.status) << c.name;
        EXPECT_EQ(r.body, c.answer.body) << c.name;
        EXPECT_EQ(r.error, c.answer.error) << c.name;
        // Answered is about the network, not the status: the 503 row counts as answered, while the
        // timeout row does not.
        EXPECT_EQ(r.Answered(), c.answer.error == HttpNetworkError::None) << c.name;
        // A failure carries some text even when the test gave none, as in the timeout and tls
        // rows.
        EXPECT_EQ(r.errorText.empty(), c.answer.error == HttpNetworkError::None) << c.name;
    }
}

TEST_F(HttpClientTest, FakeAppliesTheResponseSizeCap) {
    // The cap is inclusive: 100 bytes pass a cap of 100 and 101 do not. A cap of 0 is a real limit
    // and does not mean unlimited, so a single byte is already too large.
    struct Case { std::size_t bodyBytes; std::size_t cap; bool tooLarge; };
    for (auto c : {Case{100, 100, false}, Case{101, 100, true}, Case{0, 0, false}, Case{1, 0, true}}) {
        fake->Enqueue(FakeHttpTransport::Respond(200, std::string(c.bodyBytes, 'x')));
        auto request = Get("https://example.com/");
        request.maxResponseBytes = c.cap;
        auto op = client->Send(request);
        RunUntilDone(*op);
        EXPECT_EQ(op->Response().error == HttpNetworkError::TooLarge, c.tooLarge) << c.bodyBytes << "/" << c.cap;
        // An oversized answer loses its body altogether; it is not cut down to the cap.
        EXPECT_EQ(op->Response().body.has_value(), !c.tooLarge) << c.bodyBytes << "/" << c.cap;
    }
}

TEST_F(HttpClientTest, RefusesBadRequestsWithoutSendingThem) {
    // Applies one change to an otherwise valid request, so a refusal can only come from that
    // change.
    auto with = [](auto change) {
        HttpRequest r = Get("https://example.com/x");
        change(r);
        return r;
    };
    struct Case { const char* name; HttpRequest request; };
    // The rows with line breaks matter because a CR LF in a URL or header value would end the line
    // on the wire and turn the rest into a header of its own.
    std::vector<Case> cases{
        {"ftp", Get("ftp://example.com/file")},
        {"file", Get("file:///etc/passwd")},
        {"no scheme", Get("example.com/x")},
        {"empty url", Get("")},
        {"javascript", Get("javascript:alert(1)")},
        {"no host", Get("http://")},
        {"space in url", Get("http://example.com/a b")},
        {"newline in url", Get("http://example.com/a\r\nX: y")},
        {"bad method", with([](HttpRequest& r) { r.method = "GET X"; })},
        {"empty method", with([](HttpRequest& r) { r.method = ""; })},
        {"header injection", with([](HttpRequest& r) { r.headers = {{"X-A", "1\r\nX-B: 2"}}; })},
        {"bad header name", with([](HttpRequest& r) { r.headers = {{"X A", "1"}}; })},
        {"body and parts", with([](HttpRequest& r) {
             // POST with a body is valid by itself; the refusal comes from giving both a body and
             // parts, two competing sources for the same content.
             r.method = "POST";
             r.body = "b";
             r.parts = {{"p", "", "", "d"}};
         })},
        {"unnamed part", with([](HttpRequest& r) { r.parts = {{"", "", "", "d"}}; })},
        {"negative timeout", with([](HttpRequest& r) { r.timeoutSeconds = -1; })},
    };
    for (const auto& c : cases) {
        int calls = 0;
        auto op = client->Send(c.request);
        op->OnComplete([&](const HttpResponse&) { ++calls; });
        // A refusal completes inside Send, so the callback added afterwards runs at once and no
        // frame is needed.
        EXPECT_TRUE(op->IsDone()) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(op->Response().error, HttpNetworkError::Other) << c.name;
        EXPECT_EQ(op->Response().status, 0) << c.name;
        EXPECT_NE(op->Response().errorText.find("refused"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(fake->Requests().empty());
    EXPECT_EQ(client->InFlightCount(), 0u);
    // Refused requests must not register a poller either, or it would sit in the queue with
    // nothing to poll.
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}

TEST_F(HttpClientTest, AcceptsHttpAndHttpsInAnyCase) {
    fake->SetHandler([](const HttpRequest&) { return FakeHttpTransport::Respond(200); });
    for (const char* url : {"http://a", "https://a/b?c=d", "HTTP://A", "HttpS://a:8443/"}) {
        auto op = client->Send(Get(url));
        RunUntilDone(*op);
        EXPECT_EQ(op->Response().error, HttpNetworkError::None) << url;
    }
    EXPECT_EQ(fake->Requests().size(), 4u);
}

TEST_F(HttpClientTest, AbortCompletesOnceAndCancelsTheTransfer) {
    // Five polls leave four to go after the single frame below, so the abort lands while the
    // transfer is still pending.
    fake->SetPollsBeforeAnswer(5);
    fake->Enqueue(FakeHttpTransport::Respond(200, "too late"));
    int calls = 0;
    auto op = client->Send(Get("https://example.com/"));
    op->OnComplete([&](const HttpResponse&) { ++calls; });
    RunFrame();
    op->Abort();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->Response().error, HttpNetworkError::Other);
    EXPECT_FALSE(op->Response().body.has_value());
    EXPECT_EQ(fake->PendingCount(), 0u);
    EXPECT_EQ(client->InFlightCount(), 0u);

    op->Abort();
    // Ten frames outlast the four polls that were left, so an answer that survived the abort would
    // show up here as a second call or a body.
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(op->Response().body.has_value());
}

TEST_F(HttpClientTest, AbortFromAnotherCompletionInTheSamePollWins) {
    fake->Enqueue(FakeHttpTransport::Respond(200, "first"));
    fake->Enqueue(FakeHttpTransport::Respond(200, "second"));
    auto first = client->Send(Get("https://example.com/1"));
    auto second = client->Send(Get("https://example.com/2"));
    int secondCalls = 0;
    // Both answers fall due in the same frame. The first completion aborts the second, whose
    // result must then be the abort and not the answer the transport already had for it.
    first->OnComplete([&](const HttpResponse&) { second->Abort(); });
    second->OnComplete([&](const HttpResponse&) { ++secondCalls; });
    RunFrame();
    EXPECT_EQ(first->Response().body, "first");
    EXPECT_EQ(second->Response().error, HttpNetworkError::Other);
    EXPECT_FALSE(second->Response().body.has_value());
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(HttpClientTest, CallbacksMayThrowOrSendMore) {
    fake->SetHandler([](const HttpRequest& r) { return FakeHttpTransport::Respond(200, r.url); });
    std::shared_ptr<HttpOperation> chained;
    int later = 0;
    auto op = client->Send(Get("https://example.com/1"));
    op->OnComplete([](const HttpResponse&) { throw std::runtime_error("callback failed"); });
    op->OnComplete([&](const HttpResponse&) {
        ++later;
        // Sends from inside a completion, while the client is still polling. The new request waits
        // for the next frame, which is why RunUntilDone returns 1 below.
        chained = client->Send(Get("https://example.com/2"));
    });
    RunFrame();
    EXPECT_EQ(later, 1) << "a throwing callback does not stop the next one";
    ASSERT_TRUE(chained);
    EXPECT_EQ(RunUntilDone(*chained), 1);
    EXPECT_EQ(chained->Response().body, "https://example.com/2");
}

TEST_F(HttpClientTest, OperationsCompleteEvenWhenTheCallerDropsThem) {
    fake->Enqueue(FakeHttpTransport::Respond(200, "kept"));
    std::string seen;
    // The returned pointer dies at the end of this statement, so the client itself has to keep the
    // operation alive until it completes.
    client->Send(Get("https://example.com/"))->OnComplete([&](const HttpResponse& r) { seen = *r.body; });
    RunFrame();
    EXPECT_EQ(seen, "kept");
}

TEST_F(HttpClientTest, PollingResumesAfterTheMainThreadQueuesAreCleared) {
    fake->SetPollsBeforeAnswer(2);
    fake->SetHandler([](const HttpRequest&) { return FakeHttpTransport::Respond(200); });
    auto first = client->Send(Get("https://example.com/1"));
    RunFrame();
    MainThread::Clear();  // drops the client's poller with a request still in flight
    // This Send has to register a poller again. A client that merely remembered having one would
    // leave both requests stuck. The first needs one more poll and the second two, so both are
    // done when the loop ends.
    auto second = client->Send(Get("https://example.com/2"));
    RunUntilDone(*second);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
}

TEST_F(HttpClientTest, DestroyingOrReplacingTheTransportAbortsWhatIsInFlight) {
    fake->SetPollsBeforeAnswer(3);
    fake->SetHandler([](const HttpRequest&) { return FakeHttpTransport::Respond(200, "old"); });
    auto replaced = client->Send(Get("https://example.com/1"));
    auto next = std::make_shared<FakeHttpTransport>();
    next->Enqueue(FakeHttpTransport::Respond(200, "new"));
    client->SetTransport(next);
    // The old operation is finished by SetTransport itself, without a frame, and the old transport
    // has dropped the transfer too.
    EXPECT_TRUE(replaced->IsDone());
    EXPECT_EQ(replaced->Response().error, HttpNetworkError::Other);
    EXPECT_EQ(fake->PendingCount(), 0u);

    auto viaNew = client->Send(Get("https://example.com/2"));
    RunUntilDone(*viaNew);
    EXPECT_EQ(viaNew->Response().body, "new");

    next->SetPollsBeforeAnswer(3);
    next->Enqueue(FakeHttpTransport::Respond(200));
    auto orphan = client->Send(Get("https://example.com/3"));
    // Destroying the client completes what is in flight; the orphan stays readable because the
    // test holds its own reference. The reset in TearDown then finds an empty pointer and does
    // nothing.
    client.reset();
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_EQ(orphan->Response().error, HttpNetworkError::Other);
    for (int i = 0; i < 5; ++i) RunFrame();  // the departed client's poller must just leave
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}

TEST_F(HttpClientTest, DefaultClientTakesAFakeTransport) {
    auto& shared = HttpClient::Default();
    EXPECT_EQ(&shared, &HttpClient::Default());
    shared.SetTransport(fake);
    fake->Enqueue(FakeHttpTransport::Respond(200, "from fake"));
    auto op = shared.Send(Get("https://example.com/"));
    RunUntilDone(*op);
    EXPECT_EQ(op->Response().body, "from fake");
    // The default client outlives this test, so the fake is taken out again. Passing null brings
    // back a curl transport, which the cast confirms by giving a non-null pointer.
    shared.SetTransport(nullptr);
    EXPECT_NE(dynamic_cast<Engine::CurlMultiTransport*>(&shared.Transport()), nullptr);
}

TEST(HttpHeaders, LookupIgnoresCaseAndTakesTheFirst) {
    Engine::HttpHeaders headers{{"Set-Cookie", "a=1"}, {"set-cookie", "b=2"}, {"ETag", ""}};
    EXPECT_EQ(Engine::FindHttpHeader(headers, "SET-COOKIE"), "a=1");
    // A header that is present with an empty value gives an empty string, which is a different
    // answer from nullopt for a missing one.
    EXPECT_EQ(Engine::FindHttpHeader(headers, "etag"), "");
    EXPECT_EQ(Engine::FindHttpHeader(headers, "Set-Cookie2"), std::nullopt);
    EXPECT_EQ(Engine::FindHttpHeader({}, "x"), std::nullopt);
}

} // namespace
