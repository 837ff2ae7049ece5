/*
 * Converts between UTF-8, UTF-16 and UTF-32 through two functions, DecodeNext for reading UTF-8
 * and Append for writing it. DecodeNext looks up the lead byte with ClassifyLead, then checks the
 * bytes that follow and advances the caller's offset. The validation, counting and conversion
 * functions that read UTF-8 are loops over DecodeNext, so they agree on where a bad sequence ends.
 * The functions that build UTF-8 go through Append, which keeps their output well formed.
 */
#include "engine/text/Utf8.h"

namespace Engine::Utf8 {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Lead byte -> sequence length and the allowed range of the second byte;
// the narrowed ranges are what exclude overlong forms, surrogates and
// values above U+10FFFF.
struct Lead {
    // Total bytes including the lead; 0 marks a byte that cannot start a sequence.
    int length;
    unsigned char secondMin;
    unsigned char secondMax;
};

// C0 and C1 fall through to length 0 because they could only begin overlong forms, as do stray
// continuation bytes and F5 to FF. With E0 the second byte starts at A0, since E0 9F BF would
// spell U+07FF, which fits in two bytes.
Lead ClassifyLead(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    // ED A0 80 would decode to U+D800, the first surrogate, so the second byte stops at 9F.
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

} // namespace

// A text shorter than the mark gives a shorter substr and compares unequal, so empty input is
// fine.
bool HasBom(std::string_view text) { return text.substr(0, Bom.size()) == Bom; }

std::string_view StripBom(std::string_view text) {
    return HasBom(text) ? text.substr(Bom.size()) : text;
}

char32_t DecodeNext(std::string_view text, size_t& offset) {
    if (offset >= text.size()) {
        offset = text.size();
        return ReplacementChar;
    }
    const auto b0 = static_cast<unsigned char>(text[offset]);
    const Lead lead = ClassifyLead(b0);
    if (lead.length == 1) {
        ++offset;
        return b0;
    }
    if (lead.length == 0) {
        ++offset;
        return ReplacementChar;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    char32_t cp = b0 & (0xFF >> (lead.length + 1));
    size_t i = offset + 1;
    for (int k = 1; k < lead.length; ++k, ++i) {
        if (i >= text.size()) {
            // The text ends inside a sequence: the bytes read so far become a single replacement.
            offset = i;
            return ReplacementChar;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        // Only the second byte has a range that depends on the lead. For E2 82 41 the third byte
        // fails, so offset stops at 41 and the next call returns "A".
        const bool ok = k == 1 ? (b >= lead.secondMin && b <= lead.secondMax) : IsContinuation(b);
        if (!ok) {
            // The offending byte is not consumed: it may start the next sequence.
            offset = i;
            return ReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    offset = i;
    return cp;
}

bool IsValid(std::string_view text) {
    size_t offset = 0;
    while (offset < text.size()) {
        // A four-byte sequence cut after its third byte also spans three bytes, but it starts with
        // F0 to F4, so the comparison below still rejects it.
        const size_t start = offset;
        const char32_t cp = DecodeNext(text, offset);
        // A literal U+FFFD in the input is three bytes; a replacement for bad input is shorter.
        if (cp == ReplacementChar && text.substr(start, offset - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

// Must agree with the branches of Append, including the 3 bytes of U+FFFD for values it replaces.
size_t EncodedLength(char32_t cp) {
    if (!IsScalarValue(cp)) return 3;
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

void Append(std::string& out, char32_t cp) {
    if (!IsScalarValue(cp)) cp = ReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); ++count) DecodeNext(text, offset);
    return count;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    // Only a first guess: one stray byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) Append(out, DecodeNext(text, offset));
    return out;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string out;
    // Enough for any input, since each decoded code point consumes at least one byte.
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) out.push_back(DecodeNext(text, offset));
    return out;
}

std::string FromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const char32_t cp = DecodeNext(text, offset);
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // U+1F600 leaves v = 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200
            // give DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // The length test comes before text[i + 1] is read, so a high surrogate at the very end
        // falls to the else branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            Append(out, cp);
            // Skips the low surrogate already used in the pair.
            ++i;
        } else {
            Append(out, u); // a lone surrogate is not a scalar value: Append replaces it
        }
    }
    return out;
}

} // namespace Engine::Utf8
