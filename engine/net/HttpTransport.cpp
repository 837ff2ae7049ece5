/*
 * Carries requests either over libcurl's multi interface or through a scripted fake, both behind
 * the same start, poll and cancel calls. For libcurl, Start builds a Transfer that owns everything
 * the request needs and queues it; network work then advances in Poll, where libcurl's callbacks
 * fill the Transfer with headers and body. Poll turns finished transfers into responses first and
 * runs their completions afterwards, since a completion may start or cancel others. A cancelled
 * transfer is destroyed without its completion being called, so the caller has to complete the
 * request itself. The fake picks its answer at Start and delivers it there or after a set number
 * of polls.
 */
#include "engine/net/HttpTransport.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

// Global set-up has to come before other libcurl use; call_once keeps it to one run however many
// transports are made. A failure is logged and not tried again.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl global init failed");
    });
}

// Sorts libcurl's codes into the few kinds callers tell apart. A write error is ambiguous:
// WriteBody causes one on purpose at the cap, so overCap decides between TooLarge and Other.
HttpNetworkError MapCurlError(CURLcode code, bool overCap) {
    switch (code) {
    case CURLE_OK: return HttpNetworkError::None;
    case CURLE_COULDNT_CONNECT: return HttpNetworkError::NoConnection;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpNetworkError::Dns;
    case CURLE_OPERATION_TIMEDOUT: return HttpNetworkError::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpNetworkError::TooLarge;
    case CURLE_WRITE_ERROR: return overCap ? HttpNetworkError::TooLarge : HttpNetworkError::Other;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT: return HttpNetworkError::Tls;
    default: return HttpNetworkError::Other;
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The back also loses CR and LF, because libcurl hands header lines over with their line
    // ending.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// All that one request owns. libcurl holds raw pointers to this object and to its buffers, so it
// must not move in memory: it can't be copied and lives behind a unique_ptr.
struct Transfer {
    uint64_t id = 0;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // True only while the easy handle is in the multi handle; it tells the destructor whether
    // there is anything to detach.
    bool attached = false;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    // Own copy of the body: libcurl reads POSTFIELDS from the given memory during the transfer,
    // after the caller's request may be gone.
    std::string requestBody;
    std::size_t cap = 0;
    bool headOnly = false;
    bool overCap = false;
    std::string body;
    HttpHeaders headers;
    // libcurl writes its message here, so the buffer has to live as long as the easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    IHttpTransport::Completion done;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The order matters: detach from the multi handle, then free the easy handle, and only
        // then the mime and header lists it points to.
        if (attached) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The body never grows past the cap, so the subtraction can't wrap. With a cap of 10 and 8
    // bytes held, a chunk of 2 fits, while a chunk of 3 is refused whole and the body stays at 8.
    if (n > t->cap - t->body.size()) {
        t->overCap = true;
        return 0;  // libcurl stops with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // A new status line starts a new header block (after 100 Continue or a redirect).
    if (line.substr(0, 5) == "HTTP/") {
        t->headers.clear();
        return n;
    }
    auto colon = line.find(':');
    // Lines without a name, such as the blank one that ends the block, are skipped but still
    // reported as consumed; any other count would make libcurl fail the transfer.
    if (colon == std::string_view::npos || colon == 0) return n;
    // "Content-Type: text/html\r\n" is stored as "Content-Type" and "text/html". Splitting at the
    // first colon leaves later ones in the value.
    t->headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return n;
}

// On failure the old list is left as it was and stays with its owner, which still frees it.
bool AddHeader(curl_slist*& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
}

// Configures everything; answers an error text or empty.
std::string Configure(Transfer& t, const HttpRequest& request) {
    CURL* e = t.easy;
    bool ok = true;
    // Remembers whether any option failed; the outcome is read once at the end instead of after
    // each call.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&t)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(&t)));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WriteHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, static_cast<void*>(&t)));
    if (request.timeoutSeconds > 0) {
        // Rounds up to at least 1 ms, since libcurl takes 0 as no limit: 0.0004 s becomes 1 and
        // 1.5 s becomes 1500.
        long ms = static_cast<long>(std::max(1.0, std::ceil(std::min(request.timeoutSeconds, 1.0e9) * 1000.0)));
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms));
    }
    // Refuses early on a declared length; the write callback catches the rest. 0 would mean "no limit".
    if (request.maxResponseBytes > 0 && request.maxResponseBytes < static_cast<std::size_t>(INT64_MAX))
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes)));
    // Set even when the cap is 0, where WriteBody alone enforces it and the first body byte fails
    // the transfer.
    t.cap = request.maxResponseBytes;

    const std::string& method = request.method;
    // POST, PUT and PATCH count as sending a body even when it is empty, so they go out with a
    // length of zero. Other methods do so only with a non-empty body.
    bool sendsBody = !request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "HEAD") {
        t.headOnly = true;
        set(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
    } else if (!request.parts.empty()) {
        // Stored in the Transfer at once, so the early returns below leave it to the destructor.
        t.mime = curl_mime_init(e);
        if (!t.mime) return "libcurl could not build the multipart body";
        for (const auto& part : request.parts) {
            curl_mimepart* p = curl_mime_addpart(t.mime);
            if (!p) return "libcurl could not build the multipart body";
            set(curl_mime_name(p, part.name.c_str()));
            set(curl_mime_data(p, part.data.data(), part.data.size()));
            if (!part.filename.empty()) set(curl_mime_filename(p, part.filename.c_str()));
            if (!part.contentType.empty()) set(curl_mime_type(p, part.contentType.c_str()));
        }
        set(curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime));
        // Setting a mime body makes libcurl use POST; any other method has to be named over it.
        if (method != "POST") set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (sendsBody) {
        t.requestBody = request.body;
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size())));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data()));
        // As with multipart, POSTFIELDS implies POST, so a PUT keeps its name only through this
        // override.
        if (method != "POST") set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (method == "GET") {
        set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    } else {
        set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    bool hasContentType = FindHttpHeader(request.headers, "Content-Type").has_value();
    bool hasExpect = FindHttpHeader(request.headers, "Expect").has_value();
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way to send a header with an empty value.
        if (!AddHeader(t.headerList, value.empty() ? name + ";" : name + ": " + value))
            return "libcurl could not build the header list";
    }
    // Send only what the caller asked for: no form-urlencoded guess, and no
    // 100-continue round trip on larger bodies.
    if (sendsBody && request.parts.empty() && !hasContentType && !AddHeader(t.headerList, "Content-Type:"))
        return "libcurl could not build the header list";
    // A name with a colon and no value removes the header libcurl would add itself; skipped when
    // the caller set Expect.
    if (!hasExpect && !AddHeader(t.headerList, "Expect:")) return "libcurl could not build the header list";
    set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList));

    if (!ok) return "libcurl refused an option for this request";
    return {};
}

