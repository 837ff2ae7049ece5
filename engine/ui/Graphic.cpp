/*
 * Supplies what drawable UI components share: the final colour, the hit test, conversion from
 * screen space (y up) to window space (y down), and a layout rebuild request whenever one is
 * enabled or disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

// The fade touches alpha only: colour alpha 0.8, tint alpha 0.5 and fade 0.5 give 0.2.
Color Graphic::drawColor() const {
    Color c = _color * _tint;
    c.a *= _fadeAlpha;
    return c;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    RectTransform* rect = rectTransform();
    return rect != nullptr ? rect->canvas() : nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    RectTransform* rect = rectTransform();
    return rect != nullptr && rect->ContainsScreenPoint(screenPoint);
}

ScreenRect Graphic::WindowRect() const {
    RectTransform* rect = rectTransform();
    return rect != nullptr ? ToWindowRect(rect->GetScreenRect()) : ScreenRect{};
}

// The top edge becomes the window y: on a screen 1080 high, a yMax of 1000 gives y 80.
ScreenRect Graphic::ToWindowRect(const Rect& screenRect) {
    const float height = Canvas::ScreenSize().y;
    return ScreenRect{screenRect.xMin(), height - screenRect.yMax(), screenRect.width, screenRect.height};
}

// Alpha is multiplied before clamping. Channels round to nearest, so 0.5 becomes 128.
Rgba Graphic::ToRgba(const Color& color, float alphaMultiplier) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return Rgba{byte(color.r), byte(color.g), byte(color.b), byte(color.a * alphaMultiplier)};
}

void Graphic::Awake() { RectTransform::Require(gameObject()); }
void Graphic::OnEnable() { LayoutChanged(); }
void Graphic::OnDisable() { LayoutChanged(); }

void Graphic::LayoutChanged() {
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

} // namespace Engine
