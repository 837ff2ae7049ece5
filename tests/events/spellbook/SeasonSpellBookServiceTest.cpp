// The spell-book service: loading the books with each main content, the day and goal gate,
// points per claimed goal, choosing and moving on between seasons, and the shipped seasons.
#include <gtest/gtest.h>

#include <fstream>

#include "idle/EntitiesDatabase.h"
#include "tests/events/spellbook/SpellBookWorld.h"
#include "tests/support/engine/TestPaths.h"

namespace SpellBookTest {
namespace {

// Dates read month first: 1 December 2025 to 1 February 2026, so the clock's start on 1 January
// 2026 falls inside the season.
const char* kRunningStart = "12/1/2025";
const char* kRunningEnd = "2/1/2026";

// The world's gate day is 12, and each test passes Start a day below, on or after it. Start stores
// the season records and brings up the content; the tests then call BeginStage themselves, because
// that is the step that chooses a season.
class SpellBookService : public ::testing::Test {
protected:
    // One running season of a single large prize, then the main content on `day`.
    void Start(int32_t day, std::vector<std::shared_ptr<SeasonSpellBookData>> seasons = {}) {
        // The target of 1000 lies far above the 50 points that these tests earn at most, so no
        // prize completes and Points() reads as a plain running sum.
        if (seasons.empty())
            seasons.push_back(Season("running", kRunningStart, kRunningEnd, Prizes({1000})));
        // The records go in before the content comes up, because the service builds its books from
        // them at that moment.
        world->AddRecords(seasons);
        main = std::make_shared<GameContent>("mg01_content", day);
        world->InitializeContent(main);
    }
    // Gives -1 when no season is active, so that a missing season can't pass for one with zero
    // points.
    double Points() const {
        const auto& active = world->service->activeSeason();
        return active ? active->savedData()->currentAmount() : -1;
    }

