// The gem-bonus pan on the three-nest test stage with the game's gacha service and reward
// view: the camera visits each dragon whose card carries a gem-bonus modifier and shows that
// dragon's own share over it; a dragon without one is passed over.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "stage/AscensionViews.h"
#include "stage/DragonActorView.h"
#include "stage/GachaService.h"
#include "tests/stage/StageWorldSupport.h"
#include "ui/widgets/FillableBar.h"

namespace {

using namespace StageWorld;
using Brasswick::UI::CindervaleUIService;
using Cindervale::DragonInstance;

// The bottom and the top dragon's cards carry gem bonuses of different sizes; the middle one's none.
std::string WithGemCards(std::string text) {
    auto insertAfter = [&text](const std::string& anchor, const std::string& added) {
        const size_t at = text.find(anchor);
        if (at != std::string::npos) text.insert(at + anchor.size(), added);
    };
    insertAfter(R"("_modifierCategoryData": [)",
                R"({"type": "AscensionHardCurrencyModifierCategoryDataAsset", "_data": {"_id":
                   "shrd_category_ascension_hard_currency_bonus_multiplicative", "_operation": "*", "_priority": 0}},)");
    auto gemCard = [](double amount) {
        const std::string a = std::to_string(amount);
        return R"( "_upgradeableCurrencyModifierDatas": [{"_affectAll": true, "_modifierCategoryId":
                   "shrd_category_ascension_hard_currency_bonus_multiplicative", "_amounts": [)" +
               a + ", " + a + ", " + a + "]}],";
    };
    insertAfter(R"("_id": "mg01_card_character01",)", gemCard(3));
    insertAfter(R"("_id": "mg01_card_character03",)", gemCard(5));
    return text;
}

class GemBonusPan : public World {
protected:
    void BindMoreServices() override { gacha = container->BindFromNewObject<Cindervale::GachaService>(true); }
    std::string EditDatabase(std::string text) const override { return WithGemCards(std::move(text)); }

    Cindervale::GachaService* gacha = nullptr;
};

TEST_F(GemBonusPan, TheCameraVisitsEachGemDragonAndShowsItsOwnShare) {
    EnterStage();
    gacha->SetStage(Stage());
    SetAmount("coins", 1000);
    for (size_t i = 0; i < 3; ++i) Generator(i)->Buy();
    SettleCamera();
    ui->PreLoadViews();
    ui->ActivateView(CindervaleUIService::eViewTypes::AscensionRewardView);
    Step();
    auto* rewardView =
        dynamic_cast<Cindervale::AscensionRewardView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionRewardView));
    ASSERT_NE(rewardView, nullptr);
    ASSERT_NE(rewardView->HardCurrencyBonusBar.Get(), nullptr);

    std::vector<DragonInstance*> dragons;
    for (size_t i = 0; i < 3; ++i) {
        dragons.push_back(DragonOf(i));
        ASSERT_NE(dragons.back(), nullptr) << i;
        ASSERT_NE(dragons.back()->DragonActorView.Get(), nullptr) << i;
        ASSERT_TRUE(dragons.back()->gameObject()->activeInHierarchy()) << i;
        EXPECT_FALSE(dragons.back()->DragonActorView->GemBonusObject->activeSelf()) << i;
    }
    EXPECT_DOUBLE_EQ(gacha->GemBonusOf(*dragons[0]), 3.0);
    EXPECT_DOUBLE_EQ(gacha->GemBonusOf(*dragons[1]), 1.0);
    EXPECT_DOUBLE_EQ(gacha->GemBonusOf(*dragons[2]), 5.0);

    // Frame by frame: which dragon's share comes up, its text, and where the camera's target
    // was on the way there (once the share shows, the target moves on to the next dragon).
    struct Visit {
        size_t dragon;
        std::string text;
        float targetY;
    };
    std::vector<Visit> visits;
    const float offset = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::ConfigService>(true)
                             ->GameplayConfig->HardCurrencyCameraOffset;
    Choreographer()->BeginGemBonusChoreography();
    // Once the second share shows, a while longer, in which a third would show too.
    int framesAfterSecond = 0;
    for (int frame = 0; frame < 1500 && framesAfterSecond < 200; ++frame) {
        const float targetY = Choreographer()->CameraTargetObject->transform()->position().y;
        Step();
        for (size_t i = 0; i < dragons.size(); ++i) {
            Cindervale::DragonActorView* view = dragons[i]->DragonActorView.Get();
            const bool seen = std::any_of(visits.begin(), visits.end(), [i](const Visit& v) { return v.dragon == i; });
            if (!seen && view->GemBonusObject->activeInHierarchy())
                visits.push_back({i, view->GemBonusValue->text(), targetY});
        }
        if (visits.size() >= 2) ++framesAfterSecond;
    }
    ASSERT_EQ(visits.size(), 2u) << "the two gem dragons, and not the third";
    const std::map<size_t, std::string> expected{{0, "3"}, {2, "5"}};
    for (const Visit& visit : visits) {
        ASSERT_TRUE(expected.count(visit.dragon)) << visit.dragon;
        EXPECT_EQ(visit.text, expected.at(visit.dragon)) << "dragon " << visit.dragon;
        EXPECT_NEAR(visit.targetY, dragons[visit.dragon]->transform()->position().y + offset, 0.05f)
            << "the camera is over dragon " << visit.dragon << " when its share shows";
    }
    EXPECT_FALSE(dragons[1]->DragonActorView->GemBonusObject->activeInHierarchy());
    // The reward screen's bar ends at the whole bonus: the shown shares counted onto what came
    // before. The stage also holds hidden dragons on the same two cards; the camera passes them,
    // and what they hold is not counted.
    EXPECT_DOUBLE_EQ(rewardView->HardCurrencyBonusBar->CurrentValueDouble(), gacha->TotalGemBonus());
}

} // namespace
