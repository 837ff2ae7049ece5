/*
 * Checks the event bus and its pools: where events come from, which handlers run in what order,
 * and when an event goes back. A dispatch applies a command first, then calls the global handlers
 * and after them those of the named instance, and finally returns the event to the pool of its
 * actual class. The test events and listeners write each step into one shared trace, and most
 * tests compare that trace as a whole. The trace and the log are shared by the whole process, so
 * the fixture resets both around every test.
 */
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "idle/TicworkLog.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace EventBusTest {

using namespace Ticwork;

// Everything observable about a dispatch, in order.
std::vector<std::string>& Trace() {
    // A function-local static gives events and listeners one list to write to, so the order of
    // steps across different objects can be compared.
    static std::vector<std::string> trace;
    return trace;
}

class PingEvent : public IEvent {
public:
    PingEvent() : _typesToDispatchAs(EventTypes<PingEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    // Records the value before resetting it, so a trace entry such as "returned ping 3" shows what
    // the event carried. After the reset the next taker finds 0.
    void OnReturnToPool() override {
        Trace().push_back("returned ping " + std::to_string(value));
        value = 0;
    }
    void Initialize(int v) { value = v; }
    int value = 0;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PingEvent, IEvent);

// A notification others derive from, and one dispatched as itself and as it.
class NoticeEvent : public IEvent {
public:
    NoticeEvent() : _typesToDispatchAs(EventTypes<NoticeEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    // Leaves no trace entry, unlike the ping and spend events, so the return of a notice is
    // invisible in the expected traces.
    void OnReturnToPool() override { text.clear(); }
    std::string text;

protected:
    // Protected so that a derived event can replace the list with its own.
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(NoticeEvent, IEvent);

// The padding base puts the notice at a non-zero offset inside the object.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
ENGINE_CLASS(Padding);

// Runs after the NoticeEvent constructor has filled the list with its own type, and overwrites it
// with both types. The order in the list is the order in which handlers are called: those of
// UpgradeNoticeEvent before those of NoticeEvent.
class UpgradeNoticeEvent : public Padding, public NoticeEvent {
public:
    UpgradeNoticeEvent() { _typesToDispatchAs = EventTypes<UpgradeNoticeEvent, NoticeEvent>(); }
};
ENGINE_CLASS(UpgradeNoticeEvent, Padding, NoticeEvent);

// A command: the bus applies it before any handler runs.
class SpendPlayerEvent : public IPlayerStateEvent {
public:
    SpendPlayerEvent() : _typesToDispatchAs(EventTypes<SpendPlayerEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override { Trace().push_back("returned spend"); }
    // Writes its entry before it may throw, so a failed apply still shows as "apply" in the trace.
    void Apply() override {
        Trace().push_back("apply");
        if (failApply)
            throw std::runtime_error("apply failed");
    }
    bool failApply = false;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(SpendPlayerEvent, IPlayerStateEvent);

// Derives from an event that has a pool but gets none itself, which shows that pools are found by
// exact class and not through a base.
class NeverRegisteredEvent : public PingEvent {};
ENGINE_CLASS(NeverRegisteredEvent, PingEvent);

// An entity seen through an interface at another address than its class.
class IEntity {
public:
    virtual ~IEntity() = default;
};
ENGINE_INTERFACE(IEntity);
// Padding comes first, so the IEntity part does not start at the object's own address, and the two
// pointers differ.
class Entity : public Padding, public IEntity {};
ENGINE_CLASS(Entity, Padding, IEntity);

// Each entry starts with the listener's name, so a trace shows who was called as well as with
// what. Delegates hold the listener's address, so a listener must outlive the dispatches that may
// reach it.
struct Listener {
    std::string name;
    void OnPing(PingEvent& e) { Trace().push_back(name + " ping " + std::to_string(e.value)); }
    void OnNotice(NoticeEvent& e) { Trace().push_back(name + " notice " + e.text); }
    void OnUpgrade(UpgradeNoticeEvent& e) { Trace().push_back(name + " upgrade " + e.NoticeEvent::text); }
    void OnSpend(SpendPlayerEvent&) { Trace().push_back(name + " spend"); }
};

// Keeps warnings and exceptions apart; whatever else is logged falls through to NullLogger.
class RecordingLogger : public NullLogger {
public:
    void LogWarning(std::string_view message) override { warnings.emplace_back(message); }
    void LogException(const std::exception& exception) override { exceptions.emplace_back(exception.what()); }
    std::vector<std::string> warnings;
    std::vector<std::string> exceptions;
};

// The bus is built from pools, so pools must be declared before it.
class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        TicworkLog::RegisterLogger(logger);
        // One registration per event type with the default blueprint. A test that registers a type
        // again is therefore replacing a blueprint.
        pools->AddEventToPool<PingEvent>();
        pools->AddEventToPool<NoticeEvent>();
        pools->AddEventToPool<UpgradeNoticeEvent>();
        pools->AddEventToPool<SpendPlayerEvent>();
    }
    void TearDown() override {
        TicworkLog::Cleanup();
        Trace().clear();
    }

    template <class T>
    size_t Idle() const {
        return pools->IdleCount(Engine::Types::Of<T>());
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // Each queue is filled with two events at registration and again on cleanup. The idle counts
    // in the tests start from this 2.
    std::shared_ptr<EventPools> pools = std::make_shared<EventPools>(2);
    EventManager bus{pools};
    Listener first{"first"};
    Listener second{"second"};
};

TEST_F(EventBusTest, PoolsAreFirstInFirstOutAndGrowWhenEmpty) {
    int made = 0;
    // Counts how often the blueprint runs: twice at once to fill the queue, then once more for the
    // third Get, which finds the queue empty.
    pools->AddEventToPool<PingEvent>([&made] {
        ++made;
        return std::make_shared<PingEvent>();
    });
    EXPECT_EQ(made, 2);
    EXPECT_EQ(Idle<PingEvent>(), 2u);

    auto e1 = bus.Get<PingEvent>();
    auto e2 = bus.Get<PingEvent>();
    auto e3 = bus.Get<PingEvent>();
    EXPECT_NE(e1, e2);
    EXPECT_NE(e2, e3);
    EXPECT_EQ(made, 3);

    // A dispatched event goes to the back of the queue.
    bus.Dispatch(e1);
    // The queue was empty, so it now holds e1 and then e2, and the next two calls to Get hand them
    // out in that order.
    bus.Dispatch(e2);
    EXPECT_EQ(bus.Get<PingEvent>(), e1);
    EXPECT_EQ(bus.Get<PingEvent>(), e2);
}

TEST_F(EventBusTest, AnUnregisteredTypeHasNoEvents) {
    EXPECT_EQ(bus.Get<NeverRegisteredEvent>(), nullptr);
    // Its events are dropped when returned.
    EXPECT_FALSE(pools->ReturnEventToPool(std::make_shared<NeverRegisteredEvent>()));
}

TEST_F(EventBusTest, EventsGoBackToThePoolOfTheirActualClass) {
    // The static type is the base, while the object is an UpgradeNoticeEvent. Taking it leaves one
    // idle, and the dispatch brings that queue back to 2 without touching the queue of
    // NoticeEvent.
    std::shared_ptr<NoticeEvent> asBase = bus.Get<UpgradeNoticeEvent>();
    ASSERT_EQ(Idle<UpgradeNoticeEvent>(), 1u);
    bus.Dispatch(asBase);
    EXPECT_EQ(Idle<UpgradeNoticeEvent>(), 2u);
    EXPECT_EQ(Idle<NoticeEvent>(), 2u);
}

// However an event was made, it goes home to the queue of its actual class,
// and a command is applied whatever type it was taken and dispatched as.
TEST_F(EventBusTest, EventsFromEveryKindOfBlueprintGoHomeAndCommandsAreApplied) {
    // A blueprint registered for a base that makes a derived class.
    pools->AddEventToPool<NoticeEvent>([] { return std::make_shared<UpgradeNoticeEvent>(); });
    std::shared_ptr<NoticeEvent> derived = bus.Get<NoticeEvent>();
    ASSERT_NE(std::dynamic_pointer_cast<UpgradeNoticeEvent>(derived), nullptr);
    bus.Dispatch(derived);
    // Registration put two derived events into the queue of NoticeEvent. One was taken and went
    // home to the queue of its own class, so this queue falls to 1 and the other rises from 2 to
    // 3.
    EXPECT_EQ(Idle<NoticeEvent>(), 1u);
    EXPECT_EQ(Idle<UpgradeNoticeEvent>(), 3u);

    // An event made outside the pools.
    bus.Dispatch(std::make_shared<PingEvent>());
    // The two pooled events plus the one made outside: returning an event can grow a queue beyond
    // its starting size.
    EXPECT_EQ(Idle<PingEvent>(), 3u);

    // A command from its own typed pool, then one made outside, both taken as IEvent.
    Trace().clear();
    std::shared_ptr<IEvent> pooled = bus.Get<SpendPlayerEvent>();
    bus.Dispatch(pooled);
    std::shared_ptr<IEvent> outside = std::make_shared<SpendPlayerEvent>();
    bus.Dispatch(outside);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"apply", "returned spend", "apply", "returned spend"}));
    // Taking the pooled command and returning it goes from 2 to 1 and back to 2, and the one made
    // outside makes 3.
    EXPECT_EQ(Idle<SpendPlayerEvent>(), 3u);
}

TEST_F(EventBusTest, ABlueprintOfAnotherClassIsAnInvalidCast) {
    // Registering the mismatched blueprint does not throw; the wrong class comes to light when an
    // event is taken as a PingEvent.
    pools->AddEventToPool<PingEvent>([] { return std::make_shared<NoticeEvent>(); });
    EXPECT_THROW(bus.Get<PingEvent>(), InvalidCastException);
}

TEST_F(EventBusTest, ReplacingABlueprintWarnsAndRefillsTheQueue) {
    // Held until the end, so its address cannot be reused and the last comparison really tells old
    // from new.
    auto old = bus.Get<PingEvent>();
    int made = 0;
    pools->AddEventToPool<PingEvent>([&made] {
        ++made;
        return std::make_shared<PingEvent>();
    });
    ASSERT_EQ(logger->warnings.size(), 1u);
    EXPECT_EQ(logger->warnings[0], "Replacing blueprint method for event type: EventBusTest::PingEvent");
    EXPECT_EQ(made, 2);
    // Two and not three: the idle event left from the former blueprint was discarded, not kept
    // beside the new ones.
    EXPECT_EQ(Idle<PingEvent>(), 2u);
    EXPECT_NE(bus.Get<PingEvent>(), old);
}

TEST_F(EventBusTest, DispatchAppliesThenCallsGlobalThenInstanceHandlersThenReturns) {
    Entity entity;
    // The instance handler is subscribed first on purpose. The global one still runs before it, so
    // the order depends on the kind of subscription and not on its age.
    bus.Subscribe<SpendPlayerEvent>(Engine::MakeDelegate(&second, &Listener::OnSpend), &entity);
    bus.Subscribe<SpendPlayerEvent>(Engine::MakeDelegate(&first, &Listener::OnSpend));

    bus.Dispatch(bus.Get<SpendPlayerEvent>(), &entity);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"apply", "first spend", "second spend", "returned spend"}));
}

