// The window side of the engine: placeholder art, frame drawers, input events,
// and the SDL renderer and platform (in-process on SDL's offscreen video driver).
#include "engine/core/FramePacing.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Placeholder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Engine;

namespace {

// Records what is drawn, measuring text like the headless renderer.
class RecordingRenderer final : public RenderDevice {
public:
    // Holds the commands since the last BeginFrame. Code that draws without BeginFrame, as the
    // placeholder tests do, has to clear it by hand between drawings.
    DrawList commands;
    int frames = 0;

    bool IsHeadless() const override { return true; }
    ScreenPoint OutputSize() const override { return {100, 100}; }
    void BeginFrame() override { commands.clear(); }
    void Clear(Rgba c) override { Add(DrawCommand::Kind::Clear, {}, c); }
    void FillRect(const ScreenRect& r, Rgba c, float radius) override {
        // Add returns a reference into the vector, which the next Add may invalidate, so extra
        // fields are filled in at once.
        Add(DrawCommand::Kind::FillRect, r, c).cornerRadius = radius;
    }
    void DrawRectOutline(const ScreenRect& r, Rgba c, float thickness, float radius) override {
        auto& cmd = Add(DrawCommand::Kind::RectOutline, r, c);
        cmd.thickness = thickness;
        cmd.cornerRadius = radius;
    }
    void DrawText(std::string_view text, ScreenPoint p, float size, Rgba c, TextAlign align, bool bold) override {
        // A point is recorded as a rect of zero size, so both overloads end up as the same kind of
        // command and a check on rect.w can tell them apart.
        DrawText(text, ScreenRect{p.x, p.y, 0, 0}, size, c, align, bold);
    }
    void DrawText(std::string_view text, const ScreenRect& r, float size, Rgba c, TextAlign align, bool bold) override {
        auto& cmd = Add(DrawCommand::Kind::Text, r, c);
        cmd.text = std::string(text);
        cmd.sizePx = size;
        cmd.align = align;
        cmd.bold = bold;
    }
    using RenderDevice::DrawSprite;
    // The using-declaration above keeps the base class's shorter DrawSprite overloads callable;
    // without it this override would hide them.
    void DrawSprite(const SpriteDraw& d) override {
        auto& cmd = Add(DrawCommand::Kind::Sprite, d.dest, d.tint);
        cmd.text = std::string(d.sprite);
        cmd.alpha = d.alpha;
    }
    ScreenPoint MeasureText(std::string_view text, float size, bool bold) override {
        // Sizes come from the same estimate as the headless renderer's, so label-fitting results
        // do not depend on installed fonts.
        return HeadlessRenderer::EstimateText(text, size, bold);
    }
    void Present() override { ++frames; }
    bool Screenshot(const std::string&) override { return false; }

private:
    DrawCommand& Add(DrawCommand::Kind kind, const ScreenRect& r, Rgba c) {
        DrawCommand cmd;
        cmd.kind = kind;
        cmd.rect = r;
        cmd.color = c;
        commands.push_back(cmd);
        return commands.back();
    }
};

// Gives the running test an empty folder of its own, named by tag, process id and test name.
// Leftovers from an earlier run under the same name are deleted first. It must be called while a
// test is running, because current_test_info is null otherwise.
fs::path FreshTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("cindervale-" + tag + "-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// ---------------------------------------------------------------- placeholder art

TEST(PlaceholderArt, NamesGetStableAndDistinctColours) {
    EXPECT_EQ(Placeholder::NameColor("Sprites/Dragons/Ember"), Placeholder::NameColor("Sprites/Dragons/Ember"));
    const std::vector<std::string> names = {"Dragons/Ember", "Dragons/Frost", "Dragons/Moss",  "Nests/Cave",
                                            "Nests/Cliff",   "Icons/Coin",    "Icons/Gem",     "Icons/Egg",
                                            "UI/Button",     "UI/Panel",      "Dragons/Ember2", "Dragons/Embe"};
    // A set drops duplicates, so its size equals the number of names only if no two share a
    // colour. The list includes near twins such as Ember, Ember2 and Embe.
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& n : names) {
        const Rgba c = Placeholder::NameColor(n);
        EXPECT_EQ(c.a, 255) << n;
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(colours.size(), names.size());
    // Known FNV-1a values: the colours must not change between builds or machines.
    EXPECT_EQ(Placeholder::NameHash(""), 2166136261u);
    // With no bytes the hash is its starting value. For "a" that value is XORed with 0x61,
    // multiplied by the FNV prime 16777619 and cut to 32 bits.
    EXPECT_EQ(Placeholder::NameHash("a"), 0xE40C292Cu);
}

TEST(PlaceholderArt, LabelIsTheLastPartOfTheName) {
    // The label is the last non-empty part, split at slashes or backslashes and without its file
    // extension. A trailing slash is skipped, so UI/Panels/ gives Panels, and a name with nothing
    // left gives a question mark.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sprites/Dragons/Ember", "Ember"}, {"Ember", "Ember"},   {"Icons/Coin.png", "Coin"},
        {"UI/Panels/", "Panels"},           {"a\\b\\Gem", "Gem"}, {"", "?"},
        {"///", "?"},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(Placeholder::Label(name), label) << name;
}

TEST(PlaceholderArt, DrawsATintedShapeWithItsLabelInsideTheRect) {
    RecordingRenderer r;
    const ScreenRect rect{10, 20, 200, 120};
    Placeholder::Draw(r, "Sprites/Dragons/Ember", rect, Rgba{255, 255, 255, 255}, 0.5f);
    // The checks below rely on this order: fill, outline, label. A later command covers an earlier
    // one, so the label has to come last to stay readable.
    ASSERT_EQ(r.commands.size(), 3u);
    const auto& fill = r.commands[0];
    EXPECT_EQ(fill.kind, DrawCommand::Kind::FillRect);
    EXPECT_EQ(fill.rect, rect);
    const Rgba named = Placeholder::NameColor("Sprites/Dragons/Ember");
    // White leaves the name's colour as it is, and alpha 0.5 of 255 is 127.5, which rounds up to
    // 128.
    EXPECT_EQ(fill.color, (Rgba{named.r, named.g, named.b, 128}));
    EXPECT_GT(fill.cornerRadius, 0);
    EXPECT_EQ(r.commands[1].kind, DrawCommand::Kind::RectOutline);
    const auto& label = r.commands[2];
    EXPECT_EQ(label.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(label.text, "Ember");
    EXPECT_EQ(label.rect, rect);
    EXPECT_LE(r.MeasureText(label.text, label.sizePx, label.bold).x, rect.w);

    // A tint multiplies the name's colour.
    r.commands.clear();
    Placeholder::Draw(r, "Sprites/Dragons/Ember", rect, Rgba{0, 0, 0, 255});
    // A black tint takes every colour channel to 0 but leaves the opacity at 255, so the tint is
    // multiplied in and not blended over.
    EXPECT_EQ(r.commands[0].color, (Rgba{0, 0, 0, 255}));
}

TEST(PlaceholderArt, LongLabelsShrinkAndTinyOrEmptyRectsDrawLess) {
    RecordingRenderer r;
    const std::string longName = "Sprites/AVeryLongSpriteNameThatCannotFitAtFullSize";
    Placeholder::Draw(r, longName, ScreenRect{0, 0, 300, 200});
    ASSERT_EQ(r.commands.size(), 3u);
    // The label has 42 characters. At the regular-weight estimate of 0.56 of the size for each,
    // size 28 would need about 659 pixels, far more than the 300 available, so the size has to
    // come down.
    EXPECT_LT(r.commands[2].sizePx, 28);
    EXPECT_LE(r.MeasureText(r.commands[2].text, r.commands[2].sizePx, true).x, 300);

    r.commands.clear();
    Placeholder::Draw(r, longName, ScreenRect{0, 0, 12, 12});
    // The fill and the outline are still drawn; below some size the label is left out instead of
    // shrinking further.
    EXPECT_EQ(r.commands.size(), 2u) << "no room for a readable label";

    r.commands.clear();
    Placeholder::Draw(r, "Any", ScreenRect{0, 0, 0, 50});
    Placeholder::Draw(r, "Any", ScreenRect{0, 0, -5, 50});
    // Neither the zero nor the negative width may leave a command behind. The list is not cleared
    // between the two calls, so one check covers both.
    EXPECT_TRUE(r.commands.empty());
}

// ---------------------------------------------------------------- renderer and frame drawers

class FrameDrawers : public ::testing::Test {
protected:
    // Drawers and the current renderer are static and outlive a test, while the drawers capture
    // its locals by reference. They have to be gone before anything else draws a frame.
    void TearDown() override {
        RenderDevice::ClearFrameDrawers();
        RenderDevice::SetCurrent(nullptr);
    }
};

TEST_F(FrameDrawers, RunInOrderEveryFrameAndSurviveChangesAndFailures) {
    RecordingRenderer r;
    std::vector<std::string> calls;
    // Captured by reference and filled in only after the drawer that uses it is registered, so the
    // id is right by the time a frame runs.
    int removable = 0;
    RenderDevice::AddFrameDrawer([&](RenderDevice&) { calls.push_back("late"); }, 10);
    RenderDevice::AddFrameDrawer([&](RenderDevice&) { calls.push_back("first"); }, -5);
    // The exception must stay inside this drawer's turn: those after it still run and the frame is
    // still presented.
    RenderDevice::AddFrameDrawer([&](RenderDevice&) { throw std::runtime_error("drawer broke"); }, 0);
    RenderDevice::AddFrameDrawer([&](RenderDevice&) {
        calls.push_back("second");
        RenderDevice::RemoveFrameDrawer(removable); // removed mid-frame: still runs this frame
    });
    removable = RenderDevice::AddFrameDrawer([&](RenderDevice&) { calls.push_back("removable"); });
    // Zero is what a refused drawer gets instead of an id.
    EXPECT_EQ(RenderDevice::AddFrameDrawer(nullptr), 0);

    RenderDevice::DrawFrame(r);
    // Lower orders run first, and equal orders keep the sequence of registration: -5, then the
    // three at 0, then 10. The throwing one adds no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "removable", "late"}));
    EXPECT_EQ(r.frames, 1);

    calls.clear();
    RenderDevice::DrawFrame(r);
    // The removal made during the previous frame takes effect here.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_EQ(r.frames, 2);
}

TEST_F(FrameDrawers, CurrentIsHeadlessUntilAnotherIsSet) {
    EXPECT_TRUE(RenderDevice::Current().IsHeadless());
    EXPECT_FALSE(RenderDevice::Current().Screenshot("/nonexistent/x.png"));
    EXPECT_EQ(RenderDevice::Current().OutputSize(), HeadlessRenderer::DefaultSize);
    auto recording = std::make_shared<RecordingRenderer>();
    RenderDevice::SetCurrent(recording);
    // Addresses are compared, so this proves it is the very object that was set and not an equal
    // one.
    EXPECT_EQ(&RenderDevice::Current(), recording.get());
    RenderDevice::SetCurrent(nullptr);
    // Setting null does not leave the engine without a renderer: Current returns a reference and
    // falls back to another one.
    EXPECT_NE(&RenderDevice::Current(), recording.get());
}

TEST(HeadlessRenderer, EstimatesTextByCodePointsAndLines) {
    struct Case {
        std::string text;
        float size;
        ScreenPoint expected;
    };
    const std::vector<Case> cases = {
        {"", 20, {0, 0}},
        {"abcd", 0, {0, 0}},
        {"abcd", -3, {0, 0}},
        {"abcd", 10, {23, 12}},                   // ceil(4 * 5.6), ceil(11.7)
        {"\xC3\xA9t\xC3\xA9", 10, {17, 12}},      // "été": three code points, five bytes
        {"ab\nabcd\n", 10, {23, 36}},             // widest line, three lines
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeadlessRenderer::EstimateText(c.text, c.size), c.expected) << c.text;
    }
    HeadlessRenderer h;
    h.SetOutputSize({0, 100});
    // One bad dimension rejects the whole size, so the valid height of 100 is not kept either.
    EXPECT_EQ(h.OutputSize(), HeadlessRenderer::DefaultSize);
    h.SetOutputSize({320, 480});
    EXPECT_EQ(h.OutputSize(), (ScreenPoint{320, 480}));
}

// ---------------------------------------------------------------- input events

class InputEventsTest : public ::testing::Test {
protected:
    // The queue, the frame's events and the pointer states are static, so each test clears them
    // both before and after itself.
    void SetUp() override { InputEvents::Clear(); }
    void TearDown() override {
        InputEvents::Clear();
        Runtime::Instance().Shutdown();
    }
};

TEST_F(InputEventsTest, InjectedEventsAreInputOfTheNextFrameOnly) {
    HeadlessPlatform platform;
    InputEvents::Inject(InputEvent::PointerDown(5, 6));
    InputEvents::Inject(InputEvent::Of(InputEventType::Back));
    // Inject only queues an event. It becomes visible when the platform polls, so code running in
    // the current frame cannot see its input change halfway.
    EXPECT_TRUE(InputEvents::Frame().empty());
    EXPECT_EQ(InputEvents::PendingCount(), 2u);

    platform.PollInput();
    ASSERT_EQ(InputEvents::Frame().size(), 2u);
    EXPECT_EQ(InputEvents::Frame()[0].type, InputEventType::PointerDown);
    EXPECT_TRUE(InputEvents::BackPressed());
    EXPECT_EQ(InputEvents::PendingCount(), 0u);

    // Polling with an empty queue still starts a new frame, which is what drops the events of the
    // last one.
    platform.PollInput();
    EXPECT_TRUE(InputEvents::Frame().empty());
    EXPECT_FALSE(InputEvents::BackPressed());
}

TEST_F(InputEventsTest, PointerStateFollowsTheMouseAndFingers) {
    InputEvents::Inject(InputEvent::PointerDown(10, 20));
    // The last argument is the pointer id: 0, the default, is the mouse, and fingers count from 1.
    InputEvents::Inject(InputEvent::PointerDown(100, 200, 1));
    InputEvents::Inject(InputEvent::PointerMove(110, 210, 1));
    InputEvents::BeginFrame();
    ASSERT_NE(InputEvents::Pointer(0), nullptr);
    EXPECT_TRUE(InputEvents::Pointer(0)->down);
    ASSERT_NE(InputEvents::Pointer(1), nullptr);
    // Queued events are applied in order, so the finger's state is where the move left it and not
    // where it went down.
    EXPECT_EQ(InputEvents::Pointer(1)->x, 110);
    EXPECT_EQ(InputEvents::Pointer(1)->y, 210);

    InputEvents::Inject(InputEvent::PointerUp(12, 22));
    InputEvents::Inject(InputEvent::PointerUp(111, 211, 1));
    InputEvents::BeginFrame();
    // The mouse still has a position when no button is held, so its entry stays. Callers have to
    // allow for a null Pointer with finger ids.
    ASSERT_NE(InputEvents::Pointer(0), nullptr) << "the mouse stays known after release";
    EXPECT_FALSE(InputEvents::Pointer(0)->down);
    EXPECT_EQ(InputEvents::Pointer(0)->x, 12);
    EXPECT_EQ(InputEvents::Pointer(1), nullptr) << "a lifted finger is gone";
    EXPECT_EQ(InputEvents::Frame().size(), 2u) << "its up event is still this frame's input";
}

TEST_F(InputEventsTest, QueueIsBoundedUntilAFrameReadsIt) {
    // Fifty events more than the limit are injected; the extra ones are dropped and the queue does
    // not grow.
    for (size_t i = 0; i < InputEvents::MaxPending + 50; ++i) InputEvents::Inject(InputEvent::PointerMove(1, 1));
    EXPECT_EQ(InputEvents::PendingCount(), InputEvents::MaxPending);
    InputEvents::BeginFrame();
    EXPECT_EQ(InputEvents::Frame().size(), InputEvents::MaxPending);
    InputEvents::Inject(InputEvent::PointerMove(2, 2));
    // Reading the frame emptied the queue, so new events are accepted again.
    EXPECT_EQ(InputEvents::PendingCount(), 1u);
}

TEST_F(InputEventsTest, QuitReachesTheRuntimeThroughTheFrameLoop) {
    auto& runtime = Runtime::Instance();
    runtime.UseSteppedClock();
    runtime.SetPlatform(std::make_shared<HeadlessPlatform>());
    // A step without events comes first, to show that the quit flag is not already set.
    runtime.Step(16);
    EXPECT_FALSE(runtime.QuitRequested());
    InputEvents::Inject(InputEvent::Of(InputEventType::Quit));
    // One step carries the event all the way: the runtime polls its platform, the queued quit
    // becomes this frame's input, and the runtime takes it as a request to stop.
    runtime.Step(16);
    EXPECT_TRUE(runtime.QuitRequested());
    runtime.SetPlatform(nullptr);
}

// ---------------------------------------------------------------- SDL renderer and platform

TEST(SdlPlatformSize, FitsTheDisplayKeepingTheAspect) {
    struct Case {
        int w, h, areaW, areaH;
        ScreenPoint expected;
    };
    // One factor scales both sides. For 960 to fit into 720 it is 0.75, so 540 becomes 405; for
    // 540 to fit into 300 it is 5/9, so 960 becomes 533.3, cut to 533. A window that already fits
    // is not enlarged.
    const std::vector<Case> cases = {
        {540, 960, 1920, 1080, {540, 960}},  // fits as asked
        {540, 960, 1280, 720, {405, 720}},   // too tall: scaled to the height
        {540, 960, 300, 2000, {300, 533}},   // too wide: scaled to the width
        {540, 960, 0, 0, {540, 960}},        // unknown display
        {0, -1, 1920, 1080, {540, 960}},     // nonsense asks for the default
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlPlatform::FitWindowSize(c.w, c.h, c.areaW, c.areaH), c.expected)
            << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    }
}

// Writes an 8 by 8 image of one colour, creating the folders it needs. It returns void because the
// ASSERT macros require that. A failed ASSERT ends only this helper, not the test that called it.
void WriteSolidPng(const fs::path& file, Rgba color) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// An image as 0xAARRGGBB pixels.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;

