// Tweens, sequences, timelines, animators, particles and the smoothing helpers, all
// driven by the stepped runtime.
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/PerlinNoise.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/Smoothing.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Time moves in this fixture when a test calls Step or RunFor, so values after a given number of
// milliseconds are exact enough to compare with a table.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        // Keeps the text of each message at Warning level or above. The listener captures the
        // fixture, so TearDown has to remove it before the fixture is destroyed.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Warning) warnings.push_back(text);
        });
    }
    // The runtime shuts down while the listener is still attached; only then is it removed and
    // stderr output turned back on for later tests.
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }
    // Advances the runtime by one frame of the given length, unlike RunFor, which splits a span
    // into several frames.
    static void Step(int64_t ms) { Runtime::Instance().Step(ms); }

    // Filled by the listener in SetUp. Tests that count entries after noisy preparation clear it
    // first.
    std::vector<std::string> warnings;

private:
    int _logId = 0;
};

// ---- tweens --------------------------------------------------------------------------------

TEST_F(AnimationTest, PingPongTweenValuesOverTimeMatchTheTable) {
    // Each 250 ms step is a quarter of a loop, so a linear run to 10 moves by 2.5. An odd number
    // of yoyo loops ends at the target: twelve steps later the value is 10, not 0.
    float value = 0;
    int stepCompletes = 0, completes = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++stepCompletes; })
        .OnComplete([&] { ++completes; });

    // Forward, back, forward again: three loops of one second.
    const std::vector<float> expected{2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10};
    for (size_t i = 0; i < expected.size(); ++i) {
        Step(250);
        EXPECT_NEAR(value, expected[i], 1e-4f) << "after " << (i + 1) * 250 << " ms";
    }
    // The last loop counts as a step too, so three loops give three step callbacks beside the
    // single completion.
    EXPECT_EQ(stepCompletes, 3);
    EXPECT_EQ(completes, 1);
    // One more step past the end checks that completion is not reported again and that the value
    // stays put.
    Step(250);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(Tween::ActiveCount(), 0) << "a completed tween is killed by default";
}

TEST_F(AnimationTest, RestartLoopsJumpBackToTheStart) {
    float value = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    // At exactly 1 s the value reads 0, not 4: the end of one loop is already the start of the
    // next. Sampling every 500 ms therefore alternates between 2 and 0.
    const std::vector<float> expected{2, 0, 2, 0, 2};
    for (float e : expected) {
        Step(500);
        EXPECT_NEAR(value, e, 1e-4f);
    }
    EXPECT_EQ(Tween::ActiveCount(), 1) << "endless loops never complete";
}

// One way of ending a tween. The function gets both the tween handle and the moved object, and
// uses whichever its route needs.
struct KillCase {
    const char* name;
    // Ends the tween (or its target) after half its time.
    std::function<void(Tween&, GameObject*)> kill;
};

TEST_F(AnimationTest, KilledTweensNeverComplete) {
    // The tween's target is a transform, so the first KillAll row also checks that passing the
    // object reaches tweens on its components. Each expected count of 1 relies on no tween being
    // left over from an earlier row.
    const std::vector<KillCase> cases{
        {"Kill()", [](Tween& t, GameObject*) { t.Kill(); }},
        {"KillAll(object) covers its transform", [](Tween&, GameObject* go) { EXPECT_EQ(Tween::KillAll(go), 1); }},
        {"KillAll(transform)", [](Tween&, GameObject* go) { EXPECT_EQ(Tween::KillAll(go->transform()), 1); }},
        {"KillById", [](Tween&, GameObject*) { EXPECT_EQ(Tween::KillById("mover"), 1); }},
        {"target destroyed", [](Tween&, GameObject* go) { Object::DestroyImmediate(go); }},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each row, because the last row destroys it.
        GameObject* go = GameObject::Create("Mover");
        int completes = 0, kills = 0;
        Tween tween = Tween::Move(go->transform(), {10, 0, 0}, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetId("mover")
                          .OnComplete([&] { ++completes; })
                          .OnKill([&] { ++kills; });
        Step(500);
        // Half of the 1 s has passed. The two steps that follow reach and pass the moment at which
        // the tween would have completed.
        c.kill(tween, go);
        Step(500);
        Step(500);
        EXPECT_EQ(completes, 0);
        // Every route, including destruction of the target, reports the kill exactly once.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween.IsActive());
        // Clears objects and tweens while the counters captured by the callbacks are still in
        // scope, and leaves nothing for the next row to find under the id "mover".
        Runtime::Instance().Shutdown();
    }
}

// The count of 3 covers a move and a scale, both bound to the transform, and a float tween bound
// to the object itself.
TEST_F(AnimationTest, KillAllOfAnObjectLeavesOtherTweensAlone) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    std::vector<std::string> completed;
    Tween::Move(a->transform(), {1, 0, 0}, 1).OnComplete([&] { completed.push_back("a.move"); });
    Tween::Scale(a->transform(), 2.0f, 1).OnComplete([&] { completed.push_back("a.scale"); });
    float f = 0;
    // A tween made from a getter and a setter has no object of its own; SetTarget ties it to one,
    // so that KillAll and IsTweening can find it.
    Tween::To([&] { return f; }, [&](float v) { f = v; }, 1.0f, 1).SetTarget(a).OnComplete([&] {
        completed.push_back("a.float");
    });
    Tween::Move(b->transform(), {1, 0, 0}, 1).OnComplete([&] { completed.push_back("b.move"); });
    Step(400);
    // Taken at 400 ms, partway through the move, to compare with the position long after the kill.
    const Vector3 aPosition = a->transform()->position();

    EXPECT_EQ(Tween::KillAll(a), 3);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    Runtime::Instance().RunFor(1000, 100);

    EXPECT_EQ(completed, (std::vector<std::string>{"b.move"}));
    EXPECT_EQ(a->transform()->position(), aPosition) << "killed tweens leave values where they were";
    EXPECT_EQ(b->transform()->position(), Vector3(1, 0, 0));
}

