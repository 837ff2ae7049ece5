// UI widgets headless: rect geometry, rich text, input fields, toggles,
// sliders, drop-downs, scroll views, drawing, templates and the checks over a drawn frame.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FrameCheck.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextShadow.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Runs the UI without a window on a 540 x 960 screen and gathers logged errors. Widget coordinates
// are in screen units from the bottom left, and the Canvas has scale 1 unless a test changes it.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        // The expected window coordinates in these tests rest on this size: a screen y turns into
        // 960 minus y.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        // The event queue is global, so events a previous test injected and did not consume would
        // otherwise reach this one. TearDown clears it too.
        InputEvents::Clear();
        Log::SetStderrEnabled(false);
        // The listener captures this, so TearDown must remove it before the fixture is destroyed.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
    }
    void TearDown() override {
        // Shutting down comes before the listener is removed, so errors logged while the scene
        // goes away are still caught instead of reaching stderr.
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        InputEvents::Clear();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // A rect at a screen position (bottom-left corner) inside a full-screen parent.
    static RectTransform* Place(RectTransform* rect, const Rect& screen) {
        // With both anchors and the pivot at zero, the anchored position is the bottom-left corner
        // and the size delta is the size, so a Rect can be copied over directly.
        rect->SetAnchors(Vector2::zero(), Vector2::zero());
        rect->SetPivot(Vector2::zero());
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position());
        return rect;
    }
    // The rect is relative to the parent's bottom-left corner: a child at (50, 50) in a window at
    // (200, 200) lands at (250, 250) on screen. Leaving out the parent puts the widget on the
    // canvas.
    RectTransform* Widget(const std::string& name, const Rect& screen, Transform* parent = nullptr) {
        return Place(RectTransform::Create(name, parent != nullptr ? parent : canvas), screen);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Runtime::Instance().Step(16);
    }

    RectTransform* canvas = nullptr;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

// ---- rect transforms ------------------------------------------------------

struct RectCase {
    const char* name;
    // sizeDelta is added to the span between the anchors. In StretchWithMargins the span is the
    // full 400 x 300, so -20 gives 380 x 280, and the centred pivot leaves 10 on each side:
    // Rect(30, 20, 380, 280).
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected; // screen rect inside a 400 x 300 parent at (20, 10)
};

class RectGeometryTest : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectGeometryTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    const RectCase& c = GetParam();
    RectTransform* parent = Widget("Parent", Rect(20, 10, 400, 300));
    RectTransform* rect = RectTransform::Create("Rect", parent);
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);
    // Screen and world rect agree because the canvas has scale 1.
    EXPECT_EQ(rect->GetScreenRect(), c.expected);
    EXPECT_EQ(rect->GetWorldRect(), c.expected);
    EXPECT_EQ(rect->rect().size(), c.expected.size());
    // The pivot is where the transform sits.
    const Vector2 pivotAt = c.expected.position() + Vector2::Scale(c.expected.size(), c.pivot);
    // For OffCentrePivot the anchor is the parent's centre (220, 160); adding (5, 5) puts the
    // pivot at (225, 165). Pivot (0, 1) is the top-left corner, so the bottom edge lies 20 lower,
    // at 145.
    EXPECT_EQ(Vector2(rect->position()), pivotAt);
}

// The last argument turns the name field into the test's name, so names must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectGeometryTest,
    ::testing::Values(
        RectCase{"CentredPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, Rect(170, 135, 100, 50)},
        RectCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 20}, Rect(30, 30, 30, 40)},
        RectCase{"TopRightInset", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, Rect(360, 250, 50, 50)},
        RectCase{"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, Rect(30, 20, 380, 280)},
        RectCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, Rect(20, 270, 400, 40)},
        RectCase{"OffCentrePivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {60, 20}, {5, 5}, Rect(225, 145, 60, 20)}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform* parent = Widget("Parent", Rect(0, 0, 400, 300));
    RectTransform* rect = RectTransform::Create("Rect", parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // The corners are measured from their own anchors: the width is 400 - 10 - 30 = 360 and the
    // height 300 - 20 - 40 = 240. The size delta is offsetMax minus offsetMin, hence (-40, -60).
    EXPECT_EQ(rect->GetScreenRect(), Rect(10, 20, 360, 240));
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(rect->sizeDelta(), Vector2(-40, -60));

    // The parent growing stretches the child with it.
    parent->SetSizeDelta({500, 300});
    // The offsets stay fixed, so the width becomes 500 - 10 - 30 = 460 while the left edge stays
    // at 10.
    EXPECT_EQ(rect->GetScreenRect(), Rect(10, 20, 460, 240));
}

TEST_F(UiTest, ScreenOriginIsBottomLeftAndTheRendererGetsWindowPixels) {
    RectTransform* rect = Widget("Box", Rect(10, 20, 30, 40));
    auto* image = rect->gameObject()->AddComponent<Image>();
    // Window y runs down from the top, so the rect's top edge at screen y 20 + 40 = 60 becomes 960
    // - 60 = 900.
    EXPECT_EQ(image->WindowRect(), (ScreenRect{10, 960 - 60, 30, 40}));
    EXPECT_EQ(UiInput::WindowToScreen({10, 900}), Vector2(10, 60));
    EXPECT_EQ(UiInput::ScreenToWindow({10, 60}), Vector2(10, 900));
    EXPECT_TRUE(rect->ContainsScreenPoint({10, 20}));
    // The far edges belong to the rect: 10 + 30 = 40 and 20 + 40 = 60 still hit, 41 misses.
    EXPECT_TRUE(rect->ContainsScreenPoint({40, 60}));
    EXPECT_FALSE(rect->ContainsScreenPoint({41, 30}));
}

TEST_F(UiTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    RectTransform* rect = Widget("Box", Rect(100, 100, 50, 50));
    // The local position and the anchored position are two views of one place: writing the first
    // must move the second by the same (5, -3).
    rect->SetLocalPosition(rect->localPosition() + Vector3(5, -3, 0));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(105, 97));
    EXPECT_EQ(rect->GetScreenRect(), Rect(105, 97, 50, 50));
    // The world position places the pivot, which Widget has set to the bottom-left corner, so the
    // rect starts exactly there.
    rect->SetPosition({300, 400, 0});
    EXPECT_EQ(rect->GetScreenRect(), Rect(300, 400, 50, 50));
}

TEST_F(UiTest, ReparentingKeepsTheWorldOrTheAnchoredPositionAsAsked) {
    RectTransform* left = Widget("Left", Rect(0, 0, 200, 200));
    RectTransform* right = Widget("Right", Rect(300, 400, 200, 200));
    RectTransform* box = Widget("Box", Rect(10, 20, 30, 40), left);
    // Anchors away from the corner make the anchored position depend on the parent's size and
    // place, so keeping the world position forces it to be worked out anew.
    box->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const Rect before = box->GetScreenRect();

    // With true the rect stays where it is on screen and the anchored position is rewritten for
    // the new parent.
    box->SetParent(right, true);
    EXPECT_EQ(box->GetScreenRect(), before);
    const Vector2 anchored = box->anchoredPosition();

    // With false the anchored position is kept and the rect moves. The parents are the same size
    // and lie (300, 400) apart, so the box shifts by exactly that.
    box->SetParent(left, false);
    EXPECT_EQ(box->anchoredPosition(), anchored);
    EXPECT_EQ(box->GetScreenRect(), Rect(before.x - 300, before.y - 400, 30, 40));
}

