// The game's start-up as the app runs it: the splash scene loads the boot scene, whose
// installer binds the services and boots on the backend simulator and the shipped archives,
// with a fresh save folder and the frame loop stepped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameStateService.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core;

class Boot : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path app = TestSupport::AppPath();
        if (app.empty()) GTEST_SKIP() << "no app in this build, so no packed archives";
        _save = fs::temp_directory_path() / ("cindervale-boot-" + std::to_string(::getpid()));
        fs::remove_all(_save);
        fs::create_directories(_save);
        Engine::Paths::SetPersistentDataPath(_save);
        Engine::Paths::SetShippedFilesPath(app.parent_path() / "Shipped");
        Engine::Preferences::Default().DeleteAll();
        Engine::SceneLoader::RegisterAll();
    }
    void TearDown() override {
        Engine::Template::ClearCache();
        Messenger::Cleanup();
        Engine::Paths::SetShippedFilesPath({});
        Engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(_save, ec);
    }

    // Steps frames until the installer's start-up has finished (at most 600 frames).
    MainGameInstaller* BootToEnd() {
        Engine::SceneManager::LoadScene("Splash");
        MainGameInstaller* installer = nullptr;
        for (int frame = 0; frame < 600; ++frame) {
            runtime.Step(33);
            if (installer == nullptr) installer = Engine::GameObject::FindObjectOfType<MainGameInstaller>();
            if (installer != nullptr && installer->Startup().IsCompleted()) break;
        }
        return installer;
    }

    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    KernelServicesTest::LogRecorder log;
    fs::path _save;
};

TEST_F(Boot, AFreshStartBootsOnTheSimulatorIntoGameplayAndThenListensForRestarts) {
    MainGameInstaller* installer = BootToEnd();
    ASSERT_NE(installer, nullptr) << "the boot scene's installer was never created";
    ASSERT_TRUE(installer->Startup().IsCompleted());
    EXPECT_TRUE(installer->Startup().IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception, ""), 0) << "no boot step failed";
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "[Loading] Bar Reset, Server"), 1);

    auto state = DiContainer::Resolve<GameStateService>(false);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->ActiveState, GameStateService::eState::Gameplay);
    auto users = DiContainer::Resolve<::Cindervale::CindervaleUserService>(false);
    ASSERT_NE(users, nullptr);
    ASSERT_NE(users->UserData, nullptr);
    EXPECT_TRUE(users->UserData->AcceptedTermsAndPrivacy) << "the terms are accepted on the player's behalf";
    EXPECT_EQ(Messenger::ListenerCount("RestartApp"), 1);
}

} // namespace
