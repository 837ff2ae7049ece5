// The sample live event on the shipped game, the built-in backend and the stepped clock:
// paired after the boot and coming soon, active once its start has passed, entered (joined
// on the server), reported every 30 s inside its world only, left for the main world at its
// end, and claimed there: the backend's rewards are shown and the event is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "economy/ICurrencyManager.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameplayConfig.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/RewardOverlay.h"

namespace {

using Brasswick::Core::DiContainer;
using Settings = Ticwork::Cindervale::CindervaleEventSettings;

constexpr const char* kSettingsId = "ev01_settings";
constexpr const char* kWorldId = "ev01_content";

class ShippedLiveEvent : public TestSupport::ShippedDay {
protected:
    ShippedLiveEvent() : ShippedDay("live-event") {}

    static std::shared_ptr<Cindervale::CindervaleLiveEventService> LiveEvents() {
        return DiContainer::Resolve<Cindervale::CindervaleLiveEventService>(false);
    }
    static std::shared_ptr<Settings> Paired() {
        auto service = LiveEvents();
        if (!service) return nullptr;
        for (const auto& settings : service->Events())
            if (settings->staticDataId() == kSettingsId) return settings;
        return nullptr;
    }
    static bool Lists(const Cindervale::CindervaleLiveEventService::SettingsList& list) {
        return std::any_of(list.begin(), list.end(), [](const auto& s) { return s->staticDataId() == kSettingsId; });
    }
    static std::string ContentId() {
        const auto content = Content();
        return content ? content->staticDataId() : std::string();
    }
    // The HUD lists events from the first day.
    static void ListEventsFromTheFirstDay() {
        auto config = DiContainer::Resolve<Brasswick::Core::ConfigService>(false);
        ASSERT_TRUE(config && config->GameplayConfig);
        auto tuned = std::make_shared<Brasswick::Core::GameplayConfig>(*config->GameplayConfig);
        tuned->MinDayIndexForEvents = 0;
        config->GameplayConfig = tuned;
    }
};

TEST_F(ShippedLiveEvent, TheSampleEventRunsFromComingSoonToItsClaim) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    ListEventsFromTheFirstDay();
    ASSERT_TRUE(FramesUntil([] { return Paired() != nullptr; }, 600)) << "the sample event is paired after the boot";
    const std::shared_ptr<Settings> settings = Paired();
    auto service = LiveEvents();
    EXPECT_TRUE(Lists(service->GetComingSoonEvents()));
    EXPECT_FALSE(Lists(service->GetActiveEvents()));
    const auto info = service->GetLiveEventInfo(kSettingsId);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->Joined());

    // The start passes on the clock.
    Frames(static_cast<int>(settings->TimeUntilStart() / 1000) + 2, 1000);
    EXPECT_TRUE(Lists(service->GetActiveEvents()));
    EXPECT_FALSE(Lists(service->GetComingSoonEvents()));
    // No reports from the main world.
    EXPECT_FALSE(info->LastUpdateDate().has_value());

    // Entering joins on the server and loads the event's world.
    service->LoadContent(kWorldId, kSettingsId);
    ASSERT_TRUE(FramesUntil([] { return ContentId() == kWorldId && !StageId().empty() && StageId() != "<none>"; },
                            1200))
        << "the event world loads";
    EXPECT_TRUE(settings->HasJoined());

    // Earnings count as progress; a report every 30 s takes it to the server.
    auto currencies = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(currencies, nullptr);
    currencies->AddCurrencyAmount("ev01_currency_game", 150);
    Frames(31, 1000);
    ASSERT_TRUE(info->LastUpdateDate().has_value()) << "a report after 30 s";
    EXPECT_GE(info->Value(), 150);

    // At the end the player is taken back to the main world, where the event is claimable.
    Frames(static_cast<int>(settings->TimeRemaining() / 60000) + 2, 60000);
    ASSERT_TRUE(FramesUntil([] { return ContentId() == "mg01_content"; }, 1200)) << "back in the main world";
    auto user = DiContainer::Resolve<Cindervale::CindervaleUserService>(false)->DragonUserData();
    EXPECT_EQ(std::count(user->EventLoadFtueShown.begin(), user->EventLoadFtueShown.end(), kWorldId), 0);
    ASSERT_TRUE(FramesUntil([&] { return Lists(service->GetCompletedEvents()); }, 300));

    // The claim grants and shows what the backend computed (the first milestone's gems), then
    // the event is gone.
    auto mainCurrencies = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(mainCurrencies, nullptr);
    const double gems = mainCurrencies->GetCurrencyAmount("shrd_currency_hard");
    settings->ClaimRewardsAsync();
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards) != nullptr; },
                            600))
        << "the rewards are shown";
    Brasswick::UI::OverlayBase* rewards = ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards);
    EXPECT_EQ(mainCurrencies->GetCurrencyAmount("shrd_currency_hard"), gems + 10);
    EXPECT_FALSE(ui->CheckOverlay("OverlayWaiting"));
    rewards->DismissSelected();
    ASSERT_TRUE(FramesUntil([] { return Paired() == nullptr; }, 600)) << "the claimed event is no longer paired";
    EXPECT_FALSE(Lists(service->GetCompletedEvents()));
    EXPECT_EQ(settings->Progress(), 0);
}

} // namespace
