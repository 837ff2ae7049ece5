// Upgradeable currencies on real framework services: levels and their
// requirements, the upgrade command (pay, then level up, dispatched as upgrade
// and as modifier-index change), the first-obtain sequence, the currency's
// own modifier records by level, and records without level entries.
#include "economy/IUpgradeableCurrency.h"
#include "economy/ModifierCategoryData.h"
#include "economy/UpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "economy/UpgradeableCurrencySavedData.h"

#include "economy/EconomyTestSupport.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace UpgradeableCurrencyTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Gives each test a freshly loaded economy world, a journal of its events and the currency
// "ember", which most cases upgrade.
class UpgradeableCurrencyTest : public ::testing::Test {
protected:
    // The journal is created after the database is loaded and the content set, so it records
    // nothing from those steps. The ASSERT on ember spares the test bodies a null check.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<EconomyWorld>(folder);
        ASSERT_EQ(world->LoadDatabase(), Lines{});
        world->SetContent("main");
        journal = std::make_unique<EventJournal>(*world->events);
        ember = world->currencies->GetUpgradeableCurrency("ember");
        ASSERT_NE(ember, nullptr);
    }
    // The journal was built on the world's event system and ember came from its currencies, so
    // both are released before the world. The folder is removed once the world is gone.
    void TearDown() override {
        journal.reset();
        ember.reset();
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // Sets the held amount outright and does not add to it: Give("coins", 250) leaves 250,
    // whatever was there before. Tests clear the journal after calling it, so that their expected
    // lines begin with the action under test.
    void Give(const std::string& id, double amount) { world->currencies->SetCurrencyAmount(id, amount); }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<EconomyWorld> world;
    std::unique_ptr<EventJournal> journal;
    std::shared_ptr<IUpgradeableCurrency> ember;
};

// The entry at index n is the price of leaving level n. Ember has two: 100 coins at level 0, then
// 250 coins and 2 cards at level 1. At level 2 no entry is left, and that is its maximum.
TEST_F(UpgradeableCurrencyTest, AnUpgradePaysTheCurrentLevelThenRaisesItUntilTheLastEntry) {
    EXPECT_EQ(ember->level(), 0);
    EXPECT_EQ(ember->maxLevel(), 2) << "the number of level entries";
    EXPECT_FALSE(ember->CanUpgrade()) << "no coins yet";

    Give("coins", 100);
    EXPECT_TRUE(ember->CanUpgrade());
    journal->lines.clear();
    ember->Upgrade();
    // A "changed" line reads id, old amount, new amount, difference. The payment comes first, so a
    // handler of the upgrade already sees the reduced coins.
    EXPECT_EQ(journal->lines, (Lines{"changed coins 100 0 -100", "upgrade ember 0 1", "index ember 0 1"}))
        << "paid inside the command, then its handlers as upgrade and as index change";
    EXPECT_EQ(ember->level(), 1);
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), 0);

    const std::vector<UpgradeRequirement>* next = ember->GetNextUpgradeRequirement();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->size(), 2u);
    struct RequirementCase {
        const char* id;
        double expected;
    };
    // An id that the next level does not ask for, like gems, answers -1, which sets it apart from
    // any real price.
    for (const RequirementCase& c :
         {RequirementCase{"coins", 250}, RequirementCase{"cards", 2}, RequirementCase{"gems", -1}})
        EXPECT_EQ(ember->GetUpgradeRequirement(c.id), c.expected) << c.id;

    // The coins suffice but one of the two cards is lacking. The empty journal shows that all
    // requirements are checked before any is paid, so no coins are lost.
    Give("coins", 250);
    Give("cards", 1);
    journal->lines.clear();
    EXPECT_FALSE(ember->CanUpgrade());
    ember->Upgrade();
    EXPECT_EQ(journal->lines, Lines{}) << "an upgrade that cannot be paid does nothing";

    Give("cards", 2);
    journal->lines.clear();
    ember->Upgrade();
    EXPECT_EQ(journal->lines,
              (Lines{"changed coins 250 0 -250", "changed cards 2 0 -2", "upgrade ember 1 2", "index ember 1 2"}));
    EXPECT_EQ(ember->level(), 2);
    EXPECT_TRUE(ember->isMaxLevel());
    EXPECT_EQ(ember->GetNextUpgradeRequirement(), nullptr);
    EXPECT_EQ(ember->GetUpgradeRequirement("coins"), -1);
    // Two entries have indices 0 and 1, so index 2 is past the end and answers null.
    EXPECT_EQ(ember->GetLevelUpgradeData(2), nullptr);

    // More than enough of both currencies, so the maximum level is the one reason left for the
    // refusal.
    Give("coins", 1000);
    Give("cards", 10);
    journal->lines.clear();
    EXPECT_FALSE(ember->CanUpgrade());
    ember->Upgrade();
    EXPECT_EQ(journal->lines, Lines{});
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();

    // The level is stored after the currency fields.
    world->savedData->SerializeSavedData();
    // The file name joins the content name and the currency id. Ember was upgraded without ever
    // being added to, so the stored text has level 2 beside an obtained flag that is still false.
    std::ifstream file(folder / "main_ember.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"_obtained\":false,\"_upgradeLevel\":2"), std::string::npos) << text;
}

