#pragma once
// Draws the canvases through the RenderDevice in the render phase (one frame
// drawer for all of them, so nothing runs headless). Its drawer order puts the
// UI above world sprites: drawers for the world should use orders below DrawOrder.
// World-space canvases are drawn by the main camera instead, among the world's renderers
// (see Camera::Render); without a main camera they draw here, before screen-space ones.
#include <vector>

namespace Engine {

class Canvas;
class RenderDevice;
struct UiDrawItem;

class UiRenderer {
public:
    static constexpr int DrawOrder = 1000;

    // Adds the frame drawer (again, after RenderDevice::ClearFrameDrawers). Canvases call it when enabled.
    static void Install();
    static void Uninstall();
    // Every canvas, back to front, after any pending layout.
    static void DrawAll(RenderDevice& renderer);
    // The batches the main camera draws: those of world-space canvases, back to front; none
    // without a main camera.
    static std::vector<Canvas*> CameraBatches();
    // One batch's graphics, after any pending layout.
    static void DrawBatch(RenderDevice& renderer, Canvas* batch);
};

} // namespace Engine
