// The graph tasks that read the day's levels, dragons and dialogs: the condition tasks on the
// ascension and gacha levels, the named dragons and the open dialogs, one table of cases each
// watched from a waiting state; the pedestal task with its warp and its flight; the camera shot.
#include "cutscenes/tasks/NCActorTasks.h"
#include "cutscenes/tasks/NCConditionTasks.h"
#include "economy/CharacterData.h"
#include "economy/UpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "stage/StageInstanceParams.h"
#include "tests/game/cutscenes/TaskWorld.h"

using namespace CutsceneTest;
using Engine::ActionStatus;

namespace {

// A dragon's card at a fixed level.
class Card : public Ticwork::UpgradeableCurrency {
public:
    // The base is constructed before Level exists, so its parameters come from a static function
    // that can't depend on the level.
    explicit Card(int32_t level) : Ticwork::UpgradeableCurrency(Parameters()), Level(level) {}
    // Reads the member on each call, so a test can raise the level while a condition is already
    // watching the card.
    int32_t level() const override { return Level; }
    int32_t Level;

private:
    // Supplies the minimum a card needs to be constructed: one id and otherwise empty tables. The
    // level doesn't come from this data but from the override above.
    static Ticwork::UpgradeableCurrencyParameters Parameters() {
        Ticwork::UpgradeableCurrencyParameters parameters;
        parameters.instanceId = "mg01_card_character01";
        // The same id that Character lists in its CharacterData. It is assigned first because the
        // currency data on the next lines is built from it.
        parameters.currencyData = std::make_shared<Ticwork::UpgradeableCurrencyData>(
            parameters.instanceId, "shrd_character_rare", true, true, std::vector<Ticwork::UpgradeLevelData>{},
            std::vector<std::shared_ptr<Ticwork::ModifierData>>{}, 0, std::vector<std::string>{});
        return parameters;
    }
};

// The shots a choreographer was asked to play, in order.
class ShotQueue : public Engine::ComponentImpl<ShotQueue, Brasswick::Core::GameplayChoreographerBase> {
public:
    // Opens the base's queue to the test. The order of the deque is the order in which the shots
    // were requested.
    const std::deque<std::shared_ptr<Brasswick::Core::ChoreographyEvent>>& Queued() const { return choreographyEvents; }
    ENGINE_JSON_FIELDS(ShotQueue, Brasswick::Core::GameplayChoreographerBase)
};
ENGINE_CLASS(ShotQueue, Brasswick::Core::GameplayChoreographerBase);
ENGINE_COMPONENT(ShotQueue);

// Adds to the shared world what these tests need: a two-state graph that makes a condition's
// result visible as the current state, an ascension level to replace the default one, and dragons
// with or without a character, a card or a flight double. Arrange the world before calling Watch,
// because entering the graph already enables the condition and lets it look for its dragon.
class LevelTaskTest : public TaskWorld {
public:
    // Starts a graph that waits in "A" until `condition` holds, then moves to "B".
    void Watch(const std::string& condition) {
        // The condition's JSON is pasted into the graph's text as it is, so it must be one
        // complete object. Both states hold a waiting task, which leaves the condition as the sole
        // reason to go from A to B.
        auto graph = Engine::StateMachineGraph::FromJson(
            Engine::Json::Value::parse(
                R"({"type": "StateMachineGraph", "fields": {"states": [
                     {"name": "A", "actions": [{"task": "WaitInB"}], "transitions": [{"target": "B", "conditions": [)" +
                condition + R"(]}]},
                     {"name": "B", "actions": [{"task": "WaitInB"}]}]}})"),
            "test");
        // Shows the last log line when the graph can't be built, as the null result itself doesn't
        // say why. A failure here leaves just Watch, and the calling test carries on.
        ASSERT_TRUE(graph) << (log.lines.empty() ? "" : log.lines.back());
        // Replaces whatever graph the owner was running, so a test may call Watch again to start
        // over in A.
        ASSERT_TRUE(owner->SwitchGraph(graph));
    }
    // Whether the watched condition held in the next frame.
    bool HeldNextFrame() {
        // B has no way back to A. Once this has returned true it would go on doing so even if the
        // condition stopped holding, so a test that wants to see it fail afterwards has to call
        // Watch again first.
        Step();
        return owner->currentState() == "B";
    }

