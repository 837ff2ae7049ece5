/*
 * Checks outgoing requests, tracks them by id while a transport carries them, and completes each
 * operation once. Send either answers a refused request at once or records the operation, starts
 * the transport and makes sure a per-frame poller runs. The transport's completion comes back
 * through the shared ClientState, which drops the id from its in-flight table before the operation
 * runs its callbacks. Aborting takes the same path, with a cancel on the transport first. Pollers
 * and completions hold the state weakly, so either may outlive the client without effect.
 */
#include "engine/net/Http.h"

#include "engine/net/HttpTransport.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <cmath>
#include <exception>
#include <unordered_map>

namespace Engine {
namespace {

// ASCII only and independent of the locale; bytes outside A-Z come back unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// RFC 9110 token characters: methods and header names.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

// The cast to unsigned matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
// there and wrongly count as below 0x20.
bool HasControlOrSpace(std::string_view text) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return true;
    }
    return false;
}

// CR, LF or NUL would let a value start another header.
bool IsSafeHeaderValue(std::string_view value) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Why the request must not be sent, or empty. Texts name no URL parts past
// the scheme: URLs may carry tickets.
std::string RefusalReason(const HttpRequest& request) {
    auto colon = request.url.find("://");
    std::string_view scheme = colon == std::string::npos ? std::string_view() : std::string_view(request.url).substr(0, colon);
    if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) {
        if (colon == std::string::npos) return "the URL has no http:// or https:// scheme";
        return "the URL scheme \"" + std::string(scheme.substr(0, 16)) + "\" is not http or https";
    }
    if (request.url.size() == colon + 3) return "the URL has no host";
    if (HasControlOrSpace(request.url)) return "the URL contains spaces or control characters";
    if (!IsToken(request.method)) return "the method \"" + request.method.substr(0, 16) + "\" is not a valid HTTP method";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name)) return "a header name is empty or has invalid characters";
        if (!IsSafeHeaderValue(value)) return "the value of header " + name + " contains CR, LF or NUL";
    }
    if (!request.parts.empty() && !request.body.empty()) return "the request has both a body and multipart parts";
    for (const auto& part : request.parts) {
        if (part.name.empty()) return "a multipart part has no name";
        if (!IsSafeHeaderValue(part.name) || !IsSafeHeaderValue(part.filename) || !IsSafeHeaderValue(part.contentType))
            return "a multipart part name, filename or content type contains CR, LF or NUL";
    }
    // isfinite also turns away NaN, which the comparison with 0 alone would let through.
    if (!std::isfinite(request.timeoutSeconds) || request.timeoutSeconds < 0)
        return "the time-out must be zero or a positive number of seconds";
    return {};
}

HttpResponse Aborted(std::string why) {
    HttpResponse response;
    response.error = HttpNetworkError::Other;
    response.errorText = std::move(why);
    return response;
}

} // namespace

std::optional<std::string> FindHttpHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

const char* HttpNetworkErrorName(HttpNetworkError error) {
    switch (error) {
    case HttpNetworkError::None: return "None";
    case HttpNetworkError::NoConnection: return "NoConnection";
    case HttpNetworkError::Dns: return "Dns";
    case HttpNetworkError::Tls: return "Tls";
    case HttpNetworkError::Timeout: return "Timeout";
    case HttpNetworkError::TooLarge: return "TooLarge";
    case HttpNetworkError::Other: return "Other";
    }
    return "Unknown";
}

namespace HttpDetail {

// The state shared by a client, its operations, its pollers and the transport's completions. The
// client holds it strongly and the others weakly. An id stays in inFlight from Send until Finish
// or Abort removes it, and whichever comes first completes the operation.
struct ClientState : std::enable_shared_from_this<ClientState> {
    std::shared_ptr<IHttpTransport> transport;
    std::unordered_map<uint64_t, std::shared_ptr<HttpOperation>> inFlight;
    uint64_t nextId = 1;
    bool pollerRegistered = false;
    // Raised with each new poller, so that an older poller still being torn down can tell it is no
    // longer the current one.
    uint64_t pollerGeneration = 0;

    // Lives inside the poller: when MainThread drops the poller (it finished,
    // or the queues were cleared) the next Send registers a new one.
    struct PollerRegistration {
        PollerRegistration(std::weak_ptr<ClientState> s, uint64_t g) : state(std::move(s)), generation(g) {}
        PollerRegistration(const PollerRegistration&) = delete;
        PollerRegistration& operator=(const PollerRegistration&) = delete;
        std::weak_ptr<ClientState> state;
        uint64_t generation;
        ~PollerRegistration() {
            // Clears the flag only for the current generation. If poller 1 has gone idle and a
            // Send registers poller 2 before poller 1 is destroyed, the numbers 2 and 1 differ and
            // the flag of poller 2 stays set.
            if (auto s = state.lock(); s && s->pollerGeneration == generation) s->pollerRegistered = false;
        }
    };

    // Plain new, because the constructor of HttpOperation is private and open to this struct as a
    // friend, but not to make_shared.
    std::shared_ptr<HttpOperation> NewOperation() {
        uint64_t id = nextId++;
        return std::shared_ptr<HttpOperation>(new HttpOperation(weak_from_this(), id));
    }

    // These two pass the friendship on to HttpClient, which has no access of its own to Complete
    // or _id.
    static void CompleteOperation(HttpOperation& op, HttpResponse response) { op.Complete(std::move(response)); }
    static uint64_t IdOf(const HttpOperation& op) { return op._id; }

