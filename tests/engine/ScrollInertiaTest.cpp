// Scroll views that coast after a fling, spring back from past an edge and
// settle on an item, all on the stepped clock.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A 200 x 200 vertical view at the screen's bottom left over ten 100-unit items stacked from
// the top; the content's y is how far it is scrolled down from the top (0 .. 800).
class ScrollInertiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        // The cast gives null for another kind of device, and the size is then left alone.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        // Cleared here and again in TearDown, so input left over from one test cannot reach the
        // next.
        InputEvents::Clear();
        Log::SetStderrEnabled(false);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        RectTransform* view = RectTransform::Create("View", canvas);
        // With anchors and pivot at zero the view's corner sits in the canvas's bottom left
        // corner. The drags in these tests start at x 100 and y 20, 30 or 150, which all fall
        // inside the view.
        view->SetAnchors(Vector2::zero(), Vector2::zero());
        view->SetPivot(Vector2::zero());
        view->SetSizeDelta({200, 200});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = RectTransform::Create("Content", view);
        // Anchored and pivoted at the view's top edge, the content has y 0 when unscrolled, and y
        // grows as the content moves up. The zero width delta makes it as wide as the view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // 1000 high in a view of 200 leaves 800 to scroll.
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            RectTransform* item = RectTransform::Create("Item" + std::to_string(i), content);
            item->SetAnchors({0, 1}, {1, 1});
            item->SetPivot({0.5f, 1});
            item->SetSizeDelta({0, 100});
            // The top edge of item i lies 100 i below the content's top: item 3 covers 300 to 400,
            // with its centre at 350.
            item->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
        }
    }
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        InputEvents::Clear();
        Log::SetStderrEnabled(true);
    }

    float Scrolled() const { return content->anchoredPosition().y; }
    // The elasticity test counts frames as 0.016 s each, so its limits depend on this step of 16
    // ms.
    static void Step() { Runtime::Instance().Step(16); }
    // Drags over the view (screen points, y up) in `frames` moves and steps until the finger
    // has lifted: the frame of the release has run when this returns.
    void DragAndRelease(float fromY, float toY, int frames) {
        // Only queues the drag; the moves are played by the steps that follow. The frame stepped
        // before the loop is not in the trail.
        UiInput::Drag({100, fromY}, {100, toY}, frames);
        Step();
        // Goes on while moves are still queued or the view still holds the finger. The limit of
        // frames + 10 ends the loop if the drag never finishes, and the assertion after it then
        // reports that.
        for (int i = 0; i < frames + 10 && (UiInput::PendingDrags() > 0 || scroll->isDragging()); ++i) {
            Step();
            trail.push_back(Scrolled());
        }
        // ASSERT macros return without a value, so this helper has to stay void. A failure here
        // leaves the helper, not the calling test.
        ASSERT_FALSE(scroll->isDragging());
    }
    void RunUntilStill(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            const float before = Scrolled();
            Step();
            // An unchanged position is not enough to count as rest: the velocity must be exactly
            // zero and no centring may be under way.
            if (Scrolled() == before && scroll->velocity() == Vector2::zero() && !scroll->isCentering()) return;
        }
        // The default of 2000 frames stands for 32 s on the stepped clock.
        FAIL() << "still moving after " << maxFrames << " frames";
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // The content's y after each frame of a drag.
    std::vector<float> trail;
};

struct FlingCase {
    const char* name;
    bool inertia;
    float decelerationRate;
    // The expected outcome, not a setting passed to the view.
    bool coasts;
};

class FlingTest : public ScrollInertiaTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(FlingTest, AFlingCoastsPastTheDragAndComesToRest) {
    const FlingCase& c = GetParam();
    scroll->SetInertia(c.inertia);
    scroll->SetDecelerationRate(c.decelerationRate);
    // Moves the finger up 120 in only 4 moves, so the view is let go at speed. The content follows
    // upwards, which makes Scrolled() grow.
    DragAndRelease(20, 140, 4);
    const float dragged = Scrolled();
    ASSERT_GT(dragged, 50);
    RunUntilStill();
    const float rest = Scrolled();
    if (c.coasts) {
        EXPECT_GT(rest, dragged + 50) << "the content keeps going after the finger lifts";
        EXPECT_LT(rest, 800) << "and slows down before reaching the end";
    } else {
        EXPECT_FLOAT_EQ(rest, dragged);
    }
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FLOAT_EQ(Scrolled(), rest) << "at rest it stays";
}

