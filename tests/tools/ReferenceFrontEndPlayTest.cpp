// The front-end scene "ReferenceFrontEnd" played as a player plays it: taps on
// its buttons (the list scrolled first when a row lies outside the viewport),
// production waited on the stepped clock, and the result dialogs read and
// closed with their own button.
#include "tests/tools/ReferenceSampleSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "reference/CanvasGenericDialog.h"
#include "reference/CanvasGoalView.h"
#include "reference/CanvasUI.h"

namespace {

using namespace ReferenceSampleSupport;
using Ticwork::Tools::Common::CanvasGenericDialog;
using Ticwork::Tools::Common::CanvasGoalView;

constexpr const char* PLAIN_CONTENT = "plain_content";
const std::string FIELD = "StagePanel/Generators/GeneratorRow/Top/";

class ReferenceFrontEndPlay : public ReferenceFrontEndScene {
protected:
    void SetUp() override {
        ReferenceFrontEndScene::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        if (HasFatalFailure())
            return;
        Frames(3);
        dialog = main->canvasUI()->dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->onDialogOpened.AddListener([this] { ++opened; });
        dialog->onAllDialogsClosed.AddListener([this] { ++allClosed; });
    }

    // Taps an object of the list, scrolled into the viewport first when it lies outside it.
    void Tap(const std::string& path) {
        Engine::GameObject* object = Object(path);
        ASSERT_TRUE(object && object->activeInHierarchy()) << path << " is not shown";
        ScrollIntoView(*object);
        ASSERT_TRUE(Engine::UiInput::TapObject(std::string(LIST) + path)) << path;
        Frames(2);
    }
    void ScrollIntoView(Engine::GameObject& object) {
        auto* list = Engine::GameObject::Find("ReferenceCanvas/List")->GetComponent<Engine::ScrollRect>();
        auto* item = dynamic_cast<Engine::RectTransform*>(object.transform());
        ASSERT_TRUE(list && item);
        const auto itemCorners = item->GetWorldCorners();
        const auto viewCorners = list->viewport()->GetWorldCorners();
        const float centre = (itemCorners[0].y + itemCorners[2].y) / 2;
        if (centre > viewCorners[0].y + 20 && centre < viewCorners[2].y - 20)
            return;
        list->CenterOn(item, 0.2f);
        Engine::Runtime::Instance().RunUntil([&] { return !list->isCentering(); }, 1000);
        Frames(1);
    }

    // The result dialog, below the canvas.
    Engine::GameObject* Dialog(const std::string& path = "") {
        Engine::Transform* found = Engine::GameObject::Find("ReferenceCanvas")->transform()->Find(
            path.empty() ? "GenericDialog" : "GenericDialog/Card/" + path);
        return found ? found->gameObject() : nullptr;
    }
    bool DialogShown() { return Dialog()->activeInHierarchy(); }
    std::string DialogText(const std::string& path) {
        Engine::Label* label = Dialog(path)->GetComponent<Engine::Label>();
        return label ? label->text() : "<no label>";
    }
    // The dialog on screen reads title, body and caption; its button's tap closes it.
    void ExpectDialogAndClose(const std::string& title, const std::string& body, const std::string& caption) {
        ASSERT_TRUE(DialogShown()) << "no dialog for " << title;
        EXPECT_EQ(DialogText("Title"), title);
        EXPECT_EQ(DialogText("Body"), body);
        EXPECT_EQ(DialogText("Button/Caption"), caption);
        ASSERT_TRUE(Engine::UiInput::TapObject("ReferenceCanvas/GenericDialog/Card/Button"));
        Frames(2);
        EXPECT_FALSE(DialogShown()) << title << " stayed open";
    }

    // Waits for the field's cycle and taps its collect button.
    void CollectField() {
        Engine::Runtime::Instance().RunUntil([&] { return Text(FIELD + "CollectButton/Caption") == "Collect"; }, 5000);
        const double before = Amount("coins");
        Tap(FIELD + "CollectButton");
        ASSERT_GT(Amount("coins"), before) << "the collect tap did not land";
    }
    void CollectFieldUntil(double coins) {
        for (int i = 0; i < 100 && Amount("coins") < coins; ++i) {
            CollectField();
            if (HasFatalFailure())
                return;
        }
        ASSERT_GE(Amount("coins"), coins);
    }
    // The shown goal row of a goal, as a path below the list's content.
    std::string GoalRow(const std::string& goalId) {
        for (CanvasGoalView* row : Object("StagePanel/Goals")->GetComponentsInChildren<CanvasGoalView>())
            if (Text("StagePanel/Goals/" + row->gameObject()->name() + "/Title") == "Goal ID: " + goalId)
                return "StagePanel/Goals/" + row->gameObject()->name();
        ADD_FAILURE() << "no goal row shows " << goalId;
        return "StagePanel/Goals/<none>";
    }
    int FieldUnits() { return Generator("field_1")->generatorEntitySavedData()->generatorUnit(); }

