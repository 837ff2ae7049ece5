// The stage camera's bounds and jumps, gestures from injected touches, and parallax layers following
// the camera, in the shipped game's choreographer.
#include "engine/input/InputEvents.h"
#include "engine/ui/UiInput.h"
#include "gameplay/ParallaxObject.h"
#include "kernel/ChoreographyEvent.h"
#include "kernel/ShakeableTransform.h"
#include "tests/gameplay/GameplayTestSupport.h"

namespace GameplayTest {
namespace {

using eGameplayState = GameplayService::eGameplayState;

// Puts one commander's level without units into play, then takes the game's own camera from its
// choreographer and gives it a target and two bounds. Each test moves the target, steps frames and
// reads where the camera went. The bounds allow x from -1 to 1 and y from -2 to 10, so a target
// outside that box shows the clamping.
class StageCameraTest : public GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        Describe(1, 0);
        ASSERT_TRUE(Enter().IsCompletedSuccessfully());
        // The cast gives null if the choreographer holds another kind of camera. The ASSERT after
        // it then stops the set-up before the pointer is used.
        camera = dynamic_cast<Cindervale::CindervaleGameplayCamera*>(Choreo().GameplayCamera.Get());
        ASSERT_NE(camera, nullptr);
        target = Engine::GameObject::Create("Target");
        low = Engine::GameObject::Create("Low");
        high = Engine::GameObject::Create("High");
        low->transform()->SetPosition({-1, -2, 0});
        high->transform()->SetPosition({1, 10, 0});
        camera->SetDefaultTargetObject(target->transform());
        camera->LowerLeftBound = low->transform();
        camera->UpperRightBound = high->transform();
        // A round speed keeps the expected times easy to work out: 10 units take 2 s.
        camera->SetMoveSpeed(5.0f);
    }
    Cindervale::CindervaleGameplayCamera* camera = nullptr;
    Engine::GameObject* target = nullptr;
    Engine::GameObject* low = nullptr;
    Engine::GameObject* high = nullptr;
};

