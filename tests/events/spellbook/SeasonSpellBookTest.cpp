// The spell-book records, one season's book (dates, points, prizes, the spell-book currency)
// and the two prize commands, on the framework services of a hand-wired world.
#include <gtest/gtest.h>

#include <tuple>

#include "idle/TimerUtil.h"
#include "progression/rewards/RewardEvents.h"
#include "tests/events/spellbook/SpellBookWorld.h"

namespace SpellBookTest {
namespace {

using ProgressionTestSupport::NextDraws;
using ProgressionTestSupport::Script;
using ProgressionTestSupport::ScriptedReward;
using ProgressionTestSupport::ScriptedRewardData;

// Running on the clock's start (1 January 2026), and one coming in March.
const char* kRunningStart = "12/1/2025";
const char* kRunningEnd = "2/1/2026";

// Lists the keys in the object's own iteration order, so comparing the result with a vector checks
// the order of the keys as well as their names.
std::vector<std::string> Keys(const Engine::Json::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// ---- records ---------------------------------------------------------------------------

TEST(SpellBookRecords, StoredTextHasExactlyTheRecordKeysAndReadsBack) {
    World world;
    auto season = std::make_shared<SpellBookSavedData>("season_a", 3);
    season->AddAmount(35);
    // Marks the middle prize of three, so that a shifted or reversed flag list would show when it
    // is read back.
    season->CollectReward(1);
    world.service->savedData()->AddSeason(season);
    world.service->savedData()->Activate();
    world.serializer->SerializeDirty();

    auto stored = Engine::Json::Value::parse(world.serializer->stored.at("season_spell_book"));
    EXPECT_EQ(Keys(stored),
              (std::vector<std::string>{"_timeCreated", "_timeModified", "_activeSeason", "_active", "_seasons"}));
    ASSERT_EQ(stored["_seasons"].size(), 1u);
    EXPECT_EQ(Keys(stored["_seasons"][0]), (std::vector<std::string>{"_instanceId", "_prizeIndex", "_currentAmount",
                                                                     "_finished", "_rewardsCollected"}));

    // A second record object on the same serializer: whatever it holds after Load came from the
    // stored text, not from the objects set up above.
    SeasonSpellBookSavedData reread("season_spell_book", world.serializer, world.timerService);
    reread.Load();
    EXPECT_TRUE(reread.active());
    ASSERT_EQ(reread.seasons().size(), 1u);
    EXPECT_EQ(reread.seasons()[0]->instanceId(), "season_a");
    EXPECT_DOUBLE_EQ(reread.seasons()[0]->currentAmount(), 35);
    EXPECT_EQ(reread.seasons()[0]->rewardsCollected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(reread.timeCreated(), world.service->savedData()->timeCreated());
}

// A new record takes the current time as its creation time and keeps 0 as its modified time, which
// means never saved.
TEST(SpellBookRecords, FirstStartIsCreatedNowAndUnmodifiedUntilSaved) {
    World world;
    const auto& saved = world.service->savedData();
    EXPECT_EQ(saved->timeCreated(), world.timerService->timestamp());
    EXPECT_EQ(saved->timeModified(), 0);
    EXPECT_TRUE(saved->seasons().empty());
    EXPECT_FALSE(saved->activeSeason().has_value());
    EXPECT_FALSE(saved->active());
    // Moves the clock on, so that the modified time set by Save differs from the creation time.
    Engine::Runtime::Instance().Step(1000);
    saved->Save();
    EXPECT_EQ(saved->timeModified(), world.timerService->timestamp());
}

// Counts how often a record is marked for saving and then passes the call on, so storage goes on
// working as in the plain memory serializer.
class CountingSerializer : public ProgressionTestSupport::MemorySerializer {
public:
    void MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) override {
        ++marks;
        MemorySerializer::MarkDirty(savedId, record);
    }
    int marks = 0;
};

TEST(SpellBookRecords, AddingABookTwiceListsItOnceAndSavesBothTimes) {
    World world;
    auto counting = std::make_shared<CountingSerializer>();
    auto saved = std::make_shared<SeasonSpellBookSavedData>("season_spell_book", counting, world.timerService);
    saved->Load();
    SpellBookParameters parameters;
    parameters.data = Season("season_a", kRunningStart, kRunningEnd, Prizes({100}));
    // The book is built by hand here instead of through the world, so that it works on the record
    // with the counting serializer.
    parameters.savedData = saved;
    SeasonSpellBook book(std::move(parameters));
    saved->AddSpellBook(book);
    saved->AddSpellBook(book);
    EXPECT_EQ(saved->seasons().size(), 1u);
    // Two marks for two adds: the second add finds the season already listed but still asks for a
    // save. The Load before them adds no mark.
    EXPECT_EQ(counting->marks, 2);
}

TEST(SpellBookRecords, GrowingAndResettingKeepWhatTheyMust) {
    SpellBookSavedData season("season_a", 3);
    season.CollectReward(0);
    season.CollectReward(2);
    // The argument is the total number of prizes, not how many to add: 3 flags grow to 5, the old
    // ones keep their places and the new ones are false. A smaller total, such as the 2 below,
    // never shrinks the list, so collected flags can't be lost.
    season.AddPrizes(5);
    EXPECT_EQ(season.rewardsCollected(), (std::vector<bool>{true, false, true, false, false}));
    season.AddPrizes(2);
    EXPECT_EQ(season.rewardsCollected().size(), 5u);

    season.CompletePrice();
    season.AddAmount(7);
    season.Finish();
    // Reset clears the prize index, the points and the flags, but keeps the finished mark and the
    // length of the flag list.
    season.Reset();
    EXPECT_EQ(season.prizeIndex(), 0);
    EXPECT_DOUBLE_EQ(season.currentAmount(), 0);
    EXPECT_TRUE(season.finished());
    EXPECT_EQ(season.rewardsCollected(), std::vector<bool>(5, false));

    World world;
    const auto& saved = world.service->savedData();
    saved->AddSeason(std::make_shared<SpellBookSavedData>("season_a", 1));
    saved->Activate();
    saved->SetActiveEmpty();
    saved->Reset();
    // After the reset the id is still present, unlike the absent id of a first start. The seasons
    // are dropped, while the opened gate stays open.
    ASSERT_TRUE(saved->activeSeason().has_value());
    EXPECT_EQ(*saved->activeSeason(), "");
    EXPECT_TRUE(saved->seasons().empty());
    EXPECT_TRUE(saved->active());
}

// Two shapes are read: month/day/year alone, or followed by one space and hours:minutes:seconds.
// Text of another shape gives the earliest date silently, such as "1/15/2022 7:05" with its
// seconds missing. Text of the right shape with an impossible part, such as month 13 or hour 25,
// gives the same date and also one log entry.
TEST(SpellBookRecords, DatesReadAsUtcAndAnythingElseIsTheEarliestDate) {
    struct Case {
        const char* text;
        std::optional<Engine::DateTime> expected;  // none: the earliest date
        bool logged;
    };
    const Case cases[] = {
        {"1/15/2022", Engine::DateTime::FromCivil(2022, 1, 15), false},
        {"1/15/2022 7:05:09", Engine::DateTime::FromCivil(2022, 1, 15, 7, 5, 9), false},
        {"12/24/2021 18:00:00", Engine::DateTime::FromCivil(2021, 12, 24, 18), false},
        {"2022-01-15", std::nullopt, false},
        {"1/15/2022 7:05", std::nullopt, false},
        {"1/15/2022  7:05:09", std::nullopt, false},
        {"", std::nullopt, false},
        {"13/1/2022", std::nullopt, true},
        {"1/x/2022", std::nullopt, true},
        {"1/15/2022 25:00:00", std::nullopt, true},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is shared by the whole table, so each case counts only the entries added after
        // this point.
        const size_t before = world.log->entries.size();
        bool readable = true;
        const Engine::DateTime parsed = SeasonSpellBook::convertStringToDateTime(c.text, &readable);
        EXPECT_EQ(parsed, c.expected.value_or(Engine::DateTime::MinValue()));
        // The flag is how a caller tells a failed read from a real date, since a failure still
        // returns a usable value.
        EXPECT_EQ(readable, c.expected.has_value());
        EXPECT_EQ(world.log->entries.size() - before, c.logged ? 1u : 0u);
    }
}

// ---- points ----------------------------------------------------------------------------

struct PointsCase {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Points needed for each prize, counted from zero each time: {100, 200} takes 300 points in
    // all.
    std::vector<double> targets;
    int32_t mainPrizeIndex;
    // Prizes already completed before the gain. It may equal the number of targets, which means
    // that the season is complete.
    int32_t savedIndex;
    // Points already gathered towards the prize at savedIndex, not the season's total.
    double savedAmount;
    double gain;
    // Expected prize index after the gain; one past the last prize once the season is complete.
    int32_t index;
    double amount;
    // Expected progress of each prize: completed ones stay at their full target, the current one
    // shows the points so far, later ones 0.
    std::vector<double> progresses;
    // The notices expected from this one gain, in the order they are sent.
    std::vector<std::string> notices;
};

class SpellBookPoints : public ::testing::TestWithParam<PointsCase> {};

// The saved state is prepared and listed first, and the book then takes it up by the season's id.
// That is why the expectations on `saved` see what the book's AddAmount did.
TEST_P(SpellBookPoints, GainsCompleteThePrizesStepByStep) {
    const PointsCase& c = GetParam();
    World world;
    auto saved = std::make_shared<SpellBookSavedData>("season", static_cast<int32_t>(c.targets.size()));
    for (int32_t i = 0; i < c.savedIndex; ++i)
        saved->CompletePrice();
    // Added after the completions, because these points count towards the prize that is current by
    // then.
    saved->AddAmount(c.savedAmount);
    world.service->savedData()->AddSeason(saved);
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, Prizes(c.targets), c.mainPrizeIndex));
    // Listens only from here on, so the list holds nothing but what the gain below sends.
    ProgressNotices notices(*world.events);

