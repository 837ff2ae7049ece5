// The reference front-end's row multiplier and its result dialog: rows reused
// and hidden rather than destroyed, the dialog's queue, silenced kinds and
// close actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "reference/CanvasGenericDialog.h"
#include "reference/CanvasView.h"
#include "support/engine/LogLines.h"

namespace {

using Ticwork::Tools::Common::CanvasGenericDialog;
using Ticwork::Tools::Common::CanvasView;
using DialogId = CanvasGenericDialog::DialogId;

// A row whose Cleanup does nothing but count its calls, so a test can tell a row that was merely
// hidden (count 0) from one that was cleaned up.
class ReferenceRow : public Engine::ComponentImpl<ReferenceRow, CanvasView> {
public:
    void Cleanup() override { ++cleanups; }
    int cleanups = 0;
};
ENGINE_CLASS(ReferenceRow, CanvasView);

// The view on which the tests call CreateViews. It holds no rows itself; they sit deeper, under a
// child list object, so finding them is part of what is tested.
class ReferencePanel : public Engine::ComponentImpl<ReferencePanel, CanvasView> {
public:
    void Cleanup() override {}
};
ENGINE_CLASS(ReferencePanel, CanvasView);

// Base for both groups of tests: it steps the clock by hand, keeps the log off stderr, and owns
// the root objects a test makes.
class ReferenceFrontEndBase : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        // The roots go while the runtime is still up; Shutdown follows. Children need no entry in
        // the list because they go with their root.
        for (Engine::GameObject* root : roots)
            Engine::Object::DestroyImmediate(root);
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // Makes a top-level object and records it for TearDown. An object created directly, without a
    // parent and without this helper, would not be destroyed there.
    Engine::GameObject* Root(const std::string& name) {
        roots.push_back(Engine::GameObject::Create(name));
        return roots.back();
    }
    std::vector<Engine::GameObject*> roots;
};

using ReferenceCreateViews = ReferenceFrontEndBase;

// Takes one list through the counts 0, 5, 2 and 5 again. The three placed rows serve first, copies
// fill the gap, and a smaller count only switches rows off.
TEST_F(ReferenceCreateViews, RowsFollowTheCountAndSurplusRowsAreHiddenNotDestroyed) {
    Engine::GameObject* panelObject = Root("Panel");
    auto* panel = panelObject->AddComponent<ReferencePanel>();
    Engine::GameObject* list = Engine::GameObject::Create("List", panelObject->transform());
    std::vector<ReferenceRow*> placed;
    for (const char* name : {"Row0", "Row1", "Row2"})
        placed.push_back(Engine::GameObject::Create(name, list->transform())->AddComponent<ReferenceRow>());

    // A count of zero is valid: the answer is empty and the three placed rows are switched off,
    // though they stay in the list.
    EXPECT_TRUE(panel->CreateViews<ReferenceRow>(0).empty());
    for (ReferenceRow* row : placed)
        EXPECT_FALSE(row->gameObject()->activeSelf());

    // Five wanted with three in place: indexes 0 to 2 must be the very same placed objects, now
    // active again, and two copies are made for indexes 3 and 4.
    std::vector<ReferenceRow*> five = panel->CreateViews<ReferenceRow>(5);
    ASSERT_EQ(five.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(five[i], placed[i]);
    for (ReferenceRow* row : five) {
        EXPECT_TRUE(row->gameObject()->activeSelf());
        // Copies go under the template's parent.
        EXPECT_EQ(row->gameObject()->transform()->parent(), list->transform());
    }
    EXPECT_EQ(list->transform()->childCount(), 5);

    // Shrinking to two answers the first two rows. Rows 2 to 4 go inactive, yet the list still has
    // 5 children and no row had its Cleanup called.
    std::vector<ReferenceRow*> two = panel->CreateViews<ReferenceRow>(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], placed[0]);
    EXPECT_EQ(two[1], placed[1]);
    EXPECT_EQ(list->transform()->childCount(), 5);
    for (std::size_t i = 2; i < five.size(); ++i) {
        EXPECT_FALSE(five[i]->gameObject()->activeSelf());
        EXPECT_EQ(five[i]->cleanups, 0);
    }
    // A larger count again reuses the hidden copies in hierarchy order.
    EXPECT_EQ(panel->CreateViews<ReferenceRow>(5), five);
    // Still 5 children: going back up to five made no further copies.
    EXPECT_EQ(list->transform()->childCount(), 5);
}

