/*
 * Runs the Preferences store against real files in a temporary folder. Values set on a store stay
 * in memory until Save, so most tests write through one object and then build a second on the same
 * path to see what reached the disk. The corrupt-file tests work the other way round: they plant
 * the text first, because building the store is what reads the file and moves it aside. A log
 * listener collects error messages, which lets a test check what was reported as well as what was
 * stored.
 */
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Preferences;

namespace {

// The log listener, the stderr switch and the persistent data path are shared by the whole
// process, so whatever SetUp or a test changes there has to be put back in TearDown.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel runs apart and the counter keeps tests of one run apart:
        // the first test of process 4100 gets a folder ending in "-4100-1".
        _folder = fs::temp_directory_path() /
                  ("cindervale-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(_folder);
        _file = _folder / "preferences.json";
        // The callback captures this, so it must be removed before the fixture dies. Warnings are
        // left out, which is why tests can count errors exactly.
        _listener = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Error) _errors.push_back(text);
        });
        Engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Engine::Log::SetStderrEnabled(true);
        Engine::Log::RemoveListener(_listener);
        Engine::Paths::SetPersistentDataPath({});
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    fs::path _folder;
    fs::path _file;
    int _listener = 0;
    std::vector<std::string> _errors;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        Preferences prefs(_file);
        // Multi-byte UTF-8, quotes and a newline all have to come through JSON escaping unchanged.
        prefs.SetString("name", "Ash \xe2\x9c\xa8 \"quoted\"\n");
        prefs.SetString("empty", "");
        prefs.SetInt("min", std::numeric_limits<int32_t>::min());
        prefs.SetInt("max", std::numeric_limits<int32_t>::max());
        prefs.SetFloat("tenth", 0.1f);
        prefs.SetFloat("negZero", -0.0f);
        prefs.SetFloat("huge", std::numeric_limits<float>::max());
        // The smallest subnormal float turns into zero if the number is written with too few
        // digits or flushed on reading.
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetInt("", 7);
        EXPECT_TRUE(prefs.IsDirty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    Preferences again(_file);
    EXPECT_EQ(again.GetString("name"), "Ash \xe2\x9c\xa8 \"quoted\"\n");
    // An empty string is a stored value, not a missing one.
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(again.GetFloat("tenth"), 0.1f);
    // -0.0f compares equal to 0.0f, so the sign bit is checked instead. The default of 1.0f has
    // that bit clear, so a lost key fails here too.
    EXPECT_TRUE(std::signbit(again.GetFloat("negZero", 1.0f)));
    EXPECT_EQ(again.GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(again.GetInt(""), 7);
    EXPECT_FALSE(again.IsDirty());
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PreferencesTest, FileIsOneObjectOfTypedEntries) {
    Preferences prefs(_file);
    prefs.SetString("b", "x");
    prefs.SetInt("a", 5);
    prefs.SetFloat("c", 0.5f);
    ASSERT_TRUE(prefs.Save());
    // A missing file becomes empty text here, so it shows up as a parse error on the next line.
    auto parsed = Engine::Json::ParseLimited(Files::ReadAllText(_file).value_or(""));
    ASSERT_TRUE(parsed) << parsed.error;
    // "b" was set before "a", yet "a" comes first: the order of the Set calls does not show in the
    // result.
    EXPECT_EQ(Engine::Json::Dump(parsed.value),
              R"({"a":{"type":"int","value":5},"b":{"type":"string","value":"x"},"c":{"type":"float","value":0.5}})");
}

TEST_F(PreferencesTest, ChangesWaitForSave) {
    Preferences prefs(_file);
    prefs.SetInt("level", 3);
    // This second store reads the disk, where nothing has been written yet; a file that does not
    // exist gives an empty store.
    EXPECT_FALSE(Preferences(_file).HasKey("level"));
    EXPECT_TRUE(prefs.Save());
    prefs.SetInt("level", 3); // unchanged: nothing to write
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetInt("level", 4);
    EXPECT_TRUE(prefs.Load()); // dropping the unsaved change
    EXPECT_EQ(prefs.GetInt("level"), 3);
}

TEST_F(PreferencesTest, GettersAnswerTheDefaultForMissingKeysAndOtherTypes) {
    Preferences prefs(_file);
    prefs.SetString("s", "text");
    prefs.SetInt("i", 1);
    EXPECT_EQ(prefs.GetInt("s", 9), 9);
    // The stored int 1 is not converted to 1.0f; a getter of another type gives the default.
    EXPECT_EQ(prefs.GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetString("none", "d"), "d");
    prefs.SetFloat("s", 1.5f); // a key may change type
    EXPECT_EQ(prefs.GetFloat("s"), 1.5f);
}

TEST_F(PreferencesTest, ValuesJsonCannotHoldAreRefused) {
    Preferences prefs(_file);
    // A good value goes in first, to show that a refused one leaves it in place.
    prefs.SetFloat("f", 1.0f);
    prefs.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("f", std::numeric_limits<float>::infinity());
    // The bytes 0xff and 0xfe cannot occur in UTF-8.
    prefs.SetString("s", "\xff\xfe");
    EXPECT_EQ(prefs.GetFloat("f"), 1.0f);
    EXPECT_FALSE(prefs.HasKey("s"));
    // One error for each refused call: NaN, infinity and the bad string.
    EXPECT_EQ(_errors.size(), 3u);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(_file).GetFloat("f"), 1.0f);
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
    {
        Preferences prefs(_file);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.Save();
        prefs.DeleteKey("a");
        prefs.Save();
    }
    EXPECT_FALSE(Preferences(_file).HasKey("a"));
    EXPECT_TRUE(Preferences(_file).HasKey("b"));
    {
        Preferences prefs(_file);
        // This store set nothing itself, so the "b" it deletes is the one loaded from the file.
        prefs.DeleteAll();
        prefs.Save();
    }
    EXPECT_FALSE(Preferences(_file).HasKey("b"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Each text fails the load as a whole. 4294967296 is 2^32 and too big for an int32, 1e300 is
    // beyond the float range, and the case with "ok" shows that one bad entry also discards the
    // good ones beside it.
    const std::string cases[] = {
        "",
        "{not json",
        R"({"a": {"type": "int", "value": 1})",
        "[1, 2]",
        R"({"a": 5})",
        R"({"a": {"type": "int", "value": "x"}})",
        R"({"a": {"type": "int", "value": 4294967296}})",
        R"({"a": {"type": "int", "value": 1.5}})",
        R"({"a": {"type": "float", "value": 1e300}})",
        R"({"a": {"type": "bool", "value": true}})",
        R"({"a": {"value": "x"}})",
        R"({"ok": {"type": "int", "value": 1}, "a": {"type": "string"}})",
        R"({"a": [[[[[[1]]]]]]})",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        _errors.clear();
        // If the copy from the previous case stayed, its name would be taken and the next file
        // would get a numbered one.
        fs::remove(_folder / "preferences.json.corrupt");
        ASSERT_TRUE(Files::WriteAllTextAtomic(_file, text));
        Preferences prefs(_file);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("ok"));
        ASSERT_EQ(_errors.size(), 1u);
        EXPECT_NE(_errors[0].find("preferences.json.corrupt"), std::string::npos) << _errors[0];
        EXPECT_FALSE(Files::Exists(_file));
        EXPECT_EQ(Files::ReadAllText(_folder / "preferences.json.corrupt"), text);

        // Once the bad file is out of the way the store saves normally, and that save must leave
        // the copy alone.
        prefs.SetInt("fresh", 1);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(_file).GetInt("fresh"), 1);
        EXPECT_EQ(Files::ReadAllText(_folder / "preferences.json.corrupt"), text);
        fs::remove(_file);
    }
}

