#pragma once
// The drawing interface. Each frame the platform begins a frame, lets the
// registered frame drawers fill the draw list, and presents it. The draw list
// of the last presented frame is kept, so a screenshot can be taken at any time.
// Coordinates are window pixels, origin top left, y down.
#include <cstdint>
#include <functional>
#include <memory>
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

// One recorded draw call.
struct DrawCommand {
    enum class Kind { Clear, FillRect, RectOutline, Text, Sprite };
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
    // Sprite: `text` is the sprite name, `color` the tint.
    float alpha = 1;
};

using DrawList = std::vector<DrawCommand>;

class Renderer {
public:
    using FrameDrawer = std::function<void(Renderer&)>;

    virtual ~Renderer() = default;

    // The renderer frames are drawn with; the headless one unless a window set another.
    static Renderer& Current();
    // Null restores the headless renderer.
    static void SetCurrent(std::shared_ptr<Renderer> renderer);

    // Drawers run every rendered frame, lowest order first (equal orders in
    // the order they were added). Answers an id for RemoveFrameDrawer.
    static int AddFrameDrawer(FrameDrawer drawer, int order = 0);
    static void RemoveFrameDrawer(int id);
    static void ClearFrameDrawers();
    // Begins a frame on `renderer`, runs the drawers and presents.
    static void DrawFrame(Renderer& renderer);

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
    // A sprite from data/<name>.png; without one, a generated placeholder.
    virtual void DrawSprite(std::string_view spriteName, const ScreenRect& rect, Rgba tint = Rgba::White(),
                            float alpha = 1) = 0;
    // Width and line height of `text` in pixels.
    virtual ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) = 0;
    virtual void Present() = 0;

    // Writes the last presented frame to a PNG file; false (logged) when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;
};

} // namespace Engine
