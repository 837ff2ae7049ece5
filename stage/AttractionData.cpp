/*
 * Builds a nest's card id and its translated name from the loaded record; the id is cached in a
 * mutable field on first request, so a later change of MetadataId does not reach it.
 */
#include "stage/AttractionData.h"

#include "localization/ScriptLocalization.h"

namespace Cindervale {

std::string AttractionData::CardIdFor(const std::string& metadataId, const std::string& marker) {
    const std::size_t at = metadataId.find(marker);
    if (at == std::string::npos)
        return {};
    return metadataId.substr(0, at) + kCardString + metadataId.substr(at);
}

const std::string& AttractionData::CurrencyId() const {
    // An id without the marker leaves the cache empty, so the search runs again on the next call.
    if (currencyId.empty())
        currencyId = CardIdFor(MetadataId, kGeneratorString);
    return currencyId;
}

std::string AttractionData::AttractionName() const {
    if (!ModelData)
        return {};
    return Brasswick::Core::Localization::ScriptLocalization::Get(ModelData->NameLocId);
}

ENGINE_DATA_ASSET(AttractionModelData);
ENGINE_DATA_ASSET(AttractionData);

} // namespace Cindervale
