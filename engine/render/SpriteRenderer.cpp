/*
 * Draws one sprite or plain rect per call as a single device command. The box from bounds() serves
 * twice: it is tested against the camera's view, then converted to window space as the
 * destination. Object rotation stays out of that box and goes to the device as an angle about the
 * pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRegistry.h"

#include <cmath>

namespace Engine {

void SpriteRenderer::SetSize(const Vector2& size) {
    // The negated comparisons also catch NaN, for which `>= 0` is false.
    if (!(size.x >= 0) || !(size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("SpriteRenderer.SetSize: size must be finite and not negative; ignored");
        return;
    }
    _width = size.x;
    _height = size.y;
}

Rect SpriteRenderer::bounds() const {
    const Vector3 p = transform() ? transform()->position() : Vector3{};
    const Vector3 s = transform() ? transform()->lossyScale() : Vector3::one();
    const float w = _width * std::fabs(s.x), h = _height * std::fabs(s.y);
    // With a width of 2, pivot 0.25 and position 10, the left edge is 9.5.
    return {p.x - w * _pivotX, p.y - h * _pivotY, w, h};
}

bool SpriteRenderer::isVisible() const {
    return isActiveAndEnabled() && _width > 0 && _height > 0 && color().a > 0;
}

void SpriteRenderer::Render(RenderDevice& device, const Camera& camera) const {
    const Rect world = bounds();
    if (!world.Overlaps(camera.VisibleWorldRect())) return;
    const ScreenRect rect = camera.WorldToWindowRect(world);
    if (_sprite.empty()) {
        device.FillRect(rect, Camera::ToRgba(color()));
        return;
    }
    Color tint = color();
    SpriteDraw draw;
    draw.sprite = _sprite;
    draw.dest = rect;
    draw.alpha = tint.a;
    // Alpha already travels in `draw.alpha`, so the tint is made opaque to keep it from counting
    // twice.
    tint.a = 1;
    draw.tint = Camera::ToRgba(tint);
    draw.flipX = _flipX;
    draw.flipY = _flipY;
    // The pivot is y up in the sprite; the world turns counter-clockwise, the window clockwise.
    draw.pivot = {_pivotX, 1 - _pivotY};
    if (const Transform* t = transform()) draw.rotation = -t->eulerAngles().z;
    if (_textureOffset != Vector2::zero())
        if (auto sprite = SpriteRegistry::Find(_sprite)) {
            // Source y runs down, hence the minus: offset (0.25, 0.5) on a 64x32 region moves it
            // 16 right and 16 up.
            ScreenRect source = sprite->rect;
            source.x += _textureOffset.x * source.w;
            source.y -= _textureOffset.y * source.h;
            draw.source = source;
        }
    device.DrawSprite(draw);
}

ENGINE_COMPONENT(SpriteRenderer);

} // namespace Engine
