#pragma once
// The drawing interface. Each frame the platform begins a frame, lets the
// registered frame drawers fill the draw list, and presents it. The draw list
// of the last presented frame is kept, so a screenshot can be taken at any time.
// Coordinates are window pixels, origin top left, y down.
//
// A clip stack applies to every draw: PushClip intersects with the clip already
// in force, so clips compose down a hierarchy. Sprites are cut to the clip with
// their source cropped in proportion (never squashed); text and shapes are cut
// by the device's scissor.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // 0xRRGGBB, opaque.
    static constexpr Rgba Hex(uint32_t rgb) {
        return Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
    }
    static constexpr Rgba White() { return Rgba{255, 255, 255, 255}; }
    static constexpr Rgba Black() { return Rgba{0, 0, 0, 255}; }
    // Component-wise product, as a tint applies to a colour.
    constexpr Rgba Modulate(Rgba tint) const {
        return Rgba{Mul(r, tint.r), Mul(g, tint.g), Mul(b, tint.b), Mul(a, tint.a)};
    }
    // The same colour with its alpha scaled by `alpha` (clamped to 0..1).
    constexpr Rgba Faded(float alpha) const {
        const float k = alpha < 0 ? 0.0f : (alpha > 1 ? 1.0f : alpha);
        return Rgba{r, g, b, static_cast<uint8_t>(static_cast<float>(a) * k + 0.5f)};
    }
    friend bool operator==(const Rgba&, const Rgba&) = default;

private:
    static constexpr uint8_t Mul(uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); }
};

struct ScreenPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

enum class TextAlign { Left, Center, Right };

// The overlap of two rects; none when they do not overlap (touching edges do not).
std::optional<ScreenRect> IntersectRects(const ScreenRect& a, const ScreenRect& b);

// Nine-slice borders in sprite pixels.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// How much of a sprite shows. Horizontal: origin 0 reveals from the left, 1 from the right.
// Vertical: 0 from the bottom, 1 from the top. Radial360 sweeps about the centre starting at
// the bottom (origin 0), right (1), top (2) or left (3); Radial180 about the middle of the
// bottom, left, top or right edge; Radial90 about the bottom-left, top-left, top-right or
// bottom-right corner. Radial fills sweep clockwise on screen unless told otherwise.
enum class SpriteFill { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Everything one sprite draw needs. All rects are window pixels except `source`.
struct SpriteDraw {
    // A name the sprite registry knows ("Sprites/Ember", "Atlases/Icons:Gem"); the caller keeps
    // it alive during the call. Empty: a plain rectangle of the tint.
    std::string_view sprite;
    // Where the whole sprite goes, before rotation.
    ScreenRect dest;
    // Texture pixels (y down from the texture's top left); none: the sprite's own region.
    std::optional<ScreenRect> source;
    // Cut to this too (on top of the device clip).
    std::optional<ScreenRect> clip;
    // Degrees, clockwise on screen, about `pivot` (0..1 of dest from its top left corner).
    float rotation = 0;
    ScreenPoint pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    // Nine-slice: corners keep their size, edges stretch one way, the middle both. The borders
    // are the sprite's own unless `border` is given.
    bool sliced = false;
    std::optional<SpriteBorder> border;
    SpriteFill fill = SpriteFill::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Rgba tint = Rgba::White();
    float alpha = 1;
};

// A corner of a textured triangle: a window position and texture pixels.
struct DrawVertex {
    ScreenPoint position;
    ScreenPoint uv;
    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// One recorded draw call.
struct DrawCommand {
    enum class Kind { Clear, FillRect, RectOutline, Text, Sprite, Geometry };
    Kind kind = Kind::Clear;
    ScreenRect rect;
    Rgba color;
    float cornerRadius = 0;
    float thickness = 1;
    // Text: at a point (`rect.x` is the alignment's anchor, `rect.y` the top of the first line),
    // or aligned in `rect` and centred vertically. Lines split at '\n'.
    bool atPoint = false;
    std::string text;
    float sizePx = 0;
    TextAlign align = TextAlign::Left;
    bool bold = false;
    // Text: the font's registry name (empty: the default font).
    std::string font;
    // Sprite and Geometry: `text` is the sprite name, `color` the tint, `texture` the
    // registry's texture id (0 for an untextured Geometry, drawn in `color`).
    float alpha = 1;
    uint64_t texture = 0;
    // Sprite: the texture pixels drawn into `rect`, which is turned `rotation` degrees clockwise
    // about `pivot` (window pixels) after flipping.
    ScreenRect source;
    float rotation = 0;
    ScreenPoint pivot;
    bool flipX = false;
    bool flipY = false;
    // Geometry: triangles, three vertices each.
    std::vector<DrawVertex> vertices;
    // The clip in force (window pixels) when `clipped`.
    bool clipped = false;
    ScreenRect clip;
    // The instance id of the object that drew it (0: none named one; see DrawSourceScope).
    int64_t sourceId = 0;
    // Part of a sprite drawn as its generated placeholder: that sprite's name (empty otherwise).
    std::string placeholder;
};

using DrawList = std::vector<DrawCommand>;

class RenderDevice {
public:
    using FrameDrawer = std::function<void(RenderDevice&)>;

