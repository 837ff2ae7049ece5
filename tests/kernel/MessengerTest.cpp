/*
 * Checks a message bus whose table of listeners is reached through static calls, so its state
 * outlives a single test. Most tests run on a fixture that empties the table before and after, and
 * their listeners append to one shared vector. Comparing that vector shows who ran, how often and
 * in which order. The signature tests compare exact exception texts or types as well. The scene
 * test at the end has no fixture, so it starts the stepped runtime, empties the bus and shuts the
 * runtime down itself.
 */
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/MessengerHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

using Brasswick::Core::Callback;
using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;

namespace {

// The receivers of a test write through the same pointer, so one vector holds the order across all
// of them. OnLoading joins its arguments into the entry: receiver "a" called with "Boot" and 40
// adds "a:Boot:40".
struct Receiver {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnPing() { calls->push_back(name); }
    void OnLoading(std::string text, int units) { calls->push_back(name + ":" + text + ":" + std::to_string(units)); }
};

// Builds a new delegate on each call. Removal with such a fresh copy works because delegates on
// the same object and method compare equal. The delegate holds the receiver's address, so the
// receiver must outlive its registration.
Callback<> Ping(Receiver& r) { return Engine::MakeDelegate(&r, &Receiver::OnPing); }

class MessengerTest : public ::testing::Test {
protected:
    // The table is static, so listeners left by an earlier test would still point at receivers
    // that died with that test's fixture. Permanent names survive this call, and a test that uses
    // one has to remove its own listener.
    void SetUp() override { Messenger::Cleanup(); }
    void TearDown() override { Messenger::Cleanup(); }

    // Each test gets a fresh fixture, so this starts empty, and the three receivers below hold its
    // address for the whole test.
    std::vector<std::string> calls;
    Receiver a{&calls, "a"};
    Receiver b{&calls, "b"};
    Receiver c{&calls, "c"};
};

// Returns the text of the expected exception type. An exception of another type is not caught here
// and fails the test, while a missing exception yields a marker that matches none of the expected
// texts, so the comparison fails with a readable value.
template <class E, class F>
std::string MessageOf(F&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "<no exception>";
}

TEST_F(MessengerTest, AddingAnotherSignatureThrowsAndLeavesTheTableAlone) {
    Messenger::AddListener<std::string, int>("BeginLoading", Engine::MakeDelegate(&a, &Receiver::OnLoading));

    // The text spells types in its own way: uint64_t appears as ulong, std::string as string, and
    // a signature without arguments as a bare Callback.
    EXPECT_EQ(MessageOf<Messenger::ListenerException>([&] {
                  Messenger::AddListener<std::string, uint64_t>("BeginLoading",
                                                                Callback<std::string, uint64_t>([](std::string, uint64_t) {}));
              }),
              "Attempting to add listener with inconsistent signature for event type BeginLoading. Current listeners "
              "have type Callback<string,int> and listener being added has type Callback<string,ulong>");
    EXPECT_EQ(MessageOf<Messenger::ListenerException>(
                  [&] { Messenger::RemoveListener("BeginLoading", Ping(a)); }),
              "Attempting to remove listener with inconsistent signature for event type BeginLoading. Current listeners "
              "have type Callback<string,int> and listener being removed has type Callback");

    // Both refused calls must throw before they touch the table. The count stays at 1 and the
    // first listener still receives its arguments.
    EXPECT_EQ(Messenger::ListenerCount("BeginLoading"), 1);
    Messenger::Broadcast<std::string, int>("BeginLoading", "Boot", 40);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Boot:40"}));
}

// Every broadcast whose signature is not exactly the listeners' one.
TEST_F(MessengerTest, BroadcastWithAnotherSignatureThrows) {
    Messenger::AddListener<std::string, int>("BeginLoading", Engine::MakeDelegate(&a, &Receiver::OnLoading));
    const std::string expected =
        "Broadcasting message \"BeginLoading\" but listeners have a different signature than the broadcaster.";
    // The explicit template arguments decide the signature, not the values passed. The number 1
    // would fit into an int, yet sending it as int64_t or uint64_t has to throw all the same.
    const std::vector<std::pair<const char*, std::function<void()>>> broadcasts = {
        {"no arguments", [] { Messenger::Broadcast("BeginLoading"); }},
        {"fewer arguments", [] { Messenger::Broadcast<std::string>("BeginLoading", "x"); }},
        {"unsigned long instead of int", [] { Messenger::Broadcast<std::string, uint64_t>("BeginLoading", "x", 1); }},
        {"long instead of int", [] { Messenger::Broadcast<std::string, int64_t>("BeginLoading", "x", 1); }},
        {"arguments swapped", [] { Messenger::Broadcast<int, std::string>("BeginLoading", 1, "x"); }},
    };
    for (const auto& [label, broadcast] : broadcasts)
        EXPECT_EQ(MessageOf<Messenger::BroadcastException>(broadcast), expected) << label;
    // The signature is checked before the first call, so a refused broadcast reaches no listener.
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessengerTest, ListenersRunInAddOrderOnASnapshot) {
    Receiver d{&calls, "d"};
    bool changed = false;
    // The first listener adds d and removes c; that takes effect next time.
    Callback<> changer([&] {
        calls.push_back("changer");
        // The second broadcast calls this listener again. Without the flag it would register d a
        // second time.
        if (changed)
            return;
        changed = true;
        Messenger::AddListener("Ping", Ping(d));
        Messenger::RemoveListener("Ping", Ping(c));
    });
    Messenger::AddListener("Ping", changer);
    Messenger::AddListener("Ping", Ping(a));
    Messenger::AddListener("Ping", Ping(b));
    Messenger::AddListener("Ping", Ping(c));

    Messenger::Broadcast("Ping");
    // The first broadcast walks the list as it stood at the start: c still runs although it was
    // just removed, and d does not run yet. The second broadcast shows the new list, with d at the
    // end.
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "a", "b", "c"}));
    calls.clear();
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "a", "b", "d"}));
}

