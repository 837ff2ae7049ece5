/*
 * Keeps two index-matched lists, trades and their exchange rates, both emptied at the start of a
 * load and filled only once the last rate has arrived, so AnyValid answers false while loading.
 */
#include "game/content/CindervaleTradeService.h"

#include "economy/ExchangeRateData.h"
#include "economy/TradeData.h"
#include "idle/LoaderService.h"

namespace Ticwork::Cindervale {

Engine::Task<void> CindervaleTradeService::InitializeContent(std::shared_ptr<IDependencyContainer> container) {
    trades.clear();
    exchangeRates.clear();
    std::shared_ptr<ILoaderService> loader = ::Ticwork::ResolveOrNull<ILoaderService>(container);
    if (!loader) co_return;
    std::vector<std::shared_ptr<ITrade>> loaded = co_await loader->LoadAllEntitiesOfType<ITrade, ITradeData>();
    // Sized up front, so a trade that is null or has no data leaves a null rate at its own index
    // instead of shifting the later ones.
    std::vector<std::shared_ptr<IExchangeRate>> rates(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        std::shared_ptr<ITradeData> data = loaded[i] ? loaded[i]->tradeData() : nullptr;
        if (data) rates[i] = co_await loader->LoadEntity<IExchangeRate, IExchangeRateData>(data->exchangeRateId());
    }
    trades = std::move(loaded);
    exchangeRates = std::move(rates);
}

void CindervaleTradeService::Dispose() {
    trades.clear();
    exchangeRates.clear();
}

bool CindervaleTradeService::AnyValid() const {
    for (const auto& trade : trades)
        if (trade && trade->IsValid()) return true;
    return false;
}

} // namespace Ticwork::Cindervale
