// The grant command: one draw per claimable reward from the grant's seed, in
// id order; what is paid, announced and kept; lists with empty, unknown,
// unclaimable, failing and repeated ids; and the timed-reward claim's seed.
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/TimerTrunk.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GrantRewardTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// A grant command that grants the ids and seed it is given.
class GrantListPlayerEvent : public GrantRewardPlayerEvent {
public:
    GrantListPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                         const std::shared_ptr<ICurrencyManager>& currencyManager,
                         const std::shared_ptr<IEventManager>& eventManager)
        : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
        // Assigned after the base constructor has run, so this list is the one in force. The
        // fixture's OnCommand handler relies on it, being subscribed to GrantListPlayerEvent.
        _typesToDispatchAs = EventTypes<GrantListPlayerEvent>();
    }
    // Commands are pooled and this class does not reset its ids or seed itself, so each Get is to
    // be followed by Initialize before the dispatch, as Grant() does.
    void Initialize(std::vector<std::string> ids, int32_t seed) {
        _ids = std::move(ids);
        _seed = seed;
    }
    void Apply() override { GrantRewards(_ids, _seed); }

private:
    std::vector<std::string> _ids;
    int32_t _seed = 0;
};
ENGINE_CLASS(GrantListPlayerEvent, GrantRewardPlayerEvent);

// What the bus carried during one grant.
struct Observed {
    void OnGranted(RewardGrantedEvent& event) {
        journal.push_back("granted " + event.reward()->instanceId());
        granted.push_back({event.reward()->instanceId(), event.currencyRewarded()});
    }
    void OnCommand(GrantListPlayerEvent& event) {
        journal.push_back("command");
        // Copied while the handler runs, because the command clears its results and seed when it
        // goes back to its pool.
        results = event.rewardResults();
        seed = event.randomSeed();
    }
    struct Granted {
        std::string id;
        std::vector<CurrencyAmount> amounts;
        bool operator==(const Granted&) const = default;
    };
    std::vector<std::string> journal;
    std::vector<Granted> granted;
    std::vector<CurrencyAmount> results;
    int32_t seed = 0;
};

class GrantRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool keeps this factory for as long as it lives, and the bus is built on the pools.
        // Weak pointers, locked when a command is made, stop the two from keeping each other
        // alive.
        std::weak_ptr<IRewardManager> rewards = world.rewardManager;
        std::weak_ptr<ICurrencyManager> wallet = world.wallet;
        std::weak_ptr<IEventManager> bus = world.events;
        world.pools->AddEventToPool<GrantListPlayerEvent>([rewards, wallet, bus] {
            return std::make_shared<GrantListPlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
        });
        Script::Mode pays = Script::Mode::PaySeed;
        AddScripted("a", true, pays);
        AddScripted("b", true, pays, "gems");
        AddScripted("locked", false, pays);
        AddScripted("empty", true, Script::Mode::PayNothing);
        AddScripted("boom", true, Script::Mode::Throw);
        // Set once the records are in the store, because this is when the reward manager registers
        // the content's rewards.
        world.SetContent("mg01");
        // The delegates hold the address of `observed`. Tests therefore clear it by assignment,
        // which leaves the object in place and the subscriptions valid.
        world.events->Subscribe<RewardGrantedEvent>(Engine::MakeDelegate(&observed, &Observed::OnGranted));
        world.events->Subscribe<GrantListPlayerEvent>(Engine::MakeDelegate(&observed, &Observed::OnCommand));
    }

    // The script is shared between this map, the record and the reward built from it, so a test
    // can read here the seeds that the reward was given.
    void AddScripted(const std::string& id, bool claimable, Script::Mode mode, const std::string& bonus = "") {
        auto script = std::make_shared<Script>();
        script->claimable = claimable;
        script->mode = mode;
        script->bonusCurrencyId = bonus;
        scripts[id] = script;
        world.AddRecords<IRewardData>({std::make_shared<ScriptedRewardData>(id, script)});
    }

    // By the time this returns the command has been through Apply and its handlers and is back in
    // its pool, so results are to be read from `observed` and not from the returned pointer.
    std::shared_ptr<GrantListPlayerEvent> Grant(std::vector<std::string> ids, int32_t seed) {
        auto grant = world.events->Get<GrantListPlayerEvent>();
        grant->Initialize(std::move(ids), seed);
        world.events->Dispatch(grant);
        return grant;
    }

    World world;
    std::map<std::string, std::shared_ptr<Script>> scripts;
    Observed observed;
};

// One row: the ids granted, and which of them get which draw of the grant's
// generator (by position in the draw sequence), in grant order.
struct GrantCase {
    const char* name;
    std::vector<std::string> ids;
    // (reward id, index of its draw) for each reward that is calculated.
    std::vector<std::pair<std::string, size_t>> draws;
    // The log lines the grant leaves.
    std::vector<std::string> logged;
};

// GoogleTest finds this overload by its name and prints the case name in failure messages instead
// of the bytes of the struct.
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

