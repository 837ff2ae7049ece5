// The service's user data: the login merge with the local dirty-data file,
// the file on pause, resume and quit, the periodic upload and the other
// user-data calls.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "backend/HalvixClientApiSimulator.h"
#include "engine/io/Files.h"
#include "engine/core/Time.h"
#include "kernel/TextUtility.h"

namespace {

using namespace BackendTesting;
namespace fs = std::filesystem;
using Brasswick::Core::Halvix::HalvixClientApiSimulator;
using Brasswick::Core::Halvix::SimulatedUserProgress;
using StringMap = std::map<std::string, std::string>;

// Builds one stored record as text. Both parts are pasted in without escaping, so a value with a
// quote or backslash would give broken JSON. The order, LastUpdated before Value, matters too,
// since some tests compare the whole file text with what this returns.
std::string Record(const std::string& stamp, const std::string& value) {
    return R"({"LastUpdated":")" + stamp + R"(","Value":")" + value + R"("})";
}

// The helpers act on whatever the fixture's service is at the time of the call. A test that
// assigns a new one from MakeService must do so before it writes the file or logs in.
class BackendUserDataTest : public BackendServiceFixture {
public:
    // The path is asked for on each call, so the text lands in the file of the profile that is
    // current now. A failed ASSERT in a helper leaves just the helper, not the test that called
    // it.
    void WriteLocalFile(const std::string& text) {
        ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(service->SavedDirtyUserDataPath(), text));
    }
    // Takes the server's user data as a JSON object of key to record; "{}" is an account with no
    // data. The answer is queued before Login starts, and Finish runs the login to its end, so the
    // merge with the local file is done when this returns.
    void LogInWithUserData(const std::string& userDataJson) {
        router.Succeed("LoginWithCustomID", LoginData(R"({"UserData":)" + userDataJson + "}"));
        auto login = service->Login();
        Finish(login);
        ASSERT_TRUE(login.IsCompletedSuccessfully());
    }
    // An empty optional compares unequal to any text, so an EXPECT_EQ against expected content
    // fails cleanly when there is nothing to read.
    std::optional<std::string> LocalFile() const { return Engine::Files::ReadAllText(service->SavedDirtyUserDataPath()); }
    // Reads the clock at the moment of the call. Comparing it with a stored stamp works only if
    // the clock gives the same time for both.
    static std::string NowStamp() {
        return Brasswick::Core::Halvix::Common::HalvixDateTime::FromUnixMs(Engine::Clock::UtcNowMs()).ToString();
    }
};

TEST_F(BackendUserDataTest, TheLoginMergesTheLocalFileAgainstTheServersStamps) {
    // The local record is fixed at 10:00. A server stamp of 11:00 makes the server's value win and
    // clears the local one; 09:00 leaves the local value in place and still to be sent.
    struct Case {
        const char* name;
        std::string serverStamp;
        std::string expectedValue;
        bool staysDirty;
    } cases[] = {
        {"server written later wins", "2026-01-01T11:00:00Z", "server", false},
        {"unsent local value newer than the server's", "2026-01-01T09:00:00Z", "local", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service per case, so that the values and dirty marks of the previous case can't
        // decide this one.
        service = MakeService();
        // The 10:00 stamp is expected back unchanged when the local value wins: the merge must not
        // restamp the record with the login time, or it would look newer than it is at the next
        // comparison.
        WriteLocalFile(R"({"A":)" + Record("2026-01-01T10:00:00Z", "local") + "}");
        LogInWithUserData(R"({"A":)" + Record(c.serverStamp, "server") + R"(,"B":)" +
                          Record("2026-01-01T08:00:00Z", "only-on-server") + "}");
        EXPECT_EQ(service->GetUserData("A", false), c.expectedValue);
        EXPECT_EQ(service->GetUserData("B", false), "only-on-server");
        const StringMap dirty = c.staysDirty ? StringMap{{"A", "local"}} : StringMap{};
        // B reaches the cache through the merge, but came from the server and so must not be sent
        // back. When the server's A wins, the dirty set is empty altogether.
        EXPECT_EQ(service->UserDataStore().DirtyValues(), dirty) << "a server-only key is not dirty";
        // The file holds what is still unsent, so a process that dies before the next upload keeps it.
        if (c.staysDirty)
            EXPECT_EQ(LocalFile(), R"({"A":)" + Record("2026-01-01T10:00:00Z", "local") + "}");
        else
            EXPECT_FALSE(Engine::Files::Exists(service->SavedDirtyUserDataPath())) << "nothing is left unsent";
    }
}

TEST_F(BackendUserDataTest, TheLoginMergeKeepsUnsentValuesTheFileLacks) {
    // Written in this run before the login (a restart): not in the file, still dirty afterwards.
    service->UpdateUserData("written_in_memory", "m", false);
    // The two keys come from different places and the server knows neither. A merge that replaced
    // the dirty set with the file's content would lose written_in_memory.
    WriteLocalFile(R"({"from_file":)" + Record("2026-01-01T10:00:00Z", "f") + "}");
    LogInWithUserData("{}");
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"from_file", "f"}, {"written_in_memory", "m"}}));
    EXPECT_EQ(service->GetUserData("from_file", false), "f");
}

