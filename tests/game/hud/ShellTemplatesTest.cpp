// The shipped shell templates: the boot view opens the loading overlay, shows the version
// line and lets the overlay go when another screen takes over; the loading bar counts
// steps; the safe-area frame follows the stage screen and the HUD set.
#include "ui/core/NavigationService.h"
#include "ui/hud/GameShellOverlays.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/UIObjectType.h"
#include "ui/widgets/FillableBar.h"
#include "tests/ui/UiTestSupport.h"

#include "kernel/BuildInfo.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::DiContainer;
using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;
namespace fs = std::filesystem;

std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }

// The game's UI service with two plain screens registered beside the boot view.
class ShellUIService : public Engine::ComponentImpl<ShellUIService, CindervaleUIService> {
protected:
    // The game's own registration runs first; after it the object's name decides whether the view
    // is added as a plain ViewBase. The names must match the template files that SetUp writes.
    void AddToDictionary(ViewBase* newView) override {
        CindervaleUIService::AddToDictionary(newView);
        const std::string name = newView->gameObject()->name();
        if (name == "Gameplay" || name == "DragonCollection") CheckAddView<ViewBase>(name, newView);
    }
};
ENGINE_CLASS(ShellUIService, Brasswick::UI::CindervaleUIService);

// Stands in for the game loop: each engine frame ticks navigation first and the UI service second.
// Without it, running frames would not call either Tick.
class NavigationTicker : public Engine::ComponentImpl<NavigationTicker> {
public:
    // Both pointers are borrowed and may be null until SetUp fills them in. The component sits on
    // the installer object, which TearDown destroys while the fixture's navigation service still
    // exists.
    NavigationService* nav = nullptr;
    UIService* ui = nullptr;
    void Update() override {
        if (nav != nullptr) nav->Tick();
        if (ui != nullptr) ui->Tick();
    }
};

