/*
 * Reads, writes, moves and lists files on POSIX systems, built so that a reader finds a target's
 * old text or its new one and not a part. A write fills a hidden temporary beside the target and
 * renames it over. A batch first renames a journal into place, from which RollForwardWrites can
 * finish the renames and removals a crash cut off. Temporaries in use are registered in a shared
 * set, so cleaning skips them. A hook can make marked steps fail or stop as if the process had
 * died, and further functions map ids to file names and back.
 */
#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Counted in bytes after escaping, and in SafeJoin together with the extension.
constexpr std::size_t MaxFileNameBytes = 255;
constexpr std::string_view TempMarker = ".tmp-";
// The renames a batch committed to; hidden, and never a name SanitizeFileName makes.
constexpr const char* JournalName = ".batch-journal";
// Starts the journal entry of a removal, whose temporary is an empty marker: the removal is
// still to be done while its marker exists, as a rename is while its temporary does.
constexpr char RemovalMark = '-';

// The mutex guards the hook and the set of temporaries. The counter is atomic because it is raised
// outside that lock.
struct FileState {
    std::mutex mutex;
    Files::FaultHook hook;
    // Temporaries of writes in progress in this process, so cleaning never removes a live one.
    std::set<std::string> inFlight;
    std::atomic<uint64_t> counter{0};
};

FileState& State() {
    static FileState state;
    return state;
}

// Returns false so that a caller can report and leave in one statement. With a null error the text
// is dropped.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A bare name such as "a.txt" has an empty parent path, which could not be opened for a sync; "."
// can.
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Temporaries are hidden and name their target (shortened so the name stays within limits).
std::string TempPrefix(const std::string& fileName) {
    // The file "save.json" gives ".save.json.tmp-", to which OpenTemporary adds the process id and
    // a number. Cutting the name at 200 bytes makes the prefix at most 206, leaving 49 of the 255
    // for those.
    return "." + fileName.substr(0, 200) + std::string(TempMarker);
}

// The leading dot is required, so an ordinary file called "a.tmp-1" does not count. Names from
// SanitizeFileName cannot match, as it escapes a leading dot.
bool IsTemporaryName(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name.find(TempMarker) != std::string::npos;
}

// The hook is copied under the lock and called without it, so a hook may itself call SetFaultHook
// or write files without a deadlock.
Files::FaultAction RunHook(Files::WriteStep step, const fs::path& target) {
    Files::FaultHook hook;
    {
        std::lock_guard lock(State().mutex);
        hook = State().hook;
    }
    return hook ? hook(step, target) : Files::FaultAction::Proceed;
}

// A single write may take only part of the data, so this goes on from where the last one ended.
// `err` is set only on failure, and an empty text succeeds without a call.
bool WriteFully(int fd, const char* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // Interrupted by a signal before anything was written: try the same bytes again.
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// 0 on success. File systems that cannot sync a folder answer EINVAL; nothing more can be done there.
int SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is saved here because the close that follows may change it.
    int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result == EINVAL ? 0 : result;
}

// Removes stale temporaries in `folder` whose names start with `prefix` (empty: all of them).
int RemoveTemporaries(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that is missing or cannot be opened counts as having nothing to remove.
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name) || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Held over both the lookup and the removal. Names are registered before their files are
        // made, so no temporary of this process can come into being between the two.
        std::lock_guard lock(State().mutex);
        if (State().inFlight.count(entry.path().string())) continue;
        std::error_code removeEc;
        if (fs::remove(entry.path(), removeEc)) ++removed;
    }
    return removed;
}

// A new temporary named `prefix`<pid>-<n> in `folder`, registered as in flight and added to
// `temps`; -1 (with `err`, 0 when no name was free) when none could be made.
int OpenTemporary(const fs::path& folder, const std::string& prefix, std::vector<fs::path>& temps, int& err) {
    err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps processes apart and the counter keeps threads apart. A leftover of
        // an earlier process with the same id is caught by O_EXCL below, and the next number is
        // tried.
        fs::path temp = folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(++State().counter));
        {
            // Registered before it exists, so a concurrent clean never sees it unregistered.
            std::lock_guard lock(State().mutex);
            State().inFlight.insert(temp.string());
        }
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            temps.push_back(std::move(temp));
            return fd;
        }
        err = errno;
        {
            std::lock_guard lock(State().mutex);
            State().inFlight.erase(temp.string());
        }
        // Only a taken name is worth another attempt; a full disk or a missing permission would
        // fail again.
        if (err != EEXIST) return -1;
    }
    err = 0;
    return -1;
}

