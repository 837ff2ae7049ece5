// The game UI service's stage trackers and reward flights, and the HUD bars' unlock rules
// and visibility.
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/UIObjectEnablerTrackerSetData.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/kernel/KernelServicesTestSupport.h"

#include "gameplay/LaunchAtTarget.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageData.h"
#include "idle/StaticDataManager.h"
#include "kernel/Messenger.h"
#include "progression/IGoal.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::Messenger;
using Recipient = Brasswick::UI::LaunchAtTargetUIRecipient;

// A goal reduced to its id, which serves as both static and instance id. The trackers name goals
// by such an id, so "g_nav" here meets the tracker row that carries "g_nav". Progress stays at 0
// of 1 and the goal data is null, so a test using it can depend on nothing but the id.
class TrackedGoal : public Ticwork::IGoal {
public:
    explicit TrackedGoal(std::string id) : _id(std::move(id)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IGoalData> goalData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IGoalSavedData> goalSavedData() const override { return nullptr; }
    double currentProgression() const override { return 0; }
    double targetProgression() const override { return 1; }
    float normalizedProgress() const override { return 0; }
    bool canClaim() const override { return false; }
    void Activate() override {}
    void Deactivate() override {}
    std::string ToString() const override { return _id; }

private:
    std::string _id;
};

// A stage with an id and a goal list the test fills directly. The list is public and activeGoals
// returns a copy of it, so goals have to be set before the service asks for them.
class TrackedStage : public Ticwork::IStage {
public:
    explicit TrackedStage(std::string id) : _id(std::move(id)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return nullptr; }
    std::vector<std::shared_ptr<Ticwork::IGoal>> activeGoals() const override { return goals; }
    std::vector<std::shared_ptr<Ticwork::IGoal>> goals;

private:
    std::string _id;
};

// A content that only knows its current stage.
class StageOnlyContent : public Ticwork::IContent {
public:
    std::string staticDataId() const override { return "content"; }
    std::string instanceId() const override { return "content"; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IContentData> contentData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IContentSavedData> contentSavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IStage> currentStage() const override { return stage; }
    // The interface returns a reference, so the empty list has to be a member; a temporary would
    // be gone before the caller read it.
    const std::vector<std::shared_ptr<Ticwork::ICollectorEntity>>& collectorEntities() const override { return _none; }
    std::string nextStageId() const override { return {}; }
    // Derived from the stage pointer, so replacing the stage changes the id with it; without a
    // stage the id is empty.
    std::string currentStageId() const override { return stage ? stage->staticDataId() : std::string(); }
    int32_t currentStageIndex() const override { return 0; }
    void Initialize() override {}
    void BeginStage(std::shared_ptr<Ticwork::IStage>) override {}
    void EndStage() override {}
    void BeginAscension() override {}
    void EndAscension(double) override {}
    void AdvanceStage() override {}
    void Ascend() override {}
    std::shared_ptr<TrackedStage> stage;

private:
    std::vector<std::shared_ptr<Ticwork::ICollectorEntity>> _none;
};

// Archives that answer one frame after being asked.
class LateArchives : public Brasswick::Core::InMemoryAssetBundleService {
public:
    // The parameters are taken by value and therefore live in the coroutine's own frame. They are
    // still valid after the wait, when they are moved into the base class call, even if the
    // caller's arguments are gone by then.
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAllAssetsOfType(
        std::string bundleName, Brasswick::Core::AssetType type) override {
        Engine::Task<void> frame = Engine::NextFrame();
        co_await frame;
        Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> answer =
            InMemoryAssetBundleService::GetAllAssetsOfType(std::move(bundleName), std::move(type));
        co_return co_await answer;
    }
};

// Builds one archive asset: the stage it belongs to and its rows, each giving a tracker id, the
// goal that sets it off and the objects it enables.
std::shared_ptr<UIObjectEnablerTrackerSetData> TrackerSet(const std::string& stageId,
                                                          std::vector<UIObjectEnablerTrackerSetData::TrackerData> trackers) {
    auto set = std::make_shared<UIObjectEnablerTrackerSetData>();
    set->StageId = stageId;
    set->EnabledObjects = std::move(trackers);
    return set;
}

// The parameter picks the archive: false answers at once, true one frame later. Every test in the
// suite runs with both, so its expectations have to hold whichever side of a frame the sets arrive
// on.
class StageTrackers : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        service = Engine::GameObject::Create("UIService")->AddComponent<CindervaleUIService>();
        service->RegisterListeners();
        archives = GetParam() ? std::make_shared<LateArchives>()
                              : std::make_shared<Brasswick::Core::InMemoryAssetBundleService>();
        service->assetBundleService = archives;
        events = std::make_shared<Ticwork::EventManager>(std::make_shared<Ticwork::EventPools>(2));
        staticData = std::make_shared<Ticwork::StaticDataManager>(events);
        staticData->Load(nullptr);
        // "day1" is the one stage put into the static data, which is what makes "day9" unknown in
        // the later test. The add has to be finished on return, because no frame runs during
        // set-up.
        ASSERT_TRUE(staticData
                        ->AddData<Ticwork::IStageData>(std::make_shared<Ticwork::StageData>(
                            "day1", "gold", 0, std::vector<std::string>{}, std::vector<Ticwork::GoalDataSequence>{}, 0,
                            ""))
                        .IsCompletedSuccessfully());
        content = std::make_shared<StageOnlyContent>();
        content->stage = std::make_shared<TrackedStage>("day1");
        container = std::make_shared<Ticwork::DependencyContainer>();
        container->Bind<Ticwork::IStaticDataManager>(staticData);
        container->Bind<Ticwork::IContent>(content);
        // A set for a stage the static data lacks is refused; the first set of a stage wins.
        archives->AddAsset(UIObjectEnablerTrackerSetData::BundleName(), "day1",
                           TrackerSet("day1", {{"nav", "g_nav", UIObjectType::NavBar},
                                               {"store", "g_store", UIObjectType::StoreBtn | UIObjectType::NavBar}}));
        // This set ties the same goal to HomeBtn. If it replaced or joined the first one, the
        // tests that expect NavBar after "g_nav" would fail.
        archives->AddAsset(UIObjectEnablerTrackerSetData::BundleName(), "day1_copy",
                           TrackerSet("day1", {{"other", "g_nav", UIObjectType::HomeBtn}}));
    }
    // The messenger is shared by the whole process, so listeners registered here would otherwise
    // still be there for the next test.
    void TearDown() override {
        staticData->Cleanup();
        Messenger::Cleanup();
    }
    // The container goes in before the stage, so the static data and content are within the
    // service's reach when the stage arrives. The casts spell out which of the two SetStage
    // overloads is meant. Calling this again counts as a new load of the same stage.
    void LoadStage() {
        service->SetStage(std::static_pointer_cast<Ticwork::IDependencyContainer>(container));
        service->SetStage(std::static_pointer_cast<Ticwork::IStage>(content->stage));
    }

