/*
 * Checks delegates both as values and as calls: when two compare equal, what an empty or expired
 * one answers, and how a multicast list behaves while it is being invoked. Many tests bind
 * Listener methods and read back a shared string log whose entries name the receiver, the method
 * and the argument, so one vector comparison checks target and order together. Tests that provoke
 * engine errors create a QuietLog before the calls it has to count. The component test also drives
 * the runtime and shuts it down at its end.
 */
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using IntDelegate = Engine::Delegate<void(int)>;
using Event = Engine::MulticastDelegate<void(int)>;

struct Listener {
    // Not owned, and null until a test sets it. OnA, OnB and Perch::Landings dereference it
    // unchecked, while Twice and mere comparisons of delegates work without it.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA(int v) { log->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { log->push_back(name + ".B" + std::to_string(v)); }
    int Twice(int v) const { return 2 * v; }
};

// The second base sits at a non-zero offset, so the receiver address matters.
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
struct Derived : Padding, Listener {};

// A component that also listens through a second base.
class Perch : public Engine::ComponentImpl<Perch>, public Listener {
public:
    int Landings() const { return static_cast<int>(log->size()); }
};

void FreeA(int) {}
void FreeB(int) {}
// Takes long where IntDelegate passes int, so a delegate made from it has to convert the argument
// and still remember which function it came from.
void FreeLong(long) {}

// Silences the engine log for a test and counts the errors it would show.
class QuietLog {
public:
    QuietLog() {
        Engine::Log::SetStderrEnabled(false);
        // The callback keeps this, so the destructor must remove it before the counter goes away.
        _id = Engine::Log::AddListener([this](const std::string&, const std::string&, Engine::LogLevel level) {
            if (level != Engine::LogLevel::Log && level != Engine::LogLevel::Warning)
                ++errors;
        });
    }
    ~QuietLog() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    int errors = 0;

private:
    int _id;
};

} // namespace

TEST(Delegate, EqualityFollowsWhatItWasMadeFrom) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    Derived derived;
    auto lambda = IntDelegate([](int) {});
    // Copied from the delegate and not from the lambda, so it keeps the identity that was given to
    // the first one.
    auto lambdaCopy = lambda;
    struct Case {
        const char* what;
        IntDelegate a, b;
        bool equal;
    };
    // Every row is compared with ==. A lambda has no identity of its own, so two wrapped
    // separately differ even when they do the same; the two lambdas under token 77 count as equal
    // because the token stands in for that identity.
    const Case cases[] = {
        {"same receiver and method", Engine::MakeDelegate(&x, &Listener::OnA), Engine::MakeDelegate(&x, &Listener::OnA), true},
        {"different receiver", Engine::MakeDelegate(&x, &Listener::OnA), Engine::MakeDelegate(&y, &Listener::OnA), false},
        {"different method", Engine::MakeDelegate(&x, &Listener::OnA), Engine::MakeDelegate(&x, &Listener::OnB), false},
        {"derived pointer vs its base", Engine::MakeDelegate(&derived, &Listener::OnA),
         Engine::MakeDelegate(static_cast<Listener*>(&derived), &Listener::OnA), true},
        {"lambda and its copy", lambda, lambdaCopy, true},
        {"two lambdas", IntDelegate([](int) {}), IntDelegate([](int) {}), false},
        {"FromLambda always takes a fresh token", IntDelegate::FromLambda(FreeA), IntDelegate::FromLambda(FreeA), false},
        {"same free function", IntDelegate(&FreeA), Engine::MakeDelegate(&FreeA), true},
        {"different free functions", IntDelegate(&FreeA), IntDelegate(&FreeB), false},
        {"free function of a wider signature", IntDelegate(&FreeLong), IntDelegate(&FreeLong), true},
        {"same explicit token", IntDelegate(Engine::DelegateToken{77}, [](int) {}), IntDelegate(Engine::DelegateToken{77}, [](int) {}), true},
        {"two empties", IntDelegate(), IntDelegate(nullptr), true},
        {"empty vs free function", IntDelegate(), IntDelegate(&FreeA), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        if (c.equal) {
            // Equal keys must hash alike or a hash set could hold both. Unequal ones may collide,
            // so nothing is asked of them.
            EXPECT_EQ(std::hash<IntDelegate>{}(c.a), std::hash<IntDelegate>{}(c.b)) << c.what;
        }
    }
}

