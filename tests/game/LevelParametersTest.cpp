// The level parameters the game's main object builds for the day's phases:
// one regular attraction per generator of the stage, the ascension and the
// royal attractions with the dragons of their modifier categories, the
// first day's intro from the database's main-game nests, the ascension and
// gacha levels, and a missing level record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/CharacterData.h"
#include "economy/ModifierData.h"
#include "economy/ProducerData.h"
#include "economy/UpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "economy/UpgradeableCurrencySavedData.h"
#include "economy/EconomyTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "gameplay/GameplayService.h"
#include "idle/Context.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"
#include "progression/ProgressionTestSupport.h"
#include "stage/CindervaleLevelData.h"
#include "stage/DragonData.h"
#include "stage/StageInstanceParams.h"

namespace {

using namespace ProgressionTestSupport;
using namespace Ticwork;
using ::Cindervale::AttractionData;
using ::Cindervale::AttractionInstanceParams;
using ::Cindervale::CindervaleLevelData;
using ::Cindervale::DragonData;
using ::Cindervale::DragonInstanceParams;
using ::Cindervale::StageInstanceParams;
using Type = AttractionData::eAttractionType;

// The framework container the main object reads its services from.
class ContainerContext : public Engine::ComponentImpl<ContainerContext>, public IContext {
public:
    // Returns null until the container field is filled. SetUp fills it before it adds the main
    // object to the same host.
    std::shared_ptr<IDependencyContainer> dependencyContainer() override { return container; }
    void Bind() override {}
    void UnBind() override {}
    std::shared_ptr<IDependencyContainer> container;
};
ENGINE_CLASS(ContainerContext, IContext);

// A main object whose loaded content the test chooses.
class LevelMain : public ::Cindervale::CindervaleMain {
public:
    // Writes the main object's inherited fields directly, so no loading step runs. The id must
    // match a level record, because the stage build looks its level up under it.
    void Use(std::shared_ptr<IContent> content, std::string contentId) {
        _content = std::move(content);
        _contentId = std::move(contentId);
    }
};
ENGINE_CLASS(LevelMain, ::Cindervale::CindervaleMain);

// The wallet's cards are real upgradeable currencies, in registration order.
class CardWallet : public FakeCurrencyManager {
public:
    // Linear search by static id: the first registered card wins if two share an id, and an
    // unknown id gives null.
    std::shared_ptr<ICurrency> GetCurrency(const std::string& id) const override {
        for (const auto& card : cards)
            if (card->staticDataId() == id)
                return card;
        return nullptr;
    }
    // Copies the cards into a list of base pointers in registration order. The expected card lists
    // in the tests follow that same order.
    CurrencyList GetAllCurrencies() const override { return CurrencyList(cards.begin(), cards.end()); }
    std::vector<std::shared_ptr<UpgradeableCurrency>> cards;
};
ENGINE_CLASS(CardWallet, ProgressionTestSupport::FakeCurrencyManager);

// A nest of the stage: a generator whose data names its cards.
class Nest : public EconomyTestSupport::FakeGenerator {
public:
    // The card is the sole entry of the last list given to the generator data; the list before it
    // stays empty.
    Nest(const std::string& id, std::string card)
        : FakeGenerator(id), _data(std::make_shared<GeneratorData>(id, std::vector<std::string>{},
                                                                   std::vector<std::string>{std::move(card)})) {}
    std::shared_ptr<IGeneratorData> generatorData() const override { return _data; }

private:
    std::shared_ptr<GeneratorData> _data;
};
ENGINE_CLASS(Nest, EconomyTestSupport::FakeGenerator);

class NestStage : public EconomyTestSupport::FakeStage {
public:
    using FakeStage::FakeStage;
    // The order matters: the nest at position i is expected as commander i of the stage build.
    std::vector<std::shared_ptr<IGeneratorEntity>> generatorEntities() const override { return nests; }
    std::vector<std::shared_ptr<IGeneratorEntity>> nests;
};
ENGINE_CLASS(NestStage, EconomyTestSupport::FakeStage);

// One card of the wallet with its dragon (a character listing it and the
// dragon's world record), its state and its modifiers.
struct CardRow {
    std::string id;
    // When true, AddCard calls SetAmount(0) on the saved state; when false that call is left out.
    bool obtained;
    // The number of Upgrade calls made on the fresh saved state, so 0 leaves it as constructed.
    int level;
    std::vector<std::shared_ptr<ModifierData>> modifiers;
    // When false the card gets neither a character nor a dragon record, as for the nest cards and
    // asc_nobody.
    bool hasCharacter = true;
};

// Covers just the modifiers without a target. The targeted card builds its own ModifierData in
// SetUp, because this helper takes nothing but a category.
std::shared_ptr<ModifierData> Global(const std::string& category) {
    return std::make_shared<ModifierData>(false, "", category, std::vector<double>{1});
}

// This category and the bonus one below both lead to the ascension attraction. A card holding
// both, asc_one, is expected there once, not twice.
const std::string kAscension = "shrd_category_ascension_power_additive";
const std::string kAscensionBonus = "shrd_category_ascension_hard_currency_bonus_multiplicative";
const std::string kRoyal = "shrd_category_generator_payout_additive";

// The stage "day1" of "mg01_content" with three nests (the first lists a
// dragon and a dragon without a record), and cards for the non-nest
// attractions: an obtained one at level 0, one at level 1 with two matching
// modifiers, one not obtained, one whose modifier has a target, a royal one
// and one no character lists.
class LevelParametersTest : public ::testing::Test {
protected:
    // The order counts: services are bound before they are resolved, cards are added once the
    // database exists, and the content starts its stage before the main object receives it.
    void SetUp() override {
        AddGamePools();
        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        config = kernel->Bind<Brasswick::Core::ConfigService>();
        auto tuning = std::make_shared<Brasswick::Core::GameplayConfig>();
        // Kept below the five main-game nests that the intro test adds, so that the cap has a
        // visible effect.
        tuning->MaxNumAttractionsForIntro = 2;
        config->GameplayConfig = tuning;
        gameplay = kernel->BindFromNewObject<::Cindervale::CindervaleGameplayService>();
        database = kernel->Bind<::Cindervale::CindervaleDatabaseService>();
        // Runs after the config, gameplay and database services are bound, so they can all be
        // found when dependencies are linked.
        kernel->ResolveDependencies(false);

        // A second container, separate from the kernel's. The main object reaches this one through
        // the ContainerContext on its host, and the kernel's services through the resolve call
        // below.
        framework = std::make_shared<DependencyContainer>();
        framework->Bind<IStaticDataManager>(world.store);
        // The wallet is still empty here. Cards added later show up because the container and the
        // fixture share one wallet object.
        framework->Bind<ICurrencyManager>(wallet);

        host = Engine::GameObject::Create("Ticwork");
        host->AddComponent<ContainerContext>()->container = framework;
        main = host->AddComponent<LevelMain>();
        Brasswick::Core::Utilities::ResolveDependencies(main, false);

        // For i = 0 this gives the generator mg01_generator00 with the card mg01_card_generator00.
        // The cards have no character, so they add no dragon of their own.
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            AddCard({"mg01_card_generator0" + n, true, 1, {}, false});
            stage->nests.push_back(std::make_shared<Nest>("mg01_generator0" + n, "mg01_card_generator0" + n));
        }
        // Only the first of the three nests gets an attraction record. The other two show that a
        // generator without one still yields a commander with no dragons.
        auto nest = std::make_shared<AttractionData>();
        nest->MetadataId = "mg01_generator00";
        // No record is ever added for ghost_character, so the stage build has to skip it and log
        // an error.
        nest->AssociatedDragons = {"mg01_main_character00", "ghost_character"};
        database->Attractions->AddObject(nest->MetadataId, nest);
        AddCard({"mg01_main_card_character00", true, 2, {}});

