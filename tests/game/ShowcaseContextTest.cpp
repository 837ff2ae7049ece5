// The game's framework context on the stepped runtime: the game's services in
// the framework's slots, the strict kernel injection, the framework log, the
// nest purchase that unlocks the nest's cards, the saved-data hand-off when
// the app pauses and resumes, and the bridge's template booting the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/HalvixClientApiSimulator.h"
#include "device/CrashLogService.h"
#include "economy/CurrencyEvents.h"
#include "economy/GeneratorEntity.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
#include "game/main/AutoUnlockBuyGeneratorPlayerEvent.h"
#include "game/main/CindervaleAdvanceStagePlayerEvent.h"
#include "game/main/CindervaleMain.h"
#include "game/main/DayCycleInterfaces.h"
#include "game/main/CindervaleProductionLogger.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "game/main/CindervaleSerializer.h"
#include "game/main/CindervaleTimerService.h"
#include "game/main/ShowcaseContext.h"
#include "game/main/TicworkService.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EventManager.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/IContent.h"
#include "idle/LoaderService.h"
#include "idle/PriorityLogger.h"
#include "idle/SavedDataManager.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/PlatformServices.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace {

using namespace Ticwork;
namespace game = ::Cindervale;
namespace tc = ::Ticwork::Cindervale;
using tc::ShowcaseContext;
using Brasswick::Core::DiContainer;
using KernelServicesTest::LogRecorder;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the game's framework context against a real kernel container whose backend, platform and
// crash log are simulated or recorded, and checks what a bind, purchase, pause, reset and template
// boot leave behind. The base fixture builds two objects, one holding the kernel and one holding
// the listener and the context, and binds nothing in the context itself: a test first adjusts the
// kernel, then calls Bind, then resolves services from the context's own container. Time moves by
// stepping the runtime, so delays are checked at chosen moments. The context instance, framework
// log, data path, clock and resource root are shared by the whole process, which is why setup and
// teardown order matters. The two derived fixtures add a dialog UI for the user reset and a
// shipped data root for the bridge template.
class RecordingCrashLog : public Brasswick::Core::CrashLogService {
public:
    // Holds one line per report, oldest first, so a test can read the latest with back().
    Lines lines;
    // The message is dropped and a fixed line stored, so a test can tell that a report came but
    // not what it said.
    void CrashLog(const std::string& message) override { (void)message;
        lines.emplace_back("crash log line");
    }
    // The text is "exception " followed by what(), the exact form the bind test compares with.
    void LogException(const std::exception& exception) override {
        lines.push_back(std::string("exception ") + exception.what());
    }
};
ENGINE_CLASS(RecordingCrashLog, Brasswick::Core::CrashLogService);

// A platform with a signed-in player on which sign-in and the achievement reset succeed, so a
// failed reset in these tests can only come from the backend's side.
class StubPlatform : public Brasswick::Core::EditorPlatformService {
public:
    std::string UserName() const override { return "player"; }
    bool IsAuthenticated() const override { return true; }
    Engine::Task<bool> SignIn() override { co_return true; }
    // Counts the calls; the reset test expects 1 after a confirmed reset and 0 after a failed one.
    int achievementResets = 0;
    Engine::Task<bool> ResetAllAchievements() override {
        ++achievementResets;
        co_return true;
    }
};
ENGINE_CLASS(StubPlatform, Brasswick::Core::EditorPlatformService);

// Keeps its saved files in the test's folder and lists the services it created.
class TestShowcaseContext : public Engine::ComponentImpl<TestShowcaseContext, ShowcaseContext> {
public:
    TestShowcaseContext() = default;
    // Copies the folder but not the created list, so a copy starts with an empty list and records
    // only the services it creates itself.
    TestShowcaseContext(const TestShowcaseContext& other) : ComponentImpl(other), folder(other.folder) {}

