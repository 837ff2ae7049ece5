/*
 * Exercises number labels, fill bars and the countdown timer by wiring real engine objects
 * together and stepping frames by hand, in milliseconds, then reading back text, colour, fill
 * amount and callback counts. Each test has its own stepped runtime, constructed before the
 * objects it drives. With JumpToValue set, results are read straight after the setter; otherwise
 * they depend on how many frames or fixed steps have run.
 */
#include "ui/widgets/CountDownTimer.h"
#include "ui/widgets/FillableBar.h"
#include "ui/widgets/NumericText.h"
#include "ui/widgets/TicworkNumbers.h"

#include "UiTestSupport.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;

// Keeps the label and its counter on separate objects, so a test can deactivate the label while
// the counter's own object stays active.
class CountingText : public ::testing::Test {
protected:
    // The flag affects only the label's object. The label is stored in the fixture for later
    // assertions, so a second call would redirect them to the new one.
    NumericText* Make(bool active = true) {
        Engine::GameObject* object = Engine::GameObject::Create("Number");
        object->AddComponent<Engine::RectTransform>();
        label = object->AddComponent<Engine::Label>();
        object->SetActive(active);
        auto* text = Engine::GameObject::Create("Counter")->AddComponent<NumericText>();
        text->CurrentValueText = label;
        return text;
    }
    // The arrival pulse scales the label's transform, not the counter's, so tween checks look
    // here. Valid only after Make, because label starts null.
    Engine::RectTransform* Rect() const { return label->gameObject()->GetComponent<Engine::RectTransform>(); }

    UiTests::SteppedRuntime runtime;
    Engine::Label* label = nullptr;
};

TEST_F(CountingText, TheFormatIsBuiltOnceAndTinyChangesAreIgnored) {
    NumericText* text = Make();
    text->NumDecimalPlaces = 2;
    text->Prefix = "x";
    text->JumpToValue = true;
    text->SetValue(3);
    EXPECT_EQ(label->text(), "x3.00");
    // Changed after the first SetValue on purpose: 4 must still print with two decimals.
    text->NumDecimalPlaces = 0;
    text->SetValue(3.00001f);
    EXPECT_EQ(label->text(), "x3.00");
    text->SetValue(4);
    EXPECT_EQ(label->text(), "x4.00") << "the decimals were fixed by the first value";
}

TEST_F(CountingText, CountsOneFixedStepPerShownFrameThenLandsExactlyAndPulses) {
    // The expected sequence depends on this step: 0 to 100 in increments of 2 takes 50 steps, one
    // second in all at 0.02 each.
    ASSERT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), 0.02f);
    NumericText* text = Make();
    text->SetValue(100);
    // SetValue has already written the starting "0" before any frame runs, so the record begins
    // with it.
    std::vector<std::string> shown{label->text()};
    EXPECT_EQ(label->color(), Engine::Color::green()) << "rising";
    // Frame lengths vary: the count follows shown frames, not elapsed time.
    for (int frame = 0; frame < 60; ++frame) {
        // A count driven by elapsed time would move unevenly here, about 5 on a 50 ms frame
        // against 2 on a fixed step.
        runtime.Step(frame % 3 == 0 ? 50 : 5);
        // Only changes are recorded, so the frames left over after arrival add no entries.
        if (label->text() != shown.back()) shown.push_back(label->text());
        // Frame 49 is the fiftieth step, and 50 * 2 = 100, so the pulse must already be running
        // within the arrival frame.
        if (frame == 49) {
            EXPECT_TRUE(Engine::Tween::IsTweening(Rect())) << "pulse at arrival";
        }
    }
    std::vector<std::string> expected;
    for (int v = 0; v <= 100; v += 2) expected.push_back(std::to_string(v));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(label->color(), Engine::Color::white()) << "the colour returns after arrival";
    runtime.Frames(120);
    EXPECT_FALSE(Engine::Tween::IsTweening(Rect()));
    EXPECT_NEAR(Rect()->localScale().x, 1.0f, 1e-4f) << "the pulse goes out and back";
}

TEST_F(CountingText, ATemplateSetsThePulsesScale) {
    // Builds the counter from template data instead of Make, so label stays null. The
    // three-element array fills the vector's x, y and z in order.
    auto object = Engine::Template::FromJson(Engine::Json::Value::parse(R"({"name": "Counter", "components": [
        {"type": "NumericText", "fields": {"CompletionScale": [1.5, 1.25, 1], "CompletionScaleDuration": 0.25}}]})"),
                                             "Counter.json");
    ASSERT_NE(object, nullptr);
    auto* text = object->GetComponent<NumericText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->CompletionScale, Engine::Vector3(1.5f, 1.25f, 1));
    EXPECT_FLOAT_EQ(text->CompletionScaleDuration, 0.25f);
}

