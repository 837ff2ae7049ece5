#include "engine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(Log, ListenersReceiveMessagesFromSeveralThreads) {
    std::atomic<int> count{0};
    int id = Engine::Log::AddListener([&](const std::string&, const std::string&, Engine::LogLevel) { ++count; });
    Engine::Log::SetStderrEnabled(false);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { for (int j = 0; j < 100; ++j) Engine::Log::Warning("w"); });
    for (auto& t : threads) t.join();
    Engine::Log::RemoveListener(id);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(count.load(), 400);
}

TEST(Log, SwitchOffSilencesEverything) {
    int count = 0;
    int id = Engine::Log::AddListener([&](const std::string&, const std::string&, Engine::LogLevel) { ++count; });
    Engine::Log::SetEnabled(false);
    Engine::Log::Error("hidden");
    Engine::Log::SetEnabled(true);
    Engine::Log::RemoveListener(id);
    EXPECT_EQ(count, 0);
}
