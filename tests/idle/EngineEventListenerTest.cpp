// The engine event listener on the stepped frame loop: what each engine
// callback raises, in which order, and the framework clock it drives.
#include "idle/EngineEventListener.h"
#include "idle/TimerService.h"

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ticwork;

namespace {

// Start of the stepped clock in milliseconds. The clock test compares only distances from it, such
// as T0 + 120 after 120 ms.
constexpr int64_t T0 = 1767225600000;

using Journal = std::vector<std::string>;

// Subscribes its member functions the way services do.
class Subscriber {
public:
    // The journal is borrowed, not owned, so it has to outlive the subscriber.
    explicit Subscriber(Journal* journal) : _journal(journal) {}

    void OnUpdate(float deltaTime, float unscaledDeltaTime) { Note("update", deltaTime, unscaledDeltaTime); }
    void OnLateFrame(float deltaTime, float unscaledDeltaTime) { Note("late", deltaTime, unscaledDeltaTime); }
    void OnPhysicsStep(float fixedDeltaTime) { Note("physics", fixedDeltaTime); }
    void OnPauseChanged(bool paused) { _journal->push_back(paused ? "pause" : "resume"); }
    void OnPreTerminate() { _journal->push_back("preTerminate"); }
    void OnTerminated() { _journal->push_back("terminated"); }

    // Terminated is added before pre-terminate, the reverse of the order in which they are raised,
    // so the quit test cannot pass merely by following the order of adding.
    void SubscribeAll(IEngineEventListener& listener) {
        listener.AddOnUpdate(Engine::MakeDelegate(this, &Subscriber::OnUpdate));
        listener.AddOnLateFrame(Engine::MakeDelegate(this, &Subscriber::OnLateFrame));
        listener.AddOnPhysicsStep(Engine::MakeDelegate(this, &Subscriber::OnPhysicsStep));
        listener.AddOnPauseChanged(Engine::MakeDelegate(this, &Subscriber::OnPauseChanged));
        listener.AddOnApplicationTerminated(Engine::MakeDelegate(this, &Subscriber::OnTerminated));
        listener.AddOnPreOnApplicationTerminate(Engine::MakeDelegate(this, &Subscriber::OnPreTerminate));
    }
    // Each call makes a new delegate, so removal depends on delegates comparing equal when they
    // hold the same object and the same member function.
    void UnsubscribeAll(IEngineEventListener& listener) {
        listener.RemoveOnUpdate(Engine::MakeDelegate(this, &Subscriber::OnUpdate));
        listener.RemoveOnLateFrame(Engine::MakeDelegate(this, &Subscriber::OnLateFrame));
        listener.RemoveOnPhysicsStep(Engine::MakeDelegate(this, &Subscriber::OnPhysicsStep));
        listener.RemoveOnPauseChanged(Engine::MakeDelegate(this, &Subscriber::OnPauseChanged));
        listener.RemoveOnApplicationTerminated(Engine::MakeDelegate(this, &Subscriber::OnTerminated));
        listener.RemoveOnPreOnApplicationTerminate(Engine::MakeDelegate(this, &Subscriber::OnPreTerminate));
    }

private:
    void Note(const char* what, float a) {
        std::ostringstream text;
        // A stream prints floats with six significant digits by default, so 0.02f is noted as 0.02
        // and the journal can be compared as plain text.
        text << what << "(" << a << ")";
        _journal->push_back(text.str());
    }
    void Note(const char* what, float a, float b) {
        std::ostringstream text;
        text << what << "(" << a << "," << b << ")";
        _journal->push_back(text.str());
    }
    Journal* _journal;
};

class EngineEventListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stepped clock is set before the listener is created, so time moves only by the
        // milliseconds a test passes to Step or RunFor.
        Engine::Runtime::Instance().UseSteppedClock(T0);
        Engine::Log::SetStderrEnabled(false);
        listener = Engine::GameObject::Create("Ticwork")->AddComponent<EngineEventListener>();
        // A test may destroy the component itself. The raw pointer would then dangle, while this
        // reference gives null, which TearDown relies on.
        listenerRef = Engine::Ref<EngineEventListener>(listener);
    }
    // The listener has to go before Shutdown, because Shutdown raises the terminate handlers. Time
    // scale, pause and log output belong to the whole process and are put back for the next test.
    void TearDown() override {
        // The subscribers of a test are gone: nothing may raise to them any more.
        if (EngineEventListener* alive = listenerRef.Get())
            Engine::Object::DestroyImmediate(alive->gameObject());
        Engine::Time::SetTimeScale(1);
        Engine::Runtime::Instance().SetPaused(false);
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }

    EngineEventListener* listener = nullptr;
    Engine::Ref<EngineEventListener> listenerRef;
    Journal journal;
};