    book->AddAmount(c.gain);

    EXPECT_EQ(saved->prizeIndex(), c.index);
    // A tolerance is needed because sums such as 60 + 39.9 aren't exact in binary.
    EXPECT_NEAR(saved->currentAmount(), c.amount, 1e-9);
    std::vector<double> progresses;
    for (const auto& prize : book->prizes())
        progresses.push_back(prize->progress());
    ASSERT_EQ(progresses.size(), c.progresses.size());
    for (size_t i = 0; i < progresses.size(); ++i)
        EXPECT_NEAR(progresses[i], c.progresses[i], 1e-9) << "prize " << i;
    EXPECT_EQ(notices.names, c.notices);
}

// The first row: 350 points pay 100 and then 200, and 50 remain for the third prize; no progress
// notice follows the completions. In the second, 50 + 300 passes the last target of 300 and the
// surplus 50 is dropped. The last prize sends SeasonComplete instead of CompletePrice, and the
// main prize's own notice comes after the step's. A gain of 0 still reports progress, while a
// negative one changes nothing and sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SpellBookPoints,
    ::testing::Values(
        PointsCase{"SeveralPrizesInOneGain", {100, 200, 300}, 2, 0, 0, 350, 2, 50, {100, 200, 50},
                   {"CompletePrice", "CompletePrice"}},
        PointsCase{"TheLastPrizeDropsTheRest", {100, 200, 300}, 0, 2, 50, 300, 3, 0, {100, 200, 300},
                   {"SeasonComplete"}},
        PointsCase{"ExactlyTheTargetCompletes", {100, 100}, 1, 0, 60, 40, 1, 0, {100, 0}, {"CompletePrice"}},
        PointsCase{"JustBelowTheTargetDoesNot", {100, 100}, 1, 0, 60, 39.9, 0, 99.9, {99.9, 0}, {"ProgressUpdate"}},
        PointsCase{"TheMainPrizeAfterItsStep", {100, 100}, 0, 0, 0, 100, 1, 0, {100, 0},
                   {"CompletePrice", "MainPrizeComplete"}},
        PointsCase{"TheMainPrizeLast", {100, 100}, 1, 1, 0, 100, 2, 0, {100, 100},
                   {"SeasonComplete", "MainPrizeComplete"}},
        PointsCase{"AfterCompletionPointsStillGrow", {100, 200}, 0, 2, 0, 10, 2, 10, {100, 200}, {"ProgressUpdate"}},
        PointsCase{"NothingAddedStillReports", {100}, 0, 0, 20, 0, 0, 20, {20}, {"ProgressUpdate"}},
        PointsCase{"ANegativeGainIsIgnored", {100}, 0, 0, 20, -5, 0, 20, {20}, {}}),
    [](const ::testing::TestParamInfo<PointsCase>& info) { return std::string(info.param.name); });

