// The real libcurl path against a loopback server. Network waits are real
// here (a time-out cannot be simulated), so each frame may wait briefly for
// socket activity, and every loop is bounded by a frame count.
#include "engine/io/Gzip.h"
#include "engine/net/Http.h"
#include "engine/net/HttpTransport.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/MainThread.h"
#include "tests/support/engine/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::HttpClient;
using Engine::HttpNetworkError;
using Engine::HttpOperation;
using Engine::HttpRequest;
using Engine::HttpResponse;
using TestSupport::LoopbackServer;

namespace {

// With 10 ms per wait, 2000 frames bound a stuck operation to about 20 seconds of waiting, well
// above the one-second time-out and the 200 ms delay used below.
constexpr int MaxFrames = 2000;
constexpr int FrameWaitMs = 10;

// Each test gets its own server and client, so request counts start fresh. Members are destroyed
// in reverse order, which means the client goes before the server it talks to.
class HttpLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::MainThread::Clear(); }
    void TearDown() override {
        // Aborting comes first so that whatever it leaves with MainThread falls under the Clear
        // that follows.
        client.AbortAll();
        Engine::MainThread::Clear();
    }

    // Steps frames until the operation is done; answers how many it took.
    int RunUntilDone(const HttpOperation& op) {
        // An operation that is already done costs 0 frames. IsDone is checked again after
        // RunContinuations so that the finishing frame does not wait for activity that may never
        // come. Running out of frames is a non-fatal failure, so callers still go on to read the
        // response.
        int frames = 0;
        while (!op.IsDone() && frames < MaxFrames) {
            Engine::MainThread::RunContinuations();
            ++frames;
            if (!op.IsDone()) client.WaitForActivity(FrameWaitMs);
        }
        EXPECT_TRUE(op.IsDone()) << "still in flight after " << frames << " frames";
        return frames;
    }

    // The result refers to the operation kept in _last, which the next Fetch replaces, so finish
    // reading one response before fetching another. The request is taken by value: a caller that
    // passes a named request keeps it intact for later comparison.
    const HttpResponse& Fetch(HttpRequest request) {
        _last = client.Send(std::move(request));
        RunUntilDone(*_last);
        return _last->Response();
    }

    // Sets nothing but the URL, so tests for other methods also start here and then overwrite
    // method, body or limits.
    HttpRequest Get(const std::string& path) {
        HttpRequest request;
        request.url = server.Url(path);
        return request;
    }

    LoopbackServer server;
    HttpClient client;

private:
    std::shared_ptr<HttpOperation> _last;
};

TEST_F(HttpLoopbackTest, GetsAGzipBodyTheCallerInflates) {
    std::string json = R"({"status":"ok","items":[1,2,3],"name":"Ember"})";
    server.AnswerGzip("GET", "/data", json);
    auto request = Get("/data");
    // Compression is requested as a plain header, and inflating stays with the caller. The
    // response must therefore still carry its content-encoding header and the packed bytes.
    request.headers = {{"Accept-Encoding", "gzip"}};
    const auto& r = Fetch(request);
    ASSERT_EQ(r.error, HttpNetworkError::None) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.Header("content-encoding"), "gzip");
    ASSERT_TRUE(r.body);
    ASSERT_TRUE(Engine::Gzip::LooksGzipped(*r.body)) << "the transport hands over the raw bytes";
    auto plain = Engine::Gzip::Decompress(*r.body, 1 << 20);
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(plain.data, json);
    EXPECT_GT(r.elapsedSeconds, 0);
}