TEST_F(EngineEventListenerTest, ForwardsTheFrameCallbacksWithScaledAndUnscaledTimes) {
    Subscriber subscriber(&journal);
    subscriber.SubscribeAll(*listener);
    Engine::Time::SetTimeScale(0.5f);

    Engine::Runtime::Instance().Step(40); // one fixed step of 0.02 s at half speed

    // The 40 ms frame is 0.04 s unscaled and 0.02 s at half speed, and the scaled value comes
    // first in each pair. Physics gets only its fixed step and runs ahead of update.
    EXPECT_EQ(journal, (Journal{"physics(0.02)", "update(0.02,0.04)", "late(0.02,0.04)"}));
}

TEST_F(EngineEventListenerTest, ForwardsPauseResumeAndQuitInOrder) {
    Subscriber subscriber(&journal);
    subscriber.SubscribeAll(*listener);
    // One ordinary frame runs first and its lines are thrown away, so the comparison sees only the
    // pause and quit calls.
    Engine::Runtime::Instance().Step(10);
    journal.clear();

    Engine::Runtime::Instance().SetPaused(true);
    Engine::Runtime::Instance().SetPaused(false);
    Engine::Runtime::Instance().Shutdown();

    // Every pre-terminate handler runs before any terminate handler, whatever
    // the order they were added in.
    EXPECT_EQ(journal, (Journal{"pause", "resume", "preTerminate", "terminated"}));
}

TEST_F(EngineEventListenerTest, HandlersAreRemovedByFreshlyMadeEqualValues) {
    Subscriber first(&journal);
    Journal other;
    Subscriber second(&other);
    first.SubscribeAll(*listener);
    second.SubscribeAll(*listener);
    // The two subscribers differ only in their object, so this must take out the first one's
    // handlers and leave the second one's.
    first.UnsubscribeAll(*listener);

    // Raising on the lists directly runs no frame, so no late or physics lines appear. A single
    // terminate call raises both the pre-terminate and the terminate handlers.
    listener->events()->RaiseUpdate(0.1f, 0.1f);
    listener->events()->RaiseApplicationTerminate();

    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(other, (Journal{"update(0.1,0.1)", "preTerminate", "terminated"}));
}

TEST_F(EngineEventListenerTest, AHandlerMayChangeTheListWhileItIsCalled) {
    Subscriber late(&journal);
    // The handler is declared before it is assigned because the lambda captures it by reference
    // and needs it to remove itself.
    OnUpdateHandler self;
    self = OnUpdateHandler::FromLambda([&](float, float) {
        journal.push_back("once");
        listener->RemoveOnUpdate(self);
        listener->AddOnUpdate(Engine::MakeDelegate(&late, &Subscriber::OnUpdate));
    });
    listener->AddOnUpdate(self);

    // The handler added during this raise is not called by it. It first runs on the second raise,
    // which is why the journal has update(2,2) but no update(1,1).
    listener->events()->RaiseUpdate(1, 1);
    listener->events()->RaiseUpdate(2, 2);

    EXPECT_EQ(journal, (Journal{"once", "update(2,2)"}));
}

TEST_F(EngineEventListenerTest, TheListsOutliveTheComponent) {
    // This shared pointer keeps the handler lists alive after the component is destroyed, so
    // services can still unsubscribe later.
    std::shared_ptr<EngineEvents> events = listener->events();
    Subscriber subscriber(&journal);
    subscriber.SubscribeAll(*events);
    Engine::Object::DestroyImmediate(listener->gameObject());

    // With the component gone nothing passes the frame on, although the handlers are still in the
    // lists.
    Engine::Runtime::Instance().Step(20);
    subscriber.UnsubscribeAll(*events);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(events->UpdateHandlerCount(), 0u);
}

TEST_F(EngineEventListenerTest, TheFrameworkClockFollowsTheSystemTimeOnceStartedAndWhileNotPaused) {
    TimerService service(listener->events());
    Engine::Runtime::Instance().RunFor(100, 20);
    EXPECT_EQ(service.timestamp(), T0) << "the clock waits for the game to start";

    service.BeginUpdates();
    Engine::Runtime::Instance().Step(20);
    // The first update catches up with the system time: the 100 ms spent waiting and this frame's
    // 20 ms give 120, not just the frame's own 20.
    EXPECT_EQ(service.timestamp(), T0 + 120);
    Engine::Runtime::Instance().RunFor(60, 20);
    EXPECT_EQ(service.timestamp(), T0 + 180);

    Engine::Runtime::Instance().SetPaused(true);
    Engine::Runtime::Instance().RunFor(1000, 20);
    EXPECT_EQ(service.timestamp(), T0 + 180);

    Engine::Runtime::Instance().SetPaused(false);
    Engine::Runtime::Instance().Step(20);
    // The paused second is not lost but made up on the first frame after it: 180 + 1000 + 20 =
    // 1200.
    EXPECT_EQ(service.timestamp(), T0 + 1200);
    service.Cleanup();
}

} // namespace
