// Boosts and timed boosts on real framework services and the stepped frame
// loop: toggling and the saved record's life, the three dispatch types of a
// timed toggle, activation, extension up to the maximum and expiry through
// the framework clock, and a running boost picked up again after a restart.
#include "economy/Boost.h"
#include "economy/BoostData.h"
#include "economy/BoostEvents.h"
#include "economy/BoostSavedData.h"
#include "economy/IBoost.h"
#include "economy/ModifierCategoryData.h"

#include "economy/EconomyTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace BoostTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr int64_t T0 = 1767225600000;
// These lengths must agree with the "ad_boost" record in the content, as the tests compare against
// them without reading them from it. They use the same unit as the clock's timestamp and Step().
constexpr int64_t DURATION = 1800000;
constexpr int64_t MAX_DURATION = 7200000;

// `folder` and `log` last for the whole test, while the world, journal, listener and nest are
// rebuilt by Restart().
class BoostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set here and not in Start(), so a restart keeps the time that has passed.
        // The logger is registered before Start() so that problems during start-up are recorded
        // too.
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        Start();
    }
    void TearDown() override {
        // Stop() comes first because it destroys a game object and the services that work on
        // `folder`; the folder and the runtime can go only after that.
        Stop();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // The framework as the game starts it: services, the content, and the
    // clock driven by the frame loop.
    void Start() {
        listener = Engine::GameObject::Create("Ticwork")->AddComponent<EngineEventListener>();
        // The raw pointer cannot tell whether the object still exists. The Ref can, and Stop()
        // asks it before destroying anything.
        listenerRef = Engine::Ref<EngineEventListener>(listener);
        world = std::make_unique<EconomyWorld>(folder, listener->events());
        ASSERT_EQ(world->LoadDatabase(), Lines{});
        world->SetContent("main");
        world->timer->BeginUpdates();
        journal = std::make_unique<EventJournal>(*world->events);
        nest = std::make_shared<FakeGenerator>("nest");
        world->entityCache->AddEntity(nest);
        // Events raised during start-up are dropped, so a test's journal begins with its own
        // actions, also after a restart.
        journal->lines.clear();
    }
    // Takes things down in the reverse order of their use: the journal listens to the world's
    // events, and the world was built on the listener's events, so the listener's object goes
    // last.
    void Stop() {
        journal.reset();
        nest.reset();
        world.reset();
        if (EngineEventListener* alive = listenerRef.Get())
            Engine::Object::DestroyImmediate(alive->gameObject());
        listener = nullptr;
    }
    // The saved data must be written before Stop(), which discards the state in memory. Boost
    // pointers fetched earlier belong to the old world, so fetch them again with Plain() or
    // Timed() afterwards.
    void Restart() {
        world->savedData->SerializeSavedData();
        Stop();
        Start();
    }

    std::shared_ptr<IBoost> Plain() { return world->modifiers->GetModifier<IBoost>("double_coins"); }
    std::shared_ptr<TimedBoost> Timed() { return world->modifiers->GetModifier<TimedBoost>("ad_boost"); }
    int64_t Now() const { return world->timer->timestamp(); }
    // ApplyModifiers changes the value in place. With nothing active, 100 comes back as it was;
    // with "double_coins" on it becomes 200.
    double Payout() {
        double value = 100;
        world->modifiers->ApplyModifiers<GeneratorPayoutModifierCategoryData>(*nest, value);
        return value;
    }
    // The same for the speed category: 10000 without a boost, 5000 while "ad_boost" runs.
    double Duration() {
        double value = 10000;
        world->modifiers->ApplyModifiers<GeneratorSpeedModifierCategoryData>(*nest, value);
        return value;
    }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    EngineEventListener* listener = nullptr;
    Engine::Ref<EngineEventListener> listenerRef;
    std::unique_ptr<EconomyWorld> world;
    std::unique_ptr<EventJournal> journal;
    std::shared_ptr<FakeGenerator> nest;
};

