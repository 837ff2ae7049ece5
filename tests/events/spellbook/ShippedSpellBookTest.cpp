// The season spell books on the shipped game and the built-in backend: a season that ended
// while the game was closed is finished at the next start's day intro. The finish dialog lists
// the prize won and never collected, the prize is paid into the finish's rewards dialog, and the
// next season runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/io/Preferences.h"
#include "engine/core/Time.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookRecords.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/RewardOverlay.h"

namespace {

using Ticwork::Cindervale::SeasonSpellBook;
using Ticwork::Cindervale::SeasonSpellBookService;

constexpr int64_t kHourMs = 60LL * 60 * 1000;

class ShippedSeasonEnd : public TestSupport::ShippedDay {
protected:
    ShippedSeasonEnd() : ShippedDay("spell-books") {}

    static std::shared_ptr<SeasonSpellBookService> Books() {
        Cindervale::TicworkService* bridge = Bridge();
        return bridge != nullptr ? bridge->ResolveFromTicwork<SeasonSpellBookService>() : nullptr;
    }
    // The app closed as a phone closes it (backgrounded first, so the game saves), then
    // started again `awayMs` later on the same save, to the end of its start-up.
    void RestartAfter(int64_t awayMs) {
        Engine::Runtime::Instance().SetPaused(true);
        Frames(1);
        Engine::Runtime::Instance().Shutdown();
        Engine::Preferences::Default().Save();
        Engine::Template::ClearCache();
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
        Brasswick::Core::Messenger::Cleanup();
        Engine::ManualClockSource* clock = Engine::Runtime::Instance().SteppedClock();
        ASSERT_NE(clock, nullptr);
        clock->Advance(awayMs);
        ASSERT_NE(BootToEnd(), nullptr);
    }
};

TEST_F(ShippedSeasonEnd, ASeasonEndedWhileClosedIsFinishedAtTheNextDayIntroAndTheNextSeasonRuns) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    // The books start on the second day (the sample's first spell-book day).
    ASSERT_TRUE(AdvanceDay("mg01_stage002"));
    ASSERT_TRUE(FramesUntil([&] { return TestSupport::BeginDayStep(*ui); }, 900)) << "the second day begins";
    std::shared_ptr<SeasonSpellBookService> books = Books();
    ASSERT_NE(books, nullptr);
    const std::shared_ptr<SeasonSpellBook> season = books->activeSeason();
    ASSERT_TRUE(season && season->isActive()) << "a sample season runs at any date";
    ASSERT_FALSE(season->prizes().empty());
    const std::string seasonId = season->data()->id();
    // Opened as the day's first claim opens it; then the first prize's points, never collected.
    books->savedData()->Activate();
    season->AddAmount(season->prizes().front()->data().targetAmount());
    ASSERT_TRUE(season->prizes().front()->completed());
    ASSERT_FALSE(season->prizes().front()->rewardCollected());
    const int64_t remaining = season->timeRemaining();
    ASSERT_GT(remaining, 0);

    RestartAfter(remaining + kHourMs);
    ui = UI();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlaySeasonSpellBookFinish") != nullptr; }, 1800))
        << "the ended season's finish dialog at the day intro";
    ASSERT_TRUE(FramesUntil([&] { return ui->IsViewActive(Brasswick::UI::CindervaleUIService::eViewTypes::SeasonSpellbookView); },
                            60))
        << "over the season screen";
    ui->GetOverlay("OverlaySeasonSpellBookFinish")->DismissSelected();
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards) != nullptr; }, 300))
        << "the won prize is paid into the rewards dialog";
    Brasswick::UI::OverlayBase* rewards = ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards);
    const Engine::Label* title = rewards->Title ? rewards->Title.Get() : rewards->TitleRichText.Get();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(),
              Brasswick::Core::Localization::ScriptLocalization::Get("TXT_SEASON_SPELLBOOK_FINISH_REWARDS_TITLE"));
    rewards->DismissSelected();

    books = Books();
    ASSERT_NE(books, nullptr);
    ASSERT_TRUE(FramesUntil(
        [&] { return books->activeSeason() && books->activeSeason()->data()->id() != seasonId; }, 300))
        << "the next season is chosen";
    EXPECT_TRUE(books->activeSeason()->isActive());
    const auto finished = books->savedData()->FindSeason(seasonId);
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->finished()) << "the ended season is saved as finished";
    EXPECT_TRUE(finished->rewardCollected(0)) << "and its prize as paid";
}

} // namespace