TEST_F(AnimationTest, KillFromInsideItsOwnUpdateOnTheLastFrameSuppressesCompletion) {
    float value = 0;
    int completes = 0;
    // Declared before it is assigned, because the update callback captures it by reference and
    // needs a handle to kill.
    Tween tween;
    tween = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                .OnUpdate([&] {
                    if (value >= 1) tween.Kill();
                })
                .OnComplete([&] { ++completes; });
    // A single step covers the whole 0.5 s, so the update callback sees the final value 1 and
    // kills the tween in the same frame that would complete it. The kill has to win over the
    // completion.
    Step(500);
    Step(100);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(AnimationTest, KillWithCompleteShowsTheEndAndCompletesOnce) {
    GameObject* go = GameObject::Create("Mover");
    int completes = 0;
    Tween::Move(go->transform(), {4, 2, 0}, 2.0f).OnComplete([&] { ++completes; });
    Step(100);
    // Only 100 ms of 2 s have run. Passing true makes the kill jump to the end value and fire the
    // completion before the tween goes away.
    EXPECT_EQ(Tween::KillAll(go, true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 2, 0));
    // Runs beyond the original 2 s, where a tween still scheduled would complete a second time.
    Step(3000);
    EXPECT_EQ(completes, 1);
}

TEST_F(AnimationTest, EaseCurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The middle values follow from the formulas: InQuad at 0.5 is 0.5 squared, 0.25; InOutQuad at
    // 0.25 is 2 * 0.0625 = 0.125, and at 0.75 it mirrors that to 0.875.
    const std::vector<Case> cases{
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease) << " at " << c.t;
    // Walks the enum by number, so it relies on the values from Linear to InOutBounce having no
    // gaps. An ease added outside that range would not be checked here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(Easing::Evaluate(ease, 0), 0, 1e-5f) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1), 1, 1e-5f) << Easing::Name(ease);
        // Names must convert back to the same ease, so every ease in the range needs a distinct
        // name that Parse knows.
        EXPECT_EQ(Easing::Parse(Easing::Name(ease)), ease);
    }
    // The end points alone do not show an overshoot, so the Back eases are sampled inside the
    // range, where they leave 0..1.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f), 1.0f) << "OutBack overshoots";
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f) << "InBack pulls back first";
    EXPECT_FALSE(Easing::Parse("Wobbly").has_value());
}

TEST_F(AnimationTest, ATweenEasedByACurveFollowsTheCurve) {
    // Rises past the end and settles back: values a named ease could not give.
    AnimationCurve curve({Keyframe(0, 0, 0, 3), Keyframe(0.6f, 1.2f), Keyframe(1, 1)});
    // Two tweens run side by side: one keeps the curve, the other replaces it with InQuad.
    float value = 0, renamed = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(curve);
    // A named ease set afterwards replaces the curve.
    Tween::To([&] { return renamed; }, [&](float v) { renamed = v; }, 10.0f, 1.0f).SetEase(curve).SetEase(Ease::InQuad);
    // The test needs the unchanged curve for its expectations, since the next line alters the one
    // given to the tweens.
    const AnimationCurve original = curve;
    // Had the tween kept a reference, its value at 0.6 s would be 10 * -5 = -50 instead of 12.
    curve.MoveKey(1, Keyframe(0.6f, -5)); // the tween kept its own copy

    for (int i = 1; i <= 10; ++i) {
        Step(100);
        const float t = static_cast<float>(i) / 10;
        EXPECT_NEAR(value, 10 * original.Evaluate(t), 1e-4f) << "at " << t;
        EXPECT_NEAR(renamed, 10 * Easing::Evaluate(Ease::InQuad, t), 1e-4f) << "at " << t;
    }

    float kept = 0;
    // The empty curve is set after Linear and refused with one warning. The value 5 after half the
    // time shows that Linear is still in effect.
    Tween::To([&] { return kept; }, [&](float v) { kept = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetEase(AnimationCurve());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no keys"), std::string::npos) << warnings[0];
    Step(500);
    EXPECT_NEAR(kept, 5, 1e-4f) << "a curve without keys leaves the ease as it was";
}

// The sprite starts white: halfway to (0, 0, 1, 1) its red and green are 0.5, while its blue and
// alpha do not move. Both tweens are bound to the component they drive.
TEST_F(AnimationTest, ColourAndFadeTweensDriveSpritesAndCanvasGroups) {
    auto* sprite = GameObject::Create("Gem")->AddComponent<SpriteRenderer>();
    auto* group = GameObject::Create("Panel")->AddComponent<CanvasGroup>();
    Tween::ColorTo(sprite, Color(0, 0, 1, 1), 1).SetEase(Ease::Linear);
    Tween::Fade(group, 0.0f, 1).SetEase(Ease::Linear);
    Step(500);
    EXPECT_EQ(sprite->color(), Color(0.5f, 0.5f, 1, 1));
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    EXPECT_TRUE(Tween::IsTweening(group));
    Step(500);
    EXPECT_EQ(sprite->color(), Color(0, 0, 1, 1));
    EXPECT_NEAR(group->alpha(), 0, 1e-5f);
    EXPECT_FALSE(Tween::IsTweening(group));

    // Starts from the colour the previous tween left behind. After 250 of 500 ms the alpha is 0.5
    // and the other channels are untouched.
    Tween::Fade(sprite, 0.0f, 0.5f).SetEase(Ease::Linear);
    Step(250);
    EXPECT_EQ(sprite->color(), Color(0, 0, 1, 0.5f)) << "a fade keeps the colour";
    // The tween targets the sprite component, yet the query by its game object finds it as well.
    EXPECT_TRUE(Tween::IsTweening(sprite->gameObject()));
}

// Three equal one-second tweens: one follows the time scale, one ignores it through
// SetUpdate(true), and one waits 0.5 s before it moves.
TEST_F(AnimationTest, DelayAndUnscaledTimeAgainstTheTimeScale) {
    float scaled = 0, unscaled = 0, delayed = 0;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1).SetEase(Ease::Linear);
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1).SetEase(Ease::Linear).SetUpdate(true);
    Tween::To([&] { return delayed; }, [&](float v) { delayed = v; }, 1.0f, 1).SetEase(Ease::Linear).SetDelay(0.5f);

    // With the scale at 0, 500 ms pass for the unscaled tween alone. The delay is held as well,
    // which the later checks depend on.
    Time::SetTimeScale(0);
    Step(500);
    EXPECT_FLOAT_EQ(scaled, 0) << "time scale 0 holds scaled tweens";
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(delayed, 0);

    Time::SetTimeScale(1);
    // These 500 ms bring the scaled tween to 0.5 and use up the delay exactly, so the delayed
    // tween is still at 0. The 250 ms after that give it 0.25.
    Step(500);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(delayed, 0) << "the delay ran out exactly now";
    Step(250);
    EXPECT_NEAR(delayed, 0.25f, 1e-5f);
}

// Starts a tween from inside Update, to see when it first moves.
class TweenStarter : public ComponentImpl<TweenStarter> {
public:
    float value = 0;
    bool started = false;
    void Update() override {
        // Update runs every frame; without this check a new tween on the same value would start
        // each time.
        if (started) return;
        started = true;
        Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};

// The first step runs Update, which creates the tween, but the value stays 0. The second step
// moves it by 100 ms of 1 s, to 0.1, so the frame in which a tween is made does not count towards
// its time.
TEST_F(AnimationTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    auto* starter = GameObject::Create("Starter")->AddComponent<TweenStarter>();
    Step(100);
    EXPECT_TRUE(starter->started);
    EXPECT_FLOAT_EQ(starter->value, 0);
    Step(100);
    EXPECT_NEAR(starter->value, 0.1f, 1e-5f);
}

TEST_F(AnimationTest, RelativeAndFromTweens) {
    GameObject* go = GameObject::Create("Mover");
    go->transform()->SetPosition({1, 1, 0});
    // SetRelative treats the end value as an offset from the start: (1, 1, 0) plus (2, 0, 0) ends
    // at (3, 1, 0).
    Tween::Move(go->transform(), {2, 0, 0}, 1).SetEase(Ease::Linear).SetRelative();
    Runtime::Instance().RunFor(1000, 100);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 1, 0));

    float value = 5;
    // From swaps the two ends: the value jumps to 0 at once and runs back to the 5 it held,
    // passing 2.5 at half time.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 0.0f, 1).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(value, 0) << "From shows its start at once";
    Step(500);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
}

// The call is due at 300 ms, reached exactly by the second step. The long step afterwards checks
// that it does not repeat.
TEST_F(AnimationTest, DelayedCallFiresOnceAfterItsTime) {
    int calls = 0;
    Tween::DelayedCall(0.3f, [&] { ++calls; });
    Step(200);
    EXPECT_EQ(calls, 0);
    Step(100);
    EXPECT_EQ(calls, 1);
    Step(1000);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, SettingUpAKilledTweenIsLoggedAndHarmless) {
    float value = 0;
    Tween t = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1);
    t.Kill();
    // Empties the list so that just the setters called on the dead tween are counted.
    warnings.clear();
    // The chain continues after the refused SetEase, and OnComplete warns in its turn, giving two
    // warnings.
    t.SetEase(Ease::InQuad).OnComplete([] {});
    EXPECT_EQ(warnings.size(), 2u);
    // A default-built handle refers to no tween. Setting it up adds the third warning, while Kill
    // on it stays silent.
    Tween empty;
    empty.SetLoops(2);
    empty.Kill();
    EXPECT_EQ(warnings.size(), 3u);
}

// The task is taken while the tween is still running. It is open at 100 ms of 200 and completed by
// the step that ends the tween.
TEST_F(AnimationTest, WaitForCompletionResumesWhenTheTweenEnds) {
    float value = 0;
    Tween t = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f);
    Task<void> done = t.WaitForCompletion();
    Step(100);
    EXPECT_FALSE(done.IsCompleted());
    Step(100);
    EXPECT_TRUE(done.IsCompleted());
}

// ---- sequences -----------------------------------------------------------------------------

TEST_F(AnimationTest, SequencePlaysAppendedJoinedAndInsertedPartsInOrder) {
    GameObject* go = GameObject::Create("Mover");
    std::vector<std::string> journal;
    float alpha = 1;
    Sequence s = Sequence::Create()
                     .Append(Tween::MoveX(go->transform(), 2, 1).SetEase(Ease::Linear))
                     .Join(Tween::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.5f).SetEase(Ease::Linear))
                     .Append(Tween::MoveY(go->transform(), 4, 1).SetEase(Ease::Linear).OnComplete([&] {
                         journal.push_back("y done");
                     }))
                     .InsertCallback(0.5f, [&] { journal.push_back("half"); })
                     .AppendCallback([&] { journal.push_back("end"); });
    s.OnComplete([&] { journal.push_back("complete"); });
    // The shorter joined tween adds nothing to the length: 1 s for x and its companion, plus 1 s
    // for y.
    EXPECT_FLOAT_EQ(s.Duration(), 2);

    Step(500);
    EXPECT_NEAR(go->transform()->position().x, 1, 1e-5f);
    EXPECT_NEAR(alpha, 0, 1e-5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"half"}));
    // One long step crosses from the x move into the y move. At 1.5 s the first must stand exactly
    // at its end, 2, and the second at half of 4.
    Step(1000);
    EXPECT_NEAR(go->transform()->position().x, 2, 1e-5f);
    EXPECT_NEAR(go->transform()->position().y, 2, 1e-5f) << "the second move is halfway";
    Step(500);
    EXPECT_NEAR(go->transform()->position().y, 4, 1e-5f);
    // At 2 s three things fall due in one frame, and they fire in this order: the part's own
    // completion, the callback at the end, and last the sequence's completion.
    EXPECT_EQ(journal, (std::vector<std::string>{"half", "y done", "end", "complete"}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// Stops in the middle of the first part. Neither part nor the sequence may complete afterwards,
// and the second part may not start, so its value stays 0.
TEST_F(AnimationTest, KillingASequenceKillsItsPartsWithoutCompletion) {
    int completes = 0;
    float a = 0, b = 0;
    Sequence s = Sequence::Create()
                     .Append(Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).OnComplete([&] { ++completes; }))
                     .Append(Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1).OnComplete([&] { ++completes; }));
    s.OnComplete([&] { ++completes; });
    Step(500);
    s.Kill();
    Runtime::Instance().RunFor(3000, 250);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(b, 0);
}

// After 1.5 s in total the second loop is at 0.5 s, so the value reads 0.5 again, which requires
// the part to be set back to 0 when the loop restarts.
TEST_F(AnimationTest, RestartingSequenceResetsItsPartsEachLoop) {
    float a = 0;
    int halfway = 0;
    Sequence::Create()
        .Append(Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).SetEase(Ease::Linear))
        .InsertCallback(0, [&] { ++halfway; })
        .SetLoops(2, LoopType::Restart);
    Step(500);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Step(1000);
    EXPECT_NEAR(a, 0.5f, 1e-5f) << "second loop, halfway again";
    EXPECT_EQ(halfway, 2) << "a callback at 0 fires once per loop";
}

// ---- timeline ------------------------------------------------------------------------------

class TimelineTest : public AnimationTest {
protected:
    // Builds a timeline whose events all write to one journal, so tests can check their order. The
    // listeners capture the fixture, which outlives them: TearDown shuts the runtime down before
    // the fixture is destroyed.
    Timeline* Make(float duration, TimelineWrapMode mode = TimelineWrapMode::None) {
        auto* t = GameObject::Create("Cutscene")->AddComponent<Timeline>();
        t->SetDuration(duration);
        t->SetWrapMode(mode);
        t->played += [this](Timeline&) { journal.push_back("played"); };
        // Records the frame number and the timeline's time at that moment. Tests compare the
        // beginning of this line, not the formatted time at its end.
        t->stopped += [this](Timeline& tl) { journal.push_back("stopped@" + std::to_string(Time::frameCount()) + " t=" + std::to_string(tl.time())); };
        t->signalled += [this](Timeline&, const std::string& name) { journal.push_back(name); };
        return t;
    }
    std::vector<std::string> journal;
};

