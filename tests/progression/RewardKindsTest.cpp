// The reward kinds: amounts and their rounding, the tag-filtered currency
// pick, the weighted pick, gacha slots and ascension groups, each with the
// exact draws its seed gives.
#include "engine/core/Guid.h"
#include "progression/AscensionRewardData.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/RandomTagsCurrencyReward.h"
#include "progression/rewards/RandomWeighted.h"
#include "progression/rewards/RewardExceptions.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace RewardKindsTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// Checks each payout by replaying it: a test builds its own generator from the seed, takes the
// same draws in the same order, and expects the reward to match exactly. The number and order of
// draws is therefore part of the tested behaviour, and an added or swapped draw breaks these tests
// even if the odds stay the same. Records go into a World, setting a content turns them into
// rewards, and the tests look those up by id. The gacha and ascension tests use scripted inner
// rewards that note the seed they receive and pay it out as the amount, which makes every draw
// visible.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<ICurrency>>& currencies) {
    std::vector<std::string> ids;
    for (const auto& currency : currencies)
        ids.push_back(currency->instanceId());
    return ids;
}

// ---- amounts ----

struct RoundCase {
    double raw;
    double rounded;
};

TEST(RewardAmountsTest, AmountsRoundToTheNearestIntegerWithHalvesToEven) {
    // The ties tell the rounding rules apart: 2.5 would give 3 if halves went up, and -2.5 would
    // give -3 if they went away from zero. Doubles near 1e15 are 0.125 apart, so 1e15 + 0.5 is an
    // exact tie and falls to the even 1e15.
    const RoundCase cases[] = {{2.5, 2},  {3.5, 4},   {-2.5, -2}, {0.5, 0},        {1.5, 2},
                               {2.75, 3}, {2.25, 2},  {2.4999999, 2}, {1e15 + 0.5, 1e15}, {7, 7}};
    for (const RoundCase& c : cases)
        EXPECT_EQ(RewardAmounts::Round(c.raw), c.rounded) << c.raw;
    // The difference first, then the product, then the sum.
    EXPECT_EQ(RewardAmounts::FromDraw(0.5, 2, 3), 2);
    // 0.75 * (3 - 2) + 2 is 2.75, which rounds to 3, while a draw of 0.5 gives the tie 2.5 and so
    // 2.
    EXPECT_EQ(RewardAmounts::FromDraw(0.75, 2, 3), 3);
    // With equal bounds the difference is 0, so the draw drops out and the amount is the bound
    // itself.
    EXPECT_EQ(RewardAmounts::FromDraw(0.999, 5, 5), 5);
    EXPECT_EQ(RewardAmounts::FromDraw(0.5, 0, 5), 2) << "2.5 goes to the even neighbour";
}

class CurrencyRewardTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(CurrencyRewardTest, TheAmountIsTheRoundedFirstNextDoubleOfTheSeedsGenerator) {
    struct Case {
        double min, max;
    };
    // The ranges cover equal bounds, a unit step, a wide span and fractional bounds. With 10.5 to
    // 11.5, a draw of 0.2 gives 10.7 and pays 11, a whole number although neither bound is one.
    for (const Case& c : {Case{5, 5}, Case{2, 3}, Case{0, 1000}, Case{10.5, 11.5}}) {
        CurrencyReward reward("r", std::make_shared<CurrencyRewardData>("r", "gold", c.min, c.max));
        EXPECT_TRUE(reward.CanClaim());
        for (int32_t seed : {0, 1, 42, -99, 2147483647}) {
            Engine::Random random(seed);
            // Keep this order of operations the same as in the reward. Rearranging it can change
            // the last bits of the double and tip a value near a half the other way.
            const double raw = random.NextDouble() * (c.max - c.min) + c.min;
            EXPECT_EQ(reward.CalculateRewards(seed),
                      std::vector<CurrencyAmount>{CurrencyAmount("gold", std::nearbyint(raw))})
                << c.min << ".." << c.max << " seed " << seed;
        }
    }
}

