// Boots that fail, one table: the installer of the boot scene's settings with one fault put in
// (after its bind list, into its data or into its packed archives). Each ends in "OverlayOk"
// drawn above the boot screen, with the texts of the failure's kind (the exception's message in a
// development build; in a release build the player's text, which also names the designer record
// that did not load), nobody listening for "RestartApp" and exit code 1; a tap on its OK button,
// through the input path, either quits or opens the store page. A bind list that throws leaves
// no dialog: the app quits at once with exit code 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/HalvixClientApiSimulator.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/BootTestSupport.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/Messenger.h"
#include "kernel/NetworkConfig.h"
#include "localization/ScriptLocalization.h"
#include "tests/support/engine/PackedArchives.h"
#include "tests/support/engine/Taps.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/game/InstallerBoot.h"
#include "ui/hud/CindervaleUIService.h"

namespace BootFailureTest {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
namespace Models = Halvix::Client::Models;

std::string Term(const char* key) { return Localization::ScriptLocalization::Get(key); }

// The simulator answering every login with an error of the given code.
class RefusingSimulator : public Halvix::HalvixClientApiSimulator {
public:
    static inline Halvix::Common::ErrorCode code = Halvix::Common::ErrorCode::InvalidParams;
    Engine::Task<std::shared_ptr<Models::LoginResult>> LoginWithCustomID(
        std::shared_ptr<Models::LoginWithCustomIDRequest>) override {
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
    Engine::Task<void> Initialize() override { throw std::runtime_error("the service could not start"); }
};
ENGINE_CLASS(FailingInitialization, IInitializable);

// The game's installer with a fault put in after the bind list.
class FaultyInstaller : public Engine::ComponentImpl<FaultyInstaller, MainGameInstaller> {
public:
    static inline std::function<void(DiContainer&)> fault;
    void InstallBindings() override {
        MainGameInstaller::InstallBindings();
        if (fault) fault(*Container);
    }

    ENGINE_JSON_FIELDS(FaultyInstaller, MainGameInstaller)
};
ENGINE_CLASS(FaultyInstaller, MainGameInstaller);
ENGINE_COMPONENT(FaultyInstaller);

// A folder of the test's own, for copies of the data and of the archives.
struct Scratch {
    fs::path dir;

    // A copy of the repository's data without `relative`, read from now on.
    void DataWithout(const std::string& relative) const {
        fs::create_directories(dir);
        fs::copy(TestSupport::SourceDir() / "data", dir / "data", fs::copy_options::recursive);
        fs::remove_all(dir / "data" / relative);
        Engine::Resources::SetRoot(dir / "data");
        Engine::Resources::ClearCache();
        Engine::DataAsset::ClearCache();
    }

    // The repository's archive sources edited, packed and read from now on; `packed` may edit
    // the packed folder afterwards.
    void Archives(const std::function<void(const fs::path& sources)>& sources,
                  const std::function<void(const fs::path& packed)>& packed = {}) const {
        std::string error;
        const fs::path shipped = TestSupport::PackEditedArchives(dir, sources, error);
        ASSERT_FALSE(shipped.empty()) << error;
        if (packed) packed(shipped / "Bundles" / "Android");
        Engine::Paths::SetShippedFilesPath(shipped);
    }
};

struct FailureCase {
    const char* name;
    std::function<void(DiContainer&)> fault;
    bool noArchives = false;
    const char* title;
    const char* text;
    bool quits = true;
    // Whether the boot sequence started at all.
    bool runs = true;
    // Puts the fault into the data or the archives, before the installer starts.
    std::function<void(const Scratch&)> prepare = {};
    // What the dialog's text names: in a development build the failure's message says it, in a
    // release build the line under the player's text; empty: nothing in particular.
    const char* names = "";
    // False: no dialog can be shown, the app quits at once.
    bool dialog = true;
    // What an error line of the log says; empty: nothing in particular.
    const char* logs = "";
};

class BootFailure : public TestSupport::InstallerBootTest<FailureCase> {
protected:
    void SetUp() override {
        if (!KernelServicesTest::BootFiles::Available()) GTEST_SKIP() << "no app in this build, so no packed archives";
        _files = std::make_unique<KernelServicesTest::BootFiles>("boot-failure", !GetParam().noArchives);
        _scratch.dir = _files->SaveDir() / "scratch";
        if (GetParam().prepare) GetParam().prepare(_scratch);
        Engine::Runtime::Instance().SetPlatform(_platform);
    }
    void TearDown() override {
        FaultyInstaller::fault = nullptr;
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::DataAsset::ClearCache();
        _files.reset();
    }

