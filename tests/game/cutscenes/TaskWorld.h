/*
 * Sets up a small game around one graph task, so a test can start the task, advance time and read
 * what it did. SetUp binds the services and doubles into one container, resolves them once they
 * are all bound, then preloads the screens and creates the graph owner. Run wraps a JSON task in a
 * two-state graph, and Step moves the clock that drives it. The doubles write calls into public
 * lists and answer from public fields. Where a task waits for something to end, the test ends it
 * by raising an event, calling a stored callback or completing a task source.
 */
#pragma once
// A world for the game's graph tasks: the UI service with dialog and screen
// templates in a scratch resource folder, a navigation service, the cut-scene
// service, a user record, the framework's content with a goal stage, and
// doubles of the day's levels, flows, choreographer, dragon views, the scrim
// dialog and the ascension screens. Tasks run one at a time in a one-state
// graph on a state-machine owner named "Intro".
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "cutscenes/NISActorView.h"
#include "cutscenes/NISService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/graph/StateMachineOwner.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/DependencyContainer.h"
#include "kernel/CameraService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/Messenger.h"
#include "progression/IGoal.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/core/NavigationService.h"
#include "ui/hud/CindervaleUIService.h"
#include "tests/game/cutscenes/CutsceneDoubles.h"
#include "tests/cutscenes/CutsceneWorld.h"

#include <gtest/gtest.h>

