/*
 * Runs programs for tests and captures what they print. One path blocks: a shell command runs this
 * executable again on a virtual display, sends its output to a temporary file and hands back the
 * exit code. The other runs beside the test: a child is spawned with a pipe on its output, and
 * what is read collects in one buffer that the line search walks through. A child's wait status
 * stays -1 until it is reaped, and signalling, waiting and destruction go by that.
 */
#include "tests/support/engine/ProcessSupport.h"

#include "tests/support/engine/TestPaths.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace TestSupport {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool XvfbInstalled() { return OnPath("Xvfb") && OnPath("xauth") && OnPath("mcookie"); }

std::string UnderXvfb() { return Quoted(SourceDir() / "tests" / "support" / "with-xvfb") + " 1280x1024x24 "; }

// The executable's link is resolved here because inside the shell command /proc/self would name
// another process. The pid in the output file's name keeps parallel test processes apart. A run
// cut off by `timeout` after 900 seconds comes back as exit code 124.
int RunSelfUnderXvfb(const std::string& innerVariable, const std::string& gtestFilter, std::string& output) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path out = fs::temp_directory_path() / ("cindervale-xvfb-" + std::to_string(::getpid()) + ".out");
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + innerVariable +
                                "=1 SDL_VIDEODRIVER=x11 timeout 900 " + UnderXvfb() + Quoted(self) +
                                " --gtest_filter=" + Quoted(gtestFilter) + " > " + Quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(out);
    std::error_code ec;
    fs::remove(out, ec);
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (argv.empty() || ::pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (::posix_spawnp(&_pid, args[0], &actions, nullptr, args.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end has to be closed by now: while it stayed open, a read would never see
    // the end of the output.
    _out = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    if (_pid > 0 && _status == -1) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, &_status, 0);
    }
    if (_out >= 0) ::close(_out);
}

bool ChildProcess::ReadSome() {
    if (_out < 0) return false;
    char buffer[4096];
    ssize_t got = 0;
    do {
        got = ::read(_out, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    _output.append(buffer, static_cast<size_t>(got));
    return true;
}

bool ChildProcess::WaitForLine(const std::string& part) {
    while (true) {
        // Whole lines only: a line is searched once its end has come.
        const size_t end = _output.rfind('\n');
        // With "ready\nport 1\n" read, a search for "port" finds it at 6, before the last newline
        // at 12, and moves _searched to 13, so the next call looks at newer lines.
        if (end != std::string::npos && end >= _searched) {
            const size_t found = _output.find(part, _searched);
            if (found < end) {
                _searched = _output.find('\n', found) + 1;
                return true;
            }
            _searched = end + 1;
        }
        if (!ReadSome()) return false;
    }
}

void ChildProcess::Signal(int signal) const {
    if (_pid > 0 && _status == -1) ::kill(_pid, signal);
}

int ChildProcess::Wait() {
    // Draining comes first: a child blocked on a full pipe would never exit, and waitpid would
    // hang.
    while (ReadSome()) {
    }
    if (_pid > 0 && _status == -1) ::waitpid(_pid, &_status, 0);
    return _status;
}

} // namespace TestSupport
