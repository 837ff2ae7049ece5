#pragma once
// Draws the canvases through the RenderDevice in the render phase (one frame
// drawer for all of them, so nothing runs headless). Its drawer order puts the
// UI above world sprites: drawers for the world should use orders below DrawOrder.
namespace Engine {

class RenderDevice;

class UiRenderer {
public:
    static constexpr int DrawOrder = 1000;

    // Adds the frame drawer (again, after RenderDevice::ClearFrameDrawers). Canvases call it when enabled.
    static void Install();
    static void Uninstall();
    // Every canvas, back to front, after any pending layout.
    static void DrawAll(RenderDevice& renderer);
};

} // namespace Engine