HttpResponse Failure(HttpNetworkError error, std::string text) {
    HttpResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

// Takes the headers and body out of the transfer, so it can be called once per transfer. Status,
// headers and time are filled in for failures too, but the body is handed over only on success, so
// a partial one never gets out.
HttpResponse BuildResponse(Transfer& t, CURLcode result) {
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    double total = 0;
    curl_easy_getinfo(t.easy, CURLINFO_TOTAL_TIME, &total);
    response.elapsedSeconds = total;
    response.headers = std::move(t.headers);
    if (result == CURLE_OK) {
        // A HEAD answer keeps its body absent, which differs from the empty string of a zero-byte
        // body.
        if (!t.headOnly) response.body = std::move(t.body);
        return response;
    }
    response.error = MapCurlError(result, t.overCap);
    if (response.error == HttpNetworkError::TooLarge)
        response.errorText = "The response body exceeds the limit of " + std::to_string(t.cap) + " bytes";
    else
        response.errorText = t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : curl_easy_strerror(result);
    return response;
}

} // namespace

struct CurlMultiTransport::Impl {
    CURLM* multi = nullptr;
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;
};

CurlMultiTransport::CurlMultiTransport() : _impl(std::make_unique<Impl>()) {
    InitCurlOnce();
    _impl->multi = curl_multi_init();
    if (!_impl->multi) Log::Error("libcurl could not create a multi handle; HTTP requests will fail");
}

CurlMultiTransport::~CurlMultiTransport() {
    // Transfers go first, because each one detaches itself from the multi handle, which must still
    // exist then. Their completions are not called.
    _impl->transfers.clear();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

std::size_t CurlMultiTransport::ActiveCount() const { return _impl->transfers.size(); }

// Queues the request without waiting for the network. On failure `done` runs inside this call and
// nothing is kept, so the caller must be ready for an answer before Start returns.
void CurlMultiTransport::Start(uint64_t id, const HttpRequest& request, Completion done) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->multi = _impl->multi;
    t->easy = _impl->multi ? curl_easy_init() : nullptr;
    if (!t->easy) {
        done(Failure(HttpNetworkError::Other, "libcurl could not start the transfer"));
        return;
    }
    if (std::string error = Configure(*t, request); !error.empty()) {
        done(Failure(HttpNetworkError::Other, error));
        return;
    }
    if (curl_multi_add_handle(_impl->multi, t->easy) != CURLM_OK) {
        done(Failure(HttpNetworkError::Other, "libcurl could not queue the transfer"));
        return;
    }
    t->attached = true;
    // Moved only after the last failure path, since each of those still calls `done`.
    t->done = std::move(done);
    _impl->transfers[id] = std::move(t);
}

// Destroying the Transfer detaches its handle and drops the completion uncalled; an unknown id
// does nothing.
void CurlMultiTransport::Cancel(uint64_t id) { _impl->transfers.erase(id); }

