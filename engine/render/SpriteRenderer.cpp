#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

std::vector<SpriteRenderer*>& Active() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}

uint64_t nextEnableOrder = 1;

} // namespace

void SpriteRenderer::SetAlpha(float alpha) {
    Color c = color();
    c.a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    SetColor(c);
}

int SpriteRenderer::sortingLayerValue() const { return Canvas::SortingLayerValue(_sortingLayerName); }

void SpriteRenderer::SetSize(const Vector2& size) {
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
    return {p.x - w * _pivotX, p.y - h * _pivotY, w, h};
}

bool SpriteRenderer::isVisible() const {
    return isActiveAndEnabled() && _width > 0 && _height > 0 && color().a > 0;
}

// Bad colour text is reported as the renderer wakes, not at its first draw.
void SpriteRenderer::Awake() { (void)color(); }

void SpriteRenderer::OnEnable() {
    _enableOrder = nextEnableOrder++;
    Active().push_back(this);
}

void SpriteRenderer::OnDisable() { std::erase(Active(), this); }

const std::vector<SpriteRenderer*>& SpriteRenderer::ActiveRenderers() { return Active(); }

std::vector<SpriteRenderer*> SpriteRenderer::InDrawOrder() {
    std::vector<SpriteRenderer*> out = Active();
    std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        const int la = a->sortingLayerValue(), lb = b->sortingLayerValue();
        if (la != lb) return la < lb;
        if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
        return a->_enableOrder < b->_enableOrder;
    });
    return out;
}

} // namespace Engine
