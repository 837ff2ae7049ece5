/*
 * Builds the derived ids, image names and translated terms of a dragon from its MetadataId and its
 * model's DragonIndex.
 */
#include "stage/DragonData.h"

#include "localization/ScriptLocalization.h"

namespace Cindervale {

namespace {

std::string BeforeMarker(const std::string& id, const std::string& marker) {
    const size_t at = id.find(marker);
    return at == std::string::npos ? id : id.substr(0, at);
}

} // namespace

const std::string& DragonData::CurrencyId() const {
    // An empty string means not computed yet, so after the first success a later change of
    // MetadataId is not picked up.
    if (currencyId.empty())
        currencyId = AttractionData::CardIdFor(MetadataId, kCharacterString);
    return currencyId;
}

std::string DragonData::IndexAsString() const {
    std::string index = std::to_string(ModelData ? ModelData->DragonIndex : 0);
    // Index 7 gives "7" and gets two zeros in front, "007"; 1234 stays as it is, and a negative
    // number keeps its sign unpadded.
    if (index.size() < 3 && index[0] != '-')
        index.insert(0, 3 - index.size(), '0');
    return index;
}

std::string DragonData::HeadShotName() const { return "dragon_head_" + IndexAsString(); }

std::string DragonData::DragonName() const {
    if (!ModelData || ModelData->NameLocId.empty())
        return {};
    return Brasswick::Core::Localization::ScriptLocalization::Get(ModelData->NameLocId, true);
}

std::string DragonData::GetAvailabilityLocId(eAvailability availability) {
    switch (availability) {
    case eAvailability::Today: return "TXT_AVAILABLE_CHEST";
    case eAvailability::Events: return "TXT_AVAILABLE_EVENT";
    case eAvailability::Store: return "TXT_AVAILABLE_TODAY";
    case eAvailability::CurrentEvent: return "TXT_AVAILABLE_CURRENT_EVENT";
    case eAvailability::Season: return "TXT_AVAILABLE_SEASON";
    }
    return {};
}

std::string DragonData::GetContentString(const std::string& metadataId) {
    return BeforeMarker(metadataId, kCharacterString);
}

bool DragonData::IsDragonFromContent(const std::string& dragonId, const std::string& contentId) {
    // "ev01_main_character01" and "ev01_main_content" both cut down to "ev01_main" and match. An
    // id that lacks its marker is compared whole.
    return GetContentString(dragonId) == BeforeMarker(contentId, "_content");
}

ENGINE_DATA_ASSET(DragonModelData);
ENGINE_DATA_ASSET(DragonData);

} // namespace Cindervale
