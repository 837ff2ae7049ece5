#pragma once
// Composite number formats for widget texts: "{0}{1:0.00}{2}", "{0:0}%", "/{0:0}".
// A placeholder is "{index}" or "{index:pattern}"; "{{" and "}}" write a brace. A
// pattern is made of '0' (a digit always written), '#' (a digit written when it is
// significant) and one '.' (the decimal point); other characters are written as they
// are. Numbers are rounded to the pattern's decimals with halves away from zero, on
// their shortest decimal form (so 1.005 rounds to 1.01), use '.' whatever the
// locale, and a value that rounds to zero never shows a minus sign. A text argument
// is written unchanged, pattern or not.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace Brasswick::UI {

// One argument of a composite format: a float keeps its own shortest decimal form.
using FormatArgument = std::variant<double, float, std::string>;

class NumberFormat {
public:
    // Throws std::invalid_argument naming the problem for a malformed format or an
    // index without an argument.
    static std::string Format(std::string_view format, std::span<const FormatArgument> arguments);
    static std::string Format(std::string_view format, std::initializer_list<FormatArgument> arguments) {
        return Format(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
    }
    // One number with one pattern ("0.##"); an empty pattern gives the shortest form.
    static std::string FormatNumber(double value, std::string_view pattern);
    static std::string FormatNumber(float value, std::string_view pattern);
};

} // namespace Brasswick::UI
