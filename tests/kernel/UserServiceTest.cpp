/*
 * Checks how the user service creates, loads, repairs and saves the player's record. The service
 * works on an in-memory store that logs each write, so the tests read the outcome from the number,
 * order and content of those writes. InitializeUser either takes over the stored text or builds a
 * new record, which then gets its first unit and level from the database tables and the store's
 * products. Text that can't be read must be copied to a file before a new record may replace it.
 * The last fixture lets the container supply the services that the other tests set by hand.
 */
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/UserService.h"

#include "engine/io/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace UserServiceTest {

using namespace Brasswick::Core;
using Cindervale::CindervaleUserService;
using Cindervale::DragonUserData;
using Json = Engine::Json::Value;

class FakeStore : public IArcadeStoreProducts {
public:
    // Both lists start empty, so a test that adds no products gets a new record without a starting
    // unit or level.
    std::vector<Product> units, levels;
    std::vector<Product> UnitProducts() const override { return units; }
    std::vector<Product> LevelProducts() const override { return levels; }
};
ENGINE_CLASS(FakeStore, IArcadeStoreProducts);

// An engine component, as the gameplay service is.
class FakeGameplay : public Engine::ComponentImpl<FakeGameplay, BaseBehaviour>, public IActiveGameplayParams {
public:
    std::vector<Commander> commanders;
    std::vector<Commander> ActiveCommanders() const override { return commanders; }
    void SetCommanderControlType(size_t index, int32_t controlType) override {
        // An index past the end throws rather than growing the list.
        commanders.at(index).controlType = controlType;
    }
};
ENGINE_CLASS(FakeGameplay, BaseBehaviour, IActiveGameplayParams);

// The 26 keys of a saved record in the order they are compared. A field added to the record or
// moved within it has to be changed here too.
const std::vector<std::string> UserRecordKeys = {
    "GUID", "Name", "AvailableUnits", "SelectedUnits", "AvailableLevels", "SelectedLevel", "LevelCompletionData",
    "EventFTUEsShown", "CompletedFTUESteps", "ActiveFTUEStep", "PurchaseMaxCustomers", "Rated",
    "DownloadAssetBundles", "FirstTimeDownloadingBundles", "HasReachedEndGame", "AcceptedTermsAndPrivacy",
    "OldAchievementsCollected", "AdsWatchedLifetime", "AdvanceDayPending", "AscensionGemBonusPaid", "AscensionGemBonus",
    "LockState", "ActivatedPromoConditions",
    "EventLoadFtueShown", "AdRewardContentSaveData", "TradeContentSaveData"};

std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    // Keeps the object's own iteration order, so comparing the result also checks the order of the
    // keys.
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

Json Parse(const std::string& text) {
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(text);
    // ASSERT can't be used in a function that returns a value. A parse error is recorded as a
    // failure, and the calling test goes on with the value it gets.
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.value;
}

std::shared_ptr<DataReference> Ref(const std::string& guid) {
    auto reference = std::make_shared<DataReference>();
    reference->ReferenceGUID = guid;
    return reference;
}

