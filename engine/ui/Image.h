#pragma once
// Image: a sprite (by name, from the SpriteRegistry), or a plain rectangle of
// its colour when it has none. Sliced images keep the sprite's borders at their
// size; filled images show fillAmount of themselves (progress bars, timers):
// horizontal and vertical fills crop, radial ones sweep a wedge. Sprite sizes
// come from the registry; a sprite it does not know counts as DefaultSpriteSize,
// so SetNativeSize works before any art exists.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include <string>

namespace Engine {

class Image : public ComponentImpl<Image, Graphic>, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    static constexpr Vector2 DefaultSpriteSize{100, 100};

    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string spriteName);
    Type type() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: the sweep starts at the bottom (0), right (1), top (2) or left (3); Radial180 about
    // the middle of that edge; Radial90 about the bottom-left (0), top-left (1), top-right (2) or
    // bottom-right (3) corner.
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    // Sizes the rect to the sprite's size (logged and ignored without a sprite).
    void SetNativeSize();
    // The drawn part of the rect (screen pixels, y up), after aspect and a horizontal or
    // vertical fill; a radial fill's bounds are the whole rect.
    Rect DrawnScreenRect() const;
    // What Draw hands the device for this image, before clipping (window pixels).
    SpriteDraw MakeDraw(float groupAlpha) const;

    // The registry's size for the sprite, else DefaultSpriteSize.
    static Vector2 SpriteSize(const std::string& spriteName);

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(RenderDevice& renderer, const UiDrawState& state) override;

private:
    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;

public:
    ENGINE_JSON_FIELDS(Image, Graphic, _sprite, _type, _fillMethod, _fillOrigin, _fillAmount, _fillClockwise,
                       _preserveAspect)
};

} // namespace Engine
