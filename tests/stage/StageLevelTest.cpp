// The stage level: how it stacks its nests, and the order of the day start's dragon flights.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collection/DragonAttractionEntityPair.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/ParabolaController.h"
#include "gameplay/UnitAnimatorBase.h"
#include "kernel/ConfigService.h"
#include "stage/DragonActorView.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "stage/StageInstance.h"
#include "tests/stage/StageTestSupport.h"

namespace StageTest {

// A choreographer that records the flights and camera requests instead of playing them.
class RecordingChoreographer
    : public Engine::ComponentImpl<RecordingChoreographer, Brasswick::Core::GameplayChoreographerBase>,
      public Cindervale::IStageChoreography {
public:
    // Flights in the order the stage asked for them. Nothing lands by itself: a request stays here
    // until a test runs its landing callbacks, which is how the tests move the day start on one
    // flight at a time.
    std::vector<Cindervale::PendingDragonChoreography> Queued;
    // Camera targets in call order. A test takes the size before an action and compares it
    // afterwards to tell a new pan from earlier ones.
    std::vector<Engine::Transform*> Focused;
    // The pan time reported to the stage, in seconds. At 20 ms a frame 0.5 s is 25 frames, and the
    // day start test checks the intro callback on both sides of that.
    float TimeToTarget = 0.5f;

    void QueuePendingDragonChoreo(Cindervale::PendingDragonChoreography request) override {
        Queued.push_back(std::move(request));
    }
    void FocusOnTransform(Engine::Transform* target, bool, bool, bool, bool) override { Focused.push_back(target); }
    // The empty overrides here and below only satisfy the interface. These tests follow the stage
    // through Queued and Focused, so scroll, panel and purchase requests leave no trace.
    void SetAllowScroll(bool) override {}
    void ShowAttractionUI(bool) override {}
    void ResetCameraMoveTarget() override {}
    float GetTimeToMoveTarget() const override { return TimeToTarget; }
    bool AllowGameplayButtons() const override { return true; }
    void PurchaseAttraction(Cindervale::AttractionInstance&) override {}
    void UpgradeAttraction(Cindervale::AttractionInstance&) override {}
    void AutomateAttraction(Cindervale::AttractionInstance&) override {}

    ENGINE_JSON_FIELDS(RecordingChoreographer, Brasswick::Core::GameplayChoreographerBase)
};
ENGINE_CLASS(RecordingChoreographer, Brasswick::Core::GameplayChoreographerBase, Cindervale::IStageChoreography);
ENGINE_COMPONENT(RecordingChoreographer);

} // namespace StageTest

using namespace Cindervale;
using eType = AttractionData::eAttractionType;

namespace {

// Short names so that a stage reads as a list, bottom entry first: {R, R, A, L} is two regular
// nests, a green one and a lagoon one. L is the Royal type, which the stage builds from
// LagoonTemplate.
constexpr eType R = eType::Regular;
constexpr eType A = eType::Ascension;
constexpr eType L = eType::Royal;

class StageLevel : public StageTest::SteppedStage {
protected:
    // Runs inside the base SetUp, once the container and the bundles exist and before dependencies
    // are resolved. Services bound later than this would miss that resolve.
    void BindMore() override {
        container->Bind<Brasswick::Core::ConfigService>();
        database = container->Bind<CindervaleDatabaseService>();
        gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplay = container->BindFromTemplate(gameplayTemplate->AddComponent<CindervaleGameplayService>(), nullptr,
                                               false, false, true);
        // The rig that stands in the dragon_models archive. Its key "rig_a" has to equal the
        // TemplateName that Dragon() writes into each record. The archive takes a shared pointer,
        // so the unique one gives up its ownership first.
        auto rig = Engine::GameObject::CreateDetached("Rig");
        rig->AddComponent<Brasswick::Core::Gameplay::UnitAnimatorBase>();
        bundles->AddAsset<Engine::GameObject>("dragon_models", "rig_a", std::shared_ptr<Engine::GameObject>(rig.release()));
    }

