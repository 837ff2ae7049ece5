/*
 * Runs a small engine world in which time moves only when a test steps it. SetUp creates the
 * container, lets the derived fixture bind its services through BindMore, then resolves and
 * initialises them; after that Step and Finish drive the frames. The runtime, caches, resource
 * root and messenger are shared by the whole process, so TearDown puts them back for the next
 * test. Cards are plain state that tests set directly, without any economy behind them.
 */
#pragma once
// Shared pieces of the stage tests: a card whose level, obtained flag and
// upgradeability the test sets, and a stepped world with a container holding
// in-memory archives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/UpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

namespace StageTest {

// A dragon or nest card with a settable state; Upgrade raises the level and counts.
class Card : public Ticwork::UpgradeableCurrency {
public:
    Card(const std::string& id, const std::string& rarity)
        : Ticwork::UpgradeableCurrency(Parameters(id, rarity)) {}

    // A new card starts as not obtained, at level 0 and not upgradeable; a test changes only what
    // it needs.
    int32_t Level = 0;
    bool Obtained = false;
    bool Upgradeable = false;
    int Upgrades = 0;

    int32_t level() const override { return Level; }
    bool obtained() const override { return Obtained; }
    bool CanUpgrade() const override { return Upgradeable; }
    // Does not ask CanUpgrade and leaves Upgradeable as it was, so Upgrades counts the calls
    // exactly.
    void Upgrade() override {
        ++Upgrades;
        ++Level;
    }

private:
    // Static because it supplies the base class's constructor argument, at a time when the card's
    // own members do not exist yet.
    static Ticwork::UpgradeableCurrencyParameters Parameters(const std::string& id, const std::string& rarity) {
        Ticwork::UpgradeableCurrencyParameters parameters;
        parameters.instanceId = id;
        parameters.currencyData = std::make_shared<Ticwork::UpgradeableCurrencyData>(
            id, rarity, true, true, std::vector<Ticwork::UpgradeLevelData>{},
            std::vector<std::shared_ptr<Ticwork::ModifierData>>{}, 0, std::vector<std::string>{});
        return parameters;
    }
};

// A stepped headless world (20 ms frames) with a container on a kept object.
class SteppedStage : public ::testing::Test {
protected:
    static constexpr int64_t kFrameMs = 20;

    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        installer = Engine::GameObject::Create("Installer");
        // The container has to survive scene changes, since the services bound to it are used
        // throughout the test.
        Engine::Object::DontDestroyOnLoad(installer);
        container = installer->AddComponent<Brasswick::Core::DiContainer>();
        bundles = container->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
        // The one place for a derived fixture to bind: bundles is set already, and nothing is
        // resolved yet.
        BindMore();
        container->ResolveDependencies(false);
        container->Initialize();
        Step();
    }
    void TearDown() override {
        Brasswick::Core::Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Engine::Time::SetTimeScale(1.0f);
    }
    virtual void BindMore() {}

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(kFrameMs);
    }
    // Steps until the task completes (at most `frames` frames).
    template <class T>
    static void Finish(Engine::Task<T>& task, int frames = 200) {
        // A task that is already complete costs no frame. The default of 200 frames is 4 s of
        // stepped time.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) Step();
        ASSERT_TRUE(task.IsCompleted());
    }

    TestSupport::LogLines log;
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> bundles;
};

} // namespace StageTest
