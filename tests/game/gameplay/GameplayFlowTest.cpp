// Entering a level, its frame, camera shots, time scale and countdowns.
#include "tests/gameplay/GameplayTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "kernel/BaseAudioSource.h"
#include "kernel/DevelopmentBuild.h"
#include "stage/HudGameplayView.h"
#include "tests/support/game/NamedScreens.h"

namespace GameplayTest {
namespace {

using eGameplayState = GameplayService::eGameplayState;

// Turns a unit list into names that a failed check can print. A destroyed unit, or one without
// data, becomes "<gone>" and keeps its place, so the order of the others can still be compared.
std::vector<std::string> Names(const std::vector<Engine::Ref<UnitInstanceBase>>& units) {
    std::vector<std::string> names;
    for (const auto& unit : units) names.push_back(unit && unit->UnitData ? unit->UnitData->Name : "<gone>");
    return names;
}

using ScreenService = TestSupport::NamedScreensService;

// Screens are found by the name they were registered under, so the view put in as "Gameplay" is
// reached by ShowUI, while a request for the unregistered "MainMenu" is refused and logged.
TEST_F(GameplayWorld, TheLevelGoesToTheGameplayScreenAndTheMainMenuAsksForItsScreen) {
    auto uiTemplate = Engine::GameObject::CreateDetached("UI");
    uiTemplate->AddComponent<ScreenService>();
    // Bound before the level is entered, so that the service exists when the choreographer's
    // dependencies are resolved below.
    ScreenService* screens = container->BindFromTemplate(uiTemplate->GetComponent<ScreenService>(), nullptr, false,
                                                         false, true);
    ASSERT_NE(screens, nullptr);
    Describe(1, 0);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    DiContainer::ResolveDependencies(&Choreo(), false);
    auto* view = Engine::GameObject::Create("Gameplay")->AddComponent<Cindervale::GameplayViewBase>();
    screens->Register("Gameplay", view);

    Choreo().ShowUI(gameplay->ActiveInitParams->LevelData);
    EXPECT_EQ(view->ActiveLevel.Get(), Level());
    // The text has to match the log's own spelling letter for letter. As the expected count is 0,
    // a different spelling would pass without testing anything.
    EXPECT_EQ(log.Count("Unble to navigate to Gameplay"), 0u);

    // The base's main menu (the game's choreographer shows its gameplay screen instead); without a
    // MainMenu screen the request is refused by name.
    Choreo().GameplayChoreographerBase::ShowMainMenu();
    // The game state changes even though the screen could not be shown.
    EXPECT_EQ(gameState->ActiveState, GameStateService::eState::MainMenu);
    EXPECT_EQ(log.Count("Unble to navigate to MainMenu"), 1u);
}

// Builds its own scene holding a level with a sound, and checks after entry that the sound has
// been initialised.
TEST_F(GameplayWorld, CreatingALevelInitialisesItsAudioSourceFirst) {
    Engine::Ref<CommanderInstanceBase> commander(commanderPrototype);
    // The function runs later, when the scene is loaded, so it keeps its own copy of the commander
    // reference.
    Engine::SceneManager::Register(kScene, [commander](Engine::Scene) {
        Engine::GameObject* level = Engine::GameObject::Create("Level");
        auto* component = level->AddComponent<LevelInstanceBase>();
        component->CommanderTemplate = commander;
        Engine::GameObject* sound = Engine::GameObject::Create("LevelSound", level->transform());
        // Put on the same object as the BaseAudioSource, which has to find it there when it is
        // initialised.
        sound->AddComponent<Engine::AudioSource>();
        component->AudioSource = Engine::Ref<BaseAudioSource>(sound->AddComponent<BaseAudioSource>());
    });
    Describe(1, 0);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    ASSERT_NE(Level(), nullptr);
    ASSERT_TRUE(Level()->AudioSource);
    EXPECT_NE(Level()->AudioSource->AudioSource(), nullptr) << "the level's sound found its engine source";
}

// Checks an entry from the outside: the states passed through, the progress announced, the order
// of commanders and units, and the archive loaded.
TEST_F(GameplayWorld, EnteringALevelAnnouncesItsStepsAndSpawnsCommandersInOrder) {
    Describe(2, 2);
    bool completed = false;
    Engine::Task<void> entry = Enter(&completed);
    ASSERT_TRUE(entry.IsCompletedSuccessfully());

    EXPECT_TRUE(completed);
    EXPECT_EQ(gameState->ActiveState, GameStateService::eState::Gameplay);
    EXPECT_EQ(gameplay->GameplayState(), eGameplayState::Active);
    EXPECT_EQ(gameplay->PreviousState(), eGameplayState::Start);
    ASSERT_FALSE(Trace().empty());
    // Ten steps for the level plus two for each of the four units: 10 + 2 x 4 = 18. The total must
    // come first and once, since the progress lines are counted against it.
    EXPECT_EQ(Trace().front(), "begin 18");
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "begin 18"), 1);
    // Each unit reports a step twice, spawned then initialised: in a development build under its
    // name, in a release build under the loading text.
    std::vector<std::string> unitSteps;
    for (const std::string& line : Trace())
        if (line.rfind("progress C", 0) == 0) unitSteps.push_back(line.substr(9));
    if (DevelopmentBuild::IsEnabled())
        EXPECT_EQ(unitSteps, (std::vector<std::string>{"C0U0", "C0U0", "C0U1", "C0U1", "C1U0", "C1U0", "C1U1", "C1U1"}));
    else
        EXPECT_TRUE(unitSteps.empty());

