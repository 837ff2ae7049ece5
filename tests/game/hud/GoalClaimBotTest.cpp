// A bot plays the first goal of the sample content through the HUD: it collects the goal's
// game currency, taps the card's "GoalComplete_coins_a" button, finds the rewards dialog, taps
// the revealed card and reads the potion counter of the top bar. Headless, and again in a
// real 540x960 window: the test starts this executable under Xvfb limited to the window
// case, which reads screenshots of the stage's HUD and of the dialog over it. The window case
// is skipped where Xvfb is missing.
#include "tests/game/hud/HudWorld.h"

#include "ui/hud/RewardOverlay.h"
#include "ui/widgets/CountDownTimer.h"

#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "progression/IGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Brasswick::UI;
namespace fs = std::filesystem;

// Name of an environment variable that splits the window test in two: without it the test starts
// this executable again, with it the test opens the window and draws.
constexpr const char* InnerRun = "CINDERVALE_GOAL_CLAIM_WINDOW_INNER";
constexpr const char* kPotion = "mg01_currency_potion";

class GoalClaimBot : public HudWorld::World {
protected:
    // Entries whose object is gone or that hold no currency are passed over. The result is null
    // when no pill shows the currency, so callers check it before use.
    CurrencyListViewItem* Pill(const std::string& currencyId) const {
        for (const auto& item : TopBar()->CurrencyListView->ListItems)
            if (CurrencyListViewItem* alive = item.Get())
                if (auto currency = alive->Currency(); currency && currency->staticDataId() == currencyId) return alive;
        return nullptr;
    }
    // The cast passes null through, so one null check by the caller covers a missing overlay as
    // well as one of another type.
    RewardOverlay* Rewards() const { return dynamic_cast<RewardOverlay*>(ui->GetOverlay(RewardOverlay::kOverlayRewards)); }
    // Finds the first card in list order that is really visible: activeInHierarchy also requires
    // each parent to be active, which activeSelf would not.
    RewardListViewItem* RevealedCard() const {
        RewardOverlay* dialog = Rewards();
        if (dialog == nullptr) return nullptr;
        for (const auto& item : dialog->RewardListView->ListItems)
            if (RewardListViewItem* alive = item.Get(); alive != nullptr && alive->gameObject()->activeInHierarchy())
                return alive;
        return nullptr;
    }
    // Finishes the first game-currency goal and taps its complete button.
    void ClaimTheFirstGoal() {
        // Ten is the full target of coins_a, so this single gain makes it claimable. The two
        // frames give the card time to show its complete button before it is tapped by name.
        AddCurrency("mg01_currency_game", 10);
        Frames(2);
        ASSERT_TRUE(Engine::UiInput::TapObject("GoalComplete_coins_a"));
        // Long enough for the claim animation to end and the rewards dialog to open; the claim
        // itself happens only when that animation stops.
        Frames(40);
    }
    // It returns a value, and gtest's ASSERT macros work only in void functions, so a failed
    // lookup is recorded with EXPECT and the test goes on.
    static Engine::Vector2 Centre(const Engine::Component* component) {
        Engine::Vector2 centre;
        EXPECT_TRUE(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(component->transform()),
                                                    centre));
        return centre;
    }
};