TEST(SpellBookGoals, EachGoalKindEarnsItsOwnValue) {
    World world;
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, Prizes({1000})));
    // The numbers are running totals on one book: the kinds earn 10, 20, 30 and nothing, in that
    // order.
    const std::pair<SeasonSpellBook::GoalType, double> kinds[] = {{SeasonSpellBook::GoalType::MainGame, 10},
                                                                   {SeasonSpellBook::GoalType::Event, 30},
                                                                   {SeasonSpellBook::GoalType::LastDay, 60},
                                                                   {SeasonSpellBook::GoalType::None, 60}};
    for (const auto& [kind, total] : kinds) {
        book->ClaimGoal(kind);
        EXPECT_DOUBLE_EQ(book->savedData()->currentAmount(), total);
    }
}

// ---- the spell-book currency -----------------------------------------------------------

TEST(SpellBookCurrency, ARunningSeasonTakesGainsAndSettlesTheBalanceOnce) {
    World world;
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, Prizes({100})));
    // Written straight into the wallet, so only Initialize can settle it. A negative balance is
    // set to 0 and takes no points away.
    world.wallet->amounts[kSpellCurrency] = -3;
    book->Initialize();
    EXPECT_DOUBLE_EQ(world.SpellCurrency(), 0);
    EXPECT_DOUBLE_EQ(book->savedData()->currentAmount(), 0);

    // A second Initialize must not listen twice: the gain of 5 below has to count as 5, not 10.
    book->Initialize();
    world.GainSpellCurrency(5);
    EXPECT_DOUBLE_EQ(book->savedData()->currentAmount(), 5);
    EXPECT_DOUBLE_EQ(world.SpellCurrency(), 0);

    // A balance left from before counts once when the season is initialised.
    world.wallet->amounts[kSpellCurrency] = 7;
    // The 7 left in the wallet joins the 5 earned before, which makes 12, and the balance is
    // emptied so that it can't count again.
    book->Initialize();
    EXPECT_DOUBLE_EQ(book->savedData()->currentAmount(), 12);
    EXPECT_DOUBLE_EQ(world.SpellCurrency(), 0);
}