    std::unique_ptr<World> world = std::make_unique<World>(12);
    std::shared_ptr<GameContent> main;
};

// Day 11 is one short of the gate day, so neither the stage start nor a claim may choose a season
// or open the gate.
TEST_F(SpellBookService, BelowTheDayNothingIsChosenAndTheGateStaysClosed) {
    Start(11);
    world->BeginStage();
    world->ClaimGoal(main);
    EXPECT_EQ(world->service->activeSeason(), nullptr);
    EXPECT_FALSE(world->service->savedData()->active());
    EXPECT_FALSE(world->service->CanShowSpellbooks());
}

// On day 12 itself the season is chosen at the stage start, but the gate waits for a claim. That
// first claim only opens the gate and leaves 0 points; the second one earns 10.
TEST_F(SpellBookService, OnTheFirstDayTheFirstClaimOpensTheGateAndEarnsNothing) {
    Start(12);
    world->BeginStage();
    ASSERT_NE(world->service->activeSeason(), nullptr);
    EXPECT_FALSE(world->service->savedData()->active());
    EXPECT_FALSE(world->service->CanShowSpellbooks());

    world->ClaimGoal(main);
    EXPECT_TRUE(world->service->savedData()->active());
    EXPECT_DOUBLE_EQ(Points(), 0);
    EXPECT_TRUE(world->service->CanShowSpellbooks());

    world->ClaimGoal(main);
    EXPECT_DOUBLE_EQ(Points(), 10);
    EXPECT_EQ(world->service->savedData()->activeSeason().value_or(""), "running");
}

// From day 13 on no claim is spent on opening the gate, so the first one already earns its 10
// points.
TEST_F(SpellBookService, LaterDaysOpenTheGateAtTheStageStart) {
    Start(13);
    world->BeginStage();
    EXPECT_TRUE(world->service->savedData()->active());
    world->ClaimGoal(main);
    EXPECT_DOUBLE_EQ(Points(), 10);
}

// An end-game claim on the main content is worth 30 and an event claim 20, so the same record goes
// from 30 to 50.
TEST_F(SpellBookService, EventAndEndGameClaimsEarnTheirValues) {
    Start(13);
    world->BeginStage();
    main->endGame = true;
    world->ClaimGoal(main);
    EXPECT_DOUBLE_EQ(Points(), 30);

    // A live event's content keeps the main content's books.
    auto event = std::make_shared<GameContent>("ev01_content", 0, true);
    world->InitializeContent(event);
    world->BeginStage();
    ASSERT_NE(world->service->activeSeason(), nullptr);
    world->ClaimGoal(event);
    EXPECT_DOUBLE_EQ(Points(), 50);
    // Points still come in during the event, yet the books can't be shown while its content is the
    // current one.
    EXPECT_FALSE(world->service->CanShowSpellbooks());
}

// The event content carries day 0, below the gate day. A season is found only because the choice
// looks at the main content's day 13.
TEST_F(SpellBookService, InAnEventSelectionReadsTheMainContentsDay) {
    Start(13);
    auto event = std::make_shared<GameContent>("ev01_content", 0, true);
    world->InitializeContent(event);
    world->BeginStage();
    ASSERT_NE(world->service->activeSeason(), nullptr);
    EXPECT_EQ(world->service->activeSeason()->instanceId(), "running");
}

TEST_F(SpellBookService, TheEarliestComingSeasonIsChosenThenTheNext) {
    // April is listed before March, so a choice by list order would pick the wrong one.
    Start(13, {Season("april", "4/1/2026", "5/1/2026", Prizes({100})),
               Season("march", "3/1/2026", "4/1/2026", Prizes({100}))});
    world->BeginStage();
    ASSERT_NE(world->service->activeSeason(), nullptr);
    EXPECT_EQ(world->service->activeSeason()->instanceId(), "march");

    // Past the end of March: the book announces its end; the finish moves on to April.
    int ends = 0;
    auto onEnd = [&ends](SeasonSpellBookEndEvent&) { ++ends; };
    EventHandler<SeasonSpellBookEndEvent> handler(onEnd);
    world->events->Subscribe<SeasonSpellBookEndEvent>(handler);
    Engine::Runtime::Instance().Step(59 * kDay);  // 1 March: March starts
    // The extra second matters: at the exact end instant a season doesn't count as ended yet.
    Engine::Runtime::Instance().Step(31 * kDay + 1000);  // past 1 April
    world->events->Unsubscribe<SeasonSpellBookEndEvent>(handler);
    EXPECT_EQ(ends, 1);
    // The ended season stays the active one until FinishSeason is called; the end notice alone
    // moves nothing on.
    EXPECT_TRUE(world->service->IsActiveSeasonEnded());
    world->service->FinishSeason();
    ASSERT_NE(world->service->activeSeason(), nullptr);
    EXPECT_EQ(world->service->activeSeason()->instanceId(), "april");
    EXPECT_EQ(world->service->savedData()->activeSeason().value_or(""), "april");
}

TEST_F(SpellBookService, WithEverySeasonEndedNoneIsChosen) {
    Start(13, {Season("old", "1/1/2025", "2/1/2025", Prizes({100}))});
    // With the gate opened by hand, the refusal to show the books below can only come from having
    // no season.
    world->service->savedData()->Activate();
    world->BeginStage();
    EXPECT_EQ(world->service->activeSeason(), nullptr);
    EXPECT_FALSE(world->service->savedData()->activeSeason().has_value());
    EXPECT_FALSE(world->service->CanShowSpellbooks());
}

// Three records fail for different reasons: no prizes, a main prize index of 3 with a single
// prize, and a start date that isn't written month/day/year. The fourth must still load after
// them.
TEST_F(SpellBookService, UnplayableSeasonsAreSkippedWithAnError) {
    Start(13, {Season("no_prizes", kRunningStart, kRunningEnd, {}),
               Season("main_outside", kRunningStart, kRunningEnd, Prizes({100}), 3),
               Season("bad_dates", "2025-12-01", kRunningEnd, Prizes({100})),
               Season("good", kRunningStart, kRunningEnd, Prizes({100}))});
    ASSERT_EQ(world->service->spellBooks().size(), 1u);
    EXPECT_EQ(world->service->spellBooks()[0]->instanceId(), "good");
    // A skipped season leaves no progress record behind either.
    EXPECT_EQ(world->service->savedData()->seasons().size(), 1u);
    for (const char* id : {"no_prizes", "main_outside", "bad_dates"})
        EXPECT_TRUE(world->log->Contains(std::string("season ") + id)) << id;
}

TEST_F(SpellBookService, ANewMainContentCleansUpTheBooksBeforeIt) {
    Start(13);
    world->BeginStage();
    // Holding the old book keeps it alive after the service lets it go, so its subscriptions can
    // be checked and its address can't be reused by the new book.
    std::shared_ptr<SeasonSpellBook> old = world->service->activeSeason();
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(world->timerService->IsSubscribed(old.get()));
    ASSERT_TRUE(old->subscribedToCurrency());

    world->entityCache->Clear();
    auto again = std::make_shared<GameContent>("mg01_content", 13);
    world->InitializeContent(again);
    EXPECT_FALSE(world->timerService->IsSubscribed(old.get()));
    EXPECT_FALSE(old->subscribedToCurrency());
    ASSERT_EQ(world->service->spellBooks().size(), 1u);
    EXPECT_NE(world->service->spellBooks()[0], old);
    // The same progress record goes on in the new book.
    EXPECT_EQ(world->service->spellBooks()[0]->savedData(), old->savedData());

    world->BeginStage();
    // Both books share one progress record, so the old one must no longer listen. A gain of 4 has
    // to arrive as exactly 4 points and leave the balance at 0.
    world->GainSpellCurrency(4);
    EXPECT_DOUBLE_EQ(Points(), 4);
    EXPECT_DOUBLE_EQ(world->SpellCurrency(), 0);
}

TEST_F(SpellBookService, ASavedActiveSeasonIsFoundAgainAtTheNextStart) {
    Start(13);
    world->BeginStage();
    world->ClaimGoal(main);
    world->serializer->SerializeDirty();
    // Keeps the stored text reachable after the first world is destroyed.
    auto serializer = world->serializer;

    // The game closed and started again with what was stored.
    world.reset();
    world = std::make_unique<World>(12);
    world->serializer->stored = serializer->stored;
    // Loading comes before Start, so that the books built there meet the restored progress instead
    // of starting new records.
    world->service->savedData()->Load();
    Start(13);
    world->BeginStage();
    ASSERT_NE(world->service->activeSeason(), nullptr);
    EXPECT_DOUBLE_EQ(Points(), 10);
    EXPECT_TRUE(world->service->CanShowSpellbooks());
}

TEST(ShippedSpellBooks, TheSampleSeasonsLoadAndOneIsRunningAtAnyDate) {
    for (int64_t at : {int64_t{1767225600000} /* 2026-01-01 */, int64_t{1893456000000} /* 2030-01-01 */,
                       int64_t{2049000000000} /* 2034-12-06 */}) {
        SCOPED_TRACE(at);
        World world(1, at);
        // The archive file wraps the database in its asset record.
        std::ifstream file(TestSupport::SourceDir() / "data/Archives/global/GlobalDatabase.json");
        // Only the inner "database" object is passed on; at() throws if the wrapper lacks it.
        auto database = EntitiesDatabase::FromJson(Engine::Json::Value::parse(file).at("database"), "global");
        ASSERT_NE(database, nullptr);
        database->Load(world.store).Result();
        auto content = std::make_shared<GameContent>("mg01_content", 1);
        world.InitializeContent(content);
        world.BeginStage();
        ASSERT_GE(world.service->spellBooks().size(), 100u);
        int running = 0;
        for (const auto& book : world.service->spellBooks()) {
            running += book->isActive() ? 1 : 0;
            EXPECT_EQ(book->prizes().size(), 5u);
            ASSERT_NE(book->MainPrize(), nullptr);
            // rfind with position 0 tests for a prefix: it gives 0 only when the reward id begins
            // with that text.
            EXPECT_EQ(book->MainPrize()->data().rewardId().rfind("mg01_card_character", 0), 0u);
        }
        // Exactly one running book means that the shipped dates neither leave a gap nor overlap at
        // the instant tested.
        EXPECT_EQ(running, 1);
        ASSERT_NE(world.service->activeSeason(), nullptr);
        EXPECT_TRUE(world.service->activeSeason()->isActive());
        // A record that failed the loading checks would be logged as skipped, so this covers books
        // that the loop above never sees.
        EXPECT_FALSE(world.log->Contains("is skipped"));
    }
}

} // namespace
} // namespace SpellBookTest
