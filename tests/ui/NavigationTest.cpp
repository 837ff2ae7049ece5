/*
 * Drives the UI service and the navigation service together on a stepped runtime, from preloading
 * views to voting on requests and dismissing overlays. The fixture writes small templates into a
 * temporary folder and points the resource loader there; tests that add view templates later clear
 * its cache before preloading. ActivateView queues a name, and the ticker's Update runs the
 * navigation tick inside a frame, where the registered views vote on it. Test views and the
 * broadcast listener write into one shared trace, so their relative order can be checked.
 */
#include "ui/core/NavigationService.h"
#include "ui/core/UIService.h"

#include "UiTestSupport.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

#include "engine/assets/Resources.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiInput.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Brasswick::UI;
namespace fs = std::filesystem;

// Views register under their object's name; Gameplay is the root the back key stops at.
class GameplayView : public Engine::ComponentImpl<GameplayView, ViewBase> {
public:
    bool IsRoot() override { return true; }
    // Keeps this view out of the history. After Gameplay, Store and DragonCollection the history
    // therefore holds only the last two names.
    bool AddToHistory() override { return false; }
    ENGINE_JSON_FIELDS(GameplayView, ViewBase)
};
ENGINE_COMPONENT(GameplayView);

// What the test views and the service saw, in order.
std::vector<std::string>& Trace() {
    // One list shared by the voter views and the broadcast listener. It outlives a single test, so
    // SetUp clears it.
    static std::vector<std::string> trace;
    return trace;
}

// Records its activations and deactivations, and votes as told.
class VoterView : public Engine::ComponentImpl<VoterView, ViewBase> {
public:
    // A test changes this between frames to steer the next vote. The requested name is ignored, so
    // the same answer goes to every request.
    eRequestStatus vote = eRequestStatus::Ok;
    void Activate() override {
        // Written before the base class acts, so the line marks the start of the activation and
        // precedes whatever the base sets off.
        Trace().push_back("activate " + gameObject()->name());
        ViewBase::Activate();
    }
    void DeActivate() override {
        Trace().push_back("deactivate " + gameObject()->name());
        ViewBase::DeActivate();
    }
    eRequestStatus SystemRequestingNavigation(const std::string&) override { return vote; }
    ENGINE_JSON_FIELDS(VoterView, ViewBase)
};
ENGINE_COMPONENT(VoterView);

// The real service with its outcomes recorded and with a choice of how views are named on
// registration.
class TestUIService : public Engine::ComponentImpl<TestUIService, UIService> {
public:
    std::vector<std::string> completed;
    std::vector<std::string> rejected;

    // Every GameplayView goes under the one name "Gameplay", as the game registers by kind.
    bool gameplayByKind = false;

protected:
    // By default a view goes under its object's name, which lets a test add a view by writing a
    // file. With gameplayByKind on, two GameplayView files compete for one name, and CheckAddView
    // has to refuse the second.
    void AddToDictionary(ViewBase* newView) override {
        if (gameplayByKind && dynamic_cast<GameplayView*>(newView) != nullptr)
            CheckAddView<GameplayView>("Gameplay", newView);
        else
            CheckAddView<ViewBase>(newView->gameObject()->name(), newView);
    }
    // Records the name, then lets the base carry the request out. Without the base call the active
    // view and the history would not change.
    void NavigationRequestComplete(NavigationRequest& request) override {
        completed.push_back(request.RequestName);
        UIService::NavigationRequestComplete(request);
    }
    // Only records the name; the base class is not called for a rejected request.
    void NavigationRequestRejected(NavigationRequest& request) override { rejected.push_back(request.RequestName); }
};

