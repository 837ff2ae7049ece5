#pragma once
// SHA-256 (FIPS 180-4) of a byte string, and the 128-bit content hash of the packed archives:
// the first 16 bytes of the SHA-256, written as 32 lower-case hex digits.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

std::array<uint8_t, 32> Sha256(std::string_view bytes);
// 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);
// 32 lower-case hex digits.
std::string ContentHash128(std::string_view bytes);
// True for exactly 32 hex digits (either case).
bool IsContentHash128(std::string_view text);

} // namespace Engine
