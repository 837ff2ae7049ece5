/*
 * Checks how the trade service registers, finds, replaces and forgets trades, using the trades of
 * a test database and real framework services. The service learns of trades from entity-added
 * events on the bus, so a test can register one by loading it or by sending the event itself.
 * Lookups by id and by tag then read what has been registered, and a missing id also leaves a line
 * in the log. Several checks compare the whole log, so the tests empty it just before the step
 * they examine.
 */
#include "economy/Trade.h"
#include "economy/TradeService.h"

#include "economy/TradeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TradeServiceTest {

using namespace Ticwork;
using TradeTestSupport::TradeWorld;

// The trades of the test database in record order, with their tags:
//   coins_for_gems            coin -> gem
//   coins_for_gems_discounted coin -> gem
//   open_market               tradeable -> tradeable
//   premium_gems_for_coins    gem + premium -> coin
//   no_input_tags             (none) -> gem
//   ghost_output              coin -> (none)
//   coins_for_gems_inverted   coin -> gem
std::vector<std::string> Ids(const ITradeService::TradeList& trades) {
    // A null entry becomes "<null>" instead of being dereferenced, so it shows up as a readable
    // mismatch in the comparison.
    std::vector<std::string> ids;
    for (const auto& trade : trades)
        ids.push_back(trade ? trade->instanceId() : "<null>");
    return ids;
}

class TradeServiceTest : public ::testing::Test {
protected:
    // The world's constructor has already loaded the trade service, so it is listening when the
    // trade entities are created here. Loading them first would leave the service without them.
    void SetUp() override { world.LoadTrades(); }

    // Sends the event for an entity without adding it to the cache. This lets a test offer a
    // second trade under a taken id, or offer the same trade again.
    void Announce(const std::shared_ptr<IEntityController>& entity) {
        auto added = world.bus.events->Get<EntityAddedEvent>();
        added->SetEntity(entity);
        world.bus.events->Dispatch(added);
    }

    TradeWorld world;
};

TEST_F(TradeServiceTest, LoadedTradesAreRegisteredAndFoundById) {
    auto found = world.trades->GetTrade("coins_for_gems");
    ASSERT_NE(found, nullptr);
    // Compares pointers: the service hands out the very object the cache holds, not a copy.
    EXPECT_EQ(found, world.cache->GetEntity<ITrade>("coins_for_gems"));
    world.logger->entries.clear();

    EXPECT_EQ(world.trades->GetTrade("ghost"), nullptr);
    EXPECT_EQ(world.logger->entries, (std::vector<std::string>{"Exception: trade id: ghost not found"}));
    // Without this the first miss would still be in the log, and the exact comparison below would
    // see two lines instead of one.
    world.logger->entries.clear();

    // In the order asked; empty ids skipped, unknown ones reported and skipped.
    EXPECT_EQ(Ids(world.trades->GetTrades({"open_market", "", "ghost", "coins_for_gems", "open_market"})),
              (std::vector<std::string>{"open_market", "coins_for_gems", "open_market"}));
    EXPECT_EQ(world.logger->entries, (std::vector<std::string>{"Exception: trade id: ghost not found"}));
    EXPECT_TRUE(world.trades->GetTrades({}).empty());
}

