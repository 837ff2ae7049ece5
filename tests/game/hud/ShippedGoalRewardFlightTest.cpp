// The shipped game's first day by taps on the goal cards: the day's goals are claimed in their
// order through their complete buttons and the rewards dialog, up to the first one whose reward
// has a counter on the top bar (nest 1's units, paying gems; the earlier ones pay potions, which
// have none); its card, tapped in the dialog, flies to the top bar's gem counter and is drawn on
// its way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiInput.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "progression/IGoal.h"
#include "tests/support/game/ShippedRewardFlight.h"
#include "ui/hud/UIObjectType.h"

namespace {

namespace UI = Brasswick::UI;

constexpr const char* kGame = "mg01_currency_game";
constexpr const char* kHard = "shrd_currency_hard";
constexpr const char* kNest1 = "mg01_generator01";
constexpr const char* kNest2 = "mg01_generator02";
constexpr const char* kGemsGoal = "mg01_stage001_units_nest1";

class ShippedGoalRewardFlight : public TestSupport::ShippedRewardFlight {
protected:
    ShippedGoalRewardFlight() : ShippedRewardFlight("goal-flight") {}

    static std::shared_ptr<Ticwork::IStage> Stage() {
        const auto content = Content();
        return content ? content->currentStage() : nullptr;
    }
    static std::shared_ptr<Ticwork::IGoal> ActiveGoal(const std::string& id) {
        auto stage = Stage();
        if (stage)
            for (const auto& goal : stage->activeGoals())
                if (goal && goal->staticDataId() == id) return goal;
        return nullptr;
    }
    static std::shared_ptr<Ticwork::IGeneratorEntity> Nest(const std::string& generatorId) {
        auto stage = Stage();
        if (stage)
            for (const auto& nest : stage->generatorEntities())
                if (nest && nest->generatorData() && nest->generatorData()->id() == generatorId) return nest;
        return nullptr;
    }
    // What the player earns or does on the stage for the goal: coins or gems gained, nest 2 bought, nest
    // 1 (free) bought and its units bought with the coins the nests bring in.
    void Earn(const std::string& goalId) {
        if (goalId == "coins_a") {
            Wallet()->AddCurrencyAmount(kGame, 10);
        } else if (goalId.rfind("gems_", 0) == 0) {
            Wallet()->AddCurrencyAmount(kHard, 2);
        } else if (goalId == "mg01_stage001_buy_nest2") {
            auto nest = Nest(kNest2);
            ASSERT_NE(nest, nullptr);
            Wallet()->AddCurrencyAmount(kGame, nest->costToBuy());
            ASSERT_TRUE(nest->CanBuy());
            nest->Buy();
        } else if (goalId == kGemsGoal) {
            auto nest = Nest(kNest1);
            ASSERT_NE(nest, nullptr);
            auto goal = ActiveGoal(goalId);
            if (!nest->IsBought() && nest->CanBuy()) nest->Buy();
            for (int i = 0; i < 40 && goal && !goal->canClaim(); ++i) {
                Wallet()->AddCurrencyAmount(kGame, 1000);
                if (nest->CanIncrementGeneratorUnit(1)) nest->IncrementGeneratorUnit(1);
            }
        }
        Frames(2);
    }
    // The goal made claimable and its complete button tapped; the rewards dialog's revealed card
    // then (none with a failure).
    UI::RewardListViewItem* Claim(UI::CindervaleUIService& ui, const std::string& goalId) {
        EXPECT_TRUE(FramesUntil([&] {
            TestSupport::CutSceneStep(ui);
            return ActiveGoal(goalId) != nullptr && !ui.AnyActiveOverlays();
        }, 600)) << goalId << " is the day's open goal";
        Earn(goalId);
        auto goal = ActiveGoal(goalId);
        EXPECT_TRUE(goal && goal->canClaim()) << goalId;
        const std::string complete = "GoalComplete_" + goalId;
        EXPECT_TRUE(FramesUntil([&] {
            Engine::GameObject* found = Engine::GameObject::Find(complete);
            return found != nullptr && found->activeInHierarchy();
        }, 120)) << complete << " shows";
        EXPECT_TRUE(Engine::UiInput::TapObject(complete)) << complete;
        UI::RewardListViewItem* card = RevealedCard(ui, 300);
        EXPECT_NE(card, nullptr) << "the claim of " << goalId << " shows its reward";
        return card;
    }
};

TEST_F(ShippedGoalRewardFlight, TheFirstGoalPayingGemsFliesItsRewardFromTheDialogToTheTopBarsGemCounter) {
    UI::CindervaleUIService* ui = ToTheStage();
    ASSERT_NE(ui, nullptr);
    // The goals before it pay potions, which have no counter: each card is tapped and the
    // dialog closes. The first claim brings the next coin goal, and with it the gem counter.
    for (const char* goal : {"coins_a", "gems_a", "gems_b", "gems_c", "mg01_stage001_buy_nest2"}) {
        SCOPED_TRACE(goal);
        UI::RewardListViewItem* card = Claim(*ui, goal);
        ASSERT_NE(card, nullptr);
        Engine::UiInput::Tap(ScreenCentre(card->transform()));
        ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(UI::RewardOverlay::kOverlayRewards) == nullptr; }, 120));
    }
    UI::RewardListViewItem* card = Claim(*ui, kGemsGoal);
    ASSERT_NE(card, nullptr);
    const double gems = Wallet()->GetCurrencyAmount(kHard);
    ASSERT_NO_FATAL_FAILURE(ExpectTheTappedCardFliesToItsCounter(*ui, *card, kHard, eTargetType::HardCurrency));
    EXPECT_EQ(Wallet()->GetCurrencyAmount(kHard), gems) << "the claim paid the gems; the flight only shows them";
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace
