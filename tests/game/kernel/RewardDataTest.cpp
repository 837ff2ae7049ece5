/*
 * Checks how reward records are built from currency amounts, store offers, promo deals and trades,
 * and which texts they show. Small fakes stand in for the sources, the currency manager and the
 * database; the factories read them through their member names alone, as they share no base class
 * with real types. The fixture fills one manager and one database, each test passes them to a
 * factory, and ExpectRecords compares the resulting list in order. The later tests pin the plain
 * number text, the shortened text of the game currency, and the translated title.
 */
#include "game/content/RewardData.h"

#include "engine/text/Localization.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Cindervale::RewardData;

namespace {

// Reward records only carry the economy's currency objects, so opaque
// stand-in pointers show that what the manager answered is kept as it came.
std::shared_ptr<Ticwork::ICurrency> CurrencyHandle() {
    // The returned pointer shares ownership of an int but points to it as a currency, so it may be
    // compared and never dereferenced. Each call allocates its own int, so handles held at the
    // same time have different addresses and gold cannot pass for hearts.
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<Ticwork::ICurrency>(owner, reinterpret_cast<Ticwork::ICurrency*>(owner.get()));
}

struct FakeCurrencyManager {
    std::map<std::string, std::shared_ptr<Ticwork::ICurrency>> currencies;
    std::vector<std::string> asked;
    std::shared_ptr<Ticwork::ICurrency> GetCurrency(const std::string& id) {
        // Noted before the lookup, so ids without a currency are listed too.
        asked.push_back(id);
        auto found = currencies.find(id);
        return found == currencies.end() ? nullptr : found->second;
    }
};

// Gives three kinds of answer: no entry yields nullopt, an entry yields its id, and an entry may
// hold an empty string, which is a present value and differs from nullopt for the caller.
struct FakeDatabase {
    std::map<std::string, std::string> upgradeables;
    std::optional<std::string> UpgradeableIdFromCurrencyId(const std::string& currencyId) const {
        auto found = upgradeables.find(currencyId);
        if (found == upgradeables.end())
            return std::nullopt;
        return found->second;
    }
};

// Tests fill this with braces, so the order of the members, id and then amount, is part of its
// use.
struct FakeCurrencyAmount {
    std::string id;
    double amount = 0;
    const std::string& currencyId() const { return id; }
    double currencyAmount() const { return amount; }
};

struct FakeStoreReward {
    std::string type, key;
    double value = 0;
    const std::string& Key() const { return key; }
    double Value() const { return value; }
};

// Unlike FakeStoreReward it has no accessors: the underscored fields are read directly, and the
// amount is an int that ends up as a double in the record.
struct FakeStoreProductReward {
    std::string _type, _key;
    int _value = 0;
};

struct FakeProductData {
    std::vector<FakeStoreProductReward> entries;
    const std::vector<FakeStoreProductReward>& rewards() const { return entries; }
};

struct FakeDeal {
    // Starts with an empty product instead of null. The accessor copies only the pointer, so
    // entries a test changes through data are seen by the next factory call.
    std::shared_ptr<FakeProductData> data = std::make_shared<FakeProductData>();
    std::shared_ptr<FakeProductData> storeProductData() const { return data; }
};

struct FakeTrade {
    FakeCurrencyAmount input, output;
    // Both accessors return copies. A reference taken from currencyId() of such a copy is valid
    // only while that temporary lives.
    FakeCurrencyAmount inputCurrencyAmount() const { return input; }
    FakeCurrencyAmount outputCurrencyAmount() const { return output; }
};

struct FakeStageData {
    std::string start;
    const std::string& startCurrencyId() const { return start; }
};

struct FakeStage {
    // Null unless a test sets it, which is how a stage without data is represented.
    std::shared_ptr<FakeStageData> data;
    std::shared_ptr<FakeStageData> stageData() const { return data; }
};

class RewardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only hearts has a usable upgradeable id, so gold and gems fall back to their own id as
        // title. The potions entry maps to an empty id and has no currency.
        _manager->currencies = {{"gold", _gold}, {"hearts", _hearts}, {"gems", _gems}};
        _database->upgradeables = {{"hearts", "dragon_spring"}, {"potions", ""}};
    }

    std::shared_ptr<Ticwork::ICurrency> _gold = CurrencyHandle();
    std::shared_ptr<Ticwork::ICurrency> _hearts = CurrencyHandle();
    std::shared_ptr<Ticwork::ICurrency> _gems = CurrencyHandle();
    std::shared_ptr<FakeCurrencyManager> _manager = std::make_shared<FakeCurrencyManager>();
    std::shared_ptr<FakeDatabase> _database = std::make_shared<FakeDatabase>();
};

// The title is the stored term, RewardTypeString, and not the translated text that GetRewardTitle
// returns.
struct Expected {
    std::string id, title, amountText;
    double amount;
};

