/*
 * Checks three small kernel services: the game state's memory of its last change, the frame rate
 * limits with the log switch, and the loading of resources. The frame rate tests bind a
 * configuration service in a container and read the result back from the engine runtime, since the
 * system service reaches both without being handed them. The resource tests tell a shared asset
 * from a copy by comparing pointers. Runtime, log and container are reached through static access
 * and outlive a single test, so the fixtures put back what they change.
 */
#include "kernel/BWPoolableObject.h"
#include "kernel/ConfigService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/GameStateService.h"
#include "kernel/NetworkConfig.h"
#include "kernel/ResourceService.h"
#include "kernel/SystemService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include "KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;
using Engine::LogLevel;
using State = GameStateService::eState;

// ---- game state -------------------------------------------------------------

struct StateCase {
    // Becomes the last part of the generated test name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    // Applied in this order to a new service; an empty list checks the state right after
    // construction.
    std::vector<State> changes;
    State active;
    State previous;
};

class GameStateTest : public ::testing::TestWithParam<StateCase> {};

// Each SetState moves the active state into PreviousState, even when the new state equals the old
// one. That is why GameplayTwice ends with Gameplay in both fields and not with Boot as the
// previous state.
TEST_P(GameStateTest, TracksTheLastTwoStates) {
    GameStateService service;
    for (State state : GetParam().changes)
        service.SetState(state);
    EXPECT_EQ(service.ActiveState, GetParam().active);
    EXPECT_EQ(service.PreviousState, GetParam().previous);
}

// RestartToBoot runs Boot, Gameplay, MainMenu, Boot: only the last step back is remembered, so the
// previous state is MainMenu.
INSTANTIATE_TEST_SUITE_P(
    Transitions, GameStateTest,
    ::testing::Values(StateCase{"Constructed", {}, State::Boot, State::Boot},
                      StateCase{"BootToGameplay", {State::Gameplay}, State::Gameplay, State::Boot},
                      StateCase{"GameplayTwice", {State::Gameplay, State::Gameplay}, State::Gameplay, State::Gameplay},
                      StateCase{"MenuThenGameplay", {State::MainMenu, State::Gameplay}, State::Gameplay, State::MainMenu},
                      StateCase{"RestartToBoot", {State::Gameplay, State::MainMenu, State::Boot}, State::Boot,
                                State::MainMenu}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- frame rate and log switch ----------------------------------------------

class SystemServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        // The system service is given no configuration directly. It finds this one through the
        // container, so the binding must exist before a test calls it.
        config = container->Bind<ConfigService>();
        // The runtime is one shared instance, so each test starts from a known rate and not from
        // what the test before it left.
        Engine::Runtime::Instance().SetTargetFrameRate(60);
    }
    // Both switches are process-wide, and a test here changes them; without the reset, later tests
    // would run with its settings.
    void TearDown() override {
        DevelopmentBuild::Reset();
        Engine::Log::SetEnabled(true);
    }

    // Members are built in this order and destroyed in reverse, so the system service and the
    // configuration are gone before the runtime and the repository data.
    RepositoryData data;
    SteppedRuntime runtime;
    DiContainer* container = nullptr;
    std::shared_ptr<ConfigService> config;
    SystemService system;
};

struct RateCase {
    int target;
    int expected;
};

class FrameRateClampTest : public SystemServiceTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateClampTest, ClampsToTheConfiguredBounds) {
    system.SetTargetFrameRate(GetParam().target);
    EXPECT_EQ(Engine::Runtime::Instance().TargetFrameRate(), GetParam().expected);
}

// The default bounds are 5 and 60, and both are valid targets themselves: 4 rises to 5, 5 stays,
// 61 drops to 60. A negative target is treated like one that is too small.
INSTANTIATE_TEST_SUITE_P(DefaultBounds, FrameRateClampTest,
                         ::testing::Values(RateCase{1, 5}, RateCase{4, 5}, RateCase{5, 5}, RateCase{30, 30},
                                           RateCase{60, 60}, RateCase{61, 60}, RateCase{120, 60}, RateCase{-3, 5}));