TEST(SpellBookCurrency, AComingSeasonLeavesTheCurrencyUntilItStarts) {
    World world;
    // The clock stands at 1 January, so this season begins one day later.
    auto book = world.Book(Season("season", "1/2/2026", "2/1/2026", Prizes({100})));
    world.wallet->amounts[kSpellCurrency] = 4;
    book->Initialize();
    EXPECT_TRUE(book->isComing());
    world.GainSpellCurrency(5);
    // The 4 from before and the gain of 5 both stay in the wallet while the season is still to
    // come.
    EXPECT_DOUBLE_EQ(world.SpellCurrency(), 9);
    EXPECT_DOUBLE_EQ(book->savedData()->currentAmount(), 0);

    int starts = 0;
    auto onStart = [&starts](SeasonSpellBookStartEvent&) { ++starts; };
    EventHandler<SeasonSpellBookStartEvent> handler(onStart);
    world.events->Subscribe<SeasonSpellBookStartEvent>(handler);
    // Passing the start lets the timer fire: the season starts, turns the waiting 9 into points at
    // once and empties the balance.
    Engine::Runtime::Instance().Step(kDay + 1000);
    world.events->Unsubscribe<SeasonSpellBookStartEvent>(handler);

    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(book->isActive());
    EXPECT_DOUBLE_EQ(book->savedData()->currentAmount(), 9);
    EXPECT_DOUBLE_EQ(world.SpellCurrency(), 0);
    // The end timer is set from the start.
    EXPECT_TRUE(world.timerService->IsSubscribed(book.get()));
}