    fs::path folder;
    Lines created;

protected:
    // The fixture sets the folder before Bind, to a subfolder of the temporary folder, so the
    // saved files vanish with it in TearDown.
    fs::path saveFolder() const override { return folder; }
    // Other steps are ignored, so the list holds services in creation order, and a bind that fails
    // before its first creation leaves it empty. The name arrives as a view and is stored as an
    // owned string.
    void OnServiceStep(ServiceStep step, std::string_view service) override {
        if (step == ServiceStep::Create)
            created.emplace_back(service);
    }
};
ENGINE_CLASS(TestShowcaseContext, ShowcaseContext);

// A nest whose two cards it unlocks when bought.
constexpr const char* kNestDatabase = R"({
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "coins", "_defaultAvailable": true}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "ember", "_defaultAvailable": true}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "frost", "_defaultAvailable": true}}
  ],
  "_generatorData": [
    {"type": "GeneratorDataAsset", "_data": {"_id": "nest", "_associatedCurrencyIds": ["ember", "frost"]}}
  ],
  "_generatorBalanceData": [
    {"type": "GeneratorBalanceDataAsset", "_data": {
      "_id": "nest_balance", "_costToBuy": 10, "_buyCurrencyId": "coins",
      "_basePayout": 1, "_baseDurationInSeconds": 1, "_payoutCurrencyId": "coins",
      "_baseGeneratorUnitCost": 10, "_generatorUnitCurrencyId": "coins", "_rampingCoefficient": 1.07}}
  ],
  "_generatorUnitTargetSequenceData": [
    {"type": "GeneratorUnitTargetSequenceDataAsset", "_data": {"_id": "no_targets", "_generatorUnitTargetIds": []}}
  ],
  "_generatorEntityData": [
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_1", "_generatorDataId": "nest",
      "_generatorBalanceId": "nest_balance", "_generatorUnitTargetSequenceId": "no_targets"}}
  ]
})";

// 2026-03-01 12:00:00 UTC, in seconds.
constexpr int64_t kTrustedSeconds = 1772366400;

// Owns the temporary folder and the two root objects. The pointers into those objects are raw and
// die with them, so context and listener must not be used once framework is destroyed.
class ShowcaseContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From here time advances when a test calls RunFor or RunUntil, both in milliseconds.
        Engine::Runtime::Instance().UseSteppedClock();
        // The framework clock follows the trusted time the backend reported.
        Brasswick::Core::DateTimeUtility::Reset();
        Brasswick::Core::DateTimeUtility::SetUtcTime(kTrustedSeconds);
        folder = FrameworkSceneSupport::MakeTempFolder("showcase-context");
        // The old path is read before it is replaced, because TearDown has to put it back for the
        // tests that run later in the same process.
        previousDataPath = Engine::Paths::PersistentDataPath();
        Engine::Paths::SetPersistentDataPath(folder);

        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<DiContainer>();
        backend = kernel->Bind<Brasswick::Core::Backend::CindervaleBackendClientService>(false, true);
        // The stub stands in the kernel before any context binds; a test that wants a service
        // absent unbinds it again before calling Bind.
        kernel->Bind<StubPlatform>(true);
        crashLog = kernel->Bind<RecordingCrashLog>(false, true);

        framework = Engine::GameObject::Create("Ticwork");
        // The listener sits on the same object as the context and is the handle through which the
        // pause test raises application events.
        listener = framework->AddComponent<EngineEventListener>();
        context = framework->AddComponent<TestShowcaseContext>();
        context->folder = folder / "save";
    }
    // The context goes first, while the kernel services it was bound to still exist, and the
    // kernel after it. The process-wide state follows: framework log, runtime, data path and
    // clock.
    void TearDown() override {
        // Null when a test has destroyed the object itself; such a test must clear the pointer or
        // the object would be destroyed twice.
        if (framework)
            Engine::Object::DestroyImmediate(framework);
        Engine::Object::DestroyImmediate(installer);
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Paths::SetPersistentDataPath(previousDataPath);
        Brasswick::Core::DateTimeUtility::Reset();
        std::error_code ignored;
        // With an error code the removal does not throw on a file system failure, so leftovers
        // cannot fail a test that passed.
        fs::remove_all(folder, ignored);
    }

    // Looks in the context's container, not in the kernel's, so it is meant for use after Bind.
    template <class T>
    std::shared_ptr<T> Resolve() {
        return context->dependencyContainer()->Resolve<T>();
    }
    // The warning lines written, one per line.
    std::string Warnings() const {
        std::string text;
        for (const auto& line : log.Lines())
            if (line.level == Engine::LogLevel::Warning)
                text += line.text + "\n";
        return text;
    }

    LogRecorder log;
    fs::path folder;
    fs::path previousDataPath;
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    DiContainer* kernel = nullptr;
    std::shared_ptr<Brasswick::Core::Backend::CindervaleBackendClientService> backend;
    std::shared_ptr<RecordingCrashLog> crashLog;
    EngineEventListener* listener = nullptr;
    TestShowcaseContext* context = nullptr;
};