    void Finish(uint64_t id, HttpResponse response) {
        auto it = inFlight.find(id);
        // An unknown id means the operation was already finished or aborted, so a late or repeated
        // answer is dropped.
        if (it == inFlight.end()) return;
        auto op = std::move(it->second);
        // Erased before completing, so callbacks see an up-to-date in-flight count and may send
        // again; the local pointer keeps the operation alive meanwhile.
        inFlight.erase(it);
        op->Complete(std::move(response));
    }

    void Abort(uint64_t id, const std::string& why) {
        auto it = inFlight.find(id);
        if (it == inFlight.end()) return;
        auto op = std::move(it->second);
        inFlight.erase(it);
        auto keep = transport;
        // The transport is told first, so it has let go of the request by the time callbacks run.
        keep->Cancel(id);
        op->Complete(Aborted(why));
    }

    void AbortAll(const std::string& why) {
        // Works on a copy of the ids: Abort erases entries and callbacks may send new requests,
        // either of which would upset a loop over the map itself.
        std::vector<uint64_t> ids;
        ids.reserve(inFlight.size());
        for (const auto& entry : inFlight) ids.push_back(entry.first);
        for (uint64_t id : ids) Abort(id, why);
    }

    // Registers at most one current poller. It returns true, meaning finished, once nothing is in
    // flight or the state is gone; the next Send then registers another.
    void EnsurePolled() {
        if (pollerRegistered) return;
        pollerRegistered = true;
        uint64_t generation = ++pollerGeneration;
        std::weak_ptr<ClientState> weak = weak_from_this();
        auto registration = std::make_shared<PollerRegistration>(weak, generation);
        MainThread::AddPoller([weak, generation, registration]() {
            auto self = weak.lock();
            if (!self) return true;
            // A callback run by Poll may replace the transport; this copy keeps the polled one
            // alive until Poll returns.
            auto keep = self->transport;
            keep->Poll();
            bool idle = self->inFlight.empty();
            if (idle && self->pollerGeneration == generation) self->pollerRegistered = false;
            return idle;
        });
    }
};

} // namespace HttpDetail

std::size_t HttpOperation::ReceivedBytes() const {
    if (_done) return _response.body ? _response.body->size() : 0;
    // Asks the transport while in flight, and answers 0 if the client is gone.
    if (auto client = _client.lock()) return client->transport ? client->transport->ReceivedBytes(_id) : 0;
    return 0;
}

// Before completion the callback is queued; afterwards it runs inside this call, so late callers
// need no separate check of IsDone.
void HttpOperation::OnComplete(std::function<void(const HttpResponse&)> callback) {
    if (!callback) return;
    if (!_done) {
        _callbacks.push_back(std::move(callback));
        return;
    }
    try {
        callback(_response);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void HttpOperation::Abort() {
    if (_done) return;
    if (auto client = _client.lock()) client->Abort(_id, "Request aborted");
    // Not (or no longer) known to a client: complete all the same.
    if (!_done) Complete(Aborted("Request aborted"));
}

void HttpOperation::Complete(HttpResponse response) {
    if (_done) return;
    _response = std::move(response);
    // Set before the callbacks run, so one that adds another callback has it run at once, and a
    // nested Abort or Complete does nothing.
    _done = true;
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks) {
        try {
            callback(_response);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Error("Unknown exception in an HTTP completion callback");
        }
    }
}

HttpClient::HttpClient() : HttpClient(std::make_shared<CurlMultiTransport>()) {}

HttpClient::HttpClient(std::shared_ptr<IHttpTransport> transport) : _state(std::make_shared<HttpDetail::ClientState>()) {
    _state->transport = transport ? std::move(transport) : std::make_shared<CurlMultiTransport>();
}

HttpClient::~HttpClient() { _state->AbortAll("Request aborted: the HTTP client was destroyed"); }

HttpClient& HttpClient::Default() {
    // Never destroyed: completions must not run during static destruction.
    static HttpClient* client = new HttpClient();
    return *client;
}

void HttpClient::SetTransport(std::shared_ptr<IHttpTransport> transport) {
    // Aborts before the swap, so each cancel reaches the transport that started the request.
    _state->AbortAll("Request aborted: the HTTP transport was replaced");
    _state->transport = transport ? std::move(transport) : std::make_shared<CurlMultiTransport>();
}

IHttpTransport& HttpClient::Transport() const { return *_state->transport; }

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto op = _state->NewOperation();
    if (std::string reason = RefusalReason(request); !reason.empty()) {
        Log::Warning("HTTP request refused: " + reason);
        HttpDetail::ClientState::CompleteOperation(*op, Aborted("Request refused: " + reason));
        return op;
    }
    uint64_t id = HttpDetail::ClientState::IdOf(*op);
    // Recorded before Start, because a transport may complete inside Start and Finish must then
    // find the id.
    _state->inFlight.emplace(id, op);
    // Held weakly: the state owns the transport, which may store this completion, and a strong
    // pointer would close a cycle.
    std::weak_ptr<HttpDetail::ClientState> weak = _state;
    auto transport = _state->transport;
    transport->Start(id, request, [weak, id](HttpResponse response) {
        if (auto state = weak.lock()) state->Finish(id, std::move(response));
    });
    // An operation already completed within Start needs no polling.
    if (!op->IsDone()) _state->EnsurePolled();
    return op;
}

std::size_t HttpClient::InFlightCount() const { return _state->inFlight.size(); }

void HttpClient::AbortAll() { _state->AbortAll("Request aborted"); }

// Only waits; answers are delivered by the poller's next Poll, not here.
void HttpClient::WaitForActivity(int maxMilliseconds) {
    if (_state->inFlight.empty() || maxMilliseconds <= 0) return;
    auto keep = _state->transport;
    keep->WaitForActivity(maxMilliseconds);
}

} // namespace Engine