TEST_F(PreferencesTest, CorruptFileThatCannotBeMovedAsideIsNeverOverwritten) {
    ASSERT_TRUE(Files::WriteAllTextAtomic(_file, "{broken"));
    // Failing just the Move step lets the file be read but not set aside.
    Files::SetFaultHook([](Files::WriteStep step, const fs::path&) {
        return step == Files::WriteStep::Move ? Files::FaultAction::Fail : Files::FaultAction::Proceed;
    });
    Preferences prefs(_file);
    // The hook is gone before Save, so the refusal below comes from the store remembering that the
    // bad file is still in place.
    Files::SetFaultHook({});
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(Files::ReadAllText(_file), "{broken");
    EXPECT_EQ(_errors.size(), 2u);
}

TEST_F(PreferencesTest, EveryCorruptFileKeepsItsOwnCopyAndOnlyAnExcerptIsLogged) {
    // Something else already holds the first name: it is passed over, not replaced.
    ASSERT_TRUE(Files::WriteAllTextAtomic(_folder / "preferences.json.corrupt" / "x", "x"));
    // The closing brace is left out, which makes this large text corrupt.
    const std::string huge = "{\"secret\": \"" + std::string(100000, 'z') + "\"";
    const std::vector<std::string> texts = {"{first", huge, "[third]"};
    // The plain name is taken by a folder, so the three files end up under the suffixes 2, 3 and 4
    // in turn.
    for (const auto& text : texts) {
        ASSERT_TRUE(Files::WriteAllTextAtomic(_file, text));
        Preferences prefs(_file);
        EXPECT_FALSE(Files::Exists(_file));
    }
    EXPECT_EQ(Files::ReadAllText(_folder / "preferences.json.corrupt" / "x"), "x");
    EXPECT_EQ(Files::ReadAllText(_folder / "preferences.json.corrupt.2"), "{first");
    EXPECT_EQ(Files::ReadAllText(_folder / "preferences.json.corrupt.3"), huge);
    EXPECT_EQ(Files::ReadAllText(_folder / "preferences.json.corrupt.4"), "[third]");
    ASSERT_EQ(_errors.size(), 3u);
    EXPECT_NE(_errors[1].find("{\"secret\": \"zzz"), std::string::npos) << "the log shows how the text begins";
    EXPECT_LT(_errors[1].size(), 1000u) << "never the whole text";
    EXPECT_NE(_errors[1].find("preferences.json.corrupt.3"), std::string::npos) << _errors[1];
}

TEST_F(PreferencesTest, DefaultStoreFollowsThePersistentFolder) {
    const fs::path first = _folder / "first";
    const fs::path second = _folder / "second";
    Engine::Paths::SetPersistentDataPath(first);
    Preferences& prefs = Preferences::Default();
    EXPECT_EQ(prefs.FilePath(), first / "preferences.json");
    prefs.SetString("who", "first");
    // Saved before the folder changes, because the last check reads this value back from the first
    // folder.
    ASSERT_TRUE(prefs.Save());

    Engine::Paths::SetPersistentDataPath(second);
    // Default gives the same object after the switch, so references taken earlier stay valid while
    // its path and contents change.
    EXPECT_EQ(&Preferences::Default(), &prefs);
    EXPECT_EQ(prefs.FilePath(), second / "preferences.json");
    EXPECT_FALSE(prefs.HasKey("who"));

    Engine::Paths::SetPersistentDataPath(first);
    EXPECT_EQ(Preferences::Default().GetString("who"), "first");
}

} // namespace