// The target at (4, 30) is cut to the corner (1, 10) of the bounds, and both the travel time and
// the resting place must use that corner.
TEST_F(StageCameraTest, ATargetBeyondABoundStopsAtItAndTheTimeIsMeasuredToIt) {
    target->transform()->SetPosition({4, 30, 0});
    camera->transform()->SetPosition({0, 0, -100});
    // Uncut, the target's y of 30 would give at least 6 s. The straight line to (1, 10) is about
    // 10.05 long and would give 2.01 s, outside the tolerance, so the sideways offset of 1 must
    // not lengthen the time.
    EXPECT_NEAR(camera->GetTimeToMoveTarget(), 10.0f / 5.0f, 1e-4f);
    Step(300);
    EXPECT_NEAR(camera->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(camera->transform()->position().y, 10.0f, 1e-3f);
    // Compared exactly: following a target at z 0 must not pull the camera off its own depth.
    EXPECT_EQ(camera->transform()->position().z, -100.0f);
    EXPECT_TRUE(camera->IsAtTarget(0.01f));
    EXPECT_FALSE(camera->IsInMotion());
}

// Three cases in which the camera must not move by its normal step, run in sequence on one camera.
// Each starts from where the last left it: y 5 after the jump, still y 5 after the hold, with the
// target by then at y 9.
TEST_F(StageCameraTest, JumpsLeaveNoMotionLevelCompleteHoldsAndZeroTimeFramesStayFinite) {
    target->transform()->SetPosition({0, 5, 0});
    camera->JumpToMoveTarget(true);
    EXPECT_FALSE(camera->IsInMotion());
    EXPECT_NEAR(camera->transform()->position().y, 5.0f, 1e-4f);
    // With true, the jump also writes to the target: it was placed at z 0 and now has the camera's
    // depth of -100.
    EXPECT_NEAR(target->transform()->position().z, -100.0f, 1e-4f);

    gameplay->SetGameplayState(eGameplayState::LevelComplete);
    target->transform()->SetPosition({0, 9, 0});
    // Thirty frames would carry a free camera well towards y 9, so staying at 5 shows that the
    // state holds it.
    Step(30);
    EXPECT_NEAR(camera->transform()->position().y, 5.0f, 1e-4f);

    gameplay->SetGameplayState(eGameplayState::Active);
    Choreo().SetTimeScale(0.0f, 0.0f);
    // The target is still 4 units away, so the camera has a reason to move in a frame that lasts
    // no time. A velocity found by dividing by that frame's time would be infinite or not a
    // number.
    Step();
    const Engine::Vector3 v = camera->CurrentVelocity;
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(v, Engine::Vector3::zero());
    // Puts the scale back so that the test does not end with time stopped.
    Choreo().SetTimeScale(1.0f, 0.0f);
}

// Follows one shake until it is spent and cuts a second one short. Both times the camera must end
// on its target at its own depth, with nothing of the shake left in its position.
TEST_F(StageCameraTest, AShakeRidesOnTheCameraMoveAndEndsWithItsTrauma) {
    auto* shake = camera->gameObject()->GetComponent<Brasswick::Core::ShakeableTransform>();
    ASSERT_NE(shake, nullptr);
    ASSERT_TRUE(camera->CinematicCamera);
    target->transform()->SetPosition({0, 6, 0});
    auto shot = std::make_shared<Brasswick::Core::ChoreographyEvent>();
    shot->UseShake = true;
    shot->MaximumStress = 0.8f;
    camera->CinematicCamera->PlayCustomCamera(shot);
    // The stress is turned into trauma during the call itself, before a frame is stepped.
    EXPECT_GT(shake->trauma, 0.0f);
    Step(2);
    EXPECT_GT(Engine::Vector3::Distance(camera->transform()->position(), camera->CalculateCenter()), 1e-4f)
        << "the camera shakes";
    // Long enough both for the shake to run out and for the camera to finish its move to y 6.
    Step(600);
    EXPECT_FALSE(shake->activeParams.has_value()) << "the spent shake let go";
    EXPECT_NEAR(camera->transform()->position().y, 6.0f, 1e-3f);
    EXPECT_EQ(camera->transform()->position().z, -100.0f);
    EXPECT_TRUE(camera->IsAtTarget(0.01f));

    // A reset ends a shake at once, leaving the camera where its own motion put it.
    camera->CinematicCamera->PlayCustomCamera(shot);
    // One frame lets the second shake displace the camera before the reset. As the camera had
    // already arrived, IsAtTarget below holds only if the reset takes that displacement away.
    Step();
    camera->CinematicCamera->Reset();
    EXPECT_FALSE(shake->activeParams.has_value());
    EXPECT_EQ(shake->trauma, 0.0f);
    EXPECT_TRUE(camera->IsAtTarget(0.01f));
    EXPECT_EQ(camera->transform()->position().z, -100.0f);
}

// A layer moves by the camera's DeltaMovement each time it updates, so a movement left over from
// an earlier frame would make it drift while the camera stands still. Both ways of holding the
// camera must therefore bring DeltaMovement to zero.
TEST_F(StageCameraTest, ParallaxLayersStayWhileTheCameraDoesNotStep) {
    auto* layer = Engine::GameObject::Create("Hills")->AddComponent<Brasswick::Core::Rendering::ParallaxObject>();
    layer->SetGameplayService(Engine::Ref<GameplayService>(gameplay));
    Step();
    // Set after the step, because by the end of it the layer has registered itself and been given
    // a camera.
    layer->GameplayCamera = Engine::Ref<GameplayCameraBase>(camera);
    layer->CameraMovementMultiplier = 0.5f;
    // One way of stopping the camera and its undoing. The lambdas capture nothing, which lets them
    // be stored as plain function pointers; what they act on is passed in.
    struct Case {
        const char* frame;
        void (*hold)(GameplayService&, GameplayChoreographerBase&);
        void (*release)(GameplayService&, GameplayChoreographerBase&);
    };
    const Case cases[] = {
        {"zero time", [](GameplayService&, GameplayChoreographerBase& c) { c.SetTimeScale(0.0f, 0.0f); },
         [](GameplayService&, GameplayChoreographerBase& c) { c.SetTimeScale(1.0f, 0.0f); }},
        {"level complete",
         [](GameplayService& g, GameplayChoreographerBase&) { g.SetGameplayState(eGameplayState::LevelComplete); },
         [](GameplayService& g, GameplayChoreographerBase&) { g.SetGameplayState(eGameplayState::Active); }},
    };
    // Changes sign per case so that the camera always has some way left to go: first up to 8, then
    // down to -8, which lies below the lower bound at -2.
    float goal = 8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        target->transform()->SetPosition({0, goal, 0});
        goal = -goal;
        Step(3);
        ASSERT_NE(camera->DeltaMovement, Engine::Vector3::zero()) << "the camera is moving";
        c.hold(*gameplay, Choreo());
        // One held frame has to pass before the layer's position is noted, since the last
        // DeltaMovement of the moving camera is replaced only when the next frame runs.
        Step();
        EXPECT_EQ(camera->DeltaMovement, Engine::Vector3::zero());
        const Engine::Vector3 held = layer->transform()->position();
        Step(5);
        EXPECT_EQ(layer->transform()->position(), held);
        c.release(*gameplay, Choreo());
    }

    // A jump moves the layers by the jump.
    target->transform()->SetPosition({0, 3, 0});
    const Engine::Vector3 from = camera->transform()->position();
    // No frame is stepped after the jump, so DeltaMovement has to be set by the jump itself for
    // the layers to follow it.
    camera->JumpToMoveTarget(false);
    EXPECT_EQ(camera->DeltaMovement, camera->transform()->position() - from);
}

