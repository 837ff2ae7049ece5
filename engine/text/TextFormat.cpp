/*
 * Writes numbers as text and fills "{0}" style placeholders, using "." and "," whatever the system
 * locale. A finite number is first broken into its shortest decimal digits; patterns then round
 * those digits as text and add padding, grouping and sign. CompositeFormat splits a format string
 * once in its constructor, and Apply can then run repeatedly with different arguments. Input that
 * cannot be understood raises no error: a bad placeholder stays as written and a bad pattern gives
 * the plain number.
 */
#include "engine/text/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Engine {
namespace {

// |value| = 0.digits * 10^pointPosition: digits without leading or trailing zeros
// ("" for zero), pointPosition the count of digits before the decimal point.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 1234.5 is "12345" with 4, and 0.05 is "5" with -1.
    int pointPosition = 0;
};

Decimal ShortestDigits(double value) {
    Decimal decimal;
    // signbit also sees negative zero, which comes back as negative with no digits; each caller
    // decides whether to show that sign.
    decimal.negative = std::signbit(value);
    if (value == 0.0)
        return decimal;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific);
    if (error != std::errc())
        return decimal;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            decimal.digits.push_back(c);
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    // Scientific form has one digit before its point, hence the + 1: "1.2345e+03" gives 4.
    decimal.pointPosition = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    return decimal;
}

// Keeps `fractionDigits` digits after the point, the dropped part rounded half away from zero.
void RoundTo(Decimal& decimal, int fractionDigits) {
    // How many leading digits survive. For 2.675 with two decimals this is 1 + 2 = 3; the next
    // digit is 5, so "267" becomes "268".
    const long keep = static_cast<long>(decimal.pointPosition) + fractionDigits;
    if (keep >= static_cast<long>(decimal.digits.size()))
        return;
    // Below zero even the first digit lies past the rounding place: 0.004 with one decimal is
    // simply zero. Exactly zero must go on, as 0.05 with one decimal still rounds up to 0.1.
    if (keep < 0) {
        decimal.digits.clear();
        return;
    }
    const bool up = decimal.digits[static_cast<std::size_t>(keep)] >= '5';
    decimal.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = decimal.digits.size();
        // Nines drop out as the carry passes them. If all go, a single 1 remains one place higher:
        // 9.99 with one decimal keeps "99", then becomes "1" with the point after two places,
        // which is 10.
        while (i > 0 && decimal.digits[i - 1] == '9') {
            decimal.digits.pop_back();
            --i;
        }
        if (i == 0) {
            decimal.digits = "1";
            ++decimal.pointPosition;
        } else {
            ++decimal.digits[i - 1];
        }
    }
    // Cutting can leave zeros at the end, as 1.204 with two decimals leaves "120". They go, so
    // that empty digits still mean zero.
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
}

std::string Grouped(const std::string& integer) {
    std::string result;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" gets one with
        // six left and one with three left.
        if (i > 0 && (n - i) % 3 == 0)
            result.push_back(',');
        result.push_back(integer[i]);
    }
    return result;
}

bool IsDigitPlaceholder(char c) { return c == '0' || c == '#'; }

} // namespace

std::variant<std::string, double> FormatArgument::FromInteger(std::int64_t number) {
    // Up to 2^53 a double holds every integer exactly; 9007199254740993 would already turn into
    // 9007199254740992. Larger magnitudes are therefore kept as text, and text arguments ignore
    // number patterns.
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (number >= -exact && number <= exact)
        return static_cast<double>(number);
    return std::to_string(number);
}

// Goes through the float's own shortest text, so 0.1f becomes the double 0.1. A plain cast would
// later print as 0.10000000149011612.
double FormatArgument::FromFloat(float number) {
    if (!std::isfinite(number)) return static_cast<double>(number);
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    double value = static_cast<double>(number);
    std::from_chars(digits, written.ptr, value);
    return value;
}

