// The game's content database: what Load takes from which archive, how the
// id maps tie dragons, nests and cards together, the stage tuples, and the
// lookups the screens use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetBundleService.h"
#include "assets/CindervaleImageService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "economy/CharacterData.h"
#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/UpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/render/SpriteRegistry.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CurrencyAssetData.h"
#include "idle/TagData.h"
#include "kernel/DiContainer.h"
#include "kernel/Exceptions.h"
#include "kernel/KernelServicesTestSupport.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "stage/CindervaleLevelData.h"
#include "tests/support/engine/PackedArchives.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

namespace {

using namespace Cindervale;
using Brasswick::Core::InMemoryAssetBundleService;
using Brasswick::Core::Localization::ScriptLocalization;
using Target = CindervaleDatabaseService::eTargetType;
using Type = AttractionData::eAttractionType;

// Sets only what the database reads in these tests, the id and the kind. The kind matters for
// place names alone, so most callers leave it regular.
std::shared_ptr<DragonData> Dragon(const std::string& id, Type type = Type::Regular) {
    auto dragon = std::make_shared<DragonData>();
    dragon->MetadataId = id;
    dragon->AttractionType = type;
    return dragon;
}

// The dragon ids may name records that do not exist yet, as they are plain strings. The model data
// is always created, so the name term can be read without a null test and is empty unless given.
std::shared_ptr<AttractionData> Nest(const std::string& id, std::vector<std::string> dragons,
                                     const std::string& nameTerm = "") {
    auto nest = std::make_shared<AttractionData>();
    nest->MetadataId = id;
    nest->AssociatedDragons = std::move(dragons);
    nest->ModelData = std::make_shared<AttractionModelData>();
    nest->ModelData->NameLocId = nameTerm;
    return nest;
}

// The instance id and the data id are the same, so a lookup by either finds the card. The category
// "shrd_character_rare" is what the rarity check on the entity pair expects.
std::shared_ptr<Ticwork::IUpgradeableCurrency> Card(const std::string& id) {
    Ticwork::UpgradeableCurrencyParameters parameters;
    parameters.instanceId = id;
    parameters.currencyData = std::make_shared<Ticwork::UpgradeableCurrencyData>(
        id, "shrd_character_rare", true, true, std::vector<Ticwork::UpgradeLevelData>{},
        std::vector<std::shared_ptr<Ticwork::ModifierData>>{}, 0, std::vector<std::string>{});
    return std::make_shared<Ticwork::UpgradeableCurrency>(std::move(parameters));
}

// The currency id is "coins" for every caller, so only the tags can make a difference. They are
// given both as ids in the data and as tag records, in the same order.
std::shared_ptr<Ticwork::ICurrency> TaggedCurrency(const std::vector<std::string>& tags) {
    Ticwork::CurrencyParameters parameters;
    parameters.instanceId = "coins";
    parameters.currencyData = std::make_shared<Ticwork::CurrencyData>("coins", "", false, true, 0, tags);
    for (const std::string& tag : tags)
        parameters.tagDatas.push_back(std::make_shared<Ticwork::TagData>(tag));
    return std::make_shared<Ticwork::Currency>(std::move(parameters));
}

// Stands in for a dragon actor.
class Actor : public Engine::ComponentImpl<Actor, Engine::Component> {};
ENGINE_CLASS(Actor);

// The database on archives built in code: the content "mg01_content" with
// two dragons, two nests that both list the second dragon, two
// advertising-reward records and a trade record, and an event archive "ev01"
// with a dragon of its own.
class CindervaleDatabaseServiceTest : public ::testing::Test {
protected:
    // The order in which assets are added is part of the tests: the first nest listing a dragon
    // owns it, and the first advertising record is the active one.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        bundles = std::make_shared<InMemoryAssetBundleService>();
        database.SetAssetBundleService(bundles);

