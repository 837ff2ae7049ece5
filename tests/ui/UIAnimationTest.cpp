/*
 * Drives panel tweens, panel groups and timeline directors on a stepped clock, so the time that
 * passes is exactly what a test steps. A panel takes its rectangles, alphas and durations from a
 * UIAnimationParameters component, and a group finds its panels through the same components.
 * Completion arrives by callback, so the tests count calls just before and just after the expected
 * moment. Tweens begin in the frame after Animate, which is why timed checks first step 16 ms. A
 * separate fixture covers the code-point reversal of right-to-left text.
 */
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIAnimation.h"
#include "ui/core/UIPlayableDirector.h"

#include "UiTestSupport.h"

#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;
using Engine::Vector2;

// The start and end rectangles differ in x only, so anchorMin.x alone tells how far a slide has
// come: 0 at the start and 0.5 at the end.
class PanelAnimation : public ::testing::Test {
protected:
    // A panel with parameters sliding along x from [0,0]-[0.5,1] to [0.5,0]-[1,1].
    UIAnimation* MakePanel(const std::string& name, bool fade = false, float position = 0.4f, float alpha = 0.4f) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto* parameters = object->AddComponent<UIAnimationParameters>();
        parameters->StartAnchorMin = {0, 0};
        parameters->StartAnchorMax = {0.5f, 1};
        parameters->EndAnchorMin = {0.5f, 0};
        parameters->EndAnchorMax = {1, 1};
        parameters->UseAlpha = fade;
        parameters->PositionDuration = position;
        parameters->AlphaDuration = alpha;
        parameters->StartAlpha = 0.2f;
        parameters->EndAlpha = 0.9f;
        auto* panel = object->AddComponent<UIAnimation>();
        // Must come after the fields are filled in: when UseAlpha is set, this call also adds the
        // canvas group that the fade needs.
        panel->SetParameters(parameters);
        return panel;
    }
    static Engine::RectTransform* Rect(UIAnimation* panel) { return panel->RectTransform(); }

    UiTests::SteppedRuntime runtime;
};

