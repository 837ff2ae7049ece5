/*
 * Checks how a trade is loaded, picks a currency pair from a seed, prices it and carries it out.
 * Expected offers are worked out here by listing the pairs and drawing from an equally seeded
 * generator, so the tests fix the order of pairs and the number of draws as well as the prices.
 * Each test has its own TradeWorld with currencies, static data, a log and an event bus; tests
 * that run a table of cases replace it for each case where state could leak. Refusals are checked
 * through the log text and through the offer staying as it was.
 */
#include "economy/ExchangeEvents.h"
#include "economy/Trade.h"
#include "economy/TradeData.h"
#include "engine/core/Random.h"
#include "game/content/RewardData.h"

#include "tests/economy/TradeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TradeTest {

using namespace Ticwork;
using TradeTestSupport::FakeCurrency;
using TradeTestSupport::TradeWorld;

// Used as exchange values that cannot price anything. NaN compares false with every number, so a
// plain "value <= 0" check would let it through.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// An expected result: the two currency ids and the rounded output amount. The input amount is left
// out because the tests pass it themselves.
struct Offer {
    std::string input;
    std::string output;
    double outputAmount;
};

// What the seeded generator picks among the pairs, computed here from the same seed.
Offer ExpectedPick(int32_t seed, const std::vector<Offer>& pairs) {
    // A new generator for each call, so the pick depends on the first number drawn. It matches the
    // trade only while the trade also draws once, over the same pairs in the same order.
    Engine::Random random(seed);
    // Next(n) gives 0 to n - 1, so the list must not be empty. With 12 pairs the index runs from 0
    // to 11.
    return pairs[static_cast<size_t>(random.Next(static_cast<int32_t>(pairs.size())))];
}

// Every (input, output) pair of distinct currencies, inputs outer, priced at
// ceiling(amount x input value / output value).
std::vector<Offer> Pairs(const std::vector<std::shared_ptr<FakeCurrency>>& currencies, double amount) {
    // With copper at 1, amber at 2 and an amount of 10, this gives copper to amber at ceiling(5) =
    // 5, then amber to copper at 20. A list of n currencies gives n x (n - 1) pairs, and their
    // order decides which one a seed hits.
    std::vector<Offer> pairs;
    for (const auto& input : currencies)
        for (const auto& output : currencies)
            if (input != output)
                pairs.push_back({input->instanceId(), output->instanceId(),
                                 std::ceil(amount * (input->GetExchangeValue() / output->GetExchangeValue()))});
    return pairs;
}

// Holds one world for each test and wraps the checks that are repeated. The world sits behind a
// pointer so that Fresh can replace it.
class TradeTest : public ::testing::Test {
protected:
    TradeWorld& world() { return *_world; }
    // A new world for one case of a table.
    TradeWorld& Fresh() {
        // The old world is destroyed before the new one is built; a plain assignment would keep
        // both alive for a moment. References taken from the earlier world are invalid after this.
        _world.reset();
        _world = std::make_unique<TradeWorld>();
        return *_world;
    }
    bool Logged(const std::string& entry) const {
        const auto& entries = _world->logger->entries;
        // Compares whole entries, prefix and markup included, so even a small change of wording in
        // a log message fails the tests that use it.
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    void ExpectOffer(const Trade& trade, const std::string& input, double inputAmount, const std::string& output,
                     double outputAmount, const std::string& context) {
        EXPECT_EQ(trade.inputCurrencyAmount(), CurrencyAmount(input, inputAmount)) << context;
        EXPECT_EQ(trade.outputCurrencyAmount(), CurrencyAmount(output, outputAmount)) << context;
    }

private:
    std::unique_ptr<TradeWorld> _world = std::make_unique<TradeWorld>();
};

TEST_F(TradeTest, LoadingBuildsTheTradeFromItsRecordRateAndTags) {
    std::shared_ptr<Trade> trade = world().LoadTrade("coins_for_gems_discounted");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->instanceId(), "coins_for_gems_discounted");
    EXPECT_EQ(trade->staticDataId(), "coins_for_gems_discounted");
    EXPECT_EQ(trade->tradeData(), world().store->GetData<ITradeData>("coins_for_gems_discounted"));
    ASSERT_NE(trade->exchangeRate(), nullptr);
    // Compared with the entity in the cache: the trade has to use the shared rate, not build one
    // of its own.
    EXPECT_EQ(trade->exchangeRate(), world().cache->GetEntity<IExchangeRate>("discount"));
    EXPECT_EQ(trade->inputCurrencyTagDatas(), world().store->GetDataForIds<ITagData>({"coin"}));
    EXPECT_EQ(trade->outputCurrencyTagDatas(), world().store->GetDataForIds<ITagData>({"gem"}));
    EXPECT_EQ(world().cache->GetEntity<ITrade>("coins_for_gems_discounted"), trade);
    // No offer until one is picked.
    EXPECT_EQ(trade->inputCurrencyAmount(), CurrencyAmount());
    EXPECT_EQ(trade->outputCurrencyAmount(), CurrencyAmount());
    // The text after << is built only when the check fails, and then there is an entry for front()
    // to read.
    EXPECT_TRUE(world().logger->entries.empty()) << world().logger->entries.front();

