/*
 * Records analytics events as lines of JSON in a local folder; nothing here sends them anywhere.
 * RecordEvent adds a line to a buffer in memory and queues one flush for the end of the frame, and
 * FlushLocked mends, rotates and appends to the file. Consents live in a file of their own, read
 * at first use and rewritten whole at each change. One mutex guards the state the methods share,
 * and those whose names end in Locked expect the caller to hold it.
 */
#include "engine/platform/AnalyticsSdk.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace Engine {

namespace fs = std::filesystem;

AnalyticsSdk& AnalyticsSdk::Active() {
    static AnalyticsSdk sdk;
    return sdk;
}

// A folder given to SetFolder wins over the default one under the persistent data path.
fs::path AnalyticsSdk::FolderLocked() const {
    return _folder ? *_folder : Paths::PersistentDataPath() / FolderName;
}

fs::path AnalyticsSdk::Folder() const {
    std::lock_guard lock(_mutex);
    return FolderLocked();
}

// Index 0 or below is the file being written, 1 the one rotated out last. This takes the lock
// through Folder(), so code already holding it builds its paths from FolderLocked() instead.
fs::path AnalyticsSdk::FilePath(int index) const {
    const fs::path folder = Folder();
    if (index <= 0) return folder / FileName;
    return folder / ("events." + std::to_string(index) + ".jsonl");
}

// The consents belong to the folder, so they are forgotten here and read from the new one at next
// use. Lines still waiting are kept and go to the new folder.
void AnalyticsSdk::SetFolder(std::optional<fs::path> folder) {
    std::lock_guard lock(_mutex);
    _folder = std::move(folder);
    _consentsLoaded = false;
    _consents.clear();
}

void AnalyticsSdk::StartSession(const AnalyticsConfig& config, const std::string& userId) {
    std::lock_guard lock(_mutex);
    // A session still running is ended first, so its lines are flushed and its end is logged
    // before the ids change.
    StopLocked();
    _active = true;
    _session = Guid::NewText();
    _user = userId;
    Log::Info("[Analytics] Local session " + _session + " of \"" + config.projectName + "\" for user \"" + userId +
              "\" (events stay on this machine)");
}

void AnalyticsSdk::StopSession() {
    std::lock_guard lock(_mutex);
    StopLocked();
}

// Does nothing without a session. Should the flush fail, the waiting lines stay in the buffer;
// they already carry their session and user, so clearing those loses nothing.
void AnalyticsSdk::StopLocked() {
    if (!_active) return;
    FlushLocked();
    Log::Info("[Analytics] Local session " + _session + " ended");
    _active = false;
    _session.clear();
    _user.clear();
}

bool AnalyticsSdk::SessionActive() const {
    std::lock_guard lock(_mutex);
    return _active;
}

std::string AnalyticsSdk::SessionId() const {
    std::lock_guard lock(_mutex);
    return _session;
}

std::string AnalyticsSdk::UserId() const {
    std::lock_guard lock(_mutex);
    return _user;
}

void AnalyticsSdk::RecordEvent(const std::string& name) { RecordEvent(name, Json::Value::object()); }

void AnalyticsSdk::RecordEvent(const std::string& name, const Json::Value& params) {
    std::lock_guard lock(_mutex);
    // Events outside a session are dropped, not kept for the next one.
    if (!_active) return;
    // Params that aren't an object, such as an array, are replaced by {}, so readers of the file
    // always find an object there.
    RecordedEvent event{DateTime::UtcNow().ToIso(), _session, _user, name,
                        params.is_object() ? params : Json::Value::object()};
    Json::Value line = Json::Value::object();
    line["time"] = event.time;
    line["session"] = event.session;
    line["user"] = event.user;
    line["event"] = event.event;
    line["params"] = event.params;
    _waiting += Json::Dump(line);
    // JSON escapes line breaks inside strings, so this one marks the end of a whole record.
    // FlushLocked relies on it to spot a cut-off line.
    _waiting += '\n';
    _recorded.push_back(std::move(event));
    // Fifty events in one frame queue a single flush; FlushLocked lowers the flag again.
    if (!_flushQueued) {
        _flushQueued = true;
        // Post is the thread-safe door to the main thread; from there the flush waits for the
        // end of the frame.
        MainThread::Post([] { MainThread::PostEndOfFrame([] { Active().Flush(); }); });
    }
}

bool AnalyticsSdk::IsPiplConsentRequired(const std::string&) const { return false; }

void AnalyticsSdk::LoadConsentsLocked() {
    if (_consentsLoaded) return;
    // Set before reading, so a missing or unreadable file is tried once and not at every question.
    _consentsLoaded = true;
    const fs::path path = FolderLocked() / ConsentsFileName;
    if (!Files::Exists(path)) return;
    std::optional<std::string> text = Files::ReadAllText(path);
    auto parsed = text ? Json::ParseLimited(*text) : Json::ParseResult{};
    if (!text || !parsed || !parsed.value.is_object()) {
        Log::Warning("[Analytics] The kept consents in " + path.string() + " are unreadable and start over");
        return;
    }
    // Entries that aren't true or false are skipped one by one, without giving up the rest.
    for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it)
        if (it.value().is_boolean()) _consents[it.key()] = it.value().get<bool>();
}

