// The JSON serializer: the saved-record text format, tolerant reading, safe
// file names, atomic writes, unreadable files kept aside, and the dirty set.
#include "idle/JsonSerializer.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/SavedData.h"

#include "engine/io/Files.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <vector>


namespace fs = std::filesystem;
using namespace Ticwork;

namespace {

// The record most tests use. The default constructor gives a bare value to pass to Serialize
// directly; the one with an id and a serializer is for tests where the record is marked dirty,
// loaded or saved.
class WalletSavedData : public BaseSavedData {
public:
    WalletSavedData() = default;
    WalletSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer)
        : BaseSavedData(std::move(savedId), std::move(serializer), nullptr) {}
    void Reset() override {}

    double _amount = 0;
    bool _available = false;
    bool _obtained = false;
    // The order of this list is the order of the keys in the text, and the member names are the
    // keys, underscore included. Renaming a member changes the stored format and the literals in
    // these tests.
    ENGINE_JSON_FIELDS(WalletSavedData, BaseSavedData, _amount, _available, _obtained)
    TICWORK_SAVED_DATA(WalletSavedData)

    void Stamp(int64_t created, int64_t modified) {
        // The stamps live in the base class. They are set directly so that a test can choose exact
        // values, and read back through timeCreated() and timeModified().
        _timeCreated = created;
        _timeModified = modified;
    }
};
ENGINE_CLASS(WalletSavedData, BaseSavedData);

// The middle level between the base and FactorySavedData. No test writes one by itself; its two
// keys are seen through the class derived from it.
class ProducerSavedData : public BaseSavedData {
public:
    void Reset() override {}
    bool _isPurchased = false;
    int64_t _timeStarted = 0;
    ENGINE_JSON_FIELDS(ProducerSavedData, BaseSavedData, _isPurchased, _timeStarted)
    TICWORK_SAVED_DATA(ProducerSavedData)
};
ENGINE_CLASS(ProducerSavedData, BaseSavedData);

// A plain struct without a saved id, used as a field so that a nested object is part of the tested
// format.
struct SlotState {
    std::string id;
    double level = 0;
    ENGINE_JSON_BASE(SlotState, id, level)
};

// Two levels below the base: the keys come base first, each class in order.
class FactorySavedData : public ProducerSavedData {
public:
    void Reset() override {}
    int32_t _generatorUnit = 0;
    bool _isAutomated = false;
    std::vector<int32_t> _activeGoalIndices;
    SlotState _slot;
    // Naming ProducerSavedData as the parent is what brings in that class's keys, and through it
    // the base's, ahead of the four listed here.
    ENGINE_JSON_FIELDS(FactorySavedData, ProducerSavedData, _generatorUnit, _isAutomated, _activeGoalIndices, _slot)
    TICWORK_SAVED_DATA(FactorySavedData)

    void Stamp(int64_t created, int64_t modified) {
        _timeCreated = created;
        _timeModified = modified;
    }
};
ENGINE_CLASS(FactorySavedData, ProducerSavedData);

fs::path MakeTempFolder() { return FrameworkSceneSupport::MakeTempFolder("json"); }

// The plain names of everything directly in the folder. Leftover temporaries and journals show up
// too, so comparing the whole list also proves that nothing extra is there. A folder that does not
// exist gives the same empty list as an empty one.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to make them comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// The shared ground of the tests here: a folder of its own for each test, a serializer on it, and
// the texts of the errors logged meanwhile. The fault hook and the log settings are global, so
// TearDown has to put them back for the next test.
class JsonSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke errors on purpose; these go to the listener below instead of
        // cluttering the test output.
        Engine::Log::SetStderrEnabled(false);
        // Added before the serializer is built, so that errors from its constructor are collected
        // as well. The lambda holds `this`, so it must be removed before the fixture goes.
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Error)
                errors.push_back(text);
        });
        serializer = std::make_shared<JsonSerializer>(folder);
    }
    void TearDown() override {
        // Some hooks capture locals of a test body, and a test can end with its hook still set, as
        // the one that holds the writer does.
        Engine::Files::SetFaultHook({});
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not fail the test.
        fs::remove_all(root, ec);
    }

    std::string Text(const std::string& name) const {
        // A missing file gives a visible marker instead of an exception; comparisons and searches
        // for a key then fail with a readable message.
        return Engine::Files::ReadAllText(folder / name).value_or("<missing>");
    }
    void Put(const std::string& name, const std::string& text) const {
        // A failed ASSERT returns from this helper only. The test is marked as failed, but its
        // body goes on after the call.
        ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(folder / name, text));
    }
    std::shared_ptr<WalletSavedData> Wallet(const std::string& id) const {
        return std::make_shared<WalletSavedData>(id, serializer);
    }

    // Must be declared before `folder`, whose initializer uses it. googletest builds a new fixture
    // object per test, so each test gets its own call of MakeTempFolder.
    fs::path root = MakeTempFolder();
    // Two levels below the root, neither created here: the serializer has to make the parents as
    // well, and a name that escapes `slot` would land in `_gamesave`, where a test can look for
    // it.
    fs::path folder = root / "_gamesave" / "slot";
    std::shared_ptr<JsonSerializer> serializer;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