    // A rate that is not in the static data fails the load.
    world().store->AddData<ITradeData>(std::make_shared<TradeData>("lost_rate", std::vector<std::string>{"coin"},
                                                                 std::vector<std::string>{"gem"}, "missing", 10))
        .Result();
    // The failure arrives inside the returned task and is not thrown by the call. The last check
    // makes sure that no half-built trade stays in the cache.
    auto load = world().loader->LoadEntity<ITrade, ITradeData>("lost_rate");
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_NE(load.Exception(), nullptr);
    EXPECT_EQ(world().cache->GetEntity<ITrade>("lost_rate"), nullptr);
}

TEST_F(TradeTest, TradesWithoutInputOrOutputTagsAreReportedAndNeverOffer) {
    world().AddCurrency("gold", {"coin"}, 5);
    world().AddCurrency("ruby", {"gem"}, 2);
    world().LoadTrades();
    // "ghost" names no tag, so the output side has none.
    EXPECT_TRUE(Logged("Exception: Invalid set of input currency tags specified for Trade Id<b>no_input_tags</b>"));
    EXPECT_TRUE(Logged("Exception: Invalid set of output currency tags specified for Trade Id<b>ghost_output</b>"));
    // Exactly two reports: one for each faulty trade, and none for the well-formed ones loaded
    // with them.
    EXPECT_EQ(world().logger->Count("Exception: Invalid set of"), 2u);

    auto noInput = world().LoadTrade("no_input_tags");
    auto noOutput = world().LoadTrade("ghost_output");
    // The faulty trades still exist. Missing tags are reported, but they do not fail the load the
    // way a missing rate does.
    ASSERT_NE(noInput, nullptr);
    ASSERT_NE(noOutput, nullptr);
    // Both calls must refuse, and each log line must name the side that is empty. Currencies for
    // coins and gems exist, so the refusal comes from the tags and not from an empty market.
    EXPECT_FALSE(noInput->CalculateCurrencyAmounts(1));
    EXPECT_TRUE(Logged("Log: No currently valid input Currencies found for Trade Id <b>no_input_tags</b>."));
    EXPECT_FALSE(noOutput->CalculateCurrencyAmounts(1));
    EXPECT_TRUE(Logged("Log: No currently valid output Currencies found for Trade Id <b>ghost_output</b>."));
}

TEST_F(TradeTest, TheOutputIsPricedFromBothExchangeValuesAndTheMultiplier) {
    auto gold = world().AddCurrency("gold", {"coin"}, 1);
    auto ruby = world().AddCurrency("ruby", {"gem"}, 1);
    struct Case {
        const char* trade;
        double inputValue, outputValue, output;
    };
    // The input amount is 10 throughout. At 5 and 2 the plain trade gives 10 x 5 / 2 = 25, and the
    // discounted one takes 0.3 of that, 7.5, rounded up to 8. At 1 and 1000 the result is 0.01,
    // which still becomes 1.
    const Case cases[] = {
        {"coins_for_gems", 5, 2, 25},
        {"coins_for_gems_discounted", 5, 2, 8}, // ceiling(7.5)
        {"coins_for_gems", 3, 7, 5},            // ceiling(4.29)
        {"coins_for_gems", 2, 5, 4},
        {"coins_for_gems", 1, 1000, 1},         // a fraction still buys one
        {"coins_for_gems_discounted", 1, 3, 1},
    };
    for (const Case& c : cases) {
        const std::string context = std::string(c.trade) + " " + std::to_string(c.inputValue) + " -> " +
                                    std::to_string(c.outputValue);
        // The two currencies are reused from case to case, so both values must be set again before
        // each pick.
        gold->SetExchangeValue(c.inputValue);
        ruby->SetExchangeValue(c.outputValue);
        auto trade = world().LoadTrade(c.trade);
        // One coin and one gem make a single pair, so the seed has no influence on the result
        // here.
        ASSERT_TRUE(trade->CalculateCurrencyAmounts(7)) << context;
        ExpectOffer(*trade, "gold", 10, "ruby", c.output, context);
        EXPECT_TRUE(trade->IsValid()) << context;
    }
}

TEST_F(TradeTest, PairsWhoseRateCannotPriceAnOfferAreNeverOffered) {
    // A bad value on one side must never be picked, whatever the seed; with
    // nothing else to offer the pick fails and the earlier offer stays.
    struct Case {
        bool inputSide;
        double value;
    };
    // Four values that cannot price an offer, each tried once as the input value and once as the
    // output value.
    const Case cases[] = {{false, 0}, {false, -2}, {false, NaN}, {false, Inf},
                          {true, 0},  {true, -2},  {true, NaN},  {true, Inf}};
    for (const Case& c : cases) {
        TradeWorld& local = Fresh();
        const std::string context = std::string(c.inputSide ? "input " : "output ") + std::to_string(c.value);
        // Each side has one tested currency and one good one. All the good values are 5 for coins
        // and 2 for gems, so whichever valid pair is picked, the output is 10 x 5 / 2 = 25.
        local.AddCurrency("gold", {"coin"}, c.inputSide ? c.value : 5);
        local.AddCurrency("silver", {"coin"}, 5);
        local.AddCurrency("ruby", {"gem"}, c.inputSide ? 2 : c.value);
        local.AddCurrency("emerald", {"gem"}, 2);
        auto trade = local.LoadTrade("coins_for_gems");
        // Two valid pairs remain among four. Sixteen seeds make it unlikely that a bad pair that
        // was wrongly kept would go unnoticed.
        for (int32_t seed = 0; seed < 16; ++seed) {
            ASSERT_TRUE(trade->CalculateCurrencyAmounts(seed)) << context;
            const std::string& input = trade->inputCurrencyAmount().currencyId();
            const std::string& output = trade->outputCurrencyAmount().currencyId();
            // Only the side under test is looked at: gold must not be the input, or ruby must not
            // be the output.
            EXPECT_NE(c.inputSide ? input : output, c.inputSide ? "gold" : "ruby") << context << " seed " << seed;
            EXPECT_DOUBLE_EQ(trade->outputCurrencyAmount().currencyAmount(), 25) << context << " seed " << seed;
        }
        EXPECT_GT(local.logger->Count("Warning: The exchange rate <b>standard</b> cannot price"), 0u) << context;

        // Only the bad pair left: no offer, and the last one stays.
        const CurrencyAmount lastInput = trade->inputCurrencyAmount();
        const CurrencyAmount lastOutput = trade->outputCurrencyAmount();
        // Leaves gold and ruby, of which one has the bad value. Both sides still have a currency,
        // so the log must speak of no valid combination and not of a missing input or output.
        local.currencies->Find("silver")->SetAvailable(false);
        local.currencies->Find("emerald")->SetAvailable(false);
        EXPECT_FALSE(trade->CalculateCurrencyAmounts(3)) << context;
        EXPECT_EQ(local.logger->Count(
                      "Log: No valid combination of input and output Currencies found for Trade Id <b>coins_for_gems</b>."),
                  1u)
            << context;
        EXPECT_EQ(trade->inputCurrencyAmount(), lastInput) << context;
        EXPECT_EQ(trade->outputCurrencyAmount(), lastOutput) << context;
    }
}