void AnalyticsSdk::RecordConsent(const std::string& kind, bool granted) {
    std::lock_guard lock(_mutex);
    // The file is rewritten whole, so the kinds already kept must be loaded first or they would be
    // lost.
    LoadConsentsLocked();
    _consents[kind] = granted;
    Json::Value all = Json::Value::object();
    for (const auto& [name, value] : _consents) all[name] = value;
    std::string error;
    // If writing fails, the answer still holds in memory for this run.
    if (!Files::WriteAllTextAtomic(FolderLocked() / ConsentsFileName, Json::Dump(all, 1), &error))
        Log::Error("[Analytics] Couldn't keep the consents: " + error);
}

std::optional<bool> AnalyticsSdk::Consent(const std::string& kind) const {
    std::lock_guard lock(_mutex);
    // Loading only fills a cache on first use, which is why a const method may do it.
    const_cast<AnalyticsSdk*>(this)->LoadConsentsLocked();
    auto found = _consents.find(kind);
    // No value means the question was never answered, which differs from false, a refusal.
    if (found == _consents.end()) return std::nullopt;
    return found->second;
}

bool AnalyticsSdk::Flush() {
    std::lock_guard lock(_mutex);
    return FlushLocked();
}

bool AnalyticsSdk::FlushLocked() {
    // Lowered even if the write below fails, so the next event can queue another try.
    _flushQueued = false;
    if (_waiting.empty()) return true;
    const fs::path folder = FolderLocked();
    const fs::path path = folder / FileName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    uintmax_t size = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    // A size that can't be read counts as 0, which skips both the repair and the rotation.
    if (ec) size = 0;
    // A line cut off by a crash mid-write: cut the file back to its last whole line.
    if (size > 0) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(-1, std::ios::end);
        // Starts as a line break so that a failed read counts as a whole line and triggers no
        // repair.
        char last = '\n';
        in.get(last);
        if (last != '\n') {
            std::optional<std::string> text = Files::ReadAllText(path);
            // Keeps everything up to and including the last line break: two whole lines and half a
            // third leave the two. With no line break at all, nothing is left.
            const std::string whole = text ? text->substr(0, text->rfind('\n') == std::string::npos ? 0 : text->rfind('\n') + 1) : std::string();
            std::string error;
            if (!Files::WriteAllTextAtomic(path, whole, &error)) {
                Log::Error("[Analytics] Couldn't repair " + path.string() + ": " + error);
                return false;
            }
            Log::Warning("[Analytics] Dropped a cut-off line at the end of " + path.string());
            size = whole.size();
        }
    }
    // An empty file is never rotated, so one batch larger than the limit still gets written. Were
    // the limit 100, 90 bytes plus 20 waiting would rotate, 80 plus 20 would not.
    if (size > 0 && size + _waiting.size() > MaxFileBytes) {
        auto numbered = [&](int index) { return folder / ("events." + std::to_string(index) + ".jsonl"); };
        // Goes from the oldest down, so no file lands on one that hasn't moved yet. With KeptFiles
        // at 3, events.2 is deleted, events.1 becomes events.2 and the current file becomes
        // events.1.
        fs::remove(numbered(KeptFiles - 1), ec);
        for (int index = KeptFiles - 2; index >= 1; --index)
            if (fs::exists(numbered(index), ec)) fs::rename(numbered(index), numbered(index + 1), ec);
        fs::rename(path, numbered(1), ec);
        if (ec) {
            Log::Error("[Analytics] Couldn't rotate " + path.string() + ": " + ec.message());
            return false;
        }
    }
    // Binary mode keeps each line break at one byte on every platform, in step with the size count
    // above.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(_waiting.data(), static_cast<std::streamsize>(_waiting.size()));
    out.flush();
    if (!out) {
        Log::Error("[Analytics] Couldn't append to " + path.string());
        return false;
    }
    // Emptied only after a successful write; the failing paths return earlier and leave the lines
    // for the next flush.
    _waiting.clear();
    return true;
}

// Returns a copy made under the lock. It holds the events of every session since the last Reset,
// flushed or not.
std::vector<AnalyticsSdk::RecordedEvent> AnalyticsSdk::Recorded() const {
    std::lock_guard lock(_mutex);
    return _recorded;
}

// Unlike StopSession, this discards the waiting lines unwritten. A flush already posted then finds
// an empty buffer and returns.
void AnalyticsSdk::Reset() {
    std::lock_guard lock(_mutex);
    _active = false;
    _session.clear();
    _user.clear();
    _waiting.clear();
    _flushQueued = false;
    _recorded.clear();
    _consents.clear();
    _consentsLoaded = false;
    _folder.reset();
}

} // namespace Engine
