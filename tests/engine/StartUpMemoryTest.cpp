// Giving back the start-up's pages: resident memory goes down, and everything the process wrote
// (globals, the loader's relocated tables, the heap in use) keeps its value, while dropped code
// and constants come back from the files.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/StartUpMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>

namespace {

// Set at run time: its page is written, so it must survive.
int written = 0;
// Constants of the read-only segment, read again from the file after the release.
constexpr std::array<unsigned, 8> table = {2, 3, 5, 7, 11, 13, 17, 19};

struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
struct Square final : Shape {
    int Corners() const override { return 4; }
};

} // namespace

TEST(StartUpMemory, ReleasingTheStartUpsPagesLowersResidentMemoryAndKeepsWhatWasWritten) {
    written = 42;
    const auto heap = std::make_unique<std::string>(4096, 'x');
    std::unique_ptr<Shape> shape = std::make_unique<Square>();
    Engine::GameObject* object = Engine::GameObject::Create("Released");
    object->transform()->SetLocalPosition({1.5f, 2.5f, 0.f});

    const Engine::ReleasedStartUpMemory released = Engine::ReleaseStartUpMemory();

#if defined(__linux__)
    EXPECT_GT(released.mappedBytes, 0u);
    ASSERT_GT(released.residentBefore, 0u);
    EXPECT_LT(released.residentAfter, released.residentBefore);
#endif
    EXPECT_EQ(written, 42);
    EXPECT_EQ(*heap, std::string(4096, 'x'));
    EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0u), 77u);
    EXPECT_EQ(shape->Corners(), 4);
    EXPECT_EQ(object->name(), "Released");
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 2.5f);
    // The engine runs on: a new object is made, found and destroyed with the next frame.
    Engine::GameObject* another = Engine::GameObject::Create("Another");
    EXPECT_EQ(Engine::GameObject::Find("Another"), another);
    Engine::Runtime::Instance().Step(10);
    Engine::Runtime::Instance().Shutdown();
}
