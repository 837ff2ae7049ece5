// Arcs: the launch's middle point, the 2D and 3D parabolas, the controller's timing and
// callbacks, the launcher's reuse and cancel; spline paths; the clamped physics particle.
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/PhysicsParticle.h"
#include "gameplay/SplinePath.h"

#include "tests/gameplay/MotionTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

using namespace Brasswick::Core::Physics;
using Brasswick::Core::Utility::SplinePath;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Compares one axis at a time, so a failure names the component that is off. The default tolerance
// also covers expected values rounded to three decimals, such as 0.894.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Counts arrivals over the whole test rather than per flight, so a test with two launches expects
// 2 at its end.
class Motion : public SteppedWorld {
protected:
    LaunchAtTarget* MakeLauncher(const Vector3& from, const Vector3& to) {
        auto* object = Engine::GameObject::Create("Coin");
        object->transform()->SetPosition(from);
        // The controller goes on before the launcher, which needs one on its own object to fly.
        object->AddComponent<ParabolaController>();
        auto* launcher = object->AddComponent<LaunchAtTarget>();
        target = Engine::GameObject::Create("Counter");
        target->transform()->SetPosition(to);
        launcher->TargetTransform = Engine::Ref<Engine::Transform>(target->transform());
        launcher->OnTargetReached += [this](Engine::GameObject*) { ++arrivals; };
        return launcher;
    }
    Engine::GameObject* target = nullptr;
    int arrivals = 0;
};

} // namespace

TEST_F(Motion, TheMiddlePointFollowsTheStartsSide) {
    struct Case {
        Vector3 from, to, middle;
    };
    // In the first two cases the middle stays below the line although the direction flips, so the
    // side depends on where the start lies. The third can be traced: the midpoint is (0, -1), the
    // direction (2, 4) normalises to (0.447, 0.894), its perpendicular is (0.894, -0.447), and one
    // unit along that gives (0.894, -1.447).
    for (const Case& c : {Case{{-2, 0, 0}, {2, 0, 0}, {0, -1, 0}}, Case{{2, 0, 0}, {-2, 0, 0}, {0, -1, 0}},
                          Case{{-1, -3, 0}, {1, 1, 0}, {0.894f, -1.447f, 0}}})
        ExpectNear(LaunchAtTarget::MiddlePoint(c.from, c.to, 1), c.middle);
}

TEST_F(Motion, ParabolasPassThroughTheirPointsAndStayFinite) {
    Parabola2D p(Vector2(0, 0), Vector2(1, 1), Vector2(2, 0));
    // The curve through the three points is y = -x² + 2x, with its extremum at x = -b / 2a = 1.
    EXPECT_NEAR(p.a, -1, 1e-5);
    EXPECT_NEAR(p.b, 2, 1e-5);
    EXPECT_NEAR(p.c, 0, 1e-5);
    EXPECT_NEAR(p.E.x, 1, 1e-5);
    EXPECT_NEAR(p.E.y, 1, 1e-5);
    // Length is the straight distance from the first to the last point, not that along the curve,
    // which would be about 2.96.
    EXPECT_NEAR(p.Length, 2, 1e-5);
    // Three points above one another share x = 1, so no y = ax² + bx + c passes through them and
    // solving for a would divide by zero. The coefficients must still come out finite.
    Parabola2D same(Vector2(1, 0), Vector2(1, 1), Vector2(1, 2));
    for (float v : {same.a, same.b, same.c, same.E.x, same.E.y}) EXPECT_TRUE(std::isfinite(v));

    // A 3D arc starts at A, passes its middle point B and ends at C.
    Parabola3D arc({-2, 0, 0}, {0, -1, 0}, {2, 0, 0});
    ExpectNear(arc.GetPositionAtLength(0), {-2, 0, 0});
    ExpectNear(arc.GetPositionAtLength(arc.Length / 2), {0, -1, 0});
    ExpectNear(arc.GetPositionAtLength(arc.Length), {2, 0, 0});
    // Collapsed to a point: it stays there.
    Parabola3D point({1, 2, 3}, {1, 2, 3}, {1, 2, 3});
    EXPECT_FLOAT_EQ(point.Length, 0);
    ExpectNear(point.GetPositionAtLength(0), {1, 2, 3});
    // A length beyond the end of a collapsed arc must not move the position either.
    ExpectNear(point.GetPositionAtLength(5), {1, 2, 3});
}

