// The bridge service with a UI on the stepped runtime: the game's front-end
// handed over from the Gameplay view at start-up, and the welcome back after
// a resume: what the automated nests collected while the game was paused,
// shown once the Gameplay view is active and no other dialog is open, and
// only when the time away is longer than the configured minimum.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/main/CindervaleMain.h"
#include "game/main/CindervaleUI.h"
#include "game/main/IWelcomeBackOverlay.h"
#include "game/main/TicworkService.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/TicworkLog.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameplayConfig.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/core/NavigationService.h"
#include "ui/core/UIService.h"

namespace {

using namespace Cindervale;
using Brasswick::Core::DiContainer;
using Brasswick::Core::InMemoryAssetBundleService;
using Brasswick::UI::NavigationService;
using Brasswick::UI::OverlayBase;
using Brasswick::UI::UIService;
using Brasswick::UI::ViewBase;
namespace fs = std::filesystem;

// Engine time is counted in milliseconds here, so 10 * MINUTE is 600000. The configured minimum is
// in minutes instead, and the two meet only inside the service.
constexpr int64_t SECOND = 1000;
constexpr int64_t MINUTE = 60 * SECOND;

// One nest paying 5 coins every 6 seconds: 100 periods, 500 coins, in ten minutes.
constexpr const char* kNestContent = R"({
  "_contentData": {"type": "ContentDataAsset", "_data": {"_id": "mg01_content", "_stageIds": ["day1"]}},
  "_stageData": [
    {"type": "StageDataAsset", "_data": {"_id": "day1", "_startCurrencyId": "coins", "_startCurrencyAmount": 10,
      "_generatorEntityIds": ["nest_1"], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}}
  ],
  "_currencyData": [{"type": "CurrencyDataAsset", "_data": {"_id": "coins", "_defaultAvailable": true}}],
  "_generatorData": [{"type": "GeneratorDataAsset", "_data": {"_id": "nest"}}],
  "_generatorBalanceData": [
    {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "nest_balance", "_costToBuy": 1, "_buyCurrencyId": "coins",
      "_basePayout": 5, "_baseDurationInSeconds": 6, "_payoutCurrencyId": "coins",
      "_costToAutomate": 1, "_automateCurrencyId": "coins",
      "_baseGeneratorUnitCost": 1, "_generatorUnitCurrencyId": "coins", "_rampingCoefficient": 1.07}}
  ],
  "_generatorUnitTargetSequenceData": [
    {"type": "GeneratorUnitTargetSequenceDataAsset", "_data": {"_id": "no_targets", "_generatorUnitTargetIds": []}}
  ],
  "_generatorEntityData": [
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_1", "_generatorDataId": "nest",
      "_generatorBalanceId": "nest_balance", "_generatorUnitTargetSequenceId": "no_targets"}}
  ]
})";

// The amounts every welcome-back dialog was given, in order.
std::vector<double>& ShownAmounts() {
    // One list for the whole process, not tied to a dialog or a fixture, so it can still be read
    // after a dialog is gone. For the same reason SetUp has to empty it, or amounts from an
    // earlier test would count in the next.
    static std::vector<double> amounts;
    return amounts;
}

// Takes the place of the real dialog: the OverlayWelcomeBack prefab that SetUp writes names this
// type, so opening that overlay creates one of these. It has to be an overlay, to be shown and
// dismissed, and an IWelcomeBackOverlay, to be given the amount.
class RecordingWelcomeBack : public Engine::ComponentImpl<RecordingWelcomeBack, OverlayBase>,
                             public IWelcomeBackOverlay {
public:
    void InitializeContent(double amount) override { ShownAmounts().push_back(amount); }
    ENGINE_JSON_FIELDS(RecordingWelcomeBack, OverlayBase)
};
// The class name is also the "type" text in the prefab JSON, so renaming one means renaming the
// other.
ENGINE_COMPONENT(RecordingWelcomeBack);

// Every view registers under its object's name.
class TestGameUI : public Engine::ComponentImpl<TestGameUI, UIService> {
protected:
    // The names are those of the prefab files, "Gameplay" and "Store", and the tests pass the same
    // names to Show.
    void AddToDictionary(ViewBase* newView) override { CheckAddView<ViewBase>(newView->gameObject()->name(), newView); }
};
ENGINE_CLASS(TestGameUI, UIService);