TEST_F(TradeTest, ARateThatPricesBelowZeroIsNeverOffered) {
    world().AddCurrency("gold", {"coin"}, 5);
    world().AddCurrency("ruby", {"gem"}, 2);
    // Both exchange values are good here, 5 and 2, so the refusal has to come from the rate
    // itself.
    auto trade = world().LoadTrade("coins_for_gems_inverted");
    EXPECT_FALSE(trade->CalculateCurrencyAmounts(0));
    EXPECT_TRUE(Logged("Warning: The exchange rate <b>inverted</b> cannot price <b>gold</b> in <b>ruby</b> for Trade "
                       "Id <b>coins_for_gems_inverted</b>; the pair is not offered."));
    // There was no earlier offer to keep, so the amount is still the default one.
    EXPECT_EQ(trade->outputCurrencyAmount(), CurrencyAmount());
}

TEST_F(TradeTest, OffersAreDeterministicPerSeedAndFollowTheSeededGenerator) {
    // A braced list is evaluated from left to right, so the currencies enter the world in the same
    // order as they stand in `market`. Pairs relies on that order.
    const std::vector<std::shared_ptr<FakeCurrency>> market = {
        world().AddCurrency("copper", {"tradeable", "coin"}, 1), world().AddCurrency("amber", {"tradeable"}, 2),
        world().AddCurrency("jade", {"tradeable", "gem"}, 4), world().AddCurrency("opal", {"tradeable", "gem"}, 8)};
    // Has only the "coin" tag, so it must stay out of this trade. If it got in there would be 5 x
    // 4 = 20 pairs instead of 12, and the picks would shift.
    world().AddCurrency("lead", {"coin"}, 1); // not tradeable
    const std::vector<Offer> pairs = Pairs(market, 10);
    ASSERT_EQ(pairs.size(), 12u);
    auto trade = world().LoadTrade("open_market");

    std::set<std::string> picked;
    // Negative seeds and both ends of the range are included. The smallest int32 has no positive
    // counterpart, so a generator that drops the sign needs a special case for it.
    for (int32_t seed : {0, 1, 2, 7, 42, 1000, -1, -123456, std::numeric_limits<int32_t>::max(),
                         std::numeric_limits<int32_t>::min()}) {
        const Offer expected = ExpectedPick(seed, pairs);
        // The second call must give the same offer as the first. A generator kept between calls
        // would go on to its next number and fail here.
        for (int call = 0; call < 2; ++call) {
            ASSERT_TRUE(trade->CalculateCurrencyAmounts(seed)) << seed;
            ExpectOffer(*trade, expected.input, 10, expected.output, expected.outputAmount,
                        "seed " + std::to_string(seed) + " call " + std::to_string(call));
        }
        picked.insert(expected.input + ">" + expected.output);
    }
    // Without this the test could pass on a generator that returns the same index for every seed.
    EXPECT_GT(picked.size(), 1u) << "the seeds should not all pick the same pair";
}

