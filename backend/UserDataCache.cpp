/*
 * Keeps the cached values, the unsent records and the pending removals in step, and moves the
 * unsent part along two independent paths: the upload and the dirty-data file. A write stamps its
 * record with a time, which login and file merges compare, and with a sequence number, which
 * uploads and file writes use to tell newer records from older ones. Changes of the dirty map also
 * raise a version, by which a file write sees whether it has anything new. File batches go to a
 * background writer, whose results come back through CollectWrites. A file left by an earlier run
 * has to be merged before the first write to its path, which would otherwise replace it.
 */
#include "backend/UserDataCache.h"

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/io/UnreadableData.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/TextUtility.h"

#include <algorithm>

namespace Brasswick::Core::Halvix {

using namespace Client::Models;

UserDataCache::UserDataCache(std::shared_ptr<IHalvixClientApi> api) : _api(std::move(api)) {}

// Collecting after the wait gets a failure of the last writes logged; without it the results would
// go down with the writer.
UserDataCache::~UserDataCache() {
    if (!_writer) return;
    _writer->Wait();
    CollectWrites();
}

// The cache does not remember how a value was stored, so `compressed` must match the flag of the
// write. A missing key reads as an empty text, and so does a value that does not unzip.
std::string UserDataCache::GetUserData(const std::string& key, bool compressed) {
    auto found = _userData.find(key);
    const std::string value = found != _userData.end() ? found->second : std::string();
    if (!compressed) return value;
    auto unzipped = ::Brasswick::Core::TextUtility::Unzip(value);
    return unzipped ? unzipped.text : std::string();
}

void UserDataCache::UpdateUserData(const std::string& key, const std::string& data, bool compress) {
    UpdateUserData(std::map<std::string, std::string>{{key, data}}, compress);
}

void UserDataCache::UpdateUserData(const std::map<std::string, std::string>& data, bool compress) {
    // The trusted clock: the login merge weighs these stamps against the
    // server's, and a device clock set back must not make local writes lose.
    const int64_t now = ::Brasswick::Core::DateTimeUtility::GetUtcTime().ToUnixMs();
    for (const auto& [key, raw] : data) {
        // The zipped form goes into both the cache and the dirty record, so the upload and the
        // dirty-data file carry it as it is.
        const std::string value = compress ? ::Brasswick::Core::TextUtility::Zip(raw) : raw;
        MarkDirty(key, value, now);
        _userData[key] = value;
        // The newer write supersedes a removal still waiting to be sent.
        std::erase(_dirtyRemoveUserData, key);
    }
}

void UserDataCache::MarkDirty(const std::string& key, const std::string& value, int64_t lastUpdatedMs) {
    // An existing record is changed in place and gets a new sequence number. Whoever needs the old
    // state, such as the writer thread, must therefore hold a copy of the record, not the shared
    // pointer.
    auto& entry = _dirtyUserData[key];
    if (!entry.record) entry.record = std::make_shared<Record>();
    entry.record->Value = value;
    entry.record->LastUpdated = HalvixDateTime::FromUnixMs(lastUpdatedMs);
    entry.sequence = ++_writeSequence;
    DirtyChanged();
}

void UserDataCache::RemoveUserData(const std::string& key) { RemoveUserData(std::vector<std::string>{key}); }

void UserDataCache::RemoveUserData(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        if (std::find(_dirtyRemoveUserData.begin(), _dirtyRemoveUserData.end(), key) == _dirtyRemoveUserData.end())
            _dirtyRemoveUserData.push_back(key);
        _userData.erase(key);
        // The version rises only when an unsent record went away: the dirty-data file holds no
        // removals, so a removal alone leaves its content unchanged.
        if (_dirtyUserData.erase(key) != 0) DirtyChanged();
    }
}

