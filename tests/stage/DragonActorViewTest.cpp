// The dragon's world-space view as the shipped templates make it: markers, the gem-bonus
// counter, the tutorial scrim, the tap and what it leaves of the modifier list, and the list's
// item look by facing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "tests/stage/DragonTestSupport.h"

using namespace Cindervale;
using DragonTest::DragonStage;

namespace {

// The dragon and its view come from Spawn, and the fixture then swaps in a test modifier list and
// a test scrim that record what the view asks of them.
class DragonView : public DragonStage {
protected:
    void SetUp() override {
        DragonStage::SetUp();
        card = CardOf(1, true);
        dragon = Spawn(card, {.registerInstance = false});
        ASSERT_NE(dragon, nullptr);
        view = dragon->DragonActorView.Get();
        ASSERT_NE(view, nullptr);
        list = view->gameObject()->AddComponent<DragonTest::ModifierList>();
        view->ModifierView = Engine::Ref<Engine::Component>(list);
        // The list has to be assigned first, because this call hands it the dragon's card.
        view->InitializeModifier();
        // The fixture owns the detached template and the view only refers to it. The pointer kept
        // in scrim is the template's own component, so tests see what the shown copy does through
        // the call log that both share.
        scrimTemplate = Engine::GameObject::CreateDetached("Scrim");
        scrim = scrimTemplate->AddComponent<DragonTest::Scrim>();
        view->FTUEScrimTemplate = Engine::Ref<Engine::GameObject>(scrimTemplate.get());
    }

    std::shared_ptr<StageTest::Card> card;
    DragonInstance* dragon = nullptr;
    DragonActorView* view = nullptr;
    DragonTest::ModifierList* list = nullptr;
    std::unique_ptr<Engine::GameObject> scrimTemplate;
    DragonTest::Scrim* scrim = nullptr;
};

TEST_F(DragonView, TheDragonGivesItsViewTheCardTheTapAndTheName) {
    // The very same card object is expected, so a level changed on it later in a test is seen by
    // the view and the list.
    EXPECT_EQ(view->UpgradeableCurrency, card);
    EXPECT_EQ(list->card, card);
    ASSERT_NE(view->Name.Get(), nullptr);
    EXPECT_EQ(view->Name->text(), dragon->DragonData()->DragonName());
    // Every marker starts hidden, the speech bubble too.
    for (const auto* object : {view->GemBonusObject.Get(), view->NewEggObject.Get(), view->EggAttractObject.Get(),
                               view->DialogObject})
        EXPECT_FALSE(object->activeSelf()) << object->name();
    // Without a view the actor only names the dragon.
    DragonInstance* viewless = Spawn(card, {.registerInstance = false, .spawnView = false});
    EXPECT_EQ(viewless->DragonActorView.Get(), nullptr);
}

TEST_F(DragonView, MarkersShowAndHide) {
    view->ShowEggAttract(true);
    view->PlayNewEggIntro();
    EXPECT_TRUE(view->EggAttractObject->activeSelf());
    EXPECT_TRUE(view->NewEggObject->activeSelf());
    EXPECT_TRUE(view->NewEggTimeline->IsPlaying());
    // Hatching takes down both markers at once, though they were put up by separate calls.
    dragon->HatchEgg();
    EXPECT_FALSE(view->EggAttractObject->activeSelf());
    EXPECT_FALSE(view->NewEggObject->activeSelf());
}

TEST_F(DragonView, TheGemBonusIsShownAsAWholeNumber) {
    struct Case {
        double amount;
        const char* text;
    };
    // Amounts round to the nearest whole number with halves going up, so 2.5 gives 3 and not the
    // even 2. The result for -0.2 is "0" without a minus sign, and a bonus of zero is still shown.
    for (const Case& c : {Case{12.6, "13"}, Case{0, "0"}, Case{12.4, "12"}, Case{2.5, "3"}, Case{-0.2, "0"}}) {
        view->DisplayGemBonus(c.amount);
        EXPECT_TRUE(view->GemBonusObject->activeSelf()) << c.amount;
        EXPECT_EQ(view->GemBonusValue->text(), c.text) << c.amount;
        EXPECT_TRUE(view->GemBonusTimeline->IsPlaying()) << c.amount;
    }
}

TEST_F(DragonView, TheScrimIsMadeOnceAndATapDismissesItAfterTheSelection) {
    view->ShowScrim("Hatch me", "Tap the egg", true);
    // The second request adds no copy, changes no text and shows no message, so the log keeps just
    // the first two entries.
    view->ShowScrim("Other", "Other", false);
    EXPECT_EQ(*scrim->calls, (std::vector<std::string>{"texts Hatch me / Tap the egg", "message shown"}));
    int scrims = 0;
    for (int i = 0; i < view->transform()->childCount(); ++i)
        scrims += view->transform()->GetChild(i)->gameObject()->GetComponent<DragonTest::Scrim>() != nullptr;
    EXPECT_EQ(scrims, 1);

    // The handler writes into the scrim's own log, which puts both events in one sequence and
    // proves that the selection is raised before the scrim is dismissed.
    view->OnDragonSelectedAction += [this] { scrim->calls->push_back("selected"); };
    view->DragonSelected();
    EXPECT_EQ(*scrim->calls, (std::vector<std::string>{"texts Hatch me / Tap the egg", "message shown", "selected",
                                                       "dismissed"}));
    EXPECT_TRUE(view->dismissed());
}

TEST_F(DragonView, AfterATapUpgradeBonusesRefreshNothing) {
    card->Level = 2;
    view->PlayUpgradeBonus();
    EXPECT_EQ(list->shownIndex, 2);
    // Switched on by hand so that the tap has a visible counter to hide.
    view->GemBonusObject->SetActive(true);
    view->DragonSelected();
    EXPECT_FALSE(view->GemBonusObject->activeSelf());
    // The level moves on to 3, so a refresh after the tap would show index 3. The list staying at
    // 2 proves that none took place.
    card->Level = 3;
    dragon->PlayUpgradeBonus();
    EXPECT_EQ(list->shownIndex, 2);
}

TEST_F(DragonView, FacingPicksTheItemLookOfTheOtherSide) {
    dragon->SetFacing(ActionEnum::eFacing::Left);
    // The look is named for the side the dragon stands on, which is opposite to its facing: a
    // dragon facing left uses the one for the right.
    EXPECT_EQ(list->itemTemplate, view->DragonOnRightUpgradeTemplate.Get());
    dragon->SetFacing(ActionEnum::eFacing::Right);
    EXPECT_EQ(list->itemTemplate, view->DragonOnLeftUpgradeTemplate.Get());
    // Two missing templates would also compare equal, so the last one is checked to be really
    // there.
    ASSERT_NE(list->itemTemplate, nullptr);
}

} // namespace