    // A file that cannot be read gives an image of size 0 by 0 without pixels. Tests check the
    // width first or let At throw.
    static Image Load(const fs::path& file) {
        Image image;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return image;
        // Whatever pixel layout the file was decoded to, the surface is converted to ARGB8888,
        // because At takes the channels out by fixed shifts.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return image;
        image.w = argb->w;
        image.h = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            // Rows are copied one by one since the pitch, the byte length of a row, may include
            // padding beyond the visible pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            image.pixels.insert(image.pixels.end(), row, row + argb->w);
        }
        SDL_FreeSurface(argb);
        return image;
    }
    Rgba At(int x, int y) const {
        // The at call throws past the end of the pixels, so reading from an image that failed to
        // load is an error and not a random colour. The x has to be below w, because the index
        // runs on into the next row.
        const uint32_t p = pixels.at(static_cast<size_t>(y) * w + x);
        return Rgba{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                    static_cast<uint8_t>(p >> 24)};
    }
    // Pixels in the rows [y0, y1) that differ from `background`.
    int CountOther(Rgba background, int y0 = 0, int y1 = -1) const {
        int n = 0;
        // A negative y1 stands for the bottom edge, so the defaults count the whole image.
        for (int y = y0; y < (y1 < 0 ? h : y1); ++y) {
            for (int x = 0; x < w; ++x) n += At(x, y) == background ? 0 : 1;
        }
        return n;
    }
};

