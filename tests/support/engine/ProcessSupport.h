#pragma once
// Helpers for tests that run programs: finding them on PATH, quoting paths for the shell and
// reading what they wrote.
#include <filesystem>
#include <string>

namespace TestSupport {

bool OnPath(const std::string& program);
std::string ReadText(const std::filesystem::path& file);
// Single-quoted for /bin/sh (the paths tests make hold no quote).
std::string Quoted(const std::filesystem::path& p);

// Runs this test executable again on a virtual display (xvfb-run, a 1280x1024 screen, SDL on
// X11), limited to `gtestFilter`, with `innerVariable`=1 set so the inner run knows it is one and
// without the sharding variables of ctest. Answers the exit code (-1 when it did not exit) and
// what it printed in `output`. Check OnPath("xvfb-run") and OnPath("xauth") first.
int RunSelfUnderXvfb(const std::string& innerVariable, const std::string& gtestFilter, std::string& output);

} // namespace TestSupport