TEST_F(BackendUserDataTest, AnUnreadableFileIsKeptAsideAndTheLoginGoesOn) {
    // Four ways to be unreadable: "null" and "[1,2]" are valid JSON but not objects, "{broken"
    // does not parse, and the last is an object whose one entry has no stamp to compare. The empty
    // text is a case of its own: no message and no copy.
    struct Case {
        const char* text;
        bool keptAside;
    } cases[] = {{"", false}, {"null", true}, {"[1,2]", true}, {"{broken", true}, {R"({"A":{"Value":"no stamp"}})", true}};
    // The += on a path appends to the file name without a separator, so "x.json" becomes
    // "x.json.corrupt" in the same folder.
    const fs::path aside = fs::path(service->SavedDirtyUserDataPath()) += ".corrupt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        service = MakeService();
        // Log, copy and login count outlive the service, so each has to be reset per case. A
        // message left from an earlier case would satisfy AnyContains for this one.
        log.Clear();
        // With an older copy still there, this case's text would be stored under the next free
        // name, ".corrupt.2", and the comparison below would read the wrong file.
        Engine::Files::Delete(aside);
        WriteLocalFile(c.text);
        LogInWithUserData(R"({"A":)" + Record("2026-01-01T08:00:00Z", "server") + "}");
        EXPECT_EQ(log.AnyContains("Not possible to get the local saved data"), c.keptAside);
        // The last case also has an A in the file. Without a stamp it can't be weighed against the
        // server's 08:00 record, so the server's value stands.
        EXPECT_EQ(service->GetUserData("A", false), "server");
        EXPECT_TRUE(service->UserDataStore().DirtyValues().empty());
        EXPECT_FALSE(Engine::Files::Exists(service->SavedDirtyUserDataPath())) << "never read again as unsent values";
        if (c.keptAside)
            EXPECT_EQ(Engine::Files::ReadAllText(aside), c.text);
        else
            EXPECT_FALSE(Engine::Files::Exists(aside)) << "an empty file holds nothing to keep";
        EXPECT_EQ(loginReady, 1);
        // Back to zero, so that the 1 expected in the next pass counts that login alone.
        loginReady = 0;
    }
}

