#pragma once
// Packs text into gzip bytes or Base64 text and back: compressed user-data
// values, title data and backend bodies. No shared state; any thread.
//
// Unpacking reads outside input, so it never throws: a bad Base64 text, a
// broken gzip stream or an output beyond the cap answers a failure that the
// caller maps to its own error path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brasswick::Core {

class TextUtility {
public:
    // The largest text Unzip gives back unless told otherwise; a tiny hostile
    // stream can expand to gigabytes.
    static constexpr std::size_t MaxUnzippedBytes = 32u * 1024u * 1024u;

    struct UnzipResult {
        bool ok = false;
        std::string text;
        std::string error;
        explicit operator bool() const { return ok; }
    };

    // Base64 (standard alphabet, "=" padding, no line breaks) of ZipToBytes.
    static std::string Zip(std::string_view text);
    // The text's UTF-8 bytes as one gzip member at the best compression.
    static std::vector<std::uint8_t> ZipToBytes(std::string_view text);

    // Base64-decodes, then unpacks as the bytes form does.
    static UnzipResult Unzip(std::string_view base64Text, std::size_t maxBytes = MaxUnzippedBytes);
    // Inflates and decodes as UTF-8 (a leading byte-order mark dropped, bad
    // sequences replaced). Empty input is the empty text.
    static UnzipResult Unzip(const std::vector<std::uint8_t>& bytes, std::size_t maxBytes = MaxUnzippedBytes);
};

} // namespace Brasswick::Core