// Runs the shipped templates from a private copy of the resource tree, with a container, the UI
// service, the canvas and navigation wired together. Tests preload the views they need, switch
// screens with Show, and read the state of the objects.
class ShellTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing it first clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("cindervale-shell-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The resource root is moved to the copy below, so a template is found only if it is
        // listed here. When a shipped template starts to refer to another one, that one has to be
        // added as well.
        for (const char* shipped : {"Prefabs/UI/UICanvas.json", "Prefabs/UI/Views/Boot.json",
                                    "Prefabs/UI/Overlays/OverlayLoadingProgressBar.json",
                                    "Prefabs/UI/Overlays/OverlaySafeArea.json",
                                    "Prefabs/UI/Overlays/OverlayFreemiumBar.json",
                                    "Prefabs/UI/Overlays/OverlayNavigation.json",
                                    // The top bar's spell-book widget and the icons it flies.
                                    "Prefabs/UI/Panels/SpellbookCountWidget.json",
                                    "Prefabs/UI/LaunchIcons/LaunchIcon_Spellbook.json",
                                    "Prefabs/UI/LaunchIcons/LaunchIcon_SpellbookReward.json",
                                    // The navigation buttons' badge marks.
                                    "Prefabs/UI/Badges/BadgeDot.json", "Prefabs/UI/Badges/BadgeRegularEgg.json",
                                    "Prefabs/UI/Badges/BadgeLegendaryEgg.json"}) {
            const fs::path target = root / "Resources" / shipped;
            fs::create_directories(target.parent_path());
            fs::copy_file(TestSupport::SourceDir() / "data/Resources" / shipped, target);
        }
        // The stage and collection screens are reduced to a bare ViewBase, which keeps their real
        // content out of these tests. The Views folder already exists because Boot.json was copied
        // into it, and each temporary stream closes at the end of its statement, so the file is
        // complete before it is loaded.
        for (const char* view : {"Gameplay", "DragonCollection"})
            std::ofstream(root / "Resources/Prefabs/UI/Views" / (std::string(view) + ".json"))
                << R"({"components": [{"type": "RectTransform"}, {"type": "ViewBase"}]})";
        // The cache is emptied after the root changes, so a template loaded earlier from another
        // root is not handed out again.
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        // Kept by the fixture so that the boot test can compare the version line on screen with
        // the very object the container holds.
        buildInfo = container->Bind<Brasswick::Core::BuildInfo>();
        // The template object serves only as the pattern for the binding and is destroyed straight
        // after it. The pointer kept in ui is the one the binding returned, not the component on
        // the template.
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        ui = container->BindFromTemplate(uiTemplate->AddComponent<ShellUIService>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        // Dependencies are resolved once both bindings exist, so the order of the two binds does
        // not decide what can be found.
        container->ResolveDependencies(false);

        auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
        ASSERT_TRUE(canvasTemplate);
        canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<UICanvas>();
        ASSERT_NE(canvas, nullptr);
        // The UI service and navigation refer to each other, so the link is made in two steps.
        // Both must be in place before the ticker is given them and a frame runs.
        ui->SetDependencies(canvas, &nav);
        nav.SetUIService(ui);
        auto* ticker = installer->AddComponent<NavigationTicker>();
        ticker->nav = &nav;
        ticker->ui = ui;
    }
    // The installer goes first, while the bus and the resources its components may use are still
    // there. Only then are the bus, the cache and the root put back for the next test.
    void TearDown() override {
        Engine::Object::DestroyImmediate(installer);
        Messenger::Cleanup();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Activating a view is followed by two frames so that the ticks can carry out the change. A
    // failed assertion here leaves only this helper; the calling test goes on, with the failure
    // recorded.
    void Show(const std::string& view) {
        ui->ActivateView(view);
        runtime.Frames(2);
        ASSERT_EQ(ui->GetActiveViewName().value_or("<none>"), view);
    }

    UiTests::SteppedRuntime runtime;
    fs::path root;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::Core::BuildInfo> buildInfo;
    ShellUIService* ui = nullptr;
    UICanvas* canvas = nullptr;
    // A plain member, not a component: it outlives TearDown, and it moves only when the ticker
    // calls it.
    NavigationService nav;
};

// Follows one loading overlay through its life: opened while the views preload, before any screen
// is shown, then filled by bus messages, then closed by the switch to another screen without the
// test dismissing it.
TEST_F(ShellTemplates, TheBootViewOpensTheLoadingBarWhichCountsStepsAndCloseWhenAnotherScreenTakesOver) {
    ui->PreLoadViews(std::vector<std::string>{"Boot", "Gameplay"});
    auto* boot = dynamic_cast<BootViewBase*>(ui->GetView(UIService::eBaseViewTypes::Boot));
    ASSERT_NE(boot, nullptr);
    // Preloading must also have put the view under its own canvas layer, not just created it.
    EXPECT_EQ(boot->transform()->parent(), canvas->FindLayer(UILayer::eUILayer::Boot)->transform());
    LoadingOverlay* loading = boot->LoadingOverlay.Get();
    ASSERT_NE(loading, nullptr) << "the boot view opens the loading overlay when initialised";
    ASSERT_NE(loading->StatusText.Get(), nullptr);
    FillableBar* bar = loading->ProgressBar.Get();
    ASSERT_NE(bar, nullptr);

    Show("Boot");
    ASSERT_NE(boot->clientVersionText.Get(), nullptr);
    EXPECT_EQ(boot->clientVersionText->text(), buildInfo->ClientVersionText());

    // Fifty steps are sent for an announced 40, so the bar must end at 40 of 40, shown as 100%,
    // and the empty texts must leave "Syncing" in place.
    Messenger::Broadcast<std::string, int>(Message(MessageConstants::eMessageConstant::BeginLoading), "Syncing", 40);
    for (int i = 0; i < 50; ++i)
        Messenger::Broadcast<std::string>(Message(MessageConstants::eMessageConstant::LoadingProgress), "");
    runtime.Frames(30);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 40);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 40);
    EXPECT_EQ(loading->StatusText->text(), "Syncing");
    ASSERT_NE(bar->CurrentValueText.Get(), nullptr);
    EXPECT_EQ(bar->CurrentValueText->text(), "100%");

    // These two frames come on top of the two inside Show and give the overlay time to close after
    // the screen has changed.
    Show("Gameplay");
    runtime.Frames(2);
    EXPECT_FALSE(ui->CheckOverlay(CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayLoadingProgressBar)));
    // Closing has to unregister the overlay too; a listener left behind would still be called for
    // later progress messages.
    EXPECT_EQ(Messenger::ListenerCount(Message(MessageConstants::eMessageConstant::LoadingProgress)), 0);
}

