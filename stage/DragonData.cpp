#include "stage/DragonData.h"

namespace Cindervale {

const std::string& DragonData::CurrencyId() const {
    if (currencyId.empty())
        currencyId = AttractionData::CardIdFor(MetadataId, kCharacterString);
    return currencyId;
}

std::string DragonData::HeadShotName() const {
    std::string index = std::to_string(ModelData ? ModelData->DragonIndex : 0);
    if (index.size() < 3 && index[0] != '-')
        index.insert(0, 3 - index.size(), '0');
    return "dragon_head_" + index;
}

} // namespace Cindervale
