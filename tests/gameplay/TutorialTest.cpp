// The arcade tutorial: its steps stored in the preference store with their classes, read
// back (or started afresh), activated by tutorial markers and run only while there is gameplay.
#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Template.h"
#include "engine/io/Preferences.h"
#include "gameplay/ColliderBase.h"
#include "gameplay/TutorialService.h"
#include "kernel/DiscStorageService.h"
#include "tests/gameplay/GameplayTestSupport.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace GameplayTest {
namespace {

using Gameplay::TutorialService;
using Gameplay::TutorialState;
using Gameplay::TutorialStateBase;
using Gameplay::TutorialStateItem;
using eType = TutorialStateItem::eTutorialStateType;
using eStatus = TutorialStateItem::eTutorialStateStatus;

// A concrete step that counts its frames.
class CountingStep : public TutorialStateItem {
public:
    int updates = 0;
    void UpdateItem() override { ++updates; }
};
// Initialised before the tests run, which registers the class under the name that saved text
// carries as "$type". Reading a saved step back needs that name to find the class again.
const bool countingStepRegistered = Gameplay::TutorialClasses::RegisterItem<CountingStep>("CountingStep");

// Gives each test its own preference file, through which several services made one after another
// can hand over their state.
class Tutorial : public GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the counter does so
        // for the tests within one process, so no test reads steps stored by another.
        prefsPath = std::filesystem::temp_directory_path() /
                    ("cindervale-tutorial-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json");
        prefs = std::make_unique<Engine::Preferences>(prefsPath);
        storage = std::make_shared<DiscStorageService>(*prefs);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload doesn't throw when removal fails, so the base teardown below
        // still runs.
        std::filesystem::remove(prefsPath, ec);
        GameplayWorld::TearDown();
    }

    // A started tutorial service on the test's preference store.
    TutorialService& Started() {
        // Each call adds another service on the same store. That is how a test plays a restart:
        // what the first one saved, the next one reads.
        auto* service = Engine::GameObject::Create("Tutorial")->AddComponent<TutorialService>();
        // The services must be set before Initialize, which already reads the stored steps.
        service->SetServices(storage, Engine::Ref<GameplayService>(gameplay));
        service->Initialize();
        return *service;
    }

    // Returns the item it was given, so steps can be written inline in a list while a caller may
    // keep its own pointer to one of them.
    static std::shared_ptr<TutorialStateItem> Made(std::shared_ptr<TutorialStateItem> item, eType type, eStatus status) {
        item->SetStateType(type);
        item->Status = status;
        return item;
    }

    std::filesystem::path prefsPath;
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<DiscStorageService> storage;
};

TEST_F(Tutorial, WithNothingStoredThereAreNoStepsAndTheTutorialIsComplete) {
    TutorialService& service = Started();
    ASSERT_NE(dynamic_cast<TutorialState*>(service.TutorialStateList.get()), nullptr);
    // Present but empty: the list itself exists even when there is nothing to put in it, and an
    // empty list counts as complete.
    ASSERT_TRUE(service.TutorialStateList->States.has_value());
    EXPECT_TRUE(service.TutorialStateList->States->empty());
    EXPECT_TRUE(service.TutorialStateList->IsTutorialComplete());
    EXPECT_FALSE(service.TutorialActive());
    EXPECT_EQ(service.ActiveTutorialState(), eType::None);
    // An empty store is the normal first start, not a failure, so nothing is logged.
    EXPECT_EQ(log.Count("[Tutorial"), 0u);
}

