// The local reminders inside a booted day of the shipped game: the window's focus changes go
// through the headless platform, so the engine delivers them to the main object as the app's
// focus path does. On the third day the free chest runs, the player watched an ad for the
// boost and an automated nest works on the open coin goal: a focus loss pends the chest's,
// the boost's and the goal's reminders in that order; a return of the focus cancels them,
// so repeated focus changes leave one set; one that falls due while the app is closed is
// delivered at the next start on the same save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/Boost.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/LocalNotifications.h"
#include "idle/NumberFormatter.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/ScheduledNotificationParams.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "tests/support/game/ShippedGame.h"

#include <nlohmann/json.hpp>

namespace {

using Engine::NotificationsManager;

constexpr const char* kChestReady = "Free chest";
constexpr const char* kBoostOver = "Boost over";
constexpr const char* kGoalComplete = "Goal complete!";
constexpr int64_t kHourMs = 60 * 60 * 1000;

class DeviceDay : public TestSupport::ShippedGameTest {
protected:
    DeviceDay() : ShippedGameTest("device-day", true) {}

    void SetUp() override {
        ShippedGameTest::SetUp();
        if (IsSkipped()) return;
        UseNewPlatform();
    }
    void TearDown() override {
        Engine::Runtime::Instance().SetPlatform(nullptr);
        ShippedGameTest::TearDown();
    }

    // A fresh window, as a new process of the app has it (focused).
    void UseNewPlatform() {
        platform = std::make_shared<Engine::HeadlessPlatform>();
        Engine::Runtime::Instance().SetPlatform(platform);
    }

    void Boot() {
        Brasswick::Core::MainGameInstaller* installer = BootToEnd(10);
        ASSERT_NE(installer, nullptr);
        ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
        ASSERT_NE(Content(), nullptr);
        ASSERT_NE(Manager(), nullptr) << "the installer makes the notifications manager";
    }

    // The third day with its chest running, the ad boost on and the first nest automated with
    // 800 coins left to collect for the day's coin goal.
    void PlayToTheThirdDay() {
        Boot();
        ASSERT_TRUE(AdvanceDay("mg01_stage002"));
        ASSERT_TRUE(AdvanceDay("mg01_stage003"));
        const auto content = Content();
        // Coins the nests brought in: 4,200 of the goal's 5,000 (the day starts with 1,000), then
        // 5,000 spent on the automation.
        auto currencies = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
        ASSERT_NE(currencies, nullptr);
        currencies->AddCurrencyAmount("mg01_currency_game", 4200);
        const auto nest = content->currentStage()->generatorEntities().at(0);
        ASSERT_NE(nest, nullptr);
        if (!nest->IsBought()) nest->Buy();
        ASSERT_TRUE(nest->CanAutomate());
        nest->Automate();
        ASSERT_TRUE(nest->IsAutomated());
        WatchAdForTheBoost();
        ASSERT_NE(content->timerTrunk(), nullptr);
        ASSERT_TRUE(content->timerTrunk()->isUnlocked()) << "the chest unlocks from the second day";
        ASSERT_FALSE(content->timerTrunk()->CanClaim()) << "and is still running";
        Frames(1);
    }
    // The rest of the day's coin goal, as the reminder writes it.
    static std::string CoinGoalRest() {
        for (const auto& goal : Content()->currentStage()->activeGoals())
            if (goal && goal->goalData() && goal->goalData()->id() == "mg01_stage003_collect_game")
                return Ticwork::Tools::Common::NumberFormatter::FormatDouble(goal->targetProgression() -
                                                                             goal->currentProgression());
        return "<no open coin goal>";
    }
    // What a completed advertisement gives the player.
    static void WatchAdForTheBoost() {
        const auto& boost = Content()->timedBoost();
        ASSERT_NE(boost, nullptr);
        boost->Activate();
        ASSERT_TRUE(boost->isActive());
    }

    void LoseFocus() {
        platform->SetFocused(false);
        Frames(2);
    }
    void RegainFocus() {
        platform->SetFocused(true);
        Frames(2);
    }

