// Card upgrade views: the card's level item (states, level number, requirements, modifier
// values, upgrade button) and the missing-resources dialog the store service opens for a card
// short of resources, on the shipped card-details, missing-resources and OK dialogs, with a
// dragon card, a nest card and the content's missing-resources exchange rate.
#include "collection/CollectionWorld.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "collection/CanvasMissingResourcesDialog.h"
#include "collection/DragonCardDetailView.h"
#include "collection/DragonCardView.h"
#include "collection/MissingResourcesOverlay.h"
#include "collection/ModifierListView.h"
#include "collection/RequirementListView.h"
#include "collection/UpgradeableCurrencyListViewItem.h"
#include "engine/assets/Resources.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/hud/BreadCrumbs.h"
#include "ui/hud/NavigationBars.h"

namespace CollectionTest {
namespace {

using Cindervale::MissingResourcesOverlay;
using Cindervale::UpgradeableCurrencyListViewItem;

// Runs card upgrades against a small content database written in this file, with dialogs loaded
// from copies of the shipped prefabs. A test raises a card to a level, sets the three currency
// amounts, then shows the card in a level item or asks the store to upgrade it. When resources are
// missing the store opens a dialog whose buttons settle the exchange and run the completion
// callback. Wallet, card levels and open dialogs last for the whole test, so loops over cases
// close their dialogs and order their cases by rising level.
constexpr const char* kNestCard = "mg01_card_generator_nest";

// Hard currency is worth 10 game or 10/3 soft currency: each missing game currency costs 0.1
// of it, each soft currency 0.3. Card a has two levels (the second wants 25 game and 7 soft
// currency), the nest card three; card b wants two cards and game currency.
const std::string kUpgradeDatabase = R"({
  "_contentData": {"type": "CindervaleContentDataAsset", "_data": {"_id": "mg01_content", "_stageIds": ["mg01_stage_01", "mg01_stage_02"],
    "_missingResourcesExchangeRateId": "missing_rate"}},
  "_stageData": [
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_01", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}},
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_02", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}}
  ],
  "_rarityData": [
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_common"}},
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_generator_common"}}
  ],
  "_tagData": [
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_hard"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_game"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_soft"}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "shrd_currency_hard", "_tagIds": ["shrd_tag_currency_hard"], "_defaultAvailable": true, "_customExchangeValue": 10}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "mg01_currency_game", "_tagIds": ["shrd_tag_currency_game"], "_defaultAvailable": true, "_customExchangeValue": 1}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "mg01_currency_soft", "_tagIds": ["shrd_tag_currency_soft"], "_defaultAvailable": true, "_customExchangeValue": 3}}
  ],
  "_exchangeRateData": [{"type": "ExchangeRateDataAsset", "_data": {"_id": "missing_rate", "_multiplier": 1}}],
  "_modifierCategoryData": [
    {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "payout_mul", "_operation": "*", "_priority": 0}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_a", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]},
        {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 25}, {"_requirementId": "mg01_currency_soft", "_requiredAmount": 7}]}],
      "_upgradeableCurrencyModifierDatas": [{"_affectAll": true, "_modifierCategoryId": "payout_mul", "_amounts": [1.5, 2, 4]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_b", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "mg01_card_generator_nest", "_requiredAmount": 1}, {"_requirementId": "mg01_card_character_green_a", "_requiredAmount": 3}, {"_requirementId": "mg01_currency_game", "_requiredAmount": 5}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_d", "_rarityId": "shrd_character_common", "_defaultAvailable": false,
      "_availableStageId": "mg01_stage_02",
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_generator_nest", "_rarityId": "shrd_generator_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 25}]},
        {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 25}]},
        {"_upgradeRequirements": [{"_requirementId": "mg01_currency_game", "_requiredAmount": 25}]}]}}
  ],
  "_characterData": [
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_a", "_associatedCurrencyIds": ["mg01_card_character_green_a"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_b", "_associatedCurrencyIds": ["mg01_card_character_green_b"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_green_d", "_associatedCurrencyIds": ["mg01_card_character_green_d"]}}
  ]
})";

