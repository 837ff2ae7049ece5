#pragma once
// The renderer used without a window: unless recording is switched on, every draw
// call does nothing, so frames cost nothing headless. Layout still gets a size and
// text measurements. Recording keeps what a window would draw, resolved the same
// way (sprite regions, crops, clips, rotation, flips), for tests and tools; sprites
// count as drawable once the registry knows their size (no texture is loaded).
#include "engine/render/RecordingDevice.h"

namespace Engine {

class HeadlessRenderer final : public RecordingDevice {
public:
    // The portrait size the game is laid out for when there is no window.
    static constexpr ScreenPoint DefaultSize{540, 960};

    HeadlessRenderer() { _recording = false; }

    // A font-free estimate of MeasureText: the same answer on every machine.
    static ScreenPoint EstimateText(std::string_view text, float sizePx, bool bold = false);

    bool IsHeadless() const override { return true; }
    ScreenPoint OutputSize() const override { return _size; }
    void SetOutputSize(ScreenPoint size);

    void SetRecording(bool recording);
    bool recording() const { return _recording; }

    using RecordingDevice::DrawSprite;
    void BeginFrame() override { _frame.clear(); }
    void DrawSprite(const SpriteDraw& draw) override;
    ScreenPoint MeasureText(std::string_view text, float sizePx, bool bold = false) override {
        return EstimateText(text, sizePx, bold);
    }
    void Present() override;
    bool Screenshot(const std::string& path) override;

private:
    ScreenPoint _size = DefaultSize;
};

} // namespace Engine
