// Saved records as JSON texts in the backend client's user-data cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/UserDataCache.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/main/CindervaleSerializer.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/UserSavedData.h"
#include "kernel/KernelServicesTestSupport.h"

namespace {

using Brasswick::Core::Backend::BackendClientService;
using Ticwork::Cindervale::CindervaleSerializer;
namespace fs = std::filesystem;

// Gives each test its own temporary folder and a fresh backend client, with the serializer under
// test writing through both.
class CindervaleSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FrameworkSceneSupport::MakeTempFolder("serializer");
        backend = std::make_shared<Brasswick::Core::Backend::CindervaleBackendClientService>();
        serializer = std::make_unique<CindervaleSerializer>(folder, backend);
    }
    void TearDown() override {
        serializer.reset();
        // The error code overload keeps a folder that cannot be removed from throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Members are destroyed in reverse order, so the log recorder and the stepped runtime outlive
    // the fixture's references to the backend and the serializer.
    KernelServicesTest::LogRecorder log;
    KernelServicesTest::SteppedRuntime runtime;
    fs::path folder;
    std::shared_ptr<BackendClientService> backend;
    std::unique_ptr<CindervaleSerializer> serializer;
};

TEST_F(CindervaleSerializerTest, ARecordIsStoredAsCompactJsonUnderItsSavedIdAndReadBack) {
    Ticwork::UserSavedData record;
    record.SetContentId("mg01_content");
    ASSERT_TRUE(serializer->Serialize("user_saved_data", record));
    const std::string text = backend->GetUserData("user_saved_data", false);
    // The cache holds exactly what ToText gives, with no wrapper around it, and the next check
    // keeps that text on a single line.
    EXPECT_EQ(text, CindervaleSerializer::ToText(record));
    EXPECT_EQ(text.find('\n'), std::string::npos);

    Ticwork::UserSavedData read;
    ASSERT_TRUE(serializer->Deserialize("user_saved_data", read));
    EXPECT_EQ(read.contentId(), "mg01_content");

    // A deleted record reads as an empty text, which Deserialize reports as no record by returning
    // false.
    serializer->Delete("user_saved_data");
    EXPECT_EQ(backend->GetUserData("user_saved_data", false), "");
    EXPECT_FALSE(serializer->Deserialize("user_saved_data", read));
}

TEST_F(CindervaleSerializerTest, NoTextIsNoRecordAndAnEmptyObjectIsARecordOfDefaults) {
    Ticwork::UserSavedData record;
    EXPECT_FALSE(serializer->Deserialize("missing", record));
    // The braces are a stored text, so this counts as a record although it sets no field. The
    // return value is what tells it from a missing one, since the content id is empty in both
    // cases.
    backend->UpdateUserData("empty", "{}", false);
    EXPECT_TRUE(serializer->Deserialize("empty", record));
    EXPECT_EQ(record.contentId(), "");
}

TEST_F(CindervaleSerializerTest, AnUnreadableTextIsKeptAsideBeforeTheRecordStartsAfresh) {
    backend->UpdateUserData("mg01_gold", "{not json", false);
    Ticwork::UserSavedData record;
    EXPECT_FALSE(serializer->Deserialize("mg01_gold", record));
    // The error has to name the saved id, which is also the stem of the file that keeps the bad
    // text unchanged.
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "mg01_gold"));
    const fs::path aside = folder / "mg01_gold.corrupt";
    ASSERT_TRUE(Engine::Files::Exists(aside));
    EXPECT_EQ(Engine::Files::ReadAllText(aside).value_or(""), "{not json");
}

// Each flush leaves what the backend has not received yet on disk, in the backend client's
// local save: the periodic flush through the client's writer thread, the others before they
// return. A process killed after a flush keeps it, whenever the next upload would have run.
TEST_F(CindervaleSerializerTest, EveryFlushLeavesTheUnsentRecordsOnDisk) {
    // The persistent path is shared by the whole process, so the old one is kept and put back at
    // the end. The checks in between are EXPECTs, which do not leave the test early and skip that.
    const fs::path persistent = Engine::Paths::PersistentDataPath();
    Engine::Paths::SetPersistentDataPath(folder);
    const fs::path localSave = backend->LocalSavePath();
    EXPECT_EQ(localSave.parent_path(), folder);
    // Reads the file through a separate cache, so a value that exists only in the backend client's
    // memory cannot pass for a saved one.
    auto onDisk = [&] {
        Brasswick::Core::Halvix::UserDataCache read(nullptr);
        read.TakeDirtyFile(localSave, false);
        return read.DirtyValues();
    };
    using Values = std::map<std::string, std::string>;

    auto record = std::make_shared<Ticwork::UserSavedData>();
    record->SetContentId("mg01_content");
    serializer->MarkDirty("user_saved_data", record);
    serializer->SerializeDirty();
    EXPECT_EQ(onDisk(), (Values{{"user_saved_data", CindervaleSerializer::ToText(*record)}}));

    // Another content id than before, so the file left by the first flush cannot satisfy the
    // second check.
    auto later = std::make_shared<Ticwork::UserSavedData>();
    later->SetContentId("ev01_content");
    serializer->MarkDirty("user_saved_data", later);
    serializer->SerializeDirtyInBackground();
    // Gone before the next flush: the writer still finishes what the flush handed it.
    serializer.reset();
    // The path was copied earlier because the client is no longer reachable here. Nothing waits
    // before the file is read, so the write must be finished once these two resets return.
    backend.reset();
    EXPECT_EQ(onDisk(), (Values{{"user_saved_data", CindervaleSerializer::ToText(*later)}}));
    Engine::Paths::SetPersistentDataPath(persistent);
}

} // namespace