// Terms are in mixed case while the tests expect "UPGRADE", "MAX LEVEL" and "PAYOUT", so the
// comparisons also cover the change to capitals. TXT_PURCHASE_ERROR has no entry here, which is
// why the tests look for that key itself as the title.
constexpr const char* kTerms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {
    "TXT_UPGRADE": {"en": "Upgrade"},
    "TXT_MAX_LEVEL": {"en": "Max level"},
    "payout_mul": {"en": "Payout"}
  }
})";

// The dialog with a fixed cost for every missing currency.
class FixedCostOverlay : public Engine::ComponentImpl<FixedCostOverlay, MissingResourcesOverlay> {
public:
    // Set this before InitializeCurrency, so that whatever pricing happens there already sees the
    // case's value.
    double cost = 0;
    // Ignores both currencies and the amount. This lets a test feed in prices that the exchange
    // rate in the database would not give, such as NaN or a negative number.
    double GetExchangeCost(const std::shared_ptr<Ticwork::ICurrency>&, const std::shared_ptr<Ticwork::ICurrency>&,
                           double) override {
        return cost;
    }
    ENGINE_JSON_FIELDS(FixedCostOverlay, MissingResourcesOverlay)
};
ENGINE_CLASS(FixedCostOverlay, MissingResourcesOverlay);
ENGINE_COMPONENT(FixedCostOverlay);

