#include "engine/core/Guid.h"

#include "engine/core/Random.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>

namespace Engine {

namespace {

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256**: 256 bits of state so two devices do not share a sequence.
class GuidSource {
public:
    GuidSource() {
        std::random_device device;
        // Mixed with the time in case random_device is weak on a platform.
        uint64_t mix = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        for (uint64_t& word : _s) {
            uint64_t entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
            uint64_t state = entropy ^ Random::SplitMix64(mix);
            word = Random::SplitMix64(state);
        }
        if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0)
            _s[0] = 1;
    }

    uint64_t Next() {
        const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
        const uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 45);
        return result;
    }

private:
    uint64_t _s[4];
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsHyphenAt(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

std::string Guid::NewText() {
    static std::mutex mutex;
    static GuidSource source;
    uint8_t bytes[16];
    {
        std::lock_guard lock(mutex);
        const uint64_t a = source.Next();
        const uint64_t b = source.Next();
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<uint8_t>(a >> (56 - 8 * i));
            bytes[8 + i] = static_cast<uint8_t>(b >> (56 - 8 * i));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

bool Guid::IsValidText(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHyphenAt(i) ? text[i] != '-' : !IsHex(text[i]))
            return false;
    }
    return true;
}

const std::string& Guid::EmptyText() {
    static const std::string empty = "00000000-0000-0000-0000-000000000000";
    return empty;
}

} // namespace Engine