// With a range of 0 to 1, raw values up to 0.5 pay 0 and those above pay 1. Evenly spread draws
// thus give about 1000 ones in 2000 seeds, and the limits of 800 and 1200 leave room for chance.
TEST_F(CurrencyRewardTest, AmountsStayInTheRangeAndReachTheMaximumOnlyByRounding) {
    CurrencyReward reward("r", std::make_shared<CurrencyRewardData>("r", "gold", 0, 1));
    int atMax = 0;
    for (int32_t seed = 0; seed < 2000; ++seed) {
        const double amount = reward.CalculateRewards(seed)[0].currencyAmount();
        ASSERT_TRUE(amount == 0 || amount == 1) << amount;
        atMax += amount == 1 ? 1 : 0;
    }
    EXPECT_GT(atMax, 800);
    EXPECT_LT(atMax, 1200);
}

TEST_F(CurrencyRewardTest, AnUnsoundRangeIsLoggedAndKeptForBothRangeKinds) {
    struct Case {
        double min, max;
        const char* line;
    };
    // One case has a negative minimum and the other a maximum below the minimum. The expected text
    // also fixes how numbers print: -1 without decimals, 5.5 with one.
    const Case cases[] = {{-1, 5, "DataException: Invalid amount in CurrencyRewardData min: -1, max: 5"},
                          {6, 5.5, "DataException: Invalid amount in CurrencyRewardData min: 6, max: 5.5"}};
    for (const Case& c : cases) {
        world.log->entries.clear();
        CurrencyRewardData currency("c", "gold", c.min, c.max);
        RandomTagsCurrencyRewardData tagged("t", c.min, c.max, false, TagConsumerData(false, {"gem"}));
        // Each constructor logs one line, so a case yields two equal ones. The records are not
        // handed the world, yet their lines reach its log.
        EXPECT_EQ(world.log->entries, (std::vector<std::string>{c.line, c.line})) << "one name for both kinds";
        // The bad bounds stay as given: they are neither clamped nor swapped.
        EXPECT_EQ(currency.min(), c.min);
        EXPECT_EQ(tagged.max(), c.max);
    }
    world.log->entries.clear();
    // Zero is an allowed minimum and equal bounds are an allowed range, so nothing is logged.
    CurrencyRewardData sound("s", "gold", 0, 0);
    EXPECT_TRUE(world.log->entries.empty());
}

TEST_F(CurrencyRewardTest, ACopyTakesANewGuidAndKeepsCurrencyAndRange) {
    CurrencyRewardData source("gold_small", "gold", 3, 9);
    std::shared_ptr<CurrencyRewardData> copy = CurrencyRewardData::CopyWithNewId(source);
    EXPECT_TRUE(Engine::Guid::IsValidText(copy->id()));
    // A GUID in its hyphenated form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(copy->id().size(), 36u);
    // A second copy of the same source gets another id, so the new id does not derive from the
    // source's.
    EXPECT_NE(copy->id(), CurrencyRewardData::CopyWithNewId(source)->id());
    EXPECT_EQ(copy->currencyId(), "gold");
    EXPECT_EQ(copy->min(), 3);
    EXPECT_EQ(copy->max(), 9);
}

// ---- tag-filtered currencies ----

const std::vector<CurrencyRow> Wallet = {
    {"fire_gem", {"fire", "gem"}, true, true},
    {"water_gem", {"water", "gem"}, true, false},
    {"earth_gem", {"earth", "gem"}, false, true},
    {"fire_coin", {"fire", "coin"}, true, true},
};

// One filter setup and the candidates it must leave. The two flags that end each wallet row are
// availability and whether the currency was obtained: water_gem is available but not obtained, and
// earth_gem is obtained but not available.
struct TagCase {
    const char* name;
    std::vector<std::string> targetTags;
    bool targetAll;
    bool allowUnobtained;
    bool reversedCache;
    // Listed in candidate order, not as a set, because the seed picks by index. An empty list
    // means the reward cannot be claimed.
    std::vector<std::string> valid;
};