TEST_F(TradeTest, ACurrencyObtainedBetweenCallsCanChangeTheOffer) {
    std::vector<std::shared_ptr<FakeCurrency>> market = {world().AddCurrency("copper", {"tradeable"}, 1),
                                                         world().AddCurrency("amber", {"tradeable"}, 2),
                                                         world().AddCurrency("jade", {"tradeable"}, 4)};
    auto opal = world().AddCurrency("opal", {"tradeable"}, 8);
    // Opal is in the world from the start but not yet obtained, so it is expected to be left out
    // until the flag changes.
    opal->SetObtained(false);
    auto trade = world().LoadTrade("open_market");

    // Taken before opal joins the list: three currencies give 6 pairs, and four give 12. Opal is
    // added last both here and in the world, so the order still agrees.
    const std::vector<Offer> before = Pairs(market, 10);
    market.push_back(opal);
    const std::vector<Offer> after = Pairs(market, 10);

    std::vector<Offer> offeredBefore;
    for (int32_t seed = 0; seed < 24; ++seed) {
        ASSERT_TRUE(trade->CalculateCurrencyAmounts(seed));
        const Offer expected = ExpectedPick(seed, before);
        ExpectOffer(*trade, expected.input, 10, expected.output, expected.outputAmount, "before, seed " + std::to_string(seed));
        offeredBefore.push_back(expected);
    }
    opal->SetObtained(true);
    int changed = 0;
    for (int32_t seed = 0; seed < 24; ++seed) {
        // The trade is not loaded again, so it has to look at the currencies afresh on each call
        // for the new pairs to appear.
        ASSERT_TRUE(trade->CalculateCurrencyAmounts(seed));
        const Offer expected = ExpectedPick(seed, after);
        ExpectOffer(*trade, expected.input, 10, expected.output, expected.outputAmount, "after, seed " + std::to_string(seed));
        // The seeds start at 0 and rise by one, so a seed is also the index of its earlier offer.
        const Offer& old = offeredBefore[static_cast<size_t>(seed)];
        if (old.input != expected.input || old.output != expected.output)
            ++changed;
    }
    // One differing seed is enough: the exact offers are checked above, and this shows that the
    // new currency made a difference at all.
    EXPECT_GT(changed, 0);
}

TEST_F(TradeTest, OnlyCurrenciesThatCanPayOrReceiveAreOffered) {
    struct Case {
        const char* name;
        bool inputSide;
        bool available, obtained;
        double amount;
        bool offered;
    };
    // The amount needed is 10, so holding 9.5 is refused and exactly 10 is accepted. The receiving
    // side may hold 0, since it only gains, but it must be available and obtained like the input.
    const Case cases[] = {
        {"input locked", true, false, true, 100, false},
        {"input never obtained", true, true, false, 100, false},
        {"input held below the amount", true, true, true, 9.5, false},
        {"input held exactly", true, true, true, 10, true},
        {"output locked", false, false, true, 100, false},
        {"output never obtained", false, true, false, 100, false},
        {"output not held", false, true, true, 0, true},
    };
    for (const Case& c : cases) {
        TradeWorld& local = Fresh();
        auto gold = local.AddCurrency("gold", {"coin"}, 5, 100);
        auto ruby = local.AddCurrency("ruby", {"gem"}, 2, 100);
        std::shared_ptr<FakeCurrency> tested = c.inputSide ? gold : ruby;
        // All three settings go to the tested currency. The other one keeps 100 and its starting
        // state, so it cannot be the reason for a refusal.
        tested->SetAvailable(c.available);
        tested->SetObtained(c.obtained);
        tested->SetAmount(c.amount);
        auto trade = local.LoadTrade("coins_for_gems");

        EXPECT_EQ(trade->CalculateCurrencyAmounts(5), c.offered) << c.name;
        const auto& entries = local.logger->entries;
        // Exactly one entry is asked for, so a message logged twice counts as wrong too.
        const bool inputLogged =
            std::count(entries.begin(), entries.end(),
                       "Log: No currently valid input Currencies found for Trade Id <b>coins_for_gems</b>.") == 1;
        const bool outputLogged =
            std::count(entries.begin(), entries.end(),
                       "Log: No currently valid output Currencies found for Trade Id <b>coins_for_gems</b>.") == 1;
        // Only the side that was refused may be named in the log, and neither may be when an offer
        // is made.
        EXPECT_EQ(inputLogged, !c.offered && c.inputSide) << c.name;
        EXPECT_EQ(outputLogged, !c.offered && !c.inputSide) << c.name;
        // 10 x 5 / 2 = 25 when the pair is offered; otherwise the amount stays at its default, as
        // nothing was picked before.
        const CurrencyAmount expectedOutput = c.offered ? CurrencyAmount("ruby", 25) : CurrencyAmount();
        EXPECT_EQ(trade->outputCurrencyAmount(), expectedOutput) << c.name;
    }
}

