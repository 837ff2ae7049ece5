#pragma once
// Composite text formats: "{0}{1:0.00}{2}", "{0:0}%", "/{0:0.##}".
//
// A placeholder is "{index}", "{index,alignment}" or "{index:pattern}" (the
// alignment is accepted and ignored); "{{" and "}}" are literal braces. A
// placeholder without its argument, and a lone brace, stay as written, so a
// mistyped text never fails. A text argument is put in as it is, whatever
// the pattern; a number is written with the pattern, or without one in its
// shortest round-trip form (Number).
//
// Numeric patterns are culture-free: "." is the decimal point and "," (in the
// integer digits) groups thousands with ",". "0" is a digit that is always
// written, "#" one written only when significant; characters before the first
// and after the last digit placeholder are literal text, and a "%" among them
// multiplies the number by 100. "F<n>" (fixed, n decimals, 2 by default) and
// "N<n>" (the same with thousands grouped) are also understood. Rounding is
// half away from zero on the number's shortest round-trip digits (2.5 -> "3",
// 0.125 with "0.##" -> "0.13", 1.005 with "0.00" -> "1.01"), and a number that
// rounds to zero never keeps its minus sign. A pattern that is none of these
// (literal text between digit placeholders, a second "."), writes the number
// as Number does; CompositeFormat::Problems names it.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

// One argument of a composite format: a text or a number.
class FormatArgument {
public:
    FormatArgument(std::string text) : _value(std::move(text)) {}
    FormatArgument(std::string_view text) : _value(std::string(text)) {}
    FormatArgument(const char* text) : _value(std::string(text ? text : "")) {}
    FormatArgument(double number) : _value(number) {}
    // A float keeps its own shortest digits (0.1f is 0.1, not 0.100000001490116).
    FormatArgument(float number) : _value(FromFloat(number)) {}
    // Integers beyond 2^53, which a double cannot hold exactly, are kept as their decimal text.
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArgument(T number) : _value(FromInteger(static_cast<std::int64_t>(number))) {}

    bool IsNumber() const { return std::holds_alternative<double>(_value); }
    double number() const { return IsNumber() ? std::get<double>(_value) : 0.0; }
    const std::string* text() const { return std::get_if<std::string>(&_value); }

private:
    static std::variant<std::string, double> FromInteger(std::int64_t number);
    static double FromFloat(float number);
    std::variant<std::string, double> _value;
};

// A numeric pattern ("0.00", "#,##0", "0%", "F2"), read once and applied to many numbers.
class NumberPattern {
public:
    // None when the pattern is not understood (see the header comment).
    static std::optional<NumberPattern> Parse(std::string_view pattern);
    std::string Apply(double value) const;

private:
    std::string _prefix;
    std::string _suffix;
    int _minIntegerDigits = 1;
    int _minFractionDigits = 0;
    int _maxFractionDigits = 0;
    bool _grouped = false;
    bool _percent = false;
};

// A composite format read once: the literal pieces and placeholders, each
// with its numeric pattern already parsed.
class CompositeFormat {
public:
    explicit CompositeFormat(std::string_view format);

    std::string Apply(std::span<const FormatArgument> arguments) const;
    std::string Apply(std::initializer_list<FormatArgument> arguments) const {
        return Apply(std::span<const FormatArgument>(arguments.begin(), arguments.size()));
    }
    // The highest argument index a placeholder names, plus one.
    std::size_t ArgumentCount() const { return _argumentCount; }
    // One line per numeric pattern that is not understood; empty when all are.
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    struct Piece {
        std::string literal;         // written as it is when index is none
        std::optional<std::size_t> index;
        std::optional<NumberPattern> pattern;
    };
    std::vector<Piece> _pieces;
    std::size_t _argumentCount = 0;
    std::vector<std::string> _problems;
};

namespace TextFormat {

// The shortest digits that read back as the same double, in plain decimal
// notation while the decimal exponent is from -4 to 14 ("3", "2.5", "100000",
// "0.0001", "-0"), in scientific notation beyond ("1E+15", "1E-05",
// "1.5E-07"). Not-a-number is "NaN", the infinities "Infinity" and "-Infinity".
std::string Number(double value);

// The number written with a numeric pattern, as a placeholder "{0:pattern}" would.
std::string Number(double value, std::string_view pattern);

// The format with its placeholders filled (CompositeFormat, read for this one call).
std::string Format(std::string_view format, std::span<const FormatArgument> arguments);
inline std::string Format(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return Format(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

} // namespace TextFormat
} // namespace Engine
