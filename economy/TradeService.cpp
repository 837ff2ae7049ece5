/*
 * Keeps a lookup of trades that is filled by entity events and read by the query methods. Load
 * creates the lookup and subscribes, OnEntityAdded passes trades to RegisterTrade, and Cleanup
 * removes both lookup and subscriptions. The lookup's presence marks the service as loaded:
 * without it registration is reported and refused, and queries find nothing. The tag queries all
 * go through Matching, the id queries through TradeLookup::Find.
 */
#include "economy/TradeService.h"

#include "economy/TradeExceptions.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// The index maps an id to a position in _trades. After a, b and c are registered, a second b
// overwrites position 1 and the index stays as it is. Positions remain valid because trades are
// never erased singly, only all at once by Clear.
void TradeService::TradeLookup::Set(const std::shared_ptr<ITrade>& trade) {
    const std::string id = trade->instanceId();
    auto found = _index.find(id);
    if (found != _index.end()) {
        _trades[found->second] = trade;
        return;
    }
    // The size is read before the push, so it equals the position the new trade is about to take.
    // Swapping the two statements would make each index entry one too high.
    _index.emplace(id, _trades.size());
    _trades.push_back(trade);
}

std::shared_ptr<ITrade> TradeService::TradeLookup::Find(const std::string& instanceId) const {
    auto found = _index.find(instanceId);
    return found == _index.end() ? nullptr : _trades[found->second];
}

void TradeService::TradeLookup::Clear() {
    _trades.clear();
    _index.clear();
}

TradeService::TradeService(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ITagService> tagService)
    : _eventManager(std::move(eventManager)), _tagService(std::move(tagService)) {
    if (!_eventManager)
        TicworkLog::LogException(ArgumentNullException("TradeService was given no event manager."));
    // Without tags the tag queries return empty lists, but registration and lookup by id still
    // work.
    if (!_tagService)
        TicworkLog::LogException(ArgumentNullException("TradeService was given no tag service."));
}

// The subscribed delegates point to this object, so they have to be withdrawn before it is gone.
// After Cleanup this does nothing.
TradeService::~TradeService() {
    Unsubscribe();
}

void TradeService::Load(LoadCallback callback) {
    // A repeated Load replaces the lookup and so forgets the registered trades, while _subscribed
    // keeps the handlers from being added twice.
    _tradeLookup.emplace();
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &TradeService::OnClearContent));
        _eventManager->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &TradeService::OnEntityAdded));
        _subscribed = true;
    }
    // Runs last, when the lookup exists and the subscriptions are in place.
    if (callback)
        callback(*this);
}

void TradeService::Cleanup() {
    if (_tradeLookup)
        _tradeLookup->Clear();
    _tradeLookup.reset();
    Unsubscribe();
}

void TradeService::Unsubscribe() {
    if (!_subscribed || !_eventManager)
        return;
    // Names the same object and methods as Load; a handler added there needs its counterpart here.
    _eventManager->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &TradeService::OnClearContent));
    _eventManager->Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &TradeService::OnEntityAdded));
    _subscribed = false;
}

// Empties the lookup but keeps it, so trades of the next content can still register. Cleanup goes
// further and resets it, after which RegisterTrade refuses.
void TradeService::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    if (_tradeLookup)
        _tradeLookup->Clear();
}

void TradeService::OnEntityAdded(EntityAddedEvent& event) {
    // The cast gives null for entities that are not trades, and for a null entity, so both are
    // ignored.
    if (auto trade = std::dynamic_pointer_cast<ITrade>(event.entity()))
        RegisterTrade(trade);
}

void TradeService::RegisterTrade(const std::shared_ptr<ITrade>& trade) {
    if (!trade)
        return;
    if (!_tradeLookup) {
        TicworkLog::LogException(InvalidOperationException("TradeService is not loaded; Trade Id <b>" +
                                                           trade->instanceId() + "</b> is not registered."));
        return;
    }
    _tradeLookup->Set(trade);
}

// The flags choose which sides count; the ids of an untested side are not looked at. With both
// flags set a trade must pass on both sides. The result is a separate list of shared pointers, so
// clearing the lookup later does not change it.
ITradeService::TradeList TradeService::Matching(const std::vector<std::string>& inputTagIds,
                                                const std::vector<std::string>& outputTagIds, bool testInput,
                                                bool testOutput) {
    TradeList matched;
    if (!_tradeLookup || !_tagService)
        return matched;
    TagDataList inputTags;
    TagDataList outputTags;
    // Stops when no wanted tag was found, so that an empty requirement is never put to the trades.
    if (testInput && (inputTags = _tagService->GetTags(inputTagIds)).empty())
        return matched;
    if (testOutput && (outputTags = _tagService->GetTags(outputTagIds)).empty())
        return matched;
    for (const std::shared_ptr<ITrade>& trade : _tradeLookup->Trades()) {
        if (testInput && !_tagService->ContainsAllTags(trade->inputCurrencyTagDatas(), inputTags))
            continue;
        if (testOutput && !_tagService->ContainsAllTags(trade->outputCurrencyTagDatas(), outputTags))
            continue;
        matched.push_back(trade);
    }
    return matched;
}

ITradeService::TradeList TradeService::GetTradesWithInputTag(const std::string& targetTagId) {
    return GetTradesWithInputTags({targetTagId});
}

ITradeService::TradeList TradeService::GetTradesWithInputTags(const std::vector<std::string>& targetTagIds) {
    return Matching(targetTagIds, {}, true, false);
}

ITradeService::TradeList TradeService::GetTradesWithOutputTag(const std::string& targetTagId) {
    return GetTradesWithOutputTags({targetTagId});
}

ITradeService::TradeList TradeService::GetTradesWithOutputTags(const std::vector<std::string>& targetTagIds) {
    return Matching({}, targetTagIds, false, true);
}

ITradeService::TradeList TradeService::GetTradesWithTags(const std::vector<std::string>& inputTargetTagIds,
                                                         const std::vector<std::string>& outputTargetTagIds) {
    return Matching(inputTargetTagIds, outputTargetTagIds, true, true);
}

// An unloaded service and an unknown id give the same result: a logged TradeNotFoundException and
// null.
std::shared_ptr<ITrade> TradeService::GetTrade(const std::string& instanceId) {
    std::shared_ptr<ITrade> trade = _tradeLookup ? _tradeLookup->Find(instanceId) : nullptr;
    if (!trade)
        TicworkLog::LogException(TradeNotFoundException("trade id: " + instanceId + " not found"));
    return trade;
}

// Repeated ids are not merged. With only a registered, the ids a, an empty one, x and a return
// that trade twice and report x once.
ITradeService::TradeList TradeService::GetTrades(const std::vector<std::string>& instanceIds) {
    TradeList found;
    for (const std::string& id : instanceIds) {
        if (id.empty())
            continue;
        if (std::shared_ptr<ITrade> trade = GetTrade(id))
            found.push_back(std::move(trade));
    }
    return found;
}

} // namespace Ticwork
