// Cut-scene actors, speech bubbles, scenes and the spline follower on the stepped clock.
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "cutscenes/NISActorView.h"
#include "cutscenes/NISSceneInstance.h"
#include "cutscenes/SplineFollower.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "kernel/CameraService.h"
#include "kernel/DiContainer.h"
#include "tests/support/engine/LogLines.h"
#include "tests/game/cutscenes/CutsceneDoubles.h"

#include <gtest/gtest.h>

using namespace Brasswick::Core;
using namespace Brasswick::Core::NIS;
using namespace Brasswick::Core::Objects;
using CutsceneTest::DragonSkeletonAnimator;
using CutsceneTest::RollingText;

namespace {

// Each test builds its own small world on the shared runtime and drives it by hand. Nothing moves
// between two Step calls, so an expectation placed before a Step checks what a call did at once,
// and one placed after it checks what the frames did.
class CutsceneActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        container = Engine::GameObject::Create("Installer")->AddComponent<DiContainer>();
        container->Bind<CameraService>();
        // The fixture keeps a share of the service bound in the container, so a test can choose
        // what LoadRig returns and read which names were requested.
        rigs = container->Bind<CutsceneTest::RigsService>(true);
    }
    void TearDown() override {
        // The time scale is global and some cases set it to 0 or 0.5, so it is put back to 1 for
        // whichever test runs next.
        Engine::Time::SetTimeScale(1);
        Engine::Runtime::Instance().Shutdown();
    }
    // Runs whole frames of ms milliseconds each. With the default of 100, ten frames make one
    // second of unscaled time.
    static void Step(int frames, int64_t ms = 100) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(ms);
    }
    // A path from the origin along x, `length` long.
    static SplineComponent* Path(const std::string& name, float length, Engine::Transform* parent = nullptr) {
        auto* spline = Engine::GameObject::Create(name, parent)->AddComponent<SplineComponent>();
        // The middle point lies exactly halfway, so a fraction p of the path lies at x = length *
        // p; on a path of length 10, 0.25 is x = 2.5.
        spline->_points = {{0, 0, 0}, {length / 2, 0, 0}, {length, 0, 0}};
        return spline;
    }

    TestSupport::LogLines log;
    DiContainer* container = nullptr;
    std::shared_ptr<CutsceneTest::RigsService> rigs;
};

struct FollowCase {
    const char* name;
    float speed;
    float timeScale;
    // Start position as a fraction of the path. It may lie outside 0 to 1, which is how the
    // clamping in Restart is exercised.
    double restartAt;
    int frames;
    // A fraction from 0 to 1 despite the name, compared directly with ClampedPercent.
    double expectedPercent;
    int expectedEndEvents;
};

class SplineFollowerCases : public CutsceneActorTest, public ::testing::WithParamInterface<FollowCase> {};

// The expected fraction is restartAt + speed * timeScale * seconds / 10, held within 0 and 1. For
// OneSecondAtTwo, ten frames are 1 s, 2 * 1 * 1 = 2 units, and 2 / 10 = 0.2.
TEST_P(SplineFollowerCases, MovesBySpeedOfScaledTimeAndClamps) {
    const FollowCase& c = GetParam();
    SplineComponent* path = Path("Path", 10);
    auto* follower = Engine::GameObject::Create("Walker")->AddComponent<SplineFollower>();
    int ends = 0;
    // Counts the events instead of setting a flag, so an end reported again on later frames would
    // fail the case.
    follower->onEndReached += [&] { ++ends; };
    Engine::Time::SetTimeScale(c.timeScale);
    follower->SetSpline(path);
    follower->SetFollowSpeed(c.speed);
    follower->Restart(c.restartAt);
    Step(c.frames);
    EXPECT_NEAR(follower->ClampedPercent(), c.expectedPercent, 1e-4);
    // The path is 10 long, so an error in the fraction grows tenfold in x; the tolerance is ten
    // times wider to match.
    EXPECT_NEAR(follower->transform()->position().x, 10 * c.expectedPercent, 1e-3);
    EXPECT_EQ(ends, c.expectedEndEvents);
}