// The end date equals the clock's time here. Both comparisons with the end are strict, so at that
// one instant none of the three states holds, and the smallest step further makes the season
// ended. Code that picks a branch by these states has to allow for the case where none is true.
TEST(SpellBookTimes, TheEndInstantIsNeitherActiveComingNorEnded) {
    World world;
    auto book = world.Book(Season("season", "12/1/2025", "1/1/2026", Prizes({100})));
    EXPECT_FALSE(book->isActive());
    EXPECT_FALSE(book->isComing());
    EXPECT_FALSE(book->isEnded());
    Engine::Runtime::Instance().Step(1);
    EXPECT_TRUE(book->isEnded());
}

// ---- the notices and the prize commands ------------------------------------------------

TEST(SpellBookNotices, EachReachesOnlyItsOwnTypesListeners) {
    World world;
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, Prizes({100})));
    int base = 0;
    int collects = 0;
    int finishes = 0;
    // A copy taken inside the handler, because the notice drops its book when it goes back to the
    // pool.
    std::shared_ptr<SeasonSpellBook> carried;
    auto onBase = [&base](SpellBookEvent&) { ++base; };
    auto onCollect = [&collects](SpellBookPrizeCollectRewardEvent&) { ++collects; };
    auto onFinish = [&](SeasonSpellBookFinishEvent& event) {
        ++finishes;
        carried = event.seasonSpellBook();
    };
    EventHandler<SpellBookEvent> baseHandler(onBase);
    EventHandler<SpellBookPrizeCollectRewardEvent> collectHandler(onCollect);
    EventHandler<SeasonSpellBookFinishEvent> finishHandler(onFinish);
    world.events->Subscribe<SpellBookEvent>(baseHandler);
    world.events->Subscribe<SpellBookPrizeCollectRewardEvent>(collectHandler);
    world.events->Subscribe<SeasonSpellBookFinishEvent>(finishHandler);

    // Completes the only prize, so that the finish below has something uncollected to pay.
    book->AddAmount(100);
    book->Finish();

    // A listener on the base type hears nothing, since notices go out by their exact type and not
    // up the class hierarchy.
    EXPECT_EQ(base, 0);
    // The finish pays open prizes itself and sends no collect notice for them.
    EXPECT_EQ(collects, 0);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(carried, book);
    // Back in its pool, a notice no longer holds the book.
    auto reused = world.events->Get<SeasonSpellBookFinishEvent>();
    EXPECT_EQ(reused->seasonSpellBook(), nullptr);
    EXPECT_TRUE(reused->unclaimedRewards().empty());
    // The handlers and lambdas are locals declared after the world and are destroyed before it, so
    // they are taken off its event list first.
    world.events->Unsubscribe<SpellBookEvent>(baseHandler);
    world.events->Unsubscribe<SpellBookPrizeCollectRewardEvent>(collectHandler);
    world.events->Unsubscribe<SeasonSpellBookFinishEvent>(finishHandler);
}