class GrantListTest : public GrantRewardTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantListTest, EachClaimableRewardGetsTheNextDrawOfTheGrantSeedInIdOrder) {
    const GrantCase& c = GetParam();
    for (int32_t seed : {0, 12345, -7, 2147483647}) {
        SCOPED_TRACE(seed);
        observed = Observed();
        world.wallet->added.clear();
        world.log->entries.clear();
        for (auto& [id, script] : scripts)
            script->seeds.clear();

        Grant(c.ids, seed);

        // Eight draws are enough for the lists below: the longest one calculates five rewards and
        // so reaches index 4.
        const std::vector<int32_t> draws = NextDraws(seed, 8);
        std::map<std::string, std::vector<int32_t>> expectedSeeds;
        std::vector<CurrencyAmount> expectedAmounts;
        std::vector<Observed::Granted> expectedGranted;
        std::vector<std::string> expectedJournal;
        for (const auto& [id, index] : c.draws) {
            // The draw is what the reward receives as its own seed. The grant seed itself is not
            // handed to a reward.
            expectedSeeds[id].push_back(draws[index]);
            const Script& script = *scripts[id];
            // A reward that pays nothing or throws has used up its draw all the same, but it
            // leaves no amounts, no event and no wallet call.
            if (script.mode != Script::Mode::PaySeed)
                continue;
            // Mirrors ScriptedReward: in the row NullBetween, `a` pays draws[0] gold, and `b` pays
            // draws[1] gold followed by 1 gems, which makes three amounts and two events.
            std::vector<CurrencyAmount> amounts{CurrencyAmount(script.currencyId, draws[index])};
            if (!script.bonusCurrencyId.empty())
                amounts.emplace_back(script.bonusCurrencyId, 1);
            expectedAmounts.insert(expectedAmounts.end(), amounts.begin(), amounts.end());
            expectedGranted.push_back({id, amounts});
            expectedJournal.push_back("granted " + id);
        }
        expectedJournal.push_back("command");

        // Indexing a missing id gives an empty list, so this also demands that a reward without an
        // expected draw, such as `locked`, was not calculated at all.
        for (auto& [id, script] : scripts)
            EXPECT_EQ(script->seeds, expectedSeeds[id]) << id;
        EXPECT_EQ(observed.results, expectedAmounts) << "rewardResults, in grant order";
        EXPECT_EQ(observed.granted, expectedGranted) << "one RewardGrantedEvent per paying reward";
        EXPECT_EQ(observed.journal, expectedJournal) << "the grants are announced inside Apply";
        EXPECT_EQ(observed.seed, seed);
        // Payments are not merged by currency: the row Repeated leads to five calls, four in gold
        // and one in gems.
        std::vector<FakeCurrencyManager::Call> expectedCalls;
        for (const CurrencyAmount& amount : expectedAmounts)
            expectedCalls.push_back({amount.currencyId(), amount.currencyAmount()});
        EXPECT_EQ(world.wallet->added, expectedCalls) << "the wallet is paid in the same order";
        EXPECT_EQ(world.log->entries, c.logged);
    }
}

const std::string lockedLine = "InvalidRewardClaimException: Cannot claim Reward: <b>locked</b>. Is the Reward "
                               "Currency available?";
const std::string ghostLine = "RewardNotFoundException: Reward id: ghost not found";
const std::string boomLine = "RewardException: [GrantRewardPlayerEvent][GrantRewards] Reward <b>boom</b> could not "
                             "be calculated and is skipped: scripted failure of boom";

// Draw indexes count calculated rewards, not list positions. In Everything, `a` at the third place
// takes draw 0 and `boom` draw 1, since ghost and locked take none, and the closing `a` takes draw
// 4.
INSTANTIATE_TEST_SUITE_P(
    Lists, GrantListTest,
    ::testing::Values(
        GrantCase{"Empty", {}, {}, {}},
        GrantCase{"NullBetween", {"a", "", "b"}, {{"a", 0}, {"b", 1}}, {}},
        GrantCase{"UnknownFirst", {"ghost", "a"}, {{"a", 0}}, {ghostLine}},
        GrantCase{"UnclaimableFirst", {"locked", "b"}, {{"b", 0}}, {lockedLine}},
        GrantCase{"Repeated", {"a", "a", "b", "a"}, {{"a", 0}, {"a", 1}, {"b", 2}, {"a", 3}}, {}},
        GrantCase{"EmptyResultKeepsItsDraw", {"empty", "a"}, {{"empty", 0}, {"a", 1}}, {}},
        GrantCase{"FailingCalculationKeepsItsDraw", {"boom", "b"}, {{"boom", 0}, {"b", 1}}, {boomLine}},
        GrantCase{"Everything",
                  {"", "ghost", "a", "locked", "boom", "empty", "b", "a"},
                  {{"a", 0}, {"boom", 1}, {"empty", 2}, {"b", 3}, {"a", 4}},
                  {ghostLine, lockedLine, boomLine}}));

