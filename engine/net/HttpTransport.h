#pragma once
// What carries an HttpRequest: the libcurl multi transport the game uses, and
// a fake that answers from a script for tests of code above HTTP.
#include "engine/net/Http.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Driven by HttpClient on the main thread. A transport calls `done` exactly
// once per started request, from Poll() or from inside Start() itself, unless
// the request was canceled first.
class IHttpTransport {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~IHttpTransport() = default;
    // Must not block. The request has already been checked by the client.
    virtual void Start(uint64_t id, const HttpRequest& request, Completion done) = 0;
    // Drops the request; its `done` is never called. Unknown ids are ignored.
    virtual void Cancel(uint64_t id) = 0;
    // Advances every transfer without waiting.
    virtual void Poll() = 0;
    // Body bytes received so far by a request in flight (0 when unknown).
    virtual std::size_t ReceivedBytes(uint64_t id) const {
        (void)id;
        return 0;
    }
    // Blocks up to `maxMilliseconds` for activity (see HttpClient::WaitForActivity).
    virtual void WaitForActivity(int maxMilliseconds) { (void)maxMilliseconds; }
};

// libcurl's multi interface, polled with curl_multi_perform and
// curl_multi_info_read: no call here waits on the network except
// WaitForActivity. TLS peers and host names are always verified; only http
// and https are spoken, also on redirects.
class CurlMultiTransport final : public IHttpTransport {
public:
    CurlMultiTransport();
    ~CurlMultiTransport() override;
    CurlMultiTransport(const CurlMultiTransport&) = delete;
    CurlMultiTransport& operator=(const CurlMultiTransport&) = delete;

    void Start(uint64_t id, const HttpRequest& request, Completion done) override;
    void Cancel(uint64_t id) override;
    void Poll() override;
    std::size_t ReceivedBytes(uint64_t id) const override;
    void WaitForActivity(int maxMilliseconds) override;
    std::size_t ActiveCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Records every request and answers from a queue, then from a handler.
// Answers are chosen when a request starts, in the order requests start.
class FakeHttpTransport final : public IHttpTransport {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // An HTTP answer; headers as given, the body absent if nullopt.
    static HttpResponse Respond(int status, std::optional<std::string> body = std::string(), HttpHeaders headers = {});
    // No HTTP answer: status 0, no body.
    static HttpResponse Fail(HttpNetworkError error, std::string errorText = {});

    void Enqueue(HttpResponse response);
    // Answers whatever the queue does not; without one, a request that finds
    // the queue empty fails with NoConnection.
    void SetHandler(Handler handler);
    // How many polls after Start a request completes: 1 (the default) is the
    // next poll, 0 completes inside Start.
    void SetPollsBeforeAnswer(int polls);

    const std::vector<HttpRequest>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }
    std::size_t PendingCount() const { return _pending.size(); }
    std::size_t QueuedCount() const { return _queue.size(); }

    void Start(uint64_t id, const HttpRequest& request, Completion done) override;
    void Cancel(uint64_t id) override;
    void Poll() override;

private:
    struct Pending {
        uint64_t id;
        int pollsLeft;
        HttpResponse response;
        Completion done;
    };

    HttpResponse AnswerFor(const HttpRequest& request);

    std::vector<HttpRequest> _requests;
    std::deque<HttpResponse> _queue;
    Handler _handler;
    int _pollsBeforeAnswer = 1;
    std::vector<Pending> _pending;
};

} // namespace Engine
