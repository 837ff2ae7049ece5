/*
 * Drives a whole level entry without assets on disk for the scene or the unit models, one fixed
 * frame at a time. A test fills in the level parameters with Describe, then calls Enter, which
 * starts the entry and steps the runtime until its task ends. Loading the registered scene creates
 * a level that refers to the commander template, which in turn refers to the unit template. Unit
 * modules and loading messages write to one shared trace, so a test can check their order against
 * each other. Clock, caches, messenger and trace are process-wide, so setup and teardown both
 * reset state there.
 */
#pragma once
// A running game for level tests: the stepped runtime (0.02 s physics step,
// 1/30 s frames), the shipped data, a container on a kept installer object
// with the configuration, app state, in-memory archives, input and gameplay
// services, and a registered level scene of two commanders with two test
// units each.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/assets/Resources.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameStateService.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

namespace GameplayTest {

using namespace Brasswick::Core;
using namespace Brasswick::Core::Objects;

// What happened, in order, across the test units and the loading messages.
inline std::vector<std::string>& Trace() {
    // One list for the whole program, even when several test files include this header. It
    // outlives each test, hence the clearing in SetUp and TearDown.
    static std::vector<std::string> trace;
    return trace;
}

// A module that writes the trace each time the unit lets it act.
class TracingModule : public Gameplay::ActionModuleBase {
public:
    std::string unitName;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override {
        ActionModuleBase::UpdateModule(updateParams);
        Trace().push_back("unit " + unitName);
    }
};

// A unit whose model is made in place and whose module writes the trace.
class TestUnit : public Engine::ComponentImpl<TestUnit, UnitInstanceBase> {
public:
    // Awaits nothing, so the model does not depend on a resource being loaded.
    Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel() override {
        Engine::GameObject* model = Engine::GameObject::Create("Model");
        co_return Engine::Ref<Engine::GameObject>(model);
    }
    // The control type is ignored: every unit gets the tracing module. The name is copied here, so
    // renaming the unit data later does not change the trace; a unit without data appears as "?".
    void SetupActionModule(eControlType) override {
        auto module = std::make_shared<TracingModule>();
        module->unitName = UnitData ? UnitData->Name : std::string("?");
        module->Initialize(this);
        ActionModule = module;
    }
};

class GameplayWorld : public ::testing::Test {
protected:
    static constexpr const char* kScene = "Level_Test";
    // Whole milliseconds, so a frame is slightly shorter than 1/30 s. It spans 33 / 20 = 1.65
    // physics steps on average, and frames and physics steps do not pair up one to one.
    static constexpr int64_t kFrameMs = 33;

    void SetUp() override {
        Trace().clear();
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        Engine::Template::ClearCache();

        unitTemplate = Engine::GameObject::CreateDetached("Unit");
        unitPrototype = unitTemplate->AddComponent<TestUnit>();
        commanderTemplate = Engine::GameObject::CreateDetached("Commander");
        commanderPrototype = commanderTemplate->AddComponent<CommanderInstanceBase>();
        commanderPrototype->UnitTemplate = Engine::Ref<UnitInstanceBase>(unitPrototype);
        RegisterScene(kScene);

        installer = Engine::GameObject::Create("Installer");
        // Entering a level loads a scene. Without this the installer would be destroyed with the
        // old scene, and the container with its services would go with it.
        Engine::Object::DontDestroyOnLoad(installer);
        container = installer->AddComponent<DiContainer>();
        bundles = container->Bind<InMemoryAssetBundleService>(true);
        container->Bind<ConfigService>();
        gameState = container->Bind<GameStateService>();
        input = container->BindFromNewObject<InputService>();
        gameplay = container->BindFromNewObject<GameplayService>();
        // Comes after the last binding, so that the services can be given each other regardless of
        // the order in which they were bound.
        container->ResolveDependencies(true);
        container->Initialize();
        Step();
        // Registers the scene under the bundle name the gameplay service derives from it, so that
        // loading from an archive finds it in memory.
        bundles->AddScene(GameplayService::LevelBundleName(kScene), kScene);

        Messenger::AddListener<std::string, int>("BeginLoading", Engine::MakeDelegate(this, &GameplayWorld::OnBegin));
        Messenger::AddListener<std::string>("LoadingProgress", Engine::MakeDelegate(this, &GameplayWorld::OnProgress));
    }

