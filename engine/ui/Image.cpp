#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <map>

namespace Engine {

namespace {

std::map<std::string, Vector2, std::less<>>& SpriteSizes() {
    static std::map<std::string, Vector2, std::less<>> sizes;
    return sizes;
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    const float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return false;
    out = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

} // namespace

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
        // Radial fills are drawn as vertical ones: the renderer has no wedges.
        if (_fillMethod == FillMethod::Horizontal) {
            const float w = r.width * _fillAmount;
            r = Rect(_fillOrigin == 1 ? r.xMax() - w : r.xMin(), r.y, w, r.height);
        } else {
            const float h = r.height * _fillAmount;
            r = Rect(r.x, _fillOrigin == 1 ? r.yMax() - h : r.yMin(), r.width, h);
        }
    }
    return r;
}

void Image::RegisterSpriteSize(const std::string& spriteName, const Vector2& size) {
    if (spriteName.empty() || !(size.x > 0) || !(size.y > 0)) {
        Log::Error("Image.RegisterSpriteSize: \"" + spriteName + "\" needs a name and a positive size");
        return;
    }
    SpriteSizes()[spriteName] = size;
}

Vector2 Image::SpriteSize(const std::string& spriteName) {
    const auto& sizes = SpriteSizes();
    auto it = sizes.find(spriteName);
    return it != sizes.end() ? it->second : DefaultSpriteSize;
}

float Image::preferredWidth() const { return _sprite.empty() ? 0 : SpriteSize(_sprite).x; }
float Image::preferredHeight() const { return _sprite.empty() ? 0 : SpriteSize(_sprite).y; }

void Image::Draw(Renderer& renderer, const UiDrawState& state) {
    Rect r = DrawnScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    // The renderer cannot clip: what a mask cuts off is cut from the rect.
    if (state.clipped && !Intersect(r, state.clip, r)) return;
    const Color c = drawColor();
    const float alpha = c.a * state.alpha;
    if (alpha <= 0) return;
    const ScreenRect window = ToWindowRect(r);
    if (_sprite.empty())
        renderer.FillRect(window, ToRgba(c, state.alpha));
    else
        renderer.DrawSprite(_sprite, window, ToRgba(Color(c.r, c.g, c.b, 1)), alpha);
}

} // namespace Engine