class UserServiceTest : public ::testing::Test {
protected:
    // The log listener comes first, so errors raised during the rest of the setup are collected as
    // well.
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level == Engine::LogLevel::Error)
                _errors.push_back(text);
        });
        Wire(_service);
        // Unreadable records are kept aside in the persistent data folder.
        static int counter = 0;
        // Process id and counter together give each test its own folder, even when several test
        // processes run at once.
        _folder = std::filesystem::temp_directory_path() /
                  ("cindervale-user-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_folder);
        Engine::Paths::SetPersistentDataPath(_folder);
    }
    void TearDown() override {
        // Hook, data path and stderr switch are global. They are reset here so that a test that
        // stopped halfway doesn't affect the next one.
        Engine::Files::SetFaultHook({});
        Engine::Paths::SetPersistentDataPath({});
        // With an error code passed in, a folder that can't be deleted doesn't throw out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
    }
    std::optional<std::string> KeptAside(const std::string& name) const {
        // The result is optional, so a missing file can be told apart from one with the wrong
        // text.
        return Engine::Files::ReadAllText(_folder / name);
    }

    void Wire(UserService& service) {
        // Services wired here share one store, so a second service reads what the first one saved.
        service.SetBackendClientService(_store);
        service.SetDatabaseService(_database);
        service.SetStoreService(_products);
        service.SetGameplayService(Engine::Ref<IActiveGameplayParams>(_gameplay, *_gameplay));
    }
    std::shared_ptr<Objects::UnitBaseData> AddUnit(const std::string& guid) {
        auto unit = std::make_shared<Objects::UnitBaseData>();
        unit->GUID = guid;
        // The order of these calls is the order of the table, which decides between units of equal
        // price.
        _database->Units->AddObject(guid, unit);
        return unit;
    }
    std::shared_ptr<Objects::LevelBaseData> AddLevel(const std::string& guid) {
        auto level = std::make_shared<Objects::LevelBaseData>();
        level->GUID = guid;
        _database->Levels->AddObject(guid, level);
        return level;
    }
    Json Stored() const { return Parse(_store->StoredValue("UserData").value_or("")); }
    // Indexes count writes from the start of the test; an index past the last write throws.
    Json Written(std::size_t index) const { return Parse(_store->Writes().at(index).value); }
    // What the composition root does after InitializeUser on every start.
    void AcceptTerms() {
        // Saves at most once: when the flag is already set, or there is no record, nothing is
        // written.
        auto record = _service.DragonUserData();
        if (record && !record->AcceptedTermsAndPrivacy) {
            record->AcceptedTermsAndPrivacy = true;
            _service.SaveUser();
        }
    }

    std::shared_ptr<InMemoryUserDataStore> _store = std::make_shared<InMemoryUserDataStore>();
    std::shared_ptr<DatabaseService> _database = std::make_shared<DatabaseService>();
    std::shared_ptr<FakeStore> _products = std::make_shared<FakeStore>();
    // Owns the fake component. It must be declared before the pointer below, whose initial value
    // is taken from it.
    std::unique_ptr<Engine::GameObject> _gameplayObject = Engine::GameObject::CreateDetached("Gameplay");
    FakeGameplay* _gameplay = _gameplayObject->AddComponent<FakeGameplay>();
    CindervaleUserService _service;
    std::vector<std::string> _errors;
    int _logId = 0;
    std::filesystem::path _folder;
};

TEST_F(UserServiceTest, FirstStartCreatesARecordThatIsSavedTwiceWithEveryKey) {
    _service.InitializeUser();

    // One save follows the unit step and one the level step, even though neither finds anything to
    // add here.
    ASSERT_EQ(_store->Writes().size(), 2u);
    for (const InMemoryUserDataStore::Write& write : _store->Writes()) {
        EXPECT_EQ(write.key, "UserData");
        EXPECT_FALSE(write.compressed);
    }
    Json first = Written(0);
    EXPECT_EQ(KeysOf(first), UserRecordKeys);
    EXPECT_TRUE(Engine::Guid::IsValidText(first["GUID"].get<std::string>()));
    // The length of a GUID in plain form: 32 digits and four hyphens.
    EXPECT_EQ(first["GUID"].get<std::string>().size(), 36u);
    EXPECT_EQ(first["AvailableUnits"], Json::array());
    EXPECT_EQ(first["SelectedUnits"], Json::array());
    EXPECT_TRUE(first["SelectedLevel"].is_null());
    EXPECT_EQ(first["CompletedFTUESteps"], Json::array());
    EXPECT_EQ(first["ActiveFTUEStep"], -1);
    EXPECT_EQ(first["LockState"], 0);
    EXPECT_EQ(first["AdsWatchedLifetime"], 0);
    EXPECT_EQ(first["AcceptedTermsAndPrivacy"], false);
    // Both saves belong to the same record; the second doesn't create another GUID.
    EXPECT_EQ(Written(1)["GUID"], first["GUID"]);
    EXPECT_EQ(KeysOf(Written(1)), UserRecordKeys);
    EXPECT_EQ(_store->DirtyKeys().count("UserData"), 1u);

    AcceptTerms();
    ASSERT_EQ(_store->Writes().size(), 3u);
    EXPECT_EQ(Stored()["AcceptedTermsAndPrivacy"], true);
    EXPECT_TRUE(_errors.empty());
}