class UpgradeViewsTest : public CollectionWorld {
protected:
    std::string Database() const override { return kUpgradeDatabase; }
    // The order matters: the base bindings come first, then the prefabs are copied into the test's
    // folder, and only then does the resource root point there. The cache is cleared after the
    // root changes so that no prefab loaded from an earlier root is reused, and the dialogs are
    // bound last, once their files can be found.
    void BindMore() override {
        CollectionWorld::BindMore();
        for (const char* shipped : {"OverlayDragonCardDetails.json", "OverlayMissingResources.json", "OverlayOk.json"}) {
            const StoreTest::fs::path target = folder / "assets/Resources/Prefabs/UI/Overlays" / shipped;
            // The copies keep the same relative path as in the shipped data, so the dialogs are
            // looked up under the test's root exactly as they are in the game.
            StoreTest::fs::create_directories(target.parent_path());
            StoreTest::fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays" / shipped, target);
        }
        Engine::Resources::SetRoot(folder / "assets");
        Engine::Resources::ClearCache();
        ui = BindDialogs();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(kTerms, "upgrade-terms.json"));
    }
    // Localization and the resource root are shared by the whole process, so they are reset here.
    // Without this the next test would start with these terms and with a root inside this test's
    // folder. The base teardown runs last.
    void TearDown() override {
        Engine::LocalizationManager::Instance().Clear();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        CollectionWorld::TearDown();
    }

    // Gives null when the wallet's currency is not an upgradeable one, as the cast then fails; a
    // card that is merely not obtained yet can still be fetched this way.
    std::shared_ptr<Ticwork::IUpgradeableCurrency> CardById(const std::string& id) {
        return std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(Wallet()->GetCurrency(id));
    }
    // The card obtained at that level.
    std::shared_ptr<Ticwork::IUpgradeableCurrency> OwnCard(const std::string& id, int level) {
        // Adds zero copies: the card's amount stays as it is, yet the check below expects the card
        // to count as obtained afterwards. Tests that need copies set the amount themselves.
        Wallet()->AddCurrencyAmount(id, 0);
        auto card = CardById(id);
        EXPECT_NE(card, nullptr) << id;
        if (!card) return nullptr;
        // Only raises the level. A card already at or above the requested level is left alone, so
        // asking for level 1 twice upgrades once, and a test that needs several levels of one card
        // must ask for them in rising order. No resources are spent, because the saved data is
        // upgraded directly.
        for (int i = card->level(); i < level; ++i) card->upgradeableSavedData()->Upgrade();
        EXPECT_TRUE(card->obtained()) << id;
        return card;
    }
    // The level item of the shipped card-details dialog, showing the card.
    UpgradeableCurrencyListViewItem* ShippedItem(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
        // Uses EXPECT and null checks along the chain, since ASSERT cannot be used in a function
        // that returns a value. A broken link gives null, and the caller asserts on it.
        auto* details = dynamic_cast<Cindervale::DragonCardDetailView*>(ui->ShowOverlay("OverlayDragonCardDetails"));
        EXPECT_NE(details, nullptr);
        Cindervale::DragonCardViewItem* cardItem = details ? details->DetailsItem.Get() : nullptr;
        auto* item = cardItem ? dynamic_cast<UpgradeableCurrencyListViewItem*>(cardItem->UpgradeableCurrencyItem()) : nullptr;
        EXPECT_NE(item, nullptr);
        if (item) item->ShowUpgradeableCurrency(card);
        return item;
    }
    MissingResourcesOverlay* MissingDialog() const { return ui->GetOverlay<MissingResourcesOverlay>(); }
    // The missing amounts the dialog lists, in order.
    static std::vector<std::string> Listed(const MissingResourcesOverlay& dialog) {
        std::vector<std::string> amounts;
        // A missing label is listed as "?", so it fails the comparison with a readable value and
        // does not crash. The order is kept, because callers compare whole vectors.
        for (const auto& item : dialog.SoughtAfterCurrencyList->ListItems)
            amounts.push_back(item->CurrencyText ? item->CurrencyText->text() : "?");
        return amounts;
    }
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "?"; }
    // Looks at the object's own active flag and not at its parents, so a part counts as shown even
    // if something above it is hidden. A null object counts as hidden.
    static bool Shown(const Engine::GameObject* object) { return object != nullptr && object->activeSelf(); }
    // The level number an item shows, "" while it is hidden.
    static std::string LevelShown(const UpgradeableCurrencyListViewItem& item) {
        // Reads the container's state first, since the label may still hold text while its
        // container is hidden. An empty result therefore means hidden, not level zero, which reads
        // "0".
        return Shown(item._levelTextContainer.Get()) ? Text(item._levelText) : "";
    }
    // Empty when no OK dialog is open, so a comparison with the error title also proves that the
    // dialog appeared.
    std::string OkTitle() const {
        Brasswick::UI::OverlayBase* ok = ui->GetOverlay("OverlayOk");
        return ok ? Text(ok->TitleRichText) : "";
    }
    // Takes the amounts in the order hard, game, soft, and sets them outright. Calling it at the
    // start of a case wipes out what the previous case spent.
    void SetWallet(double hard, double game, double soft) {
        SetAmount(StoreTest::kHard, hard);
        SetAmount(StoreTest::kGame, game);
        SetAmount(StoreTest::kSoft, soft);
    }

    // Set by BindMore through BindDialogs and null before that. The fixture uses this pointer
    // without deleting it.
    DialogUI* ui = nullptr;
};

