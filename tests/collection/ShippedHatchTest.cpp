// The shipped game's first egg hatched by taps, as a player does it: the game boots from the
// splash scene on the backend simulator and the packed archives, the first day's intro is
// skipped, the egg's card is granted, then the egg on the stage, the egg dialog's hatch button
// and, after the reveal, the take-off control are pressed. The card ends at level 1 and the
// dragon on its pedestal.
#include <gtest/gtest.h>

#include <string>

#include "collection/HatchDragonOverlay.h"
#include "collection/NewDragonPresentationOverlay.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"
#include "game/main/MainGameInstaller.h"
#include "stage/DragonActorView.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"
#include "store/CindervaleStoreService.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"

namespace {

using namespace Brasswick::Core;
namespace UI = Brasswick::UI;

class ShippedHatch : public TestSupport::ShippedFirstDay {
protected:
    ShippedHatch() : ShippedFirstDay("hatch") {}

    // The stage's first egg (a dragon whose card is at level 0), none when the day has none.
    static Cindervale::DragonInstance* FirstEgg(Cindervale::StageInstance& stage) {
        for (const auto& unit : stage.AllSpawnedUnits()) {
            auto* dragon = dynamic_cast<Cindervale::DragonInstance*>(unit.Get());
            if (dragon != nullptr && dragon->Card() && dragon->IsEgg()) return dragon;
        }
        return nullptr;
    }
};

TEST_F(ShippedHatch, TheFirstDaysEggHatchesByTapsAndItsDragonLandsOnItsPedestal) {
    MainGameInstaller* installer = BootToEnd(10);
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    auto* ui = DiContainer::Resolve<UI::CindervaleUIService>(false).get();
    auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
    auto* gameplay = DiContainer::Resolve<GameplayService>(false).get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(bridge != nullptr && bridge->cindervaleMainInstance() != nullptr);

    // The day's intro is skipped from its debug dialog, as a tester would. The skipped intro
    // ends by loading the day's own stage in place of the intro's level: its egg is the one to tap.
    Cindervale::DragonInstance* egg = nullptr;
    Cindervale::StageInstance* stage = SkipIntroUntil([&](Cindervale::StageInstance& day) {
        egg = FirstEgg(day);
        return egg != nullptr && egg->AllowTap;
    });
    ASSERT_NE(stage, nullptr) << (egg == nullptr ? std::string("the first day has no egg")
                                                 : std::string("the egg takes no tap: allow ") +
                                                       (egg->AllowTap ? "yes" : "no") + ", view " +
                                                       (egg->DragonActorView ? "yes" : "no"));
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = egg->Card();
    ASSERT_EQ(card->level(), 0);
    // A new player owns no card: the day's end gacha or a card reward brings the first ones.
    // Two copies, as such a reward grants them, make the egg hatchable.
    auto wallet = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(wallet, nullptr);
    if (!card->CanUpgrade()) wallet->AddCurrencyAmount(card->staticDataId(), 2);
    ASSERT_TRUE(card->obtained());
    ASSERT_TRUE(card->CanUpgrade());
    runtime.Step(33);

    // The egg on the stage, through its in-world view's button.
    ASSERT_TRUE(egg->DragonActorView && egg->DragonActorView->SelectButton) << "the egg has no in-world view";
    ASSERT_TRUE(egg->DragonActorView->SelectButton->Press());
    runtime.Step(33);
    auto* hatch = dynamic_cast<Cindervale::HatchDragonOverlay*>(ui->GetOverlay("OverlayHatchDragon"));
    ASSERT_NE(hatch, nullptr) << "the egg's dialog opens";
    EXPECT_EQ(hatch->DragonInstance.Get(), egg);
    ASSERT_TRUE(hatch->HatchButton);
    ASSERT_TRUE(hatch->HatchButton->Press()) << "the first egg can hatch";
    runtime.Step(33);
    // The presentation upgrades the card through the store service the installer binds.
    ASSERT_NE(DiContainer::Resolve<Brasswick::Services::CindervaleStoreService>(false), nullptr);
    EXPECT_EQ(card->level(), 1);

    // The reveal, then the take-off.
    Cindervale::NewDragonPresentationOverlay* presentation = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        presentation = dynamic_cast<Cindervale::NewDragonPresentationOverlay*>(ui->GetOverlay(
            card->rarityData() && card->rarityData()->id() == "shrd_character_legendary" ? "OverlayLegendaryDragonPresentation"
                                                                                        : "OverlayNewDragonPresentation"));
        return presentation != nullptr && presentation->PerformTakeoffButton &&
               presentation->PerformTakeoffButton->activeInHierarchy();
    }, 200)) << "the take-off control shows after the reveal";
    Engine::Button* takeOff = presentation->PerformTakeoffButton->GetComponent<Engine::Button>();
    ASSERT_NE(takeOff, nullptr);
    ASSERT_TRUE(takeOff->Press());

    // The hand-back: the dialog goes and the dragon flies onto its pedestal (the egg stood on it
    // already, so the flight is over only once the dragon is back there).
    ASSERT_TRUE(egg->PedestalParent);
    EXPECT_TRUE(FramesUntil([&] {
        return ui->GetOverlay("OverlayNewDragonPresentation") == nullptr &&
               ui->GetOverlay("OverlayLegendaryDragonPresentation") == nullptr && egg->IsOnPedestal &&
               Engine::Vector3::Distance(egg->transform()->position(), egg->PedestalParent->transform()->position()) < 0.05f;
    }, 900)) << "on its pedestal, " << Engine::Vector3::Distance(egg->transform()->position(), egg->PedestalParent->transform()->position())
             << " away";
    EXPECT_EQ(card->level(), 1);
    EXPECT_FALSE(egg->IsEgg());
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace
