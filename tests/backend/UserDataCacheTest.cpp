/*
 * Checks a cache of user data that holds unsent writes and removals until an upload confirms them,
 * keeps unsent writes in a file between runs, and merges them with the server's copy at login. The
 * fixture puts the cache over a scripted simulator, a temporary folder and a manual clock, so a
 * test decides how an upload ends and what time it is. A restart is played by a second cache that
 * reads the file the first one wrote. The clock source, the trusted time and the file fault hook
 * are static state, so whoever sets one has to put it back.
 */
#include "backend/HalvixClientApiSimulator.h"
#include "backend/UserDataCache.h"

#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/core/Time.h"
#include "kernel/DateTimeUtility.h"
#include "tests/support/engine/LogLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core::Halvix;
using namespace Brasswick::Core::Halvix::Client::Models;
using StringMap = std::map<std::string, std::string>;

// Milliseconds since the Unix epoch. The manual clock starts here, and server stamps are given as
// offsets from it, so it is known which side of a merge is newer.
constexpr int64_t kNowMs = 1767225600000;

// The simulator whose uploads can fail or be held open.
class ScriptedBackend : public HalvixClientApiSimulator {
public:
    enum class Mode { Succeed, Fail, Hold };
    using HalvixClientApiSimulator::HalvixClientApiSimulator;

    // Records the request before looking at the mode, so failed and held uploads count in
    // `requests` too. Fail answers with an already finished task, Hold with one that stays open
    // until the test completes `held`, and Succeed lets the simulator store the data.
    Engine::Task<std::shared_ptr<UpdateUserDataResult>> UpdateUserData(
        std::shared_ptr<UpdateUserDataRequest> request) override {
        requests.push_back(request);
        if (mode == Mode::Fail) {
            auto failed = std::make_shared<UpdateUserDataResult>();
            // A backend failure is a normal result with BackendError set, not an exception. The
            // tests that complete `held` pass a result without it, which the cache takes as
            // success.
            failed->BackendError = std::make_shared<Common::BackendError>();
            return MakeDone(failed);
        }
        if (mode == Mode::Hold) {
            // A new source for this upload, since the previous one may already be completed. It
            // replaces the old one, so a test should finish one held upload before starting
            // another.
            held = Engine::TaskCompletionSource<std::shared_ptr<UpdateUserDataResult>>();
            return held.Task();
        }
        return HalvixClientApiSimulator::UpdateUserData(request);
    }

    // The result is taken by value so that the coroutine frame shares ownership of it. Nothing is
    // awaited here, and Upload() relies on the returned task being complete already.
    static Engine::Task<std::shared_ptr<UpdateUserDataResult>> MakeDone(std::shared_ptr<UpdateUserDataResult> r) {
        co_return r;
    }

    Mode mode = Mode::Succeed;
    std::vector<std::shared_ptr<UpdateUserDataRequest>> requests;
    Engine::TaskCompletionSource<std::shared_ptr<UpdateUserDataResult>> held;
};

class UserDataCacheTest : public ::testing::Test {
protected:
    // The manual clock goes in before the backend and the cache are built, so neither sees real
    // time. The random folder suffix keeps concurrent runs out of each other's files.
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("w2i19_cache_" + std::to_string(std::random_device{}()));
        fs::create_directories(_folder);
        _prefs = std::make_unique<Engine::Preferences>(_folder / "prefs.json");
        _clock = std::make_shared<Engine::ManualClockSource>();
        _clock->SetUtc(kNowMs);
        Engine::Clock::SetSource(_clock);
        _backend = std::make_shared<ScriptedBackend>(*_prefs, "p");
        _cache = std::make_unique<UserDataCache>(_backend);
    }
    // Takes things down in reverse: the cache uses the backend and the backend was built on the
    // preferences. The clock source is cleared because it would otherwise reach into the next
    // test, and the folder goes last, once its users are gone.
    void TearDown() override {
        _cache.reset();
        _backend.reset();
        Engine::Clock::SetSource(nullptr);
        _prefs.reset();
        fs::remove_all(_folder);
    }
    // Runs one upload to its end, for the Succeed and Fail modes. In Hold mode the task is still
    // open and the assertion fails. A failed ASSERT leaves just this helper, so the calling test
    // carries on.
    void Upload() {
        auto task = _cache->SaveDirtyUserData();
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    fs::path _folder;
    std::unique_ptr<Engine::Preferences> _prefs;
    std::shared_ptr<Engine::ManualClockSource> _clock;
    std::shared_ptr<ScriptedBackend> _backend;
    std::unique_ptr<UserDataCache> _cache;
};

