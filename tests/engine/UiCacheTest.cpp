// What the UI keeps from one frame to the next instead of working it out again: the effect of
// the canvas groups above an object, and the component look-ups behind it. Each change of an
// input shows on the next frame at the latest, never a stale state.
#include "engine/core/ChangeCounters.h"
#include "engine/core/ComponentQuery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The members are public because the case tables hold lambdas that take a UiCacheTest&; protected
// members could not be reached through that base reference from a test body. The raw pointers
// belong to the scene: SetUp assigns every one afresh, and they are dead after TearDown.
class UiCacheTest : public ::testing::Test {
public:
    void SetUp() override {
        // Time moves just when a test steps it, so frame counts in the tests are exact.
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        Log::SetStderrEnabled(false);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        // Canvas > Open (a group that allows everything) > Row > Button, and beside it a
        // Locked panel whose group stops interaction and fades to half.
        open = RectTransform::Create("Open", canvas);
        openGroup = open->gameObject()->AddComponent<CanvasGroup>();
        row = RectTransform::Create("Row", open);
        locked = RectTransform::Create("Locked", canvas);
        lockedGroup = locked->gameObject()->AddComponent<CanvasGroup>();
        lockedGroup->SetInteractable(false);
        lockedGroup->SetAlpha(0.5f);
        RectTransform* face = RectTransform::Create("Button", row);
        image = face->gameObject()->AddComponent<Image>();
        button = face->gameObject()->AddComponent<Button>();
        // One frame runs before a test starts, so that the tests begin from a scene that has
        // already been updated once.
        Step();
    }
    void TearDown() override {
        // Shut down while the platform is still set, then drop the platform.
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Log::SetStderrEnabled(true);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Runtime::Instance().Step(16);
    }
    // The button's tint as its last transition showed it.
    bool ShowsDisabled() const {
        // Exact comparison with the disabled colour times the multiplier; it reads what the Image
        // was last given and does not trigger a transition itself.
        const ColorBlock& colors = button->colors();
        return image->transitionTint() == colors.disabledColor * colors.colorMultiplier;
    }

    RectTransform* canvas = nullptr;
    RectTransform* open = nullptr;
    RectTransform* row = nullptr;
    RectTransform* locked = nullptr;
    CanvasGroup* openGroup = nullptr;
    CanvasGroup* lockedGroup = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
};

// Each case builds the scene anew, applies its before step, lets frames pass so an answer is
// cached, then makes one change and checks state, tint and press after the stated number of
// frames.
TEST_F(UiCacheTest, EveryChangeAboveAButtonShowsOnTheNextFrame) {
    struct Case {
        const char* name;
        // Run before the button's state is first asked for, so a cached answer exists.
        std::function<void(UiCacheTest&)> before;
        std::function<void(UiCacheTest&)> change;
        bool interactableBefore;
        bool interactableAfter;
        // A destroy lands at the end of its frame, and shows in the frame after.
        int frames = 1;
    };
    const std::vector<Case> cases = {
        {"an ancestor's group stops interaction", nullptr,
         [](UiCacheTest& t) { t.openGroup->SetInteractable(false); }, true, false},
        {"the button moves under a locked group", nullptr,
         [](UiCacheTest& t) { t.row->SetParent(t.locked); }, true, false},
        {"the button moves out from under a locked group", [](UiCacheTest& t) { t.row->SetParent(t.locked); },
         [](UiCacheTest& t) { t.row->SetParent(t.open); }, false, true},
        {"the locked group is disabled", [](UiCacheTest& t) { t.row->SetParent(t.locked); },
         [](UiCacheTest& t) { t.lockedGroup->SetEnabled(false); }, false, true},
        {"the locked group is destroyed", [](UiCacheTest& t) { t.row->SetParent(t.locked); },
         [](UiCacheTest& t) { Object::Destroy(t.lockedGroup); }, false, true, 2},
        {"a locked group is added on the way up", nullptr,
         [](UiCacheTest& t) { t.row->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }, true,
         false},
        {"a group below the locked one ignores its parents", [](UiCacheTest& t) { t.row->SetParent(t.locked); },
         [](UiCacheTest& t) { t.row->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true); },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already called SetUp once, so tearing down first keeps the calls paired;
        // its own final TearDown closes the last case. Without the rebuild, a destroyed or added
        // group would leak into the next case.
        TearDown();
        SetUp();
        if (c.before) c.before(*this);
        Step();
        ASSERT_EQ(button->IsInteractable(), c.interactableBefore);
        // Asked again with nothing changed: the same answer.
        Step(2);
        ASSERT_EQ(button->IsInteractable(), c.interactableBefore);
        // The tint has to agree with the cached answer too, otherwise the check after the change
        // could pass on a colour that was wrong from the start.
        ASSERT_EQ(ShowsDisabled(), !c.interactableBefore);

        c.change(*this);
        Step(c.frames);
        EXPECT_EQ(button->IsInteractable(), c.interactableAfter);
        EXPECT_EQ(ShowsDisabled(), !c.interactableAfter) << "the transition shows it in the same frame";
        // Press reports whether the button took the press, so it must agree with IsInteractable.
        EXPECT_EQ(button->Press(), c.interactableAfter);
    }
}