using FileList = std::vector<std::string>;

TEST_F(JsonSerializerTest, WritesOneCompactObjectPerIdWithBaseKeysFirst) {
    EXPECT_TRUE(fs::is_directory(folder)) << "the folder and its parents are created";
    FactorySavedData factory;
    factory.Stamp(1, 2);
    factory._isPurchased = true;
    // This is 2^53 + 1. Passed through a double it would become 9007199254740992, so the text
    // below shows that integers keep their own path.
    factory._timeStarted = 9007199254740993; // not exact as a double
    factory._generatorUnit = 3;
    factory._activeGoalIndices = {0, 2};
    factory._slot = {"nest", 0.1};

    ASSERT_TRUE(serializer->Serialize("mg01_gen", factory));

    EXPECT_EQ(Names(folder), (FileList{"mg01_gen.json"}));
    // Pins the whole format: no spaces, base keys, then the producer's, then the factory's.
    // `_isAutomated` was left at its default and is written all the same, and 0.1 appears in its
    // short form.
    EXPECT_EQ(Text("mg01_gen.json"),
              "{\"_timeCreated\":1,\"_timeModified\":2,\"_isPurchased\":true,\"_timeStarted\":9007199254740993,"
              "\"_generatorUnit\":3,\"_isAutomated\":false,\"_activeGoalIndices\":[0,2],"
              "\"_slot\":{\"id\":\"nest\",\"level\":0.1}}");
}