TEST_F(EventBusTest, ACommandWithoutSubscribersIsStillAppliedAndReturned) {
    auto command = bus.Get<SpendPlayerEvent>();
    bus.Dispatch(command);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"apply", "returned spend"}));
    // One of two was taken, so a count of 2 shows that the command came back although nobody
    // listened.
    EXPECT_EQ(Idle<SpendPlayerEvent>(), 2u);
}

TEST_F(EventBusTest, OwnTypeHandlersRunBeforeBaseTypeHandlersForEachTable) {
    Entity entity;
    // The base type is subscribed before the derived one in both tables, so the expected order can
    // only come from the event's own type list.
    bus.Subscribe<NoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnNotice));
    bus.Subscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnUpgrade));
    bus.Subscribe<NoticeEvent>(Engine::MakeDelegate(&second, &Listener::OnNotice), &entity);
    bus.Subscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(&second, &Listener::OnUpgrade), &entity);

    auto upgrade = bus.Get<UpgradeNoticeEvent>();
    // Set through the qualified name, as the Listener handlers read it, to name the NoticeEvent
    // part of an object with two bases.
    upgrade->NoticeEvent::text = "x";
    bus.Dispatch(upgrade, &entity);
    // The base handler reads the notice through its own subobject.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first upgrade x", "first notice x", "second upgrade x",
                                                 "second notice x"}));
}