    void SetUp() override {
        // The base goes first: it runs BindMore, which sets the gameplay service that receives the
        // choreographer further down.
        StageTest::SteppedStage::SetUp();
        dragonTemplate = Engine::GameObject::CreateDetached("Dragon");
        auto* dragon = dragonTemplate->AddComponent<DragonInstance>();
        dragonTemplate->AddComponent<Brasswick::Core::Physics::ParabolaController>();
        dragonTemplate->AddComponent<Brasswick::Core::Physics::LaunchAtTarget>();
        // The egg hangs under the dragon's template, so a copy of that tree brings an egg along
        // with the dragon.
        auto* egg = Engine::GameObject::Create("Egg", dragonTemplate->transform());
        dragon->EggTemplate = Engine::Ref<DragonEggInstance>(egg->AddComponent<DragonEggInstance>());

        nestTemplate = Engine::GameObject::CreateDetached("Nest");
        auto* nest = nestTemplate->AddComponent<AttractionInstance>();
        nest->UnitTemplate = Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>(dragon);
        // Two pedestals, left and right of the stage's middle.
        for (float x : {-1.0f, 1.0f}) {
            auto* spot = Engine::GameObject::Create("Pedestal", nestTemplate->transform());
            // The sign of x is what matters: the pedestal at -1 seats a dragon facing right, the
            // one at 1 a mirrored dragon facing left.
            spot->transform()->SetLocalPosition(Engine::Vector3(x, 0.5f, 0.0f));
            nest->Pedestals.emplace_back(spot->AddComponent<PedestalInstance>());
        }
        ascensionTemplate = Engine::GameObject::CreateDetached("Green");
        auto* green = ascensionTemplate->AddComponent<AttractionInstanceAscension>();
        // The green and lagoon nests share the regular nest's dragon template, so one dragon
        // set-up serves the three kinds.
        green->UnitTemplate = nest->UnitTemplate;
        Engine::GameObject::Create("Pedestal", ascensionTemplate->transform())->AddComponent<PedestalInstance>();
        lagoonTemplate = Engine::GameObject::CreateDetached("Lagoon");
        auto* lagoon = lagoonTemplate->AddComponent<AttractionInstanceLagoon>();
        lagoon->UnitTemplate = nest->UnitTemplate;
        Engine::GameObject::Create("Pedestal", lagoonTemplate->transform())->AddComponent<PedestalInstance>();
        dummyTemplate = Engine::GameObject::CreateDetached("DummyBackground");

        auto* choreographerObject = Engine::GameObject::Create("Choreographer");
        choreographer = choreographerObject->AddComponent<StageTest::RecordingChoreographer>();
        gameplay->Choreographer = Engine::Ref<Brasswick::Core::GameplayChoreographerBase>(choreographer);

        auto* level = Engine::GameObject::Create("Stage");
        // The stage has to be made before the Marker calls below, because Marker parents its
        // objects to it.
        stage = level->AddComponent<StageInstance>();
        choreographer->ActiveLevel = Engine::Ref<Brasswick::Core::Objects::LevelInstanceBase>(stage);
        stage->CommanderTemplate = Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>(nest);
        stage->AscensionTemplate = Engine::Ref<AttractionInstanceAscension>(green);
        stage->LagoonTemplate = Engine::Ref<AttractionInstanceLagoon>(lagoon);
        stage->DummyCommanderBackground = Engine::Ref<Engine::GameObject>(dummyTemplate.get());
        stage->CommanderSpawnStart = Marker("SpawnStart", 0.0f);
        // The lagoon nest is expected at this height wherever it is listed; the -4 values in the
        // stacking cases come from here.
        stage->LagoonCommanderSpawn = Marker("LagoonSpawn", -4.0f);
        stage->StageTopObject = Engine::Ref<Engine::GameObject>(Marker("StageTop", 0.0f)->gameObject());
        stage->RiverBottomLeft = Engine::Ref<Engine::GameObject>(Marker("RiverLeft", 0.0f)->gameObject());
        stage->RiverBottomRight = Engine::Ref<Engine::GameObject>(Marker("RiverRight", 0.0f)->gameObject());
    }

