/*
 * Checks that text packed as gzip in Base64 comes back unchanged, and that the packed form is
 * readable outside TextUtility. Packing is compared with zlib itself and with the engine's own
 * gzip reader, and unpacking is fed with data built by the engine's writers. The remaining tests
 * cover bad input and output limits, where Unzip must report a failure in its result and hand back
 * no text. Parameterised suites run the same checks over several texts and over several kinds of
 * damage.
 */
#include "kernel/TextUtility.h"

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

using Brasswick::Core::TextUtility;

namespace {

// Inflates with zlib directly, as any standard gzip reader would.
std::string ZlibGunzip(const std::vector<std::uint8_t>& bytes) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib accept a gzip wrapper only, so raw
    // deflate or zlib data fails.
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[1024];
    int code = Z_OK;
    // Runs until zlib reports something other than Z_OK. Input that stops too early ends the loop
    // with an error code, which the check after the loop tells apart from a proper end of stream.
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        code = inflate(&stream, Z_NO_FLUSH);
        // Appends just what this call produced: with 24 bytes of the buffer left over, 1000 are
        // taken.
        out.append(buffer, sizeof(buffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    EXPECT_EQ(code, Z_STREAM_END);
    return out;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::string LongText() {
    std::string text;
    // The text is the same on every call, so tests can build it again for comparison. It ends with
    // the first line that brings it to 20000 bytes or more.
    for (int i = 0; text.size() < 20000; ++i)
        text += "line " + std::to_string(i) + " of the dragon ledger\n";
    return text;
}

struct RoundTripCase {
    const char* name;
    std::string text;
};

class TextUtilityRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TextUtilityRoundTrip, UnzipOfZipGivesTheTextBack) {
    const std::string& text = GetParam().text;

    TextUtility::UnzipResult fromText = TextUtility::Unzip(TextUtility::Zip(text));
    ASSERT_TRUE(fromText.ok) << fromText.error;
    EXPECT_EQ(fromText.text, text);

    // The byte form skips Base64, so both overloads of Unzip are covered with the same text.
    TextUtility::UnzipResult fromBytes = TextUtility::Unzip(TextUtility::ZipToBytes(text));
    ASSERT_TRUE(fromBytes.ok) << fromBytes.error;
    EXPECT_EQ(fromBytes.text, text);
}

TEST_P(TextUtilityRoundTrip, ZipIsStandardBase64OfStandardGzip) {
    const std::string& text = GetParam().text;
    std::string packed = TextUtility::Zip(text);

    // The Base64 must be one unbroken line.
    EXPECT_EQ(packed.find_first_of("\r\n"), std::string::npos);
    std::optional<std::string> bytes = Engine::Base64::Decode(packed);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(ZlibGunzip(Bytes(*bytes)), text);
    // Allows up to 1 MiB of output, far above the longest text in this suite.
    Engine::Gzip::Result engine = Engine::Gzip::Decompress(*bytes, 1u << 20);
    ASSERT_TRUE(engine.ok) << engine.error;
    EXPECT_EQ(engine.data, text);
}

// The Zeros text passes its length of 4, because building a string from the literal alone would
// stop at the first zero byte and test just "a".
INSTANTIATE_TEST_SUITE_P(Texts, TextUtilityRoundTrip,
                         ::testing::Values(RoundTripCase{"Empty", ""}, RoundTripCase{"Ascii", "{\"GUID\":\"abc\"}"},
                                           RoundTripCase{"NonLatin", "Drache \xE7\x81\xAB\xE9\xBE\x8D \xD8\xAA\xD9\x86\xD9\x8A\xD9\x86 \xF0\x9F\x90\x89"},
                                           RoundTripCase{"Zeros", std::string("a\0b\0", 4)},
                                           RoundTripCase{"LongerThanOneBlock", LongText()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextUtility, ZipToBytesUsesTheBestCompression) {
    std::vector<std::uint8_t> bytes = TextUtility::ZipToBytes(LongText());
    // A gzip header takes 10 bytes, so this guards the reads at index 0, 1 and 8.
    ASSERT_GE(bytes.size(), 10u);
    // These two bytes open every gzip stream.
    EXPECT_EQ(bytes[0], 0x1f);
    EXPECT_EQ(bytes[1], 0x8b);
    // The header's extra-flags byte says "maximum compression".
    EXPECT_EQ(bytes[8], 2);
}

TEST(TextUtility, UnzipReadsOtherWritersGzipAndBase64) {
    const std::string text = "{\"key\":\"value\"}";
    // Level 0 stores the text without compressing it and 9 compresses hardest; the reader must not
    // depend on the writer's choice.
    for (int level : {0, 1, 6, 9}) {
        std::string gz = Engine::Gzip::Compress(text, level);
        TextUtility::UnzipResult result = TextUtility::Unzip(Engine::Base64::Encode(gz));
        ASSERT_TRUE(result.ok) << "level " << level << ": " << result.error;
        EXPECT_EQ(result.text, text);
    }
    // Writers that wrap Base64 lines.
    std::string wrapped = Engine::Base64::Encode(Engine::Gzip::Compress(LongText()));
    // Lines are 76 characters long, and the inserted break adds two, hence the step of 78: breaks
    // go in at 76, 154, 232 and so on. The size is read again on each pass because the text grows.
    for (std::size_t at = 76; at < wrapped.size(); at += 78)
        wrapped.insert(at, "\r\n");
    TextUtility::UnzipResult result = TextUtility::Unzip(wrapped);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text, LongText());
}

TEST(TextUtility, UnzipDropsALeadingByteOrderMarkAndReplacesBadUtf8) {
    TextUtility::UnzipResult bom = TextUtility::Unzip(Bytes(Engine::Gzip::Compress("\xEF\xBB\xBF{}")));
    ASSERT_TRUE(bom.ok);
    // The three mark bytes are dropped and the text begins with the brace.
    EXPECT_EQ(bom.text, "{}");

    TextUtility::UnzipResult bad = TextUtility::Unzip(Bytes(Engine::Gzip::Compress("a\xFFz")));
    ASSERT_TRUE(bad.ok);
    // 0xFF can't occur in UTF-8. It becomes U+FFFD, whose three bytes stand between a and z, and
    // the call still succeeds.
    EXPECT_EQ(bad.text, "a\xEF\xBF\xBDz");
}

// Empty input counts as success, although it isn't a valid gzip stream, and it does so for both
// overloads.
TEST(TextUtility, EmptyInputUnpacksToTheEmptyText) {
    TextUtility::UnzipResult text = TextUtility::Unzip(std::string_view{});
    TextUtility::UnzipResult bytes = TextUtility::Unzip(std::vector<std::uint8_t>{});
    EXPECT_TRUE(text.ok);
    EXPECT_TRUE(bytes.ok);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(bytes.text, "");
}

struct MalformedCase {
    const char* name;
    std::string base64;
};

class TextUtilityMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(TextUtilityMalformed, AnswersAFailureInsteadOfThrowing) {
    TextUtility::UnzipResult result;
    // A throw would end the test here; damaged input has to arrive as a result that callers can
    // inspect.
    ASSERT_NO_THROW(result = TextUtility::Unzip(GetParam().base64));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // Truncated input may unpack in part before the damage shows; that part must not be handed
    // out.
    EXPECT_EQ(result.text, "");
}

std::string Truncated() {
    std::string gz = Engine::Gzip::Compress(LongText());
    // Keeps the header and the first half of the data, so reading starts well and then runs out
    // before the checksum.
    return Engine::Base64::Encode(gz.substr(0, gz.size() / 2));
}

std::string Corrupted() {
    std::string gz = Engine::Gzip::Compress(LongText());
    // Changes two neighbouring bytes in the middle and leaves header and trailer as they were. The
    // damage can show only while inflating or in the final checksum and length.
    gz[gz.size() / 2] = static_cast<char>(gz[gz.size() / 2] ^ 0x5a);
    gz[gz.size() / 2 + 1] = static_cast<char>(gz[gz.size() / 2 + 1] ^ 0x5a);
    return Engine::Base64::Encode(gz);
}

INSTANTIATE_TEST_SUITE_P(Inputs, TextUtilityMalformed,
                         ::testing::Values(MalformedCase{"NotBase64", "@@not base64@@"},
                                           MalformedCase{"BadPadding", "abc"},
                                           MalformedCase{"NotGzip", Engine::Base64::Encode("{\"plain\":true}")},
                                           MalformedCase{"Truncated", Truncated()},
                                           MalformedCase{"Corrupted", Corrupted()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextUtility, OutputBeyondTheCapIsRefused) {
    // 1 MiB of one byte packs into about a kilobyte.
    std::string bomb = Engine::Gzip::Compress(std::string(1u << 20, 'x'), 9);
    // The packed input is small, so the refusal below must come from the size of the output.
    ASSERT_LT(bomb.size(), 8192u);

    TextUtility::UnzipResult capped = TextUtility::Unzip(Bytes(bomb), 64u * 1024u);
    EXPECT_FALSE(capped.ok);
    EXPECT_EQ(capped.text, "");

    // The limit is inclusive: exactly 1 MiB of output passes a cap of 1 MiB.
    TextUtility::UnzipResult within = TextUtility::Unzip(Bytes(bomb), 1u << 20);
    ASSERT_TRUE(within.ok) << within.error;
    EXPECT_EQ(within.text.size(), 1u << 20);
}

TEST(TextUtility, TheDefaultCapStopsAGzipBomb) {
    // One byte more than the default cap allows, with no cap passed to Unzip.
    std::string bomb = Engine::Gzip::Compress(std::string(TextUtility::MaxUnzippedBytes + 1, '\0'), 1);
    TextUtility::UnzipResult result = TextUtility::Unzip(Engine::Base64::Encode(bomb));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.text.empty());
}

} // namespace