TEST_F(TradeTest, TheSameCurrencyOnBothSidesIsNoPair) {
    world().AddCurrency("amber", {"tradeable"}, 2);
    world().AddCurrency("copper", {"coin"}, 1);
    // Amber is the only currency with the tag this trade accepts, so it stands on both sides. Each
    // side has a valid currency, and the refusal comes only when they are paired.
    auto trade = world().LoadTrade("open_market");
    EXPECT_FALSE(trade->CalculateCurrencyAmounts(0));
    EXPECT_TRUE(
        Logged("Log: No valid combination of input and output Currencies found for Trade Id <b>open_market</b>."));
    EXPECT_EQ(trade->inputCurrencyAmount(), CurrencyAmount());
}

// Amounts seen by a handler of the command, which runs after it was applied.
struct ExchangeWitness {
    void OnMade(MakeExchangePlayerEvent& event) {
        ++made;
        // Copied during the call, because the event goes back to its pool afterwards and loses its
        // amounts.
        input = event.inputAmount();
        output = event.outputAmount();
        // The balances are read inside the handler, which is how the test can tell whether the
        // currencies had already moved when it ran.
        goldSeen = currencies->GetCurrencyAmount("gold");
        rubySeen = currencies->GetCurrencyAmount("ruby");
    }
    // Stays at 0 unless the command is also sent to listeners of ExchangeEvent.
    void OnExchange(ExchangeEvent&) { ++asExchange; }

    // Must stay the first member: the test fills it through ExchangeWitness{...}, which assigns in
    // order of declaration.
    std::shared_ptr<TradeTestSupport::FakeCurrencyManager> currencies;
    int made = 0;
    int asExchange = 0;
    CurrencyAmount input, output;
    double goldSeen = 0, rubySeen = 0;
};

TEST_F(TradeTest, MakeTradeRemovesTheInputThenAddsTheOutputBeforeHandlersRun) {
    world().AddCurrency("gold", {"coin"}, 5, 100);
    world().AddCurrency("ruby", {"gem"}, 2, 0);
    auto trade = world().LoadTrade("coins_for_gems");
    ASSERT_TRUE(trade->CalculateCurrencyAmounts(11));

    ExchangeWitness witness{world().currencies};
    // This subscription is tied to the trade; the one below is for ExchangeEvent in general.
    world().bus.events->Subscribe<MakeExchangePlayerEvent>(Engine::MakeDelegate(&witness, &ExchangeWitness::OnMade),
                                                         trade);
    world().bus.events->Subscribe<ExchangeEvent>(Engine::MakeDelegate(&witness, &ExchangeWitness::OnExchange));
    trade->MakeTrade();

    // The order matters as well as the amounts: the input is taken before the output is given.
    EXPECT_EQ(world().currencies->calls, (std::vector<std::string>{"Remove gold 10", "Add ruby 25"}));
    EXPECT_EQ(witness.made, 1);
    EXPECT_EQ(witness.input, CurrencyAmount("gold", 10));
    EXPECT_EQ(witness.output, CurrencyAmount("ruby", 25));
    // 100 - 10 = 90 gold and 0 + 25 = 25 ruby: both changes were in place when the handler ran.
    EXPECT_DOUBLE_EQ(witness.goldSeen, 90);
    EXPECT_DOUBLE_EQ(witness.rubySeen, 25);
    // The command is dispatched only as itself.
    EXPECT_EQ(witness.asExchange, 0);

    // The offer stays and can be made again while the input lasts.
    trade->MakeTrade();
    // The second trade uses the same offer without a new pick: gold goes from 90 to 80 and ruby
    // from 25 to 50.
    EXPECT_DOUBLE_EQ(world().currencies->GetCurrencyAmount("gold"), 80);
    EXPECT_DOUBLE_EQ(world().currencies->GetCurrencyAmount("ruby"), 50);
    EXPECT_EQ(witness.made, 2);

    // The pooled command comes back empty.
    auto pooled = world().bus.events->Get<MakeExchangePlayerEvent>();
    EXPECT_EQ(pooled->inputAmount(), CurrencyAmount());
    EXPECT_EQ(pooled->outputAmount(), CurrencyAmount());
    EXPECT_EQ(pooled->entity(), nullptr);
    EXPECT_EQ(pooled->dispatchAs(), (std::vector<Engine::TypeId>{Engine::Types::Of<MakeExchangePlayerEvent>()}));
}