        bundles->AddAsset("mg01_content", "d1", Dragon("mg01_main_character01"));
        bundles->AddAsset("mg01_content", "d2", Dragon("mg01_main_character02"));
        // This nest comes before mg01_generator02 and also lists the second dragon, so it is the
        // one that has to get it.
        bundles->AddAsset("mg01_content", "n1", Nest("mg01_generator01", {"mg01_main_character01", "mg01_main_character02"}));
        bundles->AddAsset("mg01_content", "n2", Nest("mg01_generator02", {"mg01_main_character02"}));
        // A pointer to the first record is kept for comparison, while the second is added without
        // one. A database that took the later record would fail the check on identity.
        firstAd = std::make_shared<AdRewardData>();
        firstAd->rewardMax = 10;
        bundles->AddAsset("mg01_content", "ad1", firstAd);
        bundles->AddAsset("mg01_content", "ad2", std::make_shared<AdRewardData>());
        trade = std::make_shared<TradeData>();
        trade->duration = 60000;
        bundles->AddAsset("mg01_content", "trade", trade);
        bundles->AddAsset("ev01", "e1", Dragon("ev01_main_character01"));
        bundles->AddAsset("ev01", "en1", Nest("ev01_generator01", {"ev01_main_character01"}));
        // An archive with no assets is still part of the catalogue. The database asks for "stages"
        // on every load, as the list of loaded bundles in the first test shows.
        bundles->AddBundle("stages");
        bundles->AddBundle("props");
    }
    void TearDown() override { Engine::Runtime::Instance().Shutdown(); }

    // Steps the runtime until the load is done or the limit is used up, and expects success. The
    // assertion returns from this helper only, so a test goes on after a failed load and its later
    // checks fail too.
    void Load(const std::string& contentId, const std::string& eventBundle) {
        Engine::Task<void> load = database.Load(contentId, eventBundle);
        Engine::Runtime::Instance().RunUntil([&] { return load.IsCompleted(); }, 100);
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }

    std::shared_ptr<InMemoryAssetBundleService> bundles;
    std::shared_ptr<AdRewardData> firstAd;
    std::shared_ptr<TradeData> trade;
    CindervaleDatabaseService database;
};

TEST_F(CindervaleDatabaseServiceTest, AnEventArchiveMissingFromTheCatalogueFallsBackToTheContentsArchive) {
    for (const std::string event : {"", "ev_missing"}) {
        // Empties the records of the round before. The list of loaded bundles belongs to the
        // archive service and is not emptied, so it spans both rounds.
        database.Reload();
        Load("mg01_content", event);
        EXPECT_EQ(database.Dragons->Count(), 2u) << event;
        EXPECT_TRUE(database.Dragons->Contains("mg01_main_character01")) << event;
        EXPECT_EQ(database.Attractions->Count(), 2u) << event;
    }
    // Three requests per round: the content's archive twice, once in place of the event's and once
    // in its own right, then "stages". An empty event name and an unknown one must give the same
    // three.
    EXPECT_EQ(bundles->loadedBundles(),
              (std::vector<std::string>{"mg01_content", "mg01_content", "stages", "mg01_content", "mg01_content",
                                        "stages"}));
    EXPECT_EQ(database.ActiveAdRewardData(), firstAd);
    EXPECT_EQ(database.ActiveTradeData(), trade);
}

TEST_F(CindervaleDatabaseServiceTest, AnEventTakesItsDragonsFromItsArchiveAndALaterLoadKeepsEarlierRecords) {
    Load("mg01_content", "ev01");
    // Only the event's dragon is there. The two of "mg01_content" are left out although that
    // archive is read for the visitors' records.
    EXPECT_EQ(database.Dragons->Count(), 1u);
    EXPECT_TRUE(database.Dragons->Contains("ev01_main_character01"));
    // The visitors' records always come from the content's archive.
    EXPECT_EQ(database.ActiveTradeData(), trade);

    // The same id as the event's dragon, now also in the content's archive, so that the second
    // load meets a record it already holds.
    auto replacement = Dragon("ev01_main_character01");
    bundles->AddAsset("mg01_content", "copy", replacement);
    Load("mg01_content", "");
    // One dragon kept from the event plus two from the content make three. The replacement adds
    // none, because its id is taken and the earlier record stays.
    EXPECT_EQ(database.Dragons->Count(), 3u);
    EXPECT_NE(database.DragonDataFromId("ev01_main_character01"), replacement);
    EXPECT_EQ(database.CurrencyIdFromUpgradeableId("ev01_main_character01"), "ev01_main_card_character01");
}

