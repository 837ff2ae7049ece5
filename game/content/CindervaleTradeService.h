#pragma once
// The content's trades for the stage's merchant: every trade entity of the
// content and, at the same index, the exchange rate that prices it. Filled
// each time a content loads; emptied when the container goes.
#include <memory>
#include <vector>

#include "economy/ExchangeRate.h"
#include "economy/Trade.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "kernel/LifecycleInterfaces.h"

namespace Ticwork::Cindervale {

class CindervaleTradeService : public Brasswick::Core::IDisposable {
public:
    std::vector<std::shared_ptr<ITrade>> trades;
    // exchangeRates[i] prices trades[i].
    std::vector<std::shared_ptr<IExchangeRate>> exchangeRates;

    // Loads the content's trades, then their exchange rates one after the other.
    Engine::Task<void> InitializeContent(std::shared_ptr<IDependencyContainer> container);
    void Dispose() override;

    // Any trade's current offer can be made.
    bool AnyValid() const;
};
ENGINE_CLASS(CindervaleTradeService, Brasswick::Core::IDisposable);

} // namespace Ticwork::Cindervale
