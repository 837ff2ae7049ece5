// The debug overlay's cut-scene and hatching panel on the shipped game: the hatch button plays
// the chosen dragon's presentation, the legendary one for a legendary card, and both close the
// debug and settings overlays; with no cut-scene listed the start button does nothing at all.
#include <gtest/gtest.h>

#include <string>

#include "cutscenes/NISService.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Dropdown.h"
#include "kernel/DiContainer.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "tests/tools/DebugPanelTestSupport.h"
#include "tools/debug/DebugNISPreviewTool.h"
#include "tools/debug/DebugOverlay.h"
#include "ui/hud/CindervaleUIService.h"

namespace {

using DebugPanelTestSupport::Card;
using DebugPanelTestSupport::Control;
using DebugPanelTestSupport::IndexOf;
using DebugPanelTestSupport::Texts;
using Ticwork::Cindervale::DebugOverlay;

// Drives the panel through the real overlays of a played first day, so each check also covers how
// the settings dialog, the debug overlay and the presentations stack and close.
class ShippedCutscenePanel : public TestSupport::ShippedDay {
protected:
    ShippedCutscenePanel() : ShippedDay("cutscene-panel") {}

    // The settings dialog, then the debug overlay over it, as a developer reaches the panel.
    DebugOverlay* OpenPanel(Brasswick::UI::CindervaleUIService& ui) {
        // The qualified call runs UIService's own ShowOverlay, whatever CindervaleUIService
        // declares under that name.
        ui.UIService::ShowOverlay("OverlaySettings");
        DebugOverlay* overlay = DebugOverlay::Show(ui);
        // ASSERT_NE cannot be used in a function that returns a value, so a null overlay is only
        // recorded here and callers must check the pointer themselves.
        EXPECT_NE(overlay, nullptr);
        Frames(5);
        return overlay;
    }
};

TEST_F(ShippedCutscenePanel, HatchShowsTheCardsPresentationAndAnEmptyListStartsNothing) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);

    // Each row names the overlay that must appear and the one that must not, so showing both
    // presentations fails as well as showing the wrong one.
    struct Case {
        const char* dragon;
        const char* shown;
        const char* notShown;
    };
    const Case cases[] = {
        {"mg01_character04", "OverlayLegendaryDragonPresentation", "OverlayNewDragonPresentation"},
        {"mg01_character01", "OverlayNewDragonPresentation", "OverlayLegendaryDragonPresentation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragon);
        DebugOverlay* overlay = OpenPanel(*ui);
        ASSERT_NE(overlay, nullptr);
        auto* dragons = Control<Engine::Dropdown>(*overlay, "CutscenePanel", "Dragon");
        ASSERT_NE(dragons, nullptr);
        // The choice is set without a change event, so the hatch has to work from the dropdown's
        // value alone.
        dragons->SetValueWithoutNotify(IndexOf(dragons, c.dragon));
        ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "CutscenePanel"), "Hatch"));
        EXPECT_TRUE(ui->CheckOverlay(c.shown));
        EXPECT_FALSE(ui->CheckOverlay(c.notShown));
        // Both overlays must be gone before the next pass, which opens them again from the start.
        EXPECT_TRUE(FramesUntil([&] { return !ui->CheckOverlay("OverlayDebug") && !ui->CheckOverlay("OverlaySettings"); },
                                120))
            << "the debug and settings overlays close";
        // The presentation is dismissed and waited out because the second row expects
        // OverlayLegendaryDragonPresentation, which the first row has just shown, to be absent.
        if (Brasswick::UI::OverlayBase* presentation = ui->GetOverlay(c.shown)) presentation->DismissSelected();
        ASSERT_TRUE(FramesUntil([&] { return !ui->CheckOverlay(c.shown); }, 600));
    }

    DebugOverlay* overlay = OpenPanel(*ui);
    ASSERT_NE(overlay, nullptr);
    auto* cutscenes = Control<Engine::Dropdown>(*overlay, "CutscenePanel", "Cutscene");
    ASSERT_NE(cutscenes, nullptr);
    EXPECT_FALSE(Texts(cutscenes).empty()) << "the shipped graphs are listed";
    // A marker value: a start that got as far as remembering its cut-scene would replace "before".
    Engine::Preferences::Default().SetString(Cindervale::DebugNISPreviewTool::LastNISPreference, "before");
    // Emptied only after the list was seen to hold entries, so the press below meets a panel that
    // was properly filled and then left without a choice.
    cutscenes->ClearOptions();
    ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "CutscenePanel"), "Play"));
    // A few frames give a start or a close that is put off to a later frame time to show itself
    // before the checks.
    Frames(5);
    EXPECT_EQ(Engine::Preferences::Default().GetString(Cindervale::DebugNISPreviewTool::LastNISPreference), "before");
    EXPECT_TRUE(ui->CheckOverlay("OverlayDebug"));
    EXPECT_TRUE(ui->CheckOverlay("OverlaySettings"));
    auto nis = Brasswick::Core::DiContainer::Resolve<Cindervale::NISService>(false);
    ASSERT_NE(nis, nullptr);
    EXPECT_FALSE(nis->IsActive());
}

} // namespace