// The frame's visibility depends on two things, the active screen and the HUD set. The steps
// change one of them at a time to show which combination makes it react.
TEST_F(ShellTemplates, TheSafeAreaHidesOverTheStageWithoutTheTopBarAndStaysHiddenOverACollection) {
    ui->PreLoadViews(std::vector<std::string>{"Gameplay", "DragonCollection"});
    // The overlay is opened by name and comes back as its base type; the cast then proves that the
    // template carries the SafeAreaOverlay component.
    OverlayBase* frame = ui->ShowOverlay("OverlaySafeArea", {}, {}, {}, true, false, UILayer::eUILayer::SafeArea);
    auto* safeArea = dynamic_cast<SafeAreaOverlay*>(frame);
    ASSERT_NE(safeArea, nullptr);
    EXPECT_EQ(safeArea->transform()->parent(), canvas->FindLayer(UILayer::eUILayer::SafeArea)->transform());

    Show("Gameplay");
    EXPECT_TRUE(safeArea->gameObject()->activeSelf());
    // This set lacks the FreemiumBar bit, so the frame hides. No frame is run before the check:
    // the reaction has to happen within the call.
    ui->CheckEnableUIObjects(UIObjectType::NavBar);
    EXPECT_FALSE(safeArea->gameObject()->activeSelf());
    Show("DragonCollection");
    EXPECT_FALSE(safeArea->gameObject()->activeSelf()) << "another screen leaves the frame as it is";
    // The set still holds only NavBar on the return to the stage; adding the FreemiumBar bit is
    // what brings the frame back.
    Show("Gameplay");
    ui->CheckEnableUIObjects(UIObjectType::NavBar | UIObjectType::FreemiumBar);
    EXPECT_TRUE(safeArea->gameObject()->activeSelf());
}

// Checks the wiring stored in the shipped templates, such as references, component types and HUD
// bits, which the compiler cannot check. A field left unset in the JSON shows up here as a null
// reference.
TEST_F(ShellTemplates, ThePermanentBarsComeFromTheirTemplatesAndShowOverTheStage) {
    ui->PreLoadViews(std::vector<std::string>{"Gameplay", "DragonCollection"});
    ui->LoadPermanentOverlays();
    auto* top = ui->GetOverlay<CindervaleFreemiumBar>();
    auto* bottom = ui->GetOverlay<CindervaleNavigationBar>();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    Engine::Transform* permanentLayer = canvas->FindLayer(UILayer::eUILayer::PermanentOverlay)->transform();
    EXPECT_EQ(top->transform()->parent(), permanentLayer);
    EXPECT_EQ(bottom->transform()->parent(), permanentLayer);
    EXPECT_EQ(ui->permanentDialogs.size(), 3u) << "the safe area and both bars";
    EXPECT_FALSE(top->gameObject()->activeSelf()) << "a bar waits hidden for the stage screen";
    EXPECT_FALSE(bottom->gameObject()->activeSelf());

    // The list needs two separate item templates. The one for the game currency must be of its own
    // item type, so one template used for both would fail.
    CurrencyListView* currencies = top->CurrencyListView.Get();
    ASSERT_NE(currencies, nullptr);
    ASSERT_NE(currencies->ListItemTemplate.Get(), nullptr);
    ASSERT_NE(currencies->GameCurrencyTemplate.Get(), nullptr);
    EXPECT_NE(currencies->ListItemTemplate.Get(), currencies->GameCurrencyTemplate.Get());
    EXPECT_NE(dynamic_cast<GameCurrencyListViewItem*>(currencies->GameCurrencyTemplate.Get()), nullptr);
    EXPECT_EQ(currencies->ListParent.Get(), currencies->transform());
    for (CurrencyListViewItem* item : {currencies->ListItemTemplate.Get(), currencies->GameCurrencyTemplate.Get()}) {
        EXPECT_NE(item->CurrencyText.Get(), nullptr);
        EXPECT_NE(item->CurrencyImage.Get(), nullptr);
        EXPECT_NE(item->gameObject()->GetComponent<UIObjectEnabler>(), nullptr) << "the pill follows its HUD bit";
    }
    ASSERT_NE(top->SettingsButton.Get(), nullptr);
    ASSERT_NE(top->PageHeaderView.Get(), nullptr);
    ASSERT_NE(top->PageHeaderText.Get(), nullptr);

    // A pointer to member names the bar's field, so a single loop can run the same checks on each
    // button.
    struct Case {
        Engine::Ref<CindervaleNavigationButton> CindervaleNavigationBar::*button;
        const char* view;
        int32_t objectType;
    };
    // Some of these views have no template in this fixture. That is enough here, because the
    // buttons are only asked whether a name matches and are never tapped.
    const Case cases[] = {
        {&CindervaleNavigationBar::HomeButton, "Gameplay", UIObjectType::HomeBtn},
        {&CindervaleNavigationBar::AttractionsButton, "AttractionCollection", UIObjectType::AttractionsBtn},
        {&CindervaleNavigationBar::DragonsButton, "DragonCollection", UIObjectType::DragonsBtn},
        {&CindervaleNavigationBar::StoreButton, "Store", UIObjectType::StoreBtn},
        {&CindervaleNavigationBar::LeaderBoardButton, "LeaderBoard", UIObjectType::LeaderBoardsButton},
        {&CindervaleNavigationBar::SpellbooksButton, "SeasonSpellbookView", UIObjectType::SpellBookButton},
    };
    // Collects the button addresses. Six different ones at the end prove that no two fields of the
    // bar point at the same button.
    std::set<CindervaleNavigationButton*> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CindervaleNavigationButton* button = (bottom->*c.button).Get();
        ASSERT_NE(button, nullptr);
        distinct.insert(button);
        EXPECT_TRUE(button->DoesViewMatch(c.view));
        // Each button must also refuse a foreign view: Gameplay, or Store for the home button. The
        // std::string makes this a comparison of text; two character pointers would compare
        // addresses.
        EXPECT_FALSE(button->DoesViewMatch(c.view == std::string("Gameplay") ? "Store" : "Gameplay"));
        auto* enabler = button->gameObject()->GetComponent<UIObjectEnabler>();
        ASSERT_NE(enabler, nullptr);
        EXPECT_EQ(enabler->ObjectType, c.objectType);
        EXPECT_NE(button->NotPressedImage.Get(), nullptr);
    }
    EXPECT_EQ(distinct.size(), 6u);

    // The HUD set has not been touched in this test, so the bars appear under the set the service
    // starts with.
    Show("Gameplay");
    EXPECT_TRUE(top->gameObject()->activeSelf());
    EXPECT_TRUE(bottom->gameObject()->activeSelf());
    EXPECT_FALSE(top->PageHeaderView->activeSelf()) << "the stage screen has no header";

}

