#include "engine/core/Log.h"

#include "engine/io/Secrets.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool toStderr = true;
    LogLevel stderrMinimum = LogLevel::Log;
    std::ofstream file;
    int nextId = 1;
    std::map<int, Log::Callback> listeners;
};

LogState& State() {
    static LogState* state = new LogState(); // never destroyed: logging may happen during static teardown
    return *state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    case LogLevel::Assert: return "Assert";
    }
    return "Log";
}

void Log::Write(LogLevel level, std::string_view rawText, std::string_view rawStackTrace) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
    }
    // Every sink and listener sees the text with tickets, ids and keys masked.
    const std::string t = Secrets::Redact(rawText), st = Secrets::Redact(rawStackTrace);
    const std::string_view text = t;
    std::vector<Callback> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
        if (s.toStderr && level >= s.stderrMinimum) {
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
        }
        if (s.file.is_open()) {
            s.file << '[' << LogLevelName(level) << "] " << text << '\n';
            s.file.flush();
        }
        listeners.reserve(s.listeners.size());
        for (auto& [id, cb] : s.listeners) listeners.push_back(cb);
    }
    for (auto& cb : listeners) cb(t, st, level);
}

void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

void Log::Exception(std::exception_ptr e) {
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex);
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception");
    }
}

void Log::Assert(bool condition, std::string_view text) {
    if (!condition) Write(LogLevel::Assert, text);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

int Log::AddListener(Callback callback) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().listeners.emplace(id, std::move(callback));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

void Log::SetStderrMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrMinimum = level;
}

void Log::SetFilePath(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

} // namespace Engine
