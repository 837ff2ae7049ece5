#pragma once
// Collects the warnings and errors the engine log writes while it lives (plain lines too when
// asked), with the log's own stderr output switched off meanwhile.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

class LogLines {
public:
    explicit LogLines(bool withPlainLines = false) {
        Engine::Log::SetStderrEnabled(false);
        _id = Engine::Log::AddListener(
            [this, withPlainLines](const std::string& text, const std::string&, Engine::LogLevel level) {
                if (withPlainLines || level != Engine::LogLevel::Log) lines.push_back(text);
            });
    }
    ~LogLines() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // How many lines contain `part`.
    std::size_t Count(std::string_view part) const {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    std::vector<std::string> lines;

private:
    int _id = 0;
};

} // namespace TestSupport
