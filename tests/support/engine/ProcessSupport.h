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

} // namespace TestSupport
