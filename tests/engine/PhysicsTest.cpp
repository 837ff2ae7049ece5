// Physics-lite: bodies stepped in the fixed step, overlap queries, contact begin/end.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Checks 2D bodies, colliders, overlap queries and contact reports by running the runtime one
// fixed step at a time. A test creates bodies and colliders, advances them with the step helper,
// and compares positions and velocities with values worked out by hand. Contacts are observed
// through the colliders' events or through a probe component that writes down what its object
// hears. Gravity is global state, so the fixture resets it around each test, and many tests set it
// to zero so that only the effect under test moves a body.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Physics2D::SetGravity({0, -9.81f});
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Warning) warnings.push_back(text);
        });
    }
    void TearDown() override {
        Runtime::Instance().Shutdown();
        // Tests change gravity freely, so the value is put back for whatever runs next in the same
        // process.
        Physics2D::SetGravity({0, -9.81f});
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // The object is placed before the body is added, so the body starts out at the given position.
    static Rigidbody2D* Body(const std::string& name, const Vector2& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<Rigidbody2D>();
    }
    // Frames of exactly one fixed step each.
    static void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) {
            // The argument is in milliseconds: 20 matches the fixed step of 0.02 seconds, so each
            // frame runs exactly one step.
            Runtime::Instance().Step(20);
            // A failure here leaves only this helper. The calling test goes on, and its later
            // checks may fail as a consequence.
            ASSERT_EQ(Runtime::Instance().FixedStepsLastFrame(), 1);
        }
    }

    std::vector<std::string> warnings;

private:
    int _logId = 0;
};

TEST_F(PhysicsTest, BodyUnderGravityFallsTheExpectedDistance) {
    struct Case {
        float gravityScale;
        int steps;
    };
    const float dt = Time::fixedDeltaTime();
    // For gravity scale 1 and 50 steps the sum gives 9.81 * 0.0004 * 50 * 51 / 2, about 5.003,
    // where the continuous formula for one second gives 4.905. The expectation follows the
    // stepping scheme, not the textbook curve.
    for (const Case& c : std::vector<Case>{{1, 1}, {1, 50}, {2, 25}, {0.5f, 100}, {0, 10}}) {
        SCOPED_TRACE("scale " + std::to_string(c.gravityScale) + ", " + std::to_string(c.steps) + " steps");
        Rigidbody2D* body = Body("Rock", {0, 100});
        body->SetGravityScale(c.gravityScale);
        FixedSteps(c.steps);
        // Semi-implicit Euler from rest: the n-th step moves g * dt^2 * n.
        const float g = 9.81f * c.gravityScale;
        const float expected = g * dt * dt * static_cast<float>(c.steps) * static_cast<float>(c.steps + 1) / 2;
        // The fixed part of the tolerance covers rounding near height 100 and the case with no
        // gravity, where the relative part is zero.
        EXPECT_NEAR(100 - body->position().y, expected, 1e-3f + expected * 1e-5f);
        EXPECT_NEAR(body->velocity().y, -g * dt * static_cast<float>(c.steps), 1e-4f);
        EXPECT_FLOAT_EQ(body->position().x, 0);
        // Clears the runtime so that the bodies of one case do not carry over into the next.
        Runtime::Instance().Shutdown();
    }
}