Engine::Task<void> UserDataCache::SaveDirtyUserData() {
    if (_dirtyUserData.empty() && _dirtyRemoveUserData.empty()) co_return;
    if (!_api) {
        Engine::Log::Error("UserDataCache: no backend to upload to");
        co_return;
    }
    // Clears the flag on each way out, including an exception thrown from the awaited call. A flag
    // left set would make Tick return early from then on.
    struct SaveFlag {
        bool& flag;
        ~SaveFlag() { flag = false; }
    } saving{_performingSave};
    _performingSave = true;

    auto request = std::make_shared<UpdateUserDataRequest>();
    auto& data = request->Data.emplace();
    // The sequence number each key had when its value was put in the request, compared again once
    // the answer is in.
    std::map<std::string, uint64_t> carried;
    for (const auto& [key, entry] : _dirtyUserData) {
        data[key] = entry.record->Value.value_or(std::string());
        carried[key] = entry.sequence;
    }
    request->KeysToRemove = _dirtyRemoveUserData;
    // A copy, because removals can be added or cancelled while the upload is awaited; only those
    // that were sent are taken off the list afterwards.
    const std::vector<std::string> removals = _dirtyRemoveUserData;

    auto result = co_await _api->UpdateUserData(request);
    // Nothing has been taken from the dirty map or the removals yet, so a failed upload is
    // repeated in full by the next save.
    if (!result || result->BackendError) co_return;

    for (const auto& [key, sequence] : carried) {
        auto found = _dirtyUserData.find(key);
        // Example: a key is sent with sequence 5 and written again during the upload, which makes
        // it 6. 6 is not 5, so the record stays dirty and the newer value goes with the next
        // upload.
        if (found != _dirtyUserData.end() && found->second.sequence == sequence) {
            _dirtyUserData.erase(found);
            DirtyChanged();
        }
    }
    for (const auto& key : removals) std::erase(_dirtyRemoveUserData, key);
}

void UserDataCache::ClearAll() {
    _userData.clear();
    _dirtyUserData.clear();
    _dirtyRemoveUserData.clear();
    // Raised even when nothing was dirty, so the next WriteDirtyFile is not skipped; finding no
    // records, it removes the file. The write sequence is not reset, so sequence numbers callers
    // have kept still compare correctly.
    DirtyChanged();
}

// With 1800, the first 1800 counted ticks raise the count from 0 to 1800 and the next one starts
// the upload. Later rounds begin at 1, so they need one tick fewer.
void UserDataCache::Tick(bool isLogged, int32_t ticksForUpdate) {
    if (!isLogged || _performingSave || _periodicRunning) return;
    if (_tickCount < ticksForUpdate) {
        ++_tickCount;
        return;
    }
    // Set before the call: an upload that finished within it would clear the flag first, and
    // setting it afterwards would leave it on for good.
    _periodicRunning = true;
    PeriodicUpload();
}

Engine::Task<void> UserDataCache::PeriodicUpload() {
    try {
        co_await SaveDirtyUserData();
    } catch (const std::exception& e) {
        // Caught here so that the two lines below still run; otherwise a failed upload would end
        // the periodic ones.
        Engine::Log::Exception(e);
    }
    _periodicRunning = false;
    _tickCount = 1;
}

void UserDataCache::MergeLogin(const std::map<std::string, std::shared_ptr<Record>>& server,
                               const std::optional<std::string>& localFileText) {
    // Comes before the server's records, so that unsent values from the file are already cached
    // and dirty when the stamps are compared below.
    if (localFileText && !localFileText->empty() && !MergeDirtyText(*localFileText, true).problem.empty())
        Engine::Log::Warning("Not possible to get the local saved data");
    for (const auto& [key, record] : server) {
        const std::string serverValue = record && record->Value ? *record->Value : std::string();
        auto cached = _userData.find(key);
        if (cached == _userData.end()) {
            _userData[key] = serverValue;
            continue;
        }
        auto dirty = _dirtyUserData.find(key);
        // A value that is cached but not dirty is kept as it is; the server's value is not taken
        // over.
        if (dirty == _dirtyUserData.end()) continue;
        // With a local stamp of 200, a server stamp of 250 replaces the value and drops the unsent
        // record, while 150 or an equal 200 leaves the local one to be uploaded. A null server
        // record does not win over an unsent value.
        if (record && record->LastUpdated.UtcTicks() > dirty->second.record->LastUpdated.UtcTicks()) {
            cached->second = serverValue;
            _dirtyUserData.erase(dirty);
            DirtyChanged();
        }
    }
}

// Sequence numbers start at 1, so an `afterSequence` of 0 takes every unsent record.
UserDataCache::DirtyCopy UserDataCache::CopyDirty(uint64_t afterSequence) const {
    DirtyCopy records;
    for (const auto& [key, entry] : _dirtyUserData)
        if (entry.sequence > afterSequence) records.emplace_back(key, *entry.record);
    return records;
}