// gtest finds this overload by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class TaggedRewardTest : public ::testing::TestWithParam<TagCase> {
protected:
    World world;
};

TEST_P(TaggedRewardTest, CandidatesFollowTagsFlagsAndCacheOrderAndTheSeedPicksAmongThem) {
    const TagCase& c = GetParam();
    // A copy, since the shared wallet is const and some cases reverse the rows before adding them.
    std::vector<CurrencyRow> rows = Wallet;
    if (c.reversedCache)
        std::reverse(rows.begin(), rows.end());
    world.AddCurrencies(rows);
    world.AddRecords<IRewardData>({std::make_shared<RandomTagsCurrencyRewardData>(
        "tagged", 10, 20, c.allowUnobtained, TagConsumerData(c.targetAll, c.targetTags))});
    world.SetContent("mg01");
    auto reward = std::dynamic_pointer_cast<RandomTagsCurrencyReward>(world.Reward("tagged"));
    ASSERT_NE(reward, nullptr);

    EXPECT_EQ(reward->CanClaim(), !c.valid.empty());
    EXPECT_EQ(Ids(reward->validCurrencies()), c.valid);
    if (c.valid.empty()) {
        // Caught by hand because both the message and the reward carried by the exception are
        // checked. Without a throw, ADD_FAILURE reports it.
        try {
            reward->CalculateRewards(1);
            ADD_FAILURE() << "an unclaimable tag-filtered reward cannot be calculated";
        } catch (const RewardException& failure) {
            EXPECT_STREQ(failure.what(), "No valid reward found for reward:tagged");
            EXPECT_EQ(failure.reward, reward);
        }
        // The replay below needs at least one candidate: with none it would index into an empty
        // vector.
        return;
    }
    for (int32_t seed : {0, 7, 1234567, -1}) {
        Engine::Random random(seed);
        // The currency index is the first draw and the amount the second, both from one generator.
        // The upper bound of Next is exclusive, so with three candidates the index is 0, 1 or 2. A
        // single candidate still uses up its draw, or the amount would come from the wrong one.
        const std::string& currency = c.valid[static_cast<size_t>(random.Next(0, static_cast<int32_t>(c.valid.size())))];
        const double amount = std::nearbyint(random.NextDouble() * (20.0 - 10.0) + 10.0);
        EXPECT_EQ(reward->CalculateRewards(seed), std::vector<CurrencyAmount>{CurrencyAmount(currency, amount)})
            << "seed " << seed;
        // Repeated calls agree, so no generator state carries over from one calculation to the
        // next.
        EXPECT_EQ(reward->CalculateRewards(seed), reward->CalculateRewards(seed)) << "same seed, same state";
    }
}

// Some cases fix less obvious rules. With fire and nope under match-all, nope is dropped and fire
// alone decides, so fire_gem and fire_coin remain; keeping it would match nothing. An empty tag
// list selects no currency rather than all of them. Allowing unobtained currencies does not let in
// the unavailable earth_gem.
INSTANTIATE_TEST_SUITE_P(
    Filters, TaggedRewardTest,
    ::testing::Values(
        TagCase{"AnyTagObtainedOnly", {"gem"}, false, false, false, {"fire_gem"}},
        TagCase{"AnyTagWithUnobtained", {"gem"}, false, true, false, {"fire_gem", "water_gem"}},
        TagCase{"AllTags", {"fire", "gem"}, true, false, false, {"fire_gem"}},
        TagCase{"AnyOfTwoTags", {"fire", "water"}, false, true, false, {"fire_gem", "water_gem", "fire_coin"}},
        TagCase{"CacheOrderReversed", {"fire", "water"}, false, true, true, {"fire_coin", "water_gem", "fire_gem"}},
        TagCase{"UnknownTagIdsAreDropped", {"fire", "nope"}, true, false, false, {"fire_gem", "fire_coin"}},
        TagCase{"OnlyUnknownTags", {"nope"}, false, true, false, {}},
        TagCase{"EmptyTargetList", {}, false, true, false, {}},
        TagCase{"UnavailableNeverCounts", {"earth"}, false, true, false, {}}));