TEST_F(CountingText, AnInactiveLabelShowsAtOnceWithoutPulse) {
    NumericText* text = Make(false);
    text->EnableDecrementColor = true;
    // Makes the second change start at 7 rather than 0, so that 5 counts as a fall.
    text->FromCurrentValue = true;
    text->SetValue(7);
    EXPECT_EQ(label->text(), "7");
    text->SetValue(5);
    EXPECT_EQ(label->text(), "5");
    EXPECT_EQ(label->color(), Engine::Color::red()) << "a fall with its own colour";
    runtime.Frames(5);
    EXPECT_FALSE(Engine::Tween::IsTweening(Rect()));
}

TEST_F(CountingText, ASecondValueDuringACountIsReadByBothCounts) {
    NumericText* text = Make();
    text->SetValueDouble(100.0);
    runtime.Frames(10);
    text->SetValueDouble(200.0);
    EXPECT_EQ(label->text(), "0") << "the second count starts from 0 without FromCurrentValue";
    EXPECT_EQ(text->RoutineCount(), 2u) << "the first count goes on";
    // A full count takes 50 frames, so 60 more outlast both the older count and the newer one.
    runtime.Frames(60);
    EXPECT_EQ(text->RoutineCount(), 0u);
    EXPECT_EQ(label->text(), "200");
    text->SetValueDouble(std::nullopt);
    EXPECT_EQ(text->ValueDouble(), 200.0) << "an empty value is refused";
}

// The fill image and the text are children of the bar's object and are assigned to its fields by
// hand.
class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* object = Engine::GameObject::Create("Bar");
        bar = object->AddComponent<FillableBar>();
        auto* fill = Engine::GameObject::Create("Fill", object->transform());
        fill->AddComponent<Engine::RectTransform>();
        foreground = fill->AddComponent<Engine::Image>();
        text = Engine::GameObject::Create("Text", object->transform())->AddComponent<Engine::Label>();
        bar->Foreground = foreground;
        bar->CurrentValueText = text;
        // Lets tests read the fill and text right after a setter; the animation test turns it off
        // again.
        bar->JumpToValue = true;
    }
    UiTests::SteppedRuntime runtime;
    FillableBar* bar = nullptr;
    Engine::Image* foreground = nullptr;
    Engine::Label* text = nullptr;
};

TEST_F(Bar, WritesValueOverMaxOrPercent) {
    bar->SetMaxValue(200);
    bar->SetCurrentValue(50);
    EXPECT_FLOAT_EQ(foreground->fillAmount(), 0.25f);
    EXPECT_EQ(text->text(), "50/200");
    bar->TextAsPct = true;
    // 60 / 200 = 0.3, written as 30%.
    bar->SetCurrentValue(60);
    EXPECT_EQ(text->text(), "30%");
    bar->TextAsPct = false;
    bar->ShowMaxValue = false;
    bar->Suffix = "g";
    bar->SetCurrentValue(50);
    EXPECT_EQ(text->text(), "50g");
}

TEST_F(Bar, ATinyMaxIsOneAndValuesAboveTheMaxClamp) {
    // A maximum this close to zero is replaced by 1, so the later 3 is clamped to 1 and fills the
    // bar completely.
    bar->SetMaxValue(0.00001);
    EXPECT_EQ(bar->MaxValueDouble(), 1.0);
    bar->SetCurrentValue(3);
    EXPECT_FLOAT_EQ(foreground->fillAmount(), 1.0f);
    EXPECT_EQ(text->text(), "1/1");
    bar->ValueFormat = "0.0.0";
    bar->SetCurrentValue(0.5);
    EXPECT_EQ(text->text(), "1/1") << "a bad pattern is logged and keeps the previous text";
}

TEST_F(Bar, AnAnimatedFillEndsOnTheTargetAndCallsBackOnce) {
    bar->JumpToValue = false;
    bar->FillDuration = 0.1f;
    int completions = 0;
    bar->FillCompleted = [&] { ++completions; };
    // No maximum is set here, so the default of 100 applies and the target fraction is 0.8.
    bar->SetCurrentValue(80);
    EXPECT_FLOAT_EQ(foreground->fillAmount(), 0.0f) << "drawn at the previous fraction first";
    // Half of the 0.1 second fill, so the amount must lie strictly between start and target.
    runtime.Step(50);
    EXPECT_GT(foreground->fillAmount(), 0.0f);
    EXPECT_LT(foreground->fillAmount(), 0.8f);
    // Another 250 ms runs well past the end, which also shows that later frames do not repeat the
    // callback.
    runtime.Frames(5, 50);
    EXPECT_FLOAT_EQ(foreground->fillAmount(), 0.8f);
    EXPECT_EQ(text->text(), "80/100");
    EXPECT_EQ(completions, 1);
}