TEST_F(PhysicsTest, FrozenAxesKeepTheirPosition) {
    Rigidbody2D* pinned = Body("Pinned", {3, 5});
    // The flags stand for x, y and rotation in that order; only x stays free.
    pinned->SetFreeze(false, true, true);
    pinned->AddForce({4, 10}, ForceMode2D::Impulse);
    pinned->SetAngularVelocity(90);
    FixedSteps(10);
    EXPECT_FLOAT_EQ(pinned->position().y, 5);
    // The impulse of 4 on unit mass gives speed 4, and ten steps last 0.2 seconds, so x moves by
    // 0.8 to 3.8. The y part of the impulse and gravity have no effect.
    EXPECT_NEAR(pinned->position().x, 3 + 4 * 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(pinned->velocity().y, 0);
    EXPECT_FLOAT_EQ(pinned->rotation(), 0);
}

TEST_F(PhysicsTest, ImpulsesForcesDampingAndBodyTypes) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* heavy = Body("Heavy", {0, 0});
    heavy->SetMass(2);
    heavy->AddForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_EQ(heavy->velocity(), Vector2(1, 0)) << "an impulse changes the velocity at once";

    Rigidbody2D* pushed = Body("Pushed", {0, 0});
    // Force without a mode builds up until the next step: 50 * 0.02 on unit mass gives speed 1.
    pushed->AddForce({50, 0});
    FixedSteps(1);
    EXPECT_NEAR(pushed->velocity().x, 1, 1e-5f) << "a force acts over one step";
    FixedSteps(1);
    EXPECT_NEAR(pushed->velocity().x, 1, 1e-5f) << "and is then used up";

    Rigidbody2D* damped = Body("Damped", {0, 0});
    damped->SetVelocity({10, 0});
    damped->SetLinearDamping(5);
    FixedSteps(1);
    // Damping divides the speed by 1 + 5 * 0.02, giving about 9.09. Multiplying by 1 - 0.1 would
    // give 9 and fail this check.
    EXPECT_NEAR(damped->velocity().x, 10 / 1.1f, 1e-4f);

    Physics2D::SetGravity({0, -10});
    Rigidbody2D* kinematic = Body("Platform", {0, 0});
    kinematic->SetBodyType(RigidbodyType2D::Kinematic);
    kinematic->SetVelocity({1, 0});
    kinematic->AddForce({0, 100}, ForceMode2D::Impulse);
    Rigidbody2D* wall = Body("Wall", {5, 5});
    wall->SetBodyType(RigidbodyType2D::Static);
    FixedSteps(10);
    EXPECT_NEAR(kinematic->position().x, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(kinematic->position().y, 0) << "no gravity or forces for kinematic bodies";
    EXPECT_EQ(wall->position(), Vector2(5, 5));
    // Takes effect in the next step and lands exactly on the target, although the body still has a
    // velocity of (1, 0).
    kinematic->MovePosition({-3, 2});
    FixedSteps(1);
    EXPECT_EQ(kinematic->position(), Vector2(-3, 2));

    // Drops whatever was logged so far, so the count below belongs to the two bad calls alone.
    warnings.clear();
    // A mass of zero and a force that is not a number are each refused with a warning, and the
    // earlier mass of 2 stays in place.
    heavy->SetMass(0);
    heavy->AddForce({NAN, 0});
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_FLOAT_EQ(heavy->mass(), 2);
}

TEST_F(PhysicsTest, OverlapQueriesFindCirclesAndBoxesByLayer) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0});
    ball->transform()->SetLocalScale({2, 2, 1});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f); // 1 in the world at scale 2

    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({5, 0});
    crate->SetLayer(3);
    auto* box = crate->AddComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    // The offset moves the box centre to (5, 1), so it covers x from 4 to 6 and y from 0.5 to 1.5;
    // the query points below are chosen around these edges.
    box->SetOffset({0, 1});

    struct Case {
        const char* what;
        Collider2D* expected;
        Collider2D* actual;
    };
    // The queries run while this table is being built, so they all see the scene before the box is
    // disabled further down. For the corner cases, (3.6, 1.9) is about 0.57 from the corner (4,
    // 1.5), inside the radius of 0.6, while (3.5, 2.5) is about 1.12 away. The circle at (2, 0) is
    // exactly two radii from the ball, and touching counts.
    const std::vector<Case> cases{
        {"point in circle", circle, Physics2D::OverlapPoint({0.9f, 0})},
        {"point past the scaled radius", nullptr, Physics2D::OverlapPoint({1.1f, 0})},
        {"point in offset box", box, Physics2D::OverlapPoint({5.9f, 1.4f})},
        {"point below the offset box", nullptr, Physics2D::OverlapPoint({5, 0.4f})},
        {"box masked out", nullptr, Physics2D::OverlapPoint({5, 1}, ~(1 << 3))},
        {"box on its layer", box, Physics2D::OverlapPoint({5, 1}, 1 << 3)},
        {"circle reaching the box corner", box, Physics2D::OverlapCircle({3.6f, 1.9f}, 0.6f)},
        {"circle short of the box corner", nullptr, Physics2D::OverlapCircle({3.5f, 2.5f}, 0.6f)},
        {"circle touching the ball", circle, Physics2D::OverlapCircle({2, 0}, 1.0f)},
        {"box query over the ball", circle, Physics2D::OverlapBox({1.4f, 0}, {1, 1})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0.5f}, 2).size(), 2u);

    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}), nullptr) << "disabled colliders are not found";
    // A negative radius finds nothing, even right at the centre of the ball.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
}

// Journals the contacts its object hears about.
class ContactProbe : public ComponentImpl<ContactProbe>, public IContactListener2D {
public:
    // Records the name of the other side, in order of arrival, so one compare checks the count,
    // the order and the partner together.
    void OnContactBegin2D(Collider2D&, Collider2D& other) override { journal.push_back("begin " + other.name()); }
    void OnContactEnd2D(Collider2D&, Collider2D& other) override { journal.push_back("end " + other.name()); }
    std::vector<std::string> journal;
};

