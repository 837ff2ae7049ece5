// The dragon collection screen on the collection world, built from the game's own screen
// template and dialogs (copied into the resource folder) with the English texts: the
// shelves, the slot edit with its save and discard, the navigation and back-key veto, the
// slots-full dialog and the bonus totals of the slotted dragons.
#include "collection/CollectionWorld.h"

#include <fstream>

#include "collection/DragonCardShelf.h"
#include "collection/DragonCollectionView.h"
#include "collection/DragonSlotView.h"
#include "engine/assets/Resources.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/BreadCrumbs.h"

namespace CollectionTest {
namespace {

using Cindervale::DragonCardShelf;
using Cindervale::DragonCardViewItem;
using Cindervale::DragonCollectionView;
using Brasswick::UI::eRequestStatus;

// Three green cards carry payout records at their levels: two multiply, one adds.
std::string WithBonusRecords(std::string database) {
    // Inserts text right behind an anchor in the database. A missing anchor fails the test by name
    // and leaves the text as it was, where passing npos on to insert would throw.
    auto insert = [&](const std::string& after, const std::string& text) {
        const size_t at = database.find(after);
        EXPECT_NE(at, std::string::npos) << after;
        if (at != std::string::npos) database.insert(at + after.size(), text);
    };
    // The category list goes in front of the rarity key, as a sibling of it, and not behind an
    // anchor like the card records. The key has to be present in the database, since insert throws
    // on the npos of a failed search.
    database.insert(database.find(R"(  "_rarityData": [)"), R"(  "_modifierCategoryData": [
    {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "shrd_category_generator_payout_multiplicative", "_operation": "*", "_priority": 1}},
    {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "shrd_category_generator_payout_additive", "_operation": "+", "_priority": 0}}
  ],
)");
    // Builds one JSON member with its trailing comma, because it is placed between a card's id and
    // the members that follow. For the amounts [5, 5, 5] it ends in "_amounts": [5, 5, 5]}], and
    // the card's own members continue from there.
    auto records = [](const std::string& category, const std::string& amounts) {
        return R"("_upgradeableCurrencyModifierDatas": [{"_affectAll": true, "_modifierCategoryId": ")" + category +
               R"(", "_amounts": )" + amounts + "}], ";
    };
    // The amounts are indexed by level, so at level 1 card a gives 1.5 and card b gives 2. Card c
    // has 5 at each level, large enough to be noticed if it slipped into the product.
    insert(R"({"_id": "mg01_card_character_green_a", )", records("shrd_category_generator_payout_multiplicative", "[1, 1.5, 1.75]"));
    insert(R"({"_id": "mg01_card_character_green_b", )", records("shrd_category_generator_payout_multiplicative", "[1, 2, 2.5]"));
    insert(R"({"_id": "mg01_card_character_green_c", )", records("shrd_category_generator_payout_additive", "[5, 5, 5]"));
    return database;
}

class CollectionScreenTest : public CollectionWorld {
protected:
    // The records are added to the text of the world's database, so the cards' bonuses are loaded
    // like any other data.
    std::string Database() const override { return WithBonusRecords(kCollectionDatabase); }
    void BindMore() override {
        CollectionWorld::BindMore();
        const StoreTest::fs::path shipped = TestSupport::SourceDir() / "data" / "Resources";
        for (const char* file : {"Prefabs/UI/Views/DragonCollection.json", "Prefabs/UI/Badges/BadgeDot.json",
                                 "Prefabs/UI/Overlays/OverlayOk.json", "Prefabs/UI/Overlays/OverlayYesNo.json",
                                 "Prefabs/UI/Overlays/OverlayDragonCardDetails.json"}) {
            // The relative path is kept under the test's own folder, so the templates are found by
            // the names the game uses while the shipped files stay untouched.
            const StoreTest::fs::path target = folder / "assets" / "Resources" / file;
            StoreTest::fs::create_directories(target.parent_path());
            StoreTest::fs::copy_file(shipped / file, target, StoreTest::fs::copy_options::overwrite_existing);
        }
        // The hatch dialog is a stub, as the tests check only that it opens. Its directory needs
        // no creating, because the loop above has made it for the other overlays.
        std::ofstream(folder / "assets" / "Resources" / "Prefabs/UI/Overlays/OverlayHatchDragon.json")
            << R"({"components": [{"type": "DragonCardDetailView"}]})";
        Engine::Resources::SetRoot(folder / "assets");
        Engine::Resources::ClearCache();
        ui = BindDialogs();
        auto& texts = Engine::LocalizationManager::Instance();
        // Texts are cleared before loading so none are left from another test, and the language is
        // chosen after loading. The tests compare English words, so a failure in either step stops
        // the set-up here.
        texts.Clear();
        ASSERT_TRUE(texts.LoadFromFolder(TestSupport::SourceDir() / "data/Localization"));
        ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    }
    // Puts back the process-wide texts, cache and root before the world itself goes down. One test
    // also calls this by hand between its cases, so it has to leave a state from which SetUp can
    // start again.
    void TearDown() override {
        Engine::LocalizationManager::Instance().Clear();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        CollectionWorld::TearDown();
    }