// PastTheEnd covers 2 units a frame, arrives after 5 of its 20 frames and must stay silent for the
// other 15. RestartHalfWay has 5 units left and covers them in exactly one second.
// RestartBeyondRange asks for 3, is held at 1 and has speed 0: being placed at the end does not
// count as reaching it, so no event is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplineFollowerCases,
    ::testing::Values(FollowCase{"OneSecondAtTwo", 2, 1, 0, 10, 0.2, 0},
                      FollowCase{"HalfTimeScaleHalvesTheWay", 5, 0.5f, 0, 10, 0.25, 0},
                      FollowCase{"PausedTimeDoesNotMove", 5, 0, 0, 10, 0, 0},
                      FollowCase{"PastTheEndClampsAndReportsOnce", 20, 1, 0, 20, 1, 1},
                      FollowCase{"RestartHalfWayThenReachesEnd", 5, 1, 0.5, 10, 1, 1},
                      FollowCase{"RestartBeyondRangeIsClamped", 0, 1, 3, 3, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// At 10 units a second a frame covers the whole path of length 1, so each run ends on its first
// frame and the two frames after it add nothing. The total of 2 therefore needs Restart to allow
// the event again.
TEST_F(CutsceneActorTest, RestartStartsANewRunThatReportsTheEndAgain) {
    auto* follower = Engine::GameObject::Create("Walker")->AddComponent<SplineFollower>();
    int ends = 0;
    follower->onEndReached += [&] { ++ends; };
    follower->SetSpline(Path("Path", 1));
    follower->SetFollowSpeed(10);
    follower->Restart();
    Step(3);
    follower->Restart(0);
    // Read before any Step, so Restart itself must move the follower back and not leave that to
    // the next frame.
    EXPECT_EQ(follower->ClampedPercent(), 0);
    Step(3);
    EXPECT_EQ(ends, 2);
}

// A bubble with two text pairs, both tails and a side and a bottom tail.
struct Bubble {
    NISActorView* view = nullptr;
    RollingText* first = nullptr;
    RollingText* second = nullptr;
    Engine::GameObject* dialog = nullptr;
    Engine::GameObject* left = nullptr;
    Engine::GameObject* right = nullptr;
    Engine::GameObject* side = nullptr;
    Engine::GameObject* bottom = nullptr;
};

// Builds the bubble's objects, wires them into the view's fields and returns handles to them.
// Everything that is shown or hidden hangs under Dialog, so hiding it leaves the root that carries
// the view active.
Bubble MakeBubble() {
    Bubble b;
    auto* root = Engine::GameObject::Create("Bubble");
    b.view = root->AddComponent<NISActorView>();
    b.dialog = Engine::GameObject::Create("Dialog", root->transform());
    b.left = Engine::GameObject::Create("Left", b.dialog->transform());
    b.right = Engine::GameObject::Create("Right", b.dialog->transform());
    b.side = Engine::GameObject::Create("Side", b.dialog->transform());
    b.bottom = Engine::GameObject::Create("Bottom", b.dialog->transform());
    b.first = Engine::GameObject::Create("Text1", b.dialog->transform())->AddComponent<RollingText>();
    b.second = Engine::GameObject::Create("Text2", b.dialog->transform())->AddComponent<RollingText>();
    b.view->DialogObject = b.dialog;
    b.view->LeftTailObject = b.left;
    b.view->RightTailObjct = b.right;
    b.view->SideTails = {b.side};
    b.view->BottomTails = {b.bottom};
    b.view->TextPairs = {{Engine::Ref<Engine::Component>(b.first), {}}, {Engine::Ref<Engine::Component>(b.second), {}}};
    // Has to come after the fields are wired. The dialog is expected to be hidden as soon as this
    // returns.
    b.view->Initialize();
    return b;
}

TEST_F(CutsceneActorTest, TapWhileRollingCompletesTheLineAndTheNextTapAdvances) {
    Bubble b = MakeBubble();
    EXPECT_FALSE(b.dialog->activeSelf());
    // The view gets the address of this delegate and reacts to it on later frames, so it has to
    // outlive the sequence.
    Engine::Delegate<void()> overlaySelected;
    auto sequence = b.view->PlayDialogSequence({"LINE_ONE", "LINE_TWO"}, &overlaySelected,
                                               NISActorView::eBubbleType::Side, NISActorView::eTailType::Right);
    // No frame has run yet: the call itself opens the bubble, picks the tails and starts the first
    // line.
    EXPECT_TRUE(b.dialog->activeSelf());
    EXPECT_FALSE(b.left->activeSelf());
    EXPECT_TRUE(b.right->activeSelf());
    EXPECT_TRUE(b.side->activeSelf());
    EXPECT_FALSE(b.bottom->activeSelf());
    EXPECT_EQ(b.first->shown, "LINE_ONE");
    // Both text pairs carry the same line; they are not used for successive lines.
    EXPECT_EQ(b.second->shown, "LINE_ONE");

    overlaySelected.Invoke(); // rolling: completes, stays on the line
    Step(2);
    // RollingText never completes on its own, so this can only be true because the tap made the
    // view call ForceComplete.
    EXPECT_TRUE(b.first->complete);
    EXPECT_FALSE(b.view->dismissed());
    EXPECT_EQ(b.first->shown, "LINE_ONE");

    overlaySelected.Invoke(); // complete: advances
    Step(2);
    EXPECT_EQ(b.first->shown, "LINE_TWO");
    // BeginFade cleared the flag for the new line, which shows that the second tap did not also
    // complete LINE_TWO.
    EXPECT_FALSE(b.first->complete);
    EXPECT_FALSE(sequence.IsCompleted());

    b.view->Dismiss(); // from outside: ends the last line and the sequence
    Step(2);
    EXPECT_TRUE(sequence.IsCompleted());
    EXPECT_FALSE(b.dialog->activeSelf());
}

// No delegate is passed, so no tap can advance the line and the sequence is still waiting when its
// view goes away. It must then end as canceled.
TEST_F(CutsceneActorTest, DestroyingTheViewEndsItsSequenceWithoutResuming) {
    Bubble b = MakeBubble();
    auto sequence = b.view->PlayDialogSequence({"A"}, nullptr, NISActorView::eBubbleType::Bottom,
                                               NISActorView::eTailType::Left);
    Engine::Object::Destroy(b.view->gameObject());
    Step(3);
    EXPECT_TRUE(sequence.IsCanceled());
}

// Triggers None and Talking each lead to a state of their own.
const char* kActorController = R"({
  "_parameters": [{"_name": "None", "_type": "Trigger"}, {"_name": "Talking", "_type": "Trigger"}],
  "_states": [{"_name": "Rest", "_length": 1, "_loop": true}, {"_name": "GotNone", "_length": 1, "_loop": true},
              {"_name": "GotTalking", "_length": 1, "_loop": true}],
  "_defaultState": "Rest",
  "_transitions": [{"_from": "Any", "_to": "GotNone", "_conditions": [{"_parameter": "None", "_mode": "If"}]},
                   {"_from": "Any", "_to": "GotTalking", "_conditions": [{"_parameter": "Talking", "_mode": "If"}]}]})";

