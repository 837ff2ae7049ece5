#pragma once
// The engine log: levels, an on/off switch, thread-safe listeners and sinks
// to stderr and to a file. Every message is masked by Engine::Secrets first.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Log, Warning, Error, Exception, Assert };

const char* LogLevelName(LogLevel level);

class Log {
public:
    // Called on whichever thread logged: text, stack trace, level.
    using Callback = std::function<void(const std::string& text, const std::string& stackTrace, LogLevel level)>;

    static void Write(LogLevel level, std::string_view text, std::string_view stackTrace = {});
    static void Info(std::string_view text) { Write(LogLevel::Log, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Exception(const std::exception& e);
    static void Exception(std::exception_ptr e);
    static void Assert(bool condition, std::string_view text);

    // The engine's logger switch: when off nothing reaches sinks or listeners.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static int AddListener(Callback callback);
    static void RemoveListener(int id);

    static void SetStderrEnabled(bool enabled);
    // Appends every message to this file (empty path closes the file sink).
    static void SetFilePath(const std::string& path);
    // Messages below this level are not written to stderr (listeners still get them).
    static void SetStderrMinimumLevel(LogLevel level);
};

} // namespace Engine