namespace CutsceneTest {

// Runs until its state is left.
class WaitInB : public Engine::ActionTask {};

// Registers every screen it loads under its object name.
class TaskUIService : public Engine::ComponentImpl<TaskUIService, Brasswick::UI::CindervaleUIService> {
protected:
    // Files each view under ViewBase instead of its own class, so one call serves all the screens.
    // The key is the object's name, which the view templates set through their "name" entry.
    void AddToDictionary(Brasswick::UI::ViewBase* view) override {
        CheckAddView<Brasswick::UI::ViewBase>(view->gameObject()->name(), view);
    }
};
ENGINE_CLASS(TaskUIService, Brasswick::UI::CindervaleUIService);

// Every flow of the day, counting its calls.
class FakeFlows : public Cindervale::IAscensionFlow,
                  public Cindervale::IGachaFlow,
                  public Cindervale::IRateAppPrompt,
                  public Cindervale::IActivatedDealPresenter,
                  public Cindervale::IGoalRewardPresentation {
public:
    void BeginAscension() override { calls.push_back("BeginAscension"); }
    // The flag becomes part of the entry: true is logged as "Pause" and false as "Resume".
    void PauseAscensionGameplay(bool pause) override { calls.push_back(pause ? "Pause" : "Resume"); }
    void OnMinigameComplete() override { calls.push_back("MinigameComplete"); }
    void OnGachaComplete() override { calls.push_back("GachaComplete"); }
    void Show() override { calls.push_back("RateApp"); }
    void ShowActivatedDeal() override { calls.push_back("ShowActivatedDeal"); }
    void SuppressRewardsForGoal(const std::string& goalId) override { calls.push_back("Suppress " + goalId); }
    // One list for all five interfaces, so a test can check the order of calls across flows as
    // well as their number.
    std::vector<std::string> calls;
};
ENGINE_CLASS(FakeFlows, Cindervale::IAscensionFlow, Cindervale::IGachaFlow, Cindervale::IRateAppPrompt,
             Cindervale::IActivatedDealPresenter, Cindervale::IGoalRewardPresentation);

// A dragon's view: its scrim and its selection.
class FakeDragonView : public Engine::ComponentImpl<FakeDragonView, Brasswick::Core::NIS::NISActorView>,
                       public Cindervale::IDragonActorView {
public:
    void ShowScrim(const std::string& title, const std::string& description, bool showDialog) override {
        // Title "T" and description "D" with the dialog give "scrim T|D dialog"; without it the
        // entry ends after "D".
        calls.push_back("scrim " + title + "|" + description + (showDialog ? " dialog" : ""));
        scrimShown = true;
    }
    void DismissScrim() override {
        calls.push_back("dismiss");
        // The flag holds only the latest state, while the list keeps the whole history. A scrim
        // shown and dismissed within one step can be seen only in the list.
        scrimShown = false;
    }
    // Returns the member by reference, so handlers added by a task sit on `selected` and a test
    // can raise it directly.
    Engine::LocalEvent<void()>& DragonSelectedEvent() override { return selected; }
    Engine::LocalEvent<void()> selected;
    std::vector<std::string> calls;
    bool scrimShown = false;
};
ENGINE_CLASS(FakeDragonView, Brasswick::Core::NIS::NISActorView, Cindervale::IDragonActorView);

// A door whose hints, states and animations go into one list in call order. SetUp does not create
// one; a test that needs it assigns it to FakeLevel::door.
class FakeDoor : public Engine::ComponentImpl<FakeDoor>, public Cindervale::IDoorOfDoom {
public:
    Engine::Transform* DoorTransform() override { return transform(); }
    Engine::LocalEvent<void()>& DoorTapped() override { return tapped; }
    void ShowTapHint(bool show) override { calls.push_back(show ? "hint on" : "hint off"); }
    // The enum is logged as its number, so reordering the enumerators changes the text: the value
    // 2 gives "state 2".
    void SetState(LockState state) override { calls.push_back("state " + std::to_string(static_cast<int>(state))); }
    void SetAnimation(StateType animation) override {
        calls.push_back("animation " + std::to_string(static_cast<int>(animation)));
    }
    Engine::LocalEvent<void()> tapped;
    std::vector<std::string> calls;
};

class FakeVisitor : public Cindervale::IRecurringVisitor {
public:
    // Counts the call and drops the callback, so whatever would follow the visitor's trigger does
    // not run here.
    void AllowTrigger(std::function<void()>) override { ++triggered; }
    int triggered = 0;
};

// Records each requested camera pan and leaves its end to the test.
class FakeValhalla : public Cindervale::IValhalla {
public:
    Engine::Task<void> PlayCameraPan(eState state) override {
        pans.push_back(state);
        // Each pan gets its task from the same source, which is not renewed. A task that awaits a
        // pan stays there until the test completes `pan`.
        return pan.Task();
    }
    std::vector<eState> pans;
    Engine::TaskCompletionSource<void> pan;
};

// The day's levels in one: a stage with its objects, and the ascension and gacha levels.
class FakeLevel : public Engine::ComponentImpl<FakeLevel>,
                  public Cindervale::ICutsceneStage,
                  public Cindervale::ICutsceneGachaLevel {
public:
    Cindervale::IDoorOfDoom* DoorOfDoom() override { return door.Get(); }
    // Null until a test fills `valhalla`; the trade visitor works the same way through `merchant`.
    Cindervale::IValhalla* Valhalla() override { return valhalla.get(); }
    Cindervale::IRecurringVisitor* TradeVisitor() override { return merchant.get(); }
    // No field backs this one, so a level without an ad visitor is the only case it can show.
    Cindervale::IRecurringVisitor* AdRewardVisitor() override { return nullptr; }

    void AssignActiveDragon() override { calls.push_back("AssignActiveDragon"); }
    Cindervale::DragonInstance* ActiveDragonInstance() override { return activeDragon.Get(); }
    void BeginGacha() override { calls.push_back("BeginGacha"); }
    // Ignores which dragon is asked about: one count serves the whole level.
    int RemainingRewardCount(Cindervale::DragonInstance*) override { return remainingRewards; }
    void PukeReward() override {
        calls.push_back("PukeReward");
        // Lowers the number RemainingRewardCount reports, so a loop that hands out rewards can
        // end: from 3, three calls bring it to 0. There is no floor, so a fourth would give -1.
        --remainingRewards;
    }
    void ShowPukedReward(std::function<void()> onShown) override {
        calls.push_back("ShowPukedReward");
        // Kept, not called. The task waits until the test calls `rewardShown`, and a second
        // ShowPukedReward replaces the callback of the first.
        rewardShown = std::move(onShown);
    }

    Engine::Ref<FakeDoor> door;
    std::shared_ptr<FakeValhalla> valhalla;
    std::shared_ptr<FakeVisitor> merchant;
    Engine::Ref<Cindervale::DragonInstance> activeDragon;
    int remainingRewards = 3;
    std::function<void()> rewardShown;
    std::vector<std::string> calls;
};

// The ascension minigame's level as its graph reads it.
class FakeAscensionLevel : public Engine::ComponentImpl<FakeAscensionLevel>, public Cindervale::ICutsceneAscensionLevel {
public:
    void AssignActiveDragon() override {}
    Cindervale::DragonInstance* ActiveDragonInstance() override { return nullptr; }
    Engine::Transform* ActiveRichesTransform() override { return nullptr; }
    void StartFlyToRiches() override {}
    // The completion callback is dropped, so a flight does not report its end here.
    void FlyDragonToRiches(Cindervale::DragonInstance*, Engine::Transform*, float, bool, std::function<void()>) override {}
    void FlyToRichesComplete() override {}
    // This and the three counts below read public fields on each call, so a test can change the
    // answers between two steps.
    bool BeginStateMachineAllowed() const override { return allowBegin; }
    int CommanderCount() const override { return commanders; }
    int ActiveRichesPilesRemaining() const override { return activePiles; }
    int PilesRemaining() const override { return allPiles; }