// With no products to choose from, both lists stay empty after the repair. Each further call
// therefore finds them empty again and saves twice more.
TEST_F(UserServiceTest, EveryStartUpWithEmptyStoreListsRepairsAndSavesTwice) {
    _service.InitializeUser();
    AcceptTerms();
    const std::size_t before = _store->Writes().size();

    _service.AddInitialValues();
    ASSERT_EQ(_store->Writes().size(), before + 2);
    EXPECT_EQ(Stored()["AvailableUnits"], Json::array());
    EXPECT_EQ(Stored()["AvailableLevels"], Json::array());
}

TEST_F(UserServiceTest, AStoredRecordIsLoadedWithoutSaving) {
    // Holds one key that the record doesn't know and lacks others, such as AvailableLevels.
    _store->SetStoredValue("UserData", R"({"GUID":"0b7d3c58-4f6e-4d2a-9c1b-5e8f7a6d4c3b","Name":"p",
        "AvailableUnits":[{"ReferenceGUID":"u1"}],"CompletedFTUESteps":[0,41,94],"ActiveFTUEStep":62,
        "AcceptedTermsAndPrivacy":true,"AdvanceDayPending":true,"LockState":6,"EventLoadFtueShown":["winter"],
        "TradeContentSaveData":[{"Name":"merchant","Amount":3}],"SomethingNew":{"x":1}})");

    _service.InitializeUser();

    // The levels are missing, yet loading alone writes nothing; filling an empty list is left to
    // AddInitialValues.
    EXPECT_TRUE(_store->Writes().empty());
    auto record = _service.DragonUserData();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GUID, "0b7d3c58-4f6e-4d2a-9c1b-5e8f7a6d4c3b");
    ASSERT_EQ(record->AvailableUnits.size(), 1u);
    EXPECT_EQ(record->AvailableUnits[0]->ReferenceGUID, "u1");
    using Step = Cindervale::FTUEType::eType;
    // The stored numbers map to steps: 41 is FirstTimeEvent, 94 is tag_093 and 62 is Door_NIS_01.
    // DayOneOutro isn't among the stored 0, 41 and 94.
    EXPECT_TRUE(record->CompletedFTUEStep(Step::FirstTimeEvent));
    EXPECT_TRUE(record->CompletedFTUEStep(Step::tag_093));
    EXPECT_FALSE(record->CompletedFTUEStep(Step::DayOneOutro));
    EXPECT_EQ(record->ActiveFTUEStep, Step::Door_NIS_01);
    EXPECT_TRUE(record->AdvanceDayPending);
    EXPECT_EQ(record->LockState, 6);
    EXPECT_EQ(record->EventLoadFtueShown, std::vector<std::string>{"winter"});
    // Keys the text lacks keep their creation values.
    ASSERT_EQ(record->TradeContentSaveData.size(), 1u);
    const auto& merchant = *record->TradeContentSaveData[0];
    EXPECT_EQ(merchant.Name, "merchant");
    EXPECT_EQ(merchant.Amount, 3);
    // Active, the timestamp and the position weren't in the text. They come from the defaults of a
    // new entry, which are not all zero or false.
    EXPECT_TRUE(merchant.Active);
    EXPECT_FALSE(merchant.AllowedToTrigger);
    EXPECT_EQ(merchant.Timestamp, -1);
    EXPECT_EQ(merchant.PositionIndex, -1);
    EXPECT_TRUE(record->AdRewardContentSaveData.empty());

    // Saving writes the record back with every key.
    _service.SaveUser();
    // The comparison is exact, so the unknown key SomethingNew is gone after the save.
    EXPECT_EQ(KeysOf(Stored()), UserRecordKeys);
    EXPECT_EQ(Stored()["TradeContentSaveData"][0]["Amount"], 3);
}

