#include "idle/NumberFormatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace Ticwork::Tools::Common {
namespace {

// The largest exponent a two-letter suffix can name ("zz").
constexpr int32_t MAX_SUFFIX_EXPONENT = 680;
// Two-letter suffixes: code(c0) * 26 + code(c1) is 2619 for "aa"; the
// exponent is that key minus 2614, so "aa" is 5.
constexpr int32_t SUFFIX_KEY_FIRST = 2619;
constexpr int32_t SUFFIX_KEY_END = 3296;
constexpr int32_t SUFFIX_KEY_OFFSET = 2614;

std::string Substitute(std::string_view format, std::string_view arg0, std::string_view arg1 = {}) {
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? arg0 : arg1;
            i += 2;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string NonFiniteText(double d) {
    if (std::isnan(d))
        return "NaN";
    return d < 0 ? "-Infinity" : "Infinity";
}

// 1000^e for e = 0..102 as the doubles nearest to 10^(3e); beyond, none is
// finite. The C library's pow is not always correctly rounded (1000^70 comes
// out one step high), which would push 1e210 below "its" power.
constexpr int32_t MAX_FINITE_POWER = 102;
const std::array<double, MAX_FINITE_POWER + 1>& PowersOfAThousand() {
    static const std::array<double, MAX_FINITE_POWER + 1> powers = [] {
        std::array<double, MAX_FINITE_POWER + 1> table{};
        for (int32_t e = 0; e <= MAX_FINITE_POWER; ++e) {
            const std::string text = "1e" + std::to_string(3 * e);
            std::from_chars(text.data(), text.data() + text.size(), table[static_cast<std::size_t>(e)]);
        }
        return table;
    }();
    return powers;
}

double PowerOfAThousand(int32_t e) {
    if (e > MAX_FINITE_POWER)
        return std::numeric_limits<double>::infinity();
    return PowersOfAThousand()[static_cast<std::size_t>(e)];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A finite double as decimal digits: value = 0.digits x 10^pointAt.
struct DecimalDigits {
    bool negative = false;
    // At most 17 significant digits make a double's shortest text.
    char digits[24] = {};
    int32_t count = 0;
    int32_t pointAt = 0;

    // The digit at `index` of the string, '0' outside it.
    char At(int64_t index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// The shortest digits that read back as the same double.
DecimalDigits ShortestDigits(double d) {
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), d, std::chars_format::scientific);
    DecimalDigits out;
    if (error != std::errc()) {
        out.digits[0] = '0';
        out.count = 1;
        out.pointAt = 1;
        return out;
    }
    // "-d.ddde+XX": a sign, the first digit, the others after a point, the exponent.
    const char* at = buffer;
    if (*at == '-') {
        out.negative = true;
        ++at;
    }
    out.digits[out.count++] = *at++;
    if (*at == '.')
        for (++at; *at != 'e'; ++at)
            out.digits[out.count++] = *at;
    ++at;
    const bool negativeExponent = *at == '-';
    int32_t exponent = 0;
    for (++at; at < end; ++at)
        exponent = exponent * 10 + (*at - '0');
    if (negativeExponent)
        exponent = -exponent;
    out.pointAt = exponent + 1;
    return out;
}

enum class Rounding { NearestAwayFromZero, TowardZero, AwayFromZero };

// The suffix letters of exponent e (0..680) into `out`; answers how many.
std::size_t SuffixLetters(int32_t e, char (&out)[2]) {
    if (e == 0)
        return 0;
    if (e <= static_cast<int32_t>(NumberFormatter::SUFFIXES.size())) {
        out[0] = NumberFormatter::SUFFIXES[static_cast<std::size_t>(e - 1)];
        return 1;
    }
    out[0] = static_cast<char>(NumberFormatter::ASCII_OFFSET + (e - 5) / 26);
    out[1] = static_cast<char>(NumberFormatter::ASCII_OFFSET + (e - 5) % 26);
    return 2;
}

// The number divided by 10^shift (its point moved `shift` places left),
// rounded at maxDecimals, with at least minDecimals decimals, then `suffix`.
// The digits are laid out in a stack buffer (on the heap only for very long
// texts) and the result is made once.
std::string WriteFixed(const DecimalDigits& number, int32_t shift, int32_t minDecimals, int32_t maxDecimals,
                       Rounding rounding, std::string_view suffix) {
    const int64_t point = static_cast<int64_t>(number.pointAt) - shift;
    const std::size_t shown = static_cast<std::size_t>(maxDecimals);
    // Integer digits, then `shown` decimals; below one the integer part is "0".
    const std::size_t integerDigits = point <= 0 ? 1 : static_cast<std::size_t>(point);
    const std::size_t length = integerDigits + shown;

    // One spare place in front for a carry out of the leading digit.
    constexpr std::size_t STACK_DIGITS = 384;
    char stack[STACK_DIGITS];
    std::string heap;
    char* all = stack;
    if (length + 1 > STACK_DIGITS) {
        heap.resize(length + 1);
        all = heap.data();
    }
    char* digit = all + 1;
    if (point <= 0)
        *digit++ = '0';
    else
        for (int64_t i = 0; i < point; ++i)
            *digit++ = number.At(i);
    for (std::size_t j = 0; j < shown; ++j)
        *digit++ = number.At(point + static_cast<int64_t>(j));

    // The dropped digits are those of the string from index point + shown on.
    const int64_t firstDropped = point + static_cast<int64_t>(shown);
    bool up = false;
    switch (rounding) {
    case Rounding::NearestAwayFromZero:
        up = number.At(firstDropped) >= '5';
        break;
    case Rounding::AwayFromZero:
        for (int64_t k = std::max<int64_t>(0, firstDropped); k < number.count && !up; ++k)
            up = number.digits[k] != '0';
        break;
    case Rounding::TowardZero:
        break;
    }

    std::size_t first = 1;
    if (up) {
        std::size_t i = length + 1;
        while (i-- > 1 && all[i] == '9')
            all[i] = '0';
        if (i == 0) {
            all[0] = '1';
            first = 0;
        } else {
            ++all[i];
        }
    }
    const std::size_t end = length + 1;
    const std::size_t integerEnd = end - shown;
    std::size_t firstShown = first;
    while (firstShown + 1 < integerEnd && all[firstShown] == '0')
        ++firstShown;
    std::size_t decimals = shown;
    while (decimals > static_cast<std::size_t>(minDecimals) && all[integerEnd + decimals - 1] == '0')
        --decimals;
    const bool sign = number.negative && !std::all_of(all + first, all + end, [](char c) { return c == '0'; });

    // The text is laid out next to the digits, then copied once into the result.
    const std::size_t integerLength = integerEnd - firstShown;
    const std::size_t textLength =
        (sign ? 1 : 0) + integerLength + (decimals > 0 ? decimals + 1 : 0) + suffix.size();
    char stackText[STACK_DIGITS + 8];
    std::string heapText;
    char* text = stackText;
    if (textLength > sizeof(stackText)) {
        heapText.resize(textLength);
        text = heapText.data();
    }
    char* at = text;
    if (sign)
        *at++ = '-';
    at = std::copy_n(all + firstShown, integerLength, at);
    if (decimals > 0) {
        *at++ = '.';
        at = std::copy_n(all + integerEnd, decimals, at);
    }
    std::copy(suffix.begin(), suffix.end(), at);
    return std::string(text, textLength);
}

// A decimal number in the fixed culture: optional white space, an optional
// sign, digits with "," separators after the first digit, an optional "."
// and decimals, an optional exponent, optional white space. False when the
// text is not such a number or its value is beyond the double range (a value
// too small for a double reads as 0).
bool ReadNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsWhite(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string integer;
    std::string fraction;
    while (i < n && (IsDigit(text[i]) || (text[i] == ',' && !integer.empty()))) {
        if (text[i] != ',')
            integer += text[i];
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            fraction += text[i++];
    }
    if (integer.empty() && fraction.empty())
        return false;

    int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < n && IsDigit(text[j])) {
            constexpr int64_t cap = 1'000'000'000;
            for (; j < n && IsDigit(text[j]); ++j)
                exponent = std::min(cap, exponent * 10 + (text[j] - '0'));
            if (negativeExponent)
                exponent = -exponent;
            i = j;
        }
    }
    while (i < n && IsWhite(text[i]))
        ++i;
    if (i != n)
        return false;

    const std::string digits = integer + fraction;
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    // The digits without separators, in the form from_chars reads.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), exponent);
    std::string clean = integer.empty() ? std::string("0") : integer;
    if (!fraction.empty()) {
        clean.push_back('.');
        clean.append(fraction);
    }
    clean.push_back('e');
    clean.append(buffer, written.ptr);
    double parsed = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
    if (error == std::errc::result_out_of_range) {
        // Decimal magnitude of the first significant digit decides: below one
        // it underflowed to nothing, else it overflowed.
        const int64_t magnitude = static_cast<int64_t>(integer.size()) - static_cast<int64_t>(firstNonZero) - 1 + exponent;
        if (magnitude >= 0)
            return false;
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (error != std::errc() || end != clean.data() + clean.size() || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

// The exponent a suffix names, or -1 when it names none. Two-letter suffixes
// are lowercase only: an upper-case letter would otherwise alias another
// suffix ("cA" would read as "au").
int32_t SuffixExponent(std::string_view suffix) {
    if (suffix.size() == 2) {
        if (!IsLowerLetter(suffix[0]) || !IsLowerLetter(suffix[1]))
            return -1;
        const int32_t key = static_cast<int32_t>(suffix[0]) * 26 + static_cast<int32_t>(suffix[1]);
        if (key >= SUFFIX_KEY_FIRST && key < SUFFIX_KEY_END)
            return key - SUFFIX_KEY_OFFSET;
        return -1;
    }
    if (suffix.size() == 1) {
        const std::size_t position = NumberFormatter::SUFFIXES.find(suffix[0]);
        if (position != std::string_view::npos)
            return static_cast<int32_t>(position) + 1;
    }
    return -1;
}

} // namespace

std::string NumberFormatter::FormatDouble(double d, bool roundDown) { return FormatDouble(d, 0, 2, roundDown); }

std::string NumberFormatter::FormatDouble(double d, int32_t decimals, bool roundDown) {
    return FormatDouble(d, decimals, decimals, roundDown);
}

std::string NumberFormatter::FormatDouble(double d, int32_t minDecimals, int32_t maxDecimals, bool roundDown) {
    if (!std::isfinite(d))
        throw NumberFormatterException(Substitute(FORMAT_VALUE_INVALID_MESSAGE, NonFiniteText(d)));
    if (maxDecimals < minDecimals)
        throw NumberFormatterException(
            Substitute(FORMAT_DECIMALS_INVALID_MESSAGE, std::to_string(maxDecimals), std::to_string(minDecimals)));
    if (minDecimals < 0)
        throw ArgumentOutOfRangeException("[NumberFormatter][FormatDouble] minDecimals " +
                                          std::to_string(minDecimals) + " is negative");

    const DecimalDigits digits = ShortestDigits(d);
    if (d < 1000)
        return WriteFixed(digits, 0, minDecimals, maxDecimals, Rounding::NearestAwayFromZero, {});

    // The shortest digits of d lie on d's side of every power of ten (a power
    // reads back as the double nearest to it), so their decimal exponent
    // settles 1000^e <= d < 1000^(e+1) exactly.
    const int32_t e = (digits.pointAt - 1) / 3;
    char suffix[2];
    const std::size_t letters = SuffixLetters(e, suffix);
    return WriteFixed(digits, 3 * e, minDecimals, maxDecimals,
                      roundDown ? Rounding::TowardZero : Rounding::AwayFromZero, std::string_view(suffix, letters));
}

double NumberFormatter::Parse(std::string_view s) {
    std::size_t letters = 0;
    while (letters < s.size() && IsAsciiLetter(s[s.size() - 1 - letters]))
        ++letters;
    const std::string_view number = s.substr(0, s.size() - letters);
    const std::string_view suffix = s.substr(s.size() - letters);
    const bool suffixed = letters > 0 && !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
                              return IsDigit(c) || c == ',' || c == '.';
                          });

    double value = 0;
    if (!ReadNumber(suffixed ? number : s, value))
        throw NumberFormatterException(Substitute(PARSE_NUMERIC_VALUE_INVALID_MESSAGE, s));
    if (!suffixed)
        return value;

    const int32_t exponent = SuffixExponent(suffix);
    if (exponent < 0)
        throw NumberFormatterException(Substitute(PARSE_SUFFIX_VALUE_INVALID_MESSAGE, s));
    if (value == 0)
        return 0;
    const double result = value * PowerOfAThousand(exponent);
    if (!std::isfinite(result))
        throw NumberFormatterException(Substitute(PARSE_NUMERIC_VALUE_INVALID_MESSAGE, s));
    return result;
}

bool NumberFormatter::TryParse(std::string_view s, double& d) {
    try {
        d = Parse(s);
        return true;
    } catch (const NumberFormatterException&) {
        d = 0;
        return false;
    }
}

std::string NumberFormatter::GetFormat(int32_t minDecimals, int32_t maxDecimals) {
    if (minDecimals < 0 || maxDecimals < minDecimals)
        throw ArgumentOutOfRangeException("[NumberFormatter][GetFormat] decimals " + std::to_string(minDecimals) +
                                          " to " + std::to_string(maxDecimals) + " are not a range");
    std::string format = "{0:0.";
    format.append(static_cast<std::size_t>(minDecimals), '0');
    format.append(static_cast<std::size_t>(maxDecimals - minDecimals), '#');
    format += "}{1}";
    return format;
}

std::string NumberFormatter::GetSuffix(int32_t e) {
    if (e < 0 || e > MAX_SUFFIX_EXPONENT)
        throw ArgumentOutOfRangeException("[NumberFormatter][GetSuffix] exponent " + std::to_string(e) +
                                          " has no suffix");
    char letters[2];
    return std::string(letters, SuffixLetters(e, letters));
}

} // namespace Ticwork::Tools::Common