// ---- weighted pick ----

class Weighted : public IRandomWeighted {
public:
    // The weight is stored unchecked, so lists can hold zero and negative weights.
    Weighted(std::string name, int32_t weight) : name(std::move(name)), _weight(weight) {}
    int32_t randomWeight() const override { return _weight; }
    std::string name;

private:
    int32_t _weight;
};
ENGINE_CLASS(Weighted, IRandomWeighted);

using WeightedList = std::vector<std::shared_ptr<Weighted>>;

// Names follow position: Items({3, 1}) gives a with weight 3 and b with weight 1. Expected picks
// can then be written as a string of letters.
WeightedList Items(std::initializer_list<int32_t> weights) {
    WeightedList items;
    char name = 'a';
    for (int32_t weight : weights)
        items.push_back(std::make_shared<Weighted>(std::string(1, name++), weight));
    return items;
}

// A missing pick reads as a whole word, so it cannot pass for a one-letter name in the joined
// picks.
std::string NameOf(const std::shared_ptr<Weighted>& item) { return item ? item->name : "none"; }

TEST(WeightedPickTest, EachDrawFromOneToTheTotalPicksTheFirstElementWhoseRunningTotalReachesIt) {
    struct Case {
        WeightedList items;
        std::string byDraw; // the pick for draws 1, 2, ... total
    };
    // The null goes in after naming, so the list is a (2), null, b (1). The null adds no weight
    // and draws 1 to 3 give aab.
    WeightedList withNull = Items({2, 1});
    withNull.insert(withNull.begin() + 1, nullptr);
    // A negative weight counts as zero. For {2, -4, 3} the running totals are 2, 2 and 5, so draws
    // 1 and 2 pick a, draws 3 to 5 pick c, and b is out of reach.
    const Case cases[] = {
        {Items({3, 1}), "aaab"},
        {Items({0, 5}), "bbbbb"},
        {Items({2, -4, 3}), "aaccc"},
        {withNull, "aab"},
        {Items({1, 0, 0, 2}), "add"},
    };
    for (const Case& c : cases) {
        const int64_t total = IRandomWeightedExtensions::TotalWeight(c.items);
        ASSERT_EQ(total, static_cast<int64_t>(c.byDraw.size()));
        std::string picks;
        for (int64_t draw = 1; draw <= total; ++draw)
            picks += NameOf(IRandomWeightedExtensions::GetWeightedElementForDraw(c.items, draw));
        EXPECT_EQ(picks, c.byDraw);
        // Draw 0 needs its own lower limit: in {0, 5} the running total after a is already 0, and
        // a bare comparison would pick a.
        EXPECT_EQ(IRandomWeightedExtensions::GetWeightedElementForDraw(c.items, 0), nullptr);
        EXPECT_EQ(IRandomWeightedExtensions::GetWeightedElementForDraw(c.items, total + 1), nullptr);
    }
}

TEST(WeightedPickTest, ASeededPickUsesOneDrawFromOneToTheTotalAndNeverPicksWeightZero) {
    for (const WeightedList& items : {Items({3, 1}), Items({0, 5}), Items({5, 0, 1}), Items({1, 1, 1, 1, 1, 1, 1})}) {
        const int64_t total = IRandomWeightedExtensions::TotalWeight(items);
        for (int32_t seed = -50; seed < 200; ++seed) {
            Engine::Random random(seed);
            // The upper bound is exclusive, hence total + 1 to let the last unit of weight be
            // drawn. The totals here are at most 7, so the cast loses nothing.
            const int32_t draw = random.Next(1, static_cast<int32_t>(total + 1));
            auto picked = IRandomWeightedExtensions::GetRandomWeightedElement(items, seed);
            ASSERT_EQ(picked, IRandomWeightedExtensions::GetWeightedElementForDraw(items, draw)) << seed;
            ASSERT_GT(picked->randomWeight(), 0);
        }
    }
}