// A null list and a null entry are both accepted as input. Of the three entries in AvailableUnits
// only the middle one remains, so code that walks the lists meets no null pointers.
TEST_F(UserServiceTest, NullListsAndNullEntriesReadAsEmptyListsAndAreDropped) {
    _store->SetStoredValue("UserData", R"({"GUID":"g","AvailableUnits":[null,{"ReferenceGUID":"u1"},null],
        "SelectedUnits":null,"AvailableLevels":null,"LevelCompletionData":[null,{"LevelGUID":"l","Score":2.5}],
        "EventFTUEsShown":null,"CompletedFTUESteps":null,"ActivatedPromoConditions":null,
        "EventLoadFtueShown":null,"AdRewardContentSaveData":[null],"TradeContentSaveData":null})");

    _service.InitializeUser();
    auto record = _service.DragonUserData();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->AvailableUnits.size(), 1u);
    EXPECT_EQ(record->AvailableUnits[0]->ReferenceGUID, "u1");
    EXPECT_TRUE(record->SelectedUnits.empty());
    EXPECT_TRUE(record->AvailableLevels.empty());
    ASSERT_EQ(record->LevelCompletionData.size(), 1u);
    EXPECT_EQ(record->LevelCompletionData[0]->Score, 2.5f);
    EXPECT_TRUE(record->EventFTUEsShown.empty());
    EXPECT_TRUE(record->CompletedFTUESteps.empty());
    EXPECT_TRUE(record->EventLoadFtueShown.empty());
    EXPECT_TRUE(record->AdRewardContentSaveData.empty());
    EXPECT_TRUE(record->TradeContentSaveData.empty());
    // The cleaned lists exist in memory only; the stored text stays as it was until the next save.
    EXPECT_TRUE(_store->Writes().empty());
}

TEST_F(UserServiceTest, AnOlderRecordWithoutTheGamesListsLoads) {
    _store->SetStoredValue("UserData", R"({"GUID":"old","AcceptedTermsAndPrivacy":true})");
    _service.InitializeUser();
    auto record = _service.DragonUserData();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GUID, "old");
    EXPECT_TRUE(record->TradeContentSaveData.empty());
    // A missing step reads as None, which is -1, and not as 0, which would mean DayOneIntro.
    EXPECT_EQ(record->ActiveFTUEStep, Cindervale::FTUEType::eType::None);
    EXPECT_TRUE(_store->Writes().empty());
}

struct UnreadableCase {
    const char* name;
    const char* text;
};

class UserServiceUnreadable : public UserServiceTest, public ::testing::WithParamInterface<UnreadableCase> {};

// The order matters: the old text is copied to a file first, and only then do the two saves of the
// new record replace it in the store.
TEST_P(UserServiceUnreadable, IsKeptAsideLoggedAndReplacedByANewRecord) {
    const std::string text = GetParam().text;
    _store->SetStoredValue("UserData", text);

    _service.InitializeUser();

    ASSERT_EQ(_errors.size(), 1u);
    // rfind with position 0 tests whether the message starts with this text. The check after it
    // requires the message to be longer, so the reason for the failure must follow.
    EXPECT_EQ(_errors[0].rfind("Unable to deserialize user data: " + text + ", error: ", 0), 0u) << _errors[0];
    EXPECT_GT(_errors[0].size(), ("Unable to deserialize user data: " + text + ", error: ").size());
    EXPECT_EQ(KeptAside("UserData.json.corrupt"), text) << "kept before the new record is saved over it";
    ASSERT_EQ(_store->Writes().size(), 2u);
    EXPECT_TRUE(Engine::Guid::IsValidText(Stored()["GUID"].get<std::string>()));
}

