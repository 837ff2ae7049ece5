/*
 * Presents a fresh frame through the registered drawers, then has the device save it.
 */
#include "engine/render/FrameCapture.h"

namespace Engine {

bool CaptureFrame(RenderDevice& renderer, const std::string& path) {
    RenderDevice::DrawFrame(renderer);
    return renderer.Screenshot(path);
}

} // namespace Engine