    // Takes the place of the level the world starts with. Cases that skip this run outside the
    // ascension level, and they rely on that.
    FakeAscensionLevel* Minigame() {
        auto* minigame = Engine::GameObject::Create("Minigame")->AddComponent<FakeAscensionLevel>();
        gameplay->level = minigame;
        return minigame;
    }
    // A spawned dragon of the character `id`, with a card at `level` (none when negative).
    Cindervale::DragonInstance* Character(const std::string& name, const std::string& id, int level) {
        // The character and the card are attached after the dragon has joined the world, so a
        // dragon made with AddDragon alone is given neither here.
        Cindervale::DragonInstance* dragon = AddDragon(name);
        auto params = std::make_shared<Cindervale::DragonInstanceParams>();
        params->CharacterData = std::make_shared<Ticwork::CharacterData>(id, std::vector<std::string>{"mg01_card_character01"}, true);
        // Level 0 still makes a card; it takes a negative level to leave it out, which is how a
        // dragon with a character but no card is arranged.
        if (level >= 0) params->UpgradeableCurrency = std::make_shared<Card>(level);
        dragon->UnitSpawnParams = params;
        return dragon;
    }
    // A unit that is a cut-scene dragon double.
    CutsceneDragon* Flyer(const std::string& name) {
        // The object joins the units before it gets its component. The order of calls to this
        // helper is the order of the units, and the warp treats the first dragon differently.
        auto* object = Engine::GameObject::Create(name);
        gameplay->units.push_back(object);
        return object->AddComponent<CutsceneDragon>();
    }
};

// One condition, the world it is asked about and the expected answer. The arrange pointer is used
// for named helpers and for small lambdas that pass them numbers.
struct ConditionCase {
    const char* name;
    void (*arrange)(LevelTaskTest&);
    const char* condition;
    bool holds;
    // An error line the condition must have logged, or none.
    const char* error;
};

class ConditionCases : public LevelTaskTest, public ::testing::WithParamInterface<ConditionCase> {};

// Each case is judged after a single frame, so a condition has to give its answer on the first
// test after it is entered.
TEST_P(ConditionCases, HoldExactlyWhenTheLevelSaysSo) {
    const ConditionCase& c = GetParam();
    // Has to come before Watch: a lookup made on enabling would otherwise search a world that
    // isn't set up yet.
    c.arrange(*this);
    Watch(c.condition);
    EXPECT_EQ(HeldNextFrame(), c.holds);
    if (c.error != nullptr) {
        // Logged once on enable and again on every test.
        EXPECT_GE(log.Count(c.error), 2u);
    } else {
        // Guards the cases that expect false for an ordinary reason, such as a level that is too
        // low, against passing because the dragon wasn't found at all.
        EXPECT_EQ(log.Count("Unable to find dragon named"), 0u);
    }
}

// Changes nothing, so the case runs in the world's default level, which isn't the ascension level
// and has no active dragon.
void Stage(LevelTaskTest&) {}
void NoLevel(LevelTaskTest& t) { t.gameplay->level = nullptr; }
// active counts the piles of the current riches and all those of the whole level. With 0 and 5 the
// plain condition holds, while CheckAllPiles still says no.
void Piles(LevelTaskTest& t, int active, int all) {
    FakeAscensionLevel* minigame = t.Minigame();
    minigame->activePiles = active;
    minigame->allPiles = all;
}
// The two values are independent: one commander is enough to start, and allowBegin matters just
// when the condition asks for CheckAllowBegin.
void Ascension(LevelTaskTest& t, int commanders, bool allowBegin) {
    FakeAscensionLevel* minigame = t.Minigame();
    minigame->commanders = commanders;
    minigame->allowBegin = allowBegin;
}
void GachaWithDragon(LevelTaskTest& t) {
    t.level->activeDragon = Engine::Ref<Cindervale::DragonInstance>(t.AddDragon("zurov"));
}
// The order is part of the setup. A dragon without a character comes first, so the search has to
// get past it. Then ember_id appears twice, at level 2 and at level 9: a minimum of 3 must fail,
// because the first one counts, and it would pass if the second did. The last dragon has a
// character but no card.
void Dragons(LevelTaskTest& t) {
    t.AddDragon("no_params");
    t.Character("ash", "ash_id", 5);
    t.Character("ember", "ember_id", 2);
    t.Character("ember_again", "ember_id", 9);
    t.Character("cinder", "cinder_id", -1);
}
// Found by its character but with its object switched off, so the pedestal test must look at
// visibility and not just at existence.
void HiddenEmber(LevelTaskTest& t) {
    t.Character("ember", "ember_id", 2)->gameObject()->SetActive(false);
}
void OpenOk(LevelTaskTest& t) { ASSERT_NE(t.ui->ShowOverlay("OverlayOk"), nullptr); }
void OpenScrim(LevelTaskTest& t) { ASSERT_NE(t.ui->ShowOverlay("OverlayScrim"), nullptr); }
// Opens one dialog of each kind, so that a condition naming neither can't be false merely because
// nothing was open.
void OpenBoth(LevelTaskTest& t) {
    OpenOk(t);
    OpenScrim(t);
}

// Joins string literals at compile time, so both arguments must be literals and the result can be
// stored as a plain const char pointer. For example, "NCCondCheckStart" with "{}" gives {"task":
// "NCCondCheckStart", "fields": {}}.
#define LEVEL_COND(task, fields) R"({"task": ")" task R"(", "fields": )" fields "}"

// The cases come in pairs or small groups that differ in one value, so that a failure points at
// the rule that broke. The level tests go just below the minimum (2 against 3) and exactly onto it
// (2 against 2). In the framework-wins case the open scrim matches the game type, yet the answer
// is false, because the closed OverlayOk alone is asked about.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionCases,
    ::testing::Values(
        // Riches of the ascension level.
        ConditionCase{"PilesOutsideTheAscensionLevel", Stage, LEVEL_COND("NCCondCheckPileComplete", "{}"), true, nullptr},
        ConditionCase{"AllPilesWithoutALevel", NoLevel, LEVEL_COND("NCCondCheckPileComplete", R"({"CheckAllPiles": true})"),
                      true, nullptr},
        ConditionCase{"ActiveRichesWithPilesLeft", [](LevelTaskTest& t) { Piles(t, 2, 5); },
                      LEVEL_COND("NCCondCheckPileComplete", "{}"), false, nullptr},
        ConditionCase{"ActiveRichesEaten", [](LevelTaskTest& t) { Piles(t, 0, 5); },
                      LEVEL_COND("NCCondCheckPileComplete", "{}"), true, nullptr},
        ConditionCase{"ActiveRichesEatenOthersLeft", [](LevelTaskTest& t) { Piles(t, 0, 5); },
                      LEVEL_COND("NCCondCheckPileComplete", R"({"CheckAllPiles": true})"), false, nullptr},
        ConditionCase{"EveryRichesEaten", [](LevelTaskTest& t) { Piles(t, 0, 0); },
                      LEVEL_COND("NCCondCheckPileComplete", R"({"CheckAllPiles": true})"), true, nullptr},
        // The minigame's start.
        ConditionCase{"StartOutsideTheAscensionLevel", Stage, LEVEL_COND("NCCondCheckStart", "{}"), false, nullptr},
        ConditionCase{"StartWithANest", [](LevelTaskTest& t) { Ascension(t, 1, false); },
                      LEVEL_COND("NCCondCheckStart", "{}"), true, nullptr},
        ConditionCase{"StartWithoutNests", [](LevelTaskTest& t) { Ascension(t, 0, true); },
                      LEVEL_COND("NCCondCheckStart", "{}"), false, nullptr},
        ConditionCase{"StartNotAllowedYet", [](LevelTaskTest& t) { Ascension(t, 1, false); },
                      LEVEL_COND("NCCondCheckStart", R"({"CheckAllowBegin": true})"), false, nullptr},
        ConditionCase{"StartAllowed", [](LevelTaskTest& t) { Ascension(t, 1, true); },
                      LEVEL_COND("NCCondCheckStart", R"({"CheckAllowBegin": true})"), true, nullptr},
        // The gacha level's active dragon.
        ConditionCase{"ActiveDragonOutsideTheGachaLevel", [](LevelTaskTest& t) { Ascension(t, 1, true); },
                      R"({"task": "NCCondCheckActiveDragonNull"})", true, nullptr},
        ConditionCase{"GachaWithoutAnActiveDragon", Stage, R"({"task": "NCCondCheckActiveDragonNull"})", true, nullptr},
        ConditionCase{"GachaWithAnActiveDragon", GachaWithDragon, R"({"task": "NCCondCheckActiveDragonNull"})", false,
                      nullptr},
        // Named dragons: the first unit of the character counts.
        ConditionCase{"LevelOfAMissingDragon", Dragons,
                      LEVEL_COND("NCCondCheckNamedDragonLevel", R"({"MetadataId": "zurov_id"})"), false,
                      "Unable to find dragon named zurov_id for check named dragon at level"},
        ConditionCase{"LevelBelowTheMinimum", Dragons,
                      LEVEL_COND("NCCondCheckNamedDragonLevel", R"({"MetadataId": "ember_id", "MinLevel": 3})"), false,
                      nullptr},
        ConditionCase{"LevelAtTheMinimum", Dragons,
                      LEVEL_COND("NCCondCheckNamedDragonLevel", R"({"MetadataId": "ember_id", "MinLevel": 2})"), true,
                      nullptr},
        ConditionCase{"LevelDefaultsToOne", Dragons,
                      LEVEL_COND("NCCondCheckNamedDragonLevel", R"({"MetadataId": "ash_id"})"), true, nullptr},
        ConditionCase{"LevelOfADragonWithoutACard", Dragons,
                      LEVEL_COND("NCCondCheckNamedDragonLevel", R"({"MetadataId": "cinder_id", "MinLevel": 0})"), false,
                      nullptr},
        ConditionCase{"ShownDragonIsOnItsPedestal", Dragons,
                      LEVEL_COND("NCCondCheckNamedDragonIsOnPed", R"({"MetadataId": "ember_id"})"), true, nullptr},
        ConditionCase{"HiddenDragonIsNot", HiddenEmber,
                      LEVEL_COND("NCCondCheckNamedDragonIsOnPed", R"({"MetadataId": "ember_id"})"), false, nullptr},
        ConditionCase{"MissingDragonIsNot", Stage,
                      LEVEL_COND("NCCondCheckNamedDragonIsOnPed", R"({"MetadataId": "ember_id"})"), false,
                      "Unable to find dragon named ember_id for check named dragon is on pedestal"},
        // Open dialogs: OverlayOk is framework dialog 0, OverlayScrim game dialog 4.
        ConditionCase{"FrameworkDialogOpen", OpenOk, LEVEL_COND("NCCondCheckOverlayActive", R"({"BaseOverlayType": 0})"),
                      true, nullptr},
        ConditionCase{"FrameworkDialogClosed", OpenScrim,
                      LEVEL_COND("NCCondCheckOverlayActive", R"({"BaseOverlayType": 0})"), false, nullptr},
        ConditionCase{"GameDialogOpen", OpenScrim,
                      LEVEL_COND("NCCondCheckOverlayActive", R"({"CindervaleOverlayType": 4})"), true, nullptr},
        ConditionCase{"FrameworkKindWinsOverGameKind", OpenScrim,
                      LEVEL_COND("NCCondCheckOverlayActive", R"({"BaseOverlayType": 0, "CindervaleOverlayType": 4})"),
                      false, nullptr},
        ConditionCase{"NoKindIsNeverOpen", OpenBoth, R"({"task": "NCCondCheckOverlayActive"})", false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTaskTest, NamedDragonLevelFollowsTheCardAndForgetsADestroyedDragon) {
    Cindervale::DragonInstance* ember = Character("ember", "ember_id", 1);
    Watch(R"({"task": "NCCondCheckNamedDragonLevel", "fields": {"MetadataId": "ember_id", "MinLevel": 2}})");
    EXPECT_FALSE(HeldNextFrame());
    // Changes the card the condition is already watching. The level goes from 1 to 2 with no new
    // lookup or state change, so the next frame is true only if the level is read again.
    std::dynamic_pointer_cast<Card>(ember->Card())->Level = 2;
    EXPECT_TRUE(HeldNextFrame());

    // A fresh visit looks the dragon up again; once it is gone the test is false and says why.
    Watch(R"({"task": "NCCondCheckNamedDragonLevel", "fields": {"MetadataId": "ember_id"}})");
    // Taken off the list before it is destroyed, so that a new search can't come across a dead
    // object. The condition found the dragon when Watch entered the state and now has to notice
    // that it is gone.
    gameplay->units.clear();
    Engine::Object::DestroyImmediate(ember->gameObject());
    // Counted after Watch and just before the frame, so the difference of one belongs to that
    // single test of the condition.
    const std::size_t before = log.Count("Unable to find dragon named ember_id");
    EXPECT_FALSE(HeldNextFrame());
    EXPECT_EQ(log.Count("Unable to find dragon named ember_id"), before + 1);
}

TEST_F(LevelTaskTest, PileConditionHoldsOnceTheActiveRichesAreEaten) {
    FakeAscensionLevel* minigame = Minigame();
    // One active pile among three. The total stays at 3 throughout, so the change to true can come
    // only from the active count reaching 0.
    minigame->activePiles = 1;
    minigame->allPiles = 3;
    Watch(R"({"task": "NCCondCheckPileComplete"})");
    EXPECT_FALSE(HeldNextFrame());
    minigame->activePiles = 0;
    EXPECT_TRUE(HeldNextFrame());
}

// ---- Pedestals

TEST_F(LevelTaskTest, FlyToPedestalsWithoutUnits) {
    // With no units there is no landing to wait for. This shows that the two modes end at
    // different moments by design: the warp on entry, the flight one frame later, even with
    // nothing to do.
    gameplay->units.clear();
    Engine::ActionTask* warp = Run(R"({"task": "NCActionFlyToPedestals", "fields": {"IsInit": true}})");
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->status(), ActionStatus::Success) << "the warp ends at once";

    Engine::ActionTask* flight = Run(R"({"task": "NCActionFlyToPedestals"})");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->status(), ActionStatus::Running) << "the flight ends in its update";
    Step();
    EXPECT_EQ(flight->status(), ActionStatus::Success);
}

