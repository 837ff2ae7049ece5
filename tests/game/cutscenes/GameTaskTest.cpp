// The graph tasks that change the game, tap things, play dialogs and open dialogs and screens:
// one table of cases, each arranging the world, running one task in a graph and checking
// what it did, with the input blocker's state at the end.
#include "assets/CindervaleAudioService.h"
#include "kernel/BaseAudioSource.h"
#include "cutscenes/tasks/NCGameStateTasks.h"
#include "game/cutscenes/tasks/NCOverlayTasks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "tests/game/cutscenes/TaskWorld.h"

using namespace CutsceneTest;
using Engine::ActionStatus;
using MessageId = Brasswick::Core::MessageConstants::eMessageConstant;
using Step = Cindervale::FTUEType::eType;

namespace {

// Fixture behind both the case table and the two written-out dialog tests. The table's rows are
// built before any test object exists, so their functions receive the fixture by reference and
// reach the world's level, stage, flows, overlays and log through it. A row is run in a fixed
// order: arrange, start the task, act, compare the status, check, then compare the blocker and the
// log. The dialog tests are separate because they need a text double of their own and go through a
// conversation line by line.
class GameTaskTest : public TaskWorld {};

// One row of the table. The members are plain function pointers, so only lambdas without captures
// fit; whatever a row must carry from arrange to act or check is kept on GameTaskCases instead.
struct TaskCase {
    // Becomes the last part of the gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Sets the world up before the task runs.
    void (*arrange)(GameTaskTest&);
    // JSON of a single task. A row names just the fields it cares about; the others are left to
    // the task's defaults.
    const char* task;
    // Runs frames, taps and the like once the task has started.
    void (*act)(GameTaskTest&, Engine::ActionTask&);
    // Compared straight after act, with no frame stepped in between. Running is a valid
    // expectation too: the gacha-complete row expects the task to stay in its node.
    ActionStatus status;
    // What the task must have done (and not done).
    void (*check)(GameTaskTest&);
    // The input blocker at the end.
    bool blocked;
    // An error line naming the graph's owner, or none.
    const char* error;
};

// Parameterised fixture, which also holds the state that the rows' capture-free functions share
// within one test.
class GameTaskCases : public GameTaskTest, public ::testing::WithParamInterface<TaskCase> {
public:
    // The one puke reward case's dragon.
    Cindervale::DragonInstance* dragon = nullptr;
    // Filled by the listener of the message row, one entry for each broadcast received, so the
    // size of the list shows how often the message was sent.
    std::vector<std::string> messages;
    Brasswick::Core::BaseAudioSource* music = nullptr;
};

// Fits both arrange and check, which share a signature, so a row can use it in either place.
void Nothing(GameTaskTest&) {}
// The act counterpart of Nothing, for tasks whose result is already settled, or is meant to stay
// open, right after they start.
void NoAct(GameTaskTest&, Engine::ActionTask&) {}

// An unchecked downcast. It holds because the functions that use it are called from the TEST_P
// body, where the object really is a GameTaskCases; calling it from one of the TEST_F tests would
// be undefined behaviour.
GameTaskCases& Cases(GameTaskTest& t) { return static_cast<GameTaskCases&>(t); }

// The total is fixed at 3, so remaining tells how far the gacha has got: 3 means nothing has been
// given yet, 2 means one reward is out, and 1 means the last is due. The rows use these three
// values to reach the waiting, the immediate and the next-button behaviour.
void GachaDragon(GameTaskTest& t, int remaining) {
    Cases(t).dragon = t.AddDragon("ember");
    t.level->activeDragon = Engine::Ref<Cindervale::DragonInstance>(Cases(t).dragon);
    t.level->remainingRewards = remaining;
    t.choreography->ascensionRewards = 3;
}

// Gives null when the overlay isn't open or has no button, so the caller has to assert on the
// result before pressing it.
Engine::Button* TransparentButton(GameTaskTest& t) {
    auto* overlay = t.ui->GetOverlay(Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayFullScreenTransparentButton);
    return overlay != nullptr ? overlay->GetComponent<Engine::Button>() : nullptr;
}

// The flag is the goal's readiness to be claimed: coins_a isn't ready and gems_a is. A third id,
// hearts_a, is used by a row precisely because it isn't in this list.
void AddGoals(GameTaskTest& t) {
    t.stage->goals = {std::make_shared<FakeGoal>("coins_a", false), std::make_shared<FakeGoal>("gems_a", true)};
}

// Builds a music channel with one known clip. The backend, the recording and the clip cache are
// static and outlive a test, so they are reset first; otherwise clips played by an earlier test
// could turn up in PlayedClips.
void AudioChannel(GameTaskTest& t) {
    Engine::AudioSystem::SetBackend(nullptr);
    Engine::AudioSystem::Recording().Clear();
    Engine::AudioClip::ClearCache();
    // The channel below gets this service through the aliasing shared_ptr constructor with an
    // empty owner: the pointer is usable, but there is no reference count behind it, so dropping
    // it never deletes the service.
    auto* audio = t.container->BindFromNewObject<Ticwork::Cindervale::CindervaleAudioService>();
    auto* channel = Engine::GameObject::Create("MusicChannel", t.installer->transform())
                        ->AddComponent<Brasswick::Core::BaseAudioSource>();
    Engine::GameObject::Create("MusicSource", channel->transform())->AddComponent<Engine::AudioSource>();
    // Not owned: the scene owns the service.
    channel->SetAudioService(std::shared_ptr<Brasswick::Core::AudioService>(std::shared_ptr<void>(), audio));
    channel->Initialize();
    audio->MusicAudioSource = Engine::Ref<Brasswick::Core::BaseAudioSource>(channel);
    // The sound row with Music 0 expects exactly this clip name in the recording, so the key, the
    // clip's name and that expectation have to change together.
    audio->Music["Gameplay"] = Engine::AudioClip::CreateSilent("Gameplay", 10.0f);
}

// The narrator, with a view to speak through.
void AddNarrator(GameTaskTest& t) {
    // The object's name is what the speech bubble rows give as ActorName. This view gets no text
    // pairs, which is enough for the rows that use it, as they end in failure before a line is
    // shown.
    auto* actor = Engine::GameObject::Create("narrator")->AddComponent<Brasswick::Core::Objects::NISActorInstanceBase>();
    actor->UIInstance = Engine::Ref<Brasswick::Core::NIS::NISActorView>(
        Engine::GameObject::Create("View", actor->transform())->AddComponent<Brasswick::Core::NIS::NISActorView>());
    // Registers the actor for lookup by name. The row that leaves this helper out is the one that
    // fails with "Couldn't find actor narrator".
    t.nis->CheckAddActor(actor);
}

// Each row becomes a test of its own, so the order here carries no meaning. Two things are checked
// even when a row looks empty: the blocker's final state, and, with a null error, that the graph
// logged no error at all.
const TaskCase kCases[] = {
    // ---- puking and the gacha
    {"FirstPukeWaitsForATapAnywhere", [](GameTaskTest& t) { GachaDragon(t, 3); }, R"({"task": "NCActionPukeReward"})",
     [](GameTaskTest& t, Engine::ActionTask& task) {
         EXPECT_TRUE(task.isRunning()) << "the first reward waits for the player";
         EXPECT_TRUE(ViewOf(Cases(t).dragon)->scrimShown);
         // An empty list at this point shows that the reward is held back until the tap, and not
         // given at once with the scrim merely shown on top.
         EXPECT_EQ(t.level->calls, std::vector<std::string>{});
         Engine::Button* tap = TransparentButton(t);
         // Inside a lambda a fatal assertion leaves just the lambda. The test body goes on, and
         // then reports the wrong status as well.
         ASSERT_NE(tap, nullptr);
         // No frame follows the press before the status is compared, so the press itself has to
         // give the reward and finish the task.
         EXPECT_TRUE(tap->Press());
     },
     ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_EQ(t.level->calls, std::vector<std::string>{"PukeReward"});
         EXPECT_FALSE(ViewOf(Cases(t).dragon)->scrimShown);
         // The overlay must go together with the scrim, or an invisible full-screen button would
         // stay on top of the game.
         EXPECT_FALSE(t.Open("OverlayFullScreenTransparentButton"));
     },
     false, nullptr},
    {"LaterPukesComeAtOnce", [](GameTaskTest& t) { GachaDragon(t, 2); }, R"({"task": "NCActionPukeReward"})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_EQ(t.level->calls, std::vector<std::string>{"PukeReward"});
         EXPECT_FALSE(t.Open("OverlayFullScreenTransparentButton"));
         // The exact list matters: a scrim would have added an entry of its own, so a lone
         // "dismiss" shows that none was put up, and that the dismissal is made all the same.
         EXPECT_EQ(ViewOf(Cases(t).dragon)->calls, std::vector<std::string>{"dismiss"});
     },
     false, nullptr},
    {"PukeWithoutAnActiveDragonFails", Nothing, R"({"task": "NCActionPukeReward"})", NoAct, ActionStatus::Failure,
     [](GameTaskTest& t) { EXPECT_TRUE(t.level->calls.empty()); }, false, "Unable to find active dragon for puke reward"},
    {"ShowPukedRewardWithOneLeftShowsTheNextButtonAndEndsWhenTheDialogCloses",
     [](GameTaskTest& t) { GachaDragon(t, 1); }, R"({"task": "NCActionShowPukedReward"})",
     [](GameTaskTest& t, Engine::ActionTask& task) {
         EXPECT_TRUE(task.isRunning());
         auto* rewards = dynamic_cast<FakeRewardView*>(t.ui->GetView("AscensionRewardView"));
         ASSERT_NE(rewards, nullptr);
         // With one reward left of three, the view must be asked for its next button exactly once.
         EXPECT_EQ(rewards->nextButtons, 1);
         EXPECT_FALSE(ViewOf(Cases(t).dragon)->scrimShown);
         // The task hands the level a callback for the closing of the dialog. It has to be set
         // before the test can call it.
         ASSERT_TRUE(t.level->rewardShown);
         // Plays the part of the dialog closing. The task must end inside this call, as the status
         // is read next without a step.
         t.level->rewardShown();
     },
     ActionStatus::Success, [](GameTaskTest& t) { EXPECT_EQ(t.level->calls, std::vector<std::string>{"ShowPukedReward"}); },
     false, nullptr},
    {"GachaCompleteStaysInItsNode", Nothing, R"({"task": "NCActionAscensionGachaComplete"})", NoAct,
     ActionStatus::Running, [](GameTaskTest& t) { EXPECT_EQ(t.flows->calls, std::vector<std::string>{"GachaComplete"}); },
     false, nullptr},
    {"AssignTheGachaDragon", Nothing, R"({"task": "NCActionAssignActiveDragon", "fields": {"IsGacha": true}})", NoAct,
     ActionStatus::Success, [](GameTaskTest& t) { EXPECT_EQ(t.level->calls, std::vector<std::string>{"AssignActiveDragon"}); },
     false, nullptr},
    {"AssignWithoutAnAscensionLevelFails", Nothing, R"({"task": "NCActionAssignActiveDragon"})", NoAct,
     ActionStatus::Failure, [](GameTaskTest& t) { EXPECT_TRUE(t.level->calls.empty()); }, false,
     "Unable to find ascension instacne"},
    {"PauseTheAscension", Nothing, R"({"task": "NCActionPauseAscension", "fields": {"Pause": true}})", NoAct,
     ActionStatus::Success, [](GameTaskTest& t) { EXPECT_EQ(t.flows->calls, std::vector<std::string>{"Pause"}); }, false,
     nullptr},

    // ---- the stage
    {"DoorLockStateAndAnimation",
     [](GameTaskTest& t) { t.level->door = Engine::Ref<FakeDoor>(Engine::GameObject::Create("Door")->AddComponent<FakeDoor>()); },
     R"({"task": "NCActionSetDoorOfDoomLockState", "fields": {"LockState": 6, "LockAnimation": 3}})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest& t) { EXPECT_EQ(t.level->door->calls, (std::vector<std::string>{"state 6", "animation 3"})); },
     false, nullptr},
    {"DoorLockStateWithoutADoorFails", Nothing, R"({"task": "NCActionSetDoorOfDoomLockState"})", NoAct,
     ActionStatus::Failure, Nothing, false, "Attempt to set door of doom state when door isn't loaded"},
    {"ValhallaEndsAfterItsPan", [](GameTaskTest& t) { t.level->valhalla = std::make_shared<FakeValhalla>(); },
     R"({"task": "NCActionSetValhallaState", "fields": {"State": 1}})",
     [](GameTaskTest& t, Engine::ActionTask& task) {
         EXPECT_TRUE(task.isRunning()) << "the pan is still running";
         // Completes the pan that the fake handed out. Its continuation has to run at once, since
         // no frame is stepped before the status is compared.
         t.level->valhalla->pan.SetResult();
     },
     ActionStatus::Success,
     [](GameTaskTest& t) {
         // State 1 in the JSON must arrive as DoorJustOpened, and one entry means that a single
         // pan was started.
         EXPECT_EQ(t.level->valhalla->pans, std::vector<Cindervale::IValhalla::eState>{Cindervale::IValhalla::eState::DoorJustOpened});
     },
     false, nullptr},
    {"TradeTriggerCallsTheMerchant", [](GameTaskTest& t) { t.level->merchant = std::make_shared<FakeVisitor>(); },
     R"({"task": "NCActionTradeTrigger"})", NoAct, ActionStatus::Success,
     [](GameTaskTest& t) { EXPECT_EQ(t.level->merchant->triggered, 1); }, false, nullptr},

    // ---- progression
    {"ForceCompletingAnIncompleteGoalFailsAndClaimsNothing", AddGoals,
     R"({"task": "NCActionForceCompleteGoal", "fields": {"GoalMetadataId": "coins_a", "DontShowReward": true}})", NoAct,
     ActionStatus::Failure,
     [](GameTaskTest& t) {
         // The goal exists but isn't ready, so the task has to stop before it changes anything.
         // DontShowReward is set in this row as well, which makes the empty flow list below
         // meaningful: a suppression made before the readiness test would show there.
         EXPECT_TRUE(t.stage->claimed.empty());
         EXPECT_TRUE(t.flows->calls.empty()) << "nothing suppressed either";
     },
     false, "Goal coins_a isn't ready to be force claimed"},
    {"ForceCompletingAReadyGoalClaimsItWithoutItsReward", AddGoals,
     R"({"task": "NCActionForceCompleteGoal", "fields": {"GoalMetadataId": "gems_a", "DontShowReward": true}})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_EQ(t.stage->claimed, std::vector<std::string>{"gems_a"});
         // DontShowReward turns into a suppression for this one goal id. Claims and flow calls are
         // recorded in separate lists, so their order relative to each other isn't checked here.
         EXPECT_EQ(t.flows->calls, std::vector<std::string>{"Suppress gems_a"});
     },
     false, nullptr},
    {"ForceCompletingAGoalTheStageDoesNotShowFails", AddGoals,
     R"({"task": "NCActionForceCompleteGoal", "fields": {"GoalMetadataId": "hearts_a"}})", NoAct, ActionStatus::Failure,
     [](GameTaskTest& t) { EXPECT_TRUE(t.stage->claimed.empty()); }, false, "Unable to find goal hearts_a to force complete"},
    {"TutorialStepIsRecordedOnceAndTheStepEnds",
     [](GameTaskTest& t) { t.users->UserData->ActiveFTUEStep = Step::DayOneIntro; },
     R"({"task": "NCActionSetTutorialStepComplete", "fields": {"Step": 0}})", NoAct, ActionStatus::Success,
     [](GameTaskTest& t) {
         // Step 0 in the JSON is DayOneIntro, the step that arrange made active. It must be
         // recorded once and the active step reset to None.
         EXPECT_EQ(t.users->UserData->CompletedFTUESteps, std::vector<Step>{Step::DayOneIntro});
         EXPECT_EQ(t.users->UserData->ActiveFTUEStep, Step::None);
         // The recorded step and the cleared active step go out in a single write, not one each.
         EXPECT_EQ(t.store->Writes().size(), 1u);
     },
     false, nullptr},
    {"LiveEventTutorialStepIsNotRecordedButTheRecordIsSaved",
     [](GameTaskTest& t) { t.users->UserData->ActiveFTUEStep = Step::tag_096; },
     R"({"task": "NCActionSetTutorialStepComplete", "fields": {"Step": 97}})", NoAct, ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_TRUE(t.users->UserData->CompletedFTUESteps.empty());
         // The active step keeps the value arrange gave it, so in this case the task neither
         // records the step nor ends the active one.
         EXPECT_EQ(t.users->UserData->ActiveFTUEStep, Step::tag_096);
         EXPECT_EQ(t.store->Writes().size(), 1u) << "saved all the same";
     },
     false, nullptr},

    // ---- the application
    {"SoundWithEveryValueNonePlaysNothing", AudioChannel, R"({"task": "NCActionPlaySound"})", NoAct,
     ActionStatus::Success, [](GameTaskTest&) { EXPECT_TRUE(Engine::AudioSystem::Recording().PlayedClips().empty()); },
     false, nullptr},
    {"SoundPlaysTheMusicThatIsSet", AudioChannel, R"({"task": "NCActionPlaySound", "fields": {"Music": 0}})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest&) { EXPECT_EQ(Engine::AudioSystem::Recording().PlayedClips(), std::vector<std::string>{"Gameplay"}); },
     false, nullptr},
    {"SendMessageBroadcastsOnceWithoutArguments",
     [](GameTaskTest& t) {
         // The listener is registered under the name of HideAllDragons while the graph sends
         // number 27, so the row also pins that number to that message. The delegate takes no
         // arguments, and a broadcast has to match this to reach it.
         Brasswick::Core::Messenger::AddListener(Brasswick::Core::MessageConstants::Name(MessageId::HideAllDragons),
                                                 Engine::Delegate<void()>([&t] { Cases(t).messages.push_back("hide"); }));
     },
     R"({"task": "NCActionSendMessage", "fields": {"MessageId": 27}})", NoAct, ActionStatus::Success,
     [](GameTaskTest& t) { EXPECT_EQ(Cases(t).messages, std::vector<std::string>{"hide"}); }, false, nullptr},
    {"RateAppAsksForARating", Nothing, R"({"task": "NCActionRateApp"})", NoAct, ActionStatus::Success,
     [](GameTaskTest& t) { EXPECT_EQ(t.flows->calls, std::vector<std::string>{"RateApp"}); }, false, nullptr},

    // ---- dialogs and screens
    {"ShowOverlayWithNeitherKindShowsTheBlockerAndFails", Nothing, R"({"task": "NCActionShowOverlay"})", NoAct,
     ActionStatus::Failure, Nothing, true, "Choose one of Overlay type or CindervaleOverlayType"},
    {"ShowOverlayWithBothKindsOpensTheFrameworksAndWaitsForItToClose", Nothing,
     R"({"task": "NCActionShowOverlay", "fields": {"OverlayType": 0, "CindervaleOverlayType": 18, "Title": "TXT_HINT_TITLE"}})",
     [](GameTaskTest& t, Engine::ActionTask& task) {
         EXPECT_TRUE(task.isRunning());
         // Type 0 is OverlayOk and game type 18 the transparent button. Both are named, and just
         // the framework's opens.
         EXPECT_TRUE(t.Open("OverlayOk"));
         EXPECT_FALSE(t.Open("OverlayFullScreenTransparentButton"));
         // While the dialog is open the player has to be able to answer it, so the blocker must be
         // down; the row's last flag then expects it up again once the dialog has closed.
         EXPECT_FALSE(t.Blocked());
         // Stands in for the player closing the dialog. The task must notice it without a further
         // frame.
         t.ui->DismissOverlay("OverlayOk");
     },
     ActionStatus::Success, Nothing, true, nullptr},
    {"ShowOverlayWhoseTemplateIsMissingFailsInsteadOfWaitingForEver", Nothing,
     R"({"task": "NCActionShowOverlay", "fields": {"CindervaleOverlayType": 0}})", NoAct, ActionStatus::Failure, Nothing,
     true, "Unable to show overlay OverlayWelcomeBack"},
    {"ShowOverlayOfTheNewGoalShowsThatGoal", Nothing,
     R"({"task": "NCActionShowOverlay", "fields": {"OverlayType": 10, "GoalId": "coins_a", "GoalImageName": "coin", "WaitForDismiss": false}})",
     NoAct, ActionStatus::Success,
     [](GameTaskTest& t) {
         // WaitForDismiss is false, so the task has already succeeded while its overlay is still
         // open, and that is why the overlay can be examined here.
         auto* goal = dynamic_cast<FakeGoalOverlay*>(t.ui->GetOverlay("OverlayFTUENewGoal"));
         ASSERT_NE(goal, nullptr);
         EXPECT_EQ(goal->goal, "coins_a");
         EXPECT_EQ(goal->image, "coin");
     },
     true, nullptr},
    {"DestroyOverlayClosesTheFrameworksKindFirst",
     [](GameTaskTest& t) {
         // Both dialogs are opened, so that the check can tell closing the framework's one from
         // closing both.
         t.ui->ShowOverlay("OverlayOk");
         t.ui->ShowOverlay("OverlayFullScreenTransparentButton");
     },
     R"({"task": "NCActionDestroyOverlay", "fields": {"OverlayType": 0, "CindervaleOverlayType": 18}})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_FALSE(t.Open("OverlayOk"));
         EXPECT_TRUE(t.Open("OverlayFullScreenTransparentButton"));
     },
     false, nullptr},
    {"ShowScreenWithBothKindsRequestsBothTheFrameworksFirst", Nothing,
     R"({"task": "NCActionShowScreen", "fields": {"BaseViewType": 5, "CindervaleViewType": 2}})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest& t) { EXPECT_EQ(t.navigation->QueuedNames(), (std::vector<std::string>{"Store", "AscensionView"})); },
     false, nullptr},
    {"AscensionScreenTakesItsPhase", Nothing, R"({"task": "NCActionNISSetUIState", "fields": {"ViewState": 2}})", NoAct,
     ActionStatus::Success,
     [](GameTaskTest& t) {
         auto* view = dynamic_cast<FakeAscensionView*>(t.ui->GetView("AscensionView"));
         ASSERT_NE(view, nullptr);
         // ViewState 2 must reach the view as AllowTap, and exactly once.
         EXPECT_EQ(view->states, std::vector<Cindervale::IAscensionView::eViewState>{Cindervale::IAscensionView::eViewState::AllowTap});
     },
     false, nullptr},
    {"EnableUIObjectsReplacesTheHudSet", Nothing, R"({"task": "NCActionEnableUIObjects", "fields": {"EnabledObjects": 6}})",
     NoAct, ActionStatus::Success, [](GameTaskTest& t) { EXPECT_EQ(t.ui->ActivelyEnabledObjects, 6); }, false, nullptr},
    {"SpeechBubbleWithoutLinesFailsSilentlyAndShowsNoBubble", AddNarrator,
     R"({"task": "NCActionSpeechBubbleOverlay", "fields": {"ActorName": "narrator"}})", NoAct, ActionStatus::Failure,
     [](GameTaskTest& t) { EXPECT_FALSE(t.Open("OverlayFTUESpeechBubble")); }, false, nullptr},
    {"SpeechBubbleThatCannotOpenFailsInsteadOfWaitingForEver",
     [](GameTaskTest& t) {
         // The actor is added so that the lookup succeeds and the failure comes from opening the
         // overlay, which has an error text of its own.
         AddNarrator(t);
         // Takes the bubble's prefab away from this test's resource folder. Both caches have to be
         // emptied afterwards, or a copy loaded earlier could still be opened and the failure
         // would never happen.
         std::filesystem::remove(t.root / "Resources/Prefabs/UI/Overlays/OverlayFTUESpeechBubble.json");
         Engine::Resources::ClearCache();
         Engine::Template::ClearCache();
     },
     R"({"task": "NCActionSpeechBubbleOverlay", "fields": {"ActorName": "narrator", "LocTagSequence": ["TXT_LINE_A"]}})",
     NoAct, ActionStatus::Failure, [](GameTaskTest& t) { EXPECT_FALSE(t.Open("OverlayFTUESpeechBubble")); }, true,
     "Unable to show OverlayFTUESpeechBubble for actor narrator"},
    {"SpeechBubbleOfAMissingActorFails", Nothing,
     R"({"task": "NCActionSpeechBubbleOverlay", "fields": {"ActorName": "narrator", "LocTagSequence": ["TXT_LINE_A"]}})",
     NoAct, ActionStatus::Failure, [](GameTaskTest& t) { EXPECT_FALSE(t.Open("OverlayFTUESpeechBubble")); }, false,
     "Couldn't find actor narrator"},

    // ---- taps
    {"DoorTappedTwiceEndsOnce",
     [](GameTaskTest& t) { t.level->door = Engine::Ref<FakeDoor>(Engine::GameObject::Create("Door")->AddComponent<FakeDoor>()); },
     R"({"task": "NCActionNISTapDoorOfDoom"})",
     [](GameTaskTest& t, Engine::ActionTask& task) {
         EXPECT_TRUE(task.isRunning());
         // The hint, the highlight and the camera focus are all in place before the first tap,
         // while the task is still running.
         EXPECT_EQ(t.level->door->calls, std::vector<std::string>{"hint on"});
         EXPECT_EQ(t.choreography->calls, (std::vector<std::string>{"highlight door", "focus Door"}));
         t.level->door->tapped.Invoke();
         // The second tap arrives after the task has finished. It must add nothing: a handler
         // still attached would put another "hint off" or "lower door" into the lists compared
         // below.
         t.level->door->tapped.Invoke();
     },
     ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_EQ(t.level->door->calls, (std::vector<std::string>{"hint on", "hint off"}));
         EXPECT_EQ(t.choreography->calls, (std::vector<std::string>{"highlight door", "focus Door", "lower door"}));
         // The task must have removed its own handler, so that a later tap on the door can't reach
         // a finished task.
         EXPECT_EQ(t.level->door->tapped.Count(), 0u);
     },
     true, nullptr},
    {"TapDoorWithoutADoorBlocksAgainAndFails", Nothing, R"({"task": "NCActionNISTapDoorOfDoom"})", NoAct,
     ActionStatus::Failure, Nothing, true, "Unable to find door of doom"},
    {"TapDragonWaitsForItsSelection", [](GameTaskTest& t) { Cases(t).dragon = t.AddDragon("king"); },
     R"({"task": "NCActionNISTapDragon", "fields": {"ShowScrim": true, "Title": "TXT_HINT_TITLE", "ForceHatch": true}})",
     [](GameTaskTest& t, Engine::ActionTask& task) {
         EXPECT_TRUE(task.isRunning());
         EXPECT_TRUE(Cases(t).dragon->ForceHatch);
         // TXT_HINT_TITLE is shown as "Tap here". The row sets no description, so the part after
         // the bar doesn't come from its fields.
         EXPECT_EQ(ViewOf(Cases(t).dragon)->calls, std::vector<std::string>{"scrim Tap here|LOC TAG DESCRIPTION"});
         ViewOf(Cases(t).dragon)->selected.Invoke();
     },
     ActionStatus::Success,
     [](GameTaskTest& t) {
         EXPECT_EQ(t.choreography->calls, (std::vector<std::string>{"highlight king", "lower king"}));
         // Scrolling has to be allowed again once the dragon is selected, or the player would be
         // left with a fixed view.
         EXPECT_TRUE(t.gameplay->allowScroll);
         EXPECT_EQ(ViewOf(Cases(t).dragon)->selected.Count(), 0u);
     },
     true, nullptr},
};

