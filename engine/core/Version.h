#pragma once
// The build's version, as the project declares it.

namespace Engine {

// "major.minor.patch" of this build.
const char* Version();

} // namespace Engine
