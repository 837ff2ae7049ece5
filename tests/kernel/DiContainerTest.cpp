#include "kernel/DiContainer.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Utilities.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DiContainerTest {

using namespace Brasswick::Core;

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// ---- Services ---------------------------------------------------------------

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
ENGINE_INTERFACE(IGreeter);

// Every role at once; the name tells instances apart in the trace.
class FullService : public IInitializable,
                    public ITickable,
                    public ILateTickable,
                    public IFixedTickable,
                    public IPausable,
                    public IDisposable {
public:
    std::string name = "full";
    // Left pending until the test completes it, when set.
    std::shared_ptr<Engine::TaskCompletionSource<void>> pendingInit;
    bool throwOnTick = false;
    bool throwOnDispose = false;

    Engine::Task<void> Initialize() override {
        Trace().push_back("init " + name);
        if (pendingInit)
            return pendingInit->Task();
        return Engine::Task<void>::CompletedTask();
    }
    void Tick() override {
        Trace().push_back("tick " + name);
        if (throwOnTick)
            throw std::runtime_error("tick failed");
    }
    void LateTick() override { Trace().push_back("late " + name); }
    void FixedTick() override { Trace().push_back("fixed " + name); }
    void Pause(bool pause) override { Trace().push_back(std::string(pause ? "pause " : "resume ") + name); }
    void Dispose() override {
        Trace().push_back("dispose " + name);
        if (throwOnDispose)
            throw std::runtime_error("dispose failed");
    }
};
ENGINE_CLASS(FullService, IInitializable, ITickable, ILateTickable, IFixedTickable, IPausable, IDisposable);

class FirstFull : public FullService {};
ENGINE_CLASS(FirstFull, FullService);
class SecondFull : public FullService {};
ENGINE_CLASS(SecondFull, FullService);
class ThirdFull : public FullService {};
ENGINE_CLASS(ThirdFull, FullService);

// Only life-cycle interfaces: nothing to key by interface.
class TickOnly : public ITickable {
public:
    void Tick() override { Trace().push_back("tick only"); }
};
ENGINE_CLASS(TickOnly, ITickable);

// Own-code chain RootBase <- MidBase <- Leaf (with an interface).
class RootBase {
public:
    virtual ~RootBase() = default;
};
ENGINE_CLASS(RootBase);
class MidBase : public RootBase {};
ENGINE_CLASS(MidBase, RootBase);
class Leaf : public MidBase, public IGreeter, public IDisposable {
public:
    std::string Greet() const override { return "leaf"; }
    void Dispose() override { Trace().push_back("dispose leaf"); }
};
ENGINE_CLASS(Leaf, MidBase, IGreeter, IDisposable);
class OtherLeaf : public RootBase {};
ENGINE_CLASS(OtherLeaf, RootBase);

class NeverBound {};
ENGINE_CLASS(NeverBound);

// Injection targets.
class InjectBase {
public:
    virtual ~InjectBase() = default;
    static void DeclareInjectedFields(InjectedFields<InjectBase>& fields) {
        INJECT_FIELD(fields, InjectBase, _visible);
        INJECT_PRIVATE_FIELD(fields, InjectBase, _hidden);
    }
    std::shared_ptr<IGreeter> visible() const { return _visible; }
    std::shared_ptr<IGreeter> hidden() const { return _hidden; }

protected:
    std::shared_ptr<IGreeter> _visible;

private:
    std::shared_ptr<IGreeter> _hidden;
};
ENGINE_CLASS(InjectBase);

class Consumer : public InjectBase {
public:
    static void DeclareInjectedFields(InjectedFields<Consumer>& fields) {
        INJECT_FIELD(fields, Consumer, leaf);
        INJECT_FIELD(fields, Consumer, missing);
        INJECT_FIELD(fields, Consumer, root);
    }
    std::shared_ptr<Leaf> leaf;
    NeverBound* missing = nullptr;
    std::shared_ptr<RootBase> root;
};
ENGINE_CLASS(Consumer, InjectBase);