// Initialize works out the size from the current aspect, so the aspect is set first. At 0.5625,
// width to height, the size is 8, and 8 x 0.5625 = 4.5.
TEST_F(StageCameraTest, TheDefaultSizeFollowsTheAspectRatio) {
    camera->Camera->SetAspect(0.5625f);
    camera->Initialize();
    EXPECT_NEAR(camera->CalculatedDefaultOrthoSize, 8.0f, 0.01f);
}

// ---- gestures ----------------------------------------------------------------------------

class GestureTest : public GameplayWorld {
protected:
    // Tests give screen positions but injected events take window positions, so Down, Move and Up
    // all convert here and stay in the same coordinates.
    static Engine::Vector2 Window(float x, float y) { return Engine::UiInput::ScreenToWindow({x, y}); }
    static void Down(float x, float y, int finger = 0) {
        const Engine::Vector2 w = Window(x, y);
        Engine::InputEvents::Inject(Engine::InputEvent::PointerDown(w.x, w.y, finger));
    }
    static void Move(float x, float y, int finger = 0) {
        const Engine::Vector2 w = Window(x, y);
        Engine::InputEvents::Inject(Engine::InputEvent::PointerMove(w.x, w.y, finger));
    }
    static void Up(float x, float y, int finger = 0) {
        const Engine::Vector2 w = Window(x, y);
        Engine::InputEvents::Inject(Engine::InputEvent::PointerUp(w.x, w.y, finger));
    }
    // Looked up in the input service on each call. The tests use the result without a null check,
    // so both gestures have to be present there.
    GestureTap* Tap() const { return input->GetGesture<GestureTap>(); }
    GestureSwipe* Swipe() const { return input->GetGesture<GestureSwipe>(); }
};

// Steps through a tap's life one update at a time: active on the first, completed on the second,
// cleared on the third. Code that asks HasInput therefore has a single update in which to see it.
TEST_F(GestureTest, ATapCompletesOnTheNextUpdateOnly) {
    Engine::UiInput::Tap({100, 100});
    Step();
    EXPECT_TRUE(Tap()->Active);
    Step();
    EXPECT_TRUE(Tap()->Completed);
    EXPECT_TRUE(input->HasInput<GestureTap>());
    Step();
    EXPECT_FALSE(Tap()->Completed);
}

// Takes a tap past its limits one at a time: 80 px is over the 75 px allowed, and 12 frames, about
// 0.4 s, is over the 0.3 s.
TEST_F(GestureTest, TapsCompleteByTravelAndHoldTime) {
    struct Case {
        float travel;
        int heldFrames;
        bool moves;  // false: the finger lifts somewhere else with no move event before
        bool completes;
    };
    // 10 px held about 0.1 s completes (the shipped tap allows 0.3 s and 75 px); a flick whose
    // whole travel comes with the lift is no tap.
    for (const Case& c : {Case{10, 3, true, true}, Case{80, 3, true, false}, Case{10, 12, true, false},
                          Case{100, 1, false, false}, Case{10, 1, false, true}}) {
        SCOPED_TRACE(std::to_string(c.travel) + " px, " + std::to_string(c.heldFrames) + " frames" +
                     (c.moves ? "" : ", no move"));
        Down(100, 100);
        Step();
        // The frame of the press counts as the first held one, so moves start at 1. For 10 px over
        // 3 frames they go to 105 and then 110. A single held frame never enters the loop, which
        // also keeps the division from being by zero.
        for (int i = 1; c.moves && i < c.heldFrames; ++i) {
            Move(100 + c.travel * static_cast<float>(i) / static_cast<float>(c.heldFrames - 1), 100);
            Step();
        }
        Up(100 + c.travel, 100);
        Step();
        EXPECT_EQ(Tap()->CheckComplete(HeadingData::eCompassHeading::None), c.completes);
        // A second update with no new touch must clear the completion, or one tap would be
        // answered twice. It also leaves the gesture ready for the next case.
        Step();
        EXPECT_FALSE(Tap()->CheckComplete(HeadingData::eCompassHeading::None));
    }
}