    // Starts false, which holds the graph back until the test allows it to begin.
    bool allowBegin = false;
    int commanders = 1;
    int activePiles = 0;
    int allPiles = 0;
};

// Logs highlights and camera focus as text, answers reward counts and flight settings from its
// fields, and ignores the remaining stage requests.
class FakeChoreography : public Engine::ComponentImpl<FakeChoreography>,
                         public Cindervale::ICutsceneChoreography,
                         public Cindervale::IStageChoreography {
public:
    void HighlightDragon(Cindervale::DragonInstance* dragon, bool highlight) override {
        // A null dragon is accepted and logged as "none", so a lowered highlight without a dragon
        // reads "lower none". The check has to come before gameObject() is called.
        calls.push_back(std::string(highlight ? "highlight " : "lower ") +
                        (dragon != nullptr ? dragon->gameObject()->name() : std::string("none")));
    }
    void HighlightDoorOfDoom(bool highlight) override { calls.push_back(highlight ? "highlight door" : "lower door"); }
    void HighlightObject(Engine::GameObject* object, const std::string& layer, Engine::Canvas*, bool highlight,
                         bool) override {
        // The object must not be null, as its name is read. The canvas and the last flag are not
        // recorded, so tests cannot check them through this list.
        calls.push_back(std::string(highlight ? "highlight " : "lower ") + object->name() + " " + layer);
    }
    int AscensionRewardCount() const override { return ascensionRewards; }
    std::shared_ptr<const Cindervale::LaunchTuningParams> FlightParams(
        Cindervale::LaunchTuningParams::eFlightType type) const override {
        // Searches the list the test has filled. It starts empty, so a task that needs a flight
        // type must have its settings added first.
        return Cindervale::LaunchTuningParams::Find(flights, type);
    }
    void QueuePendingDragonChoreo(Cindervale::PendingDragonChoreography) override {}
    void FocusOnTransform(Engine::Transform* target, bool, bool, bool, bool) override {
        // Only the target's name is kept; the four flags are left out. The target must not be
        // null.
        calls.push_back("focus " + target->gameObject()->name());
    }
    void SetAllowScroll(bool) override {}
    void ShowAttractionUI(bool) override {}
    void ResetCameraMoveTarget() override {}
    float GetTimeToMoveTarget() const override { return 0; }
    bool AllowGameplayButtons() const override { return true; }
    void PurchaseAttraction(Cindervale::AttractionInstance&) override {}
    void UpgradeAttraction(Cindervale::AttractionInstance&) override {}
    void AutomateAttraction(Cindervale::AttractionInstance&) override {}

    int ascensionRewards = 3;
    std::vector<std::shared_ptr<Cindervale::LaunchTuningParams>> flights;
    std::vector<std::string> calls;
};

// The tutorial scrim dialog.
class FakeScrim : public Engine::ComponentImpl<FakeScrim, Brasswick::UI::OverlayBase>, public Cindervale::IScrimOverlay {
public:
    Engine::Ref<Engine::RectTransform> Objects;
    Engine::Ref<Engine::Transform> Home;
    Engine::Ref<Engine::GameObject> Arrow;
    Engine::Ref<Engine::GameObject> Message;
    // These names are also the keys under FakeScrim in the OverlayScrim.json text that
    // WriteResources writes. Rename a field in both places, or the reference is no longer filled.
    ENGINE_JSON_FIELDS(FakeScrim, Brasswick::UI::OverlayBase, Objects, Home, Arrow, Message)

