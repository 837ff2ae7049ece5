// Currencies and the currency manager on real framework services: entities
// from a JSON entities database when a content is set, amount changes and
// their events, refused non-finite amounts, lookups, exchange values, saved
// records that survive a restart, and the display names behind the game
// layer's contracts.
#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/CurrencyEvents.h"
#include "economy/CurrencyGameLayer.h"
#include "economy/CurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"

#include "economy/EconomyTestSupport.h"
#include "idle/StaticDataTestSupport.h"

#include "engine/text/Localization.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CurrencyTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using StaticDataTestSupport::EngineLogCapture;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr int64_t T0 = 1767225600000;

// Keeps the order of the list, so the tests that compare its result check the manager's order as
// well as its contents.
std::vector<std::string> Ids(const ICurrencyManager::CurrencyList& currencies) {
    std::vector<std::string> ids;
    for (const auto& currency : currencies)
        ids.push_back(currency->staticDataId());
    return ids;
}

class CurrencyTest : public ::testing::Test {
protected:
    // The journal is created last, so events dispatched while the content is being set are not in
    // it. The log is not cleared here, so exceptions logged during loading still count in tests
    // that expect none.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<EconomyWorld>(folder);
        ASSERT_EQ(world->LoadDatabase(), Lines{});
        world->SetContent("main");
        journal = std::make_unique<EventJournal>(*world->events);
    }
    // The journal was built on the world's event manager, so it goes before the world does. The
    // folder is deleted once nothing in the world uses it.
    void TearDown() override {
        journal.reset();
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // Looks the currency up anew on each call, so it follows replacements and content changes. An
    // id the manager does not know gives null and logs an exception. Inside the fixture this name
    // hides the class of the same name, which must then be written as Ticwork::Currency.
    std::shared_ptr<ICurrency> Currency(const std::string& id) { return world->currencies->GetCurrency(id); }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<EconomyWorld> world;
    std::unique_ptr<EventJournal> journal;
};