// Counts the broadcasts that tell a view was activated and an overlay dismissed.
struct Broadcasts {
    // The two messages carry different payloads, a view name and an overlay pointer, so each
    // listener is added with its own type.
    Broadcasts() {
        Brasswick::Core::Messenger::AddListener<std::string>(Brasswick::Core::MessageConstants::ViewActivated,
                                                             Engine::MakeDelegate(this, &Broadcasts::OnView));
        Brasswick::Core::Messenger::AddListener<OverlayBase*>(OverlayDismissedName(),
                                                              Engine::MakeDelegate(this, &Broadcasts::OnDismissed));
    }
    // The delegates point at this object, so the messenger is cleaned up before the object is
    // gone.
    ~Broadcasts() { Brasswick::Core::Messenger::Cleanup(); }
    static std::string OverlayDismissedName() {
        return Brasswick::Core::MessageConstants::Name(
            Brasswick::Core::MessageConstants::eMessageConstant::OverlayDismissed);
    }
    // Goes into the same trace as the views' own lines, which shows where the broadcast falls
    // between them.
    void OnView(std::string name) { Trace().push_back("broadcast " + name); }
    void OnDismissed(OverlayBase*) { ++dismissed; }
    int dismissed = 0;
};

// Ticks the navigation service inside the frame, as the container does.
class NavigationTicker : public Engine::ComponentImpl<NavigationTicker> {
public:
    // Set by the fixture right after the component is added; until then Update does nothing.
    NavigationService* nav = nullptr;
    void Update() override {
        if (nav != nullptr) nav->Tick();
    }
};

// Each test gets a fresh temporary resource folder, a UI service without a canvas, and a
// navigation service wired to it.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing the folder first clears what an interrupted run may have left under the same
        // id.
        root = fs::temp_directory_path() / ("cindervale-ui-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // These four view templates are the base set: a preload without a filter gives 4 views and
        // 4 vote handlers, which later tests count on.
        Write("Prefabs/UI/Views/Gameplay.json", R"({"components": [{"type": "GameplayView"}]})");
        for (const char* name : {"Store", "StoreOffers", "DragonCollection"})
            Write(std::string("Prefabs/UI/Views/") + name + ".json", R"({"components": [{"type": "ViewBase"}]})");
        Write("Prefabs/UI/Overlays/OverlayYesNo.json", R"({"components": [{"type": "YesNoOverlay"}]})");
        // Closes through a half-second timeline on a child.
        Write("Prefabs/UI/Overlays/OverlayClosing.json", R"({"components": [{"type": "OverlayBase"}],
          "children": [{"name": "Closing", "components": [
            {"type": "Timeline", "fields": {"_duration": 0.5}},
            {"type": "UIPlayableDirector", "fields": {"PlayableType": 1}}]}]})");
        Trace().clear();
        // The loader is pointed at the new folder and its cache emptied, so a template cached by
        // an earlier test under the same path is not used.
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        ui = Engine::GameObject::Create("UI")->AddComponent<TestUIService>();
        // The two services need each other, so each is handed the other before anything is loaded.
        // There is no canvas here; the layer tests call this again with one.
        ui->SetDependencies(nullptr, &nav);
        nav.SetUIService(ui);
        Engine::GameObject::Create("Ticker")->AddComponent<NavigationTicker>()->nav = &nav;
        broadcasts.emplace();
        // The listener captures this fixture, so its id is kept and TearDown removes it before the
        // log vector goes.
        logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel) {
            log.emplace_back(text);
        });
    }
    void TearDown() override {
        Engine::Log::RemoveListener(logId);
        broadcasts.reset();
        Engine::Resources::ClearCache();
        // The resource root is global state. It is reset before the folder is deleted, so no later
        // load looks there.
        Engine::Resources::SetRoot({});
        fs::remove_all(root);
    }
    // The path is relative to the Resources folder. Missing parent folders are created, an
    // existing file is overwritten, and the stream closes at the end of the statement, so the text
    // can be read at once.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "Resources" / path).parent_path());
        std::ofstream(root / "Resources" / path) << text;
    }
    // The platform's pump, then the frame: injected input reaches this frame.
    void Frame() {
        Engine::InputEvents::BeginFrame();
        runtime.Step(16);
    }
    // Queues the view and runs one frame, which is enough for the request to be voted on and
    // completed when nothing objects.
    void Go(const std::string& view) {
        ui->ActivateView(view);
        Frame();
    }

    // Declared first, so it is set up before the other members and is the last of them to be
    // destroyed.
    UiTests::SteppedRuntime runtime;
    fs::path root;
    NavigationService nav;
    TestUIService* ui = nullptr;
    int logId = 0;
    std::vector<std::string> log;
    std::optional<Broadcasts> broadcasts;
};