TEST_F(JsonSerializerTest, NumbersReadBackAsWritten) {
    // Picked for the edges of double: 0.1 has no exact binary form, 5e-324 is the smallest
    // positive value, and -0.0 differs from 0 only by its sign.
    const double values[] = {0.1, 1e300, -2.5e-308, 123456789.123, -0.0, 5e-324};
    for (double value : values) {
        WalletSavedData wallet;
        wallet._amount = value;
        wallet.Stamp(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        ASSERT_TRUE(serializer->Serialize("w", wallet));
        // Starts out null; this form of Deserialize supplies the record itself, unlike the one
        // that fills an existing object.
        std::shared_ptr<WalletSavedData> read;
        ASSERT_TRUE(serializer->Deserialize("w", read));
        // Exact equality on purpose: a near match would hide digits lost in the text.
        EXPECT_EQ(read->_amount, value);
        // -0.0 == 0.0 is true, so the line above can't notice a lost sign.
        EXPECT_EQ(std::signbit(read->_amount), std::signbit(value));
        EXPECT_EQ(read->timeCreated(), std::numeric_limits<int64_t>::min());
        EXPECT_EQ(read->timeModified(), std::numeric_limits<int64_t>::max());
    }
}

// One text and the field values expected from it. `name` becomes part of the test's name, so it
// has to be unique in the list and made of letters, digits and underscores.
struct TolerantCase {
    const char* name;
    const char* text;
    double amount;
    bool available;
    bool obtained;
};

class TolerantReadTest : public JsonSerializerTest, public ::testing::WithParamInterface<TolerantCase> {};

TEST_P(TolerantReadTest, MatchesKeysByName) {
    const TolerantCase& c = GetParam();
    Put("w.json", c.text);
    std::shared_ptr<WalletSavedData> read;
    ASSERT_TRUE(serializer->Deserialize("w", read));
    EXPECT_EQ(read->_amount, c.amount);
    EXPECT_EQ(read->_available, c.available);
    EXPECT_EQ(read->_obtained, c.obtained);
    // Unknown or missing keys are normal input, not damage: nothing is logged.
    EXPECT_TRUE(errors.empty());
}

// In unknown_key_ignored the value to skip is an array with an object and a null inside, and
// `_obtained` after it must still be read. In keys_in_any_order 1e3 gives 1000, while
// `_available`, which is absent, stays false.
INSTANTIATE_TEST_SUITE_P(
    Texts, TolerantReadTest,
    ::testing::Values(
        TolerantCase{"all_keys", R"({"_timeCreated":1,"_timeModified":2,"_amount":3.5,"_available":true,"_obtained":true})",
                     3.5, true, true},
        TolerantCase{"unknown_key_ignored", R"({"_amount":2,"_shinyNewField":[1,{"a":null}],"_obtained":true})", 2,
                     false, true},
        TolerantCase{"missing_key_keeps_default", R"({"_amount":4,"_available":true})", 4, true, false},
        TolerantCase{"keys_in_any_order", R"({"_obtained":true,"_amount":1e3})", 1000, false, true},
        TolerantCase{"empty_object", "{}", 0, false, false}),
    [](const ::testing::TestParamInfo<TolerantCase>& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    const char* text;
};

class UnreadableFileTest : public JsonSerializerTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsKeptAsideLoggedAndReadAsAbsent) {
    const UnreadableCase& c = GetParam();
    Put("mg01_gold.json", c.text);

    std::shared_ptr<WalletSavedData> read;
    EXPECT_FALSE(serializer->Deserialize("mg01_gold", read));
    EXPECT_EQ(read, nullptr);
    // Exactly one error per unreadable file, and it names the saved id so that the log tells which
    // record was lost.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mg01_gold"), std::string::npos);
    // The file is renamed, not copied: `.corrupt` takes the place of `.json`. That frees the
    // record's own name, so the save further down can't overwrite the kept text.
    EXPECT_EQ(Names(folder), (FileList{"mg01_gold.corrupt"}));
    EXPECT_EQ(Text("mg01_gold.corrupt"), c.text);

    // The record starts fresh; its next save does not touch the kept text.
    WalletSavedData fresh;
    fresh._amount = 1;
    ASSERT_TRUE(serializer->Serialize("mg01_gold", fresh));
    EXPECT_EQ(Names(folder), (FileList{"mg01_gold.corrupt", "mg01_gold.json"}));
    EXPECT_EQ(Text("mg01_gold.corrupt"), c.text);
}

// The line between tolerant and unreadable: "{}" is a record of defaults, but an empty file is
// damage. `{"_amount":"lots"}` is valid JSON, yet a known key with a value of the wrong type makes
// the whole record unreadable instead of leaving that field at its default.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"invalid_json", "{not json"}, UnreadableCase{"truncated", R"({"_amount":1)"},
                      UnreadableCase{"empty_file", ""},
                      UnreadableCase{"newer_format_with_another_type", R"({"_amount":"lots"})"},
                      UnreadableCase{"not_an_object", "[1,2]"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(JsonSerializerTest, AMissingFileReadsAsAbsentSilently) {
    WalletSavedData into;
    // The form that fills an existing object. Absence is told by the return value alone, with no
    // error and no `.corrupt` file.
    EXPECT_FALSE(serializer->Deserialize("nobody", into));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Names(folder).empty());
}

// A saved id and the one file name it must map to.
struct IdCase {
    const char* name;
    const char* savedId;
    const char* fileName;
};

class SavedIdFileNameTest : public JsonSerializerTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(SavedIdFileNameTest, StaysInsideTheFolderAndReadsBack) {
    const IdCase& c = GetParam();
    WalletSavedData wallet;
    wallet._amount = 9;
    ASSERT_TRUE(serializer->Serialize(c.savedId, wallet));
    EXPECT_EQ(Names(folder), (FileList{c.fileName}));
    // Looks one level up as well: unescaped, "../escape" would have put its file here, beside
    // `slot`.
    EXPECT_EQ(Names(root / "_gamesave"), (FileList{"slot"}));
    std::shared_ptr<WalletSavedData> read;
    ASSERT_TRUE(serializer->Deserialize(c.savedId, read));
    EXPECT_EQ(read->_amount, 9);
    // Delete must arrive at the same escaped name as Serialize and Deserialize, or the file would
    // stay behind.
    serializer->Delete(c.savedId);
    EXPECT_TRUE(Names(folder).empty());
}

// Escapes are a percent sign and two hex digits. Only a leading dot is escaped: ".." becomes
// "%2E." and with the extension "%2E..json"; in "../escape" the slash becomes %2F as well. An
// ordinary id keeps its name, so its file can be found by eye.
INSTANTIATE_TEST_SUITE_P(
    Ids, SavedIdFileNameTest,
    ::testing::Values(IdCase{"plain_id_unchanged", "mg01_gold", "mg01_gold.json"},
                      IdCase{"parent_folder", "../escape", "%2E.%2Fescape.json"},
                      IdCase{"separator", "a/b", "a%2Fb.json"},
                      IdCase{"dot_dot", "..", "%2E..json"},
                      IdCase{"control_character", "tab\there", "tab%09here.json"}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

TEST_F(JsonSerializerTest, AnIdNoFileNameCanHoldIsRefusedWithAnError) {
    WalletSavedData wallet;
    EXPECT_FALSE(serializer->Serialize("", wallet));
    // Common file systems limit a name to 255 bytes, so 300 characters can't be stored even though
    // each one is harmless.
    EXPECT_FALSE(serializer->Serialize(std::string(300, 'x'), wallet));
    EXPECT_FALSE(serializer->Deserialize("", wallet));
    serializer->Delete("");
    // One error for each of the four calls above, the Delete included.
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_TRUE(Names(folder).empty());
}

TEST_F(JsonSerializerTest, AnInterruptedWriteLeavesTheOldRecordWhole) {
    WalletSavedData wallet;
    wallet._amount = 1;
    ASSERT_TRUE(serializer->Serialize("gold", wallet));
    const std::string before = Text("gold.json");

    // Stops at the last step of replacing the file: the new text has been written to a temporary,
    // but `gold.json` is still the old one.
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path&) {
        return step == Engine::Files::WriteStep::Rename ? Engine::Files::FaultAction::Stop
                                                        : Engine::Files::FaultAction::Proceed;
    });
    wallet._amount = 2;
    EXPECT_FALSE(serializer->Serialize("gold", wallet));
    EXPECT_EQ(Text("gold.json"), before);

    // The hook would stop the next write too, so it has to go before the retry.
    Engine::Files::SetFaultHook({});
    ASSERT_TRUE(serializer->Serialize("gold", wallet));
    // A whole number in a double field is written with its fraction, 2.0 and not 2; the searches
    // in later tests rely on that.
    EXPECT_NE(Text("gold.json").find("\"_amount\":2.0"), std::string::npos);
    EXPECT_EQ(Names(folder), (FileList{"gold.json"})) << "the interrupted write's temporary is cleaned up";
}

TEST_F(JsonSerializerTest, TheDirtySetWritesEachIdOnceInOrder) {
    auto gold = Wallet("gold");
    auto gems = Wallet("gems");
    serializer->MarkDirty("gold", gold);
    serializer->MarkDirty("gems", gems);
    // A second mark neither adds an entry nor moves the first: the order stays gold, gems.
    serializer->MarkDirty("gold", gold);
    // A null record is refused with the one error counted below and leaves no entry in the set.
    serializer->MarkDirty("none", nullptr);
    EXPECT_EQ(serializer->dirtyData(), (std::vector<std::shared_ptr<ISavedData>>{gold, gems}));
    EXPECT_EQ(errors.size(), 1u);

    gold->_amount = 5;
    serializer->SerializeDirty();
    EXPECT_EQ(Names(folder), (FileList{"gems.json", "gold.json"}));
    EXPECT_NE(Text("gold.json").find("\"_amount\":5.0"), std::string::npos);
    EXPECT_TRUE(serializer->dirtyData().empty());

    // Nothing dirty: no file is touched.
    fs::remove(folder / "gold.json");
    // Had the last flush left gold in the set, this call would bring the removed file back.
    serializer->SerializeDirty();
    EXPECT_EQ(Names(folder), (FileList{"gems.json"}));
}

TEST_F(JsonSerializerTest, DeleteRemovesTheTextButNotADirtyMark) {
    // Deleting an id that has no file is not an error.
    serializer->Delete("never-stored");
    EXPECT_TRUE(errors.empty());

    auto gold = Wallet("gold");
    serializer->MarkDirty("gold", gold);
    serializer->SerializeDirty();
    // Marked again before the delete: the delete takes the file but leaves the mark, so the next
    // flush writes the record anew.
    serializer->MarkDirty("gold", gold);
    serializer->Delete("gold");
    EXPECT_TRUE(Names(folder).empty());
    serializer->SerializeDirty();
    EXPECT_EQ(Names(folder), (FileList{"gold.json"}));
}

TEST_F(JsonSerializerTest, ARecordLoadsThroughItsSerializer) {
    Put("w.json", R"({"_timeCreated":10,"_timeModified":20,"_amount":7,"_available":true})");
    auto wallet = Wallet("w");
    // Load() takes no arguments: the record uses the id and the serializer it was built with.
    wallet->Load();
    EXPECT_EQ(wallet->timeCreated(), 10);
    EXPECT_EQ(wallet->timeModified(), 20);
    EXPECT_EQ(wallet->_amount, 7);
    EXPECT_TRUE(wallet->_available);
    EXPECT_TRUE(serializer->dirtyData().empty()) << "loading marks nothing dirty";

    // Unlike Load(), Save() puts the record into the dirty set.
    wallet->Save();
    EXPECT_EQ(serializer->dirtyData().size(), 1u);
}

// ---- background writes: the writer thread and whole flushes ----

using Step = Engine::Files::WriteStep;
using Action = Engine::Files::FaultAction;

// The same fixture with a serializer that writes in the background and three wallets to flush
// together, so that a flush can be broken off in the middle.
class BackgroundWritesTest : public JsonSerializerTest {
protected:
    void SetUp() override {
        // The base SetUp comes first, for the log listener. The serializer it makes is then
        // replaced before the wallets are built, so they are tied to the background one.
        JsonSerializerTest::SetUp();
        serializer = std::make_shared<JsonSerializer>(folder, JsonSerializer::Writes::Background);
        // This order matters: Change marks in it, so gold is written first and nest last, and
        // Reload returns its amounts in it.
        for (const char* id : {"gold", "gems", "nest"})
            wallets.push_back(Wallet(id));
    }
    // Every wallet at `amount`, marked dirty.
    void Change(double amount) {
        for (const auto& wallet : wallets) {
            wallet->_amount = amount;
            // Marks on the fixture's current serializer instead of calling wallet->Save(): Reload
            // replaces the serializer, but the wallets were built with the one from SetUp.
            serializer->MarkDirty(wallet->savedId(), wallet);
        }
    }
    // The amounts a fresh serializer (a new run) reads, -1 where none is stored whole.
    std::vector<double> Reload() {
        // Let go of first: a plain assignment would build the new serializer while the old one was
        // still held, with both on the same folder.
        serializer.reset();
        serializer = std::make_shared<JsonSerializer>(folder, JsonSerializer::Writes::Background);
        std::vector<double> amounts;
        for (const auto& wallet : wallets) {
            std::shared_ptr<WalletSavedData> read;
            amounts.push_back(serializer->Deserialize(wallet->savedId(), read) ? read->_amount : -1);
        }
        return amounts;
    }

    std::vector<std::shared_ptr<WalletSavedData>> wallets;
};

// One fault in a flush that takes all wallets from 1 to 2, and what the next run must read.
struct FlushCrash {
    const char* name;
    Step step;
    const char* file; // the file the step is for; null: the first time the step comes
    // Stop stands for the process dying at the step, Fail for an error that the process survives.
    Action action;
    // Picks the flush: SerializeDirty when true, SerializeDirtyInBackground when false. The
    // outcome must be the same kind of all or nothing.
    bool durable;
    // In the order gold, gems, nest.
    std::vector<double> afterReload;
};

// googletest finds this by argument type and prints the case's name in messages instead of the
// struct's raw bytes.
void PrintTo(const FlushCrash& c, std::ostream* os) { *os << c.name; }

class FlushCrashTest : public BackgroundWritesTest, public ::testing::WithParamInterface<FlushCrash> {};

TEST_P(FlushCrashTest, EveryRecordOfTheFlushIsOldOrEveryOneNew) {
    const FlushCrash& c = GetParam();
    Change(1);
    serializer->SerializeDirty();
    // Confirms the old state on disk. The flush under test is then the first one of a new
    // serializer.
    ASSERT_EQ(Reload(), (std::vector<double>{1, 1, 1}));

    Change(2);
    bool hit = false;
    Engine::Files::SetFaultHook([&](Step step, const fs::path& target) {
        // Fires once, at the first step that matches; a null `file` matches any target.
        if (hit || step != c.step || (c.file && target.filename() != c.file))
            return Action::Proceed;
        hit = true;
        return c.action;
    });
    if (c.durable)
        serializer->SerializeDirty();
    else
        serializer->SerializeDirtyInBackground();
    // Before the hook is cleared and `hit` is read: the hook refers to locals of this test, and a
    // background flush may still be calling it.
    serializer->WaitForWrites();
    Engine::Files::SetFaultHook({});
    ASSERT_TRUE(hit) << "the step never came";
    // At JournalRemove the records have already landed, so no error is demanded there.
    if (c.step != Step::JournalRemove) {
        EXPECT_FALSE(errors.empty()) << "the failed write reaches the log";
    }
    if (c.action == Action::Fail) {
        // Old amounts are 1, so counting them gives the records still to be written: three for
        // WriteFail with {1, 1, 1}, one for RenameFail with {2, 1, 2}.
        const auto old = std::count(c.afterReload.begin(), c.afterReload.end(), 1.0);
        EXPECT_EQ(serializer->dirtyData().size(), static_cast<size_t>(old)) << "what was not written stays dirty";
    }

    // A stop is the process dying there: the next run reads every record whole.
    EXPECT_EQ(Reload(), c.afterReload);
    // One more undisturbed flush, after which whatever the fault left behind must be gone.
    Change(3);
    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    EXPECT_EQ(Names(folder), (FileList{"gems.json", "gold.json", "nest.json"})) << "no temporary or journal is left";
}

// The journal decides. A stop up to and including the Journal step leaves all records old; from
// DirSync on, all are new. RenameFirstStop shows why: no file has been replaced yet, but the next
// run finishes the flush and reads {2, 2, 2}.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, FlushCrashTest,
    ::testing::Values(
        FlushCrash{"OpenFirstStop", Step::Open, "gold.json", Action::Stop, false, {1, 1, 1}},
        FlushCrash{"WriteLastStop", Step::Write, "nest.json", Action::Stop, false, {1, 1, 1}},
        FlushCrash{"FsyncLastStop", Step::Fsync, "nest.json", Action::Stop, true, {1, 1, 1}},
        FlushCrash{"JournalStop", Step::Journal, nullptr, Action::Stop, false, {1, 1, 1}},
        FlushCrash{"DirSyncStop", Step::DirSync, nullptr, Action::Stop, false, {2, 2, 2}},
        FlushCrash{"RenameFirstStop", Step::Rename, "gold.json", Action::Stop, false, {2, 2, 2}},
        FlushCrash{"RenameLastStop", Step::Rename, "nest.json", Action::Stop, true, {2, 2, 2}},
        FlushCrash{"JournalRemoveStop", Step::JournalRemove, nullptr, Action::Stop, false, {2, 2, 2}},
        FlushCrash{"WriteFail", Step::Write, "gems.json", Action::Fail, false, {1, 1, 1}},
        FlushCrash{"JournalFail", Step::Journal, nullptr, Action::Fail, true, {1, 1, 1}},
        // An error after the commit (the process lives): that record stays old and dirty.
        FlushCrash{"RenameFail", Step::Rename, "gems.json", Action::Fail, false, {2, 1, 2}}),
    [](const ::testing::TestParamInfo<FlushCrash>& info) { return std::string(info.param.name); });

