// Boots that fail, one table: the installer of the boot scene's settings with one fault put in
// after its bind list. Each ends in "OverlayOk" with the texts of the failure's kind (the
// exception's message in a development build), nobody listening for "RestartApp", and the
// dialog's dismissal either quitting or opening the store page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/HalvixClientApiSimulator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Label.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "tests/kernel/BootTestSupport.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "kernel/LifecycleInterfaces.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "kernel/NetworkConfig.h"
#include "localization/ScriptLocalization.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/hud/CindervaleUIService.h"

namespace BootFailureTest {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
namespace Models = Halvix::Client::Models;

// Looks the text up by its key, so the expectations follow the loaded term files and not a fixed
// wording.
std::string Term(const char* key) { return Localization::ScriptLocalization::Get(key); }

// The simulator answering every login with an error of the given code.
class RefusingSimulator : public Halvix::HalvixClientApiSimulator {
public:
    // Static because the container creates the simulator, which leaves the test no instance to
    // configure. The value persists between cases, so each case that binds this class sets it
    // first.
    static inline Halvix::Common::ErrorCode code = Halvix::Common::ErrorCode::InvalidParams;
    Engine::Task<std::shared_ptr<Models::LoginResult>> LoginWithCustomID(
        std::shared_ptr<Models::LoginWithCustomIDRequest>) override {
        // The refusal is an ordinary result with BackendError filled in. The login task completes
        // without an exception, so the boot has to look at the result to notice it.
        auto refused = std::make_shared<Models::LoginResult>();
        refused->BackendError = std::make_shared<Halvix::Common::BackendError>();
        refused->BackendError->Code = code;
        refused->BackendError->Message = "refused by the test";
        co_return refused;
    }
};
ENGINE_CLASS(RefusingSimulator, Halvix::IHalvixClientApi);

class FailingInitialization : public IInitializable {
public:
    // There is no co_return or co_await here, so this is a plain function: the exception leaves
    // the call itself and is not stored in a returned task.
    Engine::Task<void> Initialize() override { throw std::runtime_error("the service could not start"); }
};
ENGINE_CLASS(FailingInitialization, IInitializable);

// The game's installer with a fault put in after the bind list.
class FaultyInstaller : public Engine::ComponentImpl<FaultyInstaller, MainGameInstaller> {
public:
    // Static because AddComponent creates the installer without arguments. It must be set before
    // the installer's first frame and is cleared in TearDown, so that it can't leak into the next
    // case.
    static inline std::function<void(DiContainer&)> fault;
    void InstallBindings() override {
        // The regular bindings come first; a fault can then add to the finished list or remove
        // something from it, as the UnBind case does.
        MainGameInstaller::InstallBindings();
        // An empty function is allowed and leaves the container as it is. The NoArchives case uses
        // that, as its fault lies in the files.
        if (fault) fault(*Container);
    }

    ENGINE_JSON_FIELDS(FaultyInstaller, MainGameInstaller)
};
ENGINE_CLASS(FaultyInstaller, MainGameInstaller);
ENGINE_COMPONENT(FaultyInstaller);

// The cases fill this by position, so the order of the fields matters. The trailing defaults
// describe the usual outcome: the boot sequence ran and dismissing the dialog quits.
struct FailureCase {
    const char* name;
    std::function<void(DiContainer&)> fault;
    bool noArchives = false;
    const char* title;
    const char* text;
    bool quits = true;
    // Whether the boot sequence started at all.
    bool runs = true;
};

class BootFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        // A skip in SetUp prevents the test body, but TearDown still runs; it has to cope with
        // _files being null.
        if (!KernelServicesTest::BootFiles::Available()) GTEST_SKIP() << "no app in this build, so no packed archives";
        _files = std::make_unique<KernelServicesTest::BootFiles>("boot-failure", !GetParam().noArchives);
        Engine::Runtime::Instance().SetPlatform(_platform);
    }
    void TearDown() override {
        // The runtime is shut down while its platform and the boot files are still there; both go
        // afterwards.
        FaultyInstaller::fault = nullptr;
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        _files.reset();
    }

    // An "Installer" object with the boot scene's settings; it starts in its first frame.
    FaultyInstaller* Start() {
        const std::string scene = TestSupport::ReadText(TestSupport::SourceDir() / "data/Resources/Scenes/Boot.json");
        auto parsed = Engine::Json::ParseLimited(scene);
        EXPECT_TRUE(parsed);
        auto settings = std::make_shared<MainGameInstaller::Settings>();
        // Takes the settings from the first component of the scene's first object. If the
        // installer moves to another place in Boot.json, these indices must move with it.
        auto read = Engine::Json::FromJson(*settings, parsed.value["objects"][0]["components"][0]["fields"]["_settings"]);
        EXPECT_TRUE(read) << read.error;
        FaultyInstaller::fault = GetParam().fault;
        auto* installer = Engine::GameObject::Create("Installer")->AddComponent<FaultyInstaller>();
        // AddComponent returns before the installer starts, so the settings can still be put in
        // here, ahead of the first stepped frame.
        installer->_settings = settings;
        return installer;
    }

    // Members are destroyed in reverse order, so the stepped runtime outlives the data, the
    // recorder and the files declared after it.
    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    KernelServicesTest::LogRecorder log;
    std::shared_ptr<Engine::HeadlessPlatform> _platform = std::make_shared<Engine::HeadlessPlatform>();
    std::unique_ptr<KernelServicesTest::BootFiles> _files;
};

