// The reference front-end's goal, milestone and live-event rows on the real
// goals of a stage, milestones of an event content and event settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "progression/GoalTestSupport.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/events/EventSettings.h"
#include "progression/events/IEventContent.h"
#include "reference/CanvasEventView.h"
#include "reference/CanvasGoalView.h"
#include "reference/CanvasMilestoneView.h"

namespace ReferenceGoalEventRowsTest {

using namespace Ticwork;
using Ticwork::Tools::Common::CanvasEventView;
using Ticwork::Tools::Common::CanvasGoalView;
using Ticwork::Tools::Common::CanvasMilestoneView;

// Builds the layout text of one object: a RectTransform plus one component of the given type.
// `children` is spliced in as it stands, so it must be empty or already comma-separated JSON
// objects. Nothing is escaped, so names and types must not contain quotes or backslashes.
std::string Widget(const std::string& name, const std::string& type, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type +
           R"("}], "children": [)" + children + "]}";
}
// The caption's label sits on a child named "Text", not on the button object itself, so it is
// found only by a search that goes down into children.
std::string Button(const std::string& name) { return Widget(name, "Button", Widget("Text", "Label")); }
// The path has two parts: "Claim#Button" points at the child "Claim" and, after the '#', at its
// Button component. The part before the '#' has to match a name given to a widget in the same row.
std::string Ref(const std::string& path) { return R"({"ref": ")" + path + R"("})"; }

// A row object of `type` with its widgets and the fields pointing at them.
std::string RowJson(const std::string& type, const std::vector<std::pair<std::string, std::string>>& fields,
                    const std::vector<std::string>& children) {
    // A separator is written only once there is text before it, so an empty list gives valid JSON.
    // One field gives `"_button": {"ref": "Claim#Button"}` and a second one is preceded by ", ".
    std::string fieldText;
    for (const auto& [field, ref] : fields)
        fieldText += (fieldText.empty() ? "" : ", ") + ("\"" + field + "\": ") + Ref(ref);
    std::string childText;
    for (const std::string& child : children)
        childText += (childText.empty() ? "" : ", ") + child;
    // The raw string stops inside the open "fields" object. Of the "}}]" that follows, the first
    // brace closes the fields, the second the component, and the bracket closes the component
    // list.
    return R"({"name": "Row", "components": [{"type": "RectTransform"}, {"type": ")" + type + R"(", "fields": {)" +
           fieldText + "}}], \"children\": [" + childText + "]}";
}

// Rows built from layout JSON, live in the scene, destroyed at the end.
class Rows {
public:
    // `_rows` holds plain pointers to the live instances, so they are destroyed here by hand. The
    // prototypes go afterwards with the members. A test must not destroy a row itself, or this
    // loop would meet its pointer again.
    ~Rows() {
        for (Engine::GameObject* row : _rows)
            Engine::Object::DestroyImmediate(row);
    }
    // Parses the layout into a prototype, instantiates it and returns the component T of the new
    // root. The result is null when the layout yields no prototype, in which case no row is
    // recorded, or when the root has no T.
    template <class T>
    T* Make(const std::string& json) {
        _prototypes.push_back(Engine::Template::FromJson(Engine::Json::Value::parse(json), "Row.json"));
        if (!_prototypes.back())
            return nullptr;
        _rows.push_back(Engine::GameObject::Instantiate(*_prototypes.back()));
        return _rows.back()->GetComponent<T>();
    }

private:
    std::vector<std::unique_ptr<Engine::GameObject>> _prototypes;
    std::vector<Engine::GameObject*> _rows;
};

