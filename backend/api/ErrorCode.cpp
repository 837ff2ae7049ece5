/*
 * Turns backend error codes into names through a table that the HALVIX_ERROR_CODES list builds at
 * compile time. The lookup is a binary search, so the table must be strictly ascending, which a
 * static_assert enforces. A code outside the table has no name and is shown as its decimal number.
 */
#include "backend/api/ErrorCode.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace Brasswick::Core::Halvix::Common {

namespace {

struct NamedCode {
    int32_t value;
    std::string_view name;
};

// Sorted by value, as the list is written.
constexpr NamedCode kNamedCodes[] = {
#define HALVIX_ERROR_CODE_ENTRY_(name, value) {value, #name},
    HALVIX_ERROR_CODES(HALVIX_ERROR_CODE_ENTRY_)
#undef HALVIX_ERROR_CODE_ENTRY_
};

constexpr bool IsSorted() {
    for (std::size_t i = 1; i < std::size(kNamedCodes); ++i)
        if (kNamedCodes[i - 1].value >= kNamedCodes[i].value) return false;
    return true;
}
static_assert(IsSorted(), "error codes must stay in ascending order, each once");

} // namespace

std::optional<std::string_view> ErrorCodeName(ErrorCode code) {
    const auto value = static_cast<int32_t>(code);
    const auto* end = std::end(kNamedCodes);
    // This finds the first entry not below the value. A code that falls in a gap lands on the next
    // larger entry, so the equality test below is needed too.
    const auto* found = std::lower_bound(std::begin(kNamedCodes), end, value,
                                         [](const NamedCode& entry, int32_t v) { return entry.value < v; });
    if (found == end || found->value != value) return std::nullopt;
    return found->name;
}

std::string ErrorCodeText(ErrorCode code) {
    if (auto name = ErrorCodeName(code)) return std::string(*name);
    return std::to_string(static_cast<int32_t>(code));
}

} // namespace Brasswick::Core::Halvix::Common
