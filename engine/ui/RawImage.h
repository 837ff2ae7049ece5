#pragma once
// RawImage: a texture (a SpriteRegistry name, as Image names its sprite) drawn
// through a movable rectangle of texture coordinates, uvRect: (0, 0, 1, 1) is
// the whole texture, x and y measured from its bottom-left corner (y up).
// Coordinates past 0..1 repeat the texture, so a rect shifted a little each
// frame scrolls a pattern (progress stripes, a moving background). The rect
// is a plain field; JSON writes it [x, y, width, height]. Without a texture
// the rect is a plain rectangle of the colour.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace Engine {

class RawImage : public ComponentImpl<RawImage, Graphic> {
public:
    // At most this many repeats a side are drawn; a larger rect shows its first ones.
    static constexpr int MaxRepeats = 64;

    const std::string& texture() const { return _texture; }
    void SetTexture(std::string textureName) { _texture = std::move(textureName); }
    const Rect& uvRect() const { return _uvRect; }
    void SetUVRect(const Rect& rect) { _uvRect = rect; }

    // What Draw hands the device, before clipping (window pixels): one draw per
    // repeat of the texture the rect covers, each with its source rectangle.
    std::vector<SpriteDraw> MakeDraws(float groupAlpha) const;

    void Draw(RenderDevice& renderer, const UiDrawState& state) override;

private:
    std::string _texture;
    Rect _uvRect{0, 0, 1, 1};

public:
    ENGINE_JSON_FIELDS(RawImage, Graphic, _texture, _uvRect)
};

} // namespace Engine