TEST_F(GoalClaimBot, ATappedCompleteButtonOpensTheRewardsAndTheRevealedCardIsWhatTheCounterGained) {
    ASSERT_TRUE(Boot());
    ASSERT_NO_FATAL_FAILURE(SetUpStage());
    // Must exist before the claim, because it is what opens the rewards dialog and counts the
    // openings.
    HudWorld::RewardsOnClaim rewards(ui, Events(), Currencies());
    // The pill is fetched before the claim and read again after it, so "0" and "1" come from the
    // same label.
    CurrencyListViewItem* potions = Pill(kPotion);
    ASSERT_NE(potions, nullptr);
    ASSERT_NE(potions->CurrencyText.Get(), nullptr);
    EXPECT_EQ(potions->CurrencyText->text(), "0");

    ClaimTheFirstGoal();
    EXPECT_EQ(rewards.opened, 1);
    RewardOverlay* dialog = Rewards();
    ASSERT_NE(dialog, nullptr) << "the claim opens the rewards dialog";
    EXPECT_FALSE(IsOpen("OverlayDisableUIInput"));
    ASSERT_NE(dialog->GoalItem.Get(), nullptr);
    EXPECT_EQ(dynamic_cast<GoalListViewItem*>(dialog->GoalItem.Get())->Goal()->staticDataId(), "coins_a");
    RewardListViewItem* card = RevealedCard();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->RewardBaseData(), nullptr);
    EXPECT_EQ(card->RewardBaseData()->RewardID, kPotion);

    // The tap goes to a screen position and not straight to the card, so it also proves that
    // nothing on top of the card takes the input.
    Engine::UiInput::Tap(Centre(card));
    Frames(40);
    EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards)) << "one reward: one tap closes the dialog";
    // The stored amount and the label are checked separately: a correct balance with a stale
    // counter would still fail.
    EXPECT_DOUBLE_EQ(Currencies()->GetCurrencyAmount(kPotion), 1);
    EXPECT_EQ(potions->CurrencyText->text(), "1") << "the counter rose by the card's one potion";
    EXPECT_EQ(CardGoals(), (std::vector<std::string>{"coins_b", "gems_a"}));
}

// Pixels of a screen box (y up) that differ from `colour`.
int Ink(const AppTests::Screenshot& shot, Engine::Rect box, uint32_t colour) {
    // The edges and sizes are cut down to whole pixels, so a box with fractional bounds can lose
    // part of a pixel at its rim.
    return shot.CountDiffering({static_cast<int>(box.xMin()), static_cast<int>(box.yMin()), static_cast<int>(box.width),
                                static_cast<int>(box.height)},
                               colour);
}

Engine::Rect ScreenRect(const Engine::Component* component) {
    return dynamic_cast<const Engine::RectTransform*>(component->transform())->GetScreenRect();
}

// Adds nothing to the fixture but a suite name of its own, which lets the filter
// "GoalClaimWindow.*" run the window case without the headless one.
class GoalClaimWindow : public GoalClaimBot {};

