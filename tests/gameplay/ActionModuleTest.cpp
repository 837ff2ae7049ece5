// Running actions, the user module's input buffer, the CPU module's fuzzy choice and the
// unit's gate on the module.
#include "gameplay/ActionModuleCPU.h"
#include "gameplay/ActionModuleNetwork.h"
#include "gameplay/ActionModuleUser.h"

#include "tests/gameplay/MotionTestSupport.h"

#include "engine/core/GameObject.h"

#include <memory>

using namespace Brasswick::Core::Gameplay;
using Cindervale::ActionEnum;
using A = ActionEnum::eAction;

namespace {

class FakeUnit : public IActionUnit {
public:
    Engine::Vector3 position;
    ActionModuleBase* module = nullptr;
    Engine::Vector3 ActionPosition() const override { return position; }
    ActionModuleBase* ActionModule() const override { return module; }
    int32_t ActionHeading() const override { return 0; }
};

class FakeGesture : public IActionGesture {
public:
    FakeGesture(A action) : action(action) {}
    A action;
    bool completing = false;
    int32_t instance = 0;
    bool CheckComplete(int32_t) override { return completing; }
    int32_t GestureInstanceId() const override { return instance; }
    A GestureActionType() const override { return action; }
};

class FakeInput : public Engine::ComponentImpl<FakeInput>, public IGestureSource {
public:
    std::vector<std::vector<IActionGesture*>> slots;
    std::vector<std::vector<IActionGesture*>> GestureSlots() const override { return slots; }
};

class ActionModules : public SteppedWorld {};

} // namespace

TEST_F(ActionModules, RunningActionsAreCountedCompletedAndAged) {
    EXPECT_EQ(static_cast<int>(A::Eat | A::Full), 528);
    EXPECT_NE((A::Eat | A::Full) & A::Full, A::None);
    FakeUnit unit;
    ActionModuleBase module;
    module.Initialize(&unit);
    EXPECT_FLOAT_EQ(module.ActiveDamageOutput, 1);
    ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};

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
    for (const Probe& p : {Probe{A::Idle | A::Fly, true}, Probe{A::Fly, true}, Probe{A::Idle, false},
                           Probe{A::None, false}})
        EXPECT_EQ(module.HasActiveAction(p.query), p.expected) << static_cast<int>(p.query);

    module.ActionCompleted(A::Eat); // nothing runs it
    module.ActionCompleted(A::Fly);
    EXPECT_TRUE(module.ActiveActions[0].Completed);
    EXPECT_FALSE(module.ActiveActions[1].Completed);
    module.UpdateModule(params);
    ASSERT_EQ(module.ActiveActions.size(), 1u);
    EXPECT_EQ(module.ActiveActions[0].InstanceId, 1);
    EXPECT_EQ(module.ActiveActions[0].ActiveFrames, 1);
    EXPECT_EQ(module.GetActiveActions(), A::Fly);
}

TEST_F(ActionModules, AGestureStaysRequestedForTheInputBufferAndANewOneReplacesIt) {
    auto* input = Engine::GameObject::Create("Input")->AddComponent<FakeInput>();
    FakeGesture swipe(A::Fly), tap(A::Eat);
    input->slots = {{&swipe, &tap}};
    FakeUnit unit;
    ActionModuleUser module;
    module.SetGestureSource(Engine::Ref<IGestureSource>(input, *input));
    module.Initialize(&unit);
    EXPECT_EQ(module.OpponentReactionType, ActionEnum::eReaction::Hit);
    ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};

    // Frames of 60 ms: the swipe completes in frames 1 to 3, then stops.
    std::vector<A> requested;
    swipe.instance = 1;
    for (int frame = 1; frame <= 10; ++frame) {
        swipe.completing = frame <= 3;
        Step(60);
        module.UpdateModule(params);
        requested.push_back(module.RequestedAction);
    }
    // Requested through frame 3 and up to 0.25 s after it (frames 4..6, 0.18 s later), then None.
    const std::vector<A> expected = {A::Fly, A::Fly, A::Fly, A::Fly, A::Fly, A::Fly,
                                     A::None, A::None, A::None, A::None};
    EXPECT_EQ(requested, expected);

    // A new recognition of another gesture replaces the queued action and restarts the buffer.
    swipe.instance = 2;
    swipe.completing = true;
    Step(50);
    module.UpdateModule(params);
    swipe.completing = false;
    Step(100);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::Fly);
    tap.instance = 1;
    tap.completing = true;
    Step(60);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::Eat);
    EXPECT_NEAR(module.Queued().RemainingTimeInQueue, ActionModuleUser::InputBufferTime - 0.06f, 1e-5);
}

TEST_F(ActionModules, TheCpuModuleScoresNoneAndADyingOpponentScoresTen) {
    FakeUnit fighter, opponent;
    ActionModuleCPU module;
    ActionModuleBase opponentModule;
    fighter.module = &module;
    opponent.module = &opponentModule;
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
    EXPECT_NEAR(none.CurrentEvaluationValue, 0.9f, 1e-4);
    // The idle time grows while the fighter runs nothing and resets once it runs an action.
    Step(100);
    none.Evaluate(eval);
    EXPECT_NEAR(none.CurrentEvaluationValue, 0.8f, 1e-4);
    module.ActionStarted(A::Eat);
    none.Evaluate(eval);
    EXPECT_FLOAT_EQ(none.CurrentEvaluationValue, 1);
    opponentModule.ActiveReaction = ActionEnum::eReaction::Die;
    none.Evaluate(eval);
    EXPECT_FLOAT_EQ(none.CurrentEvaluationValue, 10);
}

TEST_F(ActionModules, OnlyRunningGameplayStatesUpdateTheModule) {
    // Start and End stop the module and clear the request; Active, LevelComplete and NIS run it.
    struct Case {
        const char* state;
        bool unitsRun;
    };
    FakeUnit unit;
    for (const Case& c : {Case{"Start", false}, Case{"End", false}, Case{"Active", true},
                          Case{"LevelComplete", true}, Case{"NIS", true}}) {
        ActionModuleBase module;
        module.Initialize(&unit);
        module.RequestedAction = A::Fly;
        module.ActionStarted(A::Eat);
        ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};
        ActionModuleBase::StepForUnit(&module, c.unitsRun, params);
        EXPECT_EQ(module.RequestedAction, c.unitsRun ? A::Fly : A::None) << c.state;
        EXPECT_EQ(module.ActiveActions[0].ActiveFrames, c.unitsRun ? 1 : 0) << c.state;
    }
    ActionModuleBase::ActionModuleUpdateParams params;
    ActionModuleBase::StepForUnit(nullptr, true, params);
}

TEST_F(ActionModules, TheNetworkModuleRequestsWhatWasReceived) {
    class Wire : public INetworkActionSource {
    public:
        std::vector<A> received;
        A NextReceivedAction() override {
            if (received.empty()) return A::None;
            A a = received.front();
            received.erase(received.begin());
            return a;
        }
    };
    auto wire = std::make_shared<Wire>();
    wire->received = {A::Puke};
    FakeUnit unit;
    ActionModuleNetwork module;
    module.Initialize(&unit);
    ActionModuleBase::ActionModuleUpdateParams params{&unit, {}};
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::None);
    module.SetNetworkSource(wire);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::Puke);
    module.UpdateModule(params);
    EXPECT_EQ(module.RequestedAction, A::None);
}
