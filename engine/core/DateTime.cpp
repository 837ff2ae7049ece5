/*
 * Does the arithmetic behind durations and UTC instants, both held as one signed 64-bit count of
 * milliseconds. Duration results go through the saturating helpers, and instants moved by a
 * duration are then clamped to years 1 to 9999. Calendar fields are not stored: each getter floors
 * the count to a day number and converts that to a date, while building or parsing a date runs the
 * inverse conversion. The only shared state is the optional fixed local offset, guarded by a
 * mutex.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Time.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <cstdio>
#include <limits>

namespace Engine {
namespace {

constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();

// A sum can only overflow when both operands have the same sign, so the sign of b alone tells
// which end to clamp to.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? Int64Max : Int64Min;
    return result;
}

// A difference overflows only when the signs differ (0 counting as positive), so subtracting a
// negative b can only run past the top: 0 - Int64Min gives Int64Max.
int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? Int64Max : Int64Min;
    return result;
}

// An overflowing product has no zero factor, so unequal signs mean it ran past the negative end.
int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? Int64Min : Int64Max;
    return result;
}

TimeSpan FromScaled(double value, double msPerUnit) {
    const double ms = value * msPerUnit;
    // NaN fails both range tests below and would reach llround, whose result is then unspecified;
    // it becomes a zero span instead.
    if (std::isnan(ms)) return TimeSpan::Zero();
    // 2^63 is exactly representable; anything at or past it saturates.
    if (ms >= 9223372036854775808.0) return TimeSpan(Int64Max);
    if (ms <= -9223372036854775808.0) return TimeSpan(Int64Min);
    // Halves round away from zero: 1.0625 s is 1062.5 ms and gives 1063, and -1.0625 s gives
    // -1063.
    return TimeSpan(std::llround(ms));
}

// Division rounding down instead of toward zero, for a positive b. One millisecond before the
// epoch must fall on day -1: -1 / 86400000 is 0 with remainder -1, so the quotient is lowered to
// -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's
// days_from_civil: shifts the year to start in March so the leap day is last).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    // An era is 400 years, after which the calendar repeats, and holds 146097 days. For 1970-01-01
    // the shifted year is 1969, so era is 4 and yoe 369.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March = 0, and (153 * month + 2) / 5 is the number of days before that
    // month: 31 for April, 61 for May. 1 January is month 10, giving doy 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For the epoch, 4 * 146097 + 135080 -
    // 719468 is 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, and the two must keep the same March-based year and the same 719468
// shift. Day 0 becomes era 4, doe 135080, yoe 369, doy 306, and so 1970-01-01.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. The last term matters only
    // on the era's final day, 146096, which would otherwise come out as year 400 instead of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// A cursor over the ISO text; every reader answers false on a mismatch.
struct IsoReader {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Reads exactly count digits. On failure pos stays where it was, but value may already have
    // been overwritten.
    bool Digits(int count, int& value) {
        if (pos + static_cast<size_t>(count) > text.size()) return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text[pos + static_cast<size_t>(i)];
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        pos += static_cast<size_t>(count);
        return true;
    }
    bool Expect(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The width is a minimum, so longer values are not cut. 24 bytes hold any 64-bit number with its
// sign and terminator at the small widths used here.
void AppendPadded(std::string& out, int64_t value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    out += buffer;
}

} // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
    // Clamping happens at each step, so once the days term saturates, later parts of the opposite
    // sign count back from the limit, not from the true total.
    int64_t total = SaturatingMul(days, MsPerDay);
    total = SaturatingAdd(total, SaturatingMul(hours, MsPerHour));
    total = SaturatingAdd(total, SaturatingMul(minutes, MsPerMinute));
    total = SaturatingAdd(total, SaturatingMul(seconds, MsPerSecond));
    return TimeSpan(SaturatingAdd(total, milliseconds));
}

TimeSpan TimeSpan::FromSeconds(double seconds) { return FromScaled(seconds, MsPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromScaled(minutes, MsPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return FromScaled(hours, MsPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return FromScaled(days, MsPerDay); }

TimeSpan TimeSpan::Duration() const { return _ms < 0 ? -*this : *this; }

// Int64Min has no positive counterpart, so it maps to Int64Max. Duration() relies on this.
TimeSpan TimeSpan::operator-() const { return TimeSpan(_ms == Int64Min ? Int64Max : -_ms); }
TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SaturatingAdd(_ms, other._ms)); }
TimeSpan TimeSpan::operator-(TimeSpan other) const { return TimeSpan(SaturatingSub(_ms, other._ms)); }

std::string TimeSpan::ToString() const {
    std::string out;
    if (_ms < 0) out += '-';
    // Parts are negated one by one: negating the whole span could overflow.
    const auto abs = [](int64_t v) { return v < 0 ? -v : v; };
    // The sign is already written and the parts all carry it, so each is made positive: -90061001
    // ms gives "-1.01:01:01.001".
    if (Days() != 0) {
        out += std::to_string(abs(Days()));
        out += '.';
    }
    AppendPadded(out, abs(Hours()), 2);
    out += ':';
    AppendPadded(out, abs(Minutes()), 2);
    out += ':';
    AppendPadded(out, abs(Seconds()), 2);
    if (Milliseconds() != 0) {
        out += '.';
        AppendPadded(out, abs(Milliseconds()), 3);
    }
    return out;
}

// ---- DateTime ----

DateTime DateTime::FromUnixMs(int64_t unixMs) {
    // The clamp keeps the year within 1 to 9999, which the int casts in CivilFromDays and the
    // four-digit year in ToIso count on. The private constructor does not check, so its other
    // callers must pass a value already in range.
    if (unixMs < MinUnixMs) return DateTime(MinUnixMs);
    if (unixMs > MaxUnixMs) return DateTime(MaxUnixMs);
    return DateTime(unixMs);
}

DateTime DateTime::UtcNow() { return FromUnixMs(Clock::UtcNowMs()); }

namespace {

std::mutex localOffsetMutex;
std::optional<TimeSpan> fixedLocalOffset;

} // namespace

TimeSpan DateTime::LocalOffset() {
    {
        // The lock covers only the read of the fixed offset and is released before the system zone
        // is asked.
        std::lock_guard lock(localOffsetMutex);
        if (fixedLocalOffset) return *fixedLocalOffset;
    }
    const std::time_t seconds = static_cast<std::time_t>(Clock::UtcNowMs() / TimeSpan::MsPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero();
    // tm_gmtoff is in seconds east of UTC, so zones west of it give a negative span.
    return TimeSpan::FromMilliseconds(static_cast<int64_t>(local.tm_gmtoff) * 1000);
}

void DateTime::SetLocalOffset(std::optional<TimeSpan> offset) {
    std::lock_guard lock(localOffsetMutex);
    fixedLocalOffset = offset;
}

DateTime DateTime::LocalNow() { return UtcNow() + LocalOffset(); }

DateTime DateTime::LocalToUtc() const { return *this - LocalOffset(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 means no day can be valid in such a month, and keeps the table index in bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return {};
    // The checks above bound the result to MinUnixMs..MaxUnixMs, so it needs no clamp. A leap
    // second (second 60) is refused.
    const int64_t ms = DaysFromCivil(year, month, day) * TimeSpan::MsPerDay + hour * TimeSpan::MsPerHour +
                       minute * TimeSpan::MsPerMinute + second * TimeSpan::MsPerSecond + millisecond;
    return DateTime(ms);
}

std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

    IsoReader r{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!r.Digits(4, year) || !r.Expect('-') || !r.Digits(2, month) || !r.Expect('-') || !r.Digits(2, day)) return {};

    int64_t offsetMs = 0;
    if (!r.AtEnd()) {
        const char sep = r.Peek();
        if (sep != 'T' && sep != 't' && sep != ' ') return {};
        ++r.pos;
        if (!r.Digits(2, hour) || !r.Expect(':') || !r.Digits(2, minute)) return {};
        // Seconds are optional, and a fraction is accepted only after them.
        if (r.Expect(':')) {
            if (!r.Digits(2, second)) return {};
            if (r.Expect('.') || r.Expect(',')) {
                int digits = 0;
                int fraction = 0;
                while (IsoReader::IsDigit(r.Peek())) {
                    if (++digits > 7) return {};
                    // Only the first three digits matter: the rest is truncated.
                    if (digits <= 3) fraction = fraction * 10 + (r.Peek() - '0');
                    ++r.pos;
                }
                if (digits == 0) return {};
                // Scales short fractions up to milliseconds: ".5" reads as 5 and becomes 500.
                for (int i = digits; i < 3; ++i) fraction *= 10;
                millisecond = fraction;
            }
        }
        if (r.Expect('Z') || r.Expect('z')) {
            // UTC
        } else if (r.Peek() == '+' || r.Peek() == '-') {
            const int sign = r.Peek() == '-' ? -1 : 1;
            ++r.pos;
            int offHours = 0, offMinutes = 0;
            if (!r.Digits(2, offHours)) return {};
            // After the hours come ":mm", "mm" or the end of the text; a lone "+02" leaves the
            // minutes at 0.
            if (r.Expect(':')) {
                if (!r.Digits(2, offMinutes)) return {};
            } else if (!r.AtEnd() && !r.Digits(2, offMinutes)) {
                return {};
            }
            if (offHours > 23 || offMinutes > 59) return {};
            // The sign applies to hours and minutes together. "2024-03-01T01:00+02:00" has an
            // offset of 7200000 ms and becomes 23:00 UTC on 29 February.
            offsetMs = sign * (offHours * TimeSpan::MsPerHour + offMinutes * TimeSpan::MsPerMinute);
        }
        if (!r.AtEnd()) return {};
    }

    const auto local = FromCivil(year, month, day, hour, minute, second, millisecond);
    if (!local) return {};
    // Local time minus its offset is the UTC instant; one the offset pushes
    // past the first or last representable instant is refused, not clamped.
    const int64_t utcMs = local->_unixMs - offsetMs;
    if (utcMs < MinUnixMs || utcMs > MaxUnixMs) return {};
    return DateTime(utcMs);
}

int64_t DateTime::DaysSinceEpoch() const { return FloorDiv(_unixMs, TimeSpan::MsPerDay); }
// Since the day number is floored, this lies in 0..86399999 even before 1970, so the time getters
// can use plain division and remainder.
int64_t DateTime::MsOfDay() const { return _unixMs - DaysSinceEpoch() * TimeSpan::MsPerDay; }

int DateTime::Year() const { return CivilFromDays(DaysSinceEpoch()).year; }
int DateTime::Month() const { return CivilFromDays(DaysSinceEpoch()).month; }
int DateTime::Day() const { return CivilFromDays(DaysSinceEpoch()).day; }
int DateTime::Hour() const { return static_cast<int>(MsOfDay() / TimeSpan::MsPerHour); }
int DateTime::Minute() const { return static_cast<int>(MsOfDay() / TimeSpan::MsPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(MsOfDay() / TimeSpan::MsPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(MsOfDay() % 1000); }

DayOfWeek DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const int64_t index = (DaysSinceEpoch() % 7 + 7 + 4) % 7;
    return static_cast<::Engine::DayOfWeek>(index);
}

int DateTime::DayOfYear() const {
    const Civil c = CivilFromDays(DaysSinceEpoch());
    // Counts from 1: 1 March 2024 is day 61.
    return static_cast<int>(DaysSinceEpoch() - DaysFromCivil(c.year, 1, 1)) + 1;
}

// Cannot fall below the minimum, because MinUnixMs is itself a midnight.
DateTime DateTime::Date() const { return DateTime(DaysSinceEpoch() * TimeSpan::MsPerDay); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(MsOfDay()); }

std::string DateTime::ToIso() const {
    const Civil c = CivilFromDays(DaysSinceEpoch());
    std::string out;
    out.reserve(24);
    AppendPadded(out, c.year, 4);
    out += '-';
    AppendPadded(out, c.month, 2);
    out += '-';
    AppendPadded(out, c.day, 2);
    out += 'T';
    AppendPadded(out, Hour(), 2);
    out += ':';
    AppendPadded(out, Minute(), 2);
    out += ':';
    AppendPadded(out, Second(), 2);
    out += '.';
    AppendPadded(out, Millisecond(), 3);
    out += 'Z';
    return out;
}

std::string DateTime::ToIsoTrimmed() const {
    std::string out = ToIso();
    out.pop_back(); // 'Z'
    while (out.back() == '0') out.pop_back();
    // A zero fraction has lost its digits by now and leaves a bare '.'. That same '.' stops the
    // loop above from eating into the seconds.
    if (out.back() == '.') out.pop_back();
    out += 'Z';
    return out;
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Two clamps in turn: the sum is first kept within 64 bits, then within the calendar range, so
    // MaxValue() plus a day stays MaxValue().
    return FromUnixMs(SaturatingAdd(_unixMs, span.ToMilliseconds()));
}

DateTime DateTime::operator-(TimeSpan span) const {
    return FromUnixMs(SaturatingSub(_unixMs, span.ToMilliseconds()));
}

} // namespace Engine
