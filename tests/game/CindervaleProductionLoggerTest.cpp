// The game's framework log: only errors and exceptions leave it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/CrashLogService.h"
#include "game/main/CindervaleProductionLogger.h"
#include "idle/Exceptions.h"
#include "kernel/KernelServicesTestSupport.h"

namespace {

using Ticwork::Cindervale::CindervaleProductionLogger;

// Keeps the two reporting routes in separate lists, so a test can tell a crash log line from a
// reported exception.
class RecordingCrashLog : public Brasswick::Core::CrashLogService {
public:
    void CrashLog(const std::string& message) override { lines.push_back(message); }
    // The text is copied out, because the exception passed in may be a temporary that is gone
    // after the call.
    void LogException(const std::exception& exception) override { exceptions.push_back(exception.what()); }
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
};

TEST(CindervaleProductionLoggerTest, LinesAndWarningsAreDroppedErrorsLoggedAndExceptionsReported) {
    KernelServicesTest::LogRecorder log;
    auto crashes = std::make_shared<RecordingCrashLog>();
    CindervaleProductionLogger logger(crashes);

    logger.Log("a line");
    logger.LogWarning("a warning");
    logger.LogWithPriority("a priority line", 10);
    logger.LogError("an error");
    logger.LogException(Ticwork::InvalidOperationException("a failure"));

    EXPECT_EQ(log.Total(Engine::LogLevel::Warning), 0);
    EXPECT_FALSE(log.Has(Engine::LogLevel::Log, "a line"));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "an error"));
    // The single line comes from the exception, which reaches the reporter by both routes. The
    // plain error goes to the engine log and adds no line here.
    ASSERT_EQ(crashes->lines.size(), 1u);
    EXPECT_NE(crashes->lines[0].find("a failure"), std::string::npos);
    EXPECT_EQ(crashes->exceptions, std::vector<std::string>{"a failure"});
}

TEST(CindervaleProductionLoggerTest, WithoutACrashReporterExceptionsAreDropped) {
    KernelServicesTest::LogRecorder log;
    // A null reporter is accepted. The exception then does not fall back to the engine log, which
    // must stay completely empty.
    CindervaleProductionLogger logger(nullptr);
    logger.LogException(Ticwork::InvalidOperationException("a failure"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

} // namespace
