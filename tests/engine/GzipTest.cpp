/*
 * Checks Gzip and Base64 in three ways: round trips through their own inverse, comparison with the
 * command-line gzip and base64 tools, and refusal of damaged or oversized input. The helpers feed
 * the tests: NoisyBytes supplies repeatable data, GzipOfZeros a small stream that expands hugely,
 * and TempFolder with ReadFile and WriteFile carries bytes to and from the shell commands. A
 * failed Gzip::Decompress must come back with ok false, an error text and no data, while a failed
 * Base64::Decode comes back as nullopt.
 */
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace Gzip = Engine::Gzip;
namespace Base64 = Engine::Base64;

namespace {

// Deterministic bytes that do not compress away.
std::string NoisyBytes(std::size_t n, uint32_t seed = 12345) {
    std::string out(n, '\0');
    for (auto& c : out) {
        // Unsigned arithmetic wraps modulo 2^32, so a given seed yields the same bytes on each
        // run. The top byte is taken because the low bits of such a generator repeat after short
        // cycles.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// A file that cannot be opened reads as an empty string, so the caller's comparison has to catch
// it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, which flushes the bytes before a shell command opens the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "gzip-test-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable, NUL-terminated copy. If
        // it fails, _path stays empty; tests assert on that before use, and the destructor then
        // removes nothing.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) _path = buffer.data();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// `zeros` bytes of zeros as one gzip member, built in slices so the test never holds them all.
std::string GzipOfZeros(std::size_t zeros) {
    z_stream stream{};
    // Window bits 15 plus 16 ask zlib for a gzip wrapper instead of a zlib one.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_RLE), Z_OK);
    std::vector<unsigned char> slice(1 << 20, 0);
    std::vector<unsigned char> buffer(1 << 16);
    std::string out;
    std::size_t left = zeros;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        if (stream.avail_in == 0 && left > 0) {
            std::size_t n = std::min(left, slice.size());
            stream.next_in = slice.data();
            stream.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        // Z_FINISH starts once the last slice has been handed over and is repeated, each time with
        // an emptied buffer, until Z_STREAM_END. With zeros == 0 the first call already finishes,
        // giving a valid empty member.
        code = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

TEST(Gzip, RoundTripsAnyBytes) {
    std::vector<std::string> inputs{"", "a", "hello hello hello hello", std::string("\0\x1f\x8b\xff\r\n", 6),
                                    NoisyBytes(300000), std::string(200000, 'z')};
    for (const auto& input : inputs) {
        std::string packed = Gzip::Compress(input);
        EXPECT_TRUE(Gzip::LooksGzipped(packed));
        // The cap equals the exact output size, so each round trip also runs right at the limit;
        // for "" that limit is 0.
        auto back = Gzip::Decompress(packed, input.size());
        ASSERT_TRUE(back.ok) << back.error << " for " << input.size() << " bytes";
        EXPECT_EQ(back.data, input);
    }
    EXPECT_LT(Gzip::Compress(std::string(200000, 'z')).size(), 2000u);
}

TEST(Gzip, InteroperatesWithTheSystemGzip) {
    TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    std::string original = NoisyBytes(50000) + std::string(50000, 'q') + "end";
    fs::path ours = temp.Path() / "ours.gz";
    fs::path theirs = temp.Path() / "theirs.txt";
    WriteFile(ours, Gzip::Compress(original));
    WriteFile(theirs, original);

    std::string q = "'";
    // With -c the tool writes to standard output and leaves its input file alone. The single
    // quotes keep spaces in the temporary path from splitting the command.
    ASSERT_EQ(std::system(("gzip -d -c " + q + ours.string() + q + " > " + q + (temp.Path() / "ours.out").string() + q).c_str()), 0);
    EXPECT_EQ(ReadFile(temp.Path() / "ours.out"), original);

    ASSERT_EQ(std::system(("gzip -9 -c " + q + theirs.string() + q + " > " + q + (temp.Path() / "theirs.gz").string() + q).c_str()), 0);
    auto back = Gzip::Decompress(ReadFile(temp.Path() / "theirs.gz"), 1 << 20);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.data, original);
}

TEST(Gzip, StopsAGzipBombAtTheCap) {
    std::string bomb = GzipOfZeros(100u * 1024u * 1024u);
    // Deflate shrinks by about 1032 to 1 at best, so 100 MiB of zeros packs into roughly 100 KB.
    // This guards the premise that a small input can ask for a huge output.
    ASSERT_LT(bomb.size(), 200u * 1024u);
    auto result = Gzip::Decompress(bomb, 1u << 20);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.data.empty()) << "no partial output is kept";
    EXPECT_NE(result.error.find("1048576"), std::string::npos) << result.error;
}

TEST(Gzip, TheCapIsInclusive) {
    std::string input = NoisyBytes(100000);
    std::string packed = Gzip::Compress(input);
    EXPECT_TRUE(Gzip::Decompress(packed, input.size()).ok);
    // One byte decides: 100000 bytes pass at a cap of 100000 and fail at 99999. A cap of 0 admits
    // only empty output.
    EXPECT_FALSE(Gzip::Decompress(packed, input.size() - 1).ok);
    EXPECT_FALSE(Gzip::Decompress(Gzip::Compress("x"), 0).ok);
    EXPECT_TRUE(Gzip::Decompress(Gzip::Compress(""), 0).ok);
}

TEST(Gzip, BrokenInputIsAnErrorNotACrash) {
    std::string packed = Gzip::Compress(NoisyBytes(20000));
    auto flipped = [&](std::size_t at) {
        std::string s = packed;
        // XOR with a nonzero constant is sure to change the byte. The gzip trailer is a four-byte
        // CRC followed by a four-byte length, so size - 6 lands in the CRC and size - 2 in the
        // length.
        s[at] = static_cast<char>(s[at] ^ 0x41);
        return s;
    };
    struct Case { const char* name; std::string input; };
    std::vector<Case> cases{
        {"empty", ""},
        {"one byte", "\x1f"},
        {"plain text", "{\"not\":\"gzip\"}"},
        {"zlib not gzip", std::string("\x78\x9c\x4b\x04\x00\x00\x62\x00\x62", 9)},
        {"header only", packed.substr(0, 10)},
        {"cut mid-stream", packed.substr(0, packed.size() / 2)},
        {"trailer missing", packed.substr(0, packed.size() - 8)},
        {"last byte missing", packed.substr(0, packed.size() - 1)},
        {"bad method byte", flipped(2)},
        {"corrupt data", flipped(packed.size() / 2)},
        {"bad crc", flipped(packed.size() - 6)},
        {"bad length", flipped(packed.size() - 2)},
        {"trailing garbage", packed + "garbage"},
    };
    for (const auto& c : cases) {
        auto result = Gzip::Decompress(c.input, 1 << 20);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_TRUE(result.data.empty()) << c.name;
    }
}

TEST(Gzip, ReadsConcatenatedMembersLikeGzip) {
    auto result = Gzip::Decompress(Gzip::Compress("first,") + Gzip::Compress("second"), 100);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.data, "first,second");
    // The cap covers the sum of all members: each part is 6 bytes and would fit in 8 alone, but
    // together they make 12.
    EXPECT_FALSE(Gzip::Decompress(Gzip::Compress("first,") + Gzip::Compress("second"), 8).ok);
}

TEST(Gzip, LooksGzippedChecksTheMagic) {
    EXPECT_TRUE(Gzip::LooksGzipped("\x1f\x8b"));
    EXPECT_FALSE(Gzip::LooksGzipped("\x1f"));
    EXPECT_FALSE(Gzip::LooksGzipped("\x8b\x1f"));
    EXPECT_FALSE(Gzip::LooksGzipped(""));
    EXPECT_FALSE(Gzip::LooksGzipped("{}"));
}

TEST(Base64, EncodesTheStandardVectors) {
    struct Case { std::string plain; std::string encoded; };
    // Lengths 1 to 6 cover both padding forms and none. The "+/+/" entry reaches the last two
    // alphabet characters, and the two zero bytes show that "A" digits are data while "=" is
    // padding.
    std::vector<Case> cases{{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},
                            {"foo", "Zm9v"},   {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                            {"foobar", "Zm9vYmFy"}, {std::string("\xfb\xff\xbf", 3), "+/+/"},
                            {std::string("\0\0", 2), "AAA="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64::Decode(c.encoded), c.plain) << c.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Cuts 0, 1 and 2 leave 256, 255 and 254 bytes, which are 1, 0 and 2 modulo 3, so each padding
    // form occurs and each byte from 2 up sits at every position of a three-byte group.
    for (std::size_t cut = 0; cut < 4; ++cut) {
        std::string input = all.substr(cut);
        EXPECT_EQ(Base64::Decode(Base64::Encode(input)), input);
    }
}

TEST(Base64, RejectsInvalidTextAndBadPadding) {
    // "Zh==" and "Zm9=" have valid characters and padding, but their last digit carries nonzero
    // bits that belong to no output byte. "Zg==" decodes to "f", so accepting "Zh==" would give
    // one value two spellings.
    for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm=v", "Zm9v!A==", "Zm 9v",
                            "Zm9v\n", "Zm-_", "Zh==", "Zm9=", "Zg==="}) {
        EXPECT_EQ(Base64::Decode(bad), std::nullopt) << bad;
    }
    // Kept out of the loop because a const char* would end at the NUL; the explicit length keeps
    // all four characters.
    EXPECT_EQ(Base64::Decode(std::string("Zm\0v", 4)), std::nullopt);
}

TEST(Base64, MatchesTheSystemTool) {
    TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    std::string bytes = NoisyBytes(1000);
    WriteFile(temp.Path() / "in.bin", bytes);
    std::string q = "'";
    // -w0 turns off line wrapping; otherwise the 1336 characters made from 1000 bytes would
    // contain newlines that Encode does not produce.
    ASSERT_EQ(std::system(("base64 -w0 " + q + (temp.Path() / "in.bin").string() + q + " > " + q +
                           (temp.Path() / "in.b64").string() + q).c_str()), 0);
    EXPECT_EQ(ReadFile(temp.Path() / "in.b64"), Base64::Encode(bytes));
}

} // namespace
