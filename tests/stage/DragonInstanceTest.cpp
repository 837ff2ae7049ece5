// The dragon actor on the shipped dragon template: its form after spawning, its name and
// registration, taps, one request per frame in priority order, its flights onto pedestals and
// riches, its card's events on the framework bus and the effects of its requests.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collection/DragonAttractionEntityPair.h"
#include "economy/CurrencyEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/LaunchAtTarget.h"
#include "stage/DragonSkeletonAnimator.h"
#include "tests/stage/DragonTestSupport.h"

using namespace Cindervale;
using DragonTest::DragonStage;
using eAction = ActionEnum::eAction;

namespace {

class DragonActor : public DragonStage {
protected:
    // Every pooled effect of that type that is out now.
    static std::vector<Engine::GameObject*> Effects(const std::string& name) {
        // The name is matched as a prefix, because spawned copies carry a suffix such as
        // "(Clone)". Effects that went back to their pool are inactive and drop out.
        std::vector<Engine::GameObject*> out;
        for (auto* object : Engine::GameObject::FindObjectsOfType<Engine::Transform>())
            if (object->gameObject()->name().rfind(name, 0) == 0 && object->gameObject()->activeInHierarchy())
                out.push_back(object->gameObject());
        return out;
    }
    // Enters the pair that a tap on an egg looks up. A second call for the same id replaces the
    // first pair.
    void AddPair(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card, const std::string& id = kDragonId) {
        auto pair = std::make_shared<Ticwork::Cindervale::DragonAttractionEntityPair>();
        pair->Currency = card;
        database->DragonIdToDragonAttractionEntityMap[id] = pair;
    }
};

TEST_F(DragonActor, FormAfterSpawnFollowsTheCard) {
    // egg and rig are the active flags of the two models straight after the spawn; isEgg is the
    // form the card implies, whatever is shown.
    struct Case {
        const char* name;
        std::shared_ptr<StageTest::Card> card;
        bool egg;
        bool rig;
        bool isEgg;
    };
    // CardOf takes the level and whether the card is obtained. Level 0 is the egg and any higher
    // level a hatched dragon.
    for (const Case& c : {Case{"no card", nullptr, false, true, false},
                          Case{"unobtained egg", CardOf(0, false), false, false, true},
                          // Shown by its owner, not by the spawn: the spawn treats a card as not obtained.
                          Case{"obtained egg", CardOf(0, true), false, false, true},
                          Case{"hatched", CardOf(2, true), false, false, false}}) {
        // The dragons share one id, so they are spawned without registering.
        DragonInstance* dragon = Spawn(c.card, {.registerInstance = false});
        ASSERT_NE(dragon, nullptr) << c.name;
        ASSERT_NE(dragon->EggModel(), nullptr) << c.name;
        ASSERT_NE(dragon->UnitModel.Get(), nullptr) << c.name;
        // Just the dragon without a card shows itself, and as its rig. With a card both models
        // stay hidden until the owner calls ShowModel.
        EXPECT_EQ(dragon->EggModel()->gameObject()->activeSelf(), c.egg) << c.name;
        EXPECT_EQ(dragon->UnitModel->activeSelf(), c.rig) << c.name;
        EXPECT_EQ(dragon->IsEgg(), c.isEgg) << c.name;
        EXPECT_TRUE(dragon->AllowTap) << c.name;
        EXPECT_EQ(dragon->gameObject()->name(), "DragonInstance_mg01_character01") << c.name;
        // The base class's animator reference and the dragon's own accessor must name the same
        // component.
        EXPECT_EQ(dragon->UnitAnimator.Get(), dragon->SkeletonAnimator()) << c.name;
        // The owner shows it as obtained: an egg shows its egg, a hatched dragon its rig.
        dragon->ShowModel(true, false);
        EXPECT_EQ(dragon->EggModel()->gameObject()->activeSelf(), c.isEgg) << c.name;
        EXPECT_EQ(dragon->UnitModel->activeSelf(), !c.isEgg) << c.name;
        // The second argument forces the rig: even a level 0 card then hides its egg and shows the
        // dragon.
        dragon->ShowModel(true, true);
        EXPECT_FALSE(dragon->EggModel()->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(dragon->UnitModel->activeSelf()) << c.name;
        Engine::Object::DestroyImmediate(dragon->gameObject());
    }
}

TEST_F(DragonActor, ALegendaryCardLoadsTheStoneAndARigWithoutDragonAnimatorIsLogged) {
    // The shard name given to the card decides the model: the legendary one brings the stone, the
    // default one the egg.
    DragonInstance* stone = Spawn(CardOf(0, true, "shrd_character_legendary"), {.registerInstance = false});
    ASSERT_NE(stone->EggModel(), nullptr);
    EXPECT_EQ(stone->EggModel()->gameObject()->name(), "Stone(Clone)");
    DragonInstance* rare = Spawn(CardOf(0, true), {.registerInstance = false});
    EXPECT_EQ(rare->EggModel()->gameObject()->name(), "Egg(Clone)");

    // A rig that exists in the bundle but carries just the base animator. It must be refused in
    // the same way as one that is missing.
    auto plain = Engine::GameObject::CreateDetached("PlainRig");
    plain->AddComponent<Brasswick::Core::Gameplay::UnitAnimatorBase>();
    // release() hands the object over to the shared pointer, which alone owns it from here on.
    bundles->AddAsset<Engine::GameObject>("dragon_models", "PlainRig", std::shared_ptr<Engine::GameObject>(plain.release()));
    for (const char* rig : {"rig_missing", "PlainRig"}) {
        DragonInstance* rigless = Spawn(CardOf(0, true), {.rig = rig, .registerInstance = false});
        // The spawn itself still succeeds; the dragon is left without model and animator, so
        // callers must be ready for both to be null.
        ASSERT_NE(rigless, nullptr) << rig;
        EXPECT_EQ(rigless->UnitModel.Get(), nullptr) << rig;
        EXPECT_EQ(rigless->SkeletonAnimator(), nullptr) << rig;
        EXPECT_EQ(log.Count(std::string("Unable to find dragon model ") + rig), 1u) << rig;
    }
}

TEST_F(DragonActor, TheFirstRegistrationOfAnIdWinsAndOnlyItsOwnerTakesItBack) {
    // All three have the same id. The first is registered, the second is turned away and the third
    // does not ask.
    DragonInstance* first = Spawn(CardOf(2, true));
    DragonInstance* second = Spawn(CardOf(2, true));
    DragonInstance* unregistered = Spawn(CardOf(2, true), {.registerInstance = false});
    auto& map = database->DragonIdToDragonInstanceMap;
    // ASSERT before the lookup, because operator[] would insert an empty entry for a missing id
    // and hide the failure.
    ASSERT_EQ(map.count(kDragonId), 1u);
    EXPECT_EQ(map[kDragonId].Get(), first);

    // The refused second dragon and the one that never registered leave the entry alone.
    Engine::Object::DestroyImmediate(second->gameObject());
    Engine::Object::DestroyImmediate(unregistered->gameObject());
    ASSERT_EQ(map.count(kDragonId), 1u);
    EXPECT_EQ(map[kDragonId].Get(), first);
    Engine::Object::DestroyImmediate(first->gameObject());
    // The owner removes its entry on destruction, so no dead reference stays behind under the id.
    EXPECT_EQ(map.count(kDragonId), 0u);
}

TEST_F(DragonActor, HatchOnInitializeUpgradesOnlyAnUpgradeableEgg) {
    // upgrades is the number of upgrades the card must have received by the end of the spawn.
    struct Case {
        const char* name;
        int level;
        bool upgradeable;
        bool hatchOnInitialize;
        int upgrades;
    };
    for (const Case& c : {Case{"upgradeable egg", 0, true, true, 1}, Case{"egg that cannot upgrade", 0, false, true, 0},
                          Case{"hatched", 1, true, true, 0}, Case{"not asked", 0, true, false, 0}}) {
        auto card = CardOf(c.level, true);
        // Set before the spawn, as that is where the hatch is decided.
        card->Upgradeable = c.upgradeable;
        DragonInstance* dragon = Spawn(card, {.hatchOnInitialize = c.hatchOnInitialize, .registerInstance = false});
        EXPECT_EQ(card->Upgrades, c.upgrades) << c.name;
        // An egg remains one if its level was 0 and no upgrade was made. The first case starts at
        // level 0, is upgraded once and is no egg any more.
        EXPECT_EQ(dragon->IsEgg(), c.level == 0 && c.upgrades == 0) << c.name;
        // The hatch is level 1: no upgrade request follows.
        EXPECT_FALSE(dragon->UpgradeRequested) << c.name;
    }
}

TEST_F(DragonActor, TapsTalkOnTheMainStageAndOnlyAnObtainedEggWithAPairGoesOn) {
    RunGameplay();
    // talks and dialog are the two possible outcomes of a tap; logged is the message when an egg
    // cannot go on.
    struct Case {
        const char* name;
        std::shared_ptr<StageTest::Card> card;
        bool pair;
        bool talks;
        const char* logged; // "" when nothing is logged
        const char* dialog = ""; // the dialog the tap opens, "" for none
    };
    // The hatched dragon has a pair as well and still just talks, so the pair alone does not open
    // the dialog. The unobtained egg has one too and stays silent.
    const std::vector<Case> cases = {
        {"no card", nullptr, false, true, ""},
        {"hatched", CardOf(2, true), true, true, ""},
        {"unobtained egg", CardOf(0, false), true, false, ""},
        {"obtained egg without pair", CardOf(0, true), false, false, "No dragon and nest pair for mg01_character01"},
        {"obtained egg", CardOf(0, true), true, false, "", "OverlayHatchDragon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage is shared by the cases, so a pair left from the one before would make the egg
        // without a pair go on.
        database->DragonIdToDragonAttractionEntityMap.clear();
        if (c.pair) AddPair(c.card);
        DragonInstance* dragon = Spawn(c.card, {.registerInstance = false});
        // The log keeps growing over the cases, so the checks compare with the counts before the
        // tap instead of with fixed numbers.
        const size_t before = log.Count("[DragonInstance]");
        const size_t said = *c.logged == 0 ? 0 : log.Count(c.logged);
        dragon->OnDragonSelected();
        EXPECT_EQ(dragon->TalkRequested, c.talks);
        // Checked in all cases: the overlay must be there for the obtained egg with its pair and
        // absent for the others.
        EXPECT_EQ(ui->GetOverlay(std::string("OverlayHatchDragon")) != nullptr, std::string(c.dialog) == "OverlayHatchDragon");
        if (*c.dialog != 0) {
            auto* hatch = dynamic_cast<IDragonHatchOverlay*>(ui->GetOverlay(std::string(c.dialog)));
            EXPECT_NE(hatch, nullptr) << "the dialog is the egg's";
            // Closed again, so that the next case does not find this overlay and take it for its
            // own.
            ui->DismissOverlay(std::string(c.dialog));
        }
        if (*c.logged == 0) {
            // For a silent case the count of everything the class logs is compared, so an
            // unexpected message of any wording fails.
            EXPECT_EQ(log.Count("[DragonInstance]"), before);
        } else {
            // Two counts together: one new message in all, and it is the expected one.
            EXPECT_EQ(log.Count("[DragonInstance]"), before + 1);
            EXPECT_EQ(log.Count(c.logged), said + 1);
        }
        Engine::Object::DestroyImmediate(dragon->gameObject());
    }
    // Off the main stage a hatched dragon keeps quiet.
    gameplay->SetState(CindervaleGameplayService::eCindervaleGameplayState::Ascension);
    // The same kind of card talked in the loop above, so the state is what makes the difference.
    DragonInstance* hatched = Spawn(CardOf(2, true), {.registerInstance = false});
    hatched->OnDragonSelected();
    EXPECT_FALSE(hatched->TalkRequested);
    // A forced hatch asks for the presentation dialog instead, when the card can take the upgrade;
    // otherwise the egg's own dialog shows what is missing.
    for (const bool upgradeable : {false, true}) {
        SCOPED_TRACE(upgradeable ? "upgradeable" : "short of the upgrade");
        database->DragonIdToDragonAttractionEntityMap.clear();
        const auto card = CardOf(0, true);
        card->Upgradeable = upgradeable;
        DragonInstance* egg = Spawn(card, {.registerInstance = false});
        // Added after the spawn and built on the dragon's own card: the pair has to be there when
        // the dragon is tapped, not earlier.
        AddPair(egg->Card());
        egg->ForceHatch = true;
        const size_t before = log.Count("[DragonInstance]");
        egg->OnDragonSelected();
        EXPECT_EQ(log.Count("[DragonInstance]"), before);
        // The cast gives null both when there is no overlay and when it is not a hatch dialog, so
        // the comparison below covers the two.
        auto* presentation = dynamic_cast<IDragonHatchOverlay*>(ui->GetOverlay(std::string("OverlayNewDragonPresentation")));
        EXPECT_EQ(presentation != nullptr, upgradeable) << "the presentation opens and starts at once";
        EXPECT_EQ(ui->GetOverlay(std::string("OverlayHatchDragon")) != nullptr, !upgradeable);
        // Just one of the two dialogs has opened; it is closed before the next round looks for
        // either.
        ui->DismissOverlay(std::string(upgradeable ? "OverlayNewDragonPresentation" : "OverlayHatchDragon"));
        Engine::Object::DestroyImmediate(egg->gameObject());
    }
}

TEST_F(DragonActor, OneRequestPerFrameInPriorityOrder) {
    RunGameplay();
    DragonInstance* dragon = Spawn(nullptr);
    ASSERT_NE(dragon, nullptr);

    // Asked for in the opposite order of their priority: Collected still comes first, Eat keeps
    // waiting for the next frame, and then the loop Idle is back.
    dragon->PlayAnimationFromAction(eAction::Eat);
    dragon->PlayAnimationFromAction(eAction::Collected);
    EXPECT_EQ(Played(*dragon, 3), (std::vector<eAction>{eAction::Collected, eAction::Eat, eAction::Idle}));

    // A looping action unforced only changes the loop; a forced one-shot also becomes the loop.
    dragon->PlayAnimationFromAction(eAction::Sleeping);
    // Sleeping in both frames shows that it has replaced Idle as the loop; a one-shot would have
    // gone after the first.
    EXPECT_EQ(Played(*dragon, 2), (std::vector<eAction>{eAction::Sleeping, eAction::Sleeping}));
    dragon->PlayAnimationFromAction(eAction::Talking, true);
    // Unforced, Talking is played once, as in the list below. Forced, it comes back in the second
    // frame because it is now the loop.
    EXPECT_EQ(Played(*dragon, 2), (std::vector<eAction>{eAction::Talking, eAction::Talking}));

    // Every flag queued at once comes out one a frame, highest first.
    for (eAction a : {eAction::Talking, eAction::TakeOff, eAction::Eat, eAction::HatchFromEgg, eAction::Land,
                      eAction::Puke, eAction::Entrance, eAction::Upgrade, eAction::Collected})
        dragon->PlayAnimationFromAction(a);
    // Nine requests take nine frames. The tenth shows Idle and not the Talking forced above, so
    // the loop has been set back along the way.
    EXPECT_EQ(Played(*dragon, 10),
              (std::vector<eAction>{eAction::Collected, eAction::Upgrade, eAction::Entrance, eAction::Puke,
                                    eAction::Land, eAction::HatchFromEgg, eAction::Eat, eAction::TakeOff,
                                    eAction::Talking, eAction::Idle}));

    // A random pick plays one of its list and says which.
    dragon->PickRandomIdleAction();
    // The pick is random, so the test accepts any entry of the list and checks just that one of
    // them was asked for.
    const eAction picked = Played(*dragon, 1)[0];
    EXPECT_TRUE(picked == eAction::Collected || picked == eAction::Automated || picked == eAction::Talking);

    // Outside the running states the request is None.
    gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::Pause);
    dragon->PlayAnimationFromAction(eAction::Eat);
    // The waiting Eat is not handed out while the game is paused; the frame reports None.
    EXPECT_EQ(Played(*dragon, 1), (std::vector<eAction>{eAction::None}));
}

TEST_F(DragonActor, PedestalLandings) {
    RunGameplay();
    // The height 3.65 is the mark for both landings below.
    auto* pedestal = Pedestal("Pedestal", {1.5f, 3.65f, 0});

    // Without a pedestal nothing moves.
    DragonInstance* dragon = Spawn(CardOf(2, true), {.registerInstance = false});
    // Far away from any pedestal, so that even a short move would show in the height.
    dragon->transform()->SetPosition({0, 400, 0});
    dragon->FlyToPedestal([] {}, nullptr);
    dragon->WarpToPedestal();
    // Both calls log the same text, once each. A null tuning is accepted here.
    EXPECT_EQ(log.Count("Attempt to launch dragon at pedestal but dragon has no pedestal assigned"), 2u);
    EXPECT_FLOAT_EQ(dragon->transform()->position().y, 400);

    // A hatched dragon is set down at once and completes after its entrance delay of game time.
    dragon->PedestalParent = Engine::Ref<PedestalInstance>(pedestal);
    int landed = 0;
    dragon->FlyToPedestal([&landed] { ++landed; }, nullptr);
    // Checked before any step: the dragon is already in place when FlyToPedestal returns, and just
    // the callback is delayed.
    EXPECT_FLOAT_EQ(dragon->transform()->position().y, 3.65f);
    EXPECT_EQ(Played(*dragon, 1), (std::vector<eAction>{eAction::Entrance}));
    // The delay is pinned between two marks: 85 steps are 1.70 s with no callback yet, and 5 more
    // make 1.80 s, by which it has come once.
    Step(85); // 1.70 s
    EXPECT_EQ(landed, 0);
    Step(5);
    EXPECT_EQ(landed, 1);

    // An egg flies along its arc with its trail, plays its landing sound 0.35 s in and asks for
    // Land at the launch's fraction notification, before it arrives.
    DragonInstance* egg = Spawn(CardOf(0, true), {.registerInstance = false});
    egg->PedestalParent = Engine::Ref<PedestalInstance>(pedestal);
    // Straight above the pedestal, 20 - 3.65 = 16.35 units up, so the arrival can be checked by
    // the height alone.
    egg->transform()->SetPosition({1.5f, 20, 0});
    auto tuning = std::make_shared<LaunchTuningParams>();
    tuning->FlightType = LaunchTuningParams::eFlightType::EggDrop;
    tuning->BaseSpeed = 10;
    bool arrived = false;
    bool landBeforeArrival = false;
    // The first dragon's landing is on record as well; without this the count of Land clips would
    // include it.
    Engine::AudioSystem::Recording().ClearRecords();
    const double start = Engine::Time::unscaledTime();
    egg->FlyToPedestal([&] { arrived = true; }, tuning);
    EXPECT_TRUE(egg->Launcher()->LaunchActive);
    const auto trails = Effects("Skeleton_SceneObject_VFXTrail_Egg");
    ASSERT_EQ(trails.size(), 1u);
    // The trail hangs on the pedestal and not on the egg, so it does not travel along with the
    // flight.
    EXPECT_EQ(trails[0]->transform()->parent(), pedestal->transform());
    // Stops at the arrival or after 300 steps, which are 6 s.
    for (int i = 0; i < 300 && !arrived; ++i) {
        Step();
        // arrived is tested again because the step may just have set it: a Landing first seen in
        // the frame of the arrival does not count as before it.
        if (!arrived && egg->Landing) landBeforeArrival = true;
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(landBeforeArrival);
    EXPECT_NEAR(egg->transform()->position().y, 3.65f, 0.01f);
    // Start times of the Land clip, measured from the launch.
    std::vector<double> lands;
    for (const auto& record : Engine::AudioSystem::Recording().Records())
        if (record.kind == Engine::RecordingAudioBackend::Kind::Play && record.clip == "Land")
            lands.push_back(record.time - start);
    // The extra text tells a clip that is missing from the audio data apart from one that was not
    // asked for.
    ASSERT_EQ(lands.size(), 1u) << (audio->TryGetClip("Land") ? "clip known" : "no clip") << " "
                                << Engine::AudioSystem::Recording().Records().size();
    // One frame of 0.02 s and a little for rounding.
    EXPECT_NEAR(lands[0], 0.35, 0.021);
    // The trail goes back to its pool 4 s after it came out.
    Step(static_cast<int>((4.0 - (Engine::Time::unscaledTime() - start)) / 0.02) - 2);
    EXPECT_EQ(Effects("Skeleton_SceneObject_VFXTrail_Egg").size(), 1u);
    Step(4);
    EXPECT_EQ(Effects("Skeleton_SceneObject_VFXTrail_Egg").size(), 0u);
}

TEST_F(DragonActor, RichesOnItsOwnPileCompleteAtOnceAndAnotherPileIsFlownTo) {
    RunGameplay();
    DragonInstance* dragon = Spawn(CardOf(2, true), {.registerInstance = false});
    auto tuning = std::make_shared<LaunchTuningParams>();
    tuning->FlightType = LaunchTuningParams::eFlightType::AscensionBetweenPiles;
    tuning->BaseSpeed = 20;
    // FlyToRiches takes no tuning, so the one for flights between piles has to be in the dragon's
    // own list.
    dragon->FlightTunings = {tuning};
    auto* here = Pedestal("PileHere", {0, 0, 0});
    auto* there = Pedestal("PileThere", {12, 2, 0});
    // A stand for the riches with two settable fields: the pedestal they lie on and the number of
    // piles left.
    auto* hereRiches = Engine::GameObject::Create("RichesHere")->AddComponent<DragonTest::Riches>();
    hereRiches->pedestal = Engine::Ref<PedestalInstance>(here);
    auto* thereRiches = Engine::GameObject::Create("RichesThere")->AddComponent<DragonTest::Riches>();
    thereRiches->pedestal = Engine::Ref<PedestalInstance>(there);

    dragon->PedestalParent = Engine::Ref<PedestalInstance>(here);
    // Set by hand together with the parent: the dragon counts as already standing there, which is
    // what the short way below depends on.
    dragon->IsOnPedestal = true;
    int done = 0;
    dragon->FlyToRiches(hereRiches, [&done] { ++done; });
    // The callback has run before FlyToRiches returns, so callers must not rely on it coming in a
    // later frame.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(dragon->IsOnPile);
    EXPECT_FALSE(dragon->Launcher()->LaunchActive);
    EXPECT_EQ(dragon->ActiveRiches(), hereRiches);

    dragon->FlyToRiches(thereRiches, [&done] { ++done; });
    // The dragon belongs to the target from the launch on: pedestal and transform parent change at
    // once, while IsOnPile waits for the arrival.
    EXPECT_FALSE(dragon->IsOnPile);
    EXPECT_EQ(dragon->PedestalParent.Get(), there);
    EXPECT_EQ(dragon->transform()->parent(), there->transform());
    EXPECT_TRUE(dragon->Launcher()->LaunchActive);
    // Stops at the second callback, or after 6 s if it does not come.
    for (int i = 0; i < 300 && done < 2; ++i) Step();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(dragon->IsOnPile);
    // The arrival has also asked for the landing animation.
    EXPECT_TRUE(dragon->Landing);

    // An eaten stack is no target.
    thereRiches->piles = 0;
    dragon->FlyToRiches(thereRiches, [&done] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(DragonActor, UpgradeEventsAboveLevelOnePlayTheBonusTheSequenceAndUpgrade) {
    RunGameplay();
    // Test double that notes the dragons whose upgrade sequence was asked for. The dragon reaches
    // it through the gameplay service.
    auto* choreographer = Engine::GameObject::Create("Choreographer")->AddComponent<DragonTest::UpgradeChoreographer>();
    gameplay->Choreographer = Engine::Ref<Brasswick::Core::GameplayChoreographerBase>(choreographer);
    auto card = CardOf(1, true);
    DragonInstance* dragon = Spawn(card, {.registerInstance = false});
    ASSERT_NE(dragon->DragonActorView.Get(), nullptr);
    // Counts how often the bonus display is refreshed. It must be assigned before
    // InitializeModifier(), which works with the view's modifier component.
    auto* list = dragon->DragonActorView->gameObject()->AddComponent<DragonTest::ModifierList>();
    dragon->DragonActorView->ModifierView = Engine::Ref<Engine::Component>(list);
    dragon->DragonActorView->InitializeModifier();
    ASSERT_TRUE(dragon->SubscribedToCard());

    auto upgrade = [&](int level) {
        // The level is set before the event, because the event is given just the card and the
        // handler reads the level from it.
        card->Level = level;
        auto event = std::make_shared<Ticwork::UpgradeCurrencyPlayerEvent>(nullptr);
        event->Initialize(card);
        // The handler is called directly, without the event bus; delivery through the bus is
        // covered by the next test.
        dragon->OnUpgradeCurrency(*event);
    };
    // Reaching level 1 is the hatch itself: no bonus, no sequence, no upgrade animation.
    upgrade(1);
    EXPECT_EQ(list->refreshes, 0);
    EXPECT_TRUE(choreographer->upgraded.empty());
    EXPECT_FALSE(dragon->UpgradeRequested);
    // Level 2 is the first real upgrade. The three effects must come once each.
    upgrade(2);
    EXPECT_EQ(list->refreshes, 1);
    EXPECT_EQ(choreographer->upgraded, std::vector<DragonInstance*>{dragon});
    // The first frame after the event already plays the upgrade.
    EXPECT_EQ(Played(*dragon, 1), std::vector<eAction>{eAction::Upgrade});
}

TEST_F(DragonActor, CardEventsReachOnlyTheCardsDragonWhileItSubscribesAndLives) {
    auto card = CardOf(0, true);
    // Same level and same id as the first card, but another object: events are told apart by the
    // card instance.
    auto other = CardOf(0, true);
    DragonInstance* listening = Spawn(card, {.registerInstance = false});
    // Shows the same card as the first dragon but does not subscribe, so it tells a delivered
    // event from a mere change of the card.
    DragonInstance* deaf = Spawn(card, {.subscribe = false, .registerInstance = false});
    EXPECT_TRUE(listening->SubscribedToCard());
    EXPECT_FALSE(deaf->SubscribedToCard());
    AddPair(card);
    auto changed = [&](const std::shared_ptr<StageTest::Card>& which) {
        auto event = std::make_shared<Ticwork::CurrencyChangedEvent>();
        event->Initialize(which, 0, 1, 1);
        // Dispatched for one card instance, so listeners registered for another card are not
        // called.
        events->Dispatch(event, Ticwork::EventInstance(which));
    };
    // The change of its card refreshes the egg: now it can hatch, the view shows the marker.
    card->Upgradeable = true;
    // The card can already be upgraded here, yet the marker stays hidden: the view is refreshed by
    // the card's own event and does not watch the card.
    changed(other);
    EXPECT_FALSE(listening->DragonActorView->EggAttractObject->activeSelf());
    changed(card);
    EXPECT_TRUE(listening->DragonActorView->EggAttractObject->activeSelf());
    EXPECT_FALSE(deaf->DragonActorView->EggAttractObject->activeSelf());

    // Gone, it hears nothing more.
    Engine::Object::DestroyImmediate(listening->gameObject());
    // The subscription has to end with the dragon; one left behind would be called on a destroyed
    // object here.
    changed(card);
    EXPECT_FALSE(deaf->DragonActorView->EggAttractObject->activeSelf());
}

TEST_F(DragonActor, GemPukeEffectsFollowThePedestalSide) {
    RunGameplay();
    struct Case {
        float x;
        const char* effect;
    };
    // The side follows the sign of the pedestal's x: -1.2 gives the left effect, 1.2 the right
    // one, and 0 counts as right.
    for (const Case& c : {Case{0, "Skeleton_SceneObject_VFX_GemPuke_Right"}, Case{-1.2f, "Skeleton_SceneObject_VFX_GemPuke_Left"},
                          Case{1.2f, "Skeleton_SceneObject_VFX_GemPuke_Right"}}) {
        DragonInstance* dragon = Spawn(CardOf(2, true), {.registerInstance = false});
        auto* pedestal = Pedestal("GemPedestal", {c.x, 1, 0});
        dragon->PedestalParent = Engine::Ref<PedestalInstance>(pedestal);
        // Does two things within the call: it brings out the effect on the pedestal and queues the
        // animation.
        dragon->SetGemPukeRequested();
        const auto effects = Effects(c.effect);
        ASSERT_EQ(effects.size(), 1u) << c.x;
        EXPECT_EQ(effects[0]->transform()->parent(), pedestal->transform()) << c.x;
        // The loop under the one-shots has changed as well, so Puke is followed by Full and not by
        // Idle.
        EXPECT_EQ(dragon->ActionModuleOfDragon()->ActiveIdle, eAction::Full) << c.x;
        EXPECT_EQ(Played(*dragon, 2), (std::vector<eAction>{eAction::Puke, eAction::Full})) << c.x;
        // The effect is a child of the pedestal and goes with it. Two of the cases use the right
        // effect, and the count of one needs the earlier one gone.
        Engine::Object::DestroyImmediate(pedestal->gameObject());
        Engine::Object::DestroyImmediate(dragon->gameObject());
    }
}

TEST_F(DragonActor, SortingLayersPromoteTheRigAndTheCanvas) {
    DragonInstance* dragon = Spawn(CardOf(2, true), {.registerInstance = false});
    // Without a renderer the two loops below would check nothing and still pass.
    ASSERT_FALSE(dragon->Renderers().empty());
    dragon->SetSortingLayer(true);
    // All of the rig's renderers move together; one left behind would be drawn in a different
    // layer from the rest of the dragon.
    for (const auto& renderer : dragon->Renderers()) EXPECT_EQ(renderer->sortingLayerName(), "GameplayOverlay");
    EXPECT_EQ(dragon->DragonActor->UICanvas->sortingLayerName(), "GameplayOverlay");
    dragon->SetSortingLayer(false);
    for (const auto& renderer : dragon->Renderers()) EXPECT_EQ(renderer->sortingLayerName(), "Gameplay");
    // The way back is not the same for both: the rig returns to Gameplay, the canvas to
    // GameplayUI.
    EXPECT_EQ(dragon->DragonActor->UICanvas->sortingLayerName(), "GameplayUI");
}

} // namespace