// A real SdlPlatform on SDL's offscreen video driver: no display needed.
class SdlWindow : public ::testing::Test {
protected:
    static constexpr Rgba Red{255, 0, 0, 255};
    static constexpr Rgba Green{0, 255, 0, 255};
    static constexpr Rgba Blue{0, 0, 255, 255};

    void SetUp() override {
        _root = FreshTempDir("sdl");
        _data = _root / "data";
        WriteSolidPng(_data / "Resources" / "Icons" / "Blue.png", Blue);
        WriteSolidPng(_data / "Resources" / "Icons" / "White.png", Rgba::White());
        // Lies beside the Resources folder and not in it, so that the name ../Secret points at an
        // image that really exists. Green showing up in a screenshot would mean the name had left
        // the folder.
        WriteSolidPng(_data / "Secret.png", Green);
        _oldRoot = Resources::DataRoot();
        Resources::SetRoot(_data);
        SpriteRegistry::Clear();
        // The old driver is remembered before it is replaced, and the replacement has to be in
        // place before Create, since SDL reads the variable when its video part starts.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) _oldDriver = old;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        InputEvents::Clear();

        WindowOptions options;
        options.width = 200;
        options.height = 300;
        options.dataDirectory = _data.string();
        options.softwareRenderer = true;
        std::string error;
        platform = SdlPlatform::Create(options, &error);
        // A skip ends SetUp and the test body does not run, but TearDown still does. It therefore
        // has to cope with an empty platform and renderer.
        if (!platform) GTEST_SKIP() << "SDL offscreen video is not available: " << error;
        renderer = platform->GetRenderer();
    }

