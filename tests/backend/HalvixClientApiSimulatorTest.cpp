/*
 * Runs the simulated backend client against a real preferences file in a temporary folder, with
 * the time held by a manual clock. The tests store a player's values as one JSON entry named after
 * a prefix, build a simulator that reads that entry at construction, call its endpoints, then
 * compare the simulator's in-memory map with what was stored. Storage goes through
 * SimulatedUserProgress, whose static state, like the engine clock, outlives a test and is reset
 * in TearDown. Damaged entries, failed copies and snapshots are covered by the later tests.
 */
#include "backend/HalvixClientApiSimulator.h"

#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "kernel/DateTimeUtility.h"
#include "tests/support/engine/LogLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core::Halvix;
using namespace Brasswick::Core::Halvix::Client::Models;

// Expected stamps are computed from this base in milliseconds, so kNowMs + 5000 is five seconds
// later.
constexpr int64_t kNowMs = 1767225600000; // 2026-01-01T00:00:00Z

// Gives a test its own folder, preferences and clock. The simulator itself is built in the test
// body, because it loads the stored entry on construction and most tests must prepare that entry
// first.
class SimulatorTest : public ::testing::Test {
protected:
    // The random suffix keeps test processes that run side by side out of one another's
    // preferences file. The clock gets its time before it becomes the source, so no code reads an
    // unset time from it.
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("w2i19_sim_" + std::to_string(std::random_device{}()));
        fs::create_directories(_folder);
        _prefs = std::make_unique<Engine::Preferences>(_folder / "prefs.json");
        _clock = std::make_shared<Engine::ManualClockSource>();
        _clock->SetUtc(kNowMs);
        Engine::Clock::SetSource(_clock);
        // Stored values are stamped on the trusted clock; unset, it reads the clock above.
        Brasswick::Core::DateTimeUtility::Reset();
    }
    // Puts back the process-wide state so the next test does not inherit this clock or a saved
    // prefix. The preferences object goes before its folder, so whatever it does on destruction
    // still finds the folder.
    void TearDown() override {
        Brasswick::Core::DateTimeUtility::Reset();
        Engine::Clock::SetSource(nullptr);
        SimulatedUserProgress::Reset();
        _prefs.reset();
        fs::remove_all(_folder);
    }

    // Unwraps a finished task. A pending one fails the test and gives null instead of asking for a
    // result that is not there, so callers check the pointer before reading fields.
    template <class T>
    static std::shared_ptr<T> Done(const Engine::Task<std::shared_ptr<T>>& task) {
        // The simulator answers before returning: no frame has to run.
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : nullptr;
    }

    // Wraps the optional map and list in a request. Leaving out the removals sends an absent list,
    // which is a different input from an empty one; the table of update cases covers both.
    std::shared_ptr<UpdateUserDataResult> Update(HalvixClientApiSimulator& sim,
                                                 Map<std::string> data, List<std::string> removals = {}) {
        auto request = std::make_shared<UpdateUserDataRequest>();
        request->Data = std::move(data);
        request->KeysToRemove = std::move(removals);
        return Done(sim.UpdateUserData(request));
    }

    // Reads through the test's own preferences object, so it also sees values that are only in
    // memory. Tests that must prove a write reached the disk open a second Preferences on the same
    // path.
    std::map<std::string, std::string> Stored(std::string_view prefix) const {
        return SimulatedUserProgress::Load(*_prefs, prefix);
    }

    fs::path _folder;
    std::unique_ptr<Engine::Preferences> _prefs;
    // Shared with the engine clock, so SetUtc here changes the time the simulator sees at once.
    std::shared_ptr<Engine::ManualClockSource> _clock;
};

TEST_F(SimulatorTest, FirstLoginIsTheFixedEmptyPlayer) {
    HalvixClientApiSimulator sim(*_prefs, "evt1");
    auto request = std::make_shared<LoginWithCustomIDRequest>();
    // The payload checked below still carries the time and the user data, so the simulator does
    // not filter them by these parameters. Only the news stays absent.
    request->InfoRequestParameters = std::make_shared<GetPlayerCombinedInfoRequestParams>(); // asks for nothing
    auto login = Done(sim.LoginWithCustomID(request));
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->BackendError);
    EXPECT_EQ(login->PlayerId, "simulation");
    EXPECT_EQ(login->SessionTicket, "dryrun-passkey007");
    EXPECT_FALSE(login->NewlyCreated);
    // Exact equality works because the manual clock stands still between SetUp and the login.
    ASSERT_TRUE(login->LastLoginTime);
    EXPECT_EQ(login->LastLoginTime->ToUnixMs(), kNowMs);
    ASSERT_TRUE(login->InfoResultPayload);
    ASSERT_TRUE(login->InfoResultPayload->Time);
    EXPECT_EQ(login->InfoResultPayload->Time->ToUnixMs(), kNowMs);
    ASSERT_TRUE(login->InfoResultPayload->UserData);
    EXPECT_TRUE(login->InfoResultPayload->UserData->empty());
    EXPECT_FALSE(login->InfoResultPayload->TitleNews);
}

