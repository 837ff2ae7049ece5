// Contents: the first start, stage order and advance, ascension, the
// clean-up order, and saved progress across restarts of the whole walk.
#include <gtest/gtest.h>

#include <optional>

#include "StageTestSupport.h"
#include "engine/core/Runtime.h"

using namespace Ticwork;
using namespace StageTestSupport;

namespace {

TEST(ContentTest, TheFirstStartGrantsTheStartingCurrenciesOnce) {
    StageWorld w;
    // Checked before the start, so that a problem met while building the world fails here and not
    // as a puzzling balance further down.
    ASSERT_EQ(w.problems, Lines{});
    w.Start();
    EXPECT_EQ(w.Amount("coins"), 100);
    EXPECT_EQ(w.Amount("gems"), 5);
    EXPECT_TRUE(w.content->contentSavedData()->hasStarted());
    EXPECT_EQ(w.content->contentSavedData()->currentStageId(), "day1");
    // Only picks the journal lines of the named kinds and keeps their order, so this also checks
    // that the content is set up before its first stage.
    EXPECT_EQ(w.journal.Only({"new content", "content initialized", "stage selected", "new stage",
                              "stage initialized"}),
              (Lines{"new content main", "content initialized main", "stage selected main", "new stage day1",
                     "stage initialized day1 new"}));
    // Collectors, then the content, are cached and initialised.
    EXPECT_EQ(w.journal.Only({"added tree_1", "added main"}), (Lines{"added tree_1", "added main"}));
    EXPECT_EQ(w.producers.calls, (Lines{"init tree_1", "init nest_1"}));
    // Spending 30 makes the second start tell its cases apart: 70 means the balance was loaded,
    // while 100 would mean it was reset and 170 that the grant was paid again.
    w.Take("coins", 30);
    // The game is closed and opened again on the same save folder.
    w.Restart();
    w.Start();
    EXPECT_EQ(w.Amount("coins"), 70) << "nothing granted the second time";
    EXPECT_EQ(w.journal.Only({"new content", "new stage"}), Lines{});
}

// A content record of these stages played in memory, its saved stage as given.
struct StageOrderCase {
    std::vector<std::string> stageIds;
    // Empty stands for a record without a stage: the setter is then not called at all.
    std::string savedStageId;
    std::string current;
    // Empty when the current stage is the last one or is not in the list, since the next stage
    // does not wrap round.
    std::string next;
    // Minus one when the current stage is not in the list.
    int32_t index;
    // Advancing does wrap: from the last stage it goes to the first, so a list of one stage
    // repeats it.
    std::string afterAdvance;
};

TEST(ContentTest, CurrentAndNextStageFollowTheStageList) {
    // A saved stage that is no longer listed is still returned as the current one, with index -1.
    // Advancing from there lands on s1, just as it does from the end of a list.
    const StageOrderCase cases[] = {
        {{"s1", "s2", "s3"}, "s2", "s2", "s3", 1, "s3"},
        {{"s1", "s2", "s3"}, "", "s1", "s2", 0, "s2"},
        {{"s1", "s2", "s3"}, "s3", "s3", "", 2, "s1"},
        {{"s1"}, "", "s1", "", 0, "s1"},
        {{"s1", "s2"}, "gone", "gone", "", -1, "s1"},
    };
    for (const StageOrderCase& c : cases) {
        SCOPED_TRACE(c.savedStageId + " of " + std::to_string(c.stageIds.size()));
        StageWorld w;
        auto saved = std::make_shared<ContentSavedData>("main", *w.container());
        if (!c.savedStageId.empty())
            saved->SetCurrentStageId(c.savedStageId);
        ContentParameters parameters;
        parameters.instanceId = "main";
        parameters.contentData = std::make_shared<ContentData>("main", std::vector<CurrencyAmount>{}, c.stageIds,
                                                               std::vector<std::string>{});
        // The case's record goes in here, while the world itself is never started: it only lends
        // its container, event manager and entity cache.
        parameters.contentSavedData = saved;
        parameters.eventManager = w.events();
        parameters.entityCache = w.entityCache();
        auto content = std::make_shared<Content>(std::move(parameters));
        EXPECT_EQ(content->currentStageId(), c.current);
        EXPECT_EQ(content->nextStageId(), c.next);
        EXPECT_EQ(content->currentStageIndex(), c.index);
        content->AdvanceStage();
        EXPECT_EQ(content->currentStageId(), c.afterAdvance);
        // None of these reads or the advance may log, not even for the stage that is not in the
        // list.
        EXPECT_EQ(w.log->entries, Lines{});
    }
}

TEST(ContentTest, AContentWithoutStagesLogsEachRead) {
    StageWorld w;
    // No event manager or entity cache is given: the reads below need only the content's data and
    // its saved record.
    ContentParameters parameters;
    parameters.instanceId = "empty";
    parameters.contentData = std::make_shared<ContentData>("empty", std::vector<CurrencyAmount>{},
                                                           std::vector<std::string>{}, std::vector<std::string>{});
    parameters.contentSavedData = std::make_shared<ContentSavedData>("empty", *w.container());
    auto content = std::make_shared<Content>(std::move(parameters));
    EXPECT_EQ(content->currentStageId(), "");
    EXPECT_EQ(content->currentStageIndex(), -1);
    const std::string entry = "DataException: This contentData <b>empty</b> contains no stageIds.";
    // One entry for the id and one for the index: the fault is logged on each read and the caller
    // still gets a fallback value, not an exception.
    EXPECT_EQ(w.log->entries, (Lines{entry, entry}));
    EXPECT_THROW(content->Ascend(), NotImplementedException);
}

TEST(ContentTest, EachFlushStampsTheInitialisedContentUntilItIsCleared) {
    StageWorld w;
    w.Start();
    // The time stamp is read through the ISavedData interface, so the record is cast to it, and
    // the assertion stops the test if the record does not offer it.
    const std::shared_ptr<ISavedData> record = std::dynamic_pointer_cast<ISavedData>(w.content->contentSavedData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(w.savedData()->content(), std::dynamic_pointer_cast<ILastActiveContent>(w.content))
        << "the saved-data manager remembers the content once it is initialised";

    // The game start began the timers' frame updates: the runtime's frame raises them.
    const int64_t before = record->timeModified();
    // One frame of 500 ms moves the stamp by exactly 500, so stamps are in milliseconds and follow
    // the stepped clock.
    Engine::Runtime::Instance().Step(500);
    EXPECT_EQ(record->timeModified(), before + 500) << "the flush stamped the content's record";

    w.ClearContent();
    EXPECT_EQ(w.savedData()->content(), nullptr);
}

TEST(ContentTest, ClearingTheContentEmptiesTheCacheFirstThenCleansUp) {
    StageWorld w;
    w.Start();
    // The start has filled both lists. They are emptied so that the exact comparisons below see
    // only what the clearing does.
    w.journal.lines.clear();
    w.producers.calls.clear();
    // The count has to be taken before the clearing. It must be above zero, or the two journal
    // lines would both say 0 and would not show when the cache was emptied.
    const size_t cached = w.entityCache()->size();
    ASSERT_GT(cached, 0u);

    w.ClearContent();

    // No removal is announced: the cache was emptied before the clean-up.
    EXPECT_EQ(w.journal.lines, (Lines{"pre-clear main cached " + std::to_string(cached), "clear main cached 0"}));
    // Cleanups that are not yet in the call list are written to it here, so this must come before
    // the comparison.
    w.producers.NoteCleanups();
    EXPECT_EQ(w.producers.calls, (Lines{"cleanup tree_1", "cleanup nest_1"})) << "every producer stopped";
    EXPECT_EQ(w.content->currentStage(), nullptr);
    EXPECT_TRUE(w.content->collectorEntities().empty());
    EXPECT_EQ(w.entityCache()->size(), 0u);
    // The stage's static data leaves the manager together with the content, and the user record no
    // longer names one.
    EXPECT_EQ(w.Resolve<IStaticDataManager>()->GetData<IStageData>("day1"), nullptr);
    EXPECT_EQ(w.Resolve<IUserSavedData>()->contentId(), "");
}

TEST(ContentTest, AdvancingCleansTheStageUpAndBeginsTheNextOne) {
    StageWorld w;
    w.Start();
    // Claiming coins_a brings coins_b into the first slot. That is why coins_b is among the shown
    // goals removed below.
    w.CompleteAndClaim(0);
    w.journal.lines.clear();
    w.producers.calls.clear();

    w.content->AdvanceStage();

    // The shown goals leave the cache; coins_a, claimed and not shown, stays
    // cached and is found again by the next stage.
    EXPECT_EQ(w.journal.Only({"removed", "advance", "stage selected", "new stage", "stage initialized", "added"}),
              (Lines{"removed nest_1", "removed coins_b", "removed gems_a", "removed day1", "advance main", "added nest_2",
                     "added day2", "stage selected main", "new stage day2", "stage initialized day2 new"}));
    w.producers.NoteCleanups();
    // Only the stage's own producer changes. The collector tree_1 belongs to the content and is
    // neither stopped nor initialised again.
    EXPECT_EQ(w.producers.calls, (Lines{"cleanup nest_1", "init nest_2"}));
    EXPECT_EQ(w.content->contentSavedData()->currentStageId(), "day2");
    // The framework warns about the kinds of data this small database leaves
    // empty (boosts, live events, modifier categories); nothing else is logged.
    Lines problems;
    // Calling rfind with position 0 matches at the start of the entry only, so an entry that
    // merely quotes the warning further on still counts as a problem.
    for (const std::string& entry : w.log->entries)
        if (entry.rfind("Warning: No data of requested type", 0) != 0)
            problems.push_back(entry);
    EXPECT_EQ(problems, Lines{});
}

// The whole walk of a content, with the game closed and started again after
// every step: what was saved comes back as it was left.
TEST(ContentTest, SavedProgressSurvivesARestartAtEveryStep) {
    auto world = std::make_unique<StageWorld>();
    world->Start();

    // Compares the state before and after a restart and returns the earlier snapshot, so the
    // caller can also check it against the literal text. The journal begins afresh with each
    // restart, so its lines tell only what happened since then.
    auto restart = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const std::string before = world->Snapshot();
        world->Restart();
        world->Start();
        EXPECT_EQ(world->Snapshot(), before);
        EXPECT_EQ(world->journal.Only({"new content"}), Lines{});
        return before;
    };

    EXPECT_EQ(restart("first start"),
              "content started=1 saved stage='day1' current='day1' coins=100 gems=5 leaves=20 shells=0"
              " | stage day1 started=1 indices=0,0, shown=coins_a(0/10),gems_a(0/2),");
    // The ten coins that coins_a asks for come in two parts, 4 and then 6, with a restart between
    // them. The claim works only if the 4 were saved with the goal.
    world->Give("coins", 4);
    restart("progress");
    world->Give("coins", 6);
    world->stage()->ClaimGoal(world->stage()->GetActiveGoal(0));
    EXPECT_EQ(restart("a claim"),
              "content started=1 saved stage='day1' current='day1' coins=110 gems=5 leaves=20 shells=1"
              " | stage day1 started=1 indices=1,0, shown=coins_b(0/10),gems_a(0/2),");
    // Each slot of day one has two goals. Slot 0 has one left and slot 1 still has both, hence
    // three claims, after which the stage can ascend.
    for (int32_t slot : {1, 0, 1})
        world->CompleteAndClaim(slot);
    ASSERT_TRUE(world->stage()->CanAscend());
    restart("ascension available");
    EXPECT_TRUE(world->stage()->CanAscend());
    EXPECT_EQ(world->journal.Only({"ascension available"}), Lines{}) << "announced once, before the restart";

    world->content->EndAscension(10);
    EXPECT_FALSE(world->IsStored("main_day1")) << "the stage record is deleted";
    world->content->AdvanceStage();
    EXPECT_EQ(restart("advanced to day two"),
              "content started=1 saved stage='day2' current='day2' coins=120 gems=9 leaves=7 shells=55"
              " | stage day2 started=1 indices=0, shown=coins_a(0/10),");

    // Day two has a single slot. Its goal brings the coins from 120 to 130, and advancing from
    // this last stage then wraps round.
    world->CompleteAndClaim(0);
    world->content->BeginAscension();
    world->content->AdvanceStage();
    EXPECT_EQ(world->journal.Only({"new stage"}), (Lines{"new stage day1"})) << "day one plays as new again";
    // After the wrap the saved stage is empty and the current one falls back to the first in the
    // list, so both spellings must survive the restart.
    EXPECT_EQ(restart("wrapped to day one"),
              "content started=1 saved stage='' current='day1' coins=130 gems=9 leaves=20 shells=56"
              " | stage day1 started=1 indices=0,0, shown=coins_a(0/10),gems_a(0/2),");
}

} // namespace