TEST_F(CurrencyTest, SettingTheContentMakesEveryCurrencyRecordAnEntityRegisteredByItsId) {
    EXPECT_EQ(Ids(world->currencies->GetAllCurrencies()),
              (Lines{"coins", "leaves", "gems", "cards", "relic", "ember", "frost"}))
        << "plain records first, then the upgradeable ones, in record order";
    for (const std::string& id : Ids(world->currencies->GetAllCurrencies()))
        EXPECT_EQ(world->Entity<ICurrency>(id), Currency(id)) << id << " is the entity cache's entity";

    EXPECT_NE(std::dynamic_pointer_cast<IUpgradeableCurrency>(Currency("ember")), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IUpgradeableCurrency>(Currency("coins")), nullptr);
    EXPECT_EQ(world->currencies->GetUpgradeableCurrency("frost"), Currency("frost"));
    EXPECT_EQ(world->currencies->GetAllUpgradeableCurrencies().size(), 2u);

    // Content-specific records are keyed by the content id.
    auto savedId = [&](const std::string& id) {
        // The saved id is read through BaseSavedData, so the interface pointer is cast first.
        return std::dynamic_pointer_cast<BaseSavedData>(Currency(id)->currencySavedData())->savedId();
    };
    EXPECT_EQ(savedId("coins"), "main_coins");
    EXPECT_EQ(savedId("gems"), "gems");

    // A new record: amount 0, not obtained, available as the data says.
    EXPECT_EQ(Currency("coins")->Get(), 0);
    EXPECT_FALSE(Currency("coins")->obtained());
    EXPECT_TRUE(Currency("coins")->available());
    EXPECT_FALSE(Currency("cards")->available());

    // The rarity is found among the tags, after the authored ones.
    std::vector<std::string> cardTags;
    // Collected in the order the currency reports them, so the check below also pins the rarity to
    // the end of the list.
    for (const auto& tag : Currency("cards")->tagDatas())
        cardTags.push_back(tag->id());
    EXPECT_EQ(cardTags, (Lines{"fire", "rare"}));
    EXPECT_EQ(Currency("cards")->rarityData()->id(), "rare");
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

// One change to the cards currency and what must come of it. The events are journal lines:
// "changed", the id, the old amount, the new amount and the difference, or "obtained" and the id.
struct AmountCase {
    const char* name;
    // Set first (and so obtained) unless NaN.
    double start;
    char operation; // '+', '-', '='
    double amount;
    double expected;
    Lines events;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// output instead of a dump of the struct.
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class CurrencyAmountTest : public CurrencyTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(CurrencyAmountTest, ChangesSaveTheRecordAndDispatchChangeThenObtainedWithTheCurrencyAsInstance) {
    const AmountCase& c = GetParam();
    std::shared_ptr<ICurrency> cards = Currency("cards");
    // NaN compares unequal even to itself, so the marker can be recognised only with isnan, not
    // with ==.
    if (!std::isnan(c.start))
        cards->Set(c.start);
    // Drops the events of the preparing Set, so the journal holds just those of the operation
    // under test.
    journal->lines.clear();

    // Handlers on the instance see the same events.
    Lines onInstance;
    struct InstanceListener {
        Lines* lines;
        void OnChanged(CurrencyChangedEvent& e) { lines->push_back("changed " + e.currency()->staticDataId()); }
        void OnObtained(CurrencyObtainedEvent& e) { lines->push_back("obtained " + e.currency()->staticDataId()); }
    } listener{&onInstance};
    // Subscribed after the preparing Set, for events whose instance is this currency. The listener
    // therefore sees the same span of events as the cleared journal.
    world->events->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(&listener, &InstanceListener::OnChanged),
                                                   EventInstance(cards));
    world->events->Subscribe<CurrencyObtainedEvent>(Engine::MakeDelegate(&listener, &InstanceListener::OnObtained),
                                                    EventInstance(cards));

    switch (c.operation) {
        case '+':
            cards->Add(c.amount);
            break;
        case '-':
            cards->Remove(c.amount);
            break;
        // Covers '=', the remaining operation.
        default:
            cards->Set(c.amount);
            break;
    }

    EXPECT_EQ(cards->Get(), c.expected);
    // Holds in every case: either the preparing Set has obtained the currency already, or the
    // operation itself does, even with an amount of 0.
    EXPECT_TRUE(cards->obtained());
    EXPECT_EQ(journal->lines, c.events);
    Lines expectedOnInstance;
    // Cuts the journal line at its first space and adds the id, which gives the listener's shorter
    // form: "changed cards 0 5 5" becomes "changed cards".
    for (const std::string& line : c.events)
        expectedOnInstance.push_back(line.substr(0, line.find(' ')) + " cards");
    EXPECT_EQ(onInstance, expectedOnInstance);
    // The list holds ISavedData pointers, so the currency's saved record is cast to that interface
    // before it is searched for by address.
    auto dirty = world->serializer->dirtyData();
    EXPECT_TRUE(std::find(dirty.begin(), dirty.end(),
                          std::dynamic_pointer_cast<ISavedData>(cards->currencySavedData())) != dirty.end())
        << "the change is saved";

    // The listener is a local object and the event manager lives on until TearDown, so both
    // subscriptions end here, before the pointer to it would dangle. The delegate is built again
    // from the same object and method, with the same instance filter as when subscribing.
    world->events->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(&listener, &InstanceListener::OnChanged),
                                                     EventInstance(cards));
    world->events->Unsubscribe<CurrencyObtainedEvent>(Engine::MakeDelegate(&listener, &InstanceListener::OnObtained),
                                                      EventInstance(cards));
}

// Marks a currency that has not been touched. Zero could not serve for this, because Set(0) would
// be a real change that obtains the currency. The refusal cases also use it as a plain NaN amount.
const double NEW = std::numeric_limits<double>::quiet_NaN();