    void TearDown() override {
        // The window goes first, before the driver variable and the data root are put back and the
        // folder with its images is deleted.
        renderer.reset();
        platform.reset();
        // An empty _oldDriver means there was nothing to restore, so the variable is removed.
        if (_oldDriver.empty()) ::unsetenv("SDL_VIDEODRIVER");
        else ::setenv("SDL_VIDEODRIVER", _oldDriver.c_str(), 1);
        RenderDevice::ClearFrameDrawers();
        InputEvents::Clear();
        Runtime::Instance().Shutdown();
        SpriteRegistry::Clear();
        Resources::SetRoot(_oldRoot);
        fs::remove_all(_root);
    }

    // Takes a picture of the window through a file. The previous shot is removed first, so a
    // failed screenshot cannot pass off an older picture as the new one.
    Image Shoot() {
        const fs::path file = _root / "shot.png";
        fs::remove(file);
        // EXPECT is used because ASSERT cannot return from a function with a result. After a
        // failure the caller gets an empty image.
        EXPECT_TRUE(renderer->Screenshot(file.string()));
        return Image::Load(file);
    }

    // Draws and presents one frame directly, without the registered drawers, the runtime or the
    // frame pacing.
    void Frame(const std::function<void(RenderDevice&)>& draw) {
        renderer->BeginFrame();
        draw(*renderer);
        renderer->Present();
    }

