#include "progression/goals/GoalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "localization/ScriptLocalization.h"

namespace Ticwork {

std::string GoalText::Number(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    // The shortest round-trip digits, read off the scientific form "d.dddde±x".
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    if (error != std::errc())
        return "NaN";
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits.push_back(c);
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string result = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        result.push_back(digits.front());
        if (digits.size() > 1)
            result.append(".").append(digits, 1, std::string::npos);
        const int magnitude = std::abs(exponent);
        result.append(exponent < 0 ? "E-" : "E+");
        if (magnitude < 10)
            result.push_back('0');
        result.append(std::to_string(magnitude));
        return result;
    }
    if (exponent < 0) {
        result.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
        return result;
    }
    const size_t integerDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        result.append(digits).append(integerDigits - digits.size(), '0');
    } else {
        result.append(digits, 0, integerDigits).append(".").append(digits, integerDigits, std::string::npos);
    }
    return result;
}

std::string GoalText::Term(std::string_view term) {
    return Brasswick::Core::Localization::ScriptLocalization::Get(term, true);
}

std::string GoalText::Format(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            // "}}" is one literal brace; a lone one is kept.
            result.push_back('}');
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            result.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            result.push_back('{');
            i += 2;
            continue;
        }
        // "{" digits [("," | ":") anything but "}"] "}"
        size_t at = i + 1;
        size_t index = 0;
        bool hasDigits = false;
        bool tooLarge = false;
        while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9') {
            hasDigits = true;
            if (index > 100000)
                tooLarge = true;
            else
                index = index * 10 + static_cast<size_t>(pattern[at] - '0');
            ++at;
        }
        if (hasDigits && at < pattern.size() && (pattern[at] == ',' || pattern[at] == ':'))
            while (at < pattern.size() && pattern[at] != '}')
                ++at;
        if (!hasDigits || at >= pattern.size() || pattern[at] != '}' || tooLarge || index >= arguments.size()) {
            // Not a placeholder this call can fill: the text stays as written.
            const size_t stop = (at < pattern.size() && pattern[at] == '}') ? at + 1 : at;
            const size_t keep = hasDigits ? stop : i + 1;
            result.append(pattern.substr(i, keep - i));
            i = keep;
            continue;
        }
        result.append(arguments[index]);
        i = at + 1;
    }
    return result;
}

} // namespace Ticwork
