#include "engine/render/HeadlessRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Engine {
namespace {

struct DrawerEntry {
    int id;
    int order;
    Renderer::FrameDrawer drawer;
};

struct RenderState {
    std::shared_ptr<Renderer> current;
    std::vector<DrawerEntry> drawers; // kept sorted by (order, id)
    int nextId = 1;
};

RenderState& State() {
    static RenderState state;
    return state;
}

HeadlessRenderer& Headless() {
    static HeadlessRenderer headless;
    return headless;
}

} // namespace

// The shared parts of Renderer live here, beside the default renderer.

Renderer& Renderer::Current() {
    auto& current = State().current;
    return current ? *current : static_cast<Renderer&>(Headless());
}

void Renderer::SetCurrent(std::shared_ptr<Renderer> renderer) { State().current = std::move(renderer); }

int Renderer::AddFrameDrawer(FrameDrawer drawer, int order) {
    auto& s = State();
    if (!drawer) {
        Log::Warning("Renderer::AddFrameDrawer: empty drawer ignored");
        return 0;
    }
    const int id = s.nextId++;
    auto at = std::upper_bound(s.drawers.begin(), s.drawers.end(), order,
                               [](int o, const DrawerEntry& e) { return o < e.order; });
    s.drawers.insert(at, DrawerEntry{id, order, std::move(drawer)});
    return id;
}

void Renderer::RemoveFrameDrawer(int id) {
    std::erase_if(State().drawers, [id](const DrawerEntry& e) { return e.id == id; });
}

void Renderer::ClearFrameDrawers() { State().drawers.clear(); }

void Renderer::DrawFrame(Renderer& renderer) {
    renderer.BeginFrame();
    // A snapshot, so drawers may add or remove drawers while drawing.
    const auto drawers = State().drawers;
    for (const auto& entry : drawers) {
        try {
            entry.drawer(renderer);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Error("Frame drawer threw an unknown exception");
        }
    }
    renderer.Present();
}

ScreenPoint HeadlessRenderer::EstimateText(std::string_view text, float sizePx, bool bold) {
    if (!(sizePx > 0) || text.empty()) return {0, 0};
    const float advance = sizePx * (bold ? 0.62f : 0.56f);
    size_t lines = 1, column = 0, widest = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, column);
            column = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) { // count code points, not bytes
            ++column;
        }
    }
    widest = std::max(widest, column);
    return {std::ceil(advance * static_cast<float>(widest)),
            std::ceil(sizePx * 1.17f) * static_cast<float>(lines)};
}

void HeadlessRenderer::SetOutputSize(ScreenPoint size) {
    if (!(size.x > 0) || !(size.y > 0)) {
        Log::Warning("HeadlessRenderer::SetOutputSize: size must be positive; keeping " +
                     std::to_string(static_cast<int>(_size.x)) + "x" + std::to_string(static_cast<int>(_size.y)));
        return;
    }
    _size = size;
}

bool HeadlessRenderer::Screenshot(const std::string& path) {
    Log::Warning("Screenshot \"" + path + "\" not written: screenshots need a window");
    return false;
}

} // namespace Engine