// Cases without a start amount expect a second event, since their first change also obtains the
// currency. Those with one were obtained by the preparing Set and expect a single line. Removing
// 10 from 4 gives "4 -6 -10", and setting 3 over 10 gives "10 3 -7": the last number is the signed
// difference. Removing 0 reports "-0" because the difference is the negated amount. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyAmountTest,
    ::testing::Values(AmountCase{"AddToANewCurrency", NEW, '+', 5, 5, {"changed cards 0 5 5", "obtained cards"}},
                      AmountCase{"RemoveBelowZeroIsAllowed", 4, '-', 10, -6, {"changed cards 4 -6 -10"}},
                      AmountCase{"AddZeroStillObtains", NEW, '+', 0, 0, {"changed cards 0 0 0", "obtained cards"}},
                      AmountCase{"RemoveZeroStillObtains", NEW, '-', 0, 0, {"changed cards 0 0 -0", "obtained cards"}},
                      AmountCase{"SetGivesTheDifference", 10, '=', 3, 3, {"changed cards 10 3 -7"}},
                      AmountCase{
                          "SetOnANewCurrency", NEW, '=', 2.5, 2.5, {"changed cards 0 2.5 2.5", "obtained cards"}}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.name); });

// Has no expected amount: whatever the currency held before the operation must still be there
// afterwards.
struct RefusedCase {
    const char* name;
    double start;
    char operation;
    double amount;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CurrencyRefusalTest : public CurrencyTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CurrencyRefusalTest, ANonFiniteAmountIsLoggedAndChangesNothing) {
    const RefusedCase& c = GetParam();
    std::shared_ptr<ICurrency> cards = Currency("cards");
    if (!std::isnan(c.start))
        cards->Set(c.start);
    // Writes out what the preparing Set left pending. The list of dirty records is then empty, and
    // an entry found in it later could come only from the refused operation.
    world->savedData->SerializeSavedData();
    // Both values are read after the preparing Set, so the same checks serve a new currency (not
    // obtained, amount 0) and one that already holds an amount.
    const bool wasObtained = cards->obtained();
    const double before = cards->Get();
    journal->lines.clear();
    log->lines.clear();

    switch (c.operation) {
        case '+':
            cards->Add(c.amount);
            break;
        case '-':
            cards->Remove(c.amount);
            break;
        default:
            cards->Set(c.amount);
            break;
    }

    EXPECT_EQ(cards->Get(), before);
    EXPECT_EQ(cards->obtained(), wasObtained);
    EXPECT_EQ(journal->lines, Lines{});
    // A refusal must leave the record out of the write queue, not just restore its amount.
    EXPECT_TRUE(world->serializer->dirtyData().empty()) << "nothing to store";
    // Stops the test when nothing was logged, so the failure message of the next check does not
    // call front() on an empty log.
    ASSERT_EQ(log->CountExceptions(), 1u);
    EXPECT_TRUE(log->Contains("Currency <b>cards</b> refused to")) << log->lines.front();

    // Through the manager too, validation included.
    log->lines.clear();
    // This call adds whatever the case's operation was, so a case for Remove or Set also tries its
    // amount as an addition. BIG is refused here once more, because the currency still holds BIG
    // from the start.
    world->currencies->AddCurrencyAmount("cards", c.amount);
    EXPECT_EQ(cards->Get(), before);
    EXPECT_EQ(log->CountExceptions(), 1u);
}

const double INF = std::numeric_limits<double>::infinity();
// The largest finite double. Adding it to itself overflows to infinity, so this case has a finite
// amount and a result that is not finite.
const double BIG = std::numeric_limits<double>::max();

