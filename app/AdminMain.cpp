// The cindervale-admin executable: runs one administration operation against
// the backend the data folder's settings name, with the secret key from the
// administrator's environment. Exit code 0 when the backend took it, 1 when
// it failed, 2 for a command line that names no operation.
#include "backend/api/admin/AdminCommand.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Seconds the whole operation may take, retries included.
constexpr double kMaxSeconds = 300;

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h")) {
        std::fputs(Brasswick::Core::Backend::AdminCommand::Usage().c_str(), stdout);
        return 0;
    }
    if (words.size() >= 2 && words[0] == "--data-dir") {
        Engine::Paths::SetDataRoot(words[1]);
        words.erase(words.begin(), words.begin() + 2);
    }

    auto& runtime = Engine::Runtime::Instance();
    runtime.UseSystemClock();
    int exitCode = 1;
    try {
        std::string error;
        std::optional<Engine::Task<bool>> task = Brasswick::Core::Backend::AdminCommand::Start(words, error);
        if (!task) {
            std::fprintf(stderr, "cindervale-admin: %s\n%s", error.c_str(),
                         Brasswick::Core::Backend::AdminCommand::Usage().c_str());
            runtime.Shutdown();
            return 2;
        }
        Engine::Task<bool> running = std::move(*task);
        Engine::MainThread::AddPoller([running] {
            if (!running.IsCompleted()) return false;
            Engine::Runtime::Instance().RequestQuit();
            return true;
        });
        if (!running.IsCompleted()) runtime.RunRealTime(kMaxSeconds);
        if (!running.IsCompleted()) {
            std::fputs("cindervale-admin: the backend did not answer in time\n", stderr);
        } else if (running.IsCompletedSuccessfully()) {
            exitCode = running.Result() ? 0 : 1;
            if (exitCode != 0)
                std::fputs("cindervale-admin: the operation failed (the error line above says why)\n", stderr);
        } else {
            try {
                running.Result();
            } catch (const std::exception& e) {
                // The log's masking: the message may quote an answer.
                Engine::Log::Error(std::string("cindervale-admin: ") + e.what());
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("cindervale-admin: ") + e.what());
    }
    runtime.Shutdown();
    return exitCode;
}