    void ShowMessageContainer(bool show) override { Message->SetActive(show); }
    // Switches the real object on or off, so a test checks the arrow's active state instead of a
    // call list. The message container works the same way.
    void ShowCallOutArrow(bool show) override { Arrow->SetActive(show); }
    void SetBGAlpha(float alpha) override { backgroundAlpha = alpha; }
    Engine::RectTransform* ObjectParentRect() override { return Objects.Get(); }
    Engine::Transform* SelectableParentTransform() override { return selectableParent.Get(); }
    // Only remembers the transform. Nothing is moved under it here, and SelectableParentTransform
    // hands it back as it was given.
    void SetSelectableParent(Engine::Transform* parent) override { selectableParent = Engine::Ref<Engine::Transform>(parent); }
    Engine::Transform* CanvasGroupTransform() override { return Home.Get(); }
    void ReparentChildren(Engine::Transform* parent, bool keepWorld) override {
        // Moves just the arrow and the message. The template creates both under Home, so passing
        // CanvasGroupTransform() puts them back where they began.
        Arrow->transform()->SetParent(parent, keepWorld);
        Message->transform()->SetParent(parent, keepWorld);
    }
    void PlaceCallOut(float angle, Engine::Vector2, Engine::Vector2, bool flip) override {
        // Keeps the angle and the flip of each placement in order. The two vectors are ignored, so
        // positions cannot be checked from this list.
        placed.push_back({angle, flip});
    }

    float backgroundAlpha = 1;
    Engine::Ref<Engine::Transform> selectableParent;
    std::vector<std::pair<float, bool>> placed;
};
ENGINE_CLASS(FakeScrim, Brasswick::UI::OverlayBase, Cindervale::IScrimOverlay);

// Stands in for the ascension screen and keeps each state it is put into, in order, so skipped or
// repeated states show up.
class FakeAscensionView : public Engine::ComponentImpl<FakeAscensionView, Brasswick::UI::ViewBase>,
                          public Cindervale::IAscensionView {
public:
    ENGINE_JSON_FIELDS(FakeAscensionView, Brasswick::UI::ViewBase)
    void SetState(eViewState state) override { states.push_back(state); }
    std::vector<eViewState> states;
};
ENGINE_CLASS(FakeAscensionView, Brasswick::UI::ViewBase, Cindervale::IAscensionView);

// Stands in for the reward screen. It counts requests for the next button, so a test can tell one
// request from two.
class FakeRewardView : public Engine::ComponentImpl<FakeRewardView, Brasswick::UI::ViewBase>,
                       public Cindervale::IAscensionRewardView {
public:
    ENGINE_JSON_FIELDS(FakeRewardView, Brasswick::UI::ViewBase)
    void ShowNextButton() override { ++nextButtons; }
    int nextButtons = 0;
};
ENGINE_CLASS(FakeRewardView, Brasswick::UI::ViewBase, Cindervale::IAscensionRewardView);

// Created from OverlayFTUENewGoal.json. It keeps the last goal id and image, so a second call
// overwrites the first.
class FakeGoalOverlay : public Engine::ComponentImpl<FakeGoalOverlay, Brasswick::UI::OverlayBase>,
                        public Cindervale::INewGoalOverlay {
public:
    ENGINE_JSON_FIELDS(FakeGoalOverlay, Brasswick::UI::OverlayBase)
    void Initialize(const std::string& goalId) override { goal = goalId; }
    // The parameter hides the field of the same name, so `this->` is needed to reach the field.
    void SetGoalImage(const std::string& image) override { this->image = image; }
    std::string goal;
    std::string image;
};
ENGINE_CLASS(FakeGoalOverlay, Brasswick::UI::OverlayBase, Cindervale::INewGoalOverlay);

// A goal whose progress is all or nothing. With `claimable` true it stands at 1 of 1, normalized
// 1.0; with false at 0 of 1. Flipping the field in the middle of a test moves all of these
// together.
class FakeGoal : public Ticwork::IGoal {
public:
    // Inside the parentheses `id` and `claimable` mean the parameters, which hide the fields. The
    // constructor takes its id by value, so it can be moved into the field.
    FakeGoal(std::string id, bool claimable) : id(std::move(id)), claimable(claimable) {}
    std::string staticDataId() const override { return id; }
    // The same text as the static id, so a test cannot tell from the value which of the two ids a
    // task used.
    std::string instanceId() const override { return id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    // There is no data or saved data behind the goal, so code that runs against it has to cope
    // with null from both getters.
    std::shared_ptr<Ticwork::IGoalData> goalData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IGoalSavedData> goalSavedData() const override { return nullptr; }
    double currentProgression() const override { return claimable ? 1 : 0; }
    double targetProgression() const override { return 1; }
    float normalizedProgress() const override { return claimable ? 1.0f : 0.0f; }
    bool canClaim() const override { return claimable; }
    void Activate() override {}
    void Deactivate() override {}
    std::string ToString() const override { return id; }
    std::string id;
    bool claimable;
};

// A stage that shows its goals and counts its claims.
class GoalStage : public FakeStage {
public:
    using FakeStage::FakeStage;
    // Returns a copy of the list, claimable or not; picking out the claimable goals is left to the
    // caller.
    std::vector<std::shared_ptr<Ticwork::IGoal>> activeGoals() const override { return goals; }
    // Logs the static id and changes nothing else: the goal stays in `goals` and stays claimable,
    // so claiming it twice gives two entries. The goal must not be null.
    void ClaimGoal(const std::shared_ptr<Ticwork::IGoal>& goal) override { claimed.push_back(goal->staticDataId()); }
    std::vector<std::shared_ptr<Ticwork::IGoal>> goals;
    std::vector<std::string> claimed;
};

// Content whose current stage is a plain field, so a test can swap the stage or clear it while
// tasks run.
class StageContent : public FakeContent {
public:
    using FakeContent::FakeContent;
    std::shared_ptr<Ticwork::IStage> currentStage() const override { return stage; }
    std::shared_ptr<Ticwork::IStage> stage;
};

// The view of a dragon made by TaskWorld::AddDragon.
inline FakeDragonView* ViewOf(Cindervale::DragonInstance* dragon) {
    // AddDragon puts the view on a child object, not beside the DragonInstance, so the search has
    // to go down the children.
    return dragon->gameObject()->GetComponentInChildren<FakeDragonView>(true);
}

// Fixture for the task tests. gtest builds a new one for each test, so its fields start afresh.
// The runtime, the texts and the resource root are shared by the whole process, which is why SetUp
// prepares them and TearDown resets them.
class TaskWorld : public ::testing::Test {
public:
    // The only texts a task can look up. They exist in English alone, so the code here must match
    // the language that SetUp selects.
    static constexpr const char* Terms = R"({
      "languages": [{"code": "en", "name": "English"}],
      "terms": {
        "TXT_LINE_A": {"en": "First line"},
        "TXT_LINE_B": {"en": "Second line"},
        "TXT_HINT_TITLE": {"en": "Tap here"},
        "TXT_HINT_BODY": {"en": "This is the button"}
      }})";