struct ScalerCase {
    const char* name;
    Vector2 reference;
    // 0 scales by width, 1 by height, and values between blend the two.
    float match;
    float scale;
};

class CanvasScalerTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, ScalesCanvasUnitsToTheScreen) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(GetParam().reference);
    scaler->SetMatchWidthOrHeight(GetParam().match);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), GetParam().scale);
    // The canvas measures itself in its own units: at scale 0.5 the 540 x 960 screen is 1080 x
    // 1920 units.
    EXPECT_EQ(canvas->rect().size(), Vector2(540, 960) / GetParam().scale);
    RectTransform* box = RectTransform::Create("Box", canvas);
    box->SetSizeDelta({200, 100});
    const Rect screen = box->GetScreenRect();
    EXPECT_EQ(screen.size(), Vector2(200, 100) * GetParam().scale);
    // The box keeps its default anchors, which centre it, so its middle is the middle of the
    // screen at every scale.
    EXPECT_EQ(screen.center(), Vector2(270, 480));
}

// By width, 540 / 1080 gives 0.5; by height, 960 / 480 gives 2. The blend case has 0.5 and 2 as
// its two ratios; halfway between their logarithms is 1, where a plain average would give 1.25.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScalerTest,
                         ::testing::Values(ScalerCase{"HalfByWidth", {1080, 1920}, 0, 0.5f},
                                           ScalerCase{"DoubleByHeight", {270, 480}, 1, 2},
                                           ScalerCase{"BlendIsLogarithmic", {1080, 480}, 0.5f, 1}),
                         [](const ::testing::TestParamInfo<ScalerCase>& info) { return std::string(info.param.name); });

// ---- rich text and labels -------------------------------------------------

struct RichCase {
    const char* name;
    const char* text;
    // The runs expected in text order; empty text gives no runs at all, not one empty run.
    std::vector<TextRun> runs;
};

// The style that text outside tags has; it is also what Parse starts from, so a closing tag must
// lead back to it.
TextStyle Base() { return TextStyle{Color::white(), 14, false, false}; }
// The base style with the parts a tag changes; the defaults equal Base().
TextStyle With(bool bold, Color color = Color::white(), float size = 14) { return TextStyle{color, size, bold, false}; }

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, ParsesIntoRuns) { EXPECT_EQ(RichText::Parse(GetParam().text, Base()), GetParam().runs); }

// A tag is consumed if it is known and its value is readable; otherwise its characters stay in the
// text, as with the closing tag of a bad colour. Neighbouring runs of equal style are joined, so
// two bold pieces come back as one. The alpha 80 in hexadecimal is 128, hence 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "plain", {{"plain", Base()}}},
        RichCase{"Empty", "", {}},
        RichCase{"Bold", "a<b>b</b>c", {{"a", Base()}, {"b", With(true)}, {"c", Base()}}},
        RichCase{"HexColour", "<color=#ff0000>red</color> x", {{"red", With(false, Color::red())}, {" x", Base()}}},
        RichCase{"ColourWithAlpha", "<color=#00FF0080>x</color>", {{"x", With(false, Color(0, 1, 0, 128.0f / 255))}}},
        RichCase{"NamedColour", "<color=blue>x</color>", {{"x", With(false, Color::blue())}}},
        RichCase{"Size", "<size=20>big</size>", {{"big", With(false, Color::white(), 20)}}},
        RichCase{"Nested", "<b><color=red>x</color>y</b>z",
                 {{"x", With(true, Color::red())}, {"y", With(true)}, {"z", Base()}}},
        RichCase{"UnclosedRunsToTheEnd", "<b>x", {{"x", With(true)}}},
        RichCase{"SameStyleRunsMerge", "<b>a</b><b>b</b>", {{"ab", With(true)}}},
        RichCase{"UnknownTagStays", "<u>x</u>", {{"<u>x</u>", Base()}}},
        RichCase{"BadColourStays", "<color=#zz>x</color>", {{"<color=#zz>x</color>", Base()}}},
        RichCase{"BadSizeStays", "<size=-3>x", {{"<size=-3>x", Base()}}},
        RichCase{"LessThanIsText", "a < b", {{"a < b", Base()}}},
        RichCase{"StrayCloseStays", "x</b>", {{"x</b>", Base()}}}),
    [](const ::testing::TestParamInfo<RichCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, UpperCaseKeepsTheTagsWorking) {
    auto* label = Widget("Title", Rect(0, 0, 300, 50))->gameObject()->AddComponent<Label>();
    label->SetText("<color=red>h\xC3\xA9llo</color> world");
    label->SetUpperCase(true);
    // The letter after the H takes two bytes in UTF-8, so upper-casing has to work on characters,
    // not on single bytes. The tags are read before the case changes, otherwise the colour would
    // be lost.
    EXPECT_EQ(label->displayedText(), "H\xC3\x89LLO WORLD");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_EQ(label->runs()[0].style.color, Color::red());

    label->SetRichText(false);
    // With rich text off the tags are ordinary characters, shown and upper-cased like the rest.
    EXPECT_EQ(label->displayedText(), "<COLOR=RED>H\xC3\x89LLO</COLOR> WORLD");
}

struct AutoSizeCase {
    const char* name;
    Vector2 rect;
    // The bounds of the search; the lower one wins even when text of that size does not fit.
    float min, max;
    float expected;
};

class AutoSizeTest : public UiTest, public ::testing::WithParamInterface<AutoSizeCase> {};