TEST(WeightedPickTest, PicksComeUpInProportionToTheirWeights) {
    // b holds 3 of the 4 units of weight, so about 3000 of 4000 seeds should pick it.
    const WeightedList items = Items({1, 3});
    int second = 0;
    for (int32_t seed = 0; seed < 4000; ++seed)
        second += IRandomWeightedExtensions::GetRandomWeightedElement(items, seed) == items[1] ? 1 : 0;
    EXPECT_GT(second, 2800);
    EXPECT_LT(second, 3200);
}

TEST(WeightedPickTest, AllZeroPicksTheFirstValidElementAndNothingPicksNone) {
    WeightedList zeros = Items({0, 0, -3});
    // The list becomes null, a (0), b (0), c (-3). Its total is 0, which leaves no range to draw
    // from, so the pick falls back to the first item that is not null, whatever the seed.
    zeros.insert(zeros.begin(), nullptr);
    for (int32_t seed : {0, 1, 99})
        EXPECT_EQ(NameOf(IRandomWeightedExtensions::GetRandomWeightedElement(zeros, seed)), "a");
    EXPECT_EQ(IRandomWeightedExtensions::GetRandomWeightedElement(WeightedList{}, 1), nullptr);
    EXPECT_EQ(IRandomWeightedExtensions::GetRandomWeightedElement(WeightedList{nullptr, nullptr}, 1), nullptr);
}

TEST(WeightedPickTest, TotalsBeyondThirtyTwoBitsDoNotOverflow) {
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    const WeightedList items = Items({big, big, big});
    // The cast comes before the multiplication, since 3 * 2147483647 is 6442450941 and would
    // overflow a 32-bit product.
    EXPECT_EQ(IRandomWeightedExtensions::TotalWeight(items), 3 * static_cast<int64_t>(big));
    int counts[3] = {0, 0, 0};
    for (int32_t seed = 0; seed < 300; ++seed) {
        auto picked = IRandomWeightedExtensions::GetRandomWeightedElement(items, seed);
        ASSERT_NE(picked, nullptr);
        ++counts[picked->name[0] - 'a'];
    }
    // Equal weights should give each item about 100 of the 300 picks. A total cut to 32 bits could
    // starve some of them.
    for (int count : counts)
        EXPECT_GT(count, 50);
    Engine::Random random(5);
    for (int i = 0; i < 1000; ++i) {
        const int64_t draw = IRandomWeightedExtensions::DrawWeight(3 * static_cast<int64_t>(big), random);
        ASSERT_GE(draw, 1);
        ASSERT_LE(draw, 3 * static_cast<int64_t>(big));
    }
}

// ---- gacha ----

std::shared_ptr<GachaSlot> Slot(std::vector<std::pair<std::string, int32_t>> items) {
    // Pairs are reward id and weight. Their order is kept, because the weighted pick walks the
    // items in order.
    std::vector<std::shared_ptr<GachaItem>> made;
    for (auto& [id, weight] : items)
        made.push_back(std::make_shared<GachaItem>(id, weight));
    return std::make_shared<GachaSlot>(std::move(made));
}

