/*
 * Registers listeners on the process-wide log and checks what reaches them: messages from several
 * threads, nothing while logging is off, and texts with secrets masked. The log switches and held
 * secrets are shared state, so each test restores what it changed. Listeners capture locals by
 * reference and are removed before those go out of scope.
 */
#include "engine/core/Log.h"
#include "engine/io/Secrets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

TEST(Log, ListenersReceiveMessagesFromSeveralThreads) {
    // Atomic because the listener runs for messages logged by four threads at once; 4 * 100
    // messages must give exactly 400.
    std::atomic<int> count{0};
    int id = Engine::Log::AddListener([&](const std::string&, const std::string&, Engine::LogLevel) { ++count; });
    Engine::Log::SetStderrEnabled(false);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { for (int j = 0; j < 100; ++j) Engine::Log::Warning("w"); });
    // All threads must end before the listener is removed, or late messages would go uncounted.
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
    // Must be on again before the test ends, or later tests would receive no messages.
    Engine::Log::SetEnabled(true);
    Engine::Log::RemoveListener(id);
    EXPECT_EQ(count, 0);
}

// What reaches listeners: held values and secret-named JSON field values masked,
// in plain JSON, JSON quoted in a text and cut-off excerpts; everything else as written.
TEST(Log, MessagesReachListenersWithSecretsMasked) {
    // Values held from elsewhere could mask parts of the expected texts.
    Engine::Secrets::Clear();
    Engine::Secrets::Set("custom id", "custom-id-9f");
    Engine::Secrets::Set("short", "ab"); // too short to hold: it would mask ordinary words
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"data":{"SessionTicket":"T-1","NewlyCreated":"yes"}})", R"({"data":{"SessionTicket":"***","NewlyCreated":"yes"}})"},
        {R"(answer: {\"sessionTicket\": \"T-2\", \"x\": 1})", R"(answer: {\"sessionTicket\": \"***\", \"x\": 1})"},
        {R"({"errorDetails":{"CustomId":["a1","b2"]},"X-Authorization":null,"secretKey":12345})",
         R"({"errorDetails":{"CustomId":["***","***"]},"X-Authorization":null,"secretKey":***})"},
        {R"(excerpt {"SessionTicket":"T-3-cut)", R"(excerpt {"SessionTicket":"***)"},
        {"no player for custom-id-9f (custom-id-9f)", "no player for *** (***)"},
        {R"({"Ticketing":"open","about":"ab"})", R"({"Ticketing":"open","about":"ab"})"},
    };
    std::vector<std::string> logged;
    const int id = Engine::Log::AddListener(
        [&](const std::string& text, const std::string&, Engine::LogLevel) { logged.push_back(text); });
    Engine::Log::SetStderrEnabled(false);
    for (const auto& c : cases) Engine::Log::Info(c.text);
    Engine::Log::RemoveListener(id);
    Engine::Log::SetStderrEnabled(true);
    Engine::Secrets::Clear();
    // Checked first because the loop pairs messages with cases by index.
    ASSERT_EQ(logged.size(), std::size(cases));
    for (std::size_t i = 0; i < logged.size(); ++i) EXPECT_EQ(logged[i], cases[i].logged) << cases[i].text;
}