    std::shared_ptr<SdlPlatform> platform;
    std::shared_ptr<SdlRenderer> renderer;
    fs::path _root;
    fs::path _data;

private:
    std::string _oldDriver;
    fs::path _oldRoot;
};

TEST_F(SdlWindow, BecomesTheCurrentRendererWhileItLives) {
    EXPECT_EQ(&RenderDevice::Current(), renderer.get());
    EXPECT_EQ(platform->WindowSize(), (ScreenPoint{200, 300}));
    EXPECT_EQ(renderer->OutputSize(), (ScreenPoint{200, 300}));
    EXPECT_FALSE(platform->IsHeadless());
    // Kept only to compare addresses after the renderer is released; it must not be dereferenced
    // then.
    auto* raw = renderer.get();
    renderer.reset();
    platform.reset();
    EXPECT_NE(&RenderDevice::Current(), raw);
    // Destroying the window hands the role of current renderer back to a headless one, so drawing
    // code still has something to draw on.
    EXPECT_TRUE(RenderDevice::Current().IsHeadless());
}

TEST_F(SdlWindow, DrawsFillsRoundedCornersOutlinesAndText) {
    ASSERT_TRUE(renderer->FontsAvailable()) << "the DejaVu fonts are part of the set-up";
    Frame([](RenderDevice& r) {
        r.Clear(Rgba::Black());
        r.FillRect({20, 20, 160, 100}, Red, 30);
        r.DrawRectOutline({20, 150, 160, 80}, Green, 4);
        r.DrawText("Cindervale", ScreenRect{0, 250, 200, 40}, 24, Rgba::White(), TextAlign::Center, true);
    });
    const Image shot = Shoot();
    ASSERT_EQ(shot.w, 200);
    ASSERT_EQ(shot.h, 300);
    EXPECT_EQ(shot.At(100, 70), Red);
    // With radius 30 the corner's circle is centred at 50,50. The point 22,22 is 28 away on both
    // axes, about 39.6 in all, so it lies outside the curve.
    EXPECT_EQ(shot.At(22, 22), Rgba::Black()) << "the corner is rounded off";
    // Level with y 70 the edge is straight, since the curves end at y 50 and start again at y 90.
    EXPECT_EQ(shot.At(22, 70), Red) << "the straight edge is not";
    // The outline is 4 thick and starts at x 20, so x 21 is inside its left side.
    EXPECT_EQ(shot.At(21, 190), Green);
    EXPECT_EQ(shot.At(100, 190), Rgba::Black()) << "an outline is hollow";
    // Glyph shapes and their soft edges vary, so the pixels are counted and not compared one by
    // one.
    EXPECT_GT(shot.CountOther(Rgba::Black(), 250, 290), 100) << "the text is drawn";
    // The outline ends at y 230 and the text's rect starts at 250, so whatever shows up in between
    // would be text outside its rect.
    EXPECT_EQ(shot.CountOther(Rgba::Black(), 232, 250), 0) << "and stays in its band";
}

TEST_F(SdlWindow, ScreenshotIsOfTheLastPresentedFrame) {
    EXPECT_FALSE(renderer->Screenshot((_root / "early.png").string())) << "nothing presented yet";
    Frame([](RenderDevice& r) { r.Clear(Red); });
    renderer->BeginFrame();
    renderer->Clear(Blue); // recorded, not presented
    const Image shot = Shoot();
    ASSERT_EQ(shot.w, 200);
    // The blue clear was recorded after the red frame was presented. A screenshot must not pick up
    // a frame that is still being built.
    EXPECT_EQ(shot.At(5, 5), Red);
    // LastFrame likewise gives the commands of the presented frame: one clear, without the blue
    // one.
    ASSERT_EQ(renderer->LastFrame().size(), 1u);
    EXPECT_EQ(renderer->LastFrame()[0].color, Red);
    // Screenshot reports a file it cannot write by returning false; it does not create the folder.
    EXPECT_FALSE(renderer->Screenshot((_root / "no-such-folder" / "x.png").string()));
}

