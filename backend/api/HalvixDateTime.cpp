/*
 * Converts date-times between ticks, Unix milliseconds and ISO 8601 text. The ticks hold the clock
 * time as written, not the instant: ToString prints them directly with the offset beside them,
 * while ToUnixMs and ToDateTime go through UtcTicks, which takes the offset off. The factories and
 * TryParse all build their value in FromTicks, which keeps the range and the offset rule in one
 * place. Calendar dates are worked out in days since 1970 and shifted by kEpochDays to the tick
 * origin.
 */
#include "backend/api/HalvixDateTime.h"

#include <algorithm>
#include <cctype>

namespace Brasswick::Core::Halvix::Common {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = HalvixDateTime::UnixEpochTicks / HalvixDateTime::TicksPerDay;

// Proleptic Gregorian calendar (Howard Hinnant's algorithms), days since 1970-01-01.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that the leap day comes last and does not shift the other
    // months. January and February belong to the year before.
    y -= m <= 2;
    // Integer division truncates toward zero; the shift by 399 makes it round down for negative
    // years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 61 for May, 337 for February.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 2024-03-01 the era is 5 and doe is 8766, so the result is 730485 + 8766 - 719468 = 19783.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: 19783 gives era 5, doe 8766, yoe 24 and doy 0, which is 2024-03-01
// again.
void CivilFromDays(int64_t z, int64_t& year, unsigned& month, unsigned& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out before dividing by 365. Day 1460, the 29 February that closes
    // year 3 of the era, gives 1459 / 365 = 3; without the correction it would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
}

bool IsLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because it indexes the table; TryParse tests that before it calls.
unsigned DaysInMonth(int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Meant for values that are not negative, as zeros would land before a minus sign. A value wider
// than the width is written whole.
void AppendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    // Moves pos only on success, but value may hold part of a number after a failure. Signs and
    // spaces are refused like other non-digits.
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    return true;
}

// The casts matter: isspace is undefined for a negative char, which a non-ASCII byte can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

} // namespace

HalvixDateTime HalvixDateTime::FromTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    HalvixDateTime value;
    // ToString relies on this range for a year of four digits and time parts that are not
    // negative.
    value._ticks = std::clamp<int64_t>(ticks, 0, MaxTicks);
    value._kind = kind;
    // Equality compares the fields one by one, so a leftover offset would make two equal UTC
    // values differ.
    value._offsetMinutes = kind == DateTimeKind::Local ? offsetMinutes : 0;
    return value;
}

HalvixDateTime HalvixDateTime::FromUnixMs(int64_t unixMs) {
    constexpr int64_t minMs = -UnixEpochTicks / TicksPerMillisecond;
    constexpr int64_t maxMs = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
    // Clamped before the multiplication, which could overflow for an extreme input; the clamp in
    // FromTicks would come too late.
    const int64_t ms = std::clamp(unixMs, minMs, maxMs);
    return FromTicks(UnixEpochTicks + ms * TicksPerMillisecond, DateTimeKind::Utc);
}

HalvixDateTime HalvixDateTime::FromDateTime(Engine::DateTime value) { return FromUnixMs(value.ToUnixMs()); }

// 12:00 at +02:00 gives the ticks of 10:00. The result is not clamped: 0001-01-01T00:00 at +02:00
// gives a negative count.
int64_t HalvixDateTime::UtcTicks() const {
    if (_kind != DateTimeKind::Local) return _ticks;
    return _ticks - static_cast<int64_t>(_offsetMinutes) * TicksPerMinute;
}

int64_t HalvixDateTime::ToUnixMs() const {
    const int64_t ticks = UtcTicks() - UnixEpochTicks;
    int64_t ms = ticks / TicksPerMillisecond;
    // Division truncates toward zero, so a time before 1970 needs one step down: -1 tick gives 0
    // with remainder -1, and so -1 ms.
    if (ticks % TicksPerMillisecond < 0) --ms;
    return ms;
}

Engine::DateTime HalvixDateTime::ToDateTime() const { return Engine::DateTime::FromUnixMs(ToUnixMs()); }