// Headless measurement is fixed: 0.56 x size per character, 1.17 x size per line.
TEST_P(AutoSizeTest, PicksTheLargestSizeThatFits) {
    // "Hello" is 5 x 0.56 = 2.8 times the size wide. A width of 200 allows 71.4, so the whole size
    // 71 is picked; a height of 50 allows 50 / 1.17 = 42.7, so 42.
    const AutoSizeCase& c = GetParam();
    auto* label = Widget("Label", Rect(0, 0, c.rect.x, c.rect.y))->gameObject()->AddComponent<Label>();
    label->SetText("Hello");
    label->SetAutoSize(true);
    label->SetAutoSizeRange(c.min, c.max);
    EXPECT_FLOAT_EQ(label->resolvedFontSize(), c.expected);
    // Holds for the 5 x 5 rect as well: a single word that is too wide is not broken into lines.
    EXPECT_EQ(label->Layout().lineCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoSizeTest,
                         ::testing::Values(AutoSizeCase{"WidthBound", {200, 100}, 6, 100, 71},
                                           AutoSizeCase{"HeightBound", {1000, 50}, 6, 100, 42},
                                           AutoSizeCase{"CappedByMax", {1000, 1000}, 6, 30, 30},
                                           AutoSizeCase{"NeverBelowMin", {5, 5}, 8, 30, 8}),
                         [](const ::testing::TestParamInfo<AutoSizeCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, LabelsWrapAndAlignInTheirRect) {
    auto* label = Widget("Label", Rect(0, 0, 60, 100))->gameObject()->AddComponent<Label>();
    label->SetFontSize(10);
    label->SetText("aaaa bbbb cccc");
    // Headless, a word of four is 23 px and a space 6: two words fit in 60 px, three do not.
    EXPECT_EQ(label->Layout().lineCount, 2);
    label->SetAlignment(TextAnchor::MiddleCenter);
    const TextLayout& layout = label->Layout();
    ASSERT_EQ(layout.segments.size(), 2u);
    EXPECT_EQ(layout.segments[0].text, "aaaa bbbb");
    // The second line holds one word of 23 px, centred in the 60 px width, so it starts at 18.5.
    EXPECT_FLOAT_EQ(layout.segments[1].x, (60 - 23) / 2.0f);
    // A line at size 10 is 11.7 px, counted as 12. Two lines take 24 of the 100 px, which leaves
    // 38 above them.
    EXPECT_FLOAT_EQ(layout.segments[0].y, (100 - 2 * 12) / 2.0f);
    label->SetWordWrap(false);
    // Without wrapping the text stays on one line although its 81 px are wider than the rect.
    EXPECT_EQ(label->Layout().lineCount, 1);
}

// ---- input fields ----------------------------------------------------------

TEST_F(UiTest, InputFieldValidatorRejectsCharacters) {
    auto* field = Widget("Name", Rect(0, 0, 200, 40))->gameObject()->AddComponent<InputField>();
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&changes](std::string text) { changes.push_back(text); });
    // Returning 0 drops the character; another value is what goes into the text. This one refuses
    // digits.
    field->onValidateInput = InputField::Validator([](const std::string&, int, char32_t c) -> char32_t {
        return c >= '0' && c <= '9' ? 0 : c;
    });
    // The result counts the characters accepted, here a and b.
    EXPECT_EQ(field->AppendText("a1b2"), 2);
    EXPECT_EQ(field->text(), "ab");
    // One call raises one change event with the final text, not one for each character.
    EXPECT_EQ(changes, std::vector<std::string>{"ab"});
    // Nothing was accepted, so the text is the same and no event follows.
    EXPECT_EQ(field->AppendText("42"), 0);
    EXPECT_EQ(changes.size(), 1u);
}

struct ContentCase {
    const char* name;
    InputField::ContentType type;
    // 0 means no limit; the cases that test just the content type use it.
    int limit;
    const char* typed;
    const char* expected;
};

class InputContentTest : public UiTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(InputContentTest, TypedTextObeysTypeAndLimit) {
    auto* field = Widget("Field", Rect(0, 0, 200, 40))->gameObject()->AddComponent<InputField>();
    field->SetContentType(GetParam().type);
    field->SetCharacterLimit(GetParam().limit);
    field->AppendText(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().expected);
    // Setting the text goes through the same rules.
    field->SetText(GetParam().typed);
    // The raw typed text is set again, so SetText must filter and cut it itself instead of storing
    // it as given.
    EXPECT_EQ(field->text(), GetParam().expected);
}

// Refused characters are skipped and the rest goes on. For an integer a minus counts just at the
// front, so "-12a3-" becomes "-123"; for a decimal the second point is dropped. The limit applies
// to what was accepted: the pin "12-345" gives the four digits 1234.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputContentTest,
    ::testing::Values(ContentCase{"Limit", InputField::ContentType::Standard, 3, "abcdef", "abc"},
                      ContentCase{"LimitCountsCharactersNotBytes", InputField::ContentType::Standard, 2,
                                  "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
                      ContentCase{"Integer", InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123"},
                      ContentCase{"Decimal", InputField::ContentType::DecimalNumber, 0, "1.2.3x", "1.23"},
                      ContentCase{"Pin", InputField::ContentType::Pin, 4, "12-345", "1234"},
                      ContentCase{"Alphanumeric", InputField::ContentType::Alphanumeric, 0, "a b_c9!", "abc9"},
                      ContentCase{"SingleLineDropsNewlines", InputField::ContentType::Standard, 0, "a\nb", "ab"}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocusedAndEndsEditOnTapElsewhere) {
    RectTransform* rect = Widget("Field", Rect(0, 0, 200, 40));
    rect->gameObject()->AddComponent<Image>();
    auto* field = rect->gameObject()->AddComponent<InputField>();
    auto* text = RectTransform::Create("Text", rect)->gameObject()->AddComponent<Label>();
    field->SetTextComponent(text);
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](std::string t) { ended.push_back(t); });

    InputEvent typed = InputEvent::Of(InputEventType::Text);
    typed.text = "ignored";
    InputEvents::Inject(typed);
    Step();
    // The field had no focus, so the text is lost. It was consumed in that frame and must not turn
    // up later when the field is focused.
    EXPECT_EQ(field->text(), "");

    UiInput::TapObject("Field");
    Step();
    EXPECT_TRUE(field->isFocused());
    typed.text = "h\xC3\xA9y";
    InputEvents::Inject(typed);
    InputEvent backspace = InputEvent::Of(InputEventType::KeyDown);
    backspace.key = InputField::BackspaceKey;
    // Both events fall in the same frame and are handled in the order they were injected: three
    // characters go in, then backspace takes the last one away.
    InputEvents::Inject(backspace);
    Step();
    EXPECT_EQ(field->text(), "h\xC3\xA9");
    // The label given as text component shows the field's text after the same frame.
    EXPECT_EQ(text->text(), "h\xC3\xA9");

    // Far from the field, which covers the bottom 40 units: losing the focus is what ends the
    // edit, and the listener gets the final text once.
    UiInput::Tap({400, 800});
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9"});
}

// ---- toggles ---------------------------------------------------------------

class ToggleGroupTest : public UiTest {
protected:
    // Three toggles in one group, stacked 100 units apart but 80 high, so a tap on one cannot hit
    // its neighbour.
    void SetUp() override {
        UiTest::SetUp();
        group = canvas->gameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Toggle" + std::to_string(i);
            RectTransform* rect = Widget(name, Rect(0, static_cast<float>(i) * 100, 100, 80));
            rect->gameObject()->AddComponent<Image>();
            Toggle* t = rect->gameObject()->AddComponent<Toggle>();
            t->SetGroup(group);
            // The name is captured by copy because the loop's string is gone when the listener
            // runs. It is added after SetGroup, so changes raised by joining the group are not
            // recorded.
            t->onValueChanged.AddListener([this, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles) out.push_back(t->isOn());
        return out;
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleGroupTest, OnlyOneToggleOfAGroupIsOn) {
    Step(); // the group's first frame turns its first toggle on
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // Drops what the first frame recorded, so the order checked next comes from the one SetIsOn
    // call.
    changes.clear();

    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The toggle that goes off reports before the one that goes on, so a listener does not see two
    // as on.
    EXPECT_EQ(changes, (std::vector<std::string>{"Toggle0-", "Toggle2+"}));

    UiInput::TapObject("Toggle1");
    Step();
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));