// Registers three claimable rewards, a, b and c, and the unclaimable locked before each test. The
// id ghost used below is left unregistered.
class GachaRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"a", "b", "c"})
            Scripted(id, true);
        Scripted("locked", false);
    }
    void Scripted(const std::string& id, bool claimable) {
        // The script is shared between the record and the map, so a test can read the seeds its
        // reward received, or clear them, without reaching the reward itself.
        auto script = std::make_shared<Script>();
        script->claimable = claimable;
        script->currencyId = id + "_gold";
        scripts[id] = script;
        world.AddRecords<IRewardData>({std::make_shared<ScriptedRewardData>(id, script)});
    }
    std::shared_ptr<GachaReward> Gacha(const std::string& id, std::vector<std::shared_ptr<GachaSlot>> slots) {
        // The record has to be in place before the content is set, since that step registers
        // rewards. Calling this again sets the same content again, which brings in the newly added
        // record.
        world.AddRecords<IRewardData>({std::make_shared<GachaRewardData>(id, std::move(slots))});
        world.SetContent("mg01");
        return std::dynamic_pointer_cast<GachaReward>(world.Reward(id));
    }

    World world;
    std::map<std::string, std::shared_ptr<Script>> scripts;
};

TEST_F(GachaRewardTest, ClaimableOnlyWithSlotsThatEachHaveAClaimableRegisteredItem) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<GachaSlot>> slots;
        bool claimable;
    };
    // One slot without a valid item blocks the whole gacha, as in OneSlotFails, where the first
    // slot alone would do. Weight plays no part in claimability: a lone item of weight 0 is still
    // picked by the all-zero fallback.
    const Case cases[] = {
        {"NoSlots", {}, false},
        {"AllItemsUnclaimable", {Slot({{"locked", 5}})}, false},
        {"OnlyUnregisteredItems", {Slot({{"ghost", 5}})}, false},
        {"OneSlotFails", {Slot({{"a", 1}}), Slot({{"locked", 1}, {"ghost", 1}})}, false},
        {"NullSlot", {Slot({{"a", 1}}), nullptr}, false},
        {"EverySlotHasOne", {Slot({{"locked", 9}, {"a", 1}}), Slot({{"ghost", 1}, {"b", 1}})}, true},
        {"WeightZeroStillCounts", {Slot({{"a", 0}})}, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets its own id because all of them share one World.
        auto gacha = Gacha("gacha_" + std::to_string(index++), c.slots);
        ASSERT_NE(gacha, nullptr);
        EXPECT_EQ(gacha->CanClaim(), c.claimable) << c.name;
        if (!c.claimable) {
            EXPECT_THROW(gacha->CalculateRewards(1), RewardException) << c.name;
        }
    }
}

TEST_F(GachaRewardTest, EachSlotTakesAPickDrawThenARewardDrawFromTheGachaSeed) {
    // Invalid items are removed before weights are summed. In the second slot locked and ghost
    // hold 100 of 101 units, yet c is picked every time.
    auto gacha = Gacha("gacha", {Slot({{"a", 1}, {"b", 3}}), Slot({{"locked", 50}, {"ghost", 50}, {"c", 1}})});
    for (int32_t seed : {0, 3, 77, -12345}) {
        for (auto& [id, script] : scripts)
            script->seeds.clear();
        // Two draws per slot: 0 and 1 for the first slot's pick and reward seed, 2 and 3 for the
        // second's. The pick draw is taken even with one valid item; otherwise c would receive
        // draw 2.
        const std::vector<int32_t> draws = NextDraws(seed, 4);
        // Slot 0: the pick among a (1) and b (3), then the picked reward's seed.
        Engine::Random pick0(draws[0]);
        // The weights total 4, so the draw is 1 to 4: 1 picks a, and 2 to 4 pick b.
        const std::string first = pick0.Next(1, 5) == 1 ? "a" : "b";
        // Slot 1: only c is valid, so it is picked whatever the pick draw.

        std::vector<CurrencyAmount> amounts = gacha->CalculateRewards(seed);

        EXPECT_EQ(amounts, (std::vector<CurrencyAmount>{CurrencyAmount(first + "_gold", draws[1]),
                                                        CurrencyAmount("c_gold", draws[3])}))
            << "seed " << seed;
        EXPECT_EQ(scripts[first]->seeds, std::vector<int32_t>{draws[1]});
        EXPECT_TRUE(scripts["locked"]->seeds.empty());
    }
}

