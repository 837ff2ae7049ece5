#include "stage/DragonData.h"

namespace Cindervale {

const std::string& DragonData::CurrencyId() const {
    if (currencyId.empty())
        currencyId = AttractionData::CardIdFor(MetadataId, kCharacterString);
    return currencyId;
}

} // namespace Cindervale