// Writes, syncs and renames a batch's journal into place: the batch's commit.
bool WriteJournal(const fs::path& folder, const fs::path& journal, const std::string& entries, std::string& why) {
    std::vector<fs::path> temp;
    int err = 0;
    const int fd = OpenTemporary(folder, TempPrefix(journal.filename().string()), temp, err);
    if (fd < 0) {
        why = err ? ErrnoText(err) : "no free temporary name";
        return false;
    }
    bool ok = WriteFully(fd, entries.data(), entries.size(), err);
    // The entries must be on disk before the journal's name appears, or a power loss could leave a
    // journal whose content is missing.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The descriptor is closed in either case, but its error counts only when no earlier step
    // failed, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp[0].c_str(), journal.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp[0].c_str());
        why = ErrnoText(err);
    }
    // The name stays registered until its file has been renamed or unlinked, which keeps cleaning
    // away from it up to that point.
    std::lock_guard lock(State().mutex);
    State().inFlight.erase(temp[0].string());
    return ok;
}

// '%' is left out on purpose of the mapping: since it is itself escaped, a '%' in a file name can
// only start an escape.
bool IsSafeByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// Takes upper-case digits only, the form SanitizeFileName writes, so "%2f" is refused where "%2F"
// is read.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

const char* Files::WriteStepName(WriteStep step) {
    switch (step) {
    case WriteStep::Open: return "open";
    case WriteStep::Write: return "write";
    case WriteStep::Fsync: return "fsync";
    case WriteStep::Rename: return "rename";
    case WriteStep::DirSync: return "dirsync";
    case WriteStep::Journal: return "journal";
    case WriteStep::JournalRemove: return "journal-remove";
    case WriteStep::Move: return "move";
    }
    return "?";
}

void Files::SetFaultHook(FaultHook hook) {
    std::lock_guard lock(State().mutex);
    // An empty hook switches injection off, since RunHook then answers Proceed.
    State().hook = std::move(hook);
}