TEST_F(GachaRewardTest, AGachaNamingItselfLeavesThatItemOutInsteadOfLoopingForever) {
    // Were the self-reference still in the pick, its weight of 100 against 1 would win nearly
    // every seed, so twenty payouts of a_gold show it is left out.
    auto gacha = Gacha("loop", {Slot({{"loop", 100}, {"a", 1}})});
    EXPECT_TRUE(gacha->CanClaim());
    for (int32_t seed = 0; seed < 20; ++seed) {
        std::vector<CurrencyAmount> amounts = gacha->CalculateRewards(seed);
        ASSERT_EQ(amounts.size(), 1u);
        EXPECT_EQ(amounts[0].currencyId(), "a_gold");
    }
    EXPECT_TRUE(world.log->Contains("The gacha reward <b>loop</b> names itself"));

    // Removing the self-reference empties the only slot, so this gacha cannot be claimed.
    auto alone = Gacha("alone", {Slot({{"alone", 1}})});
    EXPECT_FALSE(alone->CanClaim());
}

// ---- ascension ----

class AscensionRewardTest : public GachaRewardTest {
protected:
    std::shared_ptr<AscensionReward> Ascension(const std::string& id, std::vector<AscensionRewardGroup> groups) {
        // Ascensions are stored under their own record type, not IRewardData, yet the finished
        // reward is looked up like the others.
        world.AddRecords<AscensionRewardData>({std::make_shared<AscensionRewardData>(id, std::move(groups))});
        world.SetContent("mg01");
        return std::dynamic_pointer_cast<AscensionReward>(world.Reward(id));
    }
};