std::optional<NumberPattern> NumberPattern::Parse(std::string_view pattern) {
    NumberPattern result;
    // Standard forms: a letter and an optional count of decimals.
    if (pattern.size() >= 1 && pattern.size() <= 3 && (pattern[0] == 'F' || pattern[0] == 'f' || pattern[0] == 'N' ||
                                                         pattern[0] == 'n')) {
        int decimals = 2;
        if (pattern.size() > 1) {
            const auto [end, error] = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), decimals);
            // The whole rest must be a number, so "F2x" is refused.
            if (error != std::errc() || end != pattern.data() + pattern.size())
                return std::nullopt;
        }
        // Equal limits make the decimals fixed: "F2" writes 1.5 as "1.50".
        result._minFractionDigits = result._maxFractionDigits = decimals;
        result._grouped = pattern[0] == 'N' || pattern[0] == 'n';
        return result;
    }

    const auto isCore = [](char c) { return IsDigitPlaceholder(c) || c == '.' || c == ','; };
    const std::size_t first = pattern.find_first_of("0#");
    if (first == std::string_view::npos)
        return std::nullopt;
    // Splits the pattern into prefix, digit core and suffix: "$#,##0.00 kg" gives "$", "#,##0.00"
    // and " kg".
    std::size_t begin = first;
    // A "." or "," right before the first placeholder ("#.##" written ".##") belongs to the digits.
    while (begin > 0 && (pattern[begin - 1] == '.' || pattern[begin - 1] == ','))
        --begin;
    const std::size_t last = pattern.find_last_of("0#");
    std::size_t end = last + 1;
    while (end < pattern.size() && isCore(pattern[end]))
        ++end;
    const std::string_view core = pattern.substr(begin, end - begin);
    // Other text between placeholders, as in "0-0", or a second point makes the pattern invalid.
    if (!std::all_of(core.begin(), core.end(), isCore) || std::count(core.begin(), core.end(), '.') > 1)
        return std::nullopt;
    result._prefix = std::string(pattern.substr(0, begin));
    result._suffix = std::string(pattern.substr(end));
    // The percent sign stays in the prefix or suffix, and Apply multiplies by 100: 0.25 with "0%"
    // gives "25%".
    result._percent = result._prefix.find('%') != std::string::npos || result._suffix.find('%') != std::string::npos;

    const std::size_t point = core.find('.');
    const std::string_view integer = core.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : core.substr(point + 1);
    result._grouped = integer.find(',') != std::string_view::npos;
    // Placeholders count from the first "0" on, even a later "#": "#,##0" needs one digit and
    // "0##" three. "#.##" needs none, so 0.5 is written ".5".
    const std::size_t firstZero = integer.find('0');
    result._minIntegerDigits = 0;
    if (firstZero != std::string_view::npos)
        for (char c : integer.substr(firstZero))
            if (IsDigitPlaceholder(c))
                ++result._minIntegerDigits;
    result._maxFractionDigits = 0;
    result._minFractionDigits = 0;
    // The last "0" sets the minimum: "0.0#" allows two decimals and insists on one, while "0.#0"
    // insists on two.
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        if (!IsDigitPlaceholder(fraction[i]))
            continue;
        ++result._maxFractionDigits;
        if (fraction[i] == '0')
            result._minFractionDigits = result._maxFractionDigits;
    }
    return result;
}

std::string NumberPattern::Apply(double value) const {
    if (std::isnan(value))
        return _prefix + "NaN" + _suffix;
    if (_percent)
        value *= 100.0;
    // Tested after the percent step, because multiplying by 100 can overflow a large value to
    // infinity.
    if (std::isinf(value))
        return _prefix + (value > 0 ? "Infinity" : "-Infinity") + _suffix;

    Decimal decimal = ShortestDigits(value);
    RoundTo(decimal, _maxFractionDigits);

    std::string integer;
    std::string fraction;
    // Runs past the stored digits up to the point, filling with zeros: 1200 is held as "12" with 4
    // places.
    for (int position = 0; position < static_cast<int>(decimal.digits.size()) || position < decimal.pointPosition;
         ++position) {
        const char digit = position < static_cast<int>(decimal.digits.size())
                               ? decimal.digits[static_cast<std::size_t>(position)]
                               : '0';
        const int place = position - decimal.pointPosition; // < 0: before the point
        if (place < 0)
            integer.push_back(digit);
    }
    // Digits after the point, leading zeros included.
    for (int place = 0; place < _maxFractionDigits; ++place) {
        // Negative while still in the zeros between the point and the first digit: 0.05 reads
        // indexes -1 and 0 and gives "05".
        const long index = static_cast<long>(decimal.pointPosition) + place;
        fraction.push_back(index >= 0 && index < static_cast<long>(decimal.digits.size())
                               ? decimal.digits[static_cast<std::size_t>(index)]
                               : '0');
    }
    // Drops optional zeros down to the minimum: 1.5 with "0.0##" goes from "500" to "5".
    while (static_cast<int>(fraction.size()) > _minFractionDigits && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    // Padding comes before grouping so that added zeros get commas too: 7 with "0,000" becomes
    // "0,007".
    if (static_cast<int>(integer.size()) < _minIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(_minIntegerDigits) - integer.size(), '0');
    if (_grouped)
        integer = Grouped(integer);

    // The sign follows the prefix, so -5 with "$0" gives "$-5". With "0", -0.4 rounds to no digits
    // and is written "0".
    std::string result = _prefix;
    // The sign only for a number that is not zero once rounded.
    if (decimal.negative && !decimal.digits.empty())
        result.push_back('-');
    result += integer;
    if (!fraction.empty())
        result.append(".").append(fraction);
    result += _suffix;
    return result;
}

// Scans once from left to right, collecting plain text in `literal` until a placeholder is found.
// A piece without an index is plain text; one with an index also keeps its source text, for Apply
// to write back when the argument is missing.
CompositeFormat::CompositeFormat(std::string_view format) {
    std::string literal;
    const auto flush = [&] {
        if (!literal.empty())
            _pieces.push_back({std::move(literal), std::nullopt, std::nullopt});
        // A moved-from string has unspecified content, so it is cleared before it is used again.
        literal.clear();
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            // "}}" is one literal brace; a lone one is kept.
            literal.push_back('}');
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            literal.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            literal.push_back('{');
            i += 2;
            continue;
        }
        // "{" digits [("," | ":") anything but "}"] "}"
        std::size_t at = i + 1;
        std::size_t index = 0;
        bool hasDigits = false;
        bool tooLarge = false;
        while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
            hasDigits = true;
            // Past this bound further digits are only read over, so a long run of them cannot
            // overflow the index.
            if (index > 100000)
                tooLarge = true;
            else
                index = index * 10 + static_cast<std::size_t>(format[at] - '0');
            ++at;
        }
        std::optional<std::string_view> pattern;
        if (hasDigits && at < format.size() && (format[at] == ',' || format[at] == ':')) {
            const std::size_t start = at;
            while (at < format.size() && format[at] != '}')
                ++at;
            // "{n,alignment:pattern}" and "{n:pattern}": the pattern follows the first ":".
            const std::string_view afterIndex = format.substr(start, at - start);
            if (const std::size_t colon = afterIndex.find(':'); colon != std::string_view::npos)
                pattern = afterIndex.substr(colon + 1);
        }
        if (!hasDigits || at >= format.size() || format[at] != '}' || tooLarge) {
            // Not a placeholder: the text stays as written.
            const std::size_t stop = (at < format.size() && format[at] == '}') ? at + 1 : at;
            // Without digits only the "{" is kept and scanning goes on right behind it, so "{a{0}"
            // still finds its placeholder. With digits the stretch already read is kept as well.
            const std::size_t keep = hasDigits ? stop : i + 1;
            literal.append(format.substr(i, keep - i));
            i = keep;
            continue;
        }
        // Text gathered so far must become a piece before the placeholder, or the order would be
        // lost.
        flush();
        Piece piece{std::string(format.substr(i, at + 1 - i)), index, std::nullopt};
        if (pattern && !pattern->empty()) {
            piece.pattern = NumberPattern::Parse(*pattern);
            if (!piece.pattern)
                _problems.push_back("the numeric pattern '" + std::string(*pattern) + "' of " + piece.literal +
                                    " is not understood; the number is written without it");
        }
        // Highest index plus one, not the number of placeholders: "{2} {0}" gives 3.
        _argumentCount = std::max(_argumentCount, index + 1);
        _pieces.push_back(std::move(piece));
        i = at + 1;
    }
    flush();
}