TEST_F(BoostTest, APlainBoostTogglesItsSavedRecordAndItsRecordsWhileOn) {
    std::shared_ptr<IBoost> boost = Plain();
    ASSERT_NE(boost, nullptr);
    EXPECT_FALSE(boost->isActive());
    EXPECT_EQ(Payout(), 100);

    boost->Activate();
    EXPECT_EQ(journal->lines, (Lines{"toggle double_coins on", "index double_coins 0 0"}));
    EXPECT_TRUE(boost->isActive());
    EXPECT_TRUE(boost->canBeApplied());
    EXPECT_EQ(Payout(), 200) << "the first amount of each record";
    world->savedData->SerializeSavedData();
    // The file name joins the content name and the boost id.
    EXPECT_TRUE(fs::exists(folder / "main_double_coins.json"));

    // It survives a restart.
    Restart();
    EXPECT_TRUE(Plain()->isActive());
    EXPECT_EQ(Payout(), 200);

    journal->lines.clear();
    Plain()->Deactivate();
    EXPECT_EQ(journal->lines, (Lines{"toggle double_coins off", "index double_coins 0 0"}));
    EXPECT_FALSE(Plain()->isActive());
    // No serialization is requested between switching off and this check, so the deactivation
    // itself must remove the file.
    EXPECT_FALSE(fs::exists(folder / "main_double_coins.json")) << "switching off deletes the record";
    EXPECT_EQ(Payout(), 100);

    // Restarting writes the saved data once more, which must not bring the deleted record back.
    Restart();
    EXPECT_FALSE(Plain()->isActive());
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(BoostTest, ATimedToggleReachesTheTimedThePlainAndTheIndexHandlersInThatOrder) {
    std::shared_ptr<TimedBoost> boost = Timed();
    ASSERT_NE(boost, nullptr);
    // A timed boost keeps its state in `timedBoostSavedData()` instead, so code handling both
    // kinds has to expect null here.
    EXPECT_EQ(boost->boostSavedData(), nullptr) << "no plain saved record";
    EXPECT_NE(boost->boostData(), nullptr);

    boost->Activate();
    EXPECT_EQ(journal->lines, (Lines{"timed ad_boost on", "toggle ad_boost on", "index ad_boost 0 0"}));
    EXPECT_EQ(log->CountExceptions(), 0u) << "the plain toggle's step is not applied to a timed boost";

    journal->lines.clear();
    boost->Deactivate();
    EXPECT_EQ(journal->lines, (Lines{"timed ad_boost off", "toggle ad_boost off", "index ad_boost 0 0"}));
}

TEST_F(BoostTest, TimedActivationsExtendUpToTheMaximumAheadOfTheClock) {
    std::shared_ptr<TimedBoost> boost = Timed();
    EXPECT_FALSE(boost->isActive());
    EXPECT_EQ(Duration(), 10000);

    boost->Activate();
    // The record stores the absolute end, not the time left, which is what lets a boost keep
    // running down across a restart.
    EXPECT_EQ(boost->timedBoostSavedData()->timeCompleted(), T0 + DURATION);
    EXPECT_EQ(boost->timeRemaining(), DURATION);
    EXPECT_TRUE(world->timer->IsSubscribed(boost.get()));
    EXPECT_EQ(Duration(), 5000) << "its speed record aims at the nest";

    Engine::Runtime::Instance().Step(600000);
    ASSERT_EQ(Now(), T0 + 600000);
    boost->Activate();
    EXPECT_EQ(boost->timedBoostSavedData()->timeCompleted(), T0 + 3600000)
        << "the remaining 1,200,000 plus the duration, from the new now";
    EXPECT_EQ(boost->timerSubscription()->duration(), 3000000) << "the subscription follows the new remaining time";

    // Remaining time: 3.0M -> 4.8M -> 6.6M -> 7.2M (capped) -> 7.2M.
    for (int64_t expected : {4800000, 6600000, 7200000, 7200000}) {
        boost->Activate();
        EXPECT_EQ(boost->timeRemaining(), expected);
        EXPECT_EQ(boost->timedBoostSavedData()->timeCompleted(), Now() + expected);
    }
    EXPECT_TRUE(world->timer->IsSubscribed(boost.get()));
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(BoostTest, ATimedBoostExpiresThroughTheFrameworkClockAndAnEndEqualToNowIsOver) {
    std::shared_ptr<TimedBoost> boost = Timed();
    boost->Activate();
    // Writes the record to disk now, so that its absence after the expiry shows a deletion.
    world->savedData->SerializeSavedData();
    EXPECT_TRUE(fs::exists(folder / "main_ad_boost.json"));
    journal->lines.clear();

    // Stops one unit short of the end, where the boost must still be on and no event may have been
    // raised.
    Engine::Runtime::Instance().Step(DURATION - 1);
    EXPECT_TRUE(boost->isActive());
    EXPECT_EQ(boost->timeRemaining(), 1);
    EXPECT_EQ(journal->lines, Lines{});

    // Now the end equals the current time, and that already counts as over. The frame loop alone
    // ends the boost; nothing here calls Deactivate().
    Engine::Runtime::Instance().Step(1);
    EXPECT_EQ(Now(), T0 + DURATION);
    EXPECT_EQ(journal->lines, (Lines{"timed ad_boost off", "toggle ad_boost off", "index ad_boost 0 0"}));
    EXPECT_FALSE(boost->isActive());
    EXPECT_EQ(boost->timedBoostSavedData()->timeCompleted(), 0);
    EXPECT_FALSE(world->timer->IsSubscribed(boost.get()));
    EXPECT_FALSE(fs::exists(folder / "main_ad_boost.json"));
    EXPECT_EQ(Duration(), 10000);

    // A subscription left behind would fire again within another full duration and add to the
    // three lines.
    Engine::Runtime::Instance().Step(DURATION);
    EXPECT_EQ(journal->lines.size(), 3u) << "it ends once";

    // isActive follows the clock alone.
    boost->timedBoostSavedData()->SetEndTime(Now());
    // SetEndTime is used to move the end without an activation. An end at now is off, at now + 1
    // on, and at now - 5 off with the remaining time held at 0 rather than -5.
    EXPECT_FALSE(boost->isActive());
    boost->timedBoostSavedData()->SetEndTime(Now() + 1);
    EXPECT_TRUE(boost->isActive());
    boost->timedBoostSavedData()->SetEndTime(Now() - 5);
    EXPECT_FALSE(boost->isActive());
    EXPECT_EQ(boost->timeRemaining(), 0);
}

TEST_F(BoostTest, ARunningTimedBoostIsPickedUpAgainAfterARestartWhenItsOwnerInitialisesIt) {
    Timed()->Activate();
    Engine::Runtime::Instance().Step(1000000);
    // The clock is kept, so 800,000 of the 1,800,000 remain after the restart.
    Restart();

    std::shared_ptr<TimedBoost> boost = Timed();
    EXPECT_TRUE(boost->isActive()) << "the stored end is still ahead";
    EXPECT_FALSE(world->timer->IsSubscribed(boost.get())) << "subscribed only once its owner initialises it";
    boost->Initialize();
    EXPECT_TRUE(world->timer->IsSubscribed(boost.get()));
    // The subscription covers what is left, 800,000, and not a new full duration.
    EXPECT_EQ(boost->timerSubscription()->duration(), DURATION - 1000000);

    Engine::Runtime::Instance().Step(DURATION - 1000000);
    EXPECT_FALSE(boost->isActive());
    // The journal was rebuilt by the restart, so the earlier "timed ad_boost on" is not in it.
    // Initialising a running boost must not announce it as switched on again.
    EXPECT_EQ(journal->Only("timed"), (Lines{"timed ad_boost off"}));

    // An inactive boost's initialisation does nothing.
    boost->Initialize();
    EXPECT_FALSE(world->timer->IsSubscribed(boost.get()));
}

TEST_F(BoostTest, TheSerializerTakingFormsAreNotSupported) {
    BoostData data("b", {}, false);
    // The empty pointer has the exact parameter type, which selects the form taking a serializer.
    // That form must throw even without one.
    EXPECT_THROW(data.CreateSavedData("b", std::shared_ptr<ISerializer>()), NotImplementedException);
    EXPECT_THROW(BoostSavedData("b", std::shared_ptr<ISerializer>()), NotImplementedException);
}

} // namespace BoostTest
