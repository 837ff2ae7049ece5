#pragma once
// Image: a sprite (by name), or a plain rectangle of its colour when it has
// none. Filled images show fillAmount of themselves (progress bars, timers).
// Sprite sizes come from RegisterSpriteSize; an unregistered sprite counts as
// DefaultSpriteSize, so SetNativeSize works before any art exists.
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
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    // Sizes the rect to the sprite's size (logged and ignored without a sprite).
    void SetNativeSize();
    // The drawn part of the rect (screen pixels, y up), after fill and aspect.
    Rect DrawnScreenRect() const;

    static void RegisterSpriteSize(const std::string& spriteName, const Vector2& size);
    static Vector2 SpriteSize(const std::string& spriteName);

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(Renderer& renderer, const UiDrawState& state) override;

private:
    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _preserveAspect = false;

public:
    ENGINE_JSON_FIELDS(Image, Graphic, _sprite, _type, _fillMethod, _fillOrigin, _fillAmount, _preserveAspect)
};
ENGINE_COMPONENT(Image);

} // namespace Engine
