// The frame loop: phase order, life-cycle hooks, fixed steps, failing hooks
// and shutdown, all on the stepped clock.
#include "engine/core/FramePacing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "<label>.<Hook>" for every hook; `onUpdate` lets a test act mid-frame.
class Recorder : public ComponentImpl<Recorder> {
public:
    // The journal is borrowed and may be shared by several recorders, which makes the order
    // between objects visible. It must outlive the component, because OnDestroy still writes to
    // it.
    Recorder(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onLateUpdate;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Counted and noted before the callback, so an update that destroys objects or shuts down
        // is still recorded.
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { _journal->push_back(_label + "." + hook); }
    Journal* _journal;
    std::string _label;
};

// Has only Update: the loop must not list it for the other per-frame hooks.
class UpdateOnly : public ComponentImpl<UpdateOnly> {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Throws on every update and is never disabled by itself, so the number of logged errors tells how
// often the loop called it.
class Thrower : public ComponentImpl<Thrower> {
public:
    void Update() override { throw std::runtime_error("update failed on purpose"); }
};

// Writes to the same journal as the recorders, which places input and rendering among the
// component hooks.
class FakePlatform : public IPlatform {
public:
    FakePlatform(Journal* journal, bool headless) : _journal(journal), _headless(headless) {}
    bool IsHeadless() const override { return _headless; }
    void PollInput() override { _journal->push_back("input"); }
    void Render() override { _journal->push_back("render"); }

private:
    Journal* _journal;
    bool _headless;
};

// Runs each test on the process-wide runtime with a stepped clock, and collects log messages of
// level Error and above. Time moves only when a test steps it, so frame counts and deltas are
// exact.
class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        // Some tests cause errors on purpose; the listener still receives them while stderr stays
        // quiet.
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        // Shutdown comes first because it runs OnDisable and OnDestroy on remaining objects, which
        // write to the journal, and anything they log still reaches the listener. The listener
        // captures this fixture, so it must be removed before the fixture dies.
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // The new object is active, so unless its parent is inactive, Awake and OnEnable are already
    // in the journal when this returns. Tests that only care about frames clear the journal
    // afterwards.
    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        return GameObject::Create(label, parent)->AddComponent<Recorder>(&journal, label);
    }
    // Journal entries for one label, in order, without the label. Fixed steps
    // depend on accumulated time, so they are left out unless asked for.
    std::vector<std::string> HooksOf(const std::string& label, bool withFixed = false) const {
        std::vector<std::string> out;
        for (const auto& e : journal) {
            // Matches only at position 0, and the dot keeps label "A" from also picking up a label
            // such as "AB".
            if (e.rfind(label + ".", 0) != 0) continue;
            std::string hook = e.substr(label.size() + 1);
            if (withFixed || hook != "FixedUpdate") out.push_back(std::move(hook));
        }
        return out;
    }

