#pragma once
// UTF-8 helpers: BOM stripping, validation, decoding with replacement, and
// conversion to and from UTF-32 and UTF-16. Text from files and the network
// is never trusted to be well formed, so every decoder here replaces bad
// bytes with U+FFFD instead of failing.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline constexpr char32_t ReplacementChar = U'\uFFFD';
inline constexpr char32_t MaxCodePoint = 0x10FFFF;

// True for code points that can be encoded: not a surrogate, not above U+10FFFF.
constexpr bool IsScalarValue(char32_t cp) {
    return cp <= MaxCodePoint && (cp < 0xD800 || cp > 0xDFFF);
}

bool HasBom(std::string_view text);
std::string_view StripBom(std::string_view text);

// Well-formed UTF-8: no overlong forms, surrogates, truncated sequences or
// values above U+10FFFF.
bool IsValid(std::string_view text);

// Decodes the code point starting at `offset` and moves `offset` past it.
// An ill-formed sequence yields U+FFFD and skips its maximal invalid prefix
// (at least one byte), so a decoder loop always makes progress.
// At or past the end it answers U+FFFD and leaves `offset` at text.size().
char32_t DecodeNext(std::string_view text, size_t& offset);

// Appends the encoding of `cp`; values that are not scalar values become U+FFFD.
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);
// Bytes `cp` takes in UTF-8 (3 for values that would be replaced).
size_t EncodedLength(char32_t cp);

// Number of code points as DecodeNext sees them (each bad sequence counts as one).
size_t CodePointCount(std::string_view text);

// Re-encodes the text with every ill-formed sequence replaced.
std::string Sanitize(std::string_view text);

std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);
// Surrogate pairs are formed for code points above U+FFFF.
std::u16string ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);

// Range over the code points of a UTF-8 string: for (char32_t cp : CodePoints(s)).
class CodePoints {
public:
    class Iterator {
    public:
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(std::string_view text, size_t offset) : _text(text), _offset(offset) { Load(); }
        char32_t operator*() const { return _current; }
        // Byte offset of the current code point.
        size_t Offset() const { return _offset; }
        Iterator& operator++() { _offset = _next; Load(); return *this; }
        Iterator operator++(int) { Iterator old = *this; ++*this; return old; }
        bool operator==(const Iterator& other) const { return _offset == other._offset; }
    private:
        void Load() {
            _next = _offset;
            _current = _offset < _text.size() ? DecodeNext(_text, _next) : ReplacementChar;
        }
        std::string_view _text;
        size_t _offset = 0;
        size_t _next = 0;
        char32_t _current = ReplacementChar;
    };

    explicit CodePoints(std::string_view text) : _text(text) {}
    Iterator begin() const { return Iterator(_text, 0); }
    Iterator end() const { return Iterator(_text, _text.size()); }
private:
    std::string_view _text;
};

} // namespace Engine::Utf8
