/*
 * Tests the time helpers in three groups: a clock that can be set from outside, conversions
 * between date-times, Unix times and ISO text, and the display of durations in the current
 * language. The clock takes whole seconds from the time it is given and adds a running counter, so
 * the expected values follow from how far a test has stepped the runtime. Clock and term data are
 * both shared by the whole process, so their fixtures clear them before and after each test.
 */
#include "kernel/DateTimeUtility.h"

#include "KernelServicesTestSupport.h"

#include "engine/core/DateTime.h"
#include "engine/text/Localization.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using Brasswick::Core::DateTimeUtility;
using Engine::DateTime;
using Engine::TimeSpan;
using KernelServicesTest::LogRecorder;
using KernelServicesTest::SteppedRuntime;
using TimeComponent = Brasswick::Core::DateTimeUtility::TimeComponent;

namespace {

// Counted in the log by this wording, so a change to the message has to be made here too.
constexpr std::string_view NotSetWarning =
    "[DateTimeUtility] You haven't setup the time coming from another source by the method SetTime. We are going "
    "to use the system time as DateTime.UtcNow in this case.";

// Unit words in a left-to-right and a right-to-left language. The Hebrew
// words are single letters, so their display form is the letter itself.
constexpr std::string_view UnitTerms = R"({
  "languages": [{"code": "en", "name": "English"}, {"code": "he", "name": "Hebrew"}],
  "terms": {
    "TXT_TIME_D": {"en": "d", "he": "י"},
    "TXT_TIME_H": {"en": "h", "he": "ש"},
    "TXT_TIME_M": {"en": "m", "he": "ד"},
    "TXT_TIME_S": {"en": "s", "he": "נ"},
    "TXT_TIME_MS": {"en": "ms"}
  }
})";

// The result is dereferenced without a check, so pass only dates that exist in the calendar.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    return *DateTime::FromCivil(year, month, day, hour, minute, second, millisecond);
}

// A fresh trusted clock on the stepped engine clock, for each test.
class DateTimeUtilityClock : public ::testing::Test {
protected:
    // A time set by an earlier test would otherwise silence the warning and shift the results.
    void SetUp() override { DateTimeUtility::Reset(); }
    void TearDown() override { DateTimeUtility::Reset(); }

    // Asks the runtime each time instead of keeping the reference, since a test may replace the
    // stepped clock.
    Engine::ManualClockSource& device() { return *Engine::Runtime::Instance().SteppedClock(); }

    SteppedRuntime runtime;
    LogRecorder log;
};

TEST_F(DateTimeUtilityClock, BeforeItIsSetTheDeviceClockIsUsedWithAWarningEachTime) {
    runtime.Step(12750);
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), DateTime::UtcNow());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, NotSetWarning), 1);

    // Not set yet: a change of the device clock is followed, and warned about
    // again. The answer is the device's whole seconds with the counter's
    // fraction (13.75 s after this step).
    device().SetUtc(At(2030, 5, 5, 8).ToUnixMs() + 200);
    runtime.Step(1000);
    // The device stands at 08:00:01.200 after the step. Its .200 is dropped and the counter's .750
    // takes its place, which gives 08:00:01.750.
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), At(2030, 5, 5, 8, 0, 1, 750));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, NotSetWarning), 2);
}

TEST_F(DateTimeUtilityClock, ASetTimeAdvancesWithTheCounterAndIgnoresTheDeviceClock) {
    // Traced: at 12.75 s on the counter the start becomes 12:00:00 - 12 s = 11:59:48. At 15.25 s
    // the clock reads 12:00:03.250, so the counter's fraction at the moment of setting is part of
    // the answer: 3250 ms and not the 2500 ms stepped.
    const DateTime server = At(2025, 6, 1, 12, 0, 0);
    runtime.Step(12750);
    ASSERT_FLOAT_EQ(DateTimeUtility::RealtimeSinceStartup(), 12.75f);
    DateTimeUtility::SetUtcTime(server);
    runtime.Step(2500); // the counter reads 15.25 s

    // The start keeps whole seconds (server - 12 s), the counter adds 15.25 s.
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(3250));
    EXPECT_EQ(DateTimeUtility::TimeInMilliseconds(), server.ToUnixMs() + 3250);

    // Moves the device clock back by more than 24 years; once a time is set, this must change
    // nothing.
    device().SetUtc(At(2001, 1, 1).ToUnixMs());
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(3250));
    // The warning belongs to the unset clock alone, so none is expected in this test.
    EXPECT_EQ(log.Total(Engine::LogLevel::Warning), 0);
}