// The kernel's frame, in its tick order: navigation, then the bridge.
class KernelTicker : public Engine::ComponentImpl<KernelTicker> {
public:
    // Both stay null from AddComponent until SetUp fills them in, which is why Update checks each
    // one first.
    NavigationService* navigation = nullptr;
    TicworkService* bridge = nullptr;
    // Runs once per stepped frame. With navigation first, the bridge decides about the welcome
    // back after navigation has done its part of the same frame.
    void Update() override {
        if (navigation)
            navigation->Tick();
        if (bridge)
            bridge->Tick();
    }
};

// Two object trees make up the game here: the installer carries the container, its services and
// the ticker, and the framework object carries the main object. SetUp only wires them together. A
// test then sets the minimum, preloads the views if it wants any, calls Boot, and drives the rest
// with Show, Frame and AutomateAndStayAway.
class WelcomeBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From here time moves only when a test steps the runtime, so ten minutes away need no
        // real waiting and give the same payout on each run.
        Engine::Runtime::Instance().UseSteppedClock();
        ShownAmounts().clear();
        folder = FrameworkSceneSupport::MakeTempFolder("welcome-back");
        // The front-end component sits on the same object as the Gameplay view, which is where the
        // first test looks for it. Store is a plain second view, and OverlayOk below is a plain
        // dialog used to keep the welcome back waiting.
        Write("Prefabs/UI/Views/Gameplay.json", R"({"components": [{"type": "ViewBase"}, {"type": "CindervaleUI"}]})");
        Write("Prefabs/UI/Views/Store.json", R"({"components": [{"type": "ViewBase"}]})");
        Write("Prefabs/UI/Overlays/OverlayWelcomeBack.json", R"({"components": [{"type": "RecordingWelcomeBack"}]})");
        Write("Prefabs/UI/Overlays/OverlayOk.json", R"({"components": [{"type": "OverlayBase"}]})");
        Engine::Resources::SetRoot(folder / "assets");
        // Each test writes the same resource paths into its own folder, so a prefab cached by an
        // earlier test must not answer for this one.
        Engine::Resources::ClearCache();

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        container->Bind<Brasswick::Core::InMemoryUserDataStore>(true);
        users = container->Bind<CindervaleUserService>(false, true);
        bundles = container->Bind<InMemoryAssetBundleService>(true);
        container->Bind<Brasswick::Core::DiscStorageService>();
        config = container->Bind<Brasswick::Core::ConfigService>();
        gameplayConfig = std::make_shared<Brasswick::Core::GameplayConfig>();
        // The service and the fixture share one config object, so a test can change the minimum
        // after SetUp and the service still reads the new value.
        config->GameplayConfig = gameplayConfig;
        auto* uiTemplateObject = Engine::GameObject::Create("UITemplate");
        // The bound UI is a separate object made from the template. That is why the template can
        // be destroyed on the next line while `ui` stays in use.
        ui = container->BindFromTemplate(uiTemplateObject->AddComponent<TestGameUI>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplateObject);
        // The UI and navigation each need the other, so the link is made in both directions once
        // both exist.
        ui->SetDependencies(nullptr, &navigation);
        navigation.SetUIService(ui);
        bridge = container->BindFromNewObject<TicworkService>();
        auto* ticker = installer->AddComponent<KernelTicker>();
        ticker->navigation = &navigation;
        ticker->bridge = bridge;

        users->UserData = std::make_shared<DragonUserData>();
        bundles->AddAsset("global", "GlobalDatabase", Ticwork::EntitiesDatabase::FromText(ReadDatabase("GlobalDatabase"), "global"));
        // The id "mg01_content" has to agree in three places: this bundle, the `_id` inside
        // kNestContent, and the default content id given to the main object below.
        bundles->AddAsset("mg01_content", "ContentDatabase", Ticwork::EntitiesDatabase::FromText(kNestContent, "mg01_content"));

        framework = Engine::GameObject::Create("Ticwork");
        framework->AddComponent<Ticwork::EngineEventListener>();
        // Saves go beside the assets in the temporary folder, so each test starts without a save
        // and TearDown removes both together.
        framework->AddComponent<FrameworkSceneSupport::FolderContext>()->folder = folder / "save";
        main = framework->AddComponent<CindervaleMain>();
        main->SetDefaultContentId("mg01_content");
        bridge->SetCindervaleMainInstance(main);
        // Comes last, when every service is bound and the main object has been handed to the
        // bridge, so that each dependency can be found.
        container->ResolveDependencies(false);
    }
    void TearDown() override {
        // The framework goes before the installer, so the bridge and the container's services
        // still exist while the main object is torn down.
        if (framework)
            Engine::Object::DestroyImmediate(framework);
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Ticwork::TicworkLog::Cleanup();
        Engine::Resources::ClearCache();
        // The root points into the folder deleted below, so it is reset along with the cache
        // before the next test.
        Engine::Resources::SetRoot({});
        Engine::Runtime::Instance().Shutdown();
        // With an error code remove_all reports a failure instead of throwing, so a file still in
        // use cannot fail a test during clean-up.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static std::string ReadDatabase(const std::string& name) {
        // Read from the source tree, not the temporary folder. A file that cannot be opened gives
        // empty text and no error at this point.
        std::ifstream in(TestSupport::SourceDir() / "tests/idle/data/Resources/Databases" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& path, const std::string& text) {
        // "Prefabs/UI/Views/Store.json" ends up as assets/Resources/Prefabs/UI/Views/Store.json
        // under the test's folder. The stream is a temporary, so the file is closed and complete
        // when Write returns.
        const fs::path file = folder / "assets" / "Resources" / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The start is a task that goes on over several frames, so the runtime is run until it ends or
    // the limit is reached. A failed ASSERT leaves only this helper, and the calling test carries
    // on.
    void Boot() {
        Engine::Task<void> start = bridge->InitializeTicwork("");
        Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 2000);
        ASSERT_TRUE(start.IsCompletedSuccessfully());
    }
    void Frame() { Engine::Runtime::Instance().Step(16); }
    // The frame after the activation also ticks the bridge, so a welcome back that was waiting for
    // this view may already open in here.
    void Show(const std::string& view) {
        ui->ActivateView(view);
        Frame();
        ASSERT_EQ(ui->GetActiveViewName().value_or("<none>"), view);
    }
    double Coins() { return bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>()->GetCurrencyAmount("coins"); }
    // Buys and automates the nest, plays a few seconds (so the records are
    // flushed) and leaves the game paused for `away`. Answers the coins the
    // catch-up paid.
    double AutomateAndStayAway(int64_t away) {
        // The day lists a single generator, nest_1. Buying and automating cost 1 coin each, which
        // the 10 starting coins cover.
        std::shared_ptr<Ticwork::IGeneratorEntity> nest = main->content()->currentStage()->generatorEntities().at(0);
        nest->Buy();
        nest->Automate();
        EXPECT_TRUE(nest->IsAutomated());
        // Nine seconds are one and a half periods, so the pause begins about 3 seconds into a
        // period. Adding 600 seconds away gives 603, which holds 100 whole periods with some time
        // to spare, so the expected 500 does not hang on a period's edge.
        Engine::Runtime::Instance().RunFor(9 * SECOND);
        Engine::Runtime::Instance().SetPaused(true);
        // Read once paused, so coins earned during the nine seconds of play are left out of the
        // answer.
        const double before = Coins();
        Engine::Runtime::Instance().RunFor(away, 1000);
        // Lifting the pause is what pays the catch-up: the coins are compared right after it, with
        // no frame stepped in between.
        Engine::Runtime::Instance().SetPaused(false);
        return Coins() - before;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    KernelServicesTest::LogRecorder log;
    fs::path folder;
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<CindervaleUserService> users;
    std::shared_ptr<InMemoryAssetBundleService> bundles;
    std::shared_ptr<Brasswick::Core::ConfigService> config;
    std::shared_ptr<Brasswick::Core::GameplayConfig> gameplayConfig;
    // Held by value while the UI and the ticker keep its address. This works because TearDown
    // destroys the installer before the fixture's members go.
    NavigationService navigation;
    TestGameUI* ui = nullptr;
    TicworkService* bridge = nullptr;
    CindervaleMain* main = nullptr;
};

TEST_F(WelcomeBackTest, TheGameplayViewsFrontEndBecomesTheMainObjectsOwn) {
    // The views must be loaded before Boot, since the start takes the front-end from the Gameplay
    // view. The next test leaves this call out and gets none.
    ui->PreLoadViews();
    ViewBase* gameplay = ui->GetView(UIService::eBaseViewTypes::Gameplay);
    ASSERT_NE(gameplay, nullptr);
    Boot();
    auto* frontEnd = gameplay->GetComponent<Ticwork::Cindervale::CindervaleUI>();
    ASSERT_NE(frontEnd, nullptr);
    EXPECT_EQ(bridge->cindervaleUIInstance(), frontEnd);
    EXPECT_EQ(main->canvasUI(), frontEnd);
}

TEST_F(WelcomeBackTest, WithoutAGameplayViewThereIsNoFrontEndAndTheStartGoesOn) {
    Boot();
    EXPECT_EQ(bridge->cindervaleUIInstance(), nullptr);
    EXPECT_EQ(main->canvasUI(), nullptr);
    EXPECT_NE(main->content(), nullptr);
}

// Ten minutes away, 500 collected, against the configured minimum.
struct MinimumCase {
    const char* name;
    double minimumMinutes;
    bool shown;
};

class WelcomeBackMinimumTest : public WelcomeBackTest, public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(WelcomeBackMinimumTest, AResumeShowsTheAutoCollectedAmountOnlyWhenAwayLongerThanTheMinimum) {
    const MinimumCase& c = GetParam();
    // Also set before Boot, though the shared config would let a later change through.
    gameplayConfig->MinMinutesOfflineForWelcomeBack = c.minimumMinutes;
    ui->PreLoadViews();
    Boot();
    Show("Gameplay");

    EXPECT_EQ(AutomateAndStayAway(10 * MINUTE), 500);
    // After the resume the bridge still holds the sum. It is the tick in the following frame that
    // hands it to the dialog and sets it back to 0.
    EXPECT_EQ(bridge->autoCollectGeneratorAmount(), 500);
    EXPECT_EQ(bridge->lengthOfTimeOffline(), 10 * MINUTE);
    Frame();

    if (c.shown) {
        EXPECT_EQ(ShownAmounts(), std::vector<double>{500});
        ASSERT_NE(ui->GetOverlay(TicworkService::kWelcomeBackOverlay), nullptr);
        EXPECT_TRUE(bridge->PendingWelcomeBackComplete());
        EXPECT_EQ(bridge->autoCollectGeneratorAmount(), 0);
        // Pending until the dialog is gone.
        ui->GetOverlay(TicworkService::kWelcomeBackOverlay)->DismissSelected();
        Frame();
        Frame();
    } else {
        // Ten minutes away against a minimum of ten is not longer, so the comparison is strict and
        // nothing opens.
        EXPECT_TRUE(ShownAmounts().empty());
        EXPECT_EQ(ui->GetOverlay(TicworkService::kWelcomeBackOverlay), nullptr);
        // The sum waits for the next catch-up.
        EXPECT_EQ(bridge->autoCollectGeneratorAmount(), 500);
    }
    // Holds on both paths: the dismissal has ended the pending state, or it never began.
    EXPECT_FALSE(bridge->PendingWelcomeBackComplete());
    // Shown once only.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(ShownAmounts().size(), c.shown ? 1u : 0u);
}

// With 10 minutes away, a minimum of 5 shows the dialog and a minimum of 10 does not. The names
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Minimums, WelcomeBackMinimumTest,
                         ::testing::Values(MinimumCase{"Five", 5, true}, MinimumCase{"ExactlyTheTimeAway", 10, false}),
                         [](const ::testing::TestParamInfo<MinimumCase>& info) { return std::string(info.param.name); });