// Runs the warp twice. The first run uses the default landing action, which shows up as 128, and
// the second sets it to 4; in both, the first dragon is moved but given no animation.
TEST_F(LevelTaskTest, WarpToPedestalsLeavesTheFirstDragonIdleAndLoopsTheOthers) {
    CutsceneDragon* first = Flyer("zurov");
    gameplay->units.push_back(Engine::GameObject::Create("Prop")); // a unit that is no dragon
    CutsceneDragon* second = Flyer("ember");
    CutsceneDragon* third = Flyer("ash");
    Engine::ActionTask* warp = Run(R"({"task": "NCActionFlyToPedestals", "fields": {"IsInit": true}})");
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->status(), ActionStatus::Success);
    // The whole list is compared, so an animation started on the first dragon would fail here. The
    // prop between the dragons must neither stop the loop nor take the place of the first.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"warp"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"warp", "play 128 loop"}));
    EXPECT_EQ(third->calls, (std::vector<std::string>{"warp", "play 128 loop"}));

    // A fourth dragon joins before the second run, so the units are gathered anew for each task.
    Flyer("cinder");
    Run(R"({"task": "NCActionFlyToPedestals", "fields": {"IsInit": true, "ActionOnLand": 4}})");
    EXPECT_EQ(second->calls.back(), "play 4 loop");
    EXPECT_EQ(first->calls, (std::vector<std::string>{"warp", "warp"}));
}

