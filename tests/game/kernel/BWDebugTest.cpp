/*
 * Checks which log messages reach the crash log and the analytics service once BWDebug is
 * initialised, and that nothing arrives before that or after Dispose. The fixture gives BWDebug
 * two recording services; tests write through Engine::Log and compare the recorded lines as whole
 * lists. Because messages may come from several threads, both recorders guard their lists with a
 * mutex. Each test calls Initialize itself, since some need to change the services or log
 * something first.
 */
#include "device/BWDebug.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Brasswick::Core::BWDebug;
using Brasswick::Core::CrashLogService;
using Brasswick::Core::IAnalyticsService;

namespace {

class RecordingCrashLog : public CrashLogService {
public:
    void CrashLog(const std::string& message) override {
        std::lock_guard lock(_mutex);
        _lines.push_back(message);
    }
    std::vector<std::string> Lines() const {
        // Returns a copy made under the lock, so the caller can compare it while other threads
        // still append.
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

class RecordingAnalytics : public IAnalyticsService {
public:
    void LogClientError(const std::string& message, const std::string& stackTrace) override {
        Record("error|" + message + "|" + stackTrace);
    }
    void LogClientException(const std::string& message, const std::string& stackTrace) override {
        Record("exception|" + message + "|" + stackTrace);
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }

private:
    // Flattens a call into "kind|message|stack trace", so one string comparison checks the method
    // used and both arguments. A message without a trace ends in a bare "|".
    void Record(std::string call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
};

class BWDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // The services are in place before a test can call Initialize(); initialising is left to
        // the test.
        _debug.crashLogService = _crashLog;
        _debug.analyticsService = _analytics;
    }
    void TearDown() override {
        // Some tests have disposed _debug already, so Dispose has to accept a second call.
        _debug.Dispose();
        Engine::Log::SetStderrEnabled(true);
    }
    // A failed ASSERT returns only from this helper, not from the test that called it.
    void Initialize() { ASSERT_TRUE(_debug.Initialize().IsCompletedSuccessfully()); }

    std::shared_ptr<RecordingCrashLog> _crashLog = std::make_shared<RecordingCrashLog>();
    std::shared_ptr<RecordingAnalytics> _analytics = std::make_shared<RecordingAnalytics>();
    BWDebug _debug;
};

using Lines = std::vector<std::string>;

// An empty list is an expectation too: that service must not hear anything at this level.
struct LevelCase {
    const char* name;
    Engine::LogLevel level;
    Lines crashLog;
    Lines analytics;
};

class BWDebugLevels : public BWDebugTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BWDebugLevels, ForwardsEachLevelToItsServices) {
    Initialize();
    Engine::Log::Write(GetParam().level, "dragon fell", "at Nest.Collect()");