// Runs one row. Nothing here steps a frame itself; a row whose task needs time has to pass it in
// act.
TEST_P(GameTaskCases, DoWhatTheirGraphAsks) {
    const TaskCase& c = GetParam();
    // The world has to be complete before the graph starts, because a task looks for its door,
    // dragon or actor as soon as it is entered; a row that leaves one out gets the matching error.
    c.arrange(*this);
    Engine::ActionTask* task = Run(c.task);
    ASSERT_NE(task, nullptr);
    c.act(*this, *task);
    // Compared before check, so that whatever check does to the world can't influence the status.
    EXPECT_EQ(task->status(), c.status);
    c.check(*this);
    EXPECT_EQ(Blocked(), c.blocked);
    // With an expected error the line must appear exactly once, so a task that reports twice fails
    // the row. Without one, no error line of this graph is accepted, and this is what proves the
    // silent failure of a speech bubble without lines.
    if (c.error != nullptr)
        EXPECT_EQ(log.Count(std::string("FSM: Intro, Error: ") + c.error), 1u);
    else
        EXPECT_EQ(log.Count("FSM: Intro, Error:"), 0u);
}

// Uses each row's name as the test's suffix in place of an index, so a failure names its case
// directly.
INSTANTIATE_TEST_SUITE_P(Table, GameTaskCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTaskTest, ASkippedDialogTakesItsBubbleWithIt) {
    auto* actor = Engine::GameObject::Create("narrator")->AddComponent<Brasswick::Core::Objects::NISActorInstanceBase>();
    auto* viewObject = Engine::GameObject::Create("View", actor->transform());
    auto* view = viewObject->AddComponent<Brasswick::Core::NIS::NISActorView>();
    // The text double sits on the view's own object and is entered in the view's text pairs, which
    // is how a spoken line reaches it and can be read back through shown.
    auto* line = viewObject->AddComponent<RollingText>();
    view->TextPairs.push_back({Engine::Ref<Engine::Component>(line), {}});
    actor->UIInstance = Engine::Ref<Brasswick::Core::NIS::NISActorView>(view);
    nis->CheckAddActor(actor);
    // The overlay that disables input is up before the task starts, so the later check on the
    // blocker sees what the task did about it.
    ui->ShowOverlay("OverlayDisableUIInput");

    Engine::ActionTask* task =
        Run(R"({"task": "NCActionSpeechBubbleOverlay", "fields": {"ActorName": "narrator", "LocTagSequence": ["TXT_LINE_A", "TXT_LINE_B"]}})");
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->isRunning());
    EXPECT_TRUE(Open("OverlayFTUESpeechBubble"));
    EXPECT_FALSE(Blocked()) << "the player may tap through the dialog";
    EXPECT_EQ(line->shown, "First line");

    // The graph leaves the dialog half-way, as a skip does.
    owner->StopGraph();
    // The bubble is looked for one frame after the stop, and with the second line still unspoken:
    // leaving the state alone must remove it, with no tap and no end of the dialog.
    Step();
    EXPECT_FALSE(Open("OverlayFTUESpeechBubble")) << "no bubble is left behind";
}

