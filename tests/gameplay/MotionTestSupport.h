/*
 * Gives each test a runtime whose clock moves when the test calls Step, so timings can be checked
 * frame by frame. Setup redirects process-wide state (data root, log output, a log listener) and
 * teardown puts it back, so one test doesn't leak into the next. Derived fixtures that override
 * either method must call the base version.
 */
#pragma once
// A stepped runtime per test, the shipped data folder, and the error lines logged.
#include "kernel/Messenger.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SteppedWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        _oldRoot = Engine::Paths::DataRoot();
        Engine::Paths::SetDataRoot(TestSupport::SourceDir() / "data");
        Engine::Log::SetStderrEnabled(false);
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Paths::SetDataRoot(_oldRoot);
        Brasswick::Core::Messenger::Cleanup();
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
        Engine::Time::SetTimeScale(1);
    }
    static void Step(int64_t ms = 20) { Engine::Runtime::Instance().Step(ms); }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors;

private:
    std::filesystem::path _oldRoot;
    int _logId = 0;
};