    // The first member is built first and destroyed last, so the runtime is there for as long as
    // the other members are.
    UiTests::SteppedRuntime runtime;
    CindervaleUIService* service = nullptr;
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> archives;
    std::shared_ptr<Ticwork::EventManager> events;
    std::shared_ptr<Ticwork::StaticDataManager> staticData;
    std::shared_ptr<StageOnlyContent> content;
    std::shared_ptr<Ticwork::DependencyContainer> container;
};

TEST_P(StageTrackers, ATrackerFiresOncePerStageLoadWhateverTheArchiveSpeed) {
    content->stage->goals = {std::make_shared<TrackedGoal>("g_nav")};
    LoadStage();
    // Everything is switched on first, so a tracker that fires shows up as a narrowing from All to
    // its own objects. With the late archive the sets cannot have arrived when the goals are
    // checked here, so the result has to come during the two frames that follow.
    service->CheckEnableUIObjects(UIObjectType::All);
    service->CheckGoalUIActivators();
    runtime.Frames(2);
    EXPECT_EQ(service->ActivelyEnabledObjects, UIObjectType::NavBar);

    // The same goal again this stage load: nothing.
    service->CheckEnableUIObjects(UIObjectType::All);
    service->CheckActivatorFromGoal(std::make_shared<TrackedGoal>("g_nav"));
    EXPECT_EQ(service->ActivelyEnabledObjects, UIObjectType::All);
    service->CheckActivatorFromGoal(std::make_shared<TrackedGoal>("g_store"));
    EXPECT_EQ(service->ActivelyEnabledObjects, UIObjectType::StoreBtn | UIObjectType::NavBar);

    // A new stage load re-arms the trackers.
    LoadStage();
    runtime.Frames(2);
    // Both rows are tracked again, including the two that fired before the reload. "g_nav" can
    // then narrow the value from StoreBtn and NavBar to NavBar alone.
    ASSERT_EQ(service->TrackedEnablers().size(), 2u);
    service->CheckActivatorFromGoal(std::make_shared<TrackedGoal>("g_nav"));
    EXPECT_EQ(service->ActivelyEnabledObjects, UIObjectType::NavBar);

    service->ClearContent();
    EXPECT_FALSE(service->HasStageTrackers("day1"));
}