// The filter Store lets in both Store and StoreOffers and leaves out the other two templates. No
// frame is run, so the queue can be read before the tick empties it.
TEST_F(Navigation, PreloadFiltersByNameAndOneNameQueuesOnce) {
    ui->PreLoadViews(std::vector<std::string>{"Store"});
    EXPECT_EQ(ui->ViewNames(), (std::vector<std::string>{"Store", "StoreOffers"}));
    ui->ActivateView("Store");
    ui->ActivateView("Store");
    EXPECT_EQ(nav.QueuedNames(), std::vector<std::string>{"Store"});
    // An unknown name is reported in the log and does not throw.
    ui->ActivateView("Missing");
    EXPECT_EQ(log.back(), "Unble to navigate to Missing");
}

// From DragonCollection with history Store, DragonCollection, the first press drops the last entry
// and shows Store. The second empties the history and shows Gameplay. The third finds a root view
// with nothing behind it and opens the quit dialog.
TEST_F(Navigation, TheBackKeyWalksTheHistoryToTheQuitDialog) {
    ui->PreLoadViews();
    Go("Gameplay");
    Go("Store");
    Go("DragonCollection");
    // What must hold after one press of the back key: the active view, the names left in the
    // history, and whether the quit dialog is open.
    struct Step {
        const char* active;
        std::vector<std::string> history;
        bool quitDialog;
    };
    const Step steps[] = {
        {"Store", {"Store"}, false},
        {"Gameplay", {}, false},
        {"Gameplay", {}, true},
    };
    for (const Step& step : steps) {
        Engine::UiInput::Back();
        // The state is read two frames after the press, so a request the key makes late in the
        // first frame still gets its tick.
        Frame();
        Frame();
        EXPECT_EQ(ui->GetActiveViewName().value_or(""), step.active);
        EXPECT_EQ(nav.History().RequestHistory, step.history);
        EXPECT_EQ(ui->CheckOverlay("OverlayYesNo"), step.quitDialog);
    }
    // Back closes the quit dialog as its no button would.
    Engine::UiInput::Back();
    Frame();
    // Closing the dialog with the back key must not quit; only accepting it, further down, may
    // request that.
    EXPECT_FALSE(ui->AnyActiveOverlays());
    EXPECT_FALSE(Engine::Runtime::Instance().QuitRequested());

    Engine::UiInput::Back();
    Frame();
    auto* quit = dynamic_cast<YesNoOverlay*>(ui->GetOverlay("OverlayYesNo"));
    ASSERT_NE(quit, nullptr);
    quit->SuccessSelected();
    EXPECT_EQ(log.back(), "Quitting");
    EXPECT_TRUE(Engine::Runtime::Instance().QuitRequested());
}

// Dismissal first tells the deactivation listeners, then the callback given to ShowOverlay. By
// then the overlay has left the open list, which the callback checks for itself.
TEST_F(Navigation, DismissalOrderAndASecondDismissalIsIgnored) {
    std::vector<std::string> order;
    OverlayBase* overlay =
        ui->ShowOverlay("OverlayYesNo", "t", "d", [&](OverlayBase& o) {
            // Records a different word if the overlay were still listed, so the final comparison
            // also proves the removal came first.
            order.push_back(ui->CheckOverlay("OverlayYesNo") ? "caller sees it" : "caller");
            (void)o;
        });
    overlay->OnDeactivationComplete.AddListener([&](ViewBase&) { order.push_back("deactivated"); });
    EXPECT_EQ(ui->ShowOverlay("OverlayYesNo"), overlay) << "an open overlay is returned unchanged";
    // The last argument allows a second instance of an open overlay. The name lookup keeps
    // answering the older one.
    OverlayBase* second = ui->ShowOverlay("OverlayYesNo", {}, {}, {}, false, true);
    EXPECT_NE(second, overlay);
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), overlay);
    // The second instance has no callback and no listener here, so it adds nothing to the order.
    // Nor does the repeated dismissal of the first one.
    second->DismissSelected();
    overlay->DismissSelected();
    overlay->DismissSelected();
    EXPECT_EQ(order, (std::vector<std::string>{"deactivated", "caller"}));
    // A missing overlay template throws, unlike an unknown view name, and leaves no half-opened
    // overlay behind.
    EXPECT_THROW(ui->ShowOverlay("OverlayMissing"), std::exception);
    EXPECT_FALSE(ui->AnyActiveOverlays());
}

