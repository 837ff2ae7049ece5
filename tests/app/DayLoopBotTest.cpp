// The day-loop bot on the shipped game: a fresh save in a temporary folder, the built-in backend
// simulator and the packed archives beside the built app, the frame loop stepped by the bot.
#include <gtest/gtest.h>

#include <string>

#include "app/DayLoopBot.h"
#include "tests/support/game/ShippedGame.h"

namespace {

class DayLoop : public TestSupport::ShippedGameTest {
protected:
    DayLoop() : ShippedGameTest("dayloop") {}
};

TEST_F(DayLoop, TheBotPlaysTheFirstDayIntoTheSecondAndRestartsThreeHoursLater) {
    App::DayLoopBot bot;
    const bool passed = bot.Run();
    EXPECT_TRUE(passed) << bot.Failure();
}

} // namespace