TEST(LargeNumberText, UsesTheFrameworkNotationWhateverTheDecimals) {
    UiTests::SteppedRuntime runtime;
    auto* label = Engine::GameObject::Create("Amount")->AddComponent<Engine::Label>();
    auto* text = Engine::GameObject::Create("Counter")->AddComponent<TicworkNumericText>();
    text->CurrentValueText = label;
    // Has no effect on the result: 1500 is still shortened to 1.5K and 12 stays whole, while the
    // prefix and postfix wrap both.
    text->NumDecimalPlaces = 3;
    text->Prefix = "x";
    text->Postfix = "!";
    text->JumpToValue = true;
    text->SetValueDouble(1500.0);
    EXPECT_EQ(label->text(), "x1.5K!");
    text->SetValue(12.0f);
    EXPECT_EQ(label->text(), "x12!");
}

TEST(LargeNumberBar, ShowsTheFinalValueDuringAFillAndCanHideIt) {
    UiTests::SteppedRuntime runtime;
    Engine::GameObject* object = Engine::GameObject::Create("Bar");
    auto* bar = object->AddComponent<TicworkFillableBar>();
    bar->Foreground = Engine::GameObject::Create("Fill", object->transform())->AddComponent<Engine::Image>();
    auto* text = Engine::GameObject::Create("Text", object->transform())->AddComponent<Engine::Label>();
    bar->CurrentValueText = text;
    bar->FillDuration = 0.5f;
    bar->SetMaxValue(4000);
    bar->SetCurrentValue(2500);
    // Only 16 ms of a 500 ms fill have passed, so the image is still short of 2500 / 4000 = 0.625
    // although the text is already final.
    runtime.Step(16);
    EXPECT_LT(bar->Foreground->fillAmount(), 0.625f);
    EXPECT_EQ(text->text(), "2.5K/4K") << "the final value from the first frame";
    bar->TextAsPct = true;
    bar->JumpToValue = true;
    bar->SetCurrentValue(1000);
    EXPECT_EQ(text->text(), "25%");
    // Hiding the value wins over TextAsPct, which is still on, and leaves the label empty.
    bar->ShowValue = false;
    bar->SetCurrentValue(2000);
    EXPECT_EQ(text->text(), "");
}

class Countdown : public ::testing::Test {
protected:
    UiTests::SteppedRuntime runtime;
    // Members initialise in declaration order, so runtime must stay above this line for the
    // timer's object to be created after it.
    CountDownTimer* timer = Engine::GameObject::Create("Timer")->AddComponent<CountDownTimer>();
    int completions = 0;
    void SetUp() override { timer->CountdownComplete = [this] { ++completions; }; }
};

TEST_F(Countdown, CompletesOnceOnTheFirstFixedStepBelowZero) {
    timer->Duration = 0.1f;
    timer->StartTimer();
    runtime.Step(10);  // under one fixed step: none runs
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0.1f);
    for (int frame = 0; frame < 20; ++frame) {
        runtime.Step(20);
        // Five steps of 0.02 bring 0.1 to about zero, where float rounding decides the sign.
        // Comparing with RemainingTime avoids fixing the completing frame, and checking every
        // frame ties the callback to the very step that goes below zero.
        EXPECT_EQ(completions, timer->RemainingTime < 0 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->Active);
}

TEST_F(Countdown, SeveralFixedStepsInOneFrameAndStopNeverCallsBack) {
    timer->Duration = 0.05f;
    timer->StartTimer();
    // The time left goes 0.03, 0.01, -0.01, so the third step completes and the other two must not
    // call back again.
    runtime.Step(100);  // five fixed steps in one frame
    EXPECT_EQ(completions, 1);
    timer->StartTimer();
    runtime.Step(20);
    timer->StopTimer();
    // A full second passes, far beyond the 0.05 duration, to show that the stopped timer stays
    // silent. Stopping leaves RemainingTime at -1.
    runtime.Frames(10, 100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(timer->RemainingTime, -1);
    timer->Duration = 0;
    timer->StartTimer();
    runtime.Step(20);
    EXPECT_EQ(completions, 2) << "a zero duration completes on the next step";
}

TEST_F(Countdown, APausedTimerKeepsItsTimeAndCanDestroyItsObject) {
    timer->Duration = 0.04f;
    timer->DestroyOnComplete = true;
    timer->StartTimer();
    timer->SetPause(true);
    // 100 ms would outlast the 0.04 duration if pausing did not hold the time.
    runtime.Frames(5, 20);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0.04f);
    // Taken while the object is alive, because timer must not be used once its object is
    // destroyed; the reference then tests false. The completion count lives in the fixture, so it
    // remains readable.
    Engine::Ref<Engine::GameObject> object(timer->gameObject());
    timer->SetPause(false);
    runtime.Frames(5, 20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(object) << "destroyed after completing";
}

} // namespace
