// The card store of the store service: the day's card offers from the
// content's saved entries, their price by rarity and earlier purchases, and
// buying a card.
#include "store/StoreWorld.h"

#include <limits>

#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/GameRecords.h"
#include "idle/IContent.h"
#include "stage/AttractionData.h"
#include "stage/DragonData.h"
#include "support/engine/LogLines.h"

namespace StoreTest {
namespace {

using Ticwork::Cindervale::StoreCardRarityProgression;
using Ticwork::Cindervale::StoreCardRarityProgressionParameters;

// These ids must match the `_upgradeableCurrencyData` records below. A card is itself a currency,
// so the same id serves as a wallet entry, a saved store entry and the product id of a purchase.
constexpr const char* kEmber = "mg01_card_character_ember";
constexpr const char* kFrost = "mg01_card_character_frost";
constexpr const char* kMist = "mg01_card_character_mist";
constexpr const char* kNest = "mg01_card_generator_nest";

// The price progression covers `shrd_character_common` alone, so mist, the one rare card, has no
// price. Ember, frost and the nest card share 10 hard currency plus 5 for each earlier purchase.
// The character records tie a dragon to its card through `_associatedCurrencyIds`. `NestRecords`
// splices in the text for the nest that owns the nest card.
const std::string kCardDatabase = R"({
  "_contentData": {"type": "CindervaleContentDataAsset", "_data": {"_id": "mg01_content", "_stageIds": ["mg01_stage_01"]}},
  "_stageData": [
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_01", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}}
  ],
  "_rarityData": [
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_common"}},
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_rare"}}
  ],
  "_tagData": [
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_hard"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_game"}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "shrd_currency_hard", "_tagIds": ["shrd_tag_currency_hard"], "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "mg01_currency_game", "_tagIds": ["shrd_tag_currency_game"], "_defaultAvailable": true}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_ember", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_card_character_ember", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_frost", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_card_character_frost", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_generator_nest", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_card_generator_nest", "_requiredAmount": 1}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_mist", "_rarityId": "shrd_character_rare", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_card_character_mist", "_requiredAmount": 1}]}]}}
  ],
)" + StoreTest::NestRecords("mg01_generator_nest", R"(["mg01_card_generator_nest"])", "[]") + R"(  "_characterData": [
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_ember", "_associatedCurrencyIds": ["mg01_card_character_ember"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_frost", "_associatedCurrencyIds": ["mg01_card_character_frost"]}},
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_mist", "_associatedCurrencyIds": ["mg01_card_character_mist"]}}
  ],
  "_storeCardRarityProgressionData": [
    {"type": "StoreCardRarityProgressionDataAsset", "_data": {"_id": "common_price", "_rarityId": "shrd_character_common",
      "_currencyId": "shrd_currency_hard", "_exchangeValue": 10, "_multiplier": 5}}
  ]
})";

// A rarity's price: `exchange` for the first card, `multiplier` more for each one bought.
std::shared_ptr<StoreCardRarityProgression> Progression(int exchange, int multiplier) {
    // The rarity and currency ids stay at their defaults because the tests hand the result
    // straight to `GetCardCost`, which needs no database lookup.
    StoreCardRarityProgressionParameters parameters;
    parameters.exchangeValue = exchange;
    parameters.multiplier = multiplier;
    return std::make_shared<StoreCardRarityProgression>(parameters);
}

// Adds the card database and the typed database service to `StoreWorld`. Nothing here calls
// `SetUpContent` on its own: a test must call it before it reads offers or buys.
class CardStoreTest : public StoreWorld {
protected:
    std::string Database() const override { return kCardDatabase; }
    // Kept in a field because the tests add dragon and nest records to the bound service by hand.
    void BindMore() override { database = kernel->Bind<Cindervale::CindervaleDatabaseService>(false, true); }

