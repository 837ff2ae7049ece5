// The day-loop bot on the shipped game with each key moment's frame drawn and checked, at the
// reference resolution and in a taller and a wider window: no sprite is drawn as its placeholder,
// no label is clipped, nothing hangs off the screen, nothing of an ended phase (the ascension
// minigame, the gacha, the rewards they launched) is still drawn once the next day begins, no
// tappable control is covered, the minigame's dragon is drawn at a size a player can see, and no
// band of the screen is left without art.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/DayLoopBot.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/FrameCheck.h"
#include "stage/AscensionInstance.h"
#include "stage/DragonInstance.h"
#include "tests/support/game/ShippedGame.h"

namespace {

using Engine::FrameFault;

// The objects of the phases the day's start ends: the minigame's level and view, and the gacha's
// level and dialog; at the day's start also the reward icons flown out of the minigame. Later
// moments of the day have icons of their own claims in flight, which are of the same kind.
const std::vector<std::string> kEndedAtTheDaysStart = {"Ascension", "AscensionView", "GachaLevel",
                                                       "OverlayGachaComplete"};
constexpr const char* kRewardIcon = "CurrencyRewardLaunch(Clone)";
// The least a dragon's drawn art covers at the reference resolution to read as a dragon.
constexpr Engine::ScreenPoint kDragonSize{90, 50};

struct WindowCase {
    const char* name;
    Engine::ScreenPoint size;
};

class DrawnFrames : public TestSupport::ShippedGameTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    DrawnFrames() : ShippedGameTest("drawnframes", true) {}
    void SetUp() override {
        ShippedGameTest::SetUp();
        if (IsSkipped()) return;
        device = std::make_shared<Engine::HeadlessRenderer>();
        device->SetOutputSize(GetParam().size);
        device->SetRecording(true);
        Engine::RenderDevice::SetCurrent(device);
    }
    void TearDown() override {
        ShippedGameTest::TearDown();
        Engine::RenderDevice::SetCurrent(nullptr);
    }

    // Plays the bot to the season screen of day 2, checking the frame of each key moment;
    // answers the faults of the given kinds, each prefixed by its moment.
    std::vector<std::string> PlayAndCheck(const std::set<FrameFault::Kind>& kinds) {
        std::vector<std::string> faults;
        bool dayBegun = false;
        App::DayLoopBot::Settings settings;
        settings.onKeyMoment = [&](const std::string& moment) {
            Engine::RenderDevice::DrawFrame(*device);
            if (moment == "day_2") dayBegun = true;
            Engine::FrameCheckOptions options;
            options.coveredScreen = true;
            if (dayBegun) options.endedPhases = kEndedAtTheDaysStart;
            if (moment == "day_2") options.endedPhases.push_back(kRewardIcon);
            if (moment == "ascension") {
                const auto* level = Engine::GameObject::FindObjectOfType<Cindervale::AscensionInstance>();
                const Cindervale::DragonInstance* dragon = level ? level->ActiveDragon.Get() : nullptr;
                // A missing dragon is reported by its stand-in name.
                options.mustShow.push_back({dragon ? dragon->gameObject()->name() : "the minigame's dragon", kDragonSize});
            }
            for (const FrameFault& fault :
                 Engine::FrameCheck::Check(device->LastFrame(), device->OutputSize(), options)) {
                if (kinds.count(fault.kind) != 0)
                    faults.push_back(moment + ": " + Engine::FrameCheck::Describe(fault));
            }
        };
        App::DayLoopBot bot(settings);
        EXPECT_TRUE(bot.Run(App::DayLoopBot::SpellBookStep)) << bot.Failure();
        EXPECT_TRUE(dayBegun) << "the bot never reached the second day";
        return faults;
    }
    static std::string Listed(const std::vector<std::string>& faults) {
        std::string text = std::to_string(faults.size()) + " faults:";
        for (const std::string& fault : faults) text += "\n  " + fault;
        return text;
    }

    std::shared_ptr<Engine::HeadlessRenderer> device;
};

TEST_P(DrawnFrames, NoLabelIsClippedNothingRunsOffTheScreenNothingOfAnEndedPhaseStaysAndTheDragonShows) {
    const auto faults = PlayAndCheck({FrameFault::Kind::Placeholder, FrameFault::Kind::ClippedLabel,
                                      FrameFault::Kind::OffScreen, FrameFault::Kind::EndedPhase,
                                      FrameFault::Kind::Unseen, FrameFault::Kind::Bare});
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

TEST_P(DrawnFrames, NoTappableControlIsCovered) {
    const auto faults = PlayAndCheck({FrameFault::Kind::Overlap});
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(Windows, DrawnFrames,
                         ::testing::Values(WindowCase{"Reference", {540, 960}}, WindowCase{"Taller", {540, 1170}},
                                           WindowCase{"Wider", {720, 960}}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
