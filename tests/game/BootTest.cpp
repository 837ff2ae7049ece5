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
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "tests/support/game/ShippedGame.h"

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core;

class Boot : public TestSupport::ShippedGameTest {
protected:
    Boot() : ShippedGameTest("boot") {}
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
