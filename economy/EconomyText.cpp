/*
 * Turns numbers into text for log messages and replaces substrings.
 */
#include "economy/EconomyText.h"

#include <charconv>
#include <cmath>

namespace Ticwork::EconomyText {

std::string Number(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc())
        return std::to_string(value);
    return std::string(buffer, end);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text matches at each position, so the loop would not end.
    if (from.empty())
        return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues after the inserted text, so replacing "a" with "aa" does not match its own
        // output.
        at += to.size();
    }
    return text;
}

} // namespace Ticwork::EconomyText
