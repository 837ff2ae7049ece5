#pragma once
// A drawing device that records each frame's draw calls as a draw list (DrawCommand), resolved
// the same way for every device (sprite regions, crops, clips, rotation, flips). The SDL renderer
// plays its list at Present; the headless one keeps it only while recording, for tests and tools.
#include "engine/render/RenderDevice.h"

namespace Engine {

class RecordingDevice : public RenderDevice {
public:
    // What was drawn since BeginFrame, and the last presented frame. A clear without a clip in
    // force drops what the frame drew before it, which it would hide.
    const DrawList& Commands() const { return _frame; }
    const DrawList& LastFrame() const { return _last; }

    using RenderDevice::DrawSprite;
    void Clear(Rgba color) override;
    void FillRect(const ScreenRect& rect, Rgba color, float cornerRadius = 0) override;
    void DrawRectOutline(const ScreenRect& rect, Rgba color, float thickness = 1, float cornerRadius = 0) override;
    void DrawText(std::string_view text, ScreenPoint position, float sizePx, Rgba color,
                  TextAlign align = TextAlign::Left, bool bold = false) override;
    void DrawText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color,
                  TextAlign align = TextAlign::Center, bool bold = false) override;

protected:
    // A new command with the clip in force; null when not recording or clipped away.
    DrawCommand* Add(DrawCommand::Kind kind);
    DrawCommand* AddText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color, TextAlign align,
                         bool bold);
    // Makes the recorded frame the last presented one and starts an empty frame.
    void EndFrame();

    bool _recording = true;
    DrawList _frame;
    DrawList _last;
};

} // namespace Engine