// With no row to copy, a count of 3 yields an empty answer. The unrelated child must stay active
// and remain the panel's single child, so nothing may be created or hidden as a side effect.
TEST_F(ReferenceCreateViews, APanelWithoutARowAnswersNothingAndTouchesNothing) {
    Engine::GameObject* panelObject = Root("Panel");
    auto* panel = panelObject->AddComponent<ReferencePanel>();
    Engine::GameObject* other = Engine::GameObject::Create("Other", panelObject->transform());
    EXPECT_TRUE(panel->CreateViews<ReferenceRow>(3).empty());
    EXPECT_EQ(panelObject->transform()->childCount(), 1);
    EXPECT_TRUE(other->activeSelf());
}

// Builds a dialog by hand from a title, a body, a button with its caption, and a toggle, then
// counts the dialog's two events.
class ReferenceDialog : public ReferenceFrontEndBase {
protected:
    void SetUp() override {
        ReferenceFrontEndBase::SetUp();
        Engine::GameObject* box = Root("Dialog");
        title = Engine::GameObject::Create("Title", box->transform())->AddComponent<Engine::Label>();
        body = Engine::GameObject::Create("Body", box->transform())->AddComponent<Engine::Label>();
        Engine::GameObject* buttonObject = Engine::GameObject::Create("Button", box->transform());
        button = buttonObject->AddComponent<Engine::Button>();
        caption = Engine::GameObject::Create("Caption", buttonObject->transform())->AddComponent<Engine::Label>();
        toggle = Engine::GameObject::Create("Toggle", box->transform())->AddComponent<Engine::Toggle>();
        dialog = box->AddComponent<CanvasGenericDialog>();
        // Each reference gives the object's path from the root named Dialog, then the component
        // type after the # sign. Renaming an object above means changing its path here.
        Engine::Json::Value fields = {
            {"_titleText", {{"ref", "Dialog/Title#Label"}}},
            {"_bodyText", {{"ref", "Dialog/Body#Label"}}},
            {"_button", {{"ref", "Dialog/Button#Button"}}},
            {"_toggle", {{"ref", "Dialog/Toggle#Toggle"}}},
        };
        // The scope names the root under which the references are looked up, so it has to be alive
        // while FieldsFromJson runs.
        Engine::Serialized::ReferenceScope scope(std::vector<Engine::GameObject*>{box});
        ASSERT_TRUE(Engine::ComponentRegistry::FieldsFromJson(*dialog, fields).ok);
        // Awake is called once the fields are filled, and the box is hidden after that. The
        // listeners come last, so both counters start from a dialog that is already closed.
        dialog->Awake();
        box->SetActive(false);
        dialog->onDialogOpened.AddListener([this] { ++opened; });
        dialog->onAllDialogsClosed.AddListener([this] { ++allClosed; });
    }
    // The assertion also fails if the button refuses the press. Being inside a helper, it leaves
    // only the helper, and the calling test goes on.
    void Press() { ASSERT_TRUE(button->Press()); }
    bool Shown() const { return dialog->gameObject()->activeSelf(); }

    CanvasGenericDialog* dialog = nullptr;
    Engine::Label* title = nullptr;
    Engine::Label* body = nullptr;
    Engine::Label* caption = nullptr;
    Engine::Button* button = nullptr;
    Engine::Toggle* toggle = nullptr;
    // Goes up once for each message that reaches the screen, queued ones included; allClosed goes
    // up when nothing is left to show.
    int opened = 0;
    int allClosed = 0;
};

