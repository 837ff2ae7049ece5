// Running actions, the user module's input buffer, the CPU module's fuzzy choice and the
// unit's gate on the module.
#include "gameplay/ActionModuleCPU.h"
#include "gameplay/ActionModuleNetwork.h"
#include "gameplay/ActionModuleUser.h"

#include "tests/gameplay/MotionTestSupport.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/IActiveGameplayParams.h"
#include "kernel/NetworkService.h"

#include "engine/core/GameObject.h"
#include "engine/net/UdpTransport.h"

#include <memory>

using namespace Brasswick::Core::Gameplay;
using Cindervale::ActionEnum;
using A = ActionEnum::eAction;

namespace {

using Brasswick::Core::GestureBase;
using Brasswick::Core::HeadingData;
using Brasswick::Core::InputService;
using Brasswick::Core::InputTunableAsset;

// The tests set these fields directly. The module pointer is not owned and stays null unless a
// test needs others to reach the module through its unit.
class FakeUnit : public IActionUnit {
public:
    Engine::Vector3 position;
    ActionModuleBase* module = nullptr;
    HeadingData::eCompassHeading heading = HeadingData::eCompassHeading::East;
    Engine::Vector3 ActionPosition() const override { return position; }
    ActionModuleBase* UnitActionModule() const override { return module; }
    HeadingData::eCompassHeading ActionHeading() const override { return heading; }
};

// A recogniser whose completion the test decides; it requests its tunable's action and
// remembers the heading it was asked about.
class ScriptedGesture : public GestureBase {
public:
    ScriptedGesture(Engine::GameObject* holder, A action) {
        // The tunable is a component of the holder and is only referenced from the gesture, so the
        // holder has to stay alive while the gesture is in use.
        auto* tunable = holder->AddComponent<InputTunableAsset>();
        tunable->ActionType = static_cast<int32_t>(action);
        TunableAsset = Engine::Ref<InputTunableAsset>(tunable);
    }
    bool completing = false;
    eCompassHeading askedFor = eCompassHeading::None;
    bool CheckComplete(eCompassHeading heading) override {
        askedFor = heading;
        return completing;
    }
};

// The commanders a network link assigns control types to.
class TwoCommanders : public Engine::ComponentImpl<TwoCommanders, Brasswick::Core::BaseBehaviour>,
                      public Brasswick::Core::IActiveGameplayParams {
public:
    // Two entries, so indices 0 and 1 are valid. Any other index makes at() throw in
    // SetCommanderControlType instead of writing past the end.
    std::vector<Commander> commanders = std::vector<Commander>(2);
    // Returns a copy, so changing the result does not touch the commanders. Control types have to
    // go through the setter.
    std::vector<Commander> ActiveCommanders() const override { return commanders; }
    void SetCommanderControlType(size_t index, int32_t controlType) override {
        commanders.at(index).controlType = controlType;
    }
};
ENGINE_CLASS(TwoCommanders, Brasswick::Core::BaseBehaviour, Brasswick::Core::IActiveGameplayParams);

class ActionModules : public SteppedWorld {};

} // namespace

TEST_F(ActionModules, RunningActionsAreCountedCompletedAndAged) {
    // Actions are bit flags that can be combined: 528 is 512 + 16. The number matters beyond this
    // process, as actions are sent over the network link as integers.
    EXPECT_EQ(static_cast<int>(A::Eat | A::Full), 528);
    EXPECT_NE((A::Eat | A::Full) & A::Full, A::None);
    FakeUnit unit;
    ActionModuleBase module;
    module.Initialize(&unit);
    EXPECT_FLOAT_EQ(module.ActiveDamageOutput, 1);
    ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};

    // Starting None adds no entry, whereas starting the same action twice below adds two, each
    // with its own consecutive id.
    module.ActionStarted(A::None);
    EXPECT_TRUE(module.ActiveActions.empty());
    module.ActionStarted(A::Fly);
    module.ActionStarted(A::Fly);
    ASSERT_EQ(module.ActiveActions.size(), 2u);
    EXPECT_EQ(module.ActiveActions[1].InstanceId, module.ActiveActions[0].InstanceId + 1);

    struct Probe {
        A query;
        bool expected;
    };
    // A query matches if it shares at least one flag with a running action: Idle | Fly finds the
    // running Fly, Idle alone does not, and None has no flag to share.
    for (const Probe& p : {Probe{A::Idle | A::Fly, true}, Probe{A::Fly, true}, Probe{A::Idle, false},
                           Probe{A::None, false}})
        EXPECT_EQ(module.HasActiveAction(p.query), p.expected) << static_cast<int>(p.query);

    module.ActionCompleted(A::Eat); // nothing runs it
    // Completion marks only the oldest of the two Fly entries and leaves it in the list. The
    // update that follows removes it.
    module.ActionCompleted(A::Fly);
    EXPECT_TRUE(module.ActiveActions[0].Completed);
    EXPECT_FALSE(module.ActiveActions[1].Completed);
    module.UpdateModule(params);
    ASSERT_EQ(module.ActiveActions.size(), 1u);
    // Ids start at 0, so id 1 is the second Fly. It has aged by one frame in the same update that
    // dropped the first.
    EXPECT_EQ(module.ActiveActions[0].InstanceId, 1);
    EXPECT_EQ(module.ActiveActions[0].ActiveFrames, 1);
    EXPECT_EQ(module.GetActiveActions(), A::Fly);
}