// Five cases pass an amount that is itself NaN or infinite. The last passes a finite one, so a
// check of the argument alone would let it through; the sum has to be checked as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyRefusalTest,
    ::testing::Values(RefusedCase{"AddNaN", NEW, '+', NEW}, RefusedCase{"AddInfinity", 3, '+', INF},
                      RefusedCase{"RemoveInfinity", 3, '-', INF}, RefusedCase{"SetMinusInfinity", NEW, '=', -INF},
                      RefusedCase{"SetNaN", 3, '=', NEW}, RefusedCase{"AddOverflowsToInfinity", BIG, '+', BIG}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(CurrencyTest, AmountsByIdGoThroughTheFoundCurrencyAndUnknownIdsAreLoggedWithNeutralAnswers) {
    world->currencies->AddCurrencyAmount("coins", 120);
    // Removal reports a negative difference: 120 less 20 leaves 100 with -20. Setting 7 over 100
    // then reports -93.
    world->currencies->RemoveCurrencyAmount("coins", 20);
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), 100);
    world->currencies->SetCurrencyAmount("coins", 7);
    EXPECT_EQ(Currency("coins")->Get(), 7);
    EXPECT_EQ(journal->Only("changed"),
              (Lines{"changed coins 0 120 120", "changed coins 120 100 -20", "changed coins 100 7 -93"}));

    struct HasCase {
        const char* id;
        double amount;
        bool expected;
    };
    // The comparison includes equality: with 7 coins, 7 is covered and 7.0001 is not. An untouched
    // currency covers an amount of 0.
    for (const HasCase& c : {HasCase{"coins", 0, true}, HasCase{"coins", 7, true}, HasCase{"coins", 7.0001, false},
                             HasCase{"leaves", 0, true}})
        EXPECT_EQ(world->currencies->HasCurrencyAmount(c.id, c.amount), c.expected) << c.id << " " << c.amount;
    EXPECT_EQ(log->CountExceptions(), 0u);

    // The answer is false although 7 coins exceed -1. A negative amount is rejected as an argument
    // before it can count as covered.
    EXPECT_FALSE(world->currencies->HasCurrencyAmount("coins", -1));
    EXPECT_EQ(log->Count("Exception: Negative value of -1 passed to CurrencyManager.HasCurrencyAmount. Amount must be "
                         "a positive value."),
              1u);

    log->lines.clear();
    journal->lines.clear();
    EXPECT_EQ(world->currencies->GetCurrency("nope"), nullptr);
    EXPECT_EQ(world->currencies->GetCurrencyAmount("nope"), 0);
    // An unknown currency does not cover even 0, although its amount reads as 0 in the line above.
    EXPECT_FALSE(world->currencies->HasCurrencyAmount("nope", 0));
    world->currencies->AddCurrencyAmount("nope", 5);
    world->currencies->RemoveCurrencyAmount("nope", 5);
    world->currencies->SetCurrencyAmount("nope", 5);
    EXPECT_EQ(world->currencies->GetCurrency<IUpgradeableCurrency>("nope"), nullptr);
    // One entry for each of the seven calls since the log was cleared, the typed lookup included.
    // None of them is silent, and none dispatches an event.
    EXPECT_EQ(log->Count("Exception: Currency id: nope not found"), 7u);
    EXPECT_EQ(journal->lines, Lines{});
}

// A manager whose validation doubles additions and halves removals.
class ValidatingManager : public CurrencyManager {
public:
    using CurrencyManager::CurrencyManager;
    // The two hooks use different factors, so the resulting amount shows which of them ran.
    double ValidateAddCurrencyAmount(const std::string&, double amount) override { return amount * 2; }
    double ValidateRemoveCurrencyAmount(const std::string&, double amount) override { return amount / 2; }
};
ENGINE_CLASS(ValidatingManager, CurrencyManager);

TEST_F(CurrencyTest, AddAndRemoveUseTheValidatedAmountWhileSetDoesNot) {
    // A second manager on the world's own services. It is given the same coins object that the
    // world's manager holds, so the fixture's lookup sees the amounts it changes.
    auto manager = std::make_shared<ValidatingManager>(world->events, world->loader, world->tags);
    manager->Load({});
    manager->RegisterCurrencies({Currency("coins")});
    // Traced through the hooks: adding 10 is doubled to 20, removing 10 is halved to 5 and leaves
    // 15, and setting 10 gives exactly 10.
    manager->AddCurrencyAmount("coins", 10);
    EXPECT_EQ(Currency("coins")->Get(), 20);
    manager->RemoveCurrencyAmount("coins", 10);
    EXPECT_EQ(Currency("coins")->Get(), 15);
    manager->SetCurrencyAmount("coins", 10);
    EXPECT_EQ(Currency("coins")->Get(), 10);
    // Cleaned up while the world's services it was built on still exist.
    manager->Cleanup();
}

