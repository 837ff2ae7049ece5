// A thrown projectile: launched once along the turned input, destroyed a while after it hits
// something solid.
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/ProjectileInstanceBase.h"
#include "tests/gameplay/GameplayTestSupport.h"

namespace GameplayTest {
namespace {

TEST_F(GameplayWorld, AProjectileLaunchesOnceAndGoesADelayAfterItsFirstSolidContact) {
    Engine::GameObject* bottle = Engine::GameObject::Create("Bottle");
    auto* body = bottle->AddComponent<Engine::Rigidbody2D>();
    body->SetGravityScale(0);
    bottle->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* projectile = bottle->AddComponent<Gameplay::ProjectileInstanceBase>();
    ASSERT_EQ(projectile->RigidBody.Get(), body);
    projectile->LaunchMagnitude = 10;
    projectile->DestroyDelay = 0.5f;

    // A swipe up: turned into the world's depth, tipped up by 30 degrees, then turned a
    // quarter to the side; the plane keeps its x and y.
    projectile->Launch({0, 1, 0});
    EXPECT_TRUE(projectile->Launched);
    EXPECT_FLOAT_EQ(body->gravityScale(), 1) << "gravity on";
    EXPECT_NEAR(body->velocity().x, -8.660254f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 5, 1e-3f);
    projectile->Launch({1, 0, 0});
    EXPECT_NEAR(body->velocity().y, 5, 1e-3f) << "a second launch does nothing";

    // A trigger on the way is no hit; the ground is.
    body->SetVelocity(Engine::Vector2(0, 0));
    body->SetGravityScale(0);
    Engine::GameObject* mist = Engine::GameObject::Create("Mist");
    mist->AddComponent<Engine::BoxCollider2D>()->SetIsTrigger(true);
    Engine::Ref<Engine::GameObject> alive(bottle);
    Step(30);
    EXPECT_TRUE(alive);
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.6f});
    ground->AddComponent<Engine::BoxCollider2D>();
    Step(10); // 0.33 s
    EXPECT_TRUE(alive);
    Step(8);
    EXPECT_FALSE(alive) << "destroyed half a second after the hit";
}

} // namespace
} // namespace GameplayTest