// Of four completed prizes only numbers 0 and 3 are still open. The finish seeds one generator and
// takes one draw for each prize it pays, in list order, so the skipped prizes use up no draw and
// prize 3 gets the second one.
TEST(SpellBookPrizes, AFinishGrantsTheUncollectedPrizesWithOneGeneratorInOrder) {
    World world;
    std::vector<std::shared_ptr<Script>> scripts;
    std::vector<SpellBookPrizeData> prizes;
    for (int i = 0; i < 4; ++i) {
        // Each reward has its own script, which notes the seeds it was granted with; an empty list
        // means it was never paid.
        auto script = std::make_shared<Script>();
        scripts.push_back(script);
        auto data = std::make_shared<ScriptedRewardData>("scripted_" + std::to_string(i), script);
        world.rewardManager->RegisterReward(std::make_shared<ScriptedReward>(data, script));
        prizes.emplace_back("", 0, data->id(), 10);
    }
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, prizes));
    // Four targets of 10 take exactly 40 points, so all four prizes are completed.
    book->AddAmount(40);
    book->savedData()->CollectReward(1);
    book->prizes()[1]->SetRewardCollected(true);
    // Prize 2 is marked only on the prize and not in the saved record, unlike prize 1, which is
    // marked in both. The finish skips it all the same, and its saved flag is still false at the
    // end.
    book->prizes()[2]->SetRewardCollected(true);

    std::vector<std::string> granted;
    auto onGranted = [&granted](RewardGrantedEvent& event) { granted.push_back(event.reward()->staticDataId()); };
    EventHandler<RewardGrantedEvent> grantedHandler(onGranted);
    world.events->Subscribe<RewardGrantedEvent>(grantedHandler);
    int32_t seed = 0;
    std::vector<CurrencyAmount> results;
    auto onFinish = [&](SeasonSpellBookFinishEvent& event) {
        seed = event.randomSeed();
        // Seed and results are copied out here, because the notice is cleared for reuse once it
        // has been sent.
        results = event.rewardResults();
    };
    EventHandler<SeasonSpellBookFinishEvent> finishHandler(onFinish);
    world.events->Subscribe<SeasonSpellBookFinishEvent>(finishHandler);
    book->Finish();
    world.events->Unsubscribe<RewardGrantedEvent>(grantedHandler);
    world.events->Unsubscribe<SeasonSpellBookFinishEvent>(finishHandler);

    EXPECT_EQ(granted, (std::vector<std::string>{"scripted_0", "scripted_3"}));
    const std::vector<int32_t> draws = NextDraws(seed, 2);
    EXPECT_EQ(scripts[0]->seeds, std::vector<int32_t>{draws[0]});
    EXPECT_EQ(scripts[3]->seeds, std::vector<int32_t>{draws[1]});
    EXPECT_TRUE(scripts[1]->seeds.empty());
    ASSERT_EQ(results.size(), 2u);
    // The scripted reward pays an amount equal to its seed, so the results also show which draw
    // reached which prize.
    EXPECT_DOUBLE_EQ(results[0].currencyAmount(), draws[0]);
    EXPECT_DOUBLE_EQ(results[1].currencyAmount(), draws[1]);
    EXPECT_TRUE(book->savedData()->finished());
    // The service records what was paid.
    EXPECT_EQ(book->savedData()->rewardsCollected(), (std::vector<bool>{true, true, false, true}));
}

// The seed matters only to prizes with a reward record. Zero, a negative seed and the largest
// 32-bit value must all pay the same 50.
TEST(SpellBookPrizes, AFixedCurrencyPrizePaysItsAmountWhateverTheSeed) {
    World world;
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, {SpellBookPrizeData("gold", 50, "", 10)}));
    for (int32_t seed : {0, 1, 12345, -77, 2147483647}) {
        SCOPED_TRACE(seed);
        auto collect = world.events->Get<SpellBookPrizeCollectRewardEvent>();
        // The command comes from a pool, so it has to be given its book and prize before it can
        // grant anything.
        collect->Initialize(book, book->prizes()[0]);
        collect->GrantRewards({}, seed);
        // One result in every round also shows that nothing is carried over from the round before.
        ASSERT_EQ(collect->rewardResults().size(), 1u);
        EXPECT_EQ(collect->rewardResults()[0].currencyId(), "gold");
        EXPECT_DOUBLE_EQ(collect->rewardResults()[0].currencyAmount(), 50);
        // Handed back by hand, as the command is used directly here and not sent through the event
        // system.
        world.pools->ReturnEventToPool(collect);
    }
}

TEST(SpellBookPrizes, CollectingPaysOnceAndIsSaved) {
    World world;
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd,
                                  {SpellBookPrizeData("gold", 50, "", 10), SpellBookPrizeData("gold", 5, "", 10),
                                   SpellBookPrizeData("gold", 70, "", 10)}));
    // Lists the book's progress in the saved record; the stored text read at the end holds only
    // listed seasons.
    world.service->savedData()->AddSpellBook(*book);
    book->AddAmount(30);
    const auto& prize = book->prizes()[2];
    prize->CollectReward();
    // The second call finds the prize collected and pays nothing, so the wallet holds 70 and not
    // 140.
    prize->CollectReward();
    EXPECT_DOUBLE_EQ(world.wallet->GetCurrencyAmount("gold"), 70);
    EXPECT_TRUE(prize->rewardCollected());
    world.serializer->SerializeDirty();
    auto stored = Engine::Json::Value::parse(world.serializer->stored.at("season_spell_book"));
    // Only the third flag is set: completing the other two prizes doesn't collect them.
    EXPECT_EQ(stored["_seasons"][0]["_rewardsCollected"], Engine::Json::Value::parse("[false, false, true]"));
}