// Reads until the end of the file and fails once the content passes maxBytes. An empty file gives
// an empty string, which differs from the nullopt of a failure.
std::optional<std::string> Files::ReadAllText(const fs::path& path, std::string* error, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot open " + Quoted(path) + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    // Zeroed so that a failed fstat leaves a size of 0, which means no reservation below.
    struct stat info {};
    // Opening a folder read-only succeeds, so this case has to be told apart here to get a clear
    // message.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        Fail(error, "cannot read " + Quoted(path) + ": it is a folder");
        return std::nullopt;
    }
    std::string text;
    // The size is only a hint (the file may grow or lie, as /proc files do); cap what it reserves.
    if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) <= maxBytes)
        text.reserve(static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), 64u << 20)));
    char buffer[16384];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail(error, "cannot read " + Quoted(path) + ": " + ErrnoText(err));
            return std::nullopt;
        }
        if (n == 0) break;
        // The text never grows past maxBytes, so the subtraction cannot wrap. With a limit of 10
        // and 8 bytes held, 2 more are taken and 3 more fail.
        if (static_cast<std::size_t>(n) > maxBytes - text.size()) {
            ::close(fd);
            Fail(error, "cannot read " + Quoted(path) + ": larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Goes through open, write, optional fsync, close, rename and optional folder sync. A failure up
// to the rename leaves the old target untouched; a false from the folder sync comes when the new
// text is already in place.
bool Files::WriteAllTextAtomic(const fs::path& path, std::string_view text, std::string* error, bool sync) {
    if (path.empty() || !path.has_filename() || path.filename() == "." || path.filename() == "..")
        return Fail(error, "cannot write " + Quoted(path) + ": not a file path");
    const fs::path folder = FolderOf(path);
    const std::string fileName = path.filename().string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot write " + Quoted(path) + ": cannot create its folder: " + ec.message());

    const std::string prefix = TempPrefix(fileName);
    // Clears what interrupted writes of this same target left behind; temporaries registered in
    // this process are skipped.
    RemoveTemporaries(folder, prefix);

    auto failStep = [&](WriteStep step, const std::string& why) {
        return Fail(error, "cannot write " + Quoted(path) + ": " + WriteStepName(step) + " failed: " + why);
    };
    const std::string injected = "injected fault";

    // No temporary exists yet, so a failure and a stop need no different treatment here.
    if (RunHook(WriteStep::Open, path) != FaultAction::Proceed) return failStep(WriteStep::Open, injected);
    std::vector<fs::path> made;
    int openErr = 0;
    int fd = OpenTemporary(folder, prefix, made, openErr);
    if (fd < 0) return failStep(WriteStep::Open, openErr ? ErrnoText(openErr) : "no free temporary name");
    const fs::path temp = made[0];

    // Ends the attempt; a stop (the process dying) leaves the temporary where it is.
    auto abandon = [&](bool removeTemp) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (removeTemp) ::unlink(temp.c_str());
        std::lock_guard lock(State().mutex);
        State().inFlight.erase(temp.string());
    };
    // True means the step was ended by the hook and the error is set, so the caller only has to
    // return false. Fail removes the temporary, Stop leaves it as a dead process would.
    auto stepFault = [&](WriteStep step) {
        FaultAction action = RunHook(step, path);
        if (action == FaultAction::Proceed) return false;
        abandon(action == FaultAction::Fail);
        failStep(step, injected);
        return true;
    };

    int err = 0;
    FaultAction writeAction = RunHook(WriteStep::Write, path);
    if (writeAction == FaultAction::Stop) {
        // Dying mid-write leaves part of the text in the temporary.
        WriteFully(fd, text.data(), text.size() / 2, err);
        abandon(false);
        return failStep(WriteStep::Write, injected);
    }
    if (writeAction == FaultAction::Fail) {
        abandon(true);
        return failStep(WriteStep::Write, injected);
    }
    if (!WriteFully(fd, text.data(), text.size(), err)) {
        abandon(true);
        return failStep(WriteStep::Write, ErrnoText(err));
    }

    // The sync has to come before the rename. Otherwise a power loss could keep the new name but
    // lose the text behind it.
    if (sync) {
        if (stepFault(WriteStep::Fsync)) return false;
        if (::fsync(fd) != 0) {
            err = errno;
            abandon(true);
            return failStep(WriteStep::Fsync, ErrnoText(err));
        }
    }
    int closeResult = ::close(fd);
    // Marks the descriptor as closed, so a later abandon does not close a number that another
    // thread may have been given since.
    fd = -1;
    // Some file systems report a delayed write error only at close, so the target is not replaced
    // until this has succeeded.
    if (closeResult != 0) {
        err = errno;
        abandon(true);
        return failStep(WriteStep::Fsync, ErrnoText(err));
    }

    if (stepFault(WriteStep::Rename)) return false;
    // The temporary lies in the target's own folder, so this stays on one file system and replaces
    // an existing target in one step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        abandon(true);
        return failStep(WriteStep::Rename, ErrnoText(err));
    }
    // The rename used up the temporary's name, so all that remains is to unregister it.
    abandon(false);

    // The new text is in place from here on; only its durability is in question.
    if (!sync) return true;
    if (RunHook(WriteStep::DirSync, path) != FaultAction::Proceed) return failStep(WriteStep::DirSync, injected);
    if (int syncErr = SyncFolder(folder); syncErr != 0) return failStep(WriteStep::DirSync, ErrnoText(syncErr));
    return true;
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    // An error while looking, such as a folder without access, answers false just like a missing
    // path.
    return fs::exists(path, ec) && !ec;
}

bool Files::Delete(const fs::path& path, std::string* error) {
    std::error_code ec;
    // A path that does not exist sets no error, so deleting it succeeds. An empty folder is
    // removed too.
    fs::remove(path, ec);
    if (ec) return Fail(error, "cannot delete " + Quoted(path) + ": " + ec.message());
    return true;
}

