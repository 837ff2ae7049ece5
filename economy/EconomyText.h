#pragma once
// Small helpers the economy's messages and timestamps share.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Ticwork::EconomyText {

// The shortest text that reads back to the same double ("100", "0.25",
// "-6", "1e+300", "nan", "inf").
std::string Number(double value);

// `text` with every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

} // namespace Ticwork::EconomyText

namespace Ticwork::EconomyMath {

// Timestamps and durations come from saved and authored data: their sums and
// differences saturate at the ends of the 64-bit range instead of wrapping.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return result;
}

inline int64_t SaturatingSubtract(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return result;
}

} // namespace Ticwork::EconomyMath