TEST_F(DateTimeUtilityClock, SettingKeepsOnlyWholeSecondsOfTheGivenTime) {
    const DateTime server = At(2025, 6, 1, 12, 0, 0);
    runtime.Step(12750);
    // The .400 is lost, so the start is again 11:59:48 and the answer 12:00:00.750.
    DateTimeUtility::SetUtcTime(server + TimeSpan(400));
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(750));

    // Unix seconds set the same clock; a later set replaces the earlier one.
    DateTimeUtility::SetUtcTime(DateTimeUtility::TotalSeconds(server) + 60);
    // One minute later than above, with the same .750 from the counter, which has not moved in
    // between.
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(60750));
}

TEST_F(DateTimeUtilityClock, TheCounterGoesOnWhenTheEngineClockIsReplaced) {
    const DateTime server = At(2025, 6, 1, 12, 0, 0);
    DateTimeUtility::SetUtcTime(server);
    runtime.Step(5000);
    // An ASSERT, because the checks after the clock change mean nothing if this starting value is
    // wrong.
    ASSERT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(5000));
    // A fresh stepped clock starts its monotonic reading at zero again: the
    // counter neither runs back nor jumps, and moves on with the new clock.
    Engine::Runtime::Instance().UseSteppedClock();
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(5000));
    runtime.Step(1000);
    EXPECT_EQ(DateTimeUtility::GetUtcTime(), server + TimeSpan(6000));
}