TEST_F(HttpLoopbackTest, PostHeadersAndBodyArriveExactly) {
    server.Answer("POST", "/Client/Save", 201, "saved");
    // The four extra bytes include a NUL, a line break and a non-ASCII value, so a body cut at a
    // terminator or altered as text would no longer match.
    std::string body = Engine::Gzip::Compress(R"({"user":"u1"})") + std::string("\0\r\n\xff", 4);
    HttpRequest post = Get("/Client/Save");
    post.method = "POST";
    post.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}, {"X-Session-Ticket", "abc=="}, {"X-Repeat", "1"}, {"X-Repeat", "2"}};
    post.body = body;
    const auto& r = Fetch(post);
    ASSERT_EQ(r.error, HttpNetworkError::None) << r.errorText;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, "saved");

    // A second POST with no headers at all, to show what is sent when the caller specifies
    // nothing.
    HttpRequest bare = Get("/Client/Save");
    bare.method = "POST";
    bare.body = "raw";
    Fetch(bare);

    // The first Fetch finished before the second was sent, so index 0 is the full request and
    // index 1 the bare one.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/Client/Save");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].Header("content-type"), "application/json");
    EXPECT_EQ(requests[0].Header("Content-Encoding"), "gzip");
    EXPECT_EQ(requests[0].Header("X-Session-Ticket"), "abc==");
    // Repeated headers are collected from the raw list, which must hold both values separately and
    // in the order they were set.
    std::vector<std::string> repeats;
    for (const auto& [name, value] : requests[0].headers)
        if (name == "X-Repeat") repeats.push_back(value);
    EXPECT_EQ(repeats, (std::vector<std::string>{"1", "2"}));
    // libcurl can add "Expect: 100-continue" to a POST, and a form content type to a POST body, on
    // its own. Neither may reach the server unasked.
    EXPECT_EQ(requests[0].Header("Expect"), std::nullopt);
    EXPECT_EQ(requests[1].body, "raw");
    EXPECT_EQ(requests[1].Header("Content-Type"), std::nullopt) << "nothing guessed for the caller";
}

TEST_F(HttpLoopbackTest, MultipartPartsArrive) {
    server.Answer("POST", "/upload", 200, "ok");
    HttpRequest upload = Get("/upload");
    upload.method = "POST";
    // The explicit length of 7 keeps the trailing NUL in the file data. The second part has an
    // empty filename and content type, the form of a plain field.
    upload.parts = {{"shot", "screen.png", "image/png", std::string("\x89PNG\r\n\0", 7)}, {"note", "", "", "hello"}};
    const auto& r = Fetch(upload);
    ASSERT_EQ(r.error, HttpNetworkError::None) << r.errorText;
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].parts.size(), 2u);
    // Parts are matched by name, so the order in which the server lists them does not matter. The
    // count of 2 above keeps a lost part from passing unnoticed.
    for (const auto& part : requests[0].parts) {
        if (part.name == "shot") {
            EXPECT_EQ(part.filename, "screen.png");
            EXPECT_EQ(part.contentType, "image/png");
            EXPECT_EQ(part.data, upload.parts[0].data);
        } else {
            EXPECT_EQ(part.name, "note");
            EXPECT_EQ(part.data, "hello");
        }
    }
}

TEST_F(HttpLoopbackTest, ErrorStatusesAreAnswersWithTheirBodies) {
    server.Answer("GET", "/missing", 404, "no such thing");
    server.InjectFault("GET", "/busy", LoopbackServer::Fault::ServerError);
    server.Answer("GET", "/broken", 500, "");
    struct Case { const char* path; int status; const char* body; };
    // Any status the server sends counts as an answer: error stays None and Answered is true,
    // while IsSuccess is false. The empty 500 must still have a body, since comparing an absent
    // optional with "" is false.
    for (auto c : {Case{"/missing", 404, "no such thing"}, Case{"/busy", 503, "Service Unavailable"},
                   Case{"/broken", 500, ""}, Case{"/unregistered", 404, "Not Found"}}) {
        const auto& r = Fetch(Get(c.path));
        EXPECT_EQ(r.error, HttpNetworkError::None) << c.path << ": " << r.errorText;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_TRUE(r.Answered()) << c.path;
        EXPECT_FALSE(r.IsSuccess()) << c.path;
    }
}

TEST_F(HttpLoopbackTest, TimesOut) {
    server.InjectFault("GET", "/slow", LoopbackServer::Fault::Delay);
    auto request = Get("/slow");
    // The delayed route has to outlast this limit. The elapsed check below accepts 0.9 rather than
    // a full second to leave room for timer differences, yet still rules out an immediate failure.
    request.timeoutSeconds = 1;
    const auto& r = Fetch(request);
    EXPECT_EQ(r.error, HttpNetworkError::Timeout) << r.errorText;
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.body.has_value());
    EXPECT_GE(r.elapsedSeconds, 0.9);
}