// The minimum is 75 px and counts as reached at exactly that distance: 174 is 74 px from the start
// and reports nothing, 175 is 75 px and reports.
TEST_F(GestureTest, ASwipeMovesNothingUntilItHasTravelledItsMinimum) {
    Down(100, 100);
    Step();
    Move(174, 100);
    Step();
    EXPECT_EQ(Swipe()->ActiveSwipeThisFrame(), Engine::Vector2::zero());
    Move(175, 100);
    Step();
    // The result is (1, 0), not the 75 px travelled so far, so crossing the minimum does not
    // release the earlier travel in one jump.
    EXPECT_EQ(Swipe()->ActiveSwipeThisFrame(), Engine::Vector2(1, 0));
    Up(175, 100);
    Step();
}

TEST_F(GestureTest, HalvesSecondFingerAndFrozenTime) {
    const float width = Engine::Camera::ScreenSize().x;
    // Whole pixels, so that half - 1 and half are neighbours on either side of the middle. The
    // middle pixel itself belongs to the east.
    const int half = static_cast<int>(width) / 2;
    for (const auto& [x, side] : {std::pair{static_cast<float>(half - 1), HeadingData::eCompassHeading::West},
                                  std::pair{static_cast<float>(half), HeadingData::eCompassHeading::East}}) {
        Down(x, 50);
        Step();
        EXPECT_EQ(Tap()->TouchStartHemisphere, side) << x;
        Up(x, 50);
        // The second update clears the tap completed by the lift before the next press.
        Step(2);
    }

    // Finger 2 has no slot.
    Down(30, 30, 2);
    Step();
    for (const auto& slot : input->Gestures)
        for (const auto& gesture : slot) EXPECT_FALSE(gesture->Active);
    Up(30, 30, 2);
    Step();

    Down(30, 30);
    Step();
    Choreo().SetTimeScale(0.0f, 0.0f);
    // Read after the scale is set to 0 with the finger still down. Five more updates must add
    // nothing, so time spent frozen cannot turn a tap into a long hold.
    const float held = Tap()->ActiveDuration;
    Step(5);
    EXPECT_EQ(Tap()->ActiveDuration, held);
    Choreo().SetTimeScale(1.0f, 0.0f);
}

// Checks registration with the level first, then the movement itself, using a camera whose
// DeltaMovement is set by hand.
TEST_F(GameplayWorld, ParallaxLayersRegisterOnceAndFollowTheCameraOnTheirAxis) {
    Describe(1, 1);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    auto* layer = Engine::GameObject::Create("Hills")->AddComponent<Brasswick::Core::Rendering::ParallaxObject>();
    layer->SetGameplayService(Engine::Ref<GameplayService>(gameplay));
    Step();
    ASSERT_EQ(Level()->ParallaxObjects().size(), 1u);
    // The layer already registered during the step; asking again must not list it twice, or it
    // could be moved twice per frame.
    layer->RegisterSelf();
    EXPECT_EQ(Level()->ParallaxObjects().size(), 1u);
    EXPECT_EQ(layer->GameplayCamera.Get(), Choreo().GameplayCamera.Get());

    using Axis = Brasswick::Core::Rendering::ParallaxObject::eAxis;
    // A separate camera that no frame steps here, so the DeltaMovement written below is still
    // there when UpdateObject reads it.
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<GameplayCameraBase>();
    struct Case {
        Axis axis;
        Engine::Vector3 moved;
    };
    for (const Case& c : {Case{Axis::x, {1, 0, 0}}, Case{Axis::y, {0, 2, 0}}, Case{Axis::both, {1, 2, 0}}}) {
        layer->GameplayCamera = Engine::Ref<GameplayCameraBase>(camera);
        layer->MovementAxis = c.axis;
        layer->CameraMovementMultiplier = 0.5f;
        layer->transform()->SetPosition({10, 10, 3});
        // Halved by the multiplier, this is (1, 2, 3.5). The axis picks x, y or both, and the 3.5
        // in depth is dropped in all three cases.
        camera->DeltaMovement = {2, 4, 7};
        layer->UpdateObject();
        const Engine::Vector3 moved = layer->transform()->position() - Engine::Vector3(10, 10, 3);
        EXPECT_NEAR(Engine::Vector3::Distance(moved, c.moved), 0, 1e-5) << static_cast<int>(c.axis);
    }
}

} // namespace
} // namespace GameplayTest