    // The cards owned at these levels, the stage's slots filled, and the screen shown.
    DragonCollectionView* Show(const std::vector<std::pair<std::string, int>>& owned) {
        // The order matters: cards are owned before the stage is set and the screen activated, so
        // the slots fill with them. With a and b owned, the green slots come out as a, b and an
        // empty one.
        BuildDragons();
        for (const auto& [letter, level] : owned) Own(letter, level);
        SetStage();
        ui->PreLoadViews(std::vector<std::string>{"DragonCollection"});
        screen = dynamic_cast<DragonCollectionView*>(ui->GetView("DragonCollection"));
        // A fatal assertion cannot be used in a function that returns a value, so a missing screen
        // is recorded here and returned as null, and the tests stop on that with their own
        // ASSERT_NE.
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        screen->Initialize(nullptr, context->dependencyContainer());
        screen->Activate();
        return screen;
    }
    // Valid only after Show has set the screen. The name hides the world's Green(), which lists
    // the saved slots and is reached through GreenSaved() instead.
    DragonCardShelf& Green() const { return *screen->DragonShelfGreen; }
    DragonCardShelf& Royal() const { return *screen->DragonShelfRoyal; }
    // The shelf's card of the dragon, by the name a player's tap finds.
    DragonCardViewItem* CardOn(const DragonCardShelf& shelf, const std::string& letter) const {
        // Looks the card up anew at each call, so a test can refill the shelves and still get the
        // current item. It also checks the object's name, and gives null when the shelf has no
        // such card.
        DragonCardViewItem* card = shelf.CardView->GetDragonCard(Dragon(letter));
        EXPECT_NE(card, nullptr) << letter;
        if (card != nullptr) {
            EXPECT_EQ(card->gameObject()->name(), "DragonCardItem_" + Dragon(letter));
        }
        return card;
    }
    static void Press(const Engine::Ref<Engine::Button>& button) {
        // A fatal failure leaves just this helper, not the test that called it, but the test is
        // marked as failed either way.
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Press());
    }
    void Tap(const DragonCardShelf& shelf, const std::string& letter) {
        DragonCardViewItem* card = CardOn(shelf, letter);
        ASSERT_NE(card, nullptr);
        Press(card->SelectionButton);
    }
    Brasswick::UI::YesNoOverlay* SaveOrDiscard() const {
        // Null when the dialog is not open, since a dynamic_cast of null stays null; the caller
        // checks before reading its texts.
        return dynamic_cast<Brasswick::UI::YesNoOverlay*>(ui->GetOverlay("OverlayYesNo"));
    }
    // Reads the card view's own flag, so a hidden parent would not count as hidden here.
    bool Shown(const DragonCardShelf& shelf) const { return shelf.CardView->gameObject()->activeSelf(); }
    std::string OpenDialog() const { return OpenDialogs(*ui); }
    // What the slot service placed and saved in the green slots.
    std::vector<std::string> GreenSaved() const { return CollectionWorld::Green(); }

    DialogUI* ui = nullptr;
    // Null until Show has run, and replaced at each call of it.
    DragonCollectionView* screen = nullptr;
};