TEST_F(CindervaleDatabaseServiceTest, ADragonListedByTwoNestsBelongsToTheFirst) {
    Load("mg01_content", "");
    EXPECT_EQ(database.DragonIdToAttractionIdMap.at("mg01_main_character02"), "mg01_generator01");
    EXPECT_EQ(database.AttractionIdToDragonIdsMap.at("mg01_generator01"),
              (std::vector<std::string>{"mg01_main_character01", "mg01_main_character02"}));
    // The second nest lists just the one dragon the first already owns. It still has an entry in
    // the map, an empty one, so `at` does not throw.
    EXPECT_TRUE(database.AttractionIdToDragonIdsMap.at("mg01_generator02").empty());
    EXPECT_EQ(database.AttractionDataFromDragonId("mg01_main_character02")->MetadataId, "mg01_generator01");
}

TEST_F(CindervaleDatabaseServiceTest, CardIdsMapBothWaysAndUnknownIdsGiveNone) {
    Load("mg01_content", "");
    EXPECT_EQ(database.CurrencyIdFromUpgradeableId("mg01_generator01"), "mg01_card_generator01");
    EXPECT_EQ(database.UpgradeableIdFromCurrencyId("mg01_main_card_character01"), "mg01_main_character01");
    EXPECT_EQ(database.AttractionDataFromCurrency("mg01_card_generator02")->MetadataId, "mg01_generator02");
    EXPECT_EQ(database.DragonDataFromCurrency("mg01_main_card_character02")->MetadataId, "mg01_main_character02");
    // The card is known but belongs to a nest, so asking for its dragon gives null and not the
    // nest's data under another type.
    EXPECT_EQ(database.DragonDataFromCurrency("mg01_card_generator01"), nullptr);
    // Empty and unknown ids are ordinary input for these lookups: records come back as null and
    // names or ids as empty strings, with no exception.
    EXPECT_EQ(database.DragonDataFromId(""), nullptr);
    EXPECT_EQ(database.AttractionDataFromDragonId("nobody"), nullptr);
    EXPECT_EQ(database.UpgradeableIdFromCurrencyId(""), "");
    EXPECT_EQ(database.AttractionNameFromDragonId("nobody"), "");
}

TEST_F(CindervaleDatabaseServiceTest, ADragonAndANestSharingACardIdLeaveTheCardToTheDragon) {
    // Both ids turn into the card id "u_card_generator_card_character1".
    bundles->AddAsset("shared", "nest", Nest("u_generator_card_character1", {}));
    bundles->AddAsset("shared", "dragon", Dragon("u_card_generator_character1"));
    Load("shared", "");
    const std::string card = "u_card_generator_card_character1";
    // The nest id is split at "_generator": "u" + "_card" + "_generator_card_character1". The
    // dragon id is split at "_character": "u_card_generator" + "_card" + "_character1". Both give
    // the same text.
    ASSERT_EQ(database.CurrencyIdFromUpgradeableId("u_generator_card_character1"), card);
    ASSERT_EQ(database.CurrencyIdFromUpgradeableId("u_card_generator_character1"), card);
    // The way from a card back to a record can hold only one id, and the dragon wins whichever was
    // added first to the archive; here the nest was. Asking for a nest through this card must then
    // find none.
    EXPECT_EQ(database.UpgradeableIdFromCurrencyId(card), "u_card_generator_character1");
    EXPECT_NE(database.DragonDataFromCurrency(card), nullptr);
    EXPECT_EQ(database.AttractionDataFromCurrency(card), nullptr);
}

TEST_F(CindervaleDatabaseServiceTest, OnlyADragonsCardHidesLevelZero) {
    Load("mg01_content", "");
    struct Case {
        std::shared_ptr<Ticwork::IUpgradeableCurrency> card;
        bool shown;
    };
    // A card that belongs to no record, and no card at all, count as shown. Hiding needs a
    // positive match with a dragon.
    for (const Case& c : {Case{Card("mg01_main_card_character01"), false}, Case{Card("mg01_card_generator01"), true},
                          Case{Card("stranger_card"), true}, Case{nullptr, true}})
        EXPECT_EQ(database.ShouldShowLevelZero(c.card), c.shown) << (c.card ? c.card->staticDataId() : "none");
}