TEST(Delegate, InvokesWhatItWasMadeFrom) {
    std::vector<std::string> log;
    Derived derived;
    derived.log = &log;
    derived.name = "d";
    // The pointer must be shifted from Derived to its Listener base before the call, or name and
    // log would be read from the wrong place.
    Engine::MakeDelegate(&derived, &Listener::OnB)(3);
    EXPECT_EQ(log, std::vector<std::string>{"d.B3"});

    const Listener constant{&log, "c"};
    EXPECT_EQ(Engine::MakeDelegate(&constant, &Listener::Twice)(21), 42);

    int calls = 0;
    IntDelegate counting([&calls](int v) { calls += v; });
    IntDelegate copy = counting;
    // Both copies write through the same captured reference, so the sum is 2 + 3 = 5.
    counting(2);
    copy(3);
    EXPECT_EQ(calls, 5);
}

TEST(Delegate, EmptyIsFalseAndInvokingItAnswersNeutrally) {
    QuietLog quiet;
    IntDelegate empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    // The cast gives a null of function pointer type. Like the empty std::function and the null
    // receiver below, it must make an empty delegate and not one that fails when called.
    EXPECT_FALSE(IntDelegate(static_cast<void (*)(int)>(nullptr)));
    EXPECT_FALSE(IntDelegate(std::function<void(int)>()));
    Listener* none = nullptr;
    EXPECT_FALSE(Engine::MakeDelegate(none, &Listener::OnA));
    empty(1);
    EXPECT_EQ(Engine::Delegate<int()>()(), 0);
    // One error for each of the two empty calls, void and int; the comparisons and truth tests add
    // none.
    EXPECT_EQ(quiet.errors, 2);
}

TEST(Delegate, WeakReceiverStopsWhenExpiredAndMatchesTheStrongForm) {
    std::vector<std::string> log;
    auto owner = std::make_shared<Listener>(Listener{&log, "w"});
    auto weak = Engine::MakeWeakDelegate(owner, &Listener::OnA);
    auto twice = Engine::MakeWeakDelegate(std::shared_ptr<const Listener>(owner), &Listener::Twice);
    // Equality with the strong form lets a weak entry be found and removed with a key made from
    // the plain pointer.
    EXPECT_TRUE(weak == Engine::MakeDelegate(owner.get(), &Listener::OnA));
    weak(1);
    EXPECT_EQ(twice(4), 8);
    EXPECT_FALSE(weak.Expired());
    // Drops the last strong reference, which works because neither delegate keeps the listener
    // alive.
    owner.reset();
    EXPECT_TRUE(weak.Expired());
    weak(2);
    EXPECT_EQ(twice(4), 0);
    EXPECT_EQ(log, std::vector<std::string>{"w.A1"});
}

TEST(MulticastDelegate, RemoveTakesTheLastEqualEntry) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event event;
    event += Engine::MakeDelegate(&x, &Listener::OnA);
    event += Engine::MakeDelegate(&y, &Listener::OnA);
    event += Engine::MakeDelegate(&x, &Listener::OnA);
    event += Engine::MakeDelegate(&x, &Listener::OnB);
    EXPECT_EQ(event.Count(), 4u);

    // The list is x.A, y.A, x.A, x.B. Taking the third leaves x.A, y.A, x.B; taking the first
    // would make y.A1 lead the log.
    EXPECT_TRUE(event.Remove(Engine::MakeDelegate(&x, &Listener::OnA)));
    event(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A1", "y.A1", "x.B1"}));

    EXPECT_FALSE(event.Remove(IntDelegate([](int) {})));
    EXPECT_FALSE(event.Remove(Engine::MakeDelegate(&y, &Listener::OnB)));
    EXPECT_TRUE(event.Contains(Engine::MakeDelegate(&y, &Listener::OnA)));
    event -= Engine::MakeDelegate(&y, &Listener::OnA);
    EXPECT_FALSE(event.Contains(Engine::MakeDelegate(&y, &Listener::OnA)));
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
}