TEST_F(SimulatorTest, UserDataPersistAcrossRunsUnderTheirPrefix) {
    {
        // The scope ends this simulator before the next one is built, so the values can reach the
        // later login only through storage.
        HalvixClientApiSimulator sim(*_prefs, "evt1");
        Update(sim, std::map<std::string, std::string>{{"gold", "10"}, {"slots", "[1,2]"}});
    }
    // On disk at once: a later process reads the file, not this run's memory.
    Engine::Preferences fromDisk(_prefs->FilePath());
    // The entry is the prefix plus "_user_data_dict". Values are kept as texts, so the list is
    // stored as the string "[1,2]" and not as a JSON array.
    EXPECT_EQ(fromDisk.GetString("evt1_user_data_dict"), R"({"gold":"10","slots":"[1,2]"})");

    // A later run with the same prefix starts from what was stored; another prefix does not.
    HalvixClientApiSimulator next(fromDisk, "evt1");
    // Moves the clock on so the two candidate stamps differ: a value stamped when read would carry
    // kNowMs + 5000 and fail the check below.
    _clock->SetUtc(kNowMs + 5000);
    auto login = Done(next.LoginWithAndroidDeviceID(std::make_shared<LoginWithAndroidDeviceIDRequest>()));
    auto& data = *login->InfoResultPayload->UserData;
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("gold")->Value, "10");
    // When it was stored, not when it is read: the client weighs its unsent values against it.
    EXPECT_EQ(data.at("gold")->LastUpdated.ToUnixMs(), kNowMs);
    EXPECT_TRUE(HalvixClientApiSimulator(*_prefs, "evt2").UserDataDict().empty());
}

TEST_F(SimulatorTest, DefaultPrefixIsTheBareEntryName) {
    // The saved prefix is static state, so the test sets it itself instead of relying on what was
    // there before.
    SimulatedUserProgress::SetSavedUserPrefix("");
    HalvixClientApiSimulator sim(*_prefs, SimulatedUserProgress::SavedUserPrefix());
    Update(sim, std::map<std::string, std::string>{{"k", "v"}});
    EXPECT_TRUE(_prefs->HasKey("_user_data_dict"));
}

