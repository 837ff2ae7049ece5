/*
 * Packs text with gzip, optionally wrapped in Base64, and reverses both. The two Unzip forms meet
 * in UnzipBytes, which applies the size cap and cleans the text; each failure comes back as a
 * result with ok false and a message.
 */
#include "kernel/TextUtility.h"

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/text/Utf8.h"

#include <optional>

namespace Brasswick::Core {
namespace {

constexpr int BestCompression = 9;

TextUtility::UnzipResult Failure(std::string error) {
    TextUtility::UnzipResult result;
    result.error = std::move(error);
    return result;
}

TextUtility::UnzipResult UnzipBytes(std::string_view bytes, std::size_t maxBytes) {
    TextUtility::UnzipResult result;
    // Zero bytes are not a gzip stream, so they are answered here as a successful empty text.
    if (bytes.empty()) {
        result.ok = true;
        return result;
    }
    // The cap counts inflated bytes, before the byte-order mark is dropped and bad sequences are
    // replaced.
    Engine::Gzip::Result inflated = Engine::Gzip::Decompress(bytes, maxBytes);
    if (!inflated)
        return Failure("[TextUtility] Unable to unzip: " + inflated.error);
    result.ok = true;
    result.text = Engine::Utf8::Sanitize(Engine::Utf8::StripBom(inflated.data));
    return result;
}

} // namespace

std::vector<std::uint8_t> TextUtility::ZipToBytes(std::string_view text) {
    // Our strings are UTF-8 already, and are written without a byte-order mark.
    std::string packed = Engine::Gzip::Compress(text, BestCompression);
    return std::vector<std::uint8_t>(packed.begin(), packed.end());
}

std::string TextUtility::Zip(std::string_view text) {
    std::string packed = Engine::Gzip::Compress(text, BestCompression);
    return Engine::Base64::Encode(packed);
}

TextUtility::UnzipResult TextUtility::Unzip(std::string_view base64Text, std::size_t maxBytes) {
    if (base64Text.empty()) {
        UnzipResult result;
        result.ok = true;
        return result;
    }
    // Other Base64 writers wrap lines; the decoder itself is strict.
    std::string compact;
    // Stripping only shrinks the text, so one allocation is enough.
    compact.reserve(base64Text.size());
    for (char c : base64Text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact.push_back(c);
    std::optional<std::string> bytes = Engine::Base64::Decode(compact);
    if (!bytes)
        return Failure("[TextUtility] Unable to unzip: the text is not valid Base64");
    return UnzipBytes(*bytes, maxBytes);
}

TextUtility::UnzipResult TextUtility::Unzip(const std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    // The view borrows the vector's bytes without copying, and its explicit length keeps zero
    // bytes inside the stream from ending it early.
    return UnzipBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), maxBytes);
}

} // namespace Brasswick::Core
