// The application layer: pause while the window is away (headless and in an SDL window on
// SDL's offscreen driver), which addresses may be opened, the clipboard, the device id, the
// screen density and the safe area.
#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Notes the application events it gets.
class AppEventRecorder : public ComponentImpl<AppEventRecorder> {
public:
    // The journal is borrowed, not owned, so it must outlive the component. In this fixture it
    // does, because TearDown shuts the runtime down before the fixture's members are destroyed.
    explicit AppEventRecorder(Journal* journal) : _journal(journal) {}
    void OnApplicationPause(bool paused) override { _journal->push_back(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { _journal->push_back(focused ? "Focus" : "Blur"); }

private:
    Journal* _journal;
};

// Joins tag, process id and test name, so tests running in parallel processes don't share a
// folder. It removes what an earlier run left under the same name before creating the folder. Call
// it only while a test is running, since current_test_info() is null otherwise.
fs::path FreshTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("cindervale-" + tag + "-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Gives each test its own data folder, a headless platform and a list of the errors logged.
// Runtime, Paths and Log are process-wide, so whatever SetUp changes there TearDown has to undo,
// or it would leak into the next test.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = FreshTempDir("app-layer");
        Paths::SetPersistentDataPath(_root / "save");
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(platform);
        Log::SetStderrEnabled(false);
        // The listener captures this, so it must be removed before the fixture is destroyed.
        // Messages below Error are dropped, which lets tests count errors exactly.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        // Shutdown comes first, while the journal, the platform and the log listener still exist.
        // The folder goes last, after the data path no longer points into it.
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
        Paths::SetPersistentDataPath({});
        fs::remove_all(_root);
    }

    // A recorder that has started, so application events reach it.
    void AddRecorder() {
        GameObject::Create("listener")->AddComponent<AppEventRecorder>(&journal);
        // One step lets the new component start. Whatever it journals on the way is then cleared,
        // so tests see just the events they cause.
        Runtime::Instance().Step(16);
        journal.clear();
    }
    // What the next frame sent.
    Journal NextFrame() {
        journal.clear();
        Runtime::Instance().Step(16);
        return journal;
    }

    // Shared with the runtime, so a test can change the window state or density here and the
    // runtime sees it.
    std::shared_ptr<HeadlessPlatform> platform = std::make_shared<HeadlessPlatform>();
    Journal journal;
    std::vector<std::string> errors;
    fs::path _root;

private:
    int _logId = 0;
};

// ---------------------------------------------------------------- pause while away

TEST_F(ApplicationTest, HeadlessWindowChangesPauseAndResumeOncePerTransition) {
    AddRecorder();
    using Change = std::function<void(HeadlessPlatform&)>;
    // One row is a batch of window changes made before a single step, with the events that step
    // should send.
    struct Frame {
        const char* what;
        std::vector<Change> changes;
        Journal expected;
        bool pausedAfter;
    };
    const auto minimize = [](bool on) { return Change([on](HeadlessPlatform& p) { p.SetMinimized(on); }); };
    const auto hide = [](bool on) { return Change([on](HeadlessPlatform& p) { p.SetHidden(on); }); };
    const auto focus = [](bool on) { return Change([on](HeadlessPlatform& p) { p.SetFocused(on); }); };
    // The rows build on each other, each starting from the state the previous one left. Minimised,
    // hidden and unfocused are separate reasons to pause: the first row sets two of them, the
    // third adds hidden, and the next three rows remove one each, so Resume comes only when the
    // last is gone. Reordering or dropping a row changes what later rows should expect.
    const std::vector<Frame> frames = {
        {"minimise and focus loss together: one pause", {minimize(true), focus(false)}, {"Blur", "Pause"}, true},
        {"nothing changes: nothing is sent", {}, {}, true},
        {"hidden too while paused: nothing more", {hide(true)}, {}, true},
        {"focus back while still minimised and hidden: no resume", {focus(true)}, {"Focus"}, true},
        {"restored but still hidden: no resume", {minimize(false)}, {}, true},
        {"shown: the last reason ends, one resume", {hide(false)}, {"Resume"}, false},
        {"a minimise undone within one frame: nothing", {minimize(true), minimize(false)}, {}, false},
        {"focus loss alone pauses", {focus(false)}, {"Blur", "Pause"}, true},
        {"and its return resumes", {focus(true)}, {"Focus", "Resume"}, false},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        for (const auto& change : f.changes) change(*platform);
        EXPECT_EQ(NextFrame(), f.expected);
        EXPECT_EQ(Runtime::Instance().IsPaused(), f.pausedAfter);
    }
}

// A real SdlPlatform on SDL's offscreen video driver, fed SDL's own window events.
class SdlWindowPause : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        Runtime::Instance().SetPlatform(nullptr); // the test polls the window itself
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) _oldDriver = old;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = 200;
        options.height = 300;
        options.softwareRenderer = true;
        std::string error;
        window = SdlPlatform::Create(options, &error);
        // GTEST_SKIP returns from SetUp here, so no recorder is added and the test body doesn't
        // run. TearDown still runs and has to cope with a null window.
        if (!window) GTEST_SKIP() << "SDL offscreen video is not available: " << error;
        window->PollInput(); // whatever the window reported on opening
        AddRecorder();
    }
    void TearDown() override {
        // A test may have handed the window to the runtime, so that reference is dropped before
        // the test's own. The window is then gone before the environment and the base fixture are
        // put back.
        Runtime::Instance().SetPlatform(nullptr);
        window.reset();
        // An empty _oldDriver means there is no value to restore, so the variable is removed and
        // the offscreen choice doesn't reach later tests.
        if (_oldDriver.empty()) ::unsetenv("SDL_VIDEODRIVER");
        else ::setenv("SDL_VIDEODRIVER", _oldDriver.c_str(), 1);
        ApplicationTest::TearDown();
    }

    // Queues all the events first and then polls once, so they count as one batch. Returns what
    // was journalled during that poll, without stepping the runtime.
    Journal Poll(std::initializer_list<SDL_WindowEventID> events) {
        journal.clear();
        for (const SDL_WindowEventID id : events) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = static_cast<Uint8>(id);
            // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
            // negative number on failure.
            EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        window->PollInput();
        return journal;
    }

    std::shared_ptr<SdlPlatform> window;