// The archive has a set for "day9" and the current stage is "day9"; only the static data lacks
// that id. The refusal therefore comes from the missing stage data and not from a missing set or a
// different stage.
TEST_P(StageTrackers, ASetForAStageTheDataLacksIsIgnored) {
    content->stage = std::make_shared<TrackedStage>("day9");
    archives->AddAsset(UIObjectEnablerTrackerSetData::BundleName(), "day9",
                       TrackerSet("day9", {{"nav", "g_nav", UIObjectType::NavBar}}));
    LoadStage();
    runtime.Frames(2);
    EXPECT_FALSE(service->HasStageTrackers("day9"));
    EXPECT_TRUE(service->TrackedEnablers().empty());
}

// The name generator puts the archive's behaviour into the test name, so a failure tells which of
// the two speeds broke.
INSTANTIATE_TEST_SUITE_P(ArchiveAnswers, StageTrackers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("AFrameLate") : std::string("AtOnce"); });

class LaunchTargets : public ::testing::Test {
protected:
    void SetUp() override {
        service = Engine::GameObject::Create("UIService")->AddComponent<CindervaleUIService>();
        service->RegisterListeners();
    }
    void TearDown() override { Messenger::Cleanup(); }
    // The component is added before it gets its type, so a recipient exists untyped for a moment.
    // The game object owns it; a test removes a target by destroying that object.
    Recipient* MakeRecipient(const char* name, Recipient::eTargetType type) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        Recipient* recipient = object->AddComponent<Recipient>();
        recipient->SetType(type);
        return recipient;
    }

    UiTests::SteppedRuntime runtime;
    CindervaleUIService* service = nullptr;
};

TEST_F(LaunchTargets, TheLaterTargetOfATypeReceivesUntilItIsDestroyed) {
    Recipient* first = MakeRecipient("First", Recipient::eTargetType::GameCurrency);
    Recipient* second = MakeRecipient("Second", Recipient::eTargetType::GameCurrency);
    // Setting the same type again must not register the target twice. With a second entry,
    // destroying this object would leave one behind and the lookup below would not fall back to
    // the first target.
    second->SetType(Recipient::eTargetType::GameCurrency);
    EXPECT_EQ(service->GetLaunchRecipient(Recipient::eTargetType::GameCurrency), second);
    // Immediate destruction takes effect within the call, so the lookup on the next line needs no
    // frame in between.
    Engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(service->GetLaunchRecipient(Recipient::eTargetType::GameCurrency), first);
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(service->GetLaunchRecipient(Recipient::eTargetType::GameCurrency), nullptr);
    // A target without a type never registers.
    MakeRecipient("Untyped", Recipient::eTargetType::None);
    EXPECT_EQ(service->GetLaunchRecipient(Recipient::eTargetType::None), nullptr);
}

