#pragma once
// The renderer used without a window: unless recording is switched on, every draw
// call does nothing, so frames cost nothing headless. Layout still gets a size and
// text measurements. Recording keeps what a window would draw, resolved the same
// way (sprite regions, crops, clips, rotation, flips), for tests and tools; sprites
// count as drawable once the registry knows their size (no texture is loaded).
#include "engine/render/RenderDevice.h"

namespace Engine {

class HeadlessRenderer final : public RenderDevice {
public:
    // The portrait size the game is laid out for when there is no window.
    static constexpr ScreenPoint DefaultSize{540, 960};

    // A font-free estimate of MeasureText: the same answer on every machine.
    static ScreenPoint EstimateText(std::string_view text, float sizePx, bool bold = false);

    bool IsHeadless() const override { return true; }
    ScreenPoint OutputSize() const override { return _size; }
    void SetOutputSize(ScreenPoint size);

    void SetRecording(bool recording);
    bool recording() const { return _recording; }
    // What was drawn since BeginFrame, and the last presented frame.
    const DrawList& Commands() const { return _frame; }
    const DrawList& LastFrame() const { return _last; }

    using RenderDevice::DrawSprite;
    void BeginFrame() override { _frame.clear(); }
    void Clear(Rgba color) override;
    void FillRect(const ScreenRect& rect, Rgba color, float cornerRadius = 0) override;
    void DrawRectOutline(const ScreenRect& rect, Rgba color, float thickness = 1, float cornerRadius = 0) override;
    void DrawText(std::string_view text, ScreenPoint position, float sizePx, Rgba color,
                  TextAlign align = TextAlign::Left, bool bold = false) override;
    void DrawText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color,
                  TextAlign align = TextAlign::Center, bool bold = false) override;
    void DrawSprite(const SpriteDraw& draw) override;
    ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) override {
        return EstimateText(text, sizePx, bold);
    }
    void Present() override;
    bool Screenshot(const std::string& path) override;

private:
    // A new command with the clip in force; null when not recording or clipped away.
    DrawCommand* Add(DrawCommand::Kind kind);

    ScreenPoint _size = DefaultSize;
    bool _recording = false;
    DrawList _frame;
    DrawList _last;
};

} // namespace Engine
