#pragma once
// Text from outside (an address, a name) as a log line shows it: in double quotes, cut after
// `limit` characters with "..." after the closing quote when longer, and control characters,
// quotes and backslashes escaped, so it can neither run on for pages nor start a line of its own.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace Engine {

inline std::string QuotedText(std::string_view text, std::size_t limit = 200) {
    const std::string_view shown = text.substr(0, limit);
    std::string out = "\"";
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    if (text.size() > shown.size()) out += "...";
    return out;
}

} // namespace Engine
