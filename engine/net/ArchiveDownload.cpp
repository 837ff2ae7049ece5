#include "engine/net/ArchiveDownload.h"

#include "engine/core/Awaiters.h"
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

Task<ArchiveDownloadResult> DownloadArchive(HttpClient& client, ArchiveDownloadRequest request,
                                            std::function<void(uint64_t)> progress) {
    ArchiveDownloadResult result;
    if (!IsAllowedArchiveUrl(request.url)) {
        result.error = "the address is neither https nor a loopback http address";
        co_return result;
    }
    if (!request.hash.empty() && ArchiveCache::IsCached(request.url, request.hash)) {
        std::string error;
        if (auto bytes = ArchiveCache::Read(request.url, request.hash, &error)) {
            result.ok = true;
            result.fromCache = true;
            result.bytes = std::move(*bytes);
            co_return result;
        }
    }
    HttpRequest http;
    http.url = request.url;
    // The time-out runs on the frame clock (unscaled time), so a stepped runtime drives it like
    // any other wait; libcurl gets no time-out of its own.
    http.timeoutSeconds = 0;
    http.followRedirects = true;
    if (request.size > 0) http.maxResponseBytes = static_cast<std::size_t>(request.size);
    std::shared_ptr<HttpOperation> operation = client.Send(std::move(http));
    uint64_t reported = 0;
    auto report = [&](uint64_t received) {
        if (received != reported) {
            if (progress && received > reported) progress(received - reported);
            reported = received;
        }
    };
    const double deadline =
        request.timeoutSeconds > 0 ? Time::realtimeSinceStartup() + request.timeoutSeconds : 0;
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
    const HttpResponse& response = operation->Response();
    result.status = response.status;
    if (!response.IsSuccess() || !response.body) {
        result.error = response.error != HttpNetworkError::None
                           ? std::string(HttpNetworkErrorName(response.error)) + ": " + response.errorText
                           : "HTTP status " + std::to_string(response.status);
        co_return result;
    }
    report(response.body->size());
    if (!request.hash.empty() && !ArchiveCache::Store(request.url, request.hash, *response.body, &result.error))
        co_return result;
    result.ok = true;
    result.bytes = *response.body;
    co_return result;
}

} // namespace Engine
