// The game's graph tasks run through a state-machine owner: camera, actor and object
// actions, and the condition tasks' latches and filters.
#include "cutscenes/CindervaleNISSceneInstance.h"
#include "cutscenes/NISService.h"
#include "cutscenes/tasks/NCActorTasks.h"
#include "cutscenes/tasks/NCConditionTasks.h"
#include "engine/animation/BoneFollower.h"
#include "engine/core/Runtime.h"
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "game/main/CindervaleMain.h"
#include "kernel/CameraService.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "stage/DragonInstance.h"
#include "stage/IDragonIdentity.h"
#include "tests/support/engine/LogLines.h"
#include "tests/game/cutscenes/CutsceneDoubles.h"
#include "tests/cutscenes/CutsceneWorld.h"

#include <gtest/gtest.h>

using namespace Brasswick::Core;
using MessageId = MessageConstants::eMessageConstant;

namespace {

// Runs until its state is left.
class Hold : public Engine::ActionTask {};
// The JSON below asks for this task as "WaitHere". It keeps state A running, so that the condition
// under test is what moves the graph on.
ENGINE_GRAPH_TASK_NAMED(Hold, "WaitHere");

// A bare identity to send as a message's payload. The landing condition compares this id with its
// MetadataId, so no real dragon has to be spawned.
class LandedDragon : public IDragonIdentity {
public:
    explicit LandedDragon(std::string id) : id(std::move(id)) {}
    std::optional<std::string> CharacterDataId() const override { return id; }
    std::string id;
};

// Builds a small world for each test: a container with the camera service, a gameplay double and
// the cut-scene service, and a state-machine owner. A test arranges objects, calls Run to start a
// graph, moves time on with Step, and then reads the action's status, the owner's current state or
// the log.
class CutsceneTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the stepped clock, time moves only when Step is called, so the frame counts the
        // tests expect are exact.
        Engine::Runtime::Instance().UseSteppedClock();
        container = Engine::GameObject::Create("Installer")->AddComponent<DiContainer>();
        container->Bind<CameraService>();
        gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplayTemplate->AddComponent<CutsceneTest::FakeGameplay>();
        // The pointer returned here is the bound instance. Tests change this one, not the template
        // it was made from.
        gameplay = container->BindFromTemplate(gameplayTemplate->GetComponent<CutsceneTest::FakeGameplay>(), nullptr,
                                               false, true);
        // Two separate cameras, so that a test can tell which one a task used: the fields with
        // CameraType 2 work on the cinematic one, those without the field on the gameplay one.
        gameplay->gameplayCamera = std::make_shared<CutsceneTest::FakeCamera>("GameplayCamera");
        gameplay->cinematicCamera = std::make_shared<CutsceneTest::FakeCamera>("CinematicCamera");
        gameplay->cameraTarget = Engine::GameObject::Create("CameraTarget")->transform();
        gameplay->nisParent = Engine::GameObject::Create("NISParent")->transform();
        nisTemplate = Engine::GameObject::CreateDetached("NIS");
        nisTemplate->AddComponent<Cindervale::NISService>();
        nis = container->BindFromTemplate(nisTemplate->GetComponent<Cindervale::NISService>());
        // The object's name matters: the failure cases expect it in the log as "FSM: Intro".
        owner = Engine::GameObject::Create("Intro")->AddComponent<Engine::StateMachineOwner>();
    }
    void TearDown() override {
        // The messenger and the runtime are reached through static calls, so what they hold
        // outlives the fixture. A listener left by a condition still waiting would otherwise show
        // up in a later test's listener counts.
        Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
    }

    // Runs one state holding `action` (JSON task) and, when given, a transition on `condition`.
    Engine::ActionTask* Run(const std::string& action, const std::string& condition = "") {
        // With a condition C the text becomes {"name": "A", "actions": [action], "transitions":
        // [{"target": "B", "conditions": [C]}]}. Without one the "transitions" key is left out
        // altogether. State B has no actions and an unconditional way back to A, which is what
        // lets a test visit A twice.
        std::string state = R"({"name": "A", "actions": [)" + action + "]";
        if (!condition.empty()) state += R"(, "transitions": [{"target": "B", "conditions": [)" + condition + "]}]";
        state += "}";
        auto graph = Engine::StateMachineGraph::FromJson(
            Engine::Json::Value::parse(R"({"type": "StateMachineGraph", "fields": {"states": [)" + state +
                                       R"(, {"name": "B", "transitions": [{"target": "A"}]}]}})"),
            "test");
        // A graph that cannot be read shows the last log line as the reason, guarded for the case
        // where nothing was logged.
        EXPECT_TRUE(graph) << (log.lines.empty() ? "" : log.lines.back());
        // Switching enters A and starts its actions at once: many tests read the status straight
        // after Run, with no frame in between. A null result means that the graph was not read or
        // not accepted.
        if (!graph || !owner->SwitchGraph(graph)) return nullptr;
        // The action belongs to the graph, not to the caller. A test that calls Run again takes
        // the new pointer before it looks at the status.
        return owner->FindAction("A", 0);
    }
    static void Step(int frames = 1) {
        // 100 is in milliseconds: a frame is a tenth of a second, which the spline test's
        // arithmetic relies on.
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(100);
    }
    // A registered actor on the active scene.
    Cindervale::CindervaleNISActorInstance* SceneWithActor(const std::string& name) {
        auto* sceneObject = Engine::GameObject::Create("Scene");
        auto* scene = sceneObject->AddComponent<NIS::NISSceneInstance>();
        // A task finds the path by its object's name, "Walk". Its two points lie two units apart,
        // and that length sets how many frames the spline test takes.
        auto* path = Engine::GameObject::Create("Walk", sceneObject->transform())->AddComponent<NIS::SplineComponent>();
        path->_points = {{0, 0, 0}, {2, 0, 0}};
        auto* actorObject = Engine::GameObject::Create(name, sceneObject->transform());
        auto* actor = actorObject->AddComponent<Cindervale::CindervaleNISActorInstance>();
        actorObject->AddComponent<NIS::SplineFollower>();
        // The scene is handed over last, when the path and the actor already hang below it. Adding
        // it makes it the active scene and leaves the actor hidden, so a test that needs the actor
        // visible has to switch it on.
        EXPECT_TRUE(nis->CheckAddScene(scene));
        return actor;
    }

    // Collects what is logged during the test. Declared first, it is destroyed last of the
    // fixture's members.
    TestSupport::LogLines log;
    DiContainer* container = nullptr;
    // The fixture owns the detached templates through these two pointers, and they are released
    // after TearDown. The raw pointers below own nothing and must not be used once the runtime has
    // shut down.
    std::unique_ptr<Engine::GameObject> gameplayTemplate;
    std::unique_ptr<Engine::GameObject> nisTemplate;
    CutsceneTest::FakeGameplay* gameplay = nullptr;
    Cindervale::NISService* nis = nullptr;
    Engine::StateMachineOwner* owner = nullptr;
};