TEST_F(UserDataCacheTest, OneUploadCarriesEverythingAndSuccessClearsIt) {
    Upload();
    EXPECT_TRUE(_backend->requests.empty()); // nothing pending, nothing sent

    // Two writes to one key collapse to the last value: the request carries a=2 and no trace of
    // a=1.
    _cache->UpdateUserData("a", "1", false);
    _cache->UpdateUserData("a", "2", false);
    _cache->UpdateUserData("b", "x", false);
    EXPECT_EQ(_cache->GetUserData("a", false), "2");
    // A key without a value reads as an empty string, so a caller cannot tell it from a key that
    // stores one.
    EXPECT_EQ(_cache->GetUserData("absent", false), "");
    Upload();
    ASSERT_EQ(_backend->requests.size(), 1u);
    EXPECT_EQ(*_backend->requests[0]->Data, (StringMap{{"a", "2"}, {"b", "x"}}));
    EXPECT_TRUE(_cache->DirtyValues().empty());
    EXPECT_EQ(_backend->UserDataDict(), (StringMap{{"a", "2"}, {"b", "x"}}));

    // Only removals pending: Data is an empty map, and a confirmed removal is not sent again.
    _cache->RemoveUserData("a");
    Upload();
    // "b" is still on the server but is not in this request, since the first upload confirmed it
    // and it has not been written since.
    EXPECT_TRUE(_backend->requests[1]->Data->empty());
    EXPECT_EQ(*_backend->requests[1]->KeysToRemove, std::vector<std::string>{"a"});
    EXPECT_TRUE(_cache->PendingRemovals().empty());
    EXPECT_EQ(_backend->UserDataDict(), (StringMap{{"b", "x"}}));
}

// A write and a removal are pending together, so this covers both lists: an error answer must
// clear neither. The saving flag still has to drop, or later periodic uploads would stay blocked.
TEST_F(UserDataCacheTest, FailedUploadKeepsEverything) {
    _cache->UpdateUserData("a", "1", false);
    _cache->RemoveUserData("gone");
    _backend->mode = ScriptedBackend::Mode::Fail;
    Upload();
    EXPECT_EQ(_cache->DirtyValues(), (StringMap{{"a", "1"}}));
    EXPECT_EQ(_cache->PendingRemovals(), std::vector<std::string>{"gone"});
    EXPECT_FALSE(_cache->PerformingSave());
}

// The cache cannot tell the two writes apart by time, as both happen at kNowMs. The upload carried
// "old", so its success may clear "old" but must leave "new" for the next upload; otherwise the
// later write would be lost.
TEST_F(UserDataCacheTest, WriteDuringUploadInTheSameMillisecondStaysDirty) {
    _cache->UpdateUserData("a", "old", false);
    _backend->mode = ScriptedBackend::Mode::Hold;
    auto upload = _cache->SaveDirtyUserData();
    EXPECT_TRUE(_cache->PerformingSave());
    _cache->UpdateUserData("a", "new", false); // clock has not moved
    // Completing the source runs the rest of the cache's save inside this call, which is why the
    // upload can be checked on the next line without waiting.
    _backend->held.SetResult(std::make_shared<UpdateUserDataResult>());
    ASSERT_TRUE(upload.IsCompleted());
    EXPECT_EQ(_cache->DirtyValues(), (StringMap{{"a", "new"}}));
    EXPECT_FALSE(_cache->PerformingSave());
}

