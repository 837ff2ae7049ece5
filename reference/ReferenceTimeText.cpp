/*
 * Formats a millisecond count as clock text, dropping any part below a second.
 */
#include "reference/ReferenceTimeText.h"

#include <cstdio>

namespace Ticwork::Tools::Common {

std::string FormatHoursMinutesSeconds(int64_t milliseconds, bool padHours) {
    // For example, 3,661,999 ms gives 3,661 s, split into 1, 1 and 1: "1:01:01", or "01:01:01"
    // with padHours.
    const long long totalSeconds = milliseconds > 0 ? static_cast<long long>(milliseconds / 1000) : 0;
    const long long hours = totalSeconds / 3600;
    const long long minutes = totalSeconds / 60 % 60;
    const long long seconds = totalSeconds % 60;
    char text[48];
    std::snprintf(text, sizeof text, padHours ? "%02lld:%02lld:%02lld" : "%lld:%02lld:%02lld", hours, minutes,
                  seconds);
    return text;
}

} // namespace Ticwork::Tools::Common