std::string UserDataCache::DirtyText(const DirtyCopy& records) {
    Engine::Json::Value json = Engine::Json::Value::object();
    for (const auto& [key, entry] : records) {
        Engine::Json::Value record = Engine::Json::Value::object();
        record["LastUpdated"] = entry.LastUpdated.ToString();
        if (entry.Value)
            record["Value"] = *entry.Value;
        else
            record["Value"] = nullptr;
        json[key] = std::move(record);
    }
    return Engine::Json::Dump(json);
}

std::string UserDataCache::SerializeDirty(uint64_t afterSequence) const { return DirtyText(CopyDirty(afterSequence)); }

UserDataCache::DirtyTextMerge UserDataCache::MergeDirtyText(std::string_view text, bool intoCache) {
    DirtyTextMerge outcome;
    auto parsed = Engine::Json::ParseLimited(text);
    if (!parsed) {
        outcome.problem = parsed.error;
        return outcome;
    }
    if (!parsed.value.is_object()) {
        outcome.problem = std::string("expected an object, got ") + parsed.value.type_name();
        return outcome;
    }
    // Entry by entry: one unreadable record must not cost the others.
    auto readRecord = [](const Engine::Json::Value& value, Record& record) -> std::string {
        if (!value.is_object()) return std::string("expected an object, got ") + value.type_name();
        auto stamp = value.find("LastUpdated");
        if (stamp == value.end() || !stamp->is_string()) return "no \"LastUpdated\" text";
        auto when = HalvixDateTime::TryParse(stamp->get<std::string>());
        if (!when) return "\"LastUpdated\" is not a date";
        record.LastUpdated = *when;
        auto found = value.find("Value");
        if (found != value.end() && found->is_string()) record.Value = found->get<std::string>();
        else if (found != value.end() && !found->is_null()) return std::string("\"Value\" is a ") + found->type_name();
        return {};
    };
    for (const auto& [key, value] : parsed.value.items()) {
        Record record;
        if (std::string bad = readRecord(value, record); !bad.empty()) {
            Engine::Log::Warning("Not possible to get the local saved data of \"" + key + "\" (" + bad + "); skipped");
            outcome.skipped.push_back(key);
            continue;
        }
        // Removed since the file was written (a removal drops the key from the dirty map).
        if (std::find(_dirtyRemoveUserData.begin(), _dirtyRemoveUserData.end(), key) != _dirtyRemoveUserData.end())
            continue;
        auto existing = _dirtyUserData.find(key);
        // On equal stamps the record in memory stays, so merging the same text twice changes
        // nothing the second time.
        if (existing != _dirtyUserData.end() &&
            existing->second.record->LastUpdated.UtcTicks() >= record.LastUpdated.UtcTicks())
            continue;
        const std::string merged = record.Value.value_or(std::string());
        // The merged record gets a fresh sequence number, so it counts as written after any number
        // taken earlier, however old its stamp is.
        MarkDirty(key, merged, record.LastUpdated.ToUnixMs());
        // MarkDirty takes whole milliseconds and a plain text. The exact stamp and a missing value
        // are put back here, so later comparisons and the next file see what was read.
        _dirtyUserData[key].record->LastUpdated = record.LastUpdated;
        _dirtyUserData[key].record->Value = record.Value;
        if (intoCache) _userData[key] = merged;
    }
    return outcome;
}

void UserDataCache::TakeDirtyFile(const std::filesystem::path& path, bool intoCache) {
    // After the file's last write, and after a write a crash cut short was finished.
    WriterFor(path.parent_path()).Wait();
    CollectWrites();
    // What was last written no longer counts as known, so the next WriteDirtyFile writes even if
    // the dirty map has not changed.
    _written.reset();
    if (!Engine::Files::Exists(path)) return;
    std::string problem;
    auto text = Engine::Files::ReadAllText(path, &problem);
    DirtyTextMerge merge;
    if (!text) merge.problem = problem;
    else if (!text->empty()) merge = MergeDirtyText(*text, intoCache);
    if (merge.Complete()) {
        if (_stuckFile == path) _stuckFile.reset();
        return;
    }
    if (!merge.problem.empty()) Engine::Log::Warning("Not possible to get the local saved data");
    const std::string why = !merge.problem.empty() ? merge.problem
                                                   : std::to_string(merge.skipped.size()) + " unreadable entries skipped";
    // Kept aside rather than left in place: the next pause would write over it.
    const auto kept = Engine::UnreadableData::MoveAside(path, "The dirty-data file", why, text.value_or(std::string()));
    Engine::Log::Error(kept.message);
    if (kept) {
        if (_stuckFile == path) _stuckFile.reset();
    } else {
        // Remembered so that WriteDirtyFile refuses this path until a later TakeDirtyFile reads
        // the file whole or moves it aside.
        _stuckFile = path;
    }
}