TEST_F(HttpLoopbackTest, RefusedConnectionIsNoConnection) {
    // Nothing should be listening on this port, so the connection is refused instead of timing
    // out; that is what separates NoConnection from Timeout. The assertion stops the test if no
    // port could be obtained.
    int port = LoopbackServer::UnusedPort();
    ASSERT_GT(port, 0);
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    const auto& r = Fetch(request);
    EXPECT_EQ(r.error, HttpNetworkError::NoConnection) << r.errorText;
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.body.has_value());
    EXPECT_FALSE(r.errorText.empty());
}

TEST_F(HttpLoopbackTest, HangUpWithoutAnAnswerIsANetworkError) {
    server.InjectFault("GET", "/drop", LoopbackServer::Fault::CloseWithoutAnswer);
    const auto& r = Fetch(Get("/drop"));
    EXPECT_EQ(r.error, HttpNetworkError::Other) << r.errorText;
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.body.has_value());
    // The request did reach the server, unlike a refused connection, and a count of exactly 1
    // shows it was not sent again after the hang-up.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpLoopbackTest, BodiesOverTheCapFailWithTooLarge) {
    server.InjectFault("GET", "/huge", LoopbackServer::Fault::HugeBody);
    server.InjectFault("GET", "/huge-length", LoopbackServer::Fault::HugeBodyWithLength);
    server.Answer("GET", "/2000", 200, std::string(2000, 'b'));
    struct Case { const char* path; std::size_t cap; bool tooLarge; };
    // The two huge bodies differ in whether a length is announced, so the cap must hold both up
    // front and while data arrives. The 2000-byte body fixes the boundary: a cap of 1999 fails and
    // 2000 passes. A failed response keeps no partial body.
    for (auto c : {Case{"/huge", HttpRequest::DefaultMaxResponseBytes, true},
                   Case{"/huge-length", HttpRequest::DefaultMaxResponseBytes, true}, Case{"/2000", 1999, true},
                   Case{"/2000", 2000, false}}) {
        auto request = Get(c.path);
        request.maxResponseBytes = c.cap;
        const auto& r = Fetch(request);
        EXPECT_EQ(r.error == HttpNetworkError::TooLarge, c.tooLarge) << c.path << " cap " << c.cap << ": " << r.errorText;
        EXPECT_EQ(r.body.has_value(), !c.tooLarge) << c.path << " cap " << c.cap;
        EXPECT_EQ(r.body.value_or("").size(), c.tooLarge ? 0u : 2000u) << c.path;
    }
}

TEST_F(HttpLoopbackTest, ZeroByteBodyIsPresentAndHeadHasNone) {
    server.Answer("GET", "/empty", 200, "");
    server.Answer("GET", "/page", 200, "content");
    server.Answer("DELETE", "/item", 204, "");
    struct Case { const char* method; const char* path; int status; std::optional<std::string> body; };
    // An empty body and an absent one are different results. GET and DELETE both yield a present,
    // zero-length string, even for status 204, while HEAD yields nullopt although the same path
    // has content for GET.
    for (const auto& c : {Case{"GET", "/empty", 200, std::string()}, Case{"HEAD", "/page", 200, std::nullopt},
                          Case{"DELETE", "/item", 204, std::string()}}) {
        auto request = Get(c.path);
        request.method = c.method;
        const auto& r = Fetch(request);
        EXPECT_EQ(r.error, HttpNetworkError::None) << c.method << ": " << r.errorText;
        EXPECT_EQ(r.status, c.status) << c.method;
        EXPECT_EQ(r.body, c.body) << c.method;
    }
}

