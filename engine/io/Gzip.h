#pragma once
// gzip (RFC 1952) through zlib. Decompression is meant for outside input: its
// output is capped so a small hostile stream cannot exhaust memory, and broken
// input answers an error instead of throwing.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Gzip {

struct Result {
    bool ok = false;
    std::string data;
    std::string error;
    explicit operator bool() const { return ok; }
};

// One gzip member. `level` is zlib's 0..9, or -1 for its default. Only a zlib
// failure (out of memory) gives an empty answer, and it is logged.
std::string Compress(std::string_view bytes, int level = -1);

// Inflates one or more concatenated gzip members (as `gzip -d` does). Fails,
// keeping no partial output, when the output would exceed `maxOutput` bytes,
// or the input is empty, truncated, corrupt, not gzip, or followed by bytes
// that do not start another member.
Result Decompress(std::string_view bytes, std::size_t maxOutput);

// The gzip magic bytes 1f 8b.
bool LooksGzipped(std::string_view bytes);

} // namespace Engine::Gzip
