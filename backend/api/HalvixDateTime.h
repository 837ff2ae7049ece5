#pragma once
// Date-times as the backend sends them: 100-nanosecond ticks from
// 0001-01-01T00:00:00 and a kind (UTC, local with its offset, or unspecified),
// so every value read from the wire is written back exactly as it came.
// On the wire: "2024-03-01T12:00:00.1234567Z" - seven fraction digits at most,
// trailing zeros dropped, no point for a whole second; "Z" for UTC, "+hh:mm"
// for a local value and nothing for an unspecified one.
#include "engine/core/DateTime.h"
#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brasswick::Core::Halvix::Common {

enum class DateTimeKind { Unspecified, Utc, Local };

class HalvixDateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerDay = 24 * 60 * TicksPerMinute;
    // 1970-01-01T00:00:00
    static constexpr int64_t UnixEpochTicks = 621355968000000000;
    // 9999-12-31T23:59:59.9999999
    static constexpr int64_t MaxTicks = 3155378975999999999;

    // 0001-01-01T00:00:00, unspecified.
    constexpr HalvixDateTime() = default;

    // Out-of-range ticks saturate; an offset is kept only for a local value.
    static HalvixDateTime FromTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes = 0);
    // UTC values.
    static HalvixDateTime FromUnixMs(int64_t unixMs);
    static HalvixDateTime FromDateTime(Engine::DateTime value);
    // ISO 8601: "2024-03-01", "2024-03-01T12:00", "2024-03-01T12:00:00.1234567+02:00", ...
    // A 'T' or a space between date and time; "Z", "+hh:mm", "+hhmm" or "+hh";
    // fraction digits past the seventh are dropped. Anything else gives none.
    static std::optional<HalvixDateTime> TryParse(std::string_view text);

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int OffsetMinutes() const { return _offsetMinutes; }
    // The instant in UTC ticks (an unspecified value is taken as UTC).
    int64_t UtcTicks() const;
    // Whole milliseconds since 1970 (rounded down).
    int64_t ToUnixMs() const;
    Engine::DateTime ToDateTime() const;

    std::string ToString() const;

    friend bool operator==(const HalvixDateTime&, const HalvixDateTime&) = default;

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
    int _offsetMinutes = 0;
};

// JSON form: the ISO text above.
template <class BasicJson>
void to_json(BasicJson& json, const HalvixDateTime& value) {
    json = value.ToString();
}

template <class BasicJson>
void from_json(const BasicJson& json, HalvixDateTime& value) {
    if (!json.is_string())
        throw Engine::Json::JsonError(std::string("expected a date-time text, got ") + json.type_name());
    const auto& text = json.template get_ref<const typename BasicJson::string_t&>();
    auto parsed = HalvixDateTime::TryParse(text);
    if (!parsed) throw Engine::Json::JsonError("not an ISO 8601 date-time: \"" + std::string(text) + "\"");
    value = *parsed;
}

} // namespace Brasswick::Core::Halvix::Common
