// The dragon as cut-scenes direct it: the unit, its identity and its skeletal animator behind
// the cut-scene interfaces, a graph waiting for its bite, and the animator-state behaviours that
// report actions and actor states in the cut-scene vocabulary.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cutscenes/ICutsceneDragon.h"
#include "engine/animation/Animator.h"
#include "engine/graph/StateMachineGraph.h"
#include "engine/graph/StateMachineOwner.h"
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "stage/CindervaleActorAnimationBehaviour.h"
#include "gameplay/ISkeletonAnimator.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/DragonSkeletonAnimator.h"
#include "stage/IDragonIdentity.h"
#include "tests/stage/DragonTestSupport.h"

using namespace Cindervale;
using Brasswick::Core::Messenger;
using eAction = ActionEnum::eAction;
using eActorState = ActionEnum::eActorState;

namespace {

// Puts a real spawned dragon on the test stage, so that the cut-scene interfaces are tried on the
// game's own unit, actor and animator and not on doubles.
class DragonInCutscene : public DragonTest::DragonStage {
protected:
    DragonInstance* Dragon() {
        // Gameplay has to run before a dragon is spawned. The check below is an EXPECT because
        // gtest's ASSERT macros return without a value and cannot be used in a function that
        // returns a pointer.
        RunGameplay();
        DragonInstance* dragon = Spawn(nullptr);
        EXPECT_NE(dragon, nullptr);
        return dragon;
    }
    // Each frame updates the unit by hand before the engine steps, so an action started by the
    // unit is there for the graph and the messages in the same frame.
    void Frames(DragonInstance& dragon, int frames) {
        for (int i = 0; i < frames; ++i) {
            dragon.UpdateUnit();
            Step();
        }
    }
    // An animator on the rig with the states Idle (default) and Cheer.
    static Engine::Animator* CheerAnimator(DragonInstance& dragon) {
        auto* animator = dragon.UnitModel->AddComponent<Engine::Animator>();
        Engine::AnimatorControllerData data;
        // Idle loops and Cheer does not. The behaviour test attaches its behaviour to Cheer alone,
        // so going back to Idle gives it a leave to report.
        data._states = {Engine::AnimatorStateData{._name = "Idle", ._loop = true},
                        Engine::AnimatorStateData{._name = "Cheer", ._length = 0.5f}};
        data._defaultState = "Idle";
        EXPECT_TRUE(animator->SetController(data));
        return animator;
    }
};

TEST_F(DragonInCutscene, TheUnitItsIdentityAndItsAnimatorAnswerTheCutsceneInterfaces) {
    DragonInstance* dragon = Dragon();
    auto* unit = dragon->gameObject()->GetComponent<ICutsceneDragon>();
    // The component lookup by interface has to give this very dragon. The cast makes both sides
    // the same pointer type for the comparison.
    ASSERT_EQ(unit, static_cast<ICutsceneDragon*>(dragon));
    const IDragonIdentity* identity = dragon;
    EXPECT_EQ(identity->CharacterDataId(), std::optional<std::string>("mg01_character01"));

    CindervaleNISActorInstance* actor = dragon->DragonActor.Get();
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->SkeletonAnimator(), nullptr);
    // The actor knows its animator through an interface. Casting it back shows that the actor and
    // the dragon share one animator, so what a cut-scene asks of the actor reaches the dragon on
    // screen.
    EXPECT_EQ(dynamic_cast<DragonSkeletonAnimator*>(actor->SkeletonAnimator()), dragon->SkeletonAnimator());
    EXPECT_NE(actor->DragonSkeletonAnimator(), nullptr);

    // A talk holds its priority against the idle loop unless the cut-scene forces its way.
    unit->PlayAnimationFromAction(eAction::Talking, false);
    // Three frames with nothing renewing the talk: it must still be the active action. After the
    // forced interrupt a single frame is enough for Idle to take over.
    Frames(*dragon, 3);
    EXPECT_EQ(dragon->SkeletonAnimator()->GetActiveAction(), eAction::Talking);
    actor->ForceAnimationInterrupt();
    Frames(*dragon, 1);
    EXPECT_EQ(dragon->SkeletonAnimator()->GetActiveAction(), eAction::Idle);

    unit->SetFacing(ActionEnum::eFacing::Left);
    EXPECT_TRUE(dragon->SkeletonAnimator()->FacingBackwards());
}