std::optional<std::filesystem::path> UserDataCache::DirtyFilePath(const std::filesystem::path& folder,
                                                                 std::string_view profileId) {
    // The prefix is part of the escaped name, so an id starting with '.' keeps its plain name too.
    return Engine::Files::SafeJoin(folder, "Save_User_Data_Dirty" + std::string(profileId), ".json");
}

Engine::BackgroundFileWriter& UserDataCache::WriterFor(const std::filesystem::path& folder) {
    if (_writer && _writer->folder() == folder) return *_writer;
    if (_writer) {
        _writer->Wait();
        // The old writer's results must be matched before it is replaced: paths left in
        // `_handedOver` would be paired with the new writer's results.
        CollectWrites();
    }
    std::string error;
    // Done before the folder gets its new writer, so TakeDirtyFile, which comes through here
    // first, reads the finished file.
    Engine::Files::RollForwardWrites(folder, &error);
    if (!error.empty()) Engine::Log::Error("UserDataCache: an interrupted write in " + folder.string() + " could not be finished: " + error);
    _writer = std::make_unique<Engine::BackgroundFileWriter>(folder);
    return *_writer;
}

void UserDataCache::CollectWrites() {
    if (!_writer) return;
    for (const Engine::BackgroundFileWriter::Result& result : _writer->TakeResults()) {
        // Results are matched to paths by order alone, oldest first, so each pushed batch needs
        // exactly one entry in `_handedOver`. A batch holds one file, hence the single error text
        // at the front.
        const std::filesystem::path path = std::move(_handedOver.front());
        _handedOver.pop_front();
        if (result.empty() || result.front().empty()) continue;
        Engine::Log::Error("UserDataCache: could not write " + path.string() + ": " + result.front());
        // Written again by the next call, whatever it finds.
        if (_written && _written->path == path) _written.reset();
    }
}

// For a write that is not durable, true means handed over or already current, not on disk; a
// failure shows up in a later CollectWrites.
bool UserDataCache::WriteDirtyFile(const std::filesystem::path& path, uint64_t afterSequence, bool durable) {
    Engine::BackgroundFileWriter& writer = WriterFor(path.parent_path());
    // Before the check below, so that a failure reported by now clears `_written` and the write is
    // made again instead of skipped.
    CollectWrites();
    if (_stuckFile == path) {
        if (durable) Engine::Log::Error("UserDataCache: not writing over " + path.string() + ", which is unreadable and still in place");
        return false;
    }
    // A durable write is made whatever the last one left: it is what a pause or quit relies on.
    const bool current = !durable && _written && _written->path == path && _written->afterSequence == afterSequence &&
                         _written->dirtyVersion == _dirtyVersion;
    if (!current) {
        Engine::BackgroundFileWriter::Batch batch;
        Engine::Files::BatchFile file;
        file.path = path;
        DirtyCopy records = CopyDirty(afterSequence);
        file.remove = records.empty();
        // The text is made on the writer's thread: the frame only copies the records.
        if (!file.remove)
            batch.prepare = [records = std::move(records)](std::vector<Engine::Files::BatchFile>& files) {
                files.front().text = DirtyText(records);
            };
        batch.files.push_back(std::move(file));
        batch.durable = durable;
        writer.Push(std::move(batch));
        _handedOver.push_back(path);
        _written = FileState{path, afterSequence, _dirtyVersion};
    }
    if (!durable) return true;
    WaitForDirtyFile();
    // A failed write has cleared `_written` while the results were collected, so a value still
    // there means that no failure was reported for this path.
    return _written.has_value();
}

void UserDataCache::WaitForDirtyFile() {
    if (!_writer) return;
    _writer->Wait();
    CollectWrites();
}

std::map<std::string, std::string> UserDataCache::DirtyValues() const {
    std::map<std::string, std::string> values;
    for (const auto& [key, entry] : _dirtyUserData) values[key] = entry.record->Value.value_or(std::string());
    return values;
}

} // namespace Brasswick::Core::Halvix