    static NotificationsManager* Manager() { return Engine::GameObject::FindObjectOfType<NotificationsManager>(); }
    static std::vector<std::string> PendingTitles() {
        std::vector<std::string> titles;
        for (const auto& entry : Manager()->Pending()) titles.push_back(entry->notification.title);
        return titles;
    }
    // The titles of the pending entries as the kept file has them.
    std::vector<std::string> KeptTitles() const {
        std::ifstream in(save / NotificationsManager::FileName);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
        std::vector<std::string> titles;
        if (!file.is_object() || !file.contains("pending")) return {"<unreadable file>"};
        for (const auto& entry : file["pending"]) titles.push_back(entry["notification"]["title"].get<std::string>());
        return titles;
    }
    int LinesContaining(const std::string& part) const {
        int count = 0;
        for (const auto& line : log.Lines()) count += line.text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<Engine::HeadlessPlatform> platform;
};

TEST_F(DeviceDay, AFocusLossPendsTheChestTheBoostAndTheGoalRemindersInThatOrder) {
    PlayToTheThirdDay();
    ASSERT_TRUE(Manager()->Pending().empty());
    const std::string rest = CoinGoalRest();
    EXPECT_EQ(rest, "800") << "nothing collected since";
    const Engine::DateTime lost = Engine::DateTime::LocalNow();
    LoseFocus();

    ASSERT_EQ(PendingTitles(), (std::vector<std::string>{kChestReady, kBoostOver, kGoalComplete}));
    EXPECT_EQ(KeptTitles(), PendingTitles()) << "the focus loss writes them";
    for (const auto& entry : Manager()->Pending()) {
        const Engine::LocalNotification& n = entry->notification;
        EXPECT_EQ(n.group, "game_channel0") << n.title;
        EXPECT_EQ(n.smallIcon, "notification_icon_small") << n.title;
        EXPECT_EQ(n.largeIcon, "notification_icon") << n.title;
        EXPECT_FALSE(n.badgeNumber.has_value()) << n.title;
        EXPECT_FALSE(entry->reschedule) << n.title;
        EXPECT_FALSE(n.body.empty()) << n.title;
        ASSERT_TRUE(n.DeliveryTime().has_value()) << n.title;
        EXPECT_GT(*n.DeliveryTime(), lost) << n.title << " lies ahead";
    }
    const auto& pending = Manager()->Pending();
    // The boost was watched a few frames ago for its four hours.
    const Engine::DateTime boostEnd = *pending[1]->notification.DeliveryTime();
    EXPECT_LE(boostEnd, lost + Engine::TimeSpan::FromMilliseconds(4 * kHourMs));
    EXPECT_GT(boostEnd, lost + Engine::TimeSpan::FromMilliseconds(4 * kHourMs - 60'000));
    EXPECT_NE(pending[2]->notification.body.find(rest), std::string::npos)
        << "the goal's rest: " << pending[2]->notification.body;
}

TEST_F(DeviceDay, AReminderWhoseKindTheTuningLacksIsNotScheduledAtAll) {
    Boot();
    WatchAdForTheBoost();
    // The tuning without the boost's entry, as a designer's slip would leave it.
    auto config = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::ConfigService>(false);
    ASSERT_TRUE(config && config->GameplayConfig);
    auto tuning = std::make_shared<Brasswick::Core::GameplayConfig>(*config->GameplayConfig);
    using Kind = Cindervale::ScheduledNotificationParams::eType;
    ASSERT_EQ(tuning->NotificationParams.erase(Cindervale::ScheduledNotificationParams::Name(Kind::AdBoostFinish)), 1u);
    config->GameplayConfig = tuning;
    LoseFocus();
    for (const std::string& title : PendingTitles()) {
        EXPECT_NE(title, kBoostOver);
        EXPECT_FALSE(title.empty()) << "no reminder without its texts";
    }
    EXPECT_EQ(LinesContaining("has no notification parameters for AdBoostFinish"), 1);
}

TEST_F(DeviceDay, RepeatedFocusChangesLeaveOneSetOfReminders) {
    PlayToTheThirdDay();
    for (int cycle = 0; cycle < 3; ++cycle) {
        LoseFocus();
        EXPECT_EQ(PendingTitles().size(), 3u) << "cycle " << cycle;
        RegainFocus();
        EXPECT_TRUE(Manager()->Pending().empty()) << "the return cancels them, cycle " << cycle;
        EXPECT_TRUE(KeptTitles().empty()) << "cycle " << cycle;
    }
    LoseFocus();
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{kChestReady, kBoostOver, kGoalComplete}));
    EXPECT_EQ(KeptTitles(), PendingTitles());
    EXPECT_TRUE(Manager()->Delivered().empty());
}

TEST_F(DeviceDay, AReminderDueWhileTheAppIsClosedIsDeliveredAtTheNextStart) {
    Boot();
    WatchAdForTheBoost();
    LoseFocus();
    ASSERT_EQ(PendingTitles(), std::vector<std::string>{kBoostOver}) << "the first day has no other reminder";
    const std::string body = Manager()->Pending().front()->notification.body;

    // The app is closed with the focus elsewhere, and five hours pass.
    Engine::Runtime::Instance().Shutdown();
    Brasswick::Core::Messenger::Cleanup();
    ASSERT_EQ(KeptTitles(), std::vector<std::string>{kBoostOver});
    runtime.Step(5 * kHourMs);
    EXPECT_EQ(LinesContaining("[Notifications] "), 0) << "nothing is delivered while the app is closed";

    UseNewPlatform();
    Boot();
    ASSERT_EQ(Manager()->Delivered().size(), 1u);
    EXPECT_EQ(Manager()->Delivered().front().title, kBoostOver);
    EXPECT_EQ(LinesContaining("[Notifications] game_channel0: " + std::string(kBoostOver) + " - " + body), 1);
    EXPECT_TRUE(Manager()->Pending().empty());
    EXPECT_TRUE(KeptTitles().empty());
}

} // namespace