TEST_F(CurrencyTest, LookupsByTagAvailabilityAndPredicate) {
    EXPECT_EQ(Ids(world->currencies->GetCurrenciesWithTag("fire")), (Lines{"cards", "ember"}));
    EXPECT_EQ(Ids(world->currencies->GetCurrenciesWithTag("rare")), (Lines{"cards"})) << "a rarity is a tag";
    // Every listed tag has to be present: cards carries "fire" but lacks the character tag, so
    // only ember is left.
    EXPECT_EQ(Ids(world->currencies->GetCurrenciesWithAllTags({"shrd_tag_character", "fire"})), (Lines{"ember"}));
    EXPECT_EQ(Ids(world->currencies->GetCurrenciesWithAnyTag({"shrd_tag_currency_game", "shrd_tag_currency_soft"})),
              (Lines{"coins", "leaves"}));
    // A tag that no currency carries gives an empty list.
    EXPECT_EQ(Ids(world->currencies->GetCurrenciesWithAllTags({"no_such_tag"})), Lines{});

    EXPECT_EQ(Ids(world->currencies->GetAllCurrenciesWithAvailability(false)), (Lines{"cards", "relic", "frost"}));
    // Empties the list of dirty records, so the single entry checked further down can come only
    // from the change of availability.
    world->savedData->SerializeSavedData();
    // The event is taken from the event manager, filled in and dispatched. The currency is not
    // called directly, so the change has to reach it through its subscription.
    auto toggle = world->events->Get<ToggleAvailablePlayerEvent>();
    toggle->Initialize(Currency("cards"), true);
    world->events->Dispatch(toggle);
    EXPECT_TRUE(Currency("cards")->available());
    EXPECT_FALSE(Currency("cards")->obtained()) << "availability is not an amount";
    EXPECT_EQ(Ids(world->currencies->GetAllCurrenciesWithAvailability(false)), (Lines{"relic", "frost"}));
    // Checked with ASSERT because the next line indexes the list.
    ASSERT_EQ(world->serializer->dirtyData().size(), 1u);
    EXPECT_EQ(world->serializer->dirtyData()[0],
              std::dynamic_pointer_cast<ISavedData>(Currency("cards")->currencySavedData()));

    // Frost is still unavailable at this point and takes the amount all the same: availability
    // does not block changes to a currency. Ember gets nothing, so the predicate has one match and
    // one miss.
    world->currencies->AddCurrencyAmount("frost", 1);
    // The predicate receives the upgradeable interface, so plain currencies are left out before it
    // is asked.
    auto obtained = world->currencies->GetAllCurrencies<IUpgradeableCurrency>(
        [](const IUpgradeableCurrency& currency) { return currency.obtained(); });
    ASSERT_EQ(obtained.size(), 1u);
    EXPECT_EQ(obtained[0]->staticDataId(), "frost");
    EXPECT_EQ(world->currencies->GetAllCurrencies<IUpgradeableCurrency>().size(), 2u);

    EXPECT_NE(world->currencies->GetCurrency<IUpgradeableCurrency>("ember"), nullptr);
    // Here the id is found but the type does not fit. The result is null as for an unknown id, yet
    // the log names the failed cast instead.
    EXPECT_EQ(world->currencies->GetCurrency<IUpgradeableCurrency>("coins"), nullptr);
    EXPECT_EQ(log->Count("Exception: Cannot cast from source type: Currency to return type: IUpgradeableCurrency"), 1u);

    // These two members of a currency throw. Lookups by tag go through the manager, as above.
    EXPECT_THROW(Currency("cards")->ContainsTag("fire"), NotImplementedException);
    EXPECT_THROW(Currency("cards")->ContainsTagIn({"fire"}), NotImplementedException);
}

TEST_F(CurrencyTest, TheExchangeValueFallsBackToTheRarityAndAMissingOneIsLoggedButReturned) {
    struct ExchangeCase {
        const char* id;
        double expected;
        bool logged;
    };
    for (const ExchangeCase& c : {ExchangeCase{"gems", 10, false}, ExchangeCase{"cards", 2.5, false},
                                  ExchangeCase{"ember", 1, false}, ExchangeCase{"relic", 0, true}}) {
        // Cleared for each case, so a count of 0 or 1 belongs to that currency alone.
        log->lines.clear();
        EXPECT_EQ(Currency(c.id)->GetExchangeValue(), c.expected) << c.id;
        EXPECT_EQ(log->Count("Exception: Exchange value must greater than 0, currently 0"), c.logged ? 1u : 0u) << c.id;
    }
}

