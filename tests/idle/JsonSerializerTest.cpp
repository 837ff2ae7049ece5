// The JSON serializer: the saved-record text format, tolerant reading, safe
// file names, atomic writes, unreadable files kept aside, and the dirty set.
#include "idle/JsonSerializer.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/SavedData.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>


namespace fs = std::filesystem;
using namespace Ticwork;

namespace {

class WalletSavedData : public BaseSavedData {
public:
    WalletSavedData() = default;
    WalletSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer)
        : BaseSavedData(std::move(savedId), std::move(serializer), nullptr) {}
    void Reset() override {}

    double _amount = 0;
    bool _available = false;
    bool _obtained = false;
    ENGINE_JSON_FIELDS(WalletSavedData, BaseSavedData, _amount, _available, _obtained)
    TICWORK_SAVED_DATA(WalletSavedData)

    void Stamp(int64_t created, int64_t modified) {
        _timeCreated = created;
        _timeModified = modified;
    }
};
ENGINE_CLASS(WalletSavedData, BaseSavedData);

class ProducerSavedData : public BaseSavedData {
public:
    void Reset() override {}
    bool _isPurchased = false;
    int64_t _timeStarted = 0;
    ENGINE_JSON_FIELDS(ProducerSavedData, BaseSavedData, _isPurchased, _timeStarted)
    TICWORK_SAVED_DATA(ProducerSavedData)
};
ENGINE_CLASS(ProducerSavedData, BaseSavedData);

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
    ENGINE_JSON_FIELDS(FactorySavedData, ProducerSavedData, _generatorUnit, _isAutomated, _activeGoalIndices, _slot)
    TICWORK_SAVED_DATA(FactorySavedData)

    void Stamp(int64_t created, int64_t modified) {
        _timeCreated = created;
        _timeModified = modified;
    }
};
ENGINE_CLASS(FactorySavedData, ProducerSavedData);

fs::path MakeTempFolder() { return FrameworkSceneSupport::MakeTempFolder("json"); }

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class JsonSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Error)
                errors.push_back(text);
        });
        serializer = std::make_shared<JsonSerializer>(folder);
    }
    void TearDown() override {
        Engine::Files::SetFaultHook({});
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::string Text(const std::string& name) const {
        return Engine::Files::ReadAllText(folder / name).value_or("<missing>");
    }
    void Put(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(folder / name, text));
    }
    std::shared_ptr<WalletSavedData> Wallet(const std::string& id) const {
        return std::make_shared<WalletSavedData>(id, serializer);
    }

    fs::path root = MakeTempFolder();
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
    factory._timeStarted = 9007199254740993; // not exact as a double
    factory._generatorUnit = 3;
    factory._activeGoalIndices = {0, 2};
    factory._slot = {"nest", 0.1};

    ASSERT_TRUE(serializer->Serialize("mg01_gen", factory));

    EXPECT_EQ(Names(folder), (FileList{"mg01_gen.json"}));
    EXPECT_EQ(Text("mg01_gen.json"),
              "{\"_timeCreated\":1,\"_timeModified\":2,\"_isPurchased\":true,\"_timeStarted\":9007199254740993,"
              "\"_generatorUnit\":3,\"_isAutomated\":false,\"_activeGoalIndices\":[0,2],"
              "\"_slot\":{\"id\":\"nest\",\"level\":0.1}}");
}

