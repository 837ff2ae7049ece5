#pragma once
// Pieces every fuzz target shares: the bytes as text, a quiet engine log, and one private
// temporary folder per process for the targets that go through files.
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace FuzzSupport {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Fuzzed input makes the engine log errors by the thousand: they still go through the log
// (its masking sees the hostile text too), just not to stderr. CINDERVALE_FUZZ_LOG=1 in the
// environment keeps them on stderr, to see what an input did.
inline void QuietLog() {
    static const bool once = [] {
        const char* show = std::getenv("CINDERVALE_FUZZ_LOG");
        if (show == nullptr || std::string_view(show) != "1") Engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)once;
}

// A fresh folder under the system's temporary folder, removed with everything in it when the
// process ends. Targets that write files write only below it.
class TempFolder {
public:
    explicit TempFolder(std::string_view name) {
        _path = std::filesystem::temp_directory_path() /
                ("cindervale-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // Empties the folder between inputs, so every input starts from the same state.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(_path, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path _path;
};

// A broken invariant: abort, so both libFuzzer and the replay report the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.c_str());
    std::abort();
}

} // namespace FuzzSupport