    LevelInstanceBase* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Commanders.size(), 2u);
    EXPECT_EQ(level->Commanders[0]->gameObject()->name(), "Commander_0");
    EXPECT_EQ(level->Commanders[1]->gameObject()->name(), "Commander_1");
    // Each commander's opponents are the other one's units, in spawn order.
    EXPECT_EQ(Names(level->Commanders[0]->OpponentUnits()), (std::vector<std::string>{"C1U0", "C1U1"}));
    EXPECT_EQ(Names(level->Commanders[1]->OpponentUnits()), (std::vector<std::string>{"C0U0", "C0U1"}));
    EXPECT_EQ(Names(level->AllSpawnedUnits()), (std::vector<std::string>{"C0U0", "C0U1", "C1U0", "C1U1"}));
    EXPECT_EQ(bundles->levelLoads(), (std::vector<std::string>{"levels/level_test"}));
}

// Without units the total is the level's ten steps alone, and the lists that depend on units or a
// second commander stay empty or null.
TEST_F(GameplayWorld, ALevelWithoutUnitsAnnouncesTenStepsAndOneCommanderHasNoOpponents) {
    Describe(1, 0);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    EXPECT_EQ(Trace().front(), "begin 10");
    ASSERT_EQ(Level()->Commanders.size(), 1u);
    EXPECT_TRUE(Level()->Commanders[0]->Opponents().empty());
    EXPECT_EQ(Level()->UserUnit(), nullptr);
}

// Entering twice from an archive must load it twice and release it once, just before the second
// load. The same counts must then stand still through two entries from a built-in scene.
TEST_F(GameplayWorld, ReEntryReleasesThePreviousArchiveFirstAndBuiltInScenesNeverTouchArchives) {
    Describe(1, 1);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    // Nothing was loaded before the first entry, so there is nothing to release.
    EXPECT_TRUE(bundles->unloadedBundles().empty());
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    EXPECT_EQ(bundles->unloadedBundles(), (std::vector<std::string>{"levels/level_test"}));
    EXPECT_EQ(bundles->levelLoads().size(), 2u);
    EXPECT_EQ(gameplay->GameplayState(), eGameplayState::Active);
    // The old level went with its scene; the new one runs.
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->AllSpawnedUnits().size(), 1u);

    Describe(1, 1, false);
    // With no previous scene named, the next entry has nothing to leave, and the archive entered
    // above does not count as one more release.
    gameplay->ActiveInitParams->PreviousSceneName.clear();
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    // The second entry leaves a built-in scene for a built-in scene, which must not ask for a
    // release either.
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    EXPECT_EQ(bundles->levelLoads().size(), 2u);
    EXPECT_EQ(bundles->unloadedBundles().size(), 1u);
}

