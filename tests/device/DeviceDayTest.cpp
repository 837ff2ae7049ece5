// The device services inside a booted day of the game: the content load hands the content to
// analytics and applies the notifications preference, and a headless focus loss reaches the
// notifications manager through the main object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/AnalyticsService.h"
#include "device/GameNotificationService.h"
#include "engine/io/Paths.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/LocalNotifications.h"
#include "kernel/ePlayerPref.h"
#include "tests/game/DayWorld.h"

namespace {

using namespace DayWorld;

class DeviceDay : public DayWorldTest {
protected:
    void BindMore() override {
        Engine::Paths::SetPersistentDataPath(folder / "persistent");
        manager = container->BindFromNewObject<Engine::NotificationsManager>();
        notifications = container->Bind<Brasswick::Core::CindervaleGameNotificationService>(false, true);
        analytics = container->Bind<Brasswick::Core::CindervaleAnalyticsService>(true, true);
    }
    void TearDown() override {
        Engine::AnalyticsSdk::Active().Reset();
        DayWorldTest::TearDown();
        Engine::Paths::SetPersistentDataPath({});
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& event : Engine::AnalyticsSdk::Active().Recorded()) names.push_back(event.event);
        return names;
    }

    Engine::NotificationsManager* manager = nullptr;
    std::shared_ptr<Brasswick::Core::CindervaleGameNotificationService> notifications;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> analytics;
};

TEST_F(DeviceDay, TheLoadedContentsHardCurrencyChangesAreRecorded) {
    Engine::AnalyticsSdk::Active().SetFolder(folder / "analytics");
    Engine::AnalyticsSdk::Active().StartSession({}, "player");
    Boot();
    const std::size_t before = Engine::AnalyticsSdk::Active().Recorded().size();
    Currencies()->AddCurrencyAmount("shrd_currency_hard", 5);
    Currencies()->AddCurrencyAmount("coins", 50);
    const auto recorded = Engine::AnalyticsSdk::Active().Recorded();
    ASSERT_EQ(recorded.size(), before + 1) << "only the hard currency is recorded";
    EXPECT_EQ(recorded.back().event, "hardcurrency_in");
    EXPECT_EQ(recorded.back().params["instanceId"], "shrd_currency_hard");
    EXPECT_EQ(recorded.back().params["difference"], 5);
}

TEST_F(DeviceDay, TheStoredPreferenceAtContentLoadKeepsAFocusLossFromScheduling) {
    container->Resolve<Brasswick::Core::DiscStorageService>()->SetInt(Brasswick::Core::ePlayerPref::DisableNotifications, 1);
    Boot();
    EXPECT_FALSE(notifications->enabled());
    ASSERT_EQ(manager->Channels().size(), 3u);
    // A reminder the focus loss would have scheduled goes nowhere.
    ::Cindervale::GameNotification reminder;
    reminder.Title = "chest";
    reminder.DeliveryValue = 60'000;
    notifications->ScheduleNotification(reminder);
    EXPECT_TRUE(manager->Pending().empty());

    notifications->ToggleNotifications(true);
    EXPECT_EQ(container->Resolve<Brasswick::Core::DiscStorageService>()->GetIntValue(
                  Brasswick::Core::ePlayerPref::DisableNotifications),
              0);
    notifications->ScheduleNotification(reminder);
    // The focus loss keeps it, the return cancels it (it does not ask to be rescheduled).
    dynamic_cast<Engine::HeadlessPlatform*>(Engine::Runtime::Instance().Platform())->SetFocused(false);
    Step(2);
    EXPECT_EQ(manager->Pending().size(), 1u);
    dynamic_cast<Engine::HeadlessPlatform*>(Engine::Runtime::Instance().Platform())->SetFocused(true);
    Step(2);
    EXPECT_TRUE(manager->Pending().empty());
}

} // namespace