TEST_F(TimelineTest, StoppedFiresAtTheNaturalEnd) {
    Timeline* t = Make(1.0f);
    t->AddMarker(0.0f, "begin");
    t->AddMarker(0.5f, "middle");
    t->Play();
    // The marker at time 0 is not fired by Play itself; it comes with the first step.
    EXPECT_EQ(journal, (std::vector<std::string>{"played"}));
    Runtime::Instance().RunFor(900, 100);
    EXPECT_EQ(journal, (std::vector<std::string>{"played", "begin", "middle"}));
    EXPECT_TRUE(t->IsPlaying());
    // The tenth step of 100 ms reaches the full second. The journal then holds the play, two
    // markers and one stop.
    Step(100);
    ASSERT_EQ(journal.size(), 4u);
    // rfind with position 0 finds the text only at the very start, so this is a prefix test. The
    // trailing space keeps frame 10 apart from frames such as 100.
    EXPECT_EQ(journal[3].rfind("stopped@10 ", 0), 0u) << journal[3];
    EXPECT_EQ(t->state(), TimelineState::Stopped);
    // A timeline that ends without wrapping goes back to 0 and does not stay at its duration.
    EXPECT_DOUBLE_EQ(t->time(), 0);
    Runtime::Instance().RunFor(1000, 100);
    EXPECT_EQ(journal.size(), 4u) << "stopped fires once";
}

// Of three Stop calls in the first half only the one on a running timeline is reported, so the
// journal holds one play and one stop.
TEST_F(TimelineTest, StopFiresStoppedOnceAndOnlyWhenRunning) {
    Timeline* t = Make(5.0f);
    t->Stop();
    EXPECT_TRUE(journal.empty()) << "stopping a stopped timeline says nothing";
    t->Play();
    Step(1000);
    EXPECT_NEAR(t->time(), 1.0, 1e-6);
    t->Stop();
    t->Stop();
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].rfind("stopped@", 0), 0u);
    EXPECT_DOUBLE_EQ(t->time(), 0);

    t->Play();
    // Pausing keeps the timeline active, so the Stop that follows still has something to end and
    // reports it.
    t->Pause();
    t->Stop();
    EXPECT_EQ(journal.back().rfind("stopped@", 0), 0u) << "a paused timeline stops too";
}

// The middle 500 ms pass while paused and add nothing, so three steps of 500 ms bring the time to
// 1.0, not 1.5.
TEST_F(TimelineTest, PauseHoldsTimeAndResumeGoesOn) {
    Timeline* t = Make(2.0f);
    t->Play();
    Step(500);
    t->Pause();
    Step(500);
    EXPECT_NEAR(t->time(), 0.5, 1e-6);
    t->Resume();
    Step(500);
    EXPECT_NEAR(t->time(), 1.0, 1e-6);
}

TEST_F(TimelineTest, LoopingTimelineRepeatsMarkersAndNeverStops) {
    Timeline* t = Make(1.0f, TimelineWrapMode::Loop);
    t->AddMarker(0.25f, "beat");
    t->Play();
    Runtime::Instance().RunFor(3000, 100);
    // Steps of 100 ms do not land on 0.25; the marker fires when a step crosses it, from 0.2 to
    // 0.3, once in each of the three loops.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "beat"), 3);
    EXPECT_TRUE(t->IsPlaying());
}

TEST_F(TimelineTest, ActivationAndCodeClipsFollowTheTime) {
    Timeline* t = Make(2.0f, TimelineWrapMode::Hold);
    GameObject* prop = GameObject::Create("Prop");
    t->AddActivation(prop, 0.5f, 1.5f);
    std::vector<float> progress;
    t->AddClip(1.0f, 0.5f, [&](float p) { progress.push_back(p); });
    t->Play();
    // Play already applies the state at time 0, before any step, so the prop is switched off until
    // its span begins at 0.5 s.
    EXPECT_FALSE(prop->activeSelf());
    Step(500);
    EXPECT_TRUE(prop->activeSelf());
    Step(750);
    // At 1.25 s the clip that starts at 1.0 and lasts 0.5 has done (1.25 - 1.0) / 0.5 = 0.5. The
    // callback receives this share, not seconds.
    EXPECT_EQ(progress, (std::vector<float>{0.5f}));
    // This step jumps from 1.25 s past the clip's end at 1.5 s and the timeline's end at 2.0 s.
    // The clip still gets a final 1.0, so code in it can rely on seeing its end state.
    Step(1000);
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f})) << "a clip left behind shows its end once";
    EXPECT_TRUE(t->IsPlaying()) << "Hold stays at the end";
    EXPECT_DOUBLE_EQ(t->time(), 2.0);
}

// ---- animator ------------------------------------------------------------------------------

class Recorder : public StateMachineBehaviour {
public:
    // The journal pointer is borrowed from the test fixture, so the fixture's list has to outlive
    // the recorder's callbacks.
    explicit Recorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { _journal->push_back("enter " + s.name); }
    // Updates are counted and not written to the journal, which keeps the order of enter, exit and
    // state changes easy to compare.
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { _journal->push_back("exit " + s.name); }
    int updates = 0;

private:
    std::vector<std::string>* _journal;
};