// Services that need each other whatever their bind order.
class EarlyService;
class LateService {
public:
    static void DeclareInjectedFields(InjectedFields<LateService>& fields) { INJECT_FIELD(fields, LateService, early); }
    std::weak_ptr<EarlyService> early;
};
ENGINE_CLASS(LateService);
class EarlyService {
public:
    static void DeclareInjectedFields(InjectedFields<EarlyService>& fields) { INJECT_FIELD(fields, EarlyService, late); }
    std::shared_ptr<LateService> late;
};
ENGINE_CLASS(EarlyService);

// Two services that hold each other, as many bound services do.
class PingService;
class PongService {
public:
    static void DeclareInjectedFields(InjectedFields<PongService>& fields) { INJECT_FIELD(fields, PongService, ping); }
    std::shared_ptr<PingService> ping;
};
ENGINE_CLASS(PongService);
class PingService {
public:
    static void DeclareInjectedFields(InjectedFields<PingService>& fields) { INJECT_FIELD(fields, PingService, pong); }
    std::shared_ptr<PongService> pong;
};
ENGINE_CLASS(PingService);

// An engine-component service.
class TickingComponent : public Engine::ComponentImpl<TickingComponent, BaseBehaviour>, public ITickable {
public:
    void Tick() override { Trace().push_back("tick component " + label); }
    std::string label = "template";
};
ENGINE_CLASS(TickingComponent, BaseBehaviour, ITickable);

// Fields that follow an engine-component service's life.
class ComponentUser {
public:
    static void DeclareInjectedFields(InjectedFields<ComponentUser>& fields) {
        INJECT_FIELD(fields, ComponentUser, ticker);
        INJECT_FIELD(fields, ComponentUser, behaviour);
        INJECT_FIELD(fields, ComponentUser, plain);
    }
    Engine::Ref<TickingComponent> ticker;
    Engine::Ref<BaseBehaviour> behaviour;
    // A plain service has no scene object to follow.
    Engine::Ref<Leaf> plain;
};
ENGINE_CLASS(ComponentUser);

class OptionalUser {
public:
    static void DeclareInjectedFields(InjectedFields<OptionalUser>& fields) {
        fields.Inject("maybe", &OptionalUser::maybe, {.optional = true});
        INJECT_FIELD(fields, OptionalUser, leaf);
    }
    std::shared_ptr<NeverBound> maybe;
    std::shared_ptr<Leaf> leaf;
};
ENGINE_CLASS(OptionalUser);

class FailingInit : public IInitializable, public ITickable {
public:
    bool throwNow = true;
    std::shared_ptr<Engine::TaskCompletionSource<void>> later = std::make_shared<Engine::TaskCompletionSource<void>>();
    Engine::Task<void> Initialize() override {
        if (throwNow)
            throw std::runtime_error("no config");
        return later->Task();
    }
    void Tick() override { Trace().push_back("tick failing"); }
};
ENGINE_CLASS(FailingInit, IInitializable, ITickable);

// ---- Fixture ----------------------------------------------------------------

class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetStderrEnabled(false);
        _id = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            lines.push_back(text);
            if (level == Engine::LogLevel::Exception)
                ++exceptions;
            if (level == Engine::LogLevel::Error)
                ++errors;
        });
    }
    ~LogCapture() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    bool Has(const std::string& text) const {
        for (const std::string& line : lines)
            if (line == text)
                return true;
        return false;
    }
    bool Contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
    int exceptions = 0;
    int errors = 0;

private:
    int _id = 0;
};

class DiContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        Engine::Runtime::Instance().UseSteppedClock();
        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
    }
    void TearDown() override {
        Engine::Runtime::Instance().Shutdown();
        Trace().clear();
    }

    static void Step() { Engine::Runtime::Instance().Step(20); }

    static std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(Trace());
        return taken;
    }

    LogCapture log;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
};

template <class T>
std::string NameOf() {
    return std::string(Engine::Types::Of<T>().QualifiedName());
}