    Journal journal;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

using Hooks = std::vector<std::string>;

TEST_F(FrameLoopTest, OneFrameRunsThePhasesInOrder) {
    Runtime::Instance().SetPlatform(std::make_shared<FakePlatform>(&journal, false));
    Recorder* a = Make("A");
    // Destroy is deferred: the object goes through rendering and the end-of-frame callbacks before
    // OnDisable and OnDestroy arrive.
    a->onLateUpdate = [](Recorder& self) { Object::Destroy(self.gameObject()); };
    // Posted before the step, so "next frame" is the one run below; its continuations come between
    // Update and LateUpdate.
    MainThread::PostNextFrame([this] { journal.push_back("continuation"); });
    MainThread::PostEndOfFrame([this] { journal.push_back("endOfFrame"); });
    // Drops the Awake and OnEnable entries written while the object was being built.
    journal.clear();

    Runtime::Instance().Step(20); // exactly one fixed step

    EXPECT_EQ(journal, (Hooks{"input", "A.Start", "A.FixedUpdate", "A.Update", "continuation", "A.LateUpdate",
                              "render", "endOfFrame", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(FrameLoopTest, HeadlessPlatformIsPolledButNotRendered) {
    Runtime::Instance().SetPlatform(std::make_shared<FakePlatform>(&journal, true));
    Runtime::Instance().Step(16);
    EXPECT_EQ(journal, (Hooks{"input"}));
}

TEST_F(FrameLoopTest, LifeCycleOfATreeWithAnInactiveChild) {
    Recorder* parent = Make("P");
    GameObject* childObject = GameObject::Create("C", parent->transform());
    // Deactivated before the recorder is added; otherwise AddComponent would run Awake at once.
    childObject->SetActive(false);
    Recorder* child = childObject->AddComponent<Recorder>(&journal, "C");

    EXPECT_EQ(HooksOf("P"), (Hooks{"Awake", "OnEnable"}));
    EXPECT_TRUE(HooksOf("C").empty()) << "an inactive object gets no hooks, not even Awake";

    // Two frames show that Start runs once, before the first Update, and is not repeated.
    Runtime::Instance().Step(10);
    Runtime::Instance().Step(10);
    EXPECT_EQ(HooksOf("P"), (Hooks{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
    EXPECT_TRUE(HooksOf("C").empty());

    // Activation runs Awake and OnEnable inside the call, without waiting for a frame.
    childObject->SetActive(true);
    EXPECT_EQ(HooksOf("C"), (Hooks{"Awake", "OnEnable"}));
    // The child keeps its own active flag and only its state in the hierarchy changes, so
    // reactivating the parent is enough to bring it back.
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(childObject->activeInHierarchy());
    EXPECT_TRUE(childObject->activeSelf());
    Runtime::Instance().Step(10);
    EXPECT_EQ(HooksOf("C"), (Hooks{"Awake", "OnEnable", "OnDisable"})) << "disabled before its first frame: no Start";

    // Awake is not repeated on the second activation, while the Start that never ran is still owed
    // and comes with the next frame.
    parent->gameObject()->SetActive(true);
    Runtime::Instance().Step(10);
    EXPECT_EQ(HooksOf("C"), (Hooks{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
    EXPECT_EQ(child->updates, 1);
}

TEST_F(FrameLoopTest, DisabledComponentsAreNotUpdatedAndStartWaitsForEnable) {
    Recorder* a = Make("A");
    a->SetEnabled(false);
    EXPECT_EQ(HooksOf("A"), (Hooks{"Awake", "OnEnable", "OnDisable"}));
    // Five frames pass without Update, and Start is held back too rather than run on a disabled
    // component.
    Runtime::Instance().RunFor(50, 10);
    EXPECT_EQ(a->updates, 0);
    EXPECT_FALSE(a->isActiveAndEnabled());

    a->SetEnabled(true);
    Runtime::Instance().Step(10);
    EXPECT_EQ(HooksOf("A"), (Hooks{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(FrameLoopTest, ObjectDestroyedDuringUpdateGetsNoFurtherHooksThatFrame) {
    // Update runs in the order components became enabled: killer, then victim.
    Recorder* killer = Make("K");
    Recorder* victim = Make("V");
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a raw
    // pointer would dangle.
    Ref<Recorder> victimRef = victim;
    // Gets Start out of the way, so the journal below holds only what the destroying frame causes.
    Runtime::Instance().Step(10);
    journal.clear();

    killer->onUpdate = [victimRef](Recorder&) { Object::Destroy(victimRef.Get()->gameObject()); };
    Runtime::Instance().Step(10);

    // No Update or LateUpdate for the victim: a pending Destroy already silences it, although
    // OnDestroy runs only at the end of the frame.
    EXPECT_EQ(HooksOf("V"), (Hooks{"OnDisable", "OnDestroy"}));
    EXPECT_FALSE(victimRef);
}

TEST_F(FrameLoopTest, DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame) {
    Recorder* killer = Make("K");
    Recorder* victim = Make("V");
    Ref<Recorder> victimRef = victim;
    Runtime::Instance().Step(10);
    journal.clear();

    // Destroys just the component, not its object, in the middle of the update pass. The loop has
    // to cope with an entry vanishing from the list it is walking and still give the killer its
    // LateUpdate.
    killer->onUpdate = [victimRef](Recorder&) { Object::DestroyImmediate(victimRef.Get()); };
    Runtime::Instance().Step(10);

    EXPECT_EQ(HooksOf("V"), (Hooks{"OnDisable", "OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(HooksOf("K"), (Hooks{"Update", "LateUpdate"}));
}

TEST_F(FrameLoopTest, ComponentsAddedDuringAFrameStartUpdatingTheNextFrame) {
    Recorder* spawner = Make("S");
    Runtime::Instance().Step(10);
    Recorder* spawned = nullptr;
    spawner->onUpdate = [&](Recorder& self) {
        // The guard adds the component once; without it each later Update would add another "N"
        // and repeat its hooks in the journal.
        if (spawned == nullptr) spawned = self.gameObject()->AddComponent<Recorder>(&journal, "N");
    };
    journal.clear();

    Runtime::Instance().Step(10);
    // Awake and OnEnable run inside AddComponent, but Start and the per-frame hooks wait for the
    // next frame.
    EXPECT_EQ(HooksOf("N"), (Hooks{"Awake", "OnEnable"}));
    Runtime::Instance().Step(10);
    EXPECT_EQ(HooksOf("N"), (Hooks{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(FrameLoopTest, AThrowingUpdateIsLoggedAndTheLoopGoesOn) {
    Recorder* before = Make("B");
    // Sits between the two recorders in update order, so "A" is updated only if the pass continues
    // after the exception.
    GameObject::Create("T")->AddComponent<Thrower>();
    Recorder* after = Make("A");

    Runtime::Instance().RunFor(30, 10);

    EXPECT_EQ(before->updates, 3);
    EXPECT_EQ(after->updates, 3);
    // One error for each of the three frames: a component that throws stays enabled and is called
    // again.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "update failed on purpose");
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(FrameLoopTest, OnlyTheHooksAClassHasAreListed) {
    auto* updateOnly = GameObject::Create("U")->AddComponent<UpdateOnly>();
    GameObject::Create("Plain"); // a bare transform
    // The mask is worked out from the hooks the class itself overrides, so Transform, which has
    // none, gives 0.
    EXPECT_EQ(Component::HookMaskOf<UpdateOnly>(), Component::UpdateHook);
    EXPECT_EQ(Component::HookMaskOf<Transform>(), 0);
    // Two objects and their transforms exist, yet only the one component with an Update is in the
    // list.
    EXPECT_EQ(LifeCycle::UpdateCount(), 1u);
    Runtime::Instance().RunFor(40, 10);
    EXPECT_EQ(updateOnly->updates, 4);
}

// One run of equal frames: the real length of a frame, the time scale, and the number of fixed
// steps expected in each frame.
struct FixedStepCase {
    const char* name;
    int64_t frameMs;
    float timeScale;
    std::vector<int> stepsPerFrame;
};

class FixedStepTest : public FrameLoopTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, StepsPerFrame) {
    const FixedStepCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Recorder* r = Make("R");
    std::vector<int> steps;
    size_t fixedCalls = 0;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        Runtime::Instance().Step(c.frameMs);
        steps.push_back(Runtime::Instance().FixedStepsLastFrame());
    }
    // Counts the hooks that actually arrived, as a check on the number the runtime reports; adding
    // a bool adds 0 or 1.
    for (const auto& h : HooksOf("R", true)) fixedCalls += h == "FixedUpdate";
    EXPECT_EQ(steps, c.stepsPerFrame);
    size_t expected = 0;
    for (int s : c.stepsPerFrame) expected += static_cast<size_t>(s);
    EXPECT_EQ(fixedCalls, expected);
    (void)r;
}

// Scaled time accumulates, each full 20 ms is one fixed step and the rest carries over. With 16 ms
// frames: 16 gives 0, 32 gives 1 and leaves 12, then 28, 24 and 20 give 1 each and leave nothing,
// so the pattern repeats after five frames. With 50 ms, 50 gives 2 and leaves 10, then 60 gives 3.
// At half speed a 20 ms frame adds only 10. A 1000 ms frame would need 50 steps, which the cap
// cuts short.
INSTANTIATE_TEST_SUITE_P(
    FrameLoop, FixedStepTest,
    ::testing::Values(FixedStepCase{"Frames16ms", 16, 1.0f, {0, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
                      FixedStepCase{"Frames50ms", 50, 1.0f, {2, 3, 2, 3}},
                      FixedStepCase{"Frames20ms", 20, 1.0f, {1, 1, 1}},
                      FixedStepCase{"LongFrameIsCapped", 1000, 1.0f, {Runtime::MaxFixedStepsPerFrame}},
                      FixedStepCase{"HalfSpeed", 20, 0.5f, {0, 1, 0, 1}},
                      FixedStepCase{"Paused", 50, 0.0f, {0, 0}}),
    [](const ::testing::TestParamInfo<FixedStepCase>& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, StepAdvancesTheClockAndFrameTime) {
    const int64_t utc = Clock::UtcNowMs();
    Runtime::Instance().Step(250);
    EXPECT_EQ(Clock::UtcNowMs(), utc + 250);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    // The last frame is shortened so that exactly 100 ms pass. That makes 7 frames here and 8 with
    // the first step, and leaves a final delta of 4 ms.
    Runtime::Instance().RunFor(100, 16); // 6 x 16 + 4
    EXPECT_EQ(Clock::UtcNowMs(), utc + 350);
    EXPECT_EQ(Time::frameCount(), 8);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.004f);
}

TEST_F(FrameLoopTest, RunUntilChecksAfterEachFrameAndTimesOut) {
    Recorder* r = Make("R");
    // The condition is checked after each frame, so the run ends right after the third update and
    // not one frame later.
    EXPECT_TRUE(Runtime::Instance().RunUntil([r] { return r->updates == 3; }, 1000, 10));
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FALSE(Runtime::Instance().RunUntil([] { return false; }, 100, 16));
    // A 100 ms limit at 16 ms a frame takes 7 frames, since 6 cover only 96 ms.
    EXPECT_EQ(Time::frameCount(), 3 + 7);
}

TEST_F(FrameLoopTest, PauseAndFocusReachOnlyLiveComponents) {
    Make("A");
    // Disabled but still alive, so it would show up if these messages went to every component.
    Make("D")->SetEnabled(false);
    journal.clear();
    Runtime::Instance().SetPaused(true);
    Runtime::Instance().SetFocus(false);
    Runtime::Instance().SetPaused(false);
    EXPECT_TRUE(HooksOf("D").empty());
    EXPECT_EQ(HooksOf("A"), (Hooks{"Pause", "Blur", "Resume"}));
    EXPECT_FALSE(Runtime::Instance().IsPaused());
}

TEST_F(FrameLoopTest, ShutdownLeavesNothingBehind) {
    Recorder* root = Make("R");
    Recorder* child = Make("C", root->transform());
    // Objects kept across scene loads must go at shutdown as well.
    Object::DontDestroyOnLoad(Make("K")->gameObject());
    Ref<GameObject> rootRef = root->gameObject();
    Ref<Recorder> childRef = child;
    // This callback is consumed by the step below, while the one posted after that step is still
    // waiting when shutdown begins and has to be discarded.
    MainThread::PostNextFrame([] {});
    Runtime::Instance().Step(10);
    MainThread::PostNextFrame([] {});
    Runtime::Instance().RequestQuit();
    journal.clear();

    Runtime::Instance().Shutdown();

    // Quit comes before OnDisable, so components hear of it while they are still enabled.
    EXPECT_EQ(HooksOf("R"), (Hooks{"Quit", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(HooksOf("C"), (Hooks{"Quit", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(HooksOf("K"), (Hooks{"Quit", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(LifeCycle::LiveCount(), 0u);
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    EXPECT_TRUE(GameObject::AllObjects().empty());
    // The frame counter and the quit request start over too, so a following test begins from a
    // fresh runtime.
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(Runtime::Instance().QuitRequested());
}

TEST_F(FrameLoopTest, ShutdownFromInsideAFrameWaitsForItsEnd) {
    Recorder* r = Make("R");
    // Called in mid-frame, so the teardown is put off: LateUpdate still runs, and Quit follows
    // after it. The fixture's own Shutdown then comes as a second call.
    r->onUpdate = [](Recorder&) { Runtime::Instance().Shutdown(); };
    journal.clear();
    Runtime::Instance().Step(10);
    EXPECT_EQ(HooksOf("R"), (Hooks{"Start", "Update", "LateUpdate", "Quit", "OnDisable", "OnDestroy"}));
}

TEST_F(FrameLoopTest, DelayedDestroyWaitsForScaledTime) {
    Ref<Recorder> r = Make("R");
    // The delay is in seconds: after nine 10 ms frames the object is still alive, and the tenth
    // reaches 100 ms.
    Object::Destroy(r.Get()->gameObject(), 0.1f);
    Runtime::Instance().RunFor(90, 10);
    EXPECT_TRUE(r);
    Runtime::Instance().Step(10);
    EXPECT_FALSE(r);
}

} // namespace

namespace {

// Two unchanged frames in a row are too few and three are enough, while a single changed frame
// ends idling at once. Idling can only lower the rate: a target of 3 stays 3, even though the
// state is reported as idle.
TEST(FramePacingTest, AWindowSlowsToTheIdleRateAfterUnchangedFramesAndSpeedsUpOnAChange) {
    struct Case {
        const char* name;
        std::vector<bool> frames; // changed or not, in order
        int target;
        int rate;
        bool idle;
    };
    const int idle = FramePacing::IdleFrameRate;
    const std::vector<Case> cases = {
        {"no frame reported (headless)", {}, 30, 30, false},
        {"every frame changes (an animation)", {true, true, true, true, true}, 30, 30, false},
        {"fewer unchanged frames than the threshold", {true, false, false}, 30, 30, false},
        {"enough unchanged frames", {true, false, false, false}, 30, idle, true},
        {"many unchanged frames", std::vector<bool>(100, false), 60, idle, true},
        {"a change after idling", {false, false, false, false, true}, 30, 30, false},
        {"a target below the idle rate stays", {false, false, false, false}, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pacing state is static, so without this the unchanged frames of one case would count
        // towards the next.
        FramePacing::Reset();
        double now = 0;
        // The time advances by 16 ms per reported frame and starts from zero in each case.
        for (bool changed : c.frames) FramePacing::ReportFrame(false, changed, now += 0.016);
        EXPECT_EQ(FramePacing::FrameRate(c.target), c.rate);
        EXPECT_EQ(FramePacing::IsIdle(), c.idle);
    }
    FramePacing::Reset();
}

// Uses no fixture, so it selects the stepped clock itself and ends with its own Shutdown, which is
// also the thing being tested.
TEST(FramePacingTest, UnpacedHoldsUntilTurnedOffOrTheRuntimeShutsDown) {
    Runtime::Instance().UseSteppedClock();
    EXPECT_FALSE(FramePacing::IsUnpaced());
    FramePacing::SetUnpaced(true);
    EXPECT_TRUE(FramePacing::IsUnpaced());
    Runtime::Instance().Step(16);
    EXPECT_TRUE(FramePacing::IsUnpaced()) << "frames do not end it";
    FramePacing::SetUnpaced(false);
    EXPECT_FALSE(FramePacing::IsUnpaced());
    // Turned on again so that Shutdown has something to clear, along with the unchanged frame
    // reported next.
    FramePacing::SetUnpaced(true);
    FramePacing::ReportFrame(false, false, 100);
    Runtime::Instance().Shutdown();
    EXPECT_FALSE(FramePacing::IsUnpaced()) << "a fresh runtime is paced";
    EXPECT_EQ(FramePacing::FrameRate(30), 30);
}

} // namespace
