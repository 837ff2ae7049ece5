#pragma once
// Window checks. A window test starts its own executable again under Xvfb, limited to itself
// and marked by an environment variable; that inner run opens a real SDL window on the virtual
// display and checks it. Where Xvfb is missing the test is skipped.
//
//     TEST(Suite, Name) {
//         TestSupport::RunUnderXvfb([] {
//             TestSupport::DataRoot data;
//             UiTests::SteppedRuntime runtime;
//             TestSupport::TestWindow window;
//             ...
//         });
//     }
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class SdlPlatform;
}

namespace TestSupport {

// Inside the run under Xvfb this calls `inner` (the window check itself); outside it skips
// the current test without Xvfb, else runs the test again under it and expects it passed.
void RunUnderXvfb(const std::function<void()>& inner);

// Asks the top-level window titled `title` on $DISPLAY to close, as a window manager's close
// button does (a WM_DELETE_WINDOW message to the window); answers whether such a window was there.
bool RequestWindowClose(const std::string& title);

// The source tree's data/ as the resource root, with a clean cache, for the object's lifetime.
class DataRoot {
public:
    DataRoot();
    ~DataRoot();
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;
    std::filesystem::path path() const;
};

// A 540x960 window on the software renderer, set as the runtime's platform for the object's
// lifetime; `ok()` is false (with `error()`) when it could not open. Screenshots go to a
// temporary folder of this process that is removed with the window.
class TestWindow {
public:
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool ok() const { return _platform != nullptr; }
    const std::string& error() const { return _error; }
    Engine::SdlPlatform& platform() const { return *_platform; }
    // Writes the current frame as `name`.png in the shots folder and returns its path (empty on
    // failure).
    std::filesystem::path Screenshot(const std::string& name) const;

private:
    std::shared_ptr<Engine::SdlPlatform> _platform;
    std::filesystem::path _shots;
    std::string _error;
};

} // namespace TestSupport