// Neither state has an action, so the conditions alone hold the graph. The actor's name contains
// the character id, here "DragonInstance_mg01_character01". B waits for a different action, 32768
// and not 16, so the bite that leads to B does not lead straight back to A.
TEST_F(DragonInCutscene, AGraphWaitingForTheDragonsBiteMovesOnWhenItStarts) {
    DragonInstance* dragon = Dragon();
    auto* owner = Engine::GameObject::Create("Intro")->AddComponent<Engine::StateMachineOwner>();
    auto graph = Engine::StateMachineGraph::FromJson(Engine::Json::Value::parse(R"({"type": "StateMachineGraph",
        "fields": {"states": [
          {"name": "A", "transitions": [{"target": "B", "conditions": [{"task": "NCCondActorAnimationStateChanged",
            "fields": {"DragonActionState": 16, "ActorName": "DragonInstance_mg01_character01", "Entry": true}}]}]},
          {"name": "B", "transitions": [{"target": "A", "conditions": [{"task": "NCCondActorAnimationStateChanged",
            "fields": {"DragonActionState": 32768, "Entry": true}}]}]}]}})"),
                                                     "bite");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(owner->SwitchGraph(graph));
    // Idle frames first: the graph must not leave A until the dragon bites.
    Frames(*dragon, 3);
    EXPECT_EQ(owner->currentState(), "A");
    dragon->PerformBite();
    Frames(*dragon, 3);
    EXPECT_EQ(owner->currentState(), "B");
}

// Follows one animator state in and out: entering Cheer starts the action and broadcasts the actor
// state with true, leaving it broadcasts false. No frame is stepped between Play and the checks,
// so the reports have to come from within Play.
TEST_F(DragonInCutscene, StateBehavioursReportActionsAndTheActorsState) {
    DragonInstance* dragon = Dragon();
    // No choreographer to queue the state's shot with.
    gameplay->Choreographer = {};
    Engine::Animator* animator = CheerAnimator(*dragon);
    // Kept in a shared pointer, so that the test can change the behaviour's State later while the
    // animator goes on using the same object.
    auto happy = std::make_shared<CindervaleActorAnimationBehaviour>();
    happy->ActionType = eAction::Collected;
    happy->State = eActorState::Happy;
    animator->AddBehaviour("Cheer", happy);
    using Heard = std::tuple<Brasswick::Core::Objects::NISActorInstanceBase*, eActorState, bool>;
    std::vector<Heard> heard;
    // The delegate is held in a variable because the same one is needed to remove the listener. It
    // writes to the local list by reference, so it must be removed before the test ends.
    auto onActor = Engine::Delegate<void(Brasswick::Core::Objects::NISActorInstanceBase*, eActorState, bool)>(
        [&](Brasswick::Core::Objects::NISActorInstanceBase* actor, eActorState state, bool entered) {
            heard.emplace_back(actor, state, entered);
        });
    Messenger::AddListener<Brasswick::Core::Objects::NISActorInstanceBase*, eActorState, bool>("ActorStateChanged",
                                                                                                onActor);
    Step();
    animator->Play("Cheer");
    auto* module = dragon->ActionModuleOfDragon();
    EXPECT_TRUE(module->HasActiveAction(eAction::Collected));
    EXPECT_EQ(module->ActiveActionFromAnimation, eAction::Collected);
    // Said once; the rest goes on.
    EXPECT_EQ(log.Count("Not choreographer exist."), 1u);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (Heard{dragon->DragonActor.Get(), eActorState::Happy, true}));
    animator->Play("Idle");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (Heard{dragon->DragonActor.Get(), eActorState::Happy, false}));
    Brasswick::Core::Gameplay::ActionModuleBase::ActionModuleUpdateParams update;
    // The action is checked as ended only after the module's own update, not straight after the
    // animator has left Cheer.
    module->UpdateModule(update);
    EXPECT_FALSE(module->HasActiveAction(eAction::Collected));

    // Without an actor state only the action is reported.
    happy->State = eActorState::None;
    animator->Play("Cheer");
    EXPECT_TRUE(module->HasActiveAction(eAction::Collected));
    animator->Play("Idle");
    // Still the two entries from the first round: with the state None, neither entering nor
    // leaving Cheer is broadcast, though the action was started as before.
    EXPECT_EQ(heard.size(), 2u);
    Messenger::RemoveListener<Brasswick::Core::Objects::NISActorInstanceBase*, eActorState, bool>("ActorStateChanged",
                                                                                                   onActor);
}

} // namespace