// A key is either dirty or pending removal, not both, and the last call wins. If both were kept,
// one request would ask the server to set and to remove the same key.
TEST_F(UserDataCacheTest, WriteAndRemovalOfOneKeyCancelEachOther) {
    struct Case {
        const char* name;
        bool removeLast;
    };
    for (const Case c : {Case{"write then remove", true}, Case{"remove then write", false}}) {
        SCOPED_TRACE(c.name);
        // A new cache for this case, so that "k" has no history from the one before.
        UserDataCache cache(_backend);
        if (c.removeLast) {
            cache.UpdateUserData("k", "v", false);
            cache.RemoveUserData("k");
            EXPECT_TRUE(cache.DirtyValues().empty());
            EXPECT_EQ(cache.PendingRemovals(), std::vector<std::string>{"k"});
        } else {
            cache.RemoveUserData("k");
            cache.UpdateUserData("k", "v", false);
            EXPECT_EQ(cache.DirtyValues(), (StringMap{{"k", "v"}}));
            EXPECT_TRUE(cache.PendingRemovals().empty());
        }
    }
}

TEST_F(UserDataCacheTest, LoginMergeAgainstServerStamps) {
    auto server = [](const std::string& value, int64_t ms) {
        auto r = std::make_shared<UserDataRecord>();
        r->Value = value;
        r->LastUpdated = HalvixDateTime::FromUnixMs(ms);
        return r;
    };
    // Stands for the previous run: its unsent writes, stamped kNowMs, become the file text that
    // the fixture's cache merges below.
    UserDataCache local(_backend);
    _clock->SetUtc(kNowMs);
    local.UpdateUserData("newer_on_server", "local", false);
    local.UpdateUserData("older_on_server", "local", false);
    local.UpdateUserData("kept_in_memory", "mem", false);
    const std::string file = local.SerializeDirty();

    // The in-memory dirty map holds a key the file lacks: it stays dirty.
    _cache->UpdateUserData("only_in_memory", "m", false);
    // The newer stamp wins for a key. The file's values carry kNowMs, so a server stamp of kNowMs
    // + 1000 replaces the local value and ends its dirty state, while kNowMs - 1000 loses and the
    // local value stays dirty. A key the server alone has is taken over as clean, and one it lacks
    // stays dirty.
    _cache->MergeLogin({{"newer_on_server", server("srv", kNowMs + 1000)},
                        {"older_on_server", server("srv", kNowMs - 1000)},
                        {"server_only", server("s", kNowMs)}},
                       file);
    EXPECT_EQ(_cache->GetUserData("newer_on_server", false), "srv");
    EXPECT_EQ(_cache->GetUserData("older_on_server", false), "local");
    EXPECT_EQ(_cache->GetUserData("server_only", false), "s");
    EXPECT_EQ(_cache->DirtyValues(),
              (StringMap{{"kept_in_memory", "mem"}, {"older_on_server", "local"}, {"only_in_memory", "m"}}));

    // A bad file changes nothing.
    const auto before = _cache->DirtyValues();
    // The text "null" parses as JSON but is not an object, so it holds no entries. The empty
    // server map must not drop unsent values either.
    _cache->MergeLogin({}, std::string("null"));
    EXPECT_EQ(_cache->DirtyValues(), before);
}

// With T for kNowMs, the device clock says T-5h, the server's copy is from T-2h and the trusted
// time is T. A write stamped by the device would look three hours older than the server's and be
// dropped at login; stamped T, it is two hours newer and survives.
TEST_F(UserDataCacheTest, UnsentWritesCarryTheTrustedTimeNotTheDeviceClock) {
    // Resets the trusted time in its destructor, so it is put back even when a failed assertion
    // returns early.
    struct TrustedClock {
        TrustedClock() { Brasswick::Core::DateTimeUtility::SetUtcTime(Engine::DateTime::FromUnixMs(kNowMs)); }
        ~TrustedClock() { Brasswick::Core::DateTimeUtility::Reset(); }
    } trusted;
    constexpr int64_t kHourMs = 3600 * 1000;
    _clock->SetUtc(kNowMs - 5 * kHourMs);
    _cache->UpdateUserData("UserData", "local", false);

    // The server's copy lies between the device clock and the trusted time.
    auto server = std::make_shared<UserDataRecord>();
    server->Value = "srv";
    server->LastUpdated = HalvixDateTime::FromUnixMs(kNowMs - 2 * kHourMs);
    // Without a file, the merge still has to weigh the in-memory write against the server's stamp.
    _cache->MergeLogin({{"UserData", server}}, std::nullopt);
    EXPECT_EQ(_cache->GetUserData("UserData", false), "local");
    EXPECT_EQ(_cache->DirtyValues(), (StringMap{{"UserData", "local"}}));
}