TEST_F(ShowcaseContextTest, DestroyingABoundContextUnbindsItAndLetsGoOfItsContainer) {
    context->Bind();
    // Weak pointers watch without owning; a shared pointer held here would itself keep the
    // container alive and expired() could never become true.
    std::weak_ptr container(context->dependencyContainer());
    // The shared pointer returned by Resolve dies at the end of this statement, so the test holds
    // no serializer when the context is destroyed.
    std::weak_ptr serializer(Resolve<ISerializer>());
    Engine::Object::DestroyImmediate(framework);
    framework = nullptr;
    EXPECT_EQ(ShowcaseContext::instance(), nullptr);
    EXPECT_TRUE(serializer.expired());
    EXPECT_TRUE(container.expired()) << "no service bound in it keeps the container alive";
}

TEST_F(ShowcaseContextTest, BindFillsTheFrameworkSlotsWithTheGamesServices) {
    context->Bind();

    EXPECT_EQ(ShowcaseContext::instance(), context);
    // Each slot is asked for by its framework interface and the result cast to the game's class; a
    // null cast would mean that another implementation fills the slot.
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleSerializer>(Resolve<ISerializer>()), nullptr);
    auto clock = Resolve<ITimerService>();
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleTimerService>(clock), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleSavedDataManager>(Resolve<ISavedDataManager>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleProductionLogger>(Resolve<IPriorityLogger>()),
              nullptr);
    // Every framework slot was filled and reported, the listener first, then the game's spell books.
    ASSERT_EQ(context->created.size(), 23u);
    EXPECT_EQ(context->created.front(), "engine event listener");
    // With 23 entries the indexes run from 0 to 22: the listener is 0, the logger 21 and the
    // spell-book service 22. Creating a service more, or in another order, shifts these numbers.
    EXPECT_EQ(context->created[21], "logger");
    EXPECT_EQ(context->created.back(), "season spell-book service");
    EXPECT_NE(Resolve<::Cindervale::ISeasonSpellBooks>(), nullptr);
    EXPECT_NE(Resolve<IEngineEventListener>(), nullptr);
    // The replaced event blueprints were not warned about.
    EXPECT_EQ(Warnings(), "");

    // The framework log: warnings dropped, errors to the engine log, exceptions to the crash reports.
    TicworkLog::LogWarning("a framework warning");
    TicworkLog::LogError("a framework error");
    TicworkLog::LogException(std::runtime_error("a framework exception"));
    // The same check as before the three log calls: the text is still empty although a warning has
    // just been logged.
    EXPECT_EQ(Warnings(), "");
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "a framework error"));
    // Asserted rather than expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(crashLog->lines.empty());
    EXPECT_EQ(crashLog->lines.back(), "exception a framework exception");

    Engine::Object::DestroyImmediate(framework);
    framework = nullptr;
    EXPECT_EQ(ShowcaseContext::instance(), nullptr);
}