    // Makes a named child of the stage at world height y and returns its transform. Callers that
    // need the object itself take it back through gameObject().
    Engine::Ref<Engine::Transform> Marker(const std::string& name, float y) {
        auto* marker = Engine::GameObject::Create(name, stage->transform());
        marker->transform()->SetPosition(Engine::Vector3(0.0f, y, 0.0f));
        return Engine::Ref<Engine::Transform>(marker->transform());
    }

    // A dragon entry with its card; the first dragon record made with `primary` is the primary.
    std::shared_ptr<DragonInstanceParams> Dragon(const std::string& id, bool newEgg, bool primary = false) {
        auto data = std::make_shared<DragonData>();
        data->MetadataId = id;
        data->IsPrimaryDragon = primary;
        data->ModelData = std::make_shared<DragonModelData>();
        data->ModelData->TemplateName = "rig_a";
        // The record goes in twice: into the dragon list by id, and below into the map that leads
        // from the id to the pair of card and record. Each id may therefore be used once per test.
        database->Dragons->AddObject(id, data);
        auto card = std::make_shared<StageTest::Card>(id + "_card", "shrd_character_rare");
        // Level 0 together with Upgradeable marks a new egg; level 2 without it is a dragon that
        // hatched earlier. Both cards are obtained, so the day start tells the two apart by these
        // values and not by ownership.
        card->Level = newEgg ? 0 : 2;
        card->Obtained = true;
        card->Upgradeable = newEgg;
        auto pair = std::make_shared<Ticwork::Cindervale::DragonAttractionEntityPair>();
        pair->Currency = card;
        pair->DragonData = data;
        database->DragonIdToDragonAttractionEntityMap[id] = pair;
        auto params = std::make_shared<DragonInstanceParams>();
        params->UnitData = data;
        params->UpgradeableCurrency = card;
        return params;
    }

    // Builds a level from a list of nest types, with dragons[i] going to the nest at types[i]. It
    // steps the world until creation is done, so the commanders can be read as soon as it returns.
    void Create(const std::vector<eType>& types,
                const std::vector<std::vector<std::shared_ptr<DragonInstanceParams>>>& dragons = {}) {
        auto params = std::make_shared<StageInstanceParams>();
        for (size_t i = 0; i < types.size(); ++i) {
            auto entry = std::make_shared<AttractionInstanceParams>();
            // The index is the position in the list, special nests included; it is not the slot in
            // the stack. In {A, L, R} the regular nest has index 2 but stands lowest in the stack.
            entry->CommanderIndex = static_cast<int32_t>(i);
            entry->AttractionType = types[i];
            // The dragon list may be shorter than the type list; the nests past its end get no
            // dragons.
            if (i < dragons.size())
                for (const auto& dragon : dragons[i]) entry->UnitSpawnParams.push_back(dragon);
            params->CommanderInstanceParams.push_back(entry);
        }
        auto creating = stage->CreateLevel(params);
        // At most 400 frames, which is 8 s of stepped time.
        Finish(creating, 400);
        // Reading the result makes an exception that comes out of the task a test failure instead
        // of letting it pass unnoticed.
        EXPECT_NO_THROW(creating.Result());
    }

    float Y(const Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>& commander) const {
        return commander->transform()->position().y;
    }

    // The dragons of the queued flights, by metadata id.
    std::vector<std::string> QueuedIds() const {
        // A request whose dragon reference is empty appears as "?", so a comparison of whole lists
        // fails readably and does not dereference null.
        std::vector<std::string> ids;
        for (const auto& request : choreographer->Queued)
            ids.push_back(request.DragonInstance ? request.DragonInstance->DragonData()->MetadataId : "?");
        return ids;
    }
    // Ends the landing sequence of the queued flight `index`.
    void Land(size_t index) {
        auto& request = choreographer->Queued.at(index);
        if (request.OnLandingChoreoComplete) request.OnLandingChoreoComplete(*request.DragonInstance);
    }