// The ledge reports contacts but does not hold the ball up, so the ball passes through and a
// single fall gives one begin and one end.
TEST_F(PhysicsTest, ContactsBeginAndEndAsABodyFallsThroughAStaticCollider) {
    GameObject* ledge = GameObject::Create("Ledge");
    ledge->transform()->SetPosition({0, 0});
    auto* ledgeBox = ledge->AddComponent<BoxCollider2D>();
    ledgeBox->SetSize({4, 0.2f});
    auto* ledgeProbe = ledge->AddComponent<ContactProbe>();

    Rigidbody2D* ball = Body("Ball", {0, 1});
    auto* circle = ball->gameObject()->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    auto* ballProbe = ball->gameObject()->AddComponent<ContactProbe>();
    int began = 0, ended = 0;
    circle->contactBegan += [&](Collider2D&, Collider2D&, const ContactPoint2D&) { ++began; };
    circle->contactEnded += [&](Collider2D&, Collider2D&) { ++ended; };

    // Find the step where the bottom of the ball (y - 0.25) first reaches the ledge top (0.1).
    int beganAt = -1, endedAt = -1;
    // Stops as soon as the end is seen; the limit of 60 keeps a missing event from looping
    // forever. With 0.65 to fall, the touch comes at step 18, and the ball is clear of the ledge
    // after 1.35, at step 26.
    for (int step = 1; step <= 60 && endedAt < 0; ++step) {
        FixedSteps(1);
        if (began == 1 && beganAt < 0) {
            beganAt = step;
            EXPECT_LE(ball->position().y - 0.25f, 0.1f);
            EXPECT_TRUE(Physics2D::AreTouching(*circle, *ledgeBox));
        }
        if (ended == 1) {
            endedAt = step;
            // The lower bound limits how late the end may be reported: the top of the ball has to
            // be below the ledge, but by less than 0.5.
            EXPECT_GT(ball->position().y + 0.25f, -0.1f - 0.5f);
            EXPECT_LT(ball->position().y + 0.25f, -0.1f);
        }
    }
    ASSERT_GT(beganAt, 0);
    ASSERT_GT(endedAt, beganAt);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ballProbe->journal, (std::vector<std::string>{"begin Ledge", "end Ledge"}));
    EXPECT_EQ(ledgeProbe->journal, (std::vector<std::string>{"begin Ball", "end Ball"}));
    EXPECT_EQ(Physics2D::ContactCount(), 0);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContacts) {
    Physics2D::SetGravity({0, 0});
    GameObject* coin = GameObject::Create("Coin");
    auto* coinCircle = coin->AddComponent<CircleCollider2D>();
    // A trigger still reports begin and end like any other collider.
    coinCircle->SetIsTrigger(true);
    Rigidbody2D* player = Body("Player", {0.5f, 0});
    auto* playerBox = player->gameObject()->AddComponent<BoxCollider2D>();
    auto* probe = player->gameObject()->AddComponent<ContactProbe>();
    FixedSteps(1);
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"begin Coin"}));
    FixedSteps(3);
    EXPECT_EQ(probe->journal.size(), 1u) << "a lasting contact begins once";

    // The end is delivered during this call; no fixed step is needed, and the step further down
    // must not report it again.
    coin->SetActive(false);
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"begin Coin", "end Coin"}));
    EXPECT_FALSE(Physics2D::AreTouching(*playerBox, *coinCircle));
    FixedSteps(1);
    EXPECT_EQ(probe->journal.size(), 2u);
}

// A body checks the colliders it has when it steps, however they came and went since it last did.
TEST_F(PhysicsTest, CollidersAddedAndRemovedUnderASteppingBodyAreCheckedAsTheyAre) {
    Physics2D::SetGravity({0, 0});
    GameObject* coin = GameObject::Create("Coin");
    coin->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* probe = coin->AddComponent<ContactProbe>();
    Rigidbody2D* player = Body("Player", {0.5f, 0});
    // The body has no collider yet, so it passes over the coin unnoticed.
    FixedSteps(2);
    EXPECT_TRUE(probe->journal.empty());

    GameObject* hand = GameObject::Create("Hand");
    // The collider sits on a child object but counts for the body above it. The journal shows the
    // child's name, not the body's.
    hand->transform()->SetParent(player->transform());
    hand->AddComponent<BoxCollider2D>();
    FixedSteps(1);
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"begin Hand"}));

    // Removing the collider must still give the coin its end event, with the name of the destroyed
    // object.
    Object::DestroyImmediate(hand);
    FixedSteps(2);
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"begin Hand", "end Hand"}));

    GameObject* foot = GameObject::Create("Foot");
    foot->transform()->SetParent(player->transform());
    auto* footBox = foot->AddComponent<BoxCollider2D>();
    footBox->SetEnabled(false);
    FixedSteps(1);
    EXPECT_EQ(probe->journal.size(), 2u) << "a disabled collider touches nothing";
    // Switching the collider on is enough for the next step to find it; the body itself is not
    // touched.
    footBox->SetEnabled(true);
    FixedSteps(1);
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"begin Hand", "end Hand", "begin Foot"}));
}