TEST_F(UpgradeViewsTest, TheItemShowsTheCardsStateAndItsLevelNumberButADragonsEgg) {
    BuildDragons();
    struct Case {
        std::string card;
        int level;  // -1: not obtained
        std::string levelShown;
        std::string state;
    };
    // Cases share one wallet and the same cards, so each card's levels rise from row to row, and
    // cards b and d are never obtained. Both of those are unobtained, but b is available by
    // default and d only from the second stage, which gives them different states. At level 0 the
    // dragon card hides its number while the nest card shows "0".
    for (const Case& c : std::vector<Case>{{Card("a"), 0, "", "Owned"},
                                           {Card("a"), 1, "1", "Owned"},
                                           {kNestCard, 0, "0", "Owned"},
                                           {kNestCard, 2, "2", "Owned"},
                                           {Card("b"), -1, "", "AvailableUnobtained"},
                                           {Card("d"), -1, "", "NotOwned"}}) {
        SCOPED_TRACE(c.card + " at " + std::to_string(c.level));
        auto card = c.level < 0 ? CardById(c.card) : OwnCard(c.card, c.level);
        UpgradeableCurrencyListViewItem* item = ShippedItem(card);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(LevelShown(*item), c.levelShown);
        std::string states;
        // Gathers the name of each state object that is active, so the comparison also catches two
        // states shown at once: "Owned MaxLevel" would not equal "Owned". A state object that does
        // not exist counts as hidden.
        for (const char* state : {"Owned", "AvailableUnobtained", "NotOwned", "MaxLevel"})
            if (Shown(item->transform()->Find(state) ? item->transform()->Find(state)->gameObject() : nullptr))
                states += (states.empty() ? "" : " ") + std::string(state);
        EXPECT_EQ(states, c.state);
        // The upgrade button belongs to obtained cards only, and level -1 marks the cards that are
        // not.
        EXPECT_EQ(Shown(item->_upgradeButton->gameObject()), c.level >= 0);
        ui->DismissOverlay("OverlayDragonCardDetails");
    }
}

TEST_F(UpgradeViewsTest, AClearedItemShutsItsBadgeDownSoAPooledItemKeepsNoOldCard) {
    BuildDragons();
    auto card = OwnCard(Card("a"), 1);
    UpgradeableCurrencyListViewItem* item = ShippedItem(card);
    ASSERT_NE(item, nullptr);
    auto* badge = item->gameObject()->GetComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>();
    // If the item carries no badge, one is added, and the card is shown again because the first
    // showing happened before the badge existed.
    if (badge == nullptr) {
        badge = item->gameObject()->AddComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>();
        item->ShowUpgradeableCurrency(card);
    }
    // Asks the UI for its list of badges on every call, so the same lambda gives the state before
    // and after the item is cleared.
    auto registered = [&] {
        const auto all = ui->Breadcrumbs();
        return std::find(all.begin(), all.end(), badge) != all.end();
    };
    ASSERT_TRUE(registered()) << "the badge follows the shown card";
    item->ClearItem();
    EXPECT_FALSE(registered()) << "the cleared item's badge is shut down";
    EXPECT_FALSE(badge->IsShown());
}

TEST_F(UpgradeViewsTest, ModifierValuesShowNowAndNextAndTheMaximumLevelLocksTheButton) {
    BuildDragons();
    struct Case {
        int level;
        std::string now, next, label;
        bool maxLevel;
    };
    // Card a has the amounts 1.5, 2 and 4, picked by level. At level 1 the current value is 2 and
    // the next is 4. Level 2 is its last, so there is no further amount and the next value repeats
    // 4, in a label that is hidden.
    for (const Case& c : std::vector<Case>{{1, "x2", "x4", "UPGRADE", false}, {2, "x4", "x4", "MAX LEVEL", true}}) {
        SCOPED_TRACE(c.level);
        UpgradeableCurrencyListViewItem* item = ShippedItem(OwnCard(Card("a"), c.level));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Text(item->_upgradeText), c.label);
        // At the last level the button stays in place but takes no press, and the requirements
        // give way to the maximum-level object.
        EXPECT_EQ(item->_upgradeButton->interactable(), !c.maxLevel);
        EXPECT_EQ(Shown(item->requirementsListContainer.Get()), !c.maxLevel);
        EXPECT_EQ(Shown(item->MaxLevelObject.Get()), c.maxLevel);
        EXPECT_EQ(LevelShown(*item), c.maxLevel ? "" : "1");

        Cindervale::ModifierListView* modifiers = item->_modifierView.Get();
        ASSERT_EQ(modifiers->Count(), 1);
        Cindervale::ModifierListViewItem* values = modifiers->ListItems[0].Get();
        EXPECT_EQ(Text(values->ModifierTypeLabel), "PAYOUT");
        EXPECT_EQ(Text(values->ModifierTextLabel), c.now);
        EXPECT_EQ(Text(values->UpgradeModifierTextLabel), c.next);
        EXPECT_EQ(Shown(values->arrowImage.Get()), !c.maxLevel);
        EXPECT_EQ(Shown(values->UpgradeModifierTextLabel->gameObject()), !c.maxLevel);
        ui->DismissOverlay("OverlayDragonCardDetails");
    }
}