    std::shared_ptr<CindervaleDatabaseService> database;
    // The fixture owns the detached templates, and the stage only gets references to them. As
    // members they live until the fixture is destroyed, which is after TearDown.
    std::unique_ptr<Engine::GameObject> gameplayTemplate;
    CindervaleGameplayService* gameplay = nullptr;
    std::unique_ptr<Engine::GameObject> dragonTemplate, nestTemplate, ascensionTemplate, lagoonTemplate, dummyTemplate;
    StageTest::RecordingChoreographer* choreographer = nullptr;
    StageInstance* stage = nullptr;
};

} // namespace

// Slots are 3.65 apart and counted over regular nests only. A green nest takes the slot after the
// regular nests listed before it, plus 5. In {R, A, R, L, R} one regular nest precedes it, so it
// stands at 3.65 + 5 = 8.65, while the next regular nest still gets 3.65.
TEST_F(StageLevel, StacksRegularNestsAndPutsTheTopOneOffsetAboveTheStack) {
    // One stage layout with the heights it must produce. nestY follows the order of entries, not
    // the order from bottom to top, and riverLeft tells which of the two river objects is active;
    // the other one must be off.
    struct Case {
        const char* name;
        std::vector<eType> entries;
        std::vector<float> nestY; // commander by commander
        float topY;
        bool riverLeft;
    };
    // The stage top lies 5 above the slot after the last regular nest: three nests give 3 * 3.65 +
    // 5 = 15.95. In these cases the left river goes with an even number of regular nests (0 or 4)
    // and the right one with an odd number. A lone nest is moved up one slot to 3.65, so its top
    // is 2 * 3.65 + 5 = 12.3.
    for (const Case& c : {
             Case{"three nests", {R, R, R, A, L}, {0.0f, 3.65f, 7.3f, 15.95f, -4.0f}, 15.95f, false},
             Case{"specials first", {A, L, R, R, R}, {5.0f, -4.0f, 0.0f, 3.65f, 7.3f}, 15.95f, false},
             Case{"specials between", {R, A, R, L, R}, {0.0f, 8.65f, 3.65f, -4.0f, 7.3f}, 15.95f, false},
             Case{"no regular nest", {A, L}, {5.0f, -4.0f}, 5.0f, true},
             Case{"four nests", {R, R, R, R, A, L}, {0.0f, 3.65f, 7.3f, 10.95f, 19.6f, -4.0f}, 19.6f, true},
             Case{"five nests", {R, R, R, R, R, A}, {0.0f, 3.65f, 7.3f, 10.95f, 14.6f, 23.25f}, 23.25f, false},
             Case{"one nest", {R}, {3.65f}, 12.3f, false},
         }) {
        Create(c.entries);
        // Fatal, since the loop below indexes the commanders by the expected list.
        ASSERT_EQ(stage->Commanders.size(), c.nestY.size()) << c.name;
        for (size_t i = 0; i < c.nestY.size(); ++i) {
            EXPECT_NEAR(Y(stage->Commanders[i]), c.nestY[i], 1e-4f) << c.name << " #" << i;
        }
        EXPECT_NEAR(stage->StageTopObject->transform()->position().y, c.topY, 1e-4f) << c.name;
        EXPECT_EQ(stage->RiverBottomLeft->activeSelf(), c.riverLeft) << c.name;
        EXPECT_EQ(stage->RiverBottomRight->activeSelf(), !c.riverLeft) << c.name;
        EXPECT_EQ(stage->Attractions().size(), c.entries.size()) << c.name;
        // The dummy background fills in only when the level has a single entry; the case of two
        // special nests has none.
        ASSERT_EQ(stage->DummyBackground() != nullptr, c.entries.size() == 1) << c.name;
        if (stage->DummyBackground()) {
            EXPECT_NEAR(stage->DummyBackground()->transform()->position().y, 1.25f, 1e-4f) << c.name;
        }
        // One stage object serves the whole table. The commanders of a case are destroyed and a
        // frame runs before the next Create, so that old nests do not linger beside the new ones.
        for (const auto& commander : stage->Commanders) Engine::Object::Destroy(commander->gameObject());
        Step();
    }
}

