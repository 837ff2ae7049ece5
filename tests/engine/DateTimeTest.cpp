/*
 * Tests the date and time-span types, which both count in whole milliseconds: instants from the
 * Unix epoch, spans as signed lengths. Tables of known values check ISO text, calendar fields and
 * span parts, and a walk from the first instant to the last checks that writing and reading agree.
 * Both types stop at their limits instead of wrapping, while ISO text outside the date range is
 * refused. The clock test swaps the engine's shared time source and has to put it back.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using Engine::DateTime;
using Engine::DayOfWeek;
using Engine::TimeSpan;

namespace {

// Pairs a text with the instant it must give, in milliseconds from 1970-01-01 UTC; earlier
// instants are negative.
struct IsoCase {
    const char* text;
    int64_t unixMs;
};

class IsoParse : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoParse, ConvertsToTheUtcInstant) {
    const auto parsed = DateTime::TryParseIso(GetParam().text);
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_EQ(parsed->ToUnixMs(), GetParam().unixMs) << GetParam().text << " read as " << parsed->ToIso();
}

// The offset is subtracted from the written time: 12:00 at +02:00 is 7200000 ms earlier, 10:00
// UTC. Fraction digits are decimal places, not a count of milliseconds, so .5 is 500 and .12 is
// 120; up to seven are accepted and those past the third are dropped.
INSTANTIATE_TEST_SUITE_P(DateTime, IsoParse, ::testing::Values(
    IsoCase{"2024-03-01T12:00:00Z", 1709294400000},
    IsoCase{"2024-03-01t12:00:00z", 1709294400000},
    IsoCase{"2024-03-01T12:00:00", 1709294400000},           // no zone: UTC
    IsoCase{"2024-03-01 12:00:00Z", 1709294400000},
    IsoCase{"  2024-03-01T12:00:00Z\n", 1709294400000},
    IsoCase{"2024-03-01T12:00Z", 1709294400000},              // no seconds
    IsoCase{"2024-03-01T12:00:00+02:00", 1709287200000},      // 10:00Z
    IsoCase{"2024-03-01T12:00:00-0530", 1709314200000},       // 17:30Z
    IsoCase{"2024-03-01T01:00:00+02", 1709247600000},         // back across the leap day
    IsoCase{"2023-12-31T23:30:00-01:00", 1704069000000},      // forward across the new year
    IsoCase{"2024-03-01T12:00:00.9999999-01:00", 1709298000999}, // truncated, not rounded
    IsoCase{"2024-03-01T12:00:00.5Z", 1709294400500},
    IsoCase{"2024-03-01T12:00:00.12Z", 1709294400120},
    IsoCase{"2024-03-01T12:00:00.1234567Z", 1709294400123},
    IsoCase{"2024-03-01", 1709251200000},                     // a date alone is midnight UTC
    IsoCase{"1969-12-31T23:59:59.999Z", -1},
    IsoCase{"1900-03-01", -2203891200000},
    IsoCase{"0001-01-01T00:00:00Z", DateTime::MinUnixMs},
    IsoCase{"9999-12-31T23:59:59.999Z", DateTime::MaxUnixMs},
    // Offsets that land exactly on either end still read.
    IsoCase{"0001-01-01T01:00:00+01:00", DateTime::MinUnixMs},
    IsoCase{"9999-12-31T21:59:59.999-02:00", DateTime::MaxUnixMs}));

// With the offset taken off, 00:30 at +01:00 is 23:30 on the day before the first one, and 23:00
// at -02:00 is 01:00 on the day after the last.
TEST(DateTime, TryParseIsoRefusesInstantsAnOffsetPushesPastEitherEnd) {
    // Clamping would turn them into other instants without a word.
    for (const char* text : {"0001-01-01T00:30:00+01:00", "0001-01-01T00:00:00+00:01",
                             "9999-12-31T23:00:00-02:00", "9999-12-31T23:59:59.999-00:01"}) {
        EXPECT_FALSE(DateTime::TryParseIso(text).has_value()) << text;
    }
}

// Fields have a fixed width, and a zone needs a time before it. Hour 24, second 60 and an eighth
// fraction digit are refused, as is a space before the Z, although whitespace around the whole
// text is accepted.
TEST(DateTime, TryParseIsoRejectsMalformedText) {
    for (const char* text : {"", "2024", "2024-3-01", "2024-03-1", "24-03-01", "2024/03/01", "2024-02-30",
                             "2023-02-29", "2024-13-01", "2024-00-10", "0000-01-01", "2024-03-01T",
                             "2024-03-01T12", "2024-03-01T24:00:00Z", "2024-03-01T12:60Z", "2024-03-01T12:00:60Z",
                             "2024-03-01T12:00:00.Z", "2024-03-01T12:00:00.12345678Z", "2024-03-01T12:00:00+2",
                             "2024-03-01T12:00:00+02:0", "2024-03-01T12:00:00+020", "2024-03-01T12:00:00+24:00",
                             "2024-03-01T12:00:00+02:60", "2024-03-01Z", "2024-03-01T12:00:00Zjunk",
                             "2024-03-01T12:00:00 Z", "2024-03-01X12:00:00Z", "abcd-ef-gh", "2024-03-01T1a:00Z"}) {
        EXPECT_FALSE(DateTime::TryParseIso(text).has_value()) << text;
    }
}

TEST(DateTime, CalendarFieldsAcrossTheRange) {
    struct Row {
        int64_t unixMs;
        int year, month, day, hour, minute, second, ms;
        DayOfWeek dow;
        int dayOfYear;
    };
    // The row for -1 needs rounding down: dividing toward zero would put it on day 0 with a
    // negative remainder instead of in the last millisecond of 1969. In the leap-day row, 3723004
    // is 1 h 2 min 3 s 4 ms, and day 60 is 31 + 29.
    const Row rows[] = {
        {0, 1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
        {-1, 1969, 12, 31, 23, 59, 59, 999, DayOfWeek::Wednesday, 365},
        {951782400000 + 3723004, 2000, 2, 29, 1, 2, 3, 4, DayOfWeek::Tuesday, 60},
        {-2203891200000, 1900, 3, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 60}, // 1900 is not a leap year
        {1709294400000, 2024, 3, 1, 12, 0, 0, 0, DayOfWeek::Friday, 61},
        {DateTime::MinUnixMs, 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {DateTime::MaxUnixMs, 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
    };
    for (const Row& r : rows) {
        const DateTime t = DateTime::FromUnixMs(r.unixMs);
        SCOPED_TRACE(t.ToIso());
        EXPECT_EQ(t.Year(), r.year);
        EXPECT_EQ(t.Month(), r.month);
        EXPECT_EQ(t.Day(), r.day);
        EXPECT_EQ(t.Hour(), r.hour);
        EXPECT_EQ(t.Minute(), r.minute);
        EXPECT_EQ(t.Second(), r.second);
        EXPECT_EQ(t.Millisecond(), r.ms);
        EXPECT_EQ(t.DayOfWeek(), r.dow);
        EXPECT_EQ(t.DayOfYear(), r.dayOfYear);
        // Runs the same row backwards, so both directions are held to the table and not merely to
        // each other.
        const auto civil = DateTime::FromCivil(r.year, r.month, r.day, r.hour, r.minute, r.second, r.ms);
        ASSERT_TRUE(civil.has_value());
        EXPECT_EQ(civil->ToUnixMs(), r.unixMs);
    }
}

// Walks the whole range in uneven steps: every written instant must read back
// as itself, which fails if the day and civil conversions disagree anywhere.
TEST(DateTime, IsoTextRoundTripsOverTheWholeRange) {
    const int64_t step = 7054321987; // about 81.6 days: lands on every time of day and month in turn
    // Visits about 44,700 instants. The last addition passes the end by less than one step, far
    // from overflowing int64_t.
    for (int64_t ms = DateTime::MinUnixMs; ms <= DateTime::MaxUnixMs; ms += step) {
        const DateTime t = DateTime::FromUnixMs(ms);
        const auto back = DateTime::TryParseIso(t.ToIso());
        // ASSERT stops at the first mismatch, which keeps a broken conversion from reporting
        // thousands of lines.
        ASSERT_TRUE(back.has_value()) << t.ToIso();
        ASSERT_EQ(back->ToUnixMs(), ms) << t.ToIso();
        ASSERT_EQ(DateTime::TryParseIso(t.ToIsoTrimmed())->ToUnixMs(), ms) << t.ToIsoTrimmed();
    }
}

TEST(DateTime, SaturatesAtBothEnds) {
    EXPECT_EQ(DateTime::FromUnixMs(std::numeric_limits<int64_t>::max()).ToIso(), "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(DateTime::FromUnixMs(std::numeric_limits<int64_t>::min()).ToIso(), "0001-01-01T00:00:00.000Z");
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() + TimeSpan(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
    // The lowest int64_t has no positive counterpart, so subtracting cannot simply negate the span
    // and add it. Taking away a hugely negative span moves forward and must stop at the top.
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(std::numeric_limits<int64_t>::min()), DateTime::MaxValue());
    // A default DateTime is the start of year 1, not the Unix epoch.
    EXPECT_EQ(DateTime(), DateTime::MinValue());
}

// ToIso writes three fraction digits even when they are zero. The trimmed form drops trailing
// zeros, and the point with them when nothing is left, but keeps leading ones: 500 gives .5, 7
// gives .007.
TEST(DateTime, IsoWriting) {
    struct Row {
        int64_t unixMs;
        const char* iso;
        const char* trimmed;
    };
    for (const Row& r : {Row{0, "1970-01-01T00:00:00.000Z", "1970-01-01T00:00:00Z"},
                         Row{500, "1970-01-01T00:00:00.500Z", "1970-01-01T00:00:00.5Z"},
                         Row{120, "1970-01-01T00:00:00.120Z", "1970-01-01T00:00:00.12Z"},
                         Row{10007, "1970-01-01T00:00:10.007Z", "1970-01-01T00:00:10.007Z"},
                         Row{1709294400000, "2024-03-01T12:00:00.000Z", "2024-03-01T12:00:00Z"},
                         Row{DateTime::MinUnixMs, "0001-01-01T00:00:00.000Z", "0001-01-01T00:00:00Z"}}) {
        const DateTime t = DateTime::FromUnixMs(r.unixMs);
        EXPECT_EQ(t.ToIso(), r.iso);
        EXPECT_EQ(t.ToIsoTrimmed(), r.trimmed);
    }
}

TEST(DateTime, ArithmeticWithSpans) {
    const DateTime a = *DateTime::TryParseIso("2024-02-28T23:00:00Z");
    const DateTime b = *DateTime::TryParseIso("2024-03-01T01:30:00Z");
    const TimeSpan diff = b - a;
    // 2024 is a leap year: one day leads from 28 February 23:00 to 29 February 23:00, then 2 h 30
    // min to 01:30 on 1 March. That makes 26.5 hours, negative when the operands are swapped.
    EXPECT_EQ(diff, TimeSpan::FromParts(1, 2, 30, 0));
    EXPECT_EQ(a + diff, b);
    EXPECT_EQ(b - diff, a);
    EXPECT_EQ((a - b).TotalHours(), -26.5);
    EXPECT_EQ(b.Date().ToIso(), "2024-03-01T00:00:00.000Z");
    EXPECT_EQ(b.TimeOfDay(), TimeSpan::FromMinutes(90));
    EXPECT_EQ(a.AddDays(1).Day(), 29);
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29).has_value());
    EXPECT_TRUE(DateTime::FromCivil(2024, 2, 29).has_value());
}

TEST(DateTime, UtcNowReadsTheEngineClock) {
    auto clock = std::make_shared<Engine::ManualClockSource>(1709294400000);
    Engine::Clock::SetSource(clock);
    const DateTime before = DateTime::UtcNow();
    // Advance takes milliseconds, so this moves the clock by 90 seconds, with no real waiting.
    clock->Advance(90 * 1000);
    EXPECT_EQ(DateTime::UtcNow() - before, TimeSpan::FromSeconds(90));
    EXPECT_EQ(before.ToIsoTrimmed(), "2024-03-01T12:00:00Z");
    // The source is shared by the whole process, so the manual clock must not stay installed for
    // later tests.
    Engine::Clock::SetSource(nullptr);
}

TEST(TimeSpan, PartsCarryTheSignOfTheSpan) {
    struct Row {
        TimeSpan span;
        int64_t days, hours, minutes, seconds, ms;
        const char* text;
    };
    // Parts are cut toward zero and share the sign of the whole: -49.5 hours is -2 days, -1 hour
    // and -30 minutes. Mixed signs are summed first, so -59 s and 999 ms make -58001 ms, read as
    // -58 s and -1 ms. The text has a single minus in front and shows days and milliseconds only
    // when they are not zero.
    const Row rows[] = {
        {TimeSpan::FromMinutes(-90), 0, -1, -30, 0, 0, "-01:30:00"},
        {TimeSpan::FromParts(-1, -2, -3, -4, -5), -1, -2, -3, -4, -5, "-1.02:03:04.005"},
        {TimeSpan(-1), 0, 0, 0, 0, -1, "-00:00:00.001"},
        {TimeSpan::FromParts(0, 0, 0, -59, 999), 0, 0, 0, -58, -1, "-00:00:58.001"},
        {TimeSpan::FromParts(2, 3, 4, 5, 600), 2, 3, 4, 5, 600, "2.03:04:05.600"},
        {TimeSpan::FromHours(-49.5), -2, -1, -30, 0, 0, "-2.01:30:00"},
        {TimeSpan::Zero(), 0, 0, 0, 0, 0, "00:00:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.span.Days(), r.days);
        EXPECT_EQ(r.span.Hours(), r.hours);
        EXPECT_EQ(r.span.Minutes(), r.minutes);
        EXPECT_EQ(r.span.Seconds(), r.seconds);
        EXPECT_EQ(r.span.Milliseconds(), r.ms);
        EXPECT_EQ(r.span.ToString(), r.text);
        EXPECT_EQ((-r.span).Days(), -r.days);
        EXPECT_EQ(r.span.Duration(), r.span < TimeSpan::Zero() ? -r.span : r.span);
    }
}

TEST(TimeSpan, TotalsAreFractionalAndSigned) {
    const TimeSpan span = TimeSpan::FromMinutes(-90);
    // Totals express the whole span in one unit, unlike the parts: 90 of the 1440 minutes in a day
    // is 1/16.
    EXPECT_DOUBLE_EQ(span.TotalDays(), -1.0 / 16);
    EXPECT_DOUBLE_EQ(span.TotalHours(), -1.5);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), -90);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), -5400);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), -5400000);
    // 1234.6 ms becomes 1235, so fractions of a millisecond are rounded here, whereas the ISO
    // reader cuts them off.
    EXPECT_EQ(TimeSpan::FromSeconds(1.2346).ToMilliseconds(), 1235);
    EXPECT_EQ(TimeSpan::FromSeconds(-2.5).ToMilliseconds(), -2500);
}

TEST(TimeSpan, ArithmeticSaturatesInsteadOfOverflowing) {
    const TimeSpan max(std::numeric_limits<int64_t>::max());
    const TimeSpan min(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(max + TimeSpan(1), max);
    EXPECT_EQ(min - TimeSpan(1), min);
    // The exact result would be one more than int64_t can hold, so it stops at the maximum.
    EXPECT_EQ(-min, max);
    // Converting a double this large to int64_t is undefined in C++, so the limit has to be
    // applied before the cast.
    EXPECT_EQ(TimeSpan::FromDays(1e300), max);
    EXPECT_EQ(TimeSpan::FromDays(-1e300), min);
    // NaN compares false with both limits, so a range check alone would not catch it; the expected
    // answer is a zero span.
    EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), TimeSpan::Zero());
    // The overflow here comes from turning days into milliseconds, before the extra hour is added.
    EXPECT_EQ(TimeSpan::FromParts(std::numeric_limits<int64_t>::max(), 1, 0, 0), max);
    // Writing the text needs the size without its sign, which for this value does not fit in
    // int64_t.
    EXPECT_FALSE(min.ToString().empty());
}

} // namespace