TEST_F(Motion, AFlightTakesItsArcLengthOverSpeedAndReportsHalfWayOnce) {
    LaunchAtTarget* launcher = MakeLauncher({-2, 0, 0}, {2, 0, 0});
    int halfWay = 0;
    launcher->OnTrajectoryPctComplete = [&] { ++halfWay; };
    auto* controller = launcher->gameObject()->GetComponent<ParabolaController>();
    controller->Speed = 2;
    launcher->Launch();
    ASSERT_TRUE(launcher->LaunchActive);
    const Vector3 p0(-2, 0, 0), p1(0, -1, 0), p2(2, 0, 0);
    // The duration follows the two straight legs through the middle point, not the curve: each leg
    // is √5, so 4.472 units at speed 2 take about 2.236 s.
    const float expected = ((p1 - p0).magnitude() + (p2 - p1).magnitude()) / 2;
    EXPECT_NEAR(controller->GetDuration(), expected, 1e-4);

    // A launch mid-flight is ignored.
    Step(100);
    launcher->Launch();
    // Kept as a copy, so the pointers can be compared with those of the next launch further down.
    const auto points = launcher->ArcPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->gameObject()->name(), "launchPinnacle_Coin_0");
    EXPECT_EQ(points[2]->gameObject()->name(), "launchPinnacle_Coin_2");

    // Half-way is reported in the first frame past half the duration; arrival comes at the
    // update after the time reached the duration.
    float beforeHalf = 0, atHalf = 0, lastTime = controller->AnimationTime();
    int frames = 0;
    // The cap of 500 frames is 10 s of stepped time, far beyond the flight, so a launch that never
    // arrives fails the checks below instead of hanging the test.
    while (arrivals == 0 && frames < 500) {
        Step(20);
        ++frames;
        // The 0 in atHalf means not yet captured. At this point lastTime still holds the previous
        // frame's time, so the pair brackets the moment of half-way.
        if (halfWay == 1 && atHalf == 0) {
            beforeHalf = lastTime;
            atHalf = controller->AnimationTime();
        }
        // Read only while the animation runs, so the value left after the loop is the last time
        // seen before arrival was reported.
        if (controller->Animation) lastTime = controller->AnimationTime();
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(halfWay, 1);
    EXPECT_LE(beforeHalf / expected, 0.5f);
    EXPECT_GT(atHalf / expected, 0.5f);
    EXPECT_GE(lastTime, expected);
    // The time may overshoot by one 20 ms frame; the extra millisecond allows for rounding.
    EXPECT_LT(lastTime, expected + 0.021f);
    EXPECT_FALSE(launcher->LaunchActive);
    ExpectNear(launcher->transform()->position(), {2, 0, 0}, 0.05f);

    // The next launch reuses the arc points.
    launcher->transform()->SetPosition({-2, 0, 0});
    launcher->Launch();
    EXPECT_EQ(launcher->ArcPoints()[1].Get(), points[1].Get());
    // Cancelling reports arrival at the next update.
    launcher->Cancel();
    Step(20);
    EXPECT_EQ(arrivals, 2);
}

// Start and target coincide, so the duration is 0 and dividing time by it would give no usable
// progress; the position must nevertheless stay finite and in place.
TEST_F(Motion, AHandlerMayRelaunchFromArrivalAndACollapsedArcArrivesAtOnce) {
    LaunchAtTarget* launcher = MakeLauncher({1, 1, 0}, {1, 1, 0});
    int relaunches = 0;
    launcher->OnTargetReached += [&](Engine::GameObject*) {
        // Relaunches on the first arrival alone; doing so each time would keep the flights coming
        // without end.
        if (relaunches++ == 0) launcher->Launch();
    };
    launcher->Launch();
    EXPECT_FLOAT_EQ(launcher->Controller->GetDuration(), 0);
    Step(20);
    EXPECT_EQ(arrivals, 1);
    // A launch during an active flight is ignored, so the flag must be cleared before the handlers
    // run. Cleared afterwards, it would wipe out the relaunch made inside the handler.
    EXPECT_TRUE(launcher->LaunchActive);
    for (int i = 0; i < 3; ++i) Step(20);
    EXPECT_EQ(arrivals, 2);
    const Vector3 p = launcher->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ExpectNear(p, {1, 1, 0});
}

TEST_F(Motion, AControllerWithoutAnOddPointCountOrALauncherWithoutControllerLogs) {
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<LaunchAtTarget>();
    // The target is set, so the missing controller is what stops this launch.
    bare->TargetTransform = Engine::Ref<Engine::Transform>(bare->transform());
    bare->Launch();
    EXPECT_TRUE(Logged("Launch at target doesn't have a parabola controller component"));
    auto* controller = Engine::GameObject::Create("Even")->AddComponent<ParabolaController>();
    // Two points have no single middle one, so the launch is refused and no animation starts.
    controller->Points = {Engine::Ref<Engine::Transform>(controller->transform()),
                          Engine::Ref<Engine::Transform>(controller->transform())};
    controller->Launch();
    EXPECT_TRUE(Logged("Attempt to launch object without an odd number of points"));
    EXPECT_FALSE(controller->Animation);
}

