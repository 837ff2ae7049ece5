/*
 * Checks that a MakeExchangePlayerEvent offers the entity it carries a second way, as a goal, and
 * that a return to the pool empties it. One event passes through its states in turn: new, carrying
 * a goal, carrying a currency, then filled with amounts and reset, so every step starts from what
 * the one before it left.
 */
#include "economy/ExchangeEvents.h"
#include "progression/GoalEvent.h"
#include "progression/IGoal.h"

#include "economy/TradeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ExchangeEventTest {

using namespace Ticwork;

// Only the type matters here: being an IGoal is what lets goal() return it, so the overrides give
// fixed neutral answers.
class StubGoal : public IGoal {
public:
    std::string staticDataId() const override { return "goal"; }
    std::string instanceId() const override { return "goal"; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<IGoalData> goalData() const override { return nullptr; }
    std::shared_ptr<IGoalSavedData> goalSavedData() const override { return nullptr; }
    double currentProgression() const override { return 0; }
    double targetProgression() const override { return 0; }
    float normalizedProgress() const override { return 0; }
    bool canClaim() const override { return false; }
    void Activate() override {}
    void Deactivate() override {}
    std::string ToString() const override { return "goal"; }
};
ENGINE_CLASS(StubGoal, IGoal);

TEST(ExchangeEventTest, TheCarriedEntityIsReadAsAGoalOnlyWhenItIsOne) {
    auto currencies = std::make_shared<TradeTestSupport::FakeCurrencyManager>();
    MakeExchangePlayerEvent event(currencies);
    EXPECT_EQ(event.goal(), nullptr);

    auto goal = std::make_shared<StubGoal>();
    event.SetGoal(goal);
    EXPECT_EQ(event.goal(), goal);
    EXPECT_EQ(event.entity(), goal);

    // An entity that is not a goal is carried but not read as one.
    event.SetEntity(std::make_shared<TradeTestSupport::FakeCurrency>("gold", TagDataList{}, 1, 0));
    EXPECT_NE(event.entity(), nullptr);
    EXPECT_EQ(event.goal(), nullptr);

    // Both amounts differ from a default CurrencyAmount, so the comparisons after the return to
    // the pool can pass only if it reset them.
    event.Initialize(CurrencyAmount("gold", 10), CurrencyAmount("ruby", 25));
    event.OnReturnToPool();
    EXPECT_EQ(event.entity(), nullptr);
    EXPECT_EQ(event.inputAmount(), CurrencyAmount());
    EXPECT_EQ(event.outputAmount(), CurrencyAmount());
}

} // namespace ExchangeEventTest
