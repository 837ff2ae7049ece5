// The endpoint sets' event lists: order, snapshots and failing handlers.
#include "backend/api/ApiEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Brasswick::Core::Halvix::Common::ApiEvent;
using Event = ApiEvent<int>;

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void On(int value) { calls->push_back(name + ":" + std::to_string(value)); }
};

TEST(ApiEventTest, HandlersRunInOrderAndAreRemovedByValue) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Event event;
    event.Add(Engine::MakeDelegate(&a, &Listener::On));
    event.Add(Engine::MakeDelegate(&b, &Listener::On));
    event.Add(Engine::MakeDelegate(&a, &Listener::On));
    event.Raise(1);
    EXPECT_TRUE(event.Remove(Engine::MakeDelegate(&a, &Listener::On)));
    event.Raise(2);
    EXPECT_FALSE(Event().Remove(Engine::MakeDelegate(&a, &Listener::On)));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1", "a:2", "b:2"})) << "the last equal handler goes";
    EXPECT_EQ(event.Count(), 2u);
}

TEST(ApiEventTest, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    std::vector<std::string> calls;
    Listener after{&calls, "after"};
    Event event;
    event.Add(Event::Handler([](int) { throw std::runtime_error("refused"); }));
    event.Add(Engine::MakeDelegate(&after, &Listener::On));
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST(ApiEventTest, ChangesDuringARaiseApplyToTheNextOne) {
    std::vector<std::string> calls;
    Listener late{&calls, "late"};
    Event event;
    event.Add(Event::Handler([&](int) { event.Add(Engine::MakeDelegate(&late, &Listener::On)); }));
    event.Raise(1);
    EXPECT_TRUE(calls.empty());
    event.Raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late:2"});
}

} // namespace