TEST_F(CindervaleDatabaseServiceTest, ARewardFliesToItsDragonItsNestOrWhereItsCurrencyTagsSay) {
    Load("mg01_content", "");
    struct Case {
        std::string rewardId;
        std::vector<std::string> tags;
        Target target;
    };
    // The first two rewards carry no tags and are settled by their card id. For the others the
    // tags decide: "sparkly" and the store pack tag have no target and are passed over, and where
    // both a game and a soft tag are present, the game tag listed first gives the target.
    for (const Case& c : {Case{"mg01_main_card_character01", {}, Target::Unit},
                          Case{"mg01_card_generator01", {}, Target::Commander},
                          Case{"shrd_currency_hard", {"shrd_tag_currency_hard"}, Target::HardCurrency},
                          Case{"coins", {"sparkly", "shrd_tag_large_store_pack", "shrd_tag_currency_soft"},
                               Target::SoftCurrency},
                          Case{"gems", {"shrd_tag_currency_game", "shrd_tag_currency_soft"}, Target::GameCurrency},
                          Case{"book", {"shrd_tag_currency_spell_book"}, Target::Spellbook},
                          Case{"plain", {"sparkly"}, Target::None}}) {
        RewardData reward;
        reward.RewardID = c.rewardId;
        // The currency's own id is "coins" in every case, so the dragon and nest targets can come
        // only from the reward's id.
        reward.SetCurrency(TaggedCurrency(c.tags));
        EXPECT_EQ(database.GetTargetTypeFromReward(reward), c.target) << c.rewardId;
    }
    // Called on the class, without a database: the tags alone are enough for this part of the
    // decision, and a null currency gives no target.
    EXPECT_EQ(CindervaleDatabaseService::GetTargetTypeFromCurrency(nullptr), Target::None);
}

TEST_F(CindervaleDatabaseServiceTest, PlaceNamesComeFromTheDragonsKindOrItsNest) {
    bundles->AddAsset("names", "royal", Dragon("n_royal_character1", Type::Royal));
    bundles->AddAsset("names", "green", Dragon("n_green_character1", Type::Ascension));
    bundles->AddAsset("names", "plain", Dragon("n_plain_character1"));
    bundles->AddAsset("names", "loner", Dragon("n_loner_character1"));
    bundles->AddAsset("names", "nest", Nest("n_generator1", {"n_plain_character1", "n_royal_character1"}, "TXT_NEST"));
    Load("names", "");
    // The nest lists the royal dragon too, yet the name of its kind is used, so the kind is
    // considered before the nest. The expected texts go through the same localization call, which
    // keeps the test independent of the language data.
    EXPECT_EQ(database.AttractionNameFromDragonId("n_royal_character1"), ScriptLocalization::Get("TXT_GLOBAL_BONUS"));
    EXPECT_EQ(database.AttractionNameFromDragonId("n_green_character1"), ScriptLocalization::Get("TXT_FEEDING_TIME"));
    EXPECT_EQ(database.AttractionNameFromDragonId("n_plain_character1"), ScriptLocalization::Get("TXT_NEST"));
    // A regular dragon that no nest lists has neither source of a name and gets an empty one.
    EXPECT_EQ(database.AttractionNameFromDragonId("n_loner_character1"), "");
}

TEST_F(CindervaleDatabaseServiceTest, ReloadEmptiesEverythingAndTheNextLoadStartsAfresh) {
    Load("mg01_content", "");
    database.RegisterDragonInstance("mg01_main_character01", nullptr);
    // Reload has to clear the records, the maps in both directions, the actors and the visitors'
    // records together. A map left filled would go on naming ids whose records are gone.
    database.Reload();
    EXPECT_EQ(database.Dragons->Count(), 0u);
    EXPECT_EQ(database.Attractions->Count(), 0u);
    EXPECT_TRUE(database.MetadataIdToCurrencyId.empty());
    EXPECT_TRUE(database.CurrencyIdToMetadataId.empty());
    EXPECT_TRUE(database.DragonIdToAttractionIdMap.empty());
    EXPECT_TRUE(database.AttractionIdToDragonIdsMap.empty());
    EXPECT_TRUE(database.DragonIdToDragonInstanceMap.empty());
    EXPECT_EQ(database.ActiveAdRewardData(), nullptr);
    EXPECT_EQ(database.ActiveTradeData(), nullptr);

    Load("mg01_content", "ev01");
    EXPECT_EQ(database.DragonIdToAttractionIdMap.at("ev01_main_character01"), "ev01_generator01");
    // After the reload only the event's dragons are known. Without the reload the earlier ids
    // would have stayed, as later loads add to what is there.
    EXPECT_EQ(database.DragonIdToAttractionIdMap.count("mg01_main_character01"), 0u);
}

TEST_F(CindervaleDatabaseServiceTest, ABrokenArchiveServiceFailsTheLoadWithTheRecordsAddedBefore) {
    class Failing : public InMemoryAssetBundleService {
    public:
        Engine::Task<void> LoadBundles(std::vector<std::string>) override {
            // Thrown by the call itself, before any task exists to carry it. Load must still turn
            // it into a fault of its own task, or it would escape from the plain call below.
            throw std::runtime_error("archive store unreachable");
        }
    };
    auto failing = std::make_shared<Failing>();
    database.SetAssetBundleService(failing);
    Engine::Task<void> load = database.Load("mg01_content", "");
    Engine::Runtime::Instance().RunUntil([&] { return load.IsCompleted(); }, 100);
    ASSERT_TRUE(load.IsFaulted());
    // Rethrowing the stored exception shows that the archive service's own error type reaches the
    // caller and is not wrapped in another.
    EXPECT_THROW(std::rethrow_exception(load.Exception()), std::runtime_error);
}

TEST(CindervaleDragonInstancesTest, TheFirstActorOfADragonStaysUntilTheIdIsUnregistered) {
    Engine::Runtime::Instance().UseSteppedClock();
    Engine::GameObject* first = Engine::GameObject::Create("First");
    Engine::GameObject* second = Engine::GameObject::Create("Second");
    auto* firstActor = first->AddComponent<Actor>();
    auto* secondActor = second->AddComponent<Actor>();
    CindervaleDatabaseService database;
    database.RegisterDragonInstance("d", firstActor);
    // The id already has an actor, so this registration is ignored; the empty id after it is
    // refused as well. That leaves a single entry, still pointing to the first actor.
    database.RegisterDragonInstance("d", secondActor);
    database.RegisterDragonInstance("", secondActor);
    EXPECT_EQ(database.DragonIdToDragonInstanceMap.size(), 1u);
    EXPECT_EQ(database.DragonIdToDragonInstanceMap.at("d").Get(), firstActor);
    database.UnRegisterDragonInstance("");
    // Removal goes by id alone, whichever actor asks. Only then could another actor take the id.
    database.UnRegisterDragonInstance("d");
    EXPECT_TRUE(database.DragonIdToDragonInstanceMap.empty());
    Engine::Object::DestroyImmediate(first);
    Engine::Object::DestroyImmediate(second);
    Engine::Runtime::Instance().Shutdown();
}

// A character's tuple: its first listed card among the given ones, its
// dragon data through the card and its nest among the stage's generators.
TEST(DragonAttractionEntityPairTest, ACharacterTakesTheFirstOfItsCardsAndNoCardMeansNoTuple) {
    CindervaleDatabaseService database;
    database.Dragons->AddObject("mg01_main_character01", Dragon("mg01_main_character01"));
    // Load is not used here, so the maps between ids and cards have to be built by hand once the
    // dragon is added. Before that the card would lead to no dragon data. The task is complete on
    // return, without a step of the runtime.
    Engine::Task<void> maps = database.BuildReferenceMaps();
    ASSERT_TRUE(maps.IsCompletedSuccessfully());

    auto own = Card("mg01_main_card_character01");
    auto cards = std::vector<std::shared_ptr<Ticwork::IUpgradeableCurrency>>{Card("other"), own,
                                                                             Card("mg01_main_card_character01b")};
    // The character lists "01b" before "01", but among the given cards "01" comes first, and that
    // is the one expected. The order of the given cards therefore decides, not the order in the
    // character's list.
    auto character = std::make_shared<Ticwork::CharacterData>(
        "mg01_main_character01", std::vector<std::string>{"mg01_main_card_character01b", "mg01_main_card_character01"},
        true);
    auto pair = Ticwork::Cindervale::DragonAttractionEntityPair::Create(cards, character, database, {});
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->Currency, own);
    EXPECT_EQ(pair->Dragon, character);
    ASSERT_NE(pair->DragonData, nullptr);
    EXPECT_EQ(pair->DragonData->MetadataId, "mg01_main_character01");
    // No generators are passed in, so the nest stays null. This does not stop the tuple from being
    // made; only a missing card does.
    EXPECT_EQ(pair->Attraction, nullptr);
    EXPECT_EQ(pair->Rarity(), CategoryEnums::eCharacterRarityCategory::shrd_character_rare);

    auto stranger = std::make_shared<Ticwork::CharacterData>("x", std::vector<std::string>{"nope"}, true);
    EXPECT_EQ(Ticwork::Cindervale::DragonAttractionEntityPair::Create(cards, stranger, database, {}), nullptr);
    // A tuple with no card has no category to read and must report None and not fail on the null
    // card.
    EXPECT_EQ(Ticwork::Cindervale::DragonAttractionEntityPair().Rarity(), CategoryEnums::eCharacterRarityCategory::None);
}

TEST(StageRecordsTest, CardIdsPutCardBeforeTheFirstMarkerAndTintsDefaultToWhite) {
    struct Case {
        std::string metadataId;
        std::string marker;
        std::string card;
    };
    // The card part goes in before the first occurrence of the marker: "a_generator_generator"
    // becomes "a" + "_card" + "_generator_generator". Searching from the end would give
    // "a_generator_card_generator". Without the marker the result is empty, which means no card.
    for (const Case& c : {Case{"mg01_generator01", "_generator", "mg01_card_generator01"},
                          Case{"ev01_main_character01", "_character", "ev01_main_card_character01"},
                          Case{"a_generator_generator", "_generator", "a_card_generator_generator"},
                          Case{"plain", "_generator", ""}})
        EXPECT_EQ(AttractionData::CardIdFor(c.metadataId, c.marker), c.card) << c.metadataId;

    CindervaleLevelData level;
    // Only the foreground is set, so the background has to fall back to white, whose green part is
    // 1.
    level.TintableColors[CindervaleLevelData::eTintableType::ForegroundColor] = Engine::Color(0.5f, 0, 0, 1);
    EXPECT_EQ(level.GetTintFromType(CindervaleLevelData::eTintableType::ForegroundColor).r, 0.5f);
    EXPECT_EQ(level.GetTintFromType(CindervaleLevelData::eTintableType::BackgroundColor).g, 1.0f);
}