void ExpectRecords(const RewardData::List& records, const std::vector<Expected>& expected) {
    // A wrong size leaves this helper before anything is indexed out of range. The assertion ends
    // only the helper, so the calling test goes on.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        ASSERT_TRUE(records[i]);
        EXPECT_EQ(records[i]->RewardID, expected[i].id);
        EXPECT_EQ(records[i]->RewardTypeString, expected[i].title);
        EXPECT_EQ(records[i]->RewardAmountString, expected[i].amountText);
        // Exact comparison is right here, because the amount is passed through without arithmetic.
        EXPECT_EQ(records[i]->RewardAmount, expected[i].amount);
        EXPECT_EQ(records[i]->GetRewardImageId(), expected[i].id);
    }
}

TEST_F(RewardDataTest, CreateRewardFillsTheRecordFromTheManagerAndTheDatabase) {
    // The third argument names the game currency, the one whose amounts are shortened. Hearts is
    // not it, so 1234 stays plain here, while gold below turns 1.234K into 1.23K.
    auto hearts = RewardData::CreateReward("hearts", 1234, "gold", _manager, _database);
    EXPECT_EQ(hearts->Currency(), _hearts);
    EXPECT_EQ(hearts->RewardID, "hearts");
    // The upgradeable id is the title term; the image stays the currency's.
    EXPECT_EQ(hearts->RewardTypeString, "dragon_spring");
    EXPECT_EQ(hearts->GetRewardImageId(), "hearts");
    EXPECT_EQ(hearts->RewardAmount, 1234);
    EXPECT_EQ(hearts->RewardAmountString, "1234");
    EXPECT_EQ(hearts->GetRewardDescription(), "TODO: reward descriptions");
    EXPECT_TRUE(hearts->GUID.empty());

    auto gold = RewardData::CreateReward("gold", 1234, "gold", _manager, _database);
    EXPECT_EQ(gold->Currency(), _gold);
    EXPECT_EQ(gold->RewardTypeString, "gold");
    EXPECT_EQ(gold->RewardAmountString, "1.23K");
    // One lookup for each record, in the order of creation.
    EXPECT_EQ(_manager->asked, (std::vector<std::string>{"hearts", "gold"}));
}

TEST_F(RewardDataTest, CreateRewardEdgeCases) {
    // Unknown to the manager: its answer (none) is kept.
    auto unknown = RewardData::CreateReward("mystery", 5, "", _manager, _database);
    EXPECT_EQ(unknown->Currency(), nullptr);
    EXPECT_EQ(unknown->RewardTypeString, "mystery");
    // An empty upgradeable id counts as none.
    EXPECT_EQ(RewardData::CreateReward("potions", 5, "", _manager, _database)->RewardTypeString, "potions");
    // The game currency match is exact and case-sensitive.
    EXPECT_EQ(RewardData::CreateReward("Gold", 2000, "gold", _manager, _database)->RewardAmountString, "2000");
    // Missing collaborators are logged, not dereferenced.
    Engine::Log::SetStderrEnabled(false);
    // The empty pointers are typed because the factory has to deduce the collaborators' types,
    // which a bare nullptr would not allow.
    auto bare = RewardData::CreateReward("gold", 3, "", std::shared_ptr<FakeCurrencyManager>(),
                                         std::shared_ptr<FakeDatabase>());
    Engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(bare->Currency(), nullptr);
    EXPECT_EQ(bare->RewardTypeString, "gold");
}

TEST_F(RewardDataTest, FromTicworkRewardListFormatsTheStageStartCurrencyOnly) {
    // Gold appears twice on purpose: entries are neither merged nor sorted, so three amounts give
    // three records.
    std::vector<FakeCurrencyAmount> amounts = {{"gold", 1500}, {"hearts", 25}, {"gold", 7}};

    ExpectRecords(RewardData::FromTicworkRewardList(amounts, _manager, _database),
                  {{"gold", "gold", "1500", 1500}, {"hearts", "dragon_spring", "25", 25}, {"gold", "gold", "7", 7}});

    auto stage = std::make_shared<FakeStage>();
    // The stage's start currency plays the part of the game currency. With gold, 1500 becomes
    // 1.5K, while 7 reads the same either way because it is below 1000.
    stage->data = std::make_shared<FakeStageData>(FakeStageData{"gold"});
    ExpectRecords(RewardData::FromTicworkRewardList(amounts, _manager, _database, stage),
                  {{"gold", "gold", "1.5K", 1500},
                   {"hearts", "dragon_spring", "25", 25},
                   {"gold", "gold", "7", 7}});

    // A stage without data, and an empty source.
    ExpectRecords(RewardData::FromTicworkRewardList(amounts, _manager, _database, std::make_shared<FakeStage>()),
                  {{"gold", "gold", "1500", 1500}, {"hearts", "dragon_spring", "25", 25}, {"gold", "gold", "7", 7}});
    EXPECT_TRUE(RewardData::FromTicworkRewardList(std::vector<FakeCurrencyAmount>{}, _manager, _database, stage).empty());
}

