#pragma once
// HTTP requests that never block the frame. HttpClient::Send hands a request
// to a transport (libcurl's multi interface, or a fake in tests) and answers
// an HttpOperation at once; while requests are in flight the client polls the
// transport once per frame from the main-thread continuation phase, and each
// operation completes there.
//
// HttpOperation is the one place completion is observed (IsDone, OnComplete),
// so awaiters and callers all see the same single completion.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class IHttpTransport;

// In the order given; names may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// First value whose name matches, ignoring ASCII case.
std::optional<std::string> FindHttpHeader(const HttpHeaders& headers, std::string_view name);

// One part of a multipart/form-data body. Without a filename it is a plain field.
struct HttpFormPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string data;
};

struct HttpRequest {
    static constexpr std::size_t DefaultMaxResponseBytes = 16u * 1024u * 1024u;

    std::string method = "GET";
    // http:// or https:// only; anything else is refused before sending.
    std::string url;
    HttpHeaders headers;
    // Raw bytes, sent as they are. No Content-Type is added: set one in headers.
    std::string body;
    // Non-empty: sent as multipart/form-data instead of `body` (which must then be empty).
    std::vector<HttpFormPart> parts;
    // Whole request, connect to last byte; 0 = none.
    double timeoutSeconds = 0;
    // A body above this fails with TooLarge (0 admits only empty bodies).
    std::size_t maxResponseBytes = DefaultMaxResponseBytes;
    bool followRedirects = false;
};

// Failures below HTTP: when set, no complete HTTP answer arrived.
enum class HttpNetworkError {
    None,
    NoConnection,  // refused or unreachable
    Dns,
    Tls,
    Timeout,
    TooLarge,      // the body passed maxResponseBytes
    Other,         // incl. refused requests, aborts, connections closed without an answer
};

const char* HttpNetworkErrorName(HttpNetworkError error);

struct HttpResponse {
    // 0 when no HTTP answer arrived. May be set alongside an error when the
    // answer broke off after its status line, so check `error` first.
    int status = 0;
    HttpHeaders headers;
    // Absent when there is no body at all (network errors, HEAD); present and
    // empty for a zero-byte body. Never a partial body.
    std::optional<std::string> body;
    HttpNetworkError error = HttpNetworkError::None;
    std::string errorText;
    double elapsedSeconds = 0;

    std::optional<std::string> Header(std::string_view name) const { return FindHttpHeader(headers, name); }
    // A whole HTTP answer arrived, whatever its status.
    bool Answered() const { return error == HttpNetworkError::None && status > 0; }
    bool IsSuccess() const { return Answered() && status >= 200 && status < 300; }
};

namespace HttpDetail {
struct ClientState;
}

class HttpOperation {
public:
    bool IsDone() const { return _done; }
    // The answer once done; an empty response (status 0, no body) before.
    const HttpResponse& Response() const { return _response; }
    // Body bytes received so far: what the transport has while in flight (read it once
    // per frame for progress), the body's size once done.
    std::size_t ReceivedBytes() const;
    // Runs on the main thread when the operation completes, or at once if it
    // already has. Callbacks run in the order added; one that throws is logged.
    void OnComplete(std::function<void(const HttpResponse&)> callback);
    // Stops the transfer; the operation completes now with error Other
    // (callbacks run). No effect once done.
    void Abort();

    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

private:
    friend struct HttpDetail::ClientState;
    HttpOperation(std::weak_ptr<HttpDetail::ClientState> client, uint64_t id) : _client(std::move(client)), _id(id) {}
    void Complete(HttpResponse response);

    std::weak_ptr<HttpDetail::ClientState> _client;
    uint64_t _id;
    bool _done = false;
    HttpResponse _response;
    std::vector<std::function<void(const HttpResponse&)>> _callbacks;
};

// Main thread only.
class HttpClient {
public:
    // Uses libcurl.
    HttpClient();
    explicit HttpClient(std::shared_ptr<IHttpTransport> transport);
    // Aborts what is still in flight.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client (libcurl unless a test swaps the transport).
    static HttpClient& Default();

    // Aborts requests in flight on the old transport. nullptr restores libcurl.
    void SetTransport(std::shared_ptr<IHttpTransport> transport);
    IHttpTransport& Transport() const;

    // Never blocks. A request refused here (bad scheme, method or header) is
    // answered already done with error Other and nothing is sent.
    std::shared_ptr<HttpOperation> Send(HttpRequest request);

    std::size_t InFlightCount() const;
    void AbortAll();

    // For tests and tools that step frames faster than a display would: waits
    // up to `maxMilliseconds` for network activity. Never call it from the
    // game's frame loop.
    void WaitForActivity(int maxMilliseconds);

private:
    std::shared_ptr<HttpDetail::ClientState> _state;
};

} // namespace Engine