template <class F>
std::string ThrownMessage(F&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

// ---- Life cycle -------------------------------------------------------------

TEST_F(DiContainerTest, InitialisationsStartInBindOrderAndTicksWaitForAllOfThem) {
    auto a = container->Bind<FirstFull>();
    a->name = "a";
    a->pendingInit = std::make_shared<Engine::TaskCompletionSource<void>>();
    auto b = container->Bind<SecondFull>();
    b->name = "b";
    b->pendingInit = std::make_shared<Engine::TaskCompletionSource<void>>();

    Engine::Task<void> init = container->Initialize();
    // Both were started although the first has not finished.
    EXPECT_EQ(Take(), (std::vector<std::string>{"init a", "init b"}));

    b->pendingInit->SetResult();
    Step();
    EXPECT_FALSE(init.IsCompleted());
    EXPECT_FALSE(container->initialized());
    EXPECT_TRUE(Take().empty());

    a->pendingInit->SetResult();
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(container->initialized());
}

TEST_F(DiContainerTest, EachPassRunsOncePerFrameInBindOrder) {
    container->Bind<FirstFull>()->name = "a";
    container->Bind<TickOnly>();
    container->Bind<SecondFull>()->name = "b";
    container->Initialize();
    Take();

    Step(); // 20 ms: one fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"fixed a", "fixed b", "tick a", "tick only", "tick b", "late a",
                                                "late b"}));
}

TEST_F(DiContainerTest, AThrowingTickEndsOnlyTheRestOfThatFramesPass) {
    container->Bind<FirstFull>()->name = "a";
    auto b = container->Bind<SecondFull>();
    b->name = "b";
    b->throwOnTick = true;
    container->Bind<ThirdFull>()->name = "c";
    container->Initialize();
    Take();

    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"fixed a", "fixed b", "fixed c", "tick a", "tick b", "late a",
                                                "late b", "late c"}));
    EXPECT_EQ(log.exceptions, 1);

    b->throwOnTick = false;
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"fixed a", "fixed b", "fixed c", "tick a", "tick b", "tick c",
                                                "late a", "late b", "late c"}));
}

TEST_F(DiContainerTest, PauseReachesPausablesEvenBeforeInitialisation) {
    auto a = container->Bind<FirstFull>();
    a->name = "a";
    a->pendingInit = std::make_shared<Engine::TaskCompletionSource<void>>();
    container->Bind<SecondFull>()->name = "b";
    container->Initialize();
    Take();

    Engine::Runtime::Instance().SetPaused(true);
    Engine::Runtime::Instance().SetPaused(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"pause a", "pause b", "resume a", "resume b"}));
}

TEST_F(DiContainerTest, ServicesThatHoldEachOtherGoWithTheContainer) {
    std::weak_ptr<PingService> ping = container->Bind<PingService>();
    std::weak_ptr<PongService> pong = container->Bind<PongService>();
    container->ResolveDependencies(true);
    ASSERT_EQ(ping.lock()->pong, pong.lock());
    Engine::Object::DestroyImmediate(installer);
    EXPECT_TRUE(ping.expired());
    EXPECT_TRUE(pong.expired());
}

// An object whose quit hook runs after the container's: it still reaches the services, as the
// framework's last save at quit does.
class LateQuitter : public Engine::ComponentImpl<LateQuitter> {
public:
    void OnApplicationQuit() override {
        auto leaf = DiContainer::Resolve<Leaf>(false);
        Trace().push_back(std::string("late quit sees ") + (leaf ? leaf->Greet() : "nothing"));
    }
};

TEST_F(DiContainerTest, QuitThenDestructionDisposesEachServiceOnceInBindOrder) {
    container->Bind<FirstFull>()->name = "a";
    container->Bind<Leaf>();
    container->Bind<SecondFull>()->name = "b";
    container->Initialize();
    Engine::GameObject::Create("Later")->AddComponent<LateQuitter>();
    Take();

    Engine::Runtime::Instance().Shutdown(); // quit to every component, then destroys them
    EXPECT_EQ(Take(), (std::vector<std::string>{"dispose a", "dispose leaf", "dispose b", "late quit sees leaf"}));
    EXPECT_EQ(DiContainer::Instance(), nullptr);
}

