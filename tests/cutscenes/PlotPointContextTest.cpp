// The framework context with the plot-point engine: what binding adds, what unbinding takes
// away, and that a new bind makes new plot-point services.
#include "cutscenes/plotpoint/PlotPointData.h"
#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/Exceptions.h"
#include "cutscenes/plotpoint/PlotPointContext.h"
#include "idle/TicworkLog.h"
#include "tests/idle/FrameworkSceneSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using namespace Ticwork;
using namespace Ticwork::PlotPoint;

// Passes every call on and writes down which types got a blueprint.
class CountingPools : public IEventPools {
public:
    // Shares ownership of the wrapped pools, so they live at least as long as this wrapper.
    explicit CountingPools(std::shared_ptr<IEventPools> pools) : pools(std::move(pools)) {}
    using IEventPools::AddEventToPool;
    using IEventPools::GetEventFromPool;
    void AddEventToPool(Engine::TypeId type, Blueprint blueprint) override {
        // Keeps duplicates and the order of registration; the test below relies on both.
        types.push_back(type);
        pools->AddEventToPool(type, std::move(blueprint));
    }
    std::shared_ptr<IEvent> GetEventFromPool(Engine::TypeId type) override { return pools->GetEventFromPool(type); }
    bool ReturnEventToPool(const std::shared_ptr<IEvent>& event) override { return pools->ReturnEventToPool(event); }
    void ResetPools() override { pools->ResetPools(); }
    std::shared_ptr<IEventPools> pools;
    std::vector<Engine::TypeId> types;
};

class CountingContext : public Engine::ComponentImpl<CountingContext, Tools::Common::PlotPointContext> {
public:
    void CreateServices() override {
        // The base call has to come first because it provides the pools that are wrapped here.
        // From then on, whatever registers through _eventPools passes the counter, while a
        // blueprint added during the base call itself would not be listed.
        PlotPointContext::CreateServices();
        counting = std::make_shared<CountingPools>(_eventPools);
        _eventPools = counting;
    }
    std::filesystem::path folder;
    std::shared_ptr<CountingPools> counting;

protected:
    // Read from a field, so the folder must be set before the context is bound.
    std::filesystem::path saveFolder() const override { return folder; }
};

class PlotPointContextTest : public ::testing::Test {
protected:
    // Stops short of binding, so that each test decides when Bind runs; the save folder is already
    // in place by then.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        host = Engine::GameObject::Create("Ticwork");
        host->AddComponent<EngineEventListener>();
        context = host->AddComponent<CountingContext>();
        folder = FrameworkSceneSupport::MakeTempFolder("plotpoints");
        context->folder = folder;
    }
    // Each test unbinds its own context before it ends. The folder goes last, after the runtime
    // has shut down, and the error code keeps a failed removal from throwing.
    void TearDown() override {
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    Engine::GameObject* host = nullptr;
    CountingContext* context = nullptr;
};

TEST_F(PlotPointContextTest, BindingAddsTheTwoServicesAndTheBlueprintsOfTheSevenEvents) {
    context->Bind();
    std::shared_ptr<IDependencyContainer> container = context->dependencyContainer();
    std::shared_ptr<IPlotPointDataProvider> store = container->Resolve<IPlotPointDataProvider>();
    std::shared_ptr<IPlotPointManager> manager = container->Resolve<IPlotPointManager>();
    ASSERT_TRUE(store);
    ASSERT_TRUE(manager);
    // The list and the set built from it must both hold 68: a type registered twice would leave
    // the set smaller than the list.
    EXPECT_EQ(context->counting->types.size(), 68u);
    const std::set<Engine::TypeId> distinct(context->counting->types.begin(), context->counting->types.end());
    EXPECT_EQ(distinct.size(), 68u) << "no framework type is registered again";
    // The last seven of the 68 are compared in order, so the 61 before them were registered
    // earlier and the plot-point events come after them.
    const std::vector<Engine::TypeId> last(context->counting->types.end() - 7, context->counting->types.end());
    EXPECT_EQ(last, (std::vector<Engine::TypeId>{
                        Engine::Types::Of<PlotPointSequenceQueuedEvent>(), Engine::Types::Of<PlotPointSequenceStartedEvent>(),
                        Engine::Types::Of<PlotPointSequenceProgressEvent>(), Engine::Types::Of<PlotPointSequenceEndedEvent>(),
                        Engine::Types::Of<PlotPointSetPlaybackAvailabilityEvent>(),
                        Engine::Types::Of<PlotPointPlaybackAvailabilityChangedEvent>(),
                        Engine::Types::Of<PlotPointDataAddedEvent>()}));
    auto events = container->Resolve<IEventManager>();
    // A non-null result shows that the blueprint can really produce an event, not merely that its
    // type was listed.
    EXPECT_TRUE(events->Get<PlotPointSequenceEndedEvent>());
    EXPECT_TRUE(events->Get<PlotPointDataAddedEvent>());

    // The manager was loaded: a data load reaches it.
    auto collection = std::make_shared<PlotPointSequenceCollectionData>("c");
    store->AddData<IPlotPointSequenceCollectionData>(collection);
    // Adding the record and announcing it are separate calls. The manager is checked straight
    // afterwards without stepping the clock, so the announcement has to be handled synchronously.
    store->SendDataAddedEvent();
    auto* concrete = dynamic_cast<PlotPointManager*>(manager.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->sequenceCollections().size(), 1u);
    context->UnBind();
}

TEST_F(PlotPointContextTest, UnbindingRemovesBothAndABindMakesThemAnew) {
    context->Bind();
    std::shared_ptr<IDependencyContainer> container = context->dependencyContainer();
    // The first store and manager are held for the whole test. Their addresses therefore cannot be
    // reused by the new ones, which gives the inequality checks below their meaning.
    std::shared_ptr<IPlotPointDataProvider> firstStore = container->Resolve<IPlotPointDataProvider>();
    std::shared_ptr<IPlotPointManager> firstManager = container->Resolve<IPlotPointManager>();
    context->UnBind();
    // A removed service makes Resolve throw rather than return null. The same container object is
    // asked again after the second bind.
    EXPECT_THROW(container->Resolve<IPlotPointDataProvider>(), KeyNotFoundException);
    EXPECT_THROW(container->Resolve<IPlotPointManager>(), KeyNotFoundException);

    context->Bind();
    EXPECT_NE(container->Resolve<IPlotPointDataProvider>(), firstStore);
    EXPECT_NE(container->Resolve<IPlotPointManager>(), firstManager);
    context->UnBind();
}

} // namespace
