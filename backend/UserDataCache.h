#pragma once
// The player's user data as the game sees them: every read and write is
// served at once from memory, changed keys are tracked dirty and uploaded in
// one request by SaveDirtyUserData. Each write carries a sequence number, so
// an upload drops only records left unchanged since it began. A write
// cancels a pending removal of its key and a removal drops the key's dirty
// record, so the outcome never depends on the backend's order.
#include "backend/api/IHalvixClientApi.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/BackgroundFileWriter.h"
#include "kernel/IUserDataStore.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brasswick::Core::Halvix {

class UserDataCache : public ::Brasswick::Core::IUserDataStore {
public:
    using Record = Client::Models::UserDataRecord;

    explicit UserDataCache(std::shared_ptr<IHalvixClientApi> api);
    // Finishes the writes of the dirty-data file handed over.
    ~UserDataCache() override;
    UserDataCache(const UserDataCache&) = delete;
    UserDataCache& operator=(const UserDataCache&) = delete;
    // The endpoint set the uploads go to (the backend client service gets its own by injection).
    void SetClientApi(std::shared_ptr<IHalvixClientApi> api) { _api = std::move(api); }

    std::string GetUserData(const std::string& key, bool compressed) override;
    void UpdateUserData(const std::string& key, const std::string& data, bool compress) override;
    void UpdateUserData(const std::map<std::string, std::string>& data, bool compress);
    void RemoveUserData(const std::string& key);
    void RemoveUserData(const std::vector<std::string>& keys);

    // One upload of every dirty value and pending removal; a failure keeps everything.
    Engine::Task<void> SaveDirtyUserData();
    bool PerformingSave() const { return _performingSave; }
    // Once per frame. Counts only while logged in and no periodic upload
    // runs; the tick after `ticksForUpdate` counted ones starts an upload,
    // and counting resumes from 1 when it has finished.
    void Tick(bool isLogged, int32_t ticksForUpdate = 1800);
    int32_t TickCount() const { return _tickCount; }

    // The login's user data: local unsent values win unless the server's
    // record is later. Entries of `localFileText` (the dirty-data file) are
    // merged into the dirty map first, keeping the later LastUpdated.
    void MergeLogin(const std::map<std::string, std::shared_ptr<Record>>& server,
                    const std::optional<std::string>& localFileText);

    // The dirty map as the dirty-data file holds it (records written after `afterSequence`).
    std::string SerializeDirty(uint64_t afterSequence = 0) const;
    // What merging a dirty-data file's text gave.
    struct DirtyTextMerge {
        std::string problem;               // the text as a whole is not a JSON object
        std::vector<std::string> skipped;  // entries that are not readable records, each logged
        bool Complete() const { return problem.empty() && skipped.empty(); }
    };
    // Merges a dirty-data file's text into the dirty map entry by entry
    // (later LastUpdated wins; keys removed since are skipped) and, with
    // `intoCache`, the winning values into the cache. An entry that is not a
    // readable record is skipped and logged; the others still merge. A text
    // that is not a JSON object changes nothing.
    DirtyTextMerge MergeDirtyText(std::string_view text, bool intoCache);
    // Merges the dirty-data file at `path` (MergeDirtyText). A file that reads
    // whole stays where it is: the caller writes the values still unsent over
    // it (WriteDirtyFile), so they are on disk throughout. A file that does not
    // read whole, or has entries that were skipped, is kept aside instead
    // (Engine::UnreadableData), so the values only it holds are never
    // destroyed; one that cannot be moved aside is never written over.
    // Nothing when there is no file.
    void TakeDirtyFile(const std::filesystem::path& path, bool intoCache);

    // "<folder>/Save_User_Data_Dirty<profile id>.json", the whole name escaped
    // reversibly (Engine::Files::SanitizeFileName): distinct ids give distinct
    // files inside the folder, and ids of letters, digits, '-', '_' and '.'
    // keep their plain names. None when the name would be too long.
    static std::optional<std::filesystem::path> DirtyFilePath(const std::filesystem::path& folder,
                                                              std::string_view profileId);
    // Brings the dirty-data file at `path` up to date: it holds the unsent
    // records written after `afterSequence`, and goes when there are none. A
    // writer thread writes it (all-or-nothing); a durable write is also synced
    // and returns once it is done, the other returns at once and is skipped
    // when the unsent records are as the last write of the file left them.
    // Nothing is written over an unreadable file still in place. Answers false when a
    // durable write failed or the file was not written over (both logged).
    bool WriteDirtyFile(const std::filesystem::path& path, uint64_t afterSequence, bool durable);
    // Returns once every write of the dirty-data file handed over is done.
    void WaitForDirtyFile();
    // The sequence number of the latest write: records written later have larger ones.
    uint64_t WriteSequence() const { return _writeSequence; }

    // Sets a cached value as the backend holds it: not dirty (a download).
    void SetCachedValue(const std::string& key, std::string value) { _userData[key] = std::move(value); }
    // Forgets every cached value; dirty records and pending removals stay.
    void ClearCachedValues() { _userData.clear(); }
    // Forgets everything: cached values, dirty records and pending removals
    // (the backend's store was emptied, so nothing is left to send).
    void ClearAll();

    const std::map<std::string, std::string>& UserData() const { return _userData; }
    std::map<std::string, std::string> DirtyValues() const;
    const std::vector<std::string>& PendingRemovals() const { return _dirtyRemoveUserData; }

private:
    struct DirtyEntry {
        std::shared_ptr<Record> record;
        uint64_t sequence = 0;
    };
    // Copies of the unsent records written after `afterSequence`, by key.
    using DirtyCopy = std::vector<std::pair<std::string, Record>>;
    DirtyCopy CopyDirty(uint64_t afterSequence) const;
    static std::string DirtyText(const DirtyCopy& records);
    Engine::Task<void> PeriodicUpload();
    void MarkDirty(const std::string& key, const std::string& value, int64_t lastUpdatedMs);
    // The dirty map changed: the dirty-data file no longer holds it.
    void DirtyChanged() { ++_dirtyVersion; }
    // The writer of the file's folder; made (after finishing a write a crash
    // interrupted there) on first use and when the folder changes.
    Engine::BackgroundFileWriter& WriterFor(const std::filesystem::path& folder);
    // Logs the failed writes of finished batches; the next write is not skipped.
    void CollectWrites();

    std::shared_ptr<IHalvixClientApi> _api;
    std::map<std::string, std::string> _userData;
    std::map<std::string, DirtyEntry> _dirtyUserData;
    std::vector<std::string> _dirtyRemoveUserData;
    uint64_t _writeSequence = 0;
    bool _performingSave = false;
    bool _periodicRunning = false;
    int32_t _tickCount = 0;
    // An unreadable dirty-data file that could not be moved aside.
    std::optional<std::filesystem::path> _stuckFile;
    uint64_t _dirtyVersion = 0;
    // What the last write of the file put there (none: the file is not known to be current).
    struct FileState {
        std::filesystem::path path;
        uint64_t afterSequence = 0;
        uint64_t dirtyVersion = 0;
    };
    std::optional<FileState> _written;
    // The paths of the batches with the writer, oldest first.
    std::deque<std::filesystem::path> _handedOver;
    std::unique_ptr<Engine::BackgroundFileWriter> _writer;
};
ENGINE_CLASS(UserDataCache, ::Brasswick::Core::IUserDataStore);

} // namespace Brasswick::Core::Halvix