TEST_F(CollectionScreenTest, ShelvesHoldTheirCardsAndTheSlotShelvesShowTheirSlotsInsteadOfTheirHeaders) {
    // Dragon a is hatched and b an egg, and both belong on the green shelf; c and d are not owned
    // and so go to the shelves for dragons still to be had.
    ASSERT_NE(Show({{"a", 1}, {"b", 0}, {"r", 1}}), nullptr);
    struct Case {
        const char* shelf;
        // A plain function pointer is enough, because the lambdas in the table capture nothing. It
        // lets the table be written before any shelf is looked up.
        DragonCardShelf* (*get)(DragonCollectionView&);
        std::vector<std::string> cards;
        bool shown;
    };
    const Case cases[] = {
        {"green", [](DragonCollectionView& v) { return v.DragonShelfGreen.Get(); }, {Dragon("b"), Dragon("a")}, true},
        {"nest", [](DragonCollectionView& v) { return v.DragonShelfNest.Get(); }, {}, false},
        {"royal", [](DragonCollectionView& v) { return v.DragonShelfRoyal.Get(); }, {Dragon("r")}, true},
        // c is to be had from the start, d only from the second stage.
        {"available", [](DragonCollectionView& v) { return v.DragonShelfAvailable.Get(); }, {Dragon("c")}, true},
        {"unavailable", [](DragonCollectionView& v) { return v.DragonShelfUnavailable.Get(); }, {Dragon("d")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shelf);
        DragonCardShelf* shelf = c.get(*screen);
        ASSERT_NE(shelf, nullptr);
        std::vector<std::string> cards;
        // Ids are compared as an ordered list, so the place on the shelf is checked as well: b
        // stands before a, although a was owned first.
        for (const auto& item : shelf->CardView->ListItems) cards.push_back(item->CharacterData()->id());
        EXPECT_EQ(cards, c.cards);
        EXPECT_EQ(Shown(*shelf), c.shown);
        // A shelf with slots shows them together with its cards and keeps its header off; one
        // without slots shows or hides the header instead.
        if (shelf->SlotView) {
            EXPECT_EQ(shelf->SlotView->gameObject()->activeSelf(), c.shown);
            EXPECT_FALSE(shelf->Header->activeSelf()) << "the main content shows the slots, not the header";
        } else {
            EXPECT_EQ(shelf->Header->activeSelf(), c.shown);
        }
    }
    // Counts slots, not dragons: there are 3 although just a and b are owned.
    EXPECT_EQ(Green().SlotView->Count(), 3);
    EXPECT_EQ(Royal().SlotView->Count(), 1);
    EXPECT_EQ(Green().EditButtonText->text(), "Edit");
    EXPECT_EQ(Green().AutoButtonText->text(), "Auto");
}

// The player's answer to the save-or-discard dialog and the green slots saved after it.
struct Choice {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to differ between the choices.
    const char* name;
    bool save;
    // The dragon ids slot by slot, with "" for an empty slot.
    std::vector<std::string> saved;
};

// Each answer runs as a test of its own, on a freshly built world.
class BackWithAChangedSlot : public CollectionScreenTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(BackWithAChangedSlot, AsksAndStaysUntilTheAnswerSavesOrDiscardsAndEndsEditMode) {
    const Choice& choice = GetParam();
    ASSERT_NE(Show({{"a", 1}, {"b", 1}, {"r", 1}}), nullptr);
    // The starting point for both answers; the expected results below are this list with or
    // without a in the first slot.
    ASSERT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), Dragon("b"), ""}));

    // The two buttons change their meaning in edit mode: Edit becomes Save and Auto becomes
    // Cancel.
    Press(Green().EditButton);
    EXPECT_TRUE(Green().InEditMode());
    EXPECT_EQ(Green().EditButtonText->text(), "Save");
    EXPECT_EQ(Green().AutoButtonText->text(), "Cancel");
    EXPECT_FALSE(Shown(Royal())) << "only the editing shelf shows";
    // A tap on a slotted dragon takes it out and leaves a gap. Dragon b stays in the second slot
    // and does not move up, so the placed list is "", b, "" while the saved one still starts with
    // a.
    Tap(Green(), "a");
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{"", Dragon("b"), ""}));
    EXPECT_TRUE(Green().HasUnsavedChanges());

    // The back key and the navigation are both turned down while there are unsaved changes. They
    // come one after the other without an answer in between, which is how the test shows that a
    // second request does not stack a second dialog.
    EXPECT_TRUE(screen->DoesConsumeBackRequest()) << "the back key stays on the screen";
    EXPECT_EQ(screen->SystemRequestingNavigation("Gameplay"), eRequestStatus::Reject);
    EXPECT_EQ(OpenDialog(), "OverlayYesNo") << "asked once, however often the screen is asked";
    Brasswick::UI::YesNoOverlay* dialog = SaveOrDiscard();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TitleRichText->text(), "UNSAVED CHANGES");
    EXPECT_EQ(dialog->YesText->text(), "SAVE");
    EXPECT_EQ(dialog->NoText->text(), "DISCARD");
    EXPECT_TRUE(Green().InEditMode());
    EXPECT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), Dragon("b"), ""})) << "nothing written yet";

    // Either answer ends edit mode. Save writes the placed slots "", b, "", and Discard puts a
    // back into the first slot, so afterwards placed and saved slots agree in both cases.
    Press(choice.save ? dialog->YesButton : dialog->NoButton);
    EXPECT_FALSE(Green().InEditMode());
    EXPECT_EQ(GreenSaved(), choice.saved);
    EXPECT_EQ(GreenPlaced(), choice.saved);
    EXPECT_TRUE(Shown(Royal())) << "the other shelves are back at once";
    EXPECT_EQ(Green().EditButtonText->text(), "Edit");
    // With nothing left to save, the same two requests that were refused before now go through.
    EXPECT_FALSE(screen->DoesConsumeBackRequest());
    EXPECT_EQ(screen->SystemRequestingNavigation("Gameplay"), eRequestStatus::Ok);
    // The shelves were checked without a step, as they must be back at once; the dialog is given
    // time to go before it is looked for.
    Step(100);
    EXPECT_EQ(OpenDialog(), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, BackWithAChangedSlot,
                         ::testing::Values(Choice{"Discard", false, {Dragon("a"), Dragon("b"), ""}},
                                           Choice{"Save", true, {"", Dragon("b"), ""}}),
                         [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(CollectionScreenTest, NavigatingAwayWithoutChangesEndsEditModeSilently) {
    ASSERT_NE(Show({{"a", 1}, {"r", 1}}), nullptr);
    // Taken before editing starts, so that an upload made by setting up the stage is not counted.
    const size_t uploads = slots->uploads.size();
    Press(Green().EditButton);
    // The first tap takes a out of its slot and the second puts it back into the first free one,
    // which is the same slot. Changes are thus judged by what the slots hold and not by the number
    // of taps.
    Tap(Green(), "a");
    Tap(Green(), "a");
    ASSERT_TRUE(Green().InEditMode());
    ASSERT_FALSE(Green().HasUnsavedChanges()) << "out and back in is no change";
    ASSERT_FALSE(Shown(Royal()));

    // Unlike with a changed slot, the request is granted at once and the screen leaves edit mode
    // by itself, without a question or an upload.
    EXPECT_EQ(screen->SystemRequestingNavigation("Store"), eRequestStatus::Ok);
    EXPECT_FALSE(Green().InEditMode());
    EXPECT_EQ(OpenDialog(), "");
    EXPECT_EQ(slots->uploads.size(), uploads) << "nothing to save";
    EXPECT_TRUE(Shown(Green()));
    EXPECT_TRUE(Shown(Royal())) << "the shelves are filled again, every one shown";
    EXPECT_EQ(Green().EditButtonText->text(), "Edit");
    // The marker belongs to edit mode, so it has to be gone although a is still in its slot.
    EXPECT_FALSE(CardOn(Green(), "a")->DragonInSlotObject->activeSelf());
}

TEST_F(CollectionScreenTest, ActivationCentresTheRarestEggAndBetweenEqualOnesTheFirstInContentOrder) {
    struct Case {
        std::vector<std::pair<std::string, int>> owned;  // level 0: an egg
        const char* centred;                             // "": nothing
    };
    // In the second case d is owned before a, so picking by the order of ownership would centre d
    // and fail.
    const std::vector<Case> cases = {
        {{{"a", 0}, {"b", 0}}, "b"},  // legendary over common
        {{{"d", 0}, {"a", 0}}, "a"},  // two common eggs: a comes first in the content
        {{{"a", 1}}, ""},             // a hatched dragon is no egg
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centred);
        ASSERT_NE(Show(c.owned), nullptr);
        // Eggs that can hatch: enough of everything for the first level.
        for (const auto& [letter, level] : c.owned) Wallet()->AddCurrencyAmount(Card(letter), 1000);
        // An egg is wanted here only if it can be hatched, so no price may stand in the way.
        for (const char* currency : {StoreTest::kSoft, StoreTest::kHard, StoreTest::kGame}) SetAmount(currency, 1e9);
        // Show has already activated the screen, but before the currencies were there. Centring
        // happens on activation, so the screen is closed and opened again to choose with the full
        // wallet.
        screen->DeActivate();
        screen->Activate();
        Engine::RectTransform* centred = screen->lastCentred();
        // Converted to a string to test its contents, since comparing the pointer itself with ""
        // would say nothing about the text.
        if (std::string(c.centred).empty()) {
            EXPECT_EQ(centred, nullptr);
        } else {
            DragonCardViewItem* card = CardOn(Green(), c.centred);
            ASSERT_NE(card, nullptr);
            ASSERT_NE(centred, nullptr);
            // One side is a transform and the other a card component, so they are compared through
            // the object both sit on.
            EXPECT_EQ(centred->gameObject(), card->gameObject());
        }
        // Each case needs a world without the cards and slots of the one before. The SetUp after
        // the last case is needed too, as the framework calls TearDown once more when the test
        // ends.
        TearDown();
        SetUp();
    }
}

TEST_F(CollectionScreenTest, AnEggIsNoSlotCandidateInEditModeButOpensTheHatchDialogOutsideIt) {
    ASSERT_NE(Show({{"a", 1}, {"b", 0}}), nullptr);
    // The filling of empty slots takes the egg too; a tap on its slot takes it out.
    ASSERT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), Dragon("b"), ""}));
    // The one button both starts and saves an edit. The first press opens it, the tap on the slot
    // takes the egg out, and the second press writes a, "", "".
    Press(Green().EditButton);
    Press(Green().SlotView->ItemHolding(Dragon("b"))->SelectionButton);
    Press(Green().EditButton);
    ASSERT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), "", ""}));

    Press(Green().EditButton);
    // Two slots are free, so the refusal comes from the card being an egg and not from a lack of
    // room. No hatch dialog opens either, since taps in edit mode are about slots.
    Tap(Green(), "b");
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{Dragon("a"), "", ""}));
    EXPECT_EQ(OpenDialog(), "");
    EXPECT_FALSE(CardOn(Green(), "b")->AvailableForSelectionObject->activeSelf());
    EXPECT_TRUE(CardOn(Green(), "a")->DragonInSlotObject->activeSelf());
    Press(Green().EditButton);
    EXPECT_FALSE(CardOn(Green(), "a")->DragonInSlotObject->activeSelf()) << "no markers outside edit mode";

    Tap(Green(), "b");
    EXPECT_EQ(OpenDialog(), "OverlayHatchDragon");
    ui->DismissOverlay("OverlayHatchDragon");
    Step(100);
    Tap(Green(), "a");
    EXPECT_EQ(OpenDialog(), "OverlayDragonCardDetails");
    // Outside the details this tap would open the hatch dialog. It is dropped and not kept for
    // later, as no dialog is open once the details have been closed and the steps have passed.
    Tap(Green(), "b");
    EXPECT_EQ(OpenDialog(), "OverlayDragonCardDetails") << "taps wait while a card's details are open";
    Press(ui->GetOverlay("OverlayDragonCardDetails")->CloseButton);
    Step(100);
    EXPECT_EQ(OpenDialog(), "");
}