// The controller the animator tests share. Attack leaves through its exit time of 1, one full
// length of 0.5 s, and not through a condition. Idle to Run needs both of its conditions, and the
// transition from Any makes Fly reachable from every other state. A parameter without a default
// starts at zero, as Speed shows after a rebind.
constexpr const char* DragonController = R"({
  "_parameters": [{"_name": "Attack", "_type": "Trigger"}, {"_name": "Flying", "_type": "Bool"},
                  {"_name": "Speed", "_type": "Float"}, {"_name": "Level", "_type": "Int", "_default": 1}],
  "_states": [{"_name": "Idle", "_length": 1, "_loop": true, "_events": [{"_time": 0.5, "_name": "Blink"}]},
              {"_name": "Attack", "_length": 0.5},
              {"_name": "Fly", "_length": 2, "_loop": true},
              {"_name": "Run", "_length": 1, "_loop": true}],
  "_defaultState": "Idle",
  "_transitions": [
    {"_from": "Any", "_to": "Fly", "_conditions": [{"_parameter": "Flying", "_mode": "If"}]},
    {"_from": "Idle", "_to": "Attack", "_conditions": [{"_parameter": "Attack", "_mode": "If"}]},
    {"_from": "Idle", "_to": "Run", "_conditions": [{"_parameter": "Speed", "_mode": "Greater", "_threshold": 0.5},
                                                   {"_parameter": "Level", "_mode": "Equals", "_threshold": 1}]},
    {"_from": "Attack", "_to": "Idle", "_hasExitTime": true, "_exitTime": 1},
    {"_from": "Fly", "_to": "Idle", "_conditions": [{"_parameter": "Flying", "_mode": "IfNot"}]}]
})";

// Adds a journal of state changes and animation events, which appear in it in the order they fire.
class AnimatorTest : public AnimationTest {
protected:
    // Creates an animator on the shared controller. It uses EXPECT and not ASSERT because ASSERT
    // returns without a value and so cannot be used in a function that returns a pointer.
    Animator* Make() {
        AnimatorControllerData data;
        auto parsed = Json::FromJson(data, Json::Value::parse(DragonController));
        EXPECT_TRUE(parsed.ok) << parsed.error;
        auto* animator = GameObject::Create("Dragon")->AddComponent<Animator>();
        EXPECT_TRUE(animator->SetController(data));
        // A change is written as "from->to". The listeners are attached after the controller is
        // set, so entering the default state leaves no entry.
        animator->stateChanged += [this](Animator&, const std::string& from, const std::string& to) {
            journal.push_back(from + "->" + to);
        };
        animator->animationEvent += [this](Animator&, const std::string& name) { journal.push_back(name); };
        return animator;
    }
    std::vector<std::string> journal;
};

// The trigger is consumed by the transition it causes. Were it still set on the return to Idle,
// the 400 ms that follow would start a second attack.
TEST_F(AnimatorTest, TriggerMovesToItsStateOnceAndExitTimeReturns) {
    Animator* a = Make();
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Attack");
    Step(100);
    EXPECT_EQ(a->currentState(), "Attack");
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Attack"));
    // The step that entered Attack added no time to it, so these 400 ms bring the state to 0.4 s.
    // The next 100 ms reach 0.5 s and the exit time.
    Step(400);
    EXPECT_EQ(a->currentState(), "Attack") << "0.4 of a 0.5 s state";
    Step(100);
    EXPECT_EQ(a->currentState(), "Idle");
    Runtime::Instance().RunFor(400, 100);
    EXPECT_EQ(a->currentState(), "Idle") << "the trigger was used up";
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle->Attack", "Attack->Idle"}));
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateAndParameters) {
    Animator* a = Make();
    a->SetTrigger("Attack");
    a->SetInteger("Level", 4);
    a->SetFloat("Speed", 2.0f);
    Step(100);
    ASSERT_EQ(a->currentState(), "Attack");
    // Sets the trigger again while Attack is playing, where no transition uses it, so it is still
    // pending when the rebind comes.
    a->SetTrigger("Attack");
    a->Rebind();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.0f);
    // Level returns to its declared default of 1, not to 0, while Speed has no default and returns
    // to 0.
    EXPECT_EQ(a->GetInteger("Level"), 1);
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
    // A trigger that survived the rebind would take Idle to Attack in this step.
    Step(100);
    EXPECT_EQ(a->currentState(), "Idle") << "the pending trigger went with the rebind";

    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    // Without a controller there is nothing to reset, and the call must simply pass.
    bare->Rebind();
    EXPECT_FALSE(bare->HasController());
}