TEST_F(BackendUserDataTest, OneBadEntryCostsNoOtherUnsentValue) {
    // One usable record among three bad ones, each bad in its own way: no stamp, a stamp with
    // month 13 and hour 99, and a plain number where an object belongs. The entries are judged one
    // by one, so "good" survives its neighbours.
    const std::string text = R"({"good":)" + Record("2026-01-01T10:00:00Z", "kept") + R"(,"no_stamp":{"Value":"x"})" +
                             R"(,"bad_date":)" + Record("2026-13-45T99:00:00Z", "x") + R"(,"not_a_record":5})";
    WriteLocalFile(text);
    LogInWithUserData("{}");
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"good", "kept"}}));
    EXPECT_EQ(service->GetUserData("good", false), "kept");
    // Each skipped entry is reported under its own key, which tells a reader of the log exactly
    // which values were left out.
    for (const char* key : {"no_stamp", "bad_date", "not_a_record"})
        EXPECT_TRUE(log.AnyContains(std::string("Not possible to get the local saved data of \"") + key + "\"")) << key;
    // The skipped values are only in that file: it is kept aside, and a second bad file gets its own copy.
    const fs::path path = service->SavedDirtyUserDataPath();
    EXPECT_EQ(Engine::Files::ReadAllText(fs::path(path) += ".corrupt"), text);
    // The second service meets the first one's ".corrupt" file. It must not overwrite it, as that
    // copy is the last place the three skipped values exist; hence the numbered name for the new
    // one.
    service = MakeService();
    WriteLocalFile("{broken");
    LogInWithUserData("{}");
    EXPECT_EQ(Engine::Files::ReadAllText(fs::path(path) += ".corrupt"), text);
    EXPECT_EQ(Engine::Files::ReadAllText(fs::path(path) += ".corrupt.2"), "{broken");
    EXPECT_FALSE(Engine::Files::Exists(path));
}

TEST_F(BackendUserDataTest, EachAccountKeepsItsUnsentValuesInItsOwnFile) {
    // The real backend's file of this profile, and one of the simulated account "p".
    const fs::path real = service->SavedDirtyUserDataPath();
    const std::string realText = R"({"A":)" + Record("2026-01-01T10:00:00Z", "real") + "}";
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(real, realText));
    // Mode and prefix are static state, shared by the whole process rather than held by the
    // service. Together with the simulated client set below they lead LocalSavePath to the
    // simulated file.
    SimulatedUserProgress::SetSimulationMode(true);
    SimulatedUserProgress::SetSavedUserPrefix("p");
    service->SetClientApi(std::make_shared<HalvixClientApiSimulator>(*prefs, "p"));
    // The prefix follows "Dirty" directly, so "p" gives "Dirtyp.json". The "Simulated_" in front
    // keeps a simulated account apart from a real profile with the same id.
    const fs::path simulated = scratch.path / "Simulated_Save_User_Data_Dirtyp.json";
    EXPECT_EQ(service->LocalSavePath(), simulated);
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(simulated, R"({"B":)" + Record("2026-01-01T10:00:00Z", "sim") + "}"));

    LogInWithUserData("{}");
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"B", "sim"}})) << "only the simulated account's file";
    // C is written after the login and B came from the file. Keeping the data and loading it back
    // must lose neither.
    service->UpdateUserData("C", "c", false);
    service->KeepDirtyDataInLocalSave(true);
    service->LoadDirtyDataFromLocalSave();
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"B", "sim"}, {"C", "c"}}));
    // With the simulator as the backend, the save puts the values into the account stored in
    // prefs. After that nothing is unsent, so the file goes.
    service->SaveDirtyDataToLocalSave();
    EXPECT_EQ(SimulatedUserProgress::Load(*prefs, "p"), (StringMap{{"B", "sim"}, {"C", "c"}}));
    EXPECT_FALSE(Engine::Files::Exists(simulated)) << "the simulator has them all";
    EXPECT_EQ(Engine::Files::ReadAllText(real), realText) << "the real account's file is never read, written or deleted";
}

