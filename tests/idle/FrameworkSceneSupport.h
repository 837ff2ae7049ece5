#pragma once
// Pieces the framework tests share: a fresh temporary folder per call, and a
// framework context that keeps its saved records in a folder the test chose
// (so tests never write into the player's save folder).
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "idle/Context.h"

namespace FrameworkSceneSupport {

// "<temp>/cindervale-<prefix>-<pid>-<n>", not created; unique per process and call.
inline std::filesystem::path MakeTempFolder(std::string_view prefix) {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() / ("cindervale-" + std::string(prefix) + "-" +
                                                     std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

class FolderContext : public Ticwork::Context {
public:
    std::filesystem::path folder;

protected:
    std::filesystem::path saveFolder() const override { return folder; }
};

} // namespace FrameworkSceneSupport