struct Actor {
    Cindervale::CindervaleNISActorInstance* actor = nullptr;
    Engine::Animator* animator = nullptr;
    DragonSkeletonAnimator* skeleton = nullptr;
};

// Builds king / Body / Skeleton, with the animator on Body and the skeleton one level deeper.
// Initialize is left to the caller, so a test can still set fields such as PropParent or
// ActorAnimator first.
Actor MakeActor(const std::string& rig = "") {
    Actor a;
    auto* root = Engine::GameObject::Create("king");
    a.actor = root->AddComponent<Cindervale::CindervaleNISActorInstance>();
    auto* body = Engine::GameObject::Create("Body", root->transform());
    a.animator = body->AddComponent<Engine::Animator>();
    Engine::AnimatorControllerData data;
    // EXPECT is used because a fatal ASSERT returns without a value and cannot be used in a
    // function that returns an Actor.
    EXPECT_TRUE(Engine::Json::FromJson(data, Engine::Json::Value::parse(kActorController)));
    EXPECT_TRUE(a.animator->SetController(data));
    auto* skeletonObject = Engine::GameObject::Create("Skeleton", body->transform());
    skeletonObject->SetActive(false); // inactive descendants are searched too
    a.skeleton = skeletonObject->AddComponent<DragonSkeletonAnimator>();
    a.actor->RigModelName = rig;
    return a;
}

TEST_F(CutsceneActorTest, SetStateNoneFiresOnlyTheAnimatorTrigger) {
    Actor a = MakeActor();
    a.actor->Initialize();
    // MakeActor never assigns ActorAnimator, so Initialize must have found it among the children.
    EXPECT_EQ(a.actor->ActorAnimator.Get(), a.animator);
    ASSERT_EQ(a.actor->SkeletonAnimator(), a.skeleton);

    a.actor->AttemptSetState(Cindervale::ActionEnum::eActorState::None, Cindervale::ActionEnum::ePose::FaceCamera, Cindervale::ActionEnum::eFacing::Right);
    Step(1);
    EXPECT_EQ(a.animator->currentState(), "GotNone");
    // The double also records Initialize, so an empty list shows that neither setting up the actor
    // nor the None state called the skeleton.
    EXPECT_TRUE(a.skeleton->calls.empty());

    a.actor->AttemptSetState(Cindervale::ActionEnum::eActorState::Talking, Cindervale::ActionEnum::ePose::FaceCamera,
                             Cindervale::ActionEnum::eFacing::Right);
    Step(1);
    EXPECT_EQ(a.animator->currentState(), "GotTalking");
    // The order matters: the facing is set before the state.
    EXPECT_EQ(a.skeleton->calls, (std::vector<std::string>{"SetFacing Right", "SetState Talking"}));

    a.actor->ForceAnimationInterrupt();
    a.actor->FreezeAnimationAtTime(0.5f);
    EXPECT_EQ(a.skeleton->calls.back(), "Freeze 0.500000");
    // Entries 0 and 1 came from the Talking state, so index 2 is the interrupt, and the freeze
    // checked above came after it.
    EXPECT_EQ(a.skeleton->calls[2], "ForceInterrupt");
}

