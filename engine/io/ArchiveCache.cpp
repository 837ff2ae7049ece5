/*
 * Keeps downloaded bytes on disk, one folder per address and a file named by the content hash.
 * Store and Read both hash the bytes themselves and compare, while IsCached only looks whether the
 * file exists. Hashes are put in lower case before they are compared or used as a name, so either
 * spelling finds the same file. The folder setting is the one piece of shared state here and has
 * its own mutex.
 */
#include "engine/io/ArchiveCache.h"

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Sha256.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::mutex& FolderMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& FolderSetting() {
    static fs::path folder;
    return folder;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

fs::path ArchiveCache::Folder() {
    {
        std::lock_guard lock(FolderMutex());
        if (!FolderSetting().empty()) return FolderSetting();
    }
    // The lock is already released here, so Paths is asked without holding this mutex.
    return Paths::PersistentDataPath() / "ArchiveCache";
}

void ArchiveCache::SetFolder(const fs::path& folder) {
    std::lock_guard lock(FolderMutex());
    FolderSetting() = folder;
}

std::string ArchiveCache::AddressOf(std::string_view url) {
    // Without a query or fragment the search gives npos and substr keeps the whole text.
    // "a/b.zip?sig=1#x" becomes "a/b.zip".
    auto end = url.find_first_of("?#");
    return std::string(url.substr(0, end));
}

fs::path ArchiveCache::FolderOf(std::string_view url) { return Folder() / ContentHash128(AddressOf(url)); }

bool ArchiveCache::IsCached(std::string_view url, std::string_view hash) {
    // The hash becomes a file name below, so anything of another form is turned away before a path
    // is built.
    if (!IsContentHash128(hash)) return false;
    std::error_code ec;
    return fs::is_regular_file(FolderOf(url) / Lower(hash), ec);
}

std::optional<std::string> ArchiveCache::Read(std::string_view url, std::string_view hash, std::string* error) {
    if (!IsContentHash128(hash)) {
        SetError(error, "the hash \"" + std::string(hash) + "\" is not 32 hex digits");
        return std::nullopt;
    }
    fs::path file = FolderOf(url) / Lower(hash);
    auto bytes = Files::ReadAllText(file, error);
    if (!bytes) return std::nullopt;
    std::string actual = ContentHash128(*bytes);
    if (actual != Lower(hash)) {
        SetError(error, "the cached file " + file.string() + " has the hash " + actual + ", expected " + Lower(hash));
        // Once the damaged file is gone IsCached answers false for it, so the archive can be
        // stored afresh.
        Files::Delete(file);
        return std::nullopt;
    }
    return bytes;
}

bool ArchiveCache::Store(std::string_view url, std::string_view hash, std::string_view bytes, std::string* error) {
    if (!IsContentHash128(hash)) {
        SetError(error, "the hash \"" + std::string(hash) + "\" is not 32 hex digits");
        return false;
    }
    std::string expected = Lower(hash);
    std::string actual = ContentHash128(bytes);
    if (actual != expected) {
        SetError(error, "the downloaded bytes have the hash " + actual + ", expected " + expected);
        return false;
    }
    fs::path folder = FolderOf(url);
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        SetError(error, "the cache folder " + folder.string() + " is not a folder");
        return false;
    }
    std::string writeError;
    if (!Files::WriteAllTextAtomic(folder / expected, bytes, &writeError)) {
        SetError(error, "cannot write " + (folder / expected).string() + ": " + writeError);
        return false;
    }
    // Runs only after the new file is in place, so a failed write leaves the older version usable.
    // An old file that cannot be deleted does not turn the result into a failure.
    for (const auto& old : Files::List(folder))
        if (old.filename() != expected) Files::Delete(old);
    return true;
}

} // namespace Engine
