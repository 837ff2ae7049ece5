#pragma once
// A content that shows its currencies with a presentation asset of its own (a live event's
// world names one in its event settings); other contents use the default asset.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class ICurrencyAssetContent {
public:
    virtual ~ICurrencyAssetContent() = default;
    // The name of its CurrencyAssetData in the archive "currency_assets".
    virtual std::string currencyAssetName() const = 0;
};
ENGINE_INTERFACE(ICurrencyAssetContent);

} // namespace Cindervale
