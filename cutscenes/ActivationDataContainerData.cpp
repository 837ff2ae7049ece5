/*
 * Decides whether a container applies to the current content, live event, stage and variant; an
 * unset filter lets everything through.
 */
#include "cutscenes/ActivationDataContainerData.h"

#include <algorithm>
#include <cctype>

namespace Brasswick::Activation {

bool ActivationDataContainerData::IsBlank(const std::optional<std::string>& text) {
    // The empty string counts as blank because all_of holds on an empty range; unsigned char keeps
    // non-ASCII bytes from reaching isspace as negative values.
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool ActivationDataContainerData::IsGlobal() const { return IsBlank(StageId); }

bool ActivationDataContainerData::IsCorrectContent(const std::optional<std::string>& contentId,
                                                   std::string_view eventId) const {
    const bool contentMatch = IsBlank(ContentId) || (contentId && *ContentId == *contentId);
    // Only null or empty is unrestricted: white space is an id that no event carries.
    const bool eventMatch = !EventSettingsId || EventSettingsId->empty() || *EventSettingsId == eventId;
    return contentMatch && eventMatch;
}

bool ActivationDataContainerData::IsCorrectVariant(std::string_view variantId) const {
    if (variantId.empty()) return ABTestId.empty();
    // An exact variant match decides alone, so the exclude list counts only for a container
    // without ABTestId: excluding "B" there rejects "B" and passes "C".
    if (!ABTestId.empty()) return ABTestId == variantId;
    if (!ABExcludeTestIDs) return true;
    return std::find(ABExcludeTestIDs->begin(), ABExcludeTestIDs->end(), variantId) == ABExcludeTestIDs->end();
}

} // namespace Brasswick::Activation
