// Date-time texts from outside (server answers, saved files, the dirty-data file): the engine's
// ISO 8601 reader, the wire's (seven fraction digits, kinds and offsets) and the game's. Every
// value read must write a text that reads back to the same value.
#include "backend/api/HalvixDateTime.h"
#include "engine/core/DateTime.h"
#include "kernel/DateTimeUtility.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

using Brasswick::Core::Halvix::Common::HalvixDateTime;

void CheckEngine(std::string_view text) {
    auto value = Engine::DateTime::TryParseIso(text);
    if (!value) return;
    if (*value < Engine::DateTime::MinValue() || *value > Engine::DateTime::MaxValue())
        FuzzSupport::Fail("a read date-time is out of range");
    for (const std::string& written : {value->ToIso(), value->ToIsoTrimmed()}) {
        auto back = Engine::DateTime::TryParseIso(written);
        if (!back || *back != *value) FuzzSupport::Fail("a written date-time does not read back: " + written);
    }
    (void)value->DayOfWeek();
    (void)value->DayOfYear();
}

void CheckWire(std::string_view text) {
    auto value = HalvixDateTime::TryParse(text);
    if (!value) return;
    const std::string written = value->ToString();
    auto back = HalvixDateTime::TryParse(written);
    if (!back || back->UtcTicks() != value->UtcTicks())
        FuzzSupport::Fail("a written wire date-time does not read back: " + written);
    (void)value->ToDateTime();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    const auto text = FuzzSupport::Text(data, size);
    CheckEngine(text);
    CheckWire(text);
    (void)Brasswick::Core::DateTimeUtility::Parse(text);
    return 0;
}