// A failed disposal pass is taken up again at destruction after the failed
// service, so nothing is disposed twice.
TEST_F(DiContainerTest, ADisposeThatThrowsDoesNotDisposeAnyServiceTwice) {
    auto a = container->Bind<FirstFull>();
    a->name = "a";
    a->throwOnDispose = true;
    container->Bind<SecondFull>()->name = "b";
    container->Initialize();
    Take();

    EXPECT_THROW(container->Dispose(), std::runtime_error);
    EXPECT_EQ(Take(), (std::vector<std::string>{"dispose a"}));
    EXPECT_EQ(DiContainer::Instance(), container);
    EXPECT_NE(DiContainer::Resolve<FirstFull>(false), nullptr);

    Engine::Object::DestroyImmediate(installer);
    EXPECT_EQ(Take(), (std::vector<std::string>{"dispose b"}));
    EXPECT_EQ(DiContainer::Instance(), nullptr);
}

TEST_F(DiContainerTest, ASecondBindOfATypeKeepsTheFirstObjectInEveryRole) {
    auto first = container->Bind<FirstFull>();
    first->name = "first";
    auto second = container->Bind<FirstFull>();
    second->name = "second";
    EXPECT_EQ(DiContainer::Resolve<FirstFull>(), second);

    container->Initialize();
    Step();
    container->Dispose();
    EXPECT_EQ(Take(), (std::vector<std::string>{"init first", "init second", "fixed first", "fixed second",
                                                "tick first", "tick second", "late first", "late second",
                                                "dispose first", "dispose second"}));
}

// The initialisation failure is reported instead of leaving the services silently idle.
TEST_F(DiContainerTest, AFailedInitialisationIsLoggedAndNothingTicks) {
    for (bool throwNow : {true, false}) {
        SCOPED_TRACE(throwNow ? "throws when called" : "its task fails");
        auto failing = container->Bind<FailingInit>();
        failing->throwNow = throwNow;
        container->Bind<FirstFull>()->name = "a";
        int errorsBefore = log.errors;

        Engine::Task<void> init = container->Initialize();
        if (!throwNow)
            failing->later->SetException(std::make_exception_ptr(std::runtime_error("no config")));
        EXPECT_TRUE(init.IsFaulted());
        EXPECT_FALSE(container->initialized());
        EXPECT_NE(container->initializationError(), nullptr);
        EXPECT_EQ(log.errors, errorsBefore + 1);
        EXPECT_TRUE(log.Contains("[DiContainer] Initialize of " + NameOf<FailingInit>() + " failed (no config)"));

        Take();
        Step();
        EXPECT_TRUE(Take().empty());
        container->Dispose();
        Engine::Runtime::Instance().Shutdown();
        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
    }
    // Read by this test, so the task machinery adds no unobserved-failure report.
    EXPECT_EQ(log.exceptions, 0);
}

// ---- Lookup -----------------------------------------------------------------

TEST_F(DiContainerTest, InterfaceAndBaseClassKeysNameTheSameObject) {
    auto leaf = container->Bind<Leaf>(true, true);
    EXPECT_EQ(DiContainer::Resolve<Leaf>(), leaf);
    EXPECT_EQ(DiContainer::Resolve<MidBase>().get(), static_cast<MidBase*>(leaf.get()));
    EXPECT_EQ(DiContainer::Resolve<RootBase>().get(), static_cast<RootBase*>(leaf.get()));
    ASSERT_NE(DiContainer::Resolve<IGreeter>(), nullptr);
    EXPECT_EQ(DiContainer::Resolve<IGreeter>()->Greet(), "leaf");
    // Life-cycle roles are never keys.
    EXPECT_EQ(DiContainer::Resolve<IDisposable>(false), nullptr);
    EXPECT_TRUE(log.Has("[DiContainer] Error resolving the dependency type " + NameOf<IDisposable>()));

    // A later bind takes over the base class it shares; the rest stay.
    auto other = container->Bind<OtherLeaf>(false, true);
    EXPECT_EQ(DiContainer::Resolve<RootBase>().get(), static_cast<RootBase*>(other.get()));
    EXPECT_EQ(DiContainer::Resolve<MidBase>().get(), static_cast<MidBase*>(leaf.get()));
}

TEST_F(DiContainerTest, KeysAreOnlyWhatTheBindAskedFor) {
    auto leaf = container->Bind<Leaf>();
    EXPECT_EQ(DiContainer::Resolve<Leaf>(), leaf);
    EXPECT_EQ(DiContainer::Resolve<MidBase>(false), nullptr);
    EXPECT_EQ(DiContainer::Resolve<IGreeter>(false), nullptr);
    EXPECT_EQ(ThrownMessage([] { DiContainer::Resolve<IGreeter>(true); }),
              "[DiContainer] Error resolving the dependency type " + NameOf<IGreeter>());
}

