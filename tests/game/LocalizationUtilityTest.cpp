// The holder of the currency tag ids: the tag names, the framework managers taken from the
// framework container, and the kernel services it is injected with.
#include "game/main/LocalizationUtility.h"

#include <gtest/gtest.h>

#include <memory>

#include "assets/CindervaleImageService.h"
#include "economy/CurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/DependencyContainer.h"
#include "kernel/DiContainer.h"
#include "progression/rewards/RewardManager.h"
#include "tests/kernel/KernelServicesTestSupport.h"

namespace {

// Runs InitializeTicwork twice on one utility, first with one of the two managers bound and then
// with both, so the partial state after a failure is tested as well.
TEST(LocalizationUtilityTest, HoldsTheCurrencyTagNamesAndTakesTheManagersFromTheFrameworkContainer) {
    Brasswick::Core::LocalizationUtility utility;
    EXPECT_EQ(utility.gameTag, "shrd_tag_currency_game");
    EXPECT_EQ(utility.softTag, "shrd_tag_currency_soft");
    EXPECT_EQ(utility.hardTag, "shrd_tag_currency_hard");

    auto container = std::make_shared<Ticwork::DependencyContainer>();
    // Built without collaborators: only their identity matters here.
    Engine::Log::SetStderrEnabled(false);
    auto rewards = std::make_shared<Ticwork::RewardManager>(nullptr, nullptr);
    auto currencies = std::make_shared<Ticwork::CurrencyManager>(nullptr, nullptr, nullptr);
    // Switched back on before the first expectation: the switch belongs to the log, not to this
    // test, and would stay off for the tests after it.
    Engine::Log::SetStderrEnabled(true);
    container->Bind<Ticwork::IRewardManager>(rewards);
    // The reward manager is resolved first; a missing currency manager still fails the call.
    EXPECT_THROW(utility.InitializeTicwork(container), Ticwork::KeyNotFoundException);
    // The failed call undoes nothing: the manager taken before the throw stays in the utility.
    EXPECT_EQ(utility.rewardManager, rewards);

    container->Bind<Ticwork::ICurrencyManager>(currencies);
    // The returned task is already complete, so the test checks it without waiting or pumping an
    // update loop.
    Engine::Task<void> initialized = utility.InitializeTicwork(container);
    EXPECT_TRUE(initialized.IsCompletedSuccessfully());
    EXPECT_EQ(utility.dependencyContainer, container);
    EXPECT_EQ(utility.currencyManager, currencies);
}

TEST(LocalizationUtilityTest, InitializeTakesTheDatabaseTheBridgeAndTheImageServiceQuietlyWhateverIsBound) {
    // Has to exist before Initialize runs, because the error count below is taken from what it
    // recorded.
    KernelServicesTest::LogRecorder log;
    Engine::GameObject* installer = Engine::GameObject::Create("Installer");
    auto* container = installer->AddComponent<Brasswick::Core::DiContainer>();
    {
        // The inner scope keeps this utility apart: it is initialized while the container is still
        // empty, and each getter gives null instead of throwing.
        Brasswick::Core::LocalizationUtility utility;
        utility.Initialize();
        EXPECT_EQ(utility.databaseService(), nullptr);
        EXPECT_EQ(utility.ticworkService(), nullptr);
        EXPECT_EQ(utility.imageService(), nullptr);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0) << "a missing binding is no error";
    }
    auto database = container->Bind<Cindervale::CindervaleDatabaseService>(false, true);
    auto images = container->Bind<Cindervale::CindervaleImageService>(true, true);
    auto* bridge = container->BindFromNewObject<Cindervale::TicworkService>();
    // A new utility, so the three pointers compared below can come from this Initialize alone.
    Brasswick::Core::LocalizationUtility utility;
    utility.Initialize();
    EXPECT_EQ(utility.databaseService(), database);
    EXPECT_EQ(utility.ticworkService(), bridge);
    EXPECT_EQ(utility.imageService(), images);
    // Takes the container component away with its object, before another test creates its own.
    Engine::Object::DestroyImmediate(installer);
}

} // namespace