// The runtime is not stepped here, so every remaining time is measured from the server time
// itself. Fractions are cut toward zero: 90.7 s gives 90 and -5.5 s gives -5, not -6. A time
// already past stays negative by default, and passing false turns it into zero.
TEST_F(DateTimeUtilityClock, RemainingTimeIsWholeSecondsAndClampsToZeroOnRequest) {
    const DateTime server = At(2025, 6, 1, 12, 0, 0);
    DateTimeUtility::SetUtcTime(server);

    EXPECT_EQ(DateTimeUtility::UtcTimeRemaining(server + TimeSpan(90'700)), TimeSpan(90'000));
    EXPECT_EQ(DateTimeUtility::UtcSecondsRemaining(server + TimeSpan(90'700)), 90);
    EXPECT_EQ(DateTimeUtility::UtcTimeRemaining(server - TimeSpan(5'500)), TimeSpan(-5'000));
    EXPECT_EQ(DateTimeUtility::UtcTimeRemaining(server - TimeSpan(5'500), false), TimeSpan::Zero());
    EXPECT_EQ(DateTimeUtility::UtcSecondsRemaining(server - TimeSpan(5'500)), -5);

    // An end that never comes stays in the future instead of wrapping around.
    EXPECT_EQ(DateTimeUtility::UtcSecondsRemaining(DateTime::MaxValue()), std::numeric_limits<int32_t>::max());
    // The distance to either end of the calendar is tens of billions of seconds, far beyond the
    // 2,147,483,647 an int32_t can hold, so the result must stop at the limit with its sign kept.
    EXPECT_EQ(DateTimeUtility::UtcSecondsRemaining(DateTime::MinValue()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(DateTimeUtility::UtcTimeRemaining(DateTime::MinValue(), false), TimeSpan::Zero());
}

TEST(DateTimeUtilityConversions, DateTimesAndUnixTimesConvertBothWays) {
    const DateTime epoch = DateTimeUtility::Epoch();
    EXPECT_EQ(epoch.ToIso(), "1970-01-01T00:00:00.000Z");
    const DateTime later = At(2025, 6, 1, 12, 30, 15, 999);

    // Seconds drop the .999 instead of rounding up; the millisecond forms below keep it.
    EXPECT_EQ(DateTimeUtility::TotalSeconds(later), 1748781015);
    EXPECT_EQ(DateTimeUtility::TotalSeconds(epoch - TimeSpan(1500)), -1); // toward zero
    EXPECT_EQ(DateTimeUtility::ConvertToUnixTime(later), 1748781015999);
    EXPECT_EQ(DateTimeUtility::GetUnixTimeInMilliseconds(later), 1748781015999);
    EXPECT_EQ(DateTimeUtility::ToDateTime(1748781015999), later);
    EXPECT_EQ(DateTimeUtility::UnixTimeMillToDateTime(-1), epoch - TimeSpan(1));
    EXPECT_EQ(DateTimeUtility::UnixTimeToDateTimeFromSeconds(1748781015), At(2025, 6, 1, 12, 30, 15));
    // This many seconds would overflow 64 bits when multiplied into milliseconds, so the limit has
    // to be applied before that step.
    EXPECT_EQ(DateTimeUtility::UnixTimeToDateTimeFromSeconds(std::numeric_limits<int64_t>::max()),
              DateTime::MaxValue());
    EXPECT_EQ(DateTimeUtility::ToDateTime(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
}

// An offset is subtracted to reach UTC: 12:00 at +02:00 is 10:00, and 12:00 at -05:30 is 17:30.
// Text without an offset is read as UTC, and a date alone means its midnight. Text that is no
// date, or names a day that does not exist such as 30 February, gives no value.
TEST(DateTimeUtilityConversions, ParsedTimesApplyTheirOffset) {
    const struct {
        const char* text;
        std::optional<DateTime> time;
    } cases[] = {
        {"2025-06-01T12:00:00+02:00", At(2025, 6, 1, 10)},
        {"2025-06-01T12:00:00-05:30", At(2025, 6, 1, 17, 30)},
        {"2025-06-01T12:00:00Z", At(2025, 6, 1, 12)},
        {"2025-06-01T12:00:00.250", At(2025, 6, 1, 12, 0, 0, 250)},
        {"2025-06-01", At(2025, 6, 1)},
        {"yesterday", std::nullopt},
        {"2025-02-30T00:00:00Z", std::nullopt},
        // Past the first or last instant once the offset applies: refused, not clamped.
        {"0001-01-01T00:30:00+01:00", std::nullopt},
        {"9999-12-31T23:00:00-02:00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeUtility::Parse(c.text), c.time) << c.text;
}

// Duration texts in the current language of the process-wide term data.
class DateTimeUtilityText : public ::testing::Test {
protected:
    // The manager is a single shared instance, so terms left by other tests go first. A failed
    // ASSERT in SetUp keeps the test body from running with the wrong words.
    void SetUp() override {
        localization().Clear();
        ASSERT_TRUE(localization().LoadFromJsonText(UnitTerms, "units.json"));
        ASSERT_EQ(localization().CurrentLanguage(), "en");
    }
    void TearDown() override { localization().Clear(); }
    static Engine::LocalizationManager& localization() { return Engine::LocalizationManager::Instance(); }
};

// One row of the table below: the span, the smallest unit to show, the text between parts and the
// expected result.
struct DurationCase {
    TimeSpan span;
    TimeComponent minimumTime;
    const char* separator;
    const char* text;
};

// Zero parts are left out even between others, so 1 day, 0 hours, 5 minutes and 3 seconds reads
// "1d 5m 3s". What lies below the smallest unit is cut, not rounded: 23 hours shown down to days
// gives no text. Days are the largest unit and keep counting, as in "400d", and negative spans
// show nothing.
TEST_F(DateTimeUtilityText, DurationsShowTheirNonZeroPartsDownToTheSmallestUnit) {
    const DurationCase cases[] = {
        {TimeSpan::FromParts(1, 0, 5, 3), TimeComponent::Seconds, " ", "1d 5m 3s"},
        {TimeSpan::FromParts(0, 0, 5, 3), TimeComponent::Seconds, ", ", "5m, 3s"},
        {TimeSpan::FromParts(400, 23, 59, 59, 999), TimeComponent::Seconds, "", "400d23h59m59s"},
        {TimeSpan::FromParts(0, 0, 0, 1, 500), TimeComponent::Milliseconds, " ", "1s 500ms"},
        {TimeSpan::FromParts(0, 0, 0, 1, 500), TimeComponent::Seconds, " ", "1s"},
        {TimeSpan::FromParts(2, 3, 4, 5), TimeComponent::Hours, " ", "2d 3h"},
        {TimeSpan::FromParts(0, 23, 0, 0), TimeComponent::Days, " ", ""},
        {TimeSpan::FromParts(0, 0, 0, 0, 999), TimeComponent::Seconds, " ", ""},
        {TimeSpan::Zero(), TimeComponent::Milliseconds, " ", ""},
        {TimeSpan::FromParts(0, -1, -2, -3), TimeComponent::Seconds, " ", ""},
    };
    for (const DurationCase& c : cases)
        EXPECT_EQ(DateTimeUtility::GetFormatedTime(c.span, c.minimumTime, c.separator), c.text)
            << c.span.ToString() << " down to " << static_cast<int>(c.minimumTime);

    // Without further arguments the parts go down to seconds and stand together with no separator.
    EXPECT_EQ(DateTimeUtility::GetFormatedTime(TimeSpan::FromParts(0, 1, 2, 5)), "1h2m5s");
    // A plain number is a count of seconds: 3725 = 3600 + 2 * 60 + 5.
    EXPECT_EQ(DateTimeUtility::GetFormatedTime(3725), "1h2m5s");
    // 90061 s is one day, one hour, one minute and one second; the last is below the requested
    // minutes and is dropped.
    EXPECT_EQ(DateTimeUtility::GetFormatedTime(90061, TimeComponent::Minutes, " "), "1d 1h 1m");
}

// The second unit is the one directly below the largest, not the next that has a value: 3 days, 0
// hours and 59 minutes gives "3d" and not "3d 59m".
TEST_F(DateTimeUtilityText, TwoValueTimeShowsTheTwoLargestUnits) {
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::FromParts(1, 1, 1, 1), "1d 1h"},
        {TimeSpan::FromParts(3, 0, 59, 59), "3d"},
        {TimeSpan::FromParts(0, 5, 30, 59), "5h 30m"},
        {TimeSpan::FromParts(0, 0, 12, 7, 900), "12m 7s"},
        {TimeSpan::FromParts(0, 0, 0, 59), "59s"},
        {TimeSpan::Zero(), ""},
        {TimeSpan::FromParts(-1, 0, 0, 0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeUtility::GetTwoValueTime(c.span, " "), c.text) << c.span.ToString();
    EXPECT_EQ(DateTimeUtility::GetTwoValueTime(TimeSpan::FromParts(1, 1, 1, 1)), "1d1h");
}

// Both the order of the parts and the order inside each part are reversed: 1 day, 5 minutes and 3
// seconds starts with the seconds, each word standing before its number. The two-value form still
// picks the two largest units, here days and hours, and only then turns them round.
TEST_F(DateTimeUtilityText, RightToLeftLanguagesPutTheWordFirstAndTheSmallestPartFirst) {
    ASSERT_TRUE(localization().SetCurrentLanguage("he"));
    EXPECT_EQ(DateTimeUtility::GetFormatedTime(TimeSpan::FromParts(1, 0, 5, 3), TimeComponent::Seconds, " "),
              "נ3 ד5 י1");
    EXPECT_EQ(DateTimeUtility::GetTwoValueTime(TimeSpan::FromParts(2, 7, 1, 1), " "), "ש7 י2");
    // A unit word missing in the language shows as its key.
    EXPECT_EQ(DateTimeUtility::GetFormatedTime(TimeSpan::FromParts(0, 0, 0, 4, 250), TimeComponent::Milliseconds),
              "TXT_TIME_MS250נ4");
}

// Clears the terms that SetUp loaded. The text keeps the left-to-right order, number before word,
// when no language is loaded.
TEST_F(DateTimeUtilityText, UnitWordsComeFromTheTermData) {
    localization().Clear();
    // Without any term data every unit word is its key.
    EXPECT_EQ(DateTimeUtility::GetTwoValueTime(TimeSpan::FromParts(0, 2, 3, 0), "-"), "2TXT_TIME_H-3TXT_TIME_M");
}

} // namespace