TEST_F(LevelTaskTest, FlyToPedestalsEndsAfterTheLastLanding) {
    auto egg = std::make_shared<Cindervale::LaunchTuningParams>();
    egg->FlightType = Cindervale::LaunchTuningParams::eFlightType::EggDrop;
    auto relaxed = std::make_shared<Cindervale::LaunchTuningParams>();
    relaxed->FlightType = Cindervale::LaunchTuningParams::eFlightType::Relaxed;
    // The relaxed flight is placed second on purpose: a task that simply took the first entry
    // would give the dragons the egg drop.
    choreography->flights = {egg, relaxed};
    CutsceneDragon* first = Flyer("zurov");
    gameplay->units.push_back(Engine::GameObject::Create("Prop"));
    CutsceneDragon* second = Flyer("ember");

    Engine::ActionTask* flight = Run(R"({"task": "NCActionFlyToPedestals"})");
    ASSERT_NE(flight, nullptr);
    // Both dragons get the very same parameter object, compared by pointer, and are sent off once
    // each.
    for (CutsceneDragon* dragon : {first, second}) {
        EXPECT_EQ(dragon->calls, (std::vector<std::string>{"fly"}));
        EXPECT_EQ(dragon->flight, relaxed);
    }
    // They land in the opposite order to their start, so the end has to depend on the number of
    // landings and not on which dragon lands last. The prop must not be counted either, as it
    // would never land and the flight would never end.
    second->Land();
    Step(3);
    EXPECT_EQ(flight->status(), ActionStatus::Running);
    first->Land();
    EXPECT_EQ(flight->status(), ActionStatus::Running) << "it ends in its update";
    Step();
    EXPECT_EQ(flight->status(), ActionStatus::Success);
}

