#pragma once
// Unreadable stored data is never destroyed. Before a store starts over without it, its text is
// kept aside next to where it lived, under the first free name of "<file>.corrupt",
// "<file>.corrupt.2", "<file>.corrupt.3", ... (an earlier copy is never overwritten), and the
// log gets a bounded excerpt of the text, never all of it: it can be large, and it is the
// player's data. When the text could not be kept aside the caller must not write over it.
//
// Used by every store that reads saved text: the preference store, the user record and the
// backend's dirty-data file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class UnreadableData {
public:
    static constexpr std::size_t ExcerptBytes = 160;
    // Beyond this many copies of one file a new one is refused rather than searched for.
    static constexpr int MaxCopies = 1000;

    struct Outcome {
        bool kept = false;
        std::filesystem::path aside; // where the text is now, when kept
        std::string error;           // why it could not be kept, when not
        // One log line: what is unreadable, why, an excerpt, and where the text went.
        std::string message;
        explicit operator bool() const { return kept; }
    };

    // The file at `path` could not be read for `problem`: moves it aside. `text` is what was
    // read of it (for the excerpt; empty when nothing could be read). `what` names the store.
    static Outcome MoveAside(const std::filesystem::path& path, std::string_view what, std::string_view problem,
                             std::string_view text);
    // The same for text that has no file of its own (a record held inside another store):
    // written atomically to the first free aside name of `path`.
    static Outcome WriteAside(const std::filesystem::path& path, std::string_view what, std::string_view problem,
                              std::string_view text);

    // At most `maxBytes` of the text's start, on one line: line breaks, other control bytes and
    // non-ASCII bytes escaped ("\n", "\xNN"), "..." and the full size appended when cut.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = ExcerptBytes);
    // The first aside name of `path` that nothing occupies; none after MaxCopies.
    static std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path);
};

} // namespace Engine
