/*
 * Fetches one archive as a coroutine, from the cache when it can and over HTTP otherwise.
 * DownloadArchive sends a request, polls it once a frame and follows redirects itself, passing
 * each new address through ResolveRedirect and IsAllowedArchiveUrl before using it. The final body
 * is checked against the announced size, if there is one, and stored in the cache when the request
 * has a hash. Failures come back as text in result.error.
 */
#include "engine/net/ArchiveDownload.h"

#include "engine/core/Awaiters.h"
#include "engine/core/QuotedText.h"
#include "engine/core/Time.h"
#include "engine/io/ArchiveCache.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Engine {
namespace {

std::string LowerPrefix(std::string_view text, std::size_t count) {
    std::string out(text.substr(0, count));
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The target of a redirect: an absolute address as it stands, an absolute path on the same
// origin, anything else beside the current path.
std::string ResolveRedirect(const std::string& from, const std::string& location) {
    if (location.find("://") != std::string::npos) return location;
    const std::size_t scheme = from.find("://");
    const std::size_t pathStart = scheme == std::string::npos ? std::string::npos : from.find('/', scheme + 3);
    const std::string origin = pathStart == std::string::npos ? from : from.substr(0, pathStart);
    if (!location.empty() && location.front() == '/') return origin + location;
    const std::string path = pathStart == std::string::npos ? "/" : from.substr(pathStart);
    // Keeps the path up to its last slash: /a/b.bin with location c.bin gives /a/c.bin.
    return origin + path.substr(0, path.rfind('/') + 1) + location;
}

} // namespace

bool IsAllowedArchiveUrl(std::string_view url) {
    if (LowerPrefix(url, 8) == "https://") return url.size() > 8;
    if (LowerPrefix(url, 7) != "http://") return false;
    std::string_view rest = url.substr(7);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.rfind("[::1]", 0) == 0) host = "[::1]";
    else host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// request and progress are taken by value so they live in the coroutine frame across each
// co_await; client is a reference and must outlive the task.
Task<ArchiveDownloadResult> DownloadArchive(HttpClient& client, ArchiveDownloadRequest request,
                                            std::function<void(uint64_t)> progress) {
    ArchiveDownloadResult result;
    if (!IsAllowedArchiveUrl(request.url)) {
        result.error = "the address is neither https nor a loopback http address";
        co_return result;
    }
    if (!request.hash.empty() && ArchiveCache::IsCached(request.url, request.hash)) {
        std::string error;
        // A failed read does not fail the download: its text stays in this local and the code goes
        // on to the network. A hit never calls progress.
        if (auto bytes = ArchiveCache::Read(request.url, request.hash, &error)) {
            result.ok = true;
            result.fromCache = true;
            result.bytes = std::move(*bytes);
            co_return result;
        }
    }
    // Redirects are followed here, one hop at a time, so every address on the way passes the
    // same check as the first: a redirect to plain http elsewhere is refused.
    std::string address = request.url;
    std::shared_ptr<HttpOperation> operation;
    uint64_t reported = 0;
    auto report = [&](uint64_t received) {
        if (received != reported) {
            // Turns running totals into steps: totals of 100 and then 250 give progress(100) and
            // progress(150). A smaller total only resets reported, as the unsigned difference
            // would wrap to a huge number.
            if (progress && received > reported) progress(received - reported);
            reported = received;
        }
    };
    // Set once before the loop, so all hops share one time limit; 0 stands for none.
    const double deadline =
        request.timeoutSeconds > 0 ? Time::realtimeSinceStartup() + request.timeoutSeconds : 0;
    for (int hop = 0;; ++hop) {
        HttpRequest http;
        http.url = address;
        // The time-out runs on the frame clock (unscaled time), so a stepped runtime drives it
        // like any other wait; libcurl gets no time-out of its own.
        http.timeoutSeconds = 0;
        http.followRedirects = false;
        // Size 0 means none was announced, and then neither this cap nor the length check below
        // applies.
        if (request.size > 0) http.maxResponseBytes = static_cast<std::size_t>(request.size);
        operation = client.Send(std::move(http));
        reported = 0;
        while (!operation->IsDone()) {
            report(operation->ReceivedBytes());
            if (deadline > 0 && Time::realtimeSinceStartup() >= deadline) {
                operation->Abort();
                result.error = std::string(HttpNetworkErrorName(HttpNetworkError::Timeout)) + ": no answer within " +
                               std::to_string(static_cast<int>(request.timeoutSeconds)) + " s";
                co_return result;
            }
            co_await NextFrame();
        }
        const HttpResponse& answer = operation->Response();
        // A 3xx answer without a Location header, and 304, which is no redirect, leave the loop
        // and are judged as the final answer.
        const bool redirect = answer.Answered() && answer.status >= 300 && answer.status < 400 &&
                              answer.status != 304 && answer.Header("Location");
        if (!redirect) break;
        // With a limit of 2, the answers at hops 0 and 1 may redirect, and a redirect at hop 2
        // fails.
        if (hop >= MaxArchiveRedirects) {
            result.status = answer.status;
            result.error = "more than " + std::to_string(MaxArchiveRedirects) + " redirects";
            co_return result;
        }
        // Resolved against the address just asked, not the first one, since a relative target
        // belongs to the hop that sent it.
        std::string next = ResolveRedirect(address, *answer.Header("Location"));
        if (!IsAllowedArchiveUrl(next)) {
            result.status = answer.status;
            result.error = "redirected to " + QuotedText(next) + ", which is neither https nor a loopback http address";
            co_return result;
        }
        address = std::move(next);
    }
    const HttpResponse& response = operation->Response();
    result.status = response.status;
    if (!response.IsSuccess() || !response.body) {
        result.error = response.error != HttpNetworkError::None
                           ? std::string(HttpNetworkErrorName(response.error)) + ": " + response.errorText
                           : "HTTP status " + std::to_string(response.status);
        co_return result;
    }
    // A body shorter than the catalogue announced broke off on the way.
    if (request.size > 0 && response.body->size() != request.size) {
        result.error = "the body has " + std::to_string(response.body->size()) + " bytes where " +
                       std::to_string(request.size) + " were announced";
        co_return result;
    }
    // Covers bytes that came in after the last poll: 250 reported and a body of 300 gives
    // progress(50).
    report(response.body->size());
    // Filed under the address first asked for, not where redirects led, because the next call
    // looks it up by request.url. A failed store fails the download even though the body arrived.
    if (!request.hash.empty() && !ArchiveCache::Store(request.url, request.hash, *response.body, &result.error))
        co_return result;
    result.ok = true;
    result.bytes = *response.body;
    co_return result;
}

} // namespace Engine
