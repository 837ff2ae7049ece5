// Contacts of a unit's react collider turned into reactions and resolved frame by frame in
// a running arcade level: props crash the unit once, attacks hit on every frame, tutorial
// markers hide, and the unit's own colliders never count.
#include "tests/gameplay/ArcadeTestSupport.h"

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

TEST_F(ArcadeWorld, APropContactReactsOnceHoweverLongItLastsAndEndsWithTheContact) {
    EnterArcade();
    const int ownScore = Score(*victim);
    // The body touches both parts of the rock: one prop, one reaction.
    Place(*victim, {0, 4.55f});
    Step(1);
    ASSERT_EQ(VictimReacts().ActiveReactions().size(), 1u);
    const auto reaction = VictimReacts().ActiveReactions().front();
    EXPECT_EQ(reaction->PropInstance->name(), "Rock");
    EXPECT_EQ(reaction->OtherCollider.Get(), nullptr);
    EXPECT_NEAR(reaction->CollisionNormal.y, -1, 1e-4f) << "the rock pushes the unit down";
    EXPECT_NEAR(reaction->LandingNormalVsUpDot, -1, 1e-4f);
    EXPECT_NEAR(reaction->CollisionPoint.y, 5.025f, 1e-3f) << "the first part touched, the top";

    Step(10);
    EXPECT_EQ(VictimReacts().ActiveReactions().size(), 1u);
    EXPECT_GE(reaction->ActiveFrames, 10);
    EXPECT_EQ(hits, 1) << "the hit reaction plays on the first resolved frame only";
    EXPECT_EQ(InfoCount("Collided With Prop Rock"), 1u);
    EXPECT_EQ(victim->HealthCurrent, 0) << "the crash takes all health";
    EXPECT_EQ(Score(*victim), ownScore + 1) << "one crash, one damage report";
    EXPECT_EQ(victim->ActiveCollision, reaction);

    Place(*victim, {0, 0});
    Step(2);
    EXPECT_TRUE(VictimReacts().ActiveReactions().empty());
    EXPECT_EQ(victim->ActiveCollision, nullptr);
    EXPECT_EQ(hits, 1);
}

TEST_F(ArcadeWorld, AnAttackDamagesOnEveryResolvedFrameScoresForTheAttackerAndALethalHitEndsTheLevel) {
    EnterArcade();
    // Enough health to take a hit on every frame below.
    victim->HealthCurrent = 1000000;
    attacker->ActionModule->OpponentReactionType = Cindervale::ActionEnum::eReaction::Hit;
    // Only the attacker's claw reaches the victim's body.
    victim->transform()->Find("Claw")->gameObject()->SetActive(false);
    attacker->transform()->SetLocalScale({-1, 1, 1});
    Place(*attacker, {1.05f, 0});
    Step(1);
    ASSERT_EQ(VictimReacts().ActiveReactions().size(), 1u);
    const auto reaction = VictimReacts().ActiveReactions().front();
    EXPECT_EQ(reaction->OtherCollider->UnitInstance.Get(), attacker);
    EXPECT_TRUE(attacker->GetComponentInChildren<ReactColliderBase>()->ActiveReactions().empty())
        << "the attacker's body touches nothing of the victim";
    const int frames = reaction->ActiveFrames;
    const int points = Score(*attacker);
    EXPECT_EQ(points, frames);

    Step(6);
    EXPECT_EQ(reaction->ActiveFrames, frames + 6);
    EXPECT_EQ(Score(*attacker), points + 6) << "a point for the attacker's commander on every frame";
    EXPECT_GE(hits, 1);
    EXPECT_GT(victim->HealthCurrent, 0);
    EXPECT_EQ(victim->ActiveCollision, reaction);

    // A hit that leaves the victim without health ends gameplay, and outside Active nothing
    // is resolved: the hit is the last one scored.
    victim->HealthCurrent = 1;
    Step(1);
    EXPECT_EQ(victim->HealthCurrent, 0);
    EXPECT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::End);
    Step(3);
    EXPECT_EQ(reaction->ActiveFrames, frames + 7);
    EXPECT_EQ(Score(*attacker), points + 7);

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