TEST_F(BackendUserDataTest, TheUnsentValuesGoWhereTheLoginsSessionKeepsThem) {
    // The quit clears simulation mode (the gameplay session's disposal) before the saved-data
    // manager's quit hook runs, and a profile can change before a reboot: neither moves them.
    SimulatedUserProgress::SetSimulationMode(true);
    auto simulator = std::make_shared<HalvixClientApiSimulator>(*prefs, "");
    service->SetClientApi(simulator);
    // The login settles where this session's unsent values belong. The mode and the profile are
    // changed after it on purpose, and the save must follow the login and not the present state.
    LogInWithUserData("{}");
    service->UpdateUserData("UserData", "{}", false);
    SimulatedUserProgress::Reset();
    profile->id = "someone-else";
    service->SaveDirtyDataToLocalSave();
    EXPECT_EQ(SimulatedUserProgress::Load(*prefs, ""), (StringMap{{"UserData", "{}"}})) << "the simulator has them";
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty());
    // The file names that a save could pick if it looked at the current flag or profile: the real
    // file of the old, the new and the empty id, and the simulated file with the empty prefix.
    for (const char* file : {"Save_User_Data_Dirtyplayer-1.json", "Save_User_Data_Dirtysomeone-else.json",
                             "Save_User_Data_Dirty.json", "Simulated_Save_User_Data_Dirty.json"})
        EXPECT_FALSE(Engine::Files::Exists(scratch.path / file)) << file;

    // A real session's values go to its own profile's file, whatever the flag says at quit.
    service = MakeService();
    // The id must be back before the login, because the login ties the session to this profile.
    // The two later changes, flag and id, are the first half's situation turned round.
    profile->id = "player-1";
    LogInWithUserData("{}");
    service->UpdateUserData("k", "v", false);
    SimulatedUserProgress::SetSimulationMode(true);
    profile->id = "someone-else";
    service->SaveDirtyDataToLocalSave();
    // The values land under "player-1", though at the time of the save the profile is
    // "someone-else" and simulation mode is on.
    EXPECT_TRUE(Engine::Files::Exists(scratch.path / "Save_User_Data_Dirtyplayer-1.json"));
    EXPECT_FALSE(Engine::Files::Exists(scratch.path / "Simulated_Save_User_Data_Dirty.json"));
}

TEST_F(BackendUserDataTest, PauseResumeAndQuitKeepTheUnsentValuesInTheFile) {
    const fs::path path = service->SavedDirtyUserDataPath();
    service->SaveDirtyDataToLocalSave();
    EXPECT_FALSE(Engine::Files::Exists(path)) << "nothing dirty, no file";

    // The value is itself JSON text. The file must hold it as an escaped string and not as a
    // nested object, so that reading it back gives the same characters.
    service->UpdateUserData("UserData", R"({"Rated":true})", false);
    // Taken right after the write, since the record carries the time of UpdateUserData and not
    // that of the save.
    const std::string stamp = NowStamp();
    service->SaveDirtyDataToLocalSave();
    EXPECT_EQ(LocalFile(), R"({"UserData":{"LastUpdated":")" + stamp + R"(","Value":"{\"Rated\":true}"}})");

    // Resume after the process was let go: the file's values are dirty again and read back; the
    // file still holds them, as they are still unsent.
    auto resumed = MakeService();
    // A second service with an empty store stands for the restarted process; it can know the value
    // from the file alone.
    resumed->LoadDirtyDataFromLocalSave();
    EXPECT_EQ(resumed->UserDataStore().DirtyValues(), (StringMap{{"UserData", R"({"Rated":true})"}}));
    EXPECT_EQ(LocalFile(), R"({"UserData":{"LastUpdated":")" + stamp + R"(","Value":"{\"Rated\":true}"}})");
    EXPECT_EQ(resumed->GetUserData("UserData", false), R"({"Rated":true})");
    Engine::Files::Delete(path);
    resumed->LoadDirtyDataFromLocalSave(); // no file: nothing changes
    EXPECT_EQ(resumed->UserDataStore().DirtyValues().size(), 1u);

    // A confirmed upload leaves nothing to keep: the next pause removes the file.
    service->SaveDirtyDataToLocalSave();
    // Writing to the file does not count as sending: the first service still has the value dirty,
    // so its save creates the deleted file again.
    EXPECT_TRUE(Engine::Files::Exists(path));
    LogInWithUserData("{}");
    // The answered upload empties the dirty set, and the next save with nothing dirty deletes the
    // file instead of leaving an old one behind.
    auto upload = service->SaveDirtyUserData();
    Finish(upload);
    service->SaveDirtyDataToLocalSave();
    EXPECT_FALSE(Engine::Files::Exists(path));
}

