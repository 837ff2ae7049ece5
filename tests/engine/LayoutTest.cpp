// Layout groups, content size fitters and the rebuild-when-dirty rule.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Gives a test a headless platform and one canvas, and shuts the runtime down afterwards. Tests
// build objects under the canvas, run frames with Step and then read screen rects. Screen y grows
// upwards from the bottom edge, so a 50-high child at the top of a 300-high group at the origin
// has y = 250.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        // The pointer cast gives null for another kind of render device, and the size is then left
        // alone instead of failing the test.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        Log::SetStderrEnabled(false);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
    }
    // Also called by hand in the middle of a test, so it must undo everything SetUp did and leave
    // a state from which SetUp can run again.
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Log::SetStderrEnabled(true);
    }

    // Anchors and pivot all sit at the lower-left corner, so the size delta is the full size and
    // the anchored position is the offset of the panel's lower-left corner from its parent's. A
    // rect given for a child of the canvas can therefore be compared directly with screen rects. A
    // null parent means the canvas.
    RectTransform* Panel(const std::string& name, const Rect& screen, Transform* parent = nullptr) {
        RectTransform* rect = RectTransform::Create(name, parent != nullptr ? parent : canvas);
        rect->SetAnchors(Vector2::zero(), Vector2::zero());
        rect->SetPivot(Vector2::zero());
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position());
        return rect;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Runtime::Instance().Step(16);
    }

    // Replaced by each SetUp. Pointers to objects made before a Shutdown must not be used after
    // it.
    RectTransform* canvas = nullptr;
};

// A child: its own size (used when the group does not control sizes) and
// layout element values (negative: not set).
struct Child {
    // Writing an explicit {} for this member in a Child{...} list value-initializes the vector and
    // bypasses the {10, 10} default.
    Vector2 size{10, 10};
    // The cases fill these by position: min, preferred, flexible width, then the same for height.
    // Two children with min 30 and preferred 80 in a 100-wide group get their minimums (60) plus
    // equal parts of the 40 left, so 50 each. In a 300-wide group, preferred widths of 50 and 50
    // leave 200, and a child with flexible width 1 takes it all and ends at 250.
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
};

Child Preferred(float w, float h) {
    Child c;
    c.preferredWidth = w;
    c.preferredHeight = h;
    return c;
}

// One row of the parameterized test. The name becomes part of the test name, so it must be unique
// and hold only letters, digits and underscores. The expected rects follow the order in which the
// children are created, even where the group arranges them differently.
struct LayoutCase {
    const char* name;
    Vector2 groupSize;
    std::function<LayoutGroup*(GameObject*)> makeGroup;
    std::vector<Child> children;
    // Screen rects; the group sits at the origin.
    std::vector<Rect> expected;
};

// A single flag drives forced expansion on both axes; a test that wants them to differ must set
// one again on the returned group. Size control is left at the component's default, under which
// the children take their layout element sizes.
HorizontalLayoutGroup* Horizontal(GameObject* go, bool expand, float spacing = 0,
                                  TextAnchor align = TextAnchor::UpperLeft) {
    auto* g = go->AddComponent<HorizontalLayoutGroup>();
    g->SetChildForceExpandWidth(expand);
    g->SetChildForceExpandHeight(expand);
    g->SetSpacing(spacing);
    g->SetChildAlignment(align);
    return g;
}

// Forced height expansion stays off, so rows keep their preferred heights and stack from the top.
// With spacing 5 in a 300-high group, rows of 50 and 70 land at y = 250 and 250 - 5 - 70 = 175.
VerticalLayoutGroup* Vertical(GameObject* go, bool expandWidth, float spacing = 0) {
    auto* g = go->AddComponent<VerticalLayoutGroup>();
    g->SetChildForceExpandWidth(expandWidth);
    g->SetChildForceExpandHeight(false);
    g->SetSpacing(spacing);
    return g;
}

