#pragma once
// Downloads one archive into the versioned cache (engine/io/ArchiveCache.h). An archive already
// cached at its hash is read from the cache without a request. Otherwise the body is fetched
// with the given time-out (on the frame clock) and a cap of the announced size, its bytes are reported as they
// arrive (polled once per frame), checked against the announced size and the hash, and only then
// written to the cache (a temporary renamed over the target). Nothing is written on any failure.
// Redirects are followed only to addresses IsAllowedArchiveUrl accepts, at most
// MaxArchiveRedirects of them.
//
// Without a hash (the manifest archive) the body is fetched and given, never cached.
#include "engine/core/Task.h"
#include "engine/net/Http.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

struct ArchiveDownloadRequest {
    std::string url;
    // 32 hex digits; empty: not cached, not checked.
    std::string hash;
    // The announced size in bytes; 0 = unknown (HttpRequest's default cap).
    uint64_t size = 0;
    // Measured on the frame clock (Time::realtimeSinceStartup); 0 = none.
    double timeoutSeconds = 10;
};

struct ArchiveDownloadResult {
    bool ok = false;
    std::string bytes;
    std::string error;
    bool fromCache = false;
    int status = 0;
};

// Redirects followed for one download; every target must pass IsAllowedArchiveUrl.
inline constexpr int MaxArchiveRedirects = 5;

// https addresses, and http only to the loopback host (127.0.0.1, localhost, [::1]).
bool IsAllowedArchiveUrl(std::string_view url);

// `progress` gets each growth of the received byte count (the difference), also the last one.
Task<ArchiveDownloadResult> DownloadArchive(HttpClient& client, ArchiveDownloadRequest request,
                                            std::function<void(uint64_t)> progress = {});

} // namespace Engine