    void TearDown() override {
        // The listeners point into this fixture, so they are dropped before the runtime shuts
        // down.
        Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Engine::Time::SetTimeScale(1.0f);
        Trace().clear();
    }

    void RegisterScene(const std::string& name) {
        Engine::Ref<CommanderInstanceBase> commander(commanderPrototype);
        // Runs when the scene is loaded, not now, and therefore holds its own copy of the
        // reference.
        Engine::SceneManager::Register(name, [commander](Engine::Scene) {
            Engine::GameObject* level = Engine::GameObject::Create("Level");
            auto* component = level->AddComponent<LevelInstanceBase>();
            component->CommanderTemplate = commander;
        });
    }

    void OnBegin(std::string text, int steps) {
        (void)text;
        Trace().push_back("begin " + std::to_string(steps));
    }
    void OnProgress(std::string text) { Trace().push_back("progress " + text); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(kFrameMs);
    }

    // Level parameters of `commanders` commanders with `units` units each, named "C<i>U<j>".
    void Describe(int commanders, int units, bool fromArchive = true) {
        auto params = gameplay->ActiveInitParams;
        params->LevelData = std::make_shared<LevelBaseData>();
        params->LevelData->SceneName = kScene;
        params->loadFromAssetBundle = fromArchive;
        // Describing a level again replaces the previous commanders instead of adding to them.
        params->CommanderInstanceParams.clear();
        for (int c = 0; c < commanders; ++c) {
            auto commander = std::make_shared<CommanderInstanceParams>();
            commander->CommanderIndex = c;
            for (int u = 0; u < units; ++u) {
                auto spawn = std::make_shared<UnitSpawnParams>();
                spawn->UnitData = std::make_shared<UnitBaseData>();
                // Describe(2, 2) yields C0U0, C0U1, C1U0 and C1U1, the names that later appear in
                // the trace.
                spawn->UnitData->Name = "C" + std::to_string(c) + "U" + std::to_string(u);
                commander->UnitSpawnParams.push_back(spawn);
            }
            params->CommanderInstanceParams.push_back(commander);
        }
    }

    // Enters the described level and steps until the entry ends.
    Engine::Task<void> Enter(bool* completed = nullptr) {
        // The flag is written when the entry completes, possibly after Enter has returned, so it
        // must live as long as the entry does.
        Engine::Task<void> entry = gameplay->EnterGameplay([completed]() {
            if (completed) *completed = true;
        });
        // Gives up after 200 frames, about 6.6 s of game time, so a stuck entry cannot hang the
        // test. The returned task is then still incomplete, which the caller can check.
        for (int i = 0; i < 200 && !entry.IsCompleted(); ++i) Step();
        return entry;
    }

    LevelInstanceBase* Level() const { return gameplay->Choreographer->ActiveLevel.Get(); }
    GameplayChoreographerBase& Choreo() const { return *gameplay->Choreographer; }

    TestSupport::LogLines log;
    // Members are destroyed in reverse order, so the commander template goes before the unit
    // template it refers to.
    std::unique_ptr<Engine::GameObject> unitTemplate;
    TestUnit* unitPrototype = nullptr;
    std::unique_ptr<Engine::GameObject> commanderTemplate;
    CommanderInstanceBase* commanderPrototype = nullptr;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<InMemoryAssetBundleService> bundles;
    std::shared_ptr<GameStateService> gameState;
    InputService* input = nullptr;
    GameplayService* gameplay = nullptr;
};

} // namespace GameplayTest
