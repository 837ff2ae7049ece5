// The per-frame touch list: phases seen by a reader polling once per frame,
// positions y up, finger ids and the over-UI mark. Headless, stepped clock.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Feeds taps, drags and raw pointer events into the input queue, steps the runtime frame by frame
// and checks the touch list each frame shows. A test injects first, calls Frame() and only then
// reads Input. UiInput and the touches use screen positions with y up, while raw events have y
// down, so tests that inject raw events write ScreenHeight - y. The queue and runtime are shared
// by the whole process, and the TouchTest fixture clears them around each test. Two derived
// fixtures run tables of taps and of drags that start on or off a button.
constexpr float ScreenHeight = 960;

// "finger:phase" for each touch of the current frame, in list order.
std::vector<std::string> Phases() {
    std::vector<std::string> out;
    for (const Touch& t : Input::touches()) out.push_back(std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase));
    return out;
}

// What a gameplay reader sees in its Update: this frame's touches and how many
// clicks the UI had routed by then.
class TouchReader : public ComponentImpl<TouchReader> {
public:
    // May be left empty, in which case the component does nothing.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class TouchTest : public ::testing::Test {
public:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        // Fixes the output height that the y conversion in these tests relies on. Another kind of
        // device is left as it is.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, ScreenHeight});
        // Drops events left in the shared queue, which would otherwise show up as touches in the
        // first frame.
        InputEvents::Clear();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        // Events a test injected but never stepped through must not reach the next test.
        InputEvents::Clear();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // One frame of 16 ms. Events injected before the call are what this frame can read.
    static void Frame() { Runtime::Instance().Step(16); }

    // Steps `frames` frames and writes down the touches of each.
    static std::vector<std::vector<std::string>> Record(int frames) {
        // A frame without touches adds an empty list, so the result has as many entries as frames
        // and gaps stay visible.
        std::vector<std::vector<std::string>> seen;
        for (int i = 0; i < frames; ++i) {
            Frame();
            seen.push_back(Phases());
        }
        return seen;
    }

    static EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // A canvas with a button over screen rect (100, 100, 200, 100); clicks are counted.
    void MakeButton() {
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        RectTransform* rect = RectTransform::Create("Button", canvas);
        // Anchors and pivot at zero make the position below the button's bottom-left corner, so it
        // covers x 100 to 300 and y 100 to 200.
        rect->SetAnchors(Vector2::zero(), Vector2::zero());
        rect->SetPivot(Vector2::zero());
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({100, 100});
        rect->gameObject()->AddComponent<Image>();
        // The listener captures the fixture to count clicks, so the button must not be clicked
        // after the fixture is gone.
        rect->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }

    int clicks = 0;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

using Frames = std::vector<std::vector<std::string>>;

struct TapCase {
    const char* name;
    int taps; // injected together, all read in one frame
    int pointerId;
    // One list for each frame, closed by an empty one to show that the touch is gone after Ended.
    // Its length also sets how many frames the test runs.
    Frames expected;
};
// GoogleTest calls this to print the parameter, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapTouchTest : public TouchTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTouchTest, EveryTapInOneFrameShowsOneBeganAndOneEnded) {
    const TapCase& c = GetParam();
    // The taps are queued before any frame runs, so a press and its release are waiting together
    // when the first frame reads them.
    for (int i = 0; i < c.taps; ++i) UiInput::Tap({300, 400}, c.pointerId);
    EXPECT_EQ(Record(static_cast<int>(c.expected.size())), c.expected);
    // Spreading a tap over several frames must not leave events behind in the queue.
    EXPECT_EQ(InputEvents::PendingCount(), 0u);
}