TEST_F(ShowcaseContextTest, TheStageAdvanceAndTheCardOfferAreTheGamesEventsAndSettingsHaveTheGamesService) {
    context->Bind();
    auto events = Resolve<IEventManager>();
    ASSERT_NE(events, nullptr);
    // The request names the framework's event type and the cast shows that the manager hands out
    // the game's subclass for it.
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleAdvanceStagePlayerEvent>(events->Get<AdvanceStagePlayerEvent>()),
              nullptr);
    EXPECT_NE(events->Get<tc::CindervaleContentCardSelectedEvent>(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleEventContentService>(Resolve<IEventContentService>()), nullptr);
}

TEST_F(ShowcaseContextTest, AMissingKernelServiceFailsTheBind) {
    // Takes away the stub bound in SetUp. The bind then throws before it reports a single created
    // service, so the failure comes ahead of any half-filled container.
    kernel->UnBind<Brasswick::Core::IPlatformService>();
    EXPECT_ANY_THROW(context->Bind());
    EXPECT_TRUE(context->created.empty());
}

TEST_F(ShowcaseContextTest, BuyingANestMarksItsCardsObtainedWithoutChangingTheirAmounts) {
    context->Bind();
    auto events = Resolve<IEventManager>();
    auto currencies = Resolve<ICurrencyManager>();

    auto database = EntitiesDatabase::FromText(kNestDatabase, "nests");
    ASSERT_NE(database, nullptr);
    // The load is expected to be complete on return, as the runtime is not stepped between this
    // line and the check.
    Engine::Task<void> load = database->Load(Resolve<IStaticDataManager>());
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    ASSERT_TRUE(database->problems().empty());
    auto setContent = events->Get<SetContentPlayerEvent>();
    setContent->Initialize("main");
    events->Dispatch(setContent);

    // A request for the framework's purchase yields the game's.
    auto requested = events->Get<BuyGeneratorPlayerEvent>();
    EXPECT_NE(std::dynamic_pointer_cast<tc::AutoUnlockBuyGeneratorPlayerEvent>(requested), nullptr);

    auto loading = Resolve<ILoaderService>()->LoadEntity<GeneratorEntity, IGeneratorEntityData>("nest_1");
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    std::shared_ptr<GeneratorEntity> nest = loading.Result();
    ASSERT_NE(nest, nullptr);
    nest->Initialize();
    // 100 coins against a price of 10 makes the nest affordable, with 90 left after the purchase.
    currencies->AddCurrencyAmount("coins", 100);
    // Adding 0 is enough to mark a currency as obtained. That gives the test one card of each kind
    // before the purchase: frost obtained, ember not, both with an amount of 0.
    currencies->AddCurrencyAmount("frost", 0);
    ASSERT_TRUE(currencies->GetCurrency("frost")->obtained());
    ASSERT_FALSE(currencies->GetCurrency("ember")->obtained());

    // Writes the events as text lines in one list, so a single comparison checks which events
    // came, with what values and in what order.
    struct Journal {
        Lines lines;
        void OnChanged(CurrencyChangedEvent& e) {
            // A stream prints a whole difference without decimals, as in "changed coins -10",
            // which is the form the expected list uses.
            std::ostringstream text;
            text << "changed " << e.currency()->staticDataId() << " " << e.difference();
            lines.push_back(text.str());
        }
        void OnObtained(CurrencyObtainedEvent& e) { lines.push_back("obtained " + e.currency()->staticDataId()); }
        void OnBuyGenerator(BuyGeneratorPlayerEvent&) { lines.push_back("bought generator"); }
        void OnBuyProducer(BuyBaseCollectorPlayerEvent&) { lines.push_back("bought producer"); }
    } journal;
    // Subscribed only after the coins and frost were added, so the journal starts with the
    // purchase itself.
    events->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(&journal, &Journal::OnChanged));
    events->Subscribe<CurrencyObtainedEvent>(Engine::MakeDelegate(&journal, &Journal::OnObtained));
    events->Subscribe<BuyGeneratorPlayerEvent>(Engine::MakeDelegate(&journal, &Journal::OnBuyGenerator));
    events->Subscribe<BuyBaseCollectorPlayerEvent>(Engine::MakeDelegate(&journal, &Journal::OnBuyProducer));

    ASSERT_TRUE(nest->CanBuy());
    // The price comes off first (coins -10). Then the nest's cards follow in the order of its
    // associated ids: ember changes by 0 and is announced as obtained, frost changes by 0 only.
    // The two purchase events come last, so their listeners already see the cards unlocked.
    nest->Buy();

    EXPECT_TRUE(nest->IsBought());
    EXPECT_TRUE(currencies->GetCurrency("ember")->obtained());
    EXPECT_EQ(currencies->GetCurrency("ember")->currencySavedData()->amount(), 0);
    EXPECT_EQ(currencies->GetCurrency("frost")->currencySavedData()->amount(), 0);
    // Only the card obtained now is announced; the other gets a change of 0.
    EXPECT_EQ(journal.lines, (Lines{"changed coins -10", "changed ember 0", "obtained ember", "changed frost 0",
                                    "bought generator", "bought producer"}));
    EXPECT_EQ(Warnings(), "");

    // The journal is a local of this test while the event manager lives until TearDown, so the
    // delegates pointing at it are removed here. Each is built anew and has to match the
    // subscribed one by object and method.
    events->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(&journal, &Journal::OnChanged));
    events->Unsubscribe<CurrencyObtainedEvent>(Engine::MakeDelegate(&journal, &Journal::OnObtained));
    events->Unsubscribe<BuyGeneratorPlayerEvent>(Engine::MakeDelegate(&journal, &Journal::OnBuyGenerator));
    events->Unsubscribe<BuyBaseCollectorPlayerEvent>(Engine::MakeDelegate(&journal, &Journal::OnBuyProducer));
}

