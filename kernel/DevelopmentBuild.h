#pragma once
// Whether this is a development build: the
// start-up benchmarks run only then. Debug builds are development builds; the
// app's options and tests may say otherwise at run time.
//
// BuiltIn is what the build itself is, fixed when it is compiled: only such a
// build carries the developer tools (debug overlay, launcher, previewer,
// plot-point sample) and their options. Nothing at run time changes it.
namespace Brasswick::Core {

class DevelopmentBuild {
public:
#ifdef NDEBUG
    static constexpr bool BuiltIn = false;
#else
    static constexpr bool BuiltIn = true;
#endif

    static bool IsEnabled();
    static void Set(bool enabled);
    // Back to what the build itself says.
    static void Reset();
};

} // namespace Brasswick::Core
