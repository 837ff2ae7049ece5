// The content's card store on the stepped clock: the refresh period from the
// tuning value, which of the day's cards a draw may take, what a start with a
// saved selection keeps, and the one restart of a period that ended while the
// game was closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "collection/IStoreRefreshCharacterData.h"
#include "economy/CharacterData.h"
#include "economy/CurrencyEvents.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "game/content/CindervaleDatabaseService.h"
#include "stage/AttractionData.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/content/CindervaleContent.h"
#include "game/content/GameRecords.h"
#include "idle/RarityData.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/Messenger.h"
#include "progression/ProgressionTestSupport.h"
#include "support/game/ContentParameters.h"

namespace {

using namespace ProgressionTestSupport;
using namespace Ticwork;
using namespace Ticwork::Cindervale;

// The tuning value the constructor sets, 90.7 s, loses its fraction: 90 whole seconds x 1000 =
// 90000 ms. The tests place their saved period starts and their waits relative to this, so the two
// values must change together.
constexpr int64_t kPeriodMs = 90000;

// One row gives a card both its record and its saved state: the fixture's constructor puts id and
// rarity into the currency data and level into the stored JSON.
struct Card {
    const char* id;
    const char* rarity;
    int level;
};

// Five cards of "day1": three that a draw may take, one still at level 0 and
// one whose rarity has no price progression.
const std::vector<Card> kCards = {{"card_a", "rare", 1},
                                  {"card_b", "rare", 2},
                                  {"card_c", "epic", 1},
                                  {"card_zero", "rare", 0},
                                  {"card_unpriced", "legendary", 3}};

// A dragon whose first card a newly obtained nest puts in front of the draw, or not.
class DragonRecord : public CharacterData, public ::Cindervale::IStoreRefreshCharacterData {
public:
    DragonRecord(std::string id, std::vector<std::string> cards, bool refresh)
        : CharacterData(std::move(id), std::move(cards), false), _refresh(refresh) {}
    bool refreshStore() const override { return _refresh; }

private:
    bool _refresh;
};
ENGINE_CLASS(DragonRecord, CharacterData, ::Cindervale::IStoreRefreshCharacterData);

// The constructor prepares records, saves and tuning but leaves `content` null. A test first
// arranges what differs (SavedBefore, another `storeCards`) and then calls Start, which builds the
// content from the state at that moment; changes to `storeCards` after it are not picked up.
// Selection and PeriodStart dereference `content`, so they are valid only after Start.
class CardStoreDrawTest : public ::testing::Test {
protected:
    CardStoreDrawTest() {
        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        auto tuning = std::make_shared<Brasswick::Core::GameplayConfig>();
        tuning->CardStoreRefreshdurationSeconds = 90.7f;
        kernel->Bind<Brasswick::Core::ConfigService>()->GameplayConfig = tuning;

        ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        world.pools->AddEventToPool<CindervaleContentCardSelectedEvent>();
        // Subscribed before any content exists, so that a draw made during Start is counted too.
        world.events->Subscribe<CindervaleContentCardSelectedEvent>(
            Engine::MakeDelegate(this, &CardStoreDrawTest::OnSelected));
        std::vector<std::shared_ptr<IRarityData>> rarities;
        for (const char* rarity : {"rare", "epic", "legendary"})
            rarities.push_back(std::make_shared<RarityData>(rarity, 1));
        world.AddRecords<IRarityData>(rarities);
        // "legendary" has a rarity record but no price progression here, so "card_unpriced" is
        // left out for its missing price and not for an unknown rarity.
        world.AddRecords<StoreCardRarityProgressionData>(
            {std::make_shared<StoreCardRarityProgressionData>("rare_price", "rare", "coins", 100, 25),
             std::make_shared<StoreCardRarityProgressionData>("epic_price", "epic", "coins", 300, 50)});
        std::vector<std::shared_ptr<IUpgradeableCurrencyData>> currencies;
        for (const Card& card : kCards) {
            currencies.push_back(std::make_shared<UpgradeableCurrencyData>(
                card.id, card.rarity, false, true, std::vector<UpgradeLevelData>{},
                std::vector<std::shared_ptr<ModifierData>>{}, 0, std::vector<std::string>{}));
            // Every card is saved as available and obtained with amount 1, so the level is the one
            // saved value that sets "card_zero" apart from the eligible cards.
            world.serializer->stored[card.id] =
                R"({"_amount":1,"_available":true,"_obtained":true,"_upgradeLevel":)" + std::to_string(card.level) + "}";
        }
        world.AddRecords<IUpgradeableCurrencyData>(currencies);
        std::vector<std::string> ids;
        for (const Card& card : kCards)
            ids.push_back(card.id);
        storeCards = {std::make_shared<StoreCardData>("cards_day1", "day1", ids)};
        data = std::make_shared<CindervaleContentData>("mg01_content", std::vector<std::string>{"day1"},
                                                       std::vector<CurrencyAmount>{}, "", "", "",
                                                       std::vector<std::string>{}, std::vector<std::string>{});
    }
    // A test can end on a failed assertion before Start, hence the null check. The content is
    // cleaned up and released while the events, the container and the entity cache it was built on
    // still exist, and the handler is unsubscribed because it points at this fixture.
    ~CardStoreDrawTest() override {
        if (content)
            content->Cleanup(world.entityCache);
        content.reset();
        world.events->Unsubscribe<CindervaleContentCardSelectedEvent>(
            Engine::MakeDelegate(this, &CardStoreDrawTest::OnSelected));
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
    }