// The rigs service has no rig set, so LoadRig throws. The actor is expected to log that once,
// leave its initializing state and go on to look up its animator.
TEST_F(CutsceneActorTest, ARigThatCannotLoadIsLoggedAndTheActorStillFindsItsParts) {
    Actor a = MakeActor("missing_rig");
    a.actor->Initialize();
    Step(1);
    EXPECT_EQ(rigs->requested, std::vector<std::string>{"missing_rig"});
    EXPECT_EQ(log.Count("[NISActorInstanceBase][Initialize] Impossible to get model missing_rig"), 1u);
    EXPECT_FALSE(a.actor->initializing());
    EXPECT_EQ(a.actor->ActorAnimator.Get(), a.animator);
}

TEST_F(CutsceneActorTest, ALoadedRigIsPlacedUnderTheAnimator) {
    auto rigTemplate = Engine::GameObject::CreateDetached("Rig");
    // The service only borrows the template; rigTemplate owns it and must stay alive until the
    // load has finished.
    rigs->rig = rigTemplate.get();
    Actor a = MakeActor("dragon_rig");
    a.actor->ActorAnimator = Engine::Ref<Engine::Animator>(a.animator);
    a.actor->Initialize();
    Step(1);
    EXPECT_EQ(log.Count("Impossible to get model"), 0u);
    // The actor places a copy, recognisable by the suffix, and not the template itself.
    EXPECT_NE(a.animator->transform()->Find("Rig(Clone)"), nullptr);
}

TEST_F(CutsceneActorTest, PropsGoUnderThePropParentAndFollowTheBone) {
    Actor a = MakeActor();
    auto* hand = Engine::GameObject::Create("Hand", a.actor->transform());
    a.actor->PropParent = Engine::Ref<Engine::Transform>(hand->transform());
    a.actor->Initialize();
    auto* crown = Engine::GameObject::Create("Crown");
    // The last argument picks what follows the bone: with true it is the prop parent, Hand, and
    // with false the prop itself, Crown.
    a.actor->ParentProp(crown->transform(), "head", true);
    EXPECT_EQ(crown->transform()->parent(), hand->transform());
    a.actor->ParentProp(crown->transform(), "head", false);
    EXPECT_EQ(a.skeleton->calls,
              (std::vector<std::string>{"SetupBoneFollower head Hand", "SetupBoneFollower head Crown"}));
}

TEST_F(CutsceneActorTest, SceneFollowsNamedSplinesAndReportsMissingOnes) {
    auto* sceneObject = Engine::GameObject::Create("Scene");
    auto* scene = sceneObject->AddComponent<NISSceneInstance>();
    SplineComponent* walk = Path("Walk", 4, sceneObject->transform());
    Path("Hidden", 4, sceneObject->transform())->gameObject()->SetActive(false);
    scene->Initialize();
    EXPECT_EQ(scene->FindSpline("Walk"), walk);
    // Inactive splines are left out here, unlike the actor's search for its skeleton, which
    // includes inactive children.
    EXPECT_EQ(scene->FindSpline("Hidden"), nullptr);

    auto* follower = Engine::GameObject::Create("Walker")->AddComponent<SplineFollower>();
    scene->FollowMovementSpline("Nowhere", follower, 3);
    // A name that is not found leaves the follower as it was, without a spline.
    EXPECT_EQ(follower->spline(), nullptr);
    EXPECT_EQ(log.Count("Unable to find spline Nowhere in scene Scene"), 1u);
    // The spline exists this time, so the null follower alone must cause the message, and the call
    // must return without using it.
    scene->FollowMovementSpline("Walk", nullptr, 3);
    EXPECT_EQ(log.Count("Unable follow spline Walk, null follower"), 1u);

    scene->FollowMovementSpline("Walk", follower, 3);
    EXPECT_EQ(follower->spline(), walk);
    EXPECT_EQ(follower->followSpeed(), 3);
    EXPECT_EQ(follower->ClampedPercent(), 0);
}

} // namespace
