#pragma once
// Large amounts as short texts and back: a suffix per factor of 1000 ("K",
// "M", "B", "T", then two lowercase letters "aa", "ab", ... "zz"), as the
// currency bars, costs, rewards and leaderboards show them.
//
// Numbers are written and read with "." as the decimal point and "," as the
// thousands separator whatever the device's culture, so a text always reads
// back as it was written. The value shown is the amount's shortest exact
// decimal text (the digits that read back as the same double) moved by three
// places per factor of 1000, and rounding happens on those decimal digits:
// dividing in binary would turn 1100 into 1.1000000000000001 and round it up
// to "1.11K".
#include <cstdint>
#include <string>
#include <string_view>

#include "idle/Exceptions.h"

namespace Ticwork::Tools::Common {

// A format or parse failure; the message names the offending value.
class NumberFormatterException : public Exception {
public:
    explicit NumberFormatterException(const std::string& message) : Exception(message) {}
};

class NumberFormatter {
public:
    // Suffixes of 1000^1 to 1000^4.
    static constexpr std::string_view SUFFIXES = "KMBT";
    // The code of "a", the first letter of the two-letter suffixes.
    static constexpr int32_t ASCII_OFFSET = 97;

    static constexpr std::string_view FORMAT_VALUE_INVALID_MESSAGE = "Failed to format double, value {0} is invalid";
    static constexpr std::string_view FORMAT_DECIMALS_INVALID_MESSAGE =
        "Failed to format double, maxDecimals {0} is lower than minDecimals {1}";
    static constexpr std::string_view PARSE_NUMERIC_VALUE_INVALID_MESSAGE =
        "Failed to parse string \"{0}\", numeric value could not be parsed";
    static constexpr std::string_view PARSE_SUFFIX_VALUE_INVALID_MESSAGE =
        "Failed to parse string \"{0}\", suffix value is invalid";

    // Up to two decimals.
    static std::string FormatDouble(double d, bool roundDown = false);
    // Exactly `decimals` decimals.
    static std::string FormatDouble(double d, int32_t decimals, bool roundDown = false);
    // Below 1000 (negative amounts included) the amount is written as it is,
    // rounded to the nearest at maxDecimals (halves away from zero), with no
    // suffix. From 1000 on it is divided by the largest power 1000^e not above
    // it and rounded up at maxDecimals, or down with roundDown, then given the
    // suffix of e. At least minDecimals decimals are shown; further trailing
    // zeros and a bare decimal point are dropped. Throws NumberFormatterException
    // for NaN or an infinity and when maxDecimals < minDecimals, and
    // ArgumentOutOfRangeException for a negative minDecimals.
    static std::string FormatDouble(double d, int32_t minDecimals, int32_t maxDecimals, bool roundDown = false);

    // Reads "1.5K", "2aa", "12", "1,234.5", "-5000", "1e6": digits (with
    // optional "," separators and ".") followed by one suffix, or a plain
    // decimal number. Throws NumberFormatterException when the number or the
    // suffix cannot be read, and when the value is beyond the double range.
    static double Parse(std::string_view s);
    // Parse's value, or false with d = 0 when Parse reports a failure.
    static bool TryParse(std::string_view s, double& d);

    // The composite format text of the pattern: "{0:0." then minDecimals "0"
    // and (maxDecimals - minDecimals) "#", then "}{1}"; (0, 2) is
    // "{0:0.##}{1}". ArgumentOutOfRangeException for a negative count.
    static std::string GetFormat(int32_t minDecimals, int32_t maxDecimals);
    // "" for 0; "K", "M", "B", "T" for 1 to 4; from 5 on two lowercase letters,
    // "aa" for 5 through "zz" for 680. ArgumentOutOfRangeException outside
    // 0..680 (no text would read back).
    static std::string GetSuffix(int32_t e);
};

} // namespace Ticwork::Tools::Common