// The target at (4, 6) plus the offset (1, 0) puts the camera at (5, 6). Its z stays at -10 and
// does not become the target's 0, since a camera moved onto the target's plane would lose its
// distance to the scene.
TEST_F(CutsceneTaskTest, CameraFollowWithoutLerpStandsOnItsTarget) {
    auto* target = Engine::GameObject::Create("Ember");
    target->transform()->SetPosition({4, 6, 0});
    gameplay->units = {target};
    gameplay->gameplayCamera->cameraTransform()->SetPosition({0, 0, -10});
    auto* action = Run(R"({"task": "NCActionCameraFollowObject",
                           "fields": {"ObjectType": 6, "ActorName": "Ember", "FollowObjectOffset": [1, 0, 0], "Lerp": false}})");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    const Engine::Vector3 at = gameplay->gameplayCamera->cameraTransform()->position();
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 6);
    EXPECT_EQ(at.z, -10);
    EXPECT_TRUE(gameplay->gameplayCamera->IsAtTarget(0.01f));

    // With Lerp the camera is left to glide: it has not arrived when the task ends.
    gameplay->gameplayCamera->cameraTransform()->SetPosition({0, 0, -10});
    // Lerp is left out of the fields here, so this also pins down that gliding is the default. The
    // action still succeeds at once: it does not wait for the camera to arrive.
    action = Run(R"({"task": "NCActionCameraFollowObject", "fields": {"ObjectType": 6, "ActorName": "Ember"}})");
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    EXPECT_FALSE(gameplay->gameplayCamera->IsAtTarget(0.25f));
}

