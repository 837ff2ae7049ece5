/*
 * Derives a colour, corner shape and label from a sprite's name and draws them with the device's
 * FillRect, DrawRectOutline and DrawText. Look decides everything up front and uses the device
 * just to measure the label; Draw then issues the commands. During those commands the device
 * carries the sprite's name, which is put back to the earlier value afterwards.
 */
#include "engine/render/Placeholder.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Hue picks one of six 60-degree sectors; c is the strongest channel, x the second, and m lifts
// all three to the wanted value. Hue 210, s 0.5, v 0.8: c = 0.4, h = 3.5, x = 0.2, so case 3 gives
// (0, 0.2, 0.4); adding m = 0.4 makes (102, 153, 204). The hue must not be negative.
Rgba FromHsv(float hueDegrees, float s, float v) {
    const float c = v * s;
    const float h = std::fmod(hueDegrees, 360.0f) / 60.0f;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    const float m = v - c;
    auto to8 = [m](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f + m, 0.0f, 1.0f) * 255)); };
    return Rgba{to8(r), to8(g), to8(b), 255};
}

// Keep k within 0..1, since the product is cast straight to a byte. The fraction is cut off and
// alpha stays as it is.
Rgba Darker(Rgba c, float k) {
    auto scale = [k](uint8_t v) { return static_cast<uint8_t>(static_cast<float>(v) * k); };
    return Rgba{scale(c.r), scale(c.g), scale(c.b), c.a};
}

} // namespace

uint32_t Placeholder::NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended, which would make
    // the hash depend on the platform's char.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Rgba Placeholder::NameColor(std::string_view name) {
    const uint32_t h = NameHash(name);
    // Hue spreads the names; saturation and value stay in a band where a label stays readable.
    const float hue = static_cast<float>(h % 360);
    // Saturation falls in 0.45..0.69 and value in 0.70..0.89. The shifts bring in other bits of
    // the hash, so names that share a hue can still differ.
    const float saturation = 0.45f + static_cast<float>((h >> 9) % 25) / 100.0f;
    const float value = 0.70f + static_cast<float>((h >> 17) % 20) / 100.0f;
    return FromHsv(hue, saturation, value);
}

// Trailing separators go first, or the search for the last one would leave an empty name:
// "Sprites/Gem.png/" becomes "Gem.png", then "Gem". A name with nothing left gives "?".
std::string Placeholder::Label(std::string_view name) {
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The size test leaves a name that is just ".png" whole.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") name.remove_suffix(4);
    return name.empty() ? std::string("?") : std::string(name);
}

PlaceholderLook Placeholder::Look(std::string_view name, const ScreenRect& rect, Rgba tint, float alpha,
                                  RenderDevice& measure) {
    PlaceholderLook look;
    // The outline and label colours are worked out from this tinted, faded colour, so they follow
    // the tint and fade along with the fill.
    const Rgba base = NameColor(name).Modulate(tint).Faded(alpha);
    look.fill = base;
    look.outline = Darker(base, 0.55f);
    // Weighted brightness on a 0..255 scale: above 150 the label is dark, otherwise white.
    const float luminance = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
    look.labelColor = (luminance > 150 ? Rgba::Hex(0x1A1A1A) : Rgba::White()).Faded(static_cast<float>(base.a) / 255);
    look.label = Label(name);

    const float side = std::max(0.0f, std::min(rect.w, rect.h));
    // One hash bit picks a pill or a card, so neighbouring placeholders differ in shape too.
    look.cornerRadius = (NameHash(name) & 0x100) ? side * 0.5f : side * 0.18f;

    // Starts at 22% of the height, at most 28 px, and shrinks by 1 px until the bold label fits
    // 88% of the width. In a 100x100 rect with the headless estimate, "Dragons" measures 96 at 22
    // px, 92 at 21 and 87 at 20, so 20 is kept. A rect 30 high starts at 6.6, below the minimum of
    // 8, and gets no label.
    float size = std::min(rect.h * 0.22f, 28.0f);
    const float maxWidth = rect.w * 0.88f;
    while (size >= 8) {
        if (measure.MeasureText(look.label, size, true).x <= maxWidth) break;
        size -= 1;
    }
    look.labelSizePx = size >= 8 ? size : 0;
    return look;
}

void Placeholder::Draw(RenderDevice& renderer, std::string_view name, const ScreenRect& rect, Rgba tint, float alpha) {
    if (!(rect.w > 0) || !(rect.h > 0)) return;
    const auto look = Look(name, rect, tint, alpha, renderer);
    // Each command of the shape and its label is recorded as this sprite's placeholder.
    struct Marked {
        RenderDevice& device;
        // Has to be a copy: placeholderSprite() returns a reference to the string that
        // SetPlaceholderSprite overwrites.
        std::string previous;
        ~Marked() { device.SetPlaceholderSprite(previous); }
    } marked{renderer, renderer.placeholderSprite()};
    renderer.SetPlaceholderSprite(name);
    renderer.FillRect(rect, look.fill, look.cornerRadius);
    renderer.DrawRectOutline(rect, look.outline, std::max(1.0f, std::min(rect.w, rect.h) * 0.03f), look.cornerRadius);
    if (look.labelSizePx > 0) {
        // Drawn bold because Look measured it bold; changing one without the other would break the
        // fit.
        renderer.DrawText(look.label, rect, look.labelSizePx, look.labelColor, TextAlign::Center, true);
    }
}

} // namespace Engine