// A level's tints come from its record's [type, colour] pairs; a type it leaves out stays white,
// and a colour that does not read refuses the record.
TEST(StageRecordsTest, LevelTintsReadFromTheRecord) {
    using Tint = CindervaleLevelData::eTintableType;
    struct Case {
        const char* name;
        const char* tints; // the TintableColors field, or none
        bool loads;
        Engine::Color background;
        Engine::Color foreground;
    };
    const Engine::Color white(1, 1, 1, 1);
    // Type 0 is the background and 1 the foreground. A colour may be a hex string or an array of
    // parts: in "#336699" the parts are 51, 102 and 153 of 255, which is 0.2, 0.4 and 0.6. The
    // last two rows must be refused, so their colours are not looked at.
    for (const Case& c : {Case{"both", R"([[0, "#336699"], [1, [1, 0.5, 0, 1]]])", true, Engine::Color(0.2f, 0.4f, 0.6f, 1),
                               Engine::Color(1, 0.5f, 0, 1)},
                          Case{"background only", R"([[0, "#000000"]])", true, Engine::Color(0, 0, 0, 1), white},
                          Case{"none", nullptr, true, white, white},
                          Case{"not a colour", R"([[0, "#12"]])", false, white, white},
                          Case{"not pairs", R"({"BackgroundColor": "#336699"})", false, white, white}}) {
        Engine::Json::Value record = Engine::Json::Value::parse(R"({"type": "CindervaleLevelData", "fields": {"GUID": "lvl"}})");
        // For the "none" row the field is left out altogether, which is not the same as an empty
        // list.
        if (c.tints != nullptr) record["fields"]["TintableColors"] = Engine::Json::Value::parse(c.tints);
        auto asset = std::dynamic_pointer_cast<CindervaleLevelData>(Engine::DataAsset::FromJson(record, "Level.json"));
        // A refused record comes back as null and not as a level with white tints, so a broken
        // colour cannot pass for a missing one.
        ASSERT_EQ(asset != nullptr, c.loads) << c.name;
        if (!asset) continue;
        for (auto [type, expected] : {std::pair{Tint::BackgroundColor, c.background}, std::pair{Tint::ForegroundColor, c.foreground}}) {
            const Engine::Color got = asset->GetTintFromType(type);
            // Hex parts are divided by 255 and kept as floats, so they are compared with a small
            // tolerance.
            EXPECT_NEAR(got.r, expected.r, 1e-3) << c.name;
            EXPECT_NEAR(got.g, expected.g, 1e-3) << c.name;
            EXPECT_NEAR(got.b, expected.b, 1e-3) << c.name;
            EXPECT_NEAR(got.a, expected.a, 1e-3) << c.name;
        }
    }
}

// The shipped archives packed again with one nest record changed, loaded as the game loads them:
// through the archive service, with the image service's atlases loaded. A nest that names what
// the content lacks fails the load; the log names the record's file and the nest.
struct NestFault {
    // Used as the ending of the test's name and as part of its directory name, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    // Changes the nest's fields before packing. When it is empty the archives are packed as
    // shipped.
    std::function<void(Engine::Json::Value& fields)> edit;
    // What the log says of the nest; empty: it loads.
    const char* fault;
};

class NestRecordCheck : public ::testing::TestWithParam<NestFault> {
protected:
    void SetUp() override {
        // The process id and the case name keep test processes that run at the same time out of
        // each other's directories. What an earlier run with the same id left behind is removed
        // first.
        _dir = std::filesystem::temp_directory_path() /
               ("cindervale-nest-check-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(_dir);
        std::string error;
        const std::filesystem::path shipped =
            TestSupport::PackEditedArchives(_dir, [&](const std::filesystem::path& sources) {
                // An empty function must be caught here, as calling it would throw.
                if (!GetParam().edit) return;
                EXPECT_TRUE(TestSupport::EditRecordFields(sources / "mg01_content" / "Attraction_mg01_generator01.json",
                                                          GetParam().edit, error))
                    << error;
            }, error);
        ASSERT_FALSE(shipped.empty()) << error;
        Engine::Paths::SetShippedFilesPath(shipped);
        // The suffix is static and may still hold a value from another test. It is cleared before
        // and after, so that the image service starts from the same state every time.
        Brasswick::Core::ImageService::DefinitionSuffix().clear();
    }
    void TearDown() override {
        // The runtime ends first, while the sprites, the path and the files it may still use
        // exist. Deleting the directory comes last.
        runtime.reset();
        Engine::SpriteRegistry::Clear();
        Brasswick::Core::ImageService::DefinitionSuffix().clear();
        Engine::Paths::SetShippedFilesPath({});
        std::filesystem::remove_all(_dir);
    }

    // A template because the services return tasks of different result types. It stops after 200
    // steps of 16 ms, so a task that hangs fails the test and does not block it.
    template <class Task>
    void Finish(Task& task) {
        for (int frame = 0; frame < 200 && !task.IsCompleted(); ++frame) Engine::Runtime::Instance().Step(16);
        ASSERT_TRUE(task.IsCompleted());
    }

    // Created with the fixture, so it is already running when SetUp starts. It is held by pointer
    // so that TearDown can end it before the rest of the clean-up.
    std::unique_ptr<KernelServicesTest::SteppedRuntime> runtime = std::make_unique<KernelServicesTest::SteppedRuntime>();
    KernelServicesTest::LogRecorder log;
    std::filesystem::path _dir;
};

TEST_P(NestRecordCheck, ANestNamingWhatTheContentLacksFailsTheLoadNamingItsFileAndId) {
    auto archives = std::make_shared<Brasswick::Core::AssetBundles::AssetBundleService>();
    auto fetched = archives->InitializeBundles(false, std::string("ld/"));
    Finish(fetched);
    ASSERT_TRUE(fetched.IsCompletedSuccessfully());
    auto* container = Engine::GameObject::Create("Container")->AddComponent<Brasswick::Core::DiContainer>();
    std::shared_ptr<CindervaleImageService> images = container->Bind<CindervaleImageService>();
    images->SetAssetBundleService(archives);
    ASSERT_TRUE(images->Initialize().IsCompleted());
    auto atlases = images->LoadSpriteAtlases();
    Finish(atlases);
    // The icon and portrait cases are judged against this atlas, so it has to be loaded before the
    // database. Checking it here keeps a missing atlas from looking like a fault in the nest.
    ASSERT_NE(images->attractionUIAtlas(), nullptr);

    CindervaleDatabaseService database;
    database.SetAssetBundleService(archives);
    auto load = database.Load("mg01_content", "");
    Finish(load);
    const NestFault& fault = GetParam();
    // An empty text marks the case without a fault: the load must succeed and the database must
    // log no error. The other cases go on to the checks of the failure.
    if (*fault.fault == '\0') {
        EXPECT_TRUE(load.IsCompletedSuccessfully()) << "the shipped nests name what the content holds";
        EXPECT_FALSE(log.Has(Engine::LogLevel::Error, "[CindervaleDatabaseService]"));
        return;
    }
    ASSERT_TRUE(load.IsFaulted());
    try {
        std::rethrow_exception(load.Exception());
    } catch (const Brasswick::Core::DataLoadException& e) {
        // Expected in every failing case, also when the GUID field has been erased. The nest's id
        // in the message therefore cannot come from that field.
        EXPECT_EQ(e.Item(), "nest mg01_generator01");
    } catch (...) {
        ADD_FAILURE() << "not a failure to load designer data";
    }
    // Archive, entry and nest are the same in each case, and only the end of the line differs. For
    // the first fault it reads: the nest "mg01_generator01" has no GUID.
    const std::string line = std::string("[CindervaleDatabaseService] archive mg01_content entry "
                                         "Attraction_mg01_generator01.json: the nest \"mg01_generator01\" ") +
                             fault.fault;
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, line), 1) << line;
    // Counts by the tag alone. Together with the line above this shows that the one changed nest
    // is reported once and that the untouched ones raise nothing.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[CindervaleDatabaseService] "), 1) << "only that nest is at fault";
}

INSTANTIATE_TEST_SUITE_P(
    ShippedNests, NestRecordCheck,
    ::testing::Values(
        NestFault{"AsShipped", nullptr, ""},
        NestFault{"NoGUID", [](Engine::Json::Value& nest) { nest.erase("GUID"); }, "has no GUID"},
        NestFault{"UnknownDragon",
                  [](Engine::Json::Value& nest) {
                      // Replaces the whole list, so the unknown dragon is the only name left in it
                      // and the only thing to report.
                      nest["AssociatedDragons"] = Engine::Json::Value::array({"mg01_character99"});
                  },
                  "names the dragon \"mg01_character99\", which the content has no record of"},
        NestFault{"UnknownIcon",
                  [](Engine::Json::Value& nest) { nest["ModelData"]["IconName"] = "attraction_icon_999"; },
                  "names the icon \"attraction_icon_999\", which the nest atlas Bundled_Attractions_UI_Atlas does "
                  "not hold"},
        NestFault{"UnknownPortrait",
                  [](Engine::Json::Value& nest) { nest["ModelData"]["PortraitName"] = "attraction_portrait_999"; },
                  "names the portrait \"attraction_portrait_999\", which the nest atlas Bundled_Attractions_UI_Atlas "
                  "does not hold"}),
    [](const ::testing::TestParamInfo<NestFault>& info) { return std::string(info.param.name); });

} // namespace