// The position's z of 99 is dropped in favour of the depth of the camera that CameraType selects,
// here -20. The gameplay camera is left alone, so a mix-up of the two would show in the z value.
TEST_F(CutsceneTaskTest, CameraFollowOnAFixedPositionKeepsTheCamerasDepth) {
    gameplay->cinematicCamera->cameraTransform()->SetPosition({0, 0, -20});
    auto* action = Run(R"({"task": "NCActionCameraFollowObject",
                           "fields": {"ObjectType": 2, "CameraType": 2, "FixedPosition": [3, 7, 99]}})");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    // A fixed position has no object to follow, so the task moves the shared camera target there.
    // That transform is checked, not the camera.
    const Engine::Vector3 target = gameplay->cameraTarget->position();
    EXPECT_EQ(target.x, 3);
    EXPECT_EQ(target.y, 7);
    EXPECT_EQ(target.z, -20);
}

// An end-of-day level whose active dragon the test sets.
class ActiveDragonLevel : public Engine::ComponentImpl<ActiveDragonLevel>, public Cindervale::ICutsceneGachaLevel {
public:
    void AssignActiveDragon() override {}
    Cindervale::DragonInstance* ActiveDragonInstance() override { return dragon; }
    void BeginGacha() override {}
    int RemainingRewardCount(Cindervale::DragonInstance*) override { return 0; }
    void PukeReward() override {}
    void ShowPukedReward(std::function<void()>) override {}
    // Null until a test sets it, so the same level serves both for the failure and for the
    // successful follow.
    Cindervale::DragonInstance* dragon = nullptr;
};

// Runs one action against three worlds: no end-of-day level, such a level without a dragon, and
// one with a dragon. Only the second is a failure.
TEST_F(CutsceneTaskTest, CameraFollowOnTheActiveDragonNeedsAnEndOfDayLevelAndItsDragon) {
    // ObjectType is left out, so the active dragon is the default target. The text is shared by
    // the three runs, which then differ only in the level.
    constexpr const char* kFollow =
        R"({"task": "NCActionCameraFollowObject", "fields": {"FollowObjectOffset": [0, 1, 0], "Lerp": false}})";
    Engine::Transform* camera = gameplay->gameplayCamera->cameraTransform();
    camera->SetPosition({0, 0, -10});
    // Not an end-of-day level: nothing to follow, and no failure.
    auto* action = Run(kFollow);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    EXPECT_EQ(camera->position(), Engine::Vector3(0, 0, -10));

    auto* level = Engine::GameObject::Create("Gacha")->AddComponent<ActiveDragonLevel>();
    gameplay->level = level;
    action = Run(kFollow);
    EXPECT_EQ(action->status(), Engine::ActionStatus::Failure);
    // The count of one also shows that the first run, without such a level, logged nothing of the
    // kind.
    EXPECT_EQ(log.Count("Unable to find active dragon"), 1u);
    EXPECT_EQ(camera->position(), Engine::Vector3(0, 0, -10));

    auto* dragon = Engine::GameObject::Create("Ember")->AddComponent<Cindervale::DragonInstance>();
    dragon->transform()->SetPosition({2, 5, 0});
    level->dragon = dragon;
    action = Run(kFollow);
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    // The dragon at (2, 5) plus the offset (0, 1) gives (2, 6).
    EXPECT_EQ(camera->position().x, 2);
    EXPECT_EQ(camera->position().y, 6);
    // The level's object goes away with the runtime in TearDown, so the gameplay double lets go of
    // it first.
    gameplay->level = nullptr;
}