TEST_F(CurrencyTest, ASecondCurrencyWithTheSameIdReplacesTheFirstInPlace) {
    std::shared_ptr<ICurrency> original = Currency("leaves");
    // The replacement shares the original's record and saved record, so the two differ only as
    // objects.
    CurrencyParameters parameters;
    parameters.instanceId = "leaves";
    parameters.currencyData = original->currencyData();
    parameters.currencySavedData = original->currencySavedData();
    parameters.eventManager = world->events;
    // The class name is qualified because the fixture's helper hides it. The parameters are not
    // used again and can be moved.
    auto replacement = std::make_shared<Ticwork::Currency>(std::move(parameters));
    world->currencies->RegisterCurrency(replacement);

    EXPECT_EQ(Currency("leaves"), replacement);
    // Leaves keeps its second place. Removing it and adding it at the end would change the order
    // the manager reports.
    EXPECT_EQ(Ids(world->currencies->GetAllCurrencies()),
              (Lines{"coins", "leaves", "gems", "cards", "relic", "ember", "frost"}));
}

TEST_F(CurrencyTest, ClearingTheContentEmptiesTheLookupsAndTheSavedAmountsComeBackWithTheNextContentSet) {
    world->currencies->AddCurrencyAmount("coins", 40);
    world->ClearContent();
    EXPECT_TRUE(world->currencies->GetAllCurrencies().empty());
    EXPECT_TRUE(world->currencies->GetAllUpgradeableCurrencies().empty());
    EXPECT_EQ(world->currencies->GetUpgradeableCurrency("ember"), nullptr);
    // The two list calls on an empty manager log nothing; the lookup by id does.
    EXPECT_EQ(log->Count("Exception: Currency id: ember not found"), 1u);

    // The database is loaded again between clearing a content and setting the next one, the order
    // that the restart test below follows too.
    ASSERT_EQ(world->LoadDatabase(), Lines{});
    world->SetContent("main");
    EXPECT_EQ(world->currencies->GetAllCurrencies().size(), 7u);
    // The test has not flushed the saved data itself, so the 40 must survive the clearing and the
    // reload without an explicit save.
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), 40);
}

TEST_F(CurrencyTest, SavedRecordsAreFlushedAsJsonAndReadBackAfterARestart) {
    world->currencies->AddCurrencyAmount("coins", 12.5);
    world->currencies->AddCurrencyAmount("gems", 3);
    // Writes the changed records, one file per saved id: coins goes into the file of the "main"
    // content, gems into one without a content prefix.
    world->savedData->SerializeSavedData();
    EXPECT_TRUE(fs::exists(folder / "main_coins.json"));
    EXPECT_TRUE(fs::exists(folder / "gems.json"));
    EXPECT_FALSE(fs::exists(folder / "main_leaves.json")) << "untouched records are not written";

    // The same order as in TearDown, the journal before the world whose events it listens to.
    journal.reset();
    world.reset();
    // The new world shares nothing with the old one but the folder, so the amounts checked below
    // have to come from the files.
    world = std::make_unique<EconomyWorld>(folder);
    ASSERT_EQ(world->LoadDatabase(), Lines{});
    world->SetContent("main");
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), 12.5);
    EXPECT_TRUE(Currency("coins")->obtained());
    EXPECT_EQ(world->currencies->GetCurrencyAmount("gems"), 3);

    // Another content has its own content-specific records, and shares the others.
    world->ClearContent();
    ASSERT_EQ(world->LoadDatabase(), Lines{});
    // Coins is now looked up under the new content's id, where nothing has been saved, and starts
    // at 0. Gems is saved under its plain id and keeps its 3.
    world->SetContent("event_1");
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), 0);
    EXPECT_EQ(world->currencies->GetCurrencyAmount("gems"), 3);
}

// The game layer's answers, from tables.
class TagCategories : public ICurrencyTagCategories {
public:
    int32_t GetTagFromCurrencyId(const std::string& currencyId) const override {
        static const std::map<std::string, int32_t> categories = {
            {"coins", GAME_CURRENCY}, {"leaves", SOFT_CURRENCY}, {"gems", HARD_CURRENCY}};
        auto found = categories.find(currencyId);
        // Ids outside the table, such as "relic", belong to no main category, which sends the
        // naming on to the localization terms.
        return found == categories.end() ? NONE : found->second;
    }
};
ENGINE_CLASS(TagCategories, ICurrencyTagCategories);