TEST_F(SdlWindow, SpritesComeFromPngsElseFromPlaceholders) {
    EXPECT_TRUE(renderer->HasSpriteImage("Icons/Blue"));
    EXPECT_TRUE(renderer->HasSpriteImage("Icons/Blue.png"));
    EXPECT_FALSE(renderer->HasSpriteImage("Icons/Missing"));
    EXPECT_FALSE(renderer->HasSpriteImage("../Secret")) << "names stay inside the resources folder";
    EXPECT_FALSE(renderer->HasSpriteImage("/etc/passwd"));
    Frame([](RenderDevice& r) {
        r.Clear(Rgba::Black());
        r.DrawSprite("Icons/Blue", {0, 0, 50, 50});
        // White times red is red, so a white image shows the tint alone.
        r.DrawSprite("Icons/White", {50, 0, 50, 50}, Red);
        r.DrawSprite("Icons/White", {0, 50, 50, 50}, Rgba::White(), 0);
        r.DrawSprite("Icons/Missing", {100, 100, 100, 100});
        // A refused name is handled like a missing image: a placeholder is drawn in its box.
        r.DrawSprite("../Secret", {0, 200, 100, 100});
    });
    const Image shot = Shoot();
    EXPECT_EQ(shot.At(25, 25), Blue);
    EXPECT_EQ(shot.At(75, 25), Red) << "the tint multiplies the image";
    EXPECT_EQ(shot.At(25, 75), Rgba::Black()) << "alpha 0 draws nothing";
    // The point is near the bottom of the box, away from the label in the middle and clear of the
    // outline, so it shows the plain fill.
    EXPECT_EQ(shot.At(150, 195), Placeholder::NameColor("Icons/Missing"));
    EXPECT_NE(shot.At(50, 295), Green);

    // Real images add no text commands. The two labels come from Icons/Missing and ../Secret, and
    // the invisible sprite adds none.
    int labels = 0;
    for (const auto& cmd : renderer->LastFrame()) labels += cmd.kind == DrawCommand::Kind::Text ? 1 : 0;
    EXPECT_EQ(labels, 2) << "each placeholder carries its name";
}

TEST_F(SdlWindow, MeasuresTextAndBoundsItsTextCache) {
    const ScreenPoint shortText = renderer->MeasureText("ab", 20);
    const ScreenPoint longText = renderer->MeasureText("abcdefgh", 20);
    const ScreenPoint twoLines = renderer->MeasureText("abcdefgh\nab", 20);
    EXPECT_GT(shortText.x, 0);
    EXPECT_GT(longText.x, shortText.x * 2);
    // A text is as wide as its widest line, so the short second line changes only the height.
    EXPECT_EQ(twoLines.x, longText.x);
    EXPECT_EQ(twoLines.y, longText.y * 2);
    EXPECT_GT(renderer->MeasureText("ab", 40).y, shortText.y);

    Frame([](RenderDevice& r) {
        // Each string is different and so needs a cache entry of its own. Twenty more than the
        // limit are drawn within one frame, and the count must still stop at the limit.
        for (size_t i = 0; i < SdlRenderer::MaxCachedTexts + 20; ++i) {
            r.DrawText("line " + std::to_string(i), ScreenPoint{0, 0}, 12, Rgba::White());
        }
    });
    EXPECT_EQ(renderer->CachedTextCount(), SdlRenderer::MaxCachedTexts);
    // No result is checked here; drawing bytes that are not UTF-8 just has to come through without
    // an exception or a crash.
    Frame([](RenderDevice& r) { r.DrawText("\xFF\xFE not UTF-8", ScreenPoint{0, 0}, 12, Rgba::White()); });
}

TEST_F(SdlWindow, DrawsTheRegisteredDrawersOnRender) {
    RenderDevice::AddFrameDrawer([](RenderDevice& r) { r.Clear(Blue); });
    platform->Render();
    EXPECT_EQ(Shoot().At(100, 100), Blue);
}

