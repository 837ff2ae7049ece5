/*
 * Gives backend tests a clock they advance by hand, a mutex-guarded record of log lines, and
 * helpers that unpack requests and build answers. SteppedRuntime switches the shared runtime to
 * its stepped clock, moves it one frame per Step and shuts it down when destroyed. LogRecorder
 * appends lines from a log listener, and its queries work on copies. BodyJson and GzipAnswer
 * handle the compression, so tests read and write plain text.
 */
#include "tests/support/backend/BackendTestSupport.h"

#include "engine/io/Gzip.h"
#include "engine/core/Runtime.h"

#include <mutex>

namespace BackendTesting {

SteppedRuntime::SteppedRuntime() { Engine::Runtime::Instance().UseSteppedClock(); }

SteppedRuntime::~SteppedRuntime() { Engine::Runtime::Instance().Shutdown(); }

void SteppedRuntime::Step() { Engine::Runtime::Instance().Step(kFrameMs); }

struct LogRecorder::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogRecorder::LogRecorder() : _state(std::make_shared<State>()) {
    // The listener holds only a weak pointer: a line delivered after the recorder's state is gone
    // is dropped instead of touching freed memory.
    std::weak_ptr<State> weak = _state;
    _id = Engine::Log::AddListener([weak](const std::string& text, const std::string&, Engine::LogLevel level) {
        if (auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            state->lines.push_back({level, text});
        }
    });
}

LogRecorder::~LogRecorder() { Engine::Log::RemoveListener(_id); }

std::vector<LogLine> LogRecorder::Lines() const {
    std::lock_guard lock(_state->mutex);
    return _state->lines;
}

std::vector<std::string> LogRecorder::Texts(Engine::LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : Lines())
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

std::vector<LogLine> LogRecorder::Containing(std::string_view fragment) const {
    std::vector<LogLine> found;
    for (const auto& line : Lines())
        if (line.text.find(fragment) != std::string::npos) found.push_back(line);
    return found;
}

void LogRecorder::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->lines.clear();
}

std::string Gzip(std::string_view text) { return Engine::Gzip::Compress(text, 9); }

std::string Gunzip(std::string_view bytes) {
    auto result = Engine::Gzip::Decompress(bytes, 64u * 1024u * 1024u);
    // EXPECT_TRUE records a failure without returning, so the caller still gets whatever data the
    // result holds.
    EXPECT_TRUE(result.ok) << result.error;
    return result.data;
}

Engine::Json::Value BodyJson(const Engine::HttpRequest& request) {
    auto parsed = Engine::Json::ParseLimited(Gunzip(request.body));
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.value;
}

std::optional<std::string> Header(const Engine::HttpRequest& request, std::string_view name) {
    return Engine::FindHttpHeader(request.headers, name);
}

std::string SuccessEnvelope(const std::string& dataJson) {
    // dataJson goes in unquoted and unchecked, so it must be valid JSON itself: [1] gives
    // "data":[1], and a string needs its own quotes.
    return R"({"code":200,"status":"OK","data":)" + dataJson + "}";
}

Engine::HttpResponse GzipAnswer(int status, const std::string& text) {
    return Engine::FakeHttpTransport::Respond(status, Gzip(text), {{"Content-Type", "application/json"}});
}

std::vector<std::string> Keys(const Engine::Json::Value& object) {
    std::vector<std::string> keys;
    if (!object.is_object()) return keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

} // namespace BackendTesting
