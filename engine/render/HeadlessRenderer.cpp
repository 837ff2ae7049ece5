/*
 * Holds the process-wide drawing state (the current device and the ordered frame drawers), the
 * clip stack devices inherit, and the windowless device that stands in when no other is set.
 * DrawFrame drives a frame: BeginFrame, then a copy of the drawer list in order, then Present.
 * While recording, sprite draws land in _frame and Present turns them into _last; otherwise draws
 * leave nothing behind.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Engine {
namespace {

struct DrawerEntry {
    int id;
    int order;
    RenderDevice::FrameDrawer drawer;
};

struct RenderState {
    std::shared_ptr<RenderDevice> current;
    std::vector<DrawerEntry> drawers; // kept sorted by (order, id)
    int nextId = 1;
};

// A function-local static is built on the first call, so drawers can be registered from another
// file's static initializers whatever order those run in.
RenderState& State() {
    static RenderState state;
    return state;
}

HeadlessRenderer& Headless() {
    static HeadlessRenderer headless;
    return headless;
}

} // namespace

// The shared parts of RenderDevice live here, beside the default renderer.

RenderDevice& RenderDevice::Current() {
    // The headless device is a static that `current` never owns, so resetting the pointer cannot
    // destroy it.
    auto& current = State().current;
    return current ? *current : static_cast<RenderDevice&>(Headless());
}

// Releases this reference to the previous device, which may destroy it: a reference taken from
// Current() earlier must not outlive that device's last owner.
void RenderDevice::SetCurrent(std::shared_ptr<RenderDevice> renderer) { State().current = std::move(renderer); }

int RenderDevice::AddFrameDrawer(FrameDrawer drawer, int order) {
    auto& s = State();
    if (!drawer) {
        Log::Warning("RenderDevice::AddFrameDrawer: empty drawer ignored");
        // Ids start at 1, so 0 can mean that nothing was added.
        return 0;
    }
    const int id = s.nextId++;
    // upper_bound finds the spot after equal orders: with orders 0, 0, 5 in the list, a new 0 goes
    // in at index 2. As ids only grow, this keeps the list sorted by (order, id).
    auto at = std::upper_bound(s.drawers.begin(), s.drawers.end(), order,
                               [](int o, const DrawerEntry& e) { return o < e.order; });
    s.drawers.insert(at, DrawerEntry{id, order, std::move(drawer)});
    return id;
}

// An id that is not in the list, 0 included, removes nothing.
void RenderDevice::RemoveFrameDrawer(int id) {
    std::erase_if(State().drawers, [id](const DrawerEntry& e) { return e.id == id; });
}

void RenderDevice::ClearFrameDrawers() { State().drawers.clear(); }

void RenderDevice::DrawFrame(RenderDevice& renderer) {
    renderer.BeginFrame();
    // A snapshot, so drawers may add or remove drawers while drawing.
    const auto drawers = State().drawers;
    // Because of the copy, a drawer removed during the frame still runs in it if its turn had not
    // come, and an added one waits for the next frame.
    for (const auto& entry : drawers) {
        // One drawer's exception is logged here, so the remaining drawers still run and Present is
        // still reached.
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

void RenderDevice::DrawSprite(std::string_view spriteName, const ScreenRect& rect, Rgba tint, float alpha) {
    SpriteDraw draw;
    draw.sprite = spriteName;
    draw.dest = rect;
    draw.tint = tint;
    draw.alpha = alpha;
    DrawSprite(draw);
}

// Pushes one entry even when nothing overlaps, so that pushes and pops stay paired. With
// {0,0,100,100} in force, pushing {50,50,100,100} stores {50,50,50,50}.
void RenderDevice::PushClip(const ScreenRect& rect) {
    if (_clips.empty()) {
        _clips.push_back(rect);
    } else {
        // `top` points into _clips; the new rect is computed in full before push_back can
        // reallocate the vector.
        const ScreenRect& top = _clips.back();
        // No overlap clips everything: an empty rect where the two would meet.
        _clips.push_back(IntersectRects(top, rect).value_or(ScreenRect{std::max(top.x, rect.x), std::max(top.y, rect.y), 0, 0}));
    }
}

void RenderDevice::PopClip() {
    if (_clips.empty()) {
        Log::Error("RenderDevice.PopClip: no clip to pop");
        return;
    }
    _clips.pop_back();
}

std::optional<ScreenRect> RenderDevice::CurrentClip() const {
    if (_clips.empty()) return std::nullopt;
    return _clips.back();
}

// Widest line times a fixed advance, by line count times a line height, both rounded up. "Hi\nabc"
// at 20 px, not bold: the advance is 11.2 and the widest line has 3 code points, so the width is
// ceil(33.6) = 34; the height is ceil(23.4) * 2 = 48.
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
    // The last line has no '\n' after it, so it is compared here.
    widest = std::max(widest, column);
    return {std::ceil(advance * static_cast<float>(widest)),
            std::ceil(sizePx * 1.17f) * static_cast<float>(lines)};
}

void HeadlessRenderer::SetOutputSize(ScreenPoint size) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0) || !(size.y > 0)) {
        Log::Warning("HeadlessRenderer::SetOutputSize: size must be positive; keeping " +
                     std::to_string(static_cast<int>(_size.x)) + "x" + std::to_string(static_cast<int>(_size.y)));
        return;
    }
    _size = size;
}

// Drops both lists even when the setting does not change, so read LastFrame() before calling this.
void HeadlessRenderer::SetRecording(bool recording) {
    _recording = recording;
    _frame.clear();
    _last.clear();
}

void HeadlessRenderer::DrawSprite(const SpriteDraw& draw) {
    if (!_recording) return;
    SpriteGeometry::Record(*this, _frame, draw, [](const Sprite&) { return true; });
}

void HeadlessRenderer::Present() {
    // EndFrame replaces _last only while recording.
    if (_recording) EndFrame();
    _frame.clear();
}

bool HeadlessRenderer::Screenshot(const std::string& path) {
    Log::Warning("Screenshot \"" + path + "\" not written: screenshots need a window");
    return false;
}

} // namespace Engine