// A handler is called only when its type is the dispatched static type or a base of it.
TEST_F(EventBusTest, HandlersOfTypesThatDoNotAcceptTheStaticTypeAreSkipped) {
    bus.Subscribe<NoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnNotice));
    bus.Subscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnUpgrade));

    std::shared_ptr<NoticeEvent> asBase = bus.Get<UpgradeNoticeEvent>();
    asBase->text = "y";
    // Dispatched as a NoticeEvent. The handler for UpgradeNoticeEvent is skipped although the
    // object is one, because the static type given to Dispatch decides.
    bus.Dispatch(asBase);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first notice y"}));
}

// An entity that knows its owner, as the game's entities do.
class SharedEntity : public Entity, public std::enable_shared_from_this<SharedEntity> {};
ENGINE_CLASS(SharedEntity, Entity);

// Entities built one after another in the same storage, so a freed one's
// address is certainly the next one's.
class ReusedStorage {
public:
    template <class E>
    std::shared_ptr<E> Make() {
        static_assert(sizeof(E) <= sizeof(_bytes));
        // The deleter runs the destructor and frees nothing, since the bytes belong to this
        // object. The shared_ptr constructor also sets up the entity's shared_from_this.
        return std::shared_ptr<E>(new (_bytes) E, [](E* entity) { entity->~E(); });
    }

private:
    alignas(std::max_align_t) unsigned char _bytes[64];
};