TEST_F(CollectionScreenTest, WithEverySlotFullAnotherCardOpensTheSlotsFullDialogAndASlottedOneLeaves) {
    ASSERT_NE(Show({{"a", 1}, {"b", 1}, {"c", 1}}), nullptr);
    // Dragon d is owned only after the three slots have filled with a, b and c, so it stays
    // without a slot. The shelves have to be populated again for its card to appear among the
    // green ones.
    Own("d", 1);
    screen->PopulateDragons(true);
    ASSERT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), Dragon("b"), Dragon("c")}));

    Press(Green().EditButton);
    // The card is marked as available even with no slot free; the lack of room is reported at the
    // tap.
    EXPECT_TRUE(CardOn(Green(), "d")->AvailableForSelectionObject->activeSelf());
    Tap(Green(), "d");
    EXPECT_EQ(OpenDialog(), "OverlayOk");
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), nullptr);
    // The refused tap leaves the slots alone: d pushes nobody out.
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{Dragon("a"), Dragon("b"), Dragon("c")}));
    ui->DismissOverlay("OverlayOk");
    Step(100);

    // Taking b out frees the middle slot, and d goes into that gap, so a and c keep their places
    // and the list becomes a, d, c.
    Tap(Green(), "b");
    Tap(Green(), "d");
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{Dragon("a"), Dragon("d"), Dragon("c")}));
    EXPECT_TRUE(CardOn(Green(), "d")->DragonInSlotObject->activeSelf());
    EXPECT_FALSE(CardOn(Green(), "b")->DragonInSlotObject->activeSelf());
    Press(Green().EditButton);
    EXPECT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), Dragon("d"), Dragon("c")}));
}

