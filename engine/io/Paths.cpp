/*
 * Resolves the persistent, data and shipped folders, each on first request, and keeps them in one
 * state shared by the whole process. Getters and setters lock its mutex; the Default functions
 * take no lock, so getters can call them while holding it. An empty stored path means "not
 * resolved yet".
 */
#include "engine/io/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct PathState {
    std::mutex mutex;
    fs::path persistent;
    bool persistentCreated = false;
    fs::path dataRoot;
    fs::path shipped;
};

// Built on the first call, so code running during static initialisation can use it too.
PathState& State() {
    static PathState state;
    return state;
}

// Falls back to the path as given when the working directory cannot be read. Normalising is purely
// textual: "a/../b" loses "a/.." without a look at the disk, and symlinks stay.
fs::path MakeAbsolute(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

} // namespace

fs::path Paths::DefaultPersistentDataPath() {
    // XDG asks to ignore relative values of its variables.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "cindervale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "cindervale";
    return MakeAbsolute("cindervale-data");
}

fs::path Paths::DefaultDataRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "data";
        // The folder beside the executable wins only if it exists; otherwise "data" is taken from
        // the working directory.
        if (fs::is_directory(beside, ec)) return beside;
    }
    return MakeAbsolute("data");
}

fs::path Paths::DefaultShippedFilesPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path() / "Shipped";
    return MakeAbsolute("Shipped");
}

fs::path Paths::ShippedFilesPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.shipped.empty()) s.shipped = DefaultShippedFilesPath();
    return s.shipped;
}

void Paths::SetShippedFilesPath(const fs::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A relative path is fixed against the working directory now, so a later change of directory
    // does not move it. An empty one brings the default back on the next read.
    s.shipped = path.empty() ? fs::path() : MakeAbsolute(path);
}

fs::path Paths::PersistentDataPath() {
    auto& s = State();
    std::string failure;
    fs::path result;
    {
        std::lock_guard lock(s.mutex);
        if (s.persistent.empty()) s.persistent = DefaultPersistentDataPath();
        // The flag is set only on success, so a failed creation is tried and logged again on the
        // next call, and the path is returned either way.
        if (!s.persistentCreated) {
            std::error_code ec;
            fs::create_directories(s.persistent, ec);
            if (ec) failure = ec.message();
            else s.persistentCreated = true;
        }
        result = s.persistent;
    }
    // Logged outside the lock: a log listener may ask for paths itself.
    if (!failure.empty())
        Log::Error("Paths: cannot create the persistent data folder '" + result.string() + "': " + failure);
    return result;
}

void Paths::SetPersistentDataPath(const fs::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.persistent = path.empty() ? fs::path() : MakeAbsolute(path);
    // Without this reset, a folder set after the first one was created would never be created
    // itself.
    s.persistentCreated = false;
}

fs::path Paths::DataRoot() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.dataRoot.empty()) s.dataRoot = DefaultDataRoot();
    return s.dataRoot;
}

void Paths::SetDataRoot(const fs::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.dataRoot = path.empty() ? fs::path() : MakeAbsolute(path);
}

} // namespace Engine