// Frost costs 3 of itself and 10 coins. With 9.5 coins it is refused; with 10 both amounts drop to
// 0, frost first, and then the level rises.
TEST_F(UpgradeableCurrencyTest, ARequirementNamingTheCurrencyItselfIsPaidFromItsOwnAmountBeforeTheLevelRises) {
    auto frost = world->currencies->GetUpgradeableCurrency("frost");
    Give("frost", 3);
    Give("coins", 9.5);
    EXPECT_FALSE(frost->CanUpgrade());
    Give("coins", 10);
    journal->lines.clear();
    frost->Upgrade();
    EXPECT_EQ(journal->lines,
              (Lines{"changed frost 3 0 -3", "changed coins 10 0 -10", "upgrade frost 0 1", "index frost 0 1"}));
    EXPECT_EQ(frost->Get(), 0);
    EXPECT_TRUE(frost->isMaxLevel());
}

TEST_F(UpgradeableCurrencyTest,
       TheFirstObtainAnnouncesTheChangeThenTheIndexChangeThenTheObtainedAndItsRecordsApplyFromThen) {
    auto nest = std::make_shared<FakeGenerator>("nest");
    world->entityCache->AddEntity(nest);
    // Starts from 100 on every call, so the results can be compared directly: 100 with no modifier
    // in effect, then 150, 200 and 400 as ember is obtained and reaches levels 1 and 2.
    auto payout = [&] {
        double value = 100;
        world->modifiers->ApplyModifiers<GeneratorPayoutModifierCategoryData>(*nest, value);
        return value;
    };
    EXPECT_EQ(payout(), 100) << "not obtained: its records do not count";

    journal->lines.clear();
    ember->Add(1);
    // The index line has 0 on both sides because the level did not move; it announces that the
    // currency's modifiers now apply. A listener must therefore not assume that the two indices
    // differ.
    EXPECT_EQ(journal->lines, (Lines{"changed ember 0 1 1", "index ember 0 0", "obtained ember"}));
    EXPECT_EQ(payout(), 150);
    journal->lines.clear();
    ember->Add(1);
    EXPECT_EQ(journal->lines, (Lines{"changed ember 1 2 1"})) << "only the first time";

    Give("coins", 100);
    ember->Upgrade();
    EXPECT_EQ(payout(), 200) << "the entry of the new level";
    Give("coins", 250);
    Give("cards", 2);
    ember->Upgrade();
    EXPECT_EQ(payout(), 400);
}

// The progression is held / required, clamped to 0..1: 50 of 200 gives 0.25, 400 of 200 gives 2
// and is cut to 1. CanUpgrade compares the raw amounts, so 0 held meets a requirement of -1, while
// -2 does not.
TEST(UpgradeRequirementTest, ProgressionIsTheHeldShareClampedAndAnAmountOfZeroOrLessIsLoggedOnEveryCheck) {
    // This test has no fixture, so it registers the recorder itself and must call Cleanup at its
    // end.
    auto log = std::make_shared<LogRecorder>();
    TicworkLog::RegisterLogger(log);
    struct ProgressCase {
        double required;
        double held;
        float progression;
        bool canUpgrade;
        bool logged;
    };
    for (const ProgressCase& c : {ProgressCase{200, 50, 0.25f, false, false}, ProgressCase{200, 400, 1.0f, true, false},
                                  ProgressCase{200, 200, 1.0f, true, false}, ProgressCase{200, -5, 0.0f, false, false},
                                  ProgressCase{0, 0, 1.0f, true, true}, ProgressCase{-1, 0, 0.0f, true, true},
                                  ProgressCase{-1, -2, 1.0f, false, true}}) {
        log->lines.clear();
        UpgradeRequirement requirement("coins", c.required);
        EXPECT_EQ(requirement.GetUpgradeProgression(c.held), c.progression) << c.required << " " << c.held;
        EXPECT_EQ(requirement.CanUpgrade(c.held), c.canUpgrade) << c.required << " " << c.held;
        // One line from GetUpgradeProgression and one from CanUpgrade, hence two for each row
        // whose required amount is 0 or less.
        EXPECT_EQ(log->Count("Exception: Required Amount must be greater than 0"), c.logged ? 2u : 0u);
    }
    TicworkLog::Cleanup();
}