    // An "Installer" object with the boot scene's settings; it starts in its first frame.
    FaultyInstaller* Start() {
        FaultyInstaller::fault = GetParam().fault;
        return StartInstaller<FaultyInstaller>();
    }

    // The place of the first text command drawing `text` (or its first line, when it wraps) in a
    // frame drawn now; -1 when none does.
    static long DrawnAt(const std::string& text) {
        auto& device = dynamic_cast<Engine::HeadlessRenderer&>(Engine::RenderDevice::Current());
        device.SetRecording(true);
        Engine::RenderDevice::DrawFrame(device);
        const Engine::DrawList& frame = device.LastFrame();
        auto found = std::find_if(frame.begin(), frame.end(), [&](const Engine::DrawCommand& c) {
            return c.kind == Engine::DrawCommand::Kind::Text && !c.text.empty() && text.rfind(c.text, 0) == 0;
        });
        return found == frame.end() ? -1 : static_cast<long>(found - frame.begin());
    }

    Scratch _scratch;
};

TEST_P(BootFailure, EndsInADialogAboveTheBootScreenThatATapDismisses) {
    const FailureCase& failure = GetParam();
    FaultyInstaller* installer = Start();
    for (int frame = 0; frame < 600 && !installer->Startup().IsCompleted(); ++frame) runtime.Step(33);
    ASSERT_TRUE(installer->Startup().IsCompleted()) << "the boot ended";
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully()) << "the failure is handled, not raised";
    EXPECT_GT(log.Count(Engine::LogLevel::Exception, ""), 0) << "the failure is in the log";
    EXPECT_EQ(Engine::Runtime::Instance().ExitCode(), 1) << "the game did not start";
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 0);
    EXPECT_FALSE(Engine::FramePacing::IsUnpaced()) << "the dialog's frames are paced";
    EXPECT_EQ(log.Has(Engine::LogLevel::Log, "[MainGameInstaller][Run] "), failure.runs);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, failure.logs) || log.Has(Engine::LogLevel::Exception, failure.logs))
        << failure.logs;

    auto ui = DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false);
    ASSERT_NE(ui, nullptr);
    Brasswick::UI::OverlayBase* dialog = ui->GetOverlay("OverlayOk");
    if (!failure.dialog) {
        EXPECT_EQ(dialog, nullptr);
        EXPECT_TRUE(Engine::Runtime::Instance().QuitRequested()) << "nothing to wait for";
        EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "the game cannot start"));
        return;
    }
    ASSERT_NE(dialog, nullptr) << "no dialog";
    EXPECT_FALSE(Engine::Runtime::Instance().QuitRequested()) << "the dialog waits for the player";
    ASSERT_TRUE(dialog->TitleRichText.Get() && dialog->DescriptionRichText.Get());
    const std::string title = dialog->TitleRichText->text();
    const std::string body = dialog->DescriptionRichText->text();
    EXPECT_EQ(title, Term(failure.title));
    // A development build shows the failure's own message, a release build the player's text.
    EXPECT_EQ(body.rfind(Term(failure.text), 0) == 0, !DevelopmentBuild::IsEnabled()) << body;
    EXPECT_FALSE(body.empty());
    EXPECT_NE(body.find(failure.names), std::string::npos) << body;

    // Drawn over the boot screen's logo, and the first thing a tap on its button reaches.
    runtime.Step(33);
    const long logo = DrawnAt("Cindervale");
    EXPECT_EQ(logo >= 0, failure.runs) << "the boot screen is drawn once the boot runs";
    EXPECT_GT(DrawnAt(title), logo) << "the dialog's title is drawn after the boot screen";
    Engine::Button* ok = dialog->CloseButton.Get();
    ASSERT_NE(ok, nullptr);
    Engine::GameObject* hit = TestSupport::TapThroughInput(*ok);
    EXPECT_EQ(hit, ok->gameObject()) << "the tap lands on " << (hit ? hit->name() : "nothing");
    for (int frame = 0; frame < 3; ++frame) runtime.Step(33);

    EXPECT_EQ(Engine::Runtime::Instance().QuitRequested(), failure.quits);
    if (!failure.quits) {
        const auto network = NetworkConfig::Instance();
        ASSERT_NE(network, nullptr);
        ASSERT_EQ(_platform->OpenedUrls().size(), 1u) << "the store page";
        EXPECT_EQ(_platform->OpenedUrls()[0], network->GooglePlayUrl);
    } else {
        EXPECT_TRUE(_platform->OpenedUrls().empty());
    }
    EXPECT_EQ(Engine::Runtime::Instance().ExitCode(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BootFailure,
    ::testing::Values(
        FailureCase{"ForceUpdate",
                    [](DiContainer& c) {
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
                    "TXT_ERROR_LOADING_GAMEPLAY_TITLE", "TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION", true, false},
        // The real client, without its settings: it sends nothing, and its login fails naming them.
        FailureCase{"NoBackendSettings", nullptr, false, "TXT_SERVER_ERROR", "TXT_CANT_CONNECT_SERVER", true, true,
                    [](const Scratch& scratch) { scratch.DataWithout("Resources/HalvixEnv.json"); }, "", true,
                    "[BackendSettings] The backend settings did not load: the resource \"HalvixEnv\" "
                    "(Resources/HalvixEnv.json) is missing or does not load"},
        // Loading either archive would wait for the other for good.
        FailureCase{"ManifestCycle", nullptr, false, "TXT_FAILED_ASSET_BUNDLES_TITLE",
                    "TXT_FAILED_ASSET_BUNDLES_MESSAGE", true, true,
                    [](const Scratch& scratch) {
                        scratch.Archives({}, [](const fs::path& packed) {
                            std::string error;
                            ASSERT_TRUE(TestSupport::MakeDependencyCycle(packed, "global", "mg01_content", error)) << error;
                        });
                    },
                    "", true, "dependency cycle: global -> mg01_content -> global"},
        FailureCase{"NestNamesAMissingDragon", nullptr, false, "TXT_ERROR_LOADING_GAMEPLAY_TITLE",
                    "TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION", true, true,
                    [](const Scratch& scratch) {
                        scratch.Archives([](const fs::path& sources) {
                            std::string error;
                            ASSERT_TRUE(TestSupport::EditRecordFields(
                                sources / "mg01_content" / "Attraction_mg01_generator01.json",
                                [](Engine::Json::Value& nest) {
                                    nest["AssociatedDragons"] = Engine::Json::Value::array({"mg01_character99"});
                                },
                                error))
                                << error;
                        });
                    },
                    "mg01_generator01", true,
                    "archive mg01_content entry Attraction_mg01_generator01.json: the nest \"mg01_generator01\" "
                    "names the dragon \"mg01_character99\", which the content has no record of"},
        FailureCase{"BindListThrows",
                    [](DiContainer&) { throw std::runtime_error("a service could not be bound"); }, false, "", "",
                    true, false, {}, "", false, "a service could not be bound"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace BootFailureTest