TEST_F(SdlWindow, PlaysAFrameOnlyWhenItsPictureDiffersFromTheOneOnScreen) {
    struct Step {
        const char* name;
        Rgba clear;
        bool invalidate;
        bool drawn;
        // The top of a 40-pixel box drawn over the picture, when given.
        std::optional<float> boxY;
    };
    // The comparison is about what is visible. A 40-pixel box at -500 or -480 ends above the
    // window, so adding or moving it changes nothing. At -20 its lower half shows, and at 400 it
    // is below the 300-pixel window, so its disappearance has to be drawn.
    const std::vector<Step> steps = {
        {"the first frame", Red, false, true},     {"the same picture", Red, false, false},
        {"the same again", Red, false, false},     {"a new picture", Blue, false, true},
        {"the window lost its picture", Blue, true, true}, {"kept after redrawing", Blue, false, false},
        {"a box wholly above the window", Blue, false, false, -500.0f},
        {"the box moves, still outside", Blue, false, false, -480.0f},
        {"the box moves into view", Blue, false, true, -20.0f},
        {"the box leaves again", Blue, false, true, 400.0f},
    };
    // Counted from the current value, so frames drawn earlier do not matter.
    uint64_t drawn = renderer->drawnFrames();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // After Invalidate an identical picture must be drawn once more, because the comparison
        // with the last one no longer says what is on screen.
        if (s.invalidate) renderer->Invalidate();
        Frame([&](RenderDevice& r) {
            r.Clear(s.clear);
            r.DrawText("12:00", ScreenRect{0, 0, 200, 40}, 20, Rgba::White());
            if (s.boxY) r.FillRect(ScreenRect{20, *s.boxY, 40, 40}, Green);
        });
        EXPECT_EQ(renderer->lastPresentDrew(), s.drawn);
        drawn += s.drawn ? 1 : 0;
        EXPECT_EQ(renderer->drawnFrames(), drawn);
        // The point is below the text's 40 rows and to the right of the box, which spans x 20 to
        // 60, so it shows the clear colour.
        EXPECT_EQ(Shoot().At(100, 200), s.clear) << "the window shows the latest picture either way";
    }
    // Text that changes (a timer) is a new picture.
    Frame([](RenderDevice& r) { r.DrawText("12:01", ScreenRect{0, 0, 200, 40}, 20, Rgba::White()); });
    EXPECT_TRUE(renderer->lastPresentDrew());
}

TEST_F(SdlWindow, AnUnchangedWindowIdlesUntilInputOrAWindowEventArrives) {
    FramePacing::Reset();
    RenderDevice::AddFrameDrawer([](RenderDevice& r) { r.Clear(Blue); });
    // The first round draws the picture and the others repeat it. Polls without input and
    // unchanged pictures together let the pacing go idle.
    for (int i = 0; i < 5; ++i) {
        platform->PollInput();
        platform->Render();
    }
    EXPECT_TRUE(FramePacing::IsIdle());
    // The usual rate passed in is 30, but while idle the lower rate is returned in its place.
    EXPECT_EQ(FramePacing::FrameRate(30), FramePacing::IdleFrameRate);

    const uint64_t drawn = renderer->drawnFrames();
    // This event tells the program that part of the window was uncovered. The picture is the same
    // blue, so without it the frame would be skipped.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    platform->PollInput();
    platform->Render();
    EXPECT_FALSE(FramePacing::IsIdle()) << "an event wakes the loop";
    EXPECT_EQ(renderer->drawnFrames(), drawn + 1) << "an uncovered window is drawn again";
    EXPECT_EQ(Shoot().At(100, 100), Blue);
    FramePacing::Reset();
}

TEST_F(SdlWindow, AMovingPictureIsDrawnAtTheIdleRateAfterAQuietSpellAndAtFullRateOnInput) {
    FramePacing::Reset();
    Runtime& runtime = Runtime::Instance();
    runtime.UseSteppedClock();
    // Once the platform is set, each Step both polls the window and renders it, so the test needs
    // no calls of its own for that.
    runtime.SetPlatform(platform);
    // A picture that differs every frame, as an idle animation's does.
    int frame = 0;
    // Alternating colours make each frame differ from the one before, so a skipped frame must be
    // due to the pacing and not to an unchanged picture.
    RenderDevice::AddFrameDrawer([&frame](RenderDevice& r) { r.Clear(++frame % 2 ? Red : Blue); });
    // Steps the clock in frames of 16 ms until ms is reached and returns how many of them were
    // drawn. The eachFrame callback runs before the step, so what it injects belongs to that very
    // frame.
    auto drawnIn = [&](int64_t ms, const std::function<void()>& eachFrame = {}) {
        const uint64_t before = renderer->drawnFrames();
        for (int64_t t = 0; t < ms; t += 16) {
            if (eachFrame) eachFrame();
            runtime.Step(16);
        }
        return renderer->drawnFrames() - before;
    };
    // Rounds up in the same way as the loop above: 1000 ms takes 63 steps.
    auto everyFrame = [](int64_t ms) { return static_cast<uint64_t>((ms + 15) / 16); };
    const auto quietMs = static_cast<int64_t>(FramePacing::QuietSecondsBeforeIdle * 1000);

    EXPECT_EQ(drawnIn(1000), everyFrame(1000)) << "the first seconds count as the player's arrival";
    EXPECT_FALSE(FramePacing::IsIdle());
    drawnIn(quietMs);
    EXPECT_TRUE(FramePacing::IsIdle());
    const uint64_t quiet = drawnIn(1000);
    // One frame either way is allowed, because the measured second need not start on an idle-rate
    // frame.
    EXPECT_GE(quiet, static_cast<uint64_t>(FramePacing::IdleFrameRate - 1)) << "the animation is still shown";
    EXPECT_LE(quiet, static_cast<uint64_t>(FramePacing::IdleFrameRate + 1));
    EXPECT_EQ(FramePacing::FrameRate(60), FramePacing::IdleFrameRate);

    // The first input is drawn in its own frame, and the full rate holds while input goes on.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    // A single step is enough: waking must not wait for the next idle-rate frame, or the first
    // touch would seem to lag.
    EXPECT_EQ(drawnIn(16), 1u);
    EXPECT_FALSE(FramePacing::IsIdle());
    // The run is a second longer than the quiet spell, so the full rate can last only if each
    // injected event restarts the wait.
    EXPECT_EQ(drawnIn(quietMs + 1000, [] { InputEvents::Inject(InputEvent::PointerMove(10, 10)); }),
              everyFrame(quietMs + 1000))
        << "injected input counts as the player's too";
    // Without input again, the full rate lasts the quiet spell, then drops.
    EXPECT_EQ(drawnIn(quietMs - 100), everyFrame(quietMs - 100));
    // Carries the clock over the end of the quiet spell, from 100 ms short of it, so that the next
    // measurement is wholly idle.
    drawnIn(200);
    EXPECT_LE(drawnIn(1000), static_cast<uint64_t>(FramePacing::IdleFrameRate + 1));
    // The runtime shares ownership of the platform. Unless it lets go here, the reset in TearDown
    // would not destroy the window at that point.
    runtime.SetPlatform(nullptr);
    FramePacing::Reset();
}

