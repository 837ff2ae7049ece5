// Sprites on the render device: what the headless device records for masked,
// filled, sliced, turned and flipped images, atlas sheets and their errors, atlas
// release, run-time PNG sprites, and one software-rendered frame that shows a
// masked image is cropped rather than squashed.
#include "engine/assets/AssetSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Assets held in memory, as an archive would serve them.
class MemorySource final : public IAssetSource {
public:
    // A test may add or replace entries after the registry has been given this source, because
    // every read looks the path up afresh. The transparent comparator lets a string_view be looked
    // up without building a string first.
    std::map<std::string, std::string, std::less<>> files;

    // Hands back a copy of the bytes. A missing path gives nullopt and fills `error` only when the
    // caller passed one; on success `error` is left as it was.
    std::optional<std::string> ReadBytes(std::string_view path, std::string* error) override {
        auto it = files.find(path);
        if (it != files.end()) return it->second;
        if (error) *error = "no entry " + std::string(path);
        return std::nullopt;
    }
    bool Exists(std::string_view path) override { return files.find(path) != files.end(); }
    std::vector<std::string> List(std::string_view) override { return {}; }
    std::string Describe(std::string_view path) const override { return "memory:" + std::string(path); }
};

// PNG bytes of a w x h image whose pixels come from `color(x, y)`.
template <typename F>
std::string MakePng(int w, int h, F color) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on machines of either byte order, which
    // is what the four writes per pixel below rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the surface's pitch, not by w * 4, since SDL may pad a row.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const Rgba c = color(x, y);
            row[x * 4] = c.r, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.b, row[x * 4 + 3] = c.a;
        }
    }
    // The whole PNG has to fit in these 64 KiB, because a memory stream of SDL cannot grow. That
    // is ample for images of a few pixels; a test that wants a large picture must raise it.
    std::string buffer(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    {
        SdlAllocationScope scope;
        // The last argument 0 leaves the stream open. Its position is still needed afterwards to
        // learn how many bytes were written.
        IMG_SavePNG_RW(surface, rw, 0);
    }
    // The writer started at 0, so the stream position is the length of the PNG. Without the cut
    // the bytes would carry the zero filling up to 65536.
    buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    std::string bytes = std::move(buffer);
    SDL_FreeSurface(surface);
    return bytes;
}

// Rects from proportional crops carry float rounding.
testing::AssertionResult Near(const ScreenRect& a, const ScreenRect& b) {
    const float e = 1e-3f;
    // The tolerance is absolute, a thousandth of a pixel on each of the four numbers. A NaN on
    // either side makes its comparison false and so counts as a difference.
    if (std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.w - b.w) < e && std::fabs(a.h - b.h) < e)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "{" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << "} is not {" << b.x
                                       << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}

constexpr Rgba Red{255, 0, 0, 255};
constexpr Rgba Blue{0, 0, 255, 255};