TEST_F(AnimatorTest, ParameterConditionsAndAnyStateTransitions) {
    Animator* a = Make();
    // Level is already 1 by default, so Speed decides alone here: exactly 0.5 does not exceed the
    // threshold of 0.5.
    a->SetFloat("Speed", 0.5f);
    Step(100);
    EXPECT_EQ(a->currentState(), "Idle") << "Greater is strict";
    a->SetFloat("Speed", 0.6f);
    a->SetInteger("Level", 2);
    Step(100);
    EXPECT_EQ(a->currentState(), "Idle") << "every condition must hold";
    // Speed is still 0.6 from before, so restoring Level makes both conditions true at once.
    a->SetInteger("Level", 1);
    Step(100);
    EXPECT_EQ(a->currentState(), "Run");
    a->SetBool("Flying", true);
    Step(100);
    EXPECT_EQ(a->currentState(), "Fly");
    // Flying is still true, so the transition from Any matches again. The journal must not gain a
    // Fly->Fly entry.
    Step(100);
    EXPECT_EQ(journal.back(), "Run->Fly") << "an any-state transition does not re-enter its own state";
    a->SetBool("Flying", false);
    Step(100);
    // Speed and Level still satisfy the transition to Run, yet the animator stands in Idle: one
    // step took one transition.
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, BehavioursSeeEnterUpdateExitAndEventsFireEachLoop) {
    Animator* a = Make();
    auto recorder = std::make_shared<Recorder>(&journal);
    a->AddBehaviour("Attack", recorder);
    // Play switches at once, without waiting for a step. The behaviour's enter comes before the
    // stateChanged event, and no exit of Idle appears because the recorder belongs to Attack
    // alone.
    a->Play("Attack");
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Attack", "Idle->Attack"}));
    Runtime::Instance().RunFor(500, 100);
    // Five steps of 100 ms fill the 0.5 s state. The step that leaves it still counts as an
    // update, and the exit comes before the state change is announced.
    EXPECT_EQ(recorder->updates, 5);
    EXPECT_EQ(journal.back(), "Attack->Idle");
    EXPECT_EQ(journal[journal.size() - 2], "exit Attack");
    // The lookup by type gives back the very object that was added, as a plain pointer.
    EXPECT_EQ(a->GetBehaviour<Recorder>(), recorder.get());

    journal.clear();
    Runtime::Instance().RunFor(2600, 100);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Blink"), 3) << "at 0.5, 1.5 and 2.5 s of a looping state";
}

TEST_F(AnimatorTest, BadDataAndUnknownNamesAreLoggedNotFatal) {
    Animator* a = Make();
    warnings.clear();
    a->SetTrigger("Roar");
    a->SetBool("Attack", true);
    a->Play("Sleep");
    // One warning for each call: a trigger that does not exist, a bool set on a parameter that is
    // a trigger, and a state that does not exist.
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(a->currentState(), "Idle");

    // The smallest controller with a broken link: one state and a transition to a name that is not
    // among the states.
    AnimatorControllerData bad;
    bad._states.push_back({});
    bad._states.back()._name = "Only";
    bad._transitions.push_back({});
    bad._transitions.back()._from = "Only";
    bad._transitions.back()._to = "Missing";
    std::string error;
    EXPECT_FALSE(bad.Validate(error));
    // The error text names the unknown state, so a data author can find the faulty transition.
    EXPECT_NE(error.find("Missing"), std::string::npos) << error;
    // SetController refuses the data as a whole; the animator goes on with its old controller and
    // in its old state.
    EXPECT_FALSE(a->SetController(bad));
    EXPECT_EQ(a->currentState(), "Idle") << "a refused controller leaves the old one";
}

// ---- particles -----------------------------------------------------------------------------

TEST_F(AnimationTest, ParticlesBurstEmitAndStop) {
    GameObject* go = GameObject::Create("Sparks");
    // Inactive while the component is added and its public fields are set, so that none of the
    // defaults, such as playing on awake, take effect first.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->_playOnAwake = false;
    ps->_loop = false;
    ps->_duration = 1;
    ps->_burstCount = 5;
    ps->_emissionRate = 10;
    ps->_startLifetime = 0.5f;
    int stops = 0;
    ps->stopped += [&](ParticleSystem&) { ++stops; };
    go->SetActive(true);
    EXPECT_FALSE(ps->IsPlaying());

    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    Step(100);
    // Five from the burst plus 10 per second over 0.1 s, which is one more.
    EXPECT_EQ(ps->particleCount(), 6) << "the burst and one emitted";
    // At 1.0 s the single cycle is over, but particles emitted in the last 0.5 s are still within
    // their lifetime. Emitting and playing therefore have to be asked separately.
    Step(900);
    EXPECT_FALSE(ps->IsEmitting()) << "a non-looping cycle ended";
    EXPECT_TRUE(ps->IsPlaying()) << "its particles still live";
    // Half a second later even the youngest particle has expired. The system then stops, and by
    // now it has reported that once.
    Step(500);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(stops, 1);

    // The cap cuts a request for 10 down to 3. Emit also works while the system is not playing.
    ps->_maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Play();
    // Passing true removes the live particles too, so playing ends at once, without waiting for
    // them to expire, and a second stop is reported.
    ps->Stop(true);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(stops, 2);
}

TEST_F(AnimationTest, LoopingParticlesBurstEveryCycleAndFall) {
    auto* ps = GameObject::Create("Fountain")->AddComponent<ParticleSystem>();
    ps->_duration = 0.5f;
    ps->_burstCount = 2;
    // No steady emission and a lifetime far longer than the run, so the particle count is simply
    // two for each cycle.
    ps->_emissionRate = 0;
    ps->_startLifetime = 10;
    ps->_startSpeed = 0;
    ps->_gravity = 10;
    Step(100); // plays on awake; its first frame
    // With the first step this makes 1.4 s. Cycles of 0.5 s begin at 0, 0.5 and 1.0 s, giving
    // three bursts and six particles.
    Runtime::Instance().RunFor(1300, 100);
    EXPECT_EQ(ps->cyclesStarted(), 3);
    EXPECT_EQ(ps->particleCount(), 6);
    // The oldest particle starts without speed, so gravity alone carries it down. After more than
    // a second at 10 units per second squared it is well below -1.
    EXPECT_LT(ps->particles().front().position.y, -1.0f);
}