TEST_F(UiCacheTest, AlphaFollowsTheGroupsAboveAsTheyChange) {
    const Transform* face = button->transform();
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(face).alpha, 1);
    openGroup->SetAlpha(0.5f);
    // No frame is stepped between the setter and this read: Resolve itself must notice the change.
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(face).alpha, 0.5f) << "a setter is seen at once";
    // The open group's half no longer counts after the move; if both groups applied, the result
    // would be 0.25.
    row->SetParent(locked);
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(face).alpha, 0.5f) << "now under the locked group's half";
    lockedGroup->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(face).alpha, 0.25f);
    locked->gameObject()->SetActive(false);
    locked->gameObject()->SetActive(true);
    // A disabled group is left out of the product, so its 0.25 goes and the alpha returns to 1.
    lockedGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(face).alpha, 1);
    // With no object there is no group above, which gives the neutral alpha of 1.
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(nullptr).alpha, 1);
}

TEST_F(UiCacheTest, AnObjectMadeWhereAnotherWasFreedDoesNotInheritItsAnswer) {
    // Resolved effects are kept by object; one freed and another made in its memory must not
    // read the first one's answer.
    for (int i = 0; i < 50; ++i) {
        // Resolving under the locked group stores a "not interactable" answer for this object.
        // Freeing it at once gives the next Create a chance to get the same memory under the open
        // group, where the right answer is the opposite. Reuse is up to the allocator, hence the
        // 50 rounds.
        RectTransform* gone = RectTransform::Create("Gone", locked);
        ASSERT_FALSE(CanvasGroup::Resolve(gone).interactable);
        Object::DestroyImmediate(gone->gameObject());
        RectTransform* fresh = RectTransform::Create("Fresh", open);
        ASSERT_TRUE(CanvasGroup::Resolve(fresh).interactable) << "attempt " << i;
        Object::DestroyImmediate(fresh->gameObject());
    }
}

TEST_F(UiCacheTest, NothingChangedOnAnIdleFrameLeavesTheCountersWhereTheyAre) {
    // Lets work left over from the set-up finish, so the counters are read at rest.
    Step(3);
    const uint64_t tree = ChangeCounters::Tree();
    const uint64_t layout = ChangeCounters::Layout();
    Step(10);
    EXPECT_EQ(ChangeCounters::Tree(), tree);
    EXPECT_EQ(ChangeCounters::Layout(), layout);

    // Names which of the two counters a change must move; a false is checked as well, so the other
    // counter has to stand still.
    struct Bump {
        const char* name;
        std::function<void(UiCacheTest&)> change;
        bool tree;
        bool layout;
    };
    // The changes run one after another on the same scene, so each must differ from the state the
    // earlier ones left. Locked, for example, can become first sibling because Open was created
    // before it.
    const std::vector<Bump> bumps = {
        {"a group's setting", [](UiCacheTest& t) { t.openGroup->SetBlocksRaycasts(false); }, true, false},
        {"a re-parent", [](UiCacheTest& t) { t.row->SetParent(t.locked); }, true, false},
        {"a sibling order", [](UiCacheTest& t) { t.locked->SetAsFirstSibling(); }, true, false},
        {"an activation", [](UiCacheTest& t) { t.row->gameObject()->SetActive(false); }, true, false},
        {"an enabled flag", [](UiCacheTest& t) { t.openGroup->SetEnabled(false); }, true, false},
        {"a rect's size", [](UiCacheTest& t) { t.row->SetSizeDelta({321, 45}); }, false, true},
        {"a canvas's scale", [](UiCacheTest& t) { t.canvas->GetComponent<Canvas>()->SetScaleFactor(2); }, false,
         true},
    };
    for (const Bump& b : bumps) {
        SCOPED_TRACE(b.name);
        // Read again for each change, since the earlier ones have already moved the counters.
        const uint64_t treeBefore = ChangeCounters::Tree();
        const uint64_t layoutBefore = ChangeCounters::Layout();
        b.change(*this);
        EXPECT_EQ(ChangeCounters::Tree() > treeBefore, b.tree);
        EXPECT_EQ(ChangeCounters::Layout() > layoutBefore, b.layout);
    }
    // A setter that changes nothing moves nothing.
    const uint64_t settled = ChangeCounters::Tree();
    // The first entry of the table already set this to false, and the open group's alpha was never
    // changed from 1, so both calls repeat the current value.
    openGroup->SetBlocksRaycasts(false);
    openGroup->SetAlpha(1);
    EXPECT_EQ(ChangeCounters::Tree(), settled);
}

TEST_F(UiCacheTest, ComponentLookUpsFindExactTypesAndSubclassesAlike) {
    GameObject* go = button->gameObject();
    EXPECT_EQ(ComponentAs<Button>(button), button) << "the exact type";
    EXPECT_EQ(ComponentAs<Selectable>(button), button) << "a base class";
    EXPECT_EQ(ComponentAs<Graphic>(image), image);
    EXPECT_EQ(ComponentAs<CanvasGroup>(button), nullptr) << "a final class that it is not";
    EXPECT_EQ(ComponentAs<Image>(static_cast<Component*>(nullptr)), nullptr);

    // Two groups of the same type, so that a walk which stops at the first match is told apart
    // from one that visits them all.
    go->AddComponent<CanvasGroup>();
    go->AddComponent<CanvasGroup>();
    int all = 0;
    ForEachComponent<Component>(*go, [&](Component*) { ++all; });
    // Component is the base of everything attached, so the walk must visit as many as the object
    // says it has.
    EXPECT_EQ(all, go->componentCount());
    int groups = 0;
    ForEachComponent<CanvasGroup>(*go, [&](CanvasGroup*) { ++groups; });
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(static_cast<size_t>(groups), go->GetComponents<CanvasGroup>().size()) << "as the listing finds them";
    int selectables = 0;
    ForEachComponent<Selectable>(*go, [&](Selectable* s) {
        // The Button is the one Selectable here; it is found through its base class and handed
        // over as the same object.
        EXPECT_EQ(s, button);
        ++selectables;
    });
    EXPECT_EQ(selectables, 1);
}

} // namespace
