// Routines owned by components: every kind of wait ends canceled, in the frame
// its owner goes, and never runs the code after it; per-component stopping,
// enable periods, self-destroying routines, delayed calls and clones.
#include "engine/animation/Timeline.h"
#include "engine/animation/Tween.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Adds nothing of its own, so the tests see just the routine handling that every component
// inherits.
class Host : public ComponentImpl<Host> {};

// Runs `onUpdate` in the update phase, before the frame's continuations.
class Driver : public ComponentImpl<Driver> {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // The callback is taken out before it runs, so it fires once, and it may set a new
        // onUpdate without that being cleared afterwards.
        if (auto call = std::exchange(onUpdate, nullptr)) call();
    }
};

// The wait is passed as a function so that it is made inside the routine. If it ends canceled,
// control does not get past the co_await and the flag stays false.
Task<void> AwaitThenMark(std::function<Task<void>()> wait, bool* after) {
    co_await wait();
    *after = true;
}

// Counts before it waits, so starting the routine already gives 1 and each later frame adds one.
Task<void> CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

// Puts the wait one coroutine deeper, so cancellation has to pass through an inner task.
Task<void> Nested(std::function<bool()> predicate) { co_await WaitUntil(std::move(predicate)); }

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        driver = GameObject::Create("Driver")->AddComponent<Driver>();
    }
    void TearDown() override {
        // Shutdown comes before the listener is removed, so errors logged while objects are torn
        // down still fail the test. The call to front() is reached just when the list is not
        // empty.
        Runtime::Instance().Shutdown();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // Time moves by the given amount per frame, so with the default of 100 ms ten frames make one
    // second.
    static void Step(int frames = 1, int64_t ms = 100) {
        for (int i = 0; i < frames; ++i) Runtime::Instance().Step(ms);
    }
    Host* MakeHost(const std::string& name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }

    Driver* driver = nullptr;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

struct WaitCase {
    const char* name;
    // Makes the wait (called inside the routine).
    std::function<Task<void>()> wait;
    // Lets the wait finish on its own afterwards.
    std::function<void()> release;
};

struct EndCase {
    const char* name;
    std::function<void(Host*)> end;
};

TEST_F(RoutineTest, EveryWaitEndsCanceledWhenItsOwnerGoesAndTheCodeAfterItNeverRuns) {
    bool flag = false;
    int predicateCallsAfterEnd = 0;
    bool ended = false;
    auto predicate = [&] {
        if (ended) ++predicateCallsAfterEnd;
        return flag;
    };
    // These live outside the loops because the lambdas below capture them by reference; each round
    // assigns fresh objects and the same lambdas then work on those.
    Timeline* timeline = nullptr;
    float tweened = 0;
    Tween tween;
    TaskCompletionSource<void> external;

    // The timed waits last one second and their release steps 20 frames, or two seconds, well past
    // the due time. The two frame waits need no release, since stepping is enough.
    const std::vector<WaitCase> waits{
        {"Seconds", [] { return Seconds(1); }, [] { Step(20); }},
        {"SecondsRealtime", [] { return SecondsRealtime(1); }, [] { Step(20); }},
        {"NextFrame", [] { return NextFrame(); }, [] {}},
        {"EndOfFrame", [] { return EndOfFrame(); }, [] {}},
        {"WaitUntil", [&] { return WaitUntil(predicate); }, [&] { flag = true; }},
        {"timeline", [&] { return timeline->WaitForStop(); }, [&] { timeline->Stop(); }},
        {"tween", [&] { return tween.WaitForCompletion(); }, [&] { tween.Complete(); }},
        {"nested coroutine", [&] { return Nested(predicate); }, [&] { flag = true; }},
        {"WhenAll", [&] { return WhenAll(std::vector<Task<void>>{Seconds(1), WaitUntil(predicate)}); },
         [&] { flag = true; }},
        {"a task made elsewhere", [&] { return external.Task(); }, [&] { external.TrySetResult(); }},
    };
    const std::vector<EndCase> ends{
        {"DestroyImmediate(component)", [](Host* h) { Object::DestroyImmediate(h); }},
        {"DestroyImmediate(object)", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
        {"disabled", [](Host* h) { h->SetEnabled(false); }},
        {"object deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
    };
    for (const WaitCase& w : waits) {
        for (const EndCase& e : ends) {
            SCOPED_TRACE(std::string(w.name) + " / " + e.name);
            flag = false;
            ended = false;
            predicateCallsAfterEnd = 0;
            // A completed source cannot be completed again, so each round needs a new one.
            external = TaskCompletionSource<void>();
            timeline = GameObject::Create("Cutscene")->AddComponent<Timeline>();
            timeline->SetDuration(100);
            timeline->Play();
            tween = Tween::To([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 100.0f);
            Host* host = MakeHost();
            // Some endings destroy the component and leave the plain pointer dangling; the Ref can
            // still be asked whether it exists.
            Ref<Host> hostRef(host);
            bool after = false;
            Task<void> routine = host->StartRoutine(AwaitThenMark(w.wait, &after));
            ASSERT_FALSE(routine.IsCompleted());
            ASSERT_EQ(host->RoutineCount(), 1u);

            bool canceledInUpdate = false;
            // The owner ends in the update phase, ahead of this frame's continuations. A NextFrame
            // wait is due in this very frame, so the cancellation has to win over it. Reading the
            // state right after the ending shows that the cancel happens at once.
            driver->onUpdate = [&] {
                e.end(host);
                ended = true;
                canceledInUpdate = routine.IsCanceled();
            };
            Step();
            EXPECT_TRUE(canceledInUpdate) << "not canceled in the frame its owner ended";
            EXPECT_TRUE(routine.IsCanceled());
            EXPECT_FALSE(after);

            // Now the awaited thing really happens, so a continuation left behind by mistake would
            // run and set the flag.
            w.release();
            Step(3);
            EXPECT_FALSE(after) << "resumed after its owner ended";
            EXPECT_EQ(predicateCallsAfterEnd, 0) << "the wait kept polling";
            // The disabled and deactivated hosts still exist at this point and would otherwise
            // pile up over the rounds.
            if (Host* alive = hostRef.Get()) Object::DestroyImmediate(alive->gameObject());
            tween.Kill();
            Object::DestroyImmediate(timeline->gameObject());
        }
    }
}

TEST_F(RoutineTest, TheFrameIsDestroyedWhileItsOwnerStillExists) {
    // Lives in the coroutine frame, so its destructor runs when the canceled frame is torn down
    // and records whether the owner can still be reached then. Cleanup code in a routine relies on
    // that.
    struct Guard {
        Ref<Host> owner;
        bool* ownerAliveAtEnd;
        ~Guard() { *ownerAliveAtEnd = owner.Get() != nullptr; }
    };
    bool ownerAlive = false;
    Host* host = MakeHost();
    // The values come in as parameters, which are copied into the coroutine frame. Captures would
    // sit in the temporary lambda, which is gone by the time the frame is torn down.
    host->StartRoutine([](Ref<Host> owner, bool* alive) -> Task<void> {
        Guard guard{owner, alive};
        co_await Seconds(5);
    }(Ref<Host>(host), &ownerAlive));
    Step();
    Object::DestroyImmediate(host->gameObject());
    EXPECT_TRUE(ownerAlive);
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatComponentsRoutines) {
    GameObject* go = GameObject::Create("Pair");
    Host* a = go->AddComponent<Host>();
    Host* sibling = go->AddComponent<Host>();
    int aFrames = 0, siblingFrames = 0, invoked = 0;
    a->StartRoutine(CountFrames(&aFrames));
    // A delayed call is stopped along with the routines: it is due after five frames, but its
    // owner stops after one.
    a->Invoke([&] { ++invoked; }, 0.5f);
    sibling->StartRoutine(CountFrames(&siblingFrames));
    Step();
    a->StopAllRoutines();
    EXPECT_EQ(a->RoutineCount(), 0u);
    const int aAtStop = aFrames, siblingAtStop = siblingFrames;
    Step(10);
    EXPECT_EQ(aFrames, aAtStop);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(siblingFrames, siblingAtStop + 10);
    EXPECT_EQ(sibling->RoutineCount(), 1u);
}

TEST_F(RoutineTest, ReenablingStartsAFreshPeriodWhoseRoutinesRun) {
    Host* host = MakeHost();
    int oldFrames = 0, newFrames = 0;
    // Two lifetimes are compared: the routine token covers one enabled period, while the destroy
    // token lasts until the component is destroyed and so survives the disabling below.
    CancellationToken first = host->RoutineToken();
    CancellationToken lifetime = host->DestroyToken();
    host->StartRoutine(CountFrames(&oldFrames));
    Step();
    host->SetEnabled(false);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_TRUE(host->RoutineToken().IsCancellationRequested()) << "no live period while disabled";
    // Started while disabled: stopped at once, with a warning.
    int neverFrames = 0;
    // The body still runs up to its first wait before it is canceled, which is why neverFrames
    // ends at 1 and not 0.
    EXPECT_TRUE(host->StartRoutine(CountFrames(&neverFrames)).IsCanceled());

    host->SetEnabled(true);
    CancellationToken second = host->RoutineToken();
    EXPECT_FALSE(second.IsCancellationRequested());
    host->StartRoutine(CountFrames(&newFrames));
    const int oldAtRestart = oldFrames;
    Step(5);
    EXPECT_EQ(oldFrames, oldAtRestart) << "a stopped routine stays stopped";
    // One count at the start plus one for each of the five frames.
    EXPECT_EQ(newFrames, 6);
    EXPECT_EQ(neverFrames, 1);
    EXPECT_FALSE(lifetime.IsCancellationRequested());

    Object::DestroyImmediate(host->gameObject());
    EXPECT_TRUE(second.IsCancellationRequested());
    EXPECT_TRUE(lifetime.IsCancellationRequested());
}

struct SelfEndCase {
    const char* name;
    std::function<void(Host*)> end;
};

TEST_F(RoutineTest, ARoutineThatEndsItsOwnOwnerStopsAtItsNextWait) {
    const std::vector<SelfEndCase> cases{
        {"DestroyImmediate(object)", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
        {"DestroyImmediate(component)", [](Host* h) { Object::DestroyImmediate(h); }},
        {"disable", [](Host* h) { h->SetEnabled(false); }},
        {"StopAllRoutines", [](Host* h) { h->StopAllRoutines(); }},
    };
    for (const SelfEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host* host = MakeHost();
        const Ref<Host> left(host);
        bool after = false;
        // The lambda captures nothing and takes pointers instead, since the closure is gone before
        // the routine resumes.
        Task<void> routine = host->StartRoutine(
            [](Host* self, const SelfEndCase* end, bool* after) -> Task<void> {
                co_await NextFrame();
                // This ends the owner from inside the running routine. A running frame cannot be
                // destroyed under itself, so the code carries on to the next co_await and is
                // canceled there; self may already be gone by then.
                end->end(self);
                co_await NextFrame();
                *after = true;
            }(host, &c, &after));
        Step(3);
        EXPECT_TRUE(routine.IsCanceled());
        EXPECT_FALSE(after);
        if (Host* alive = left.Get()) Object::DestroyImmediate(alive->gameObject());
    }
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelayUnlessItsOwnerEndsFirst) {
    Host* host = MakeHost();
    int calls = 0;
    host->Invoke([&] { ++calls; }, 1.0f);
    // Nine frames make 900 ms, just short of the one-second delay; the tenth reaches it.
    Step(9);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    host->Invoke([&] { ++calls; }, 0);
    EXPECT_EQ(calls, 1) << "never called inside Invoke";
    Step();
    EXPECT_EQ(calls, 2);

    host->Invoke([&] { ++calls; }, 0.5f);
    Step();
    // The owner goes after 0.1 of the 0.5 seconds, and the ten frames that follow would have
    // covered the rest.
    Object::DestroyImmediate(host->gameObject());
    Step(10);
    EXPECT_EQ(calls, 2);
}

TEST_F(RoutineTest, ClonesHaveTheirOwnTokensRoutinesAndTimelineWaits) {
    GameObject* original = GameObject::Create("Original");
    Host* host = original->AddComponent<Host>();
    auto* timeline = original->AddComponent<Timeline>();
    timeline->SetDuration(100);
    timeline->Play();
    int frames = 0;
    host->StartRoutine(CountFrames(&frames));
    CancellationToken originalToken = host->RoutineToken();
    Task<void> originalStop = timeline->WaitForStop();

    // Cloned while a routine and a WaitForStop are both pending, to show that neither carries over
    // to the copy.
    GameObject* clone = GameObject::Instantiate(*original);
    Host* cloneHost = clone->GetComponent<Host>();
    auto* cloneTimeline = clone->GetComponent<Timeline>();
    ASSERT_NE(cloneHost, nullptr);
    ASSERT_NE(cloneTimeline, nullptr);
    EXPECT_EQ(cloneHost->RoutineCount(), 0u);
    cloneTimeline->Stop();
    EXPECT_FALSE(originalStop.IsCompleted()) << "the clone completed the original's waiter";

    CancellationToken cloneToken = cloneHost->RoutineToken();
    // Deactivating the original cancels its own token and stops its own timeline; the clone's
    // token has to stay live.
    original->SetActive(false);
    EXPECT_TRUE(originalToken.IsCancellationRequested());
    EXPECT_FALSE(cloneToken.IsCancellationRequested());
    EXPECT_TRUE(originalStop.IsCompletedSuccessfully()) << "deactivating stops the timeline";
    EXPECT_EQ(cloneHost->RoutineCount(), 0u);
}

} // namespace
