// The framework clock of the game follows the trusted clock, not the device's.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/main/CindervaleTimerService.h"
#include "idle/TicworkLog.h"
#include "idle/TimerUtil.h"
#include "kernel/DateTimeUtility.h"

namespace {

using Brasswick::Core::DateTimeUtility;
using Ticwork::Cindervale::CindervaleTimerService;

class CindervaleTimerServiceTest : public ::testing::Test {
protected:
    // The device clock reads 2026-01-01; the backend said 2030-01-01.
    static constexpr int64_t kDeviceMs = 1767225600000;
    // In seconds, whereas the device time is in milliseconds. The two lie 126,230,400 seconds
    // apart, so a clock that followed the device would miss the one-second tolerance by far.
    static constexpr int64_t kTrustedSeconds = 1893456000;

    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Runtime::Instance().UseSteppedClock(kDeviceMs);
        // The trusted time is held statically, so what an earlier test left is dropped before the
        // new time is set, and the teardown drops this one.
        DateTimeUtility::Reset();
        DateTimeUtility::SetUtcTime(kTrustedSeconds);
    }
    void TearDown() override {
        DateTimeUtility::Reset();
        Ticwork::TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
};

TEST_F(CindervaleTimerServiceTest, TheClockStartsAndRunsOnTheTrustedTime) {
    CindervaleTimerService timers(nullptr);
    // Within the second the trusted clock keeps of the counter.
    EXPECT_NEAR(static_cast<double>(timers.timestamp()), kTrustedSeconds * 1000.0, 1000.0);
    EXPECT_NEAR(static_cast<double>(timers.systemTimestamp()), kTrustedSeconds * 1000.0, 1000.0);

    // Compares two readings of the same clock, which leaves out the start offset and allows a
    // tolerance of one millisecond over the 5000 stepped.
    const int64_t before = timers.systemTimestamp();
    Engine::Runtime::Instance().Step(5000);
    EXPECT_NEAR(static_cast<double>(timers.systemTimestamp() - before), 5000.0, 1.0);
    // The number and the date-time form have to describe the same instant.
    EXPECT_EQ(timers.systemTimestamp(), Ticwork::TimerUtil::ToTimestamp(timers.systemTime()));
}

} // namespace