// The crown carries a bone follower of its own. Its local position becomes (1, 2, 0) in both
// cases, and SetBoneFollowerOnParent decides whether the crown's follower takes the offset too:
// with true it stays at zero, with false it becomes (1, 2, 0).
TEST_F(CutsceneTaskTest, AChildParentedOnItsOwnFollowerKeepsTheOffsetFromTheBone) {
    auto* king = Engine::GameObject::Create("king")->AddComponent<Cindervale::CindervaleNISActorInstance>();
    auto* crown = Engine::GameObject::Create("crown")->AddComponent<Cindervale::CindervaleNISActorInstance>();
    auto* follower = crown->gameObject()->AddComponent<Engine::BoneFollower>();
    // Actors can be registered one by one. No scene is needed for the task to find them by name.
    nis->CheckAddActor(king);
    nis->CheckAddActor(crown);
    struct Case {
        bool followerOnParent;
        Engine::Vector3 offset;
    };
    for (const Case& c : {Case{true, {0, 0, 0}}, Case{false, {1, 2, 0}}}) {
        SCOPED_TRACE(c.followerOnParent);
        // Cleared before each run, so that the offset checked comes from this case and not from
        // the one before.
        follower->_positionOffset = {};
        auto* action = Run(std::string(R"({"task": "NCActionNISParentActor", "fields": {"ToParentActorName": "crown",
                           "ParentActorName": "king", "BoneName": "head", "PositionOffsetFromParent": [1, 2, 0],
                           "SetBoneFollowerOnParent": )") + (c.followerOnParent ? "true" : "false") + "}}");
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
        EXPECT_EQ(follower->_positionOffset, c.offset);
        EXPECT_EQ(crown->transform()->localPosition(), Engine::Vector3(1, 2, 0));
    }
}

// One row of the table: the name becomes part of the test's name, the action is the JSON handed to
// Run, and the error is the text expected after the owner's prefix.
struct FailureCase {
    const char* name;
    const char* action;
    const char* error;
};

class MissingObjectCases : public CutsceneTaskTest, public ::testing::WithParamInterface<FailureCase> {};

// The action has already failed when Run returns, and the error is logged exactly once, with the
// owner's name in front so that a content author can tell which graph it came from.
TEST_P(MissingObjectCases, EndWithFailureNamingTheGraphOwner) {
    auto* action = Run(GetParam().action);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->status(), Engine::ActionStatus::Failure);
    EXPECT_EQ(log.Count(std::string("FSM: Intro, Error: ") + GetParam().error), 1u);
    Step(2); // the failed state finishes and the graph moves on
    // A failed action must not hold the graph: after these frames A is no longer the current
    // state.
    EXPECT_NE(owner->currentState(), "A");
}

