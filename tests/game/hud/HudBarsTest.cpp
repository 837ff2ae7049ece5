// The two HUD bars on a running game let go of the stage when its ascension completes.
#include "tests/game/hud/HudWorld.h"

#include "ui/hud/UIObjectType.h"

#include "idle/EventManager.h"
#include "idle/StageEvents.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Brasswick::UI;

// Start is called from the test body, and its asserts leave only Start itself, so the caller wraps
// it in ASSERT_NO_FATAL_FAILURE to stop as well.
class BarsOnAStage : public HudWorld::World {
protected:
    void Start() {
        ASSERT_TRUE(Boot());
        ASSERT_NO_FATAL_FAILURE(SetUpStage());
    }
};

TEST_F(BarsOnAStage, AnAscensionsCompletionClearsBothBars) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Both lists must hold something first; otherwise the zero counts after the event would also
    // pass for bars that were never filled.
    ASSERT_GT(TopBar()->CurrencyListView->Count(), 0);
    ASSERT_GT(Goals()->Count(), 0);
    const auto* homeMarkers = ui->GetUIObject(UIObjectType::HomeBtn);
    ASSERT_TRUE(homeMarkers != nullptr && !homeMarkers->empty()) << "the home button's marker is registered";

    Events()->Dispatch(std::make_shared<Ticwork::AscensionCompletePlayerEvent>(nullptr, nullptr, nullptr));
    EXPECT_EQ(TopBar()->CurrencyListView->Count(), 0) << "the counters go";
    EXPECT_EQ(Goals()->Count(), 0) << "the goal cards go";
    const auto* after = ui->GetUIObject(UIObjectType::HomeBtn);
    // A missing list and an empty list both count as cleared.
    EXPECT_TRUE(after == nullptr || after->empty()) << "the navigation buttons' markers leave the registry";
}

} // namespace