TEST_F(ActionModules, AGestureStaysRequestedForTheInputBufferAndANewOneReplacesIt) {
    auto* holder = Engine::GameObject::Create("Input");
    auto* input = holder->AddComponent<InputService>();
    auto swipeShared = std::make_shared<ScriptedGesture>(holder, A::Fly);
    auto tapShared = std::make_shared<ScriptedGesture>(holder, A::Eat);
    // These references point to the very objects the input service holds, so changing them scripts
    // what the module sees on its next update.
    ScriptedGesture& swipe = *swipeShared;
    ScriptedGesture& tap = *tapShared;
    input->Gestures = {{swipeShared, tapShared}, {}};
    FakeUnit unit;
    ActionModuleUser module;
    module.SetInputService(Engine::Ref<InputService>(input));
    module.Initialize(&unit);
    EXPECT_EQ(module.OpponentReactionType, ActionEnum::eReaction::Hit);
    ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};

    // Frames of 60 ms: the swipe completes in frames 1 to 3, then stops.
    std::vector<A> requested;
    // The instance id tells one recognition from the next. It stays 1 for the whole loop, so the
    // completing frames count as one swipe that goes on.
    swipe.GestureInstanceId = 1;
    for (int frame = 1; frame <= 10; ++frame) {
        swipe.completing = frame <= 3;
        Step(60);
        module.UpdateModule(params);
        requested.push_back(module.RequestedAction);
    }
    // Requested through frame 3 and up to 0.25 s after it (frames 4..6, 0.18 s later), then None.
    const std::vector<A> expected = {A::Fly, A::Fly, A::Fly, A::Fly, A::Fly, A::Fly,
                                     A::None, A::None, A::None, A::None};
    // The buffer is refilled on each completing frame and the step is taken off in that same
    // update. Frame 3 therefore leaves 0.25 - 0.06 = 0.19 s, frames 4 to 6 leave 0.13, 0.07 and
    // 0.01, and frame 7 runs out although it is only 0.24 s after the last completion.
    EXPECT_EQ(requested, expected);
    EXPECT_EQ(swipe.askedFor, HeadingData::eCompassHeading::East); // completion asked for the unit's heading

    // A new recognition of another gesture replaces the queued action and restarts the buffer.
    swipe.GestureInstanceId = 2;
    swipe.completing = true;
    Step(50);
    module.UpdateModule(params);
    swipe.completing = false;
    // By now 0.25 - 0.05 - 0.1 = 0.1 s is left of the second swipe, so Fly is still queued when
    // the tap arrives.
    Step(100);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::Fly);
    tap.GestureInstanceId = 1;
    tap.completing = true;
    Step(60);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::Eat);
    // A full buffer less this one step, 0.19 s. Had the tap taken over the swipe's remaining time,
    // only 0.04 s would be left.
    EXPECT_NEAR(module.Queued().RemainingTimeInQueue, ActionModuleUser::InputBufferTime - 0.06f, 1e-5);
}

TEST_F(ActionModules, TheCpuModuleScoresNoneAndADyingOpponentScoresTen) {
    FakeUnit fighter, opponent;
    ActionModuleCPU module;
    ActionModuleBase opponentModule;
    // Both directions are linked, because the evaluation gets only units and reaches running
    // actions and reactions through their modules.
    fighter.module = &module;
    opponent.module = &opponentModule;
    // A 3-4-5 triangle from the fighter at the origin, hence the distance of 5 below.
    opponent.position = {3, 4, 0};
    module.Initialize(&fighter);
    ActionModuleBase::ActionModuleUpdateParams params{&fighter, {&opponent}};
    Step(100);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::None);

    Brasswick::Core::AI::FuzzyActionNone none;
    Brasswick::Core::AI::FuzzyActionBase::FuzzyEvaluationParameters eval{&fighter, {&opponent}};
    EXPECT_FLOAT_EQ(Brasswick::Core::AI::FuzzyActionBase::DistToClosestOpponent(eval), 5);
    none.Evaluate(eval);
    // The score is 1 less the idle seconds: 0.9 after the first 100 ms step and 0.8 after the
    // second.
    EXPECT_NEAR(none.CurrentEvaluationValue, 0.9f, 1e-4);
    // The idle time grows while the fighter runs nothing and resets once it runs an action.
    Step(100);
    none.Evaluate(eval);
    EXPECT_NEAR(none.CurrentEvaluationValue, 0.8f, 1e-4);
    module.ActionStarted(A::Eat);
    none.Evaluate(eval);
    EXPECT_FLOAT_EQ(none.CurrentEvaluationValue, 1);
    // Outweighs the rest: the fighter is still running Eat, which alone gave 1.
    opponentModule.ActiveReaction = ActionEnum::eReaction::Die;
    none.Evaluate(eval);
    EXPECT_FLOAT_EQ(none.CurrentEvaluationValue, 10);
}

TEST_F(ActionModules, OnlyRunningGameplayStatesUpdateTheModule) {
    // Start and End stop the module and clear the request; Active, LevelComplete and NIS run it.
    struct Case {
        // Only a label for failure messages. What reaches the module is the flag beside it.
        const char* state;
        bool unitsRun;
    };
    FakeUnit unit;
    for (const Case& c : {Case{"Start", false}, Case{"End", false}, Case{"Active", true},
                          Case{"LevelComplete", true}, Case{"NIS", true}}) {
        // A fresh module for each case, so the frame count and the request start from the same
        // values every time.
        ActionModuleBase module;
        module.Initialize(&unit);
        module.RequestedAction = A::Fly;
        module.ActionStarted(A::Eat);
        ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};
        ActionModuleBase::StepForUnit(&module, c.unitsRun, params);
        EXPECT_EQ(module.RequestedAction, c.unitsRun ? A::Fly : A::None) << c.state;
        // The running action stays in the list even when the unit is stopped, only without ageing,
        // so index 0 exists in both cases.
        EXPECT_EQ(module.ActiveActions[0].ActiveFrames, c.unitsRun ? 1 : 0) << c.state;
    }
    ActionModuleBase::ActionModuleUpdateParams params;
    // A unit without a module is accepted and the step does nothing visible.
    ActionModuleBase::StepForUnit(nullptr, true, params);
}

TEST_F(ActionModules, TheNetworkModuleRequestsWhatTheLinkReceived) {
    using Brasswick::Core::NetworkService;
    // Two network services linked over loopback UDP; the client sends, the host's module reads.
    auto freePort = [] {
        // Port 0 lets the system choose an unused port. The probe goes out of scope on return,
        // before the number is put to use.
        Engine::UdpTransport probe;
        probe.Init();
        return probe.HostPort(probe.AddHost(Engine::HostTopology{}, 0, "127.0.0.1"));
    };
    auto host = std::make_shared<NetworkService>();
    NetworkService client;
    auto* commanders = Engine::GameObject::Create("Gameplay")->AddComponent<TwoCommanders>();
    // The reference pairs the component with its interface part. Both services get the same one,
    // so they assign control types to the same two commanders.
    const Engine::Ref<Brasswick::Core::IActiveGameplayParams> gameplay(commanders, *commanders);
    host->SetGameplayService(gameplay);
    client.SetGameplayService(gameplay);
    const int hostPort = freePort();
    auto tickUntil = [&](auto done) {
        // Both ends have to be ticked in turn for messages to travel. The limit of 50 rounds turns
        // a link that never comes up into a failed assertion instead of an endless loop.
        for (int round = 0; round < 50 && !done(); ++round) {
            host->Tick();
            client.Tick();
        }
        return done();
    };

    FakeUnit unit;
    ActionModuleNetwork module;
    module.Initialize(&unit);
    ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::None); // no service
    module.SetNetworkService(host);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::None); // no link

    host->CreateHost(hostPort);
    client.CreateClient("127.0.0.1", freePort(), hostPort);
    ASSERT_TRUE(tickUntil([&] { return host->IsHost() && client.IsClient(); }));
    client.SendInput(static_cast<int32_t>(A::Puke), 1);
    // The input must have arrived before the module is updated, otherwise the update would find an
    // empty queue and request None.
    ASSERT_TRUE(tickUntil([&] { return host->Host()->ActiveConnectedOpponent->NetworkInputs.size() == 1; }));
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::Puke);
    // No new input has come in since, so the request falls back to None instead of repeating the
    // last action.
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::None); // taken once
    host->Disconnect();
    client.Disconnect();
}
