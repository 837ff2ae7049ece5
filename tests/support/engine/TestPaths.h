#pragma once
// Absolute paths the tests need: the source tree (test data, the shipped data/) and the built
// app. They come from one source generated at configure time, so no other test object holds a
// path of this clone and ccache can share those objects between clones.
#include <filesystem>

namespace TestSupport {

std::filesystem::path SourceDir();
// The built cindervale executable; empty in the engine-only build, which has no app.
std::filesystem::path AppPath();

} // namespace TestSupport