std::vector<fs::path> Files::List(const fs::path& folder, std::string_view extension) {
    std::string wanted;
    // Takes "json" and ".json" alike; the comparison below is case-sensitive.
    if (!extension.empty()) wanted = extension[0] == '.' ? std::string(extension) : "." + std::string(extension);
    std::vector<fs::path> result;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return result;
    for (const auto& entry : it) {
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc)) continue;
        const fs::path& p = entry.path();
        if (IsTemporaryName(p.filename().string()) || p.filename() == JournalName) continue;
        if (!wanted.empty() && p.extension().string() != wanted) continue;
        result.push_back(p);
    }
    // Directory order is unspecified, so sorting by name gives callers the same order on each run.
    std::sort(result.begin(), result.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return result;
}

bool Files::CreateDirectories(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Fail(error, "cannot create folder " + Quoted(path) + ": " + ec.message());
    if (!fs::is_directory(path, ec)) return Fail(error, "cannot create folder " + Quoted(path) + ": a file is in the way");
    return true;
}

// Renames where it can. Across file systems it writes a synced copy first and removes the original
// last, so a failure on the way leaves at least one complete file.
bool Files::Move(const fs::path& from, const fs::path& to, std::string* error) {
    if (RunHook(WriteStep::Move, to) != FaultAction::Proceed)
        return Fail(error, "cannot move " + Quoted(from) + " to " + Quoted(to) + ": injected failure");
    std::error_code ec;
    // The error is not looked at, because a folder that could not be made shows up as the rename's
    // failure.
    fs::create_directories(FolderOf(to), ec);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int err = errno;
        // EXDEV means the two paths lie on different file systems, the one case where copying
        // helps.
        if (err != EXDEV) return Fail(error, "cannot move " + Quoted(from) + " to " + Quoted(to) + ": " + ErrnoText(err));
        std::string why;
        auto text = ReadAllText(from, &why);
        if (!text || !WriteAllTextAtomic(to, *text, &why))
            return Fail(error, "cannot move " + Quoted(from) + " to " + Quoted(to) + ": " + why);
        // Both files exist when this fails, and the message says so since the new one is already
        // complete.
        if (::unlink(from.c_str()) != 0) {
            return Fail(error, "moved " + Quoted(from) + " to " + Quoted(to) + " but cannot remove the original: " +
                                   ErrnoText(errno));
        }
    }
    // The results are ignored because the move has happened by now. Within a single folder one
    // sync covers both names.
    SyncFolder(FolderOf(to));
    if (FolderOf(from) != FolderOf(to)) SyncFolder(FolderOf(from));
    return true;
}

int Files::RemoveStaleTemporaries(const fs::path& folder) { return RemoveTemporaries(folder, {}); }

