#pragma once
// The framework service that knows the trades of the current content: it
// registers every trade entity the entity cache announces, forgets them all
// when the content is cleared, and finds them by id or by the tags of their
// input and output sides. Lists keep the order the trades were first
// registered in. Main thread only; its handlers run inside the bus dispatch.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/Trade.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/IService.h"
#include "idle/TagService.h"

namespace Ticwork {

class ClearContentPlayerEvent;

class ITradeService : public IService {
public:
    using TradeList = std::vector<std::shared_ptr<ITrade>>;

    virtual TradeList GetTradesWithInputTag(const std::string& targetTagId) = 0;
    // The trades whose input tags include every given tag; an empty list, or
    // one naming no tag, matches nothing.
    virtual TradeList GetTradesWithInputTags(const std::vector<std::string>& targetTagIds) = 0;
    virtual TradeList GetTradesWithOutputTag(const std::string& targetTagId) = 0;
    virtual TradeList GetTradesWithOutputTags(const std::vector<std::string>& targetTagIds) = 0;
    virtual TradeList GetTradesWithTags(const std::vector<std::string>& inputTargetTagIds,
                                        const std::vector<std::string>& outputTargetTagIds) = 0;
    // None (reported) for an id that is not registered.
    virtual std::shared_ptr<ITrade> GetTrade(const std::string& instanceId) = 0;
    // The registered trades of the ids, in their order; empty ids are
    // skipped, unknown ones reported and skipped.
    virtual TradeList GetTrades(const std::vector<std::string>& instanceIds) = 0;
};
ENGINE_INTERFACE(ITradeService, IService);

class TradeService : public ITradeService {
public:
    TradeService(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ITagService> tagService);
    ~TradeService() override;
    TradeService(const TradeService&) = delete;
    TradeService& operator=(const TradeService&) = delete;

    // Starts an empty lookup and listens for added entities and the content being cleared.
    void Load(LoadCallback callback) override;
    // Drops the lookup and stops listening.
    void Cleanup() override;

    TradeList GetTradesWithInputTag(const std::string& targetTagId) override;
    TradeList GetTradesWithInputTags(const std::vector<std::string>& targetTagIds) override;
    TradeList GetTradesWithOutputTag(const std::string& targetTagId) override;
    TradeList GetTradesWithOutputTags(const std::vector<std::string>& targetTagIds) override;
    TradeList GetTradesWithTags(const std::vector<std::string>& inputTargetTagIds,
                                const std::vector<std::string>& outputTargetTagIds) override;
    std::shared_ptr<ITrade> GetTrade(const std::string& instanceId) override;
    TradeList GetTrades(const std::vector<std::string>& instanceIds) override;

    virtual void OnClearContent(ClearContentPlayerEvent& event);
    virtual void OnEntityAdded(EntityAddedEvent& event);
    // Stores the trade under its instance id; a trade already registered
    // under that id is replaced in its place.
    virtual void RegisterTrade(const std::shared_ptr<ITrade>& trade);

private:
    // Trades by instance id, in the order their ids were first registered.
    class TradeLookup {
    public:
        void Set(const std::shared_ptr<ITrade>& trade);
        std::shared_ptr<ITrade> Find(const std::string& instanceId) const;
        const TradeList& Trades() const { return _trades; }
        void Clear();

    private:
        TradeList _trades;
        std::unordered_map<std::string, size_t> _index;
    };

    // Registered trades whose tags pass; the wanted ids resolve to tag records
    // first, and none resolving matches nothing.
    TradeList Matching(const std::vector<std::string>& inputTagIds, const std::vector<std::string>& outputTagIds,
                       bool testInput, bool testOutput);
    void Unsubscribe();

    std::optional<TradeLookup> _tradeLookup;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ITagService> _tagService;
    bool _subscribed = false;
};
ENGINE_CLASS(TradeService, ITradeService);

} // namespace Ticwork
