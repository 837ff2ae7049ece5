/*
 * Checks that TicworkLog hands its calls to the registered logger, and to nobody once Cleanup has
 * run. LogOneOfEach makes five calls, and the tests look at either end: a RecordingLogger that
 * notes what it receives, or an EngineLogCapture that listens to the engine log. The registration
 * is global, so the fixture drops it after each test.
 */
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ticwork;

namespace {

// What reaches the engine log while a test runs.
class EngineLogCapture {
public:
    // The listener captures this object's address, so the object must stay in place until its
    // destructor removes the listener. Entries of every level are kept, so a stray diagnostic line
    // is noticed too.
    EngineLogCapture() {
        Engine::Log::SetStderrEnabled(false);
        _id = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            entries.push_back({level, text});
        });
    }
    ~EngineLogCapture() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    struct Entry {
        Engine::LogLevel level;
        std::string text;
    };
    std::vector<Entry> entries;

private:
    int _id = 0;
};

// Each entry starts with a name for the call, so one list shows both which methods ran and in what
// order.
class RecordingLogger : public NullLogger {
public:
    void Log(std::string_view message) override { calls.push_back("Log:" + std::string(message)); }
    void LogWarning(std::string_view message) override { calls.push_back("Warning:" + std::string(message)); }
    void LogError(std::string_view message) override { calls.push_back("Error:" + std::string(message)); }
    void LogException(const std::exception& exception) override {
        calls.push_back("Exception:" + std::string(exception.what()));
    }
    void SetMinPriority(int32_t priority) override { calls.push_back("MinPriority:" + std::to_string(priority)); }
    std::vector<std::string> calls;
};

class TicworkLogTest : public ::testing::Test {
protected:
    void TearDown() override { TicworkLog::Cleanup(); }
    EngineLogCapture engineLog;
};

// The exception is a temporary that is passed along, never thrown. It ends with the call, so a
// logger must copy the text it wants to keep.
void LogOneOfEach() {
    TicworkLog::Log("diagnostic");
    TicworkLog::LogWarning("clamped");
    TicworkLog::LogError("broken");
    TicworkLog::LogException(KeyNotFoundException("No data of requested type <b>X</b> found in Entity Database."));
    TicworkLog::SetMinPriority(LoggerPriority::WARNING);
}

TEST_F(TicworkLogTest, WithoutALoggerEverythingIsDiscarded) {
    TicworkLog::Cleanup();
    EXPECT_NO_THROW(LogOneOfEach());
    EXPECT_TRUE(engineLog.entries.empty());
}

TEST_F(TicworkLogTest, ForwardsEveryCallToTheRegisteredLoggerUntilCleanup) {
    auto logger = std::make_shared<RecordingLogger>();
    TicworkLog::RegisterLogger(logger);
    LogOneOfEach();
    EXPECT_EQ(logger->calls, (std::vector<std::string>{
                                 "Log:diagnostic", "Warning:clamped", "Error:broken",
                                 "Exception:No data of requested type <b>X</b> found in Entity Database.",
                                 "MinPriority:200"}));

    TicworkLog::Cleanup();
    LogOneOfEach();
    // Still the five calls of the first round; the second came after Cleanup and reached nothing.
    EXPECT_EQ(logger->calls.size(), 5u);
}

TEST_F(TicworkLogTest, ALaterRegistrationReplacesTheLogger) {
    auto first = std::make_shared<RecordingLogger>();
    auto second = std::make_shared<RecordingLogger>();
    TicworkLog::RegisterLogger(first);
    TicworkLog::RegisterLogger(second);
    TicworkLog::Log("to the second");
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(second->calls, (std::vector<std::string>{"Log:to the second"}));
}

// Of the five calls only the exception gets through. Its text is searched, not compared whole, so
// the engine log may put more around the message.
TEST_F(TicworkLogTest, TheExceptionLoggerPassesOnlyExceptionsToTheEngineLog) {
    TicworkLog::RegisterLogger(std::make_shared<ExceptionLogger>());
    LogOneOfEach();
    ASSERT_EQ(engineLog.entries.size(), 1u);
    EXPECT_EQ(engineLog.entries[0].level, Engine::LogLevel::Exception);
    EXPECT_NE(engineLog.entries[0].text.find("No data of requested type <b>X</b> found in Entity Database."),
              std::string::npos);
}

} // namespace