TEST_F(BackendUserDataTest, AResumeKeepsTheLaterOfTheFileAndTheValuesWrittenSince) {
    // Written after the file's records, and before them.
    service->UpdateUserData(StringMap{{"newer_in_memory", "mem"}, {"older_in_memory", "mem"}, {"only_in_memory", "m"}},
                            false);
    // The file's stamps lie on both sides of the test clock, at which the memory values were
    // written. 2025-12-31T23:00 is earlier, so memory wins for newer_in_memory; 2026-01-02 is
    // later, so the file wins for older_in_memory. Moving the clock outside that span would change
    // the expected results.
    WriteLocalFile(R"({"newer_in_memory":)" + Record("2025-12-31T23:00:00Z", "file") + R"(,"older_in_memory":)" +
                   Record("2026-01-02T00:00:00Z", "file") + R"(,"only_in_file":)" +
                   Record("2025-12-31T23:00:00Z", "f") + R"(,"removed_since":)" +
                   Record("2025-12-31T23:00:00Z", "gone") + "}");
    // The key is not in memory yet, just in the file, and the removal is still recorded. Being
    // later than the file's record, it wins like a newer write would.
    service->RemoveUserData("removed_since");
    service->LoadDirtyDataFromLocalSave();
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"newer_in_memory", "mem"},
                                                                 {"older_in_memory", "file"},
                                                                 {"only_in_file", "f"},
                                                                 {"only_in_memory", "m"}}));
    EXPECT_EQ(service->GetUserData("older_in_memory", false), "file") << "the cache agrees with what is uploaded";
    EXPECT_EQ(service->GetUserData("newer_in_memory", false), "mem");
    EXPECT_EQ(service->GetUserData("removed_since", false), "") << "a removal is not undone by an older file";
    EXPECT_EQ(service->UserDataStore().PendingRemovals(), (std::vector<std::string>{"removed_since"}));
    // A third service reads what the resume wrote back. If the file had kept its earlier content,
    // only_in_memory would be missing and newer_in_memory would be "file".
    auto next = MakeService();
    next->LoadDirtyDataFromLocalSave();
    EXPECT_EQ(next->UserDataStore().DirtyValues(), service->UserDataStore().DirtyValues())
        << "the file holds what the resume left unsent";
}

TEST_F(BackendUserDataTest, GivingUpTheLocalSaveDropsOnlyTheValuesUnsentAtThatMoment) {
    const fs::path path = service->SavedDirtyUserDataPath();
    service->UpdateUserData("k", "v", false);
    service->SaveDirtyDataToLocalSave();
    ASSERT_TRUE(Engine::Files::Exists(path));

    // Deletes the file and sets the mark read by LocalDirtyUserDataSaved. The save that follows
    // must not bring "k" back, although it was never uploaded.
    service->RemoveLocalSave();
    EXPECT_FALSE(Engine::Files::Exists(path));
    EXPECT_TRUE(service->LocalDirtyUserDataSaved());
    service->SaveDirtyDataToLocalSave();
    EXPECT_FALSE(Engine::Files::Exists(path));

    // Play goes on: what is written from now on is kept in the file again, without the given-up value.
    service->UpdateUserData("later", "l", false);
    service->SaveDirtyDataToLocalSave();
    ASSERT_TRUE(Engine::Files::Exists(path));
    // Saving the later value does not clear the mark. It belongs to "k", which is why the resumed
    // service below finds "later" alone.
    EXPECT_EQ(service->LocalDirtyUserDataSaved(), true);
    {
        auto resumed = MakeService();
        resumed->LoadDirtyDataFromLocalSave();
        EXPECT_EQ(resumed->UserDataStore().DirtyValues(), (StringMap{{"later", "l"}}));
    }

    // A resume that finds a file clears the mark.
    WriteLocalFile(R"({"k":)" + Record("2026-01-01T10:00:00Z", "v") + "}");
    // Loading "k" from a file makes it an unsent value again, so the mark is dropped and the next
    // save writes the file as usual.
    service->LoadDirtyDataFromLocalSave();
    EXPECT_FALSE(service->LocalDirtyUserDataSaved());
    service->SaveDirtyDataToLocalSave();
    EXPECT_TRUE(Engine::Files::Exists(path));
}

