// Frame time as components read it: the frame's delta in Update, the fixed step's in
// FixedUpdate, at several time scales, all on the stepped clock.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Keeps what Time answered inside each hook.
class TimeReader : public ComponentImpl<TimeReader> {
public:
    struct Reading {
        float delta = 0;
        float fixedUnscaled = 0;
        bool inFixedStep = false;
    };
    std::vector<Reading> fixed;
    std::vector<Reading> updates;

    void FixedUpdate() override { fixed.push_back(Read()); }
    void Update() override { updates.push_back(Read()); }

private:
    static Reading Read() { return {Time::deltaTime(), Time::fixedUnscaledDeltaTime(), Time::inFixedStep()}; }
};

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        reader = GameObject::Create("clock reader")->AddComponent<TimeReader>();
    }
    void TearDown() override { Runtime::Instance().Shutdown(); }

    TimeReader* reader = nullptr;
};

TEST_F(TimeTest, FixedUpdateReadsTheFixedStepAndItsRealLength) {
    struct Case {
        float scale;
        int fixedSteps; // in one second of 20 ms frames at a 0.02 s step
    };
    for (const Case c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{2.0f, 100}}) {
        SCOPED_TRACE(c.scale);
        reader->fixed.clear();
        reader->updates.clear();
        Time::SetFixedDeltaTime(0.02f);
        Time::SetTimeScale(c.scale);
        const double scaledStart = Time::time();
        const double realStart = Time::unscaledTime();

        Runtime::Instance().RunFor(1000, 20);

        ASSERT_EQ(static_cast<int>(reader->fixed.size()), c.fixedSteps);
        double scaledSum = 0, realSum = 0;
        for (const auto& r : reader->fixed) {
            EXPECT_TRUE(r.inFixedStep);
            EXPECT_FLOAT_EQ(r.delta, 0.02f);                  // the scaled step
            EXPECT_FLOAT_EQ(r.fixedUnscaled, 0.02f / c.scale); // the real time it covers
            EXPECT_FLOAT_EQ(r.delta, r.fixedUnscaled * c.scale);
            scaledSum += r.delta;
            realSum += r.fixedUnscaled;
        }
        // Integrating either reading over the steps gives the time that passed.
        EXPECT_NEAR(scaledSum, Time::time() - scaledStart, 1e-4);
        EXPECT_NEAR(realSum, Time::unscaledTime() - realStart, 1e-4);

        ASSERT_EQ(reader->updates.size(), 50u);
        for (const auto& r : reader->updates) {
            EXPECT_FALSE(r.inFixedStep);
            EXPECT_FLOAT_EQ(r.delta, 0.02f * c.scale); // the frame's scaled delta
        }
        // Between frames deltaTime() is the frame's again.
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f * c.scale);
    }
}

TEST_F(TimeTest, AStoppedClockRunsNoFixedStepAndKeepsTheUnscaledStepFinite) {
    Time::SetFixedDeltaTime(0.025f);
    Time::SetTimeScale(0);
    Runtime::Instance().RunFor(500, 25);
    EXPECT_TRUE(reader->fixed.empty());
    ASSERT_EQ(reader->updates.size(), 20u);
    EXPECT_FLOAT_EQ(reader->updates.back().delta, 0);
    EXPECT_FLOAT_EQ(Time::fixedUnscaledDeltaTime(), 0.025f);

    // Started again, the step comes back at its scaled rate.
    Time::SetTimeScale(0.5f);
    Runtime::Instance().RunFor(100, 25);
    ASSERT_EQ(reader->fixed.size(), 2u);
    EXPECT_FLOAT_EQ(reader->fixed.back().delta, 0.025f);
    EXPECT_FLOAT_EQ(reader->fixed.back().fixedUnscaled, 0.05f);
}

} // namespace
