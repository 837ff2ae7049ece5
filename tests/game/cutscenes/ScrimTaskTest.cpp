// The tutorial scrims: finding the control, lifting it above the scrim, the tap delay, the back
// key, putting the control back, and what the stop hook leaves behind.
#include "game/cutscenes/tasks/NCScrimTasks.h"

#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/hud/UIObjectType.h"
#include "tests/game/cutscenes/TaskWorld.h"

using namespace CutsceneTest;
using Engine::ActionStatus;

namespace {

// Builds a small HUD whose panel holds three children, Before, StoreButton and After, so the
// control starts at sibling index 1. A control put back at the front or at the end of the panel
// would therefore be noticed. Tests start a task from JSON with Run, move time on with Step and
// press the control themselves.
class ScrimTaskTest : public TaskWorld {
protected:
    void SetUp() override {
        TaskWorld::SetUp();
        auto* hud = Engine::RectTransform::Create("HUD");
        hud->gameObject()->AddComponent<Engine::Canvas>();
        panel = Engine::RectTransform::Create("Panel", hud);
        Engine::RectTransform::Create("Before", panel);
        button = Engine::RectTransform::Create("StoreButton", panel);
        button->gameObject()->AddComponent<Engine::Image>();
        storeButton = button->gameObject()->AddComponent<Engine::Button>();
        Engine::RectTransform::Create("After", panel);
        // An offset from the anchor, so that a control put back without its old position would
        // show up in the position checks.
        button->SetAnchoredPosition({40, -30});
    }
    // The argument is pasted between the braces of the fields object as it stands, so it has to be
    // a comma-separated list of JSON pairs without braces of its own. Passing "ObjectName":
    // "StoreButton" gives a fields object with that single entry.
    std::string Scrim(const std::string& fields) {
        return R"({"task": "NCActionNISSelectableScrimTask", "fields": {)" + fields + "}}";
    }
    // Gives null both when the run produced no task and when it produced one of another class,
    // which is why the tests assert on the result before using it.
    auto* Task(Engine::ActionTask* task) { return dynamic_cast<NCActionNISSelectableScrimTask*>(task); }
    bool BackKeyWorks() const { return navigation->AllowBackButton; }

    Engine::RectTransform* panel = nullptr;
    Engine::RectTransform* button = nullptr;
    Engine::Button* storeButton = nullptr;
};

TEST_F(ScrimTaskTest, AFrameDelayLooksForTheObjectAtThatUpdate) {
    auto* task = Task(Run(Scrim(R"("ObjectName": "StoreButton", "FindSelectableFrameDelay": 3)")));
    ASSERT_NE(task, nullptr);
    // The scrim opens and the back key is switched off as soon as the task starts, before the
    // control has been looked for, so the player cannot back out during the wait.
    EXPECT_TRUE(Open("OverlayScrim"));
    EXPECT_FALSE(BackKeyWorks());
    // With a delay of 3, updates 1 and 2 must find nothing, and the search happens in update 3
    // itself, not in the one after it.
    for (int update = 1; update <= 2; ++update) {
        Step();
        EXPECT_EQ(task->HighlightedObject(), nullptr) << "update " << update;
    }
    Step();
    EXPECT_EQ(task->HighlightedObject(), button->gameObject()) << "found at the third update";
    // Once the search has been made the counter rests at -1 and not at 0.
    EXPECT_EQ(task->FramesRemainingToFindSelectable(), -1);
}

TEST_F(ScrimTaskTest, DuringTheTapDelayTheLiftedControlIgnoresPressesThenAPressPutsItBack) {
    const Engine::Vector3 before = button->position();
    auto* task = Task(Run(Scrim(R"("ObjectName": "StoreButton", "TapDelay": 0.25, "BackgroundAlphaNormalized": 0.7)")));
    ASSERT_NE(task, nullptr);
    auto* scrim = dynamic_cast<FakeScrim*>(task->Scrim());
    ASSERT_NE(scrim, nullptr);
    EXPECT_FLOAT_EQ(scrim->backgroundAlpha, 0.7f);
    EXPECT_EQ(button->parent(), scrim->ObjectParentRect()) << "lifted above the scrim";
    EXPECT_EQ(scrim->SelectableParentTransform(), panel);
    EXPECT_EQ(scrim->Arrow->transform()->parent(), button) << "the call-out points at it";
    EXPECT_EQ(scrim->placed.size(), 1u);

    // Press answers whether the control took the press. The control is already lifted here, but it
    // refuses until the delay is over.
    EXPECT_FALSE(storeButton->Press());
    // One step is 0.1 s, so two make 0.2 s, short of the 0.25 s delay, and the third reaches 0.3
    // s.
    Step(2); // 0.2 s
    EXPECT_FALSE(storeButton->Press()) << "still in the delay";
    EXPECT_FALSE(BackKeyWorks());
    Step(); // past the delay
    EXPECT_TRUE(storeButton->Press());

    // There is no step between the press and these checks: success, the return to the panel, the
    // closing of the scrim and the back key all have to happen inside the press itself.
    EXPECT_EQ(task->status(), ActionStatus::Success);
    EXPECT_EQ(button->parent(), panel);
    EXPECT_EQ(button->GetSiblingIndex(), 1);
    // Compared with a tolerance, because moving between parents recalculates the position in
    // floating point.
    EXPECT_NEAR(button->position().x, before.x, 1e-3);
    EXPECT_NEAR(button->position().y, before.y, 1e-3);
    EXPECT_FALSE(Open("OverlayScrim"));
    EXPECT_TRUE(BackKeyWorks());
    EXPECT_TRUE(Blocked());
}

// The scrim's object parent fills the screen; a lifted control that stretches with its own
// parent keeps the rect it had there, while lifted and once it is back.
TEST_F(ScrimTaskTest, ALiftedControlKeepsItsRectOnScreenHoweverItsAnchorsStretch) {
    struct Case {
        const char* name;
        Engine::Vector2 anchorMin, anchorMax, sizeDelta;
    };
    // The first three cases take part of their size from the parent. In the 300 by 80 panel set
    // below, the margin case measures 300 - 20 = 280 by 80 - 20 = 60; the same anchors and
    // sizeDelta under a parent of another size would give another rect. The last case has a fixed
    // size and serves as the comparison.
    const Case cases[] = {
        {"stretching vertically", {0, 0}, {0, 1}, {120, -10}},
        {"stretching horizontally", {0, 0.5f}, {1, 0.5f}, {-40, 50}},
        {"filling its parent less a margin", {0, 0}, {1, 1}, {-20, -20}},
        {"anchored at a point", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 50}},
    };
    panel->SetSizeDelta({300, 80});
    panel->SetAnchoredPosition({-100, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetAnchors(c.anchorMin, c.anchorMax);
        button->SetSizeDelta(c.sizeDelta);
        button->SetAnchoredPosition({20, 5});
        // Measured before the task runs, in world space, because local values mean something
        // different under the scrim's parent.
        const std::array<Engine::Vector3, 4> home = button->GetWorldCorners();
        auto expectAtHome = [&](const char* when) {
            const std::array<Engine::Vector3, 4> now = button->GetWorldCorners();
            for (size_t corner = 0; corner < now.size(); ++corner) {
                EXPECT_NEAR(now[corner].x, home[corner].x, 1e-3) << when << ", corner " << corner;
                EXPECT_NEAR(now[corner].y, home[corner].y, 1e-3) << when << ", corner " << corner;
            }
        };
        auto* task = Task(Run(Scrim(R"("ObjectName": "StoreButton", "TapDelay": 0)")));
        ASSERT_NE(task, nullptr);
        auto* scrim = dynamic_cast<FakeScrim*>(task->Scrim());
        ASSERT_NE(scrim, nullptr);
        ASSERT_EQ(button->parent(), scrim->ObjectParentRect()) << "lifted above the scrim";
        expectAtHome("lifted");
        // Later updates must not shift or resize the control either, so the corners are measured
        // again after two of them.
        Step(2);
        expectAtHome("two updates later");
        EXPECT_TRUE(storeButton->Press());
        ASSERT_EQ(button->parent(), panel);
        expectAtHome("put back");
        // The corners alone could match even with changed local values. The sizeDelta has to
        // return as well, or the control would stretch wrongly the next time its panel changed
        // size.
        EXPECT_NEAR(button->sizeDelta().x, c.sizeDelta.x, 1e-3);
        EXPECT_NEAR(button->sizeDelta().y, c.sizeDelta.y, 1e-3);
        // One more update before the next case reuses the same button and panel for a new run.
        Step();
    }
}

// The two names play different parts: ObjectName picks what is lifted, here the whole panel, and
// SelectableName picks the control inside it whose press ends the task.
TEST_F(ScrimTaskTest, ASelectableNameHighlightsTheNamedObjectAndListensOnTheDescendant) {
    auto* task = Task(Run(Scrim(R"("ObjectName": "Panel", "SelectableName": "StoreButton", "ShowDialog": false)")));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->HighlightedObject(), panel->gameObject());
    EXPECT_EQ(task->ListenedSelectable(), storeButton);
    auto* scrim = dynamic_cast<FakeScrim*>(task->Scrim());
    ASSERT_NE(scrim, nullptr);
    // Turning the dialog off hides the message only; the arrow stays visible.
    EXPECT_FALSE(scrim->Message->activeSelf());
    EXPECT_TRUE(scrim->Arrow->activeSelf());
    Step();
    EXPECT_TRUE(storeButton->Press());
    EXPECT_EQ(task->status(), ActionStatus::Success);
    EXPECT_EQ(panel->parent()->gameObject()->name(), "HUD");
}

