// Large-number texts ("1.5K", "2aa", "1,234.5", "1e6"), as data files and player-facing fields
// hold them: read by the number formatter. A number read must format to a text that reads back
// near the same number (formatting keeps two decimals of the scaled value, rounded up from
// 1000 on).
#include "idle/NumberFormatter.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

namespace {

using Ticwork::Tools::Common::NumberFormatter;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    const auto text = FuzzSupport::Text(data, size);
    double value = 0;
    const bool read = NumberFormatter::TryParse(text, value);
    try {
        const double parsed = NumberFormatter::Parse(text);
        if (!read || !(parsed == value || (std::isnan(parsed) && std::isnan(value))))
            FuzzSupport::Fail("Parse and TryParse disagree");
    } catch (const std::exception&) {
        if (read) FuzzSupport::Fail("Parse throws where TryParse reads");
    }
    if (!read) {
        if (value != 0) FuzzSupport::Fail("a failed TryParse left a value");
        return 0;
    }
    if (!std::isfinite(value)) FuzzSupport::Fail("a read number is not finite");
    std::string written = NumberFormatter::FormatDouble(value);
    double back = 0;
    if (!NumberFormatter::TryParse(written, back)) {
        // Rounding up the few largest doubles passes the end of the double range (the largest
        // is written "179.77dt"), which Parse refuses; rounded down they must read back.
        written = NumberFormatter::FormatDouble(value, true);
        if (!NumberFormatter::TryParse(written, back))
            FuzzSupport::Fail("a formatted number does not read back: " + written);
    }
    if (std::fabs(back - value) > 0.01 * std::fabs(value) + 0.01)
        FuzzSupport::Fail("a formatted number reads back far off: " + written);
    return 0;
}
