#pragma once
// Generated art for sprites that have no PNG yet: a rounded shape tinted by a
// hash of the sprite's name (so each sprite looks different and the same one
// always looks the same) with the name written on it.
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct PlaceholderLook {
    Rgba fill;
    Rgba outline;
    Rgba labelColor;
    std::string label;
    float cornerRadius = 0;
    float labelSizePx = 0; // 0: the shape is too small for a label
};

class Placeholder {
public:
    // FNV-1a: stable across compilers and runs, unlike std::hash.
    static uint32_t NameHash(std::string_view name);
    // The colour a sprite name gets before any tint.
    static Rgba NameColor(std::string_view name);
    // The part of a path-like name worth reading: "Sprites/Dragons/Ember" -> "Ember".
    static std::string Label(std::string_view name);

    // The look of `name` drawn into `rect`, tinted and faded; `measure` sizes the label.
    static PlaceholderLook Look(std::string_view name, const ScreenRect& rect, Rgba tint, float alpha,
                                RenderDevice& measure);
    // Draws the placeholder with the renderer's own primitives.
    static void Draw(RenderDevice& renderer, std::string_view name, const ScreenRect& rect, Rgba tint = Rgba::White(),
                     float alpha = 1);
};

} // namespace Engine