// A scene that cannot be loaded must fault the task, leave the completion callback uncalled and
// put the state back to None, so that the next entry can start afresh.
TEST_F(GameplayWorld, AFailedEntryFailsTheTaskNamesBothAndReturnsToNone) {
    struct Case {
        const char* name;
        bool fromArchive;
        const char* scene;
        const char* source;
    };
    for (const Case& c : {Case{"missing archive", true, "Level_Missing", "levels/level_missing"},
                          Case{"missing built-in scene", false, "Level_Nowhere", "the built-in scenes"}}) {
        SCOPED_TRACE(c.name);
        Describe(1, 1, c.fromArchive);
        // Describe fills in a scene that exists, so the missing one is set after it. For an
        // archive the path in the log is the scene's name in lower case.
        gameplay->ActiveInitParams->LevelData->SceneName = c.scene;
        bool completed = false;
        Engine::Task<void> entry = Enter(&completed);
        EXPECT_TRUE(entry.IsFaulted());
        EXPECT_FALSE(completed);
        EXPECT_EQ(gameplay->GameplayState(), eGameplayState::None);
        EXPECT_EQ(log.Count(std::string("Couldn't load scene ") + c.scene + " from " + c.source), 1u);
        // Clears what the failed attempt may have left, so that the second case starts as a first
        // entry.
        gameplay->ActiveInitParams->PreviousSceneName.clear();
    }
}

// Covers a normal frame, a frame after the level's end and frames under the main menu, to show
// which parts of the update each state switches off.
TEST_F(GameplayWorld, EachFrameUpdatesUnitsCommanderByCommanderAndCountsActiveTime) {
    Describe(2, 2);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    // Entry wrote its own lines; clearing them leaves only what the next frame adds.
    Trace().clear();
    const float before = Level()->ActiveDuration;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"unit C0U0", "unit C0U1", "unit C1U0", "unit C1U1"}));
    EXPECT_NEAR(Level()->ActiveDuration - before, kFrameMs / 1000.0f, 1e-4f);

    // An inactive unit is skipped; outside the acting states the module drops its request.
    using Action = Cindervale::ActionEnum::eAction;
    UnitInstanceBase* hidden = Level()->Commanders[0]->SpawnedUnits[0].Get();
    hidden->gameObject()->SetActive(false);
    // Given a request too, so that the check below can tell an untouched unit from one whose
    // request was dropped.
    hidden->ActionModule->RequestedAction = Action::Fly;
    gameplay->SetGameplayState(eGameplayState::End);
    UnitInstanceBase* unit = Level()->Commanders[1]->SpawnedUnits[0].Get();
    unit->ActionModule->RequestedAction = Action::Fly;
    Trace().clear();
    const float atEnd = Level()->ActiveDuration;
    Step();
    EXPECT_TRUE(Trace().empty());
    // No unit update is traced in this state, yet the active unit's request is cleared, so it
    // cannot be carried out late when acting is allowed again.
    EXPECT_EQ(unit->ActionModule->RequestedAction, Action::None);
    EXPECT_EQ(hidden->ActionModule->RequestedAction, Action::Fly) << "an inactive unit is not touched";
    EXPECT_EQ(Level()->ActiveDuration, atEnd);

    // The main menu skips the frame update, not the physics steps.
    gameplay->SetGameplayState(eGameplayState::Active);
    // The gameplay state is Active here, so it is the main menu alone that stops the unit updates.
    // The countdown runs with the physics steps and still fires, once.
    gameState->SetState(GameStateService::eState::MainMenu);
    int fired = 0;
    Choreo().CreateCountdownTimer("menu countdown", 0.05f, [&fired]() { ++fired; }, true);
    Trace().clear();
    Step(3);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(fired, 1);
}

