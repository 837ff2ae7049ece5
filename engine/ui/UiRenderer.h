#pragma once
// Draws the canvases through the Renderer in the render phase (one frame
// drawer for all of them, so nothing runs headless). Its drawer order puts the
// UI above world sprites: drawers for the world should use orders below DrawOrder.
namespace Engine {

class Renderer;

class UiRenderer {
public:
    static constexpr int DrawOrder = 1000;

    // Adds the frame drawer (again, after Renderer::ClearFrameDrawers). Canvases call it when enabled.
    static void Install();
    static void Uninstall();
    // Every canvas, back to front, after any pending layout.
    static void DrawAll(Renderer& renderer);
};

} // namespace Engine