        // Obtained but never upgraded: expected on the stage and in the intro, and left out of the
        // ascension and gacha levels.
        AddCard({"asc_zero", true, 0, {Global(kAscension)}});
        AddCard({"asc_one", true, 1, {Global(kAscension), Global(kAscensionBonus)}});
        // Differs from asc_zero just in not being obtained, which is enough to keep it out of
        // every build but the intro.
        AddCard({"asc_unowned", false, 0, {Global(kAscension)}});
        // Owned, upgraded and in the right category, so its target is the one thing that can
        // exclude it.
        AddCard({"asc_targeted", true, 1, {std::make_shared<ModifierData>(false, "mg01_generator00", kAscension,
                                                                          std::vector<double>{1})}});
        // The second category matches no attraction and must not stop the first from matching.
        AddCard({"royal_one", true, 1, {Global(kRoyal), Global("not_a_category")}});
        AddCard({"asc_nobody", true, 1, {Global(kAscension)}, false});
        // Has to follow the last AddCard, since the list of characters is complete only then.
        world.AddRecords<ICharacterData>(characters);

        // The dragons and the nest record are in by now, and the task must already be finished
        // when it returns, as nothing here waits for it. The level records follow later and are
        // fetched by id.
        ASSERT_TRUE(database->BuildReferenceMaps().IsCompletedSuccessfully());
        AddLevel("mg01_content");
        AddLevel(::Cindervale::CindervaleMain::kAscensionLevelId);
        AddLevel(::Cindervale::CindervaleMain::kGachaLevelId);

