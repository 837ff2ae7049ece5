/*
 * Turns numbers and composite formats into text, with '.' as the point whatever the locale. Format
 * walks the format string, copies literal characters and resolves each placeholder to an argument;
 * numeric arguments go through FormatOne, which FormatNumber shares. When there is a pattern, the
 * value is printed in shortest scientific form, split into a Decimal and rounded by Apply on those
 * digits as text, so halves are judged on the printed digits and not on the binary value. Nothing
 * is kept between calls, and a malformed format or pattern throws.
 */
#include "ui/widgets/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Brasswick::UI {
namespace {

// A finite number as sign, digits and the position of the decimal point within them.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros except a lone "0"
    int pointAt = 0;     // digits before the point (may be <= 0 or > digits.size())
};

// Reads to_chars output: "1.25e+03" becomes digits "125" with pointAt 1 + 3 = 4, which stands for
// 1250; Apply pads the missing zero.
Decimal ToDecimal(const char* begin, const char* end) {
    Decimal d;
    std::string_view text(begin, static_cast<size_t>(end - begin));
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    int exponent = 0;
    if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
        exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
        text = text.substr(0, e);
    }
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    d.digits = std::string(whole) + std::string(fraction);
    d.pointAt = static_cast<int>(whole.size()) + exponent;
    // Leading zeros carry no value.
    size_t first = 0;
    // Each dropped zero moves the point with it, so the value is unchanged: "005" with pointAt 1
    // becomes "5" with pointAt -1. The last digit stays, which keeps zero as "0".
    while (first + 1 < d.digits.size() && d.digits[first] == '0') {
        ++first;
        --d.pointAt;
    }
    d.digits.erase(0, first);
    return d;
}

// Keeps T because the shortest digits depend on the type: 0.1f prints as 1e-01, but widened to
// double it would print many more digits.
template <class T>
Decimal Shortest(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return ToDecimal(buffer, result.ptr);
}

struct Pattern {
    std::string before, after;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

Pattern ParsePattern(std::string_view pattern) {
    Pattern p;
    const size_t first = pattern.find_first_of("0#.");
    // Without any placeholder the whole text goes in front and the number follows, rounded to a
    // whole number.
    if (first == std::string_view::npos) {
        p.before = std::string(pattern);
        p.minInteger = 1;
        return p;
    }
    const size_t last = pattern.find_last_of("0#.");
    p.before = std::string(pattern.substr(0, first));
    p.after = std::string(pattern.substr(last + 1));
    bool inFraction = false;
    // Only the span from the first to the last placeholder is checked, so "#,##0" throws for its
    // comma while text outside the digits is free. A '#' before the point changes nothing, as
    // whole digits are written in full anyway.
    for (char c : pattern.substr(first, last - first + 1)) {
        if (c == '.') {
            if (inFraction) throw std::invalid_argument("number pattern '" + std::string(pattern) + "' has two points");
            inFraction = true;
        } else if (c == '0') {
            if (inFraction) {
                ++p.minDecimals;
                ++p.maxDecimals;
            } else {
                ++p.minInteger;
            }
        } else if (c == '#') {
            if (inFraction) ++p.maxDecimals;
        } else {
            throw std::invalid_argument("number pattern '" + std::string(pattern) + "' has '" + std::string(1, c) +
                                        "' among its digits");
        }
    }
    return p;
}

// Rounds on the digit string. For 1.005 with "0.00", digits are "1005" and pointAt is 1, so keep
// is 3; "100" is kept, the next digit '5' rounds it to "101", and the split two places from the
// end gives "1.01".
std::string Apply(Decimal d, std::string_view patternText) {
    const Pattern p = ParsePattern(patternText);
    // Digits kept: everything up to maxDecimals after the point.
    const int keep = d.pointAt + p.maxDecimals;
    std::string digits;
    // The value is then below a tenth of the last shown place, so it cannot round up.
    if (keep < 0) {
        digits = "0";
    } else {
        digits = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(keep)));
        // When keep is 0 no digit is kept, yet the first one still decides: 0.05 with "0.0" keeps
        // "", rounds up to "1" and ends as "0.1".
        const bool roundUp = static_cast<size_t>(keep) < d.digits.size() && d.digits[static_cast<size_t>(keep)] >= '5';
        digits.append(static_cast<size_t>(std::max(0, keep - static_cast<int>(digits.size()))), '0');
        // The carry runs through trailing nines and may add a digit: 9.99 with "0.0" keeps "99",
        // which becomes "100" and prints "10.0".
        if (roundUp) {
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) ++digits[static_cast<size_t>(i)];
            else digits.insert(digits.begin(), '1');
        }
    }
    // digits now holds the value times 10^maxDecimals, as an integer.
    const int decimals = p.maxDecimals;
    // Guarantees at least one whole digit, so the two substr calls below cannot underflow.
    if (static_cast<int>(digits.size()) < decimals + 1) digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
    while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
    // Without a '0' before the point the lone zero is dropped: 0.5 with "#.0" gives ".5".
    if (whole == "0" && p.minInteger == 0) whole.clear();
    if (static_cast<int>(whole.size()) < p.minInteger) whole.insert(0, static_cast<size_t>(p.minInteger) - whole.size(), '0');
    while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0') fraction.pop_back();
    // Tested after rounding, so that -0.004 with "0.00" prints "0.00" without a sign.
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string out = p.before;
    // The sign follows the leading text: -5 with "$0" gives "$-5".
    if (d.negative && !zero) out += '-';
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out + p.after;
}

template <class T>
std::string FormatOne(T value, std::string_view pattern) {
    // Non-finite values leave here because their to_chars text has no digits for ToDecimal to
    // read.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (pattern.empty()) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string text(buffer, result.ptr);
        return text == "-0" ? "0" : text;
    }
    return Apply(Shortest(value), pattern);
}

} // namespace

std::string NumberFormat::FormatNumber(double value, std::string_view pattern) { return FormatOne(value, pattern); }
std::string NumberFormat::FormatNumber(float value, std::string_view pattern) { return FormatOne(value, pattern); }

std::string NumberFormat::Format(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("format '" + std::string(format) + "' has an unmatched '}'");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first '}' closes the placeholder, so a pattern cannot contain one, not even doubled.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("format '" + std::string(format) + "' has an unclosed '{'");
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        const size_t colon = inside.find(':');
        const std::string_view indexText = inside.substr(0, colon);
        const std::string_view pattern = colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        size_t index = 0;
        auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The end pointer must match too, or "{1x}" would pass as index 1. Spaces and signs are
        // refused as well.
        if (indexText.empty() || parsed.ec != std::errc{} || parsed.ptr != indexText.data() + indexText.size())
            throw std::invalid_argument("format '" + std::string(format) + "' has a placeholder without an index");
        if (index >= arguments.size())
            throw std::invalid_argument("format '" + std::string(format) + "' names argument " + std::to_string(index) +
                                        " of " + std::to_string(arguments.size()));
        const FormatArgument& argument = arguments[index];
        if (const auto* text = std::get_if<std::string>(&argument)) out += *text;
        else if (const auto* d = std::get_if<double>(&argument)) out += FormatOne(*d, pattern);
        else out += FormatOne(std::get<float>(argument), pattern);
        // The loop's own increment then steps past the '}'.
        i = close;
    }
    return out;
}

} // namespace Brasswick::UI