    virtual ~RenderDevice() = default;

    // The renderer frames are drawn with; the headless one unless a window set another.
    static RenderDevice& Current();
    // Null restores the headless renderer.
    static void SetCurrent(std::shared_ptr<RenderDevice> renderer);

    // Drawers run every rendered frame, lowest order first (equal orders in
    // the order they were added). Answers an id for RemoveFrameDrawer.
    static int AddFrameDrawer(FrameDrawer drawer, int order = 0);
    static void RemoveFrameDrawer(int id);
    static void ClearFrameDrawers();
    // Begins a frame on `renderer`, runs the drawers and presents.
    static void DrawFrame(RenderDevice& renderer);

    virtual bool IsHeadless() const = 0;
    // The drawing area in pixels.
    virtual ScreenPoint OutputSize() const = 0;

    virtual void BeginFrame() = 0;
    virtual void Clear(Rgba color) = 0;
    virtual void FillRect(const ScreenRect& rect, Rgba color, float cornerRadius = 0) = 0;
    virtual void DrawRectOutline(const ScreenRect& rect, Rgba color, float thickness = 1, float cornerRadius = 0) = 0;
    virtual void DrawText(std::string_view text, ScreenPoint position, float sizePx, Rgba color,
                          TextAlign align = TextAlign::Left, bool bold = false) = 0;
    virtual void DrawText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color,
                          TextAlign align = TextAlign::Center, bool bold = false) = 0;
    // A sprite of the registry (cropped, clipped, rotated, flipped, sliced or filled as `draw`
    // says); a sprite the registry cannot show draws as its generated placeholder.
    virtual void DrawSprite(const SpriteDraw& draw) = 0;
    // The whole sprite into `rect`.
    void DrawSprite(std::string_view spriteName, const ScreenRect& rect, Rgba tint = Rgba::White(), float alpha = 1);
    // Width and line height of `text` in pixels.
    virtual ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) = 0;
    virtual void Present() = 0;

    // Writes the last presented frame to a PNG file; false (logged) when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;

    // Clips later draws to `rect` intersected with the clip in force, until the matching PopClip.
    void PushClip(const ScreenRect& rect);
    void PopClip();
    // The clip in force; none when nothing clips. An empty rect clips everything away.
    std::optional<ScreenRect> CurrentClip() const;

    // The font later text is drawn and measured with: a FontRegistry name, empty for the default.
    void SetTextFont(std::string_view font) { _textFont = font; }
    const std::string& textFont() const { return _textFont; }

    // The object (instance id, 0 for none) whose drawing follows; recorded on each command so a
    // check of the frame can name what drew it.
    void SetDrawSource(int64_t objectId) { _drawSource = objectId; }
    int64_t drawSource() const { return _drawSource; }
    // While not empty, draws make up this sprite's generated placeholder (recorded on each command).
    void SetPlaceholderSprite(std::string_view sprite) { _placeholderSprite = sprite; }
    const std::string& placeholderSprite() const { return _placeholderSprite; }

private:
    std::vector<ScreenRect> _clips;
    std::string _textFont;
    int64_t _drawSource = 0;
    std::string _placeholderSprite;
};

// Pushes a clip for the scope; with none, leaves the clip as it is.
class ClipScope {
public:
    ClipScope(RenderDevice& device, const std::optional<ScreenRect>& rect) : _device(rect ? &device : nullptr) {
        if (_device) _device->PushClip(*rect);
    }
    ~ClipScope() {
        if (_device) _device->PopClip();
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    RenderDevice* _device;
};

// Sets the text font for the scope and restores the one before.
class TextFontScope {
public:
    TextFontScope(RenderDevice& device, std::string_view font) : _device(device), _previous(device.textFont()) {
        _device.SetTextFont(font);
    }
    ~TextFontScope() { _device.SetTextFont(_previous); }
    TextFontScope(const TextFontScope&) = delete;
    TextFontScope& operator=(const TextFontScope&) = delete;

private:
    RenderDevice& _device;
    std::string _previous;
};

// Names the object whose draws follow, for the scope, and restores the one before.
class DrawSourceScope {
public:
    DrawSourceScope(RenderDevice& device, int64_t objectId) : _device(device), _previous(device.drawSource()) {
        _device.SetDrawSource(objectId);
    }
    ~DrawSourceScope() { _device.SetDrawSource(_previous); }
    DrawSourceScope(const DrawSourceScope&) = delete;
    DrawSourceScope& operator=(const DrawSourceScope&) = delete;

private:
    RenderDevice& _device;
    int64_t _previous;
};

} // namespace Engine