std::string HalvixDateTime::ToString() const {
    const int64_t days = _ticks / TicksPerDay;
    int64_t rest = _ticks % TicksPerDay;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // _ticks counts from year 1 and CivilFromDays from 1970, hence the shift by 719162 days, which
    // TryParse adds back.
    CivilFromDays(days - kEpochDays, year, month, day);
    const int64_t hour = rest / (60 * TicksPerMinute);
    rest %= 60 * TicksPerMinute;
    const int64_t minute = rest / TicksPerMinute;
    rest %= TicksPerMinute;
    const int64_t second = rest / TicksPerSecond;
    const int64_t fraction = rest % TicksPerSecond;

    std::string out;
    out.reserve(34);
    AppendPadded(out, year, 4);
    out += '-';
    AppendPadded(out, month, 2);
    out += '-';
    AppendPadded(out, day, 2);
    out += 'T';
    AppendPadded(out, hour, 2);
    out += ':';
    AppendPadded(out, minute, 2);
    out += ':';
    AppendPadded(out, second, 2);
    if (fraction != 0) {
        std::string digits;
        // Padding to seven digits keeps the place value: 5 ticks print as ".0000005", and 1200000
        // ticks as ".12" once the zeros are dropped.
        AppendPadded(digits, fraction, 7);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += '.';
        out += digits;
    }
    if (_kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        // The sign is split off first, so that -90 prints as "-01:30"; dividing the negative
        // number would put a minus in both parts.
        const int offset = _offsetMinutes < 0 ? -_offsetMinutes : _offsetMinutes;
        out += _offsetMinutes < 0 ? '-' : '+';
        AppendPadded(out, offset / 60, 2);
        out += ':';
        AppendPadded(out, offset % 60, 2);
    }
    return out;
}

std::optional<HalvixDateTime> HalvixDateTime::TryParse(std::string_view input) {
    const std::string_view text = Trim(input);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0;
    // The length test must stay ahead of text[pos++], here and below, to keep the read inside the
    // text.
    if (!ReadDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!ReadDigits(text, pos, 2, day)) return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > DaysInMonth(year, month))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    // A date alone is midnight of the unspecified kind.
    if (pos < text.size()) {
        const char separator = text[pos++];
        if (separator != 'T' && separator != 't' && separator != ' ') return std::nullopt;
        if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':') return std::nullopt;
        if (!ReadDigits(text, pos, 2, minute)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
                ++pos;
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Later digits are still consumed, so that the zone is found behind them.
                    // ".12" reads as 12, and the loop below scales it to 1200000 ticks.
                    if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) return std::nullopt;
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        // This also refuses 24:00 and a leap second written as :60.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        if (pos < text.size()) {
            const char zone = text[pos++];
            if (zone == 'Z' || zone == 'z') {
                kind = DateTimeKind::Utc;
            } else if (zone == '+' || zone == '-') {
                int offsetHours = 0, offsetMinutes = 0;
                if (!ReadDigits(text, pos, 2, offsetHours)) return std::nullopt;
                if (pos < text.size()) {
                    // The colon is optional, but once anything follows the hours, two minute
                    // digits are required: "+02:" is refused.
                    if (text[pos] == ':') ++pos;
                    if (!ReadDigits(text, pos, 2, offsetMinutes)) return std::nullopt;
                }
                if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
                // "-05:30" becomes -330. "+00:00" stays a local value with offset 0, so it is
                // written back as it came and not as "Z".
                offset = (offsetHours * 60 + offsetMinutes) * (zone == '-' ? -1 : 1);
                kind = DateTimeKind::Local;
            } else {
                return std::nullopt;
            }
            if (pos != text.size()) return std::nullopt;
        }
    }
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
    // The offset is left out of the ticks on purpose, as they hold the local clock time.
    const int64_t ticks = days * TicksPerDay + (static_cast<int64_t>(hour) * 60 + minute) * TicksPerMinute +
                          static_cast<int64_t>(second) * TicksPerSecond + fraction;
    return FromTicks(ticks, kind, offset);
}

} // namespace Brasswick::Core::Halvix::Common
