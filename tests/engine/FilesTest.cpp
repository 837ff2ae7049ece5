/*
 * Exercises the file and path helpers against a real temporary folder that is created and removed
 * around each test. A fault hook makes an atomic write fail or stop at a chosen step, and the
 * tests then compare the target's text with the raw folder entries. The hook and the path settings
 * are process-wide, so the fixtures clear them on teardown. The remaining tests cover read errors,
 * listing, moving, the reversible mapping from ids to file names, and the default locations.
 */
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Engine::Files;

namespace {

// The process id keeps test binaries running in parallel apart, and the counter separates folders
// made within one process.
fs::path MakeTempFolder(const char* tag) {
    static std::atomic<int> counter{0};
    fs::path folder = fs::temp_directory_path() /
                      ("cindervale-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(folder);
    return folder;
}

// Reads the raw directory rather than Files::List, so leftover temporaries that List hides are
// counted too. Iteration order is unspecified, hence the sort.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A failed read turns into a marker text, so a comparison reports a mismatch instead of
// dereferencing an empty optional.
std::string Read(const fs::path& path) { return Files::ReadAllText(path).value_or("<missing>"); }

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { _folder = MakeTempFolder("files"); }
    void TearDown() override {
        // Test hooks capture locals by reference, so one kept past its test would dangle.
        Files::SetFaultHook({});
        // The error_code overload keeps a failed cleanup from throwing out of teardown.
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    fs::path _folder;
};

using Step = Files::WriteStep;
using Action = Files::FaultAction;

// One interruption of a write and the state expected on disk. Fail is an error the writer can
// still clean up after, while Stop models the process ending there, with no cleanup.
struct CrashPoint {
    Step step;
    Action action;
    bool targetHasNewText; // only a failure after the rename leaves the new text
    bool temporaryLeft;    // a stop with a temporary already created leaves it behind
};

// GoogleTest finds this by argument-dependent lookup and prints "<step> fail" or "<step> stop"
// instead of raw bytes.
void PrintTo(const CrashPoint& point, std::ostream* os) {
    *os << Files::WriteStepName(point.step) << (point.action == Action::Fail ? " fail" : " stop");
}

class AtomicWriteCrashTest : public FilesTest, public ::testing::WithParamInterface<CrashPoint> {};

TEST_P(AtomicWriteCrashTest, TargetHoldsOldOrNewTextAndLeftoversGoOnTheNextWrite) {
    const CrashPoint point = GetParam();
    const fs::path target = _folder / "save.json";
    const std::string oldText = "{\"coins\": 1}";
    const std::string newText = "{\"coins\": 2, \"gems\": [1, 2, 3, 4, 5, 6, 7, 8]}";
    // Written before the hook is set, so there is an old text for the interrupted write to
    // preserve.
    ASSERT_TRUE(Files::WriteAllTextAtomic(target, oldText));

    Files::SetFaultHook([&](Step step, const fs::path&) { return step == point.step ? point.action : Action::Proceed; });
    std::string error;
    EXPECT_FALSE(Files::WriteAllTextAtomic(target, newText, &error));
    // The error has to name the interrupted step, which also shows that the write failed where
    // intended and not earlier.
    EXPECT_NE(error.find(Files::WriteStepName(point.step)), std::string::npos) << error;
    Files::SetFaultHook({});

    EXPECT_EQ(Read(target), point.targetHasNewText ? newText : oldText);
    // Two entries mean the target plus one abandoned temporary.
    EXPECT_EQ(Entries(_folder).size(), point.temporaryLeft ? 2u : 1u);
    // Whatever a stop left behind is neither listed nor kept past the next write.
    EXPECT_EQ(Files::List(_folder).size(), 1u);

    // With the hook cleared this write must succeed and also sweep the earlier leftover, bringing
    // the folder back to one entry.
    ASSERT_TRUE(Files::WriteAllTextAtomic(target, "after"));
    EXPECT_EQ(Read(target), "after");
    EXPECT_EQ(Entries(_folder), std::vector<std::string>{"save.json"});
}

// A temporary remains only for Stop at Write, Fsync or Rename: at Open none exists yet, and by
// DirSync it has been renamed onto the target. DirSync is also the one step where the call returns
// false although readers already see the new text.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, AtomicWriteCrashTest,
    ::testing::Values(CrashPoint{Step::Open, Action::Fail, false, false}, CrashPoint{Step::Open, Action::Stop, false, false},
                      CrashPoint{Step::Write, Action::Fail, false, false}, CrashPoint{Step::Write, Action::Stop, false, true},
                      CrashPoint{Step::Fsync, Action::Fail, false, false}, CrashPoint{Step::Fsync, Action::Stop, false, true},
                      CrashPoint{Step::Rename, Action::Fail, false, false},
                      CrashPoint{Step::Rename, Action::Stop, false, true},
                      CrashPoint{Step::DirSync, Action::Fail, true, false},
                      CrashPoint{Step::DirSync, Action::Stop, true, false}),
    [](const auto& info) {
        return std::string(Files::WriteStepName(info.param.step)) + (info.param.action == Action::Fail ? "Fail" : "Stop");
    });

TEST_F(FilesTest, WriteSyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    std::vector<Step> steps;
    Files::SetFaultHook([&](Step step, const fs::path&) {
        steps.push_back(step);
        return Action::Proceed;
    });
    // The "sub" folder does not exist yet, so the write has to create it as well.
    ASSERT_TRUE(Files::WriteAllTextAtomic(_folder / "sub" / "new.txt", "x"));
    // Syncing the data first keeps a crash from exposing the new name with incomplete contents.
    // Syncing the folder afterwards makes the rename itself durable.
    EXPECT_EQ(steps, (std::vector<Step>{Step::Open, Step::Write, Step::Fsync, Step::Rename, Step::DirSync}));
    EXPECT_EQ(Read(_folder / "sub" / "new.txt"), "x");
}

TEST_F(FilesTest, FailedFirstWriteLeavesNoTarget) {
    Files::SetFaultHook([](Step step, const fs::path&) { return step == Step::Rename ? Action::Fail : Action::Proceed; });
    EXPECT_FALSE(Files::WriteAllTextAtomic(_folder / "a.txt", "x"));
    // Neither a half-made target nor the temporary may remain when there was no earlier file.
    EXPECT_TRUE(Entries(_folder).empty());
}

TEST_F(FilesTest, StaleTemporariesAreRemovedOnRequest) {
    Files::SetFaultHook([](Step step, const fs::path&) { return step == Step::Rename ? Action::Stop : Action::Proceed; });
    EXPECT_FALSE(Files::WriteAllTextAtomic(_folder / "a.txt", "x"));
    EXPECT_FALSE(Files::WriteAllTextAtomic(_folder / "b.txt", "y"));
    Files::SetFaultHook({});
    // Both leftovers are still there to count, so writing b.txt did not sweep the one belonging to
    // a.txt: a write cleans up for its own target only.
    EXPECT_EQ(Files::RemoveStaleTemporaries(_folder), 2);
    EXPECT_TRUE(Entries(_folder).empty());
}

TEST_F(FilesTest, ReadingReportsWhyItFailed) {
    ASSERT_TRUE(Files::WriteAllTextAtomic(_folder / "big.txt", std::string(100, 'x')));
    struct Case {
        fs::path path;
        std::size_t maxBytes;
        const char* because;
    };
    // The 100-byte file is refused with a limit of 99 and accepted below with a limit of 100, so
    // the limit is inclusive.
    const Case cases[] = {
        {_folder / "missing.txt", Files::NoLimit, "No such file"},
        {_folder, Files::NoLimit, "folder"},
        {_folder / "big.txt", 99, "larger than 99 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Files::ReadAllText(c.path, &error, c.maxBytes).has_value()) << c.path;
        EXPECT_NE(error.find(c.because), std::string::npos) << error;
    }
    EXPECT_EQ(Files::ReadAllText(_folder / "big.txt", nullptr, 100)->size(), 100u);
}

TEST_F(FilesTest, ListFiltersByExtensionAndSortsByName) {
    // Only the last extension counts, so d.json.bak is not a json file.
    for (const char* name : {"b.json", "a.json", "c.txt", "d.json.bak"}) ASSERT_TRUE(Files::WriteAllTextAtomic(_folder / name, name));
    // A folder with a matching name must not be listed, which is why the unfiltered count below is
    // 4 and not 5.
    ASSERT_TRUE(Files::CreateDirectories(_folder / "e.json"));
    std::vector<std::string> names;
    for (const auto& path : Files::List(_folder, "json")) names.push_back(path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.json"}));
    // The filter works with or without its leading dot.
    EXPECT_EQ(Files::List(_folder, ".txt").size(), 1u);
    EXPECT_EQ(Files::List(_folder).size(), 4u);
    EXPECT_TRUE(Files::List(_folder / "none").empty());
}

TEST_F(FilesTest, MoveReplacesAndDeleteIsIdempotent) {
    ASSERT_TRUE(Files::WriteAllTextAtomic(_folder / "from", "new"));
    ASSERT_TRUE(Files::WriteAllTextAtomic(_folder / "to", "old"));
    ASSERT_TRUE(Files::Move(_folder / "from", _folder / "to"));
    EXPECT_FALSE(Files::Exists(_folder / "from"));
    EXPECT_EQ(Read(_folder / "to"), "new");
    std::string error;
    // The source is gone after the first move, so repeating it must fail with a message.
    EXPECT_FALSE(Files::Move(_folder / "from", _folder / "to", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Files::Delete(_folder / "to"));
    // Deleting a file that is already absent counts as success.
    EXPECT_TRUE(Files::Delete(_folder / "to"));
    EXPECT_FALSE(Files::Exists(_folder / "to"));
}

TEST_F(FilesTest, HostileIdsNeverLeaveTheirFolder) {
    // Several ids are close to another id's escaped form: "." becomes "%2E", so the literal id
    // "%2E" must get a different name. The explicit length keeps the embedded zero byte, which a
    // plain C string would cut off.
    const std::vector<std::string> ids = {
        "../x", "a/b", "..", ".", "/etc/passwd", "a\\b", std::string("x\0y", 3), "\x01", "\n", "a b", ".hidden",
        "%2E", "%", "a%2Fb", "a_b", "A", "a", "gold_coin-2.v1", "\xc3\xa9t\xc3\xa9", "\xff\xfe", std::string(80, '/'),
    };
    const fs::path inner = _folder / "records";
    std::set<std::string> names;
    for (const auto& id : ids) {
        auto path = Files::SafeJoin(inner, id, ".json");
        ASSERT_TRUE(path.has_value()) << id;
        EXPECT_EQ(path->parent_path(), inner) << id;
        const std::string name = path->filename().string();
        EXPECT_NE(name[0], '.') << id;
        EXPECT_EQ(name.find_first_of(std::string("/\\\0", 3)), std::string::npos) << id;
        // Dropping the 5 characters of ".json" leaves the escaped id, which must decode to exactly
        // the original bytes.
        EXPECT_EQ(Files::UnsanitizeFileName(name.substr(0, name.size() - 5)), id);
        names.insert(name);
        ASSERT_TRUE(Files::WriteAllTextAtomic(*path, id)) << id;
    }
    EXPECT_EQ(names.size(), ids.size()); // distinct ids, distinct files
    EXPECT_EQ(Files::List(inner).size(), ids.size());
    // Nothing but the inner folder appears here, so no id climbed out of it.
    EXPECT_EQ(Entries(_folder), std::vector<std::string>{"records"});
    // Escaping the first dot is enough to break up "..", so the second stays readable.
    EXPECT_EQ(Files::SanitizeFileName("../x"), "%2E.%2Fx");
    EXPECT_EQ(Files::SanitizeFileName(std::string("x\0y", 3)), "x%00y");
}

// The limit is 255 bytes for the finished name, measured after escaping and including the
// extension: 251 + 5 = 256 is already too long. Decoding is just as strict, refusing lower-case
// hex and needless escapes, so one id cannot have two spellings.
TEST_F(FilesTest, UnusableIdsAndNamesAreRejected) {
    EXPECT_FALSE(Files::SanitizeFileName(""));
    EXPECT_FALSE(Files::SanitizeFileName(std::string(256, 'a')));
    EXPECT_FALSE(Files::SanitizeFileName(std::string(86, '/'))); // 258 bytes once escaped
    EXPECT_TRUE(Files::SanitizeFileName(std::string(255, 'a')));
    EXPECT_FALSE(Files::SafeJoin(_folder, std::string(251, 'a'), ".json"));
    for (const char* extension : {"json", "./json", ".a/b", ".", "..", ".j s"})
        EXPECT_FALSE(Files::SafeJoin(_folder, "id", extension)) << extension;
    // Only the spelling SanitizeFileName makes maps back to an id.
    for (const char* name : {"%41", "%2", "%zz", "%2e", ".x", "a b", ""})
        EXPECT_FALSE(Files::UnsanitizeFileName(name)) << name;
}

class PathsTest : public FilesTest {
protected:
    void TearDown() override {
        // These settings outlive the fixture and would otherwise keep pointing at a folder that is
        // about to be deleted.
        Engine::Paths::SetPersistentDataPath({});
        Engine::Paths::SetDataRoot({});
        // An override replaces the base version, so the folder cleanup has to be called
        // explicitly.
        FilesTest::TearDown();
    }
};

TEST_F(PathsTest, PersistentFolderIsCreatedOnFirstUse) {
    const fs::path saves = _folder / "deep" / "saves";
    Engine::Paths::SetPersistentDataPath(saves);
    // Setting the path creates nothing; the getter below does.
    EXPECT_FALSE(fs::exists(saves));
    EXPECT_EQ(Engine::Paths::PersistentDataPath(), saves);
    EXPECT_TRUE(fs::is_directory(saves));
}

TEST_F(PathsTest, DefaultsFollowXdgAndTheExecutable) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may become invalid once setenv changes the variable.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", _folder.c_str(), 1);
    EXPECT_EQ(Engine::Paths::DefaultPersistentDataPath(), _folder / "cindervale");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules demand an absolute path, so a relative value is ignored in favour of the
    // fallback.
    EXPECT_NE(Engine::Paths::DefaultPersistentDataPath(), fs::path("relative/ignored/cindervale"));
    // Tests the pointer, not the copy, so that an unset variable is unset again and not left as an
    // empty one.
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(Engine::Paths::DefaultDataRoot().filename(), "data");
    Engine::Paths::SetDataRoot(_folder);
    EXPECT_EQ(Engine::Paths::DataRoot(), _folder);
}

} // namespace