TEST_F(BackendUserDataTest, TheFileBelongsToTheProfileUnderASafeName) {
    // Slash, backslash and colon become %2F, %5C and %3A. Dots stay, which is harmless once the
    // slash is gone: "../x" turns into the plain name part "..%2Fx". An empty id adds nothing to
    // the name.
    struct Case {
        const char* profileId;
        const char* fileName;
    } cases[] = {
        {"player-1", "Save_User_Data_Dirtyplayer-1.json"},
        {"a/b", "Save_User_Data_Dirtya%2Fb.json"},
        {"a\\b", "Save_User_Data_Dirtya%5Cb.json"},
        {"a:b", "Save_User_Data_Dirtya%3Ab.json"},
        {"../x", "Save_User_Data_Dirty..%2Fx.json"},
        {"", "Save_User_Data_Dirty.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profileId);
        // No login has happened in this test, so the path follows the profile at once, without a
        // new service.
        profile->id = c.profileId;
        const fs::path path = service->SavedDirtyUserDataPath();
        EXPECT_EQ(path.filename(), c.fileName);
        // Checks the folder as well as the name: an id containing "../" must not lead out of the
        // persistent data folder.
        EXPECT_EQ(path.parent_path(), Engine::Paths::PersistentDataPath());
    }
    // A profile switch writes the old profile's file; the new profile starts without it.
    service->UpdateUserData("k", "v", false);
    // "k" was written under the empty id left by the last case, but the file is named after the id
    // at the time of the save. After a login it would be the login's profile instead.
    profile->id = "old";
    service->SaveDirtyDataToLocalSave();
    profile->id = "new";
    EXPECT_TRUE(Engine::Files::Exists(scratch.path / "Save_User_Data_Dirtyold.json"));
    EXPECT_FALSE(Engine::Files::Exists(service->SavedDirtyUserDataPath()));
}

TEST_F(BackendUserDataTest, DeletingEveryProfilesFileSparesOtherFiles) {
    const fs::path folder = Engine::Paths::PersistentDataPath();
    fs::create_directories(folder / "sub");
    // A file goes when it lies directly in the folder, starts with "Save_User_Data_Dirty" and ends
    // in ".json"; the part between may be empty.
    const std::vector<fs::path> goes = {folder / "Save_User_Data_Dirtyp1.json", folder / "Save_User_Data_Dirty.json"};
    // Each of these misses one condition: the extension, the start of the name, or the folder.
    const std::vector<fs::path> stays = {folder / "Save_User_Data_Dirtyp2.txt", folder / "other.json",
                                         folder / "sub" / "Save_User_Data_Dirtyp3.json"};
    for (const auto& path : goes) ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(path, "{}"));
    for (const auto& path : stays) ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(path, "{}"));
    // Static, so it needs no service and no current profile, and clears the files of all profiles
    // in one call.
    Brasswick::Core::Backend::BackendClientService::DeleteSavedDirtyUserDataPath();
    for (const auto& path : goes) EXPECT_FALSE(Engine::Files::Exists(path)) << path;
    for (const auto& path : stays) EXPECT_TRUE(Engine::Files::Exists(path)) << path;
}

TEST_F(BackendUserDataTest, UnderTheSimulatorAQuitStoresTheUnsentValuesInItsAccount) {
    SimulatedUserProgress::SetSimulationMode(true);
    auto simulator = std::make_shared<HalvixClientApiSimulator>(*prefs, "p");
    service->SetClientApi(simulator);
    service->UpdateUserData("UserData", "{}", false);
    // No login here: the simulated client alone is enough to send the values to account "p".
    service->SaveDirtyDataToLocalSave();
    EXPECT_FALSE(Engine::Files::Exists(service->SavedDirtyUserDataPath()));
    EXPECT_EQ(SimulatedUserProgress::Load(*prefs, "p"), (StringMap{{"UserData", "{}"}}));
    // Unlike a save to the real file, which leaves the values dirty, storing them in the simulated
    // account counts as delivered.
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty());
}