// Cells of 100 x 50 with gaps of 10 make a column step of 110 and a row step of 60, and the
// expected grid positions build on these. Three columns need 3 * 100 + 2 * 10 = 320, so in a
// 300-wide group the block sticks out on the right: starting from the lower right, the first cell
// is at x = 220.
GridLayoutGroup* Grid(GameObject* go, GridLayoutGroup::Constraint constraint, int count,
                      GridLayoutGroup::Corner corner = GridLayoutGroup::Corner::UpperLeft,
                      GridLayoutGroup::Axis axis = GridLayoutGroup::Axis::Horizontal,
                      TextAnchor align = TextAnchor::UpperLeft) {
    auto* g = go->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 10});
    g->SetConstraint(constraint);
    // Has no effect on a Flexible grid: that case passes 1 and still expects two cells per row, as
    // many as fit into 300.
    g->SetConstraintCount(count);
    g->SetStartCorner(corner);
    g->SetStartAxis(axis);
    g->SetChildAlignment(align);
    return g;
}

// An odd number leaves the last row or column partly filled in the grids of two or three. The
// children's own 10 x 10 sizes don't matter, as the grid gives them its cell size.
const std::vector<Child> FiveCells(5, Child{});

class LayoutGroupTest : public LayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

// Builds the group first and its children after it, then lets one ordinary frame do the layout.
// The pointer returned by makeGroup is not needed, since the group component already sits on the
// object.
TEST_P(LayoutGroupTest, PlacesChildrenAsDocumented) {
    const LayoutCase& c = GetParam();
    RectTransform* group = Panel("Group", Rect(Vector2::zero(), c.groupSize));
    c.makeGroup(group->gameObject());
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < c.children.size(); ++i) {
        const Child& want = c.children[i];
        RectTransform* child = RectTransform::Create("Child" + std::to_string(i), group);
        // Counts only when the group does not control sizes; otherwise the layout overwrites it.
        child->SetSizeDelta(want.size);
        auto* e = child->gameObject()->AddComponent<LayoutElement>();
        e->SetMinWidth(want.minWidth);
        e->SetPreferredWidth(want.preferredWidth);
        e->SetFlexibleWidth(want.flexibleWidth);
        e->SetMinHeight(want.minHeight);
        e->SetPreferredHeight(want.preferredHeight);
        e->SetFlexibleHeight(want.flexibleHeight);
        children.push_back(child);
    }
    Step(); // layout runs in the frame, nothing forces it
    // Stops the test on a mismatch, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(children.size(), c.expected.size());
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->GetScreenRect(), c.expected[i]) << "child " << i;
}

using Corner = GridLayoutGroup::Corner;
using Constraint = GridLayoutGroup::Constraint;

