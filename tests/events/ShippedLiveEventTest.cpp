// The sample live event on the shipped game, its tuning, the built-in backend and the stepped
// clock: paired after the boot and coming soon, listed on the first day's HUD (the schedule runs
// it from five minutes after the first login, so a new player meets it on the first day),
// active once its start has passed, entered (joined
// on the server), reported every 30 s inside its world only, left for the main world at its
// end, and claimed there: the backend's rewards are shown, then the leaderboard's rank and
// prize, and the event is gone. In a window, the event's leaderboard ranks the simulated rivals
// with the player pinned, and its rewards button shows the prize bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "backend/api/IHalvixClientApi.h"
#include "economy/ICurrencyManager.h"
#include "events/CindervaleLiveEventService.h"
#include "events/EventListView.h"
#include "events/EventRewardOverlay.h"
#include "events/MilestoneProgressView.h"
#include "events/leaderboard/LeaderBoardEntryItem.h"
#include "events/leaderboard/LeaderBoardEventRewardsOverlay.h"
#include "events/leaderboard/LeaderBoardRanksView.h"
#include "events/leaderboard/LeaderBoardRewardsOverlay.h"
#include "events/leaderboard/LeaderBoardView.h"
#include "stage/HudGameplayView.h"
#include "ui/hud/NavigationBars.h"
#include "game/content/CindervaleEventSettings.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"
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
    // The gameplay screen's button of the sample event, after the screen refilled its list.
    static Cindervale::EventListViewItem* EventButton() {
        auto* list = Engine::GameObject::FindObjectOfType<Cindervale::EventListView>(true);
        if (list == nullptr) return nullptr;
        for (const auto& item : list->ListItems)
            if (Cindervale::EventListViewItem* button = item.Get();
                button != nullptr && button->Event() && button->Event()->staticDataId() == kSettingsId)
                return button;
        return nullptr;
    }
    static std::string Caption(Cindervale::EventListViewItem& button) {
        return button.Text ? button.Text->text() : std::string("<no caption>");
    }
    static bool Visible(const Engine::Ref<Engine::Button>& button) {
        return button && button->gameObject()->activeInHierarchy();
    }
};

TEST_F(ShippedLiveEvent, TheSampleEventIsPlayedByTaps) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(FramesUntil([] { return Paired() != nullptr; }, 600));
    const std::shared_ptr<Settings> settings = Paired();
    auto* gameplay = dynamic_cast<Cindervale::CindervaleGameplayView*>(
        ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay));
    ASSERT_NE(gameplay, nullptr);
    // The day's HUD shows the coming event's button once the day has begun.
    ASSERT_TRUE(FramesUntil(
        [] {
            return EventButton() != nullptr && Visible(EventButton()->Button) &&
                   Caption(*EventButton()) == "TXT_EVENT_COMINGSOON";
        },
        900))
        << "the coming event has its button on the first day";

    // Coming soon: the dialog opens without a start button; a second tap opens nothing more.
    ASSERT_TRUE(EventButton()->Button->Press());
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayEventRewards") != nullptr; }));
    auto* dialog = dynamic_cast<Cindervale::EventRewardOverlay*>(ui->GetOverlay("OverlayEventRewards"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Visible(dialog->StartButton));
    EventButton()->Button->Press();
    EXPECT_FALSE(ui->CheckOverlay("OverlayEventComplete"));
    dialog->DismissSelected();
    ASSERT_TRUE(FramesUntil([&] { return !ui->CheckOverlay("OverlayEventRewards"); }));

    // Its start refills the list; the button then reads as a running event.
    Frames(static_cast<int>(settings->TimeUntilStart() / 1000) + 2, 1000);
    ASSERT_TRUE(FramesUntil([] { return EventButton() != nullptr && Caption(*EventButton()) == "TXT_EVENT"; }))
        << "the started event's button";
    ASSERT_TRUE(EventButton()->Button->Press());
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayEventRewards") != nullptr; }));
    dialog = dynamic_cast<Cindervale::EventRewardOverlay*>(ui->GetOverlay("OverlayEventRewards"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Visible(dialog->StartButton));

    // Start enters the event's world, where the top bar shows the milestone bar.
    ASSERT_TRUE(dialog->StartButton->Press());
    ASSERT_TRUE(FramesUntil([] { return ContentId() == kWorldId && StageId() != "<none>"; }, 1200));
    ASSERT_TRUE(FramesUntil(
        [] {
            auto* bar = Engine::GameObject::FindObjectOfType<Brasswick::UI::CindervaleFreemiumBar>();
            return bar != nullptr && bar->MilestoneProgressView &&
                   bar->MilestoneProgressView->gameObject()->activeInHierarchy();
        },
        300))
        << "the milestone bar shows in the event world";
    Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>()->AddCurrencyAmount("ev01_currency_game", 150);

    // After the end, back in the main world, the button offers the claim; the claim shows the rewards.
    Frames(static_cast<int>(settings->TimeRemaining() / 60000) + 2, 60000);
    ASSERT_TRUE(FramesUntil([] { return ContentId() == "mg01_content"; }, 1200));
    gameplay = dynamic_cast<Cindervale::CindervaleGameplayView*>(
        ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay));
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(FramesUntil(
        [&] {
            return EventButton() != nullptr && Visible(EventButton()->Button) &&
                   Caption(*EventButton()) == "TXT_EVENT_FINISHED";
        },
        900))
        << "the ended event's button offers its claim";
    ASSERT_TRUE(EventButton()->Button->Press());
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayEventComplete") != nullptr; }));
    dialog = dynamic_cast<Cindervale::EventRewardOverlay*>(ui->GetOverlay("OverlayEventComplete"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->ClaimButton && dialog->ClaimButton->Press());
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards) != nullptr; },
                            600))
        << "the claim shows the rewards";
}