// With no currency and an amount of 0 the prize still counts as filled, because a reward id alone
// is enough. Only a prize with neither is treated as empty.
TEST(SpellBookPrizes, APrizePaidByItsRewardRecordAloneIsPaid) {
    World world;
    auto script = std::make_shared<Script>();
    auto data = std::make_shared<ScriptedRewardData>("record_only", script);
    world.rewardManager->RegisterReward(std::make_shared<ScriptedReward>(data, script));
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd, {SpellBookPrizeData("", 0, "record_only", 10)}));
    world.service->savedData()->AddSpellBook(*book);
    book->AddAmount(10);
    book->prizes()[0]->CollectReward();
    EXPECT_EQ(script->seeds.size(), 1u);
    EXPECT_TRUE(book->savedData()->rewardCollected(0));
    EXPECT_FALSE(world.log->Contains("Empty spellBook prize"));
}

// Three ways to pay nothing: a prize with no content, a reward id that isn't registered, and a
// reward that refuses the claim. The second names 5 gold as well, yet no gold is paid, so an
// unknown record doesn't fall back to the currency.
TEST(SpellBookPrizes, ACollectThatPaysNothingLeavesThePrizeCollectable) {
    struct Case {
        const char* name;
        SpellBookPrizeData prize;
        const char* logged;
    };
    const Case cases[] = {
        {"empty", SpellBookPrizeData("", 0, "", 10), "Empty spellBook prize [0]."},
        {"unknown record", SpellBookPrizeData("gold", 5, "no_such_reward", 10), "paid nothing"},
        {"not claimable", SpellBookPrizeData("", 0, "locked", 10), "Cannot claim Reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto script = std::make_shared<Script>();
        // Makes the "locked" reward refuse its claim; the other two cases never reach it.
        script->claimable = false;
        auto locked = std::make_shared<ScriptedRewardData>("locked", script);
        world.rewardManager->RegisterReward(std::make_shared<ScriptedReward>(locked, script));
        auto book = world.Book(Season("season", kRunningStart, kRunningEnd, {c.prize}));
        world.service->savedData()->AddSpellBook(*book);
        // Completes the prize, so the failure comes from the payment and not from missing points.
        book->AddAmount(10);
        const auto& prize = book->prizes()[0];
        prize->CollectReward();
        EXPECT_TRUE(world.log->Contains(c.logged));
        EXPECT_TRUE(world.log->Contains("stays collectable"));
        // Both the prize's own flag and the saved one must stay false; if either were set, the
        // player could lose a prize that was never paid.
        EXPECT_FALSE(prize->rewardCollected());
        EXPECT_FALSE(book->savedData()->rewardCollected(0));
        // Looks at what was credited to the wallet, so even a payment that was later taken back
        // would show.
        EXPECT_TRUE(world.wallet->added.empty());
    }
}

// The finish marks prizes by what was really paid: the 5 gold sets the first flag, and the empty
// prize keeps false in both the saved record and the book, although its points were reached and
// the season is finished.
TEST(SpellBookPrizes, AFinishedPrizeThatPaidNothingStaysUncollected) {
    World world;
    auto book = world.Book(Season("season", kRunningStart, kRunningEnd,
                                  {SpellBookPrizeData("gold", 5, "", 10), SpellBookPrizeData("", 0, "", 10)}));
    world.service->savedData()->AddSpellBook(*book);
    book->AddAmount(20);
    book->Finish();
    EXPECT_EQ(book->savedData()->rewardsCollected(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(book->prizes()[0]->rewardCollected());
    EXPECT_FALSE(book->prizes()[1]->rewardCollected());
    EXPECT_TRUE(world.log->Contains("paid nothing"));
}

} // namespace
} // namespace SpellBookTest