TEST_F(SystemServiceTest, BoundsAreReadAnewOnEveryCall) {
    // Edits a copy and swaps the pointer, which leaves the loaded object untouched. With a minimum
    // of 12, a target of 1 becomes 12 where the default bounds would have given 5.
    auto edited = std::make_shared<GameplayConfigBase>(*config->GameplayConfigBase);
    edited->MinTargetFrameRate = 12;
    config->GameplayConfigBase = edited;
    system.SetTargetFrameRate(1);
    EXPECT_EQ(Engine::Runtime::Instance().TargetFrameRate(), 12);

    // An archive override replaces the asset; the next call sees the new one.
    auto bundled = std::make_shared<GameplayConfigBase>();
    // Only the maximum differs from a newly built configuration, so a target of 120 now ends at
    // 24. A service that had kept the earlier object would give 60.
    bundled->MaxTargetFrameRate = 24;
    config->GameplayConfigBase = bundled;
    system.SetTargetFrameRate(120);
    EXPECT_EQ(Engine::Runtime::Instance().TargetFrameRate(), 24);
}

TEST_F(SystemServiceTest, InitializeSetsTheDefaultRateAndKeepsTheLogOnInEveryBuild) {
    for (bool development : {true, false}) {
        DevelopmentBuild::Set(development);
        // The log is switched off and the rate set to 60 on purpose: Initialize has to change both
        // for the checks below to pass.
        Engine::Log::SetEnabled(false);
        Engine::Runtime::Instance().SetTargetFrameRate(60);

        EXPECT_TRUE(system.Initialize().IsCompletedSuccessfully());

        EXPECT_EQ(Engine::Runtime::Instance().TargetFrameRate(), 30);
        std::vector<std::string> seen;
        // The listener holds a reference to seen, so it must be removed before this pass of the
        // loop ends and seen is destroyed.
        int id = Engine::Log::AddListener(
            [&](const std::string& text, const std::string&, Engine::LogLevel) { seen.push_back(text); });
        Engine::Log::Info("chatter");
        Engine::Log::Warning("warning");
        Engine::Log::Error("error");
        Engine::Log::RemoveListener(id);
        // A release build's log is what a player can send when something went wrong.
        EXPECT_EQ(seen, (std::vector<std::string>{"chatter", "warning", "error"})) << "development build " << development;
    }
}

TEST(SystemServiceUnboundTest, WithoutConfigurationItFailsClearly) {
    // The test only means something while no container is alive; one left behind by an earlier
    // test would stop it here.
    ASSERT_EQ(DiContainer::Instance(), nullptr);
    SystemService system;
    // With no container to ask, both calls must throw an exception that can be caught instead of
    // reading through a null pointer.
    EXPECT_THROW(system.SetTargetFrameRate(30), NullReferenceException);
    EXPECT_THROW(system.SetTargetFrameRateToDefault(), NullReferenceException);
}

// ---- resources --------------------------------------------------------------

class ResourceServiceTest : public ::testing::Test {
protected:
    RepositoryData data;
    LogRecorder log;
};

TEST_F(ResourceServiceTest, LoadsTheAssetItselfOrASeparateCopy) {
    auto asset = ResourceService::LoadResource<NetworkConfig>("Config/", "NetworkConfig", false, true);
    auto again = ResourceService::LoadResource<NetworkConfig>("Config/", "NetworkConfig", false, true);
    auto copy = ResourceService::LoadResource<NetworkConfig>("Config/", "NetworkConfig", true, true);

    ASSERT_TRUE(asset && copy);
    // Pointer equality shows that two plain loads share one object. The copy has another address
    // but serialises to the same JSON.
    EXPECT_EQ(asset, again);
    EXPECT_NE(asset, copy);
    EXPECT_EQ(Engine::Json::ToJson(*copy), Engine::Json::ToJson(*asset));
}

struct MissingCase {
    const char* name;
    const char* path;
    const char* resource;
    // Chooses between an error line and silence; the result is null either way.
    bool logError;
};