TEST_F(ShippedLiveEvent, TheSampleEventRunsFromComingSoonToItsClaim) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(FramesUntil([] { return Paired() != nullptr; }, 600)) << "the sample event is paired after the boot";
    const std::shared_ptr<Settings> settings = Paired();
    // The first day's start told the backend the day reached.
    {
        auto api = DiContainer::Resolve<Brasswick::Core::Halvix::IHalvixClientApi>(false);
        ASSERT_NE(api, nullptr);
        auto request = std::make_shared<Brasswick::Core::Halvix::Client::Models::GetPlayerStatisticsRequest>();
        request->StatisticNames = std::vector<std::string>{"mg01_content_stage"};
        auto read = api->GetPlayerStatistics(request);
        ASSERT_TRUE(FramesUntil([&] { return read.IsCompleted(); }, 60));
        ASSERT_TRUE(read.Result() && read.Result()->Statistics && read.Result()->Statistics->size() == 1);
        EXPECT_EQ((*read.Result()->Statistics)[0]->Value, 1.0);
    }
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

    // The claim grants what the backend computed (the first milestone's gems and, on the
    // built-in backend, the leaderboard prize of the player's band: the player, far behind every
    // rival, ends last, inside the last band (11 to 30), which pays 20 gems) before it finishes
    // the event, then shows it, and the event is gone.
    auto mainCurrencies = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(mainCurrencies, nullptr);
    const double gems = mainCurrencies->GetCurrencyAmount("shrd_currency_hard");
    settings->ClaimRewardsAsync();
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards) != nullptr; },
                            600))
        << "the rewards are shown";
    Brasswick::UI::OverlayBase* rewards = ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards);
    EXPECT_EQ(mainCurrencies->GetCurrencyAmount("shrd_currency_hard"), gems + 30) << "the rewards and the prize";
    EXPECT_FALSE(ui->CheckOverlay("OverlayWaiting"));
    rewards->DismissSelected();
    // Then the leaderboard's rank and prize.
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayLeaderBoardEventRewards") != nullptr; }, 600))
        << "the rank dialog follows the rewards";
    auto* rank = dynamic_cast<Cindervale::LeaderBoardEventRewardsOverlay*>(ui->GetOverlay("OverlayLeaderBoardEventRewards"));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(mainCurrencies->GetCurrencyAmount("shrd_currency_hard"), gems + 30) << "granted once";
    ASSERT_TRUE(rank->PositionText);
    const std::string place = rank->PositionText->text();
    ASSERT_GT(place.size(), 1u);
    EXPECT_EQ(place[0], '#');
    EXPECT_GE(std::stoi(place.substr(1)), 11) << place;
    EXPECT_TRUE(rank->RankItem && rank->RankItem->gameObject()->activeInHierarchy()) << "the band is shown";
    rank->DismissSelected();
    ASSERT_TRUE(FramesUntil([&] { return ui->CheckOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards); }, 600))
        << "then the prize";
    ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards)->DismissSelected();
    ASSERT_TRUE(FramesUntil([] { return Paired() == nullptr; }, 600)) << "the claimed event is no longer paired";
    EXPECT_FALSE(Lists(service->GetCompletedEvents()));
    EXPECT_EQ(settings->Progress(), 0);
}