// The lambda turns each name into the test's suffix, so names must be unique and made of letters,
// digits or underscores. InstantStop leaves inertia on with a rate of 0 and must end like
// NoInertia.
INSTANTIATE_TEST_SUITE_P(Cases, FlingTest,
                         ::testing::Values(FlingCase{"Inertia", true, 0.135f, true},
                                           FlingCase{"NoInertia", false, 0.135f, false},
                                           FlingCase{"InstantStop", true, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollInertiaTest, ACoastStopsAtTheEdgeOfClampedContent) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // The normalized position counts from the bottom: (1 - 0.1) * 800 = 720.
    scroll->SetVerticalNormalizedPosition(0.1f); // 720 scrolled: 80 left to the bottom
    DragAndRelease(20, 140, 4);
    RunUntilStill();
    EXPECT_NEAR(Scrolled(), 800, 1e-3);
}

TEST_F(ScrollInertiaTest, PulledPastTheEdgeItSpringsBackWithinTheElasticityTime) {
    scroll->SetElasticity(0.2f);
    // Dragging the content down at the top pulls it past its top edge.
    DragAndRelease(150, 20, 5);
    ASSERT_FALSE(trail.empty());
    // Past the top edge y is negative, so the smallest value is the farthest pull. The finger
    // itself travels 130.
    const float pulled = *std::min_element(trail.begin(), trail.end());
    EXPECT_LT(pulled, -20) << "elastic content follows past the edge";
    EXPECT_GT(pulled, -110) << "with resistance: less than the finger moved";
    const float released = Scrolled();
    // The view must still be past the edge here, or the loop below would have nothing to time.
    ASSERT_LT(released, -1);
    int frames = 0;
    float half = 0;
    while (std::fabs(Scrolled()) > 1e-3f && frames < 100) {
        Step();
        // Samples the position after 96 ms, about half of the 200 ms allowed. If the spring ended
        // sooner, half would stay 0 and the check that it is below 0 would fail.
        if (++frames == 6) half = Scrolled();
    }
    // 0.2 s is 12.5 frames, so one extra frame is allowed: 13 frames give 0.208 and pass, 14 give
    // 0.224 and fail.
    EXPECT_LE(frames * 0.016f, 0.2f + 0.016f) << "back at the edge within the elasticity time";
    EXPECT_LT(half, 0) << "and not at once";
    EXPECT_GT(half, released);
    RunUntilStill();
    EXPECT_NEAR(Scrolled(), 0, 1e-3);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // The trail only grows, so the elastic pull recorded above would otherwise spoil the minimum
    // taken below.
    trail.clear();
    DragAndRelease(150, 20, 5);
    EXPECT_NEAR(*std::min_element(trail.begin(), trail.end()), 0, 1e-3) << "clamped content stops at the edge";
}

struct SnapCase {
    const char* name;
    bool inertia;
    float fromY;
    float toY;
    int frames;
};

class SnapTest : public ScrollInertiaTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTest, SettlesWithTheNearestItemInTheMiddle) {
    const SnapCase& c = GetParam();
    scroll->SetSnapToItems(true);
    scroll->SetInertia(c.inertia);
    std::vector<std::string> snapped;
    scroll->onSnapped.AddListener([&](RectTransform* item) { snapped.push_back(item->name()); });
    DragAndRelease(c.fromY, c.toY, c.frames);
    const float released = Scrolled();
    RunUntilStill();
    const float rest = Scrolled();
    // Told once, on arrival, naming the centred item.
    ASSERT_EQ(snapped.size(), 1u);
    // Solving the centring equation for i gives (scrolled + 50) / 100: at rest on 150 that is 2,
    // so the name must be "Item2".
    EXPECT_EQ(snapped[0], "Item" + std::to_string(std::lround((rest + 50) / 100)));
    // Item i is centred when 50 + 100 i - scrolled = 100 (the view's middle, from the top).
    const float nearestItemCentre = std::round((released + 50) / 100) * 100 - 50;
    // Let go at 130, for example, (130 + 50) / 100 = 1.8 rounds to 2, and the view must settle at
    // 2 * 100 - 50 = 150.
    if (!c.inertia) {
        EXPECT_NEAR(rest, nearestItemCentre, 1e-3) << "no coasting: the item nearest where it was let go";
    }
    EXPECT_NEAR(std::fmod(rest + 50, 100), 0, 1e-3) << rest << " centres an item";
    // Within the items' range the nearest centre is at most 50 away, so a longer way than that
    // cannot come from the snap alone.
    if (c.inertia) {
        EXPECT_GT(rest, released + 50) << "coasted first, then settled";
    }
}

TEST_F(ScrollInertiaTest, ASnapCutShortByADragTellsNothing) {
    scroll->SetSnapToItems(true);
    scroll->SetInertia(false);
    // A snap of one second lasts more than 60 frames, long enough for the second drag to begin
    // while the first snap is still moving.
    scroll->SetSnapDuration(1.0f);
    int snapped = 0;
    scroll->onSnapped.AddListener([&](RectTransform*) { ++snapped; });
    DragAndRelease(30, 170, 20);
    Step();
    ASSERT_TRUE(scroll->isCentering());
    // A new drag takes over before the snap arrives; its own snap is the one told.
    DragAndRelease(30, 90, 10);
    RunUntilStill();
    EXPECT_EQ(snapped, 1);
}

// Dragged moves 140 in 20 slow moves without inertia, so the snap alone decides where it rests;
// Flung moves 120 in 4 with inertia, so it coasts before snapping.
INSTANTIATE_TEST_SUITE_P(Cases, SnapTest,
                         ::testing::Values(SnapCase{"Dragged", false, 30, 170, 20},
                                           SnapCase{"Flung", true, 20, 140, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