TEST_F(UserDataCacheTest, FirstPeriodicUploadOnThe1801stCountedTick) {
    _cache->UpdateUserData("a", "1", false);
    for (int i = 0; i < 50; ++i) _cache->Tick(false); // not logged in: not counted
    // 1800 counted ticks send nothing; the next one uploads and leaves the counter at 1, not 0.
    for (int i = 0; i < 1800; ++i) _cache->Tick(true);
    EXPECT_TRUE(_backend->requests.empty());
    _cache->Tick(true);
    ASSERT_EQ(_backend->requests.size(), 1u);
    EXPECT_EQ(_cache->TickCount(), 1);

    // A held upload stops the counter until it finishes.
    _cache->UpdateUserData("a", "2", false);
    _backend->mode = ScriptedBackend::Mode::Hold;
    // Because the counter restarts at 1, the second upload comes after 1800 further ticks rather
    // than 1801: 1799 bring it to 1800, and the last one uploads.
    for (int i = 0; i < 1800; ++i) _cache->Tick(true);
    ASSERT_EQ(_backend->requests.size(), 2u);
    // This tick falls while the upload is held, so it is not counted and TickCount() is still 1
    // below.
    _cache->Tick(true);
    EXPECT_EQ(_backend->requests.size(), 2u);
    _backend->held.SetResult(std::make_shared<UpdateUserDataResult>());
    EXPECT_EQ(_cache->TickCount(), 1);
    EXPECT_TRUE(_cache->DirtyValues().empty());
}

TEST_F(UserDataCacheTest, DirtyFileNamesAreDistinctAndStayInTheFolder) {
    struct Case {
        const char* id;
        const char* fileName;
    } cases[] = {
        // Plain ids keep the names files already have on players' devices.
        {"player-1", "Save_User_Data_Dirtyplayer-1.json"},
        {"A1_b.c", "Save_User_Data_DirtyA1_b.c.json"},
        {"", "Save_User_Data_Dirty.json"},
        {"..", "Save_User_Data_Dirty...json"},
        // Every other byte is escaped, so ids that once shared a name no longer do.
        {"a/b", "Save_User_Data_Dirtya%2Fb.json"},
        {"a\\b", "Save_User_Data_Dirtya%5Cb.json"},
        {"a:b", "Save_User_Data_Dirtya%3Ab.json"},
        {"a-b", "Save_User_Data_Dirtya-b.json"},
        {"../../x", "Save_User_Data_Dirty..%2F..%2Fx.json"},
    };
    // Shared by all the cases, so two ids that map to one path are caught wherever they stand in
    // the table.
    std::set<fs::path> names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto path = UserDataCache::DirtyFilePath("/d", c.id);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->filename(), c.fileName);
        // Had a slash from the id got through, the parent would be a deeper or different folder.
        // An id of ".." needs no escaping because the prefix keeps it from being a path component
        // of its own.
        EXPECT_EQ(path->parent_path(), "/d");
        EXPECT_TRUE(names.insert(*path).second) << "distinct ids, distinct files";
    }
    // Prefix and extension add 25 characters, giving 325, above the 255 that common file systems
    // allow for one name. The answer is then empty, so callers have to check it before use.
    EXPECT_FALSE(UserDataCache::DirtyFilePath("/d", std::string(300, 'x'))) << "too long for a file name";
}

