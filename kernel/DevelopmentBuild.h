#pragma once
// Whether this is a development build: the engine log stays on and the
// start-up benchmarks run only then. Debug builds are development builds; the
// app's options and tests may say otherwise.
namespace Brasswick::Core {

class DevelopmentBuild {
public:
    static bool IsEnabled();
    static void Set(bool enabled);
    // Back to what the build itself says.
    static void Reset();
};

} // namespace Brasswick::Core