TEST_F(UpgradeViewsTest, TheRequirementListShowsTheLastCardRequirementAndTheCurrencyWhenAllowed) {
    BuildDragons();
    auto card = OwnCard(Card("b"), 0);
    OwnCard(Card("a"), 1);
    // Card b wants one nest card, three of card a and 5 game currency. With 2 copies of a the card
    // requirement is not met, and with 8 game currency the currency requirement is.
    SetAmount(Card("a"), 2);
    SetAmount(StoreTest::kGame, 8);
    for (const bool showCurrency : {true, false}) {
        SCOPED_TRACE(showCurrency);
        auto* details = dynamic_cast<Cindervale::DragonCardDetailView*>(ui->ShowOverlay("OverlayDragonCardDetails"));
        ASSERT_NE(details, nullptr);
        auto* item = dynamic_cast<UpgradeableCurrencyListViewItem*>(details->DetailsItem->UpgradeableCurrencyItem());
        ASSERT_NE(item, nullptr);
        // Has to be set before the card is shown, as the list is filled by the next call.
        item->RequirementsListView->ShowCurrency = showCurrency;
        item->ShowUpgradeableCurrency(card);

        Cindervale::RequirementListViewItem* cardSlot = item->RequirementsListView->CardRequirement.Get();
        ASSERT_NE(cardSlot->Requirement, nullptr);
        // Of the two card requirements, the nest card comes first and card a second, and the
        // single card slot ends up with the second.
        EXPECT_EQ(cardSlot->Requirement->requirementId(), Card("a"));
        EXPECT_TRUE(Shown(cardSlot->gameObject()));
        EXPECT_FALSE(cardSlot->RequirementMet);
        // The bar runs to the required 3 copies and stands at the 2 owned.
        EXPECT_DOUBLE_EQ(cardSlot->ProgressBar->MaxValueDouble(), 3);
        EXPECT_DOUBLE_EQ(cardSlot->ProgressBar->CurrentValueDouble(), 2);

        Cindervale::RequirementListViewItem* currencySlot = item->RequirementsListView->CurrencyRequirement.Get();
        ASSERT_NE(currencySlot->Requirement, nullptr);
        EXPECT_EQ(currencySlot->Requirement->requirementId(), StoreTest::kGame);
        EXPECT_TRUE(currencySlot->RequirementMet);
        // Switching the currency off hides its slot only. The slot is still filled and still
        // reports the requirement as met, as the checks above it show for both values.
        EXPECT_EQ(Shown(currencySlot->gameObject()), showCurrency);
        ui->DismissOverlay("OverlayDragonCardDetails");
    }
}