// Walks the two bars through screens and HUD sets in turn. The steps build on each other: each
// expectation depends on the screen and the set left by the lines before it.
TEST_F(ShellTemplates, TheBarsStayHiddenThroughTheBootUntilTheStageScreenAndTheHudSetShowThem) {
    ui->PreLoadViews(std::vector<std::string>{"Boot", "Gameplay", "DragonCollection"});
    ui->LoadPermanentOverlays();
    auto* top = ui->GetOverlay<CindervaleFreemiumBar>();
    auto* bottom = ui->GetOverlay<CindervaleNavigationBar>();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    // Reads both flags anew on each call, top bar first and bottom bar second.
    auto shown = [&] { return std::pair{top->gameObject()->activeSelf(), bottom->gameObject()->activeSelf()}; };
    using Shown = std::pair<bool, bool>;

    Show("Boot");
    runtime.Frames(5);
    EXPECT_EQ(shown(), (Shown{false, false})) << "the boot screen shows no bar";
    EXPECT_FALSE(top->IsShownByBar());

    // The stage screen arrives while the HUD set holds nothing: the bars stay hidden.
    ui->CheckEnableUIObjects(UIObjectType::Nothing);
    Show("Gameplay");
    EXPECT_EQ(shown(), (Shown{false, false}));
    // The stage screen is already active here, so a change of the set alone must show or hide the
    // bars, and at once, since no frame runs in between.
    ui->CheckEnableUIObjects(UIObjectType::FreemiumBar);
    EXPECT_EQ(shown(), (Shown{true, false})) << "each bar follows its own HUD bit";
    ui->CheckEnableUIObjects(UIObjectType::All);
    EXPECT_EQ(shown(), (Shown{true, true}));
    // The bit of a button does not stand for the bar it sits on: with HomeBtn alone both bars
    // hide.
    ui->CheckEnableUIObjects(UIObjectType::HomeBtn);
    EXPECT_EQ(shown(), (Shown{false, false})) << "a bar shown before hides again";
    // Both bars are brought back first, so that the next screen has something visible to leave
    // alone.
    ui->CheckEnableUIObjects(UIObjectType::All);
    Show("DragonCollection");
    EXPECT_EQ(shown(), (Shown{true, true})) << "another screen leaves the bars as they are";
}

TEST(BootVersionLine, OnlyAnArchiveVersionLongerThanSixCharactersIsAppendedAndCutToSeven) {
    struct Case {
        const char* assetVersion;
        const char* line;
    };
    // The limit is tested from both sides: "abcdef" has six characters and adds nothing, "abcdefg"
    // has seven and is appended whole. The twelve characters of "0123456789ab" are cut to
    // "0123456".
    for (const Case& c : {Case{"", "1.0  |  32"}, Case{"local", "1.0  |  32"}, Case{"abcdef", "1.0  |  32"},
                          Case{"abcdefg", "1.0  |  32 | abcdefg"}, Case{"0123456789ab", "1.0  |  32 | 0123456"}}) {
        SCOPED_TRACE(c.assetVersion);
        EXPECT_EQ(BootViewBase::WithAssetVersion("1.0  |  32", c.assetVersion), c.line);
    }
}

} // namespace
