// What a day's begin tells the screens on the shipped game: the content with a free chest
// broadcasts "TimerTrunkUnlocked" at every stage begin, the first boot's day (whose chest stays
// locked until the second day) as well as the next day's (which unlocks it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/MessengerHelper.h"
#include "kernel/Messenger.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "tests/support/game/ShippedGame.h"

namespace {

using Brasswick::Core::Messenger;

constexpr const char* kUnlocked = "TimerTrunkUnlocked";

class StageBegin : public TestSupport::ShippedGameTest {
protected:
    StageBegin() : ShippedGameTest("stage-begin") {}

    // Each broadcast, as the day it came on and whether the chest was unlocked then.
    struct Heard {
        std::string stageId;
        bool chestUnlocked = false;
        bool operator==(const Heard&) const = default;
    };

    void TearDown() override {
        if (_afterEachLoad != 0) Engine::SceneManager::RemoveListener(_afterEachLoad);
        ShippedGameTest::TearDown();
    }

    // Every scene load clears the message bus (the messenger helper's listener), so the test's
    // listener is put back after each load, and before and after each frame when it is gone.
    void Listen() {
        if (Messenger::ListenerCount(kUnlocked) > 0) return;
        Messenger::AddListener(kUnlocked, [this] {
            const auto content = Content();
            const auto chest = content ? content->timerTrunk() : nullptr;
            heard.push_back({StageId(), chest != nullptr && chest->isUnlocked()});
        });
    }
    void Step() {
        // Added after the helper's, so it runs after the clearing.
        if (_afterEachLoad == 0 && Engine::GameObject::FindObjectOfType<Brasswick::Core::MessengerHelper>() != nullptr)
            _afterEachLoad = Engine::SceneManager::AddSceneLoadedListener([this](Engine::Scene, Engine::LoadSceneMode) { Listen(); });
        Listen();
        runtime.Step(33);
        Listen();
    }
    void Boot() {
        Engine::SceneManager::LoadScene("Splash");
        Brasswick::Core::MainGameInstaller* installer = nullptr;
        for (int frame = 0; frame < 600; ++frame) {
            Step();
            if (installer == nullptr) installer = Engine::GameObject::FindObjectOfType<Brasswick::Core::MainGameInstaller>();
            if (installer != nullptr && installer->Startup().IsCompleted()) break;
        }
        for (int frame = 0; frame < 10; ++frame) Step();
        ASSERT_NE(installer, nullptr);
        ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
        ASSERT_EQ(StageId(), "mg01_stage001");
    }
    // The day's end as the gacha level hands it to the bridge.
    void NextDay(const std::string& stageId) {
        Bridge()->AdvanceStage();
        for (int frame = 0; frame < 600 && StageId() != stageId; ++frame) Step();
        for (int frame = 0; frame < 10; ++frame) Step();
        ASSERT_EQ(StageId(), stageId);
    }

    std::vector<Heard> heard;

private:
    int _afterEachLoad = 0;
};

TEST_F(StageBegin, EveryDaysBeginBroadcastsThatTheChestIsUnlockedWhetherOrNotItChanged) {
    Boot();
    EXPECT_EQ(heard, (std::vector<Heard>{{"mg01_stage001", false}})) << "the first day keeps the chest locked";

    heard.clear();
    NextDay("mg01_stage002");
    EXPECT_EQ(heard, (std::vector<Heard>{{"mg01_stage002", true}})) << "the second day unlocks it";
}

} // namespace