// Follows two lines through four taps: tap one completes "First line", tap two brings "Second
// line", tap three completes that, and tap four ends the dialog. Frames are stepped in between to
// let the task react.
TEST_F(GameTaskTest, ADialogRunsLineByLineOnTheBubblesTapsAndBlocksInputAgainAtTheEnd) {
    auto* actor = Engine::GameObject::Create("narrator")->AddComponent<Brasswick::Core::Objects::NISActorInstanceBase>();
    auto* viewObject = Engine::GameObject::Create("View", actor->transform());
    auto* view = viewObject->AddComponent<Brasswick::Core::NIS::NISActorView>();
    auto* line = viewObject->AddComponent<RollingText>();
    view->TextPairs.push_back({Engine::Ref<Engine::Component>(line), {}});
    actor->UIInstance = Engine::Ref<Brasswick::Core::NIS::NISActorView>(view);
    nis->CheckAddActor(actor);

    Engine::ActionTask* task =
        Run(R"({"task": "NCActionSpeechBubbleOverlay", "fields": {"ActorName": "narrator", "LocTagSequence": ["TXT_LINE_A", "TXT_LINE_B"]}})");
    ASSERT_NE(task, nullptr);
    auto* bubble = dynamic_cast<Brasswick::UI::SpeechBubbleOverlay*>(ui->GetOverlay("OverlayFTUESpeechBubble"));
    ASSERT_NE(bubble, nullptr);
    // Taps go through the bubble's own button, the same way a player's would.
    Engine::Button* tap = bubble->BubbleButton.Get();
    ASSERT_NE(tap, nullptr);
    // The first tap completes the rolling line, the second moves on.
    EXPECT_EQ(line->shown, "First line");
    EXPECT_FALSE(line->complete);
    EXPECT_TRUE(tap->Press());
    EXPECT_TRUE(line->complete);
    Step();
    // A frame has passed since the line was completed and it is still the same one: completing a
    // line doesn't move the dialog on, it takes another tap.
    EXPECT_EQ(line->shown, "First line");
    EXPECT_TRUE(tap->Press());
    Step();
    EXPECT_EQ(line->shown, "Second line");
    // The second line starts rolling afresh; the completed state of the first mustn't carry over,
    // or a single tap would skip it.
    EXPECT_FALSE(line->complete);
    EXPECT_TRUE(task->isRunning());
    EXPECT_TRUE(tap->Press());
    // Pressed straight after the previous tap with no frame between, so completing the last line
    // and leaving it must both count even within one frame.
    EXPECT_TRUE(tap->Press());
    Step(2);
    EXPECT_EQ(task->status(), ActionStatus::Success);
    EXPECT_FALSE(Open("OverlayFTUESpeechBubble"));
    // Nothing in this test put the blocker up, so it is the task that does so when the dialog
    // ends.
    EXPECT_TRUE(Blocked());
}

} // namespace