TEST_F(PanelAnimation, AnInactivePanelJumpsToItsEndAndCallsBackAtOnce) {
    UIAnimation* panel = MakePanel("Panel", true);
    panel->gameObject()->SetActive(false);
    int calls = 0;
    // Adds one only if the callback is handed this very panel, so the count checks both the call
    // and its argument.
    panel->Animate(false, [&](UIAnimation& p) { calls += &p == panel; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Rect(panel)->anchorMin(), (Vector2{0.5f, 0}));
    EXPECT_EQ(Rect(panel)->anchorMax(), (Vector2{1, 1}));
    EXPECT_FLOAT_EQ(panel->canvasGroup()->alpha(), 0.9f);
    // 40 frames of 16 ms make 640 ms, longer than the 0.4 s run, so a tween started by mistake
    // would have reported by now.
    runtime.Frames(40);
    EXPECT_EQ(calls, 1) << "no tweened completion follows";
}

TEST_F(PanelAnimation, AReverseRunGoesFromTheEndToTheStart) {
    UIAnimation* panel = MakePanel("Panel", true);
    int calls = 0;
    panel->Animate(true, [&](UIAnimation&) { ++calls; });
    EXPECT_EQ(Rect(panel)->anchorMin(), (Vector2{0.5f, 0})) << "starts at the end rectangle";
    runtime.Step(16);
    // 200 ms is half of the 0.4 s run. The checks ask only for values strictly between the two
    // ends, so they do not depend on the easing curve.
    runtime.Step(200);
    const float midX = Rect(panel)->anchorMin().x;
    EXPECT_LT(midX, 0.5f);
    EXPECT_GT(midX, 0.0f);
    const float midAlpha = panel->canvasGroup()->alpha();
    EXPECT_LT(midAlpha, 0.9f);
    EXPECT_GT(midAlpha, 0.2f);
    runtime.Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Rect(panel)->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(Rect(panel)->anchorMax(), (Vector2{0.5f, 1}));
    EXPECT_FLOAT_EQ(panel->canvasGroup()->alpha(), 0.2f);
}

TEST_F(PanelAnimation, CompletionWaitsForTheLongerOfPositionAndFade) {
    UIAnimation* panel = MakePanel("Panel", true, 0.4f, 1.0f);
    int calls = 0;
    panel->Animate(false, [&](UIAnimation&) { ++calls; });
    runtime.Step(16); // the tweens start in the next frame
    // Nine steps of 100 ms bring the tweens to 0.9 s: past the 0.4 s slide but short of the 1.0 s
    // fade.
    for (int ms = 0; ms < 900; ms += 100) runtime.Step(100);
    EXPECT_EQ(calls, 0) << "0.9 s in";
    EXPECT_EQ(Rect(panel)->anchorMin(), (Vector2{0.5f, 0})) << "the slide ended at 0.4 s";
    // This step reaches the full 1.0 s, and the short one after it leaves a frame for the
    // completion to be delivered.
    runtime.Step(100);
    runtime.Step(16);
    EXPECT_EQ(calls, 1);
}

TEST_F(PanelAnimation, ANewAnimateCancelsTheOldCompletion) {
    UIAnimation* panel = MakePanel("Panel");
    std::vector<std::string> calls;
    panel->Animate(false, [&](UIAnimation&) { calls.push_back("first"); });
    runtime.Step(16);
    runtime.Step(200);
    // The first run is halfway through its 0.4 s here. The 640 ms that follow cover both its old
    // end and the whole second run, so a surviving first callback would show up in the list.
    panel->Animate(true, [&](UIAnimation&) { calls.push_back("second"); });
    runtime.Frames(40);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(Rect(panel)->anchorMin(), (Vector2{0, 0}));
}

TEST_F(PanelAnimation, FadingWithoutACanvasGroupIsSwitchedOff) {
    UIAnimation* panel = MakePanel("Panel", true);
    ASSERT_NE(panel->canvasGroup(), nullptr) << "added when the parameters are set";
    Engine::Object::DestroyImmediate(panel->canvasGroup());
    UIAnimation* bare = panel->gameObject()->AddComponent<UIAnimation>();
    // Assigning the field directly skips SetParameters, so no canvas group is added to replace the
    // one just destroyed. Both components now share one parameters object, which is why the flag
    // cleared by bare is visible through panel.
    bare->Parameters = panel->Parameters;
    int calls = 0;
    bare->Animate(false, [&](UIAnimation&) { ++calls; });
    EXPECT_FALSE(panel->Parameters->UseAlpha);
    runtime.Frames(40);
    // The slide still runs and reports, so a missing group costs only the fade.
    EXPECT_EQ(calls, 1);
}

TEST_F(PanelAnimation, AGroupReportsOnceAfterItsLastPanel) {
    Engine::GameObject* root = Engine::GameObject::Create("Group");
    auto* manager = root->AddComponent<UIAnimationManager>();
    // The longest duration sits in the middle, so a group that waited only for its first or its
    // last registered panel would report too early.
    const float durations[] = {0.2f, 0.6f, 0.4f};
    std::vector<UIAnimation*> panels;
    for (float duration : durations) {
        UIAnimation* panel = MakePanel("Panel" + std::to_string(panels.size()), false, duration);
        panel->Parameters->TargetPanel = panel;
        manager->PanelParams.push_back(panel->Parameters);
        panels.push_back(panel);
    }
    // Parameters without a panel are skipped, and do not shift the flags.
    manager->PanelParams.insert(manager->PanelParams.begin(), root->AddComponent<UIAnimationParameters>());
    // Built after the whole list is in place. Of its four entries, the one without a TargetPanel
    // is left out, which gives three.
    manager->BuildDictionary();
    ASSERT_EQ(manager->SequenceMap().size(), 3u);

    int calls = 0;
    manager->Animate(false, [&](UIAnimationManager& m) { calls += &m == manager; });
    runtime.Step(16);
    // Five steps of 100 ms end at about 0.5 s, when the 0.2 s and 0.4 s panels are done. The next
    // ten frames of 50 ms carry the group past 0.6 s.
    for (int i = 0; i < 5; ++i) runtime.Step(100);
    EXPECT_EQ(calls, 0) << "the 0.6 s panel is still moving";
    runtime.Frames(10, 50);
    EXPECT_EQ(calls, 1);
    panels[0]->OnAnimationComplete();
    EXPECT_EQ(calls, 1) << "a later completion does not report again";

    // The last argument asks for an immediate run, so the callback must come before Animate
    // returns; no frame is stepped before the check.
    manager->Animate(true, [&](UIAnimationManager&) { ++calls; }, true);
    EXPECT_EQ(calls, 2) << "an immediate run reports at once";
}

TEST_F(PanelAnimation, DirectorReportsEveryStopOfItsTimeline) {
    Engine::GameObject* object = Engine::GameObject::Create("Opening");
    auto* timeline = object->AddComponent<Engine::Timeline>();
    timeline->SetDuration(0.5f);
    auto* director = object->AddComponent<UIPlayableDirector>();
    director->Initialize();
    director->Initialize(); // once subscribed, never twice
    int stops = 0;
    director->OnComplete.AddListener([&] { ++stops; });
    timeline->Play();
    // Ten frames of 100 ms give one second, twice the timeline's length. A second subscription
    // from the repeated Initialize would make this count 2.
    runtime.Frames(10, 100);
    EXPECT_EQ(stops, 1) << "the natural end";
    timeline->Play();
    runtime.Step(100);
    // Stopped about 0.1 s into a 0.5 s timeline. The count is read with no further step, so the
    // report has to come from within Stop.
    timeline->Stop();
    EXPECT_EQ(stops, 2) << "a stop";
}

TEST_F(PanelAnimation, DirectorManagerHidesAnInactiveElementWithoutPlaying) {
    Engine::GameObject* object = Engine::GameObject::Create("Badge");
    auto* closing = object->AddComponent<Engine::Timeline>();
    auto* manager = object->AddComponent<UIPlayableDirectorManager>();
    manager->DeactivateDirector = closing;
    // An inactive object is the case where the closing timeline is skipped, so Deactivate must
    // leave it hidden without starting playback.
    object->SetActive(false);
    manager->Deactivate();
    EXPECT_FALSE(closing->IsPlaying());
    EXPECT_FALSE(object->activeSelf());

    object->SetActive(true);
    manager->Deactivate();
    EXPECT_TRUE(closing->IsPlaying());
    EXPECT_TRUE(object->activeSelf()) << "hidden only when the closing timeline stops";
    // The timeline's length is not set here; the wait allows 1.5 s for it to end, and the object
    // is hidden only then.
    runtime.Frames(15, 100);
    EXPECT_FALSE(object->activeSelf());
}

class RightToLeftText : public ::testing::Test {
protected:
    void SetUp() override {
        auto& l10n = Engine::LocalizationManager::Instance();
        l10n.Clear();
        // The term table is empty because the tests pass their text in directly. Only the language
        // list and its rightToLeft flag matter.
        ASSERT_TRUE(l10n.LoadFromJsonText(
            R"({"languages": [{"code": "en", "name": "English"}, {"code": "ar", "name": "Arabic", "rightToLeft": true}],
                "terms": {}})",
            "test"));
        label = Engine::GameObject::Create("Label")->AddComponent<Engine::Label>();
    }
    void TearDown() override { Engine::LocalizationManager::Instance().Clear(); }

    UiTests::SteppedRuntime runtime;
    Engine::Label* label = nullptr;
};

