#pragma once
// The renderer used without a window: every draw call does nothing, so frames
// cost nothing headless. Layout still gets a size and text measurements.
#include "engine/render/Renderer.h"

namespace Engine {

class HeadlessRenderer final : public Renderer {
public:
    // The portrait size the game is laid out for when there is no window.
    static constexpr ScreenPoint DefaultSize{540, 960};

    // A font-free estimate of MeasureText: the same answer on every machine.
    static ScreenPoint EstimateText(std::string_view text, float sizePx, bool bold = false);

    bool IsHeadless() const override { return true; }
    ScreenPoint OutputSize() const override { return _size; }
    void SetOutputSize(ScreenPoint size);

    void BeginFrame() override {}
    void Clear(Rgba) override {}
    void FillRect(const ScreenRect&, Rgba, float) override {}
    void DrawRectOutline(const ScreenRect&, Rgba, float, float) override {}
    void DrawText(std::string_view, ScreenPoint, float, Rgba, TextAlign, bool) override {}
    void DrawText(std::string_view, const ScreenRect&, float, Rgba, TextAlign, bool) override {}
    void DrawSprite(std::string_view, const ScreenRect&, Rgba, float) override {}
    ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) override {
        return EstimateText(text, sizePx, bold);
    }
    void Present() override {}
    bool Screenshot(const std::string& path) override;

private:
    ScreenPoint _size = DefaultSize;
};

} // namespace Engine