// Destroyed views must give up their vote, or the navigation service would go on asking objects
// that are gone.
TEST_F(Navigation, ResetUnregistersTheDestroyedViews) {
    ui->PreLoadViews();
    EXPECT_EQ(nav.HandlerCount(), 4u);
    ui->Reset();
    // The handler count is read a frame after Reset, when the destruction has taken effect.
    // Preloading again then registers four handlers, not eight.
    Frame();
    EXPECT_EQ(nav.HandlerCount(), 0u);
    EXPECT_FALSE(ui->GetActiveViewName());
    ui->PreLoadViews();
    EXPECT_EQ(nav.HandlerCount(), 4u);
}

// Five files, two of them claiming Gameplay: one is refused and four views remain. The error comes
// as an exception, but only after the rest have loaded.
TEST_F(Navigation, ASecondViewOfATakenNameIsRefusedAndTheOthersStillLoad) {
    Write("Prefabs/UI/Views/GameplayEvent.json", R"({"components": [{"type": "GameplayView"}]})");
    Engine::Resources::ClearCache();
    ui->gameplayByKind = true;
    std::string error;
    try {
        ui->PreLoadViews();
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("the name Gameplay is already taken"), std::string::npos) << error;
    const std::vector<std::string> names = ui->ViewNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Gameplay"), 1) << "the name is taken once";
    EXPECT_EQ(names.size(), 4u) << "the other views loaded";
    EXPECT_EQ(nav.HandlerCount(), 4u) << "the refused view does not vote";
    ViewBase* gameplay = ui->GetView("Gameplay");
    ASSERT_NE(gameplay, nullptr);
    // The load order of the two files is not assumed. Whichever object did not get the name must
    // be the one the error mentions.
    EXPECT_NE(error.find("The view " + (gameplay->gameObject()->name() == "Gameplay" ? std::string("GameplayEvent")
                                                                                       : std::string("Gameplay"))),
              std::string::npos)
        << "the refused view is named: " << error;
    Go("Gameplay");
    EXPECT_EQ(ui->GetActiveViewName().value_or(""), "Gameplay");
}

// The plain overlay is opened first, so a search that ignored the type would take the wrong one.
// With no match the answer is null.
TEST_F(Navigation, DismissingByKindTakesTheFirstOpenOverlayOfThatKind) {
    EXPECT_EQ(ui->DismissOverlay<YesNoOverlay>(), nullptr) << "none open";
    OverlayBase* plain = ui->ShowOverlay("OverlayClosing");
    auto* dialog = dynamic_cast<YesNoOverlay*>(ui->ShowOverlay("OverlayYesNo"));
    ASSERT_NE(dialog, nullptr);
    int dismissed = 0;
    dialog->OnDismiss.AddListener([&](OverlayBase&) { ++dismissed; });
    EXPECT_EQ(ui->DismissOverlay<YesNoOverlay>(), dialog);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ui->CheckOverlay("OverlayYesNo"));
    EXPECT_TRUE(ui->CheckOverlay("OverlayClosing")) << "an overlay of another kind stays";
    EXPECT_EQ(ui->DismissOverlay<YesNoOverlay>(), nullptr);
    (void)plain;
}

