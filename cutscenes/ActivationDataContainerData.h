#pragma once
// The base of the designer-authored activation containers (cut-scenes and
// promotions): which content, live event, stage and A/B variant a container's
// triggers apply to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectData.h"

namespace Brasswick::Activation {

class ActivationDataContainerData : public Core::ObjectData {
public:
    // Content static-data id; none, empty or white space: every content.
    std::optional<std::string> ContentId;
    // Stage static-data id; none, empty or white space: a container for every stage.
    std::optional<std::string> StageId;
    // Event-settings id of the live event; none or empty: no restriction. White space matches nothing.
    std::optional<std::string> EventSettingsId;
    // A/B variant; empty: the default variant.
    std::string ABTestId;
    // Variants that leave a default-variant container out.
    std::optional<std::vector<std::string>> ABExcludeTestIDs;
    ENGINE_JSON_FIELDS(ActivationDataContainerData, Core::ObjectData, ContentId, StageId, EventSettingsId, ABTestId,
                       ABExcludeTestIDs)

    // `contentId` is the current content's static-data id (none without a content);
    // `eventId` the static-data id of its live event's settings, empty outside events.
    bool IsCorrectContent(const std::optional<std::string>& contentId, std::string_view eventId) const;
    bool IsCorrectVariant(std::string_view variantId) const;
    // Applies on every stage.
    bool IsGlobal() const;

    static bool IsBlank(const std::optional<std::string>& text);
};
ENGINE_CLASS(ActivationDataContainerData, Core::ObjectData);

} // namespace Brasswick::Activation