TEST_F(HttpLoopbackTest, OtherSchemesAreRefusedAndNothingIsSent) {
    // The ftp and gopher URLs point at the test server's own port, so an attempted connection
    // would have a listener.
    for (std::string url : {"ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x", std::string("file:///etc/hostname"),
                            "gopher://127.0.0.1:" + std::to_string(server.Port()) + "/"}) {
        HttpRequest request;
        request.url = url;
        auto op = client.Send(request);
        // No frame has run since Send, so the refusal must happen inside Send itself and the
        // operation comes back already finished.
        EXPECT_TRUE(op->IsDone()) << url;
        EXPECT_EQ(op->Response().error, HttpNetworkError::Other) << url;
        EXPECT_FALSE(op->Response().body.has_value()) << url;
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpLoopbackTest, RedirectsAreNotFollowedUnlessAsked) {
    server.Handle("GET", "/old", [](const LoopbackServer::Request&, LoopbackServer::Response& out) {
        out.status = 302;
        out.headers = {{"Location", "/new"}};
    });
    server.Answer("GET", "/new", 200, "moved here");
    const auto& first = Fetch(Get("/old"));
    EXPECT_EQ(first.status, 302);
    EXPECT_EQ(first.Header("location"), "/new");
    // A count of 1 proves that /new was not requested. These checks on first come before the next
    // Fetch, which replaces the operation it refers to.
    EXPECT_EQ(server.RequestCount(), 1u);

    auto follow = Get("/old");
    follow.followRedirects = true;
    const auto& second = Fetch(follow);
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body, "moved here");
}

TEST_F(HttpLoopbackTest, FramesKeepRunningWhileARequestIsInFlight) {
    server.Handle("GET", "/late", [](const LoopbackServer::Request&, LoopbackServer::Response& out) {
        out.delayMs = 200;
        out.body = "late";
    });
    server.Answer("GET", "/quick", 200, "quick");
    // The slow request goes out first, so the quick one can finish early only if both transfers
    // run side by side. The 200 ms delay spans about 20 full frame waits, which leaves a wide
    // margin for the quick answer.
    auto slow = client.Send(Get("/late"));
    auto quick = client.Send(Get("/quick"));
    RunUntilDone(*quick);
    EXPECT_FALSE(slow->IsDone()) << "a fast answer does not wait for a slow one";
    int frames = RunUntilDone(*slow);
    // More than one frame shows that the waiting was spread over frames instead of blocking inside
    // a single one. The exact number depends on timing, so none is expected.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(slow->Response().body, "late");
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST_F(HttpLoopbackTest, AbortStopsARealTransfer) {
    server.InjectFault("GET", "/slow", LoopbackServer::Fault::Delay);
    auto op = client.Send(Get("/slow"));
    int calls = 0;
    op->OnComplete([&](const HttpResponse&) { ++calls; });
    // A few frames, at most about 50 ms of waiting, let the transfer get under way so that Abort
    // meets a live one.
    for (int i = 0; i < 5; ++i) {
        Engine::MainThread::RunContinuations();
        client.WaitForActivity(FrameWaitMs);
    }
    op->Abort();
    // Abort takes effect at once: the operation is done before another frame runs.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Response().error, HttpNetworkError::Other);
    for (int i = 0; i < 5; ++i) Engine::MainThread::RunContinuations();
    // Checked after further frames so that both a lost callback and a second, late one would show.
    // Completion is reported exactly once, also for an abort.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST_F(HttpLoopbackTest, BrokenPayloadsArriveForTheCallerToReject) {
    server.InjectFault("GET", "/badgz", LoopbackServer::Fault::BrokenGzip);
    server.InjectFault("GET", "/badjson", LoopbackServer::Fault::MalformedJson);
    const auto& gz = Fetch(Get("/badgz"));
    // A damaged payload is not a network error: the transfer itself succeeded. The body passes the
    // magic check and fails only when inflated, so LooksGzipped alone does not prove that data is
    // usable.
    ASSERT_EQ(gz.error, HttpNetworkError::None) << gz.errorText;
    ASSERT_TRUE(gz.body);
    EXPECT_TRUE(Engine::Gzip::LooksGzipped(*gz.body));
    EXPECT_FALSE(Engine::Gzip::Decompress(*gz.body, 1 << 20).ok);

    // The same split applies to JSON: the transport reports None and the parser is what turns the
    // text down.
    const auto& json = Fetch(Get("/badjson"));
    ASSERT_EQ(json.error, HttpNetworkError::None) << json.errorText;
    ASSERT_TRUE(json.body);
    EXPECT_FALSE(Engine::Json::ParseLimited(*json.body).ok);
}

} // namespace