TEST_F(GrantRewardTest, TheResultsAndSeedLastUntilTheCommandReturnsToItsPool) {
    // The returned pointer still keeps the command itself alive, which makes it possible to look
    // at its state after the reset.
    auto grant = Grant({"a"}, 99);
    EXPECT_EQ(observed.results.size(), 1u);
    EXPECT_EQ(observed.seed, 99);
    // Back in its pool: cleared for the next use.
    EXPECT_TRUE(grant->rewardResults().empty());
    EXPECT_EQ(grant->randomSeed(), 0);

    Grant({}, 5);
    EXPECT_TRUE(observed.results.empty()) << "an empty list leaves an empty result, not the last one";
    EXPECT_EQ(observed.seed, 5);
}

TEST_F(GrantRewardTest, AGrantedRewardIsAnnouncedToItsOwnInstanceSubscribers) {
    std::vector<std::string> seen;
    auto onA = [&](RewardGrantedEvent& event) { seen.push_back(event.reward()->instanceId()); };
    // The handler is a named object so that the very same one can be unsubscribed below, before
    // `seen`, which it writes to, goes out of scope.
    EventHandler<RewardGrantedEvent> handler(onA);
    world.events->Subscribe<RewardGrantedEvent>(handler, world.Reward("a"));

    Grant({"b", "a", "b"}, 3);

    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    world.events->Unsubscribe<RewardGrantedEvent>(handler, world.Reward("a"));
}

TEST_F(GrantRewardTest, WithoutAWalletNothingIsDrawnOrReportedAsGranted) {
    auto grant = std::make_shared<GrantListPlayerEvent>(world.rewardManager, nullptr, world.events);
    grant->Initialize({"a", "b"}, 1);

    // Apply is called without the bus, so no return to a pool clears the command, and the empty
    // result below is the work of Apply itself.
    grant->Apply();

    EXPECT_TRUE(grant->rewardResults().empty());
    EXPECT_TRUE(scripts["a"]->seeds.empty());
    EXPECT_EQ(world.log->entries,
              std::vector<std::string>{"InvalidOperationException: [GrantRewardPlayerEvent][GrantRewards] No currency "
                                       "manager; 2 reward id(s) were not granted."});
}


TEST_F(GrantRewardTest, ATimedRewardClaimGrantsItsRewardIdWithTheFirstDrawOfAFreshClockSeededGenerator) {
    world.rewardManager->RegisterReward(std::make_shared<CurrencyReward>(
        "chest_gold", std::make_shared<CurrencyRewardData>("chest_gold", "gold", 100, 200)));
    auto timed = std::make_shared<StubTimedReward>(std::make_shared<TimerTrunkData>("chest", "chest_gold", 60, 60));
    int32_t seenSeed = -1;
    std::vector<CurrencyAmount> seenResults;
    auto onClaim = [&](ClaimTimedRewardPlayerEvent& event) {
        seenSeed = event.randomSeed();
        seenResults = event.rewardResults();
        EXPECT_EQ(event.timedReward(), timed);
    };
    EventHandler<ClaimTimedRewardPlayerEvent> handler(onClaim);
    world.events->Subscribe<ClaimTimedRewardPlayerEvent>(handler);

    // The clock stands still between here and the dispatch, so a clock-seeded
    // generator made now draws what the command's does.
    Engine::Random fresh;
    // Three generators in a row: the clock-seeded one gives the command's seed, a generator on
    // that seed gives the reward's seed, and a generator on that one gives the fraction which
    // FromDraw turns into an amount of gold for the bounds 100 and 200.
    const int32_t expectedSeed = fresh.Next();
    const int32_t rewardSeed = NextDraws(expectedSeed, 1)[0];
    Engine::Random rewardRandom(rewardSeed);
    const double expectedAmount = RewardAmounts::FromDraw(rewardRandom.NextDouble(), 100, 200);

    auto claim = world.events->Get<ClaimTimedRewardPlayerEvent>();
    claim->Initialize(timed);
    world.events->Dispatch(claim, timed);

    EXPECT_EQ(seenSeed, expectedSeed);
    EXPECT_EQ(seenResults, std::vector<CurrencyAmount>{CurrencyAmount("gold", expectedAmount)});
    EXPECT_EQ(world.wallet->added, (std::vector<FakeCurrencyManager::Call>{{"gold", expectedAmount}}));
    EXPECT_EQ(claim->timedReward(), nullptr) << "dropped when back in its pool";
    world.events->Unsubscribe<ClaimTimedRewardPlayerEvent>(handler);
}

TEST_F(GrantRewardTest, AClaimWithoutATimedRewardGrantsNothing) {
    auto claim = world.events->Get<ClaimTimedRewardPlayerEvent>();
    // Dispatched without Initialize, so the command carries no timed reward; it has to log that
    // and leave the wallet alone.
    world.events->Dispatch(claim);
    EXPECT_TRUE(world.wallet->added.empty());
    EXPECT_TRUE(world.log->Contains("[ClaimTimedRewardPlayerEvent][Apply] No timed reward was given"));
}

} // namespace GrantRewardTest