TEST_F(UpgradeableCurrencyTest, ARecordWithoutLevelEntriesIsLoggedOnEveryLookupAndCanNeverBeUpgraded) {
    // Built in code instead of loaded, with an empty list of level entries.
    auto data = std::make_shared<UpgradeableCurrencyData>(
        "plain_dragon", "", true, true, std::vector<UpgradeLevelData>{}, std::vector<std::shared_ptr<ModifierData>>{},
        0, std::vector<std::string>{});
    auto created = data->Create<IUpgradeableCurrency>(world->container);
    // Result() is read on the next line, so the creation must already have finished without
    // waiting.
    ASSERT_TRUE(created.IsCompletedSuccessfully());
    std::shared_ptr<IUpgradeableCurrency> dragon = created.Result();
    log->lines.clear();
    EXPECT_EQ(dragon->maxLevel(), 0);
    // Level 0 equals a maximum of 0, so the currency counts as fully upgraded from the start.
    EXPECT_TRUE(dragon->isMaxLevel());
    EXPECT_FALSE(dragon->CanUpgrade());
    EXPECT_EQ(dragon->GetLevelUpgradeData(0), nullptr);
    EXPECT_EQ(dragon->GetLevelUpgradeData(-1), nullptr);
    // Five queries ran since the log was cleared, but two lines are expected, matching the two
    // direct lookups of level data.
    EXPECT_EQ(
        log->Count("Exception: Zero length Upgrade Requirements found in Upgradeable Currency <b>plain_dragon</b>"),
        2u);

    // An unknown requirement reads 0 after the not-found message.
    auto ghostly = std::make_shared<UpgradeableCurrencyData>(
        "ghostly", "", true, true, std::vector<UpgradeLevelData>{UpgradeLevelData({UpgradeRequirement("ghost", 1)})},
        std::vector<std::shared_ptr<ModifierData>>{}, 0, std::vector<std::string>{});
    auto haunted = ghostly->Create<IUpgradeableCurrency>(world->container).Result();
    log->lines.clear();
    // The unknown currency reads as 0 held, which is below the required 1, so the answer is a
    // plain refusal after one log line.
    EXPECT_FALSE(haunted->CanUpgrade());
    EXPECT_EQ(log->Count("Exception: Currency id: ghost not found"), 1u);
}

// Amount, level and the obtained flag live in one saved record, so a single Reset returns all of
// them to their starting values, including the payment-driven level 1 reached here.
TEST_F(UpgradeableCurrencyTest, ResettingTheSavedRecordReturnsToLevelZeroAndANewCurrency) {
    Give("coins", 100);
    ember->Add(5);
    ember->Upgrade();
    auto savedData = std::dynamic_pointer_cast<UpgradeableCurrencySavedData>(ember->upgradeableSavedData());
    ASSERT_NE(savedData, nullptr);
    // The two getters return different interfaces, so both are cast to the concrete class before
    // their addresses are compared.
    EXPECT_EQ(savedData.get(), dynamic_cast<UpgradeableCurrencySavedData*>(ember->currencySavedData().get()))
        << "one record for the currency and its level";
    savedData->Reset();
    EXPECT_EQ(ember->level(), 0);
    EXPECT_EQ(ember->Get(), 0);
    EXPECT_FALSE(ember->available());
    EXPECT_FALSE(ember->obtained());
}

// The default names no currency and level 0. A copy equals its source, and reading from JSON fills
// both fields from their underscore-prefixed keys.
TEST(UpgradeableCurrencyRequirementTest, NamesALevelOfAnUpgradeableCurrency) {
    UpgradeableCurrencyRequirement none;
    EXPECT_EQ(none.upgradeableCurrencyId(), "");
    EXPECT_EQ(none.upgradeableCurrencyLevel(), 0);
    UpgradeableCurrencyRequirement ember("ember", 3);
    UpgradeableCurrencyRequirement copy(ember);
    EXPECT_EQ(copy, ember);
    UpgradeableCurrencyRequirement read;
    ASSERT_TRUE(Engine::Json::FromJson(
        read, Engine::Json::Value::parse(R"({"_upgradeableCurrencyId": "frost", "_upgradeableCurrencyLevel": 2})")));
    EXPECT_EQ(read, UpgradeableCurrencyRequirement("frost", 2));
}

} // namespace UpgradeableCurrencyTest