// A tap needs two frames, so a reader polling once a frame cannot miss it. Two taps with the same
// pointer take four frames, one after the other, and do not merge.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapTouchTest,
    ::testing::Values(TapCase{"MouseTap", 1, 0, {{"0:Began"}, {"0:Ended"}, {}}},
                      TapCase{"FingerTap", 1, 1, {{"1:Began"}, {"1:Ended"}, {}}},
                      TapCase{"TwoTapsInOneFrame", 2, 0, {{"0:Began"}, {"0:Ended"}, {"0:Began"}, {"0:Ended"}, {}}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(TouchTest, TapKeepsItsPressPositionInScreenPixelsYUp) {
    UiInput::Tap({300, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch& began = Input::GetTouch(0);
    EXPECT_EQ(began.position, Vector2(300, 100));
    EXPECT_EQ(began.startPosition, Vector2(300, 100));
    EXPECT_EQ(began.deltaPosition, Vector2::zero());
    // The event queue itself is in window pixels, y down.
    ASSERT_FALSE(InputEvents::Frame().empty());
    // The press at y 100 from the bottom is queued as 960 - 100 = 860 from the top.
    EXPECT_EQ(InputEvents::Frame().front().y, ScreenHeight - 100);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The release frame still reports the touch, at the position where it was pressed.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 100));
}

TEST_F(TouchTest, DragUpTheScreenMovesWithPositiveYDeltas) {
    // 300 pixels up in 3 moves makes 100 for each move.
    UiInput::Drag({200, 200}, {200, 500}, 3, 1);
    std::vector<TouchPhase> phases;
    std::vector<Vector2> deltas, positions;
    // Eight frames are more than the five the drag takes; once the finger is gone FindTouch
    // returns null and nothing is added.
    for (int i = 0; i < 8; ++i) {
        Frame();
        if (const Touch* t = Input::FindTouch(1)) {
            phases.push_back(t->phase);
            deltas.push_back(t->deltaPosition);
            positions.push_back(t->position);
            EXPECT_EQ(t->startPosition, Vector2(200, 200));
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                TouchPhase::Moved, TouchPhase::Ended}));
    // Began has no movement yet, and the release comes where the last move ended, so both have a
    // zero delta.
    EXPECT_EQ(deltas, (std::vector<Vector2>{{0, 0}, {0, 100}, {0, 100}, {0, 100}, {0, 0}}));
    EXPECT_EQ(positions.front(), Vector2(200, 200));
    EXPECT_EQ(positions.back(), Vector2(200, 500));
}

TEST_F(TouchTest, MovesAndReleaseInTheFrameOfThePressWaitForTheNextFrame) {
    // The four events are queued together. In y-up terms the press is at 100, the moves go to 130
    // and 160, and the release is at 160.
    InputEvents::Inject(InputEvent::PointerDown(100, ScreenHeight - 100));
    InputEvents::Inject(InputEvent::PointerMove(100, ScreenHeight - 130));
    InputEvents::Inject(InputEvent::PointerMove(100, ScreenHeight - 160));
    InputEvents::Inject(InputEvent::PointerUp(100, ScreenHeight - 160));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The first frame shows the press alone, still at its own position, although the later moves
    // are already queued.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 100));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 160));
    // Both moves and the release are folded into the Ended touch: 160 - 100 = 60.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 60));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, FingerHeldStillIsStationaryUntilItMovesOrLifts) {
    UiInput::Press({50, 50}, 1);
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Began"}));
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Stationary"}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    // A move event to where the finger already is does not move it.
    InputEvents::Inject(InputEvent::PointerMove(50, ScreenHeight - 50, 1));
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Stationary"}));
    // Only x changes, from 50 to 70, which is the delta of 20 checked below.
    InputEvents::Inject(InputEvent::PointerMove(70, ScreenHeight - 50, 1));
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Moved"}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    // With no new event the touch drops back to Stationary; Moved lasts just for the frame of the
    // move.
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Stationary"}));
    UiInput::Release({70, 50}, 1);
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Ended"}));
}

TEST_F(TouchTest, TwoFingersHaveDistinctIdsAndLiftSeparately) {
    UiInput::Press({100, 100}, 0);
    UiInput::Press({400, 800}, 1);
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"0:Began", "1:Began"}));
    EXPECT_EQ(Input::FindTouch(0)->position, Vector2(100, 100));
    EXPECT_EQ(Input::FindTouch(1)->position, Vector2(400, 800));
    UiInput::Release({100, 100}, 0);
    Frame();
    // The lifted finger stays in the list for this one frame as Ended, and the other finger is not
    // affected by it.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"0:Ended", "1:Stationary"}));
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Stationary"}));
    // One frame later the lifted id is no longer found, while finger 1 is still held.
    EXPECT_EQ(Input::FindTouch(0), nullptr);
}