// Where contacts begin: the first point of touch and the normal toward the collider that hears it.
TEST_F(PhysicsTest, AContactBeginCarriesItsFirstPointAndNormalToEachSide) {
    Physics2D::SetGravity({0, 0});
    struct Case {
        const char* what;
        bool moverIsCircle;
        bool restIsCircle;
        Vector2 moverAt;
        Vector2 point;        // seen by the mover
        Vector2 moverNormal;  // from the resting collider toward the mover
    };
    // Resting shapes have a half size or radius of 0.5, and moving circles have 0.4. If a circle
    // is involved, the point lies on the resting surface. For two boxes it is the centre of the
    // shared area: x from -0.5 to -0.4 and y from -0.4 to 0.5 give (-0.45, 0.05).
    const Case cases[] = {
        {"circle falls on a box top", true, false, {0.2f, 0.7f}, {0.2f, 0.5f}, {0, 1}},
        {"circle meets a circle from the right", true, true, {0.85f, 0}, {0.5f, 0}, {1, 0}},
        {"box meets a box from the left", false, false, {-0.9f, 0.1f}, {-0.45f, 0.05f}, {-1, 0}},
        {"box lands on a circle", false, true, {0, 0.9f}, {0, 0.5f}, {0, 1}},
    };
    for (const Case& c : cases) {
        GameObject* rest = GameObject::Create("Rest");
        // The cast gives both branches the same pointer type, which the conditional operator
        // needs.
        Collider2D* restCollider = c.restIsCircle ? static_cast<Collider2D*>(rest->AddComponent<CircleCollider2D>())
                                                  : rest->AddComponent<BoxCollider2D>();
        Rigidbody2D* mover = Body("Mover", c.moverAt);
        Collider2D* moverCollider = c.moverIsCircle ? static_cast<Collider2D*>(mover->gameObject()->AddComponent<CircleCollider2D>())
                                                    : mover->gameObject()->AddComponent<BoxCollider2D>();
        if (c.moverIsCircle) static_cast<CircleCollider2D*>(moverCollider)->SetRadius(0.4f);
        std::vector<ContactPoint2D> moverSaw, restSaw;
        moverCollider->contactBegan += [&](Collider2D&, Collider2D&, const ContactPoint2D& p) { moverSaw.push_back(p); };
        restCollider->contactBegan += [&](Collider2D&, Collider2D&, const ContactPoint2D& p) { restSaw.push_back(p); };
        // The second step checks that a contact which lasts is not announced again.
        FixedSteps(2);
        ASSERT_EQ(moverSaw.size(), 1u) << c.what;
        ASSERT_EQ(restSaw.size(), 1u) << c.what;
        EXPECT_NEAR(moverSaw[0].point.x, c.point.x, 1e-4f) << c.what;
        EXPECT_NEAR(moverSaw[0].point.y, c.point.y, 1e-4f) << c.what;
        EXPECT_NEAR(moverSaw[0].normal.x, c.moverNormal.x, 1e-4f) << c.what;
        EXPECT_NEAR(moverSaw[0].normal.y, c.moverNormal.y, 1e-4f) << c.what;
        EXPECT_NEAR(restSaw[0].normal.x, -c.moverNormal.x, 1e-4f) << c.what << ": the other side's normal is reversed";
        EXPECT_NEAR(restSaw[0].normal.y, -c.moverNormal.y, 1e-4f) << c.what;
        // Both objects go before the iteration ends, because their handlers refer to vectors local
        // to it and the next case uses the same spot.
        Object::DestroyImmediate(rest);
        Object::DestroyImmediate(mover->gameObject());
    }
}

TEST_F(PhysicsTest, ABodyTakesTheZOfA3DTorqueAndTheXYOfA3DVelocity) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* body = Body("Spinner", {0, 0});
    // Without damping the spin stays at 3, so one step turns the body by 3 * 0.02 = 0.06.
    body->SetAngularDamping(0);
    // The three parts differ, so a body that took x or y by mistake would show 7 or 8 instead of
    // 3.
    body->AddTorque(Vector3(7, 8, 3), ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(body->angularVelocity(), 3);
    body->SetVelocity(Vector3(1, 2, 9));
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
    EXPECT_FLOAT_EQ(body->velocity().y, 2);
    FixedSteps(1);
    EXPECT_NEAR(body->position().x, Time::fixedDeltaTime(), 1e-5f);
    EXPECT_NEAR(body->rotation(), 3 * Time::fixedDeltaTime(), 1e-4f);
}

} // namespace