// The path is relative to the row, so two rows built from the same layout never read each other's
// widgets. A missing child gives null.
Engine::GameObject* Child(const Engine::Component& row, const std::string& path) {
    Engine::Transform* found = row.transform()->Find(path);
    return found != nullptr ? found->gameObject() : nullptr;
}
// Reads a label on the object itself ("Title") or on one below it, such as a button's caption. "?"
// stands for no object or no label, which keeps that case distinct from a label with empty text.
std::string Text(const Engine::Component& row, const std::string& path) {
    Engine::GameObject* object = Child(row, path);
    const auto* label = object ? object->GetComponentInChildren<Engine::Label>(true) : nullptr;
    return label ? label->text() : "?";
}
// The path must name a child that has a Slider: neither lookup is checked, so a wrong name crashes
// the test instead of failing an expectation. Interactable asks the same of its Button.
float SliderValue(const Engine::Component& row, const std::string& path) {
    return Child(row, path)->GetComponent<Engine::Slider>()->value();
}
bool Interactable(const Engine::Component& row, const std::string& path) {
    return Child(row, path)->GetComponent<Engine::Button>()->interactable();
}

// ---- goals -------------------------------------------------------------------

// The test stage with its slots readable one by one, as the stage panel asks.
class SlotStage : public GoalTestSupport::TestStage {
public:
    using TestStage::TestStage;
    // A slot is a position in activeGoals(). The sign is tested before the cast to size_t, and a
    // slot past the end gives null: with two active goals, slot 5 has none.
    std::shared_ptr<IGoal> GetActiveGoal(int32_t slot) const override {
        const auto goals = activeGoals();
        return slot >= 0 && static_cast<size_t>(slot) < goals.size() ? goals[static_cast<size_t>(slot)] : nullptr;
    }
};

// Each test gets its own world and a stage with two goal slots. Slot 0 holds the single goal
// upgrade_any; slot 1 holds collect_coins and then spend_coins, so it can be claimed twice before
// it is empty.
class ReferenceGoalRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        world = std::make_unique<GoalTestSupport::GoalWorld>();
        // The load reports its problems as lines, so an empty list means the database came in
        // whole. The assertion ends the setup before a stage is built on incomplete data.
        ASSERT_EQ(world->LoadDatabase(), GoalTestSupport::Lines{});
        world->SetContent("main");
        stage = std::make_shared<SlotStage>(
            *world, "stage_1",
            std::vector<GoalDataSequence>{GoalDataSequence({"upgrade_any"}),
                                          GoalDataSequence({"collect_coins", "spend_coins"})});
        stage->Initialize();
    }
    // Order matters: the rows listen to the stage's goals, so they go first, and the stage is
    // cleaned up through the world's entity cache, so the world has to outlive it. The runtime
    // shuts down last, and logging, a process-wide setting, is turned back on for the tests that
    // follow.
    void TearDown() override {
        rows.reset();
        stage->Cleanup(world->entityCache);
        stage.reset();
        world.reset();
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // Builds a row with the four widgets its fields refer to and binds it to the slot. A slot
    // without a goal still returns a row, one that has hidden itself; null means that the layout
    // did not build.
    CanvasGoalView* GoalRow(int slot) {
        CanvasGoalView* row = rows->Make<CanvasGoalView>(RowJson(
            "CanvasGoalView",
            {{"_button", "Claim#Button"}, {"_goalTitle", "Title#Label"}, {"_goalReward", "Reward#Label"},
             {"_progressSlider", "Progress#Slider"}},
            {Button("Claim"), Widget("Title", "Label"), Widget("Reward", "Label"), Widget("Progress", "Slider")}));
        if (row != nullptr)
            row->Initialize(slot, stage, world->container);
        return row;
    }

    GoalTestSupport::GoalTerms terms;
    std::unique_ptr<GoalTestSupport::GoalWorld> world;
    std::shared_ptr<SlotStage> stage;
    std::unique_ptr<Rows> rows = std::make_unique<Rows>();
};