TEST_F(Tutorial, SavedStepsComeBackWithTheirClassesAndCompletingThemAllEndsTheTutorial) {
    TutorialService& first = Started();
    first.TutorialStateList->States = std::vector<std::shared_ptr<TutorialStateItem>>{
        Made(std::make_shared<CountingStep>(), eType::TapToDrift, eStatus::Active),
        Made(std::make_shared<TutorialStateItem>(), eType::AvoidObstacles, eStatus::Complete)};
    (*first.TutorialStateList->States)[1]->SetResetProps(true);
    first.SaveState();
    // Looks at the raw text, written without spaces, to show that the derived class's name is
    // stored and not that of its base.
    EXPECT_NE(storage->GetStringValue(ePlayerPref::TutorialState).find("\"$type\":\"CountingStep\""), std::string::npos);

    TutorialService& second = Started();
    ASSERT_NE(dynamic_cast<TutorialState*>(second.TutorialStateList.get()), nullptr);
    auto& states = *second.TutorialStateList->States;
    ASSERT_EQ(states.size(), 2u);
    ASSERT_NE(dynamic_cast<CountingStep*>(states[0].get()), nullptr);
    // Compares the exact type, since a dynamic_cast to the base class would also accept a
    // CountingStep.
    EXPECT_EQ(typeid(*states[1]), typeid(TutorialStateItem));
    EXPECT_EQ(states[0]->Status, eStatus::Active);
    EXPECT_EQ(states[0]->StateType(), eType::TapToDrift);
    EXPECT_FALSE(states[0]->ResetProps());
    EXPECT_EQ(states[1]->Status, eStatus::Complete);
    EXPECT_EQ(states[1]->StateType(), eType::AvoidObstacles);
    EXPECT_TRUE(states[1]->ResetProps());
    EXPECT_TRUE(second.TutorialActive());
    EXPECT_EQ(second.ActiveTutorialState(), eType::TapToDrift);

    // Completing the last open step saves the tutorial at once.
    states[0]->OnStateComplete();
    EXPECT_FALSE(second.TutorialActive());
    TutorialService& third = Started();
    EXPECT_FALSE(third.TutorialActive());
    EXPECT_EQ(third.ActiveTutorialState(), eType::None);
    // Completed steps stay in the store, so a finished tutorial still lists both of them.
    EXPECT_EQ(third.TutorialStateList->States->size(), 2u);
}

TEST_F(Tutorial, UnreadableStoredTextIsLoggedAndReplacedByAFreshTutorial) {
    // Each text fails in its own way: JSON cut short, a class that is no tutorial state, no class
    // at all, a step of a foreign class, a status number that is refused, and a string where a
    // boolean belongs.
    const char* texts[] = {
        "{\"$type\": \"TutorialState\", \"States\": [",
        R"({"$type": "UIService", "States": []})",
        R"({"States": []})",
        R"({"$type": "TutorialState", "States": [{"$type": "DiContainer", "Status": 1}]})",
        R"({"$type": "TutorialState", "States": [{"$type": "TutorialStateItem", "Status": 7}]})",
        R"({"$type": "TutorialState", "States": [{"$type": "TutorialStateItem", "ResetProps": "yes"}]})",
    };
    for (const char* text : texts) {
        // Cleared on each round, so the count below belongs to this text alone.
        log.lines.clear();
        storage->SetValue(ePlayerPref::TutorialState, std::string(text));
        TutorialService& service = Started();
        ASSERT_NE(dynamic_cast<TutorialState*>(service.TutorialStateList.get()), nullptr) << text;
        // A bad step discards the whole stored tutorial, even where the outer object was well
        // formed.
        EXPECT_TRUE(service.TutorialStateList->States->empty()) << text;
        // One line per failed read, however deep in the text the problem lies.
        EXPECT_EQ(log.Count("[TutorialService][FetchState]"), 1u) << text;
    }
}

