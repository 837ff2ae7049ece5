/*
 * Converts bytes to Base64 text and back, carrying three bytes or four symbols at a time through a
 * 24-bit value. Decode looks symbols up in a table built from the same alphabet at compile time,
 * and accepts just the spelling Encode would produce.
 */
#include "engine/io/Base64.h"

#include <array>
#include <cstdint>

namespace Engine::Base64 {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t Invalid = -1;

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    // A fresh table holds zeros, and zero is the value of 'A', so unused slots must be marked
    // first.
    for (auto& v : table) v = Invalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> Reverse = MakeReverse();

} // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended over their
    // neighbours in the 24 bits.
    auto byte = [&](std::size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
        uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += Alphabet[v >> 6 & 63];
        out += Alphabet[v & 63];
    }
    std::size_t left = bytes.size() - i;
    // One byte fills two symbols, the second with four zero bits at its end: "M" gives 19 and 16,
    // so "TQ==".
    if (left == 1) {
        uint32_t v = byte(i) << 16;
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += "==";
    } else if (left == 2) {
        uint32_t v = byte(i) << 16 | byte(i + 1) << 8;
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += Alphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t symbols = last ? 4 - padding : 4;
        uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int8_t d = 0;
            // Padding places add six zero bits, so the bytes sit at the same shifts in every
            // group.
            if (k < symbols) {
                d = Reverse[static_cast<unsigned char>(text[i + k])];
                if (d == Invalid) return std::nullopt;  // also a stray '=' before the end
            }
            v = v << 6 | static_cast<uint32_t>(d);
        }
        // "TQ==" gives 0x4D0000 and yields "M". "TR==" gives 0x4D1000, whose leftover bit makes
        // the check below refuse it.
        out += static_cast<char>(v >> 16 & 0xff);
        if (symbols >= 3) out += static_cast<char>(v >> 8 & 0xff);
        if (symbols == 4) out += static_cast<char>(v & 0xff);
        // Bits that no output byte carries must be zero.
        if ((symbols == 2 && (v & 0xffff) != 0) || (symbols == 3 && (v & 0xff) != 0)) return std::nullopt;
    }
    return out;
}

} // namespace Engine::Base64