// Works in three phases: a temporary for each file, the journal as commit, then the renames and
// removals. A failure before the commit gives up the whole batch; one after it concerns a single
// file, and the rest still go ahead.
bool Files::WriteAllTextsAtomic(const fs::path& folder, std::vector<BatchFile>& files, bool syncEachFile,
                                std::string* error) {
    // Clears outcomes of an earlier use of the list. The checks below may return with `error`
    // alone set, leaving each file unwritten and without a text.
    for (BatchFile& file : files) {
        file.written = false;
        file.error.clear();
    }
    if (files.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot write into " + Quoted(folder) + ": cannot create it: " + ec.message());
    // The journal stores bare names, one entry per line, so each file must lie directly in the
    // folder and its name must not hold a line break. Appending an empty part makes "saves" and
    // "saves/" compare equal.
    for (const BatchFile& file : files) {
        const std::string name = file.path.filename().string();
        if ((FolderOf(file.path) / "").lexically_normal() != (folder / "").lexically_normal() || name.empty() || name == "." || name == ".." ||
            name.find('\n') != std::string::npos)
            return Fail(error, "cannot write " + Quoted(file.path) + ": not a file of " + Quoted(folder));
    }
    const std::string injected = "injected fault";
    const fs::path journal = folder / JournalName;

    // Each file's temporary; registered while it may be renamed so no clean removes it.
    std::vector<fs::path> temps;
    // On success OpenTemporary appends exactly one path per file, so temps[i] belongs to files[i];
    // the journal and the rename loop rely on this pairing.
    temps.reserve(files.size());
    auto release = [&](bool removeTemps) {
        std::lock_guard lock(State().mutex);
        for (const fs::path& temp : temps) {
            if (removeTemps) ::unlink(temp.c_str());
            State().inFlight.erase(temp.string());
        }
    };
    // A failure before the commit: nothing is renamed, every file reports it.
    auto failAll = [&](const fs::path& target, WriteStep step, const std::string& why) {
        const std::string text =
            "cannot write " + Quoted(target) + ": " + WriteStepName(step) + " failed: " + why;
        for (BatchFile& file : files) file.error = text;
        return Fail(error, text);
    };
    // A stop: the process dies here and nothing is cleaned up.
    auto stopAt = [&](const fs::path& target, WriteStep step) {
        release(false);
        return failAll(target, step, injected);
    };

    for (const BatchFile& file : files) {
        FaultAction action = RunHook(WriteStep::Open, file.path);
        if (action == FaultAction::Stop) return stopAt(file.path, WriteStep::Open);
        if (action == FaultAction::Fail) {
            release(true);
            return failAll(file.path, WriteStep::Open, injected);
        }
        int err = 0;
        const int fd = OpenTemporary(folder, TempPrefix(file.path.filename().string()), temps, err);
        if (fd < 0) {
            release(true);
            return failAll(file.path, WriteStep::Open, err ? ErrnoText(err) : "no free temporary name");
        }
        // A removal needs only the existence of its temporary: as long as the marker is there, the
        // removal is still to be done.
        if (file.remove) {
            // The marker stays empty.
            if (::close(fd) != 0) {
                err = errno;
                release(true);
                return failAll(file.path, WriteStep::Open, ErrnoText(err));
            }
            continue;
        }
        action = RunHook(WriteStep::Write, file.path);
        if (action == FaultAction::Stop) {
            WriteFully(fd, file.text.data(), file.text.size() / 2, err);
            ::close(fd);
            return stopAt(file.path, WriteStep::Write);
        }
        // An injected failure skips the write altogether, and the shared clean-up below then
        // reports it.
        bool ok = action == FaultAction::Proceed && WriteFully(fd, file.text.data(), file.text.size(), err);
        WriteStep failed = WriteStep::Write;
        // Without syncEachFile the texts are not synced here; the journal still is, in
        // WriteJournal.
        if (ok && syncEachFile) {
            failed = WriteStep::Fsync;
            action = RunHook(WriteStep::Fsync, file.path);
            if (action == FaultAction::Stop) {
                ::close(fd);
                return stopAt(file.path, WriteStep::Fsync);
            }
            ok = action == FaultAction::Proceed && ::fsync(fd) == 0;
            if (!ok && action == FaultAction::Proceed) err = errno;
        }
        if (::close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            release(true);
            return failAll(file.path, failed, action != FaultAction::Proceed ? injected : ErrnoText(err));
        }
    }

    // The commit: once the journal is in place, the batch is new.
    std::string entries;
    // A write of a.txt becomes "<temporary>/a.txt" and a removal "-<temporary>/a.txt". File names
    // cannot contain '/', so the first one splits the entry, and temporaries start with '.', so a
    // leading '-' cannot be part of a name.
    for (std::size_t i = 0; i < files.size(); ++i)
        entries += (files[i].remove ? std::string(1, RemovalMark) : std::string()) + temps[i].filename().string() +
                   "/" + files[i].path.filename().string() + "\n";
    FaultAction action = RunHook(WriteStep::Journal, journal);
    if (action == FaultAction::Stop) {
        // Dying here leaves half the entries in the journal's temporary and not under the
        // journal's own name, so RollForwardWrites finds no commit and the old files stand.
        std::vector<fs::path> journalTemp;
        int err = 0;
        const int fd = OpenTemporary(folder, TempPrefix(JournalName), journalTemp, err);
        if (fd >= 0) {
            WriteFully(fd, entries.data(), entries.size() / 2, err);
            ::close(fd);
        }
        temps.insert(temps.end(), journalTemp.begin(), journalTemp.end());
        return stopAt(journal, WriteStep::Journal);
    }
    std::string why;
    if (action == FaultAction::Fail || !WriteJournal(folder, journal, entries, why)) {
        release(true);
        return failAll(journal, WriteStep::Journal, action == FaultAction::Fail ? injected : why);
    }
    action = RunHook(WriteStep::DirSync, folder);
    // The journal is already in place, so although this call reports failure, a later
    // RollForwardWrites completes the batch from the temporaries left here.
    if (action == FaultAction::Stop) return stopAt(folder, WriteStep::DirSync);
    // The batch is reported as failed, so the journal is taken away before the temporaries;
    // nothing should be left that rolls it forward later. EIO only stands in for the injected
    // failure.
    if (int syncErr = action == FaultAction::Proceed ? SyncFolder(folder) : EIO; syncErr != 0) {
        ::unlink(journal.c_str());
        release(true);
        return failAll(folder, WriteStep::DirSync, action == FaultAction::Fail ? injected : ErrnoText(syncErr));
    }

    bool all = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        BatchFile& file = files[i];
        action = RunHook(WriteStep::Rename, file.path);
        if (action == FaultAction::Stop) {
            release(false);
            // Files before this one keep their new state. This one and those after it are reported
            // as failed, while their temporaries and the journal stay for RollForwardWrites.
            for (std::size_t j = i; j < files.size(); ++j)
                files[j].error = "cannot write " + Quoted(files[j].path) + ": rename failed: " + injected;
            return Fail(error, files[i].error);
        }
        if (file.remove) {
            // A target that is already missing counts as removed, since the wanted state is
            // reached.
            const bool removed = action == FaultAction::Proceed && (::unlink(file.path.c_str()) == 0 || errno == ENOENT);
            // The reason is taken before the marker is unlinked, because that call may change
            // errno.
            const std::string reason = removed ? std::string() : action == FaultAction::Fail ? injected : ErrnoText(errno);
            // Done or given up: either way the journal must not remove it later.
            ::unlink(temps[i].c_str());
            if (removed) {
                file.written = true;
                continue;
            }
            file.error = "cannot delete " + Quoted(file.path) + ": " + reason;
            // `error` keeps the first failure of the batch; the later ones are found in their own
            // files' errors.
            if (all) Fail(error, file.error);
            all = false;
            continue;
        }
        if (action == FaultAction::Proceed && ::rename(temps[i].c_str(), file.path.c_str()) == 0) {
            file.written = true;
            continue;
        }
        // This target stays old; the journal must not put the temporary back later.
        const std::string reason = action == FaultAction::Fail ? injected : ErrnoText(errno);
        ::unlink(temps[i].c_str());
        file.error = "cannot write " + Quoted(file.path) + ": rename failed: " + reason;
        if (all) Fail(error, file.error);
        all = false;
    }
    // By now the temporaries have been renamed or unlinked, so they only need unregistering.
    release(false);
    if (syncEachFile) SyncFolder(folder);

    action = RunHook(WriteStep::JournalRemove, journal);
    // The renames are over, so a stop at this point changes nothing about which files were
    // written.
    if (action == FaultAction::Stop) return all;
    // A journal left behind is harmless: none of its temporaries is left to rename.
    if (action == FaultAction::Proceed) ::unlink(journal.c_str());
    return all;
}