// Covers text that isn't valid JSON and valid JSON of the wrong shape: an array at the top, a
// string where a flag belongs, and a number where a reference belongs.
INSTANTIATE_TEST_SUITE_P(Texts, UserServiceUnreadable,
                         ::testing::Values(UnreadableCase{"Truncated", R"({"GUID":"g","Rated":)"},
                                           UnreadableCase{"NotAnObject", R"(["GUID"])"},
                                           UnreadableCase{"WrongType", R"({"GUID":"g","Rated":"yes"})"},
                                           UnreadableCase{"BadEntry", R"({"AvailableUnits":[5]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserServiceTest, EveryUnreadableRecordKeepsItsOwnCopyAndOnlyAnExcerptIsLogged) {
    const std::string huge = R"({"GUID":"g","Rated":"yes","Name":")" + std::string(50000, 'n') + R"("})";
    const std::vector<std::string> texts = {R"({"Rated":"no"})", huge};
    for (const auto& text : texts) {
        // A new service for each text, on the same store and data folder, stands for two starts of
        // the game that both find a bad record.
        CindervaleUserService service;
        Wire(service);
        _store->SetStoredValue("UserData", text);
        service.InitializeUser();
    }
    EXPECT_EQ(KeptAside("UserData.json.corrupt"), texts[0]);
    EXPECT_EQ(KeptAside("UserData.json.corrupt.2"), huge) << "the first copy is not written over";
    ASSERT_EQ(_errors.size(), 2u);
    // The start of the record is enough to recognise it; the message must stay under 1000
    // characters although the text has over 50000.
    EXPECT_EQ(_errors[1].rfind(R"(Unable to deserialize user data: {"GUID":"g","Rated":"yes","Name":"nnn)", 0), 0u);
    EXPECT_LT(_errors[1].size(), 1000u) << "never the whole text";
}

TEST_F(UserServiceTest, AnUnreadableRecordThatCannotBeKeptAsideIsNeverSavedOver) {
    const std::string text = R"({"GUID":"g","Rated":"yes"})";
    _store->SetStoredValue("UserData", text);
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const std::filesystem::path&) {
        // Fails the first step of writing a file, so no copy can be made, while other steps would
        // go through.
        return step == Engine::Files::WriteStep::Open ? Engine::Files::FaultAction::Fail
                                                      : Engine::Files::FaultAction::Proceed;
    });
    _service.InitializeUser();
    // File writes work again from here on, yet the service must still refuse to save: the stored
    // text is the sole copy of the player's data.
    Engine::Files::SetFaultHook({});

    ASSERT_TRUE(_service.DragonUserData()) << "the run goes on with a new record";
    // Both of these would normally write, one through SaveUser and the other on disposal. The
    // store must see neither.
    AcceptTerms();
    _service.Dispose();
    EXPECT_TRUE(_store->Writes().empty());
    EXPECT_EQ(_store->StoredValue("UserData"), text);
    ASSERT_FALSE(_errors.empty());
    EXPECT_NE(_errors[0].find("could not be kept aside"), std::string::npos) << _errors[0];
}

// The text null is valid JSON without a record in it. It leads to a new record, as on a first
// start, and isn't reported as an error.
TEST_F(UserServiceTest, TheStoredTextNullCountsAsNoRecord) {
    _store->SetStoredValue("UserData", "null");
    _service.InitializeUser();
    EXPECT_TRUE(_errors.empty());
    ASSERT_EQ(_store->Writes().size(), 2u);
    ASSERT_TRUE(_service.DragonUserData());
    EXPECT_TRUE(Engine::Guid::IsValidText(_service.UserData->GUID));
}

TEST_F(UserServiceTest, TheInitialUnitIsTheCheapestSoldUnitEarlierOnTies) {
    // In each case, table gives the order of the units in the database and products the offers of
    // the store.
    struct Case {
        const char* name;
        std::vector<std::string> table;
        std::vector<IArcadeStoreProducts::Product> products;
        std::vector<std::string> expected;
    } cases[] = {
        {"cheapest", {"a", "b", "c"}, {{"a", 30}, {"b", 20}, {"c", 25}}, {"b"}},
        {"tie keeps the earlier unit", {"a", "b", "c"}, {{"c", 5}, {"b", 5}}, {"b"}},
        {"the unit's first product decides", {"a", "b"}, {{"a", 50}, {"b", 40}, {"a", 1}}, {"b"}},
        {"unsold units are never chosen", {"a", "b"}, {{"x", 1}, {"b", 9}}, {"b"}},
        {"the maximum price is never chosen", {"a"}, {{"a", std::numeric_limits<int32_t>::max()}}, {}},
        {"no products", {"a", "b"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the units of the case before have to go.
        _database->Units->Clear();
        for (const std::string& guid : c.table)
            AddUnit(guid);
        _products->units = c.products;
        // Starts from a new record; a unit chosen in an earlier case would otherwise count as
        // owned and block the choice.
        _service.ResetUserData();
        std::vector<std::string> chosen;
        for (const auto& reference : _service.UserData->AvailableUnits)
            chosen.push_back(reference->ReferenceGUID);
        EXPECT_EQ(chosen, c.expected);
    }
}

TEST_F(UserServiceTest, TheInitialLevelStepUsesTheLevelTableAndLevelProducts) {
    AddLevel("level-1");
    AddLevel("level-2");
    _products->levels = {{"level-2", 3}, {"level-1", 4}};
    // Offers a level's GUID as a unit at the lowest price of all. Neither step may use it: the
    // level step reads level products, and the unit step finds no such unit.
    _products->units = {{"level-1", 1}};
    _service.InitializeUser();

    ASSERT_EQ(_service.UserData->AvailableLevels.size(), 1u);
    EXPECT_EQ(_service.UserData->AvailableLevels[0]->ReferenceGUID, "level-2");
    EXPECT_TRUE(_service.UserData->AvailableUnits.empty());
    // The first save (after the unit step) has no levels yet; the second has.
    EXPECT_EQ(Written(0)["AvailableLevels"], Json::array());
    EXPECT_EQ(Written(1)["AvailableLevels"][0]["ReferenceGUID"], "level-2");
}

TEST_F(UserServiceTest, AddInitialValuesLeavesOwnedListsAlone) {
    _store->SetStoredValue("UserData", R"({"GUID":"g","AvailableUnits":[{"ReferenceGUID":"u"}],
        "AvailableLevels":[{"ReferenceGUID":"l"}]})");
    _service.InitializeUser();
    _service.AddInitialValues();
    // Both lists have an entry, so there is nothing to repair and nothing is saved.
    EXPECT_TRUE(_store->Writes().empty());

    _service.UserData->AvailableLevels.clear();
    AddLevel("fresh");
    _products->levels = {{"fresh", 1}};
    _service.AddInitialValues();
    // Just one save this time, because only the level list was empty; the unit list keeps its
    // entry.
    ASSERT_EQ(_store->Writes().size(), 1u);
    EXPECT_EQ(Stored()["AvailableUnits"][0]["ReferenceGUID"], "u");
    EXPECT_EQ(Stored()["AvailableLevels"][0]["ReferenceGUID"], "fresh");
}

TEST_F(UserServiceTest, SelectedUnitsComeFromTheFirstUserCommander) {
    _service.InitializeUser();
    const std::size_t before = _store->Writes().size();
    // The first number is the control type, where 0 marks a user. The first commander is skipped,
    // the second supplies u1 and u2, and the third is ignored although it is a user as well.
    _gameplay->commanders = {{1, {Ref("cpu")}}, {0, {Ref("u1"), Ref("u2")}}, {0, {Ref("other")}}};

    _service.UpdateSelectedUnits();
    ASSERT_EQ(_store->Writes().size(), before + 1);
    Json selected = Stored()["SelectedUnits"];
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0]["ReferenceGUID"], "u1");
    EXPECT_EQ(selected[1]["ReferenceGUID"], "u2");

    // No user commander: nothing changes, nothing is saved.
    _gameplay->commanders = {{1, {Ref("cpu")}}};
    _service.UpdateSelectedUnits();
    EXPECT_EQ(_store->Writes().size(), before + 1);
    // The earlier selection is kept rather than cleared.
    EXPECT_EQ(_service.UserData->SelectedUnits.size(), 2u);
}