TEST_F(UpgradeViewsTest, ACardShortOfResourcesKeepsItsButtonAndBuysWhatIsMissingThroughTheDialog) {
    BuildDragons();
    auto card = OwnCard(Card("a"), 1);
    // Level 2 costs 25 game and 7 soft currency, so this wallet lacks 13 and 7. The 20 hard
    // currency is enough for the price of 5.
    SetWallet(20, 12, 0);

    // The card opens its details; the dragon card's level item shows the card.
    auto* cardItem = Engine::GameObject::Create("card_a")->AddComponent<Cindervale::DragonCardViewItem>();
    cardItem->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(
        Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon("a"))));
    cardItem->Initialize();
    auto* details = dynamic_cast<Cindervale::DragonCardDetailView*>(cardItem->ShowDetails());
    ASSERT_NE(details, nullptr);
    auto* item = dynamic_cast<UpgradeableCurrencyListViewItem*>(details->DetailsItem->UpgradeableCurrencyItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->UpgradeableCurrency(), card);
    EXPECT_FALSE(card->CanUpgrade());
    EXPECT_TRUE(Shown(item->_upgradeButton->gameObject()));
    // Being short of resources does not lock the button, since pressing it is the way to the
    // missing-resources dialog. Only the last level locks it.
    EXPECT_TRUE(item->_upgradeButton->interactable());
    EXPECT_EQ(Text(item->_upgradeText), "UPGRADE");

    BindContent();
    ASSERT_TRUE(item->_upgradeButton->Press());
    // The details stay open beneath the new dialog, so they can follow the upgrade once it closes.
    EXPECT_EQ(OpenDialogs(*ui), "OverlayDragonCardDetails OverlayMissingResources");
    MissingResourcesOverlay* dialog = MissingDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Listed(*dialog), (std::vector<std::string>{"13", "7"}));
    EXPECT_EQ(Text(dialog->ReplacementCurrency->CurrencyText), "5");
    EXPECT_EQ(LevelShown(*dialog->CurrentLevel), "1");
    EXPECT_EQ(LevelShown(*dialog->TargetLevel), "2");

    // Accepting buys the missing amounts and upgrades in one go: hard falls from 20 to 15, game
    // goes 12 + 13 - 25 = 0 and soft 0 + 7 - 7 = 0.
    dialog->YesButton->Press();
    EXPECT_EQ(card->level(), 2);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 15);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kGame), 0);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kSoft), 0);
    EXPECT_EQ(OpenDialogs(*ui), "OverlayDragonCardDetails");
    // The details follow the upgrade.
    EXPECT_EQ(Text(item->_upgradeText), "MAX LEVEL");
}

TEST_F(UpgradeViewsTest, OnlyWhatIsMissingIsPricedRoundedUpPerCurrency) {
    BindContent();
    BuildDragons();
    auto card = OwnCard(Card("a"), 1);
    struct Case {
        double game, soft;
        std::vector<std::string> listed;
        double price;
    };
    // 13 x 0.1 -> 2 and 7 x 0.3 -> 3 (3.4 in all would round to 4); 1 x 0.3 -> 1; 2.5 -> 3 and 2.1 -> 3.
    for (const Case& c : std::vector<Case>{{12, 0, {"13", "7"}, 5}, {30, 6, {"1"}, 1}, {0, 0, {"25", "7"}, 6}}) {
        SCOPED_TRACE(c.price);
        SetWallet(100, c.game, c.soft);
        int completed = 0;
        // The callback counts its calls, so a completion that is lost or run twice both show up as
        // a number other than 1.
        store->UpgradeCurrency(card, [&] { ++completed; });
        MissingResourcesOverlay* dialog = MissingDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Listed(*dialog), c.listed);
        EXPECT_DOUBLE_EQ(dialog->price(), c.price);
        // No only completes.
        dialog->NoButton->Press();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(card->level(), 1);
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 100);
        EXPECT_EQ(OpenDialogs(*ui), "");
    }
}

TEST_F(UpgradeViewsTest, ANestCardShowsItsLevelsOneHigherThanADragonCard) {
    BindContent();
    BuildDragons();
    // With an empty wallet any upgrade is short of something, so the dialog opens for each card.
    SetWallet(0, 0, 0);
    struct Case {
        std::string card;
        std::string current, target;
    };
    // Both cards are at level 1, yet the nest card reads 2 and 3. Card a comes round again after
    // it to show that the shift does not stick to the dialog when it is next opened.
    for (const Case& c : std::vector<Case>{{Card("a"), "1", "2"}, {kNestCard, "2", "3"}, {Card("a"), "1", "2"}}) {
        SCOPED_TRACE(c.card);
        store->UpgradeCurrency(OwnCard(c.card, 1), {});
        MissingResourcesOverlay* dialog = MissingDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(LevelShown(*dialog->CurrentLevel), c.current);
        EXPECT_EQ(LevelShown(*dialog->TargetLevel), c.target);
        dialog->NoButton->Press();
    }
}