// While the closing timeline runs, the overlay stays in the open list and neither listener is
// called. Only the dismissal broadcast goes out early, and just once.
TEST_F(Navigation, AClosingTimelineHoldsBackAllButTheBroadcast) {
    std::vector<std::string> order;
    // Held through a Ref and not a plain pointer, so that the last check can ask whether the
    // object still exists.
    Engine::Ref<OverlayBase> overlay =
        ui->ShowOverlay("OverlayClosing", {}, {}, [&](OverlayBase&) { order.push_back("caller"); });
    ASSERT_TRUE(overlay->deActivateDirector);
    overlay->OnDeactivationComplete.AddListener([&](ViewBase&) { order.push_back("deactivated"); });
    overlay->DismissSelected();
    EXPECT_EQ(broadcasts->dismissed, 1) << "the broadcast comes at once";
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(ui->CheckOverlay("OverlayClosing"));
    // The back key and a second dismissal while it closes change nothing.
    Engine::UiInput::Back();
    Frame();
    overlay->DismissSelected();
    // The timeline lasts 500 ms. One frame before this loop and 20 in it make 21 x 16 = 336 ms,
    // still closing; the next 20 reach 656 ms, past the end.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(order.empty()) << "still closing";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"deactivated", "caller"}));
    EXPECT_EQ(broadcasts->dismissed, 1);
    EXPECT_FALSE(ui->AnyActiveOverlays());
    Frame();
    EXPECT_FALSE(overlay) << "destroyed";
}

// Code waiting on the task resumes from a frame check and not from within the dismissal, so it
// does not run in the middle of the closing steps.
TEST_F(Navigation, WaitUntilCloseCompletesOnTheFrameCheckAfterTheCallback) {
    OverlayBase* overlay = ui->ShowOverlay("OverlayYesNo");
    Engine::Task<void> closed = overlay->WaitUntilClose();
    bool called = false;
    overlay->OnDeactivationComplete.AddListener([&](ViewBase&) { called = true; });
    Frame();
    EXPECT_FALSE(closed.IsCompleted());
    overlay->DismissSelected();
    EXPECT_TRUE(called);
    EXPECT_FALSE(closed.IsCompleted()) << "not inside the callback";
    Frame();
    EXPECT_TRUE(closed.IsCompleted());
}

// The back key acts as the no button: one cancel and one dismissal, with no success.
TEST_F(Navigation, TheBackKeyOnAYesNoDialogCancelsOnly) {
    auto* dialog = dynamic_cast<YesNoOverlay*>(ui->ShowOverlay("OverlayYesNo"));
    ASSERT_NE(dialog, nullptr);
    int success = 0, cancel = 0, dismissed = 0;
    dialog->OnSuccess.AddListener([&](OverlayBase&) { ++success; });
    dialog->OnCancel.AddListener([&](OverlayBase&) { ++cancel; });
    dialog->OnDismiss.AddListener([&](OverlayBase&) { ++dismissed; });
    Engine::UiInput::Back();
    Frame();
    Frame();
    EXPECT_EQ(success, 0);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ui->AnyActiveOverlays());
}

// Views without a director finish inside Activate, so the completion count is 1 with no frame run.
// Timed has both timelines in its file, but as a preloaded view it finds neither and behaves just
// like Store.
TEST_F(Navigation, AViewWithoutTimelinesCompletesInsideActivateAndPreloadedViewsFindNone) {
    Write("Prefabs/UI/Views/Timed.json", R"({"components": [{"type": "ViewBase"}], "children": [
      {"name": "Opening", "components": [{"type": "Timeline"}, {"type": "UIPlayableDirector"}]},
      {"name": "Closing", "components": [{"type": "Timeline"}, {"type": "UIPlayableDirector", "fields": {"PlayableType": 1}}]}]})");
    Engine::Resources::ClearCache();
    ui->PreLoadViews(std::vector<std::string>{"Timed", "Store"});
    for (const char* name : {"Timed", "Store"}) {
        SCOPED_TRACE(name);
        ViewBase* view = ui->GetView(name);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->activateDirector) << "created inactive, the view sees no timelines";
        EXPECT_FALSE(view->deActivateDirector);
        int completed = 0;
        view->OnActivationComplete.AddListener([&](ViewBase&) { ++completed; });
        view->Activate();
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(view->gameObject()->activeSelf());
    }
}