TEST_F(UserServiceTest, SelectedLevelIsAReferenceToTheEnteredLevel) {
    _service.InitializeUser();
    auto level = AddLevel("entered-level");
    _service.UpdateSelectedLevel(level);
    // Only the GUID is stored, not the level's own data, and the call saves by itself.
    EXPECT_EQ(Stored()["SelectedLevel"], Json({{"ReferenceGUID", "entered-level"}}));
}

TEST_F(UserServiceTest, DisposeSavesTheRecordAndNeverWritesAnAbsentOne) {
    // Disposed before InitializeUser, the service has no record. Writing one now would put an
    // empty entry over whatever the store holds.
    _service.Dispose();
    EXPECT_TRUE(_store->Writes().empty());
    EXPECT_FALSE(_store->StoredValue("UserData").has_value());

    _service.InitializeUser();
    // Changed in memory without a save, so the value can reach the store only through Dispose.
    _service.UserData->Rated = true;
    _service.Dispose();
    EXPECT_EQ(Stored()["Rated"], true);
}

TEST_F(UserServiceTest, ASavedRecordLoadsBackTheSame) {
    _service.InitializeUser();
    auto record = _service.DragonUserData();
    record->CompletedFTUESteps = {Cindervale::FTUEType::eType::DayOneIntro, Cindervale::FTUEType::eType::tag_300};
    record->EventFTUEsShown = {"intro"};
    auto visitor = std::make_shared<Cindervale::RecurringInstanceSaveData>();
    visitor->Name = "ad-visitor";
    // Too large for 32 bits, so a narrower type anywhere on the way would change it.
    visitor->Timestamp = 1767225600123;
    record->AdRewardContentSaveData.push_back(visitor);
    auto completion = std::make_shared<LevelCompletionRecord>();
    completion->LevelGUID = "l1";
    // A half is exact in binary, so the number survives the trip through text without rounding.
    completion->Duration = 12.5f;
    record->LevelCompletionData.push_back(completion);
    _service.SaveUser();

    // Has no record of its own and must rebuild it from the store. Comparing the full JSON text
    // covers every saved field at once.
    CindervaleUserService next;
    Wire(next);
    next.InitializeUser();
    ASSERT_TRUE(next.DragonUserData());
    EXPECT_EQ(next.UserData->ToJsonText(), record->ToJsonText());
}

