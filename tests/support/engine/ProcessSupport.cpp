#include "tests/support/engine/ProcessSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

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

int RunSelfUnderXvfb(const std::string& innerVariable, const std::string& gtestFilter, std::string& output) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path out = fs::temp_directory_path() / ("cindervale-xvfb-" + std::to_string(::getpid()) + ".out");
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + innerVariable +
                                "=1 SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quoted(self) +
                                " --gtest_filter=" + Quoted(gtestFilter) + " > " + Quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(out);
    std::error_code ec;
    fs::remove(out, ec);
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace TestSupport
