/*
 * Turns bytes into a gzip stream and back through zlib, entirely in memory. Both directions run
 * the same loop: hand zlib a slice of input once the last is used up, let it fill a fixed stack
 * buffer, and append what it produced to a string. Compress logs a failure and answers an empty
 * string, while Decompress reports it in the Result and drops partial output. Each call owns its
 * own z_stream, which has to be ended on every path out once its init succeeded.
 */
#include "engine/io/Gzip.h"

#include "engine/core/Log.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace Engine::Gzip {
namespace {

// windowBits 15 plus 16 selects the gzip wrapper instead of zlib's own.
constexpr int GzipWindowBits = 15 + 16;
constexpr std::size_t ChunkSize = 64 * 1024;
// zlib counts in uInt; feed larger inputs in slices.
constexpr std::size_t MaxSlice = std::numeric_limits<uInt>::max() / 2;

Result Fail(std::string error) {
    Result result;
    result.error = std::move(error);
    return result;
}

std::string ZlibMessage(const z_stream& stream, int code) {
    // zlib leaves msg null when it has no text for an error, and a std::string must not be built
    // from null.
    if (stream.msg != nullptr) return stream.msg;
    return "zlib error " + std::to_string(code);
}

} // namespace

// Checks only the two magic bytes, so true does not mean the rest will inflate. Decompress also
// uses it to recognise a further member.
bool LooksGzipped(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::string Compress(std::string_view bytes, int level) {
    // -1 is zlib's default level; out-of-range levels fall back to it instead of failing the init.
    if (level < -1 || level > 9) level = -1;
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Log::Error("Gzip::Compress: zlib could not start a stream");
        return {};
    }
    std::string out;
    // Only a first guess, capped at 1 MiB: 1000 input bytes reserve 564.
    out.reserve(std::min<std::size_t>(bytes.size() / 2 + 64, 1u << 20));
    std::size_t offset = 0;
    char buffer[ChunkSize];
    int code = Z_OK;
    do {
        if (stream.avail_in == 0 && offset < bytes.size()) {
            std::size_t slice = std::min(MaxSlice, bytes.size() - offset);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
            stream.avail_in = static_cast<uInt>(slice);
            offset += slice;
        }
        // offset counts bytes handed over, not consumed, so Z_FINISH starts with the last slice
        // and stays set until Z_STREAM_END, as zlib requires. Empty input finishes at once and
        // still yields a valid gzip stream.
        int flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        code = deflate(&stream, flush);
        if (code == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            Log::Error("Gzip::Compress: zlib failed");
            return {};
        }
        out.append(buffer, sizeof(buffer) - stream.avail_out);
    } while (code != Z_STREAM_END);
    deflateEnd(&stream);
    return out;
}

Result Decompress(std::string_view bytes, std::size_t maxOutput) {
    if (bytes.empty()) return Fail("gzip input is empty");
    if (!LooksGzipped(bytes)) return Fail("input is not gzip data (no 1f 8b header)");

    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK) return Fail("zlib could not start a stream");

    std::string out;
    std::size_t offset = 0;
    char buffer[ChunkSize];
    bool memberEnded = false;
    for (;;) {
        if (stream.avail_in == 0 && offset < bytes.size()) {
            std::size_t slice = std::min(MaxSlice, bytes.size() - offset);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
            stream.avail_in = static_cast<uInt>(slice);
            offset += slice;
        }
        // Ask for at most one byte past the cap: enough to know it was exceeded.
        std::size_t room = maxOutput - out.size();
        // The test for the maximum keeps room + 1 from wrapping to 0. With a cap of 100 and 100
        // bytes already out, room is 0 and want is 1: a stream that ends there passes, one more
        // byte fails.
        std::size_t want = std::min(sizeof(buffer), room == std::numeric_limits<std::size_t>::max() ? room : room + 1);
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = static_cast<uInt>(want);
        int code = inflate(&stream, Z_NO_FLUSH);
        std::size_t produced = want - stream.avail_out;
        if (produced > room) {
            inflateEnd(&stream);
            return Fail("gzip data inflates to more than " + std::to_string(maxOutput) + " bytes");
        }
        out.append(buffer, produced);

        if (code == Z_STREAM_END) {
            // Input not yet used: the rest of this slice plus the slices not handed over.
            std::size_t left = stream.avail_in + (bytes.size() - offset);
            if (left == 0) {
                memberEnded = true;
                break;
            }
            std::string_view rest = bytes.substr(bytes.size() - left);
            if (!LooksGzipped(rest)) {
                inflateEnd(&stream);
                return Fail("unexpected bytes after the gzip data");
            }
            // A gzip file may hold several members back to back. The reset keeps next_in and
            // avail_in, so the next member's output is appended to the same string, under the same
            // cap.
            inflateReset(&stream);
            continue;
        }
        if (code == Z_NEED_DICT || code == Z_DATA_ERROR) {
            std::string message = ZlibMessage(stream, code);
            inflateEnd(&stream);
            return Fail("corrupt gzip data: " + message);
        }
        if (code == Z_MEM_ERROR) {
            inflateEnd(&stream);
            return Fail("out of memory while inflating");
        }
        // Z_BUF_ERROR is not fatal by itself; the loop goes on while input remains. Breaking here
        // leaves memberEnded false, which is reported as truncation below.
        if (code == Z_BUF_ERROR || (code == Z_OK && produced == 0 && stream.avail_in == 0)) {
            // No progress possible: the input ran out before the member's end.
            if (stream.avail_in == 0 && offset == bytes.size()) break;
        }
        if (code != Z_OK && code != Z_BUF_ERROR) {
            std::string message = ZlibMessage(stream, code);
            inflateEnd(&stream);
            return Fail("gzip data could not be read: " + message);
        }
    }
    inflateEnd(&stream);
    if (!memberEnded) return Fail("gzip data is truncated");
    Result result;
    result.ok = true;
    result.data = std::move(out);
    return result;
}

} // namespace Engine::Gzip