// Expected rects can be worked out by hand. Forced expansion: two preferred widths of 50 leave 200
// of 300, so each child gets 100 more and is 150 wide. Middle centre: the widths 50 and 70 total
// 120, so the row starts at (300 - 120) / 2 = 90, and heights 20 and 30 give y = 40 and 35. Lower
// right: the row starts at 300 - 120 = 180 with y = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGroupTest,
    ::testing::Values(
        LayoutCase{"HorizontalForceExpandSharesTheRest", {300, 100},
                   [](GameObject* go) { return Horizontal(go, true); },
                   {Preferred(50, 20), Preferred(50, 20)},
                   {Rect(0, 0, 150, 100), Rect(150, 0, 150, 100)}},
        LayoutCase{"HorizontalPaddingAndSpacing", {300, 100},
                   [](GameObject* go) {
                       auto* g = Horizontal(go, false, 4);
                       // The offsets are left, right, top, bottom. The first child starts at x =
                       // 10 and the second at 10 + 50 + 4 = 64. The top padding lowers both: 100 -
                       // 5 - 20 = 75 and 100 - 5 - 30 = 65.
                       g->SetPadding(RectOffset{10, 0, 5, 0});
                       return g;
                   },
                   {Preferred(50, 20), Preferred(70, 30)},
                   {Rect(10, 75, 50, 20), Rect(64, 65, 70, 30)}},
        LayoutCase{"HorizontalMiddleCenter", {300, 100},
                   [](GameObject* go) { return Horizontal(go, false, 0, TextAnchor::MiddleCenter); },
                   {Preferred(50, 20), Preferred(70, 30)},
                   {Rect(90, 40, 50, 20), Rect(140, 35, 70, 30)}},
        LayoutCase{"HorizontalLowerRight", {300, 100},
                   [](GameObject* go) { return Horizontal(go, false, 0, TextAnchor::LowerRight); },
                   {Preferred(50, 20), Preferred(70, 30)},
                   {Rect(180, 0, 50, 20), Rect(230, 0, 70, 30)}},
        LayoutCase{"HorizontalKeepsChildSizesWithoutControl", {300, 100},
                   [](GameObject* go) {
                       auto* g = Horizontal(go, false, 10);
                       // Without control the group only positions: the sizes 40 x 10 and 60 x 20
                       // survive, and the second child starts at 40 + 10 = 50.
                       g->SetChildControlWidth(false);
                       g->SetChildControlHeight(false);
                       return g;
                   },
                   {Child{{40, 10}}, Child{{60, 20}}},
                   {Rect(0, 90, 40, 10), Rect(50, 80, 60, 20)}},
        LayoutCase{"HorizontalShrinksTowardsMinSizes", {100, 100},
                   [](GameObject* go) { return Horizontal(go, false); },
                   {Child{{}, 30, 80, -1, -1, 20, -1}, Child{{}, 30, 80, -1, -1, 20, -1}},
                   {Rect(0, 80, 50, 20), Rect(50, 80, 50, 20)}},
        LayoutCase{"HorizontalFlexibleTakesTheRest", {300, 100},
                   [](GameObject* go) { return Horizontal(go, false); },
                   {Preferred(50, 20), Child{{}, -1, 50, 1, -1, 20, -1}},
                   {Rect(0, 80, 50, 20), Rect(50, 80, 250, 20)}},
        LayoutCase{"HorizontalReversed", {300, 100},
                   [](GameObject* go) {
                       auto* g = Horizontal(go, false);
                       // Reverses the order but not the alignment: the row still starts at the
                       // left edge, now with the last child, and the first follows at x = 70.
                       g->SetReverseArrangement(true);
                       return g;
                   },
                   {Preferred(50, 20), Preferred(70, 20)},
                   {Rect(70, 80, 50, 20), Rect(0, 80, 70, 20)}},
        LayoutCase{"VerticalStacksFromTheTop", {100, 300}, [](GameObject* go) { return Vertical(go, false, 5); },
                   {Preferred(40, 50), Preferred(60, 70)},
                   {Rect(0, 250, 40, 50), Rect(0, 175, 60, 70)}},
        LayoutCase{"VerticalForceExpandWidth", {100, 300}, [](GameObject* go) { return Vertical(go, true); },
                   {Preferred(40, 50)},
                   {Rect(0, 250, 100, 50)}},
        LayoutCase{"GridFlexibleFillsRows", {300, 300},
                   [](GameObject* go) { return Grid(go, Constraint::Flexible, 1); },
                   FiveCells,
                   {Rect(0, 250, 100, 50), Rect(110, 250, 100, 50), Rect(0, 190, 100, 50), Rect(110, 190, 100, 50),
                    Rect(0, 130, 100, 50)}},
        LayoutCase{"GridFixedColumnsFromLowerRight", {300, 300},
                   [](GameObject* go) { return Grid(go, Constraint::FixedColumnCount, 3, Corner::LowerRight); },
                   FiveCells,
                   {Rect(220, 190, 100, 50), Rect(110, 190, 100, 50), Rect(0, 190, 100, 50), Rect(220, 250, 100, 50),
                    Rect(110, 250, 100, 50)}},
        LayoutCase{"GridColumnByColumn", {300, 300},
                   [](GameObject* go) {
                       // Fills downwards first: y = 250, then 190, then the next column at x =
                       // 110. The fifth cell opens a third column at x = 220.
                       return Grid(go, Constraint::FixedRowCount, 2, Corner::UpperLeft, GridLayoutGroup::Axis::Vertical);
                   },
                   FiveCells,
                   {Rect(0, 250, 100, 50), Rect(0, 190, 100, 50), Rect(110, 250, 100, 50), Rect(110, 190, 100, 50),
                    Rect(220, 250, 100, 50)}},
        LayoutCase{"GridBlockCentred", {300, 300},
                   [](GameObject* go) {
                       // Alignment moves the block as a whole. Two columns and three rows measure
                       // 210 x 170, so the margins are (300 - 210) / 2 = 45 and (300 - 170) / 2 =
                       // 65. The last, half-filled row keeps to the left column instead of being
                       // centred by itself.
                       return Grid(go, Constraint::FixedColumnCount, 2, Corner::UpperLeft,
                                   GridLayoutGroup::Axis::Horizontal, TextAnchor::MiddleCenter);
                   },
                   FiveCells,
                   {Rect(45, 185, 100, 50), Rect(155, 185, 100, 50), Rect(45, 125, 100, 50), Rect(155, 125, 100, 50),
                    Rect(45, 65, 100, 50)}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, InactiveAndIgnoringChildrenAreLeftOut) {
    RectTransform* group = Panel("Group", Rect(0, 0, 300, 100));
    Horizontal(group->gameObject(), false);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) {
        RectTransform* child = RectTransform::Create("Child" + std::to_string(i), group);
        auto* e = child->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(50);
        e->SetPreferredHeight(20);
        children.push_back(child);
    }
    Step();
    EXPECT_EQ(children[2]->GetScreenRect().x, 100);

    // Deactivating a child has to trigger a new layout by itself; the others close the gap.
    children[0]->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(children[1]->GetScreenRect().x, 0);
    EXPECT_EQ(children[2]->GetScreenRect().x, 50);

    children[1]->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Set after the child opts out, so the following frame would reveal a group that still moves
    // it.
    children[1]->SetAnchoredPosition({200, -50});
    Step();
    EXPECT_EQ(children[2]->GetScreenRect().x, 0);
    EXPECT_EQ(children[1]->anchoredPosition(), Vector2(200, -50));
}