        // The single stage id is the same "day1" that the fixture's stage is constructed with.
        auto data = std::make_shared<Ticwork::Cindervale::CindervaleContentData>(
            "mg01_content", std::vector<std::string>{"day1"}, std::vector<CurrencyAmount>{}, "", "", "",
            std::vector<std::string>{}, std::vector<std::string>{});
        // Creates the content object despite its name, so it must come before the calls on content
        // below.
        CindervaleParameters(data);
        content->Initialize();
        content->BeginStage(stage);
        main->Use(content, "mg01_content");
    }
    // The content is cleaned up while the objects around it still exist. The host with the main
    // object goes next, then the installer whose kernel it was resolved from. The raw pointers to
    // them dangle afterwards.
    void TearDown() override {
        content->Cleanup(world.entityCache);
        Engine::Object::DestroyImmediate(host);
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
    }

    // Called first in SetUp, so the pools exist before the content is created and started. The
    // card-selected event is added on top of the shared content events.
    void AddGamePools() {
        ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        world.pools->AddEventToPool<Ticwork::Cindervale::CindervaleContentCardSelectedEvent>();
    }
    void CindervaleParameters(const std::shared_ptr<Ticwork::Cindervale::CindervaleContentData>& data) {
        Ticwork::Cindervale::CindervaleContentParameters parameters;
        parameters.instanceId = data->id();
        parameters.contentData = data;
        // The saved data is looked up under the content's own id, with the content data passed
        // along.
        parameters.contentSavedData = world.savedDataManager->GetSavedData<IContentSavedData>(data->id(), data);
        parameters.eventManager = world.events;
        parameters.entityCache = world.entityCache;
        parameters.timerService = world.timerService;
        content = std::make_shared<Ticwork::Cindervale::CindervaleContent>(std::move(parameters));
    }
    // Builds the card with its saved state and, unless the row opts out, a character and a dragon
    // record that share one id. It needs the database to be bound already.
    void AddCard(const CardRow& row) {
        UpgradeableCurrencyParameters parameters;
        parameters.instanceId = row.id;
        parameters.currencyData = std::make_shared<UpgradeableCurrencyData>(
            row.id, "shrd_character_rare", true, true, std::vector<UpgradeLevelData>{}, row.modifiers, 0,
            std::vector<std::string>{});
        auto saved = std::make_shared<UpgradeableCurrencySavedData>(row.id, *world.container, true);
        // The amount stays zero; the call itself is what separates an obtained card such as
        // asc_zero from asc_unowned.
        if (row.obtained)
            saved->SetAmount(0);
        // A row with level 2 makes two Upgrade calls, and a row with level 0 makes none.
        for (int i = 0; i < row.level; ++i)
            saved->Upgrade();
        parameters.currencySavedData = saved;
        wallet->cards.push_back(std::make_shared<UpgradeableCurrency>(std::move(parameters)));
        if (!row.hasCharacter)
            return;
        // "<x>_card_<y>" belongs to the dragon "<x>_<y>".
        std::string dragonId = row.id;
        const size_t card = dragonId.find("_card");
        // In "mg01_main_card_character00" the match is at 9, and erasing the five characters of
        // "_card" leaves "mg01_main_character00". "asc_one" has no match and becomes
        // "dragon_asc_one".
        dragonId = card == std::string::npos ? "dragon_" + row.id : dragonId.erase(card, 5);
        // The character lists this one card, which is the link from a dragon id back to its
        // currency.
        characters.push_back(std::make_shared<CharacterData>(dragonId, std::vector<std::string>{row.id}, true));
        auto dragon = std::make_shared<DragonData>();
        dragon->MetadataId = dragonId;
        database->Dragons->AddObject(dragonId, dragon);
    }
    // Uses one id as the GUID, the name and the lookup key, so FetchObject with that id returns
    // this record.
    void AddLevel(const std::string& id) {
        auto level = std::make_shared<CindervaleLevelData>();
        level->GUID = id;
        level->Name = id;
        database->Levels->AddObject(id, level);
    }

