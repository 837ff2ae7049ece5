#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Base64 {

std::string Encode(std::string_view bytes);

// Strict: the length must be a multiple of four, only the alphabet may appear
// (no whitespace), '=' only as one or two final characters, and the bits the
// padding leaves unused must be zero, so every input has exactly one encoding.
std::optional<std::string> Decode(std::string_view text);

} // namespace Engine::Base64
