// A bot plays the three-nest test stage headless, with every HUD element enabled: it buys the
// bottom nest through its panel's button, takes the hatched egg's dragon off, waits for the collect button and taps it, and reads
// the game currency risen by the nest's payout.
#include "tests/stage/StageWorldSupport.h"

namespace {

using namespace StageWorld;

class StageBot : public World {};

TEST_F(StageBot, BuysTheBottomNestCollectsWhenAskedAndTheCoinsRiseByThePayout) {
    EnterStage();
    ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
    ASSERT_NE(Level(), nullptr);
    ASSERT_EQ(Level()->NestAttractions().size(), 3u);
    Cindervale::AttractionListViewItemGameplay* panel = Panel(0);
    ASSERT_NE(panel, nullptr);
    SettleCamera();
    // The day's takings so far.
    SetAmount("coins", 100);
    Step();

    const double before = Amount("coins");
    ASSERT_TRUE(Shown(panel->_buyGeneratorButton.Get()));
    ASSERT_TRUE(Engine::UiInput::TapObject(PathOf(panel->_buyGeneratorButton->gameObject())));
    Step(3);
    ASSERT_TRUE(Generator(0)->IsBought());
    EXPECT_DOUBLE_EQ(Amount("coins"), before - 10.0);
    EXPECT_FALSE(Shown(panel->_buyGeneratorButton.Get()));
    // The nest's dragon was an obtained egg: it hatches, and the bot sends it off.
    ASSERT_TRUE(TakeOffFromPresentation());

    // The camera glides to the bought nest; the panel takes taps again once it rests.
    SettleCamera();
    for (int i = 0; i < 200 && !Shown(panel->_collectButton.Get()); ++i) Step();
    ASSERT_TRUE(Shown(panel->_collectButton.Get())) << "the nest waits for collection after its second";
    const double held = Amount("coins");
    ASSERT_TRUE(Engine::UiInput::TapObject(PathOf(panel->_collectButton->gameObject())));
    Step(3);
    EXPECT_DOUBLE_EQ(Amount("coins"), held + 5.0);
    EXPECT_FALSE(Shown(panel->_collectButton.Get()));
}

} // namespace