// A trade matches when its side carries all the known tags asked for; further tags on the trade do
// no harm, so "gem" alone finds premium_gems_for_coins. A list with no known tag finds nothing
// rather than everything, and a query on both sides needs a match on each.
TEST_F(TradeServiceTest, TradesAreFoundByAllTheTagsOfEachSide) {
    using Ids_ = std::vector<std::string>;
    enum Side { Input, Output, Both };
    struct Case {
        // Selects the query to run. For Input the output list is not passed on, and for Output the
        // input list is not.
        Side side;
        Ids_ input, output;
        Ids_ expected;
    };
    // ghost_output also takes coin but has no output tag, so it is found by its input alone and is
    // missing here.
    const Ids_ coinToGem = {"coins_for_gems", "coins_for_gems_discounted", "coins_for_gems_inverted"};
    const Case cases[] = {
        {Input, {"coin"}, {}, {"coins_for_gems", "coins_for_gems_discounted", "ghost_output", "coins_for_gems_inverted"}},
        {Input, {"gem"}, {}, {"premium_gems_for_coins"}},
        {Input, {"premium", "gem"}, {}, {"premium_gems_for_coins"}},
        {Input, {"premium", "coin"}, {}, {}},
        {Input, {"gem", "ghost"}, {}, {"premium_gems_for_coins"}}, // ids naming no tag are left out
        {Input, {"ghost"}, {}, {}},
        {Input, {}, {}, {}},
        {Output, {}, {"gem"}, {"coins_for_gems", "coins_for_gems_discounted", "no_input_tags", "coins_for_gems_inverted"}},
        {Output, {}, {"coin"}, {"premium_gems_for_coins"}},
        {Output, {}, {"tradeable"}, {"open_market"}},
        {Output, {}, {}, {}},
        {Both, {"coin"}, {"gem"}, coinToGem},
        {Both, {"gem"}, {"coin"}, {"premium_gems_for_coins"}},
        {Both, {"coin"}, {"coin"}, {}},
        {Both, {"coin"}, {}, {}},
        {Both, {}, {"gem"}, {}},
    };
    for (const Case& c : cases) {
        // Labels the case in failure messages, for example "both: coin / gem".
        std::string name = c.side == Input ? "input:" : c.side == Output ? "output:" : "both:";
        for (const auto& id : c.input)
            name += " " + id;
        name += " /";
        for (const auto& id : c.output)
            name += " " + id;
        ITradeService::TradeList found = c.side == Input    ? world.trades->GetTradesWithInputTags(c.input)
                                         : c.side == Output ? world.trades->GetTradesWithOutputTags(c.output)
                                                            : world.trades->GetTradesWithTags(c.input, c.output);
        EXPECT_EQ(Ids(found), c.expected) << name;
        // The one-tag forms are the lists of one.
        if (c.side == Input && c.input.size() == 1) {
            EXPECT_EQ(Ids(world.trades->GetTradesWithInputTag(c.input[0])), c.expected) << name;
        }
        if (c.side == Output && c.output.size() == 1) {
            EXPECT_EQ(Ids(world.trades->GetTradesWithOutputTag(c.output[0])), c.expected) << name;
        }
    }
}

TEST_F(TradeServiceTest, ATradeRegisteredUnderATakenIdReplacesTheFirstInItsPlace) {
    // Holds the first trade, whose record the second one reuses, so the two differ as objects but
    // not in id or data.
    auto first = world.trades->GetTrade("coins_for_gems_discounted");
    TradeParameters parameters;
    parameters.instanceId = "coins_for_gems_discounted";
    parameters.tradeData = first->tradeData();
    parameters.tagService = world.tags;
    parameters.currencyManager = world.currencies;
    parameters.eventManager = world.bus.events;
    parameters.exchangeRate = world.cache->GetEntity<IExchangeRate>("standard");
    // The same tags as the first trade, so the tag queries must go on finding the id exactly once.
    parameters.inputTagDatas = world.store->GetDataForIds<ITagData>({"coin"});
    parameters.outputTagDatas = world.store->GetDataForIds<ITagData>({"gem"});
    auto second = std::make_shared<Trade>(parameters);

    Announce(second);
    EXPECT_EQ(world.trades->GetTrade("coins_for_gems_discounted"), second);
    const auto coinTrades = world.trades->GetTradesWithInputTag("coin");
    EXPECT_EQ(Ids(coinTrades), (std::vector<std::string>{"coins_for_gems", "coins_for_gems_discounted", "ghost_output",
                                                         "coins_for_gems_inverted"}));
    // The list of ids looks the same whichever object is registered, so the pointer at index 1 is
    // what proves the replacement.
    EXPECT_EQ(coinTrades[1], second);

    // Entities that are not trades are not registered.
    Announce(world.cache->GetEntity<IExchangeRate>("standard"));
    EXPECT_EQ(world.trades->GetTrades({"standard"}).size(), 0u);
}

TEST_F(TradeServiceTest, ClearingTheContentForgetsTheTradesAndCleanupStopsListening) {
    // This pointer keeps the trade alive after the content is cleared, so it can be announced
    // again later.
    auto trade = world.trades->GetTrade("open_market");
    ASSERT_NE(trade, nullptr);
    world.bus.ClearContent();
    world.logger->entries.clear();
    EXPECT_EQ(world.trades->GetTrade("open_market"), nullptr);
    EXPECT_EQ(world.logger->Count("Exception: trade id: open_market not found"), 1u);

    // Still listening: a trade announced again is registered again.
    Announce(trade);
    EXPECT_EQ(world.trades->GetTrade("open_market"), trade);

    world.trades->Cleanup();
    world.logger->entries.clear();
    Announce(trade);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(world.logger->entries.empty()) << world.logger->entries.front();
    // Comes after the log check because a failed lookup writes a line of its own.
    EXPECT_EQ(world.trades->GetTrade("open_market"), nullptr);

    // Loaded again, it starts empty and listens again.
    world.trades->Load({});
    EXPECT_EQ(world.trades->GetTrade("open_market"), nullptr);
    Announce(trade);
    EXPECT_EQ(world.trades->GetTrade("open_market"), trade);
}

} // namespace TradeServiceTest