// Pausing and resuming change the gameplay state at once, while the time scale takes up to half a
// second of real time to follow.
TEST_F(GameplayWorld, PauseStopsUpdatesPhysicsAndCountdownsAndTheTimeScaleComesBack) {
    Describe(1, 1);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    int fired = 0;
    Choreo().CreateCountdownTimer("paused countdown", 0.1f, [&fired]() { ++fired; }, true);
    Choreo().TogglePause();
    EXPECT_EQ(gameplay->GameplayState(), eGameplayState::Pause);
    Trace().clear();
    // 0.5 s of stepped real time reaches 0 however the scale falls.
    Step(16);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Trace().empty());
    Step(30);
    // The countdown needs only 0.1 s but has not fired after 46 paused steps, including the early
    // ones in which the scale may still have been above 0. The pause itself holds it.
    EXPECT_EQ(fired, 0);

    Choreo().TogglePause();
    EXPECT_EQ(gameplay->GameplayState(), eGameplayState::Active);
    Step(16);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    Step(10);
    // The held countdown was kept, not dropped, and finishes after the resume.
    EXPECT_EQ(fired, 1);

    // A running cut-scene resumes to Active rather than pausing.
    gameplay->SetGameplayState(eGameplayState::NIS);
    Choreo().TogglePause();
    EXPECT_EQ(gameplay->GameplayState(), eGameplayState::Active);
}

// Countdowns belong to the running level: without one the request returns nothing and logs the
// countdown's name.
TEST_F(GameplayWorld, CountdownsNeedALevelAndTheRetryCooldownFiresOnceAndGoes) {
    EXPECT_FALSE(Choreo().CreateCountdownTimer("no level", 1.0f, {}, true));
    EXPECT_EQ(log.Count("No running level for countdown no level"), 1u);

    Describe(1, 1);
    ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    gameplay->RetryGameplay();
    ASSERT_EQ(Level()->ActiveTimers.size(), 1u);
    // A reference of the test's own, which turns false once the timer is destroyed, even if the
    // level has dropped it from its list.
    Engine::Ref<Brasswick::UI::CountDownTimer> cooldown = Level()->ActiveTimers[0];
    EXPECT_EQ(cooldown->gameObject()->name(), "Level Reset cooldown");

    // Never at time scale 0.
    Choreo().SetTimeScale(0.0f, 0.0f);
    // Many frames but no scaled time, so the cooldown must not advance. The 40 frames at normal
    // scale below are enough to finish it.
    Step(60);
    EXPECT_TRUE(cooldown);
    Choreo().SetTimeScale(1.0f, 0.0f);
    Step(40);
    EXPECT_FALSE(cooldown);
    EXPECT_EQ(gameplay->GameplayState(), eGameplayState::Active);
}

// ---- camera shots ------------------------------------------------------------------------

class ShotQueueTest : public GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        Describe(1, 1);
        ASSERT_TRUE(Enter().IsCompletedSuccessfully());
    }
    // The shot keeps a pointer to the caller's list and writes to it when it ends, so the list
    // must outlive the shot. The name is copied.
    std::shared_ptr<ChoreographyEvent> Shot(const std::string& name, std::vector<std::string>* ended) {
        auto shot = std::make_shared<ChoreographyEvent>();
        shot->OnEventComplete = [ended, name](ChoreographyEvent&) { ended->push_back(name); };
        return shot;
    }
};

