// The producer states on their own: which commands each allows, the
// auto-collect period and its cycles per period (the fewest whole base
// cycles lasting at least 500 ms, and a generator without a duration), and
// the progress shown through each base cycle of a longer period.
#include "economy/GeneratorStates.h"

#include "economy/EconomyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ProducerStateTest {

using namespace Ticwork;
using namespace EconomyTestSupport;

// A generator of a given duration: all the auto-collect state reads.
class TimedGenerator : public FakeGenerator {
public:
    explicit TimedGenerator(int64_t duration) : FakeGenerator("timed"), _duration(duration) {}
    int64_t duration() const override { return _duration; }

private:
    int64_t _duration;
};

TEST(ProducerStateTest, EachStateAllowsOnlyItsCommands) {
    auto generator = std::make_shared<TimedGenerator>(1000);
    struct FlagCase {
        const char* name;
        std::shared_ptr<IGeneratorState> state;
        bool canBuy, canIncrement, canCollect, canAutomate;
        float progress;
    };
    for (const FlagCase& c : {
             FlagCase{"WaitToBuy", std::make_shared<WaitToBuyState>(), true, false, false, false, 0},
             FlagCase{"Produce", std::make_shared<ProduceState>(generator, nullptr), false, true, false, true, 0},
             FlagCase{"WaitToCollect", std::make_shared<WaitToCollectState>(), false, true, true, true, 1},
             // Outside its own timer an automated generator cannot be collected by the player.
             FlagCase{"AutoCollect", std::make_shared<AutoCollectState>(generator, nullptr), false, true, false,
                      false, 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state->canBuy(), c.canBuy);
        EXPECT_EQ(c.state->canIncrementGeneratorUnit(), c.canIncrement);
        EXPECT_EQ(c.state->canCollect(), c.canCollect);
        EXPECT_EQ(c.state->canAutomate(), c.canAutomate);
        EXPECT_EQ(c.state->progress(), c.progress);
    }
}

TEST(ProducerStateTest, TheAutoCollectPeriodIsTheFewestWholeCyclesLastingHalfASecond) {
    struct PeriodCase {
        int64_t duration;
        int64_t collectDuration;
        int64_t collectMultiplier;
    };
    for (const PeriodCase& c : {
             PeriodCase{100, 500, 5},
             PeriodCase{3, 501, 167},
             PeriodCase{250, 500, 2},
             PeriodCase{499, 998, 2},
             PeriodCase{500, 500, 1},
             PeriodCase{1000, 1000, 1},
             PeriodCase{1, 500, 500},
             PeriodCase{7, 504, 72},
             // Not initialised yet (no duration): a period of the minimum and no cycles to pay,
             // never a zero period that would end on every frame.
             PeriodCase{0, 500, 0},
             PeriodCase{-20, 500, 0},
         }) {
        SCOPED_TRACE(c.duration);
        auto generator = std::make_shared<TimedGenerator>(c.duration);
        auto state = std::make_shared<AutoCollectState>(generator, nullptr);
        EXPECT_EQ(state->minimumUpdateInterval(), 500);
        EXPECT_EQ(state->collectDuration(), c.collectDuration);
        EXPECT_EQ(state->collectMultiplier(), c.collectMultiplier);
        EXPECT_EQ(state->timerSubscription()->duration(), c.collectDuration);
        EXPECT_TRUE(state->timerSubscription()->loop());
    }
    // The one-shot production timer starts with the producer's duration.
    auto longer = std::make_shared<TimedGenerator>(1234);
    auto produce = std::make_shared<ProduceState>(longer, nullptr);
    EXPECT_EQ(produce->timerSubscription()->duration(), 1234);
    EXPECT_FALSE(produce->timerSubscription()->loop());
}

TEST(ProducerStateTest, TheAutoCollectProgressRunsThroughEachBaseCycleOfItsPeriod) {
    struct ProgressCase {
        int64_t duration;
        float progression;
        float expected;
    };
    for (const ProgressCase& c : {
             // 5 cycles of 100 ms per period: half the period is half of the third cycle.
             ProgressCase{100, 0.5f, 0.5f},
             // 1.5 cycles in single precision: about a half.
             ProgressCase{100, 0.3f, 0.5f},
             ProgressCase{100, 0.1f, 0.5f},
             ProgressCase{100, 0.0f, 0.0f},
             // One cycle per period: the timer's own progression.
             ProgressCase{500, 0.3f, 0.3f},
             ProgressCase{1000, 0.75f, 0.75f},
         }) {
        SCOPED_TRACE(std::to_string(c.duration) + " ms at " + std::to_string(c.progression));
        auto generator = std::make_shared<TimedGenerator>(c.duration);
        auto state = std::make_shared<AutoCollectState>(generator, nullptr);
        state->UpdateProgression(c.progression);
        EXPECT_NEAR(state->progress(), c.expected, 1e-5f);
        const float single = std::fmod(static_cast<float>(state->collectMultiplier()) * c.progression, 1.0f);
        if (c.duration < 500) {
            EXPECT_EQ(state->progress(), single);
        }
    }
    // The production state shows the clock's progression as it is.
    auto produce = std::make_shared<ProduceState>(std::make_shared<TimedGenerator>(100), nullptr);
    produce->UpdateProgression(0.3f);
    EXPECT_EQ(produce->progress(), 0.3f);
}

} // namespace ProducerStateTest