TEST_F(ShippedLiveEvent, InAWindowTheEventLeaderBoardRanksTheRivalsPinsThePlayerAndShowsTheBands) {
    TestSupport::RunUnderXvfb([&] {
        Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(FramesUntil([] { return Paired() != nullptr; }, 600));
        const std::shared_ptr<Settings> settings = Paired();
        Frames(static_cast<int>(settings->TimeUntilStart() / 1000) + 2, 1000);
        LiveEvents()->LoadContent(kWorldId, kSettingsId);
        ASSERT_TRUE(FramesUntil([] { return ContentId() == kWorldId && StageId() != "<none>"; }, 1200));
        Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>()->AddCurrencyAmount("ev01_currency_game", 150);
        // A few minutes in, so the rivals have uploaded and been carried on since.
        Frames(300, 1000);

        // The event days up to here play headless; the window opens to look.
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        ui->CheckEnableUIObjects(-1);
        Frames(10);
        const AppTests::Screenshot stage = AppTests::Screenshot::Load(window.Screenshot("event-stage"));
        auto* bar = ui->GetOverlay<Brasswick::UI::CindervaleNavigationBar>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->LeaderBoardButton && bar->LeaderBoardButton->gameObject()->activeInHierarchy())
            << "a leaderboard event with progress shows the LeaderBoard button";
        ASSERT_TRUE(TestSupport::Tap(bar->transform(), "LeaderBoard"));
        ASSERT_TRUE(FramesUntil([&] { return ui->GetActiveViewName().value_or("") == "LeaderBoard"; }, 60));
        auto* board = dynamic_cast<Cindervale::LeaderBoardView*>(ui->GetView("LeaderBoard"));
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return board->Loading && !board->Loading->activeSelf(); }, 300))
            << "the fetch fills the list";
        Frames(10);

        // The rivals (20 to 30) and the player, ranked from 1 by their carried-on progress, each
        // named from the pool over its id.
        const auto& rows = board->LeaderBoardEntriesView->ListItems;
        ASSERT_GE(rows.size(), 21u);
        ASSERT_LE(rows.size(), 31u);
        int you = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Cindervale::LeaderBoardEntryItem& row = *rows[i];
            EXPECT_EQ(row.PositionNumber, static_cast<int>(i) + 1);
            if (i > 0) {
                EXPECT_LE(row.Progress, rows[i - 1]->Progress) << "row " << i;
            }
            if (row.IsYou) {
                ++you;
                EXPECT_EQ(row.Progress, settings->Progress()) << "the player's row has the local progress";
                continue;
            }
            ASSERT_TRUE(row.Name);
            const std::string name = row.Name->text();
            const std::size_t cut = name.find('\n');
            ASSERT_NE(cut, std::string::npos) << name;
            EXPECT_GT(cut, 0u) << "a pool name over the id: " << name;
            EXPECT_EQ(name.substr(cut + 1), row.EntryInfo()->PlayerId);
        }
        EXPECT_EQ(you, 1);
        ASSERT_TRUE(board->YouLeaderBoardEntry && board->YouLeaderBoardEntry->gameObject()->activeInHierarchy())
            << "the player's row is pinned";
        EXPECT_TRUE(board->YouLeaderBoardEntry->IsYou);
        const AppTests::Screenshot shown = AppTests::Screenshot::Load(window.Screenshot("leaderboard"));
        EXPECT_GT(shown.CountDiffering({0, 200, 540, 560}, 0, &stage), 540 * 560 / 3) << "the board covers the stage";

        // The rewards button shows the five prize bands with the player pinned at its place.
        ASSERT_TRUE(board->RewardsButton && board->RewardsButton->gameObject()->activeInHierarchy());
        ASSERT_TRUE(board->RewardsButton->Press());
        ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(Cindervale::LeaderBoardView::kOverlayLeaderBoardRewards) != nullptr; }, 60));
        auto* bands = dynamic_cast<Cindervale::LeaderBoardRewardsOverlay*>(
            ui->GetOverlay(Cindervale::LeaderBoardView::kOverlayLeaderBoardRewards));
        ASSERT_NE(bands, nullptr);
        Frames(30);
        ASSERT_TRUE(bands->leaderBoardRanksView);
        ASSERT_EQ(bands->leaderBoardRanksView->ListItems.size(), 5u);
        for (const auto& band : bands->leaderBoardRanksView->ListItems) {
            ASSERT_TRUE(band->title);
            EXPECT_FALSE(band->title->text().empty());
            EXPECT_EQ(band->LeaderBoardRankRewardsView->ListItems.size(), 1u) << band->title->text();
        }
        ASSERT_TRUE(bands->YouLeaderBoardEntry);
        EXPECT_EQ(bands->YouLeaderBoardEntry->PositionNumber, board->YouLeaderBoardEntry->PositionNumber);
        const AppTests::Screenshot prizes = AppTests::Screenshot::Load(window.Screenshot("prize-bands"));
        EXPECT_GT(prizes.CountDiffering({0, 200, 540, 560}, 0, &shown), 540 * 560 / 10) << "the bands are drawn";
        EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
    });
}

} // namespace