// The queue moves on by one shot per update, and a waiting shot does not let the playing one
// finish. A shot that is cut off still reports its ending.
TEST_F(ShotQueueTest, QueuingPlaysShotsInTurnAndCutsOffThePlayingOne) {
    std::vector<std::string> ended;
    auto a = Shot("a", &ended);
    auto b = Shot("b", &ended);

    // Two queued in one frame: a begins, b cuts it off an update later.
    Choreo().QueueEvent(a);
    Choreo().QueueEvent(b);
    Step();
    EXPECT_EQ(Choreo().ActiveEvent(), a);
    Step();
    EXPECT_EQ(Choreo().ActiveEvent(), b);
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));

    // The playing shot queued again does nothing; queued twice during another it plays twice.
    Choreo().QueueEvent(b);
    EXPECT_EQ(Choreo().QueuedEventCount(), 0u);
    Choreo().QueueEvent(a);
    Choreo().QueueEvent(a);
    Step();
    EXPECT_EQ(Choreo().ActiveEvent(), a);
    // The same shot is active after both updates, so only the list of endings shows that it was
    // played a second time: b ends for the first a, and that a ends for the next.
    Step();
    EXPECT_EQ(Choreo().ActiveEvent(), a);
    EXPECT_EQ(ended, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(ShotQueueTest, AShotOfTwoSecondsEndsOnItsHundredAndFirstUpdate) {
    std::vector<std::string> ended;
    auto shot = Shot("two", &ended);
    shot->Duration = 2.0f;
    Choreo().QueueEvent(shot);
    int updates = 0;
    // The limit of 200 makes a shot that never ends fail the count below; without it the test
    // would hang.
    while (ended.empty() && updates < 200) {
        Step();
        ++updates;
    }
    EXPECT_EQ(updates, 101);
}

// Compares how an infinite and a finite shot leave the camera, then checks the highest time scale
// and the order in which a level is taken down.
TEST_F(ShotQueueTest, ShotEndingsTimeScaleAndLevelEnd) {
    GameplayCameraBase* camera = Choreo().GameplayCamera.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->CinematicCamera);
    // Read before a shot zooms, as the sizes below are measured against it.
    const float defaultSize = camera->CalculatedDefaultOrthoSize;

    struct Case {
        const char* name;
        bool infinite;
        float zoomAfter;
    };
    for (const Case& c : {Case{"infinite keeps zoom", true, 0.5f}, Case{"finite resets zoom", false, 1.0f}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ended;
        auto shot = Shot(c.name, &ended);
        shot->Duration = 0.1f;
        shot->InfiniteDuration = c.infinite;
        shot->UseZoom = true;
        // Without a gradual zoom the full 0.5 is reached on the shot's first update, where it is
        // checked.
        shot->LerpZoom = false;
        shot->CameraZoom = 0.5f;
        shot->MoveType = ChoreographyEvent::eMoveSpeedType::Warp;
        Choreo().QueueEvent(shot);
        Step();
        EXPECT_NEAR(camera->Camera->orthographicSize(), defaultSize * 0.5f, 1e-4f);
        EXPECT_EQ(camera->MaxMoveSpeed, ChoreographyEvent::WarpMoveSpeed);
        Step(10);
        // The infinite shot ends after its 0.1 s as well; what it keeps is its zoom and speed.
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_NEAR(camera->Camera->orthographicSize(), defaultSize * c.zoomAfter, 1e-4f);
        // True for the infinite shot, which leaves the warp speed in place, and false for the
        // finite one, which gives it back.
        EXPECT_EQ(camera->MaxMoveSpeed == ChoreographyEvent::WarpMoveSpeed, c.infinite);
        // The infinite shot leaves its zoom and speed behind, so both are reset before the next
        // case measures them.
        camera->CinematicCamera->Reset();
        camera->ResetToDefaultMoveSpeed();
    }

    Choreo().SetTimeScale(2.0f, 0.0f);
    // Asking for double speed leaves the scale at 1, so time is not run faster than normal.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // Ending the level mid-shot ends the shot before the units go.
    std::vector<std::string> ended;
    auto shot = Shot("last", &ended);
    bool unitsWereThere = false;
    // Taken now, because the choreographer has no active level once the content is cleared.
    LevelInstanceBase* level = Level();
    // Takes the place of the callback set by Shot. It checks the first unit as well as the list,
    // since a list can still hold references to units already destroyed.
    shot->OnEventComplete = [&](ChoreographyEvent&) { unitsWereThere = !level->AllSpawnedUnits().empty() && level->AllSpawnedUnits()[0]; };
    Choreo().QueueEvent(shot);
    Step();
    gameplay->ClearContent();
    EXPECT_TRUE(unitsWereThere);
    EXPECT_FALSE(Choreo().ActiveLevel);
}

} // namespace
} // namespace GameplayTest