TEST_F(DiContainerTest, OnlyLifeCycleInterfacesGiveTheWarningAndTheOwnKey) {
    auto tick = container->Bind<TickOnly>(true, false);
    EXPECT_TRUE(log.Has("[DiContainer] Called BindInterfaceAndSelf for type " + NameOf<TickOnly>() +
                        " but no interfaces were found"));
    EXPECT_EQ(DiContainer::Resolve<TickOnly>(), tick);
}

TEST_F(DiContainerTest, ResolveWithoutALiveContainer) {
    container->Bind<Leaf>();
    container->Dispose();
    EXPECT_EQ(DiContainer::Resolve<Leaf>(false), nullptr);
    EXPECT_TRUE(log.Has("[DiContainer] Failed to resolve, DiContainer is null"));
    EXPECT_EQ(ThrownMessage([] { DiContainer::Resolve<Leaf>(true); }), "[DiContainer] The instance doesn't exist.");

    Consumer consumer;
    Utilities::ResolveDependencies(&consumer, false);
    EXPECT_TRUE(log.Has("Dependency instance is null"));
    EXPECT_EQ(ThrownMessage([&] { Utilities::ResolveDependencies(&consumer, true); }),
              "[DiContainer] The instance doesn't exist.");
}

TEST_F(DiContainerTest, ALaterContainerTakesTheSlotAndKeepsItWhenTheOldOneGoes) {
    auto* later = Engine::GameObject::Create("Later")->AddComponent<DiContainer>();
    EXPECT_EQ(DiContainer::Instance(), later);
    container->Dispose();
    EXPECT_EQ(DiContainer::Instance(), later);
}

// ---- Injection --------------------------------------------------------------

TEST_F(DiContainerTest, FieldInjectionLogsMissingBindingsAndFillsTheRest) {
    auto leaf = container->Bind<Leaf>(true, true);
    Consumer consumer;
    Utilities::ResolveDependencies(&consumer, false);

    EXPECT_EQ(consumer.leaf, leaf);
    EXPECT_EQ(consumer.visible().get(), static_cast<IGreeter*>(leaf.get()));
    EXPECT_EQ(consumer.root.get(), static_cast<RootBase*>(leaf.get()));
    EXPECT_EQ(consumer.missing, nullptr);
    EXPECT_TRUE(log.Has("Couldn't resolve dependencies for " + NameOf<NeverBound>()));
    // A private field of the base class is not seen from the derived object...
    EXPECT_EQ(consumer.hidden(), nullptr);

    // ...but is filled in an object of the class that declares it.
    InjectBase base;
    Utilities::ResolveDependencies(&base, true);
    EXPECT_EQ(base.hidden().get(), static_cast<IGreeter*>(leaf.get()));
}

TEST_F(DiContainerTest, StrictInjectionStopsAtTheFirstMissingBinding) {
    container->Bind<Leaf>(true, true);
    Consumer consumer;
    // Seen through its base: injection works on the whole object.
    InjectBase* asBase = &consumer;
    EXPECT_EQ(ThrownMessage([&] { Utilities::ResolveDependencies(asBase, true); }),
              "[DiContainer] Error resolving the dependency type " + NameOf<NeverBound>());
    EXPECT_NE(consumer.visible(), nullptr);
    EXPECT_NE(consumer.leaf, nullptr);
    EXPECT_EQ(consumer.root, nullptr); // after the missing one
}

TEST_F(DiContainerTest, ABaseClassFieldNeedsAnAddSubClassesBind) {
    container->Bind<Leaf>(true, false);
    Consumer consumer;
    Utilities::ResolveDependencies(&consumer, false);
    EXPECT_EQ(consumer.root, nullptr);
    EXPECT_TRUE(log.Has("Couldn't resolve dependencies for " + NameOf<RootBase>()));
}