TEST_F(RewardDataTest, FromStoreOfferRewardsUsesTheGivenGameCurrency) {
    // The elements are pointers here and plain values in the empty list further down, so the
    // factory has to accept both forms.
    std::vector<std::shared_ptr<FakeStoreReward>> rewards = {
        std::make_shared<FakeStoreReward>(FakeStoreReward{"currency", "gems", 2500000}),
        std::make_shared<FakeStoreReward>(FakeStoreReward{"currency", "hearts", 40}),
    };
    ExpectRecords(RewardData::FromStoreOfferRewards(rewards, "gems", _manager, _database),
                  {{"gems", "gems", "2.5M", 2500000}, {"hearts", "dragon_spring", "40", 40}});
    EXPECT_TRUE(RewardData::FromStoreOfferRewards(std::vector<FakeStoreReward>{}, "gems", _manager, _database).empty());
}

TEST_F(RewardDataTest, FromPromoDealShowsEveryAmountPlain) {
    auto deal = std::make_shared<FakeDeal>();
    // This factory takes no game currency, so 5000 is not shortened to 5K.
    deal->data->entries = {{"currency", "gold", 5000}, {"currency", "gold", 12}};
    ExpectRecords(RewardData::FromPromoDeal(deal, _manager, _database),
                  {{"gold", "gold", "5000", 5000}, {"gold", "gold", "12", 12}});

    deal->data->entries.clear();
    EXPECT_TRUE(RewardData::FromPromoDeal(deal, _manager, _database).empty());
}

TEST_F(RewardDataTest, FromTradeGivesOneRecordInEachList) {
    auto trade = std::make_shared<FakeTrade>(FakeTrade{{"hearts", 30}, {"gold", 1000000}});
    // The input list starts with an old record while the output list starts empty. Finding exactly
    // one record in each afterwards shows that old content is replaced, not appended to.
    RewardData::List input{RewardData::CreateReward("stale", 1, "", _manager, _database)};
    RewardData::List output;
    RewardData::FromTrade(input, output, trade, _manager, _database);

    ExpectRecords(input, {{"hearts", "dragon_spring", "30", 30}});
    ExpectRecords(output, {{"gold", "gold", "1000000", 1000000}});
    EXPECT_EQ(output[0]->Currency(), _gold);
}

TEST(RewardDataText, PlainAmountTextIsTheShortestRoundTripDefaultText) {
    // The cases sit on both sides of the switch to exponent form: 0.0001 is written out and
    // 0.00001 becomes 1E-05, fifteen digits are written out and 1e15 becomes 1E+15. The exponent
    // has a sign and at least two digits.
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {1500, "1500"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1234.5678, "1234.5678"},
        {-5000, "-5000"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000123, "0.000123"},
        {-0.00002, "-2E-05"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e16, "1.5E+16"},
        {1e300, "1E+300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardData::PlainAmountText(c.amount), c.text) << c.amount;
}

TEST_F(RewardDataTest, TheGameCurrencyGetsTheFrameworksLargeNumberTextRoundedDown) {
    struct Case {
        double amount;
        std::string text;
    };
    // Digits past the second decimal are cut, not rounded: 1999 is 1.999K and shows 1.99K, where
    // rounding to nearest would show 2K. Trailing zeros go as well, so 1000 is 1K.
    const std::vector<Case> cases = {
        {999, "999"}, {1000, "1K"}, {1999, "1.99K"}, {1234567, "1.23M"}, {2.5e9, "2.5B"}, {7.891e15, "7.89aa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewardData::CreateReward("gold", c.amount, "gold", _manager, _database)->RewardAmountString, c.text)
            << c.amount;
        // Any other currency keeps the plain text.
        EXPECT_EQ(RewardData::CreateReward("hearts", c.amount, "gold", _manager, _database)->RewardAmountString,
                  RewardData::PlainAmountText(c.amount));
    }
    // The formatter has no text for infinity: logged, and shown plain.
    Engine::Log::SetStderrEnabled(false);
    auto endless = RewardData::CreateReward("gold", HUGE_VAL, "gold", _manager, _database);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(endless->RewardAmountString, "Infinity");
}

TEST(RewardDataTitle, TheTitleIsTheTermsTranslationOrTheTermItself) {
    // The manager is one shared instance, so it is cleared before loading and again at the end.
    // Otherwise terms from one test would show up in another.
    Engine::LocalizationManager& localization = Engine::LocalizationManager::Instance();
    localization.Clear();
    ASSERT_TRUE(localization.LoadFromJsonText(
        R"({"languages": [{"code": "en", "name": "English"}],
            "terms": {"dragon_spring": {"en": "Spring Dragon"}}})",
        "reward-terms.json"));

    // Built without a factory: the title needs only the term, and it is looked up when
    // GetRewardTitle is called.
    RewardData translated;
    translated.RewardTypeString = "dragon_spring";
    RewardData untranslated;
    untranslated.RewardTypeString = "shrd_currency_gold";

    EXPECT_EQ(translated.GetRewardTitle(), "Spring Dragon");
    EXPECT_EQ(untranslated.GetRewardTitle(), "shrd_currency_gold");
    localization.Clear();
}

} // namespace
