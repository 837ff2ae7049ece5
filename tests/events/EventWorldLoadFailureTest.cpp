// Entering the sample event's world when its data does not load: the shipped game booted on its
// archives packed again with one of the event's nests naming a dragon the event lacks. The switch
// does not leave its loading screen up for good: the loading-error dialog, drawn above every
// screen, says what could not load, and a tap on its button quits with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "tests/support/engine/PackedArchives.h"
#include "tests/support/engine/Taps.h"
#include "tests/support/game/ShippedGame.h"
#include "ui/core/ShellOverlays.h"
#include "ui/hud/CindervaleUIService.h"

namespace {

using Brasswick::Core::DiContainer;

// The live event is paired through the settings id. The world id serves twice: it names the
// archive folder that SetUp edits and the content that LoadContent enters.
constexpr const char* kSettingsId = "ev01_settings";
constexpr const char* kWorldId = "ev01_content";

class EventWorldLoadFailure : public TestSupport::ShippedGameTest {
protected:
    EventWorldLoadFailure() : ShippedGameTest("event-world-failure") {}

    // The edited archives are packed before the test body boots the game, so the boot reads the
    // broken nest from the start. The base runs first because it can skip the test.
    void SetUp() override {
        ShippedGameTest::SetUp();
        // A skip in the base set-up returns only from that function, so this one checks for itself
        // before it packs anything.
        if (IsSkipped()) return;
        std::string error;
        const std::filesystem::path shipped = TestSupport::PackEditedArchives(save / "packed", [&](const auto& sources) {
            EXPECT_TRUE(TestSupport::EditRecordFields(
                sources / kWorldId / "Attraction_ev01_generator01.json",
                [](Engine::Json::Value& nest) {
                    // The whole list is replaced, so the unknown dragon is the only one the nest
                    // names.
                    nest["AssociatedDragons"] = Engine::Json::Value::array({"ev01_character99"});
                },
                error))
                << error;
        }, error);
        // An empty path means the packing failed, and the reason is in error.
        ASSERT_FALSE(shipped.empty()) << error;
        Engine::Paths::SetShippedFilesPath(shipped);
        // Taps come in through a platform's input pump.
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
    }
    // The base tears down while the platform is still set. The null then keeps the platform from
    // reaching the next test.
    void TearDown() override {
        ShippedGameTest::TearDown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
    }

    // Null is a normal answer here, so Paired tests the pointer before it reads the events.
    static std::shared_ptr<Cindervale::CindervaleLiveEventService> LiveEvents() {
        return DiContainer::Resolve<Cindervale::CindervaleLiveEventService>(false);
    }
    // Asked again on successive frames. It stays false while the service is not there or none of
    // its events carries the settings id.
    static bool Paired() {
        auto service = LiveEvents();
        return service && std::any_of(service->Events().begin(), service->Events().end(),
                                      [](const auto& settings) { return settings->staticDataId() == kSettingsId; });
    }
};

TEST_F(EventWorldLoadFailure, EndsInTheLoadingErrorDialogWhoseTapQuits) {
    Brasswick::Core::MainGameInstaller* installer = BootToEnd(10);
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    ASSERT_EQ(Engine::Runtime::Instance().ExitCode(), 0) << "the main world loads: its nests are sound";
    // The pairing may come some frames after startup, so the test waits up to 600 frames for it
    // before it enters the world.
    ASSERT_TRUE(FramesUntil([] { return Paired(); }, 600));

    LiveEvents()->LoadContent(kWorldId, kSettingsId);
    auto ui = DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayOk") != nullptr; }, 1200)) << "no dialog";
    Brasswick::UI::OverlayBase* dialog = ui->GetOverlay("OverlayOk");
    ASSERT_TRUE(dialog->TitleRichText.Get() && dialog->DescriptionRichText.Get());
    EXPECT_EQ(dialog->TitleRichText->text(),
              Brasswick::Core::Localization::ScriptLocalization::Get("TXT_ERROR_LOADING_GAMEPLAY_TITLE"));
    // A development build quotes the missing dragon, while other builds name only the nest, so the
    // expected text follows the build.
    EXPECT_NE(dialog->DescriptionRichText->text().find(Brasswick::Core::DevelopmentBuild::IsEnabled()
                                                           ? "\"ev01_character99\""
                                                           : "nest ev01_generator01"),
              std::string::npos)
        << dialog->DescriptionRichText->text();
    // Unlike the dialog, the log line has one wording for both kinds of build: archive, entry,
    // nest and dragon.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                        "[CindervaleDatabaseService] archive ev01_content entry Attraction_ev01_generator01.json: the "
                        "nest \"ev01_generator01\" names the dragon \"ev01_character99\""));
    // The exit code is already set while the dialog stands and no tap has come. The request to
    // quit is separate and is checked below.
    EXPECT_EQ(Engine::Runtime::Instance().ExitCode(), 1) << "the game cannot go on";
    Frames(10);
    EXPECT_EQ(ui->GetOverlay<Brasswick::UI::LoadingOverlay>(), nullptr) << "the loading screen went";

    Engine::Button* ok = dialog->CloseButton.Get();
    ASSERT_NE(ok, nullptr);
    // Checked just before the tap, so that the request seen afterwards comes from the tap and not
    // from the failure itself.
    EXPECT_FALSE(Engine::Runtime::Instance().QuitRequested());
    // The tap goes through the input path and reports the object it hit, or null. Comparing that
    // with the button shows that nothing drawn above the dialog takes the tap.
    Engine::GameObject* hit = TestSupport::TapThroughInput(*ok);
    EXPECT_EQ(hit, ok->gameObject()) << "the tap lands on " << (hit ? hit->name() : "nothing");
    Frames(3);
    EXPECT_TRUE(Engine::Runtime::Instance().QuitRequested());
}

} // namespace