TEST_F(JsonSerializerTest, NumbersReadBackAsWritten) {
    const double values[] = {0.1, 1e300, -2.5e-308, 123456789.123, -0.0, 5e-324};
    for (double value : values) {
        WalletSavedData wallet;
        wallet._amount = value;
        wallet.Stamp(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        ASSERT_TRUE(serializer->Serialize("w", wallet));
        std::shared_ptr<WalletSavedData> read;
        ASSERT_TRUE(serializer->Deserialize("w", read));
        EXPECT_EQ(read->_amount, value);
        EXPECT_EQ(std::signbit(read->_amount), std::signbit(value));
        EXPECT_EQ(read->timeCreated(), std::numeric_limits<int64_t>::min());
        EXPECT_EQ(read->timeModified(), std::numeric_limits<int64_t>::max());
    }
}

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
    EXPECT_TRUE(errors.empty());
}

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
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mg01_gold"), std::string::npos);
    EXPECT_EQ(Names(folder), (FileList{"mg01_gold.corrupt"}));
    EXPECT_EQ(Text("mg01_gold.corrupt"), c.text);

    // The record starts fresh; its next save does not touch the kept text.
    WalletSavedData fresh;
    fresh._amount = 1;
    ASSERT_TRUE(serializer->Serialize("mg01_gold", fresh));
    EXPECT_EQ(Names(folder), (FileList{"mg01_gold.corrupt", "mg01_gold.json"}));
    EXPECT_EQ(Text("mg01_gold.corrupt"), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"invalid_json", "{not json"}, UnreadableCase{"truncated", R"({"_amount":1)"},
                      UnreadableCase{"empty_file", ""},
                      UnreadableCase{"newer_format_with_another_type", R"({"_amount":"lots"})"},
                      UnreadableCase{"not_an_object", "[1,2]"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(JsonSerializerTest, AMissingFileReadsAsAbsentSilently) {
    WalletSavedData into;
    EXPECT_FALSE(serializer->Deserialize("nobody", into));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Names(folder).empty());
}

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
    EXPECT_EQ(Names(root / "_gamesave"), (FileList{"slot"}));
    std::shared_ptr<WalletSavedData> read;
    ASSERT_TRUE(serializer->Deserialize(c.savedId, read));
    EXPECT_EQ(read->_amount, 9);
    serializer->Delete(c.savedId);
    EXPECT_TRUE(Names(folder).empty());
}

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
    EXPECT_FALSE(serializer->Serialize(std::string(300, 'x'), wallet));
    EXPECT_FALSE(serializer->Deserialize("", wallet));
    serializer->Delete("");
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_TRUE(Names(folder).empty());
}

TEST_F(JsonSerializerTest, AnInterruptedWriteLeavesTheOldRecordWhole) {
    WalletSavedData wallet;
    wallet._amount = 1;
    ASSERT_TRUE(serializer->Serialize("gold", wallet));
    const std::string before = Text("gold.json");

    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path&) {
        return step == Engine::Files::WriteStep::Rename ? Engine::Files::FaultAction::Stop
                                                        : Engine::Files::FaultAction::Proceed;
    });
    wallet._amount = 2;
    EXPECT_FALSE(serializer->Serialize("gold", wallet));
    EXPECT_EQ(Text("gold.json"), before);

    Engine::Files::SetFaultHook({});
    ASSERT_TRUE(serializer->Serialize("gold", wallet));
    EXPECT_NE(Text("gold.json").find("\"_amount\":2.0"), std::string::npos);
    EXPECT_EQ(Names(folder), (FileList{"gold.json"})) << "the interrupted write's temporary is cleaned up";
}

TEST_F(JsonSerializerTest, TheDirtySetWritesEachIdOnceInOrder) {
    auto gold = Wallet("gold");
    auto gems = Wallet("gems");
    serializer->MarkDirty("gold", gold);
    serializer->MarkDirty("gems", gems);
    serializer->MarkDirty("gold", gold);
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
    serializer->SerializeDirty();
    EXPECT_EQ(Names(folder), (FileList{"gems.json"}));
}

TEST_F(JsonSerializerTest, DeleteRemovesTheTextButNotADirtyMark) {
    serializer->Delete("never-stored");
    EXPECT_TRUE(errors.empty());

    auto gold = Wallet("gold");
    serializer->MarkDirty("gold", gold);
    serializer->SerializeDirty();
    serializer->MarkDirty("gold", gold);
    serializer->Delete("gold");
    EXPECT_TRUE(Names(folder).empty());
    serializer->SerializeDirty();
    EXPECT_EQ(Names(folder), (FileList{"gold.json"}));
}

TEST_F(JsonSerializerTest, ARecordLoadsThroughItsSerializer) {
    Put("w.json", R"({"_timeCreated":10,"_timeModified":20,"_amount":7,"_available":true})");
    auto wallet = Wallet("w");
    wallet->Load();
    EXPECT_EQ(wallet->timeCreated(), 10);
    EXPECT_EQ(wallet->timeModified(), 20);
    EXPECT_EQ(wallet->_amount, 7);
    EXPECT_TRUE(wallet->_available);
    EXPECT_TRUE(serializer->dirtyData().empty()) << "loading marks nothing dirty";

    wallet->Save();
    EXPECT_EQ(serializer->dirtyData().size(), 1u);
}

} // namespace