TEST_F(RightToLeftText, ReversesByCodePointOnlyForRightToLeftLanguages) {
    auto& l10n = Engine::LocalizationManager::Instance();
    ASSERT_TRUE(l10n.SetCurrentLanguage("en"));
    RichTextExtension::SetLocalizedText(label, "abc");
    EXPECT_EQ(label->text(), "abc");
    EXPECT_FALSE(label->rightToLeft());

    ASSERT_TRUE(l10n.SetCurrentLanguage("ar"));
    // Two-byte and four-byte sequences stay whole.
    RichTextExtension::SetLocalizedText(label, "\xD8\xA8\xD8\xA7 1\xF0\x9F\x90\x89");
    // Five code points come back in reverse order: two Arabic letters, a space, the digit 1 and a
    // four-byte emoji. The literal is split after \x89 because a hex escape takes every hex digit
    // that follows, so the 1 would otherwise become part of it.
    EXPECT_EQ(label->text(), "\xF0\x9F\x90\x89" "1 \xD8\xA7\xD8\xA8");
    EXPECT_TRUE(label->rightToLeft());

    ASSERT_TRUE(l10n.SetCurrentLanguage("en"));
    RichTextExtension::SetLocalizedText(label, "x");
    EXPECT_FALSE(label->rightToLeft()) << "the flag follows the language both ways";
    // There is nothing to check afterwards; the call only has to return when given no label.
    RichTextExtension::SetLocalizedText(nullptr, "ignored");
}

} // namespace