    EXPECT_EQ(_crashLog->Lines(), GetParam().crashLog);
    EXPECT_EQ(_analytics->Calls(), GetParam().analytics);
}

// The stack trace goes to analytics only, the level prefix to the crash log only. A warning
// reaches just the crash log; asserts and plain lines reach neither.
INSTANTIATE_TEST_SUITE_P(
    Levels, BWDebugLevels,
    ::testing::Values(
        LevelCase{"Error", Engine::LogLevel::Error, {"[LogError] dragon fell"}, {"error|dragon fell|at Nest.Collect()"}},
        LevelCase{"Warning", Engine::LogLevel::Warning, {"[LogWarning] dragon fell"}, {}},
        LevelCase{"Exception", Engine::LogLevel::Exception, {"[LogException] dragon fell"},
                  {"exception|dragon fell|at Nest.Collect()"}},
        LevelCase{"Assert", Engine::LogLevel::Assert, {}, {}},
        LevelCase{"Log", Engine::LogLevel::Log, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BWDebugTest, NothingIsForwardedBeforeInitializeOrAfterDispose) {
    Engine::Log::Error("before");
    Initialize();
    Engine::Log::Error("during");
    _debug.Dispose();
    Engine::Log::Error("after");
    Engine::Log::Exception(std::runtime_error("after too"));

    // Comparing the whole list shows both that "during" arrived and that its neighbours did not.
    EXPECT_EQ(_crashLog->Lines(), Lines{"[LogError] during"});
    EXPECT_EQ(_analytics->Calls(), Lines{"error|during|"});
}

TEST_F(BWDebugTest, AnAbsentServiceIsSkipped) {
    _debug.crashLogService = nullptr;
    Initialize();
    Engine::Log::Error("no crash log");
    Engine::Log::Warning("reaches nobody");
    EXPECT_EQ(_analytics->Calls(), Lines{"error|no crash log|"});

    // Has neither service. The fixture's _debug is still listening and also receives this
    // exception, which is why its analytics calls are compared before this point.
    BWDebug bare;
    ASSERT_TRUE(bare.Initialize().IsCompletedSuccessfully());
    EXPECT_NO_THROW(Engine::Log::Exception(std::runtime_error("nobody listens")));
    bare.Dispose();
}

TEST_F(BWDebugTest, ForwardsFromSeveralThreadsAtOnce) {
    Initialize();
    constexpr int Threads = 8;
    constexpr int PerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i) {
                std::string text = "t" + std::to_string(t) + " #" + std::to_string(i);
                // i % 5 runs through five levels in turn. PerThread has to remain a multiple of 5,
                // or the cycles per thread would not come out whole.
                Engine::Log::Write(static_cast<Engine::LogLevel>(i % 5), text, "trace");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Per thread and five messages: one error, one warning, one exception,
    // one assert, one plain line.
    const std::size_t cycles = Threads * PerThread / 5;
    // 8 threads * 200 messages / 5 = 320 cycles. Errors, warnings and exceptions make 960 crash
    // log lines; errors and exceptions make 640 analytics calls.
    EXPECT_EQ(_crashLog->Lines().size(), 3 * cycles);
    EXPECT_EQ(_analytics->Calls().size(), 2 * cycles);
}

TEST_F(BWDebugTest, DisposingWhileOtherThreadsLogIsSafe) {
    Initialize();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&stop] {
            while (!stop.load())
                Engine::Log::Error("busy");
        });
    }
    {
        // The sink and its services go away while messages are in flight.
        BWDebug shortLived;
        // shortLived is never disposed explicitly, so its destructor has to detach it from the log
        // while the four threads keep writing.
        shortLived.crashLogService = std::make_shared<RecordingCrashLog>();
        shortLived.analyticsService = std::make_shared<RecordingAnalytics>();
        ASSERT_TRUE(shortLived.Initialize().IsCompletedSuccessfully());
        std::this_thread::yield();
    }
    _debug.Dispose();
    // The count is taken after Dispose() returned but before the threads are stopped. It must not
    // grow, so Dispose may not return while a message can still reach the service.
    const std::size_t afterDispose = _crashLog->Lines().size();
    stop.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(_crashLog->Lines().size(), afterDispose);
}

TEST_F(BWDebugTest, AFailingServiceDoesNotReachTheCodeThatLogged) {
    // The exception must be contained on the way from the service to Engine::Log::Error; the
    // caller that logged sees nothing of it.
    struct ThrowingCrashLog : CrashLogService {
        void CrashLog(const std::string&) override { throw std::runtime_error("crash log full"); }
    };
    _debug.crashLogService = std::make_shared<ThrowingCrashLog>();
    Initialize();
    EXPECT_NO_THROW(Engine::Log::Error("still fine"));
    _debug.Dispose();
}

// Initialize() is not called, so these lines come from the direct calls and not from the log. The
// plain line shows that HandleLog itself drops that level.
TEST_F(BWDebugTest, TheLevelOperationsCanBeCalledDirectly) {
    _debug.LogError("e", "st");
    _debug.LogWarning("w", "st");
    _debug.LogException("x", "st");
    _debug.HandleLog("plain", "st", Engine::LogLevel::Log);

    // The additional parentheses keep the preprocessor from splitting the braced list at its
    // commas.
    EXPECT_EQ(_crashLog->Lines(), (Lines{"[LogError] e", "[LogWarning] w", "[LogException] x"}));
    EXPECT_EQ(_analytics->Calls(), (Lines{"error|e|st", "exception|x|st"}));
}

} // namespace
