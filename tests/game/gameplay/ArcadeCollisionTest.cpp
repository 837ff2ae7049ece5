// Contacts of a unit's react collider turned into reactions and resolved frame by frame in
// a running arcade level: props crash the unit once, attacks hit on every frame, tutorial
// markers hide, and the unit's own colliders never count.
#include "tests/game/gameplay/ArcadeTestSupport.h"

namespace GameplayTest {
namespace {

using Gameplay::ReactColliderBase;

TEST_F(ArcadeWorld, ContactsBeforeGameplayIsActiveAndWithTheUnitsOwnCollidersMakeNoReaction) {
    EnterArcade();
    // The units spawned on top of each other while the level loaded: nothing was recorded.
    EXPECT_TRUE(VictimReacts().ActiveReactions().empty());
    EXPECT_EQ(Level()->CollisionManager->ReactColliders().size(), 2u);
    EXPECT_EQ(Level()->CollisionManager->Colliders().size(), 5u) << "two bodies, two claws and the marker";

    // The claw overlaps its own body; touching again while Active still makes no reaction.
    Engine::GameObject* claw = victim->transform()->Find("Claw")->gameObject();
    claw->SetActive(false);
    Step(2);
    claw->SetActive(true);
    Step(3);
    EXPECT_TRUE(VictimReacts().ActiveReactions().empty());
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(victim->HealthCurrent, 100);

    // A contact that begins outside Active is not recorded either.
    gameplay->SetGameplayState(GameplayService::eGameplayState::Pause);
    Place(*victim, {0, 4.55f});
    Step(3);
    gameplay->SetGameplayState(GameplayService::eGameplayState::Active);
    Step(3);
    EXPECT_TRUE(VictimReacts().ActiveReactions().empty());
}

TEST_F(ArcadeWorld, APropContactCrashesTheUnitOnceAndTheCrashEndsTheLevel) {
    EnterArcade();
    const int ownScore = Score(*victim);
    // The reaction as the contact made it (the level's end drops it in the same frame).
    std::shared_ptr<Gameplay::ColliderReaction> made;
    VictimReacts().Collider->contactBegan.AddListener(
        [&](Engine::Collider2D&, Engine::Collider2D&, const Engine::ContactPoint2D&) {
            if (!made && !VictimReacts().ActiveReactions().empty()) made = VictimReacts().ActiveReactions().back();
        });
    // The body touches both parts of the rock: one prop, one crash.
    Place(*victim, {0, 4.55f});
    Step(1);
    EXPECT_EQ(hits, 1) << "the hit reaction plays on the first resolved frame only";
    EXPECT_EQ(InfoCount("Collided With Prop Rock"), 1u);
    EXPECT_EQ(victim->HealthCurrent, 0) << "the crash takes all health";
    EXPECT_EQ(Score(*victim), ownScore + 1) << "one crash, one damage report";
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->PropInstance->name(), "Rock");
    EXPECT_EQ(made->OtherCollider.Get(), nullptr);
    EXPECT_NEAR(made->CollisionNormal.y, -1, 1e-4f) << "the rock pushes the unit down";
    EXPECT_NEAR(made->LandingNormalVsUpDot, -1, 1e-4f);
    EXPECT_NEAR(made->CollisionPoint.y, 5.025f, 1e-3f) << "the first part touched, the top";
    EXPECT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::End)
        << "the unit has no health left: the level ends";

    // However long the contact lasts, nothing more is resolved.
    Step(10);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(InfoCount("Collided With Prop Rock"), 1u);
    EXPECT_EQ(Score(*victim), ownScore + 1);
}

TEST_F(ArcadeWorld, AnAttackDamagesScoresForTheAttackerAndItsCrashEndsTheLevel) {
    EnterArcade();
    victim->HealthCurrent = 1000000;
    attacker->ActionModule->OpponentReactionType = Cindervale::ActionEnum::eReaction::Hit;
    // Only the attacker's claw reaches the victim's body.
    victim->transform()->Find("Claw")->gameObject()->SetActive(false);
    attacker->transform()->SetLocalScale({-1, 1, 1});
    const int attackerScore = Score(*attacker);
    const int victimScore = Score(*victim);
    Place(*attacker, {1.05f, 0});
    Step(1);
    EXPECT_GE(hits, 1) << "the attacker's reaction type plays";
    EXPECT_EQ(Score(*attacker), attackerScore + 1) << "the hit is a point for the attacker's commander";
    // The attack crashes the unit: the crash takes what health the hit left, a damage of its own.
    EXPECT_EQ(victim->HealthCurrent, 0);
    EXPECT_EQ(Score(*victim), victimScore + 1);
    EXPECT_TRUE(attacker->GetComponentInChildren<ReactColliderBase>()->ActiveReactions().empty())
        << "the attacker's body touches nothing of the victim";
    EXPECT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::End)
        << "the unit has no health left: the level ends";

    // Outside Active nothing is resolved however long the contact lasts.
    Step(5);
    EXPECT_EQ(Score(*attacker), attackerScore + 1);
    EXPECT_EQ(Score(*victim), victimScore + 1);

    // A level reset drops the reactions.
    Level()->CollisionManager->ResetCollisions();
    EXPECT_TRUE(VictimReacts().ActiveReactions().empty());
    EXPECT_EQ(victim->ActiveCollision, nullptr);
}

TEST_F(ArcadeWorld, ATutorialMarkerHidesAndItsReactionEndsTheSameFrame) {
    EnterArcade();
    Engine::GameObject* marker = Engine::GameObject::Find("Marker");
    ASSERT_NE(marker, nullptr);
    Place(*victim, {0, -4.3f});
    for (int frame = 0; frame < 5 && marker->activeSelf(); ++frame) {
        Step(1);
        if (!marker->activeSelf()) {
            EXPECT_TRUE(VictimReacts().ActiveReactions().empty()) << "ended in the frame it was resolved";
            EXPECT_EQ(victim->ActiveCollision, nullptr);
        }
    }
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(victim->HealthCurrent, 100) << "a marker is no crash";
    EXPECT_EQ(hits, 0);
    Step(3);
    EXPECT_TRUE(VictimReacts().ActiveReactions().empty());
}

} // namespace
} // namespace GameplayTest