// The service goes through the views in order and switches each one off or on as it comes to it.
// With Second requested, First is switched off before the broadcast and Third after it, so a
// listener cannot assume the later views are off yet.
TEST_F(Navigation, ViewActivatedGoesOutBetweenTheNewViewAndTheViewsAfterIt) {
    for (const char* name : {"First", "Second", "Third"})
        Write(std::string("Prefabs/UI/Views/") + name + ".json", R"({"components": [{"type": "VoterView"}]})");
    Engine::Resources::ClearCache();
    ui->PreLoadViews(std::vector<std::string>{"First", "Second", "Third"});
    Go("Second");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"deactivate First", "activate Second", "broadcast Second",
                                                 "deactivate Third"}));
}

// Takes one pair of voters through veto, delay and approval, and checks what is left in the queue
// after each.
TEST_F(Navigation, VotesDelayAndVetoInQueueOrder) {
    for (const char* name : {"VoterA", "VoterB"})
        Write(std::string("Prefabs/UI/Views/") + name + ".json", R"({"components": [{"type": "VoterView"}]})");
    Engine::Resources::ClearCache();
    ui->PreLoadViews();
    auto* a = dynamic_cast<VoterView*>(ui->GetView("VoterA"));
    auto* b = dynamic_cast<VoterView*>(ui->GetView("VoterB"));
    ASSERT_TRUE(a && b);

    // A wait and a veto together veto.
    a->vote = eRequestStatus::Wait;
    b->vote = eRequestStatus::Reject;
    // VoterA waits and VoterB rejects. The veto wins: the request is dropped in this frame instead
    // of staying queued until VoterA agrees.
    Go("Store");
    EXPECT_EQ(ui->rejected, std::vector<std::string>{"Store"});
    EXPECT_TRUE(nav.QueuedNames().empty());

    // A delayed oldest request holds back the newer one all voters approve.
    b->vote = eRequestStatus::Ok;
    // VoterA still answers Wait, whatever name it is asked about, so both requests stay queued
    // through two frames, the older one first.
    ui->ActivateView("Store");
    ui->ActivateView("DragonCollection");
    Frame();
    Frame();
    EXPECT_TRUE(ui->completed.empty());
    EXPECT_EQ(nav.QueuedNames(), (std::vector<std::string>{"Store", "DragonCollection"}));

    // Approved, both complete in order in one frame.
    a->vote = eRequestStatus::Ok;
    // One tick empties the whole queue, so Store is active only in passing and DragonCollection
    // ends up active. Both still enter the history.
    Frame();
    EXPECT_EQ(ui->completed, (std::vector<std::string>{"Store", "DragonCollection"}));
    EXPECT_EQ(ui->GetActiveViewName().value_or(""), "DragonCollection");
    EXPECT_EQ(nav.History().RequestHistory, (std::vector<std::string>{"Store", "DragonCollection"}));
}

// The back key is offered to the top overlay alone. When that one leaves it unused, the key passes
// neither to the dialog below nor to the view history.
TEST_F(Navigation, ATopOverlayThatLeavesTheBackKeyMakesItDoNothing) {
    ui->PreLoadViews();
    Go("Gameplay");
    Go("Store");
    auto* dialog = dynamic_cast<YesNoOverlay*>(ui->ShowOverlay("OverlayYesNo"));
    // The shipped input blocker leaves the back key alone.
    fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays/OverlayDisableUIInput.json",
                  root / "Resources/Prefabs/UI/Overlays/OverlayDisableUIInput.json");
    // Opened after the dialog, so it is the top overlay when the key arrives.
    ui->ShowOverlay("OverlayDisableUIInput");
    int cancel = 0;
    dialog->OnCancel.AddListener([&](OverlayBase&) { ++cancel; });
    Engine::UiInput::Back();
    Frame();
    Frame();
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(ui->CheckOverlay("OverlayDisableUIInput"));
    EXPECT_TRUE(ui->CheckOverlay("OverlayYesNo"));
    EXPECT_EQ(ui->GetActiveViewName().value_or(""), "Store");
}