TEST_F(Motion, SplinePathsEditAndResample) {
    SplinePath path({0, 0, 0});
    // Points run anchor, control, control, anchor. An open path of n segments has 3n + 1 points
    // and a closed one 3n: 4 for one segment, then 6 for two once closing has added a pair of
    // controls.
    EXPECT_EQ(path.NumPoints(), 4);
    EXPECT_EQ(path.NumSegments(), 1);
    ExpectNear(path[0], {-1, 0, 0});
    ExpectNear(path[3], {1, 0, 0});
    EXPECT_FALSE(path.DeleteSegment(0));
    path.SetIsClosed(true);
    EXPECT_EQ(path.NumPoints(), 6);
    EXPECT_EQ(path.NumSegments(), 2);
    EXPECT_FALSE(path.DeleteSegment(3));
    path.SetIsClosed(false);
    EXPECT_EQ(path.NumPoints(), 4);

    // Automatic controls of an anchor between (-2, 0, 0) and (2, 0, 0).
    SplinePath autoPath({0, 0, 0});
    autoPath.MovePoint(0, {-2, 0, 0});
    autoPath.MovePoint(3, {0, 0, 0});
    autoPath.AddSegment({2, 0, 0});
    autoPath.SetAutoSetControlPoints(true);
    // The controls lie half the distance to the neighbouring anchors away: 2 × 0.5 = 1 on either
    // side of the anchor at index 3.
    ExpectNear(autoPath[2], {-1, 0, 0});
    ExpectNear(autoPath[4], {1, 0, 0});
    // While automatic controls are on, a control point can't be moved by hand.
    EXPECT_FALSE(autoPath.MovePoint(4, {9, 9, 9}));

    // Moving an anchor by hand carries its controls along.
    SplinePath moved({0, 0, 0});
    moved.MovePoint(3, {1, 1, 0});
    // The anchor went from (1, 0, 0) to (1, 1, 0), so its control gets the same shift of (0, 1,
    // 0).
    ExpectNear(moved[2], {0.5f, 1, -0.5f});

    SplinePath straight({2, 0, 0});
    // Each anchor is moved before its own control, because moving an anchor shifts the control
    // with it. Controls at a third and two thirds of the way make x = 4t, a straight run at
    // constant pace.
    straight.MovePoint(0, {0, 0, 0});
    straight.MovePoint(1, {4.0f / 3, 0, 0});
    straight.MovePoint(3, {4, 0, 0});
    straight.MovePoint(2, {8.0f / 3, 0, 0});
    const auto even = straight.CalculateEvenlySpacedPoints(1.5f, 1);
    // A length of 4 at a spacing of 1.5 gives 0, 1.5 and 3; the remaining 1 is too short for
    // another point.
    ASSERT_EQ(even.size(), 3u);
    for (size_t i = 0; i < even.size(); ++i) ExpectNear(even[i], {1.5f * static_cast<float>(i), 0, 0}, 0.02f);

    struct Closest {
        Vector3 at;
        int anchor;
    };
    // The result is an index into the points, hence 3 for the second anchor. The position (2, 0,
    // 0) is 2 away from both anchors, and the tie goes to the first.
    for (const Closest& c : {Closest{{-5, 0, 0}, 0}, Closest{{5, 0, 0}, 3}, Closest{{2, 0, 0}, 0}})
        EXPECT_EQ(straight.GetClosestAnchorIndex(c.at), c.anchor);
    // A spacing of 0 could never advance along the path, so the result is the single starting
    // point.
    EXPECT_EQ(straight.CalculateEvenlySpacedPoints(0, 1).size(), 1u);
}

TEST_F(Motion, APhysicsParticlePushedPastItsBoundStopsThere) {
    auto* object = Engine::GameObject::Create("Target");
    auto* body = object->AddComponent<Engine::Rigidbody2D>();
    // Without gravity, the push along x is the one thing that moves the body, and y can be
    // expected to stay at 0.
    body->SetGravityScale(0);
    auto* particle = object->AddComponent<PhysicsParticle>();
    particle->ClampX = true;
    particle->SetBounds({0, 0, 0}, {10, 0, 0});
    particle->WarpToPosition({9, 0, 0});
    particle->ApplyForce({100, 0, 0});
    for (int i = 0; i < 20; ++i) Step(20);
    EXPECT_NEAR(object->transform()->position().x, 10, 1e-4);
    // Holding the position is not enough: the speed along the clamped axis has to be gone too, or
    // the body would keep pressing against the bound.
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    EXPECT_FLOAT_EQ(body->velocity().y, 0);
}