    // Null when no parameters are set or when they are not of the game's own kind, so tests check
    // it before relying on it.
    std::shared_ptr<StageInstanceParams> Params() const {
        return std::dynamic_pointer_cast<StageInstanceParams>(gameplay->ActiveInitParams);
    }
    std::shared_ptr<AttractionInstanceParams> Commander(size_t index) const {
        auto params = Params();
        // The null test comes first and guards the size read. An index past the end or a commander
        // of another kind also gives null instead of failing here.
        return params && index < params->CommanderInstanceParams.size()
                   ? std::dynamic_pointer_cast<AttractionInstanceParams>(params->CommanderInstanceParams[index])
                   : nullptr;
    }
    // The card ids of the dragons a commander shows, in order.
    std::vector<std::string> Cards(size_t index) const {
        std::vector<std::string> ids;
        auto commander = Commander(index);
        // A marker instead of an empty list, because an empty list is a valid result for a nest
        // without dragons.
        if (!commander)
            return {"(no commander)"};
        for (const auto& unit : commander->UnitSpawnParams) {
            auto dragon = std::dynamic_pointer_cast<DragonInstanceParams>(unit);
            // A unit that is no dragon or has no currency keeps its place as "?", so a comparison
            // fails at the right position instead of hiding it.
            ids.push_back(dragon && dragon->UpgradeableCurrency ? dragon->UpgradeableCurrency->staticDataId() : "?");
        }
        return ids;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    KernelServicesTest::LogRecorder log;
    World world;
    std::shared_ptr<CardWallet> wallet = std::make_shared<CardWallet>();
    // Collected by AddCard and handed to the world in one go at the end of the card setup.
    std::vector<std::shared_ptr<ICharacterData>> characters;
    std::shared_ptr<NestStage> stage = std::make_shared<NestStage>("day1");
    // Not owned through these raw pointers: TearDown destroys both objects explicitly, and with
    // them the components that kernel and main point to.
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* host = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    std::shared_ptr<Brasswick::Core::ConfigService> config;
    ::Cindervale::CindervaleGameplayService* gameplay = nullptr;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> database;
    std::shared_ptr<DependencyContainer> framework;
    LevelMain* main = nullptr;
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content;
};

struct CommanderRow {
    Type type;
    // The sides alternate with the commander index, even ones on the left: 0, 2 and 4 here.
    // Ascension is on the right at index 3, but on the left at index 2 in the intro.
    bool isLeft;
    std::vector<std::string> cards;
};

TEST_F(LevelParametersTest, TheStageHasANestPerGeneratorThenTheAscensionAndRoyalAttractions) {
    ASSERT_TRUE(main->BuildStageLevelData());
    auto params = Params();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->LevelData, database->Levels->FetchObject("mg01_content"));
    EXPECT_EQ(params->ActiveStage, stage);
    // Counts the nests alone; the ascension and royal attractions bring the commander list to
    // five.
    EXPECT_EQ(params->RegularAttractionCount, 3);
    // Level-0 dragons count on the stage; the targeted modifier, the card no
    // character lists and the unowned card do not.
    const std::vector<CommanderRow> rows = {
        {Type::Regular, true, {"mg01_main_card_character00"}},
        {Type::Regular, false, {}},
        {Type::Regular, true, {}},
        {Type::Ascension, false, {"asc_zero", "asc_one"}},
        {Type::Royal, true, {"royal_one"}},
    };
    // Asserted, not just expected, so the loop below never compares lists of different lengths.
    ASSERT_EQ(params->CommanderInstanceParams.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto commander = Commander(i);
        ASSERT_NE(commander, nullptr) << i;
        EXPECT_EQ(commander->CommanderIndex, static_cast<int32_t>(i));
        EXPECT_EQ(commander->AttractionType, rows[i].type) << i;
        EXPECT_EQ(commander->IsLeft, rows[i].isLeft) << i;
        EXPECT_EQ(commander->ControlType, Brasswick::Core::Objects::eControlType::CPU) << i;
        EXPECT_TRUE(commander->SpawnUI) << i;
        EXPECT_EQ(Cards(i), rows[i].cards) << i;
    }
    // The nest stands for its generator and its card.
    auto first = Commander(0);
    EXPECT_EQ(first->Generator, stage->nests[0]);
    ASSERT_NE(first->GeneratorData, nullptr);
    EXPECT_EQ(first->GeneratorData->id(), "mg01_generator00");
    // The attraction record is found under the generator's id, which AttractionData carries as its
    // MetadataId.
    EXPECT_EQ(first->AttractionData, database->Attractions->FetchObject("mg01_generator00"));
    ASSERT_NE(first->UpgradeableCurrency, nullptr);
    EXPECT_EQ(first->UpgradeableCurrency->staticDataId(), "mg01_card_generator00");
    auto dragon = std::dynamic_pointer_cast<DragonInstanceParams>(first->UnitSpawnParams.at(0));
    EXPECT_EQ(dragon->Dragon(), database->Dragons->FetchObject("mg01_main_character00"));
    ASSERT_NE(dragon->CharacterData, nullptr);
    EXPECT_EQ(dragon->CharacterData->id(), "mg01_main_character00");
    // Counted after a single build, so exactly one message is due for the one missing dragon.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Failed to find DragonData for ghost_character"), 1);
    EXPECT_EQ(Commander(1)->AttractionData, nullptr);
    // The ascension attraction comes from modifier categories and not from the stage, so it has no
    // generator.
    EXPECT_EQ(Commander(3)->Generator, nullptr);