TEST_F(ReferenceGoalRowsTest, AClaimHidesTheRowUntilTheSlotsNextGoalShowsInIt) {
    CanvasGoalView* first = GoalRow(0);
    CanvasGoalView* second = GoalRow(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(*first, "Title"), "Goal ID: upgrade_any");
    EXPECT_EQ(Text(*second, "Title"), "Goal ID: collect_coins");
    EXPECT_EQ(Text(*second, "Reward"), "Reward ID: coins_10");
    EXPECT_FALSE(Interactable(*second, "Claim"));

    // Progress arrives through the goal's own event: no new Initialize.
    world->currencies->AddCurrencyAmount("coins", 40);
    // The goal asks for 100 coins: 40 of 100 is 0.4, and the 60 added below bring it to 1.0, the
    // point at which the claim button unlocks.
    EXPECT_FLOAT_EQ(SliderValue(*second, "Progress"), 0.4f);
    EXPECT_FALSE(Interactable(*second, "Claim"));
    world->currencies->AddCurrencyAmount("coins", 60);
    EXPECT_FLOAT_EQ(SliderValue(*second, "Progress"), 1.0f);
    EXPECT_TRUE(Interactable(*second, "Claim"));

    // Taken before the click, because afterwards the row already holds the slot's next goal and
    // the old one could no longer be compared.
    const std::shared_ptr<IGoal> claimed = second->goal();
    second->HandleButtonClick();
    // The slot moved on to spend_coins: the row shows it again with its ids.
    ASSERT_NE(stage->GetActiveGoal(1), claimed);
    // The next goal is in the slot by the time the click handler returns, so the hidden state has
    // already passed and the row is active again.
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->goal(), stage->GetActiveGoal(1));
    EXPECT_EQ(Text(*second, "Title"), "Goal ID: spend_coins");
    EXPECT_EQ(Text(*second, "Reward"), "Reward ID: gems_5");
    EXPECT_FALSE(Interactable(*second, "Claim"));
    // The claim in slot 1 must leave the row of slot 0 alone, with its goal, title and visibility
    // unchanged.
    EXPECT_EQ(first->goal(), stage->GetActiveGoal(0));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(Text(*first, "Title"), "Goal ID: upgrade_any");

    // The old goal's events no longer reach the row; the new goal's do.
    world->currencies->RemoveCurrencyAmount("coins", 25);
    // 25 of the 50 coins to be spent give 0.5.
    EXPECT_FLOAT_EQ(SliderValue(*second, "Progress"), 0.5f);

    second->Cleanup();
    // Another 25 would complete the goal and move a listening slider to 1.0, so a value that stays
    // at 0.5 shows that Cleanup ended the subscription.
    world->currencies->RemoveCurrencyAmount("coins", 25);
    EXPECT_FLOAT_EQ(SliderValue(*second, "Progress"), 0.5f) << "a cleaned row hears nothing";
}

TEST_F(ReferenceGoalRowsTest, AClaimOfTheLastGoalKeepsTheRowHiddenAndAMissingSlotShowsNothing) {
    CanvasGoalView* missing = GoalRow(5);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->gameObject()->activeSelf());
    EXPECT_EQ(missing->goal(), nullptr);

    CanvasGoalView* row = GoalRow(1);
    // Uses up slot 1: 100 coins earned allow the first claim, 50 spent allow the second, and then
    // the sequence has no goal left to show.
    world->currencies->AddCurrencyAmount("coins", 100);
    row->HandleButtonClick();
    world->currencies->RemoveCurrencyAmount("coins", 50);
    ASSERT_TRUE(Interactable(*row, "Claim"));
    row->HandleButtonClick();
    EXPECT_EQ(stage->GetActiveGoal(1), nullptr);
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_FALSE(missing->gameObject()->activeSelf());
}

// ---- milestones ----------------------------------------------------------------