TEST_F(UserDataCacheTest, TheDirtyFileHoldsExactlyTheUnsentValues) {
    const fs::path path = *UserDataCache::DirtyFilePath(_folder, "profile");
    // The 0 means that no write is left out by its sequence number. The last argument chooses a
    // write that is finished when the call returns; having nothing to write counts as success.
    EXPECT_TRUE(_cache->WriteDirtyFile(path, 0, true)); // nothing unsent, no file
    EXPECT_FALSE(fs::exists(path));
    // A flush's write returns at once; the writer thread puts the file in place.
    _cache->UpdateUserData("a", "1", false);
    EXPECT_TRUE(_cache->WriteDirtyFile(path, 0, false));
    // Without this wait the next cache could look for the file before the writer thread has put it
    // in place.
    _cache->WaitForDirtyFile();
    {
        UserDataCache killed(_backend);
        killed.TakeDirtyFile(path, true);
        EXPECT_EQ(killed.DirtyValues(), (StringMap{{"a", "1"}}));
        EXPECT_EQ(killed.GetUserData("a", false), "1");
        EXPECT_TRUE(fs::exists(path)) << "read, not taken away: nothing is only in memory";
    }
    // What an upload confirmed leaves the file; with nothing left it goes.
    Upload();
    EXPECT_TRUE(_cache->WriteDirtyFile(path, 0, true));
    EXPECT_FALSE(fs::exists(path));

    // A bad file is kept aside, not left for the next write to go over; its readable entries still merge.
    UserDataCache resumed(_backend);
    // Entry "c" lacks LastUpdated, so it cannot be compared with a server stamp and is left out,
    // while "b" is complete and merges. The text as a whole counts as bad.
    const std::string bad = R"({"b":{"LastUpdated":"2026-01-01T10:00:00Z","Value":"2"},"c":{"Value":"no stamp"}})";
    Engine::Files::WriteAllTextAtomic(path, bad);
    resumed.TakeDirtyFile(path, true);
    EXPECT_FALSE(fs::exists(path));
    // The path is copied first because += changes its left side. The file kept aside has the full
    // original text, including the entry that was not merged.
    EXPECT_EQ(Engine::Files::ReadAllText(fs::path(path) += ".corrupt"), bad);
    EXPECT_EQ(resumed.DirtyValues(), (StringMap{{"b", "2"}}));
    EXPECT_EQ(resumed.GetUserData("b", false), "2");
}

TEST_F(UserDataCacheTest, AWriteTheProcessDiedInLeavesTheLastOneWhole) {
    const fs::path path = _folder / "dirty.json";
    // Dying in Write means the new content was not finished; dying in Rename means it was not yet
    // put in place. In both cases the file under the real name must still be the previous one.
    for (auto step : {Engine::Files::WriteStep::Write, Engine::Files::WriteStep::Rename}) {
        SCOPED_TRACE(Engine::Files::WriteStepName(step));
        _cache->UpdateUserData("a", "1", false);
        ASSERT_TRUE(_cache->WriteDirtyFile(path, 0, true));
        _cache->UpdateUserData("a", "2", false);
        // The process dies in the middle of the next flush's write.
        Engine::Files::SetFaultHook([step](Engine::Files::WriteStep at, const fs::path&) {
            return at == step ? Engine::Files::FaultAction::Stop : Engine::Files::FaultAction::Proceed;
        });
        TestSupport::LogLines errors;
        _cache->WriteDirtyFile(path, 0, false);
        _cache->WaitForDirtyFile();
        // The hook may be cleared only after the wait: the write runs on the writer thread, and
        // clearing it earlier could let that write succeed.
        Engine::Files::SetFaultHook({});
        EXPECT_EQ(errors.Count("could not write"), 1u);

        // The next start reads the flush before: whole, and one flush behind.
        UserDataCache next(_backend);
        next.TakeDirtyFile(path, true);
        EXPECT_EQ(next.DirtyValues(), (StringMap{{"a", "1"}}));
        EXPECT_FALSE(fs::exists(fs::path(path) += ".corrupt"));
        // Its first write clears what the dead one left behind.
        next.UpdateUserData("a", "3", false);
        ASSERT_TRUE(next.WriteDirtyFile(path, 0, true));
        // The one file is dirty.json itself. Nothing is uploaded in this test, so the simulator
        // adds no store file to the folder.
        EXPECT_EQ(Engine::Files::List(_folder).size(), 1u) << "no temporary is left";
    }
}