TEST_P(BootFailure, EndsInItsDialogWithNobodyListeningForRestarts) {
    const FailureCase& failure = GetParam();
    FaultyInstaller* installer = Start();
    // Bounds the wait at 600 frames of 33 ms, 19.8 s of stepped time, so a boot that hangs fails
    // at the next check and does not block the run.
    for (int frame = 0; frame < 600 && !installer->Startup().IsCompleted(); ++frame) runtime.Step(33);
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully()) << "the failure is handled, not raised";
    EXPECT_GT(log.Count(Engine::LogLevel::Exception, ""), 0) << "the failure is in the log";

    auto ui = DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false);
    ASSERT_NE(ui, nullptr);
    Brasswick::UI::OverlayBase* dialog = ui->GetOverlay("OverlayOk");
    ASSERT_NE(dialog, nullptr) << "no dialog";
    ASSERT_TRUE(dialog->TitleRichText.Get() && dialog->DescriptionRichText.Get());
    EXPECT_EQ(dialog->TitleRichText->text(), Term(failure.title));
    // A development build shows the failure's own message, a release build the player's text.
    EXPECT_EQ(dialog->DescriptionRichText->text() == Term(failure.text), !DevelopmentBuild::IsEnabled());
    // In a development build the exact message is not pinned above, so at least it must not be
    // empty.
    EXPECT_FALSE(dialog->DescriptionRichText->text().empty());
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 0);
    // Compares presence with expectation in both directions: where runs is false, a single "[Run]"
    // line would fail the case.
    EXPECT_EQ(log.Has(Engine::LogLevel::Log, "[MainGameInstaller][Run] "), failure.runs);

    dialog->DismissSelected();
    // When quits is false this also checks that no quit was requested, so the two outcomes exclude
    // each other.
    EXPECT_EQ(Engine::Runtime::Instance().QuitRequested(), failure.quits);
    if (!failure.quits) {
        // The expected address is read from the loaded network configuration, so the test follows
        // a change of that setting.
        const auto network = NetworkConfig::Instance();
        ASSERT_NE(network, nullptr);
        ASSERT_EQ(_platform->OpenedUrls().size(), 1u) << "the store page";
        EXPECT_EQ(_platform->OpenedUrls()[0], network->GooglePlayUrl);
    } else {
        EXPECT_TRUE(_platform->OpenedUrls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BootFailure,
    ::testing::Values(
        FailureCase{"ForceUpdate",
                    [](DiContainer& c) {
                        // Runs inside InstallBindings, so the code is set before any login is
                        // attempted.
                        RefusingSimulator::code = Halvix::Common::ErrorCode::ForceUpdate;
                        c.Bind<RefusingSimulator>(true);
                    },
                    false, "TXT_FORCE_UPDATE_TITLE", "TXT_FORCE_UPDATE_MESSAGE", false},
        FailureCase{"LoginRefused",
                    [](DiContainer& c) {
                        RefusingSimulator::code = Halvix::Common::ErrorCode::InvalidParams;
                        c.Bind<RefusingSimulator>(true);
                    },
                    false, "TXT_SERVER_ERROR", "TXT_CANT_CONNECT_SERVER"},
        FailureCase{"NoArchives", nullptr, true, "TXT_FAILED_ASSET_BUNDLES_TITLE", "TXT_FAILED_ASSET_BUNDLES_MESSAGE"},
        FailureCase{"FrameworkStartThrows", [](DiContainer& c) { c.UnBind<DiscStorageService>(); }, false,
                    "TXT_ERROR_LOADING_GAMEPLAY_TITLE", "TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION"},
        FailureCase{"ContainerInitializationFails", [](DiContainer& c) { c.Bind<FailingInitialization>(); }, false,
                    "TXT_ERROR_LOADING_GAMEPLAY_TITLE", "TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION", true, false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace BootFailureTest