// The name is also used as the test's name, so it must be unique and made of letters, digits and
// underscores. The error is the part of the log line after the graph's prefix.
struct MissingCase {
    const char* name;
    const char* fields;
    const char* error;
};

class MissingScrimCases : public ScrimTaskTest, public ::testing::WithParamInterface<MissingCase> {};

// The task fails within Run, without a single step, and by then it has already undone what it did
// at its start: the scrim is closed and the back key works.
TEST_P(MissingScrimCases, DismissTheScrimGiveTheBackKeyBackAndFail) {
    Engine::ActionTask* task = Run(Scrim(GetParam().fields));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->status(), ActionStatus::Failure);
    EXPECT_FALSE(Open("OverlayScrim"));
    EXPECT_TRUE(BackKeyWorks());
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(log.Count(std::string("FSM: Intro, Error: ") + GetParam().error), 1u);
}

// The messages carry the ObjectName even when the named descendant is what could not be found, so
// the second case reports Panel and not Nothing. In the third case the name is empty, so the
// expected text ends in a space that must be kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingScrimCases,
    ::testing::Values(MissingCase{"NoObjectOfThatName", R"("ObjectName": "Nowhere")", "Unable to find selectable Nowhere"},
                      MissingCase{"TheNamedDescendantIsMissing", R"("ObjectName": "Panel", "SelectableName": "Nothing")",
                                  "Unable to find selectable Panel"},
                      MissingCase{"NoActiveMarkerAndNoName", R"("ObjectType": 128)", "Unable to find selectable "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrimTaskTest, AHudFlagWhoseMarkersAreInactiveFallsBackToTheName) {
    auto* marker = Engine::RectTransform::Create("HiddenStore", panel)->gameObject();
    marker->AddComponent<Brasswick::UI::UIObjectEnabler>()->SetType(Brasswick::UI::UIObjectType::StoreBtn);
    marker->SetActive(false);
    auto* task = Task(Run(Scrim(R"("ObjectType": 128, "ObjectName": "StoreButton")")));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->HighlightedObject(), button->gameObject());

    // The same marker is then switched on and the search is called directly, without a second run.
    // The name still matches the button, so the result shows which of the two is tried first.
    marker->SetActive(true);
    EXPECT_EQ(NCActionNISSelectableScrimTask::FindSelectable(ui, Brasswick::UI::UIObjectType::StoreBtn, "StoreButton", ""),
              marker)
        << "an active marker wins over the name";
}