TEST_F(LayoutTest, LayoutRunsOnlyWhenSomethingChanged) {
    RectTransform* group = Panel("Group", Rect(0, 0, 300, 100));
    Horizontal(group->gameObject(), false);
    RectTransform* a = RectTransform::Create("A", group);
    a->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    RectTransform* b = RectTransform::Create("B", group);
    b->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(70);
    Step();
    // The counter is static, so the test compares against this baseline rather than an absolute
    // number.
    const int64_t settled = LayoutRebuilder::RebuildCount();
    Step(10);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), settled);
    EXPECT_FALSE(LayoutRebuilder::HasDirty());

    // A sibling order change is noticed on the next frame...
    b->SetAsFirstSibling();
    Step();
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), settled + 1);
    EXPECT_EQ(a->GetScreenRect().x, 70);
    // ...and so is a size change, once.
    a->GetComponent<LayoutElement>()->SetPreferredWidth(80);
    // Three frames, yet the count may rise by one only: applying the layout must not mark the
    // group dirty again.
    Step(3);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), settled + 2);
    EXPECT_EQ(a->GetScreenRect().width, 80);
    // A new child too.
    RectTransform::Create("C", group)->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(10);
    Step();
    // C comes after B (70) and A (80), hence x = 150.
    EXPECT_EQ(GameObject::Find("C")->GetComponent<RectTransform>()->GetScreenRect().x, 150);
}

// The group stretches over its parent, so its size changes without any of its own layout settings
// being touched. Each case settles at a width of 200, applies one change and allows a single frame
// for the child to follow.
TEST_F(LayoutTest, AGroupWhoseOwnSizeChangesIsLaidOutAgainTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(RectTransform* frame, RectTransform* wide)> change;
        float width;
    };
    const std::vector<Case> cases = {
        {"the panel it stretches over is resized", [](RectTransform* frame, RectTransform*) { frame->SetSizeDelta({120, 300}); }, 120},
        {"it moves under a wider panel", [](RectTransform*, RectTransform* wide) {
             // Passing false keeps the local anchors and size delta, so the group stretches over
             // the new parent and becomes 400 wide.
             GameObject::Find("Group")->transform()->SetParent(wide, false);
         }, 400},
        {"the screen is resized under the canvas", [](RectTransform* frame, RectTransform*) {
             frame->SetAnchors(Vector2::zero(), Vector2::one());
             frame->SetSizeDelta(Vector2::zero());
             // Lets the layout settle at the old screen size first, so that the resize alone
             // causes the change under test.
             Runtime::Instance().Step(16);
             dynamic_cast<HeadlessRenderer&>(RenderDevice::Current()).SetOutputSize({300, 960});
         }, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh runtime, so Find("Group") can't return an object of the
        // previous case. Tearing down first keeps the calls paired with the fixture's own SetUp
        // before the loop and TearDown after it.
        TearDown();
        SetUp();
        RectTransform* frame = Panel("Frame", Rect(0, 0, 200, 300));
        RectTransform* wide = Panel("Wide", Rect(0, 0, 400, 300));
        RectTransform* group = RectTransform::Create("Group", frame);
        group->SetAnchors(Vector2::zero(), Vector2::one());
        group->SetSizeDelta(Vector2::zero());
        Vertical(group->gameObject(), true);
        RectTransform* child = RectTransform::Create("Child", group);
        child->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
        Step(3);
        ASSERT_EQ(child->GetScreenRect().width, 200);

        c.change(frame, wide);
        Step();
        EXPECT_EQ(child->GetScreenRect().width, c.width);
    }
}