TEST_F(BackendUserDataTest, ThePeriodicUploadFollowsTheConfiguredInterval) {
    config->ticksForUpdate = 5;
    service->UpdateUserData("k", "v", false);
    // Twenty ticks are four intervals. Had they been counted, the upload would go out within the
    // first ticks after the login and the check below would fail.
    for (int i = 0; i < 20; ++i) service->Tick(); // not logged in: not counted
    LogInWithUserData("{}");
    // With an interval of 5, ticks one to five send nothing and the sixth starts the upload.
    for (int i = 0; i < 5; ++i) service->Tick();
    EXPECT_TRUE(router.Sent("UpdateUserData").empty());
    service->Tick();
    ASSERT_EQ(router.Sent("UpdateUserData").size(), 1u);
    // The request carries plain key and value pairs; the local stamps are not sent.
    EXPECT_EQ(BodyJson(router.Sent("UpdateUserData")[0])["Data"], (Engine::Json::Value{{"k", "v"}}));
    EXPECT_TRUE(service->UserDataStore().PerformingSave());
    // The upload runs on without anyone waiting for it, so the runtime is stepped by hand. The
    // limit of 10 turns an upload that doesn't end into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && service->UserDataStore().PerformingSave(); ++i) runtime.Step();
    EXPECT_FALSE(service->UserDataStore().PerformingSave());
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty());
    EXPECT_EQ(service->UserDataStore().TickCount(), 1) << "counting starts again after the upload";
}

TEST_F(BackendUserDataTest, AWriteDuringAnUploadIsSentByTheNextOne) {
    LogInWithUserData("{}");
    // Delays the answer, so that the writes below fall between the start of the upload and its
    // end.
    http.transport->SetPollsBeforeAnswer(3);
    service->UpdateUserData("a", "old", false);
    auto first = service->SaveDirtyUserData();
    // Same millisecond as the upload's start: only the write order tells them apart.
    service->UpdateUserData("a", "new", false);
    service->UpdateUserData("b", "1", false);
    // An explicit upload does not wait for one in flight; it sends what is pending now.
    auto second = service->SaveDirtyUserData();
    Finish(first);
    // The first answer confirms "old" and must not clear "new"; the second confirms "new" and "b".
    // The dirty set is empty only after both.
    Finish(second);
    const auto sent = router.Sent("UpdateUserData");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(BodyJson(sent[0])["Data"], (Engine::Json::Value{{"a", "old"}}));
    EXPECT_EQ(BodyJson(sent[1])["Data"], (Engine::Json::Value{{"a", "new"}, {"b", "1"}}));
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty());

    service->UpdateUserData("c", "x", false);
    auto held = service->SaveDirtyUserData();
    // This time no second upload runs. The answer for "x" arrives when the store already holds
    // "y", and it may clear only what it carried.
    service->UpdateUserData("c", "y", false);
    Finish(held);
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"c", "y"}})) << "the older value was carried";
    auto next = service->SaveDirtyUserData();
    Finish(next);
    EXPECT_EQ(BodyJson(router.Sent("UpdateUserData").back())["Data"], (Engine::Json::Value{{"c", "y"}}));
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty());
}

TEST_F(BackendUserDataTest, ReadsWritesRemovalsDownloadsAndTheAccountReset) {
    LogInWithUserData(R"({"a":)" + Record("2026-01-01T08:00:00Z", "1") + R"(,"b":)" +
                      Record("2026-01-01T08:00:00Z", "2") + "}");
    EXPECT_EQ(service->UserDataKeys(), (std::vector<std::string>{"a", "b"}));

    // The last argument asks for packing. Reading with true unpacks, so "dragon" comes back as
    // written, while reading with false shows the stored, zipped text.
    service->UpdateUserData(StringMap{{"c", "3"}, {"packed", "dragon"}}, true);
    EXPECT_EQ(service->GetUserData("packed", true), "dragon");
    EXPECT_EQ(service->GetUserData("packed", false), Brasswick::Core::TextUtility::Zip("dragon"));
    // A missing key gives an empty string even when unpacking is asked for.
    EXPECT_EQ(service->GetUserData("absent", true), "");
    // "a" came from the server and "c" has not been uploaded yet; both are queued as removals all
    // the same.
    service->RemoveUserData(std::vector<std::string>{"a", "c"});
    EXPECT_EQ(service->UserDataKeys(), (std::vector<std::string>{"b", "packed"}));
    EXPECT_EQ(service->UserDataStore().PendingRemovals(), (std::vector<std::string>{"a", "c"}));

    router.Succeed("GetUserData", R"({"Data":{"fresh":{"LastUpdated":"2026-01-01T08:00:00Z","Value":"x"}}})");
    // Asks for the named key alone. The answer goes into the cache as the server's own value, so
    // it must not be queued for upload.
    auto download = service->DownloadUserData({"fresh"});
    Finish(download);
    EXPECT_EQ(BodyJson(router.Sent("GetUserData")[0])["Keys"], (Engine::Json::Value{"fresh"}));
    EXPECT_EQ(service->GetUserData("fresh", false), "x");
    EXPECT_EQ(service->UserDataStore().DirtyValues().count("fresh"), 0u) << "downloaded values are not dirty";
}