    void SetUp() override {
        // Time moves through Step from here on, so waits take a known number of frames and not
        // real time.
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::LocalizationManager::Instance().Clear();
        // A failed ASSERT leaves SetUp at once. gtest then skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(Terms, "task-terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
        // Has to run before PreLoadViews below, because it writes the screen templates and points
        // the resource root at them.
        WriteResources();

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<Brasswick::Core::DiContainer>();
        container->Bind<Brasswick::Core::CameraService>();
        navigation = container->Bind<Brasswick::UI::NavigationService>();
        flows = container->Bind<FakeFlows>(true);
        users = container->Bind<Cindervale::CindervaleUserService>(false, true);
        // The in-memory store goes in before the record is created, so the user data has a place
        // to live without a backend.
        users->SetBackendClientService(store);
        users->CreateDataObject();

        // The fixture owns this detached object and keeps it for the whole test. `gameplay` is
        // what the bind returns, and that is the object to change when a test wants tasks to see
        // something else.
        gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplayTemplate->AddComponent<FakeGameplay>();
        gameplay = container->BindFromTemplate(gameplayTemplate->GetComponent<FakeGameplay>(), nullptr, false, true);
        gameplay->gameplayCamera = std::make_shared<FakeCamera>("GameplayCamera");
        gameplay->cameraTarget = Engine::GameObject::Create("CameraTarget")->transform();
        choreography = Engine::GameObject::Create("Choreographer")->AddComponent<FakeChoreography>();
        level = Engine::GameObject::Create("Level")->AddComponent<FakeLevel>();
        // The choreographer and the level are not bound in the container; they are attached to the
        // gameplay double.
        gameplay->choreographer = choreography;
        gameplay->level = level;

        uiTemplate = Engine::GameObject::CreateDetached("UI");
        uiTemplate->AddComponent<TaskUIService>();
        ui = container->BindFromTemplate(uiTemplate->GetComponent<TaskUIService>(), nullptr, false, false, true);
        ticwork = container->BindFromNewObject<Cindervale::TicworkService>();
        // The event manager, the content and its stage are all in place before InitializeContent
        // receives the framework, so it can use them at once.
        framework->Bind<Ticwork::IEventManager>(bus);
        framework->Bind<Ticwork::IContent>(content);
        content->stage = stage;
        ticwork->InitializeContent(framework);

        nisTemplate = Engine::GameObject::CreateDetached("NIS");
        nisTemplate->AddComponent<Cindervale::NISService>();
        nis = container->BindFromTemplate(nisTemplate->GetComponent<Cindervale::NISService>());
        // Comes after the last bind, so services that depend on each other can be filled in
        // whatever order they were bound.
        container->ResolveDependencies(false);
        // The tasks reach the content through the cut-scene service, as the game hands it over.
        ASSERT_TRUE(nis->InitializeTicwork(framework).IsCompletedSuccessfully());
        // Navigation is handed over before listeners are registered and screens loaded, so both
        // steps run with it set.
        ui->SetDependencies(nullptr, navigation.get());
        ui->RegisterListeners();
        ui->PreLoadViews();
        owner = Engine::GameObject::Create("Intro")->AddComponent<Engine::StateMachineOwner>();
    }
    void TearDown() override {
        // Goes first, while the messenger and the runtime are still there for components that use
        // them as they are destroyed.
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::LocalizationManager::Instance().Clear();
        // The caches outlive the fixture. Left filled, they could hand this test's templates to
        // the next one.
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        std::error_code ignored;
        // The error-code overload does not throw, so a folder that cannot be removed does not fail
        // a test that has passed.
        std::filesystem::remove_all(root, ignored);
    }