class MissingResourceTest : public ResourceServiceTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResourceTest, AnswersNoneAndLogsOnlyWhenAsked) {
    const MissingCase& c = GetParam();
    EXPECT_EQ(ResourceService::LoadResource<NetworkConfig>(c.path, c.resource, false, c.logError), nullptr);
    // Path and resource are simply joined, in the message as in the lookup. "Config" with
    // "NetworkConfig" therefore looks for "ConfigNetworkConfig" and finds nothing.
    const std::string line = std::string("Unable to load resource ") + c.path + c.resource;
    EXPECT_EQ(log.Count(LogLevel::Error, line), c.logError ? 1 : 0);
    if (!c.logError) {
        // A quiet miss must leave no error at all, whatever its wording. The ClimbingOut case has
        // no quiet twin, because the resource system logs an error of its own there.
        EXPECT_EQ(log.Total(LogLevel::Error), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingResourceTest,
    ::testing::Values(MissingCase{"NoFileLogged", "Config/", "Nope", true},
                      MissingCase{"NoFileQuiet", "Config/", "Nope", false},
                      // The file exists but holds another asset class.
                      MissingCase{"OtherTypeLogged", "Config/", "AssetBundleConfig", true},
                      MissingCase{"OtherTypeQuiet", "Config/", "AssetBundleConfig", false},
                      // The path is not concatenated with a separator of its own.
                      MissingCase{"NoSeparatorAdded", "Config", "NetworkConfig", true},
                      // Rejected by the resource system, which says so itself.
                      MissingCase{"ClimbingOut", "../", "Config/NetworkConfig", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceServiceTest, LoadsEveryAssetOfTheTypeUnderAFolder) {
    auto assets = ResourceService::LoadResources<NetworkConfig>("Config");
    ASSERT_EQ(assets.size(), 1u);
    // The folder load hands out the same shared object as a load by name.
    EXPECT_EQ(assets[0], ResourceService::LoadResource<NetworkConfig>("Config/", "NetworkConfig", false, false));

    // With a parent: copies, not the shared assets.
    auto parent = Engine::GameObject::CreateDetached("Parent");
    auto copies = ResourceService::LoadResources<NetworkConfig>("Config", parent->transform());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0], assets[0]);

    EXPECT_TRUE(ResourceService::LoadResources<NetworkConfig>("Nothing/Here").empty());
}

TEST_F(ResourceServiceTest, UnloadingLetsGoOfTheHandles) {
    std::vector<std::shared_ptr<const NetworkConfig>> loaded = ResourceService::LoadResources<NetworkConfig>("Config");
    // The weak pointer watches the asset without keeping it alive.
    std::weak_ptr<const NetworkConfig> watch = loaded.at(0);

    ResourceService::UnloadResources(loaded);

    EXPECT_TRUE(loaded.empty());
    // The engine still shares its one copy with the next reader.
    EXPECT_EQ(ResourceService::LoadResource<NetworkConfig>("Config/", "NetworkConfig", false, true), watch.lock());
}

TEST(ResourceTemplateTest, TemplatesLoadAsPrototypesOrSceneCopies) {
    SteppedRuntime runtime;
    TemporaryData data;
    data.Write("Prefabs/Spark.json",
               R"({"name": "Spark", "components": [{"type": "BWPoolableObject", "fields": {"maxPoolSize": 3}}]})");
    // Spark and Smoke are object templates. Tuning has a type at its top level, which makes it a
    // data asset, and it is there to be left out of the folder load.
    data.Write("Prefabs/Smoke.json", R"({"name": "Smoke"})");
    data.Write("Prefabs/Tuning.json", R"({"type": "NetworkConfig", "fields": {}})");
    LogRecorder log;

    Engine::GameObject* prototype = ResourceService::LoadResource<Engine::GameObject>("Prefabs/", "Spark", false, true);
    Engine::GameObject* copy = ResourceService::LoadResource<Engine::GameObject>("Prefabs/", "Spark", true, true);

    ASSERT_TRUE(prototype && copy);
    // The prototype stays outside the scene; the copy is placed in it and gets "(Clone)" after its
    // name. The pool size of 3 shows that component fields are carried into the copy.
    EXPECT_TRUE(prototype->IsDetached());
    EXPECT_FALSE(copy->IsDetached());
    EXPECT_EQ(copy->name(), "Spark(Clone)");
    ASSERT_NE(copy->GetComponent<BWPoolableObject>(), nullptr);
    EXPECT_EQ(copy->GetComponent<BWPoolableObject>()->maxPoolSize, 3);
    EXPECT_EQ(ResourceService::LoadResource<Engine::GameObject>("Prefabs/", "Nope", false, true), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Unable to load resource Prefabs/Nope"));

    // A folder's templates, without its data assets: copies under a parent keep their local placement.
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    // Moves the parent away from the origin, so that a copy which kept its world position would
    // show a local position of -10 instead of zero.
    parent->transform()->SetPosition(Engine::Vector3(10, 0, 0));
    std::vector<Engine::GameObject*> copies = ResourceService::LoadResources<Engine::GameObject>("Prefabs", parent->transform());
    ASSERT_EQ(copies.size(), 2u);
    for (Engine::GameObject* placed : copies) {
        EXPECT_EQ(placed->transform()->parent(), parent->transform());
        EXPECT_EQ(placed->transform()->localPosition(), Engine::Vector3::zero());
    }
    EXPECT_EQ(ResourceService::LoadResources<Engine::GameObject>("Prefabs").size(), 2u);
    // Templates were read from this test's temporary folder, so the shared cache is cleared before
    // later tests load theirs.
    Engine::Template::ClearCache();
}

} // namespace
} // namespace KernelServicesTest
