// The event system: which widget a tap reaches, clicks versus drags, the back
// key and input injection. Everything runs headless on the stepped clock.
#include "engine/assets/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Writes down every pointer event it is sent.
class Journal : public ComponentImpl<Journal>,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    // Must be set before the first event arrives; the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin-drag"); }
    void OnDrag(PointerEventData&) override { log->push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back("end-drag"); }
};

// Sets up an empty headless scene of 540 x 960 with one EventSystem. Buttons from MakeButton write
// their names to clicks, and log texts of level Error or above go to errors, so tests compare
// plain lists. The members are public because the case tables call them from free lambdas.
class EventSystemTest : public ::testing::Test {
public:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        // The size matters: tests turn a height above the bottom edge into an input position with
        // 960 - y.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        // The input queue is global, so events left by an earlier test would otherwise reach this
        // one's first frame.
        InputEvents::Clear();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            // Relies on the order of the levels, with everything from Error upwards being the more
            // serious ones.
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The layer list is global and one of the cases below extends it.
        EngineSettings::SetSortingLayers({"Default"});
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        InputEvents::Clear();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    static RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        RectTransform* rect = RectTransform::Create(name);
        rect->gameObject()->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return rect;
    }
    // A rect at a screen position (bottom-left corner) inside a full-screen parent.
    static RectTransform* Place(RectTransform* rect, const Rect& screen) {
        // With anchors and pivot at zero the position counts from the parent's lower-left corner.
        // In a smaller parent it is therefore relative: (10, 10) in a panel at (300, 500) lands at
        // (310, 510).
        rect->SetAnchors(Vector2::zero(), Vector2::zero());
        rect->SetPivot(Vector2::zero());
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position());
        return rect;
    }
    Button* MakeButton(const std::string& name, Transform* parent, const Rect& screen = Rect(100, 100, 200, 100)) {
        RectTransform* rect = Place(RectTransform::Create(name, parent), screen);
        // The image is what a raycast can hit; the button then receives the click as its handler.
        rect->gameObject()->AddComponent<Image>();
        auto* button = rect->gameObject()->AddComponent<Button>();
        // The listener captures the fixture, and name by value because the argument is gone by the
        // time of the click.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // Queues a press and a release at a point measured from the lower-left corner, then runs the
    // one frame that handles both.
    void Tap(const Vector2& at) {
        UiInput::Tap(at);
        Runtime::Instance().Step(16);
    }

    EventSystem* events = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

// Helpers for the tables below: every case builds buttons at (100, 100, 200, 100).
RectTransform* CanvasNamed(const std::string& name, int order = 0) { return EventSystemTest::MakeCanvas(name, order); }

// Adds a canvas that fills its parent, so button positions mean the same in both. The order counts
// only when overrideSorting is true; otherwise the nested canvas sorts with its parent.
RectTransform* NestedCanvas(RectTransform* parent, bool overrideSorting, int order) {
    RectTransform* nested = RectTransform::Create("Nested", parent);
    nested->StretchToParent();
    auto* c = nested->gameObject()->AddComponent<Canvas>();
    c->SetOverrideSorting(overrideSorting);
    c->SetSortingOrder(order);
    return nested;
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsLetsTheTapThrough) {
    RectTransform* canvas = MakeCanvas("Canvas");
    MakeButton("Behind", canvas);
    RectTransform* panel = RectTransform::Create("Panel", canvas);
    panel->StretchToParent();
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // Set on the panel, yet it applies to the button inside it: Front still lies on top but lets
    // the tap pass to Behind.
    group->SetBlocksRaycasts(false);
    MakeButton("Front", panel);

    Tap({200, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Behind"});

    group->SetBlocksRaycasts(true);
    Tap({200, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind", "Front"}));
}

struct TopmostCase {
    // Also becomes part of the test's name, so it may hold just letters, digits and underscores
    // and must not repeat within the table.
    const char* name;
    // Builds two overlapping buttons "A" and "B" at (100, 100, 200, 100).
    std::function<void(EventSystemTest&)> build;
    // The name of the button that has to receive the click.
    const char* winner;
};

// Joins the fixture with a test parameter. The table is created before any SetUp has run, so it
// holds functions that build the widgets and not the widgets themselves.
class TopmostTest : public EventSystemTest, public ::testing::WithParamInterface<TopmostCase> {};

TEST_P(TopmostTest, TheTopmostWidgetTakesTheTap) {
    GetParam().build(*this);
    Tap({200, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{GetParam().winner});
    // Asks the same question without a tap. The topmost hit may be a child such as an icon, so the
    // handler is searched for from there upwards.
    GameObject* handler = EventSystem::GetEventHandler<IPointerClickHandler>(EventSystem::RaycastTopmost({200, 150}));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->name(), GetParam().winner);
}

INSTANTIATE_TEST_SUITE_P(
    Order, TopmostTest,
    ::testing::Values(
        TopmostCase{"LaterSiblingIsOnTop",
                    [](EventSystemTest& t) {
                        // Both buttons fill the same rect under one parent, so just their order as
                        // siblings decides.
                        RectTransform* c = CanvasNamed("Canvas");
                        t.MakeButton("A", c);
                        t.MakeButton("B", c);
                    },
                    "B"},
        TopmostCase{"SiblingOrderCanBeChanged",
                    [](EventSystemTest& t) {
                        RectTransform* c = CanvasNamed("Canvas");
                        Button* a = t.MakeButton("A", c);
                        t.MakeButton("B", c);
                        // Moves A behind B in the list of siblings, which puts it on top.
                        a->transform()->SetAsLastSibling();
                    },
                    "A"},
        TopmostCase{"HigherSortingOrderBeatsHierarchy",
                    [](EventSystemTest& t) {
                        // 5 beats 1, although the Low canvas was created later and would win on
                        // hierarchy alone.
                        t.MakeButton("A", CanvasNamed("High", 5));
                        t.MakeButton("B", CanvasNamed("Low", 1));
                    },
                    "A"},
        TopmostCase{"EqualOrdersFallBackToHierarchy",
                    [](EventSystemTest& t) {
                        // Both orders are 2, so the canvas that comes later in the hierarchy wins.
                        t.MakeButton("A", CanvasNamed("First", 2));
                        t.MakeButton("B", CanvasNamed("Second", 2));
                    },
                    "B"},
        TopmostCase{"LaterSortingLayerBeatsSortingOrder",
                    [](EventSystemTest& t) {
                        // The position in this list ranks the layers: Popups comes after Default,
                        // so its canvas wins although its order is -10 against 50.
                        EngineSettings::SetSortingLayers({"Default", "Popups"});
                        RectTransform* popups = CanvasNamed("Popups", -10);
                        popups->GetComponent<Canvas>()->SetSortingLayerName("Popups");
                        t.MakeButton("A", popups);
                        t.MakeButton("B", CanvasNamed("Hud", 50));
                    },
                    "A"},
        TopmostCase{"NestedCanvasOverridingSortingRisesAboveItsParent",
                    [](EventSystemTest& t) {
                        RectTransform* root = CanvasNamed("Root", 5);
                        // The nested canvas ranks by its own 10 against the root's 5. Button A is
                        // the later sibling and would cover it without the override.
                        t.MakeButton("B", NestedCanvas(root, true, 10));
                        t.MakeButton("A", root);
                    },
                    "B"},
        TopmostCase{"NestedCanvasOverridingSortingCanSinkBelowOthers",
                    [](EventSystemTest& t) {
                        RectTransform* root = CanvasNamed("Root", 5);
                        // The nested canvas leaves its root's 5 and ranks at 1, below the 3 of
                        // Middle.
                        t.MakeButton("B", NestedCanvas(root, true, 1));
                        t.MakeButton("A", CanvasNamed("Middle", 3));
                    },
                    "A"},
        TopmostCase{"NestedCanvasWithoutOverrideDrawsWithItsParent",
                    [](EventSystemTest& t) {
                        RectTransform* root = CanvasNamed("Root", 0);
                        t.MakeButton("A", CanvasNamed("Other", 1));
                        // The 100 has no effect without the override: the nested canvas stays at
                        // its root's 0, below the 1 of Other.
                        t.MakeButton("B", NestedCanvas(root, false, 100));
                    },
                    "A"},
        TopmostCase{"OverlayCanvasIsAboveWorldSpace",
                    [](EventSystemTest& t) {
                        // The render mode is compared before the order, so -5 on an overlay still
                        // beats 100 in world space.
                        t.MakeButton("A", CanvasNamed("Overlay", -5));
                        RectTransform* world = CanvasNamed("World", 100);
                        world->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
                        world->SetSizeDelta({540, 960});
                        // The centre of a 540 x 960 area. Size and position are set by hand so
                        // that B lies under the same tap as A.
                        world->SetAnchoredPosition({270, 480});
                        t.MakeButton("B", world);
                    },
                    "A"},
        TopmostCase{"GraphicThatIsNoRaycastTargetIsSkipped",
                    [](EventSystemTest& t) {
                        RectTransform* c = CanvasNamed("Canvas");
                        t.MakeButton("A", c);
                        // B lies on top, but its image refuses raycasts and the tap goes on to A.
                        t.MakeButton("B", c)->GetComponent<Image>()->SetRaycastTarget(false);
                    },
                    "A"},
        TopmostCase{"TapOnAChildGoesToTheButtonAboveIt",
                    [](EventSystemTest& t) {
                        Button* a = t.MakeButton("A", CanvasNamed("Canvas"));
                        RectTransform* icon = RectTransform::Create("Icon", a->transform());
                        icon->StretchToParent();
                        // The icon covers the whole button and takes the hit. It handles no clicks
                        // itself, so the click goes up to A.
                        icon->gameObject()->AddComponent<Image>();
                    },
                    "A"}),
    [](const ::testing::TestParamInfo<TopmostCase>& info) { return std::string(info.param.name); });

// One way to switch a button off, with the step that undoes it. Both functions run on the same
// button, one before the first tap and one before the second.
struct DisabledCase {
    const char* name;
    std::function<void(Button*)> disable;
    std::function<void(Button*)> enable;
    // False where the object is inactive; its selection state is then not checked.
    bool showsDisabled;
};

class DisabledButtonTest : public EventSystemTest, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledButtonTest, IgnoresTapsUntilEnabledAgain) {
    RectTransform* canvas = MakeCanvas("Canvas");
    MakeButton("Behind", canvas);
    Button* button = MakeButton("Button", canvas);
    GetParam().disable(button);
    if (GetParam().showsDisabled) {
        EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    }
    // Pressing from code is refused as well, not just a tap.
    EXPECT_FALSE(button->Press());

    Tap({200, 150});
    // A disabled button still covers what is behind it; an inactive one does not.
    const bool covers = button->gameObject()->activeInHierarchy() && button->GetComponent<Image>()->enabled();
    // In three of the four cases the button still takes the hit and drops it, so nothing is
    // clicked. The inactive object is the one that lets the tap reach Behind.
    EXPECT_EQ(clicks, covers ? std::vector<std::string>{} : std::vector<std::string>{"Behind"});

    clicks.clear();
    GetParam().enable(button);
    Tap({200, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
    // Just the last tap counted; the refused press and the refused tap left the counter alone.
    EXPECT_EQ(button->clickCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledButtonTest,
    ::testing::Values(
        DisabledCase{"NotInteractable", [](Button* b) { b->SetInteractable(false); },
                     [](Button* b) { b->SetInteractable(true); }, true},
        DisabledCase{"CanvasGroupNotInteractable",
                     [](Button* b) { b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); },
                     [](Button* b) { b->transform()->parent()->GetComponent<CanvasGroup>()->SetInteractable(true); }, true},
        DisabledCase{"ComponentDisabled", [](Button* b) { b->SetEnabled(false); }, [](Button* b) { b->SetEnabled(true); },
                     true},
        DisabledCase{"ObjectInactive", [](Button* b) { b->gameObject()->SetActive(false); },
                     [](Button* b) { b->gameObject()->SetActive(true); }, false}),
    [](const ::testing::TestParamInfo<DisabledCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, PressedStateFollowsThePointer) {
    RectTransform* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Button", canvas);
    // Raw input events count y from the top edge, so a point 150 above the bottom is 960 - 150 =
    // 810.
    InputEvents::Inject(InputEvent::PointerDown(200, 960 - 150));
    Runtime::Instance().Step(16);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    // A press alone is no click; that needs the release as well.
    EXPECT_TRUE(clicks.empty());

    // Released away from the button: no click.
    InputEvents::Inject(InputEvent::PointerUp(500, 960 - 800));
    Runtime::Instance().Step(16);
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(button->currentSelectionState(), SelectionState::Pressed);
}

TEST_F(EventSystemTest, HandlersHearATapAndADragInOrder) {
    RectTransform* canvas = MakeCanvas("Canvas");
    RectTransform* pad = Place(RectTransform::Create("Pad", canvas), Rect(0, 0, 540, 960));
    // Gives the pad a graphic to hit; the Journal added below merely listens.
    pad->gameObject()->AddComponent<Image>();
    std::vector<std::string> log;
    pad->gameObject()->AddComponent<Journal>()->log = &log;

    Tap({100, 100});
    // Press and release at one point bring no drag events.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));

    log.clear();
    // Three moves of 100 px each, so the first one already starts the drag.
    UiInput::Drag({100, 100}, {100, 400}, 3);
    // Six frames leave room for the press, the three moves and the release. The check below
    // confirms that the drag has been played to its end.
    Runtime::Instance().RunFor(16 * 6);
    EXPECT_EQ(UiInput::PendingDrags(), 0);
    // The drag handler is the press handler here, so the press is not cancelled;
    // the release away from the start still clicks the same object.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin-drag", "drag", "drag", "drag", "up", "click", "end-drag"}));
}

struct ThresholdCase {
    float threshold;
    // How far the content should travel of the 50 px dragged.
    float contentMoved;
    bool clicked;
};

class DragThresholdTest : public EventSystemTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, DragInAScrollViewCancelsTheClickOncePastTheThreshold) {
    // Set before the press, so it applies to the whole gesture.
    events->SetPixelDragThreshold(GetParam().threshold);
    RectTransform* canvas = MakeCanvas("Canvas");
    RectTransform* view = Place(RectTransform::Create("View", canvas), Rect(0, 0, 400, 400));
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", view);
    // Hangs the content from the top edge of the view. At 1200 high in a view of 400 it has 800 to
    // scroll, so a drag of 50 px does not run into the end.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetInertia(false); // the drag's own distance, without coasting after it
    // Ties the item to the content's top-left corner. With its pivot at the bottom, the -300 set
    // below places the 300 px high item right at the top, from 100 to 400 on the screen, and the
    // drag starts in its middle at 250.
    MakeButton("Item", content, Rect(0, 0, 400, 300))->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    content->GetChild(0)->GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
    const float startY = content->anchoredPosition().y;

    // Five moves of 10 px upwards from the middle of the item.
    UiInput::Drag({200, 250}, {200, 300}, 5);
    // Eight frames are enough for the press, five moves and the release.
    Runtime::Instance().RunFor(16 * 8);
    // At a threshold of 10 the first move starts the drag and 40 px remain. At 25 the third move
    // is the first to pass it, at 30 px, leaving 20. At 100 the drag never starts, so the content
    // stays and the release is a click.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y - startY, GetParam().contentMoved);
    EXPECT_EQ(clicks.size(), GetParam().clicked ? 1u : 0u);
}

// The drag starts where it crosses the threshold (no jump), so the content moves
// by the rest of the way.
INSTANTIATE_TEST_SUITE_P(Thresholds, DragThresholdTest,
                         ::testing::Values(ThresholdCase{10, 40, false}, ThresholdCase{25, 20, false},
                                           ThresholdCase{100, 0, true}));

TEST_F(EventSystemTest, MaskClipsRaycasts) {
    RectTransform* canvas = MakeCanvas("Canvas");
    RectTransform* window = Place(RectTransform::Create("Window", canvas), Rect(0, 0, 200, 200));
    window->gameObject()->AddComponent<RectMask2D>();
    // Reaches from 100 to 400 across, while the window ends at 200. A tap at 350 is on the button
    // but clipped, and one at 150 is on both.
    MakeButton("Wide", window, Rect(100, 50, 300, 100));

    Tap({350, 100}); // on the button, outside the mask
    EXPECT_TRUE(clicks.empty());
    Tap({150, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"Wide"});
}

// What a tap reaches is worked out again after whatever changed since the last tap: the list
// raycasts walk is kept between frames, so each of these must reach it.
struct LaterChangeCase {
    const char* name;
    // Builds the widgets and returns the change made after the first tap.
    std::function<std::function<void()>(EventSystemTest&)> build;
    Vector2 at;
    const char* before;
    const char* after; // "" for nothing
};

class LaterChangeTest : public EventSystemTest, public ::testing::WithParamInterface<LaterChangeCase> {};

TEST_P(LaterChangeTest, TheNextTapSeesTheChange) {
    // The returned function holds pointers to the widgets just built, so it is good for this
    // test's scene and no other.
    const std::function<void()> change = GetParam().build(*this);
    Tap(GetParam().at);
    // This tap also makes the system build its list of widgets. Without it the change would be
    // there from the start and would prove nothing about the kept list.
    EXPECT_EQ(clicks, std::vector<std::string>{GetParam().before});
    clicks.clear();
    // No frame is stepped between the change and the next tap, so the frame that handles the tap
    // must notice the change itself.
    change();
    Tap(GetParam().at);
    const std::string after = GetParam().after;
    EXPECT_EQ(clicks, after.empty() ? std::vector<std::string>{} : std::vector<std::string>{after});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LaterChangeTest,
    ::testing::Values(
        LaterChangeCase{"MaskMovedAwayWhileTheButtonStays",
                        [](EventSystemTest& t) -> std::function<void()> {
                            RectTransform* window = EventSystemTest::Place(
                                RectTransform::Create("Window", CanvasNamed("Canvas")), Rect(0, 0, 200, 200));
                            window->gameObject()->AddComponent<RectMask2D>();
                            Button* wide = t.MakeButton("Wide", window, Rect(100, 50, 300, 100));
                            return [window, wide] {
                                // Moving the window carries the button along, and the next
                                // statement takes the same 150 px back. The mask then covers 150
                                // to 350 and the button still 100 to 400, so the tap at 120 is on
                                // the button but outside the mask.
                                window->SetLocalPosition(window->localPosition() + Vector3(150, 0, 0));
                                wide->transform()->SetLocalPosition(wide->transform()->localPosition() -
                                                                    Vector3(150, 0, 0));
                            };
                        },
                        {120, 100}, "Wide", ""},
        LaterChangeCase{"CanvasSortingOrderRaised",
                        [](EventSystemTest& t) -> std::function<void()> {
                            RectTransform* first = CanvasNamed("First", 1);
                            t.MakeButton("A", first);
                            t.MakeButton("B", CanvasNamed("Second", 2));
                            // Raises First from 1 to 3, past the 2 of Second, without touching any
                            // widget.
                            return [first] { first->GetComponent<Canvas>()->SetSortingOrder(3); };
                        },
                        {200, 150}, "B", "A"},
        LaterChangeCase{"NestedCanvasStartsOverridingSorting",
                        [](EventSystemTest& t) -> std::function<void()> {
                            RectTransform* nested = NestedCanvas(CanvasNamed("Root", 5), false, 1);
                            t.MakeButton("B", nested);
                            t.MakeButton("A", CanvasNamed("Middle", 3));
                            // Until now B sorted with its root at 5, above the 3 of Middle. From
                            // here its own order of 1 counts and A covers it.
                            return [nested] { nested->GetComponent<Canvas>()->SetOverrideSorting(true); };
                        },
                        {200, 150}, "B", "A"},
        LaterChangeCase{"ButtonAddedOnTop",
                        [](EventSystemTest& t) -> std::function<void()> {
                            RectTransform* canvas = CanvasNamed("Canvas");
                            t.MakeButton("A", canvas);
                            // The new button becomes the last sibling and so lies on top. Holding
                            // the fixture by reference is fine, since the change runs within the
                            // same test.
                            return [&t, canvas] { t.MakeButton("B", canvas); };
                        },
                        {200, 150}, "A", "B"},
        LaterChangeCase{"ButtonOnTopDestroyed",
                        [](EventSystemTest& t) -> std::function<void()> {
                            RectTransform* canvas = CanvasNamed("Canvas");
                            t.MakeButton("A", canvas);
                            Button* b = t.MakeButton("B", canvas);
                            // Destroyed at once and not at the end of the frame, so the kept list
                            // must drop the button before the next tap walks it.
                            return [b] { Object::DestroyImmediate(b->gameObject()); };
                        },
                        {200, 150}, "B", "A"}),
    [](const ::testing::TestParamInfo<LaterChangeCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, PointerOverUiTracksWhatIsUnderThePointer) {
    RectTransform* canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas);
    // 100 from the top is 860 above the bottom, far from the button.
    InputEvents::Inject(InputEvent::PointerMove(500, 100));
    Runtime::Instance().Step(16);
    EXPECT_FALSE(events->IsPointerOverUI());
    InputEvents::Inject(InputEvent::PointerMove(200, 960 - 150));
    Runtime::Instance().Step(16);
    EXPECT_TRUE(events->IsPointerOverUI());
    EXPECT_TRUE(events->IsPointerOverUI(0));
    // No pointer with this id has sent anything, so it is over nothing.
    EXPECT_FALSE(events->IsPointerOverUI(3));
}

TEST_F(EventSystemTest, TwoFingersTapTwoButtonsInOneFrame) {
    RectTransform* canvas = MakeCanvas("Canvas");
    MakeButton("Left", canvas, Rect(0, 0, 100, 100));
    MakeButton("Right", canvas, Rect(200, 0, 100, 100));
    // The last argument is the pointer id. With separate ids both taps can be handled in one
    // frame, each keeping its own pressed button.
    UiInput::Tap({50, 50}, 1);
    UiInput::Tap({250, 50}, 2);
    Runtime::Instance().Step(16);
    // The clicks come in the order in which the taps were queued.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Right"}));
    // Lifted fingers are forgotten.
    EXPECT_EQ(events->GetPointerData(1), nullptr);
}

TEST_F(EventSystemTest, TapObjectFindsTheWidgetByName) {
    RectTransform* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Place(RectTransform::Create("Panel", canvas), Rect(300, 500, 200, 200));
    MakeButton("Ok", panel, Rect(10, 10, 80, 40));
    // A second object called Ok, inactive and outside the panel. The path has to lead to the one
    // below Panel, at (310, 510).
    MakeButton("Ok", canvas, Rect(0, 0, 80, 40))->gameObject()->SetActive(false);

    EXPECT_TRUE(UiInput::TapObject("Panel/Ok"));
    Runtime::Instance().Step(16);
    // TapObject merely queues the tap, so the click is seen after the step.
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});

    EXPECT_FALSE(UiInput::TapObject("Missing"));
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Missing"), std::string::npos);
}

TEST_F(EventSystemTest, BackKeyReachesTheListenersOncePerPress) {
    int backs = 0;
    events->onBack.AddListener([&backs] { ++backs; });
    UiInput::Back();
    Runtime::Instance().Step(16);
    EXPECT_EQ(backs, 1);
    // The flag holds for the frame that handled the key and is gone after the next step, while
    // backPressCount keeps its value.
    EXPECT_TRUE(events->backPressedThisFrame());
    Runtime::Instance().Step(16);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(events->backPressedThisFrame());
    EXPECT_EQ(events->backPressCount(), 1);
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemRoutes) {
    RectTransform* canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas);
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    // The system added last takes over as the current one.
    EXPECT_EQ(EventSystem::current(), second);
    Tap({200, 150});
    // If both systems handled the same tap there would be two clicks.
    EXPECT_EQ(clicks.size(), 1u);
    Object::DestroyImmediate(second->gameObject());
    // With the newer one gone, the earlier system becomes current again and handles taps without
    // being set up anew.
    EXPECT_EQ(EventSystem::current(), events);
    Tap({200, 150});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, ClickThatDestroysItsOwnButtonIsSafe) {
    RectTransform* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Close", canvas);
    GameObject* go = button->gameObject();
    // Runs after the listener from MakeButton, which has already noted the name. The button is
    // destroyed while its own onClick is still being called, so neither that event nor the event
    // system may touch it afterwards.
    button->onClick.AddListener([go] { Object::DestroyImmediate(go); });
    Tap({200, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
    EXPECT_EQ(GameObject::Find("Close"), nullptr);
}

} // namespace
