/*
 * Checks how numbers become text: through a single pattern such as "0.##", through composite
 * formats such as "{0:0.00}", and without a pattern. The first two tests and the last are tables
 * of input and expected text. The third parses one CompositeFormat, looks at the problems it
 * reports and applies it to several sets of values.
 */
#include "engine/text/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Engine::CompositeFormat;
using Engine::FormatArgument;
using Engine::NumberPattern;
namespace TextFormat = Engine::TextFormat;

namespace {

struct PatternCase {
    const char* pattern;
    double value;
    const char* text;
};

TEST(TextFormatTest, NumericPatternsRoundHalfAwayFromZeroWithoutMinusZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Halves go away from zero, so 2.5 gives "3" and not the even "2". Rounding follows the
    // decimal digits as written: 1.005 is stored slightly below that value, yet gives "1.01". A
    // result that rounds to zero loses its sign, so -0.004 becomes "0.00".
    const std::vector<PatternCase> cases = {
        {"0", 2.5, "3"},          {"0", -2.5, "-3"},        {"0", -0.4, "0"},        {"0", -0.0, "0"},
        {"0", 0.5, "1"},          {"0", 1e20, "100000000000000000000"},              {"0.##", 0.125, "0.13"},
        {"0.##", 1.5, "1.5"},     {"0.##", 2, "2"},         {"0.##", -0.001, "0"},   {"0.00", 3, "3.00"},
        {"0.00", 3.00001, "3.00"}, {"0.00", 1.005, "1.01"}, {"0.00", 9.999, "10.00"}, {"0.00", 0.004, "0.00"},
        {"0.00", -0.004, "0.00"}, {"0.00", 1e-7, "0.00"},   {"00", 7, "07"},         {"#", 0, ""},
        {"#.##", 0.5, ".5"},      {"#,##0", 1234567.8, "1,234,568"},                 {"#,##0.0", -999.96, "-1,000.0"},
        {"0%", 0.256, "26%"},     {"x0.00", 3, "x3.00"},   {"0 pts", 12.5, "13 pts"}, {"F2", 2, "2.00"},
        {"F", 1.239, "1.24"},     {"N0", 1234.5, "1,235"}, {"0", nan, "NaN"},       {"0", inf, "Infinity"},
        {"0.0", -inf, "-Infinity"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(TextFormat::Number(c.value, c.pattern), c.text) << c.pattern << " of " << c.value;
}

TEST(TextFormatTest, CompositeFormatsFillTextAndNumbers) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* text;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
    // one. Likewise 0.1f widened to double would show as 0.1000000015 at ten places. A placeholder
    // without an argument stays in the text, and the width in "{0,5:0.0}" adds no padding.
    const std::vector<Case> cases = {
        {"{0}{1:0.00}{2}", {"x", 3, ""}, "x3.00"},
        {"{0:0}%", {25.0}, "25%"},
        {"{0:0.##}", {0.125}, "0.13"},
        {"{0:0}/{1:0}", {50, 200}, "50/200"},
        {"/{0:0}", {199.5}, "/200"},
        {"{0}", {2.5}, "2.5"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {std::int64_t{9007199254740993}}, "9007199254740993"},
        // Text arguments are put in whatever the pattern says.
        {"{0:0.00}", {"abc"}, "abc"},
        {"{0,5:0.0}", {1.25}, "1.3"},
        {"{{{0:0}}}", {1.0}, "{1}"},
        {"{1:0} of {0}", {"a"}, "{1:0} of a"},
        {"{0:0}{", {1}, "1{"},
        // A float keeps its own shortest digits.
        {"{0:0.##########}", {0.1f}, "0.1"},
        {"{2}-{0:0.0}-{1:0}", {"a", 0.1f, "c"}, "c-a-0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::Format(c.format, c.arguments), c.text) << c.format;
}

TEST(TextFormatTest, AFormatIsReadOnceAndReportsPatternsItCannotUse) {
    const CompositeFormat format("x{0:0.00} and {1:0a0}");
    EXPECT_EQ(format.ArgumentCount(), 2u);
    // Letters may stand around the digits, as in "x0.00", but not between them, so "0a0" is the
    // one problem.
    ASSERT_EQ(format.Problems().size(), 1u);
    EXPECT_NE(format.Problems()[0].find("0a0"), std::string::npos);
    // The same format for many values; the pattern it cannot use writes the plain number.
    EXPECT_EQ(format.Apply({3, 2.5}), "x3.00 and 2.5");
    EXPECT_EQ(format.Apply({0.004, -1}), "x0.00 and -1");
    EXPECT_FALSE(NumberPattern::Parse("0.0.0").has_value());
    EXPECT_FALSE(NumberPattern::Parse("abc").has_value());
    EXPECT_FALSE(NumberPattern::Parse("F2x").has_value());
}

TEST(TextFormatTest, PlainNumbersUseTheShortestRoundTripDigits) {
    // Without a pattern, minus zero keeps its sign, unlike "{0}" above. Exponents have at least
    // two digits, and 0.1 + 0.2 needs all 17 digits to read back as the same double.
    const std::vector<std::pair<double, const char*>> cases = {
        {3, "3"}, {2.5, "2.5"}, {100000, "100000"}, {0.0001, "0.0001"}, {-0.0, "-0"},
        {1e15, "1E+15"}, {1e-5, "1E-05"}, {1.5e-7, "1.5E-07"}, {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TextFormat::Number(value), text);
}

} // namespace
