#pragma once
// The game as the app starts it, for tests: the splash scene loads the boot scene, whose
// installer binds the services and boots on the backend simulator and the packed archives
// beside the built app, with a fresh save folder and the frame loop stepped. Tests derive
// from ShippedGameTest; without a built app (no packed archives) they are skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"
#include "game/content/CindervaleContent.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/DiContainer.h"
#include "kernel/KernelServicesTestSupport.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"

namespace TestSupport {

class ShippedGameTest : public ::testing::Test {
protected:
    // `saveName` names the save folder under the temporary folder; `englishTexts` loads the
    // shipped English texts, for tests that read what the screens say.
    explicit ShippedGameTest(std::string saveName, bool englishTexts = false)
        : _saveName(std::move(saveName)), _englishTexts(englishTexts) {}

    void SetUp() override {
        const std::filesystem::path app = AppPath();
        if (app.empty()) GTEST_SKIP() << "no app in this build, so no packed archives";
        save = std::filesystem::temp_directory_path() / ("cindervale-" + _saveName + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        Engine::Paths::SetPersistentDataPath(save);
        Engine::Paths::SetShippedFilesPath(app.parent_path() / "Shipped");
        Engine::Preferences::Default().DeleteAll();
        Engine::SceneLoader::RegisterAll();
        if (_englishTexts) {
            auto& texts = Engine::LocalizationManager::Instance();
            texts.Clear();
            ASSERT_TRUE(texts.LoadFromFolder(SourceDir() / "data/Localization"));
            ASSERT_TRUE(texts.SetCurrentLanguage("en"));
        }
    }
    void TearDown() override {
        // What went wrong on the way, when something did.
        if (HasFailure())
            for (const auto& line : log.Lines())
                if (line.level >= Engine::LogLevel::Warning) std::fprintf(stderr, "log: %s\n", line.text.c_str());
        // The next test of the process boots on the data as shipped.
        QuitGame();
        if (_englishTexts) Engine::LocalizationManager::Instance().Clear();
        Engine::Paths::SetShippedFilesPath({});
        Engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(save, ec);
    }

    // The game quits as the app does at its exit, and what it held in memory goes with it.
    static void QuitGame() {
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
        Brasswick::Core::Messenger::Cleanup();
    }

    // Steps frames until `done` holds, at most `frames` of them; whether it held.
    template <class F>
    bool FramesUntil(F done, int frames = 300) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            runtime.Step(33);
        }
        return done();
    }
    void Frames(int frames, int64_t frameMs = 33) {
        for (int i = 0; i < frames; ++i) runtime.Step(frameMs);
    }

    // Loads the splash scene and steps frames until the installer's start-up has finished
    // (at most 600 frames), then `framesAfter` more; none when no installer appeared.
    Brasswick::Core::MainGameInstaller* BootToEnd(int framesAfter = 0) {
        Engine::SceneManager::LoadScene("Splash");
        Brasswick::Core::MainGameInstaller* installer = nullptr;
        for (int frame = 0; frame < 600; ++frame) {
            runtime.Step(33);
            if (installer == nullptr) installer = Engine::GameObject::FindObjectOfType<Brasswick::Core::MainGameInstaller>();
            if (installer != nullptr && installer->Startup().IsCompleted()) break;
        }
        Frames(framesAfter);
        return installer;
    }

    static ::Cindervale::TicworkService* Bridge() {
        return Brasswick::Core::DiContainer::Resolve<::Cindervale::TicworkService>(false).get();
    }
    // The loaded content of the main object; none before the boot has loaded it.
    static std::shared_ptr<Ticwork::Cindervale::CindervaleContent> Content() {
        ::Cindervale::TicworkService* bridge = Bridge();
        ::Cindervale::CindervaleMain* main = bridge ? bridge->cindervaleMainInstance() : nullptr;
        return main ? main->CindervaleContent() : nullptr;
    }
    static std::string StageId() {
        const auto content = Content();
        const auto stage = content ? content->currentStage() : nullptr;
        return stage ? stage->staticDataId() : std::string("<none>");
    }
    // The day's end as the gacha level hands it to the bridge, then frames until the day
    // `nextStageId` is the current stage (at most 600 frames); false when it never was.
    bool AdvanceDay(const std::string& nextStageId) {
        ::Cindervale::TicworkService* bridge = Bridge();
        if (bridge == nullptr) return false;
        bridge->AdvanceStage();
        for (int frame = 0; frame < 600 && StageId() != nextStageId; ++frame) runtime.Step(33);
        return StageId() == nextStageId;
    }

    ::KernelServicesTest::SteppedRuntime runtime;
    ::KernelServicesTest::RepositoryData data;
    ::KernelServicesTest::LogRecorder log;
    std::filesystem::path save;

private:
    std::string _saveName;
    bool _englishTexts;
};

} // namespace TestSupport