// ---- curves, smoothing, noise --------------------------------------------------------------

TEST(AnimationCurveTest, EvaluatesKeysTangentsAndWrapModes) {
    // The line through (0, 0) and (2, 4) gives 1 at 0.5. Outside its keys the curve holds the
    // nearest end value, 0 or 4.
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(-1), 0, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(3), 4, 1e-5f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "flat start";

    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop._postWrapMode = CurveWrapMode::Loop;
    // At 1.25 the curve is a quarter into its second pass: looping reads this as 0.25, ping-pong
    // runs backwards and reads 0.75.
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-5f);
    loop._postWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-5f);

    AnimationCurve stepped;
    // A curve without keys evaluates to 0 and does not fail.
    EXPECT_EQ(stepped.Evaluate(3), 0);
    // The infinite tangent turns the segment after this key into a step: the value stays 1 up to
    // the next key and becomes 5 exactly there.
    stepped.AddKey(Keyframe(0, 1, 0, Mathf::Infinity));
    stepped.AddKey(1, 5);
    // A key at a time already taken is refused with -1. The final check of 5 at time 1 shows that
    // the first key's value was kept.
    EXPECT_EQ(stepped.AddKey(1, 7), -1) << "one key per time";
    EXPECT_NEAR(stepped.Evaluate(0.9f), 1, 1e-6f);
    EXPECT_NEAR(stepped.Evaluate(1), 5, 1e-6f);
}

TEST(SmoothingTest, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    // The velocity is passed by reference and carries over from call to call; resetting it between
    // steps would lose the smoothing.
    float value = 0, velocity = 0;
    float highest = 0;
    // 200 steps of 0.02 s make 4 s, many times the smooth time of 0.3 s, so the value should have
    // settled by the end.
    for (int i = 0; i < 200; ++i) {
        value = Smoothing::SmoothDamp(value, 10, velocity, 0.3f, Smoothing::NoLimit, 0.02f);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(value, 10, 1e-3f);
    EXPECT_LE(highest, 10.0f);

    Vector2 v2{0, 0}, vel2{};
    // The distance is 5, but at a maximum speed of 1 a step of 0.1 s may cover 0.1 at most. The
    // limit applies to the length of the vector, not to each axis.
    v2 = Smoothing::SmoothDamp(v2, Vector2{3, 4}, vel2, 1, 1, 0.1f);
    EXPECT_LE(v2.magnitude(), 0.1f + 1e-4f) << "max speed 1 over 0.1 s";
}

TEST(PerlinNoiseTest, RepeatableBoundedAndSmooth) {
    EXPECT_FLOAT_EQ(PerlinNoise::Noise(3.7f, 1.2f), PerlinNoise::Noise(3.7f, 1.2f));
    // The signed noise is 0 at whole-number coordinates, and the result is shifted to the range 0
    // to 1, so 0 becomes 0.5.
    EXPECT_FLOAT_EQ(PerlinNoise::Noise(4, 7), 0.5f) << "zero at lattice points";
    float previous = PerlinNoise::Noise(0.0f, 0.5f);
    // Guards against a function that returns a constant, which would pass the range and smoothness
    // checks below.
    bool varies = false;
    for (int i = 1; i < 400; ++i) {
        const float v = PerlinNoise::Noise(i * 0.01f, 0.5f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        // Neighbouring samples are 0.01 apart, so a difference of 0.05 or more would mean a jump,
        // for instance at the border between two lattice cells.
        EXPECT_LT(std::fabs(v - previous), 0.05f) << "at " << i * 0.01f;
        varies = varies || std::fabs(v - 0.5f) > 0.05f;
        previous = v;
    }
    EXPECT_TRUE(varies);
    // An input that is not a number gives the middle value, so NaN does not spread into whatever
    // uses the noise.
    EXPECT_EQ(PerlinNoise::Noise(NAN, 1), 0.5f);
}

} // namespace

// The list follows the order of the parameters in the controller's JSON, not the alphabet: Attack,
// Flying, Speed, Level.
TEST_F(AnimatorTest, ParametersAreListedWithTheirKindsInControllerOrder) {
    Animator* a = Make();
    const std::vector<AnimatorParameterInfo> list = a->parameters();
    // Checked with ASSERT because the loop below indexes the list by position.
    ASSERT_EQ(list.size(), 4u);
    const std::vector<std::pair<std::string, AnimatorParameterType>> expected = {
        {"Attack", AnimatorParameterType::Trigger},
        {"Flying", AnimatorParameterType::Bool},
        {"Speed", AnimatorParameterType::Float},
        {"Level", AnimatorParameterType::Int}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[i].name, expected[i].first);
        EXPECT_EQ(list[i].type, expected[i].second) << list[i].name;
    }
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    // An animator without a controller has an empty list, so callers can loop over it without
    // asking first.
    EXPECT_TRUE(bare->parameters().empty());
}