TEST_F(EventBusTest, AnEntityFreedWithoutUnsubscribingTakesItsHandlersAlong) {
    struct Case {
        const char* name;
        // How the subscription and the dispatch name the entity.
        bool bySharedPointer;
    };
    for (const Case& c : {Case{"shared pointer", true}, Case{"raw pointer of an owned entity", false}}) {
        SCOPED_TRACE(c.name);
        Trace().clear();
        ReusedStorage storage;
        // Names the same entity by its shared pointer or by its raw address, so that both ways go
        // through identical steps.
        auto instanceOf = [&](const std::shared_ptr<SharedEntity>& entity) {
            return c.bySharedPointer ? EventInstance(entity) : EventInstance(entity.get());
        };
        std::shared_ptr<SharedEntity> freed = storage.Make<SharedEntity>();
        bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing), instanceOf(freed));
        // Destroys the entity while its subscription is still in place, which is the situation
        // under test.
        freed.reset();

        std::shared_ptr<SharedEntity> next = storage.Make<SharedEntity>();
        // The new entity has the address of the freed one, but must not inherit its handler. The
        // return of the ping is all that is traced.
        bus.Dispatch(bus.Get<PingEvent>(), instanceOf(next));
        EXPECT_EQ(Trace(), (std::vector<std::string>{"returned ping 0"}));

        // The newcomer's own subscriptions work, and start empty.
        Trace().clear();
        bus.Subscribe<PingEvent>(Engine::MakeDelegate(&second, &Listener::OnPing), instanceOf(next));
        auto ping = bus.Get<PingEvent>();
        ping->Initialize(3);
        bus.Dispatch(ping, instanceOf(next));
        EXPECT_EQ(Trace(), (std::vector<std::string>{"second ping 3", "returned ping 3"}));
        // Clears the newcomer's handlers before the next case, whose storage may lie at the same
        // address.
        bus.UnsubscribeAll(instanceOf(next));
    }
}

