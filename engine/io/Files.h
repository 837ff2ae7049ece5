#pragma once
// File access for saves, preferences and caches. Every write is atomic: the text goes to a
// temporary file in the target's folder, which is flushed and fsynced, renamed over the target,
// and then the folder is fsynced. A crash at any point leaves the target with either its old or
// its new content; temporaries left by a crash are removed by the next write to that target.
//
// WriteAllTextsAtomic writes several files of one folder as one: a crash leaves either all of
// them old or all of them new, once RollForwardWrites has run on the folder at the next start.
//
// Errors never throw: calls answer false / nullopt and, when asked, an error text.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    static constexpr std::size_t NoLimit = std::numeric_limits<std::size_t>::max();

    // The whole file, or nullopt (missing, unreadable, or larger than maxBytes).
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error = nullptr,
                                                  std::size_t maxBytes = NoLimit);
    // Creates missing parent folders. A false answer after the rename (folder sync failed)
    // means the new text is in place but may not survive a power loss. Without `sync` nothing is
    // synced: the file is still old or new whole when the process dies, not after a power loss.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                   std::string* error = nullptr, bool sync = true);

    static bool Exists(const std::filesystem::path& path);
    // Removes a file or an empty folder; true when nothing is left at the path (also when
    // there was nothing to begin with).
    static bool Delete(const std::filesystem::path& path, std::string* error = nullptr);
    // Regular files directly inside the folder, sorted by name. `extension` is "json" or ".json";
    // empty lists every file. Temporaries of writes in progress are never listed.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& folder,
                                                   std::string_view extension = {});
    static bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);
    // Renames, replacing the target; falls back to copy-and-delete across file systems.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* error = nullptr);
    // Removes temporaries left in the folder by interrupted writes; answers how many.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // One file of a batch; `written` and `error` are the answer. A removal deletes the file
    // with the batch instead of writing it (a file already missing counts as removed).
    struct BatchFile {
        std::filesystem::path path; // directly inside the batch's folder
        std::string text;
        bool remove = false;
        bool written = false;
        std::string error;
    };
    // Writes every file of the batch into `folder` all-or-nothing: each text goes to a temporary,
    // the list of renames is committed in a journal (synced, then one folder sync), the temporaries
    // are renamed over their targets (removals are unlinked in their place) and the journal goes. A
    // crash before the commit leaves every target old; after it, RollForwardWrites finishes the
    // renames and removals. `syncEachFile` also fsyncs
    // every temporary and the folder after the renames (for a write that must survive a power
    // loss, not only a crash). A failure before the commit writes nothing; a rename that fails
    // after it leaves that one target old. Answers whether every file was written. Stale
    // temporaries are not looked for: RemoveStaleTemporaries once per folder does that.
    static bool WriteAllTextsAtomic(const std::filesystem::path& folder, std::vector<BatchFile>& files,
                                    bool syncEachFile, std::string* error = nullptr);
    // Finishes the renames and removals of a batch a crash interrupted after its commit; answers
    // how many files it put in place or removed. Run before reading the folder's files.
    static int RollForwardWrites(const std::filesystem::path& folder, std::string* error = nullptr);

    // File names made from ids (record ids, player ids, keys). The encoding is reversible, so
    // distinct ids always give distinct names, and no id can leave its folder:
    //   - bytes A-Z a-z 0-9 '-' '_' '.' stand for themselves, except a leading '.';
    //   - every other byte (separators, '%', spaces, control bytes, NUL, non-ASCII) and a
    //     leading '.' become '%' and two upper-case hex digits: "../x" -> "%2E.%2Fx";
    //   - so the result is never empty, ".", "..", hidden, or holding a separator.
    // Empty ids and names over 255 bytes are rejected (nullopt). Names are compared as bytes,
    // as POSIX file systems do.
    static std::optional<std::string> SanitizeFileName(std::string_view id);
    // The id a sanitized name came from; nullopt for names SanitizeFileName never makes.
    static std::optional<std::string> UnsanitizeFileName(std::string_view name);
    // folder / (SanitizeFileName(id) + extension). The extension is empty or '.' followed by
    // letters, digits, '-' or '_'; anything else is rejected like a bad id.
    static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& folder, std::string_view id,
                                                         std::string_view extension = {});

    // Fault injection for tests of the atomic writes. The hook runs before each step, with the
    // file the step is for (the folder for a batch's folder sync, the journal for its steps), and
    // before every Move with the target as the path.
    enum class WriteStep { Open, Write, Fsync, Rename, DirSync, Journal, JournalRemove, Move };
    enum class FaultAction {
        Proceed,
        Fail, // the step fails; the write cleans up and reports the error
        Stop, // the step fails and the process dies there: nothing is cleaned up
    };
    using FaultHook = std::function<FaultAction(WriteStep step, const std::filesystem::path& target)>;
    static void SetFaultHook(FaultHook hook); // an empty hook removes it
    static const char* WriteStepName(WriteStep step);
};

} // namespace Engine
