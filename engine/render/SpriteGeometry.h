#pragma once
// Turns one SpriteDraw into the draw commands a device plays: nine-slice pieces,
// fills, flips and rotation, all cut to the clip with their source rectangles
// cropped in proportion. Every device records through here, so what the headless
// device records is exactly what a window draws.
#include "engine/render/RenderDevice.h"

#include <array>
#include <functional>
#include <optional>

namespace Engine {

struct Sprite;

class SpriteGeometry {
public:
    // Appends the commands for `draw`. `sprite` null draws plain rectangles of the tint;
    // otherwise its region (or draw.source) and borders are used. `clip` is the clip in force.
    static void Append(DrawList& out, const SpriteDraw& draw, const Sprite* sprite,
                       const std::optional<ScreenRect>& clip);
    // Where the corners of a recorded Sprite command's source land on screen, after flip and
    // rotation: the source's top left, top right, bottom right and bottom left, in that order.
    static std::array<ScreenPoint, 4> Corners(const DrawCommand& command);
    // What every device does with a SpriteDraw: the registry's sprite when `ready` says its
    // texture can be drawn, else its placeholder drawn through `device` into the visible part.
    // Commands go to `out` with the device's clip.
    static void Record(RenderDevice& device, DrawList& out, const SpriteDraw& draw,
                       const std::function<bool(const Sprite&)>& ready);
    // The part of `dest` a horizontal or vertical fill reveals (all of it for other fills).
    static ScreenRect FilledRect(const ScreenRect& dest, SpriteFill fill, float amount, int origin);
};

} // namespace Engine