    // The one that is on cannot be clicked off...
    changes.clear();
    UiInput::TapObject("Toggle1");
    Step();
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // A refused click must not raise an off event followed by an on event either.
    EXPECT_TRUE(changes.empty());

    // ...unless the group allows it.
    group->SetAllowSwitchOff(true);
    UiInput::TapObject("Toggle1");
    Step();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, CheckMarkFollowsTheState) {
    auto* mark = RectTransform::Create("Check", toggles[1]->transform())->gameObject()->AddComponent<Image>();
    toggles[1]->SetGraphic(mark);
    // Assigning the graphic brings it in line with the toggle at once: this toggle is off, so the
    // mark starts invisible.
    EXPECT_FLOAT_EQ(mark->fadeAlpha(), 0);
    toggles[1]->SetIsOn(true);
    EXPECT_FLOAT_EQ(mark->fadeAlpha(), 1);
}

// ---- sliders ---------------------------------------------------------------

TEST_F(UiTest, SliderClampsRoundsAndFollowsPresses) {
    RectTransform* rect = Widget("Slider", Rect(0, 0, 400, 40));
    rect->gameObject()->AddComponent<Image>();
    auto* slider = rect->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", rect);
    slider->SetFillRect(fill);
    // The lower bound is left at its default of 0, so the slider runs from 0 to 10.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&values](float v) { values.push_back(v); });

    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->SetValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // The value is already 10, so this raises no event; together with the clamped 20 just one 10
    // is recorded.
    slider->SetValue(10);
    EXPECT_EQ(values, (std::vector<float>{4, 10}));
    // The fill stretches by its anchor: the far edge sits at the value's share of the range, 10 of
    // 10.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);

    UiInput::Tap({100, 20}); // a quarter along: 2.5 rounds to 3
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // The fill follows the rounded value, 3 of 10, and not the place of the tap at a quarter.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
}

// ---- drop-downs ------------------------------------------------------------

TEST_F(UiTest, DropdownOpensAListAndChoosesTheTappedItem) {
    RectTransform* rect = Widget("Colour", Rect(100, 600, 200, 40));
    rect->gameObject()->AddComponent<Image>();
    auto* dropdown = rect->gameObject()->AddComponent<Dropdown>();
    auto* caption = RectTransform::Create("Caption", rect)->gameObject()->AddComponent<Label>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(std::vector<std::string>{"Red", "Green", "Blue"});
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&chosen](int v) { chosen.push_back(v); });
    // The value starts at 0, so the caption shows the first option without a choice being made.
    EXPECT_EQ(caption->text(), "Red");

    UiInput::TapObject("Colour");
    Step();
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items are named by index from 0 and text, so Blue, the third option, is item 2.
    ASSERT_TRUE(UiInput::TapObject("Item 2: Blue"));
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Blue");
    EXPECT_EQ(chosen, std::vector<int>{2});

    // A tap beside the open list closes it without choosing.
    UiInput::TapObject("Colour");
    Step();
    ASSERT_TRUE(dropdown->IsExpanded());
    // A place outside both the drop-down and its list.
    UiInput::Tap({500, 100});
    // Two frames here, since the check below wants the list object itself gone and not just the
    // drop-down closed.
    Step(2);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
    // Closing without a choice raises no event; the one entry is Blue from before.
    EXPECT_EQ(chosen.size(), 1u);
}

// ---- scroll views ----------------------------------------------------------

class ScrollViewTest : public UiTest {
protected:
    // A 200 x 200 viewport at (0, 0) over ten 100-unit items stacked from the top.
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* view = Widget("View", Rect(0, 0, 200, 200));
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = RectTransform::Create("Content", view);
        // Content and items hang from the top edge, with their pivots on it. The content's
        // anchored y is therefore the distance scrolled: 0 shows the top, and 1000 - 200 = 800
        // shows the bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            RectTransform* item = RectTransform::Create("Item" + std::to_string(i), content);
            item->SetAnchors({0, 1}, {1, 1});
            item->SetPivot({0.5f, 1});
            item->SetSizeDelta({0, 100});
            item->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
            items.push_back(item);
        }
    }
    // With the content scrolled by s, the centre of item i lies at 150 - 100 * i + s; centred in
    // the view means 100.
    float ItemCentreY(int i) const { return items[static_cast<size_t>(i)]->GetScreenRect().center().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
};

TEST_F(ScrollViewTest, CentresAnItemInItsTimeAndCallsBackOnce) {
    // 1 is the top and 0 the bottom, and a fresh view starts at the top.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    int done = 0;
    scroll->CenterOn(items[5], 0.5f, [&done] { ++done; });
    // The centring is given in seconds and RunFor in milliseconds: 480 of the 500 have passed, so
    // it must still be running.
    Runtime::Instance().RunFor(480);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(scroll->isCentering());
    EXPECT_NE(ItemCentreY(5), 100);
    Runtime::Instance().RunFor(20);
    // The remaining 20 ms complete the half second. Item 5 now sits in the middle, with the
    // content scrolled by 450.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ItemCentreY(5), 100);
    Runtime::Instance().RunFor(500);
    // More time passes to show that the finished centring does not call back again.
    EXPECT_EQ(done, 1);
}

TEST_F(ScrollViewTest, TheWheelOverTheViewScrollsAndStopsAtTheEdge) {
    // Window pixels: the view covers the bottom-left 200 x 200 of the screen.
    const Vector2 over = UiInput::ScreenToWindow({100, 100});
    const float before = ItemCentreY(0);
    InputEvents::Inject(InputEvent::Scroll(over.x, over.y, 0, -3));
    Runtime::Instance().Step(16);
    const float moved = ItemCentreY(0) - before;
    EXPECT_GT(moved, 0) << "wheel down shows what is below: the content moves up";

    const Vector2 outside = UiInput::ScreenToWindow({300, 300});
    InputEvents::Inject(InputEvent::Scroll(outside.x, outside.y, 0, -3));
    Runtime::Instance().Step(16);
    // The position is unchanged from the first wheel event, so the view does not coast on after it
    // either.
    EXPECT_FLOAT_EQ(ItemCentreY(0) - before, moved) << "a wheel outside the view scrolls nothing";

    for (int i = 0; i < 100; ++i)
        InputEvents::Inject(InputEvent::Scroll(over.x, over.y, 0, 5));
    // Gives the view time to settle after far more upward wheel than there is content; it has to
    // come to rest at the top edge, within a small tolerance.
    Runtime::Instance().RunFor(2000);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "scrolled back up and held at the top";
}