TEST_F(UpgradeViewsTest, TooLittleHardCurrencyShowsThePurchaseErrorAndChangesNothing) {
    BindContent();
    BuildDragons();
    auto card = OwnCard(Card("a"), 1);
    // The missing 13 game and 7 soft currency cost 5 hard currency, one more than the wallet
    // holds.
    SetWallet(4, 12, 0);
    int completed = 0;
    store->UpgradeCurrency(card, [&] { ++completed; });
    ASSERT_NE(MissingDialog(), nullptr);
    MissingDialog()->YesButton->Press();
    EXPECT_EQ(OkTitle(), "TXT_PURCHASE_ERROR");
    EXPECT_EQ(card->level(), 1);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 4);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kGame), 12);
    // Completion waits for the error dialog: the count is still 0 while that is open and becomes 1
    // once it is dismissed.
    EXPECT_EQ(completed, 0);
    ui->DismissOverlay("OverlayOk");
    EXPECT_EQ(completed, 1);
}

TEST_F(UpgradeViewsTest, AnExchangeThatCannotUpgradeTheCardTakesItsAmountsBackAndChargesNothing) {
    BindContent();
    BuildDragons();
    auto card = OwnCard(Card("a"), 1);
    struct Case {
        std::string name;
        // What changes while the dialog is open, after it priced 13 game and 7 soft currency at 5.
        std::function<void()> meanwhile;
        int level;
        double game;
    };
    // In the first case the price was set for 13 missing game currency, but with only 5 left the
    // exchange would reach 18 of the 25 needed. In the second the card has no level left to buy.
    // That case must come last, because it leaves the card at level 2 for the rest of the test.
    const std::vector<Case> cases = {
        {"game currency spent", [&] { SetAmount(StoreTest::kGame, 5); }, 1, 5},
        {"the last level reached", [&] { card->upgradeableSavedData()->Upgrade(); }, 2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWallet(20, 12, 0);
        int completed = 0;
        store->UpgradeCurrency(card, [&] { ++completed; });
        ASSERT_NE(MissingDialog(), nullptr);
        ASSERT_DOUBLE_EQ(MissingDialog()->price(), 5);
        c.meanwhile();
        // Starts listening just before the press, and anew for each case, so the count of one
        // below belongs to this press alone.
        TestSupport::LogLines log;
        MissingDialog()->YesButton->Press();
        EXPECT_EQ(card->level(), c.level);
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 20);
        // Expects what the wallet held after the change, 5 or 12, with none of the 13 bought left
        // behind. The soft currency likewise stays at 0, not 7.
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kGame), c.game);
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kSoft), 0);
        EXPECT_EQ(log.Count("cannot upgrade even with the missing resources; nothing is exchanged"), 1u);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(OpenDialogs(*ui), "");
    }
}