TEST_F(Tutorial, MarkersActivateTheirStepAndStepsPastTheListAreRefused) {
    TutorialService& service = Started();
    // The cast relies on the service having made a TutorialState, as it does for an empty store.
    auto& list = static_cast<TutorialState&>(*service.TutorialStateList);
    list.States = std::vector<std::shared_ptr<TutorialStateItem>>{};
    for (eType type : {eType::TapToDrift, eType::AvoidObstacles, eType::CollectGems})
        list.States->push_back(Made(std::make_shared<TutorialStateItem>(), type, eStatus::NotStarted));
    auto* marker = Engine::GameObject::Create("Marker")->AddComponent<Gameplay::TutorialColliderBase>();
    // None and Complete are values of the same enum but name no step, so such markers are passed
    // over without a log line.
    for (eType type : {eType::None, eType::Complete}) {
        marker->TutorialState = type;
        list.UserHitCollider(*marker);
        EXPECT_EQ(service.ActiveTutorialState(), eType::None);
    }
    EXPECT_EQ(log.Count("[Tutorial"), 0u);
    marker->TutorialState = eType::CollectGems;
    list.UserHitCollider(*marker);
    // The two steps before it are still NotStarted: a marker activates its own step whatever the
    // order.
    EXPECT_EQ(service.ActiveTutorialState(), eType::CollectGems);

    service.ResetTutorial();
    // A reset makes the first step active and puts the others back, including the one the marker
    // had just activated.
    EXPECT_EQ((*list.States)[0]->Status, eStatus::Active);
    EXPECT_EQ((*list.States)[2]->Status, eStatus::NotStarted);

    // With CollectGems removed, two steps remain and its type now points past the end of the list.
    // The request is logged instead of reaching outside the list.
    list.States->pop_back();
    list.ActivateState(eType::CollectGems);
    EXPECT_EQ(log.Count("[TutorialStateBase][ActivateState]"), 1u);
    list.States->clear();
    // An empty list has no first step to activate, so the reset logs an error line and leaves it
    // at that.
    service.ResetTutorial();
    EXPECT_EQ(log.Count("[TutorialStateBase][Reset]"), 1u);
}

TEST_F(Tutorial, ActiveStepsRunOnlyWhileThereIsGameplay) {
    TutorialService& service = Started();
    // The test keeps a pointer to the very step in the list, so it can read the counter directly.
    auto counting = std::make_shared<CountingStep>();
    service.TutorialStateList->States = std::vector<std::shared_ptr<TutorialStateItem>>{
        Made(counting, eType::TapToDrift, eStatus::Active),
        Made(std::make_shared<CountingStep>(), eType::AvoidObstacles, eStatus::NotStarted)};
    ASSERT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::None);
    for (int i = 0; i < 3; ++i) service.Tick();
    EXPECT_EQ(counting->updates, 0);
    gameplay->SetGameplayState(GameplayService::eGameplayState::Active);
    service.Tick();
    service.Tick();
    // Two updates for two ticks: the three ticks before gameplay began are not made up for later.
    EXPECT_EQ(counting->updates, 2);
    EXPECT_EQ(static_cast<CountingStep&>(*(*service.TutorialStateList->States)[1]).updates, 0) << "only active steps run";
}

TEST_F(Tutorial, TheCalloutDialogIsAPhoneSizedOverlayWithTitleBodyAndCloseButton) {
    // The template is examined as loaded, without creating an overlay from it, so this checks the
    // references stored in the shipped prefab.
    std::shared_ptr<const Engine::Template> callout = Engine::Template::Load("Prefabs/UI/Overlays/OverlayTutorial");
    ASSERT_NE(callout, nullptr);
    const auto* overlay = callout->root()->GetComponent<Brasswick::UI::OverlayBase>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->TitleRichText);
    EXPECT_TRUE(overlay->DescriptionRichText);
    EXPECT_TRUE(overlay->CloseButton);
    // The step opens its callout by name, so this constant and the name the UI service gives the
    // overlay type must change together.
    EXPECT_EQ(Brasswick::UI::UIService::Name(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayTutorial), TutorialStateItem::CalloutOverlay);
    // Pins the number itself, so a change that renumbers this overlay type fails here.
    EXPECT_EQ(static_cast<int>(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayTutorial), 3);
}

} // namespace
} // namespace GameplayTest