// Uses the canvas template from the source tree, so a change to that file can fail this test with
// the code unchanged.
TEST_F(Navigation, TheRootCanvasStacksItsLayersAndViewsSortByOrderInLayer) {
    fs::create_directories(root / "Resources/Prefabs/UI");
    fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/UICanvas.json",
                  root / "Resources/Prefabs/UI/UICanvas.json");
    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    Engine::GameObject* canvasObject = canvasTemplate->Instantiate(nullptr);
    ASSERT_NE(canvasObject, nullptr);
    auto* canvas = canvasObject->GetComponent<UICanvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->UICamera(), nullptr);
    EXPECT_NE(canvasObject->GetComponentInChildren<Engine::EventSystem>(true), nullptr);
    auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode(), Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), Engine::Vector2(540, 960));
    // Back to front in layer order.
    int previous = -1;
    // Runs over the enum values from 0 up to and including Boot. Each must have a layer object,
    // and its sibling index must be higher than the one before; starting at -1 lets the first sit
    // at index 0.
    for (int value = 0; value <= static_cast<int>(UILayer::eUILayer::Boot); ++value) {
        UILayer* layer = canvas->FindLayer(static_cast<UILayer::eUILayer>(value));
        ASSERT_NE(layer, nullptr) << value;
        EXPECT_GT(layer->transform()->GetSiblingIndex(), previous);
        previous = layer->transform()->GetSiblingIndex();
    }

    // Views sort by OrderInLayer, a view without a layer first, equal orders as loaded.
    const std::pair<const char*, const char*> views[] = {
        {"SortA", R"({"type": "UILayer", "fields": {"OrderInLayer": 2}},)"},
        {"SortB", ""},
        {"SortC", R"({"type": "UILayer", "fields": {"OrderInLayer": 1}},)"},
        {"SortD", R"({"type": "UILayer", "fields": {"OrderInLayer": 1}},)"},
    };
    // Each fragment ends with its own comma because it is put in front of the ViewBase entry.
    // SortB's is empty, which leaves it without a layer component.
    for (const auto& [name, layer] : views)
        Write(std::string("Prefabs/UI/Views/") + name + ".json",
              std::string(R"({"components": [)") + layer + R"({"type": "ViewBase"}]})");
    Engine::Resources::ClearCache();
    // The canvas has to be in place before the preload, since the views are put under its layers
    // as they load.
    ui->SetDependencies(canvas, &nav);
    ui->PreLoadViews(std::vector<std::string>{"Sort"});
    Engine::Transform* main = canvas->FindLayer(UILayer::eUILayer::Main)->transform();
    std::vector<std::string> order;
    for (int i = 0; i < main->childCount(); ++i) order.push_back(main->GetChild(i)->gameObject()->name());
    // SortB has no layer and comes first, SortC and SortD share order 1 and keep their load order,
    // and SortA with order 2 comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"SortB", "SortC", "SortD", "SortA"}));
}