    // The order matters: content first, then the dragon records and their reference maps, then the
    // wallet and the saved entries. The store is loaded last, when everything it reads is in
    // place.
    void SetUpContent() {
        BindContent();
        SetUpDragons();
        database->SetTicworkService(bridge);
        // Ember and mist are owned, frost is only available.
        Wallet()->AddCurrencyAmount(kEmber, 0);
        // Adding an amount of zero is enough to count as owning a card. Ember is offered on the
        // strength of such an entry, while frost, which never gets one, is left out.
        Wallet()->AddCurrencyAmount(kMist, 0);
        // The last id has no record in the database, so the listing has to pass over an entry it
        // cannot resolve and still return the others.
        content->cindervaleContentSavedData()->SetStoreCards({kEmber, kFrost, kMist, "mg01_card_character_gone"});
        LoadStore();
    }
    // The metadata ids equal the `_characterData` ids, for example `mg01_character_ember`, which
    // is how a card can be traced to its dragon.
    void SetUpDragons() {
        for (const char* id : {"ember", "frost", "mist"}) {
            auto dragon = std::make_shared<Cindervale::DragonData>();
            dragon->MetadataId = std::string("mg01_character_") + id;
            database->Dragons->AddObject(dragon->MetadataId, dragon);
        }
        // The maps are built after the loop so that they see the added dragons. A failed ASSERT
        // leaves this helper only; the calling test carries on.
        ASSERT_TRUE(database->BuildReferenceMaps().IsCompletedSuccessfully());
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A listing
    // that is unfinished or failed yields an empty vector, and its result is not read.
    std::vector<Brasswick::Store::CardStoreInfo> Offers() {
        auto listing = store->GetAvailableCards("mg01_stage_01");
        EXPECT_TRUE(listing.IsCompletedSuccessfully());
        return listing.IsCompletedSuccessfully() ? listing.Result() : std::vector<Brasswick::Store::CardStoreInfo>{};
    }
    // Returns -1 when the card has no saved entry, which keeps that case apart from 0, an entry
    // that was never bought.
    int PurchaseCount(const std::string& cardId) {
        const auto entries = content->storeCardSavedDatas();
        for (const auto& entry : *entries)
            if (entry.id() == cardId) return entry.purchaseCount();
        return -1;
    }

    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
};

TEST_F(CardStoreTest, OnlyOwnedCardsWithARarityPriceAreOfferedAndEachPurchaseRaisesThePrice) {
    SetUpContent();
    // Two purchases are recorded directly on the content, without the store. They raise the saved
    // count to 2, which is what the price is worked out from.
    content->PurchaseStoreCard(kEmber);
    content->PurchaseStoreCard(kEmber);

    std::vector<Brasswick::Store::CardStoreInfo> offers = Offers();
    // Frost is available but not owned; mist has no rarity price; the last entry names no card.
    ASSERT_EQ(offers.size(), 1u);
    const Brasswick::Store::CardStoreInfo& ember = offers[0];
    EXPECT_EQ(ember.UpgradeableCurrency->instanceId(), kEmber);
    EXPECT_EQ(ember.Cost, 20) << "bought twice: 10 + 2 x 5";
    ASSERT_NE(ember.costCurrency, nullptr);
    EXPECT_EQ(ember.costCurrency->instanceId(), kHard);
    EXPECT_EQ(ember.LevelDisplayOffset, 0);

    // Exactly the price, so a correct payment leaves zero.
    SetAmount(kHard, 20);
    // Read just before the purchase, so the check below holds whatever the two direct purchases
    // did to the amount.
    const double cardsBefore = Amount(kEmber);
    const PurchaseResponse bought = store->PurchaseCard(ember);
    EXPECT_EQ(bought.Error, Error::None);
    EXPECT_EQ(bought.ProductId, kEmber);
    EXPECT_EQ(bought.Rewards, std::vector<Reward>{Reward("Currency", kEmber, 1)});
    EXPECT_EQ(Amount(kHard), 0);
    EXPECT_EQ(Amount(kEmber), cardsBefore + 1);
    EXPECT_EQ(PurchaseCount(kEmber), 3);
    // The count is now 3, so a new listing asks 10 + 3 x 5 = 25. The older `ember` struct still
    // carries 20.
    EXPECT_EQ(Offers().at(0).Cost, 25);

    // One short of 25. The offer is fetched again so that the current price is tried, and the
    // refusal must leave both balance and count alone.
    SetAmount(kHard, 24);
    const PurchaseResponse poor = store->PurchaseCard(Offers().at(0));
    EXPECT_EQ(poor.Error, Error::NotEnoughCurrency);
    EXPECT_EQ(Amount(kHard), 24);
    EXPECT_EQ(PurchaseCount(kEmber), 3);
}

// The level offset depends on the kind of card: 1 for a nest card, 0 for a dragon's.
TEST_F(CardStoreTest, ANestCardIsOfferedWithItsLevelShownOneHigher) {
    SetUpContent();
    auto nest = std::make_shared<Cindervale::AttractionData>();
    nest->MetadataId = "mg01_generator_nest";
    // The nest record joins the database after the content is set up, under the id that the nest
    // card's records use.
    database->Attractions->AddObject(nest->MetadataId, nest);
    Wallet()->AddCurrencyAmount(kNest, 0);
    // Replaces the saved list. The offers come back in the order of the entries, so the nest is at
    // index 0 and ember at 1.
    content->cindervaleContentSavedData()->SetStoreCards({kNest, kEmber});
    std::vector<Brasswick::Store::CardStoreInfo> offers = Offers();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].UpgradeableCurrency->instanceId(), kNest);
    EXPECT_EQ(offers[0].LevelDisplayOffset, 1);
    EXPECT_EQ(offers[0].Name, "mg01_generator_nest") << "the nest's term, untranslated here";
    EXPECT_EQ(offers[0].Cost, 10);
    EXPECT_EQ(offers[1].LevelDisplayOffset, 0);

    // A nest card whose nest record is missing is left out, logged.
    database->Reload();
    // Puts back the dragons alone after the reload. Ember can therefore still be offered, while
    // the nest card has lost the attraction record added above.
    SetUpDragons();
    // Created right before the single `Offers` call, so the count of one belongs to that listing.
    TestSupport::LogLines log;
    ASSERT_EQ(Offers().size(), 1u);
    EXPECT_EQ(log.Count("[CindervaleStoreService][GetAvailableCards] Exception storeCardSaved: mg01_card_generator_nest"), 1);
}

