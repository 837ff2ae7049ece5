/*
 * Runs the Utf8 functions against byte strings whose results are known. The decoding table feeds
 * the same bytes to conversion, validation, counting, sanitizing and iteration, so these must
 * agree on where a bad sequence ends. The other tests cover stepping by offset, encoding at the
 * points where the byte length changes, the byte order mark, and UTF-16 in both directions. The
 * tests share no state and can run in any order.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Utf8 = Engine::Utf8;

namespace {

constexpr char32_t R = Utf8::ReplacementChar;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codePoints;
    bool valid;
};

// Bad sequences are replaced one maximal invalid prefix at a time, so a byte
// that could start a good sequence is never swallowed by a bad one before it.
TEST(Utf8, DecodingReplacesIllFormedSequences) {
    // How many R a row expects depends on how long its bytes could still have become a good
    // sequence. E2 82 is a good start, so the cut-off pair gives one R, while 80 may not follow
    // E0, so E0 80 AF gives three. The literal "\x98" "A" is split because A is a hex digit and
    // would otherwise join the escape.
    const DecodeCase cases[] = {
        {"ascii", "abc", U"abc", true},
        {"two three four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600", true},
        {"literal replacement char", "\xEF\xBF\xBD", {R}, true},
        {"lone continuation", "a\x80z", {U'a', R, U'z'}, false},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}, false},
        {"overlong two bytes", "\xC0\xAF", {R, R}, false},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, false},
        {"surrogate", "\xED\xA0\x80", {R, R, R}, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, false},
        {"truncated at end", "ok\xE2\x82", {U'o', U'k', R}, false},
        {"truncated before ascii", "\xF0\x9F\x98" "A", {R, U'A'}, false},
        {"truncated before a good sequence", "\xE2\xC3\xA9", {R, U'\u00E9'}, false},
        {"highest code point", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF'}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::ToUtf32(c.bytes), c.codePoints);
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid);
        EXPECT_EQ(Utf8::CodePointCount(c.bytes), c.codePoints.size());
        const std::string clean = Utf8::Sanitize(c.bytes);
        EXPECT_TRUE(Utf8::IsValid(clean));
        // Sanitizing must leave valid text byte for byte as it was, including a U+FFFD that was
        // already there.
        EXPECT_EQ(clean == c.bytes, c.valid);
        std::u32string iterated;
        for (char32_t cp : Utf8::CodePoints(c.bytes)) iterated.push_back(cp);
        EXPECT_EQ(iterated, c.codePoints);
    }
}

TEST(Utf8, DecodeNextAlwaysMakesProgress) {
    const std::string text = "\xF0\x9F" "x\xE2";
    size_t offset = 0;
    std::vector<size_t> offsets;
    while (offset < text.size()) {
        Utf8::DecodeNext(text, offset);
        offsets.push_back(offset);
    }
    // F0 9F is one bad prefix and moves the offset to 2, the x moves it to 3, and the lone E2 to
    // 4.
    EXPECT_EQ(offsets, (std::vector<size_t>{2, 3, 4}));
    // At the end of the text a call still returns R but leaves the offset alone, so callers have
    // to test the offset and not the result.
    EXPECT_EQ(Utf8::DecodeNext(text, offset), R);
    EXPECT_EQ(offset, text.size());
}

TEST(Utf8, EncodingAtLengthBoundaries) {
    struct Row {
        char32_t cp;
        std::string bytes;
    };
    for (const Row& r : {Row{0x7F, "\x7F"}, Row{0x80, "\xC2\x80"}, Row{0x7FF, "\xDF\xBF"}, Row{0x800, "\xE0\xA0\x80"},
                         Row{0xFFFF, "\xEF\xBF\xBF"}, Row{0x10000, "\xF0\x90\x80\x80"},
                         Row{0x10FFFF, "\xF4\x8F\xBF\xBF"},
                         // Not scalar values: written as U+FFFD.
                         Row{0xD800, "\xEF\xBF\xBD"}, Row{0xDFFF, "\xEF\xBF\xBD"}, Row{0x110000, "\xEF\xBF\xBD"}}) {
        EXPECT_EQ(Utf8::Encode(r.cp), r.bytes) << std::hex << static_cast<uint32_t>(r.cp);
        EXPECT_EQ(Utf8::EncodedLength(r.cp), r.bytes.size());
    }
    // U+0000 is checked by size because a row's "\0" literal would turn into an empty std::string.
    EXPECT_EQ(Utf8::Encode(0).size(), 1u);
}

TEST(Utf8, ByteOrderMark) {
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB\xBF{}"), "{}");
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx"); // only one
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(Utf8::StripBom(""), "");
    EXPECT_TRUE(Utf8::HasBom("\xEF\xBB\xBF"));
}

TEST(Utf8, Utf16Conversion) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A é € 😀
    const std::u16string utf16 = Utf8::ToUtf16(text);
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D and its lower ten 0x200
    // give DE00.
    EXPECT_EQ(utf16, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8::FromUtf16(utf16), text);
    EXPECT_EQ(Utf8::FromUtf32(Utf8::ToUtf32(text)), text);
    // Unpaired surrogates on either side, and a pair in the wrong order.
    EXPECT_EQ(Utf8::FromUtf16(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf8::FromUtf16(std::u16string{u'x', 0xDC00}), "x\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::FromUtf16(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Bad UTF-8 reaches UTF-16 as one U+FFFD per bad sequence.
    EXPECT_EQ(Utf8::ToUtf16("a\xFF"), (std::u16string{u'a', 0xFFFD}));
}

} // namespace