TEST_F(LaunchTargets, ATypeThatNeverHadATargetIsNamedInTheError) {
    // The recorder has to exist before the lookup, since it is the lookup itself that logs the
    // error.
    KernelServicesTest::LogRecorder log;
    EXPECT_EQ(service->GetLaunchRecipient(Recipient::eTargetType::HardCurrency), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Unable to find recipient for type HardCurrency"));
}

TEST_F(LaunchTargets, ALaunchWithoutRecipientArrivesAtOnce) {
    Engine::GameObject* object = Engine::GameObject::Create("Icon");
    auto* launcher = object->AddComponent<Brasswick::Core::Physics::LaunchAtTarget>();
    auto* instance = object->AddComponent<Cindervale::LaunchAtTargetUIInstance>();
    instance->Launcher = launcher;
    int arrivals = 0;
    auto arrived = [&arrivals](Engine::GameObject*) { ++arrivals; };
    // The handler is attached before the launch, because with a null recipient the arrival is
    // reported inside the spawn call. No frame runs in this test, so a count of 1 proves the
    // arrival was not put off.
    launcher->OnTargetReached.Add(Engine::Delegate<void(Engine::GameObject*)>(arrived));
    EXPECT_EQ(service->SpawnLaunchAtTargetUI(nullptr, {}, "5", "", instance, false, false, true), instance);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(launcher->LaunchActive);
}

TEST(NavigationUnlocks, ButtonsFollowTheDayTheGoalsAndTheEvent) {
    struct Case {
        int day, goals;
        bool isEvent, eventRule;
        bool dragons, attractions;
        // An empty optional is a result of its own, different from false: the comparison fails if
        // the rule answers false where no answer is expected, or the other way round.
        std::optional<bool> store, leaderBoard;
    };
    // The rows sit on both sides of each step. On day 1 the dragons open between 4 and 5 goals,
    // and from day 2 they need none. Attractions open on day 3 at the third goal and are open on
    // day 4 with none. The store has no answer until day 3 with one goal. An event opens dragons
    // and attractions at once, while store and leader board get a value only when the event rule
    // holds.
    const Case cases[] = {
        {1, 4, false, false, false, false, std::nullopt, false},
        {1, 5, false, false, true, false, std::nullopt, false},
        {2, 0, false, false, true, false, std::nullopt, false},
        {3, 0, false, false, true, false, std::nullopt, false},
        {3, 1, false, false, true, false, true, false},
        {3, 2, false, false, true, false, true, false},
        {3, 3, false, false, true, true, true, false},
        {4, 0, false, false, true, true, true, false},
        {1, 0, true, false, true, true, std::nullopt, std::nullopt},
        {1, 0, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The loop shares its expectations between all rows, so the trace names the row that
        // failed.
        SCOPED_TRACE(testing::Message() << "day " << c.day << " goals " << c.goals << " event " << c.isEvent);
        const auto unlocks = CindervaleNavigationBar::UnlocksFor(c.day, c.goals, c.isEvent, c.eventRule);
        EXPECT_EQ(unlocks.dragons, c.dragons);
        EXPECT_EQ(unlocks.attractions, c.attractions);
        EXPECT_EQ(unlocks.store, c.store);
        EXPECT_EQ(unlocks.leaderBoard, c.leaderBoard);
    }
    // The id decides the limit: "ev_mi01_a" fails at 9900 and holds at 9901, while "ev_a" fails at
    // 0 and already holds at 1. With false as the first argument even 50000 is not enough.
    EXPECT_FALSE(CindervaleNavigationBar::EventRuleHolds(true, "ev_mi01_a", 9900));
    EXPECT_TRUE(CindervaleNavigationBar::EventRuleHolds(true, "ev_mi01_a", 9901));
    EXPECT_TRUE(CindervaleNavigationBar::EventRuleHolds(true, "ev_a", 1));
    EXPECT_FALSE(CindervaleNavigationBar::EventRuleHolds(true, "ev_a", 0));
    EXPECT_FALSE(CindervaleNavigationBar::EventRuleHolds(false, "ev_a", 50000));
}

TEST(HudBars, DeactivationHidesWithoutDestroyingAndAnUnchangedStateDoesNothing) {
    UiTests::SteppedRuntime runtime;
    Engine::GameObject* object = Engine::GameObject::Create("OverlayNavigation");
    auto* bar = object->AddComponent<CindervaleNavigationBar>();
    // The reference reads null once the bar is destroyed, which lets the end of the test tell
    // hidden from destroyed.
    Engine::Ref<CindervaleNavigationBar> kept(bar);
    bar->Initialize("", "");
    EXPECT_FALSE(object->activeSelf());
    bar->ActivateThis(true);
    EXPECT_TRUE(object->activeSelf());
    // The object is switched off behind the bar's back while the bar still counts as active.
    // Asking for the active state again must leave it off; a bar that applied the state every time
    // would switch it on.
    object->SetActive(false);
    bar->ActivateThis(true);
    EXPECT_FALSE(object->activeSelf());
    bar->ActivateThis(false);
    // Two frames give a destruction put off to the end of a frame the time to happen before the
    // reference is checked.
    runtime.Frames(2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_NE(kept.Get(), nullptr);
    // A plain TEST has no fixture to tear down, so the shared messenger is cleared here.
    Messenger::Cleanup();
}

} // namespace