// The sprite registry, the runtime and the log are shared by the whole process, so SetUp empties
// and sets them for each test and TearDown puts them back. The device that records the draws
// belongs to the test itself and is separate from the current render device.
class SpriteRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        // The height of 960 is what turns y-up screen rects into the y-down window rects the tests
        // expect: a rect from y 0 to y 100 has its top at 960 - 100 = 860. Any other kind of
        // current device is left alone, as the cast then gives null.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        Log::SetStderrEnabled(false);
        // Only errors and worse are kept, so a test can demand that there were none or search
        // their text. The listener holds `this` and must therefore be removed before the fixture
        // goes.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        SpriteRegistry::Clear();
        // Only the sheet is stored, not the Art.png it names. The sheet gives the texture's size,
        // and with that the tests get real sprites and no errors from the headless device.
        source = std::make_shared<MemorySource>();
        SpriteRegistry::SetSource(source);
        // One 100x100 sprite at the right of a 200x100 texture, so region offsets show.
        source->files["Atlases/Art.json"] = R"({"texture": "Art.png", "size": [200, 100], "sprites": [
            {"name": "Box", "x": 100, "y": 0, "w": 100, "h": 100},
            {"name": "Frame", "x": 0, "y": 0, "w": 30, "h": 30, "border": [4, 6, 8, 2]}]})";
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        device.SetRecording(true);
    }
    void TearDown() override {
        // The scene is shut down first, while the platform, the sprite source and the log listener
        // are still in place for anything that runs on the way out.
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        SpriteRegistry::Clear();
        SpriteRegistry::SetSource(nullptr);
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // A rect at a screen position (y up, bottom-left corner) under `parent`.
    RectTransform* Widget(const std::string& name, const Rect& screen, RectTransform* parent = nullptr) {
        // With anchors and pivot at zero, the anchored position is the offset from the parent's
        // bottom-left corner. Subtracting the parent's screen position therefore puts the widget
        // at the same screen place under any parent: an image at (0, 0) below a mask at (200, 200)
        // gets (-200, -200). The parent must already be placed, since its screen rect is read
        // here.
        RectTransform* rect = RectTransform::Create(name, parent ? parent : canvas);
        const Vector2 origin = parent ? parent->GetScreenRect().position() : Vector2::zero();
        rect->SetAnchors(Vector2::zero(), Vector2::zero());
        rect->SetPivot(Vector2::zero());
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position() - origin);
        return rect;
    }

    // Draws one whole UI frame and returns the device's own list, not a copy. The next BeginFrame
    // empties that list, so take out any value that must outlive the frame.
    const DrawList& DrawUi() {
        device.BeginFrame();
        UiRenderer::DrawAll(device);
        return device.Commands();
    }

    // A placeholder is known by its first command, a filled rect in the colour derived from the
    // sprite's name. Later commands are not looked at, and an empty list counts as no placeholder.
    static bool IsPlaceholderOf(const DrawList& list, const std::string& name) {
        return !list.empty() && list[0].kind == DrawCommand::Kind::FillRect &&
               list[0].color == Placeholder::NameColor(name);
    }

    // Adds up the triangles, each three vertices in a row, as half the absolute cross product, so
    // the winding does not matter. The triangle (0, 910), (50, 910), (50, 960) gives 50 * 50 / 2 =
    // 1250. Overlapping triangles count twice and so show up as too much area.
    static float Area(const DrawCommand& geometry) {
        float area = 0;
        // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty
        // list.
        for (size_t i = 0; i + 2 < geometry.vertices.size(); i += 3) {
            const ScreenPoint a = geometry.vertices[i].position, b = geometry.vertices[i + 1].position,
                              c = geometry.vertices[i + 2].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }

    // Shared with the registry, which is why tests can slip in further sheets through this
    // pointer.
    std::shared_ptr<MemorySource> source;
    HeadlessRenderer device;
    RectTransform* canvas = nullptr;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

// Mask rects x image rect x fill -> what is drawn. Screen rects are y up; the expected
// rects are window pixels (y down, 960 high) and texture pixels.
TEST_F(SpriteRenderTest, MasksAndFillsCropSourceAndDestinationTogether) {
    struct Case {
        const char* what;
        // Each rect is in screen coordinates like the image's, not relative to the mask around it;
        // Widget does the conversion.
        std::vector<Rect> masks; // outermost first, each a parent of the next
        Image::FillMethod method;
        float amount;
        int origin;
        std::optional<ScreenRect> dest; // none: nothing drawn
        ScreenRect source;
    };
    const Rect image(0, 0, 100, 100);
    // The fill and the masks are intersected, and the source is cut by the same share. In "half
    // from the right, masked" the fill keeps x 50 to 100 and the mask 0 to 75, leaving 50 to 75;
    // the sprite starts at 100 in its texture, so the source starts at 150. In "a fifth from the
    // top, masked above" the fill keeps y 80 to 100 and the mask 0 to 90, leaving 80 to 90: window
    // y 960 - 90 = 870 and source y 100 - 90 = 10.
    const Case cases[] = {
        {"unmasked", {}, Image::FillMethod::Horizontal, 1, 0, ScreenRect{0, 860, 100, 100}, {100, 0, 100, 100}},
        {"mask keeps the left half", {Rect(0, 0, 50, 100)}, Image::FillMethod::Horizontal, 1, 0,
         ScreenRect{0, 860, 50, 100}, {100, 0, 50, 100}},
        {"mask keeps the top half", {Rect(0, 50, 100, 100)}, Image::FillMethod::Horizontal, 1, 0,
         ScreenRect{0, 860, 100, 50}, {100, 0, 100, 50}},
        {"wholly outside its mask", {Rect(200, 200, 50, 50)}, Image::FillMethod::Horizontal, 1, 0, std::nullopt, {}},
        {"a quarter from the left", {}, Image::FillMethod::Horizontal, 0.25f, 0, ScreenRect{0, 860, 25, 100},
         {100, 0, 25, 100}},
        {"half from the right, masked", {Rect(0, 0, 75, 100)}, Image::FillMethod::Horizontal, 0.5f, 1,
         ScreenRect{50, 860, 25, 100}, {150, 0, 25, 100}},
        {"half from the bottom", {}, Image::FillMethod::Vertical, 0.5f, 0, ScreenRect{0, 910, 100, 50},
         {100, 50, 100, 50}},
        {"a fifth from the top, masked above", {Rect(0, 0, 100, 90)}, Image::FillMethod::Vertical, 0.2f, 1,
         ScreenRect{0, 870, 100, 10}, {100, 10, 100, 10}},
        {"nested masks intersect", {Rect(0, 0, 60, 100), Rect(40, 0, 100, 100)}, Image::FillMethod::Horizontal, 1, 0,
         ScreenRect{40, 860, 20, 100}, {140, 0, 20, 100}},
        {"nested masks apart", {Rect(0, 0, 30, 100), Rect(60, 0, 40, 100)}, Image::FillMethod::Horizontal, 1, 0,
         std::nullopt, {}},
        {"nothing filled", {}, Image::FillMethod::Vertical, 0, 0, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* parent = nullptr;
        // Remembers the outermost mask, because destroying that one takes the inner masks and the
        // image with it. Without masks it stays null and the image itself is destroyed.
        RectTransform* root = nullptr;
        for (const Rect& m : c.masks) {
            parent = Widget("Mask", m, parent);
            parent->gameObject()->AddComponent<RectMask2D>();
            if (!root) root = parent;
        }
        RectTransform* rect = Widget("Image", image, parent);
        auto* img = rect->gameObject()->AddComponent<Image>();
        img->SetSprite("Atlases/Art:Box");
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(c.method);
        img->SetFillAmount(c.amount);
        img->SetFillOrigin(c.origin);
        const DrawList& list = DrawUi();
        // A fully cut image must leave no command at all, not one with an empty rect.
        if (!c.dest) {
            EXPECT_TRUE(list.empty());
        } else {
            // One command is expected however many masks apply: the cropping shows in its rect and
            // source.
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].kind, DrawCommand::Kind::Sprite);
            EXPECT_EQ(list[0].text, "Atlases/Art:Box");
            EXPECT_TRUE(Near(list[0].rect, *c.dest));
            EXPECT_TRUE(Near(list[0].source, c.source));
        }
        // Removed at once rather than at the end of a frame, since no frame is stepped here and
        // the next case would otherwise draw this image too.
        Object::DestroyImmediate(root ? root->gameObject() : rect->gameObject());
    }
    // gtest evaluates the streamed message only when the check fails, so front() is not reached
    // while the list is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Radial fills are triangles covering exactly the swept part of the rect, cut by masks.
TEST_F(SpriteRenderTest, RadialFillsSweepAWedgeOfTheRect) {
    struct Case {
        Image::FillMethod method;
        float amount;
        int origin;
        bool clockwise;
        std::optional<Rect> mask;
        float area;
        ScreenRect bounds; // every vertex lies inside (window pixels)
    };
    // The areas can be counted in eighths. About the centre of a 100x100 rect, each 45 degrees
    // from the middle of a side covers a triangle of 50 * 50 / 2 = 1250. A fill of 0.25 is two of
    // them, 2500, and 0.625 is five, 6250. Radial180 turns about the middle of an edge, so half of
    // it is a 50x100 half of the rect, 5000.
    const Case cases[] = {
        // Clockwise on screen from the bottom: the bottom-left quarter.
        {Image::FillMethod::Radial360, 0.25f, 0, true, std::nullopt, 2500, {0, 910, 50, 50}},
        {Image::FillMethod::Radial360, 0.25f, 0, false, std::nullopt, 2500, {50, 910, 50, 50}},
        {Image::FillMethod::Radial360, 0.625f, 2, true, std::nullopt, 6250, {0, 860, 100, 100}},
        // About the bottom-left corner, half of 90 degrees: the triangle above the diagonal.
        {Image::FillMethod::Radial90, 0.5f, 0, true, std::nullopt, 5000, {0, 860, 100, 100}},
        {Image::FillMethod::Radial180, 0.5f, 0, true, std::nullopt, 5000, {0, 860, 50, 100}},
        // Three quarters, masked to the right half: the right half's upper and lower quarters.
        {Image::FillMethod::Radial360, 0.75f, 0, true, Rect(50, 0, 50, 100), 2500, {50, 860, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << c.amount << " origin " << c.origin);
        RectTransform* parent = nullptr;
        if (c.mask) {
            parent = Widget("Mask", *c.mask);
            parent->gameObject()->AddComponent<RectMask2D>();
        }
        RectTransform* rect = Widget("Image", Rect(0, 0, 100, 100), parent);
        auto* img = rect->gameObject()->AddComponent<Image>();
        img->SetSprite("Atlases/Art:Box");
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(c.method);
        img->SetFillAmount(c.amount);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        const DrawList& list = DrawUi();
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(list[0].kind, DrawCommand::Kind::Geometry);
        // Area and bounds work as a pair. For the first case, an area of 2500 whose vertices all
        // lie in a 50x50 box means the box is filled; either check alone would let a wrong wedge
        // through.
        EXPECT_NEAR(Area(list[0]), c.area, 0.5f);
        for (const DrawVertex& v : list[0].vertices) {
            EXPECT_GE(v.position.x, c.bounds.x - 0.01f);
            EXPECT_LE(v.position.x, c.bounds.x + c.bounds.w + 0.01f);
            EXPECT_GE(v.position.y, c.bounds.y - 0.01f);
            EXPECT_LE(v.position.y, c.bounds.y + c.bounds.h + 0.01f);
            // Texture pixels follow the position: the sprite sits at x 100 of its texture.
            EXPECT_NEAR(v.uv.x, 100 + v.position.x, 0.01f);
            // The top of the rect at window y 860 is row 0 of the sprite, so a vertex at 910 reads
            // row 50. The coordinates are texture pixels here, not fractions from 0 to 1.
            EXPECT_NEAR(v.uv.y, v.position.y - 860, 0.01f);
        }
        Object::DestroyImmediate((parent ? parent : rect)->gameObject());
    }
}

TEST_F(SpriteRenderTest, TurnedAndFlippedSpritesPutTheirCornersWhereExpected) {
    SpriteDraw draw;
    draw.sprite = "Atlases/Art:Box";
    draw.dest = {100, 100, 100, 50};
    draw.rotation = 90;
    draw.flipX = true;
    device.DrawSprite(draw);
    ASSERT_EQ(device.Commands().size(), 1u);
    const DrawCommand& cmd = device.Commands()[0];
    EXPECT_EQ(cmd.rect, draw.dest) << "a turned sprite keeps its box; the device turns it";
    // No pivot was set, so this is the centre of the box: 100 + 100 / 2 and 100 + 50 / 2.
    EXPECT_EQ(cmd.pivot, (ScreenPoint{150, 125}));
    // The flip comes first, then the clockwise turn about the pivot. The source's top left is
    // flipped to the box's top right, (50, -25) from the pivot. With y down, 90 degrees takes (x,
    // y) to (-y, x), so it becomes (25, 50) and lands at (175, 175).
    const auto corners = SpriteGeometry::Corners(cmd);
    // Source corners: top left, top right, bottom right, bottom left.
    const ScreenPoint expected[4] = {{175, 175}, {175, 75}, {125, 75}, {125, 175}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << i;
    }

    // Flipped on both axes about a corner pivot, not turned: the source's top left lands bottom right.
    device.BeginFrame();
    draw.rotation = 0;
    // flipX is still set from the first draw, so both flips apply now.
    draw.flipY = true;
    draw.pivot = {0, 0};
    device.DrawSprite(draw);
    const auto flipped = SpriteGeometry::Corners(device.Commands().at(0));
    // Flips mirror the picture within its box and do not move the box, even with the pivot at a
    // corner: the corners remain those of 100 to 200 by 100 to 150.
    EXPECT_EQ(flipped[0], (ScreenPoint{200, 150}));
    EXPECT_EQ(flipped[2], (ScreenPoint{100, 100}));

    // A turned sprite is clipped by the scissor when its turned box reaches the clip, else dropped.
    draw.rotation = 45;
    device.BeginFrame();
    device.PushClip({0, 0, 110, 110});
    device.DrawSprite(draw);
    device.PopClip();
    ASSERT_EQ(device.Commands().size(), 1u);
    EXPECT_TRUE(device.Commands()[0].clipped);
    // A tilted rect cannot be cut to an upright clip by shrinking its rect and source, as the
    // masked images are. The command keeps its full rect and the `clipped` mark leaves the cutting
    // to the scissor.
    EXPECT_EQ(device.Commands()[0].rect, draw.dest);
    device.BeginFrame();
    device.PushClip({0, 0, 90, 90});
    draw.pivot = {0.5f, 0.5f};
    // About its centre (150, 125) the box turned by 45 degrees reaches (50 + 25) * 0.707, about
    // 53, to each side. It starts near x 97, beyond the clip's edge at 90, so nothing is recorded,
    // although in y it starts near 72 and would overlap.
    device.DrawSprite(draw);
    device.PopClip();
    EXPECT_TRUE(device.Commands().empty());
}

// The 30x30 "Frame" has borders left 4, bottom 6, right 8, top 2.
TEST_F(SpriteRenderTest, NineSliceKeepsItsBordersAtEverySize) {
    struct Case {
        ScreenPoint size;
        size_t pieces;
        float scaleX; // borders shrink evenly when the rect is smaller than they are
        float scaleY;
    };
    // The 6x4 rect is smaller than the borders, which need 4 + 8 = 12 across and 2 + 6 = 8 down.
    // They shrink by 6 / 12 and 4 / 8, both 0.5, and fill the rect by themselves. No room is left
    // for edges or a middle, so only the four corners are drawn.
    const Case cases[] = {{{120, 80}, 9, 1, 1}, {{30, 30}, 9, 1, 1}, {{6, 4}, 4, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        device.BeginFrame();
        SpriteDraw draw;
        draw.sprite = "Atlases/Art:Frame";
        draw.dest = {10, 20, c.size.x, c.size.y};
        draw.sliced = true;
        device.DrawSprite(draw);
        const DrawList& list = device.Commands();
        // The order matters to the checks below: pieces come from the top left to the bottom
        // right, with the middle as number 4 of a full set of nine.
        ASSERT_EQ(list.size(), c.pieces);
        float area = 0;
        for (const auto& p : list) area += p.rect.w * p.rect.h;
        EXPECT_NEAR(area, c.size.x * c.size.y, 1e-3f) << "the pieces tile the rect";
        // Top left corner: the left and top borders, at the top left of the source.
        EXPECT_EQ(list.front().rect, (ScreenRect{10, 20, 4 * c.scaleX, 2 * c.scaleY}));
        // The source corner stays 4x2 even when it is drawn at 2x1 in the smallest case, so a
        // shrunken border is scaled and not cut.
        EXPECT_EQ(list.front().source, (ScreenRect{0, 0, 4, 2}));
        // Bottom right corner: the right and bottom borders.
        EXPECT_EQ(list.back().rect,
                  (ScreenRect{10 + c.size.x - 8 * c.scaleX, 20 + c.size.y - 6 * c.scaleY, 8 * c.scaleX, 6 * c.scaleY}));
        // The corner starts at 30 - 8 = 22 and 30 - 6 = 24, counted from the top left of the
        // sprite.
        EXPECT_EQ(list.back().source, (ScreenRect{22, 24, 8, 6}));
        if (c.pieces == 9) {
            EXPECT_EQ(list[4].rect, (ScreenRect{14, 22, c.size.x - 12, c.size.y - 8})) << "the middle stretches";
            // What the borders leave of the 30x30 sprite: 30 - 4 - 8 = 18 wide and 30 - 2 - 6 = 22
            // high. In the 120x80 rect it is stretched to 108x72.
            EXPECT_EQ(list[4].source, (ScreenRect{4, 2, 18, 22}));
        }
    }
}

TEST_F(SpriteRenderTest, BadSheetsNameTheFileAndSpriteAndDrawPlaceholders) {
    struct Case {
        const char* what;
        const char* sheet;
        const char* sprite;
        std::vector<std::string> mentions;
    };
    // None of the sheets' t.png files exists. That counts as the error only in the last case,
    // where the sheet gives no size; with a size the first two get as far as their sprites. The
    // region case fails because 40 + 32 = 72 goes past the width of 64.
    const Case cases[] = {
        {"unknown sprite", R"({"texture": "t.png", "size": [64, 64], "sprites": []})", "Gem",
         {"Atlases/Bad.json", "'Gem'"}},
        {"region outside the texture",
         R"({"texture": "t.png", "size": [64, 64], "sprites": [{"name": "Gem", "x": 40, "y": 0, "w": 32, "h": 32}]})",
         "Gem", {"Atlases/Bad.json", "'Gem'", "outside the 64x64 texture"}},
        {"bad JSON", R"({"texture": "t.png", "sprites": [ )", "Gem", {"Atlases/Bad.json", "bad JSON", "'Gem'"}},
        {"texture missing", R"({"texture": "t.png", "sprites": []})", "Gem", {"Atlases/Bad.json", "t.png", "'Gem'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same sheet path, so the registry has to forget the last sheet before
        // the new text is stored, and the old errors must not satisfy this case's search.
        SpriteRegistry::Clear();
        errors.clear();
        source->files["Atlases/Bad.json"] = c.sheet;
        const std::string name = std::string("Atlases/Bad:") + c.sprite;
        device.BeginFrame();
        device.DrawSprite(name, {0, 0, 100, 100});
        EXPECT_TRUE(IsPlaceholderOf(device.Commands(), name));
        EXPECT_FALSE(SpriteRegistry::Find(name));
        // The wanted words may be spread over several log lines, so the lines are joined before
        // the search.
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        for (const auto& m : c.mentions) EXPECT_NE(all.find(m), std::string::npos) << m << " in:\n" << all;
        // Reported once, not every frame.
        const size_t count = errors.size();
        device.DrawSprite(name, {0, 0, 100, 100});
        EXPECT_EQ(errors.size(), count);
    }
}

TEST_F(SpriteRenderTest, ReleasingAnAtlasTurnsItsSpritesIntoPlaceholders) {
    RectTransform* rect = Widget("Image", Rect(0, 0, 100, 100));
    rect->gameObject()->AddComponent<Image>()->SetSprite("Atlases/Art:Box");
    ASSERT_EQ(DrawUi().size(), 1u);
    // Copied out because the next DrawUi refills the list this command lives in.
    const uint64_t texture = device.Commands()[0].texture;
    ASSERT_NE(SpriteRegistry::Texture(texture), nullptr);
    EXPECT_EQ(Image::SpriteSize("Atlases/Art:Box"), (Vector2{100, 100}));

    SpriteRegistry::ReleaseAtlas("Atlases/Art");
    EXPECT_EQ(SpriteRegistry::Texture(texture), nullptr) << "the texture goes with its atlas";
    // The sheet is still in the source and could be read again. Drawing must not do that by
    // itself; only the explicit load and bind further down bring the sprite back.
    EXPECT_TRUE(IsPlaceholderOf(DrawUi(), "Atlases/Art:Box")) << "not reloaded behind the releaser's back";
    EXPECT_EQ(Image::SpriteSize("Atlases/Art:Box"), Image::DefaultSpriteSize);

    SpriteRegistry::BindAtlas(SpriteRegistry::LoadAtlas("Atlases/Art"));
    const DrawList& again = DrawUi();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].kind, DrawCommand::Kind::Sprite);
    // Since the number is not used again, code that still holds the old one cannot pick up the new
    // texture by mistake.
    EXPECT_NE(again[0].texture, texture) << "a new texture, never the released one";
}

TEST_F(SpriteRenderTest, AtlasesBindLateThroughTheRequestHandler) {
    std::vector<std::string> asked;
    SpriteRegistry::AtlasDelivery later;
    // The handler only notes the tag and keeps the delivery for later, so both draws below happen
    // while the atlas is pending.
    SpriteRegistry::SetAtlasRequestHandler([&](const std::string& tag, SpriteRegistry::AtlasDelivery deliver) {
        asked.push_back(tag);
        later = std::move(deliver);
    });
    device.DrawSprite("Icons:Box", {0, 0, 10, 10});
    device.DrawSprite("Icons:Box", {0, 0, 10, 10});
    EXPECT_EQ(asked, (std::vector<std::string>{"Icons"})) << "asked once while pending";
    EXPECT_TRUE(IsPlaceholderOf(device.Commands(), "Icons:Box"));
    // The atlas delivered comes from another path than its tag. Its sprites then answer under the
    // tag that was asked for, so "Icons:Box" gets the region of Art's Box.
    later(SpriteRegistry::LoadAtlas("Atlases/Art"));
    ASSERT_TRUE(SpriteRegistry::Find("Icons:Box"));
    EXPECT_EQ(SpriteRegistry::Find("Icons:Box")->rect, (ScreenRect{100, 0, 100, 100}));
    EXPECT_TRUE(SpriteRegistry::Find("Box")) << "a bound atlas answers plain names too";
}

TEST_F(SpriteRenderTest, PngBytesBecomeSpritesWithReadablePixels) {
    // Red tells the columns apart (0, 100, 200) and alpha the rows (255, 254), so swapped axes or
    // mixed-up channels would show.
    const std::string png = MakePng(3, 2, [](int x, int y) { return Rgba{static_cast<uint8_t>(x * 100), 0, 0, static_cast<uint8_t>(255 - y)}; });
    ASSERT_TRUE(SpriteRegistry::AddSpriteFromPng("News/Picture", png));
    EXPECT_EQ(SpriteRegistry::SizeOf("News/Picture"), (ScreenPoint{3, 2}));
    const auto pixels = SpriteRegistry::Pixels("News/Picture");
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->rgba->size(), 3u * 2u * 4u);
    // The pixels are packed without row padding, so pixel (2, 1) starts at byte (1 * 3 + 2) * 4 =
    // 20. The cast keeps a value such as 200 from reading as negative where char is signed.
    const auto at = [&](int x, int y) { return static_cast<uint8_t>((*pixels->rgba)[(y * 3 + x) * 4]); };
    EXPECT_EQ(at(2, 1), 200);
    // The colours are not multiplied by alpha: in this row red stays 200 beside an alpha of 254,
    // where multiplying would give 199.
    EXPECT_EQ(static_cast<uint8_t>((*pixels->rgba)[(1 * 3 + 0) * 4 + 3]), 254);

    // Too large (by its header, before decoding) and not a PNG at all.
    std::string huge = png;
    // A PNG keeps its width in bytes 16 to 19, highest byte first: 0x13 * 256 + 0x88 = 4864 + 136
    // = 5000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88); // 5000 wide
    std::string error;
    EXPECT_FALSE(SpriteRegistry::AddSpriteFromPng("News/Huge", huge, &error));
    EXPECT_NE(error.find("4096"), std::string::npos) << error;
    EXPECT_FALSE(SpriteRegistry::AddSpriteFromPng("News/Junk", "not a png", &error));
    EXPECT_NE(error.find("'News/Junk'"), std::string::npos) << error;
    EXPECT_FALSE(SpriteRegistry::Find("News/Huge"));
}

// A software renderer on a plain surface: no window needed.
TEST_F(SpriteRenderTest, AMaskedImageIsCroppedNotSquashedOnScreen) {
    // Left half red, right half blue.
    ASSERT_TRUE(SpriteRegistry::AddSpriteFromPng("Halves", MakePng(20, 10, [](int x, int) { return x < 10 ? Red : Blue; })));
    // Five times the 20x10 image each way, so target column x shows source column x / 5 and the
    // colours change at x 50.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    if (!software) {
        // The skip below returns from the test, so the surface is freed here first.
        SDL_FreeSurface(target);
        GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    }
    {
        // The block ends the renderer's life before the surface it draws into is freed.
        SdlRenderer renderer(software, "");
        renderer.BeginFrame();
        renderer.Clear(Rgba::Black());
        SpriteDraw draw;
        draw.sprite = "Halves";
        draw.dest = {0, 0, 100, 50};
        // The clip covers just the red half. Cropped, x 45 shows source column 9, which is red;
        // squeezed into 50 pixels, the blue half would begin at x 25.
        draw.clip = ScreenRect{0, 0, 50, 50};
        renderer.DrawSprite(draw);
        // Drawing may be queued until the frame is presented, so the surface is read only after
        // this call.
        renderer.Present();
        // Reads the surface directly. Alpha is set to 255 so that only the colour is compared.
        auto pixel = [&](int x, int y) {
            const auto* p = static_cast<const uint8_t*>(target->pixels) + y * target->pitch + x * 4;
            return Rgba{p[0], p[1], p[2], 255};
        };
        EXPECT_EQ(pixel(10, 25), Red);
        EXPECT_EQ(pixel(45, 25), Red) << "squashed into the clip, the blue half would show here";
        EXPECT_EQ(pixel(75, 25), Rgba::Black()) << "outside the clip";
        renderer.Release();
    }
    SDL_FreeSurface(target);
}

} // namespace