// A flush that deletes nest (queued while deletes wait for the flush) and
// writes gold and gems: the delete goes first in the flush's batch, under the
// same journal.
struct DeleteCrash {
    const char* name;
    Step step;
    const char* file;
    Action action;
    // In the order gold, gems, nest; -1 means that nest is gone.
    std::vector<double> afterReload;
};

void PrintTo(const DeleteCrash& c, std::ostream* os) { *os << c.name; }

class DeleteCrashTest : public BackgroundWritesTest, public ::testing::WithParamInterface<DeleteCrash> {};

TEST_P(DeleteCrashTest, ADeleteLandsWithTheRestOfItsFlush) {
    const DeleteCrash& c = GetParam();
    Change(1);
    serializer->SerializeDirty();
    // Only gold and gems change; nest, at index 2, is the one to delete.
    for (size_t i = 0; i < 2; ++i) {
        wallets[i]->_amount = 2;
        serializer->MarkDirty(wallets[i]->savedId(), wallets[i]);
    }
    serializer->SetDeletesWaitForFlush(true);
    serializer->Delete("nest");
    std::shared_ptr<WalletSavedData> read;
    // Reads must respect a queued delete at once, although the file is still on disk.
    EXPECT_FALSE(serializer->Deserialize("nest", read)) << "deleted, though its file goes with the flush";
    EXPECT_TRUE(fs::exists(folder / "nest.json"));

    bool hit = false;
    Engine::Files::SetFaultHook([&](Step step, const fs::path& target) {
        // Deletes pass through the same steps as writes, under the record's own file name: Open
        // for the marker, Rename for the removal itself.
        if (hit || step != c.step || (c.file && target.filename() != c.file))
            return Action::Proceed;
        hit = true;
        return c.action;
    });
    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    Engine::Files::SetFaultHook({});
    ASSERT_TRUE(hit) << "the step never came";
    if (c.action == Action::Fail) {
        EXPECT_EQ(errors.size(), 1u) << "the failed delete reaches the log";
    }

    EXPECT_EQ(Reload(), c.afterReload);
    Change(3);
    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    EXPECT_EQ(Names(folder), (FileList{"gems.json", "gold.json", "nest.json"})) << "no temporary or journal is left";
}

