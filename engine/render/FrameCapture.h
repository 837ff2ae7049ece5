#pragma once

#include "engine/render/RenderDevice.h"

#include <string>

namespace Engine {

// Draws the current frame on `renderer` and writes it to a PNG: what the game shows now, even
// when an idle window has skipped drawing its last frames (a plain Screenshot writes the last
// drawn one). False (logged) when it cannot.
bool CaptureFrame(RenderDevice& renderer, const std::string& path);

} // namespace Engine