TEST_F(UserServiceTest, ResetGivesANewRecord) {
    _service.InitializeUser();
    AcceptTerms();
    const std::string oldGuid = _service.UserData->GUID;
    const std::size_t before = _store->Writes().size();

    // Replaces the record even though a valid one exists, then fills and saves it like a first
    // start, hence two more writes.
    _service.ResetUserData();
    EXPECT_NE(_service.UserData->GUID, oldGuid);
    EXPECT_FALSE(_service.UserData->AcceptedTermsAndPrivacy);
    EXPECT_EQ(_store->Writes().size(), before + 2);
}

// No database, products or gameplay are set: loading a stored record needs the store alone.
TEST(UserServiceBase, TheBaseServiceKeepsABaseRecord) {
    auto store = std::make_shared<InMemoryUserDataStore>();
    store->SetStoredValue("UserData", R"({"GUID":"g","LockState":4})");
    UserService service;
    service.SetBackendClientService(store);
    service.InitializeUser();
    ASSERT_TRUE(service.UserData);
    EXPECT_EQ(service.UserData->GUID, "g");
    EXPECT_EQ(std::dynamic_pointer_cast<DragonUserData>(service.UserData), nullptr);
    // The base record has 18 keys; the game's record adds eight more for its 26.
    EXPECT_EQ(KeysOf(Parse(service.UserData->ToJsonText())).size(), 18u);

    CindervaleUserService game;
    game.UserData = service.UserData;
    // The accessor answers null when the record is of the base type, so callers have to check it
    // before use.
    EXPECT_EQ(game.DragonUserData(), nullptr);
}

// The composition root binds the backend client under its interfaces and the
// game's user service under its base class; injection fills the fields.
class UserServiceContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the installer object exists, so the container lives under the stepped clock
        // from the start.
        Engine::Runtime::Instance().UseSteppedClock();
        _installer = Engine::GameObject::Create("Installer");
        _container = _installer->AddComponent<DiContainer>();
    }
    // Ends the runtime after the test, so that its objects and the container don't reach the next
    // one.
    void TearDown() override { Engine::Runtime::Instance().Shutdown(); }

    Engine::GameObject* _installer = nullptr;
    DiContainer* _container = nullptr;
};

TEST_F(UserServiceContainerTest, TheContainerInjectsTheServicesTheRecordNeeds) {
    auto store = _container->Bind<InMemoryUserDataStore>(true);
    _container->Bind<DatabaseService>();
    _container->Bind<FakeStore>(true);
    std::unique_ptr<Engine::GameObject> gameplayTemplate = Engine::GameObject::CreateDetached("GameplayTemplate");
    // The gameplay service is a component, so it is bound from a template object and not created
    // by type like the others.
    gameplayTemplate->AddComponent<FakeGameplay>();
    _container->BindFromTemplate(gameplayTemplate->GetComponent<FakeGameplay>(), nullptr, false, true);
    auto users = _container->Bind<CindervaleUserService>(false, true);
    // Only the user service's own fields: the content tables' services are
    // not the subject here.
    DiContainer::ResolveDependencies(users.get(), true);

    // The service was bound as the game's class, yet a lookup by the base class must give the same
    // object and not a second one.
    ASSERT_EQ(DiContainer::Resolve<UserService>(), users);
    users->InitializeUser();
    // Two writes as on any first start, which shows that the injected store is the one being used.
    EXPECT_EQ(store->Writes().size(), 2u);

    // Quit disposes the service, which saves once more.
    _container->Dispose();
    EXPECT_EQ(store->Writes().size(), 3u);
}

} // namespace UserServiceTest
