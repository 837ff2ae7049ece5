/*
 * Runs a window test in two passes of the same executable and supplies what the inner pass needs.
 * The outer pass starts the executable again under Xvfb with a marker variable set; the inner pass
 * sees the marker and runs the check directly. DataRoot and TestWindow set shared engine state,
 * the resource root and the runtime's platform, in their constructors and reset it in their
 * destructors. The close request talks to the X server over a connection of its own.
 */
#include "tests/support/engine/XvfbSupport.h"

#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace TestSupport {
namespace fs = std::filesystem;

namespace {
constexpr const char* InnerRun = "CINDERVALE_XVFB_INNER";
}

void RunUnderXvfb(const std::function<void()>& inner) {
    // The marker's presence counts, not its value; without this branch the inner run would start
    // yet another run of itself.
    if (std::getenv(InnerRun) != nullptr) {
        inner();
        return;
    }
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string output;
    const int exitCode =
        RunSelfUnderXvfb(InnerRun, std::string(test->test_suite_name()) + "." + test->name(), output);
    EXPECT_EQ(exitCode, 0) << output;
    // Exit code 0 is not enough: googletest also exits with 0 when the filter matched no test or
    // the test skipped itself, and then reports 0 tests passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

bool RequestWindowClose(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    // With no window manager on the virtual display, top-level windows are the root's children.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool sent = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        for (unsigned int i = 0; i < count && !sent; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) == 0 || name == nullptr) continue;
            const bool match = title == name;
            XFree(name);
            if (!match) continue;
            // The message's first long names the protocol atom and the second carries a timestamp.
            // With an empty event mask the X server delivers it to the client that created the
            // window.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            sent = XSendEvent(display, children[i], False, NoEventMask, &event) != 0;
        }
        if (children != nullptr) XFree(children);
    }
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

DataRoot::DataRoot() {
    Engine::Resources::SetRoot(path());
    Engine::Resources::ClearCache();
}

DataRoot::~DataRoot() {
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot({});
}

fs::path DataRoot::path() const { return SourceDir() / "data"; }

TestWindow::TestWindow() {
    _shots = fs::temp_directory_path() / ("cindervale-window-" + std::to_string(::getpid()));
    fs::create_directories(_shots);
    Engine::WindowOptions options;
    options.dataDirectory = (SourceDir() / "data").string();
    options.softwareRenderer = true;
    _platform = Engine::SdlPlatform::Create(options, &_error);
    if (_platform) Engine::Runtime::Instance().SetPlatform(_platform);
}

TestWindow::~TestWindow() {
    // The runtime lets go of the platform before this object drops its own reference. If the
    // window never opened, the runtime was not touched and is left as it was.
    if (_platform) Engine::Runtime::Instance().SetPlatform(nullptr);
    _platform.reset();
    std::error_code ignored;
    fs::remove_all(_shots, ignored);
}

fs::path TestWindow::Screenshot(const std::string& name) const {
    if (!_platform) return {};
    const fs::path file = _shots / (name + ".png");
    return _platform->GetRenderer()->Screenshot(file.string()) ? file : fs::path{};
}

} // namespace TestSupport