// Finishes a batch whose journal is still there and returns how many renames and removals it did
// now. It must run before RemoveStaleTemporaries, which would delete the very temporaries the
// journal refers to.
int Files::RollForwardWrites(const fs::path& folder, std::string* error) {
    const fs::path journal = folder / JournalName;
    if (!Exists(journal)) return 0;
    std::string why;
    std::optional<std::string> entries = ReadAllText(journal, &why, 1u << 24);
    int renamed = 0;
    if (!entries) {
        Fail(error, "cannot finish the interrupted writes in " + Quoted(folder) + ": " + why);
    } else {
        std::size_t at = 0;
        while (at < entries->size()) {
            std::size_t end = entries->find('\n', at);
            // A last entry without a line break is still read, up to the end of the text.
            if (end == std::string::npos) end = entries->size();
            const std::string line = entries->substr(at, end - at);
            at = end + 1;
            const std::size_t slash = line.find('/');
            // Skips empty lines as well, so the first character read below always exists.
            if (slash == std::string::npos) continue;
            const fs::path target = folder / line.substr(slash + 1);
            if (line[0] == RemovalMark) {
                // A marker already gone: the removal was done (or given up) before the crash.
                const fs::path marker = folder / line.substr(1, slash - 1);
                if (!IsTemporaryName(marker.filename().string()) || target.filename().empty() || !Exists(marker))
                    continue;
                // The target goes before its marker. A crash between the two leaves the marker,
                // and the next run repeats the removal, where a missing target counts as done.
                if (::unlink(target.c_str()) == 0 || errno == ENOENT) ++renamed;
                ::unlink(marker.c_str());
                continue;
            }
            const fs::path temp = folder / line.substr(0, slash);
            // An entry is followed only when its source has the form of a temporary and a target
            // name comes after the slash.
            if (!IsTemporaryName(temp.filename().string()) || target.filename().empty()) continue;
            // A temporary already gone was renamed before the crash.
            if (Exists(temp) && ::rename(temp.c_str(), target.c_str()) == 0) ++renamed;
        }
        // Puts the renames on disk before the journal goes, so a power loss cannot lose both the
        // result and the record of it.
        SyncFolder(folder);
    }
    ::unlink(journal.c_str());
    SyncFolder(folder);
    return renamed;
}