TEST_F(ScrollViewTest, CentringStopsAtTheContentEdges) {
    int done = 0;
    scroll->CenterOn(items[9], 0.2f, [&done] { ++done; });
    Runtime::Instance().RunFor(300);
    EXPECT_EQ(done, 1);
    // Centring item 9 would need a scroll of 850, but 800 is the most there is. It stops at the
    // bottom with the item's centre at 150 - 900 + 800 = 50, and the callback still comes.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(ItemCentreY(9), 50);
}

TEST_F(ScrollViewTest, EveryCentringCallsBackExactlyOnceEvenWhenCutShort) {
    std::vector<std::string> done;
    scroll->CenterOn(items[3], 1, [&done] { done.push_back("first"); });
    Runtime::Instance().RunFor(100);
    scroll->CenterOn(items[6], 1, [&done] { done.push_back("second"); });
    // Starting another centring ends the running one, and its callback comes during that call,
    // before any frame is stepped. Code waiting on the first would otherwise hang.
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    scroll->gameObject()->SetActive(false);
    // Deactivating the object ends the second centring in the same way.
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    scroll->gameObject()->SetActive(true);

    // No item is an error and is logged, yet the callback still runs so that the caller can go on.
    scroll->CenterOn(nullptr, 1, [&done] { done.push_back("bad"); });
    EXPECT_EQ(done.back(), "bad");
    EXPECT_FALSE(errors.empty());
    // A duration of 0 moves the content and calls back before CenterOn returns, so the checks need
    // no frame in between.
    scroll->CenterOn(items[2], 0, [&done] { done.push_back("now"); });
    EXPECT_EQ(done.back(), "now");
    EXPECT_FLOAT_EQ(ItemCentreY(2), 100);
    Runtime::Instance().RunFor(2000);
    // Four requests, four callbacks, even after two more seconds.
    EXPECT_EQ(done.size(), 4u);
}