TEST(MulticastDelegate, ListenersChangingTheListDoNotAffectTheCurrentInvoke) {
    std::vector<std::string> log;
    Event event;
    Listener late{&log, "late"};
    IntDelegate self;
    IntDelegate other([&log](int v) { log.push_back("other" + std::to_string(v)); });
    // Removes itself and the next listener, and adds a new one.
    self = IntDelegate([&](int v) {
        log.push_back("self" + std::to_string(v));
        // The lambda refers to the variable self, which is why self is declared first and assigned
        // afterwards: by the time this runs it holds the delegate that is in the list.
        event -= self;
        event -= other;
        event += Engine::MakeDelegate(&late, &Listener::OnA);
    });
    event += self;
    event += other;

    event(1);
    // The call walks the list as it stood at its start, so other still runs although it was just
    // removed, and late waits for the next call.
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "other1"}));
    log.clear();
    event(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late.A2"}));
}

TEST(MulticastDelegate, ClearDuringInvokeFinishesTheSnapshot) {
    Event event;
    int calls = 0;
    // Clears the list from within one of its own entries, so the running lambda must outlive its
    // removal.
    event += [&](int) { ++calls; event.Clear(); };
    event += [&](int) { ++calls; };
    event(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(MulticastDelegate, CopiesAreIndependentAndAThrowingListenerDoesNotStopTheRest) {
    QuietLog quiet;
    int calls = 0;
    Event event;
    event += [](int) { throw std::runtime_error("listener failed"); };
    event += [&calls](int) { ++calls; };
    Event copy = event;
    copy += [&calls](int) { calls += 10; };
    event(0);
    // The throw is logged as one error and the next listener still adds 1. A sum of 11 would mean
    // that the entry added to copy had leaked into event.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(quiet.errors, 1);
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_EQ(copy.Count(), 3u);
}

TEST(Delegate, UsableAsASetKey) {
    Listener x;
    std::unordered_set<IntDelegate> set;
    set.insert(Engine::MakeDelegate(&x, &Listener::OnA));
    set.insert(Engine::MakeDelegate(&x, &Listener::OnA));
    set.insert(Engine::MakeDelegate(&x, &Listener::OnB));
    EXPECT_EQ(set.size(), 2u);
}

TEST(Delegate, WeakOnAComponentIsSkippedOnceTheComponentIsDestroyed) {
    using namespace Engine;
    Runtime::Instance().UseSteppedClock();
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("Tree");
    Perch* perch = go->AddComponent<Perch>();
    Listener& listener = *perch; // Object has a name() of its own
    listener.log = &log;
    listener.name = "perch";

    Event event;
    const IntDelegate weak = MakeWeakDelegate(perch, &Listener::OnA);
    event += weak;
    const auto landings = MakeWeakDelegate(Ref<const Perch>(perch), &Perch::Landings);
    event(1);
    EXPECT_EQ(log, (std::vector<std::string>{"perch.A1"}));
    EXPECT_EQ(landings(), 1);
    EXPECT_FALSE(weak.Expired());
    EXPECT_TRUE(weak == MakeDelegate(perch, &Listener::OnA)) << "equal to the strong form, so it can be removed";

    const Ref<GameObject> tree = go;
    // Destruction waits for the end of the frame stepped next. After it go and perch dangle, so
    // the test asks the Ref instead.
    Object::Destroy(go);
    Runtime::Instance().Step(16);
    ASSERT_FALSE(tree) << "destroyed at the end of the frame";
    event(2);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(weak.Expired());
    EXPECT_EQ(landings(), 0) << "a skipped call answers the default";
    Runtime::Instance().Shutdown();
}