std::string CompositeFormat::Apply(std::span<const FormatArgument> arguments) const {
    std::string result;
    for (const Piece& piece : _pieces) {
        // Covers plain text and placeholders beyond the arguments given: "{1}" with a single
        // argument stays "{1}".
        if (!piece.index || *piece.index >= arguments.size()) {
            result += piece.literal;
            continue;
        }
        const FormatArgument& argument = arguments[*piece.index];
        // Text goes in as it is, even where the placeholder has a pattern. A plain zero is written
        // "0" here, which also hides the sign of negative zero; Number would write "-0".
        if (const std::string* text = argument.text())
            result += *text;
        else if (piece.pattern)
            result += piece.pattern->Apply(argument.number());
        else
            result += argument.number() == 0.0 ? std::string("0") : TextFormat::Number(argument.number());
    }
    return result;
}

namespace TextFormat {

std::string Number(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    const Decimal decimal = ShortestDigits(value);
    std::string result = decimal.negative ? "-" : "";
    if (decimal.digits.empty())
        return result + "0";
    // The power of ten of the first digit. From 15 up or below -4 the exponent form is used:
    // 1.5e15 gives "1.5E+15" and 0.00001 gives "1E-05", while 0.0001 is written out.
    const int exponent = decimal.pointPosition - 1;
    if (exponent >= 15 || exponent < -4) {
        result.push_back(decimal.digits.front());
        if (decimal.digits.size() > 1)
            result.append(".").append(decimal.digits, 1, std::string::npos);
        const int magnitude = std::abs(exponent);
        result.append(exponent < 0 ? "E-" : "E+");
        if (magnitude < 10)
            result.push_back('0');
        result.append(std::to_string(magnitude));
        return result;
    }
    if (exponent < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the point and the "5".
        result.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(decimal.digits);
        return result;
    }
    // Digits either run out before the point and are filled up ("12" with 4 places gives "1200")
    // or are split by it ("125" with 2 gives "12.5").
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (decimal.digits.size() <= integerDigits)
        result.append(decimal.digits).append(integerDigits - decimal.digits.size(), '0');
    else
        result.append(decimal.digits, 0, integerDigits).append(".").append(decimal.digits, integerDigits, std::string::npos);
    return result;
}

// A pattern that cannot be parsed, the empty one included, falls back to the plain form without
// notice.
std::string Number(double value, std::string_view pattern) {
    const std::optional<NumberPattern> parsed = NumberPattern::Parse(pattern);
    return parsed ? parsed->Apply(value) : Number(value);
}

// Parses the format on each call and drops its list of problems; keep a CompositeFormat when the
// same format is used often.
std::string Format(std::string_view format, std::span<const FormatArgument> arguments) {
    return CompositeFormat(format).Apply(arguments);
}

} // namespace TextFormat
} // namespace Engine