TEST_F(LayoutTest, ForcedRebuildAppliesAtOnce) {
    RectTransform* group = Panel("Group", Rect(0, 0, 100, 300));
    Vertical(group->gameObject(), true);
    RectTransform* a = RectTransform::Create("A", group);
    a->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
    // No frame is stepped here, so the rect below is right only if this call does the whole layout
    // before returning: y = 300 - 40 = 260.
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    EXPECT_EQ(a->GetScreenRect(), Rect(0, 260, 100, 40));
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsChildren) {
    RectTransform* content = Panel("Content", Rect(0, 0, 200, 10));
    // Panel puts the pivot at the bottom. With it at the top, the anchored position set next means
    // the top edge, and a change in height moves the bottom edge only.
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 500});
    auto* list = Vertical(content->gameObject(), true, 10);
    list->SetPadding(RectOffset{0, 0, 5, 5});
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i)
        RectTransform::Create("Row" + std::to_string(i), content)
            ->gameObject()
            ->AddComponent<LayoutElement>()
            ->SetPreferredHeight(40);
    // The panel starts 10 high, so the 150 expected below must come from the fitter. The first row
    // then lies at 500 - 5 - 40 = 455.
    Step();
    EXPECT_FLOAT_EQ(content->rect().height, 5 + 40 * 3 + 10 * 2 + 5);
    // Its top stays put (pivot at the top): rows run down from y = 500.
    EXPECT_EQ(GameObject::Find("Row0")->GetComponent<RectTransform>()->GetScreenRect(), Rect(0, 455, 200, 40));

    // Takes away one row and one gap: 150 - 40 - 10 = 100.
    GameObject::Find("Row1")->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(content->rect().height, 5 + 40 * 2 + 10 + 5);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsItsLabel) {
    RectTransform* rect = Panel("Badge", Rect(0, 0, 10, 10));
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->SetFontSize(10);
    // With wrapping off, the text stays on one line and its preferred width doesn't depend on the
    // current 10-wide rect.
    label->SetWordWrap(false);
    label->SetText("abc");
    auto* fitter = rect->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // Headless text: 5.6 px per character, 12 px a line at size 10.
    EXPECT_EQ(rect->rect().size(), Vector2(17, 12));
    // Only the text changes; that must be enough to run the fitter again. Six characters measure
    // 33.6 and give a width of 34, as three measure 16.8 and give 17.
    label->SetText("abcdef");
    Step();
    EXPECT_EQ(rect->rect().size(), Vector2(34, 12));
}

// Sizes flow both ways: cell heights go up through the rows to the column, while the column's
// width goes down to the cells. One frame must settle both. Each row is stretched to 200, and its
// two cells get 30 plus half of the remaining 140, so 100 each.
TEST_F(LayoutTest, NestedGroupsLayOutTogether) {
    RectTransform* column = Panel("Column", Rect(0, 0, 200, 200));
    Vertical(column->gameObject(), true, 0);
    std::vector<RectTransform*> cells;
    for (int r = 0; r < 2; ++r) {
        RectTransform* row = RectTransform::Create("Row" + std::to_string(r), column);
        // Cells share the width; rows keep their preferred height (no flexible height to hand out).
        Horizontal(row->gameObject(), true)->SetChildForceExpandHeight(false);
        for (int c = 0; c < 2; ++c) {
            RectTransform* cell = RectTransform::Create("Cell", row);
            auto* e = cell->gameObject()->AddComponent<LayoutElement>();
            e->SetPreferredWidth(30);
            e->SetPreferredHeight(25);
            cells.push_back(cell);
        }
    }
    Step();
    EXPECT_EQ(cells[0]->GetScreenRect(), Rect(0, 175, 100, 25));
    // Index 3 is the second cell of the second row, one row height of 25 below the first.
    EXPECT_EQ(cells[3]->GetScreenRect(), Rect(100, 150, 100, 25));
}

} // namespace