// The lagoon nest uses up no slot in the stack: with two regular nests before it the green nest
// gets 2 * 3.65 + 5 = 12.3, although it is the fourth entry. NestAttractions counts the regular
// nests alone.
TEST_F(StageLevel, FindsTheSpecialNestsByKind) {
    Create({R, R, L, A});
    // The green nest stands one offset above the slot it is listed at.
    EXPECT_NEAR(Y(stage->Commanders[3]), 12.3f, 1e-4f);
    ASSERT_NE(stage->AscensionAttraction(), nullptr);
    EXPECT_EQ(stage->AscensionAttraction(), stage->Commanders[3].Get());
    ASSERT_NE(stage->LagoonAttraction(), nullptr);
    EXPECT_EQ(stage->LagoonAttraction(), stage->Commanders[2].Get());
    EXPECT_EQ(stage->NestAttractions().size(), 2u);
    EXPECT_EQ(stage->AscensionAttraction()->gameObject()->name(), "Ascension_attraction");
    EXPECT_EQ(stage->LagoonAttraction()->gameObject()->name(), "Lagoon_attraction");
}

// Three dragons for two pedestals: the seats are given in list order, and the dragon left over is
// still created but has no pedestal parent.
TEST_F(StageLevel, SeatsDragonsOnFreePedestalsFacingTheMiddle) {
    Create({R}, {{Dragon("d1", false), Dragon("d2", false), Dragon("d3", false)}});
    auto* nest = dynamic_cast<AttractionInstance*>(stage->Commanders[0].Get());
    ASSERT_NE(nest, nullptr);
    ASSERT_EQ(nest->Dragons().size(), 3u);
    // Left pedestal: facing Right, pedestal kept; right pedestal: mirrored, facing Left.
    EXPECT_EQ(nest->Dragons()[0]->PedestalParent.Get(), nest->Pedestals[0].Get());
    EXPECT_EQ(nest->Dragons()[1]->PedestalParent.Get(), nest->Pedestals[1].Get());
    // Mirroring is a negative x scale on the pedestal, so the sign is the whole check and the size
    // does not matter.
    EXPECT_GT(nest->Pedestals[0]->transform()->localScale().x, 0.0f);
    EXPECT_LT(nest->Pedestals[1]->transform()->localScale().x, 0.0f);
    EXPECT_EQ(nest->DragonFacing(), ActionEnum::eFacing::Left);
    // No pedestal left for the third.
    EXPECT_EQ(nest->Dragons()[2]->PedestalParent.Get(), nullptr);
}

