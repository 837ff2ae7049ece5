#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/RectTransform.h"


namespace Engine {

void Image::SetSprite(std::string spriteName) {
    if (spriteName == _sprite) return;
    _sprite = std::move(spriteName);
    LayoutChanged();
}

void Image::SetNativeSize() {
    if (_sprite.empty()) {
        Log::Warning("Image \"" + name() + "\": SetNativeSize needs a sprite");
        return;
    }
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return;
    const Vector2 size = SpriteSize(_sprite);
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
}

Rect Image::DrawnScreenRect() const {
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return {};
    Rect r = rect->GetScreenRect();
    if (_preserveAspect && !_sprite.empty()) {
        const Vector2 native = SpriteSize(_sprite);
        if (native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
            const float scale = Mathf::Min(r.width / native.x, r.height / native.y);
            const Vector2 size = native * scale;
            r = Rect(r.center() - size / 2, size);
        }
    }
    if (_type == Type::Filled && _fillAmount < 1) {
        if (_fillMethod == FillMethod::Horizontal) {
            const float w = r.width * _fillAmount;
            r = Rect(_fillOrigin == 1 ? r.xMax() - w : r.xMin(), r.y, w, r.height);
        } else if (_fillMethod == FillMethod::Vertical) {
            const float h = r.height * _fillAmount;
            r = Rect(r.x, _fillOrigin == 1 ? r.yMax() - h : r.yMin(), r.width, h);
        }
    }
    return r;
}

SpriteDraw Image::MakeDraw(float groupAlpha) const {
    SpriteDraw draw;
    draw.sprite = _sprite;
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return draw;
    // The whole (aspect-fitted) rect: fills are cut from it by the device, in proportion.
    Rect r = rect->GetScreenRect();
    if (_preserveAspect && !_sprite.empty()) {
        const Vector2 native = SpriteSize(_sprite);
        if (native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
            const float scale = Mathf::Min(r.width / native.x, r.height / native.y);
            const Vector2 size = native * scale;
            r = Rect(r.center() - size / 2, size);
        }
    }
    draw.dest = ToWindowRect(r);
    draw.sliced = _type == Type::Sliced;
    if (_type == Type::Filled) {
        switch (_fillMethod) {
        case FillMethod::Horizontal: draw.fill = SpriteFill::Horizontal; break;
        case FillMethod::Vertical: draw.fill = SpriteFill::Vertical; break;
        case FillMethod::Radial90: draw.fill = SpriteFill::Radial90; break;
        case FillMethod::Radial180: draw.fill = SpriteFill::Radial180; break;
        case FillMethod::Radial360: draw.fill = SpriteFill::Radial360; break;
        }
        draw.fillAmount = _fillAmount;
        draw.fillOrigin = _fillOrigin;
        draw.fillClockwise = _fillClockwise;
    }
    const Color c = drawColor();
    if (_sprite.empty()) {
        draw.tint = ToRgba(c, groupAlpha);
    } else {
        draw.tint = ToRgba(Color(c.r, c.g, c.b, 1));
        draw.alpha = c.a * groupAlpha;
    }
    return draw;
}

Vector2 Image::SpriteSize(const std::string& spriteName) {
    const auto size = SpriteRegistry::SizeOf(spriteName);
    return size ? Vector2{size->x, size->y} : DefaultSpriteSize;
}

float Image::preferredWidth() const { return _sprite.empty() ? 0 : SpriteSize(_sprite).x; }
float Image::preferredHeight() const { return _sprite.empty() ? 0 : SpriteSize(_sprite).y; }

void Image::Draw(RenderDevice& renderer, const UiDrawState& state) {
    const SpriteDraw draw = MakeDraw(state.alpha);
    if (draw.tint.a == 0 || !(draw.alpha > 0)) return;
    // The mask's clip is in force on the device; the device cuts the sprite to it.
    renderer.DrawSprite(draw);
}

ENGINE_COMPONENT(Image);

} // namespace Engine