TEST_F(ScrimTaskTest, TheStopHookRemovesOnlyItsOwnListenerAndGivesTheBackKeyBack) {
    // A listener that is not the task's own. It makes the count 2 while the task listens and must
    // be the one left when the count drops to 1.
    int others = 0;
    storeButton->onClick.AddListener([&others] { ++others; });
    auto* task = Task(Run(Scrim(R"("ObjectName": "StoreButton")")));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(storeButton->onClick.Count(), 2u);
    // The task pointer must not be used after this call, so the checks below look only at the
    // button, the panel, the screens and the back key.
    owner->StopGraph(); // the graph leaves the task (its run goes with it)
    EXPECT_EQ(storeButton->onClick.Count(), 1u);
    EXPECT_TRUE(BackKeyWorks());
    EXPECT_EQ(button->parent(), panel) << "the lifted control is back in its panel";
    EXPECT_EQ(button->GetSiblingIndex(), 1);
    EXPECT_FALSE(Open("OverlayScrim")) << "and the scrim is closed";
    // Gives the closed scrim time to be destroyed. A control still parented under it would be
    // destroyed along with it, so the child count is checked after these updates.
    Step(2);
    ASSERT_EQ(panel->childCount(), 3) << "the control outlives the scrim";
    EXPECT_EQ(panel->GetChild(1), button);
    // Set explicitly so that the press does not depend on the state the control was left in; the
    // single count then shows that the other listener still works.
    storeButton->SetInteractable(true);
    EXPECT_TRUE(storeButton->Press());
    EXPECT_EQ(others, 1);
}

TEST_F(ScrimTaskTest, APlaceholderKeepsTheGapAndTheLiftedControlFollowsIt) {
    auto* task = Task(Run(Scrim(R"("ObjectName": "StoreButton", "InsertPlaceholderObject": true)")));
    ASSERT_NE(task, nullptr);
    // With the button lifted out, the panel would have two children. The placeholder takes index
    // 1, so the control's neighbours do not close up.
    Engine::Transform* gap = panel->GetChild(1);
    ASSERT_NE(gap, nullptr);
    EXPECT_NE(gap, button);
    EXPECT_EQ(panel->childCount(), 3) << "the layout keeps three entries";
    // Stands in for a layout moving the gap. The lifted control has to take over the new position
    // at the next update, although it is no longer a child of the panel.
    gap->SetPosition({5, 6, 0});
    Step();
    EXPECT_NEAR(button->position().x, 5, 1e-3);
    EXPECT_NEAR(button->position().y, 6, 1e-3);
    Step();
    EXPECT_TRUE(storeButton->Press());
    // The placeholder's removal is checked only after a further update. If it stayed, the panel
    // would hold four children here.
    Step();
    EXPECT_EQ(panel->childCount(), 3) << "the placeholder is gone, the control is back";
    EXPECT_EQ(panel->GetChild(1), button);
}

TEST_F(ScrimTaskTest, SkippingPressesTheToggleWithTheOppositeValue) {
    // The button is removed at once, before the toggle is added, so that the toggle is the only
    // control on the object. The fixture's storeButton pointer must not be used after this.
    Engine::Object::DestroyImmediate(storeButton);
    auto* toggle = button->gameObject()->AddComponent<Engine::Toggle>();
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&values](bool on) { values.push_back(on); });
    auto* task = Task(Run(Scrim(R"("ObjectName": "StoreButton", "TapDelay": 5)")));
    ASSERT_NE(task, nullptr);
    // No step has been made, so the skip works even though the whole 5 s delay is still to run.
    // The toggle is off, so its listeners are told true, the value a real tap would have produced,
    // while isOn stays false.
    task->SkipSelectableScrimOverlay();
    EXPECT_EQ(task->status(), ActionStatus::Success);
    EXPECT_EQ(values, std::vector<bool>{true});
    EXPECT_FALSE(toggle->isOn()) << "the control's own value is left alone";
}

TEST_F(ScrimTaskTest, TheStoreScrimWithoutScrollCentringFailsAndLeavesItsScrimOpen) {
    Engine::ActionTask* task = Run(R"({"task": "NCActionNISShowStoreScrimOverlay", "fields": {"ObjectName": "StoreButton"}})");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->status(), ActionStatus::Failure);
    EXPECT_EQ(log.Count("FSM: Intro, Error: Unable to find ScrollRectEnsureVisible for store view"), 1u);
    // Unlike the tasks that cannot find their control, this one fails with its scrim still open,
    // so whatever runs after the failure finds it on screen. The back key works all the same.
    EXPECT_TRUE(Open("OverlayScrim"));
    EXPECT_TRUE(BackKeyWorks());
}

} // namespace