// The account reset: only a reset the backend confirmed forgets what the
// player had here, unsent records and the dirty-data file included, so
// nothing brings the old progress back on the next upload or start.
TEST_F(BackendUserDataTest, TheAccountResetForgetsEverythingLocalOnlyWhenTheBackendConfirmedIt) {
    struct Case {
        const char* name;
        bool backendFails;
        bool cleared;
    } cases[] = {{"confirmed", false, true}, {"refused by the backend", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service = MakeService();
        LogInWithUserData(R"({"a":)" + Record("2026-01-01T08:00:00Z", "1") + R"(,"b":)" +
                          Record("2026-01-01T08:00:00Z", "2") + "}");
        // Sets up each kind of local state the reset has to deal with: an unsent value, a pending
        // removal and the file. Without them the checks for emptiness would prove nothing.
        service->UpdateUserData("unsent", "u", false);
        service->RemoveUserData("a");
        service->SaveDirtyDataToLocalSave();
        ASSERT_TRUE(Engine::Files::Exists(service->SavedDirtyUserDataPath()));
        if (c.backendFails)
            router.Fail("ClearAllUserData", 1123, "Not allowed");
        else
            router.Succeed("ClearAllUserData", "{}");

        auto reset = service->ClearAllUserData();
        Finish(reset);
        // A refusal is a result and not a failure of the task: it completes normally and returns
        // false.
        ASSERT_TRUE(reset.IsCompletedSuccessfully());
        EXPECT_EQ(reset.Result(), c.cleared);
        // Cache, unsent values, removals and file must agree in both cases: all gone after a
        // confirmation, all still there after a refusal.
        EXPECT_EQ(service->UserDataKeys().empty(), c.cleared);
        const StringMap unsent = c.cleared ? StringMap{} : StringMap{{"unsent", "u"}};
        EXPECT_EQ(service->UserDataStore().DirtyValues(), unsent);
        EXPECT_EQ(service->UserDataStore().PendingRemovals().empty(), c.cleared);
        EXPECT_EQ(Engine::Files::Exists(service->SavedDirtyUserDataPath()), !c.cleared);
        // A pause after a confirmed reset has nothing left to keep.
        service->SaveDirtyDataToLocalSave();
        EXPECT_EQ(Engine::Files::Exists(service->SavedDirtyUserDataPath()), !c.cleared);
    }
    // One request per case, since the router is shared by both services: the refused reset did
    // reach the backend.
    EXPECT_EQ(router.Sent("ClearAllUserData").size(), 2u);
}

TEST_F(BackendUserDataTest, TheAccountResetWithoutABackendChangesNothing) {
    // With no client there is nobody to confirm the reset. The call still completes, returns false
    // and leaves the cached and unsent value as they were.
    service->SetClientApi(nullptr);
    service->UpdateUserData("unsent", "u", false);
    auto reset = service->ClearAllUserData();
    Finish(reset);
    EXPECT_FALSE(reset.Result());
    EXPECT_EQ(service->UserDataStore().DirtyValues(), (StringMap{{"unsent", "u"}}));
    EXPECT_EQ(service->GetUserData("unsent", false), "u");
}

} // namespace