TEST_F(AscensionRewardTest, GroupsCountUpToTheFirstOneTheScoreDoesNotReach) {
    struct Case {
        std::vector<double> required;
        double score;
        std::vector<std::string> paid;
    };
    // Groups are read in authored order and the walk stops at the first one out of reach. With 0,
    // 10, 5 and a score of 7 it stops at 10, so c stays unpaid although 7 covers its 5. A score
    // equal to the requirement is enough.
    const Case cases[] = {
        {{0, 10, 5}, 7, {"a"}},
        {{0, 10, 5}, 10, {"a", "b", "c"}},
        {{0, 10, 5}, 0, {"a"}},
        {{3, 0, 0}, 0, {}},
        {{0, 0, 0}, -1, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        auto ascension = Ascension("ascension_" + std::to_string(index++),
                                   {AscensionRewardGroup(c.required[0], {"a"}), AscensionRewardGroup(c.required[1], {"b"}),
                                    AscensionRewardGroup(c.required[2], {"c"})});
        ASSERT_NE(ascension, nullptr);
        // Claimable even in the cases where no group will pay; those calculate to an empty list
        // instead of throwing.
        EXPECT_TRUE(ascension->CanClaim());
        // The score must be handed over before calculating, since it decides which groups are
        // reached.
        ascension->Initialize(c.score);
        const std::vector<int32_t> draws = NextDraws(31, 3);
        std::vector<CurrencyAmount> expected;
        for (size_t i = 0; i < c.paid.size(); ++i)
            expected.emplace_back(c.paid[i] + "_gold", draws[i]);
        EXPECT_EQ(ascension->CalculateRewards(31), expected) << "score " << c.score;
    }
}

TEST_F(AscensionRewardTest, EveryIdTakesItsDrawEvenWhenItIsUnknownUnclaimableOrFails) {
    auto boom = std::make_shared<Script>();
    boom->mode = Script::Mode::Throw;
    // No currency exists in this world, so the gem filter finds no candidate and no_currency
    // cannot be claimed.
    world.AddRecords<IRewardData>({std::make_shared<ScriptedRewardData>("boom", boom),
                                   std::make_shared<RandomTagsCurrencyRewardData>("no_currency", 1, 2, true,
                                                                                  TagConsumerData(false, {"gem"}))});
    auto ascension = Ascension("ascension", {AscensionRewardGroup(0, {"a", "ghost", "locked", "no_currency", "boom", "b"}),
                                             AscensionRewardGroup(1, {"c"})});
    ascension->Initialize(1);
    world.log->entries.clear();

    // Seven ids over both groups take seven draws: a 0, ghost 1, locked 2, no_currency 3, boom 4,
    // b 5, c 6. Skipped ids still use theirs, so one bad id does not change what the later ones
    // pay.
    const std::vector<int32_t> draws = NextDraws(2024, 7);
    EXPECT_EQ(ascension->CalculateRewards(2024),
              (std::vector<CurrencyAmount>{CurrencyAmount("a_gold", draws[0]), CurrencyAmount("b_gold", draws[5]),
                                           CurrencyAmount("c_gold", draws[6])}));
    EXPECT_TRUE(scripts["locked"]->seeds.empty()) << "an unclaimable inner reward is never calculated";
    // boom does receive its seed and then throws, unlike locked, which is turned away before it is
    // calculated.
    EXPECT_EQ(boom->seeds, std::vector<int32_t>{draws[4]});
    EXPECT_EQ(world.log->entries,
              (std::vector<std::string>{
                  "RewardNotFoundException: Reward id: ghost not found",
                  "InvalidRewardClaimException: [AscensionReward][CalculateRewards] Cannot claim Reward: <b>locked</b> "
                  "of ascension reward <b>ascension</b>; it is skipped.",
                  "InvalidRewardClaimException: [AscensionReward][CalculateRewards] Cannot claim Reward: "
                  "<b>no_currency</b> of ascension reward <b>ascension</b>; it is skipped.",
                  "RewardException: [AscensionReward][CalculateRewards] Reward <b>boom</b> of ascension reward "
                  "<b>ascension</b> could not be calculated and is skipped: scripted failure of boom"}));
}

TEST_F(AscensionRewardTest, AGrantOfAnAscensionPaysItsReachedGroupsAndNothingLeavesApply) {
    world.AddRecords<IRewardData>(
        {std::make_shared<RandomTagsCurrencyRewardData>("no_currency", 1, 2, true, TagConsumerData(false, {"gem"}))});
    auto ascension = Ascension("ascension", {AscensionRewardGroup(0, {"no_currency", "a"})});
    ascension->Initialize(0);

    ClaimTimedRewardPlayerEvent grant(world.rewardManager, world.wallet, world.events);
    EXPECT_NO_THROW(grant.GrantRewards({"ascension"}, 8));

    // Seeds nest: the grant's first draw from 8 seeds the ascension, and the ascension's second
    // draw seeds a, because the unclaimable no_currency uses the first.
    const int32_t ascensionSeed = NextDraws(8, 1)[0];
    const int32_t aSeed = NextDraws(ascensionSeed, 2)[1];
    EXPECT_EQ(grant.rewardResults(), std::vector<CurrencyAmount>{CurrencyAmount("a_gold", aSeed)});
    EXPECT_EQ(world.wallet->added, (std::vector<FakeCurrencyManager::Call>{{"a_gold", static_cast<double>(aSeed)}}));
}

TEST_F(AscensionRewardTest, AnAscensionNamingItselfIsCutAtThatId) {
    // No score is set here, and a group that requires 0 is still reached.
    auto ascension = Ascension("self", {AscensionRewardGroup(0, {"a", "self"})});
    const std::vector<int32_t> draws = NextDraws(4, 2);
    EXPECT_EQ(ascension->CalculateRewards(4), std::vector<CurrencyAmount>{CurrencyAmount("a_gold", draws[0])});
    EXPECT_TRUE(world.log->Contains("The ascension reward <b>self</b> names itself"));
    EXPECT_TRUE(ascension->CanClaim()) << "claimable again once it has paid";
}

} // namespace RewardKindsTest