TEST_F(ScrollViewTest, NormalizedPositionRunsFromBottomToTop) {
    scroll->SetVerticalNormalizedPosition(0);
    // The scroll distance is (1 - position) * 800: position 0 gives 800 and 0.5 gives 400.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
    EXPECT_FLOAT_EQ(ItemCentreY(9), 50);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    // Setting the position leaves no motion behind, so the view stays where it was put.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

// ---- drawing ---------------------------------------------------------------

TEST_F(UiTest, CanvasesDrawBackToFrontWithGroupAlphaAndMasks) {
    Widget("Panel", Rect(0, 0, 100, 100))->gameObject()->AddComponent<Image>()->SetColor(Color::red());
    // Holds no graphic itself: it adds no draw command and just passes its half alpha on to the
    // title.
    RectTransform* group = Widget("Faded", Rect(0, 0, 540, 960));
    group->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* label = Widget("Title", Rect(10, 900, 300, 40), group)->gameObject()->AddComponent<Label>();
    label->SetText("Hi <b>there</b>");
    label->SetFontSize(20);
    // The mask covers 200 to 300 both ways. The icon inside starts at 250 and would reach 350, so
    // half of its width and half of its height are visible.
    RectTransform* window = Widget("Window", Rect(200, 200, 100, 100));
    window->gameObject()->AddComponent<RectMask2D>();
    Widget("Icon", Rect(50, 50, 100, 100), window)->gameObject()->AddComponent<Image>()->SetSprite("Icons/Gem");

    // A root of its own with a canvas of order 1, so it is drawn after the order 0 canvas whatever
    // the hierarchy says.
    RectTransform* top = RectTransform::Create("Top");
    top->gameObject()->AddComponent<Canvas>()->SetSortingOrder(1);
    Widget("Cover", Rect(0, 0, 50, 50), top)->gameObject()->AddComponent<Image>();
    // Drawn first despite coming later in the hierarchy: it is on a lower canvas.
    canvas->transform()->SetAsLastSibling();

    // The icon's art is a 64x64 sprite; the mask shows its bottom-left quarter.
    SpriteRegistry::Clear();
    // Binds an atlas in which the icon exists, so that it is drawn as a sprite with a source
    // rectangle to check.
    SpriteRegistry::BindAtlas(SpriteRegistry::ParseAtlas(
        "Test/Icons.json", R"({"texture": "Icons.png", "size": [64, 64],
                              "sprites": [{"name": "Icons/Gem", "x": 0, "y": 0, "w": 64, "h": 64}]})"));
    HeadlessRenderer headless;
    // Has to be on before drawing, as the commands are read back from the record.
    headless.SetRecording(true);
    UiRenderer::DrawAll(headless);
    // The registry is global. It is cleared before the checks, because a failing ASSERT leaves the
    // test at once and would let the atlas leak into later tests.
    SpriteRegistry::Clear();
    const DrawList& calls = headless.Commands();
    // The panel, two text runs, the icon and the cover. The title's bold tag splits it into two
    // commands, one for each style.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, DrawCommand::Kind::FillRect);
    EXPECT_EQ(calls[0].rect, (ScreenRect{0, 860, 100, 100}));
    EXPECT_EQ(calls[0].color, Rgba::Hex(0xFF0000));
    EXPECT_EQ(calls[1].text, "Hi ");
    // Half of 255 is 127.5, rounded up to 128.
    EXPECT_EQ(calls[1].color.a, 128);
    EXPECT_EQ(calls[2].text, "there");
    EXPECT_TRUE(calls[2].bold);
    EXPECT_EQ(calls[3].kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(calls[3].text, "Icons/Gem");
    EXPECT_EQ(calls[3].rect, (ScreenRect{250, 660, 50, 50})); // cut to the mask
    // Half of 64 is 32. Source rows count from the top, so the bottom-left quarter starts at y 32.
    EXPECT_EQ(calls[3].source, (ScreenRect{0, 32, 32, 32})) << "the source is cropped, not squashed";
    EXPECT_TRUE(calls[3].clipped);
    EXPECT_EQ(calls[4].rect, (ScreenRect{0, 910, 50, 50}));
}

TEST_F(UiTest, ButtonTintShowsItsState) {
    RectTransform* rect = Widget("Button", Rect(0, 0, 100, 100));
    auto* image = rect->gameObject()->AddComponent<Image>();
    auto* button = rect->gameObject()->AddComponent<Button>();
    // The button picked up the Image on its own object without being told; the Image was added
    // first.
    EXPECT_EQ(button->targetGraphic(), image);
    button->SetInteractable(false);
    // The tint changes inside the setter, with no frame stepped.
    EXPECT_EQ(image->transitionTint(), button->colors().disabledColor);
    // The state lives in a separate tint, so the colour set on the image survives the button's
    // transitions.
    EXPECT_EQ(image->color(), Color::white());
    button->SetInteractable(true);
    EXPECT_EQ(image->transitionTint(), button->colors().normalColor);
}

// ---- templates ---------------------------------------------------------------

TEST_F(UiTest, WidgetsAreBuiltFromTheirClassNamesWithTheirFields) {
    for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "Image", "Label", "Button",
                             "Toggle", "ToggleGroup", "Slider", "Dropdown", "InputField", "ScrollRect",
                             "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter",
                             "LayoutElement", "Mask", "RectMask2D", "EventSystem"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;

    GameObject* go = GameObject::Create("Badge", canvas);
    ASSERT_NE(ComponentRegistry::Add(*go, "RectTransform"), nullptr);
    // Adding a RectTransform by name replaces the plain transform the object was created with, so
    // transform() has to return the new one.
    EXPECT_NE(dynamic_cast<RectTransform*>(go->transform()), nullptr);
    auto* image = dynamic_cast<Image*>(ComponentRegistry::Add(*go, "Image"));
    ASSERT_NE(image, nullptr);
    Json::Value fields = {{"_sprite", "Badges/Gold"}, {"_color", "#FF0000"}, {"_fillAmount", 0.25}};
    EXPECT_TRUE(ComponentRegistry::FieldsFromJson(*image, fields));
    EXPECT_EQ(image->sprite(), "Badges/Gold");
    EXPECT_EQ(image->color(), Color::red());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    // A colour may be read from a hex string, but it is written as four numbers: red, green, blue
    // and alpha.
    EXPECT_EQ(ComponentRegistry::FieldsToJson(*image)["_color"], Json::Value::array({1.0f, 0.0f, 0.0f, 1.0f}));

    const Json::JsonResult bad = ComponentRegistry::FieldsFromJson(*image, Json::Value{{"_color", "blue-ish"}});
    EXPECT_FALSE(bad);
    // The error names the field that could not be read, so a bad template can be traced to the
    // entry.
    EXPECT_NE(bad.error.find("_color"), std::string::npos) << bad.error;
}

TEST_F(UiTest, ATemplateBuildsAWorkingButton) {
    const Json::Value json = Json::Value::parse(R"({
        "name": "OkButton",
        "components": [
            {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
                                                 "_sizeDelta": [200, 80], "_anchoredPosition": [100, 100]}},
            {"type": "Image", "id": "background", "fields": {"_color": "#3366FF"}},
            {"type": "Button", "fields": {"_targetGraphic": {"ref": "#background"}}}
        ],
        "children": [{
            "name": "Caption",
            "components": [
                {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
                {"type": "Label", "fields": {"_text": "OK", "_alignment": 4, "_raycastTarget": false}}
            ]
        }]
    })");
    // The prototype stays owned by the test; Instantiate puts a copy under the canvas and leaves
    // the prototype as it is.
    std::unique_ptr<GameObject> prototype = Template::FromJson(json, "OkButton.json");
    ASSERT_NE(prototype, nullptr);
    GameObject* copy = GameObject::Instantiate(*prototype, canvas);
    auto* button = copy->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The reference "#background" is resolved by the component's id, and in the copy it must lead
    // to the copy's own Image, not the prototype's.
    EXPECT_EQ(button->targetGraphic(), copy->GetComponent<Image>());
    EXPECT_EQ(copy->GetComponent<RectTransform>()->GetScreenRect(), Rect(100, 100, 200, 80));
    // The number 4 in the template stands for MiddleCenter.
    EXPECT_EQ(copy->transform()->Find("Caption")->GetComponent<Label>()->alignment(), TextAnchor::MiddleCenter);

    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Copies get "(Clone)" added to their name. The caption stretches over the whole button, but
    // its _raycastTarget is false, so it does not take the tap.
    ASSERT_TRUE(UiInput::TapObject("OkButton(Clone)"));
    Step();
    EXPECT_EQ(clicks, 1);
}

// ---- copies of widgets ------------------------------------------------------

struct WidgetCopyCase {
    const char* type;
    // The widget's fields; every reference names an object of the template below.
    const char* fields;
};

// Each widget on a "Widget" root with Background (Image), Caption and Hint (Label), Viewport
// and Viewport/Content (RectTransform), and a ToggleGroup on the root.
TEST_F(UiTest, EveryReferenceOfACopiedWidgetPointsIntoTheCopy) {
    const std::vector<WidgetCopyCase> cases{
        {"ScrollRect", R"({"_content": {"ref": "Viewport/Content#RectTransform"},
                          "_viewport": {"ref": "Viewport#RectTransform"}})"},
        {"Slider", R"({"_targetGraphic": {"ref": "Background#Image"},
                      "_fillRect": {"ref": "Viewport#RectTransform"},
                      "_handleRect": {"ref": "Viewport/Content#RectTransform"}})"},
        {"Toggle", R"({"_targetGraphic": {"ref": "Background#Image"}, "_group": {"ref": "#ToggleGroup"},
                      "_graphic": {"ref": "Caption#Label"}})"},
        {"Dropdown", R"({"_targetGraphic": {"ref": "Background#Image"}, "_captionText": {"ref": "Caption#Label"},
                        "_captionImage": {"ref": "Background#Image"}})"},
        {"InputField", R"({"_targetGraphic": {"ref": "Background#Image"}, "_textComponent": {"ref": "Caption#Label"},
                          "_placeholder": {"ref": "Hint#Label"}})"},
    };
    for (const WidgetCopyCase& c : cases) {
        SCOPED_TRACE(c.type);
        Json::Value json = Json::Value::parse(R"({
            "name": "Widget",
            "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}],
            "children": [
                {"name": "Background", "components": [{"type": "Image"}]},
                {"name": "Caption", "components": [{"type": "Label"}]},
                {"name": "Hint", "components": [{"type": "Label"}]},
                {"name": "Viewport", "components": [{"type": "RectTransform"}],
                 "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}
            ]
        })");
        // The widget goes last in the list, which is why it is found at componentCount() - 1 in
        // the prototype and in the copy.
        json["components"].push_back({{"type", c.type}, {"fields", Json::Value::parse(c.fields)}});
        std::unique_ptr<GameObject> prototype = Template::FromJson(json, std::string(c.type) + ".json");
        ASSERT_NE(prototype, nullptr) << (errors.empty() ? "" : errors.back());
        const Component* original = prototype->GetComponentAt(prototype->componentCount() - 1);
        // Taken from the prototype, where references are written relative to the template's root.
        const Json::Value before = ComponentRegistry::FieldsToJson(*original);

        GameObject* copy = GameObject::Instantiate(*prototype, canvas);
        ASSERT_NE(copy, nullptr);
        const Json::Value after = ComponentRegistry::FieldsToJson(*copy->GetComponentAt(copy->componentCount() - 1));
        // In the scene a reference is written from the scene root: the copy sits at Canvas/Widget(Clone).
        int references = 0;
        for (auto it = before.begin(); it != before.end(); ++it) {
            // Fields such as numbers and colours, and references left unset, are passed over.
            if (!it->is_object() || !it->contains("ref")) continue;
            ++references;
            const std::string inTemplate = (*it)["ref"].get<std::string>();
            // A reference to the root's own component starts with # and gets no slash:
            // "#ToggleGroup" becomes "Canvas/Widget(Clone)#ToggleGroup", while "Caption#Label"
            // becomes "Canvas/Widget(Clone)/Caption#Label".
            const std::string expected = "Canvas/Widget(Clone)" + std::string(inTemplate[0] == '#' ? "" : "/") + inTemplate;
            EXPECT_EQ(after[it.key()], Json::Value({{"ref", expected}})) << it.key();
        }
        // The loop skips what is not a reference, so a reference lost on loading would go
        // unnoticed there; the count against the case's own fields catches it.
        EXPECT_EQ(references, static_cast<int>(Json::Value::parse(c.fields).size()));
        // Removed at once, so that the next case's copy is the one object at this path.
        Object::DestroyImmediate(copy);
    }
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UiTest, AGraphicMakesItsObjectAUiObject) {
    GameObject* go = GameObject::Create("Plain", canvas);
    go->AddComponent<Image>();
    // Adding a graphic swaps the plain transform for a RectTransform, and the object has to keep
    // its place under the canvas.
    EXPECT_NE(dynamic_cast<RectTransform*>(go->transform()), nullptr);
    EXPECT_EQ(go->transform()->parent(), canvas);
}