std::size_t CurlMultiTransport::ReceivedBytes(uint64_t id) const {
    auto it = _impl->transfers.find(id);
    // Counts only while the transfer is held: 0 before it starts and again once it has finished or
    // been cancelled.
    return it == _impl->transfers.end() ? 0 : it->second->body.size();
}

void CurlMultiTransport::Poll() {
    if (_impl->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(_impl->multi, &running);

    // Answers are gathered first and delivered after the loop, so no completion runs while
    // libcurl's message queue is being read.
    std::vector<std::pair<uint64_t, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied out now, because the message does not survive the removal of its handle below.
        CURLcode result = msg->data.result;
        char* user = nullptr;
        // Gives back the Transfer pointer that Configure stored with CURLOPT_PRIVATE.
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
        auto* t = reinterpret_cast<Transfer*>(user);
        if (!t) continue;
        finished.emplace_back(t->id, BuildResponse(*t, result));
        curl_multi_remove_handle(_impl->multi, easy);
        // The handle is already out of the multi handle; without this the destructor would remove
        // it a second time.
        t->attached = false;
    }
    // Completions may start or cancel transfers, so look each one up again.
    for (auto& [id, response] : finished) {
        auto it = _impl->transfers.find(id);
        if (it == _impl->transfers.end()) continue;
        // Moved out and the entry erased before the call, so the completion doesn't live in an
        // object it may cause to be destroyed, and it already sees the transfer gone.
        auto done = std::move(it->second->done);
        _impl->transfers.erase(it);
        if (done) done(std::move(response));
    }
}

void CurlMultiTransport::WaitForActivity(int maxMilliseconds) {
    if (_impl->transfers.empty() || maxMilliseconds <= 0) return;
    // Returns early when a socket becomes active, but moves no transfer forward; a Poll has to
    // follow.
    curl_multi_poll(_impl->multi, nullptr, 0, maxMilliseconds, nullptr);
}

HttpResponse FakeHttpTransport::Respond(int status, std::optional<std::string> body, HttpHeaders headers) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

// An empty text is replaced by one naming the error, so Fail(Timeout) reads "Fake network error:
// Timeout".
HttpResponse FakeHttpTransport::Fail(HttpNetworkError error, std::string errorText) {
    if (errorText.empty()) errorText = std::string("Fake network error: ") + HttpNetworkErrorName(error);
    return Failure(error, std::move(errorText));
}

void FakeHttpTransport::Enqueue(HttpResponse response) { _queue.push_back(std::move(response)); }
void FakeHttpTransport::SetHandler(Handler handler) { _handler = std::move(handler); }
void FakeHttpTransport::SetPollsBeforeAnswer(int polls) { _pollsBeforeAnswer = std::max(0, polls); }

// Queued answers come first, one per request, then the handler, and with neither the request fails
// as NoConnection.
HttpResponse FakeHttpTransport::AnswerFor(const HttpRequest& request) {
    HttpResponse response;
    if (!_queue.empty()) {
        response = std::move(_queue.front());
        _queue.pop_front();
    } else if (_handler) {
        response = _handler(request);
    } else {
        response = Fail(HttpNetworkError::NoConnection,
                        "FakeHttpTransport has no answer for " + request.method + " " + request.url);
    }
    // The same cap libcurl enforces, so code above HTTP sees the same failure.
    if (response.body && response.body->size() > request.maxResponseBytes) {
        response.body.reset();
        response.error = HttpNetworkError::TooLarge;
        response.errorText =
            "The response body exceeds the limit of " + std::to_string(request.maxResponseBytes) + " bytes";
    }
    return response;
}

void FakeHttpTransport::Start(uint64_t id, const HttpRequest& request, Completion done) {
    _requests.push_back(request);
    // Chosen here and not at delivery, so queued answers go to requests in the order they were
    // started.
    HttpResponse response = AnswerFor(request);
    // With 0 polls the completion runs before Start returns. With 2, the first Poll lowers the
    // count to 1 and the second delivers.
    if (_pollsBeforeAnswer == 0) {
        done(std::move(response));
        return;
    }
    _pending.push_back(Pending{id, _pollsBeforeAnswer, std::move(response), std::move(done)});
}

void FakeHttpTransport::Cancel(uint64_t id) {
    std::erase_if(_pending, [id](const Pending& p) { return p.id == id; });
}

void FakeHttpTransport::Poll() {
    // Due ids are collected before any completion runs, because completions may change _pending. A
    // request started by one isn't counted down in this round, and one cancelled meanwhile is no
    // longer found and is skipped.
    std::vector<uint64_t> due;
    for (auto& p : _pending)
        if (--p.pollsLeft <= 0) due.push_back(p.id);
    for (uint64_t id : due) {
        auto it = std::find_if(_pending.begin(), _pending.end(), [id](const Pending& p) { return p.id == id; });
        if (it == _pending.end()) continue;
        Pending p = std::move(*it);
        _pending.erase(it);
        if (p.done) p.done(std::move(p.response));
    }
}

} // namespace Engine