TEST_F(EventBusTest, UnsubscribeAllDropsEveryTypeOfOneInstanceOnly) {
    Entity mine;
    Entity other;
    // Two event types for one instance and one for another, so the call below has to drop both of
    // the first and leave the second alone.
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing), &mine);
    bus.Subscribe<NoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnNotice), &mine);
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&second, &Listener::OnPing), &other);
    bus.UnsubscribeAll(&mine);

    // The three dispatches give three entries: the return of the first ping, nothing for the
    // notice, whose return is not traced, then the handler and return of the last ping.
    bus.Dispatch(bus.Get<PingEvent>(), &mine);
    bus.Dispatch(bus.Get<NoticeEvent>(), &mine);
    bus.Dispatch(bus.Get<PingEvent>(), &other);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"returned ping 0", "second ping 0", "returned ping 0"}));
}

TEST_F(EventBusTest, InstanceHandlersHearOnlyTheirInstanceWhateverPointerNamesIt) {
    Entity mine;
    Entity other;
    const IEntity* asInterface = &mine;
    // Makes sure the two pointers really differ; otherwise the rest would pass without testing
    // anything.
    ASSERT_NE(static_cast<const void*>(asInterface), static_cast<const void*>(&mine));
    // Subscribed through the interface pointer and dispatched below with the object's own address.
    // Both have to lead to the same instance.
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing), asInterface);
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&second, &Listener::OnPing), &other);

    auto ping = bus.Get<PingEvent>();
    ping->Initialize(7);
    bus.Dispatch(ping, &mine);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first ping 7", "returned ping 7"}));

    Trace().clear();
    // The pointers swap roles: what was subscribed through the interface is removed through the
    // object, then dispatched through the interface.
    bus.Unsubscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing), &mine);
    bus.Dispatch(bus.Get<PingEvent>(), asInterface);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"returned ping 0"}));
}

TEST_F(EventBusTest, DuplicatesRunTwiceAndUnsubscribeRemovesOne) {
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing));
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&second, &Listener::OnPing));
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing));
    Listener stranger{"stranger"};
    // Unsubscribing a delegate that was not subscribed changes nothing. The same method on another
    // listener is a different delegate.
    bus.Unsubscribe<PingEvent>(Engine::MakeDelegate(&stranger, &Listener::OnPing));
    bus.Dispatch(bus.Get<PingEvent>());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first ping 0", "second ping 0", "first ping 0", "returned ping 0"}));

    Trace().clear();
    bus.Unsubscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing));
    bus.Unsubscribe<NoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnNotice));
    bus.Dispatch(bus.Get<PingEvent>());
    // Of the list first, second, first, the last match was removed. Dropping the earliest one
    // would have left second before first.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first ping 0", "second ping 0", "returned ping 0"}));
}

// Handlers that change the subscriptions while a dispatch runs.
struct Rewirer {
    EventManager* bus = nullptr;
    Listener* late = nullptr;
    Listener* removed = nullptr;
    // Adds the late listener to both types, then removes another listener and itself from the
    // running type. A newly made delegate for the same object and method counts as equal to the
    // subscribed one, so none has to be kept for unsubscribing.
    void OnUpgrade(UpgradeNoticeEvent&) {
        Trace().push_back("rewirer");
        bus->Subscribe<NoticeEvent>(Engine::MakeDelegate(late, &Listener::OnNotice));
        bus->Subscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(late, &Listener::OnUpgrade));
        bus->Unsubscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(removed, &Listener::OnUpgrade));
        bus->Unsubscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(this, &Rewirer::OnUpgrade));
    }
};