TEST_F(TradeTest, MakeTradeWithoutAValidOfferOnlyWarns) {
    struct Case {
        const char* name;
        bool calculate;
        const char* changed; // the currency changed after the pick
        void (*change)(FakeCurrency&);
    };
    // The first row has no offer at all. The others have one that goes stale after the pick: 9
    // gold is less than the 10 required, or one of the two currencies becomes unavailable.
    const Case cases[] = {
        {"before any pick", false, "gold", [](FakeCurrency&) {}},
        {"input spent below the amount", true, "gold", [](FakeCurrency& c) { c.SetAmount(9); }},
        {"input locked", true, "gold", [](FakeCurrency& c) { c.SetAvailable(false); }},
        {"output locked", true, "ruby", [](FakeCurrency& c) { c.SetAvailable(false); }},
    };
    for (const Case& c : cases) {
        TradeWorld& local = Fresh();
        local.AddCurrency("gold", {"coin"}, 5, 100);
        local.AddCurrency("ruby", {"gem"}, 2, 0);
        auto trade = local.LoadTrade("coins_for_gems");
        if (c.calculate) {
            ASSERT_TRUE(trade->CalculateCurrencyAmounts(0)) << c.name;
        }
        // Runs after the pick, so IsValid has to look at the currencies as they are now and not at
        // the result of the earlier call.
        c.change(*local.currencies->Find(c.changed));
        // Read after the change, since one case has already lowered the gold to 9.
        const double gold = local.currencies->GetCurrencyAmount("gold");

        EXPECT_FALSE(trade->IsValid()) << c.name;
        trade->MakeTrade();
        EXPECT_EQ(local.logger->Count("Warning: Invalid attempt to call MakeTrade() on Trade id coins_for_gems"), 1u)
            << c.name;
        // Not even a removal may be tried, so a refused trade cannot take the input without giving
        // the output.
        EXPECT_TRUE(local.currencies->calls.empty()) << c.name;
        EXPECT_DOUBLE_EQ(local.currencies->GetCurrencyAmount("gold"), gold) << c.name;
        EXPECT_DOUBLE_EQ(local.currencies->GetCurrencyAmount("ruby"), 0) << c.name;
    }
}

// The content database of the reward lists: no currency has an upgradeable.
struct NoUpgradeables {
    std::string UpgradeableIdFromCurrencyId(const std::string&) const { return {}; }
};

TEST_F(TradeTest, RewardListsShowTheCurrentOffer) {
    auto gold = world().AddCurrency("gold", {"coin"}, 5);
    auto ruby = world().AddCurrency("ruby", {"gem"}, 2);
    // Held through the interface, the form in which the reward lists are given the trade.
    std::shared_ptr<ITrade> trade = world().LoadTrade("coins_for_gems");
    ASSERT_TRUE(trade->CalculateCurrencyAmounts(0));

    Cindervale::RewardData::List input, output;
    // Fills both lists from the current offer: 10 gold goes into the input and 25 ruby into the
    // output, so an offer must have been picked first.
    Cindervale::RewardData::FromTrade(input, output, trade, world().currencies, NoUpgradeables{});
    // ASSERT and not EXPECT, because the lines below read the first element of both lists.
    ASSERT_EQ(input.size(), 1u);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(input[0]->RewardID, "gold");
    EXPECT_DOUBLE_EQ(input[0]->RewardAmount, 10);
    EXPECT_EQ(input[0]->Currency(), gold);
    EXPECT_EQ(output[0]->RewardID, "ruby");
    EXPECT_DOUBLE_EQ(output[0]->RewardAmount, 25);
    // The amount as text is a whole number without decimals, although it is held as a
    // floating-point value.
    EXPECT_EQ(output[0]->RewardAmountString, "25");
    EXPECT_EQ(output[0]->Currency(), ruby);
}

} // namespace TradeTest