TEST(ReferenceMilestoneRowTest, ProgressPastTheTargetShowsTheTargetOnBothSides) {
    Engine::Log::SetStderrEnabled(false);
    {
        // The inner scope ends the life of the world, scene and rows before the runtime shuts down
        // below. The rows are declared last and so are destroyed first, while the world they
        // listened to still exists.
        ProgressionTestSupport::World world;
        ProgressionTestSupport::EventContentScene scene(world, {{"m1", "gold", 2500}, {"m2", "gold", 5000}});
        ASSERT_NE(scene.Start(), nullptr);
        Rows rows;
        const std::string layout = RowJson(
            "CanvasMilestoneView",
            {{"_milestoneTitle", "Title#Label"}, {"_milestoneReward", "Reward#Label"},
             {"_progressSlider", "Progress#Slider"}, {"_progressText", "ProgressText#Label"}},
            {Widget("Title", "Label"), Widget("Reward", "Label"), Widget("Progress", "Slider"),
             Widget("ProgressText", "Label")});
        CanvasMilestoneView* row = rows.Make<CanvasMilestoneView>(layout);
        ASSERT_NE(row, nullptr);
        row->Initialize(scene.Milestone("m1"), world.events);
        EXPECT_EQ(Text(*row, "Title"), "m1");
        EXPECT_EQ(Text(*row, "Reward"), "Reward ID: milestone reward removed for cindervale");
        EXPECT_EQ(Text(*row, "ProgressText"), "0 / 2.5K");

        // Changes add up: 1000 of 2500 is 0.4. The 2000 that follow make 3000, past the target, so
        // the text stops at 2.5K and the slider at 1.0 instead of 1.2.
        scene.Change("gold", 1000);
        EXPECT_EQ(Text(*row, "ProgressText"), "1K / 2.5K");
        EXPECT_FLOAT_EQ(SliderValue(*row, "Progress"), 0.4f);
        scene.Change("gold", 2000);
        EXPECT_EQ(Text(*row, "ProgressText"), "2.5K / 2.5K");
        EXPECT_FLOAT_EQ(SliderValue(*row, "Progress"), 1.0f);

        // A row set up later reads the saved progress the same way.
        CanvasMilestoneView* later = rows.Make<CanvasMilestoneView>(layout);
        // This row was not there for any of the changes, so its text can come only from the stored
        // progress, which must be capped in the same way as a live update.
        later->Initialize(scene.Milestone("m1"), world.events);
        EXPECT_EQ(Text(*later, "ProgressText"), "2.5K / 2.5K");

        row->Cleanup();
        later->Cleanup();
    }
    Engine::Runtime::Instance().Shutdown();
    Engine::Log::SetStderrEnabled(true);
}

// ---- live events -----------------------------------------------------------------

// The framework's claim rules for the settings, in the content the test says is loaded.
class LoadedContentClaims : public IEventContentService {
public:
    LoadedContentClaims(std::shared_ptr<IEventSettings> settings, std::string loadedContentId)
        : _settings(std::move(settings)), _loadedContentId(std::move(loadedContentId)) {}
    // Calls back at once, within the call, and accepts an empty callback.
    void Load(LoadCallback callback) override {
        if (callback)
            callback(*this);
    }
    void Cleanup() override {}
    void RegisterEventSettings(const std::vector<std::shared_ptr<IEventSettings>>&) override {}
    void RegisterEventSettings(const std::shared_ptr<IEventSettings>&) override {}
    std::vector<std::shared_ptr<IEventSettings>> GetAllEventSettings() const override { return {_settings}; }
    // There is one settings object, given to the constructor, so the id asked for is ignored and
    // registering does nothing.
    std::shared_ptr<IEventSettings> GetEventSettings(const std::string&) const override { return _settings; }
    // Passes on the id of the loaded content, not the id in the argument. The settings' own rule
    // then decides, which lets a test change the outcome just by naming another content.
    bool CanClaimRewards(const std::string&) override { return _settings->CanClaimRewards(_loadedContentId); }
    void ClaimRewards(const std::string&) override { _settings->ClaimRewards(_loadedContentId); }

private:
    std::shared_ptr<IEventSettings> _settings;
    std::string _loadedContentId;
};

class ReferenceEventRowTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetStderrEnabled(false); }
    // Torn down from the outside in: the rows use the world's events and timer service, and the
    // scene is built on the world, so the world goes last of the three and the runtime after it.
    void TearDown() override {
        rows.reset();
        scene.reset();
        world.reset();
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // The one-hour event "halloween" (content ev_halloween, claimed in mg01) with `pairs`.
    std::shared_ptr<EventSettings> Event(std::vector<MilestoneRewardPair> pairs =
                                             ProgressionTestSupport::LiveEventScene::DefaultPairs()) {
        // The old scene goes before the world it refers to. Each call makes a new world, so rows
        // from an earlier call must be replaced before calling again.
        scene.reset();
        world.reset();
        world = std::make_unique<ProgressionTestSupport::World>();
        scene = std::make_unique<ProgressionTestSupport::LiveEventScene>(*world, std::move(pairs));
        return scene->Load();
    }
    // Each row gets its own claim service, but rows made for the same settings share those
    // settings, the world's events and its timer service. That is how one row can follow what
    // another one does.
    CanvasEventView* EventRow(const std::shared_ptr<EventSettings>& settings, const std::string& loadedContentId) {
        CanvasEventView* row = rows->Make<CanvasEventView>(RowJson(
            "CanvasEventView",
            {{"_eventTitleText", "Title#Label"}, {"_enterEventButton", "Enter#Button"},
             {"_startEventButton", "Start#Button"}, {"_endEventButton", "End#Button"},
             {"_timerSlider", "Timer#Slider"}, {"_claimRewardsButton", "Claim#Button"},
             {"_errorText", "Error#Label"}},
            {Widget("Title", "Label"), Button("Enter"), Button("Start"), Button("End"), Widget("Timer", "Slider"),
             Button("Claim"), Widget("Error", "Label")}));
        if (row != nullptr)
            row->Initialize(settings, nullptr, world->events,
                            std::make_shared<LoadedContentClaims>(settings, loadedContentId), world->timerService);
        return row;
    }
    // The shown widgets, with the reason line's text.
    static std::vector<std::string> Shown(const CanvasEventView& row) {
        // The order is fixed as Start, End, Enter, Claim and then the reason text, so expected
        // lists must use it too: {"End", "Enter"} matches, {"Enter", "End"} does not.
        std::vector<std::string> shown;
        for (const char* name : {"Start", "End", "Enter", "Claim"})
            if (Child(row, name)->activeSelf())
                shown.push_back(name);
        if (Child(row, "Error")->activeSelf())
            shown.push_back(Text(row, "Error"));
        return shown;
    }
    static void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }

    using Shows = std::vector<std::string>;
    std::unique_ptr<ProgressionTestSupport::World> world;
    std::unique_ptr<ProgressionTestSupport::LiveEventScene> scene;
    std::unique_ptr<Rows> rows = std::make_unique<Rows>();
};

TEST_F(ReferenceEventRowTest, StartShowsEndAndEnterAndTheSliderRunsFromTheStart) {
    auto settings = Event();
    ASSERT_NE(settings, nullptr);
    CanvasEventView* row = EventRow(settings, "mg01");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(*row, "Title"), "Event Content ID: ev_halloween");
    EXPECT_EQ(Shown(*row), Shows{"Start"});
    EXPECT_EQ(row->timerSubscription(), nullptr);

    row->HandleStartEventButtonClick();
    EXPECT_EQ(Shown(*row), (Shows{"End", "Enter"}));
    ASSERT_NE(row->timerSubscription(), nullptr);
    // The timer counts from the saved start of the event, not from the moment the row joined, so a
    // row that subscribes late still shows the right share of the hour.
    EXPECT_EQ(row->timerSubscription()->initialTimestamp(),
              settings->eventSettingsSavedData()->timeStartedInMilliseconds());
    EXPECT_TRUE(world->timerService->IsSubscribed(row));
    // A quarter of the hour should read 0.25. The tolerance of 0.01 stands for 36 seconds of the
    // event.
    Step(ProgressionTestSupport::LiveEventScene::HOUR / 4);
    EXPECT_NEAR(row->progression(), 0.25f, 0.01f);
    EXPECT_NEAR(SliderValue(*row, "Timer"), 0.25f, 0.01f);

    // A row that goes inactive leaves the timer; back, it joins again.
    row->gameObject()->SetActive(false);
    EXPECT_FALSE(world->timerService->IsSubscribed(row));
    row->gameObject()->SetActive(true);
    EXPECT_TRUE(world->timerService->IsSubscribed(row));

    // Ended by hand after a quarter of its time, the event counts as over: the slider jumps from
    // about 0.25 to 1.0 and the row leaves the timer.
    row->HandleEndEventButtonClick();
    EXPECT_FALSE(world->timerService->IsSubscribed(row));
    EXPECT_FLOAT_EQ(SliderValue(*row, "Timer"), 1.0f);
    EXPECT_EQ(Shown(*row), Shows{"Did not meet requirements for rewards!"}) << "no milestone completed";

    row->Cleanup();
    EXPECT_FALSE(world->timerService->IsSubscribed(row));
}