class AssetData : public ICurrencyAssetData {
public:
    std::string GameCurrencyName() const override { return "GOLD"; }
    std::string SoftCurrencyName() const override { return "FEATHERS"; }
};
ENGINE_CLASS(AssetData, ICurrencyAssetData);

class Presentation : public ICurrencyPresentation {
public:
    std::shared_ptr<ICurrencyAssetData> activeCurrencyAssetData() const override { return active; }
    // Public so that a test can swap the asset data or set it to null while the manager keeps the
    // same presentation object.
    std::shared_ptr<ICurrencyAssetData> active = std::make_shared<AssetData>();
};
ENGINE_CLASS(Presentation, ICurrencyPresentation);

class Terms : public ILocalizationTerms {
public:
    // Notes each request before looking it up, so the test can check which names were asked for
    // and with which flag. A missing term comes back as its own key.
    std::string Get(const std::string& key, bool fixRTL) const override {
        asked.push_back(key + (fixRTL ? " rtl" : ""));
        // The accented literal is split because a hex escape takes in every hex digit that follows
        // it: without the break, the "c" of "clat" would be read as part of the escape.
        static const std::map<std::string, std::string> terms = {{"coins", "Coins"},
                                                                 {"gems",
                                                                  "Gemmes \xC3\xA9"
                                                                  "clat\xC3\xA9" /* "Gemmes éclaté" */},
                                                                 {"cards", "Cards"}};
        auto found = terms.find(key);
        return found == terms.end() ? key : found->second;
    }
    // Mutable because Get is const and still has to record the request.
    mutable std::vector<std::string> asked;
};
ENGINE_CLASS(Terms, ILocalizationTerms);

TEST_F(CurrencyTest, LocalizeCurrencyNamesTheMainCurrenciesFromThePresentationDataAndTheRestByTerm) {
    auto presentation = std::make_shared<Presentation>();
    auto terms = std::make_shared<Terms>();
    struct NameCase {
        const char* setup;
        const char* id;
        const char* expected;
    };
    // With everything set, coins and leaves take their names from the asset data, while gems goes
    // to the terms although it has a category. Relic has no category and no term, so its id is
    // returned. Without asset data coins falls back to its term, and without categories leaves
    // goes to the terms, where it has none. With nothing set, the id itself remains.
    const NameCase cases[] = {
        {"all", "coins", "GOLD"},
        {"all", "leaves", "FEATHERS"},
        {"all", "gems",
         "Gemmes \xC3\xA9"
         "clat\xC3\xA9"},
        {"all", "relic", "relic"},
        {"no presentation", "coins", "Coins"},
        {"no categories", "leaves", "leaves"},
        {"nothing", "coins", "coins"},
    };
    for (const NameCase& c : cases) {
        const std::string setup = c.setup;
        // All three contracts are set again in each round, so no case depends on what the one
        // before it left behind.
        world->currencies->SetCurrencyTagCategories(
            setup == "all" || setup == "no presentation" ? std::make_shared<TagCategories>() : nullptr);
        // "no presentation" keeps the presentation object and takes away its asset data, whereas
        // "nothing" removes the object itself.
        presentation->active = setup == "no presentation" ? nullptr : std::make_shared<AssetData>();
        world->currencies->SetCurrencyPresentation(setup == "nothing" ? nullptr : presentation);
        world->currencies->SetLocalizationTerms(setup == "nothing" ? nullptr : terms);
        EXPECT_EQ(world->currencies->LocalizeCurrency(c.id), c.expected) << c.setup << " " << c.id;
    }
    // Four requests for seven cases: the two names from the asset data need no term, and the last
    // case has no term contract to ask.
    EXPECT_EQ(terms->asked, (Lines{"gems rtl", "relic rtl", "coins rtl", "leaves rtl"}))
        << "terms are asked for with right-to-left fixing";
}

