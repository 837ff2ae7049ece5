// The shipped game's first day, its HUD showing: a dragon card won in the rewards dialog sends
// its dragon, an egg not yet on its pedestal, onto the pedestal when the dialog closes, while the
// day's main stage plays; won in the gacha or the ascension, the dragon waits for its day.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/RewardData.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"
#include "stage/DragonInstance.h"
#include "stage/PedestalInstance.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace {

namespace UI = Brasswick::UI;
using Brasswick::Core::DiContainer;

using Phase = Cindervale::CindervaleGameplayService::eCindervaleGameplayState;

class ShippedRewardPedestal : public TestSupport::ShippedDay, public ::testing::WithParamInterface<Phase> {
protected:
    ShippedRewardPedestal() : ShippedDay("reward-pedestal") {}

    UI::RewardOverlay* Rewards() const {
        return dynamic_cast<UI::RewardOverlay*>(ui->GetOverlay(UI::RewardOverlay::kOverlayRewards));
    }
    // The dialog's card shown now; none while the dialog shows none.
    UI::RewardListViewItem* RevealedCard() const {
        UI::RewardOverlay* dialog = Rewards();
        if (dialog == nullptr) return nullptr;
        for (const auto& item : dialog->RewardListView->ListItems)
            if (item && item->gameObject()->activeInHierarchy()) return item.Get();
        return nullptr;
    }
    std::shared_ptr<Ticwork::ICurrencyManager> Wallet() const {
        auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        return bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    }

    // The first day played until its HUD shows the goal list (its cut-scenes played through);
    // false (with a failure) when it never does.
    bool PlayToTheGoals() {
        ui = PlayFirstDay();
        if (ui == nullptr) {
            ADD_FAILURE() << "the first day is played";
            return false;
        }
        const bool shown = FramesUntil([&] {
            return TestSupport::BeginDayStep(*ui) && ui->CanEnableObject(UI::UIObjectType::CollectGoalBtn);
        }, 1800);
        if (!shown) ADD_FAILURE() << "the HUD comes to show the goals";
        return shown;
    }

    UI::CindervaleUIService* ui = nullptr;
};

TEST_P(ShippedRewardPedestal, ADragonCardInTheDialogSendsItsDragonOntoItsPedestalInTheMainStageOnly) {
    ASSERT_TRUE(PlayToTheGoals());
    auto* gameplay =
        dynamic_cast<Cindervale::CindervaleGameplayService*>(DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get());
    ASSERT_NE(gameplay, nullptr);
    ASSERT_EQ(gameplay->ActiveState, Phase::MainStage);
    // The phase the game is in when the card is won.
    gameplay->SetState(GetParam());
    const bool flies = GetParam() == Phase::MainStage;
    auto database = DiContainer::Resolve<Cindervale::CindervaleDatabaseService>(false);
    ASSERT_NE(database, nullptr);
    // A dragon of the day that is not on its pedestal yet (an egg of a nest not bought).
    Cindervale::DragonInstance* dragon = nullptr;
    std::string dragonId;
    for (const auto& [id, component] : database->DragonIdToDragonInstanceMap)
        if (auto* found = dynamic_cast<Cindervale::DragonInstance*>(component.Get());
            found != nullptr && !found->IsOnPedestal && found->PedestalParent && dragon == nullptr) {
            dragon = found;
            dragonId = id;
        }
    ASSERT_NE(dragon, nullptr) << "the first day has a dragon off its pedestal";

    // The dialog shows the dragon's card, as a won card reward shows it.
    auto* dialog = dynamic_cast<UI::RewardOverlay*>(ui->ShowOverlay(UI::RewardOverlay::kOverlayRewards));
    ASSERT_NE(dialog, nullptr);
    const std::string cardId = database->CurrencyIdFromUpgradeableId(dragonId);
    ASSERT_FALSE(cardId.empty());
    dialog->PopulateRewards({Cindervale::RewardData::CreateReward(cardId, 1, "", Wallet(), database)});
    UI::RewardListViewItem* card = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (card = RevealedCard()) != nullptr; }, 100));
    ASSERT_NE(dynamic_cast<UI::DragonRewardListViewItem*>(card), nullptr) << "a dragon card";
    EXPECT_FALSE(dragon->IsOnPedestal);

    card->Selected();
    const auto onItsPedestal = [&] {
        return dragon->IsOnPedestal &&
               Engine::Vector3::Distance(dragon->transform()->position(), dragon->PedestalParent->transform()->position()) <
                   0.05f;
    };
    ASSERT_TRUE(FramesUntil([&] { return Rewards() == nullptr; }, 300)) << "the dialog closes";
    if (flies) {
        EXPECT_TRUE(FramesUntil(onItsPedestal, 600)) << "the dragon stands on its pedestal once the dialog has closed";
    } else {
        Frames(300);
        EXPECT_FALSE(dragon->IsOnPedestal) << "the dragon waits for its day";
    }
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, ShippedRewardPedestal,
                         ::testing::Values(Phase::MainStage, Phase::Ascension, Phase::Gacha),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             switch (info.param) {
                             case Phase::MainStage: return std::string("MainStage");
                             case Phase::Ascension: return std::string("Ascension");
                             case Phase::Gacha: return std::string("Gacha");
                             }
                             return std::string("Unknown");
                         });

} // namespace
