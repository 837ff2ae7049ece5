// The game's image rules: which sprite shows a currency, card, reward, goal, store product and
// modifier category, from the content records, the object image map and the active content's
// currency presentation.
#include "assets/CindervaleImageService.h"
#include "assets/ObjectImageMap.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRegistry.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/ICurrencyAssetContent.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Content.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/GeneratorGoals.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Brasswick::Core::ImageService;
using Brasswick::Core::InMemoryAssetBundleService;
using Cindervale::AttractionData;
using Cindervale::AttractionModelData;
using Cindervale::CategoryEnums;
using Cindervale::CindervaleDatabaseService;
using Cindervale::CindervaleImageService;
using Cindervale::DragonData;
using Cindervale::DragonModelData;
using Cindervale::ObjectImageMap;
using Cindervale::TicworkService;
using Ticwork::Cindervale::CurrencyAssetData;
using TestSupport::LogLines;

namespace {

constexpr const char* GameCurrency = "mg01_currency_game";
constexpr const char* SoftCurrency = "mg01_currency_soft";
// Card ids are not record ids: the fixture links them to the nest and dragon records through
// CurrencyIdToMetadataId.
constexpr const char* NestCard = "mg01_card_generator01";
constexpr const char* DragonCard = "mg01_card_character07";

// A currency with real data in two places only, its id and its single tag. The remaining overrides
// return fixed values to satisfy the interface, and amounts are not kept: Get stays 0 after Add or
// Set.
class Currency : public Ticwork::ICurrency {
public:
    Currency(std::string id, std::string tag) : _id(std::move(id)), _tag(std::move(tag)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    // An exact comparison with the one tag. ContainsTagIn, by contrast, answers false even for a
    // list that holds this tag.
    bool ContainsTag(const std::string& tagId) const override { return tagId == _tag; }
    const std::string& tag() const { return _tag; }

    const Ticwork::TagDataList& tagDatas() const override { return _tags; }
    double GetExchangeValue() const override { return 1; }
    bool available() const override { return true; }
    bool obtained() const override { return true; }
    double Get() const override { return 0; }
    void Add(double) override {}
    void Remove(double) override {}
    void Set(double) override {}
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IUnlockableSavedData> unlockableSavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICurrencyData> currencyData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICurrencySavedData> currencySavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IRarityData> rarityData() const override { return nullptr; }
    bool ContainsTagIn(const std::vector<std::string>&) const override { return false; }

private:
    std::string _id;
    std::string _tag;
    Ticwork::TagDataList _tags;
};
ENGINE_CLASS(Currency, Ticwork::ICurrency);

// The registry of the content's currencies; only the tag query is used.
class Currencies : public Ticwork::ICurrencyManager {
public:
    // Public so that the fixture can fill it directly; Load and the amount methods do not touch
    // it.
    std::vector<std::shared_ptr<Currency>> all;