private:
    std::string _oldDriver;
};

TEST_F(SdlWindowPause, MinimiseAndRestoreSendPauseThenResumeOnce) {
    EXPECT_EQ(Poll({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}), (Journal{"Blur", "Pause"}));
    EXPECT_TRUE(Runtime::Instance().IsPaused());
    EXPECT_EQ(Poll({SDL_WINDOWEVENT_HIDDEN}), Journal{});
    // By now the window is minimised, hidden and unfocused. The three events undo all of that in
    // one poll, so a single Resume follows, after Focus.
    EXPECT_EQ(Poll({SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}),
              (Journal{"Focus", "Resume"}));
    EXPECT_FALSE(Runtime::Instance().IsPaused());
    // Restoring a window that is already running is no transition, so nothing is sent.
    EXPECT_EQ(Poll({SDL_WINDOWEVENT_RESTORED}), Journal{});
}

TEST_F(SdlWindowPause, TheWindowGivesTheClipboardSafeAreaAndDensity) {
    // SetUp left the runtime without a platform, so the window has to be installed before the
    // Application calls below can reach it.
    Runtime::Instance().SetPlatform(window);
    Application::SetClipboardText("dragon egg \u00e9");
    EXPECT_EQ(Application::ClipboardText(), "dragon egg \u00e9");
    EXPECT_TRUE(platform->ClipboardText().empty()); // not the headless one

    const Rect area = Application::SafeArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, window->WindowSize().x);
    EXPECT_EQ(area.height, window->WindowSize().y);
    EXPECT_GT(Application::ScreenDpi(), 0);
}

// ---------------------------------------------------------------- addresses

TEST_F(ApplicationTest, OnlyHttpsAddressesAreOpenedAndHeadlessOnlyRecorded) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The accepted rows cover an upper-case scheme, a punycode host and a non-ASCII path. The
    // refused ones cover other schemes, a missing host, spaces and control characters, a leading
    // dash, and a byte that is never valid UTF-8. The last row is MaxUrlLength + 8 characters
    // long, over the limit by the length of the scheme.
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"https://example.com/store/item?id=7&ref=a#top", true},
        {"HTTPS://Example.com/", true},
        {"https://xn--drche-fua.example/\xc3\xa9", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\nx", false},
        {"-https://example.com", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"https://example.com/\xff", false},
        {"https://" + std::string(Application::MaxUrlLength, 'a'), false},
    };
    std::vector<std::string> expectedOpened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        errors.clear();
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.opened);
        EXPECT_EQ(Application::OpenUrl(c.url), c.opened);
        if (c.opened) {
            expectedOpened.push_back(c.url);
            EXPECT_TRUE(errors.empty());
        } else {
            // Checking and then opening a refused address must log one error in total. ASSERT
            // stops the test here, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        }
    }
    // Compares the whole list in order, so a refused address that still reached the platform would
    // show up.
    EXPECT_EQ(platform->OpenedUrls(), expectedOpened);
}

// ---------------------------------------------------------------- clipboard

