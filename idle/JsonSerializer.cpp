/*
 * Turns saved records into files and tracks which of them still have to reach the disk. A change
 * waits either in the changed list, which only SerializeDirty picks up, or in the dirty list,
 * which either kind of flush writes. Without a writer a flush goes record by record through
 * Serialize. With one, HandOver makes a batch of texts and deletes and queues a matching list of
 * records; CollectWrites later pairs that list with the batch's result and puts failures back for
 * another try. Direct reads, writes and deletes of an id first wait for its batches, so they see
 * and leave the latest file.
 */
#include "idle/JsonSerializer.h"

#include <algorithm>

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"

namespace Ticwork {

namespace {

constexpr const char* RECORD_EXTENSION = ".json";
constexpr const char* UNREADABLE_EXTENSION = ".corrupt";

std::string Bold(const std::string& text) {
    return "<b>" + text + "</b>";
}

} // namespace

JsonSerializer::JsonSerializer(std::filesystem::path path, Writes writes) : _path(std::move(path)) {
    std::string error;
    if (!Engine::Files::Exists(_path) && !Engine::Files::CreateDirectories(_path, &error))
        Engine::Log::Error("The save folder " + Bold(_path.string()) + " could not be created: " + error);
    // Before any record is read: a flush a crash cut short lands whole.
    error.clear();
    Engine::Files::RollForwardWrites(_path, &error);
    if (!error.empty())
        Engine::Log::Error("An interrupted save in " + Bold(_path.string()) + " could not be finished: " + error);
    // Made only after the roll-forward above, so no new batch starts while an interrupted one is
    // being finished. Elsewhere a null writer is what selects immediate writes.
    if (writes == Writes::Background)
        _writer = std::make_unique<Engine::BackgroundFileWriter>(_path);
}

JsonSerializer::~JsonSerializer() {
    if (!_writer)
        return;
    // Waiting before collecting lets failures of the last batches still be logged. Their records
    // are marked dirty again, but no further flush follows here.
    _writer->Wait();
    CollectWrites();
    _writer.reset();
}

// Leaves out records that are only marked changed and those already handed to the writer.
std::vector<std::shared_ptr<ISavedData>> JsonSerializer::dirtyData() const {
    std::vector<std::shared_ptr<ISavedData>> records;
    records.reserve(_dirtyData.size());
    for (const auto& entry : _dirtyData)
        records.push_back(entry.second);
    return records;
}

void JsonSerializer::MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) {
    if (!record) {
        Engine::Log::Error("No saved record was given to mark " + Bold(savedId) + " dirty.");
        return;
    }
    // The first mark fixes the id's place and its record; a repeat adds nothing. The text is made
    // only at the flush, so later changes to the same object are still written.
    if (_dirtyIds.insert(savedId).second)
        _dirtyData.emplace_back(savedId, record);
}

void JsonSerializer::MarkChanged(const std::string& savedId, const std::shared_ptr<ISavedData>& record) {
    if (!record) {
        Engine::Log::Error("No saved record was given to mark " + Bold(savedId) + " changed.");
        return;
    }
    // A dirty id needs no second mark, because its flush writes the record as it is by then.
    if (_dirtyIds.count(savedId) != 0 || !_changedIds.insert(savedId).second)
        return;
    // Entries of ids written since they were marked are dropped now and then.
    if (_changed.size() >= 2 * _changedIds.size() + 16) {
        // The threshold counts the id just inserted: with 3 ids waiting, the list is compacted
        // once it holds 22 entries (2 * 3 + 16). One entry per waiting id is kept, the earliest,
        // so the order of marking survives.
        std::unordered_set<std::string> kept;
        std::erase_if(_changed, [&](const auto& entry) {
            return _changedIds.count(entry.first) == 0 || !kept.insert(entry.first).second;
        });
    }
    _changed.emplace_back(savedId, record);
}

void JsonSerializer::TakeChanged() {
    // Erasing the id succeeds once, so repeated entries and those of ids written meanwhile are
    // passed over.
    for (auto& [savedId, record] : _changed)
        if (_changedIds.erase(savedId) != 0)
            MarkDirty(savedId, record);
    _changed.clear();
    _changedIds.clear();
}

void JsonSerializer::SerializeDirty() {
    TakeChanged();
    if (_writer) {
        // A durable batch, then a wait: on return its results are in, and records that failed are
        // dirty again.
        HandOver(true);
        WaitForWrites();
        return;
    }
    WriteDirtyNow();
}

