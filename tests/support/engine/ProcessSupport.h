#pragma once
// Helpers for tests that run programs: finding them on PATH, quoting paths for the shell and
// reading what they wrote.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

bool OnPath(const std::string& program);
std::string ReadText(const std::filesystem::path& file);
// Single-quoted for /bin/sh (the paths tests make hold no quote).
std::string Quoted(const std::filesystem::path& p);

// Whether a virtual display can be started here: Xvfb, xauth and mcookie are on PATH.
bool XvfbInstalled();
// The shell words that run the command after them on a virtual 1280x1024 display of its own
// (tests/support/with-xvfb): parallel tests each get their own, with no race for a display number.
std::string UnderXvfb();

// Runs this test executable again on a virtual display (UnderXvfb(), SDL on X11), limited to
// `gtestFilter`, with `innerVariable`=1 set so the inner run knows it is one and without the
// sharding variables of ctest. Answers the exit code (-1 when it did not exit) and what it
// printed in `output`. Check XvfbInstalled() first.
int RunSelfUnderXvfb(const std::string& innerVariable, const std::string& gtestFilter, std::string& output);

// A program running beside the test, its output (stdout and stderr together) read through a pipe
// as it comes, so the test can act at a point the program reports: send it a signal once a line
// shows. Wrap the program in `timeout` so one that hangs still ends.
class ChildProcess {
public:
    // Starts argv[0], looked up on PATH, with the rest as its arguments.
    explicit ChildProcess(const std::vector<std::string>& argv);
    // A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return _pid > 0; }
    // Reads until a line containing `part` has come (true) or the output ended (false).
    bool WaitForLine(const std::string& part);
    void Signal(int signal) const;
    // Reads the rest of the output, then reaps the child; its wait status.
    int Wait();
    // Everything read so far.
    const std::string& Output() const { return _output; }

private:
    // Appends what the pipe has; false at its end.
    bool ReadSome();

    pid_t _pid = -1;
    int _out = -1;
    std::string _output;
    size_t _searched = 0;
    int _status = -1;
};

} // namespace TestSupport