// Text on art: a shadow draws the text once more under it, offset; an outline rings it with four
// copies; both fade with the label.
TEST_F(UiTest, AShadowOrOutlineIsDrawnUnderTheLabelsText) {
    auto* label = Widget("Name", Rect(100, 500, 200, 40))->gameObject()->AddComponent<Label>();
    label->SetText("Ember");
    label->SetFontSize(20);
    label->SetColor(Color(1, 1, 1, 0.5f));
    HeadlessRenderer headless;
    headless.SetRecording(true);
    // Draws a whole frame and returns its commands by value, so an earlier result stays intact
    // when the next frame is drawn.
    auto draw = [&] {
        headless.BeginFrame();
        UiRenderer::DrawAll(headless);
        headless.Present();
        return headless.LastFrame();
    };
    const DrawList plain = draw();
    ASSERT_EQ(plain.size(), 1u);
    // The text's place without an effect; the offsets below are measured from it.
    const ScreenRect at = plain[0].rect;

    auto* shadow = label->gameObject()->AddComponent<TextShadow>();
    shadow->SetDistance(Vector2(2, 3));
    const DrawList shaded = draw();
    ASSERT_EQ(shaded.size(), 2u);
    EXPECT_EQ(shaded[0].text, "Ember");
    EXPECT_EQ(shaded[0].rect.x, at.x + 2);
    // Commands are in window pixels with y running down, so a positive distance puts the shadow
    // below and to the right.
    EXPECT_EQ(shaded[0].rect.y, at.y + 3);
    EXPECT_EQ(shaded[0].color.r, 0);
    // 0.8 x 0.5 = 0.4, and 0.4 x 255 = 102.
    EXPECT_EQ(shaded[0].color.a, 102) << "the shadow's 0.8 alpha times the label's 0.5";
    EXPECT_EQ(shaded[1].rect, at) << "the text itself comes last, where it was";
    EXPECT_EQ(shaded[1].color, plain[0].color);

    shadow->SetOutline(true);
    const DrawList ringed = draw();
    // Four copies and the text. The outline takes the place of the single shadow copy.
    ASSERT_EQ(ringed.size(), 5u);
    std::vector<std::pair<float, float>> offsets;
    for (size_t i = 0; i < 4; ++i) offsets.emplace_back(ringed[i].rect.x - at.x, ringed[i].rect.y - at.y);
    // The distance is used with both signs on each axis, which gives the four corners around the
    // text.
    EXPECT_EQ(offsets, (std::vector<std::pair<float, float>>{{-2, -3}, {2, -3}, {-2, 3}, {2, 3}}));

    shadow->SetEnabled(false);
    EXPECT_EQ(draw().size(), 1u) << "a disabled shadow draws nothing";
}

// ---- checks over a drawn frame ----------------------------------------------

class FrameCheckTest : public UiTest {
protected:
    // The device is the fixture's own and not the runtime's, so it needs its own size and
    // recording. The empty registry makes sprite names unknown unless a test binds them.
    void SetUp() override {
        UiTest::SetUp();
        SpriteRegistry::Clear();
        device.SetOutputSize({540, 960});
        device.SetRecording(true);
    }
    void TearDown() override {
        SpriteRegistry::Clear();
        UiTest::TearDown();
    }
    // A control the checks can judge: Button and Image on one object, with a label filling it. The
    // Image is added after the Button, so the target graphic is set by hand.
    Button* ButtonAt(const std::string& name, const Rect& screen, const std::string& caption = "Buy") {
        RectTransform* rect = Widget(name, screen);
        auto* button = rect->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(rect->gameObject()->AddComponent<Image>());
        auto* label = Widget("Label", Rect(0, 0, screen.width, screen.height), rect)->gameObject()->AddComponent<Label>();
        label->SetText(caption);
        label->SetFontSize(16);
        return button;
    }
    // Draws a frame as the app does and checks it.
    std::vector<FrameFault> Check(const FrameCheckOptions& options = {}) {
        device.BeginFrame();
        UiRenderer::DrawAll(device);
        device.Present();
        // Reads the frame that Present has just completed, so the check has to come after it.
        return FrameCheck::Check(device.LastFrame(), device.OutputSize(), options);
    }
    // Flattens a fault to "kind path", with " / other" added when a second object or a sprite is
    // involved, so that the tests can compare plain strings.
    static std::vector<std::string> Described(const std::vector<FrameFault>& faults) {
        std::vector<std::string> out;
        for (const FrameFault& fault : faults)
            out.push_back(std::string(FrameCheck::KindName(fault.kind)) + " " + fault.path +
                          (fault.other.empty() ? "" : " / " + fault.other));
        return out;
    }

    HeadlessRenderer device;
};

TEST_F(FrameCheckTest, ACleanFrameReportsNothing) {
    ButtonAt("Buy", Rect(20, 20, 200, 60));
    ButtonAt("Sell", Rect(240, 20, 200, 60), "Sell");
    auto* title = Widget("Title", Rect(20, 800, 500, 60))->gameObject()->AddComponent<Label>();
    title->SetText("Cindervale");
    title->SetFontSize(24);
    // A dialog over a scrim that takes every tap: the scrim's button is behind the dialog's.
    RectTransform* scrim = Widget("Scrim", Rect(0, 0, 540, 960));
    // Button and Image cover the full screen, so taps meant for Buy and Sell stop here; being
    // covered on purpose must not count as an overlap.
    scrim->gameObject()->AddComponent<Button>()->SetTargetGraphic(scrim->gameObject()->AddComponent<Image>());
    ButtonAt("Close", Rect(170, 400, 200, 60), "Close");
    // Wholly off screen: parked there, not hanging off the edge.
    ButtonAt("Parked", Rect(600, 20, 100, 60));
    // The moment's hero, drawn as art at its size.
    Widget("Hero", Rect(300, 600, 120, 120))->gameObject()->AddComponent<Image>();

    FrameCheckOptions options;
    // The name of an object that must be visible and the least size it has to show; Hero is 120 x
    // 120 against 100 x 100.
    options.mustShow = {{"Hero", {100, 100}}};
    const auto faults = Check(options);
    EXPECT_TRUE(faults.empty()) << FrameCheck::Describe(faults);
}

