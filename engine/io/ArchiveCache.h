#pragma once
// The versioned cache of downloaded archives: "<persistent data>/ArchiveCache/<address>/<hash>".
// <address> is a hash of the download URL without its query (signed addresses change their
// query on every request), <hash> the archive's 128-bit content hash. A file enters the cache
// only after its bytes matched its hash, through an atomic write (a temporary renamed over the
// target, Files' fault hook included); storing a new version of an address removes the old one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class ArchiveCache {
public:
    // Paths::PersistentDataPath()/"ArchiveCache", unless set.
    static std::filesystem::path Folder();
    // An empty path goes back to the default.
    static void SetFolder(const std::filesystem::path& folder);

    // The URL without "?..." and "#...".
    static std::string AddressOf(std::string_view url);
    // Folder()/<32 hex digits of the address>.
    static std::filesystem::path FolderOf(std::string_view url);

    // A file for that URL at that hash exists (hashes compare in lower case).
    static bool IsCached(std::string_view url, std::string_view hash);
    // The cached bytes when they still match the hash; a damaged file is removed.
    static std::optional<std::string> Read(std::string_view url, std::string_view hash, std::string* error = nullptr);
    // Checks the bytes against the hash, writes them atomically and then removes the address's
    // other versions. False with the reason (both hashes for a mismatch); the cache is then
    // unchanged.
    static bool Store(std::string_view url, std::string_view hash, std::string_view bytes,
                      std::string* error = nullptr);
};

} // namespace Engine
