// The rig cache over archives built in code: one archive request per name while the archive
// stays loaded (cached nulls included, overlapping calls sharing their fetch), Unload forgetting
// the cache and the archive, and failures of the archive service reaching the caller.
#include "assets/RigsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using Brasswick::Core::RigsService;

namespace {

// Counts rig requests by name; a held name answers once let go, a failing one throws.
class RigArchives : public Brasswick::Core::InMemoryAssetBundleService {
public:
    Engine::Task<std::shared_ptr<void>> GetAssetOfType(std::string bundleName, std::string assetName,
                                                       Brasswick::Core::AssetType type, bool logError) override {
        ++requests[bundleName + "/" + assetName];
        if (auto held = holds.find(assetName); held != holds.end()) {
            Engine::Task<void> wait = held->second.Task();
            co_await wait;
        }
        if (failing.count(assetName) != 0) throw std::runtime_error("archive read failed");
        co_return co_await InMemoryAssetBundleService::GetAssetOfType(bundleName, assetName, type, logError);
    }
    void Hold(const std::string& name) { holds.emplace(name, Engine::TaskCompletionSource<void>()); }
    void Release(const std::string& name) { holds.at(name).SetResult(); }
    void AddRig(const std::string& name) {
        AddAsset("rigs", name, std::shared_ptr<Engine::GameObject>(Engine::GameObject::CreateDetached(name).release()));
    }

    std::map<std::string, int> requests;
    std::map<std::string, Engine::TaskCompletionSource<void>> holds;
    std::map<std::string, bool> failing;
};

class RigsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        archives = std::make_shared<RigArchives>();
        archives->AddRig("DoorOfDoom");
        archives->AddRig("HandPoint");
        rigs.SetAssetBundleService(archives);
    }
    void TearDown() override { Engine::Runtime::Instance().Shutdown(); }

    static const Engine::GameObject* Answer(const Engine::Task<const Engine::GameObject*>& task) {
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : nullptr;
    }

    std::shared_ptr<RigArchives> archives;
    RigsService rigs;
};

TEST_F(RigsServiceTest, EachNameIsFetchedOnceWhileTheArchiveStaysLoaded) {
    TestSupport::LogLines log;
    const Engine::GameObject* door = Answer(rigs.LoadRig("DoorOfDoom"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "DoorOfDoom");
    EXPECT_EQ(Answer(rigs.LoadRig("DoorOfDoom")), door);
    EXPECT_EQ(Answer(rigs.LoadRig("HandPoint"))->name(), "HandPoint");

    // A missing rig is logged by the archive service once and kept as null.
    EXPECT_EQ(Answer(rigs.LoadRig("Narrator")), nullptr);
    EXPECT_EQ(Answer(rigs.LoadRig("Narrator")), nullptr);
    EXPECT_TRUE(rigs.IsCached("Narrator"));
    EXPECT_EQ(log.Count("Narrator"), 1u);

    EXPECT_EQ(archives->requests,
              (std::map<std::string, int>{{"rigs/DoorOfDoom", 1}, {"rigs/HandPoint", 1}, {"rigs/Narrator", 1}}));
}

TEST_F(RigsServiceTest, OverlappingCallsOfOneNameShareOneFetch) {
    archives->Hold("DoorOfDoom");
    Engine::Task<const Engine::GameObject*> first = rigs.LoadRig("DoorOfDoom");
    Engine::Task<const Engine::GameObject*> second = rigs.LoadRig("DoorOfDoom");
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    archives->Release("DoorOfDoom");
    Engine::Runtime::Instance().Step(16);
    ASSERT_NE(Answer(first), nullptr);
    EXPECT_EQ(Answer(second), Answer(first));
    EXPECT_EQ(archives->requests["rigs/DoorOfDoom"], 1);
    EXPECT_EQ(Answer(rigs.LoadRig("DoorOfDoom")), Answer(first));
    EXPECT_EQ(archives->requests["rigs/DoorOfDoom"], 1);
}

TEST_F(RigsServiceTest, UnloadForgetsTheCacheAndUnloadsTheArchive) {
    TestSupport::LogLines log;
    Engine::Task<void> loaded = rigs.Load();
    EXPECT_TRUE(loaded.IsCompleted());
    EXPECT_EQ(archives->loadedBundles(), std::vector<std::string>{"rigs"});
    (void)Answer(rigs.LoadRig("DoorOfDoom"));
    (void)Answer(rigs.LoadRig("Narrator"));

    rigs.Unload();
    EXPECT_EQ(archives->unloadedBundles(), std::vector<std::string>{"rigs"});
    EXPECT_FALSE(rigs.IsCached("DoorOfDoom"));
    EXPECT_FALSE(rigs.IsCached("Narrator"));
    EXPECT_NE(Answer(rigs.LoadRig("DoorOfDoom")), nullptr);
    (void)Answer(rigs.LoadRig("Narrator"));
    EXPECT_EQ(archives->requests["rigs/DoorOfDoom"], 2);
    EXPECT_EQ(archives->requests["rigs/Narrator"], 2);

    // A fetch still on its way when the archive goes answers nothing and is not kept.
    archives->Hold("HandPoint");
    Engine::Task<const Engine::GameObject*> late = rigs.LoadRig("HandPoint");
    rigs.Unload();
    archives->Release("HandPoint");
    Engine::Runtime::Instance().Step(16);
    EXPECT_EQ(Answer(late), nullptr);
    EXPECT_FALSE(rigs.IsCached("HandPoint"));
}

TEST_F(RigsServiceTest, AFailingArchiveServiceFailsTheCallAndCachesNothing) {
    archives->failing["DoorOfDoom"] = true;
    archives->Hold("DoorOfDoom");
    Engine::Task<const Engine::GameObject*> first = rigs.LoadRig("DoorOfDoom");
    Engine::Task<const Engine::GameObject*> shared = rigs.LoadRig("DoorOfDoom");
    archives->Release("DoorOfDoom");
    Engine::Runtime::Instance().Step(16);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_THROW((void)first.Result(), std::runtime_error);
    EXPECT_THROW((void)shared.Result(), std::runtime_error);
    EXPECT_FALSE(rigs.IsCached("DoorOfDoom"));

    archives->failing.clear();
    EXPECT_NE(Answer(rigs.LoadRig("DoorOfDoom")), nullptr);
    EXPECT_EQ(archives->requests["rigs/DoorOfDoom"], 2);
}

} // namespace