// Keeps the callback of one flight and calls it during the next. A plain counter would take that
// late report as the new landing and end the second flight while its dragon is still in the air.
TEST_F(LevelTaskTest, LandingsOfAnEarlierFlightDoNotCountForTheNextOne) {
    CutsceneDragon* dragon = Flyer("zurov");
    // The flight's state is left once it has ended and entered again a frame later.
    auto graph = Engine::StateMachineGraph::FromJson(
        Engine::Json::Value::parse(R"({"type": "StateMachineGraph", "fields": {"states": [
            {"name": "A", "actions": [{"task": "NCActionFlyToPedestals"}], "transitions": [{"target": "C"}]},
            {"name": "C", "transitions": [{"target": "A"}]}]}})"),
        "test");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(owner->SwitchGraph(graph));
    // The same task object serves both visits to A, so anything it counted during the first has to
    // be discarded on entering again.
    Engine::ActionTask* flight = owner->FindAction("A", 0);
    ASSERT_NE(flight, nullptr);
    // Copied now, because the second flight gives the dragon a new callback in the same member.
    std::function<void()> firstLanding = dragon->landed;
    // There is one dragon, so this single landing completes the first flight; the step after it
    // lets the task end and the graph move on.
    firstLanding();
    Step(); // ends, on to C
    Step(); // back to A: a new flight
    ASSERT_EQ(owner->currentState(), "A");
    EXPECT_EQ(flight->status(), ActionStatus::Running);
    firstLanding(); // the first flight's landing reported again
    Step();
    EXPECT_EQ(flight->status(), ActionStatus::Running);
    // Reports through the callback the dragon holds now, which belongs to the second flight, and
    // this one does count.
    dragon->Land();
    Step();
    EXPECT_EQ(flight->status(), ActionStatus::Success);
}