// Three requests, one on screen and two waiting. Each press runs the close action of the message
// shown, then brings up the next in the order of the requests.
TEST_F(ReferenceDialog, QueuedMessagesShowOneAtATimeAndTheLastCloseIsAnnouncedOnce) {
    std::vector<std::string> closed;
    dialog->Show(DialogId::GoalClaimed, "Goal Claimed", "Goal: g1", "Okay", [&] { closed.push_back("g1"); });
    toggle->SetIsOnWithoutNotify(true);
    dialog->Show(DialogId::UnitTargetHit, "Unit Target Hit", "Hit Target 2", "Okay", [&] { closed.push_back("u"); });
    // The request that waits unticks the box of the message on screen.
    EXPECT_FALSE(toggle->isOn());
    dialog->Show(DialogId::Ascension, "Ascension Achieved", "score", "Next Stage", [&] { closed.push_back("a"); });
    EXPECT_EQ(title->text(), "Goal Claimed");
    EXPECT_EQ(dialog->queuedCount(), 2u);

    Press();
    EXPECT_EQ(closed, (std::vector<std::string>{"g1"}));
    EXPECT_EQ(title->text(), "Unit Target Hit");
    EXPECT_EQ(body->text(), "Hit Target 2");
    Press();
    EXPECT_EQ(caption->text(), "Next Stage");
    // Two messages are closed but the third is on screen, so the all-closed event must still be
    // silent. It comes with the third press.
    EXPECT_EQ(allClosed, 0);
    Press();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(closed, (std::vector<std::string>{"g1", "u", "a"}));
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(allClosed, 1);
    EXPECT_EQ(dialog->currentDialogId(), DialogId::None);
}

// Closing a message while the toggle is on silences its kind. Later requests of that kind open
// nothing, but their close action still runs, so a flow waiting on it is not stuck.
TEST_F(ReferenceDialog, ASilencedKindIsLoggedAndClosedAtOnceUntilTheNextClear) {
    int ascended = 0;
    dialog->Show(DialogId::Ascension, "Ascension Achieved", "first", "Next Stage", [&] { ++ascended; });
    toggle->SetIsOnWithoutNotify(true);
    Press();
    EXPECT_EQ(ascended, 1);

    TestSupport::LogLines log(true);
    dialog->Show(DialogId::Ascension, "Ascension Achieved", "second", "Next Stage", [&] { ++ascended; });
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ascended, 2);
    EXPECT_EQ(log.Count("Suppressed Dialog: Ascension Achieved - second"), 1u);
    // Another kind still shows.
    dialog->Show(DialogId::GoalClaimed, "Goal Claimed", "g", "Okay", {});
    EXPECT_TRUE(Shown());

    // Clear also removes the goal message on screen and lifts the silence, so the third ascension
    // message is shown again.
    dialog->Clear();
    dialog->Show(DialogId::Ascension, "Ascension Achieved", "third", "Next Stage", {});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(body->text(), "third");
}

// Neither the message on screen nor the queued one gets its close action when cleared. The
// all-closed event still fires, once for both.
TEST_F(ReferenceDialog, ClearDropsThePendingCloseActionAndTheQueue) {
    int closes = 0;
    dialog->Show(DialogId::GoalClaimed, "Goal Claimed", "g1", "Okay", [&] { ++closes; });
    dialog->Show(DialogId::GoalClaimed, "Goal Claimed", "g2", "Okay", [&] { ++closes; });
    dialog->Clear();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(dialog->queuedCount(), 0u);
    EXPECT_EQ(allClosed, 1);
}

// The close action asks for a new message from inside the press that closes the old one. The
// dialog must not hide itself after the action returns, and all-closed has to wait for the second
// press.
TEST_F(ReferenceDialog, ACloseActionThatShowsAMessageKeepsItOnScreen) {
    dialog->Show(DialogId::Ascension, "Ascension Achieved", "score", "Next Stage", [&] {
        dialog->Show(DialogId::GoalClaimed, "Goal Claimed", "next", "Okay", {});
    });
    Press();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(body->text(), "next");
    EXPECT_EQ(dialog->currentDialogId(), DialogId::GoalClaimed);
    EXPECT_EQ(allClosed, 0);
    Press();
    EXPECT_EQ(allClosed, 1);
}

} // namespace