    // A second build starts from an empty list.
    ASSERT_TRUE(main->BuildStageLevelData());
    EXPECT_EQ(Params()->CommanderInstanceParams.size(), rows.size());
}

TEST_F(LevelParametersTest, TheIntroShowsTheFirstMainGameNestsAndEveryMatchingDragon) {
    // Nest 1 is not a main-game attraction, which leaves 0, 2, 3, 4 and 5. The gap shows that
    // nests are filtered before the cap of two is applied.
    for (int i = 0; i < 6; ++i) {
        auto nest = std::make_shared<AttractionData>();
        nest->MetadataId = "intro_generator" + std::to_string(i);
        nest->IsMainGameAttraction = i != 1;
        database->Attractions->AddObject(nest->MetadataId, nest);
    }
    ASSERT_TRUE(main->BuildIntroLevelData());
    auto params = Params();
    // Counts all five main-game nests, not the two that the cap lets through.
    EXPECT_EQ(params->RegularAttractionCount, 5);
    // Two capped nests plus the ascension attraction. No royal attraction appears, although
    // royal_one is in the wallet.
    ASSERT_EQ(params->CommanderInstanceParams.size(), 3u);
    EXPECT_EQ(Commander(0)->AttractionData->MetadataId, "intro_generator0");
    EXPECT_EQ(Commander(1)->AttractionData->MetadataId, "intro_generator2");
    EXPECT_FALSE(Commander(0)->SpawnUI);
    // The intro nests come from database records alone, so they carry no card from the wallet.
    EXPECT_EQ(Commander(0)->UpgradeableCurrency, nullptr);
    auto ascension = Commander(2);
    EXPECT_EQ(ascension->AttractionType, Type::Ascension);
    EXPECT_EQ(ascension->CommanderIndex, 2);
    EXPECT_TRUE(ascension->IsLeft);
    EXPECT_TRUE(ascension->SpawnUI);
    // Obtained or not.
    EXPECT_EQ(Cards(2), (std::vector<std::string>{"asc_zero", "asc_one", "asc_unowned"}));
}

