#pragma once
// Clock texts of the reference front-end: a duration as hours, minutes and
// seconds. Hours are whole hours, days included, so 25 h reads "25:00:00".
#include <cstdint>
#include <string>

namespace Ticwork::Tools::Common {

// "HH:MM:SS" with padHours (at least two hour digits), "H:MM:SS" without.
// A negative duration reads as 0.
std::string FormatHoursMinutesSeconds(int64_t milliseconds, bool padHours);

} // namespace Ticwork::Tools::Common
