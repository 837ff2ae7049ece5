#pragma once
// The framework's serializer: each saved record is one compact JSON object in
// its own file, "<folder>/<savedId>.json". Writes are atomic (a temporary file
// renamed over the old one), ids are escaped so none can leave the folder, and
// a file that cannot be read is moved aside to "<savedId>.corrupt" (with an
// error in the engine log) before the record starts fresh, so the next save
// never destroys the only copy of a player's data.
//
// With background writes (the framework's), a flush only turns the dirty
// records into their texts on the calling thread; a writer thread of the
// serializer (Engine::BackgroundFileWriter) writes each flush as one batch, so
// a crash leaves every record of a flush old or every one new, and flushes
// land in the order they were made. The writer sees only those texts, never
// a record. A batch a crash interrupted is finished when the serializer is
// made, and stale temporaries are removed before the writer's first batch.
//
// A Delete removes the file at once, after any write of the id the writer
// still has. While deletes wait for the flush (SetDeletesWaitForFlush, with
// background writes: the offline catch-up switches several boosts off in a
// row), a Delete only queues the id: the next flush (or WaitForWrites) hands
// the queued deletes to the writer in its batch, before the batch's writes and
// under the same journal, so a crash keeps a deleted record exactly when it
// keeps the rest of that flush old. Until then the id reads as absent; a write
// of it (a flush of it being dirty, Serialize) or a later Delete at once
// replaces the queued delete. A serializer that goes before the next flush
// drops the queued deletes with the dirty records.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/io/BackgroundFileWriter.h"
#include "idle/Serializer.h"

namespace Ticwork {

class JsonSerializer : public ISerializer {
public:
    // Larger texts are refused as unreadable.
    static constexpr size_t MAX_RECORD_BYTES = 4u * 1024u * 1024u;

    enum class Writes {
        Immediate,  // every flush writes through Serialize before it returns
        Background, // flushes are written by the serializer's writer thread
    };

    // Creates the folder (and missing parents) when it does not exist, and
    // finishes a batch of writes a crash interrupted.
    explicit JsonSerializer(std::filesystem::path path, Writes writes = Writes::Immediate);
    // Writes what was handed over before it goes.
    ~JsonSerializer() override;
    JsonSerializer(const JsonSerializer&) = delete;
    JsonSerializer& operator=(const JsonSerializer&) = delete;

    const std::filesystem::path& path() const { return _path; }

    std::vector<std::shared_ptr<ISavedData>> dirtyData() const override;
    void MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) override;
    void MarkChanged(const std::string& savedId, const std::shared_ptr<ISavedData>& record) override;
    void SerializeDirty() override;
    void SerializeDirtyInBackground() override;
    void WaitForWrites() override;
    bool Serialize(const std::string& savedId, const ISavedData& record) override;
    using ISerializer::Deserialize;
    bool Deserialize(const std::string& savedId, ISavedData& record) override;
    void Delete(const std::string& savedId) override;
    void SetDeletesWaitForFlush(bool wait) override { _deletesWaitForFlush = wait; }

    // The saved-record text of a record: one compact object, keys in
    // declaration order, base fields first.
    static std::string ToText(const ISavedData& record);
    // Parses outside text (size and depth limited) into the record.
    static bool FromText(std::string_view text, ISavedData& record, std::string* error = nullptr);

    // The file of an id; none (logged) for an id no file name can hold.
    std::optional<std::filesystem::path> FileOf(const std::string& savedId) const;

protected:
    // Moves an unreadable file aside and logs why.
    void KeepUnreadable(const std::string& savedId, const std::filesystem::path& file, const std::string& error) const;

private:
    using DirtyList = std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>>;

    // Background writes: the queued deletes and (with `writes`) the dirty
    // texts go to the writer as one batch.
    void HandOver(bool durable, bool writes = true);
    // Logs the failed writes of finished batches and marks their records dirty again.
    void CollectWrites();
    // Waits when a write of the id is still with the writer, so reads, writes
    // and deletes on this thread come after it.
    void WaitForWritesOf(const std::string& savedId);
    // Drops a delete not yet handed over (the id is written again instead).
    void ForgetDelete(const std::string& savedId);
    // The changed records join the dirty set.
    void TakeChanged();
    // Immediate writes: every dirty record through Serialize.
    void WriteDirtyNow();

    std::filesystem::path _path;
    std::unique_ptr<Engine::BackgroundFileWriter> _writer;
    // The records of each batch with the writer, oldest first; only this thread touches them.
    std::deque<DirtyList> _handedOver;
    std::unordered_map<std::string, int> _idsWithWriter;
    // In the order marked.
    std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>> _dirtyData;
    std::unordered_set<std::string> _dirtyIds;
    // Background writes: the deletes for the next batch, in the order asked.
    std::vector<std::string> _deletes;
    std::unordered_set<std::string> _deleteIds;
    bool _deletesWaitForFlush = false;
    // Changes that wait for the next SerializeDirty, in the order first
    // marked; an id written meanwhile leaves the set (its entry stays until
    // the next compaction).
    std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>> _changed;
    std::unordered_set<std::string> _changedIds;
};
ENGINE_CLASS(JsonSerializer, ISerializer);

} // namespace Ticwork