TEST_F(DiContainerTest, InjectingTheTableLinksServicesWhateverTheirBindOrder) {
    auto early = container->Bind<EarlyService>();
    auto late = container->Bind<LateService>();
    container->ResolveDependencies(false);
    EXPECT_EQ(early->late, late);
    EXPECT_EQ(late->early.lock(), early);
}

TEST_F(DiContainerTest, AMissingOptionalDependencyIsLeftEmptySilently) {
    auto leaf = container->Bind<Leaf>();
    for (bool logError : {false, true}) {
        log.lines.clear();
        OptionalUser user;
        EXPECT_NO_THROW(Utilities::ResolveDependencies(&user, logError)) << logError;
        EXPECT_EQ(user.maybe, nullptr);
        EXPECT_EQ(user.leaf, leaf) << "the field after the optional one";
        EXPECT_FALSE(log.Contains(NameOf<NeverBound>())) << logError;
    }
    // A missing required one is still reported.
    container->UnBind<Leaf>();
    OptionalUser user;
    Utilities::ResolveDependencies(&user, false);
    EXPECT_TRUE(log.Has("Couldn't resolve dependencies for " + NameOf<Leaf>()));
    EXPECT_EQ(ThrownMessage([&] { Utilities::ResolveDependencies(&user, true); }),
              "[DiContainer] Error resolving the dependency type " + NameOf<Leaf>());
}

// ---- Engine-component services ----------------------------------------------

TEST_F(DiContainerTest, BindFromTemplateClonesUnderTheContainerAndTicksTheClone) {
    EXPECT_EQ(container->BindFromTemplate<TickingComponent>(nullptr), nullptr);
    EXPECT_FALSE(container->IsBound(Engine::Types::Of<TickingComponent>()));

    std::unique_ptr<Engine::GameObject> prefab = Engine::GameObject::CreateDetached("TickerTemplate");
    prefab->AddComponent<TickingComponent>()->label = "clone";
    TickingComponent* clone =
        container->BindFromTemplate(prefab->GetComponent<TickingComponent>(), nullptr, false, true, true);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform()->parent(), installer->transform());
    EXPECT_EQ(DiContainer::Resolve<TickingComponent>().get(), clone);
    EXPECT_EQ(DiContainer::Resolve<BaseBehaviour>().get(), static_cast<BaseBehaviour*>(clone));

    auto* added = container->BindFromNewObject<TickingComponent>();
    added->label = "added";
    EXPECT_EQ(added->gameObject(), installer);
    EXPECT_EQ(DiContainer::Resolve<TickingComponent>().get(), added);
    // BindFromNewObject adds no base-class keys.
    EXPECT_EQ(DiContainer::Resolve<BaseBehaviour>().get(), static_cast<BaseBehaviour*>(clone));

    container->Initialize();
    Take();
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"tick component clone", "tick component added"}));

    // A destroyed component service reads as absent and is no longer ticked.
    Engine::Object::DestroyImmediate(clone->gameObject());
    EXPECT_EQ(DiContainer::Resolve<BaseBehaviour>(), nullptr);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"tick component added"}));
}

TEST_F(DiContainerTest, RefFieldsOfAComponentServiceReadAsNullOnceItIsDestroyed) {
    std::unique_ptr<Engine::GameObject> prefab = Engine::GameObject::CreateDetached("TickerTemplate");
    prefab->AddComponent<TickingComponent>();
    TickingComponent* clone =
        container->BindFromTemplate(prefab->GetComponent<TickingComponent>(), nullptr, false, false, true);
    container->Bind<Leaf>();
    ComponentUser user;
    Utilities::ResolveDependencies(&user, false);

    EXPECT_EQ(user.ticker.Get(), clone);
    EXPECT_EQ(user.behaviour.Get(), static_cast<BaseBehaviour*>(clone));
    EXPECT_EQ(user.plain.Get(), nullptr);
    EXPECT_TRUE(log.Contains("a Ref field needs an engine object"));

    Engine::Object::DestroyImmediate(clone->gameObject());
    EXPECT_EQ(user.ticker.Get(), nullptr);
    EXPECT_EQ(user.behaviour.Get(), nullptr);
    EXPECT_TRUE(user.ticker.IsDestroyed());
}

} // namespace DiContainerTest
