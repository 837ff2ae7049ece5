// The front-end root's base: what Initialize subscribes, what Cleanup and the
// component's destruction leave behind, and a second Initialize on another
// content's bus.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "economy/ProducerPlayerEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "reference/CanvasUI.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/goals/GoalEvents.h"

namespace {

using namespace Ticwork;
using Ticwork::Tools::Common::CanvasUI;

// Counts each handler's calls by event name.
class CountingUI : public Engine::ComponentImpl<CountingUI, CanvasUI> {
public:
    // A handler that has not run has no key at all, so an empty map means that nothing was called.
    std::map<std::string, int> calls;
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    const std::shared_ptr<IDependencyContainer>& container() const { return _dependencyContainer; }

    // The overrides count and do not call the base handlers, so the counts show subscription alone
    // and the events can carry null payloads.
    void OnContentInitialized(ContentInitializedEvent&) override { ++calls["content"]; }
    void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent&) override { ++calls["unit"]; }
    void OnClaimGoal(ClaimGoalPlayerEvent&) override { ++calls["goal"]; }
    void OnAscend(AscensionCompletePlayerEvent&) override { ++calls["ascend"]; }
    void OnClaimEventRewards(ClaimEventRewardsPlayerEvent&) override { ++calls["event rewards"]; }
};
ENGINE_CLASS(CountingUI, CanvasUI);

// One content's framework container with its bus.
struct Framework {
    std::shared_ptr<EventManager> bus = std::make_shared<EventManager>(std::make_shared<EventPools>(2));
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    // Bound under the interface, so whatever resolves IEventManager gets this very bus; the tests
    // compare it with the one the root holds.
    Framework() { container->Bind<IEventManager>(bus); }

    // One event of each kind the root listens to; their commands find
    // nothing to change and only log that.
    void DispatchAll() {
        bus->Dispatch(std::make_shared<ContentInitializedEvent>());
        bus->Dispatch(std::make_shared<IncrementGeneratorUnitPlayerEvent>(nullptr, nullptr, nullptr, nullptr));
        bus->Dispatch(std::make_shared<ClaimGoalPlayerEvent>(nullptr, nullptr, nullptr));
        bus->Dispatch(std::make_shared<AscensionCompletePlayerEvent>(nullptr, nullptr, nullptr));
        bus->Dispatch(std::make_shared<ClaimEventRewardsPlayerEvent>(nullptr, nullptr, nullptr));
    }
};

class CanvasUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Log::SetStderrEnabled(false);
        host = Engine::GameObject::Create("Gameplay");
        ui = host->AddComponent<CountingUI>();
    }
    void TearDown() override {
        // A test that has destroyed the host itself sets it to null, which keeps it from being
        // destroyed twice. The object goes before the runtime shuts down.
        if (host)
            Engine::Object::DestroyImmediate(host);
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // Maps compare by keys as well as values, so Each(1) matches only when all five handlers ran
    // exactly once; a missing handler fails just as a doubled one does.
    static std::map<std::string, int> Each(int count) {
        return {{"content", count}, {"unit", count}, {"goal", count}, {"ascend", count}, {"event rewards", count}};
    }

    Engine::GameObject* host = nullptr;
    CountingUI* ui = nullptr;
};

TEST_F(CanvasUITest, InitializeSubscribesEveryHandlerOnceAndCleanupRemovesThem) {
    Framework framework;
    // The task is checked without stepping a frame, so Initialize has to finish within the call.
    auto started = ui->Initialize(framework.container, nullptr, "main_content");
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_EQ(ui->container(), framework.container);
    EXPECT_EQ(ui->eventManager(), framework.bus);
    // A second start on the same content does not double the handlers.
    ui->Initialize(framework.container, nullptr, "main_content");
    framework.DispatchAll();
    EXPECT_EQ(ui->calls, Each(1));

    // After the cleanup the bus still works but the root has let go of it: the second round of
    // events must leave the counts at 1, not 2.
    ui->Cleanup();
    EXPECT_EQ(ui->eventManager(), nullptr);
    framework.DispatchAll();
    EXPECT_EQ(ui->calls, Each(1));
}

// The root is moved from one bus to another without a Cleanup between, so Initialize itself has to
// drop the old subscriptions.
TEST_F(CanvasUITest, AStartOnAnotherContentLeavesTheOldBusSilent) {
    Framework first;
    Framework second;
    ui->Initialize(first.container, nullptr, "");
    ui->Initialize(second.container, nullptr, "");
    // The old bus is tried first, while the map is still empty. A leftover subscription would show
    // up here at once, and would make the counts 2 after the second bus.
    first.DispatchAll();
    EXPECT_TRUE(ui->calls.empty());
    second.DispatchAll();
    EXPECT_EQ(ui->calls, Each(1));
}

TEST_F(CanvasUITest, ADestroyedRootLeavesNoHandlerAndAContainerWithoutABusIsNoFailure) {
    Framework framework;
    ui->Initialize(framework.container, nullptr, "");
    // Destroyed without Cleanup, so the subscriptions have to go with the component. The framework
    // outlives it, which keeps the bus able to dispatch afterwards.
    Engine::Object::DestroyImmediate(host);
    host = nullptr;
    // Would call into the destroyed root if a handler were left.
    framework.DispatchAll();

    host = Engine::GameObject::Create("Gameplay");
    ui = host->AddComponent<CountingUI>();
    // A container with nothing bound: the start still succeeds, and the root is left without a
    // bus.
    auto started = ui->Initialize(std::make_shared<DependencyContainer>(), nullptr, "");
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_EQ(ui->eventManager(), nullptr);
    // Cleanup has to cope with there being no bus to unsubscribe from.
    ui->Cleanup();
}

} // namespace