TEST_F(MessengerTest, AListenerThatRemovesItselfRunsOnceThenNoMore) {
    struct Remover {
        std::vector<std::string>* calls;
        void Handle() {
            calls->push_back("remover");
            // Builds an equal delegate from this, so the object needs no stored handle to its
            // registration. Removing an entry during the broadcast must not make the loop skip the
            // listener after it, hence the "a" in both rounds.
            Messenger::RemoveListener("Ping", Engine::MakeDelegate(this, &Remover::Handle));
        }
    } remover{&calls};
    Messenger::AddListener("Ping", Engine::MakeDelegate(&remover, &Remover::Handle));
    Messenger::AddListener("Ping", Ping(a));

    Messenger::Broadcast("Ping");
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "a", "a"}));
}

TEST_F(MessengerTest, DuplicatesRunTwiceAndRemovalTakesTheLastEqualOne) {
    Messenger::AddListener("Ping", Ping(a));
    Messenger::AddListener("Ping", Ping(b));
    Messenger::AddListener("Ping", Ping(a));
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    // A freshly built handler removes one of the two, the later one.
    Messenger::RemoveListener("Ping", Ping(a));
    calls.clear();
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Messenger::ListenerCount("Ping"), 2);
}

TEST_F(MessengerTest, RemovingTheLastListenerDropsTheName) {
    Messenger::AddListener<std::string, int>("BeginLoading", Engine::MakeDelegate(&a, &Receiver::OnLoading));
    Messenger::RemoveListener<std::string, int>("BeginLoading", Engine::MakeDelegate(&a, &Receiver::OnLoading));
    EXPECT_EQ(Messenger::ListenerCount("BeginLoading"), 0);

    // Gone, so a broadcast of any signature is silent and another signature may be added.
    EXPECT_NO_THROW(Messenger::Broadcast<std::string>("BeginLoading", "x"));
    // The signature belongs to the entry of the name, not to the name itself. Once the entry is
    // gone, the same name accepts a listener without arguments.
    EXPECT_NO_THROW(Messenger::AddListener("BeginLoading", Ping(b)));
    Messenger::Broadcast("BeginLoading");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

// Covers an unknown name, with and without arguments, and a known name with a handler that equals
// none of its listeners. An empty lambda built on the spot does not match a either.
TEST_F(MessengerTest, RemovingWhatIsNotThereChangesNothing) {
    EXPECT_NO_THROW(Messenger::RemoveListener("Nobody", Ping(a)));
    EXPECT_NO_THROW(Messenger::RemoveListener<std::string>("Nobody", Callback<std::string>([](std::string) {})));
    EXPECT_NO_THROW(Messenger::Broadcast("Nobody"));

    Messenger::AddListener("Ping", Ping(a));
    Messenger::RemoveListener("Ping", Ping(b));
    Messenger::RemoveListener("Ping", Callback<>([] {}));
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(MessengerTest, AThrowingListenerEndsTheBroadcastAtTheCaller) {
    Messenger::AddListener("Ping", Ping(a));
    Messenger::AddListener("Ping", Callback<>([] { throw std::runtime_error("listener failed"); }));
    Messenger::AddListener("Ping", Ping(b));
    // The bus does not swallow the exception: a has already run, b after the throwing listener is
    // never reached, and the caller sees the original exception type.
    EXPECT_THROW(Messenger::Broadcast("Ping"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(MessengerTest, CleanupDropsEveryNameButPermanentOnes) {
    Messenger::AddListener("Ping", Ping(a));
    Messenger::AddListener<std::string>(MessageConstants::ViewActivated, Callback<std::string>([&](std::string view) {
                                            calls.push_back("view:" + view);
                                        }));
    // The mark is set before the name has any listener, and it covers the listener added
    // afterwards.
    Messenger::MarkAsPermanent("MessengerTest.Kept");
    Messenger::AddListener("MessengerTest.Kept", Ping(c));

    Messenger::Cleanup();
    Messenger::Broadcast("Ping");
    Messenger::Broadcast<std::string>(MessageConstants::ViewActivated, "Store");
    Messenger::Broadcast("MessengerTest.Kept");
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));

    // Listeners dropped by Cleanup are served again once re-added.
    Messenger::AddListener("Ping", Ping(a));
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
    // The mark outlasts this test and TearDown's Cleanup would spare the entry, which would then
    // point at a receiver that is gone with the fixture.
    Messenger::RemoveListener("MessengerTest.Kept", Ping(c));
}

TEST_F(MessengerTest, MessageConstantsUseTheirMemberNamesAsKeys) {
    using M = MessageConstants::eMessageConstant;
    const std::vector<std::tuple<M, int32_t, const char*>> members = {
        {M::EnterAscensionGameplay, 0, "EnterAscensionGameplay"},
        {M::StageInitializedAndLoaded, 3, "StageInitializedAndLoaded"},
        {M::BeginLoading, 25, "BeginLoading"},
        {M::LoadingProgress, 26, "LoadingProgress"},
        {M::BeginLoadingAssetBundles, 30, "BeginLoadingAssetBundles"},
        {M::LoadingProgressAssetBundles, 31, "LoadingProgressAssetBundles"},
        {M::EventAvailable, 36, "EventAvailable"},
        {M::VantoraProcessUserStateChange, 37, "VantoraProcessUserStateChange"},
    };
    for (const auto& [member, value, name] : members) {
        EXPECT_EQ(static_cast<int32_t>(member), value) << name;
        EXPECT_EQ(MessageConstants::Name(member), name);
    }
    // A value without a member name falls back to its decimal digits instead of failing.
    EXPECT_EQ(MessageConstants::Name(static_cast<M>(99)), "99");
    EXPECT_EQ(MessageConstants::ViewActivated, "ViewActivated");

    // The enumeration form reaches the no-argument listeners of the name.
    Messenger::AddListener(MessageConstants::Name(M::EventAvailable), Ping(a));
    Messenger::Broadcast(M::EventAvailable);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(MessengerTest, SameArgumentCountWithOtherTypesIsAnotherSignature) {
    const std::string loading = MessageConstants::Name(MessageConstants::eMessageConstant::BeginLoadingAssetBundles);
    Messenger::AddListener<std::string, uint64_t>(loading, Callback<std::string, uint64_t>([&](std::string, uint64_t bytes) {
                                                      calls.push_back(std::to_string(bytes / 1000000) + "mb");
                                                  }));
    Messenger::Broadcast<std::string, uint64_t>(loading, "Downloading", 5000000);
    // The count of arguments matches, but int is not uint64_t. The extra parentheses keep the
    // commas between the template arguments from splitting the macro's argument.
    EXPECT_THROW((Messenger::Broadcast<std::string, int>(loading, "Downloading", 5)), Messenger::BroadcastException);
    EXPECT_EQ(calls, (std::vector<std::string>{"5mb"}));
}

} // namespace

namespace MessengerHelperTest {

TEST(MessengerHelperTest, ASceneLoadEmptiesTheBusWhileAHelperIsInAScene) {
    Engine::Runtime::Instance().UseSteppedClock();
    Messenger::Cleanup();
    int calls = 0;
    Callback<> count([&calls] { ++calls; });
    // The scene's builder does nothing, so the load itself is the only event that can affect the
    // bus.
    Engine::SceneManager::Register("MessengerHelperTest.Extra", [](Engine::Scene) {});

    auto* holder = Engine::GameObject::Create("Helper");
    holder->AddComponent<Brasswick::Core::MessengerHelper>();
    Messenger::AddListener("Ping", count);
    Engine::SceneManager::LoadScene("MessengerHelperTest.Extra", Engine::LoadSceneMode::Additive);
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, 0);

    // Without a helper the bus keeps its listeners across loads.
    Engine::Object::DestroyImmediate(holder);
    // The previous load dropped the listener, so it is added again. The final count of 1 comes
    // from this second broadcast alone.
    Messenger::AddListener("Ping", count);
    Engine::SceneManager::LoadScene("MessengerHelperTest.Extra", Engine::LoadSceneMode::Additive);
    Messenger::Broadcast("Ping");
    EXPECT_EQ(calls, 1);

    // The callback refers to a local variable, so it must leave the static table before the
    // function returns.
    Messenger::Cleanup();
    Engine::Runtime::Instance().Shutdown();
}

} // namespace MessengerHelperTest