    CanvasGenericDialog* dialog = nullptr;
    int opened = 0;
    int allClosed = 0;
};

TEST_F(ReferenceFrontEndPlay, TheSampleIsPlayedByTapsThroughItsDialogsTheAscensionAndTheEvent) {
    // Buy the field, wait its second and collect.
    Tap(FIELD + "BuyButton");
    ASSERT_EQ(Amount("coins"), 0) << "the buy tap did not land";
    EXPECT_EQ(Text(FIELD + "CollectButton/Caption"), "Producing");
    CollectField();
    EXPECT_EQ(ShownTexts("ContentPanel/Currencies"), (std::vector<std::string>{"gems: 5", "coins: 2"}));

    // Twenty coins: the coin goal's claim.
    CollectFieldUntil(20);
    Tap(GoalRow("reference_goal_coins") + "/ClaimButton");
    ExpectDialogAndClose("Goal Claimed", "Goal: reference_goal_coins\n\nRewards:\npower_card: 1", "Okay");
    EXPECT_TRUE(Card("power_card")->obtained());

    // Units bought one tap at a time up to five pass the first unit target.
    while (FieldUnits() < 5 && !HasFailure()) {
        if (Object(FIELD + "BuyUnitButton")->GetComponent<Engine::Button>()->interactable()) {
            const int units = FieldUnits();
            EXPECT_FALSE(DialogShown()) << "a dialog before the target, at " << units << " units";
            Tap(FIELD + "BuyUnitButton");
            ASSERT_EQ(FieldUnits(), units + 1) << "the unit tap did not land";
        } else {
            CollectField();
        }
    }
    ExpectDialogAndClose("Unit Target Hit", "Hit Target 1 for field_1\n\nRewards:\ngems: 2", "Okay");
    Tap(GoalRow("reference_goal_field_units") + "/ClaimButton");
    ExpectDialogAndClose("Goal Claimed", "Goal: reference_goal_field_units\n\nRewards:\ngems: 5", "Okay");
    EXPECT_EQ(Amount("gems"), 5 + 2 + 5);

    // Two claims: the ascend button, far down the list, ascends; "Next Stage" starts day two.
    Tap("AscendPanel/AscendButton");
    ExpectDialogAndClose("Ascension Achieved", "Ascension score: 0 \n Rewards:\ngems: 10", "Next Stage");
    Engine::Runtime::Instance().RunUntil([&] { return stage() && stage()->staticDataId() == "reference_stage_2"; }, 2000);
    Frames(3);
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_stage_2");
    EXPECT_EQ(Text(FIELD + "Id"), "GeneratorEntity ID: field_2");
    EXPECT_EQ(Amount("gems"), 5 + 2 + 5 + 10);

    // The event: started, entered, its first milestone reached by the stall.
    Tap("StagePanel/Events/EventRow/StartButton");
    Tap("StagePanel/Events/EventRow/EnterButton");
    Engine::Runtime::Instance().RunUntil([&] { return content()->staticDataId() == EVENT_CONTENT && stage(); }, 2000);
    Frames(3);
    ASSERT_EQ(content()->staticDataId(), EVENT_CONTENT);
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_event_stage");
    Tap(FIELD + "BuyButton");
    ASSERT_EQ(Amount("tokens"), 0);
    auto world = std::dynamic_pointer_cast<IEventContent>(content());
    ASSERT_NE(world, nullptr);
    for (int i = 0; i < 20 && world->eventContentSavedData()->milestoneIndex() == 0; ++i) {
        Engine::Runtime::Instance().RunUntil([&] { return Text(FIELD + "CollectButton/Caption") == "Collect"; }, 5000);
        Tap(FIELD + "CollectButton");
    }
    EXPECT_EQ(world->eventContentSavedData()->milestoneIndex(), 1);
    EXPECT_FALSE(DialogShown());

    // Back home on day two; the event ended and its rewards claimed by taps.
    Tap("StagePanel/ReturnToMainRow/BackButton");
    Engine::Runtime::Instance().RunUntil([&] { return content()->staticDataId() == MAIN_CONTENT && stage(); }, 2000);
    Frames(3);
    ASSERT_EQ(content()->staticDataId(), MAIN_CONTENT);
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_stage_2");
    EXPECT_TRUE(Shown("AscendPanel"));
    Tap("StagePanel/Events/EventRow/EndButton");
    Tap("StagePanel/Events/EventRow/ClaimButton");
    ExpectDialogAndClose("Event Rewards Claimed", "Claimed Rewards for Event: reference_event\n\nRewards:\ngems: 10",
                         "Okay");
    EXPECT_EQ(Amount("gems"), 5 + 2 + 5 + 10 + 10);
    EXPECT_EQ(opened, 5);
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

// Unit increments on the field (targets at 5 and 10 units, 2 and 5 gems):
// one dialog per increment that passes a target, naming the last one passed
// and listing every passed target's reward.
TEST_F(ReferenceFrontEndPlay, AUnitIncrementOpensOneDialogForAllTheTargetsItPasses) {
    Generator("field_1")->Buy();
    currencies()->SetCurrencyAmount("coins", 1e6);
    struct Increment {
        int units;
        const char* body; // none: no dialog
    };
    const Increment increments[] = {
        {3, nullptr},                                                  // 1 -> 4: short of the first target
        {7, "Hit Target 2 for field_1\n\nRewards:\ngems: 2\ngems: 5"}, // 4 -> 11: both targets
        {5, nullptr},                                                  // every target already hit
    };
    for (const Increment& increment : increments) {
        SCOPED_TRACE(increment.units);
        const int before = opened;
        Generator("field_1")->IncrementGeneratorUnit(increment.units);
        Frames(1);
        if (increment.body == nullptr) {
            EXPECT_EQ(opened, before);
            EXPECT_FALSE(DialogShown());
            continue;
        }
        EXPECT_EQ(opened, before + 1);
        EXPECT_EQ(dialog->queuedCount(), 0u);
        ExpectDialogAndClose("Unit Target Hit", increment.body, "Okay");
    }
    EXPECT_EQ(FieldUnits(), 16);
    EXPECT_EQ(Amount("gems"), 5 + 2 + 5);
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

// A content beside the sample whose first day has no ascension reward.
TEST_F(ReferenceFrontEndPlay, AnAscensionWithoutARewardShowsTheScoreAloneAndNextStageAdvances) {
    auto plain = EntitiesDatabase::FromFile(TestSupport::SourceDir() /
                                            "tests/tools/data/Resources/Databases/ReferencePlainAscensionDatabase.json");
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(plain->problems().empty()) << plain->problems().front();
    main->SetEntitiesDatabases({sample, event, plain});
    Switch(PLAIN_CONTENT);
    Frames(3);
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: plain_stage_1");
    const double gems = Amount("gems");

    content()->BeginAscension();
    Frames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Amount("gems"), gems);
    ExpectDialogAndClose("Ascension Achieved", "Ascension score: 0 \n Rewards:\n", "Next Stage");
    Engine::Runtime::Instance().RunUntil([&] { return stage() && stage()->staticDataId() == "plain_stage_2"; }, 2000);
    Frames(3);
    ASSERT_NE(stage(), nullptr);
    EXPECT_EQ(stage()->staticDataId(), "plain_stage_2");
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: plain_stage_2");
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

// Cleaned up with a dialog on screen and one waiting: everything closes
// once, and no later framework event reaches the dialog.
TEST_F(ReferenceFrontEndPlay, AfterCleanupNoFrameworkEventOpensADialog) {
    Generator("field_1")->Buy();
    currencies()->SetCurrencyAmount("coins", 1e6);
    Generator("field_1")->IncrementGeneratorUnit(4);
    Generator("field_1")->IncrementGeneratorUnit(5);
    ASSERT_TRUE(DialogShown());
    ASSERT_EQ(dialog->queuedCount(), 1u);
    ASSERT_EQ(allClosed, 0);

    main->canvasUI()->Cleanup();
    EXPECT_EQ(allClosed, 1);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(dialog->queuedCount(), 0u);

    // A goal claim and an ascension still happen, unseen.
    const int openedBefore = opened;
    const double gems = Amount("gems");
    std::shared_ptr<IGoal> unitGoal = Goal(1, "reference_goal_field_units");
    ASSERT_TRUE(unitGoal && unitGoal->canClaim());
    stage()->ClaimGoal(unitGoal);
    content()->BeginAscension();
    Frames(2);
    EXPECT_EQ(Amount("gems"), gems + 5 + 10);
    EXPECT_EQ(opened, openedBefore);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(allClosed, 1);
}

} // namespace