// The messages also pin down defaults and the order of checks. The dragon animation and the actor
// state name no actor, yet report "king", the default. The spline case has neither scene nor actor
// and reports the scene, and the move case has neither object and reports Ghost, the one to be
// moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingObjectCases,
    ::testing::Values(
        FailureCase{"PlayAnimationOfAMissingDragon", R"({"task": "NCActionPlayDragonAnimation", "fields": {"DragonState": 4}})",
                    "Unable to find dragon named king to play an animation"},
        FailureCase{"EnableObjectsWithoutAKind", R"({"task": "NCActionNISEnableObjects"})",
                    "Enable objects without an object type"},
        FailureCase{"FollowSplineWithoutAScene", R"({"task": "NCActionNISFollowSpline", "fields": {"ActorName": "king"}})",
                    "Attempt to follow spline with no active NIS scene"},
        FailureCase{"SetStateOfAMissingActor", R"({"task": "NCActionNISAttemptSetActorState"})", "Couldn't find actor king"},
        FailureCase{"ParentAMissingActor", R"({"task": "NCActionNISParentActor", "fields": {"ToParentActorName": "crown"}})",
                    "Unable to find actor crown"},
        FailureCase{"FollowAnUnknownTargetKind", R"({"task": "NCActionCameraFollowObject", "fields": {"ObjectType": 42}})",
                    "Camera follow object: unknown target kind 42"},
        FailureCase{"MoveAMissingObject",
                    R"({"task": "NCActionMoveToNamedObject", "fields": {"ObjectToMoveName": "Ghost", "TargetObjectName": "Door"}})",
                    "Couldn't find Ghost for Move to Named Object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fields name no unit, so the action reaches the whole unit list. Two units are used because
// one could not show that the task goes on after the first.
TEST_F(CutsceneTaskTest, EnableObjectsHidesEverySpawnedUnit) {
    auto* first = Engine::GameObject::Create("Ember");
    auto* second = Engine::GameObject::Create("Ash");
    gameplay->units = {first, second};
    auto* action = Run(R"({"task": "NCActionNISEnableObjects", "fields": {"ObjectType": 0, "Enable": false}})");
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

// The scene and its "Walk" path both exist, so the missing queen is the one reason to fail. The
// king's follower must stay without a spline, which shows that the path was not given to some
// other actor.
TEST_F(CutsceneTaskTest, FollowSplineOfAMissingActorLeavesTheScenesSplinesAlone) {
    SceneWithActor("king");
    auto* action = Run(R"({"task": "NCActionNISFollowSpline", "fields": {"ActorName": "queen", "SplineName": "Walk"}})");
    EXPECT_EQ(action->status(), Engine::ActionStatus::Failure);
    EXPECT_EQ(nis->GetNamedActor("king")->SplineFollower->spline(), nullptr);
}

TEST_F(CutsceneTaskTest, AnActorFollowsItsSplineUntilThePathConditionHolds) {
    auto* actor = SceneWithActor("king");
    // Adding the scene left the actor hidden, so it is shown before it is sent along the path.
    actor->gameObject()->SetActive(true);
    auto* action = Run(R"({"task": "NCActionNISFollowSpline", "fields": {"ActorName": "king", "SplineName": "Walk", "FollowSpeed": 10}})",
                       R"({"task": "NCCondNISFollowPathComplete", "fields": {"ActorName": "king"}})");
    // The action succeeds as soon as the path is assigned. Waiting for the end of it is the
    // condition's work, which is why the graph still stays in A.
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    EXPECT_EQ(actor->SplineFollower->spline(), nis->ActiveNISScene()->FindSpline("Walk"));
    // Two units at ten a second: the end is reached in the second frame, seen in the third.
    std::vector<std::string> states;
    for (int i = 0; i < 3; ++i) {
        Step();
        states.push_back(owner->currentState());
    }
    // At 0.1 seconds a frame the actor moves one unit: it is at 1 after the first frame and at 2,
    // the end, after the second. The condition holds only in the third, so the states are A, A, B.
    EXPECT_EQ(states, (std::vector<std::string>{"A", "A", "B"}));
}

TEST_F(CutsceneTaskTest, SetStateOfADragonActorPlaysTheDragonAction) {
    auto* actor = SceneWithActor("king");
    auto* dragon = actor->gameObject()->AddComponent<CutsceneTest::CutsceneDragon>();
    auto* skeleton = actor->gameObject()->AddComponent<CutsceneTest::DragonSkeletonAnimator>();
    // Both doubles were put on the object after the scene was added, so the actor is initialized
    // again to pick them up.
    actor->Initialize();
    auto* action = Run(R"({"task": "NCActionNISAttemptSetActorState",
                           "fields": {"ActorState": 2, "DragonState": 1024, "Facing": 1, "FreezeAnimationAtTimeSeconds": 0.5}})");
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    // The lists are compared whole, so the order counts as well: the facing is set before the
    // action plays. The dragon gets DragonState, the skeleton ActorState, which arrives as
    // Talking. The interrupt comes before the freeze, so that the freeze applies to the new
    // animation.
    EXPECT_EQ(dragon->calls, (std::vector<std::string>{"face Right", "play 1024"}));
    EXPECT_EQ(skeleton->calls, (std::vector<std::string>{"SetFacing Right", "SetState Talking", "ForceInterrupt",
                                                         "Freeze 0.500000"}));
}

// Adding the scene is what shows the backdrop, sets the camera's default target and moves the
// camera there, so the scene's fields are filled in before CheckAddScene. The camera takes x from
// the focus at 5 and keeps its own z of -10.
TEST_F(CutsceneTaskTest, TheGamesSceneFramesItsFollowObjectAndFadesItsBackgroundForItsActor) {
    auto* sceneObject = Engine::GameObject::Create("Scene");
    auto* scene = sceneObject->AddComponent<Cindervale::CindervaleNISSceneInstance>();
    auto* follow = Engine::GameObject::Create("Focus", sceneObject->transform());
    follow->transform()->SetPosition({5, 4, 0});
    auto* backdrop = Engine::GameObject::Create("Backdrop", sceneObject->transform());
    backdrop->SetActive(false);
    scene->CameraDefaultFollowObject = Engine::Ref<Engine::Transform>(follow->transform());
    scene->DarkenedBackground = backdrop;
    gameplay->cinematicCamera->cameraTransform()->SetPosition({0, 0, -10});
    ASSERT_TRUE(nis->CheckAddScene(scene));
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_EQ(gameplay->cinematicCamera->defaultTarget, follow->transform());
    EXPECT_EQ(gameplay->cinematicCamera->cameraTransform()->position().x, 5);
    EXPECT_EQ(gameplay->cinematicCamera->cameraTransform()->position().z, -10);

    // An actor named like the background: hiding it fades the background and leaves the object shown.
    auto* namesake = Engine::GameObject::Create("Backdrop");
    nis->CheckAddActor(namesake->AddComponent<Cindervale::CindervaleNISActorInstance>());
    auto* action = Run(R"({"task": "NCActionShowNISActor", "fields": {"ActorName": "Backdrop", "Show": false}})");
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    // A plain actor would be switched off by Show false. This one shares the background's name, so
    // its object has to stay active.
    EXPECT_TRUE(namesake->activeSelf());
}

TEST_F(CutsceneTaskTest, ShowActorShowsAndPlacesIt) {
    auto* actor = SceneWithActor("king");
    EXPECT_FALSE(actor->gameObject()->activeSelf()); // actors of a scene start hidden
    Engine::GameObject::Create("Spot")->transform()->SetPosition({2, 3, 0});
    // The actor is shown and moved by the same action. Spot is an ordinary object found by name,
    // and its y of 3 tells the new place from the actor's start.
    auto* action = Run(R"({"task": "NCActionShowNISActor", "fields": {"ActorName": "king", "Show": true, "PositionObjectName": "Spot"}})");
    EXPECT_EQ(action->status(), Engine::ActionStatus::Success);
    EXPECT_TRUE(actor->gameObject()->activeSelf());
    EXPECT_EQ(actor->transform()->position().y, 3);
}

// The condition listens while A is active, drops its listener on the first matching landing and
// starts afresh when A is entered again.
TEST_F(CutsceneTaskTest, DragonLandedOnPedestalIgnoresOtherDragonsAndWaitsAgainOnEveryVisit) {
    Run(R"({"task": "WaitHere"})", R"({"task": "NCCondDragonLandedOnPedestal", "fields": {"MetadataId": "ember"}})");
    LandedDragon ash("ash"), ember("ember");
    const std::string landed = MessageConstants::Name(MessageId::DragonLandedOnPedestal);
    Messenger::Broadcast<IDragonIdentity*>(landed, &ash);
    Step();
    EXPECT_EQ(owner->currentState(), "A");
    // The other dragon's landing neither satisfies the condition nor uses up its listener.
    EXPECT_EQ(Messenger::ListenerCount(landed), 1);
    Messenger::Broadcast<IDragonIdentity*>(landed, &ember);
    // The listener is gone as soon as the broadcast returns, but the graph acts on the latch only
    // in its next frame.
    EXPECT_EQ(Messenger::ListenerCount(landed), 0);
    Step();
    EXPECT_EQ(owner->currentState(), "B");
    Step(); // back in A: a new visit waits for a new landing
    EXPECT_EQ(owner->currentState(), "A");
    // Two frames without a landing: had the latch survived the first visit, the graph would have
    // gone on to B.
    Step(2);
    EXPECT_EQ(owner->currentState(), "A");
}

// Unlike the landing condition, this one keeps its latch when the state is entered again: one
// message received while listening is enough for each later visit. A message sent before the graph
// starts does not count.
TEST_F(CutsceneTaskTest, StringMessageReceivedCountsOnlyWhileListeningAndStaysTrueAcrossVisits) {
    Messenger::Broadcast(MessageId::HideAllDragons); // nobody listens yet
    Run(R"({"task": "WaitHere"})", R"({"task": "NCCondStringMessageReceived", "fields": {"MessageId": 27}})");
    Step(2);
    EXPECT_EQ(owner->currentState(), "A");
    Messenger::Broadcast(MessageId::HideAllDragons);
    Step();
    EXPECT_EQ(owner->currentState(), "B");
    Step(); // back in A, and the latch still holds
    EXPECT_EQ(owner->currentState(), "A");
    // No new message was sent, so the move to B rests on the latch from the first visit.
    Step();
    EXPECT_EQ(owner->currentState(), "B");
}

// One row: entry goes into the condition's Entry field, while entering, actorName and state
// describe the change that is broadcast. The field holds says whether the graph should reach B.
struct AnimationCase {
    const char* name;
    bool entry;
    bool entering;
    const char* actorName;
    int state;
    bool holds;
};

class AnimationStateCases : public CutsceneTaskTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationStateCases, LatchOnlyTheWantedChange) {
    const AnimationCase& c = GetParam();
    auto* actorObject = Engine::GameObject::Create(c.actorName);
    auto* actor = actorObject->AddComponent<Cindervale::CindervaleNISActorInstance>();
    Run(R"({"task": "WaitHere"})", R"({"task": "NCCondActorAnimationStateChanged",
                                   "fields": {"State": 2, "ActorName": "king", "Entry": )" +
                                   std::string(c.entry ? "true" : "false") + "}}");
    // The types are written out because the listener is registered for the base class. Deduced
    // from the argument, the first type would be the derived actor's pointer and the signatures
    // would differ.
    Messenger::Broadcast<Objects::NISActorInstanceBase*, Cindervale::ActionEnum::eActorState, bool>(
        MessageConstants::Name(MessageId::ActorStateChanged), actor, static_cast<Cindervale::ActionEnum::eActorState>(c.state),
        c.entering);
    Step();
    EXPECT_EQ(owner->currentState(), c.holds ? "B" : "A");
}

// The condition always wants state 2 of "king". The first three rows vary the direction of the
// change, and the last two change one thing each, the state to 3 or the actor to "queen", so each
// filter is tested by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationStateCases,
    ::testing::Values(AnimationCase{"LeavingCountsWithoutEntry", false, false, "king", 2, true},
                      AnimationCase{"EnteringIsIgnoredWithoutEntry", false, true, "king", 2, false},
                      AnimationCase{"EnteringCountsWithEntry", true, true, "king", 2, true},
                      AnimationCase{"AnotherStateIsIgnored", false, false, "king", 3, false},
                      AnimationCase{"AnotherActorIsIgnored", false, false, "queen", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The target stands at the origin with no offset. A camera 0.25 away still counts as moving and
// one 0.2 away as arrived, so the tolerance lies between the two.
TEST_F(CutsceneTaskTest, CameraNotMovingUsesTheTolerance) {
    auto* target = Engine::GameObject::Create("Target");
    gameplay->gameplayCamera->SetMoveTargetObject(target->transform(), {});
    gameplay->gameplayCamera->cameraTransform()->SetPosition({0.25f, 0, 0});
    Run(R"({"task": "WaitHere"})", R"({"task": "NCCondCameraNotMoving"})");
    Step();
    EXPECT_EQ(owner->currentState(), "A");
    gameplay->gameplayCamera->cameraTransform()->SetPosition({0.2f, 0, 0});
    Step();
    EXPECT_EQ(owner->currentState(), "B");
}

TEST_F(CutsceneTaskTest, SkipActiveNISFollowsTheServicesFlag) {
    Run(R"({"task": "WaitHere"})", R"({"task": "NCCondSkipActiveNIS"})");
    Step();
    EXPECT_EQ(owner->currentState(), "A");
    // Set on the service while the graph is already waiting: the condition reads the flag as it
    // runs, not only when the state is entered.
    nis->SkipActiveNIS = true;
    Step();
    EXPECT_EQ(owner->currentState(), "B");
}

} // namespace