// Covers a layer that holds a screen as well as overlays: the overlays sort among themselves, and
// the screen stays beneath them whatever their order values are.
TEST_F(Navigation, OverlaysSortAmongTheirLayersOverlaysAndStayAboveAViewOnTheirLayer) {
    fs::create_directories(root / "Resources/Prefabs/UI");
    fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/UICanvas.json",
                  root / "Resources/Prefabs/UI/UICanvas.json");
    Write("Prefabs/UI/Views/TopScreen.json",
          R"({"components": [{"type": "UILayer", "fields": {"Layer": 4}}, {"type": "ViewBase"}]})");
    Write("Prefabs/UI/Overlays/OverlayLow.json",
          R"({"components": [{"type": "UILayer", "fields": {"OrderInLayer": 1}}, {"type": "OverlayBase"}]})");
    Write("Prefabs/UI/Overlays/OverlayHigh.json",
          R"({"components": [{"type": "UILayer", "fields": {"OrderInLayer": 5}}, {"type": "OverlayBase"}]})");
    Engine::Resources::ClearCache();
    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    auto* canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<UICanvas>();
    ASSERT_NE(canvas, nullptr);
    ui->SetDependencies(canvas, &nav);
    ui->PreLoadViews(std::vector<std::string>{"TopScreen"});
    // Lists the names under a layer from first to last sibling, which is back to front on screen.
    auto children = [&](UILayer::eUILayer layer) {
        std::vector<std::string> names;
        Engine::Transform* container = canvas->FindLayer(layer)->transform();
        for (int i = 0; i < container->childCount(); ++i) names.push_back(container->GetChild(i)->gameObject()->name());
        return names;
    };
    // The first open overlay, on the top layer: after the screen there, not under it.
    ui->ShowOverlay("OverlayHigh", {}, {}, {}, false, true, UILayer::eUILayer::Boot);
    EXPECT_EQ(children(UILayer::eUILayer::Boot), (std::vector<std::string>{"TopScreen", "OverlayHigh"}));
    // Order 1 belongs below order 5, so OverlayLow is put in front of OverlayHigh in the list
    // although it opened later. It must not slip to index 0, which would put it under TopScreen.
    ui->ShowOverlay("OverlayLow", {}, {}, {}, false, true, UILayer::eUILayer::Boot);
    // The layer argument decides where an overlay goes, so the same two templates can be opened
    // again on another layer and are sorted there separately.
    ui->ShowOverlay("OverlayHigh", {}, {}, {}, false, true, UILayer::eUILayer::Overlay);
    ui->ShowOverlay("OverlayLow", {}, {}, {}, false, true, UILayer::eUILayer::Overlay);
    EXPECT_EQ(children(UILayer::eUILayer::Overlay), (std::vector<std::string>{"OverlayLow", "OverlayHigh"}));
    EXPECT_EQ(children(UILayer::eUILayer::Boot), (std::vector<std::string>{"TopScreen", "OverlayLow", "OverlayHigh"}))
        << "the screen on the layer stays under its dialogs";
}

// Permanent overlays are kept in a list of their own. A plain ShowOverlay does not find them
// there, while GetOverlay looks there before the open list.
TEST_F(Navigation, ADismissedPermanentOverlayLeavesThePermanentList) {
    OverlayBase* hud = ui->ShowOverlay("OverlayYesNo", {}, {}, {}, true);
    OverlayBase* open = ui->ShowOverlay("OverlayYesNo");
    EXPECT_NE(open, hud) << "only the open list is searched for a shown one";
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), hud) << "the permanent one first";
    hud->DismissSelected();
    EXPECT_TRUE(ui->permanentDialogs.empty());
    Frame();
    // Ticked once more after the frame that follows the dismissal: the service must have dropped
    // the dismissed overlay, and the lookup falls through to the open one.
    ui->Tick();
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), open);
}

} // namespace

// Checks the real waiting overlay from the source tree, so both its Card/Spinner path and its
// turning speed are part of the test.
TEST_F(Navigation, TheWaitingOverlaysSpinnerTurnsAboutItsAxisFromTheTemplate) {
    fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays/OverlayWaiting.json",
                  root / "Resources/Prefabs/UI/Overlays/OverlayWaiting.json");
    OverlayBase* waiting = ui->ShowOverlay("OverlayWaiting");
    ASSERT_NE(waiting, nullptr);
    Engine::Transform* spinner = waiting->transform()->Find("Card/Spinner");
    ASSERT_NE(spinner, nullptr);
    // -360 degrees a second about z: a quarter turn clockwise after 0.25 s.
    for (int i = 0; i < 25; ++i) {
        // Steps by 10 ms instead of using Frame, because 250 ms is not a whole number of 16 ms
        // frames; 25 x 10 ms meets it exactly.
        Engine::InputEvents::BeginFrame();
        runtime.Step(10);
    }
    const Engine::Vector3 angles = spinner->localEulerAngles();
    // The turn is -360 x 0.25 = -90 degrees. Adding 360 and taking the remainder gives 270 whether
    // the engine reports the angle as -90 or as 270.
    EXPECT_NEAR(std::fmod(angles.z + 360.0f, 360.0f), 270.0f, 0.5f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
}