// Keeps letters, digits, '-', '_' and '.', and writes every other byte as '%' and two hex digits:
// "a/b" becomes "a%2Fb". A leading dot is escaped too, so ".x" becomes "%2Ex" and neither "." nor
// ".." can come out.
std::optional<std::string> Files::SanitizeFileName(std::string_view id) {
    if (id.empty()) return std::nullopt;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name;
    name.reserve(id.size());
    for (std::size_t i = 0; i < id.size(); ++i) {
        auto c = static_cast<unsigned char>(id[i]);
        if (IsSafeByte(c) && !(i == 0 && c == '.')) {
            name.push_back(static_cast<char>(c));
        } else {
            name.push_back('%');
            // The high four bits come first: '/' is 0x2F and gives '2', then 'F'.
            name.push_back(hex[c >> 4]);
            name.push_back(hex[c & 0xF]);
        }
        // A name that is too long is refused, not cut, because two long ids could share the same
        // beginning.
        if (name.size() > MaxFileNameBytes) return std::nullopt;
    }
    return name;
}

std::optional<std::string> Files::UnsanitizeFileName(std::string_view name) {
    std::string id;
    id.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            id.push_back(name[i]);
            continue;
        }
        // Both digits must be present: in "a%2" the '%' is at 1, and 1 + 2 reaches the length of
        // 3.
        if (i + 2 >= name.size()) return std::nullopt;
        int high = HexValue(name[i + 1]), low = HexValue(name[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        id.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Only the one spelling SanitizeFileName produces counts, so names and ids pair up exactly.
    auto again = SanitizeFileName(id);
    // "%41" decodes to "A", but "A" is written unescaped, so that name is refused. An empty name
    // fails here as well, since an empty id has no file name.
    if (!again || *again != name) return std::nullopt;
    return id;
}

std::optional<fs::path> Files::SafeJoin(const fs::path& folder, std::string_view id, std::string_view extension) {
    if (!extension.empty()) {
        // The extension may be empty or one dot followed by safe characters: ".json" passes, while
        // "json", "." and ".tar.gz" do not.
        if (extension[0] != '.' || extension.size() < 2) return std::nullopt;
        for (char c : extension.substr(1)) {
            auto u = static_cast<unsigned char>(c);
            if (!IsSafeByte(u) || u == '.') return std::nullopt;
        }
    }
    auto name = SanitizeFileName(id);
    // The limit holds for the whole name: with ".json" an escaped id of 250 bytes just fits and
    // one of 251 does not.
    if (!name || name->size() + extension.size() > MaxFileNameBytes) return std::nullopt;
    return folder / (*name + std::string(extension));
}

} // namespace Engine
