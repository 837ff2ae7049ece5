/*
 * Turns a stored trade record into a live Trade. The record holds its tags and exchange rate only
 * as ids; CreateEntity resolves them through the loader and the static-data store and passes the
 * results on in TradeParameters. DeclareGuidReferences states which type of record each of those
 * ids must point to.
 */
#include "economy/TradeData.h"

#include "economy/ExchangeRate.h"
#include "economy/ExchangeRateData.h"
#include "economy/ICurrencyManager.h"
#include "economy/Trade.h"
#include "engine/core/Guid.h"
#include "idle/EventManager.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TagData.h"
#include "idle/TagService.h"

namespace Ticwork {

TradeData::TradeData() : _id(Engine::Guid::NewText()) {}

// The ids are taken as plain text and not checked here; they are first looked up in CreateEntity.
TradeData::TradeData(std::string id, std::vector<std::string> inputCurrencyTagIds,
                     std::vector<std::string> outputCurrencyTagIds, std::string exchangeRateId, double inputAmount)
    : _id(std::move(id)),
      _inputCurrencyTagIds(std::move(inputCurrencyTagIds)),
      _outputCurrencyTagIds(std::move(outputCurrencyTagIds)),
      _exchangeRateId(std::move(exchangeRateId)),
      _inputAmount(inputAmount) {}

// A coroutine that may suspend while the exchange rate loads. The container is taken by value, so
// it is still held when the services are resolved after the wait.
Engine::Task<std::shared_ptr<IEntityController>> TradeData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    if (!container)
        throw ArgumentNullException("Trade Id <b>" + _id + "</b> was given no dependency container.");
    // Held for the whole creation: the record hands itself to the trade.
    std::shared_ptr<ITradeData> self = SharedAs<ITradeData>();
    if (!self)
        throw InvalidOperationException("Trade Id <b>" + _id + "</b> can only build its trade from a shared record.");

    // Both are checked before the wait because the rest of the method calls them directly.
    std::shared_ptr<ILoaderService> loader = container->Resolve<ILoaderService>();
    std::shared_ptr<IStaticDataManager> staticData = container->Resolve<IStaticDataManager>();
    if (!loader || !staticData)
        throw InvalidOperationException("Trade Id <b>" + _id +
                                        "</b> needs the loader and the static-data store to build its trade.");
    std::shared_ptr<IExchangeRate> exchangeRate =
        co_await loader->LoadEntity<IExchangeRate, IExchangeRateData>(_exchangeRateId);

    TradeParameters parameters;
    parameters.tradeData = self;
    parameters.instanceId = _id;
    // These three services are not checked here. Trade copes with null ones: without a currency
    // manager or tag service it finds no currency, and without an event manager MakeTrade logs
    // instead of dispatching.
    parameters.currencyManager = container->Resolve<ICurrencyManager>();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.tagService = container->Resolve<ITagService>();
    parameters.exchangeRate = std::move(exchangeRate);
    parameters.inputTagDatas = staticData->GetDataForIds<ITagData>(_inputCurrencyTagIds);
    parameters.outputTagDatas = staticData->GetDataForIds<ITagData>(_outputCurrencyTagIds);
    // The trade has to be owned by a shared_ptr, since its Cleanup finds itself through
    // weak_from_this.
    co_return std::make_shared<Trade>(std::move(parameters));
}

// The texts repeat the member names, so renaming a member means changing its text here as well.
// Both tag lists share one attribute, while the rate id refers to a different record type.
void TradeData::DeclareGuidReferences(GuidReferences& references) const {
    const GuidReferenceAttribute tags({Engine::Types::Of<ITagData>()});
    references.Add("_inputCurrencyTagIds", _inputCurrencyTagIds, tags);
    references.Add("_outputCurrencyTagIds", _outputCurrencyTagIds, tags);
    references.Add("_exchangeRateId", _exchangeRateId, GuidReferenceAttribute({Engine::Types::Of<IExchangeRateData>()}));
}

TICWORK_STATIC_DATA_ARRAY(ITradeData, "_tradeData");
TICWORK_STATIC_DATA_ASSET(TradeDataAsset);

} // namespace Ticwork