    // A linear scan that keeps the order of the list and returns an empty list when no tag
    // matches.
    CurrencyList GetCurrenciesWithTag(const std::string& tagId) const override {
        CurrencyList found;
        for (const auto& currency : all)
            if (currency->tag() == tagId) found.push_back(currency);
        return found;
    }
    // This and the list queries below answer as if the registry were empty, even for ids held in
    // all.
    std::shared_ptr<Ticwork::ICurrency> GetCurrency(const std::string&) const override { return nullptr; }
    CurrencyList GetAllCurrencies() const override { return {}; }
    CurrencyList GetCurrenciesWithAllTags(const std::vector<std::string>&) const override { return {}; }
    CurrencyList GetCurrenciesWithAnyTag(const std::vector<std::string>&) const override { return {}; }
    CurrencyList GetAllCurrenciesWithAvailability(bool) const override { return {}; }
    double GetCurrencyAmount(const std::string&) const override { return 0; }
    void AddCurrencyAmount(const std::string&, double) override {}
    double ValidateAddCurrencyAmount(const std::string&, double amount) override { return amount; }
    void RemoveCurrencyAmount(const std::string&, double) override {}
    double ValidateRemoveCurrencyAmount(const std::string&, double amount) override { return amount; }
    void SetCurrencyAmount(const std::string&, double) override {}
    bool HasCurrencyAmount(const std::string&, double) const override { return false; }
    std::string ReplaceTagWithCurrency(const std::string& text) const override { return text; }
    std::string LocalizeCurrency(const std::string& id) const override { return id; }
    void LogInvalidCast(const Ticwork::ICurrency&, TypeId) const override {}
    void Load(LoadCallback) override {}
    void Cleanup() override {}
};
ENGINE_CLASS(Currencies, Ticwork::ICurrencyManager);

// The framework's bus, with the number of global listeners of a type readable.
class Events : public Ticwork::EventManager {
public:
    // Each bus gets pools of its own, so no events or handlers are shared between tests.
    Events() : EventManager(std::make_shared<Ticwork::EventPools>()) {}
    template <class T>
    size_t Listeners() const {
        // A type nobody has subscribed to may have no handler list at all, and that reads as 0
        // just like an empty list.
        auto handlers = FindHandlers(Types::Of<T>(), {});
        return handlers ? handlers->Count() : 0;
    }
};
ENGINE_CLASS(Events, Ticwork::EventManager);

// A live event's world that shows its currencies with an asset of its own.
class EventWorld : public Ticwork::Content, public Cindervale::ICurrencyAssetContent {
public:
    EventWorld() : Content(Ticwork::ContentParameters{}) {}
    // Must equal the name under which SetUp stores the event's presentation in the currency
    // bundle.
    std::string currencyAssetName() const override { return "event_currency_asset_data"; }
};

// A goal kind the switch does not list, though its base is listed.
class SpecialCollectGoal : public Ticwork::CollectCurrencyTypeGoal {
public:
    using CollectCurrencyTypeGoal::CollectCurrencyTypeGoal;
};

// Writes the atlas description as JSON and has the registry parse it. Sprites are 32 by 32 in a
// single row, so the third one starts at x = 64 and the 1024 wide sheet has room for 32. Names go
// in unescaped, so they must not hold quotes or backslashes.
std::shared_ptr<SpriteAtlas> MakeAtlas(const std::string& name, const std::vector<std::string>& sprites) {
    std::string json = R"({"name": ")" + name + R"(", "size": [1024, 32], "sprites": [)";
    for (size_t i = 0; i < sprites.size(); ++i) {
        // A comma goes before each entry except the first, which keeps the array valid for one
        // sprite and for none.
        if (i) json += ",";
        json += R"({"name": ")" + sprites[i] + R"(", "x": )" + std::to_string(i * 32) + R"(, "y": 0, "w": 32, "h": 32})";
    }
    json += "]}";
    return SpriteRegistry::ParseAtlas(name + ".json", json);
}

// Sets just the two currency images; the store map stays empty unless the caller fills it, as
// SetUp does for the default presentation.
std::shared_ptr<CurrencyAssetData> Presentation(const std::string& game, const std::string& soft) {
    auto asset = std::make_shared<CurrencyAssetData>();
    asset->GameCurrencyImageName = game;
    asset->SoftCurrencyImageName = soft;
    return asset;
}

class ImageLookupTest : public ::testing::Test {
public:
    // The order matters: bundles and records are filled first, then handed to the service, then it
    // is initialised and loads its atlases, and only then do the framework and the content start.
    // A step moved forward would look for data that is not there yet.
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        // The registry and the definition suffix are static and outlive a test, so they are
        // cleared here and again in TearDown.
        SpriteRegistry::Clear();
        ImageService::DefinitionSuffix().clear();
        const std::string atlases = "hd/bundled_atlases";
        // coin_default, coin_event and coin_map stand for the default presentation, the event's
        // presentation and the image map, so the coin that is shown tells which source won.
        // pack_tagged and pack_mapped do the same for store products.
        archives->AddAsset(atlases, ImageService::kIconsUIAtlasName,
                           MakeAtlas(ImageService::kIconsUIAtlasName,
                                     {"coin_default", "coin_event", "coin_map", "soft_default", "gem", "speed",
                                      "speed_global", "pack_tagged", "pack_mapped", "ui_icon_automation"}));
        archives->AddAsset(atlases, CindervaleImageService::kAttractionsUIAtlasName,
                           MakeAtlas(CindervaleImageService::kAttractionsUIAtlasName, {"nest_icon_01"}));
        // speed_dragon is placed in this atlas, not among the icons, for the case of a modifier
        // image that the icons atlas does not have.
        archives->AddAsset(atlases, CindervaleImageService::kDragonsUIAtlasName,
                           MakeAtlas(CindervaleImageService::kDragonsUIAtlasName, {"dragon_head_007", "speed_dragon"}));

        auto map = std::make_shared<ObjectImageMap>();
        // The game currency is listed here although its presentation has an image too, to show
        // that the presentation goes first.
        map->CurrencyImageMap = {{GameCurrency, "coin_map"}, {"mg01_currency_gem", "gem"}};
        map->ModifierCategoryImageMap = {{"shrd_category_generator_speed_additive", "speed"},
                                         {"shrd_category_generator_speed_additive_global", "speed_global"},
                                         {"shrd_category_generator_speed_multiplicative_global", "speed_dragon"}};
        // product_small can be found by its tag as well as here, while product_plain is shown
        // through this map.
        map->StoreImageMap = {{"product_small", "pack_mapped"}, {"product_plain", "pack_mapped"}};
        archives->AddAsset(ImageService::object_image_maps, "ObjectImageMap", map);
        // Setting the services after the map was added still works, because the bundle was handed
        // a pointer to this same object; the assertion on ActiveObjectImageMap below confirms that
        // the service loads it.
        map->SetServices(database, service);

        auto defaults = Presentation("coin_default", "soft_default");
        // The key is an enumeration value, so a product's tag has to parse as that category before
        // this entry can be found.
        defaults->StoreImageNameMap.Set(CategoryEnums::eTagCategory::shrd_tag_small_store_pack, "pack_tagged");
        archives->AddAsset(CindervaleImageService::kCurrencyAssetsBundle,
                           CindervaleImageService::kDefaultCurrencyDataAssetName, defaults);
        archives->AddAsset(CindervaleImageService::kCurrencyAssetsBundle, "event_currency_asset_data",
                           Presentation("coin_event", "soft_default"));

        // One nest card and one dragon card (dragon 7 lives in the nest).
        auto nest = std::make_shared<AttractionData>();
        nest->ModelData = std::make_shared<AttractionModelData>();
        nest->ModelData->IconName = "nest_icon_01";
        auto dragon = std::make_shared<DragonData>();
        dragon->ModelData = std::make_shared<DragonModelData>();
        // The index becomes a three digit sprite number: 7 gives dragon_head_007.
        dragon->ModelData->DragonIndex = 7;
        database->AttractionIdToAttractionDataMap["mg01_generator01"] = nest;
        database->DragonIdToDragonDataMap["mg01_character07"] = dragon;
        // The first link of the card lookups. The dragon card leads to mg01_character07 and so to
        // its head shot; for the nest's icon, the next map goes on to mg01_generator01, whose
        // record names nest_icon_01.
        database->CurrencyIdToMetadataId = {{NestCard, "mg01_generator01"}, {DragonCard, "mg01_character07"}};
        database->DragonIdToAttractionIdMap["mg01_character07"] = "mg01_generator01";

        // The tags mark which currency is the game one and which the soft one; the ids alone do
        // not say so.
        currencies->all = {std::make_shared<Currency>(GameCurrency, "shrd_tag_currency_game"),
                           std::make_shared<Currency>(SoftCurrency, "shrd_tag_currency_soft")};
        auto framework = std::make_shared<Ticwork::DependencyContainer>();
        framework->Bind<Ticwork::ICurrencyManager>(currencies);
        framework->Bind<Ticwork::IEventManager>(events);
        bridge = GameObject::Create("Bridge")->AddComponent<TicworkService>();
        // The container has to reach the bridge before InitializeCurrencies, which needs the
        // currency manager bound in it.
        bridge->InitializeContent(framework);
        bridge->InitializeCurrencies();

        service->SetAssetBundleService(archives);
        service->SetDatabaseService(database);
        service->SetTicworkService(bridge);
        ASSERT_TRUE(service->Initialize().IsCompleted());
        Run(service->LoadSpriteAtlases());
        ASSERT_EQ(service->ActiveObjectImageMap, map);
        // Subscribes the service to the event that clears the content, so the bus must already be
        // bound and the bridge set.
        service->InitalizeTicwork();
        // A null content selects the default presentation.
        Run(service->InitializeContent(nullptr));
    }
    void TearDown() override {
        // The service goes first, while the bus and the bridge still exist, since its destruction
        // takes its listener off the bus.
        service.reset();
        SpriteRegistry::Clear();
        ImageService::DefinitionSuffix().clear();
        Runtime::Instance().Shutdown();
    }

    // Steps the clock until the task is done, for at most 10 frames of 16 ms. A task that is
    // already complete takes no step, and one that needs more than 160 ms fails the assertion. The
    // assertion leaves only this helper, not the test.
    static void Run(Task<void> task) {
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Runtime::Instance().Step(16);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
    // Sends the event through the bus, so the service is reached by its own subscription and not
    // by a direct call.
    void ClearContent() {
        auto cleared = std::make_shared<Ticwork::ClearContentPlayerEvent>(nullptr);
        events->Dispatch(cleared);
    }
    // Gives the atlas and sprite name joined by a colon, or an empty string for no sprite, so a
    // missing image can be compared like any other result.
    static std::string Shown(const CindervaleImageService::Sprite& sprite) {
        return sprite ? sprite->qualifiedName() : "";
    }
    std::shared_ptr<Ticwork::CollectCurrencyTypeGoalData> CollectData(const std::string& currencyId) {
        return std::make_shared<Ticwork::CollectCurrencyTypeGoalData>("goal", "reward", currencyId, 10.0);
    }

    std::shared_ptr<InMemoryAssetBundleService> archives = std::make_shared<InMemoryAssetBundleService>();
    std::shared_ptr<CindervaleDatabaseService> database = std::make_shared<CindervaleDatabaseService>();
    std::shared_ptr<Currencies> currencies = std::make_shared<Currencies>();
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<CindervaleImageService> service = std::make_shared<CindervaleImageService>();
    // Owned by the scene, so the pointer is of no use after Shutdown.
    TicworkService* bridge = nullptr;
};

// With the atlas name in front, an expectation also fails when the right sprite name comes from
// the wrong atlas.
const std::string Icons = std::string(ImageService::kIconsUIAtlasName) + ":";
const std::string Nests = std::string(CindervaleImageService::kAttractionsUIAtlasName) + ":";
const std::string Dragons = std::string(CindervaleImageService::kDragonsUIAtlasName) + ":";

// All cases run on one fixture with the default presentation active, so a lookup must not change
// state that a later case depends on.
TEST_F(ImageLookupTest, EachThingFindsItsPicture) {
    struct Case {
        const char* what;
        // Takes the fixture as a parameter, so the table captures nothing. This is also why the
        // fixture's members are public: the generated test class could not reach protected ones
        // through a reference to its base.
        std::function<std::string(ImageLookupTest&)> lookup;
        std::string shown;
        // A line the lookup must log ("" for none).
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"the game currency takes the presentation's image though the map lists it",
         [](ImageLookupTest& t) { return Shown(t.service->GetCurrencyImage(GameCurrency)); }, Icons + "coin_default", ""},
        {"the soft currency takes the presentation's image",
         [](ImageLookupTest& t) { return Shown(t.service->GetCurrencyImage(SoftCurrency)); }, Icons + "soft_default", ""},
        {"another currency takes the map's image",
         [](ImageLookupTest& t) { return Shown(t.service->GetCurrencyImage("mg01_currency_gem")); }, Icons + "gem", ""},
        {"a currency without an image is warned about",
         [](ImageLookupTest& t) { return Shown(t.service->GetCurrencyImage("mg01_currency_unknown")); }, "",
         "Couldn't find currency image mg01_currency_unknown"},
        {"a nest card shows the nest's icon",
         [](ImageLookupTest& t) { return Shown(t.service->GetUpgradeableCardIcon(NestCard)); }, Nests + "nest_icon_01", ""},
        {"a dragon card's reward shows the head shot",
         [](ImageLookupTest& t) { return Shown(t.service->GetRewardImage(DragonCard)); }, Dragons + "dragon_head_007", ""},
        {"a currency reward shows the currency image",
         [](ImageLookupTest& t) { return Shown(t.service->GetRewardImage(GameCurrency)); }, Icons + "coin_default", ""},
        {"a dragon card shows its nest's icon",
         [](ImageLookupTest& t) { return Shown(t.service->GetAttractionIconFromDragon(DragonCard)); },
         Nests + "nest_icon_01", ""},
        {"an unparsable modifier id shows the game currency",
         [](ImageLookupTest& t) { return Shown(t.service->GetModifierCategoryImage("not_a_category", false)); },
         Icons + "coin_default", ""},
        {"a payout category shows the game currency",
         [](ImageLookupTest& t) {
             return Shown(t.service->GetModifierCategoryImage("shrd_category_generator_payout_multiplicative", true));
         },
         Icons + "coin_default", ""},
        {"a speed category shows its own image",
         [](ImageLookupTest& t) {
             return Shown(t.service->GetModifierCategoryImage("shrd_category_generator_speed_additive", false));
         },
         Icons + "speed", ""},
        {"the global flag reads the id with _global",
         [](ImageLookupTest& t) {
             // The same id as in the case before; the flag adds "_global" to it, which selects the
             // map's second entry and speed_global.
             return Shown(t.service->GetModifierCategoryImage("shrd_category_generator_speed_additive", true));
         },
         Icons + "speed_global", ""},
        {"a modifier image outside the icons atlas shows nothing",
         [](ImageLookupTest& t) {
             // With the flag the id ends in _multiplicative_global, which the map gives as
             // speed_dragon. The name is found, but the icons atlas has no such sprite, so the
             // result is empty.
             return Shown(t.service->GetModifierCategoryImage("shrd_category_generator_speed_multiplicative", true));
         },
         "", ""},
        {"a product's first tag wins over the store map",
         [](ImageLookupTest& t) {
             // The first tag parses to the category that the default presentation maps to
             // pack_tagged; without it, the store map would give pack_mapped.
             return Shown(t.service->GetStoreProductImage("product_small", {"shrd_tag_small_store_pack", "x"}));
         },
         Icons + "pack_tagged", ""},
        {"a first tag that names no category falls back to the store map",
         [](ImageLookupTest& t) {
             // The second tag would lead to pack_tagged. That pack_mapped is shown proves that
             // tags after the first are not tried.
             return Shown(t.service->GetStoreProductImage("product_plain", {"no_category", "shrd_tag_small_store_pack"}));
         },
         Icons + "pack_mapped", ""},
        {"a goal on a currency shows the currency image",
         [](ImageLookupTest& t) {
             // The image depends only on the goal's data, here its currency id, so the
             // collaborators can be null.
             Ticwork::CollectCurrencyTypeGoal goal("g", t.CollectData(GameCurrency), nullptr, nullptr, nullptr, nullptr);
             return Shown(t.service->GetGoalImage(goal));
         },
         Icons + "coin_default", ""},
        {"a goal on a nest shows the nest's icon by name",
         [](ImageLookupTest& t) {
             // This goal names the nest record itself, not its card, so no step from card to
             // record is needed.
             auto data = std::make_shared<Ticwork::BuyGeneratorTypeGoalData>("g", "r", 1, "mg01_generator01");
             Ticwork::BuyGeneratorTypeGoal goal("g", data, nullptr, nullptr, nullptr);
             return Shown(t.service->GetGoalImage(goal));
         },
         Nests + "nest_icon_01", ""},
        {"a goal of a derived class gives no name",
         [](ImageLookupTest& t) {
             // The goal kind is matched by exact class: the same data in the base class shows
             // coin_default, while the derived class gives an empty name. The map is asked
             // directly because its result is the name and not a sprite.
             SpecialCollectGoal goal("g", t.CollectData(GameCurrency), nullptr, nullptr, nullptr, nullptr);
             return t.service->ActiveObjectImageMap->GetGoalImageName(goal);
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so the count covers only the lines of that one lookup.
        LogLines log;
        EXPECT_EQ(c.lookup(*this), c.shown);
        // The log is checked only for cases that name a line; for the others just the image
        // counts.
        if (!c.logged.empty()) {
            EXPECT_EQ(log.Count(c.logged), 1u);
        }
    }
}

TEST_F(ImageLookupTest, AnEventContentUsesItsOwnPresentation) {
    // Replaces the presentation that SetUp loaded. The image map still lists coin_map for this
    // currency, so coin_event can only come from the event's asset.
    Run(service->InitializeContent(std::make_shared<EventWorld>()));
    EXPECT_EQ(Shown(service->GetCurrencyImage(GameCurrency)), Icons + "coin_event");
    EXPECT_EQ(service->activeCurrencyAssetData(), service->ActiveCurrencyAssetData());
    // Going back to a null content must bring the default presentation back, with nothing left
    // over from the event.
    Run(service->InitializeContent(nullptr));
    EXPECT_EQ(Shown(service->GetCurrencyImage(GameCurrency)), Icons + "coin_default");
}

TEST_F(ImageLookupTest, AfterTheContentIsClearedCurrencyImagesAreUnavailable) {
    ClearContent();
    EXPECT_FALSE(service->activeCurrencyAssetData());
    // Started after the content was cleared, so the counts below hold only what the lookups log.
    LogLines log;
    // Gives an empty name and not the image of the presentation that was active before.
    EXPECT_EQ(service->GetCurrencyImageName(SoftCurrency), "");
    EXPECT_EQ(log.Count("Currency asset unavailable when trying to fetch image for " + std::string(SoftCurrency)), 1u);
    // The store map still lists this product, yet without a presentation the lookup stops before
    // it gets there and logs the product id.
    EXPECT_FALSE(service->GetStoreProductImage("product_plain", {}));
    EXPECT_EQ(log.Count("Currency asset unavailable when trying to fetch image for product_plain"), 1u);
    // Cards need no presentation.
    EXPECT_EQ(Shown(service->GetUpgradeableCardIcon(DragonCard)), Dragons + "dragon_head_007");
    // A card id passed to the currency lookup is resolved through its record, so it gives the
    // nest's icon name without a presentation.
    EXPECT_EQ(service->GetCurrencyImageName(NestCard), "nest_icon_01");
}

TEST_F(ImageLookupTest, StartingTheFrameworkTwiceLeavesOneListener) {
    // SetUp has already started the framework once, which accounts for this one listener.
    EXPECT_EQ(events->Listeners<Ticwork::ClearContentPlayerEvent>(), 1u);
    service->InitalizeTicwork();
    // A second listener would make the service handle each clear event twice.
    EXPECT_EQ(events->Listeners<Ticwork::ClearContentPlayerEvent>(), 1u);
    // Drops the last reference to the service, and its destruction must take the listener along,
    // or the bus would keep a handler for an object that is gone. TearDown's own reset then finds
    // a null pointer, which is harmless.
    service.reset();
    EXPECT_EQ(events->Listeners<Ticwork::ClearContentPlayerEvent>(), 0u);
}

} // namespace
