#include "engine/ui/RawImage.h"

#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::vector<SpriteDraw> RawImage::MakeDraws(float groupAlpha) const {
    std::vector<SpriteDraw> draws;
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return draws;
    const ScreenRect dest = ToWindowRect(rect->GetScreenRect());
    const Color c = drawColor();
    if (_texture.empty()) {
        SpriteDraw draw;
        draw.dest = dest;
        draw.tint = ToRgba(c, groupAlpha);
        draws.push_back(draw);
        return draws;
    }
    const Rect& uv = _uvRect;
    if (!(uv.width > 0) || !(uv.height > 0)) return draws;

    // The texture's pixels: the sprite's region, or the size a placeholder stands in at.
    ScreenRect region;
    if (const auto sprite = SpriteRegistry::Find(_texture)) {
        region = sprite->rect;
    } else {
        const Vector2 size = Image::SpriteSize(_texture);
        region = {0, 0, size.x, size.y};
    }

    // One piece per repeat the rect overlaps: its part of the rect goes to the same part of
    // the destination, its part of the texture (wrapped into 0..1) is the source.
    const auto firstColumn = static_cast<long>(std::floor(uv.x));
    const auto firstRow = static_cast<long>(std::floor(uv.y));
    const long columns = std::min<long>(static_cast<long>(std::ceil(uv.x + uv.width)) - firstColumn, MaxRepeats);
    const long rows = std::min<long>(static_cast<long>(std::ceil(uv.y + uv.height)) - firstRow, MaxRepeats);
    for (long row = firstRow; row < firstRow + rows; ++row) {
        const float v0 = std::max(uv.y, static_cast<float>(row));
        const float v1 = std::min(uv.y + uv.height, static_cast<float>(row + 1));
        if (!(v1 > v0)) continue;
        for (long column = firstColumn; column < firstColumn + columns; ++column) {
            const float u0 = std::max(uv.x, static_cast<float>(column));
            const float u1 = std::min(uv.x + uv.width, static_cast<float>(column + 1));
            if (!(u1 > u0)) continue;
            // Fractions of the rect (y up), then window pixels (y down).
            const float fx0 = (u0 - uv.x) / uv.width, fx1 = (u1 - uv.x) / uv.width;
            const float fy0 = (v0 - uv.y) / uv.height, fy1 = (v1 - uv.y) / uv.height;
            const float su0 = u0 - static_cast<float>(column), su1 = u1 - static_cast<float>(column);
            const float sv0 = v0 - static_cast<float>(row), sv1 = v1 - static_cast<float>(row);
            SpriteDraw draw;
            draw.sprite = _texture;
            draw.dest = {dest.x + fx0 * dest.w, dest.y + (1 - fy1) * dest.h, (fx1 - fx0) * dest.w,
                         (fy1 - fy0) * dest.h};
            draw.source = ScreenRect{region.x + su0 * region.w, region.y + (1 - sv1) * region.h,
                                     (su1 - su0) * region.w, (sv1 - sv0) * region.h};
            draw.tint = ToRgba(Color(c.r, c.g, c.b, 1));
            draw.alpha = c.a * groupAlpha;
            draws.push_back(draw);
        }
    }
    return draws;
}

void RawImage::Draw(RenderDevice& renderer, const UiDrawState& state) {
    // The mask's clip is in force on the device; it cuts every piece to it.
    for (const SpriteDraw& draw : MakeDraws(state.alpha)) {
        if (draw.tint.a == 0 || !(draw.alpha > 0)) continue;
        renderer.DrawSprite(draw);
    }
}

ENGINE_COMPONENT(RawImage);

} // namespace Engine