void JsonSerializer::WriteDirtyNow() {
    if (_dirtyData.empty())
        return;
    // A write that throws leaves the whole set for the next flush.
    const auto pending = _dirtyData;
    std::unordered_set<std::string> written;
    for (const auto& [savedId, record] : pending)
        if (Serialize(savedId, *record))
            written.insert(savedId);

    std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>> kept;
    for (auto& entry : _dirtyData) {
        if (written.count(entry.first) != 0) {
            _dirtyIds.erase(entry.first);
            // The text just written already holds the pending change, so the id need not be
            // flushed again for it.
            _changedIds.erase(entry.first);
        } else {
            kept.push_back(std::move(entry));
        }
    }
    _dirtyData = std::move(kept);
}

void JsonSerializer::SerializeDirtyInBackground() {
    if (!_writer) {
        WriteDirtyNow();
        return;
    }
    // The changed list is not taken here; those records stay back until the next SerializeDirty.
    HandOver(false);
}

void JsonSerializer::WaitForWrites() {
    if (!_writer)
        return;
    // The deletes asked for go now, alone: the dirty records wait for their flush.
    if (!_deletes.empty())
        HandOver(false, false);
    _writer->Wait();
    CollectWrites();
}

// Finished batches are collected first so their failures can join this one. Example: A and B are
// dirty, deletes of B and C are queued. With writes, B's delete is dropped and the batch is remove
// C, write A, write B. Without writes, the batch is remove C alone, B's delete stays queued, and A
// and B stay dirty.
void JsonSerializer::HandOver(bool durable, bool writes) {
    CollectWrites();
    if ((_dirtyData.empty() || !writes) && _deletes.empty())
        return;
    Engine::BackgroundFileWriter::Batch batch;
    batch.durable = durable;
    batch.files.reserve(_deletes.size() + (writes ? _dirtyData.size() : 0));
    DirtyList handed;
    // Deletes first. One of a dirty id gives way to its write, in this batch
    // or (a batch of deletes alone) a later one.
    std::vector<std::string> waiting;
    for (std::string& savedId : _deletes) {
        if (_dirtyIds.count(savedId) != 0) {
            if (!writes)
                waiting.push_back(std::move(savedId));
            continue;
        }
        std::optional<std::filesystem::path> file = FileOf(savedId);
        if (!file)
            continue;
        Engine::Files::BatchFile removal;
        removal.path = std::move(*file);
        removal.remove = true;
        batch.files.push_back(std::move(removal));
        // Counted rather than flagged, since an id can be in several unfinished batches. The count
        // comes before the next line moves the id away.
        ++_idsWithWriter[savedId];
        // A null record marks the entry as a delete for CollectWrites. Entries are added in step
        // with batch.files, because results are matched by position.
        handed.emplace_back(std::move(savedId), nullptr);
    }
    _deletes = std::move(waiting);
    _deleteIds.clear();
    _deleteIds.insert(_deletes.begin(), _deletes.end());
    DirtyList kept;
    for (auto& entry : _dirtyData) {
        if (!writes) {
            kept.push_back(std::move(entry));
            continue;
        }
        std::optional<std::filesystem::path> file = FileOf(entry.first);
        if (!file) {
            // A record whose id gives no file name stays dirty, so each later flush tries it and
            // logs it again.
            kept.push_back(std::move(entry));
            continue;
        }
        // The text is the snapshot: later changes make the record dirty again.
        batch.files.push_back({std::move(*file), ToText(*entry.second)});
        _dirtyIds.erase(entry.first);
        _changedIds.erase(entry.first);
        ++_idsWithWriter[entry.first];
        handed.push_back(std::move(entry));
    }
    _dirtyData = std::move(kept);
    if (handed.empty())
        return;
    // One list per pushed batch, in push order; CollectWrites relies on this to pair the front
    // list with the oldest result. An empty batch is therefore neither listed nor pushed.
    _handedOver.push_back(std::move(handed));
    _writer->Push(std::move(batch));
}

void JsonSerializer::CollectWrites() {
    if (!_writer)
        return;
    for (Engine::BackgroundFileWriter::Result& result : _writer->TakeResults()) {
        DirtyList records = std::move(_handedOver.front());
        _handedOver.pop_front();
        for (size_t i = 0; i < records.size(); ++i) {
            auto& [savedId, record] = records[i];
            if (auto found = _idsWithWriter.find(savedId); found != _idsWithWriter.end() && --found->second == 0)
                _idsWithWriter.erase(found);
            // An empty message, or no message at this position, counts as success.
            if (i >= result.size() || result[i].empty())
                continue;
            if (!record) {
                Engine::Log::Error("Saved record " + Bold(savedId) + " could not be deleted: " + result[i]);
                // Tried again with the next batch, unless the id is written again first.
                if (_dirtyIds.count(savedId) == 0 && _deleteIds.insert(savedId).second)
                    _deletes.push_back(savedId);
                continue;
            }
            Engine::Log::Error("Saved record " + Bold(savedId) + " could not be written: " + result[i]);
            // The retry writes the record's state at that time, not the text that failed. If the
            // id was marked dirty meanwhile, that mark stands.
            MarkDirty(savedId, record);
        }
    }
}