TEST_F(WelcomeBackTest, TheWelcomeBackWaitsForTheGameplayViewAndForAnOpenDialogToClose) {
    gameplayConfig->MinMinutesOfflineForWelcomeBack = 5;
    ui->PreLoadViews();
    Boot();
    Show("Store");
    AutomateAndStayAway(10 * MINUTE);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(ShownAmounts().empty()) << "not while another view is active";

    // Opened while Store is still active. Were Gameplay shown first, its frame would find no
    // dialog open and the welcome back would appear at once.
    OverlayBase* notice = ui->ShowOverlay("OverlayOk");
    ASSERT_NE(notice, nullptr);
    Show("Gameplay");
    Frame();
    EXPECT_TRUE(ShownAmounts().empty()) << "not while another dialog is open";

    notice->DismissSelected();
    // Two frames give the dismissal time to finish and the bridge a tick with no dialog open. The
    // amount is still 500, so waiting loses nothing.
    Frame();
    Frame();
    EXPECT_EQ(ShownAmounts(), std::vector<double>{500});
}

TEST_F(WelcomeBackTest, AContentClearedBeforeTheGameplayViewDropsTheWelcomeBack) {
    gameplayConfig->MinMinutesOfflineForWelcomeBack = 5;
    ui->PreLoadViews();
    Boot();
    AutomateAndStayAway(10 * MINUTE);
    // Drops the pending dialog but not the collected sum, which is why the direct call at the end
    // still shows 500 without a frame.
    bridge->ClearContent();
    Show("Gameplay");
    Frame();
    EXPECT_TRUE(ShownAmounts().empty());
    // The day's start may still show the summary itself.
    bridge->ShowWelcomeBack();
    EXPECT_EQ(ShownAmounts(), std::vector<double>{500});
}

} // namespace