// The flights land in the queue as 0 primary, 1 high_egg, 2 green, 3 royal, 4 low_egg. Each step
// below lands one of them and checks what that releases, so the indices passed to Land depend on
// this order.
TEST_F(StageLevel, DayStartFliesThePrimaryThenTheEggsTopFirstThenPans) {
    // Nest 0 (y 0) and nest 1 (y 3.65) each with a new egg; the primary sits on nest 0.
    Create({R, R, A, L}, {{Dragon("primary", false, true), Dragon("low_egg", true)},
                          {Dragon("high_egg", true)},
                          {Dragon("green", false)},
                          {Dragon("royal", false)}});
    bool introDone = false;
    // The callback must not run before the last egg has landed and the closing pan is over;
    // introDone is checked along the way for that reason.
    stage->BeginDay([&] { introDone = true; });
    EXPECT_EQ(QueuedIds(), std::vector<std::string>{"primary"});
    EXPECT_FALSE(choreographer->Queued[0].OverrideCamera);
    // Right after BeginDay no spawned dragon reacts to taps, whether or not it has a flight
    // queued.
    for (const auto& unit : stage->AllSpawnedUnits()) EXPECT_FALSE(dynamic_cast<DragonInstance*>(unit.Get())->AllowTap);

    Land(0);
    // The higher egg first, with the camera; the green and royal dragons in the same step.
    EXPECT_EQ(QueuedIds(), (std::vector<std::string>{"primary", "high_egg", "green", "royal"}));
    EXPECT_TRUE(choreographer->Queued[1].OverrideCamera);
    EXPECT_FALSE(choreographer->Queued[2].OverrideCamera);

    // A new egg plays its new-egg intro on its pedestal; a dragon already hatched does not.
    for (size_t index : {size_t{1}, size_t{2}}) {
        Cindervale::PendingDragonChoreography& request = choreographer->Queued[index];
        DragonInstance* dragon = request.DragonInstance.Get();
        // A bare view with an inactive egg object takes the place of the dragon's own, so the only
        // thing that can show the egg is the OnLanded callback.
        auto* view = Engine::GameObject::Create("View")->AddComponent<Cindervale::DragonActorView>();
        view->NewEggObject = Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("NewEgg"));
        view->NewEggObject->SetActive(false);
        dragon->DragonActorView = Engine::Ref<Cindervale::DragonActorView>(view);
        if (request.OnLanded) request.OnLanded(*dragon);
        EXPECT_EQ(view->NewEggObject->activeSelf(), index == 1) << QueuedIds()[index];
        // The view is taken off again so that the landings that follow do not work on this
        // stand-alone object.
        dragon->DragonActorView = {};
    }

    Land(1);
    EXPECT_EQ(QueuedIds().back(), "low_egg");
    EXPECT_FALSE(introDone);
    // Earlier landings may have moved the camera as well, so the pan is recognised by one more
    // entry and not by the total.
    const size_t focusesBefore = choreographer->Focused.size();
    Land(4);
    // The pan to the bottom nest's first pedestal, then the countdown of the pan's time.
    ASSERT_EQ(choreographer->Focused.size(), focusesBefore + 1);
    auto* bottom = dynamic_cast<AttractionInstance*>(stage->Commanders[0].Get());
    EXPECT_EQ(choreographer->Focused.back(), bottom->Pedestals[0]->transform());
    EXPECT_TRUE(stage->EggsStillToDisplay().empty());
    Step(10); // 0.2 s of the 0.5 s pan
    EXPECT_FALSE(introDone);
    // Together with the 10 frames before, this makes 40 frames or 0.8 s, past the 0.5 s pan.
    Step(30);
    EXPECT_TRUE(introDone);
}

// With no primary to wait for, the first egg and the green dragon are queued in the same call. The
// hatched dragon on the second regular nest gets no flight, because it is neither a new egg nor on
// a special nest.
TEST_F(StageLevel, WithoutPrimaryTheFirstEggAndSideDragonsQueueAtOnce) {
    Create({R, R, A}, {{Dragon("egg", true)}, {Dragon("hatched", false)}, {Dragon("green", false)}});
    bool introDone = false;
    stage->BeginDay([&] { introDone = true; });
    EXPECT_EQ(QueuedIds(), (std::vector<std::string>{"egg", "green"}));
    // The first unit is not taken as a substitute when no record is marked primary; the result is
    // null.
    ASSERT_NE(stage->GetPrimaryDragon(), stage->AllSpawnedUnits()[0].Get());
    EXPECT_EQ(stage->GetPrimaryDragon(), nullptr);
    // The only egg lands, which leaves just the pan: 40 frames are 0.8 s against its 0.5 s.
    Land(0);
    Step(40);
    EXPECT_TRUE(introDone);
}

// Two regular nests and no green one: the call has to come back with a log line and not touch the
// nest it cannot find.
TEST_F(StageLevel, LevelCompleteWithoutGreenNestIsLogged) {
    Create({R, R});
    stage->PlayLevelComplete();
    // The text has to stay identical to the message the stage writes, so the two change together.
    EXPECT_EQ(log.Count("Unalbe to find stage's ascension commander on level complete"), 1u);
}