void JsonSerializer::ForgetDelete(const std::string& savedId) {
    // The set and the list hold the same ids, so the search finds its entry whenever the erase
    // succeeds.
    if (_deleteIds.erase(savedId) != 0)
        _deletes.erase(std::find(_deletes.begin(), _deletes.end(), savedId));
}

void JsonSerializer::WaitForWritesOf(const std::string& savedId) {
    // Waits for the whole queue, not just this id, and WaitForWrites also hands over any queued
    // deletes.
    if (_writer && _idsWithWriter.count(savedId) != 0)
        WaitForWrites();
}

std::optional<std::filesystem::path> JsonSerializer::FileOf(const std::string& savedId) const {
    std::optional<std::filesystem::path> file = Engine::Files::SafeJoin(_path, savedId, RECORD_EXTENSION);
    if (!file)
        Engine::Log::Error("The saved id " + Bold(savedId) + " cannot be used as a file name.");
    return file;
}

std::string JsonSerializer::ToText(const ISavedData& record) {
    return Engine::Json::Dump(record.WriteJson());
}

bool JsonSerializer::FromText(std::string_view text, ISavedData& record, std::string* error) {
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(text, MAX_RECORD_BYTES, Engine::Json::Limits{}.maxDepth);
    if (!parsed) {
        if (error)
            *error = parsed.error;
        return false;
    }
    Engine::Json::JsonResult read = record.ReadJson(parsed.value);
    if (!read) {
        if (error)
            *error = read.error;
        return false;
    }
    return true;
}

bool JsonSerializer::Serialize(const std::string& savedId, const ISavedData& record) {
    // This write bypasses the writer, so an older batch still under way could otherwise land on
    // top of the newer text.
    WaitForWritesOf(savedId);
    std::optional<std::filesystem::path> file = FileOf(savedId);
    if (!file)
        return false;
    std::string error;
    if (!Engine::Files::WriteAllTextAtomic(*file, ToText(record), &error)) {
        Engine::Log::Error("Saved record " + Bold(savedId) + " could not be written: " + error);
        return false;
    }
    // Only after success: a failed write leaves a queued delete in force.
    ForgetDelete(savedId);
    return true;
}

// False covers a deleted, missing or unreadable record alike; only the unreadable one is moved
// aside.
bool JsonSerializer::Deserialize(const std::string& savedId, ISavedData& record) {
    // Deleted, though the file goes only with the next batch.
    if (_deleteIds.count(savedId) != 0)
        return false;
    WaitForWritesOf(savedId);
    std::optional<std::filesystem::path> file = FileOf(savedId);
    if (!file || !Engine::Files::Exists(*file))
        return false;
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(*file, &error, MAX_RECORD_BYTES);
    if (!text) {
        // No text and no error message means the size limit was hit, so the reason is supplied
        // here.
        KeepUnreadable(savedId, *file, error.empty() ? "it is larger than the record limit" : error);
        return false;
    }
    if (!FromText(*text, record, &error)) {
        KeepUnreadable(savedId, *file, error);
        return false;
    }
    return true;
}

void JsonSerializer::KeepUnreadable(const std::string& savedId, const std::filesystem::path& file,
                                    const std::string& error) const {
    std::string message = "Saved record " + Bold(savedId) + " could not be read (" + error + ")";
    std::optional<std::filesystem::path> aside = Engine::Files::SafeJoin(_path, savedId, UNREADABLE_EXTENSION);
    std::string moveError;
    // The move is tried only when the id gives a name for the kept file; otherwise moveError stays
    // empty in the message.
    if (aside && Engine::Files::Move(file, *aside, &moveError))
        message += "; its text was kept in " + Bold(aside->filename().string()) + " and the record starts fresh.";
    else
        message += "; its text could not be kept aside (" + moveError + ") and the record starts fresh.";
    Engine::Log::Error(message);
}

void JsonSerializer::Delete(const std::string& savedId) {
    if (_writer && _deletesWaitForFlush) {
        // Queued behind every write handed over so far, so it lands after them.
        if (FileOf(savedId) && _deleteIds.insert(savedId).second)
            _deletes.push_back(savedId);
        return;
    }
    // Without the wait, a write still with the writer could bring the file back after the delete.
    WaitForWritesOf(savedId);
    ForgetDelete(savedId);
    std::optional<std::filesystem::path> file = FileOf(savedId);
    if (!file)
        return;
    std::string error;
    if (!Engine::Files::Delete(*file, &error))
        Engine::Log::Error("Saved record " + Bold(savedId) + " could not be deleted: " + error);
}

} // namespace Ticwork
