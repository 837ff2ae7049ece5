#pragma once
// Shared pieces of the kernel service tests: a log recorder, a stepped
// runtime that is torn down after each test, and the repository's data root.
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/engine/TestPaths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace KernelServicesTest {

class LogRecorder {
public:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };

    LogRecorder() {
        Engine::Log::SetStderrEnabled(false);
        _id = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, text});
        });
    }
    ~LogRecorder() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Lines of that level containing `part`.
    int Count(Engine::LogLevel level, std::string_view part) const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& line) {
            return line.level == level && line.text.find(part) != std::string::npos;
        }));
    }
    bool Has(Engine::LogLevel level, std::string_view part) const { return Count(level, part) > 0; }
    int Total(Engine::LogLevel level) const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(
            std::count_if(_lines.begin(), _lines.end(), [&](const Line& line) { return line.level == level; }));
    }
    std::vector<Line> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    int _id = 0;
};

// A stepped frame loop for the test's lifetime; every scene object is gone afterwards.
class SteppedRuntime {
public:
    SteppedRuntime() { Engine::Runtime::Instance().UseSteppedClock(); }
    ~SteppedRuntime() { Engine::Runtime::Instance().Shutdown(); }
    SteppedRuntime(const SteppedRuntime&) = delete;
    SteppedRuntime& operator=(const SteppedRuntime&) = delete;

    void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }
};

// The repository's own data root, so the shipped assets are what is read.
class RepositoryData {
public:
    RepositoryData() {
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
    }
    ~RepositoryData() {
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
    }
    RepositoryData(const RepositoryData&) = delete;
    RepositoryData& operator=(const RepositoryData&) = delete;
};

// A data root of the test's own in a temporary folder.
class TemporaryData {
public:
    TemporaryData() {
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("cindervale-kernel-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_root / "Resources");
        Engine::Resources::SetRoot(_root);
        Engine::Resources::ClearCache();
    }
    ~TemporaryData() {
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TemporaryData(const TemporaryData&) = delete;
    TemporaryData& operator=(const TemporaryData&) = delete;

    // A file under Resources, e.g. Write("Config/NetworkConfig.json", "...").
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = _root / "Resources" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path _root;
};

} // namespace KernelServicesTest
