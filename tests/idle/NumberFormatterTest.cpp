/*
 * Pins how amounts become short texts such as 1.5K and how such texts are read back. Formatting
 * finds the power of 1000 an amount belongs to, scales it down, rounds it to the allowed decimals
 * and appends that power's suffix; parsing goes the other way. The tables cover each direction
 * alone, and one test runs both over the powers of 1000 from 1 to 102, the last one a double can
 * hold. The tests share two small helpers and no state, so they can run in any order.
 */
#include "idle/NumberFormatter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using Ticwork::ArgumentOutOfRangeException;
using Ticwork::Tools::Common::NumberFormatter;
using Ticwork::Tools::Common::NumberFormatterException;

namespace {

// The message of the NumberFormatterException the call throws ("" when it
// throws nothing, "<other>" for another exception).
template <class Call>
std::string FailureOf(Call call) {
    try {
        call();
    } catch (const NumberFormatterException& e) {
        // Returning a std::string copies the text, which has to outlive the exception object.
        return e.what();
    } catch (...) {
        // A different exception type gives a marker text, so a comparison with the expected
        // message fails visibly instead of ending the test with an exception.
        return "<other>";
    }
    return "";
}

// The double nearest to a decimal text.
double Decimal(const std::string& text) {
    double value = 0;
    // from_chars rounds correctly to the nearest double and ignores the locale. Multiplying by
    // 1000 again and again could drift by a last digit, and the exact comparisons on powers would
    // then fail. On unreadable text the value stays 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct FormatCase {
    double value;
    // Decimals up to this count are written even when they are zeros; those from here to
    // maxDecimals appear only as far as they are needed.
    int minDecimals;
    int maxDecimals;
    bool roundDown;
    const char* text;
};

TEST(NumberFormatterFormat, AmountsGetOneSuffixPerFactorOfAThousand) {
    // With a suffix the default rounds up, not to the nearest: 1234 is 1.234K and shows 1.24K, or
    // 1.23K with roundDown. 123456 has exactly three decimals as 123.456K, so both directions
    // agree. Trailing zeros are dropped down to minDecimals, which gives 120.0K.
    const FormatCase cases[] = {
        {0, 0, 2, false, "0"},
        {999, 0, 2, false, "999"},
        {1000, 0, 2, false, "1K"},
        {1234, 0, 2, false, "1.24K"},
        {1234, 0, 2, true, "1.23K"},
        {1500, 0, 2, false, "1.5K"},
        {2'000'000, 0, 2, false, "2M"},
        {3e9, 0, 2, false, "3B"},
        {4.5e12, 0, 2, false, "4.5T"},
        {1e15, 0, 2, false, "1aa"},
        {2e18, 0, 2, false, "2ab"},
        {1e90, 0, 2, false, "1az"},
        {1e93, 0, 2, false, "1ba"},
        {1001, 2, 2, false, "1.01K"},
        {1001, 2, 2, true, "1.00K"},
        {1999.5, 0, 0, false, "2K"},
        {1999.5, 0, 0, true, "1K"},
        {123456, 1, 3, false, "123.456K"},
        {123456, 1, 3, true, "123.456K"},
        {120000, 1, 3, false, "120.0K"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(NumberFormatter::FormatDouble(c.value, c.minDecimals, c.maxDecimals, c.roundDown), c.text)
            << c.value << " with " << c.minDecimals << ".." << c.maxDecimals << (c.roundDown ? " rounded down" : "");
}

TEST(NumberFormatterFormat, BelowAThousandTheAmountRoundsToTheNearestWithoutSuffix) {
    // Negative amounts take this path whatever their size, so -5000 gets no K. A minimum of 3
    // decimals pads 1.5 to 1.500.
    const FormatCase cases[] = {
        {999.999, 0, 2, false, "1000"},
        {999.999, 0, 2, true, "1000"},  // roundDown only applies with a suffix
        {-5000, 0, 2, false, "-5000"},
        {-1234567.891, 0, 2, false, "-1234567.89"},
        {12.345, 0, 2, false, "12.35"},  // halves away from zero
        {-12.345, 0, 2, false, "-12.35"},
        {0.125, 0, 2, false, "0.13"},
        {2.5, 0, 0, false, "3"},
        {-2.5, 0, 0, false, "-3"},
        {1.5, 3, 3, false, "1.500"},
        {7, 2, 4, false, "7.00"},
        {-0.001, 0, 2, false, "0"},  // no "-0"
        {-0.0, 0, 2, false, "0"},
        {0.000001, 0, 2, false, "0"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(NumberFormatter::FormatDouble(c.value, c.minDecimals, c.maxDecimals, c.roundDown), c.text)
            << c.value << " with " << c.minDecimals << ".." << c.maxDecimals;
}

TEST(NumberFormatterFormat, RoundingWorksOnTheDecimalDigitsNotOnBinaryNoise) {
    // 1100 / 1000 * 100 is 110.00000000000001 in binary and 1150 / 1000 * 100
    // is 114.99999999999999: rounding those would show 1.11K and 1.14K.
    const FormatCase cases[] = {
        {1100, 0, 2, false, "1.1K"}, {1100, 0, 2, true, "1.1K"}, {1150, 0, 2, false, "1.15K"},
        {1150, 0, 2, true, "1.15K"}, {4350, 0, 2, true, "4.35K"}, {2010, 0, 2, true, "2.01K"},
        {1.23e18, 0, 2, false, "1.23ab"}, {1.23e18, 0, 2, true, "1.23ab"},
    };
    // 4.35 * 100 is slightly below 435 in binary, so a plain floor would turn the 4350 row into
    // 4.34K.
    for (const FormatCase& c : cases)
        EXPECT_EQ(NumberFormatter::FormatDouble(c.value, c.minDecimals, c.maxDecimals, c.roundDown), c.text)
            << c.value << (c.roundDown ? " rounded down" : "");

    // Every whole amount from 1000 to 99,999 shows its true hundredths of a K.
    for (int amount = 1000; amount < 100000; amount += 10) {
        // Amounts move in steps of 10, so each is a whole number of hundredths of a K: 12340 gives
        // 1234, written as 12 and 34.
        const int hundredths = amount / 10;
        std::string expected = std::to_string(hundredths / 100);
        if (hundredths % 100 != 0) {
            // Adding 100 forces three digits, so cutting the first keeps a leading zero: 1050
            // leaves a remainder of 5, then 105, then "05", for 1.05K.
            std::string decimals = std::to_string(100 + hundredths % 100).substr(1);
            // Removing one zero is enough, because a remainder of 00 never enters this branch:
            // 1500 gives "50" and then "5".
            if (decimals.back() == '0')
                decimals.pop_back();
            expected += "." + decimals;
        }
        expected += "K";
        ASSERT_EQ(NumberFormatter::FormatDouble(amount), expected) << amount;
        // Nothing is left to round at two decimals, so both directions must give the same text.
        ASSERT_EQ(NumberFormatter::FormatDouble(amount, true), expected) << amount << " rounded down";
    }
}

// Texts longer than any amount a bar shows: every digit is still there.
TEST(NumberFormatterFormat, VeryLongTextsAreWrittenWhole) {
    // The double nearest to 1e300 is not exactly that number; the text comes from its short
    // decimal digits followed by zeros, not from its full binary value.
    EXPECT_EQ(NumberFormatter::FormatDouble(-1e300), "-1" + std::string(300, '0'));
    EXPECT_EQ(NumberFormatter::FormatDouble(-1e300, 3), "-1" + std::string(300, '0') + ".000");
    // 2.5e-7 uses eight decimals, so 492 zeros fill up the 500 asked for.
    EXPECT_EQ(NumberFormatter::FormatDouble(2.5e-7, 500, 500), "0.00000025" + std::string(492, '0'));
    EXPECT_EQ(NumberFormatter::FormatDouble(999.999, 0, 400), "999.999");
    EXPECT_EQ(NumberFormatter::FormatDouble(1.5e3, 400, 400), "1.5" + std::string(399, '0') + "K");
    // The half rounds away from zero and the carry runs through every digit, adding one in front.
    EXPECT_EQ(NumberFormatter::FormatDouble(-999.995, 2, 2), "-1000.00");
}

TEST(NumberFormatterFormat, ExactPowersOfAThousandTakeTheirOwnSuffix) {
    // The logarithm puts the amount just below 1000^e at e already; the
    // exponent must satisfy 1000^e <= d < 1000^(e+1) on both sides.
    for (int e = 1; e <= 102; ++e) {
        const double power = Decimal("1e" + std::to_string(3 * e));
        const std::string suffix = NumberFormatter::GetSuffix(e);
        // For e = 1 this is the empty suffix of amounts below 1000.
        const std::string below = NumberFormatter::GetSuffix(e - 1);
        ASSERT_EQ(NumberFormatter::FormatDouble(power), "1" + suffix) << "1000^" << e;
        ASSERT_EQ(NumberFormatter::FormatDouble(power, true), "1" + suffix) << "1000^" << e;
        // The closest double under the power must keep the smaller suffix. Rounding down shows
        // 999.99; rounding up would show 1000 with that suffix.
        const double justBelow = std::nextafter(power, 0.0);
        // Below 1000 roundDown has no effect, so e = 1 is checked on its own after the loop.
        if (e > 1) {
            ASSERT_EQ(NumberFormatter::FormatDouble(justBelow, true), "999.99" + below) << "below 1000^" << e;
        }
    }
    // Just below 1000 there is no suffix, and the nearest rounding shows 1000.
    EXPECT_EQ(NumberFormatter::FormatDouble(std::nextafter(1000.0, 0.0), true), "1000");
    // The largest double is about 179.769 times 1000^102. The suffix index is 102 - 5 = 97 = 3 *
    // 26 + 19, which is d and t.
    EXPECT_EQ(NumberFormatter::FormatDouble(std::numeric_limits<double>::max()), "179.77dt");
}

TEST(NumberFormatterFormat, OverloadsAreTheTwoDecimalAndTheFixedDecimalForms) {
    EXPECT_EQ(NumberFormatter::FormatDouble(1234.5), NumberFormatter::FormatDouble(1234.5, 0, 2));
    EXPECT_EQ(NumberFormatter::FormatDouble(1234.5, true), NumberFormatter::FormatDouble(1234.5, 0, 2, true));
    // An int as second argument fixes the number of decimals, while a bool in the same place
    // chooses the rounding. 1.2345 at one decimal rounds up to 1.3K.
    EXPECT_EQ(NumberFormatter::FormatDouble(1234.5, 1), "1.3K");
    EXPECT_EQ(NumberFormatter::FormatDouble(1234.5, 1, true), "1.2K");
    EXPECT_EQ(NumberFormatter::FormatDouble(1000, 2), "1.00K");
}

TEST(NumberFormatterFormat, InvalidValuesAndDecimalRangesThrowWithTheirMessage) {
    EXPECT_EQ(FailureOf([] { NumberFormatter::FormatDouble(1, 3, 2); }),
              "Failed to format double, maxDecimals 2 is lower than minDecimals 3");
    EXPECT_EQ(FailureOf([] { NumberFormatter::FormatDouble(std::nan("")); }),
              "Failed to format double, value NaN is invalid");
    EXPECT_EQ(FailureOf([] { NumberFormatter::FormatDouble(std::numeric_limits<double>::infinity()); }),
              "Failed to format double, value Infinity is invalid");
    // The decimal range 5..1 is wrong too, so the message shows that the value is checked first.
    EXPECT_EQ(FailureOf([] { NumberFormatter::FormatDouble(-std::numeric_limits<double>::infinity(), 5, 1); }),
              "Failed to format double, value -Infinity is invalid");
    EXPECT_THROW(NumberFormatter::FormatDouble(1, -1, 2), ArgumentOutOfRangeException);
}

TEST(NumberFormatterHelpers, SuffixesRunFromKThroughZz) {
    // From 5 on the suffix is two letters counted in base 26 from e - 5: 30 gives 25, or az; 31
    // gives 26, or ba; 680 gives 675 = 25 * 26 + 25, or zz, the last one.
    const struct {
        int e;
        const char* suffix;
    } cases[] = {{0, ""},    {1, "K"},   {2, "M"},   {3, "B"},   {4, "T"},
                 {5, "aa"},  {6, "ab"},  {30, "az"}, {31, "ba"}, {680, "zz"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormatter::GetSuffix(c.e), c.suffix) << c.e;
    EXPECT_THROW(NumberFormatter::GetSuffix(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(NumberFormatter::GetSuffix(681), ArgumentOutOfRangeException);
}

TEST(NumberFormatterHelpers, FormatTextHasMinimumZerosThenOptionalDigits) {
    EXPECT_EQ(NumberFormatter::GetFormat(0, 2), "{0:0.##}{1}");
    EXPECT_EQ(NumberFormatter::GetFormat(2, 2), "{0:0.00}{1}");
    EXPECT_EQ(NumberFormatter::GetFormat(1, 3), "{0:0.0##}{1}");
    // With no decimals the point stays in the format text.
    EXPECT_EQ(NumberFormatter::GetFormat(0, 0), "{0:0.}{1}");
    // The same range 3..2 makes FormatDouble throw a NumberFormatterException instead, so callers
    // of the two see different types.
    EXPECT_THROW(NumberFormatter::GetFormat(3, 2), ArgumentOutOfRangeException);
}

TEST(NumberFormatterParse, SuffixedAndPlainNumbersReadBack) {
    // Commas group digits with or without a suffix. Signs, exponents and surrounding spaces appear
    // here on plain numbers. "0zz" must be 0 although 1000^680 is beyond a double, where 0 times
    // infinity would be NaN, and "1e-400" underflows to 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5K", 1500},        {"2aa", 2e15},        {"12", 12},           {"1M", 1e6},
        {"7B", 7e9},           {"3T", 3e12},         {"1ab", 1e18},        {"1az", 1e90},
        {"1ba", 1e93},         {"1,234.5K", 1234500}, {"0.5M", 500000},    {"0K", 0},
        {"0zz", 0},            {"-5000", -5000},     {"1,234.5", 1234.5},  {" 42 ", 42},
        {"+3", 3},             {"1e6", 1e6},         {".5", 0.5},          {"2.", 2},
        {"1e-400", 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the rows expecting 0 prove that a result was assigned.
        double value = -1;
        ASSERT_NO_THROW(value = NumberFormatter::Parse(c.text)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(NumberFormatterParse, EveryFormattedSuffixReadsBackAsItsPower) {
    for (int e = 1; e <= 102; ++e) {
        const std::string suffix = NumberFormatter::GetSuffix(e);
        // Exact equality: a suffix has to stand for the double nearest to its power, with no
        // rounding error from building it up.
        EXPECT_EQ(NumberFormatter::Parse("1" + suffix), Decimal("1e" + std::to_string(3 * e))) << e;
        const double amount = Decimal("2.5e" + std::to_string(3 * e));
        ASSERT_EQ(NumberFormatter::FormatDouble(amount), "2.5" + suffix) << e;
        EXPECT_DOUBLE_EQ(NumberFormatter::Parse("2.5" + suffix), amount) << e;
    }
}

TEST(NumberFormatterParse, UnreadableNumbersAndSuffixesThrowWithTheirMessage) {
    // A readable number followed by letters that form no suffix is blamed on the suffix, the other
    // texts on the number. Suffixes are case-sensitive, so "3k" fails, and "1e" has no exponent
    // digits, which leaves e as a suffix. A sign or a space does not go together with a suffix.
    // "1zz" has a valid suffix, but 1000^680 is 1e2040.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"3k", "Failed to parse string \"3k\", suffix value is invalid"},
        {"1Q", "Failed to parse string \"1Q\", suffix value is invalid"},
        {"1KM", "Failed to parse string \"1KM\", suffix value is invalid"},
        {"1abc", "Failed to parse string \"1abc\", suffix value is invalid"},
        {"1e", "Failed to parse string \"1e\", suffix value is invalid"},
        {"1cA", "Failed to parse string \"1cA\", suffix value is invalid"},  // not an alias of "au"
        {"1Aa", "Failed to parse string \"1Aa\", suffix value is invalid"},
        {"abc", "Failed to parse string \"abc\", numeric value could not be parsed"},
        {"", "Failed to parse string \"\", numeric value could not be parsed"},
        {"1.2.3K", "Failed to parse string \"1.2.3K\", numeric value could not be parsed"},
        {",5K", "Failed to parse string \",5K\", numeric value could not be parsed"},
        {".K", "Failed to parse string \".K\", numeric value could not be parsed"},
        {"-1.5K", "Failed to parse string \"-1.5K\", numeric value could not be parsed"},
        {"1 K", "Failed to parse string \"1 K\", numeric value could not be parsed"},
        {"12abc34", "Failed to parse string \"12abc34\", numeric value could not be parsed"},
        {"NaN", "Failed to parse string \"NaN\", numeric value could not be parsed"},
        {"Infinity", "Failed to parse string \"Infinity\", numeric value could not be parsed"},
        {"1e400", "Failed to parse string \"1e400\", numeric value could not be parsed"},
        {"1zz", "Failed to parse string \"1zz\", numeric value could not be parsed"},  // beyond a double
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf([&] { NumberFormatter::Parse(c.text); }), c.message) << c.text;
}

TEST(NumberFormatterParse, TryParseAnswersFalseAndZeroOnFailure) {
    // Starts at 7, and is set back to 7 below, to show that a failed call writes 0 instead of
    // leaving the old value.
    double value = 7;
    EXPECT_FALSE(NumberFormatter::TryParse("1.2Q", value));
    EXPECT_EQ(value, 0);
    value = 7;
    EXPECT_FALSE(NumberFormatter::TryParse("abc", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(NumberFormatter::TryParse("1.5K", value));
    EXPECT_EQ(value, 1500);
}

} // namespace