TEST_F(ShowcaseContextTest, APauseFlushesAndKeepsUnsentEntriesLocallyAndAResumeTakesThemBack) {
    context->Bind();
    // Saving alone does not reach the backend: its entry is still empty below, until the pause
    // flushes it.
    Resolve<IUserSavedData>()->Save();
    const fs::path dirtyFile = backend->SavedDirtyUserDataPath();
    ASSERT_FALSE(dirtyFile.empty());
    EXPECT_EQ(backend->GetUserData("user_saved_data", false), "");

    listener->events()->RaisePauseChanged(true);
    // The record went to the backend cache as one compact text, and the unsent entry to the local file.
    const std::string stored = backend->GetUserData("user_saved_data", false);
    ASSERT_FALSE(stored.empty());
    // An opening brace, no line break and no space after a colon together show JSON written
    // without indentation.
    EXPECT_EQ(stored.front(), '{');
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(stored.find(": "), std::string::npos);
    ASSERT_TRUE(fs::exists(dirtyFile));
    std::ifstream in(dirtyFile);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string localSave((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(localSave.find("user_saved_data"), std::string::npos);

    listener->events()->RaisePauseChanged(false);
    // The resume reads the local file back, and the value must be the one stored at the pause,
    // neither lost nor written over.
    EXPECT_EQ(backend->GetUserData("user_saved_data", false), stored);
    // The entry is still marked as unsent after the round trip, so it remains due for sending.
    EXPECT_EQ(backend->UserDataStore().DirtyValues().count("user_saved_data"), 1u);
    EXPECT_TRUE(fs::exists(dirtyFile)) << "still unsent, so still on disk for a process that dies now";
}

TEST_F(ShowcaseContextTest, UnbindingForgetsTheContextAndAResetWithoutOneOnlyLogs) {
    context->Bind();
    ASSERT_EQ(ShowcaseContext::instance(), context);
    // Unlike the first test, this leaves the object alive: unbinding alone must clear the static
    // instance.
    context->UnBind();
    EXPECT_EQ(ShowcaseContext::instance(), nullptr);

    ShowcaseContext::ResetUser();
    // A full second is well past the half second a reset waits before asking the backend, so a
    // quit that came late would show up below.
    Engine::Runtime::Instance().RunFor(1000);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[ShowcaseContext][ResetUser] No context is bound to reset the user of."));
    EXPECT_FALSE(Engine::Runtime::Instance().QuitRequested());
}

// The simulator, answering the account reset as a test tells it.
class ScriptedBackend : public Brasswick::Core::Halvix::HalvixClientApiSimulator {
public:
    using HalvixClientApiSimulator::HalvixClientApiSimulator;
    // Set before the reset starts; false passes the call on to the simulator's own answer.
    bool refuse = false;
    int clears = 0;
    // A refusal is a completed task carrying a backend error with code 400, not an exception, so
    // the caller has to look at the result to notice it.
    Engine::Task<std::shared_ptr<Brasswick::Core::Halvix::Client::Models::ResultCommon>> ClearAllUserData(
        std::shared_ptr<Brasswick::Core::Halvix::Client::Models::RequestCommon> request) override {
        // Counted before the choice, so refused calls count too.
        ++clears;
        if (!refuse)
            return HalvixClientApiSimulator::ClearAllUserData(std::move(request));
        auto refused = std::make_shared<Brasswick::Core::Halvix::Client::Models::ResultCommon>();
        refused->BackendError = std::make_shared<Brasswick::Core::Halvix::Common::BackendError>();
        refused->BackendError->HttpCode = 400;
        return Engine::Task<std::shared_ptr<Brasswick::Core::Halvix::Client::Models::ResultCommon>>::FromResult(refused);
    }
};

// A UI service that can be created without the game's views: its override does nothing with the
// view it is given.
class DialogUI : public Engine::ComponentImpl<DialogUI, Brasswick::UI::UIService> {
protected:
    void AddToDictionary(Brasswick::UI::ViewBase*) override {}
};
ENGINE_CLASS(DialogUI, Brasswick::UI::UIService);

// How the backend answers the reset.
enum class Answer { NoBackend, Refused, Confirmed };
struct ResetCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and use only
    // letters, digits and underscores.
    const char* name;
    Answer answer;
};

// The user reset on a bound context, with the kernel's UI for its dialog.
class ResetUserTest : public ShowcaseContextTest, public ::testing::WithParamInterface<ResetCase> {
protected:
    void SetUp() override {
        // The base runs first because the overlay file and the preferences below live in the
        // folder it creates.
        ShowcaseContextTest::SetUp();
        const fs::path overlay = folder / "assets/Resources/Prefabs/UI/Overlays/OverlayOk.json";
        fs::create_directories(overlay.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it. One plain overlay component is all the failure dialog needs.
        std::ofstream(overlay) << R"({"components": [{"type": "OverlayBase"}]})";
        Engine::Resources::SetRoot(folder / "assets");
        // Without this a template cached under the former root could be served instead of the file
        // just written.
        Engine::Resources::ClearCache();
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        // The kernel binds a copy, and ui points to that copy; the template object is therefore
        // free to go on the next line.
        ui = kernel->BindFromTemplate(uiTemplate->AddComponent<DialogUI>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        ui->SetDependencies(nullptr, nullptr);
        prefs = std::make_unique<Engine::Preferences>(folder / "prefs.json");
    }
    void TearDown() override {
        // The cache and root are reset before the base deletes the folder they refer to.
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        ShowcaseContextTest::TearDown();
    }
    StubPlatform& Platform() {
        // A cast to a reference throws if another platform is bound, so a wrong setup fails here
        // and not through a null pointer.
        return dynamic_cast<StubPlatform&>(*DiContainer::Resolve<Brasswick::Core::IPlatformService>());
    }

    DialogUI* ui = nullptr;
    std::unique_ptr<Engine::Preferences> prefs;
};

TEST_P(ResetUserTest, OnlyAConfirmedResetQuitsAFailedOneTellsThePlayer) {
    const ResetCase& c = GetParam();
    std::shared_ptr<ScriptedBackend> api;
    // Without a backend api stays null, which is why the checks on its call count below are
    // guarded.
    if (c.answer != Answer::NoBackend) {
        api = std::make_shared<ScriptedBackend>(*prefs, "reset");
        api->refuse = c.answer == Answer::Refused;
        backend->SetClientApi(api);
    }
    context->Bind();
    // Puts one unsent entry in memory and, with the next line, in the local file, so the end of
    // the test can see whether each copy was kept or wiped.
    backend->UpdateUserData("unsent", "progress", false);
    backend->SaveDirtyDataToLocalSave();
    const fs::path dirtyFile = backend->SavedDirtyUserDataPath();
    ASSERT_TRUE(fs::exists(dirtyFile));

    // The interface is cast to the framework's class to read its flush state, and the shared
    // pointer keeps the manager alive for the checks after the reset.
    auto saved = std::dynamic_pointer_cast<SavedDataManager>(Resolve<ISavedDataManager>());
    ASSERT_NE(saved, nullptr);
    bool onClearedRan = false;
    // The callback must run on a confirmed reset only. It captures a local by reference, which
    // holds because the runtime is stepped inside this test.
    ShowcaseContext::ResetUser([&] { onClearedRan = true; });
    // The services stay whole while the backend is asked; no periodic flush meanwhile.
    Engine::Runtime::Instance().RunFor(400);
    EXPECT_FALSE(context->clean());
    EXPECT_TRUE(saved->periodicFlushPaused());
    if (api) {
        EXPECT_EQ(api->clears, 0) << "the backend is asked only after half a second";
    }
    // 400 plus 200 makes 600 milliseconds, past the half second at which the backend is asked.
    Engine::Runtime::Instance().RunFor(200);
    if (api) {
        EXPECT_EQ(api->clears, 1);
    }

    // The single switch for the expectations below: a missing backend and a refusal must end the
    // same way, although only the refusal gets as far as a call.
    const bool confirmed = c.answer == Answer::Confirmed;
    EXPECT_EQ(onClearedRan, confirmed);
    // Cleaned once the backend confirmed, and never again; after a refusal the game saves on.
    EXPECT_EQ(context->clean(), confirmed);
    if (!confirmed) {
        EXPECT_FALSE(saved->periodicFlushPaused());
    }
    EXPECT_EQ(Engine::Runtime::Instance().QuitRequested(), confirmed);
    EXPECT_EQ(Platform().achievementResets, confirmed ? 1 : 0);
    // Looked up by the context's own constant, which must name the overlay file written in SetUp
    // for the dialog to open.
    Brasswick::UI::OverlayBase* dialog = ui->GetOverlay(ShowcaseContext::kResetFailedOverlay);
    EXPECT_EQ(dialog != nullptr, !confirmed);
    // Nothing the player had survives a confirmed reset; a failed one keeps it all.
    EXPECT_EQ(backend->UserDataStore().DirtyValues().count("unsent"), confirmed ? 0u : 1u);
    EXPECT_EQ(fs::exists(dirtyFile), !confirmed);
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetUserTest,
                         ::testing::Values(ResetCase{"NoBackend", Answer::NoBackend},
                                           ResetCase{"Refused", Answer::Refused},
                                           ResetCase{"Confirmed", Answer::Confirmed}),
                         [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// The shipped bridge template: the bridge holding the framework object's main
// object, which boots the default content with the game's context.
class BridgeTemplateTest : public ShowcaseContextTest {
protected:
    // Returns the whole file as text. A file that cannot be opened gives an empty string, not an
    // error.
    static std::string ReadDatabase(const std::string& name) {
        std::ifstream in(TestSupport::SourceDir() / "tests/idle/data/Resources/Databases" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetUp() override {
        ShowcaseContextTest::SetUp();
        // The base's framework object is not wanted here, since the template brings its own
        // context and listener. The pointer is cleared for TearDown, and the base's context and
        // listener must not be used in this fixture.
        Engine::Object::DestroyImmediate(framework);
        framework = nullptr;
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();

        kernel->Bind<Brasswick::Core::InMemoryUserDataStore>(true);
        users = kernel->Bind<game::CindervaleUserService>(false, true);
        bundles = kernel->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
        kernel->Bind<Brasswick::Core::DiscStorageService>();
        users->UserData = std::make_shared<game::DragonUserData>();
        bundles->AddAsset("global", "GlobalDatabase",
                          EntitiesDatabase::FromText(ReadDatabase("GlobalDatabase"), "global"));
        std::string content = ReadDatabase("StageEntitiesDatabase");
        const std::string from = "\"_id\": \"main\"";
        // Renames the first "main" id to the content id the template boots by default, so the
        // database matches the bundle it is added under. If the text were absent, find would
        // return npos and replace would throw, ending the setup there.
        content.replace(content.find(from), from.size(), "\"_id\": \"mg01_content\"");
        bundles->AddAsset("mg01_content", "ContentDatabase", EntitiesDatabase::FromText(content, "mg01_content"));
    }
    void TearDown() override {
        // Still null if the test stopped before creating the template.
        if (bridgeTemplate)
            Engine::Object::DestroyImmediate(bridgeTemplate);
        Brasswick::Core::Messenger::Cleanup();
        ShowcaseContextTest::TearDown();
    }

    Engine::GameObject* bridgeTemplate = nullptr;
    std::shared_ptr<game::CindervaleUserService> users;
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> bundles;
};

TEST_F(BridgeTemplateTest, TheBoundCopyHoldsItsOwnFrameworkObjectAndBootsTheDefaultContent) {
    bridgeTemplate = Engine::Template::Instantiate("Prefabs/Services/TicworkServiceTemplate");
    ASSERT_NE(bridgeTemplate, nullptr);
    auto* templateBridge = bridgeTemplate->GetComponent<game::TicworkService>();
    ASSERT_NE(templateBridge, nullptr);
    ASSERT_NE(templateBridge->cindervaleMainInstance(), nullptr);
    EXPECT_EQ(templateBridge->cindervaleMainInstance()->DefaultContentId(), "mg01_content");

    // Binding copies the template, so the test then holds two bridges and has to tell them apart.
    game::TicworkService* bridge = kernel->BindFromTemplate(templateBridge);
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge, templateBridge);
    game::CindervaleMain* main = bridge->cindervaleMainInstance();
    ASSERT_NE(main, nullptr);
    // The copy's reference must lead to its own main object; one still pointing into the template
    // would boot the wrong object.
    ASSERT_NE(main, templateBridge->cindervaleMainInstance());
    Engine::GameObject* copy = main->gameObject();
    // The copy keeps the game's context class and the listener next to it.
    ASSERT_NE(copy->GetComponent<ShowcaseContext>(), nullptr);
    EXPECT_NE(copy->GetComponent<EngineEventListener>(), nullptr);
    EXPECT_EQ(copy->transform()->parent(), bridge->gameObject()->transform());

    // Done before the start, so the bridge has its kernel services when it initializes.
    kernel->ResolveDependencies(false);
    Engine::Task<void> start = bridge->InitializeTicwork("");
    // Steps the runtime until the boot ends or 2000 milliseconds have passed. The check that
    // follows catches both a timeout and a failed start.
    Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 2000);
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    // Two contexts exist by now, the template's and the copy's; the bound one has to be the
    // copy's.
    EXPECT_EQ(ShowcaseContext::instance(), copy->GetComponent<ShowcaseContext>());
    EXPECT_EQ(main->CurrentContentId(), "mg01_content");
    auto savedData = std::dynamic_pointer_cast<tc::CindervaleSavedDataManager>(
        bridge->ResolveFromTicwork<ISavedDataManager>());
    ASSERT_NE(savedData, nullptr);
    // Saved data is keyed by the booted content, here with the same id as the bundle and the
    // default content.
    EXPECT_EQ(savedData->saveKeyPrefix(), "mg01_content");
    EXPECT_NE(std::dynamic_pointer_cast<tc::CindervaleTimerService>(bridge->ResolveFromTicwork<ITimerService>()),
              nullptr);
}

} // namespace