// ---- Camera shots

TEST_F(LevelTaskTest, SetCameraParametersQueuesItsShot) {
    auto* shots = Engine::GameObject::Create("Choreographer")->AddComponent<ShotQueue>();
    // The choreographer must be in place before the task runs, since the shot is queued on entry
    // and the task has already ended when Run returns.
    gameplay->choreographer = shots;
    Engine::ActionTask* action = Run(R"({"task": "NCActionNISSetCameraParameters", "fields": {"ChoreoEvent":
        {"CameraType": 2, "Duration": 1.5, "InfiniteDuration": false, "UseZoom": true, "CameraZoom": 0.5, "MoveType": 1}}})");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->status(), ActionStatus::Success);
    // Fatal, because front() on an empty queue is undefined.
    ASSERT_EQ(shots->Queued().size(), 1u);
    const Brasswick::Core::ChoreographyEvent& shot = *shots->Queued().front();
    // The graph gives the enums as numbers: CameraType 2 has to become NIS and MoveType 1 Lerp.
    EXPECT_EQ(shot.CameraType, Brasswick::Core::CameraService::eCameraType::NIS);
    // 1.5 and the zoom of 0.5 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(shot.Duration, 1.5f);
    EXPECT_FALSE(shot.InfiniteDuration);
    EXPECT_TRUE(shot.UseZoom);
    EXPECT_EQ(shot.CameraZoom, 0.5f);
    EXPECT_EQ(shot.MoveType, Brasswick::Core::ChoreographyEvent::eMoveSpeedType::Lerp);
    EXPECT_EQ(shot.CameraMoveSpeedOverride, 20.0f) << "fields the graph leaves alone keep their defaults";
}

TEST_F(LevelTaskTest, SetCameraParametersWithoutAChoreographerStillEnds) {
    // With no one to play the shot the task must still succeed, or a cutscene would stop at its
    // camera step.
    gameplay->choreographer = nullptr;
    Engine::ActionTask* action = Run(R"({"task": "NCActionNISSetCameraParameters"})");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->status(), ActionStatus::Success);
}

} // namespace