TEST_F(UpgradeViewsTest, AnExchangeWithoutAFinitePriceIsRefusedWithThePurchaseError) {
    BuildDragons();
    auto card = OwnCard(Card("a"), 1);
    struct Case {
        std::string name;
        double cost;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Content is not bound in this test, and the dialog is created directly, so the price comes
    // from the fixed cost. A cost of -3 is a finite number, yet the price must not be finite, or
    // accepting it could pay the player.
    for (const Case& c : std::vector<Case>{{"not a number", nan}, {"infinite", infinity}, {"negative", -3}}) {
        SCOPED_TRACE(c.name);
        SetWallet(100, 12, 0);
        auto* dialog = Engine::GameObject::Create("OverlayMissingResources")->AddComponent<FixedCostOverlay>();
        dialog->cost = c.cost;
        int completed = 0;
        dialog->InitializeCurrency(card, [&] { ++completed; });
        EXPECT_FALSE(std::isfinite(dialog->price()));
        // Takes the accept path directly, as this dialog is built from a bare object and not from
        // the prefab that has the button.
        dialog->SuccessSelected();
        EXPECT_EQ(OkTitle(), "TXT_PURCHASE_ERROR");
        EXPECT_EQ(card->level(), 1);
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 100);
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kGame), 12);
        EXPECT_DOUBLE_EQ(Amount(StoreTest::kSoft), 0);
        ui->DismissOverlay("OverlayOk");
        EXPECT_EQ(completed, 1);
    }

    // Without a content there is no rate: the shipped dialog hides the price and refuses too.
    store->UpgradeCurrency(card, {});
    // The wallet is still the 100, 12 and 0 set by the last case and the card is still at level 1,
    // so the store again finds resources missing and opens its own dialog.
    ASSERT_NE(MissingDialog(), nullptr);
    EXPECT_FALSE(Shown(MissingDialog()->ReplacementCurrency->gameObject()));
    MissingDialog()->YesButton->Press();
    EXPECT_EQ(OkTitle(), "TXT_PURCHASE_ERROR");
    EXPECT_EQ(card->level(), 1);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 100);
}

TEST_F(UpgradeViewsTest, ThePlainDialogTradesOnAcceptAndRunsItsCloseCallbackOnce) {
    using Dialog = Ticwork::Cindervale::CanvasMissingResourcesDialog;
    auto* root = Engine::GameObject::Create("MissingResources");
    auto* dialog = root->AddComponent<Dialog>();
    // Creates a named object under the dialog's root. The dialog is put together by hand here, so
    // its label and both buttons must be assigned before Load and Show.
    auto child = [&](const std::string& name) {
        auto* object = Engine::GameObject::Create(name);
        object->transform()->SetParent(root->transform(), false);
        return object;
    };
    dialog->_bodyText = Engine::Ref<Engine::Label>(child("Body")->AddComponent<Engine::Label>());
    dialog->_acceptButton = Engine::Ref<Engine::Button>(child("Accept")->AddComponent<Engine::Button>());
    dialog->_rejectButton = Engine::Ref<Engine::Button>(child("Reject")->AddComponent<Engine::Button>());
    // Each entry pairs what is given with what is received: 10 game for 1 hard, then 3 soft for 1
    // hard. The wallet holds exactly these amounts, so accepting both leaves 2 hard and nothing
    // else.
    const std::vector<Dialog::Exchange> trades{{{StoreTest::kGame, 10}, {StoreTest::kHard, 1}},
                                               {{StoreTest::kSoft, 3}, {StoreTest::kHard, 1}}};
    SetWallet(0, 10, 3);
    int closed = 0;

    // The close callback is handed over here and not in Show, and it serves one closing only. A
    // second Show without another Load therefore closes silently.
    dialog->Load(Resolve<Ticwork::IEventManager>(), [&] { ++closed; });
    dialog->Show("Trade?", trades);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(Text(dialog->_bodyText), "Trade?");
    ASSERT_TRUE(dialog->_acceptButton->Press());
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 2);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kGame), 0);
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kSoft), 0);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(closed, 1);

    // Shown again without a new callback: reject trades nothing and calls nobody.
    dialog->Show("Again?", trades);
    ASSERT_TRUE(dialog->_rejectButton->Press());
    EXPECT_DOUBLE_EQ(Amount(StoreTest::kHard), 2);
    EXPECT_EQ(closed, 1);

    // Cleared, the callback is forgotten.
    dialog->Load(Resolve<Ticwork::IEventManager>(), [&] { ++closed; });
    dialog->Show("Cleared", trades);
    dialog->Clear();
    EXPECT_FALSE(root->activeSelf());
    // Hiding after Clear must stay silent as well, so the count remains at the 1 from the accepted
    // trade.
    dialog->Hide();
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace CollectionTest
