// The new-day dialog from its shipped template and the day label: the day's number, the
// end-game title, and the input block around the start of the day.
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/DayDialogs.h"
#include "ui/core/RichTextExtension.h"
#include "localization/ScriptLocalization.h"
#include "tests/ui/UiTestSupport.h"

#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::DiContainer;
namespace fs = std::filesystem;

constexpr const char* Terms = R"({
  "languages": [{"code": "en", "name": "English"}, {"code": "ar", "name": "Arabic", "rightToLeft": true}],
  "terms": {
    "TXT_DAY_NUMBER": {"en": "Day {0}", "ar": "\u064a\u0648\u0645 {0}"},
    "mg01_stage_05": {"en": "Ember Hollow", "ar": "\u062c\u0645\u0631"}
  }})";

// A service type for this fixture alone: its empty AddToDictionary override ignores the views
// handed to that hook.
class DayUIService : public Engine::ComponentImpl<DayUIService, CindervaleUIService> {
protected:
    void AddToDictionary(ViewBase*) override {}
};
ENGINE_CLASS(DayUIService, Brasswick::UI::CindervaleUIService);

class DayDialogs : public ::testing::Test {
protected:
    // Terms come first, then the template files, then the resource root that points at them, and
    // only then the UI service. The dialog can load only once the root holds its template.
    void SetUp() override {
        Engine::LocalizationManager::Instance().Clear();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(Terms, "day-terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
        // The process id keeps test processes that run side by side out of each other's folder.
        // Clearing it first removes what an earlier run with the same id left behind.
        root = fs::temp_directory_path() / ("cindervale-days-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path overlays = root / "Resources/Prefabs/UI/Overlays";
        fs::create_directories(overlays);
        fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays/OverlayNewDayStart.json",
                      overlays / "OverlayNewDayStart.json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the template can be loaded.
        std::ofstream(overlays / "OverlayDisableUIInput.json") << R"({"components": [{"type": "OverlayBase"}]})";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        // The tests use the object the container hands back, not the template component, which is
        // destroyed on the next line.
        ui = container->BindFromTemplate(uiTemplate->AddComponent<DayUIService>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        container->ResolveDependencies(false);
        ui->SetDependencies(nullptr, nullptr);
    }
    // The error_code overload of remove_all reports a failed delete without throwing, so a
    // leftover folder cannot fail a test that has passed.
    void TearDown() override {
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Engine::LocalizationManager::Instance().Clear();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    bool Blocked() const { return ui->CheckOverlay("OverlayDisableUIInput"); }

    // As a member it exists before SetUp and until after TearDown, so the installer is created and
    // destroyed while the runtime is alive.
    UiTests::SteppedRuntime runtime;
    fs::path root;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    DayUIService* ui = nullptr;
};

// One dialog serves all three cases, so each ShowDay call must overwrite what the last one set.
TEST_F(DayDialogs, TheNewDayNamesTheDayByItsNumberOrShowsTheEndGameTitle) {
    auto* dialog = dynamic_cast<NewDayOverlay*>(ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayNewDayStart));
    ASSERT_NE(dialog, nullptr);
    struct Case {
        int stageIndex;
        bool endGame;
        const char* day;
    };
    // The index counts from zero and the label from one: index 4 reads "Day 5". The end-game case
    // still sets its day text, "Day 10", and only swaps which title container is active.
    for (const Case& c : {Case{4, false, "Day 5"}, Case{0, false, "Day 1"}, Case{9, true, "Day 10"}}) {
        SCOPED_TRACE(c.stageIndex);
        dialog->ShowDay(c.stageIndex, c.endGame);
        EXPECT_EQ(dialog->DayNumber->text(), c.day);
        EXPECT_EQ(dialog->TitleContainer->activeSelf(), !c.endGame);
        EXPECT_EQ(dialog->EndGameTitleContainer->activeSelf(), c.endGame);
    }
}

// The block is lifted twice by different steps: first by opening the dialog, then on the path
// where Begin finds no stage. That second path also closes the dialog, but leaves
// OnBeginDayComplete uncalled.
TEST_F(DayDialogs, OpeningUnblocksInputAndABeginThatFindsNoStageLogsAndUnblocksAgain) {
    ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
    ASSERT_TRUE(Blocked());
    auto* dialog = dynamic_cast<NewDayOverlay*>(ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayNewDayStart));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Blocked()) << "the dialog lets input through";
    runtime.Frames(2);
    int completed = 0;
    dialog->OnBeginDayComplete = [&completed] { ++completed; };
    EXPECT_TRUE(dialog->BeginButton->Press());
    runtime.Frames(2);
    EXPECT_FALSE(ui->CheckOverlay("OverlayNewDayStart"));
    EXPECT_FALSE(Blocked()) << "no stage: the input block is lifted, not left for ever";
    EXPECT_EQ(completed, 0);
}

// Term texts reach the labels through the rich-text helper: reversed, and drawn right to left,
// in a right-to-left language.
TEST(DayLabel, AStageIsNamedByItsTermAndAnEndGameStageByAQuestionMarkInEitherReadingDirection) {
    UiTests::SteppedRuntime runtime;
    Engine::LocalizationManager::Instance().Clear();
    ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(Terms, "day-terms.json"));
    Engine::GameObject* object = Engine::GameObject::Create("Day");
    auto* view = object->AddComponent<RewardDayView>();
    // The view is built in code and not from a template, so its label has to be wired by hand
    // before Show writes to it.
    view->StageName = Engine::GameObject::Create("Name", object->transform())->AddComponent<Engine::Label>();
    using Brasswick::Core::Localization::ScriptLocalization;
    struct Case {
        const char* language;
        bool endGame;
        bool rightToLeft;
    };
    // The reading direction follows the language even when the text is "?", so the last case
    // expects an unreversed question mark with rightToLeft set.
    for (const Case& c : {Case{"en", false, false}, Case{"en", true, false}, Case{"ar", false, true}, Case{"ar", true, true}}) {
        SCOPED_TRACE(std::string(c.language) + (c.endGame ? " end game" : ""));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage(c.language));
        const std::string name = ScriptLocalization::Get("mg01_stage_05");
        // A lookup that returned the id itself would make the comparison below pass without any
        // translation, so that is ruled out first.
        ASSERT_NE(name, "mg01_stage_05");
        const std::string expected = c.endGame ? "?" : c.rightToLeft ? RichTextExtension::ReverseCodePoints(name) : name;
        view->Show("mg01_stage_05", c.endGame);
        EXPECT_EQ(view->StageName->text(), expected);
        EXPECT_EQ(view->StageName->rightToLeft(), c.rightToLeft);
    }
    // The loop ends in Arabic, so this shows that the same label drops both the reversal and the
    // direction when the language goes back.
    ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
    view->Show("mg01_stage_05", false);
    EXPECT_EQ(view->StageName->text(), "Ember Hollow");
    Engine::LocalizationManager::Instance().Clear();
}

} // namespace