TEST_F(CardStoreTest, ACardThatIsNoLongerOfferedIsRefused) {
    SetUpContent();
    // A copy of a valid offer, held while the saved list changes underneath it. `PurchaseCard` has
    // to compare it with the current entries instead of relying on what the caller passes.
    Brasswick::Store::CardStoreInfo ember = Offers().at(0);
    content->cindervaleContentSavedData()->SetStoreCards({kFrost});
    // More than enough for the price of 10, so the refusal cannot come from the balance.
    SetAmount(kHard, 100);
    const PurchaseResponse refused = store->PurchaseCard(ember);
    EXPECT_EQ(refused.Error, Error::InconsistentProductId);
    EXPECT_EQ(Amount(kHard), 100);
}

TEST_F(CardStoreTest, ACostBelowZeroIsRefusedAndPaysNothing) {
    SetUpContent();
    const Brasswick::Store::CardStoreInfo offered = Offers().at(0);
    struct Case {
        const char* name;
        int exchange, multiplier, bought;
    };
    // The costs work out as -10 + 0 x 5 = -10 and 10 + 3 x -5 = -5. `bought` feeds the formula
    // alone; the saved purchase count stays 0 throughout.
    for (const Case& c : {Case{"a negative exchange value", -10, 5, 0}, Case{"a negative multiplier", 10, -5, 3}}) {
        SCOPED_TRACE(c.name);
        // Starts from a real offer and changes nothing but the cost, so no other mismatch can
        // explain the refusal.
        Brasswick::Store::CardStoreInfo card = offered;
        card.Cost =
            Brasswick::Services::CindervaleStoreService::GetCardCost(Progression(c.exchange, c.multiplier), c.bought);
        ASSERT_LT(card.Cost, 0);
        // A balance of 3 would pass a plain "cost <= balance" test, and subtracting -10 would then
        // raise it to 13. The checks below rule that out.
        SetAmount(kHard, 3);
        const double cardsBefore = Amount(kEmber);
        TestSupport::LogLines log;
        const PurchaseResponse refused = store->PurchaseCard(card);
        EXPECT_EQ(refused.Error, Error::InconsistentProductId);
        EXPECT_TRUE(refused.Rewards.empty());
        EXPECT_EQ(Amount(kHard), 3);
        EXPECT_EQ(Amount(kEmber), cardsBefore);
        EXPECT_EQ(PurchaseCount(kEmber), 0);
        EXPECT_EQ(log.Count("[CindervaleStoreService][PurchaseCard] mg01_card_character_ember: the cost"), 1u);
    }
}

TEST(CardCostTest, ThePriceRisesByTheMultiplierAndSaturates) {
    using Service = Brasswick::Services::CindervaleStoreService;
    EXPECT_EQ(Service::GetCardCost(Progression(10, 5), 0), 10);
    EXPECT_EQ(Service::GetCardCost(Progression(10, 5), 2), 20);
    // Without a progression the cost is 0, whatever the purchase count.
    EXPECT_EQ(Service::GetCardCost(nullptr, 7), 0);
    // The maximum less 1, plus 10 x 5, goes past the 32-bit range and is held at the maximum
    // instead of wrapping to a negative price.
    EXPECT_EQ(Service::GetCardCost(Progression(std::numeric_limits<int32_t>::max() - 1, 5), 10),
              std::numeric_limits<int32_t>::max());
    // The product is 2^60, whose low 32 bits are all zero. Multiplying in 32 bits could give a
    // price of 0, so the limit has to be applied to a wider result.
    EXPECT_EQ(Service::GetCardCost(Progression(0, 1 << 30), 1 << 30), std::numeric_limits<int32_t>::max());
}

} // namespace
} // namespace StoreTest