TEST_F(ApplicationTest, HeadlessClipboardRoundTripsUtf8AndRefusesOtherText) {
    EXPECT_EQ(Application::ClipboardText(), "");
    // Mixes ASCII with four-byte and two-byte UTF-8 sequences and a line break.
    const std::string text = "Ember \xf0\x9f\x90\x89 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\nline two";
    Application::SetClipboardText(text);
    EXPECT_EQ(Application::ClipboardText(), text);
    EXPECT_EQ(platform->ClipboardText(), text);
    EXPECT_TRUE(errors.empty());

    // The explicit length 10 keeps the zero byte and the text after it; without it the string
    // would end at "nul". A refused text must leave the previous clipboard content in place.
    for (const std::string& bad : {std::string("\xff\xfe"), std::string("nul\0inside", 10)}) {
        errors.clear();
        Application::SetClipboardText(bad);
        EXPECT_EQ(Application::ClipboardText(), text);
        EXPECT_EQ(errors.size(), 1u);
    }
    // Empty text is not refused: it clears the clipboard.
    Application::SetClipboardText("");
    EXPECT_EQ(Application::ClipboardText(), "");
}

// ---------------------------------------------------------------- device

TEST_F(ApplicationTest, TheDeviceIdIsKeptPerDataFolder) {
    const fs::path first = _root / "first";
    const fs::path second = _root / "second";
    // Each call builds a new DeviceIdentity, so an equal id on the next line has to come from
    // something that outlives the object.
    const std::string id = DeviceIdentity(first).Id();
    EXPECT_TRUE(Guid::IsValidText(id)) << id;
    EXPECT_EQ(DeviceIdentity(first).Id(), id); // a second run on the same folder
    const std::string other = DeviceIdentity(second).Id();
    EXPECT_TRUE(Guid::IsValidText(other)) << other;
    EXPECT_NE(other, id);

    // The application's id follows the persistent data folder.
    Paths::SetPersistentDataPath(first);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
    Paths::SetPersistentDataPath(second);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), other);
    // Going back to the first folder shows that an id seen in between doesn't stick.
    Paths::SetPersistentDataPath(first);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ApplicationTest, AnUnreadableDeviceIdIsKeptAsideAndReplacedOnce) {
    const fs::path folder = _root / "folder";
    ASSERT_TRUE(Files::WriteAllTextAtomic(folder / DeviceIdentity::FileName, "not an id at all"));
    const std::string id = DeviceIdentity(folder).Id();
    EXPECT_TRUE(Guid::IsValidText(id)) << id;
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Files::ReadAllText(folder / (std::string(DeviceIdentity::FileName) + ".corrupt")), "not an id at all");
    errors.clear();
    // The replacement was stored, so a second run reads it back without logging another error.
    EXPECT_EQ(DeviceIdentity(folder).Id(), id);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ApplicationTest, QuitVersionAndDeviceName) {
    // regex_match must cover the whole text: 1.2.3 passes, while 1.2 and 1.2.3-beta don't.
    EXPECT_TRUE(std::regex_match(Application::Version(), std::regex(R"(\d+\.\d+\.\d+)"))) << Application::Version();
    EXPECT_FALSE(Application::DeviceName().empty());
    EXPECT_FALSE(Runtime::Instance().QuitRequested());
    // Quit only raises a request that the runtime reports; the test carries on after it.
    Application::Quit();
    EXPECT_TRUE(Runtime::Instance().QuitRequested());
}

// ---------------------------------------------------------------- screen

TEST_F(ApplicationTest, HeadlessDensityReachesNewEventSystemsAndBadValuesAreRefused) {
    EXPECT_FLOAT_EQ(Application::ScreenDpi(), HeadlessPlatform::DefaultDpi);
    platform->SetDpi(326);
    EXPECT_FLOAT_EQ(Application::ScreenDpi(), 326);
    // The density is set before the component is added, so a new EventSystem must pick up 326 and
    // not the default.
    auto* events = GameObject::Create("events")->AddComponent<EventSystem>();
    EXPECT_FLOAT_EQ(events->screenDpi(), 326);
    // NaN needs its own case because every ordered comparison with it is false, so a plain "not
    // above zero" test written as dpi <= 0 would let it through.
    for (const float bad : {0.0f, -5.0f, std::nanf("")}) {
        errors.clear();
        platform->SetDpi(bad);
        EXPECT_FLOAT_EQ(Application::ScreenDpi(), 326);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(ApplicationTest, TheSafeAreaIsTheWholeOutputUnlessSet) {
    const ScreenPoint size = RenderDevice::Current().OutputSize();
    const Rect whole = Application::SafeArea();
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.width, size.x);
    EXPECT_EQ(whole.height, size.y);

    // Leaves 40 free at the top and 60 at the bottom: the area starts at 40 and ends at 40 +
    // size.y - 100 = size.y - 60.
    platform->SetSafeArea(Rect(0, 40, size.x, size.y - 100));
    const Rect notched = Application::SafeArea();
    EXPECT_EQ(notched.y, 40);
    EXPECT_EQ(notched.height, size.y - 100);
}

} // namespace