TEST_F(SimulatorTest, UpdateAppliesWritesThenRemovalsAndAlwaysRewrites) {
    struct Case {
        const char* name;
        Map<std::string> data;
        List<std::string> removals;
        std::map<std::string, std::string> expected;
    };
    // The first row shows the order. From a=1, keep=1 the write gives a=2, b=9, keep=1, and
    // removing "a" then leaves b and keep. Removing first would leave a=2 behind. The unknown key
    // "missing" is ignored without an error.
    const std::vector<Case> cases = {
        {"write and remove the same key", std::map<std::string, std::string>{{"a", "2"}, {"b", "9"}},
         std::vector<std::string>{"a", "missing"}, {{"b", "9"}, {"keep", "1"}}},
        {"neither given", std::nullopt, std::nullopt, {{"a", "1"}, {"keep", "1"}}},
        {"empty both", std::map<std::string, std::string>{}, std::vector<std::string>{},
         {{"a", "1"}, {"keep", "1"}}},
        {"overwrite", std::map<std::string, std::string>{{"a", "3"}}, std::nullopt, {{"a", "3"}, {"keep", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedUserProgress::Store(*_prefs, "p", {{"a", "1"}, {"keep", "1"}});
        // Must be built before the entry is deleted below, since it takes its starting values from
        // that entry. Built afterwards it would start empty and "keep" would be lost.
        HalvixClientApiSimulator sim(*_prefs, "p");
        _prefs->DeleteKey("p_user_data_dict"); // shows the entry is written even when nothing changed
        auto result = Update(sim, c.data, c.removals);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->BackendError);
        EXPECT_EQ(result->DataVersion, 0u);
        EXPECT_EQ(sim.UserDataDict(), c.expected);
        EXPECT_EQ(Stored("p"), c.expected);
    }
}

TEST_F(SimulatorTest, GetUserDataByKeys) {
    // "a" stored before values were stamped (it counts as stored at the epoch), "b" stored later.
    SimulatedUserProgress::Store(*_prefs, "p", {{"a", "1"}});
    _clock->SetUtc(kNowMs + 1000);
    {
        // Only this update stamps a value, at one second past the base. The simulator is then
        // dropped, so the one under test has to read the stamp back from storage.
        HalvixClientApiSimulator earlier(*_prefs, "p");
        Update(earlier, std::map<std::string, std::string>{{"b", "2"}});
    }
    HalvixClientApiSimulator sim(*_prefs, "p");
    // The unknown key has a stamp too: asking for "zzz" gives a record with an empty value stored
    // at the epoch, not a gap in the answer.
    const std::map<std::string, int64_t> storedAt = {{"a", 0}, {"b", kNowMs + 1000}, {"zzz", 0}};
    struct Case {
        const char* name;
        List<std::string> keys;
        std::map<std::string, std::string> expected;
    };
    // Absent keys mean the whole map, while an empty list means nothing at all. A key asked for
    // twice gives one record.
    const std::vector<Case> cases = {
        {"keys absent", std::nullopt, {{"a", "1"}, {"b", "2"}}},
        {"empty keys", std::vector<std::string>{}, {}},
        {"unknown key", std::vector<std::string>{"zzz"}, {{"zzz", ""}}},
        {"duplicate key", std::vector<std::string>{"a", "a", "b"}, {{"a", "1"}, {"b", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<GetUserDataRequest>();
        request->Keys = c.keys;
        auto result = Done(sim.GetUserData(request));
        ASSERT_TRUE(result && result->Data);
        std::map<std::string, std::string> got;
        for (const auto& [key, record] : *result->Data) {
            // The marker tells a record without a value from one with an empty text, which the
            // unknown key must have.
            got[key] = record->Value.value_or("<none>");
            EXPECT_EQ(record->LastUpdated.ToUnixMs(), storedAt.at(key)) << key;
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SimulatorTest, ClearAllUserDataRemovesOnlyItsOwnEntry) {
    // A neighbour in the same preferences file, there to show that clearing deletes one entry and
    // not the store.
    _prefs->SetString("ProfileId", "someone");
    SimulatedUserProgress::Store(*_prefs, "p", {{"a", "1"}});
    HalvixClientApiSimulator sim(*_prefs, "p");
    auto cleared = Done(sim.ClearAllUserData(std::make_shared<RequestCommon>()));
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->BackendError);
    EXPECT_FALSE(_prefs->HasKey("p_user_data_dict"));
    EXPECT_EQ(_prefs->GetString("ProfileId"), "someone");
    // The in-memory map is untouched; the next update writes it back whole.
    Update(sim, std::map<std::string, std::string>{{"b", "2"}});
    EXPECT_EQ(Stored("p"), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
}

// A damaged entry is kept aside whole before anything writes over it, with an error; the
// account goes on with every value that reads, and the next upload keeps them beside the new ones.
TEST_F(SimulatorTest, ADamagedEntryIsKeptAsideAndItsReadableValuesStay) {
    using Values = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        const char* text;
        Values readable;
    };
    // Text that does not parse as a whole gives up everything, so the truncated row loses even its
    // complete "gold". Text that parses loses only the bad value: "slots" is dropped, while "gold"
    // and "stage" stay.
    const std::vector<Case> cases = {
        {"truncated", R"({"gold":"10","slots":"[1,2]","sta)", {}},
        {"a value that is not a text", R"({"gold":"10","slots":5,"stage":"3"})", {{"gold", "10"}, {"stage", "3"}}},
        {"not an object", "[1,2]", {}},
        {"empty", "", {}},
    };
    const fs::path aside = _folder / "p_user_data_dict.json.corrupt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copy left by an earlier row would make the empty row's check for no
        // file fail.
        fs::remove(aside);
        _prefs->SetString("p_user_data_dict", c.text);
        ASSERT_TRUE(_prefs->Save());
        const bool damaged = *c.text != '\0';
        // Must exist before the simulator, because the entry is read and reported during
        // construction.
        TestSupport::LogLines log;
        HalvixClientApiSimulator sim(*_prefs, "p");
        EXPECT_EQ(sim.UserDataDict(), c.readable);
        if (damaged)
            EXPECT_EQ(Engine::Files::ReadAllText(aside), c.text);
        else
            EXPECT_FALSE(fs::exists(aside)) << "an empty entry holds nothing to keep";
        EXPECT_EQ(log.Count("Simulated user data in \"p_user_data_dict\" is unreadable"), damaged ? 1u : 0u);

        auto result = Update(sim, std::map<std::string, std::string>{{"new", "1"}});
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->BackendError);
        Values expected = c.readable;
        expected["new"] = "1";
        Engine::Preferences fromDisk(_prefs->FilePath());
        EXPECT_EQ(SimulatedUserProgress::Load(fromDisk, "p"), expected);
        // For the empty row there is no copy, so the fallback text is what matches.
        EXPECT_EQ(Engine::Files::ReadAllText(aside).value_or(""), c.text) << "the copy is never written over";
    }
}

// When the damaged text cannot be kept aside, nothing writes over it this run: the account's
// writes answer an error record, so the client keeps what it sent.
TEST_F(SimulatorTest, ADamagedEntryThatCannotBeKeptAsideIsNeverWrittenOver) {
    const std::string text = R"({"gold":"10","slots":5})";
    _prefs->SetString("p_user_data_dict", text);
    ASSERT_TRUE(_prefs->Save());
    // Fails only the opening of the ".corrupt" copy. Writes to the preferences file still work, so
    // an entry that stays unchanged below was spared by the simulator and not by a broken disk.
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path& target) {
        return step == Engine::Files::WriteStep::Open && target.extension() == ".corrupt"
                   ? Engine::Files::FaultAction::Fail
                   : Engine::Files::FaultAction::Proceed;
    });
    TestSupport::LogLines log;
    HalvixClientApiSimulator sim(*_prefs, "p");
    // Cleared before the update, so the errors that follow come from the failure remembered at
    // construction and not from a write failing now.
    Engine::Files::SetFaultHook({});
    EXPECT_EQ(log.Count("could not be kept aside"), 1u);
    EXPECT_EQ(sim.UserDataDict(), (std::map<std::string, std::string>{{"gold", "10"}})) << "still served";

    auto update = Update(sim, std::map<std::string, std::string>{{"new", "1"}});
    ASSERT_TRUE(update && update->BackendError);
    auto cleared = Done(sim.ClearAllUserData(std::make_shared<RequestCommon>()));
    ASSERT_TRUE(cleared && cleared->BackendError);
    Engine::Preferences fromDisk(_prefs->FilePath());
    EXPECT_EQ(fromDisk.GetString("p_user_data_dict"), text);
    EXPECT_FALSE(fs::exists(_folder / "p_user_data_dict.json.corrupt"));
}

TEST_F(SimulatorTest, TimeAndEmptyEndpoints) {
    // No schedule: the shipped one would list its live event.
    HalvixClientApiSimulator sim(*_prefs, "p", std::make_shared<SimulatedBackendData>());
    auto time = Done(sim.GetTime(std::make_shared<GetTimeRequest>()));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Time.ToUnixMs(), kNowMs);
    auto events = Done(sim.GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events);
    EXPECT_FALSE(events->Events); // absent, not an empty list
    auto cloud = Done(sim.ExecuteCloudCode(std::make_shared<ExecuteCloudCodeRequest>()));
    ASSERT_TRUE(cloud);
    EXPECT_FALSE(cloud->BackendError);
    // Null requests are tolerated too.
    EXPECT_TRUE(Done(sim.GetUserData(nullptr)));
    EXPECT_TRUE(Done(sim.UpdateUserData(nullptr)));
}

TEST_F(SimulatorTest, SnapshotSeedsTheSavedPrefix) {
    const fs::path root = _folder / "data";
    fs::create_directories(root / "Resources" / "UserData");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // snapshot is loaded.
    std::ofstream(root / "Resources" / "UserData" / "midgame.json") << R"({"gold":"500"})";
    const fs::path previousRoot = Engine::Resources::DataRoot();
    Engine::Resources::SetRoot(root);

    SimulatedUserProgress::Store(*_prefs, "saved", {{"old", "x"}});
    // The call takes no prefix, yet the values land under "saved", the one used just above. The
    // "old" key is gone afterwards, so a snapshot replaces the entry instead of merging into it.
    EXPECT_TRUE(SimulatedUserProgress::SetSavedUserProgress(*_prefs, "midgame"));
    // A snapshot that does not exist answers false and leaves the previous one in place, as the
    // next check shows.
    EXPECT_FALSE(SimulatedUserProgress::SetSavedUserProgress(*_prefs, "absent"));
    EXPECT_EQ(HalvixClientApiSimulator(*_prefs, "saved").UserDataDict(),
              (std::map<std::string, std::string>{{"gold", "500"}}));

    // Resources are cached for the whole process, so the temporary snapshot is dropped before the
    // old root returns.
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot(previousRoot);
}

} // namespace