// Before the commit nothing happens, so nest keeps its 1. After it, a stop still ends in {2, 2,
// -1}, since the next run completes the delete. Only RemoveFail mixes the two: the writes land and
// nest stays.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, DeleteCrashTest,
    ::testing::Values(DeleteCrash{"MarkerStop", Step::Open, "nest.json", Action::Stop, {1, 1, 1}},
                      DeleteCrash{"JournalStop", Step::Journal, nullptr, Action::Stop, {1, 1, 1}},
                      DeleteCrash{"RemoveStop", Step::Rename, "nest.json", Action::Stop, {2, 2, -1}},
                      DeleteCrash{"RenameAfterRemoveStop", Step::Rename, "gems.json", Action::Stop, {2, 2, -1}},
                      DeleteCrash{"JournalRemoveStop", Step::JournalRemove, nullptr, Action::Stop, {2, 2, -1}},
                      // After the commit, the process lives: that file stays and the writes land.
                      DeleteCrash{"RemoveFail", Step::Rename, "nest.json", Action::Fail, {2, 2, 1}}),
    [](const ::testing::TestParamInfo<DeleteCrash>& info) { return std::string(info.param.name); });

TEST_F(BackgroundWritesTest, AQueuedDeleteGivesWayToALaterWriteOrDeleteAndGoesWithARunNoFlushEnded) {
    Change(1);
    serializer->SerializeDirty();
    serializer->SetDeletesWaitForFlush(true);

    serializer->Delete("gold");
    wallets[0]->_amount = 7;
    // The later mark wins over the queued delete, so the flush writes 7 instead of removing the
    // file.
    serializer->MarkDirty("gold", wallets[0]);
    serializer->Delete("gems");
    // A direct write cancels the queued delete too; otherwise the next flush would remove what was
    // just stored. gems still holds 1 here.
    ASSERT_TRUE(serializer->Serialize("gems", *wallets[1]));
    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    EXPECT_NE(Text("gold.json").find("\"_amount\":7.0"), std::string::npos) << Text("gold.json");
    EXPECT_EQ(Names(folder), (FileList{"gems.json", "gold.json", "nest.json"}));

    // Without the wait a delete is done at once, also of an id queued before.
    serializer->Delete("nest");
    serializer->SetDeletesWaitForFlush(false);
    serializer->Delete("nest");
    EXPECT_EQ(Names(folder), (FileList{"gems.json", "gold.json"}));

    // No flush took it: like the records changed since the last flush, it is not done.
    serializer->SetDeletesWaitForFlush(true);
    serializer->Delete("gems");
    // gold has its 7, and gems is still there with 1 because the queued delete went with the old
    // serializer. nest gives -1 from the immediate delete above.
    EXPECT_EQ(Reload(), (std::vector<double>{7, 1, -1}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(BackgroundWritesTest, AFlushOnlyTakesTextsAndTheWriterIsNotToldOfLaterChanges) {
    // The writer is held at its first step until the record has changed again.
    std::promise<void> changed;
    // A shared_future can be copied into the hook and waited on repeatedly; once the promise is
    // set, later Open steps pass straight through.
    std::shared_future<void> released = changed.get_future().share();
    Engine::Files::SetFaultHook([released](Step step, const fs::path&) {
        if (step == Step::Open)
            released.wait();
        return Action::Proceed;
    });
    auto gold = wallets[0];
    gold->_amount = 1;
    serializer->MarkDirty("gold", gold);
    serializer->SerializeDirtyInBackground();
    // The set is emptied when the texts are handed to the writer, which is still held, not when
    // the files are written.
    EXPECT_TRUE(serializer->dirtyData().empty()) << "handed over";

    gold->_amount = 2;
    serializer->MarkDirty("gold", gold);
    // Only after the second change, or the test would prove nothing, and before WaitForWrites,
    // which would otherwise wait forever on the held writer.
    changed.set_value();
    serializer->WaitForWrites();
    // The text was made at the flush, so the writer stores 1 although the record already says 2.
    EXPECT_NE(Text("gold.json").find("\"_amount\":1.0"), std::string::npos) << Text("gold.json");
    // The end of the first flush must not clear the mark made while it was running, or the 2 would
    // be lost.
    EXPECT_EQ(serializer->dirtyData(), (std::vector<std::shared_ptr<ISavedData>>{gold}));

    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    EXPECT_NE(Text("gold.json").find("\"_amount\":2.0"), std::string::npos);
}

TEST_F(BackgroundWritesTest, FlushesLandInTheirOrderAndReadsAndDeletesComeAfterThem) {
    auto gold = wallets[0];
    // Three flushes of one record without waiting in between; if they landed out of order, an
    // older amount would end up in the file.
    for (double amount : {1.0, 2.0, 3.0}) {
        gold->_amount = amount;
        serializer->MarkDirty("gold", gold);
        serializer->SerializeDirtyInBackground();
    }
    std::shared_ptr<WalletSavedData> read;
    ASSERT_TRUE(serializer->Deserialize("gold", read)) << "a read waits for the record's writes";
    EXPECT_EQ(read->_amount, 3);

    gold->_amount = 4;
    serializer->MarkDirty("gold", gold);
    serializer->SerializeDirtyInBackground();
    // Deletes don't wait for a flush here, yet this one may not overtake the write handed over
    // just before, or the file would come back.
    serializer->Delete("gold");
    serializer->WaitForWrites();
    EXPECT_TRUE(Names(folder).empty()) << "the delete came after the write";
    EXPECT_TRUE(errors.empty());
}

TEST_F(BackgroundWritesTest, StaleTemporariesGoBeforeTheFirstFlushOfTheRunOnly) {
    // Not a temporary and not part of the flush: the cleanup has to leave it alone.
    Put("keep.json", "{}");
    const auto stale = [&](const std::string& name) {
        // Written with a plain stream, since an atomic write would not leave a half-done file
        // under a temporary's name. The stream closes at the end of the statement.
        std::ofstream(folder / name) << "half";
    };
    stale(".gold.json.tmp-1-1");
    auto gold = wallets[0];
    serializer->MarkDirty("gold", gold);
    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    EXPECT_EQ(Names(folder), (FileList{"gold.json", "keep.json"}));

    // Appears after this serializer's first flush. It belongs to gems, which is not written here,
    // so only a new search of the folder could remove it.
    stale(".gems.json.tmp-1-2");
    serializer->MarkDirty("gold", gold);
    serializer->SerializeDirtyInBackground();
    serializer->WaitForWrites();
    EXPECT_EQ(Names(folder), (FileList{".gems.json.tmp-1-2", "gold.json", "keep.json"})) << "not looked for again";
}

TEST_F(BackgroundWritesTest, TheWriterWritesWhatItWasHandedBeforeTheSerializerGoes) {
    Change(5);
    serializer->SerializeDirtyInBackground();
    // No WaitForWrites before it: letting the serializer go must itself wait for the handed-over
    // writes, or the files checked next could be missing.
    serializer.reset();
    EXPECT_EQ(Names(folder), (FileList{"gems.json", "gold.json", "nest.json"}));
    EXPECT_NE(Text("nest.json").find("\"_amount\":5.0"), std::string::npos);
}

} // namespace