TEST_F(EventBusTest, SubscriptionsMadeDuringADispatchCountFromTheNextTypeOn) {
    Rewirer rewirer{&bus, &second, &first};
    bus.Subscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(&rewirer, &Rewirer::OnUpgrade));
    bus.Subscribe<UpgradeNoticeEvent>(Engine::MakeDelegate(&first, &Listener::OnUpgrade));

    auto upgrade = bus.Get<UpgradeNoticeEvent>();
    upgrade->NoticeEvent::text = "z";
    bus.Dispatch(upgrade);
    // The own type's list was taken before the changes: "first" still runs and
    // the new "second" does not; the base type's list is read afterwards.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"rewirer", "first upgrade z", "second notice z"}));

    Trace().clear();
    bus.Dispatch(bus.Get<UpgradeNoticeEvent>());
    // By now the rewirer and "first" are gone and "second" is subscribed to both types. The
    // event's text is empty, so each entry ends in a space.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"second upgrade ", "second notice "}));
}

TEST_F(EventBusTest, AThrowingHandlerStopsTheDispatchAndKeepsTheEventOut) {
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing));
    // Placed between two listeners, so the trace shows that the earlier one ran and the later one
    // did not.
    bus.Subscribe<PingEvent>(EventHandler<PingEvent>([](PingEvent&) { throw std::runtime_error("handler failed"); }));
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&second, &Listener::OnPing));

    auto ping = bus.Get<PingEvent>();
    ping->Initialize(3);
    EXPECT_THROW(bus.Dispatch(ping), std::runtime_error);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first ping 3"}));
    // The event was taken from a queue of two and has not come back.
    EXPECT_EQ(Idle<PingEvent>(), 1u);
    // Still 3 because OnReturnToPool, which resets it, was not called.
    EXPECT_EQ(ping->value, 3);
}

TEST_F(EventBusTest, AFailingApplyCallsNoHandlerAndKeepsTheEventOut) {
    bus.Subscribe<SpendPlayerEvent>(Engine::MakeDelegate(&first, &Listener::OnSpend));
    auto command = bus.Get<SpendPlayerEvent>();
    command->failApply = true;
    EXPECT_THROW(bus.Dispatch(command), std::runtime_error);
    // Apply wrote its entry and then threw, so neither the handler nor the return follows it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"apply"}));
    EXPECT_EQ(Idle<SpendPlayerEvent>(), 1u);
}

TEST_F(EventBusTest, CleanupRefillsThePoolsAndDropsOnlyGlobalHandlers) {
    Entity entity;
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing));
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&second, &Listener::OnPing), &entity);
    // Keeps one ping out of the pool during the cleanup. As it stays alive, a pooled event cannot
    // share its address in the comparison below.
    auto kept = bus.Get<PingEvent>();
    // Takes one more notice than the queue holds, so the queue is empty when the cleanup has to
    // bring it back to 2.
    for (int i = 0; i < 3; ++i)
        (void)bus.Get<NoticeEvent>();

    bus.Cleanup();
    EXPECT_EQ(Idle<PingEvent>(), 2u);
    EXPECT_EQ(Idle<NoticeEvent>(), 2u);
    EXPECT_EQ(Idle<UpgradeNoticeEvent>(), 2u);
    EXPECT_NE(bus.Get<PingEvent>(), kept);

    // "first" was subscribed globally and is gone, while "second" was subscribed for the entity
    // and still runs.
    bus.Dispatch(bus.Get<PingEvent>(), &entity);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"second ping 0", "returned ping 0"}));
}

// An empty pointer is reported through the log as one exception instead of being thrown, and no
// handler is called.
TEST_F(EventBusTest, DispatchingNoEventIsLoggedNotACrash) {
    bus.Subscribe<PingEvent>(Engine::MakeDelegate(&first, &Listener::OnPing));
    EXPECT_NO_THROW(bus.Dispatch(std::shared_ptr<PingEvent>()));
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(logger->exceptions.size(), 1u);
}

TEST_F(EventBusTest, LoadAnswersWithTheManagerItself) {
    IService* loaded = nullptr;
    bus.Load([&loaded](IService& service) { loaded = &service; });
    // Compared as IService pointers because that base need not start at the manager's own address.
    // The callback has already run when Load returns.
    EXPECT_EQ(loaded, static_cast<IService*>(&bus));
    EXPECT_NO_THROW(bus.Load(nullptr));
}

} // namespace EventBusTest
