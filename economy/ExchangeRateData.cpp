/*
 * Creates exchange-rate records and the live rates built from them, and registers the record type
 * as static data.
 */
#include "economy/ExchangeRateData.h"

#include "economy/ExchangeRate.h"
#include "engine/core/Guid.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

ExchangeRateData::ExchangeRateData() : _id(Engine::Guid::NewText()) {}

Engine::Task<std::shared_ptr<IEntityController>> ExchangeRateData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    (void)container;
    // The rate takes the record's id as its instance id and holds the record itself, from which it
    // reads the multiplier.
    std::shared_ptr<IEntityController> rate = std::make_shared<ExchangeRate>(_id, SharedAs<IExchangeRateData>());
    return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(std::move(rate));
}

TICWORK_STATIC_DATA_ARRAY(IExchangeRateData, "_exchangeRateData");
TICWORK_STATIC_DATA_ASSET(ExchangeRateDataAsset);

} // namespace Ticwork