TEST_F(UserDataCacheTest, AFailedWriteIsLoggedAndMadeAgainByTheNextOne) {
    const fs::path path = _folder / "dirty.json";
    _cache->UpdateUserData("a", "1", false);
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path&) {
        return step == Engine::Files::WriteStep::Write ? Engine::Files::FaultAction::Fail
                                                       : Engine::Files::FaultAction::Proceed;
    });
    TestSupport::LogLines errors;
    EXPECT_FALSE(_cache->WriteDirtyFile(path, 0, true)) << "a full disk, say";
    Engine::Files::SetFaultHook({});
    EXPECT_EQ(errors.Count("could not write " + path.string()), 1u);
    EXPECT_FALSE(fs::exists(path));
    // Nothing changed since, yet the file is written: the last write did not land.
    EXPECT_TRUE(_cache->WriteDirtyFile(path, 0, false));
    _cache->WaitForDirtyFile();
    EXPECT_EQ(Engine::Files::ReadAllText(path), _cache->SerializeDirty());
}

TEST_F(UserDataCacheTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    const fs::path path = _folder / "dirty.json";
    Engine::Files::WriteAllTextAtomic(path, "{broken");
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path&) {
        return step == Engine::Files::WriteStep::Move ? Engine::Files::FaultAction::Fail
                                                      : Engine::Files::FaultAction::Proceed;
    });
    _cache->TakeDirtyFile(path, true);
    Engine::Files::SetFaultHook({});
    _cache->UpdateUserData("a", "1", false);
    // Both kinds of write are refused by the call itself; the background one does not report
    // success and then fail later on the writer thread.
    for (bool durable : {false, true}) EXPECT_FALSE(_cache->WriteDirtyFile(path, 0, durable));
    _cache->WaitForDirtyFile();
    EXPECT_EQ(Engine::Files::ReadAllText(path), "{broken");

    // Once it could be kept aside, the file is written again.
    _cache->TakeDirtyFile(path, true);
    EXPECT_EQ(Engine::Files::ReadAllText(fs::path(path) += ".corrupt"), "{broken");
    EXPECT_TRUE(_cache->WriteDirtyFile(path, 0, true));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(UserDataCacheTest, TheFileAfterAGivenUpLocalSaveHoldsOnlyLaterWrites) {
    const fs::path path = _folder / "dirty.json";
    _cache->UpdateUserData("before", "1", false);
    ASSERT_TRUE(_cache->WriteDirtyFile(path, 0, true));
    // Marks the point up to which writes are given up. Passed to WriteDirtyFile, it leaves out
    // writes made so far: "before" drops out and the file goes, while "after" gets a later number
    // and is written.
    const uint64_t givenUp = _cache->WriteSequence();
    ASSERT_TRUE(_cache->WriteDirtyFile(path, givenUp, true));
    EXPECT_FALSE(fs::exists(path));
    _cache->UpdateUserData("after", "2", false);
    ASSERT_TRUE(_cache->WriteDirtyFile(path, givenUp, true));
    UserDataCache resumed(_backend);
    resumed.TakeDirtyFile(path, true);
    EXPECT_EQ(resumed.DirtyValues(), (StringMap{{"after", "2"}}));
}