    void OnSelected(CindervaleContentCardSelectedEvent&) { ++selections; }

    // What an earlier run saved: the period's start and the selection (id, purchases).
    void SavedBefore(int64_t periodStart, const std::vector<std::pair<std::string, int>>& selection) {
        // The text starts as "[", so a size above 1 means an entry is already there and a comma is
        // due. {"card_c", 2}, {"card_a", 0} becomes
        // [{"_id":"card_c","_purchaseCount":2},{"_id":"card_a","_purchaseCount":0}]; an empty
        // selection becomes [].
        std::string cards = "[";
        for (const auto& [id, count] : selection)
            cards += std::string(cards.size() > 1 ? "," : "") + R"({"_id":")" + id + R"(","_purchaseCount":)" +
                     std::to_string(count) + "}";
        cards += "]";
        // The key has to equal the id given to the content's data, and the stage has to be the one
        // the cards belong to, or the start would not find this selection for its day.
        world.serializer->stored["mg01_content"] = R"({"_hasStarted":true,"_currentStageId":"day1",)"
                                                   R"("_cardStoreRefreshTimestamp":)" +
                                                   std::to_string(periodStart) + R"(,"_storeCardSavedDatas":)" + cards +
                                                   "}";
    }
    void Start() {
        CindervaleContentParameters parameters = TestSupport::ContentParameters(world, data);
        parameters.storeCardDatas = storeCards;
        content = std::make_shared<CindervaleContent>(std::move(parameters));
        content->Initialize();
        Engine::Runtime::Instance().Step(16);
    }
    // Keeps the saved order and joins id and purchases with an "x": "card_c" bought twice reads
    // "card_cx2". A missing list and an empty one both give an empty result.
    std::vector<std::string> Selection() const {
        std::vector<std::string> ids;
        if (auto saved = content->storeCardSavedDatas())
            for (const StoreCardSavedData& card : *saved)
                ids.push_back(card.id() + "x" + std::to_string(card.purchaseCount()));
        return ids;
    }
    // Takes its own copy to sort, for comparing draws whose order is not fixed.
    static std::vector<std::string> Sorted(std::vector<std::string> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int64_t Now() const { return world.timerService->timestamp(); }
    int64_t PeriodStart() const { return content->cindervaleContentSavedData()->cardStoreRefreshTimestamp(); }

    World world;
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    std::vector<std::shared_ptr<StoreCardData>> storeCards;
    std::shared_ptr<CindervaleContentData> data;
    std::shared_ptr<CindervaleContent> content;
    int selections = 0;
};

TEST_F(CardStoreDrawTest, TheFirstStartDrawsTheEligibleCardsOfTheDayOnAPeriodOfWholeSeconds) {
    // Read before Start, because Start also steps one 16 ms frame that must not show up in the
    // period's start.
    const int64_t startedAt = Now();
    Start();
    ASSERT_TRUE(content->timerSubscription());
    EXPECT_EQ(content->timerSubscription()->duration(), kPeriodMs) << "90.7 s runs as 90 s";
    EXPECT_EQ(PeriodStart(), startedAt);
    EXPECT_EQ(Sorted(Selection()), (std::vector<std::string>{"card_ax0", "card_bx0", "card_cx0"}));
    EXPECT_EQ(selections, 1);
    // Whatever the order drawn, the card at level 0 and the unpriced one are never offered.
    for (int draw = 2; draw <= 8; ++draw) {
        // Start made draw 1, so the seven redraws here bring the event count to the value of
        // `draw` each time.
        auto redraw = content->SelectStoreCards(true, {});
        ASSERT_TRUE(redraw.IsCompletedSuccessfully());
        EXPECT_EQ(Sorted(Selection()), (std::vector<std::string>{"card_ax0", "card_bx0", "card_cx0"})) << draw;
        EXPECT_EQ(selections, draw);
    }
    EXPECT_EQ(PeriodStart(), startedAt) << "a redraw does not restart the period";
}

TEST_F(CardStoreDrawTest, AStartWithAFullSavedSelectionInItsPeriodDrawsNothing) {
    const int64_t started = Now() - 30000;
    SavedBefore(started, {{"card_c", 2}, {"card_a", 0}, {"card_b", 1}});
    Start();
    // Compared unsorted: both the saved order and the purchase counts have to survive the start.
    EXPECT_EQ(Selection(), (std::vector<std::string>{"card_cx2", "card_ax0", "card_bx1"}));
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(PeriodStart(), started);

    // The period runs on from the saved start: the rest of it, then one redraw.
    Engine::Runtime::Instance().RunFor(kPeriodMs - 30000 - 1000, 500);
    // 30000 ms had passed when saved, Start steps 16 and the run adds 59000: 89016 ms, just short
    // of the 90000 ms period. The next 2000 ms cross its end once.
    EXPECT_EQ(selections, 0);
    Engine::Runtime::Instance().RunFor(2000, 500);
    EXPECT_EQ(selections, 1);
    // The redraw also clears the purchases: "card_c" had 2 and is back at 0.
    EXPECT_EQ(Sorted(Selection()), (std::vector<std::string>{"card_ax0", "card_bx0", "card_cx0"}));
}

TEST_F(CardStoreDrawTest, APeriodThatEndedWhileClosedRestartsOnceFromNow) {
    // Three periods and a bit ago.
    SavedBefore(Now() - 3 * kPeriodMs - 5000, {{"card_c", 2}, {"card_a", 0}, {"card_b", 1}});
    const int64_t now = Now();
    Start();
    EXPECT_EQ(selections, 1) << "one restart, whatever the number of periods missed";
    // The new period begins at the start itself. Advancing the saved start by the three whole
    // periods missed would give now - 5000 instead.
    EXPECT_EQ(PeriodStart(), now);
    EXPECT_EQ(Sorted(Selection()), (std::vector<std::string>{"card_ax0", "card_bx0", "card_cx0"}));
    // 89000 ms stay inside a period that began at the start; one still in step with the old start
    // would have ended after 85000 ms and drawn again.
    Engine::Runtime::Instance().RunFor(kPeriodMs - 1000, 500);
    EXPECT_EQ(selections, 1);
}

TEST_F(CardStoreDrawTest, TwoSavedCardsStayFirstAndTheThirdIsDrawnWithFreshCounts) {
    SavedBefore(Now() - 1000, {{"card_c", 2}, {"card_a", 1}});
    Start();
    // card_b is the only other card a draw may take.
    EXPECT_EQ(Selection(), (std::vector<std::string>{"card_cx0", "card_ax0", "card_bx0"}));
    // Filling up a short selection counts as one draw, with one event, even though two of its
    // three cards were already there.
    EXPECT_EQ(selections, 1);
}

TEST_F(CardStoreDrawTest, ADayWithoutCardsKeepsTheSavedSelection) {
    // Replaced before Start, which copies the list into the parameters; the saved stage remains
    // "day1", for which no card list exists now.
    storeCards = {std::make_shared<StoreCardData>("cards_day2", "day2", std::vector<std::string>{"card_a"})};
    SavedBefore(Now() - 1000, {{"card_c", 2}});
    Start();
    // The selection is neither filled up to three nor are its purchases cleared.
    EXPECT_EQ(Selection(), std::vector<std::string>{"card_cx2"});
    EXPECT_EQ(selections, 0);
}

TEST_F(CardStoreDrawTest, ANestJustObtainedRedrawsWithItsRefreshingDragonsCardsFirst) {
    // The nest "mg01_generator01" (card "mg01_card_generator01", obtained at level 0)
    // lists two dragons: the first refreshes the store with its card "card_c".
    auto bundles = std::make_shared<Brasswick::Core::InMemoryAssetBundleService>();
    auto nest = std::make_shared<::Cindervale::AttractionData>();
    nest->MetadataId = "mg01_generator01";
    nest->AssociatedDragons = {"mg01_main_character01", "mg01_main_character02"};
    nest->ModelData = std::make_shared<::Cindervale::AttractionModelData>();
    bundles->AddAsset("mg01_content", "n1", nest);
    bundles->AddBundle("stages");
    bundles->AddBundle("props");
    auto database = kernel->Bind<::Cindervale::CindervaleDatabaseService>();
    database->SetAssetBundleService(bundles);
    auto load = database->Load("mg01_content", "");
    Engine::Runtime::Instance().RunUntil([&] { return load.IsCompleted(); }, 100);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // The redraw depends on getting from the card to its nest, so this link is checked before the
    // content starts.
    ASSERT_TRUE(database->AttractionDataFromCurrency("mg01_card_generator01"));

    // The first dragon lists "card_c" ahead of "card_a", and just the first card is expected to
    // lead. The second dragon does not refresh the store, so its "card_b" gets no preference.
    world.AddRecords<ICharacterData>(
        {std::make_shared<DragonRecord>("mg01_main_character01", std::vector<std::string>{"card_c", "card_a"}, true),
         std::make_shared<DragonRecord>("mg01_main_character02", std::vector<std::string>{"card_b"}, false)});
    world.AddRecords<IUpgradeableCurrencyData>({std::make_shared<UpgradeableCurrencyData>(
        "mg01_card_generator01", "rare", false, true, std::vector<UpgradeLevelData>{},
        std::vector<std::shared_ptr<ModifierData>>{}, 0, std::vector<std::string>{})});
    // Has to be stored before LoadEntity below, which builds the currency from it.
    world.serializer->stored["mg01_card_generator01"] = R"({"_amount":0,"_available":true,"_obtained":true,"_upgradeLevel":0})";
    // The pool is needed before `changed` can take such an event from the event manager.
    world.pools->AddEventToPool<CurrencyChangedEvent>();
    auto loaded = world.loader->LoadEntity<IUpgradeableCurrency, IUpgradeableCurrencyData>("mg01_card_generator01");
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    std::shared_ptr<ICurrency> card = loaded.Result();

    Start();
    ASSERT_EQ(selections, 1);
    // Sends one change notice for the nest's card, with the difference computed from the two
    // amounts, and steps a frame so that the content can react before the count is checked.
    auto changed = [&](double oldAmount, double newAmount) {
        auto event = world.events->Get<CurrencyChangedEvent>();
        event->Initialize(card, oldAmount, newAmount, newAmount - oldAmount);
        world.events->Dispatch(event, card);
        Engine::Runtime::Instance().Step(16);
    };
    // An amount that changes is no notice of a nest obtained.
    changed(0, 5);
    changed(5, 0);
    EXPECT_EQ(selections, 1);

    // Old and new amount are equal, a difference of 0: this is the notice that stands for a nest
    // just obtained, and it brings the second draw.
    changed(0, 0);
    EXPECT_EQ(selections, 2);
    std::vector<std::string> selection = Selection();
    // Asserted, not just expected, since the next check reads the first element.
    ASSERT_EQ(selection.size(), 3u);
    EXPECT_EQ(selection[0], "card_cx0") << "the refreshing dragon's first card leads";
    EXPECT_EQ(Sorted(selection), (std::vector<std::string>{"card_ax0", "card_bx0", "card_cx0"}));
}

} // namespace
