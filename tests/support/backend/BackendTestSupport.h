#pragma once
// Shared helpers of the backend tests: a stepped frame loop, a log recorder,
// and helpers that read what a request carried.
#include "engine/net/Http.h"
#include "engine/net/HttpTransport.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace BackendTesting {

// Frames of the stepped runtime; each advances the engine clock by this much.
constexpr int64_t kFrameMs = 16;

// Uses the stepped runtime for the test and shuts it down afterwards.
class SteppedRuntime {
public:
    SteppedRuntime();
    ~SteppedRuntime();
    void Step();
    // Steps until the task completes, at most `maxFrames` frames; answers whether it did.
    template <class T>
    bool RunUntilDone(const Engine::Task<T>& task, int maxFrames = 100) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Step();
        return task.IsCompleted();
    }
    // For the real network: lets libcurl work between frames, at most `maxMs` of waiting.
    template <class T>
    bool RunUntilDoneOnNetwork(const Engine::Task<T>& task, Engine::HttpClient& client, int maxMs = 10000) {
        for (int waited = 0; waited < maxMs && !task.IsCompleted(); waited += 10) {
            client.WaitForActivity(10);
            Step();
        }
        return task.IsCompleted();
    }
};

struct LogLine {
    Engine::LogLevel level;
    std::string text;
};

// Records every log line while it lives.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(Engine::LogLevel level) const;
    // Lines containing `fragment`, at any level.
    std::vector<LogLine> Containing(std::string_view fragment) const;
    bool AnyContains(std::string_view fragment) const { return !Containing(fragment).empty(); }
    void Clear();

private:
    struct State;
    std::shared_ptr<State> _state;
    int _id = 0;
};

// An HTTP client on a fake transport, for tests above HTTP.
struct FakeHttp {
    std::shared_ptr<Engine::FakeHttpTransport> transport = std::make_shared<Engine::FakeHttpTransport>();
    std::shared_ptr<Engine::HttpClient> client = std::make_shared<Engine::HttpClient>(transport);
};

std::string Gzip(std::string_view text);
std::string Gunzip(std::string_view bytes);
// The request body, gunzipped and parsed.
Engine::Json::Value BodyJson(const Engine::HttpRequest& request);
std::optional<std::string> Header(const Engine::HttpRequest& request, std::string_view name);

// {"code":200,"status":"OK","data":<data>}
std::string SuccessEnvelope(const std::string& dataJson);
// An answer as the backend sends it: gzip JSON with status 200.
Engine::HttpResponse GzipAnswer(int status, const std::string& text);

// Field names of a JSON object, in order.
std::vector<std::string> Keys(const Engine::Json::Value& object);

} // namespace BackendTesting