    // The dialogs and screens the tasks open: the shipped input blocker, bubble and full-screen
    // button, and doubles for the rest.
    void WriteResources() {
        namespace fs = std::filesystem;
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the name, so the folder is emptied before it is filled.
        root = fs::temp_directory_path() / ("cindervale-tasks-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path overlays = root / "Resources/Prefabs/UI/Overlays";
        const fs::path views = root / "Resources/Prefabs/UI/Views";
        fs::create_directories(overlays);
        fs::create_directories(views);
        // Real templates are copied so that tasks meet the shipped layout. A missing file makes
        // copy_file throw, which fails the test in SetUp instead of later on a closed overlay.
        for (const char* shipped : {"OverlayDisableUIInput", "OverlayFTUESpeechBubble", "OverlayFullScreenTransparentButton"})
            fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays" / (std::string(shipped) + ".json"),
                          overlays / (std::string(shipped) + ".json"));
        std::ofstream(overlays / "OverlayOk.json") << R"({"components": [{"type": "OverlayBase"}]})";
        std::ofstream(overlays / "OverlayFTUENewGoal.json") << R"({"components": [{"type": "FakeGoalOverlay"}]})";
        // A reference with "#" names a component on the object at that path, and one without it
        // names the object itself, matching the field types in FakeScrim. Arrow and Message must
        // stay under Home, since their paths run through it.
        std::ofstream(overlays / "OverlayScrim.json") << R"({"components": [
              {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
              {"type": "FakeScrim", "fields": {"Objects": {"ref": "Objects#RectTransform"}, "Home": {"ref": "Home#Transform"},
                                               "Arrow": {"ref": "Home/Arrow"}, "Message": {"ref": "Home/Message"}}}],
            "children": [
              {"name": "Objects", "components": [
                {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}}]},
              {"name": "Home", "children": [
                {"name": "Arrow", "components": [{"type": "RectTransform"}]},
                {"name": "Message", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})";
        std::ofstream(views / "Store.json") << R"({"name": "Store", "components": [{"type": "ViewBase"}]})";
        std::ofstream(views / "AscensionView.json") << R"({"name": "AscensionView", "components": [{"type": "FakeAscensionView"}]})";
        std::ofstream(views / "AscensionRewardView.json")
            << R"({"name": "AscensionRewardView", "components": [{"type": "FakeRewardView"}]})";
        // Each stream above is a temporary, closed at its semicolon, so the files are complete
        // before the root points at them. Clearing the cache drops anything loaded from another
        // root.
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
    }

    // Runs one state holding `action` (a JSON task); its state is left for "B" once finished.
    Engine::ActionTask* Run(const std::string& action) {
        // The action is pasted as text between the brackets, so it must be a valid JSON object.
        // State A holds it and leads to B, where WaitInB keeps the graph, so a finished task is
        // not started again.
        auto graph = Engine::StateMachineGraph::FromJson(
            Engine::Json::Value::parse(R"({"type": "StateMachineGraph", "fields": {"states": [{"name": "A", "actions": [)" +
                                       action + R"(], "transitions": [{"target": "B"}]}, {"name": "B", "actions": [{"task": "WaitInB"}]}]}})"),
            "test");
        // Adds the last log line to the failure message. The empty check is needed because back()
        // on an empty vector is undefined.
        EXPECT_TRUE(graph) << (log.lines.empty() ? "" : log.lines.back());
        // EXPECT does not stop the test, so a graph that was not built or not accepted gives null,
        // and callers should check for it.
        if (!graph || !owner->SwitchGraph(graph)) return nullptr;
        return owner->FindAction("A", 0);
    }
    static void Step(int frames = 1, int64_t ms = 100) {
        // Several short frames are not the same as one long one, as tasks are updated once per
        // frame: Step(5) runs five frames of 100 ms, Step(1, 500) a single one.
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(ms);
    }
    bool Blocked() const { return ui->CheckOverlay("OverlayDisableUIInput"); }
    // Takes the template's file name without its ending, such as "OverlayScrim".
    bool Open(const std::string& overlay) const { return ui->CheckOverlay(overlay); }

    // A dragon unit named `name` of the active level, with a dragon view.
    Cindervale::DragonInstance* AddDragon(const std::string& name) {
        auto* object = Engine::GameObject::Create(name);
        auto* dragon = object->AddComponent<Cindervale::DragonInstance>();
        auto* actor = object->AddComponent<Brasswick::Core::Objects::NISActorInstanceBase>();
        auto* view = Engine::GameObject::Create(name + "View", object->transform())->AddComponent<FakeDragonView>();
        // Links the actor to its view, so code that starts from the actor reaches the same
        // FakeDragonView that ViewOf finds through the children.
        actor->UIInstance = Engine::Ref<Brasswick::Core::NIS::NISActorView>(view);
        // Makes the dragon one of the gameplay's units. Without this the object exists, but the
        // unit list does not show it.
        gameplay->units.push_back(object);
        return dragon;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TestSupport::LogLines log;
    std::filesystem::path root;
    // The raw pointers here are filled in by SetUp and own nothing. They must not be used after
    // TearDown.
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::UI::NavigationService> navigation;
    std::shared_ptr<FakeFlows> flows;
    // Created with the fixture and not in SetUp, so it already exists when the user service is
    // given it.
    std::shared_ptr<Brasswick::Core::InMemoryUserDataStore> store = std::make_shared<Brasswick::Core::InMemoryUserDataStore>();
    std::shared_ptr<Cindervale::CindervaleUserService> users;
    std::unique_ptr<Engine::GameObject> gameplayTemplate;
    std::unique_ptr<Engine::GameObject> uiTemplate;
    std::unique_ptr<Engine::GameObject> nisTemplate;
    FakeGameplay* gameplay = nullptr;
    FakeChoreography* choreography = nullptr;
    FakeLevel* level = nullptr;
    TaskUIService* ui = nullptr;
    Cindervale::TicworkService* ticwork = nullptr;
    Cindervale::NISService* nis = nullptr;
    std::shared_ptr<Ticwork::DependencyContainer> framework = std::make_shared<Ticwork::DependencyContainer>();
    std::shared_ptr<FakeEventManager> bus = std::make_shared<FakeEventManager>();
    std::shared_ptr<GoalStage> stage = std::make_shared<GoalStage>("mg01_stage001");
    std::shared_ptr<StageContent> content = std::make_shared<StageContent>("mg01_content");
    Engine::StateMachineOwner* owner = nullptr;
};

} // namespace CutsceneTest