TEST_F(FrameCheckTest, EachFaultIsReportedNamingTheObject) {
    // A sprite the registry cannot show draws as its placeholder.
    Widget("Backdrop", Rect(0, 300, 540, 300))->gameObject()->AddComponent<Image>()->SetSprite("Sprites/Lagoon");
    // Wider than its rect at its own size.
    auto* counter = Widget("Coins", Rect(20, 900, 30, 40))->gameObject()->AddComponent<Label>();
    counter->SetText("1000000");
    counter->SetFontSize(20);
    // Seven characters at size 20 take 7 x 0.56 x 20 = 78.4 px, against a width of 30, and without
    // wrapping they stay on one line.
    counter->SetWordWrap(false);
    // Two controls whose hit areas overlap, and a card that eats the taps of a third.
    ButtonAt("Nest", Rect(20, 20, 200, 60));
    // Nest spans x 20 to 220 and Goal starts at 180, so both claim a strip 40 wide.
    ButtonAt("Goal", Rect(180, 40, 200, 60), "Goal");
    ButtonAt("Open", Rect(300, 700, 200, 60), "Open");
    // Starts at x 450, over the right end of Open, which reaches 500. Created later, it is drawn
    // on top and takes the taps there.
    Widget("Card", Rect(450, 690, 80, 80))->gameObject()->AddComponent<Image>();
    // A label hanging off the right edge.
    auto* note = Widget("Note", Rect(500, 600, 100, 30))->gameObject()->AddComponent<Label>();
    // The rect starts at 500 and is 100 wide, so it passes the 540 edge.
    note->SetText("Hi");
    // What the ended minigame left.
    RectTransform* minigame = Widget("Minigame", Rect(0, 100, 100, 100));
    Widget("Riches", Rect(0, 0, 50, 50), minigame)->gameObject()->AddComponent<Image>();
    // Objects the moment is about: one drawn too small to see, one showing only its name (text
    // is not art), one mostly off the screen and one that is not there at all.
    Widget("Dragon", Rect(200, 300, 40, 30))->gameObject()->AddComponent<Image>();
    auto* name = Widget("Name", Rect(0, 0, 120, 30), Widget("Egg", Rect(20, 400, 120, 120)))->gameObject();
    name->AddComponent<Label>()->SetText("Verdant");
    // Of its 120 px width, 20 are on the screen, which is less than the 60 asked for below.
    Widget("Chest", Rect(520, 200, 120, 120))->gameObject()->AddComponent<Image>();

    FrameCheckOptions options;
    // Something drawn below an object of this name counts as left over: the fault names the child
    // Riches, since Minigame draws nothing itself.
    options.endedPhases = {"Minigame"};
    // Ledge does not exist in the scene, so its fault carries the bare name instead of a path.
    options.mustShow = {{"Dragon", {100, 80}}, {"Egg", {60, 60}}, {"Chest", {60, 60}}, {"Ledge", {10, 10}}};
    const auto faults = Check(options);
    const auto described = Described(faults);
    const std::vector<std::string> expected = {
        "placeholder Canvas/Backdrop / Sprites/Lagoon",
        "ended phase Canvas/Minigame/Riches",
        "clipped label Canvas/Coins",
        "overlap Canvas/Nest / Canvas/Goal",
        "overlap Canvas/Open / Canvas/Card",
        "off screen Canvas/Note",
        "unseen Canvas/Dragon",
        "unseen Canvas/Egg",
        "unseen Canvas/Chest",
        "unseen Ledge",
    };
    for (const std::string& fault : expected)
        EXPECT_NE(std::find(described.begin(), described.end(), fault), described.end())
            << fault << " is not reported in:" << FrameCheck::Describe(faults);
    // The loop finds the expected faults in whatever order they come; equal counts then show that
    // nothing else was reported.
    EXPECT_EQ(described.size(), expected.size()) << FrameCheck::Describe(faults);
    for (const FrameFault& fault : faults) EXPECT_FALSE(fault.detail.empty()) << FrameCheck::Describe(fault);
}

TEST_F(FrameCheckTest, AScreenArtShouldCoverReportsTheBandsItLeavesBare) {
    struct Case {
        const char* what;
        std::vector<Rect> art;
        std::vector<std::string> bands;
    };
    // In the gap case the art leaves 300 to 400 free from the bottom, which is 960 - 400 = 560 to
    // 960 - 300 = 660 from the top. The narrow piece leaves its top 60 rows bare at both sides,
    // and that is enough for a band. The last gap is 4 rows high and is let pass.
    const std::vector<Case> cases = {
        {"covered edge to edge by overlapping pieces", {{0, 0, 540, 500}, {0, 480, 300, 480}, {290, 480, 250, 480}}, {}},
        {"a gap between two rows of pieces", {{0, 0, 540, 300}, {0, 400, 540, 560}}, {"560 to 660"}},
        {"a narrow piece leaves the sides", {{0, 0, 540, 900}, {100, 900, 340, 60}}, {"0 to 60"}},
        {"a gap thinner than a band", {{0, 0, 540, 500}, {0, 504, 540, 456}}, {}},
    };
    // Rects from the bottom left; bands are rows from the top.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* scene = Widget("Scene", Rect(0, 0, 540, 960));
        for (const Rect& r : c.art) Widget("Piece", r, scene)->gameObject()->AddComponent<Image>();
        FrameCheckOptions options;
        options.coveredScreen = true;
        std::vector<std::string> bands;
        for (const FrameFault& fault : Check(options)) {
            ASSERT_EQ(fault.kind, FrameFault::Kind::Bare) << FrameCheck::Describe(fault);
            // The detail has the form "rows 560 to 660: ..."; skipping the five characters of
            // "rows " and stopping at the colon leaves the range.
            const auto from = fault.detail.find("rows ") + 5;
            bands.push_back(fault.detail.substr(from, fault.detail.find(':') - from));
        }
        EXPECT_EQ(bands, c.bands);
        // Hidden, so that this case's pieces do not cover the gaps of the next one.
        scene->gameObject()->SetActive(false);
    }
}

TEST_F(FrameCheckTest, ALabelThatAutoSizesToFitIsNotClipped) {
    auto* counter = Widget("Coins", Rect(20, 900, 60, 40))->gameObject()->AddComponent<Label>();
    counter->SetWordWrap(false);
    counter->SetAutoSize(true);
    // With seven characters the width of 60 allows 60 / 3.92 = 15.3, so a size of 15 fits, well
    // above the minimum of 6. Short texts stop at the maximum of 20.
    counter->SetAutoSizeRange(6, 20);
    for (const char* text : {"0", "100", "67.5K", "999.9aa", "1000000"}) {
        SCOPED_TRACE(text);
        counter->SetText(text);
        // Draws afresh for each text, so the size has to be worked out again after SetText and
        // before the check.
        const auto faults = Check();
        EXPECT_TRUE(faults.empty()) << FrameCheck::Describe(faults);
    }
}

} // namespace