TEST_F(TouchTest, LosingFocusCancelsTouchesStillDown) {
    UiInput::Press({100, 100}, 1);
    Frame();
    // No release has been sent, so the touch must end as Cancelled, which lets a reader tell it
    // from a real lift.
    InputEvents::Inject(InputEvent::Of(InputEventType::FocusLost));
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"1:Cancelled"}));
    // The release that follows belongs to no touch.
    InputEvents::Inject(InputEvent::Of(InputEventType::FocusGained));
    // The touch already ended with the lost focus, so this release must not bring up a second
    // Ended.
    UiInput::Release({100, 100}, 1);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, MouseMovingWithNoButtonDownIsNoTouch) {
    InputEvents::Inject(InputEvent::PointerMove(10, 10));
    InputEvents::Inject(InputEvent::PointerMove(20, 20));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_NE(InputEvents::Pointer(0), nullptr); // the pointer itself is still tracked
}

TEST_F(TouchTest, IndexOutOfRangeIsAnErrorNotACrash) {
    Frame();
    const Touch& none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Cancelled);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
    // One error for each of the two bad calls, index 0 and index -1.
    EXPECT_EQ(errors.size(), 2u);
}

struct OverUiCase {
    const char* name;
    bool eventSystem;
    Vector2 from;
    Vector2 to;
    // The mark expected in each frame of the touch, wherever the drag goes after its start.
    bool overUi;
};
void PrintTo(const OverUiCase& c, std::ostream* os) { *os << c.name; }

class OverUiTouchTest : public TouchTest, public ::testing::WithParamInterface<OverUiCase> {};

// The mark is decided where the touch begins and kept while it moves and ends.
TEST_P(OverUiTouchTest, TouchBegunOverAButtonIsMarkedForItsWholeLife) {
    const OverUiCase& c = GetParam();
    MakeButton();
    // Left out in one case to show that a touch is not marked without an event system, even over
    // the button.
    if (c.eventSystem) MakeEventSystem();
    UiInput::Drag(c.from, c.to, 2, 1);
    int frames = 0;
    for (int i = 0; i < 6; ++i) {
        Frame();
        if (const Touch* t = Input::FindTouch(1)) {
            // Counting the frames makes sure the checks here really ran; without it, a touch that
            // never appeared would pass.
            ++frames;
            EXPECT_EQ(t->overUi, c.overUi) << TouchPhaseName(t->phase);
            EXPECT_EQ(Input::IsPointerOverUi(1), c.overUi);
        }
    }
    EXPECT_EQ(frames, 4); // Began, Moved, Moved, Ended
    // The drag is over by now, and a finger that has lifted is not over the UI.
    EXPECT_FALSE(Input::IsPointerOverUi(1));
}

// The button covers (100, 100) to (300, 200). The first drag starts inside it and ends far outside
// but keeps its mark; the second goes the other way and stays unmarked although it ends on the
// button.
INSTANTIATE_TEST_SUITE_P(
    Starts, OverUiTouchTest,
    ::testing::Values(OverUiCase{"OnTheButton", true, {150, 150}, {450, 800}, true},
                      OverUiCase{"OnEmptySpace", true, {450, 800}, {150, 150}, false},
                      OverUiCase{"OnTheButtonWithNoEventSystem", false, {150, 150}, {150, 160}, false}),
    [](const ::testing::TestParamInfo<OverUiCase>& info) { return std::string(info.param.name); });

// A reader whose Update runs before the event system's (it was enabled first)
// already sees the mark in the frame the button is clicked.
TEST_F(TouchTest, ReaderUpdatedBeforeTheEventSystemSeesTheMarkOfTheSameFrame) {
    MakeButton();
    std::vector<std::string> seen;
    // Created before the event system, so its Update comes first. The lambda refers to the local
    // list, which is declared above it and lasts through both frames.
    GameObject::Create("Reader")->AddComponent<TouchReader>()->onUpdate = [&] {
        for (const Touch& t : Input::touches())
            seen.push_back(std::string(TouchPhaseName(t.phase)) + (t.overUi ? " over UI" : "") + " after " +
                           std::to_string(clicks) + " clicks");
    };
    // Moving this above the reader would change the update order and the test would no longer
    // cover its case.
    MakeEventSystem();
    UiInput::Tap({150, 150});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    // The press frame is marked before any click has happened. In the release frame the count is
    // already 1, so the click has been routed by the time the reader sees Ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"Began over UI after 0 clicks", "Ended over UI after 1 clicks"}));
}

} // namespace