TEST_F(ReferenceEventRowTest, AnEndedEventShowsTheClaimOnlyWhereItsRewardsCanBeClaimed) {
    struct Case {
        const char* name;
        std::vector<MilestoneRewardPair> pairs;
        const char* loadedContentId;
        Shows shows;
    };
    // Each case changes one thing. The second loads the event's own content although rewards are
    // claimed in mg01; the third loads mg01 but has no rewards to give.
    const std::vector<Case> cases = {
        {"claimable here", ProgressionTestSupport::LiveEventScene::DefaultPairs(), "mg01", {"Claim"}},
        {"another claim-in content", ProgressionTestSupport::LiveEventScene::DefaultPairs(), "ev_halloween",
         {"Did not meet requirements for rewards!"}},
        {"no reward ids", {}, "mg01", {"Did not meet requirements for rewards!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's rows have to go before Event() replaces the world they were set up
        // with.
        rows = std::make_unique<Rows>();
        auto settings = Event(c.pairs);
        ASSERT_NE(settings, nullptr);
        CanvasEventView* row = EventRow(settings, c.loadedContentId);
        row->HandleStartEventButtonClick();
        // Completed in every case, so a refusal comes from the loaded content or the missing
        // rewards and not from an unreached milestone.
        settings->CompleteMilestone("m1");
        // The event runs out on the framework clock: the row follows its end.
        Step(ProgressionTestSupport::LiveEventScene::HOUR + 1000);
        ASSERT_TRUE(settings->eventSettingsSavedData()->isComplete());
        EXPECT_EQ(Shown(*row), c.shows);
        EXPECT_FLOAT_EQ(row->progression(), 1.0f);
        EXPECT_FLOAT_EQ(SliderValue(*row, "Timer"), 1.0f);
        // Only the claimable case goes on to claim; the row must then swap its button for the text
        // that says so.
        if (c.shows == Shows{"Claim"}) {
            row->HandleClaimRewardsButtonClick();
            EXPECT_TRUE(settings->eventSettingsSavedData()->areRewardsClaimed());
            EXPECT_EQ(Shown(*row), Shows{"Rewards have been claimed!"});
        }
        row->Cleanup();
    }
}

TEST_F(ReferenceEventRowTest, ARowFollowsAStartByAnotherAndCleanupStopsFollowing) {
    auto settings = Event();
    CanvasEventView* row = EventRow(settings, "mg01");
    CanvasEventView* other = EventRow(settings, "mg01");
    // Only `other` is clicked, so whatever `row` shows next has reached it through what the two
    // share.
    other->HandleStartEventButtonClick();
    EXPECT_EQ(Shown(*row), (Shows{"End", "Enter"}));
    EXPECT_TRUE(world->timerService->IsSubscribed(row));

    row->Cleanup();
    EXPECT_FALSE(world->timerService->IsSubscribed(row));
    other->HandleEndEventButtonClick();
    // The row keeps the buttons it had when it was cleaned up, although the event is over. The
    // check on `other` below proves that the end was in fact announced.
    EXPECT_EQ(Shown(*row), (Shows{"End", "Enter"})) << "a cleaned row hears nothing";
    EXPECT_EQ(Shown(*other), Shows{"Did not meet requirements for rewards!"});
    other->Cleanup();
}

} // namespace ReferenceGoalEventRowsTest