// The simulator's store cannot be written: its upload answers an error, so the
// cache keeps everything, and the next upload once writes work again stores it.
TEST_F(UserDataCacheTest, AnUploadTheSimulatorCouldNotWriteStaysDirty) {
    // Builds a hook that fails one step on one path and lets other file work proceed. The inner
    // lambda copies both values because the hook is still in use after this function has returned.
    const auto failing = [](const fs::path& store, Engine::Files::WriteStep failed) {
        return [store, failed](Engine::Files::WriteStep step, const fs::path& target) {
            return step == failed && target == store ? Engine::Files::FaultAction::Fail
                                                     : Engine::Files::FaultAction::Proceed;
        };
    };
    struct Case {
        const char* name;
        // Leaves the store unable to write; `mend` makes it write again.
        std::function<void(Engine::Preferences&)> harm;
        std::function<void(Engine::Preferences&)> mend;
    };
    const std::vector<Case> cases = {
        {"the disk is full",
         [&](Engine::Preferences& prefs) {
             Engine::Files::SetFaultHook(failing(prefs.FilePath(), Engine::Files::WriteStep::Write));
         },
         [](Engine::Preferences&) { Engine::Files::SetFaultHook({}); }},
        // The store then refuses every save rather than destroy the file.
        {"an unreadable store file could not be moved aside",
         [&](Engine::Preferences& prefs) {
             ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(prefs.FilePath(), "{broken"));
             const fs::path aside = fs::path(prefs.FilePath()) += ".corrupt";
             // A move is matched by its destination, so the path to fail on is the ".corrupt" one
             // and not the store file. The hook is needed just for Load(): the store goes on
             // refusing saves after it is cleared.
             Engine::Files::SetFaultHook(failing(aside, Engine::Files::WriteStep::Move));
             prefs.Load();
             Engine::Files::SetFaultHook({});
         },
         [](Engine::Preferences& prefs) { prefs.Load(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A store file of its own for this case, so the damage done by one does not carry over.
        // The preferences are declared before the backend and the cache and therefore outlive
        // them.
        auto prefs = std::make_unique<Engine::Preferences>(_folder / (std::string(c.name) + ".json"));
        auto backend = std::make_shared<ScriptedBackend>(*prefs, "p");
        UserDataCache cache(backend);
        cache.UpdateUserData("a", "1", false);
        cache.RemoveUserData("gone");
        {
            TestSupport::LogLines errors;
            c.harm(*prefs);
            auto failed = cache.SaveDirtyUserData();
            ASSERT_TRUE(failed.IsCompleted());
            // The disk-full case leaves its hook set so that it strikes during the save; it is
            // cleared here, before the checks.
            Engine::Files::SetFaultHook({});
        }
        EXPECT_EQ(cache.DirtyValues(), (StringMap{{"a", "1"}})) << "nothing reached the disk, so nothing is dropped";
        EXPECT_EQ(cache.PendingRemovals(), std::vector<std::string>{"gone"});
        EXPECT_TRUE(backend->UserDataDict().empty()) << "the simulator holds only what it stored";

        c.mend(*prefs);
        auto upload = cache.SaveDirtyUserData();
        ASSERT_TRUE(upload.IsCompleted());
        EXPECT_TRUE(cache.DirtyValues().empty());
        EXPECT_TRUE(cache.PendingRemovals().empty());
        // Opens the file afresh, which shows that the upload reached the disk and not merely the
        // memory of the first Preferences object.
        Engine::Preferences fromDisk(prefs->FilePath());
        EXPECT_EQ(SimulatedUserProgress::Load(fromDisk, "p"), (StringMap{{"a", "1"}}));
    }
}

// Play writes, the upload fails, the app quits; the next start merges the
// file at login and uploads it.
TEST_F(UserDataCacheTest, NothingIsLostAcrossAFailedUploadAndAQuit) {
    const fs::path path = *UserDataCache::DirtyFilePath(_folder, "player-1");
    _cache->UpdateUserData("UserData", R"({"gold":5})", false);
    _backend->mode = ScriptedBackend::Mode::Fail;
    Upload();
    ASSERT_TRUE(_cache->WriteDirtyFile(path, 0, true));
    _cache.reset();

    // The unsent write is a minute old by the time of the login. Its age does not matter, since
    // the failed upload left the server without a copy to compare it with.
    _clock->SetUtc(kNowMs + 60000);
    auto backend = std::make_shared<ScriptedBackend>(*_prefs, "p");
    UserDataCache next(backend);
    auto login = backend->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()).Result();
    next.MergeLogin(*login->InfoResultPayload->UserData, Engine::Files::ReadAllText(path));
    // From here until the upload succeeds the value is in memory alone, so the merge has to come
    // before the delete.
    Engine::Files::Delete(path);
    EXPECT_EQ(next.GetUserData("UserData", false), R"({"gold":5})");
    auto task = next.SaveDirtyUserData();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(backend->UserDataDict(), (StringMap{{"UserData", R"({"gold":5})"}}));
    EXPECT_TRUE(next.DirtyValues().empty());
}

} // namespace
