/*
 * Maps step values to names and back through one constexpr table generated from
 * CINDERVALE_FTUE_STEPS. Name indexes the table directly and TryParse scans it, while static
 * asserts stop the build if the table and the enum drift apart.
 */
#include "kernel/FTUEType.h"

#include <array>
#include <utility>

namespace Cindervale {
namespace {

using Entry = std::pair<std::string_view, FTUEType::eType>;

constexpr std::array kEntries = {
    Entry{"None", FTUEType::eType::None},
#define CINDERVALE_FTUE_ENTRY(name, value) Entry{#name, FTUEType::eType::name},
    CINDERVALE_FTUE_STEPS(CINDERVALE_FTUE_ENTRY)
#undef CINDERVALE_FTUE_ENTRY
};
static_assert(kEntries.size() == FTUEType::MemberCount);

// Entry i must hold value i - 1: None sits at index 0 with -1, the next entry at 1 with 0.
constexpr bool ValuesAreConsecutive() {
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (static_cast<int64_t>(kEntries[i].second) != static_cast<int64_t>(i) - 1)
            return false;
    return true;
}
static_assert(ValuesAreConsecutive(), "Name indexes the table by value");

} // namespace

std::string FTUEType::Name(eType step) {
    // Values are consecutive from -1, so the table is indexed by value + 1.
    auto index = static_cast<int64_t>(step) + 1;
    if (index >= 0 && index < static_cast<int64_t>(kEntries.size()))
        return std::string(kEntries[static_cast<std::size_t>(index)].first);
    // A value outside the table comes out as decimal digits, which TryParse does not accept.
    return std::to_string(static_cast<int32_t>(step));
}

std::optional<FTUEType::eType> FTUEType::TryParse(std::string_view name) {
    for (const Entry& entry : kEntries)
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

} // namespace Cindervale