TEST_F(LevelParametersTest, TheAscensionAndGachaLevelsShowOnlyOwnedDragonsAboveLevelZero) {
    // Run first so that the parameters already hold a count of 3 and five commanders for the later
    // builds to keep or replace.
    ASSERT_TRUE(main->BuildStageLevelData());
    struct Case {
        const char* name;
        bool ascension;
        const char* levelId;
    };
    const std::vector<Case> cases = {{"ascension", true, ::Cindervale::CindervaleMain::kAscensionLevelId},
                                     {"gacha", false, ::Cindervale::CindervaleMain::kGachaLevelId}};
    // Both cases share one fixture, so the gacha build starts from the parameters the ascension
    // build left behind.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.ascension ? main->BuildAscensionLevelData() : main->BuildGachaLevelData()) << c.name;
        auto params = Params();
        EXPECT_EQ(params->LevelData, database->Levels->FetchObject(c.levelId)) << c.name;
        EXPECT_EQ(params->ActiveStage, stage) << c.name;
        // The count of the last stage build stays.
        EXPECT_EQ(params->RegularAttractionCount, 3) << c.name;
        // One commander, not six or seven: each build replaces the earlier list instead of adding
        // to it.
        ASSERT_EQ(params->CommanderInstanceParams.size(), 1u) << c.name;
        // The gacha level uses an attraction of the ascension type as well.
        EXPECT_EQ(Commander(0)->AttractionType, Type::Ascension) << c.name;
        EXPECT_TRUE(Commander(0)->IsLeft) << c.name;
        // asc_zero drops out for its level and asc_unowned for not being owned, which leaves one
        // of the three dragons the intro shows.
        EXPECT_EQ(Cards(0), std::vector<std::string>{"asc_one"}) << c.name;
    }
}

TEST_F(LevelParametersTest, WithoutItsLevelRecordNoPhaseIsBuilt) {
    // Removes the three levels that SetUp added, while the content and its stage stay active.
    database->Levels->Clear();
    EXPECT_FALSE(main->BuildStageLevelData());
    EXPECT_FALSE(main->BuildIntroLevelData());
    EXPECT_FALSE(main->BuildAscensionLevelData());
    EXPECT_FALSE(main->BuildGachaLevelData());
    // Four builds, four messages, and each names the loaded content's id, even for the ascension
    // and gacha levels that have ids of their own.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Unable to load level data for content id mg01_content"), 4);
    // Comes after the count, so anything this call or the next one logs cannot change the four.
    EXPECT_EQ(main->SetGameplayInitParams(nullptr), nullptr);
    EXPECT_EQ(main->CurrentCindervaleLevelData(), nullptr);
}

TEST_F(LevelParametersTest, ParametersOfAnotherKindBecomeTheGamesKeepingTheirSettings) {
    // An object of the general parameter class, for which Params() gives null until a build
    // converts it.
    auto plain = std::make_shared<Brasswick::Core::Objects::GameplayInstanceParams>();
    plain->PreviousSceneName = "boot";
    plain->RunsWithoutInterstitial = 4;
    gameplay->ActiveInitParams = plain;
    ASSERT_TRUE(main->BuildStageLevelData());
    auto params = Params();
    // Non-null means the build has put parameters of the game's own kind in place of the plain
    // ones.
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->PreviousSceneName, "boot");
    EXPECT_EQ(params->RunsWithoutInterstitial, 4);
    // Kept and reused by the next build.
    ASSERT_TRUE(main->BuildAscensionLevelData());
    // Compares pointers, so it holds only if the second build filled the same object instead of
    // creating an equal one.
    EXPECT_EQ(Params(), params);
}

} // namespace
