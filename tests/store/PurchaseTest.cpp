// Store products and their purchase through the store service: the price
// check, the cloud function's reward lines and their grant, refusals that
// spend nothing, time skips, gacha and free timed chests, and the offers.
#include "store/StoreWorld.h"

#include "idle/LoaderService.h"
#include "kernel/FTUEType.h"
#include "progression/IRewardData.h"
#include "progression/rewards/TimerTrunk.h"
#include "store/StoreProductData.h"
#include "support/engine/LogLines.h"

namespace StoreTest {
namespace {

using Ticwork::Cindervale::StoreProduct;

// A row gives the balances set beforehand, the cloud's answer, and everything compared after the
// purchase. The soft balance starts at zero in each row, so softAfter is also the soft amount
// granted.
struct PurchaseCase {
    const char* name;
    std::string product;
    double hardBalance;
    // The cloud's lines; none: the call fails with "boom".
    std::optional<std::vector<std::tuple<std::string, std::string, int32_t>>> cloud;
    Error error;
    std::string message;
    std::vector<Reward> rewards;
    double hardAfter;
    double softAfter;
    // Zero means the refusal came before the backend was asked; one means the outcome was decided
    // on its answer.
    size_t cloudCalls;
};

class PurchaseTest : public StoreWorld {
protected:
    // Binds the content for each test but leaves LoadStore to the test bodies, because some of
    // them need the state before it: one asks an unloaded store for offers, another starts
    // capturing the log first.
    void SetUp() override {
        StoreWorld::SetUp();
        BindContent();
    }
};

// Runs each row against the same store and wallet. The rows split into refusals before the cloud
// call, failures after it, and successes; only the successes may change a balance.
TEST_F(PurchaseTest, APurchaseChecksThePriceGrantsTheCloudLinesOrSpendsNothing) {
    LoadStore();
    // The soft pack costs 20 hard. In the third row 25 minus 20 plus the 5 granted leaves 10, and
    // the soft lines of 100 and 50 merge into one reward of 150. In the unknown currency row the
    // first line is valid, yet soft stays at 0, so the lines have to be checked before the first
    // one is granted.
    const std::vector<PurchaseCase> cases = {
        {"equal price passes", "soft_pack", 20, {{{"Currency", kSoft, 500}}}, Error::None, "",
         {Reward("Currency", kSoft, 500)}, 0, 500, 1},
        {"one less is not enough", "soft_pack", 19, {{{"Currency", kSoft, 500}}}, Error::NotEnoughCurrency,
         "Validation Purchase Error", {}, 19, 0, 0},
        {"two lines of one currency give one reward, first-seen order", "soft_pack", 25,
         {{{"Currency", kSoft, 100}, {"Currency", kHard, 5}, {"Currency", kSoft, 50}}}, Error::None, "",
         {Reward("Currency", kSoft, 150), Reward("Currency", kHard, 5)}, 10, 150, 1},
        {"a cloud failure spends nothing", "soft_pack", 20, std::nullopt, Error::PostPurchaseFail, "boom", {}, 20, 0, 1},
        {"a real-money product is refused before anything", "gems_real_money", 0, {{{"Currency", kHard, 100}}},
         Error::PostPurchaseFail, "Real-money products cannot be bought in this build", {}, 0, 0, 0},
        {"an in-app product that is no deal is refused, never granted free", "gems_in_app", 20,
         {{{"Currency", kSoft, 100}}}, Error::InconsistentProductId, "Validation Purchase Error", {}, 20, 0, 0},
        {"an unknown currency spends nothing", "soft_pack", 20, {{{"Currency", kSoft, 100}, {"Currency", "gold", 5}}},
         Error::PostPurchaseFail, "reward line {Currency, gold, 5} names no currency", {}, 20, 0, 1},
        {"a negative amount spends nothing", "soft_pack", 20, {{{"Currency", kSoft, -100}}}, Error::PostPurchaseFail,
         "reward line {Currency, mg01_currency_soft, -100} has a negative value", {}, 20, 0, 1},
        {"an unknown reward type spends nothing", "soft_pack", 20, {{{"Currency", kSoft, 1}, {"Lootbox", kSoft, 1}}},
         Error::PostPurchaseFail, "reward line {Lootbox, mg01_currency_soft, 1} names no reward type", {}, 20, 0, 1},
        {"a type named by a number outside the types spends nothing", "soft_pack", 20, {{{"7", kSoft, 1}}},
         Error::PostPurchaseFail, "reward line {7, mg01_currency_soft, 1} names no reward type", {}, 20, 0, 1},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both balances are set anew because the rows share a wallet: the 500 soft of the first
        // row would otherwise still be there in the second.
        SetAmount(kHard, c.hardBalance);
        SetAmount(kSoft, 0);
        // The recorded calls pile up across rows; clearing them makes the count and calls[0] below
        // belong to this row.
        store->calls.clear();
        // Rows that are refused early get an answer as well, so a purchase that slipped past the
        // check would show up in the balances and in the call count.
        if (c.cloud)
            store->Answer(*c.cloud);
        else
            store->Fail("boom");

        const PurchaseResponse response = Buy(c.product);
        // The response names the product on refusals too, not just on success.
        EXPECT_EQ(response.ProductId, c.product);
        EXPECT_EQ(response.Error, c.error);
        EXPECT_EQ(response.ErrorMessage, c.message);
        EXPECT_EQ(response.Rewards, c.rewards);
        EXPECT_EQ(Amount(kHard), c.hardAfter);
        EXPECT_EQ(Amount(kSoft), c.softAfter);
        // This has to stop the test on a mismatch, since calls[0] is read next.
        ASSERT_EQ(store->calls.size(), c.cloudCalls);
        if (c.cloudCalls == 1) {
            EXPECT_EQ(store->calls[0].contentId, "mg01_content");
            EXPECT_EQ(store->calls[0].productId, c.product);
        }
        // The flag must drop on the failing paths as well; while it is up, the next purchase is
        // refused.
        EXPECT_FALSE(store->PurchaseInFlight());
    }
}

// Two rules are checked here: a second purchase is turned away while one is pending, and the
// balance is compared with the price a second time once the cloud has answered.
TEST_F(PurchaseTest, OnePurchaseRunsAtATimeAndThePriceIsCheckedAgainBeforeSpending) {
    LoadStore();
    // With hold set, the backend's answer stays back until Release, which leaves the first
    // purchase pending.
    store->hold = true;
    store->Answer({{"Currency", kSoft, 500}});
    // 40 pays for two packs at 20 each, so the second purchase cannot be refused for lack of gems.
    SetAmount(kHard, 40);

    auto first = store->PurchaseOffer(Product("soft_pack"));
    ASSERT_FALSE(first.IsCompleted());
    EXPECT_TRUE(store->PurchaseInFlight());
    auto second = store->PurchaseOffer(Product("soft_pack"));
    // A refusal is a task that completes normally with an error in its result; it neither faults
    // nor waits for the first purchase.
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(second.Result().Error, Error::PostPurchaseFail);
    EXPECT_EQ(store->calls.size(), 1u);

    // While the backend answers, the gems go elsewhere: the purchase is refused when it comes back.
    SetAmount(kHard, 19);
    // Release only lets the answer through. The rest of the purchase runs as the runtime is
    // stepped, hence the wait for completion.
    store->Release();
    Engine::Runtime::Instance().RunUntil([&] { return first.IsCompleted(); }, 100);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    // 19 is one short of the price. The cloud had already answered with 500 soft, and those lines
    // are dropped together with the purchase.
    EXPECT_EQ(first.Result().Error, Error::NotEnoughCurrency);
    EXPECT_EQ(first.Result().ErrorMessage, "Validation Purchase Error");
    EXPECT_EQ(Amount(kHard), 19);
    EXPECT_EQ(Amount(kSoft), 0);
    EXPECT_FALSE(store->PurchaseInFlight());

    // The next purchase goes through again.
    store->hold = false;
    // The answer of 500 soft set at the start still stands, so only the gems need to be put back.
    SetAmount(kHard, 20);
    EXPECT_EQ(Buy("soft_pack").Error, Error::None);
    EXPECT_EQ(Amount(kSoft), 500);
}

// No cloud answer is prepared: the 500 soft can only come from the reward lines in the product's
// own record. The price is still taken.
TEST_F(PurchaseTest, InSimulationModeTheProductsOwnLinesAreGrantedWithoutACloudCall) {
    LoadStore();
    Brasswick::Core::GameplayService::SetSimulationMode(true);
    SetAmount(kHard, 20);
    const PurchaseResponse response = Buy("soft_pack");
    EXPECT_EQ(response.Error, Error::None);
    EXPECT_EQ(response.Rewards, std::vector<Reward>{Reward("Currency", kSoft, 500)});
    EXPECT_TRUE(store->calls.empty());
    EXPECT_EQ(Amount(kHard), 0);
}

// Covers the unit names first, then how several time skip lines of one purchase add up.
TEST_F(PurchaseTest, TimeSkipUnitsAreExactAndEachLineIsProjectedOnItsOwn) {
    struct UnitCase {
        std::string key;
        int32_t value;
        double milliseconds;
    };
    // Units match exactly, including case and number: "hour" counts but "Hour" and "hours" do not,
    // while minutes and seconds are plural. A key that matches no unit is worth 0 milliseconds and
    // raises no error.
    for (const UnitCase& c : std::vector<UnitCase>{{"hour", 2, 2.0 * kHour},
                                                   {"minutes", 3, 3.0 * kMinute},
                                                   {"seconds", 7, 7000.0},
                                                   {"Hour", 1, 0},
                                                   {"hours", 1, 0},
                                                   {"", 1, 0}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(StoreProduct::CalculateMillisecond(c.key, c.value), c.milliseconds);
    }

    LoadStore();
    SetAmount(kHard, 10);
    store->Answer({{"TimeSkip", "hour", 1}, {"TimeSkip", "hour", 1}});
    const PurchaseResponse response = Buy("skip_two_hours");
    ASSERT_EQ(response.Error, Error::None);
    // 10 per whole 40 minutes: each hour on its own is 10, the two hours together would be 30.
    EXPECT_EQ(response.Rewards, std::vector<Reward>{Reward("Currency", kGame, 20)});
    EXPECT_EQ(Amount(kGame), 20);
    // The projection is asked once per line, for one hour each time, and never for the two hours
    // together. Merging the spans first would change the payout because of the rounding to whole
    // steps.
    EXPECT_EQ(projection->spans, (std::vector<int64_t>{kHour, kHour}));
    // The confirmation shows the whole span at once.
    EXPECT_EQ(Product("skip_two_hours")->CalculateSkipTimeValue(Product("skip_two_hours")->rewards()), 30);

    // skip_hour costs 10, and the first purchase has already drawn on the gems.
    SetAmount(kHard, 10);
    store->Answer({{"TimeSkip", "Hour", 1}});
    const PurchaseResponse capital = Buy("skip_hour");
    ASSERT_EQ(capital.Error, Error::None);
    // An unknown unit does not fail the purchase, unlike an unknown currency: it succeeds with a
    // reward of 0, and the balance stays at the 20 from before.
    EXPECT_EQ(capital.Rewards, std::vector<Reward>{Reward("Currency", kGame, 0)});
    EXPECT_EQ(Amount(kGame), 20);
}

TEST_F(PurchaseTest, AGachaLineDrawsFromItsChestAndAnUnknownChestSpendsNothing) {
    LoadStore();
    SetAmount(kHard, 30);
    // For a gacha line the key names the chest to draw from; the value of 0 is not the amount
    // granted, which is 50 soft here.
    store->Answer({{"Gacha", "chest_basic", 0}});
    const PurchaseResponse response = Buy("chest_big");
    ASSERT_EQ(response.Error, Error::None);
    EXPECT_EQ(response.Rewards, std::vector<Reward>{Reward("Currency", kSoft, 50)});
    EXPECT_EQ(Amount(kHard), 0);
    EXPECT_EQ(Amount(kSoft), 50);

    // Only the gems are set again. Soft stays at 50 from the first chest, so the check below shows
    // that nothing was added.
    SetAmount(kHard, 30);
    store->Answer({{"Gacha", "no_such_chest", 0}});
    const PurchaseResponse unknown = Buy("chest_big");
    // The cloud did answer, but the line cannot be turned into a reward, so the price of 30 is
    // kept.
    EXPECT_EQ(unknown.Error, Error::PostPurchaseFail);
    EXPECT_EQ(Amount(kHard), 30);
    EXPECT_EQ(Amount(kSoft), 50);
}

// Goes through the chest's three states in order: wait never started, claimable, and waiting again
// after it was opened.
TEST_F(PurchaseTest, AFreeTimedChestThatOpensNothingAnswersAFailureWithoutRewards) {
    LoadStore();
    // An empty list is a successful answer without lines, not a failed call. The reward has to
    // come from the chest itself.
    store->Answer({});
    // The chest's wait never started: it cannot be claimed.
    const PurchaseResponse closed = Buy("chest_free");
    EXPECT_EQ(closed.Error, Error::PostPurchaseFail);
    EXPECT_TRUE(closed.Rewards.empty());
    EXPECT_EQ(Amount(kSoft), 0);

    // The purchase below can open this chest only if the loader hands out the same object the
    // product uses.
    auto chest = Resolve<Ticwork::ILoaderService>()->LoadEntity<Ticwork::ITimedReward, Ticwork::ITimedRewardData>("timer_chest");
    ASSERT_TRUE(chest.IsCompletedSuccessfully());
    chest.Result()->Initialize();
    // Opening depends on CanClaim, so this settles that the next purchase meets a ready chest.
    ASSERT_TRUE(chest.Result()->CanClaim());
    int consumed = 0;
    auto onConsumed = [&consumed] { ++consumed; };
    Brasswick::Core::Messenger::AddListener("TimerTrunkConsumed", Engine::Delegate<void()>(onConsumed));
    const PurchaseResponse opened = Buy("chest_free");
    EXPECT_EQ(opened.Error, Error::None);
    EXPECT_EQ(opened.Rewards, std::vector<Reward>{Reward("Currency", kSoft, 50)});
    EXPECT_EQ(Amount(kSoft), 50);
    EXPECT_EQ(consumed, 1);

    // Opened again before its wait is over: nothing, and not the last chest's results either.
    const PurchaseResponse again = Buy("chest_free");
    EXPECT_EQ(again.Error, Error::PostPurchaseFail);
    EXPECT_TRUE(again.Rewards.empty());
    EXPECT_EQ(Amount(kSoft), 50);
}

TEST_F(PurchaseTest, UnknownAndNoneClassesMakeNoProductAndTheRestAreOffered) {
    LoadStore();
    EXPECT_EQ(Product("lootbox"), nullptr);
    EXPECT_EQ(Product("placeholder"), nullptr);
    // The product is dereferenced below, so a missing one must end the test here.
    ASSERT_NE(Product("soft_pack"), nullptr);
    EXPECT_EQ(Product("soft_pack")->ProductClass(), StoreProduct::ProductClasses::HardCurrency);
    EXPECT_NE(std::dynamic_pointer_cast<Ticwork::Cindervale::GachaFreeTimedStoreProduct>(Product("chest_free")), nullptr);
    ASSERT_TRUE(store->Offers().has_value());
    // The offers must match what the store API lists in number, so loading drops nothing further
    // from that list.
    EXPECT_EQ(store->Offers()->size(), storeApi->StoreProducts().size());

    // The record itself refuses a class that names nothing.
    Ticwork::Cindervale::StoreProductData record("odd", "Lootbox", kHard, 1, {});
    // The refusal arrives as a faulted task, not as an exception out of CreateEntity or as an
    // empty product.
    EXPECT_TRUE(record.CreateEntity(context->dependencyContainer()).IsFaulted());
}

// Products whose class is a number, and the class each is made as (none: left out).
struct NumberedClass {
    const char* productClass;
    std::optional<StoreProduct::ProductClasses> made;
};
// The class numbers run from -1 for None to 4 for GachaFreeTimed. 7 lies above them, -2 just
// below, and 2 is a valid way to write InAppPurchase.
const NumberedClass kNumberedClasses[] = {
    {"7", std::nullopt}, {"-2", std::nullopt}, {"2", StoreProduct::ProductClasses::InAppPurchase}};

// Shared by the database text and the test, so that both use the same ids, for example numbered_7
// and numbered_-2.
std::string NumberedProductId(const NumberedClass& c) { return std::string("numbered_") + c.productClass; }

class NumberedClassTest : public PurchaseTest {
protected:
    // Adds one product per table row to the usual database. Each record ends in a comma, so they
    // go right behind the opening bracket, ahead of the products already there, and the JSON stays
    // valid.
    std::string Database() const override {
        std::string text = kStoreDatabase;
        std::string records;
        for (const NumberedClass& c : kNumberedClasses)
            records += R"(
    {"type": "StoreProductDataAsset", "_data": {"_id": ")" + NumberedProductId(c) + R"(", "_productClass": ")" +
                       c.productClass +
                       R"(", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 1, "_rewards": []}},)";
        const std::string anchor = R"("_storeProductData": [)";
        text.insert(text.find(anchor) + anchor.size(), records);
        return text;
    }
};

TEST_F(NumberedClassTest, ANumberOutsideTheClassesIsLeftOutLoggedAndTheRestLoad) {
    // Has to exist before LoadStore, because the lines it counts are written while the products
    // load.
    TestSupport::LogLines log;
    LoadStore();
    for (const NumberedClass& c : kNumberedClasses) {
        SCOPED_TRACE(c.productClass);
        const std::string id = NumberedProductId(c);
        const auto product = Product(id);
        ASSERT_EQ(product != nullptr, c.made.has_value());
        if (product) {
            EXPECT_EQ(product->ProductClass(), *c.made);
        }
        // A left-out product is logged exactly once, and one that is made is not logged at all.
        EXPECT_EQ(log.Count("The product " + id + " names no product class ('" + c.productClass + "')"),
                  c.made ? 0u : 1u);
    }
    EXPECT_NE(Product("soft_pack"), nullptr) << "the other products load";
}

TEST_F(PurchaseTest, GachaOffersFollowTheStoreTutorialAndThePrice) {
    // Keeps the order of the offers, so the comparisons below check the sorting as well as the
    // selection.
    auto ids = [](const std::vector<std::shared_ptr<StoreProduct>>& offers) {
        std::vector<std::string> list;
        for (const auto& offer : offers) list.push_back(offer->storeProductData()->id());
        return list;
    };
    // An unloaded store answers with an empty list instead of failing.
    EXPECT_TRUE(store->GetGachaOffers().empty());
    LoadStore();
    // Day 0, tutorial step not done: only the tutorial's chest.
    EXPECT_EQ(ids(store->GetGachaOffers()), std::vector<std::string>{"chest_tutorial"});
    // Completing this step swaps the list: the tutorial's chest drops out and the ordinary ones
    // come in.
    users->UserData->CompletedFTUESteps.push_back(Cindervale::FTUEType::eType::NIS_02_ftue_day4_acquire_cards);
    // By price, equal prices in offer order.
    EXPECT_EQ(ids(store->GetGachaOffers()), (std::vector<std::string>{"chest_small", "chest_same_price", "chest_big"}));
}

TEST_F(PurchaseTest, TheCurrencyNamesTheStoreSectionAndTypesParseIgnoringCase) {
    using Class = StoreProduct::ProductClasses;
    EXPECT_EQ(StoreProduct::GetProductClassFromCurrency(Wallet()->GetCurrency(kGame)), Class::TimeSkip);
    EXPECT_EQ(StoreProduct::GetProductClassFromCurrency(Wallet()->GetCurrency(kSoft)), Class::HardCurrency);
    EXPECT_EQ(StoreProduct::GetProductClassFromCurrency(Wallet()->GetCurrency(kHard)), Class::InAppPurchase);
    // A missing currency is accepted and belongs to no section.
    EXPECT_EQ(StoreProduct::GetProductClassFromCurrency(nullptr), Class::None);
    EXPECT_EQ(StoreProduct::TryParseProductClass("gachaFREEtimed"), Class::GachaFreeTimed);
    // An unknown name gives no value at all, which is different from None, a class that can be
    // named, here by "-1".
    EXPECT_EQ(StoreProduct::TryParseProductClass("Lootbox"), std::nullopt);
    EXPECT_EQ(StoreProduct::TryParseProductClass("-1"), Class::None);
    EXPECT_EQ(StoreProduct::TryParseProductClass("4"), Class::GachaFreeTimed);
    // 5 and -2 are the nearest numbers outside the range on either side.
    EXPECT_EQ(StoreProduct::TryParseProductClass("5"), std::nullopt);
    EXPECT_EQ(StoreProduct::TryParseProductClass("-2"), std::nullopt);
    EXPECT_EQ(StoreProduct::GetRewardType("currency"), StoreProduct::RewardType::Currency);
    EXPECT_EQ(StoreProduct::GetRewardType("2"), StoreProduct::RewardType::Gacha);
    // Unlike TryParseProductClass, this one throws on an unknown name, so callers have to be ready
    // for it.
    EXPECT_THROW(StoreProduct::GetRewardType("coins"), std::exception);
}

} // namespace
} // namespace StoreTest