TEST_F(SdlWindow, ACapturedFrameShowsTheGameAsItIsNowThoughTheIdleWindowSkippedDrawingIt) {
    FramePacing::Reset();
    Runtime& runtime = Runtime::Instance();
    runtime.UseSteppedClock();
    runtime.SetPlatform(platform);
    Rgba colour = Red;
    RenderDevice::AddFrameDrawer([&colour](RenderDevice& r) { r.Clear(colour); });
    const auto quietMs = static_cast<int64_t>(FramePacing::QuietSecondsBeforeIdle * 1000);
    // The loop includes quietMs itself, so the simulated time goes past the quiet spell and does
    // not stop short of it.
    for (int64_t t = 0; t <= quietMs; t += 16) runtime.Step(16);
    ASSERT_TRUE(FramePacing::IsIdle());
    // The game changes between two idle-rate frames: the window has not drawn it yet.
    runtime.Step(16);
    colour = Green;
    const uint64_t drawn = renderer->drawnFrames();
    // The drawer would now paint green, but this step falls between two idle-rate frames, so the
    // window keeps its red picture.
    runtime.Step(16);
    ASSERT_EQ(renderer->drawnFrames(), drawn) << "an idle window skips the frame";
    EXPECT_EQ(Shoot().At(100, 100), Red) << "a plain screenshot shows the last drawn frame";
    const fs::path file = _root / "captured.png";
    // CaptureFrame has to produce the current state even though the pacing skipped it, which is
    // the difference from the plain screenshot above.
    ASSERT_TRUE(CaptureFrame(*renderer, file.string()));
    EXPECT_EQ(Image::Load(file).At(100, 100), Green);
    runtime.SetPlatform(nullptr);
    FramePacing::Reset();
}

// Zeroing the event first leaves the unnamed fields at 0. The which value tells a real mouse from
// the copies SDL makes of touches, marked SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL marks the key-down events sent while a key is held with repeat, which is how a held key is
// told from a new press.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Turns an event into one line with just the fields that its type uses, so the expected results
// can be written as plain strings and a mismatch is easy to read.
std::string Describe(const InputEvent& e) {
    std::ostringstream out;
    out << InputEventTypeName(e.type);
    if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerUp ||
        e.type == InputEventType::PointerMove) {
        out << " #" << e.pointerId << " " << e.x << "," << e.y;
    }
    if (e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) out << " " << e.key;
    return out.str();
}

TEST_F(SdlWindow, SdlEventsBecomeInput) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    // Fingers get the lowest free number: 77 becomes 1 and 99 becomes 2, and once 77 is lifted, 55
    // takes 1 again. A motion from a finger that never went down is ignored. In the 200 by 300
    // window, 0.5 and 0.5 become 100 and 150. A repeated escape still gives a KeyDown but no
    // second Back, so holding it goes back once.
    const std::vector<Case> cases = {
        {"left mouse button",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41)},
         {"PointerDown #0 30,40", "PointerUp #0 31,41"}},
        {"other buttons and mouse copies of touches are not pointers",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)},
         {}},
        {"fingers are pointers 1.. in window pixels",
         {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 99, 0.0f, 1.0f),
          Finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f), Finger(SDL_FINGERUP, 77, 0.25f, 0.5f),
          Finger(SDL_FINGERDOWN, 55, 1.0f, 0.0f), Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f)},
         {"PointerDown #1 100,150", "PointerDown #2 0,300", "PointerMove #1 50,150", "PointerUp #1 50,150",
          "PointerDown #1 200,0"}},
        {"escape is back, once per press",
         {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, true), Key(SDL_KEYUP, SDLK_ESCAPE)},
         {"Back", "KeyDown 27", "KeyDown 27", "KeyUp 27"}},
        {"focus",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"FocusLost", "FocusGained"}},
    };
    platform->PollInput(); // whatever the window itself reported on opening
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop copies each event because SDL_PushEvent takes a pointer to non-const and the
        // table is const.
        for (auto e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        platform->PollInput();
        std::vector<std::string> got;
        for (const auto& e : InputEvents::Frame()) got.push_back(Describe(e));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SdlWindow, ClosingTheWindowRequestsQuit) {
    // Clears out what the window reported on opening, and shows that none of it counts as a
    // request to quit.
    platform->PollInput();
    EXPECT_FALSE(Runtime::Instance().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    platform->PollInput();
    // Polling alone is enough; the runtime has neither this platform set nor a step taken.
    EXPECT_TRUE(Runtime::Instance().QuitRequested());
}

} // namespace