TEST_F(CollectionScreenTest, ThePayoutTotalMultipliesTheSlottedCardsAndLeavesTheAdditiveRecordOut) {
    ASSERT_NE(Show({{"a", 1}, {"b", 1}, {"c", 1}}), nullptr);
    ASSERT_EQ(GreenSaved(), (std::vector<std::string>{Dragon("a"), Dragon("b"), Dragon("c")}));
    // Held by reference, so the same entries can be read again after the slots change.
    const auto& stats = Green().SlotView->SlotStats;
    ASSERT_EQ(stats.size(), 2u);
    ASSERT_EQ(stats[0].ModifierCategory,
              Cindervale::CategoryEnums::eModifierCategory::shrd_category_generator_payout_multiplicative);
    // The product is 1.5 for a times 2 for b, which is 3. Had the 5 of the additive card been
    // counted, the total would be 8 or 15. The fallback of -1 keeps a missing value apart from a
    // real 0 in the line below.
    EXPECT_DOUBLE_EQ(stats[0].StatValue->ValueDouble().value_or(-1), 3.0);
    EXPECT_DOUBLE_EQ(stats[1].StatValue->ValueDouble().value_or(-1), 0.0) << "no ascension power records";

    // Taking b out in edit mode shows the total without it.
    Press(Green().EditButton);
    Tap(Green(), "b");
    // The total follows the placed slots while editing, before anything is saved: without b just
    // the 1.5 of a is left.
    EXPECT_DOUBLE_EQ(stats[0].StatValue->ValueDouble().value_or(-1), 1.5);
}

} // namespace
// The shipped card carries its badge: a red dot at its corner while its card is obtained and can
// be upgraded, gone when it cannot, re-checked at every currency change.
TEST_F(CollectionScreenTest, ACardShowsItsBadgeWhileItCanBeUpgradedAndLosesItWhenItCannot) {
    ASSERT_NE(Show({{"a", 1}, {"r", 1}}), nullptr);
    struct Case {
        const char* letter;
        bool royal;
    };
    const Case cards[] = {{"a", false}, {"r", true}};
    // Finds the card and its badge anew in every round, so no pointer is kept across a currency
    // change and its steps. A missing card gives null, which the check in the loop reports.
    auto badgeOf = [&](const Case& c) -> Brasswick::UI::UIBreadCrumbDragonCard* {
        DragonCardViewItem* card = CardOn(c.royal ? Royal() : Green(), c.letter);
        return card != nullptr ? card->GetComponent<Brasswick::UI::UIBreadCrumbDragonCard>() : nullptr;
    };
    // The numbers are changes and not balances: nothing is added, then one coin, then that coin is
    // taken away again. The badge therefore has to go from hidden to shown and back to hidden on
    // the same screen.
    for (const auto& [coins, shown] : {std::pair{0.0, false}, std::pair{1.0, true}, std::pair{-1.0, false}}) {
        Wallet()->AddCurrencyAmount("mg01_currency_game", coins);
        // The badge is read only after a few steps, which give it time to check the card again.
        Step(2);
        for (const Case& c : cards) {
            SCOPED_TRACE(std::string(c.letter) + (shown ? " upgradeable" : " not upgradeable"));
            Brasswick::UI::UIBreadCrumbDragonCard* badge = badgeOf(c);
            ASSERT_NE(badge, nullptr) << "the shipped card has its badge";
            EXPECT_EQ(badge->IsShown(), shown);
            // The rest looks at the dot itself, which is required only while the badge is shown.
            if (!shown) continue;
            Engine::GameObject* dot = badge->NotificationInstance();
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->transform()->parent(), badge->NotificationParent.Get()) << "at the card's corner";
            auto* image = dot->GetComponent<Engine::Image>();
            ASSERT_NE(image, nullptr);
            // The image has to be enabled and its object active along with every parent; the
            // object's own flag would miss a dot under a hidden parent.
            EXPECT_TRUE(image->enabled() && dot->activeInHierarchy()) << "the dot is drawn";
        }
    }
}

} // namespace CollectionTest