// Without a term contract set, names come from the game's term data.
TEST_F(CurrencyTest, WithoutATermContractNamesComeFromTheTermData) {
    // The localization manager is one instance for the whole process. The guard empties it before
    // loading its terms and again on leaving the test, even after an early exit, so no terms reach
    // other tests.
    struct TermData {
        TermData() {
            Engine::LocalizationManager::Instance().Clear();
            Engine::LocalizationManager::Instance().LoadFromJsonText(
                R"({"languages": [{"code": "en", "name": "English"}],
                    "terms": {"gems": {"en": "Gems"}, "relic": {"en": "Old relic"}}})",
                "currency-terms.json");
        }
        ~TermData() { Engine::LocalizationManager::Instance().Clear(); }
    } termData;
    world->currencies->SetCurrencyTagCategories(std::make_shared<TagCategories>());
    // Null selects the term data as the source of names.
    world->currencies->SetLocalizationTerms(nullptr);

    EXPECT_EQ(world->currencies->LocalizeCurrency("relic"), "Old relic");
    EXPECT_EQ(world->currencies->LocalizeCurrency("no_such_term"), "no_such_term");
    // The replacement finds the currency that carries the tag, takes its name and puts it in upper
    // case: the term "Gems" becomes "GEMS".
    EXPECT_EQ(world->currencies->ReplaceTagWithCurrency("Buy shrd_tag_currency_hard"), "Buy GEMS");
}

TEST_F(CurrencyTest, ReplaceTagWithCurrencyReplacesEveryOccurrenceOfTheThreeCurrencyTags) {
    world->currencies->SetCurrencyTagCategories(std::make_shared<TagCategories>());
    auto presentation = std::make_shared<Presentation>();
    world->currencies->SetCurrencyPresentation(presentation);
    world->currencies->SetLocalizationTerms(std::make_shared<Terms>());
    // Captures the engine's log, which is separate from the fixture's recorder. The warning about
    // missing presentation data goes to the recorder, the message about an unmatched tag to this
    // one.
    EngineLogCapture engineLog;

    struct ReplaceCase {
        const char* text;
        const char* expected;
    };
    // Covers a text without tags, a repeated tag, a tag followed directly by punctuation and two
    // tags with nothing between them. The gems name shows that accented letters are put in upper
    // case too.
    for (const ReplaceCase& c : {
             ReplaceCase{"No tags here.", "No tags here."},
             ReplaceCase{"Spend shrd_tag_currency_game, earn shrd_tag_currency_game.", "Spend GOLD, earn GOLD."},
             ReplaceCase{"shrd_tag_currency_soft!", "FEATHERS!"},
             ReplaceCase{"Buy shrd_tag_currency_hard",
                         "Buy GEMMES \xC3\x89"
                         "CLAT\xC3\x89"},
             ReplaceCase{"shrd_tag_currency_hardshrd_tag_currency_game",
                         "GEMMES \xC3\x89"
                         "CLAT\xC3\x89"
                         "GOLD"},
         })
        EXPECT_EQ(world->currencies->ReplaceTagWithCurrency(c.text), c.expected) << c.text;
    EXPECT_TRUE(engineLog.lines.empty());

    // Between a content's clear and the next initialisation there is no presentation data.
    presentation->active = nullptr;
    // Without asset data there is no name for the game currency, so the tag stays in the text and
    // a warning is logged.
    EXPECT_EQ(world->currencies->ReplaceTagWithCurrency("Earn shrd_tag_currency_game"), "Earn shrd_tag_currency_game");
    EXPECT_TRUE(
        log->Contains("Warning: No currency presentation data is active: the tag <b>shrd_tag_currency_game</b>"));

    // No currency carries the tag: the engine log says so and the text stays.
    world->ClearContent();
    // The asset data is back, so the cleared currencies are the one remaining reason why the tag
    // cannot be replaced.
    presentation->active = std::make_shared<AssetData>();
    EXPECT_EQ(world->currencies->ReplaceTagWithCurrency("Earn shrd_tag_currency_soft"), "Earn shrd_tag_currency_soft");
    EXPECT_TRUE(engineLog.Contains("Failed to find any currencies with tag [shrd_tag_currency_soft]."));
}

} // namespace CurrencyTest