TEST_F(GoalClaimWindow, TheStageHudShowsBothBarsTheStageCurrencyFirstAndTheGoalsThenTheRewardOverIt) {
    // The outer run stops inside this branch. It only starts the inner run, checks its result and
    // returns, so everything below executes under Xvfb.
    if (std::getenv(InnerRun) == nullptr) {
        if (!TestSupport::XvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        std::string output;
        EXPECT_EQ(TestSupport::RunSelfUnderXvfb(InnerRun, "GoalClaimWindow.*", output), 0) << output;
        // Exit code zero is not enough, since gtest also returns it when the test is skipped or
        // the filter matches nothing. The text proves that one test ran and passed.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    Engine::WindowOptions options;
    options.dataDirectory = root.string();
    options.softwareRenderer = true;
    std::string error;
    std::shared_ptr<Engine::SdlPlatform> platform = Engine::SdlPlatform::Create(options, &error);
    ASSERT_TRUE(platform) << error;
    ASSERT_EQ(platform->WindowSize(), (Engine::ScreenPoint{540, 960}));
    // The window has to be in place before Boot, so that the HUD is laid out and drawn for its
    // 540x960 pixels.
    Engine::Runtime::Instance().SetPlatform(platform);
    const fs::path shots = root / "shots";
    fs::create_directories(shots);
    auto screenshot = [&](const char* name) {
        const fs::path file = shots / name;
        EXPECT_TRUE(platform->GetRenderer()->Screenshot(file.string()));
        return AppTests::Screenshot::Load(file);
    };

    ASSERT_TRUE(Boot());
    ASSERT_NO_FATAL_FAILURE(SetUpStage());
    // The stage screen as a plain backdrop of one colour.
    ui->GetView("Gameplay")->gameObject()->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.3f, 0.6f, 1));
    HudWorld::RewardsOnClaim rewards(ui, Events(), Currencies());
    Frames(3);

    const AppTests::Screenshot hud = screenshot("hud.png");
    ASSERT_EQ(hud.w, 540);
    // At counts rows from the top, whereas the boxes given to Ink count from the bottom. This
    // point lies in the middle column, 260 pixels above the lower edge.
    const uint32_t backdrop = hud.At(270, 700);
    // The strip holds 540 x 80 = 43200 pixels, so about 70 percent must be covered. The bottom
    // strip holds 54000, so there the same limit is about 56 percent.
    EXPECT_GT(Ink(hud, {0, 880, 540, 80}, backdrop), 30000) << "the top bar";
    EXPECT_GT(Ink(hud, {0, 0, 540, 100}, backdrop), 30000) << "the bottom bar";

    CurrencyListView* currencies = TopBar()->CurrencyListView.Get();
    ASSERT_FALSE(currencies->ListItems.empty());
    CurrencyListViewItem* first = currencies->ListItems.front().Get();
    EXPECT_EQ(first->Currency()->staticDataId(), "mg01_currency_soft") << "the stage's currency comes first";
    EXPECT_NE(dynamic_cast<GameCurrencyListViewItem*>(first), nullptr);
    const Engine::Rect firstPill = ScreenRect(first);
    EXPECT_LT(firstPill.xMin(), ScreenRect(currencies->ListItems.back().Get()).xMin());
    EXPECT_GT(Ink(hud, firstPill, backdrop), static_cast<int>(firstPill.width * firstPill.height * 0.9f));

    for (const char* goal : {"coins_a", "gems_a"}) {
        SCOPED_TRACE(goal);
        GoalListViewItem* card = Card(goal);
        ASSERT_NE(card, nullptr);
        const Engine::Rect box = ScreenRect(card);
        // The top 144 of 960 pixels are taken, which leaves 816 as the highest edge for a card;
        // the extra half allows for fractional layout.
        EXPECT_LE(box.yMax(), 816.5f) << "under the top bar and its second row, 144 pixels";
        EXPECT_GT(Ink(hud, box, backdrop), static_cast<int>(box.width * box.height * 0.9f)) << "the card is drawn";
    }

    ClaimTheFirstGoal();
    RewardOverlay* dialog = Rewards();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->GetComponent<CountDownTimer>(), nullptr) << "the dialog carries its timer";
    RewardListViewItem* card = RevealedCard();
    ASSERT_NE(card, nullptr);
    Frames(30);
    const AppTests::Screenshot reward = screenshot("reward.png");
    const Engine::Rect cardBox = ScreenRect(card);
    // 960 - yMax turns the card's top edge into a row counted from the top. Six pixels further in
    // and down lies inside the card, away from its edge.
    const uint32_t cardColour = reward.At(static_cast<int>(cardBox.xMin()) + 6, 960 - static_cast<int>(cardBox.yMax()) + 6);
    EXPECT_NE(cardColour, backdrop);
    // The colour sampled near the top left is compared with a 20x20 box at the bottom left. Fewer
    // than 40 of its 400 pixels may differ, so a tenth is left for rounding and edges.
    EXPECT_LT(Ink(reward, {cardBox.xMin() + 2, cardBox.yMin() + 2, 20, 20}, cardColour), 40)
        << "the reward card's own colour at its corner";
    // The band has 540 x 360 = 194400 pixels, so more than half of it must no longer show the
    // backdrop.
    EXPECT_GT(Ink(reward, {0, 300, 540, 360}, backdrop), 100000) << "the dialog covers the stage";

    Engine::UiInput::Tap(Centre(card));
    Frames(40);
    EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards));

    // The runtime lets go of the window before the test drops its own reference, so the fixture is
    // torn down with no platform set. The screenshot helper refers to this pointer and cannot be
    // used from here on.
    Engine::Runtime::Instance().SetPlatform(nullptr);
    platform.reset();
}

} // namespace
